// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// ASnative(table, index): the player's numbered natives, handed out as fresh function objects.
#include "avm1/builtins.h"

#include <map>
#include <sstream>

namespace zv::avm1 {

namespace {

// Natives that are built-in members elsewhere, by their place among the installed objects.
struct Named {
    int table;
    int index;
    const char* path;
};

constexpr Named kNamed[] = {
    {1, 0, "ASSetPropFlags"},
    {2, 0, "ASnew"},
    {100, 0, "escape"}, {100, 1, "unescape"}, {100, 2, "parseInt"}, {100, 3, "parseFloat"}, {100, 4, "trace"},
    {101, 0, "Object.prototype.watch"}, {101, 1, "Object.prototype.unwatch"},
    {101, 2, "Object.prototype.addProperty"}, {101, 3, "Object.prototype.valueOf"},
    {101, 4, "Object.prototype.toString"}, {101, 5, "Object.prototype.hasOwnProperty"},
    {101, 6, "Object.prototype.isPrototypeOf"}, {101, 7, "Object.prototype.isPropertyEnumerable"},
    {101, 8, "Object.registerClass"},
    {103, 0, "Date.prototype.getFullYear"}, {103, 1, "Date.prototype.getYear"}, {103, 2, "Date.prototype.getMonth"},
    {103, 3, "Date.prototype.getDate"}, {103, 4, "Date.prototype.getDay"}, {103, 5, "Date.prototype.getHours"},
    {103, 6, "Date.prototype.getMinutes"}, {103, 7, "Date.prototype.getSeconds"},
    {103, 8, "Date.prototype.getMilliseconds"}, {103, 9, "Date.prototype.setFullYear"},
    {103, 10, "Date.prototype.setMonth"}, {103, 11, "Date.prototype.setDate"}, {103, 12, "Date.prototype.setHours"},
    {103, 13, "Date.prototype.setMinutes"}, {103, 14, "Date.prototype.setSeconds"},
    {103, 15, "Date.prototype.setMilliseconds"}, {103, 16, "Date.prototype.getTime"},
    {103, 17, "Date.prototype.setTime"}, {103, 18, "Date.prototype.getTimezoneOffset"},
    {103, 19, "Date.prototype.toString"}, {103, 20, "Date.prototype.setYear"},
    {103, 128, "Date.prototype.getUTCFullYear"}, {103, 129, "Date.prototype.getUTCYear"},
    {103, 130, "Date.prototype.getUTCMonth"}, {103, 131, "Date.prototype.getUTCDate"},
    {103, 132, "Date.prototype.getUTCDay"}, {103, 133, "Date.prototype.getUTCHours"},
    {103, 134, "Date.prototype.getUTCMinutes"}, {103, 135, "Date.prototype.getUTCSeconds"},
    {103, 136, "Date.prototype.getUTCMilliseconds"}, {103, 137, "Date.prototype.setUTCFullYear"},
    {103, 138, "Date.prototype.setUTCMonth"}, {103, 139, "Date.prototype.setUTCDate"},
    {103, 140, "Date.prototype.setUTCHours"}, {103, 141, "Date.prototype.setUTCMinutes"},
    {103, 142, "Date.prototype.setUTCSeconds"}, {103, 143, "Date.prototype.setUTCMilliseconds"},
    {103, 256, "Date"}, {103, 257, "Date.UTC"},
    {200, 0, "Math.abs"}, {200, 1, "Math.min"}, {200, 2, "Math.max"}, {200, 3, "Math.sin"}, {200, 4, "Math.cos"},
    {200, 5, "Math.atan2"}, {200, 6, "Math.tan"}, {200, 7, "Math.exp"}, {200, 8, "Math.log"}, {200, 9, "Math.sqrt"},
    {200, 10, "Math.round"}, {200, 11, "Math.random"}, {200, 12, "Math.floor"}, {200, 13, "Math.ceil"},
    {200, 14, "Math.atan"}, {200, 15, "Math.asin"}, {200, 16, "Math.acos"}, {200, 17, "Math.pow"},
    {200, 18, "isNaN"}, {200, 19, "isFinite"},
    {251, 3, "String.prototype.toUpperCase"}, {251, 4, "String.prototype.toLowerCase"},
    {251, 5, "String.prototype.charAt"}, {251, 6, "String.prototype.charCodeAt"},
    {251, 7, "String.prototype.concat"}, {251, 8, "String.prototype.indexOf"},
    {251, 9, "String.prototype.lastIndexOf"}, {251, 10, "String.prototype.slice"},
    {251, 11, "String.prototype.substring"}, {251, 12, "String.prototype.split"},
    {251, 13, "String.prototype.substr"}, {251, 14, "String.fromCharCode"},
    {252, 1, "Array.prototype.push"}, {252, 2, "Array.prototype.pop"}, {252, 3, "Array.prototype.concat"},
    {252, 4, "Array.prototype.shift"}, {252, 5, "Array.prototype.unshift"}, {252, 6, "Array.prototype.slice"},
    {252, 7, "Array.prototype.join"}, {252, 8, "Array.prototype.splice"}, {252, 9, "Array.prototype.toString"},
    {252, 10, "Array.prototype.sort"}, {252, 11, "Array.prototype.reverse"}, {252, 12, "Array.prototype.sortOn"},
};

// The SWF 5 case conversions: ASCII letters only.
Value asciiCase(Activation& act, Object* self, bool upper)
{
    std::string s = self ? toString(act, Value(self)) : std::string();
    for (char& c : s) {
        if (upper && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return Value(s);
}

Value asciiUpper(Activation& act, Object* self, std::vector<Value>&) { return asciiCase(act, self, true); }
Value asciiLowerFn(Activation& act, Object* self, std::vector<Value>&) { return asciiCase(act, self, false); }

// Stage's properties as getter (odd index) and setter (even index) natives.
constexpr const char* kStageProps[] = {"scaleMode", "align", "width", "height", "showMenu"};

template <int Index> Value stageAccessor(Activation& act, Object*, std::vector<Value>& args)
{
    Object* stage = act.vm.global->get(act, "Stage").object();
    if (!stage) return Value();
    const char* name = kStageProps[(Index - 1) / 2];
    if (Index % 2 == 1) return stage->get(act, name);
    stage->set(act, name, arg(args, 0));
    return Value();
}

struct Native {
    NativeFn fn = nullptr;
    NativeFn ctor = nullptr;
};

using Table = std::map<std::pair<int, int>, Native>;

// Follows a dotted path through own properties only, so scripts that replace globals do not
// change what a number means.
FunctionObject* builtIn(Vm& vm, const char* path)
{
    Object* o = vm.global;
    std::stringstream parts(path);
    std::string part;
    while (o && std::getline(parts, part, '.')) {
        Property* p = o->props().find(part, true);
        o = p ? p->value.object() : nullptr;
    }
    return dynamic_cast<FunctionObject*>(o);
}

Table buildTable(Vm& vm)
{
    Table t;
    for (const Named& n : kNamed) {
        if (FunctionObject* f = builtIn(vm, n.path)) t[{n.table, n.index}] = {f->native, f->constructor};
    }
    t[{102, 0}] = {asciiUpper, nullptr};
    t[{102, 1}] = {asciiLowerFn, nullptr};
    t[{666, 1}] = {stageAccessor<1>, nullptr};
    t[{666, 2}] = {stageAccessor<2>, nullptr};
    t[{666, 3}] = {stageAccessor<3>, nullptr};
    t[{666, 4}] = {stageAccessor<4>, nullptr};
    t[{666, 5}] = {stageAccessor<5>, nullptr};
    t[{666, 6}] = {stageAccessor<6>, nullptr};
    t[{666, 7}] = {stageAccessor<7>, nullptr};
    t[{666, 8}] = {stageAccessor<8>, nullptr};
    t[{666, 9}] = {stageAccessor<9>, nullptr};
    t[{666, 10}] = {stageAccessor<10>, nullptr};
    return t;
}

// The table is made once: the natives are the same code for every interpreter.
const Table& table(Vm& vm)
{
    static const Table t = buildTable(vm);
    return t;
}

Value asNative(Activation& act, Object*, std::vector<Value>& args)
{
    if (args.size() != 2) return Value();
    // Numbers wrap to 32 bits; what is not a number is 0.
    return nativeFunction(act, toInt32(toNumber(act, args[0])), toInt32(toNumber(act, args[1])));
}

} // namespace

Value nativeFunction(Activation& act, int table, int index)
{
    const Table& t = zv::avm1::table(act.vm);
    auto it = t.find({table, index});
    if (it == t.end()) return Value();
    // A fresh function each time, without a prototype of its own.
    return Value(static_cast<Object*>(act.vm.newNative(it->second.fn, it->second.ctor)));
}

void installAsNative(Vm& vm)
{
    table(vm);
    vm.defineMethods(vm.global, {{"ASnative", asNative, 0}}, DontEnum);
}

} // namespace zv::avm1
