// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// ASSetNative and ASSetNativeAccessor: put the player's numbered natives on an object by name.
#include "avm1/builtins.h"

#include <cmath>

namespace zv::avm1 {

namespace {

// A numbered native, or undefined when the player has none under that number.
Value nativeById(Activation& act, int32_t table, int32_t index) { return nativeFunction(act, table, index); }

// Splits a name list of ASSetNative/ASSetNativeAccessor. A leading version number (6 to 10)
// hides the name from older movies; a leading 1 is dropped.
struct NativeName {
    std::string name;
    uint16_t flags = 0;
};

NativeName parseNativeName(const std::string& raw)
{
    NativeName out;
    size_t i = 0;
    int version = 0;
    while (i < raw.size() && raw[i] >= '0' && raw[i] <= '9') {
        int next = version * 10 + (raw[i] - '0');
        if (next > 10) break;
        version = next;
        ++i;
    }
    switch (version) {
    case 1: break;
    case 6: out.flags = Version6; break;
    case 7: out.flags = Version7; break;
    case 8: out.flags = Version8; break;
    case 9: out.flags = Version9; break;
    case 10: out.flags = Version10; break;
    default: i = 0; break; // other numbers are part of the name
    }
    out.name = raw.substr(i);
    return out;
}

std::vector<std::string> splitNames(const std::string& s)
{
    std::vector<std::string> out;
    size_t p = 0;
    while (p <= s.size()) {
        size_t c = s.find(',', p);
        if (c == std::string::npos) c = s.size();
        out.push_back(s.substr(p, c - p));
        p = c + 1;
    }
    return out;
}

// Walks the arguments ASSetNative and ASSetNativeAccessor share (object, table,
// "name1,name2,...", firstIndex): `each` gets the object, each named entry and its number.
// Every name, empty ones too, uses up `step` numbers.
template <class Each>
void forEachNativeName(Activation& act, std::vector<Value>& args, int32_t step, Each each)
{
    Object* o = arg(args, 0).object();
    if (!o || args.size() < 3) return;
    int32_t table = toInt32(toNumber(act, args[1]));
    std::string list = toString(act, args[2]);
    int32_t index = args.size() > 3 ? toInt32(toNumber(act, args[3])) : 0;
    for (const auto& raw : splitNames(list)) {
        NativeName n = parseNativeName(raw);
        if (!n.name.empty())
            each(*o, n, table, index);
        index += step;
    }
}

// ASSetNative(object, table, "name1,name2,...", firstIndex)
Value asSetNativeFn(Activation& act, Object*, std::vector<Value>& args)
{
    forEachNativeName(act, args, 1, [&](Object& o, const NativeName& n, int32_t table, int32_t index) {
        Value fn = nativeById(act, table, index);
        if (Property* p = o.props().find(n.name, act.caseSensitive()); p && (p->getter || p->setter))
            o.remove(act, n.name);
        o.define(n.name, fn, n.flags);
    });
    return Value();
}

// ASSetNativeAccessor(object, table, "name1,name2,...", firstIndex): each name takes a getter
// and a setter, two numbers in a row.
Value asSetNativeAccessorFn(Activation& act, Object*, std::vector<Value>& args)
{
    forEachNativeName(act, args, 2, [&](Object& o, const NativeName& n, int32_t table, int32_t index) {
        Value getter = nativeById(act, table, index);
        Value setter = nativeById(act, table, index + 1);
        Property* p = o.props().find(n.name, act.caseSensitive());
        if (!p) p = &o.props().add(n.name);
        p->value = Value();
        p->getter = getter.object() ? getter.object() : act.vm.newNative(
            [](Activation&, Object*, std::vector<Value>&) { return Value(); });
        p->setter = setter.object();
        p->flags = n.flags;
    });
    return Value();
}

} // namespace

void installNativeTable(Vm& vm)
{
    vm.defineMethods(vm.global, {
        {"ASSetNative", asSetNativeFn, 0},
        {"ASSetNativeAccessor", asSetNativeAccessorFn, 0},
    });
}

} // namespace zv::avm1
