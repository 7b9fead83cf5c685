// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Array: elements are properties "0".."n-1"; every method also works on array-like objects.
#include "avm1/builtins.h"

#include <algorithm>
#include <cmath>

namespace zv::avm1 {

namespace {

size_t lengthOf(Activation& act, Object* o)
{
    if (auto* a = dynamic_cast<ArrayObject*>(o)) return a->length > 0 ? size_t(a->length) : 0;
    double n = toNumber(act, o->get(act, "length"));
    if (!(n > 0)) return 0;
    return size_t(std::min(n, double(Vm::MAX_ARRAY_LENGTH)));
}

Value at(Activation& act, Object* o, size_t i) { return o->get(act, std::to_string(i)); }

void put(Activation& act, Object* o, size_t i, const Value& v)
{
    if (i >= Vm::MAX_ARRAY_LENGTH) throw ScriptAbort{"An array grew too large; the script was stopped."};
    o->set(act, std::to_string(i), v);
}

// An element write of the methods that move elements: the old slot is deleted and a fresh one
// added at the end of the object's list (so enumeration order changes, flags reset), unless the
// slot can't be deleted, which keeps its place and flags.
void store(Activation& act, Object* o, size_t i, const Value& v)
{
    if (i >= Vm::MAX_ARRAY_LENGTH) throw ScriptAbort{"An array grew too large; the script was stopped."};
    std::string name = std::to_string(i);
    if (Property* p = o->props().find(name, true)) {
        if (p->flags & DontDelete) {
            o->set(act, name, v);
            return;
        }
        o->props().remove(name, true);
    }
    o->set(act, name, v);
}

void setLen(Activation& act, Object* o, size_t n)
{
    if (auto* a = dynamic_cast<ArrayObject*>(o)) a->setLength(act, double(n));
    else o->set(act, "length", Value(double(n)));
}

std::vector<Value> elements(Activation& act, Object* o)
{
    std::vector<Value> out;
    size_t n = lengthOf(act, o);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(at(act, o, i));
    return out;
}

void replaceAll(Activation& act, Object* o, const std::vector<Value>& items)
{
    size_t old = lengthOf(act, o);
    for (size_t i = 0; i < items.size(); ++i) put(act, o, i, items[i]);
    for (size_t i = items.size(); i < old; ++i) o->remove(act, std::to_string(i));
    setLen(act, o, items.size());
}

Value arrayConstruct(Activation& act, Object*, std::vector<Value>& args)
{
    ArrayObject* a = act.vm.newArray();
    if (args.size() == 1 && args[0].isNumber()) {
        // Flash takes the length as given, even a negative one (which then lists nothing).
        double n = std::isnan(args[0].n) ? 0 : std::trunc(args[0].n);
        a->length = std::min(n, double(Vm::MAX_ARRAY_LENGTH));
        return Value(static_cast<Object*>(a));
    }
    for (size_t i = 0; i < args.size(); ++i) a->define(std::to_string(i), args[i]);
    a->length = double(args.size());
    return Value(static_cast<Object*>(a));
}

Value arrayCall(Activation& act, Object*, std::vector<Value>& args) { return arrayConstruct(act, nullptr, args); }

Value push(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    size_t n = lengthOf(act, self);
    for (auto& v : args) put(act, self, n++, v);
    setLen(act, self, n);
    return Value(double(n));
}

Value pop(Activation& act, Object* self, std::vector<Value>&)
{
    if (!self) return Value();
    size_t n = lengthOf(act, self);
    if (n == 0) return Value();
    // A real array hands back the last slot's stored value: a getter added over an element
    // is not called.
    Value v;
    Property* last = dynamic_cast<ArrayObject*>(self) ? self->props().find(std::to_string(n - 1), true) : nullptr;
    if (last && last->isVirtual()) v = last->value;
    else v = at(act, self, n - 1);
    self->remove(act, std::to_string(n - 1));
    setLen(act, self, n - 1);
    return v;
}

Value shift(Activation& act, Object* self, std::vector<Value>&)
{
    if (!self) return Value();
    auto items = elements(act, self);
    if (items.empty()) return Value();
    Value first = items.front();
    items.erase(items.begin());
    replaceAll(act, self, items);
    return first;
}

Value unshift(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    size_t n = lengthOf(act, self);
    size_t k = args.size();
    if (n + k > Vm::MAX_ARRAY_LENGTH) throw ScriptAbort{"An array grew too large; the script was stopped."};
    // Elements move up from the last one down, then the new ones go in front.
    for (size_t i = n; i-- > 0;) {
        if (k) store(act, self, i + k, at(act, self, i));
        act.vm.checkLimits();
    }
    for (size_t i = 0; i < k; ++i) store(act, self, i, args[i]);
    setLen(act, self, n + k);
    return Value(double(n + k));
}

std::string joinWith(Activation& act, Object* self, const std::string& sep)
{
    std::string out;
    size_t n = lengthOf(act, self);
    for (size_t i = 0; i < n; ++i) {
        if (i) out += sep;
        Value v = at(act, self, i);
        out += v.isUndefined() && act.swfVersion < 7 ? std::string() : toString(act, v);
        if (out.size() > Vm::MAX_STRING_BYTES) throw ScriptAbort{"A string grew too large; the script was stopped."};
    }
    return out;
}

Value join(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    std::string sep = args.empty() || args[0].isUndefined() ? "," : toString(act, args[0]);
    return Value(joinWith(act, self, sep));
}

Value toStringFn(Activation& act, Object* self, std::vector<Value>&)
{
    if (!self) return Value();
    return Value(joinWith(act, self, ","));
}

Value reverse(Activation& act, Object* self, std::vector<Value>&)
{
    if (!self) return Value();
    size_t n = lengthOf(act, self);
    // Swaps pairs from both ends; the middle element of an odd length stays untouched.
    for (size_t i = 0; i < n / 2; ++i) {
        size_t j = n - 1 - i;
        Value lo = at(act, self, i);
        Value hi = at(act, self, j);
        store(act, self, i, hi);
        store(act, self, j, lo);
        act.vm.checkLimits();
    }
    return Value(self);
}

double relIndex(Activation& act, const Value& v, double len, double dflt)
{
    if (v.isUndefined()) return dflt;
    double i = toInteger(toNumber(act, v));
    if (i < 0) i = std::max(0.0, len + i);
    return std::min(i, len);
}

Value slice(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    auto items = elements(act, self);
    double len = double(items.size());
    double s = relIndex(act, arg(args, 0), len, 0);
    double e = relIndex(act, arg(args, 1), len, len);
    std::vector<Value> out;
    for (double i = s; i < e; ++i) out.push_back(items[size_t(i)]);
    return Value(static_cast<Object*>(act.vm.newArray(out)));
}

Value splice(Activation& act, Object* self, std::vector<Value>& args)
{
    // An undefined start, or a delete count that is undefined or negative, does nothing.
    if (!self || args.empty() || args[0].isUndefined()) return Value();
    if (args.size() > 1 && (args[1].isUndefined() || toNumber(act, args[1]) < 0)) return Value();
    auto items = elements(act, self);
    double len = double(items.size());
    double s = relIndex(act, args[0], len, 0);
    double count = args.size() > 1 ? std::clamp(toInteger(toNumber(act, args[1])), 0.0, len - s) : len - s;
    std::vector<Value> removed(items.begin() + long(s), items.begin() + long(s + count));
    items.erase(items.begin() + long(s), items.begin() + long(s + count));
    if (args.size() > 2) items.insert(items.begin() + long(s), args.begin() + 2, args.end());
    replaceAll(act, self, items);
    return Value(static_cast<Object*>(act.vm.newArray(removed)));
}

Value concat(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    auto items = elements(act, self);
    for (auto& v : args) {
        if (Object* o = v.object(); o && o->kind() == ObjectKind::Array) {
            auto more = elements(act, o);
            items.insert(items.end(), more.begin(), more.end());
        } else {
            items.push_back(v);
        }
        if (items.size() > Vm::MAX_ARRAY_LENGTH) throw ScriptAbort{"An array grew too large; the script was stopped."};
    }
    return Value(static_cast<Object*>(act.vm.newArray(items)));
}

// Default comparison of two values under the sort flags: -1, 0 or 1.
int compareValues(Activation& act, const Value& a, const Value& b, int flags)
{
    if (flags & SortNumeric) {
        double x = toNumber(act, a), y = toNumber(act, b);
        if (a.isNumber() && b.isNumber()) {
            if (std::isnan(x) || std::isnan(y)) return std::isnan(x) ? (std::isnan(y) ? 0 : 1) : -1;
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    std::u16string x = utf8ToUtf16(toString(act, a)), y = utf8ToUtf16(toString(act, b));
    if (flags & SortCaseInsensitive) {
        x = lowerUtf16(std::move(x));
        y = lowerUtf16(std::move(y));
    }
    return x < y ? -1 : (x > y ? 1 : 0);
}

Value sortItems(Activation& act, Object* self, std::vector<Value> items, std::function<int(const Value&, const Value&)> cmp,
                int flags)
{
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    bool equalFound = false;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        int c = cmp(items[x], items[y]);
        if (c == 0 && x != y) equalFound = true;
        if (flags & SortDescending) c = -c;
        return c < 0;
    });
    if ((flags & SortUniqueSort) && equalFound) return Value(0.0);
    if (flags & SortReturnIndexedArray) {
        std::vector<Value> idx;
        for (size_t i : order) idx.push_back(Value(double(i)));
        return Value(static_cast<Object*>(act.vm.newArray(idx)));
    }
    std::vector<Value> sorted;
    for (size_t i : order) sorted.push_back(items[i]);
    replaceAll(act, self, sorted);
    return Value(self);
}

Value sort(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    // sort(), sort(compare), sort(flags), sort(compare, flags); a first argument of any other
    // type makes Flash return undefined without sorting.
    Value fn;
    int flags = 0;
    if (!args.empty()) {
        if (isFunction(args[0])) fn = args[0];
        else if (!args[0].isNumber()) return Value();
        if (args.size() > 1) flags = toInt(act, args[1]);
        else if (args[0].isNumber()) flags = toInt(act, args[0]);
    }
    auto items = elements(act, self);
    std::function<int(const Value&, const Value&)> cmp;
    if (fn.isObject()) {
        cmp = [&](const Value& a, const Value& b) {
            double r = toNumber(act, act.vm.call(act, fn, nullptr, {a, b}));
            return r < 0 ? -1 : (r > 0 ? 1 : 0);
        };
    } else {
        cmp = [&](const Value& a, const Value& b) { return compareValues(act, a, b, flags); };
    }
    return sortItems(act, self, std::move(items), cmp, flags);
}

Value sortOn(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || args.empty()) return Value();
    std::vector<std::string> fields;
    std::vector<int> fieldFlags;
    if (Object* f = args[0].object(); f && f->kind() == ObjectKind::Array) {
        for (auto& v : elements(act, f)) fields.push_back(toString(act, v));
    } else {
        fields.push_back(toString(act, args[0]));
    }
    int flags = 0;
    if (Object* f = arg(args, 1).object(); f && f->kind() == ObjectKind::Array) {
        for (auto& v : elements(act, f)) fieldFlags.push_back(toInt(act, v));
        if (fieldFlags.size() != fields.size()) fieldFlags.clear();
        if (!fieldFlags.empty()) flags = fieldFlags[0] & (SortUniqueSort | SortReturnIndexedArray);
    } else if (args.size() > 1) {
        flags = toInt(act, args[1]);
    }
    auto items = elements(act, self);
    auto cmp = [&](const Value& a, const Value& b) {
        Object* x = a.object();
        Object* y = b.object();
        for (size_t i = 0; i < fields.size(); ++i) {
            Value va = x ? x->get(act, fields[i]) : Value();
            Value vb = y ? y->get(act, fields[i]) : Value();
            int f = fieldFlags.empty() ? flags : fieldFlags[i];
            int c = compareValues(act, va, vb, f);
            if (!fieldFlags.empty() && (f & SortDescending)) c = -c;
            if (c) return c;
        }
        return 0;
    };
    int sortFlags = fieldFlags.empty() ? flags : (flags & ~SortDescending);
    return sortItems(act, self, std::move(items), cmp, sortFlags);
}

} // namespace

void installArrayClass(Vm& vm)
{
    auto* proto = vm.make<ArrayObject>();
    proto->setProto(vm.objectProto);
    vm.arrayProto = proto;
    FunctionObject* ctor = vm.newClass(arrayCall, arrayConstruct, proto);
    vm.defineMethods(proto, {
        {"push", push, 0}, {"pop", pop, 0}, {"shift", shift, 0}, {"unshift", unshift, 0},
        {"join", join, 0}, {"toString", toStringFn, 0}, {"reverse", reverse, 0}, {"slice", slice, 0},
        {"splice", splice, 0}, {"concat", concat, 0}, {"sort", sort, 0}, {"sortOn", sortOn, 0},
    });
    const uint16_t constFlags = DontEnum | DontDelete | ReadOnly;
    ctor->define("CASEINSENSITIVE", Value(1.0), constFlags);
    ctor->define("DESCENDING", Value(2.0), constFlags);
    ctor->define("UNIQUESORT", Value(4.0), constFlags);
    ctor->define("RETURNINDEXEDARRAY", Value(8.0), constFlags);
    ctor->define("NUMERIC", Value(16.0), constFlags);
    vm.global->define("Array", Value(static_cast<Object*>(ctor)), DontEnum);
}

} // namespace zv::avm1
