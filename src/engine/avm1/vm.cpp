// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "avm1/vm.h"

#include "avm1/builtins.h"
#include "avm1/executor.h"

#include <cmath>
#include <utility>
#include <limits>

namespace zv::avm1 {

Vm::Vm(int rootSwfVersion, VmOutput* output) : rootSwfVersion(rootSwfVersion), output(output)
{
    scriptStart = std::chrono::steady_clock::now();
    installBuiltins(*this);
    globalScope = std::make_shared<Scope>();
    globalScope->kind = Scope::Kind::Global;
    globalScope->obj = global;
}

Vm::~Vm() = default;

Object* Vm::newObject(Object* proto)
{
    Object* o = make<Object>();
    o->setProto(proto ? proto : objectProto);
    return o;
}

ArrayObject* Vm::newArray(const std::vector<Value>& items)
{
    ArrayObject* a = make<ArrayObject>();
    a->setProto(arrayProto);
    for (size_t i = 0; i < items.size(); ++i) a->define(std::to_string(i), items[i]);
    a->length = double(items.size());
    return a;
}

FunctionObject* Vm::newNative(NativeFn fn, NativeFn ctor)
{
    FunctionObject* f = make<FunctionObject>();
    f->setProto(functionProto);
    f->native = fn;
    f->constructor = ctor;
    // Every function names Function as its constructor (once Function exists).
    if (Property* c = functionProto ? functionProto->props().find("constructor", true) : nullptr)
        f->define("constructor", c->value, DontEnum);
    return f;
}

FunctionObject* Vm::newClass(NativeFn fn, NativeFn ctor, Object* proto)
{
    FunctionObject* f = newNative(fn, ctor);
    if (!proto) proto = newObject();
    f->define("prototype", Value(proto), DontEnum | DontDelete);
    proto->define("constructor", Value(f), DontEnum);
    return f;
}

void Vm::defineMethods(Object* target, const std::vector<Method>& table, uint16_t extraFlags)
{
    for (const auto& m : table) target->define(m.name, Value(newNative(m.fn)), uint16_t(m.flags | extraFlags));
}

Value Vm::call(Activation& caller, const Value& fn, Object* thisObj, std::vector<Value> args, Object* superProto)
{
    bool constructing = std::exchange(constructNext, false);
    auto* f = dynamic_cast<FunctionObject*>(fn.object());
    if (!f) return Value();
    if (depth >= MAX_DEPTH) throw ScriptAbort{"256 levels of recursion were exceeded in one action list."};
    checkLimits();
    ++depth;
    struct Guard {
        int& d;
        ~Guard() { --d; }
    } guard{depth};
    if (f->script) return callScriptFunction(caller, f, thisObj, args, superProto, constructing);
    if (f->native) {
        Activation act(*this, caller.swfVersion);
        act.constructing = caller.constructing;
        act.scope = caller.scope;
        act.thisObj = thisObj;
        act.baseClip = caller.baseClip;
        act.target = caller.target;
        // Natives are transparent to arguments.caller: functions they call see the script caller.
        act.callee = caller.callee;
        act.superProto = superProto;
        return f->native(act, thisObj, args);
    }
    return Value();
}

Value Vm::construct(Activation& caller, const Value& ctorValue, std::vector<Value> args)
{
    auto* f = dynamic_cast<FunctionObject*>(ctorValue.object());
    if (!f) return Value();
    Value protoValue = f->get(caller, "prototype");
    if (f->constructor) {
        if (depth >= MAX_DEPTH) throw ScriptAbort{"256 levels of recursion were exceeded in one action list."};
        ++depth;
        struct Guard {
            int& d;
            ~Guard() { --d; }
        } guard{depth};
        Activation act(*this, caller.swfVersion);
        act.scope = caller.scope;
        act.baseClip = caller.baseClip;
        act.target = caller.target;
        act.callee = f;
        act.constructing = caller.constructing;
        Value r = f->constructor(act, nullptr, args);
        if (Object* o = r.object()) {
            // Built-ins give their objects the right prototype; plain results take the class's.
            if (protoValue.object() && o->kind() == ObjectKind::Plain && o->proto() == objectProto)
                o->setProto(protoValue.object());
            // A prototype replaced by a primitive becomes the object's __proto__ as it is.
            if (!protoValue.isObject() && !protoValue.isNullish()) o->setProtoValue(protoValue);
            o->define("__constructor__", Value(f), DontEnum | Version6);
            if (caller.swfVersion < 7) o->define("constructor", Value(f), DontEnum);
        }
        return r;
    }
    Object* obj = newObject(protoValue.object() ? protoValue.object() : objectProto);
    if (!protoValue.object()) obj->setProtoValue(protoValue);
    obj->define("__constructor__", Value(f), DontEnum | Version6);
    if (caller.swfVersion < 7) obj->define("constructor", Value(f), DontEnum);
    constructNext = true;
    call(caller, Value(f), obj, std::move(args), protoValue.object());
    constructNext = false;
    return Value(obj);
}

Value Vm::callMethod(Activation& caller, Object* obj, const std::string& name, std::vector<Value> args, bool* found)
{
    Value fn = obj->get(caller, name);
    if (found) *found = isFunction(fn);
    if (!isFunction(fn)) return Value();
    return call(caller, fn, obj, std::move(args));
}

void Vm::runScript(std::shared_ptr<const std::vector<uint8_t>> code, size_t start, size_t length, Object* clip,
                   int swfVersion, Object* thisObj, std::vector<Value>* stack)
{
    Activation act(*this, swfVersion);
    struct SharedStack {
        std::vector<Value>* outer;
        std::vector<Value>& own;
        SharedStack(std::vector<Value>* outer, std::vector<Value>& own) : outer(outer), own(own)
        {
            if (outer) own = std::move(*outer);
        }
        ~SharedStack()
        {
            if (outer) *outer = std::move(own);
        }
    } shared(stack, act.stack);
    auto timeline = std::make_shared<Scope>();
    timeline->kind = Scope::Kind::Timeline;
    timeline->obj = clip;
    timeline->parent = globalScope;
    act.scope = timeline;
    act.baseClip = clip;
    act.target = clip;
    act.thisObj = thisObj ? thisObj : clip;
    bool outer = depth == 0;
    if (outer) {
        scriptStart = std::chrono::steady_clock::now();
        scriptTimedOut = false;
    }
    try {
        runTopLevel(act, code, start, length);
    } catch (ScriptAbort& a) {
        if (outer) {
            if (output) output->notice(a.reason);
        } else {
            throw;
        }
    }
}

void Vm::trace(const std::string& s)
{
    if (!output) return;
    // A lone surrogate (kept in strings as its own three bytes) prints as U+FFFD.
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        auto c = uint8_t(s[i]);
        if (c == 0xED && i + 2 < s.size() && (uint8_t(s[i + 1]) & 0xE0) == 0xA0 && (uint8_t(s[i + 2]) & 0xC0) == 0x80) {
            out += "\xEF\xBF\xBD";
            i += 2;
            continue;
        }
        out += char(c);
    }
    output->trace(out);
}

void Vm::checkLimits()
{
    if (++m_allocatedSinceCheck < 4096 && !scriptTimedOut) return;
    m_allocatedSinceCheck = 0;
    if (m_heap.size() > MAX_OBJECTS) throw ScriptAbort{"The script made too many objects and was stopped."};
    auto elapsed = std::chrono::steady_clock::now() - scriptStart;
    if (scriptTimedOut || std::chrono::duration<double>(elapsed).count() > scriptTimeLimit) {
        if (!scriptTimedOut && output && !output->stopSlowScript()) {
            scriptStart = std::chrono::steady_clock::now();
            return;
        }
        scriptTimedOut = true;
        throw ScriptAbort{"A script in this movie is causing the player to run slowly; it was stopped."};
    }
}

void Vm::runTimers(double until)
{
    if (!pendingLoads.empty()) {
        auto loads = std::move(pendingLoads);
        pendingLoads.clear();
        for (auto& load : loads) {
            scriptStart = std::chrono::steady_clock::now();
            scriptTimedOut = false;
            try {
                load();
            } catch (ScriptThrow&) {
            } catch (ScriptAbort& a) {
                if (output) output->notice(a.reason);
            }
        }
    }
    // Timers due up to `until` fire in due order; a short interval fires several times,
    // within a bound so that a 0 ms interval cannot hang the frame.
    for (int fired = 0; fired < 10000; ++fired) {
        auto next = timers.end();
        for (auto it = timers.begin(); it != timers.end(); ++it)
            if (it->second.due <= until && (next == timers.end() || it->second.due < next->second.due)) next = it;
        if (next == timers.end()) break;
        Timer t = next->second;
        if (t.once) timers.erase(next);
        else next->second.due = t.due + std::max(t.interval, 1.0);
        Activation act(*this, rootSwfVersion);
        act.scope = globalScope;
        scriptStart = std::chrono::steady_clock::now();
        scriptTimedOut = false;
        try {
            Value path;
            bool removedClip = t.thisObj && t.thisObj->kind() == ObjectKind::Clip &&
                               !t.thisObj->getVirtual(act, "_target_path_", path);
            if (removedClip) {
                // A clip that left the stage no longer hears its interval.
            } else if (t.thisObj) {
                Value fn = t.thisObj->get(act, t.method);
                call(act, fn, t.thisObj, t.args);
            } else {
                call(act, t.fn, nullptr, t.args);
            }
        } catch (ScriptThrow&) {
        } catch (ScriptAbort& a) {
            if (output) output->notice(a.reason);
        }
        if (afterTimer) afterTimer();
    }
}

// --- conversions -----------------------------------------------------------------------------

std::string typeOf(const Value& v)
{
    switch (v.type) {
    case ValueType::Undefined: return "undefined";
    case ValueType::Null: return "null";
    case ValueType::Boolean: return "boolean";
    case ValueType::Number: return "number";
    case ValueType::String: return "string";
    case ValueType::Object:
        switch (v.o->kind()) {
        case ObjectKind::Function: return "function";
        case ObjectKind::Clip: return "movieclip";
        default: return "object";
        }
    }
    return "undefined";
}

Value toPrimitive(Activation& act, const Value& v, bool preferString)
{
    Object* o = v.object();
    if (!o) return v;
    // Dates prefer toString from SWF 6 on.
    bool viaString = preferString || (o->kind() == ObjectKind::Date && act.swfVersion >= 6);
    Value fn = o->get(act, viaString ? "toString" : "valueOf");
    // An object without the method (e.g. the bare _global) converts to undefined; one whose
    // method gives an object stays the object itself.
    if (!isFunction(fn)) return Value();
    Value r = act.vm.call(act, fn, o, {});
    return r.isObject() ? v : r;
}

std::string toString(Activation& act, const Value& v)
{
    switch (v.type) {
    case ValueType::Undefined: return act.swfVersion >= 7 ? "undefined" : "";
    case ValueType::Null: return "null";
    case ValueType::Boolean:
        if (act.swfVersion < 5) return v.b ? "1" : "0";
        return v.b ? "true" : "false";
    case ValueType::Number: return numberToString(v.n);
    case ValueType::String: return v.s;
    case ValueType::Object: break;
    }
    Object* o = v.o;
    if (o->kind() == ObjectKind::Clip || o->kind() == ObjectKind::Button || o->kind() == ObjectKind::TextField ||
        o->kind() == ObjectKind::Video) {
        Value path;
        if (o->getVirtual(act, "_target_path_", path)) return path.s;
        // A reference to a clip that has left the stage reads as an empty string.
        return "";
    }
    Value fn = o->get(act, "toString");
    if (isFunction(fn)) {
        Value r = act.vm.call(act, fn, o, {});
        // A toString that gives no string of its own names the type instead.
        if (r.isObject() || r.isUndefined()) return o->kind() == ObjectKind::Function ? "[type Function]" : "[type Object]";
        return toString(act, r);
    }
    return o->kind() == ObjectKind::Function ? "[type Function]" : "[type Object]";
}

double toNumber(Activation& act, const Value& v)
{
    switch (v.type) {
    case ValueType::Undefined:
    case ValueType::Null: return act.swfVersion >= 7 ? std::numeric_limits<double>::quiet_NaN() : 0.0;
    case ValueType::Boolean: return v.b ? 1 : 0;
    case ValueType::Number: return v.n;
    case ValueType::String: return stringToNumber(v.s, act.swfVersion);
    case ValueType::Object: break;
    }
    if (v.o->kind() == ObjectKind::Clip) return std::numeric_limits<double>::quiet_NaN();
    Value p = toPrimitive(act, v);
    if (p.isObject()) return std::numeric_limits<double>::quiet_NaN();
    return toNumber(act, p);
}

bool toBoolean(Activation& act, const Value& v)
{
    switch (v.type) {
    case ValueType::Undefined:
    case ValueType::Null: return false;
    case ValueType::Boolean: return v.b;
    case ValueType::Number: return !std::isnan(v.n) && v.n != 0;
    case ValueType::String:
        if (act.swfVersion >= 7) return !v.s.empty();
        {
            double d = stringToNumber(v.s, act.swfVersion);
            return !std::isnan(d) && d != 0;
        }
    case ValueType::Object: return true;
    }
    return false;
}

int32_t toInt(Activation& act, const Value& v) { return toInt32(toNumber(act, v)); }

namespace {

// A Boolean, Number or String object around a primitive; like an object made with `new`, it
// names its class's constructor as its own.
Object* boxPrimitive(Activation& act, ObjectKind kind, Object* proto, const Value& v)
{
    Object* o = act.vm.make<Object>(kind);
    o->setProto(proto);
    o->primitive = v;
    if (Property* c = proto ? proto->props().find("constructor", true) : nullptr) {
        o->define("__constructor__", c->value, DontEnum | Version6);
        if (act.swfVersion < 7) o->define("constructor", c->value, DontEnum);
        // A class whose prototype a script replaced boxes with the replacement.
        Object* ctor = c->value.object();
        Property* p = ctor ? ctor->props().find("prototype", true) : nullptr;
        if (p && !p->isVirtual() && !p->value.isNullish()) o->setProtoValue(p->value);
    }
    return o;
}

} // namespace

Object* toObject(Activation& act, const Value& v)
{
    Vm& vm = act.vm;
    switch (v.type) {
    case ValueType::Undefined:
    case ValueType::Null: return nullptr;
    case ValueType::Object: return v.o;
    case ValueType::Boolean: return boxPrimitive(act, ObjectKind::Boolean, vm.booleanProto, v);
    case ValueType::Number: return boxPrimitive(act, ObjectKind::Number, vm.numberProto, v);
    case ValueType::String: {
        Object* o = boxPrimitive(act, ObjectKind::String, vm.stringProto, v);
        o->define("length", Value(double(utf8ToUtf16(v.s).size())), DontEnum | DontDelete | ReadOnly);
        return o;
    }
    }
    return nullptr;
}

bool strictEquals(const Value& a, const Value& b)
{
    if (a.type != b.type) return false;
    switch (a.type) {
    case ValueType::Undefined:
    case ValueType::Null: return true;
    case ValueType::Boolean: return a.b == b.b;
    // Flash Player finds NaN strictly equal to itself.
    case ValueType::Number: return a.n == b.n || (std::isnan(a.n) && std::isnan(b.n));
    case ValueType::String: return a.s == b.s;
    case ValueType::Object: return a.o == b.o;
    }
    return false;
}

bool looseEquals(Activation& act, const Value& a, const Value& b)
{
    // Like strict equality for values of one type, NaN equal to NaN included.
    if (a.type == b.type) return strictEquals(a, b);
    if (a.isNullish() && b.isNullish()) return true;
    if (a.isNullish() || b.isNullish()) {
        // An object without valueOf (the bare _global) converts to undefined and equals null.
        const Value& o = a.isObject() ? a : b;
        if (!o.isObject()) return false;
        return toPrimitive(act, o).isNullish();
    }
    if (a.isNumber() && b.isString()) return a.n == stringToNumber(b.s, act.swfVersion);
    if (a.isString() && b.isNumber()) return stringToNumber(a.s, act.swfVersion) == b.n;
    if (a.isBool()) return looseEquals(act, Value(a.b ? 1.0 : 0.0), b);
    if (b.isBool()) return looseEquals(act, a, Value(b.b ? 1.0 : 0.0));
    if ((a.isNumber() || a.isString()) && b.isObject()) {
        Value p = toPrimitive(act, b);
        if (p.isObject()) return false;
        return looseEquals(act, a, p);
    }
    if (a.isObject() && (b.isNumber() || b.isString())) {
        Value p = toPrimitive(act, a);
        if (p.isObject()) return false;
        return looseEquals(act, p, b);
    }
    return false;
}

Value lessThan(Activation& act, const Value& a, const Value& b)
{
    Value pa = toPrimitive(act, a);
    Value pb = toPrimitive(act, b);
    if (pa.isString() && pb.isString()) return Value(pa.s < pb.s ? true : false);
    double x = toNumber(act, pa);
    double y = toNumber(act, pb);
    if (std::isnan(x) || std::isnan(y)) return Value();
    return Value(x < y);
}

namespace {

// True when an interface list names `ctor`, directly or through the interfaces' own interfaces.
bool implementsInterface(Activation& act, const std::vector<Object*>& list, Object* ctor, int depth)
{
    if (depth > 32) return false;
    for (Object* i : list) {
        if (i == ctor) return true;
        Object* ip = i->get(act, "prototype").object();
        if (ip && implementsInterface(act, ip->interfaces, ctor, depth + 1)) return true;
        if (implementsInterface(act, i->interfaces, ctor, depth + 1)) return true;
    }
    return false;
}

} // namespace

bool instanceOf(Activation& act, Object* obj, Object* ctor)
{
    if (!obj || !ctor) return false;
    Object* proto = ctor->get(act, "prototype").object();
    int guard = 0;
    for (Object* o = obj->proto(); o && guard < 256; o = o->proto(), ++guard) {
        if (proto && o == proto) return true;
        if (implementsInterface(act, o->interfaces, ctor, 0)) return true;
    }
    return false;
}

} // namespace zv::avm1
