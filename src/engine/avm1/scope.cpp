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

// A level is named "_levelN" or, the same, "_flashN".
bool levelName(const std::string& name, int& n)
{
    if (levelNumber(name, n)) return true;
    if (name.size() < 7 || asciiLower(name.substr(0, 6)) != "_flash") return false;
    return levelNumber("_level" + name.substr(6), n);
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
        if (levelName(name, level)) {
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

namespace {

Object* walkSwf4Path(Activation& act, Object* start, const std::string& path);

// Walks a target path from `start`. Names are separated by '/', ':' or '.'; a leading '/' is
// the root. Right after a '/' a name runs to the next '/' or ':' only (so "/a.b" names a clip
// called "a.b"), and ".." there, or at the very start, is the parent (also in "..."). Empty
// names between ':' and '.' are skipped, but "//" names nothing, nor does a '/' followed only
// by colons. `this` is no name here.
Object* walkTargetPath(Activation& act, Object* start, const std::string& path)
{
    if (act.swfVersion < 5) return walkSwf4Path(act, start, path);
    DisplayBridge* d = act.vm.display;
    const size_t n = path.size();
    Object* cur = start;
    if (n == 0) return cur;
    size_t i = 0;
    bool afterSlash = false;
    if (path[0] == '/') {
        if (!d || !cur) return nullptr;
        cur = d->root(cur);
        i = 1;
        afterSlash = true;
    }
    while (i < n) {
        if (!cur) return nullptr;
        if ((afterSlash || i == 0) && path.compare(i, 2, "..") == 0 &&
            (i + 2 == n || path[i + 2] == '/' || path[i + 2] == ':' || path[i + 2] == '.')) {
            cur = d ? d->parent(cur) : nullptr;
            i += 2;
            afterSlash = false;
            if (i < n) {
                afterSlash = path[i] == '/';
                ++i;
            }
            continue;
        }
        size_t j = i;
        while (j < n && path[j] != '/' && path[j] != ':' && (afterSlash || path[j] != '.')) ++j;
        std::string seg = path.substr(i, j - i);
        const char sep = j < n ? path[j] : '\0';
        i = j < n ? j + 1 : n;
        if (seg.empty()) {
            if (afterSlash && sep == '/') return nullptr;
            // A '/' must be followed by a name unless it ends the path.
            if (afterSlash && sep != '/' && i >= n) return nullptr;
            if (sep == '/') afterSlash = true;
            continue;
        }
        Value v;
        int level = 0;
        if (nameIs(act, seg, "_root") && d) v = Value(d->root(cur));
        else if (nameIs(act, seg, "_parent") && d) v = d->parent(cur) ? Value(d->parent(cur)) : Value();
        else if (levelName(seg, level) && d) v = d->level(level) ? Value(d->level(level)) : Value();
        else if (act.swfVersion >= 6 && nameIs(act, seg, "_global")) v = Value(act.vm.global);
        else v = cur->get(act, seg);
        cur = v.object();
        afterSlash = sep == '/';
    }
    return cur;
}

// SWF 4 paths know '/' only: a name may hold ':' or '.', and a level name counts only as the
// first name ("_level0:x" is _level0, its digits read up to the first non-digit).
Object* walkSwf4Path(Activation& act, Object* start, const std::string& path)
{
    DisplayBridge* d = act.vm.display;
    const size_t n = path.size();
    Object* cur = start;
    size_t i = 0;
    if (n > 0 && path[0] == '/') {
        if (!d || !cur) return nullptr;
        cur = d->root(cur);
        i = 1;
    }
    while (i < n) {
        if (!cur) return nullptr;
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = n;
        std::string seg = path.substr(i, j - i);
        int level = 0;
        if (seg.empty()) {
            if (j < n) return nullptr; // "a//b"
        } else if (seg == "..") {
            cur = d ? d->parent(cur) : nullptr;
        } else if (levelName(seg, level)) {
            cur = i == 0 && d ? d->level(level) : nullptr;
        } else if (nameIs(act, seg, "_root") || nameIs(act, seg, "_global")) {
            cur = nullptr;
        } else {
            cur = cur->get(act, seg).object();
        }
        i = j + 1;
    }
    return cur;
}

} // namespace

Object* resolveTargetPath(Activation& act, Object* start, const std::string& path)
{
    return resolveTarget(act, start, path, false);
}

Object* resolveTarget(Activation& act, Object* start, const std::string& path, bool warnOnPrimitive)
{
    if (Object* o = walkTargetPath(act, start, path)) return o;
    if (act.swfVersion < 5) return nullptr;
    // Not an object by path: the text may name a variable that holds one ("a:v", "a.v", "v").
    size_t cut = path.rfind(':');
    // Dots count as that separator only in a path without slashes, and ".v" names nothing.
    bool byDot = false;
    if (cut == std::string::npos && path.find('/') == std::string::npos) {
        cut = path.rfind('.');
        byDot = cut != std::string::npos;
    }
    Value v;
    if ((cut != std::string::npos || path.find('/') == std::string::npos) && !(byDot && cut == 0)) {
        std::string base = cut == std::string::npos ? std::string() : path.substr(0, cut);
        Object* holder = base.empty() ? start : walkTargetPath(act, start, base);
        if (holder) v = holder->get(act, cut == std::string::npos ? path : path.substr(cut + 1));
    }
    if (Object* held = v.object()) return held;
    // Flash no longer turns a number or string into a target; the debug player says so.
    if (warnOnPrimitive && !v.isNullish() && act.swfVersion >= 5)
        act.vm.trace("Parameters of primitive types are no longer coerced into the required type - Object.");
    return nullptr;
}

// Where the variable's name in a path begins: after the last ':' or '.', whichever comes later
// (SWF 4 knows ':' only); npos when there is neither.
static size_t variableCut(Activation& act, const std::string& name)
{
    const size_t colon = name.rfind(':');
    const size_t dot = act.swfVersion < 5 ? std::string::npos : name.rfind('.');
    if (colon == std::string::npos) return dot;
    return dot == std::string::npos ? colon : std::max(colon, dot);
}

Value getVariable(Activation& act, const std::string& name, Object** holder)
{
    // The variable's name follows the last ':' or '.'; what comes before names the object.
    // SWF 4 knows ':' only, and a path without one names no value.
    size_t cut = variableCut(act, name);
    if (act.swfVersion < 5 && cut == std::string::npos && name.find('/') != std::string::npos) return Value();
    if (cut != std::string::npos) {
        std::string path = name.substr(0, cut);
        std::string var = name.substr(cut + 1);
        // ":v" and ".v" have no object to look in.
        if (path.empty()) return Value();
        Object* o = nullptr;
        if (path.find_first_of("/:") == std::string::npos) {
            // "a.b.c": the first part is a variable.
            size_t p = path.find('.');
            std::string head = path.substr(0, p);
            bool found = false;
            Value base = lookupScope(act, head, found);
            o = base.object();
            if (!found && act.target) o = walkTargetPath(act, act.target, head);
            if (o && p != std::string::npos) o = walkTargetPath(act, o, path.substr(p + 1));
            if (!o && !found) o = walkTargetPath(act, act.target, path);
        } else {
            o = walkTargetPath(act, act.target, path);
        }
        if (!o) return Value();
        // SWF 4 variables are only the timeline's own: no children or other objects' names.
        if (act.swfVersion < 5 && !o->props().find(var, false)) return Value();
        if (holder) *holder = o;
        return o->get(act, var);
    }
    if (name.find('/') != std::string::npos) {
        // A bare slash path names a clip.
        Object* o = walkTargetPath(act, act.target, name);
        return o ? Value(o) : Value();
    }
    bool found = false;
    return lookupScope(act, name, found);
}

Object* pathVariableHolder(Activation& act, const std::string& name, std::string& var, bool& isPath)
{
    // As when reading, the name follows the last ':' or '.' (SWF 4: ':' only), else the last '/'.
    size_t cut = variableCut(act, name);
    const size_t slash = name.rfind('/');
    isPath = cut != std::string::npos || slash != std::string::npos;
    if (!isPath) return nullptr;
    if (cut == std::string::npos) cut = slash;
    std::string path = name.substr(0, cut);
    var = name.substr(cut + 1);
    if (path.empty())
        return (cut == slash && act.vm.display && act.target) ? act.vm.display->root(act.target) : act.target;
    if (path.find_first_of("/:") == std::string::npos) {
        size_t p = path.find('.');
        std::string head = path.substr(0, p);
        bool found = false;
        Value base = lookupScope(act, head, found);
        Object* o = base.object();
        if (!found && act.target) o = resolveTargetPath(act, act.target, head);
        if (o && p != std::string::npos) o = resolveTargetPath(act, o, path.substr(p + 1));
        return o;
    }
    return resolveTargetPath(act, act.target, path);
}

void setVariable(Activation& act, const std::string& name, const Value& v)
{
    std::string var;
    bool isPath = false;
    Object* holder = pathVariableHolder(act, name, var, isPath);
    if (isPath) {
        if (holder) holder->set(act, var, v);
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
