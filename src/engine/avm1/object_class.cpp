// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Object, Function, AsBroadcaster and Error, and the installer of every built-in.
#include "avm1/builtins.h"
#include "avm1/display_bridge.h"

#include <algorithm>
#include <cmath>

namespace zv::avm1 {

namespace {

Value objectCall(Activation& act, Object*, std::vector<Value>& args)
{
    if (!args.empty() && !args[0].isNullish()) return Value(toObject(act, args[0]));
    // Called as a function, Object() makes a bare object without a prototype.
    Object* o = act.vm.make<Object>();
    o->clearProto();
    return Value(o);
}

Value objectConstruct(Activation& act, Object*, std::vector<Value>& args)
{
    if (!args.empty() && args[0].isObject()) return args[0];
    if (!args.empty() && !args[0].isNullish()) return Value(toObject(act, args[0]));
    return Value(act.vm.newObject());
}

Value objectToString(Activation&, Object* self, std::vector<Value>&)
{
    if (self && self->kind() == ObjectKind::Function) return Value("[type Function]");
    return Value("[object Object]");
}

Value objectValueOf(Activation&, Object* self, std::vector<Value>&)
{
    if (!self) return Value();
    if (self->kind() == ObjectKind::Boolean || self->kind() == ObjectKind::Number || self->kind() == ObjectKind::String)
        return self->primitive;
    return Value(self);
}

Value hasOwnProperty(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || args.empty()) return Value(false);
    // A property hidden from this version still counts as the object's own.
    if (self->props().find(key(act, args[0]), act.caseSensitive())) return Value(true);
    return Value(self->hasOwn(act, key(act, args[0])));
}

Value isPropertyEnumerable(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || args.empty()) return Value(false);
    Property* p = self->props().find(key(act, args[0]), act.caseSensitive());
    return Value(p && !(p->flags & DontEnum));
}

Value isPrototypeOf(Activation&, Object* self, std::vector<Value>& args)
{
    Object* o = arg(args, 0).object();
    if (!self || !o) return Value(false);
    int guard = 0;
    for (Object* p = o->proto(); p && guard < 256; p = p->proto(), ++guard)
        if (p == self) return Value(true);
    return Value(false);
}

Value addProperty(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || args.size() < 2) return Value(false);
    std::string name = key(act, args[0]);
    Object* getter = args[1].object();
    Value setterValue = arg(args, 2);
    if (name.empty() || !getter || getter->kind() != ObjectKind::Function) return Value(false);
    if (!setterValue.isNull() && !isFunction(setterValue)) return Value(false);
    Property* p = self->props().find(name, act.caseSensitive());
    if (!p) p = &self->props().add(name);
    else if (p->flags & ReadOnly) {
        // Read-only slots can still be replaced by addProperty.
    }
    // The value the slot held stays underneath: it is what reads see past the nesting limit.
    p->getter = getter;
    p->setter = setterValue.object();
    return Value(true);
}

Value watch(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || args.size() < 2 || !isFunction(args[1])) return Value(false);
    std::string name = key(act, args[0]);
    for (auto& w : self->watchers) {
        if (w.name == name) {
            w.callback = args[1].object();
            w.data = arg(args, 2);
            return Value(true);
        }
    }
    self->watchers.push_back({name, args[1].object(), arg(args, 2)});
    return Value(true);
}

Value unwatch(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || args.empty()) return Value(false);
    std::string name = key(act, args[0]);
    for (size_t i = 0; i < self->watchers.size(); ++i) {
        if (self->watchers[i].name == name) {
            self->watchers.erase(self->watchers.begin() + long(i));
            return Value(true);
        }
    }
    return Value(false);
}

Value registerClass(Activation& act, Object*, std::vector<Value>& args)
{
    if (args.size() < 2) return Value(false);
    std::string name = key(act, args[0]);
    if (act.vm.display) name = act.vm.display->movieKey(act.baseClip) + name;
    // A function registers, null or undefined unregisters; anything else is refused.
    if (isFunction(args[1])) act.vm.registeredClasses[name] = args[1].object();
    else if (args[1].isNullish()) act.vm.registeredClasses.erase(name);
    else return Value(false);
    return Value(true);
}

Value functionCall(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    Object* thisObj = arg(args, 0).isNullish() ? act.vm.global : toObject(act, args[0]);
    std::vector<Value> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    return act.vm.call(act, Value(self), thisObj, std::move(rest));
}

Value functionApply(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    Object* thisObj = arg(args, 0).isNullish() ? act.vm.global : toObject(act, args[0]);
    std::vector<Value> list;
    if (Object* a = arg(args, 1).object()) {
        double n = toNumber(act, a->get(act, "length"));
        if (n > 0) {
            size_t count = size_t(std::min(n, double(Vm::MAX_ARRAY_LENGTH)));
            for (size_t i = 0; i < count; ++i) list.push_back(a->get(act, std::to_string(i)));
        }
    }
    return act.vm.call(act, Value(self), thisObj, std::move(list));
}

Value functionConstruct(Activation& act, Object*, std::vector<Value>&)
{
    return Value(act.vm.newObject());
}

Value functionCallPlain(Activation&, Object* self, std::vector<Value>& args)
{
    (void)self;
    return args.empty() ? Value() : args[0];
}

// AsBroadcaster ---------------------------------------------------------------------------------

// Listeners match as `==` matches them for these values: identical, or both null/undefined.
bool sameListener(const Value& a, const Value& b)
{
    return strictEquals(a, b) || (a.isNullish() && b.isNullish());
}

// Takes the first listener matching `listener` out of the list; false when none does.
bool dropListener(Activation& act, Object* list, const Value& listener)
{
    // A hostile length (NaN, negative, huge) reads as an empty or capped list.
    int n = int(std::clamp<int64_t>(toInt32(toNumber(act, list->get(act, "length"))), 0, int64_t(Vm::MAX_ARRAY_LENGTH)));
    for (int i = 0; i < n; ++i) {
        if (sameListener(list->get(act, std::to_string(i)), listener)) {
            for (int j = i; j + 1 < n; ++j) list->set(act, std::to_string(j), list->get(act, std::to_string(j + 1)));
            list->remove(act, std::to_string(n - 1));
            list->set(act, "length", Value(double(n - 1)));
            return true;
        }
    }
    return false;
}

// Adding a listener that is already there moves it to the end of the list.
Value addListener(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value(false);
    Object* list = self->get(act, "_listeners").object();
    if (!list) return Value(false);
    dropListener(act, list, arg(args, 0));
    double n = toNumber(act, list->get(act, "length"));
    if (!std::isfinite(n) || n < 0 || n >= double(Vm::MAX_ARRAY_LENGTH)) return Value(true);
    list->set(act, std::to_string(int(n)), arg(args, 0));
    if (list->kind() != ObjectKind::Array) list->set(act, "length", Value(n + 1));
    return Value(true);
}

Value removeListener(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value(false);
    Object* list = self->get(act, "_listeners").object();
    if (!list) return Value(false);
    return Value(dropListener(act, list, arg(args, 0)));
}

Value broadcastMessage(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || args.empty()) return Value();
    std::string name = key(act, args[0]);
    std::vector<Value> rest(args.begin() + 1, args.end());
    Object* list = self->get(act, "_listeners").object();
    if (!list) return Value();
    // A hostile length (NaN, negative, huge) reads as an empty or capped list.
    int n = int(std::clamp<int64_t>(toInt32(toNumber(act, list->get(act, "length"))), 0, int64_t(Vm::MAX_ARRAY_LENGTH)));
    std::vector<Value> listeners;
    for (int i = 0; i < n; ++i) listeners.push_back(list->get(act, std::to_string(i)));
    for (auto& l : listeners) {
        Object* o = l.object();
        if (!o) continue;
        // An empty message name calls each listener itself, as a method call with no name does.
        if (name.empty()) act.vm.call(act, l, nullptr, rest);
        else act.vm.callMethod(act, o, name, rest);
    }
    return Value(n > 0);
}

Value broadcasterInitialize(Activation& act, Object*, std::vector<Value>& args)
{
    Object* o = arg(args, 0).object();
    if (!o) return Value();
    Vm& vm = act.vm;
    Object* m = vm.broadcasterMethods;
    for (const char* name : {"broadcastMessage", "addListener", "removeListener"})
        o->define(name, m->get(act, name), DontEnum);
    o->define("_listeners", Value(static_cast<Object*>(vm.newArray())), DontEnum);
    return Value();
}

Value errorCall(Activation& act, Object* self, std::vector<Value>& args)
{
    if (self && !arg(args, 0).isUndefined()) self->set(act, "message", args[0]);
    return Value();
}

Value errorToString(Activation& act, Object* self, std::vector<Value>&)
{
    // The message comes back as it is, objects included.
    if (!self) return Value("Error");
    return self->get(act, "message");
}

} // namespace

void installObjectClass(Vm& vm)
{
    Object* proto = vm.objectProto;
    Object* global = vm.global;
    FunctionObject* ctor = vm.newNative(objectCall, objectConstruct);
    ctor->define("prototype", Value(proto), DontEnum | DontDelete | ReadOnly);
    proto->define("constructor", Value(static_cast<Object*>(ctor)), DontEnum);
    vm.defineMethods(proto, {
        {"addProperty", addProperty, 0},
        {"hasOwnProperty", hasOwnProperty, Version6},
        {"isPropertyEnumerable", isPropertyEnumerable, Version6},
        {"isPrototypeOf", isPrototypeOf, Version6},
        {"toString", objectToString, 0},
        {"toLocaleString", objectToString, 0},
        {"valueOf", objectValueOf, 0},
        {"watch", watch, Version6},
        {"unwatch", unwatch, Version6},
    }, DontEnum | DontDelete);
    vm.defineMethods(ctor, {{"registerClass", registerClass, 0}});
    global->define("Object", Value(static_cast<Object*>(ctor)), DontEnum);
}

void installFunctionClass(Vm& vm)
{
    Object* proto = vm.functionProto;
    FunctionObject* ctor = vm.newNative(functionCallPlain, functionConstruct);
    ctor->define("prototype", Value(proto), DontEnum | DontDelete | ReadOnly);
    proto->define("constructor", Value(static_cast<Object*>(ctor)), DontEnum);
    // The functions made before Function existed name it as their constructor too.
    Property* object = vm.global->props().find("Object", true);
    std::vector<Object*> early{ctor, object ? object->value.object() : nullptr};
    for (auto& p : vm.objectProto->props().items()) early.push_back(p.value.object());
    for (Object* f : early)
        if (f && f->kind() == ObjectKind::Function) f->define("constructor", Value(static_cast<Object*>(ctor)), DontEnum);
    vm.defineMethods(proto, {{"call", functionCall, 0}, {"apply", functionApply, 0}}, DontEnum | DontDelete);
    vm.global->define("Function", Value(static_cast<Object*>(ctor)), DontEnum | Version6);
}

void installBroadcaster(Vm& vm)
{
    Object* methods = vm.newObject();
    vm.defineMethods(methods, {
        {"broadcastMessage", broadcastMessage, 0},
        {"addListener", addListener, 0},
        {"removeListener", removeListener, 0},
    }, 0);
    vm.broadcasterMethods = methods;
    FunctionObject* ctor = vm.newClass(nullptr, nullptr, nullptr);
    for (auto& p : methods->props().items()) ctor->define(p.name, p.value, DontEnum | DontDelete);
    vm.defineMethods(ctor, {{"initialize", broadcasterInitialize, 0}}, DontEnum | DontDelete);
    vm.global->define("AsBroadcaster", Value(static_cast<Object*>(ctor)), DontEnum);
}

void installErrorClass(Vm& vm)
{
    Object* proto = vm.newObject();
    vm.errorProto = proto;
    FunctionObject* ctor = vm.newClass(errorCall, nullptr, proto);
    proto->define("name", Value("Error"), DontEnum);
    proto->define("message", Value("Error"), DontEnum);
    vm.defineMethods(proto, {{"toString", errorToString, 0}});
    vm.global->define("Error", Value(static_cast<Object*>(ctor)), DontEnum);
}

void installBuiltins(Vm& vm)
{
    // Object.prototype and Function.prototype first: everything else hangs off them.
    vm.objectProto = vm.make<Object>();
    vm.objectProto->clearProto();
    vm.functionProto = vm.make<Object>();
    vm.functionProto->setProto(vm.objectProto);
    // _global has no prototype: Object.prototype's methods are not variables.
    vm.global = vm.make<Object>();
    vm.global->clearProto();
    installObjectClass(vm);
    installFunctionClass(vm);
    installGlobalFunctions(vm);
    installArrayClass(vm);
    installStringClass(vm);
    installNumberClass(vm);
    installBooleanClass(vm);
    installMathClass(vm);
    installDateClass(vm);
    installBroadcaster(vm);
    installErrorClass(vm);
    installSystemClasses(vm);
    installMovieClipClass(vm);
    installTextClasses(vm);
    installColorClass(vm);
    installXmlClasses(vm);
    installLoadVarsClass(vm);
    installSharedObjectClass(vm);
    installSurfaceClasses(vm);
    installBitmapDataClass(vm);
    installNetClasses(vm);
    installAsNative(vm);
    installNativeTable(vm);
}

} // namespace zv::avm1
