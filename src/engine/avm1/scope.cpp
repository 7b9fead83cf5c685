// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Variable lookup through the scope chain, target paths, and script function calls.
#include "avm1/display_bridge.h"
#include "avm1/executor.h"

#include <algorithm>
#include <cstdlib>

namespace zv::avm1 {

namespace {

bool nameIs(Activation& act, const std::string& name, const char* lit)
{
    return act.caseSensitive() ? name == lit : asciiLower(name) == lit;
}

bool isClipLike(Object* o)
{
    return o && (o->kind() == ObjectKind::Clip || o->kind() == ObjectKind::Button ||
                 o->kind() == ObjectKind::TextField);
}

// "_levelN" names a level of the player. Flash reads the number's leading digits and ignores
// whatever follows them ("_level0abc" is _level0).
bool levelNumber(const std::string& name, int& n)
{
    if (name.size() < 7 || asciiLower(name.substr(0, 6)) != "_level") return false;
    if (name[6] < '0' || name[6] > '9') return false;
    long long v = 0;
    for (size_t i = 6; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
        v = std::min<long long>(v * 10 + (name[i] - '0'), 1LL << 31);
    n = v > INT32_MAX ? INT32_MAX : int(v);
    return true;
}

// Finds a plain name through the scope chain; `found` tells whether any scope had it.
Value lookupScope(Activation& act, const std::string& name, bool& found, Object** holder = nullptr)
{
    found = true;
    if (act.swfVersion < 5) {
        // SWF 4 names are plain variables of the timelines: no `this`, _root or _levelN, and
        // nothing of _global.
        for (Scope* s = act.scope.get(); s; s = s->parent.get()) {
            if (!s->obj || s->kind == Scope::Kind::Global) continue;
            if (s->obj->props().find(name, false)) {
                if (holder) *holder = s->obj;
                return s->obj->get(act, name);
            }
        }
        found = false;
        return Value();
    }
    if (nameIs(act, name, "this")) {
        // A DefineFunction2 that preloads or suppresses `this` leaves the name to the timeline.
        if (act.thisHidden) return act.target ? Value(act.target) : Value();
        return act.thisObj ? Value(act.thisObj) : Value();
    }
    if (act.swfVersion >= 6 && nameIs(act, name, "_global")) return Value(act.vm.global);
    for (Scope* s = act.scope.get(); s; s = s->parent.get()) {
        Object* o = s->obj;
        if (!o) continue;
        // A timeline that left the display list reads as _level0.
        if (s->kind == Scope::Kind::Timeline && act.vm.display && act.vm.display->isRemovedClip(o))
            if (Object* l = act.vm.display->level(0)) o = l;
        if (o->has(act, name)) {
            if (holder) *holder = o;
            return o->get(act, name);
        }
    }
    // _root, _parent and _levelN also work where the timeline is not a clip.
    if (act.vm.display) {
        int level = 0;
        if (nameIs(act, name, "_root") && act.target) return Value(act.vm.display->root(act.target));
        if (levelNumber(name, level)) {
            if (Object* l = act.vm.display->level(level)) return Value(l);
        }
    }
    found = false;
    return Value();
}

} // namespace

Object* currentTimeline(Activation& act)
{
    for (Scope* s = act.scope.get(); s; s = s->parent.get())
        if (s->kind == Scope::Kind::Timeline) return s->obj;
    return act.target;
}

Object* resolveTargetPath(Activation& act, Object* start, const std::string& path)
{
    DisplayBridge* d = act.vm.display;
    Object* cur = start;
    size_t i = 0;
    const size_t n = path.size();
    if (n == 0) return start;
    bool slash = path.find('/') != std::string::npos;
    if (path[0] == '/') {
        if (!d || !cur) return nullptr;
        cur = d->root(cur);
        i = 1;
    }
    bool first = true;
    while (i < n && cur) {
        if (path.compare(i, 2, "..") == 0 && (i + 2 == n || path[i + 2] == '/')) {
            cur = d ? d->parent(cur) : nullptr;
            i += 2;
            if (i < n) ++i;
            first = false;
            continue;
        }
        size_t j = i;
        while (j < n && path[j] != '/' && path[j] != '.') ++j;
        if (!slash && j < n && path[j] == '/') slash = true;
        std::string seg = path.substr(i, j - i);
        i = j < n ? j + 1 : n;
        // "a//b" names nothing; a trailing separator is harmless.
        if (seg.empty()) {
            if (j < n) return nullptr;
            continue;
        }
        Value v;
        int level = 0;
        if (nameIs(act, seg, "_root") && d) v = Value(d->root(cur));
        else if (nameIs(act, seg, "_parent") && d) v = d->parent(cur) ? Value(d->parent(cur)) : Value();
        else if (levelNumber(seg, level) && d) v = d->level(level) ? Value(d->level(level)) : Value();
        else if (nameIs(act, seg, "this")) v = Value(cur);
        else if (act.swfVersion >= 6 && nameIs(act, seg, "_global")) v = Value(act.vm.global);
        else {
            v = cur->get(act, seg);
            if (!v.isObject() && first && !slash && path[0] != '/') {
                bool found = false;
                v = lookupScope(act, seg, found);
            }
        }
        first = false;
        cur = v.object();
    }
    return cur;
}

Value getVariable(Activation& act, const std::string& name, Object** holder)
{
    size_t colon = name.rfind(':');
    size_t dot = name.rfind('.');
    bool hasSlash = name.find('/') != std::string::npos;
    if (colon != std::string::npos || dot != std::string::npos || hasSlash) {
        std::string path, var;
        if (colon != std::string::npos) {
            path = name.substr(0, colon);
            var = name.substr(colon + 1);
        } else if (dot != std::string::npos && !(dot > 0 && name[dot - 1] == '.')) {
            path = name.substr(0, dot);
            var = name.substr(dot + 1);
        } else {
            // A bare slash path names a clip.
            Object* o = resolveTargetPath(act, act.target, name);
            return o ? Value(o) : Value();
        }
        Object* o = nullptr;
        if (path.empty() && colon != std::string::npos) {
            o = act.target;
        } else if (!hasSlash && colon == std::string::npos) {
            // "a.b.c": the first part is a variable.
            Value base;
            size_t p = path.find('.');
            std::string head = path.substr(0, p);
            bool found = false;
            base = lookupScope(act, head, found);
            o = base.object();
            if (!found && act.target) o = resolveTargetPath(act, act.target, head);
            if (o && p != std::string::npos) o = resolveTargetPath(act, o, path.substr(p + 1));
            if (!o && !found) {
                o = resolveTargetPath(act, act.target, path);
            }
        } else {
            o = resolveTargetPath(act, act.target, path);
        }
        if (!o) return Value();
        if (holder) *holder = o;
        return o->get(act, var);
    }
    bool found = false;
    return lookupScope(act, name, found);
}

void setVariable(Activation& act, const std::string& name, const Value& v)
{
    size_t colon = name.rfind(':');
    size_t dot = name.rfind('.');
    size_t slash = name.rfind('/');
    if (colon != std::string::npos || dot != std::string::npos || slash != std::string::npos) {
        size_t cut = colon != std::string::npos ? colon : (dot != std::string::npos ? dot : slash);
        std::string path = name.substr(0, cut);
        std::string var = name.substr(cut + 1);
        Object* o = nullptr;
        if (path.empty()) {
            o = (cut == slash && act.vm.display && act.target) ? act.vm.display->root(act.target) : act.target;
        } else if (cut == dot && path.find('/') == std::string::npos) {
            size_t p = path.find('.');
            std::string head = path.substr(0, p);
            bool found = false;
            Value base = lookupScope(act, head, found);
            o = base.object();
            if (!found && act.target) o = resolveTargetPath(act, act.target, head);
            if (o && p != std::string::npos) o = resolveTargetPath(act, o, path.substr(p + 1));
        } else {
            o = resolveTargetPath(act, act.target, path);
        }
        if (o) o->set(act, var, v);
        return;
    }
    for (Scope* s = act.scope.get(); s; s = s->parent.get()) {
        if (s->kind == Scope::Kind::Global) break;
        Object* o = s->obj;
        if (!o) continue;
        if (s->kind == Scope::Kind::Timeline) {
            o->set(act, name, v);
            return;
        }
        if (o->has(act, name)) {
            o->set(act, name, v);
            return;
        }
    }
    if (Object* t = currentTimeline(act)) t->set(act, name, v);
}

Value callScriptFunction(Activation& caller, FunctionObject* f, Object* thisObj, std::vector<Value>& args,
                         Object* superProto, bool constructing)
{
    Vm& vm = caller.vm;
    const ScriptFunction& sf = *f->script;
    // Functions came with SWF 5: one defined in an SWF 4 movie runs with SWF 5 rules.
    Activation act(vm, std::max(sf.swfVersion, 5));
    act.callee = f;
    act.thisObj = thisObj;
    act.constantPool = sf.constantPool;
    act.baseClip = sf.baseClip;
    // A function of a clip that has left the display list works for `this` when that is a
    // clip, else for _level0.
    if (vm.display && vm.display->isRemovedClip(sf.baseClip)) {
        Object* level0 = vm.display->level(0);
        act.baseClip = thisObj && thisObj->kind() == ObjectKind::Clip && !vm.display->isRemovedClip(thisObj)
                           ? thisObj
                           : level0 ? level0 : sf.baseClip;
    }
    // Before SWF 6 a function called on a clip works for that clip, wherever it was defined.
    if (sf.swfVersion < 6 && thisObj && thisObj->kind() == ObjectKind::Clip &&
        !(vm.display && vm.display->isRemovedClip(thisObj)))
        act.baseClip = thisObj;
    act.target = act.baseClip ? act.baseClip : caller.target;
    act.superProto = superProto;
    act.constructing = constructing;
    Object* locals = vm.make<Object>();
    locals->clearProto();
    act.locals = locals;
    auto scope = std::make_shared<Scope>();
    scope->kind = Scope::Kind::Local;
    scope->obj = locals;
    scope->parent = sf.scope ? sf.scope : vm.globalScope;
    act.scope = scope;
    // A DefineFunction2 with fewer than four registers reaches the caller's for the others.
    act.registers.assign(sf.isFunction2 ? sf.registerCount : 4, Value());
    if (sf.isFunction2) act.outerRegisters = &caller;

    // `arguments` is an array with callee and caller.
    ArrayObject* arguments = vm.newArray(args);
    arguments->define("callee", Value(f), DontEnum);
    arguments->define("caller", caller.callee ? Value(caller.callee) : Value::null(), DontEnum);
    act.arguments = arguments;

    auto makeSuper = [&]() -> Value {
        if (!thisObj) return Value();
        auto* s = vm.make<SuperObject>();
        s->thisObj = thisObj;
        s->holder = superProto ? superProto : thisObj->proto();
        s->setProto(s->holder ? s->holder->proto() : nullptr);
        return Value(static_cast<Object*>(s));
    };

    if (sf.isFunction2) {
        enum : uint16_t {
            PreloadThis = 1, SuppressThis = 2, PreloadArguments = 4, SuppressArguments = 8, PreloadSuper = 16,
            SuppressSuper = 32, PreloadRoot = 64, PreloadParent = 128, PreloadGlobal = 256
        };
        size_t r = 1;
        auto put = [&](const Value& v) {
            if (r < act.registers.size()) act.registers[r] = v;
            ++r;
        };
        if (sf.flags & (PreloadThis | SuppressThis)) act.thisHidden = true;
        // Suppressing `this` or `super` wins over preloading it: the register stays undefined.
        // `arguments` is preloaded whatever its suppress flag says.
        if (sf.flags & PreloadThis) put(thisObj && !(sf.flags & SuppressThis) ? Value(thisObj) : Value());
        if (sf.flags & PreloadArguments) put(Value(static_cast<Object*>(arguments)));
        else if (!(sf.flags & SuppressArguments)) locals->define("arguments", Value(static_cast<Object*>(arguments)));
        if (sf.flags & PreloadSuper) put(sf.flags & SuppressSuper ? Value() : makeSuper());
        else if (!(sf.flags & SuppressSuper)) locals->define("super", makeSuper());
        DisplayBridge* d = vm.display;
        if (sf.flags & PreloadRoot) put(d && act.target ? Value(d->root(act.target)) : Value());
        if (sf.flags & PreloadParent) {
            // A timeline without a parent takes no register: the next preload moves up.
            if (Object* p = d && act.target ? d->parent(act.target) : nullptr) put(Value(p));
        }
        if (sf.flags & PreloadGlobal) put(Value(vm.global));
        for (size_t i = 0; i < sf.params.size(); ++i) {
            Value v = i < args.size() ? args[i] : Value();
            uint8_t reg = sf.params[i].first;
            if (reg != 0 && reg < act.registers.size()) act.registers[reg] = v;
            else locals->define(sf.params[i].second, v);
        }
    } else {
        locals->define("arguments", Value(static_cast<Object*>(arguments)));
        locals->define("super", makeSuper());
        for (size_t i = 0; i < sf.params.size(); ++i)
            locals->define(sf.params[i].second, i < args.size() ? args[i] : Value());
    }

    // The body works on its caller's stack: what it leaves there stays for the caller.
    act.stack = std::move(caller.stack);
    struct GiveBack {
        Activation& from;
        Activation& to;
        ~GiveBack() { to.stack = std::move(from.stack); }
    } giveBack{act, caller};
    return runFunctionBody(act, sf);
}

} // namespace zv::avm1
