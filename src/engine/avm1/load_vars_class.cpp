// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// LoadVars: name=value pairs read from local files on a later frame, and written back as text.
#include "avm1/builtins.h"
#include "avm1/local_files.h"

namespace zv::avm1 {

Value textLoadBytesLoaded(Activation& act, Object* self, std::vector<Value>&)
{
    return self ? self->get(act, "_bytesLoaded") : Value();
}

Value textLoadBytesTotal(Activation& act, Object* self, std::vector<Value>&)
{
    return self ? self->get(act, "_bytesTotal") : Value();
}

namespace {

// The loader's byte counts can't be deleted by scripts.
void setByteCount(Activation& act, Object* target, const char* name, const Value& v)
{
    target->set(act, name, v);
    if (Property* p = target->props().find(name, true)) p->flags |= DontDelete;
}

} // namespace

void startTextLoad(Activation& act, Object* target, const std::string& url)
{
    Vm& vm = act.vm;
    target->set(act, "loaded", Value(false));
    setByteCount(act, target, "_bytesLoaded", Value(0.0));
    setByteCount(act, target, "_bytesTotal", Value());
    std::optional<std::string> path = localFilePath(vm.baseDir, url);
    vm.pendingLoads.push_back([&vm, target, path]() {
        Activation a(vm, vm.rootSwfVersion);
        a.scope = vm.globalScope;
        std::optional<std::vector<uint8_t>> bytes;
        if (path) bytes = readLocalFile(*path);
        Value data;
        if (bytes) {
            double size = double(bytes->size());
            setByteCount(a, target, "_bytesLoaded", Value(size));
            setByteCount(a, target, "_bytesTotal", Value(size));
            size_t skip = bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF ? 3 : 0;
            data = Value(std::string(bytes->begin() + long(skip), bytes->end()));
        }
        vm.callMethod(a, target, "onData", {data});
    });
}

namespace {

Object* prototypeOf(Activation& act)
{
    if (act.callee) {
        Value p = act.callee->get(act, "prototype");
        if (p.object()) return p.object();
    }
    Value ctor = act.vm.global->get(act, "LoadVars");
    return ctor.object() ? ctor.object()->get(act, "prototype").object() : nullptr;
}

Value construct(Activation& act, Object*, std::vector<Value>&)
{
    Object* o = act.vm.make<Object>(ObjectKind::LoadVars);
    o->setProto(prototypeOf(act));
    return Value(o);
}

Value decode(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    if (args.empty()) return Value(false);
    std::string body = toString(act, arg(args, 0));
    Value unescape = act.vm.global->get(act, "unescape");
    size_t p = 0;
    while (p < body.size()) {
        size_t amp = body.find('&', p);
        if (amp == std::string::npos) amp = body.size();
        std::string pair = body.substr(p, amp - p);
        size_t eq = pair.find('=');
        if (eq != std::string::npos) {
            std::string value = pair.substr(eq + 1);
            for (auto& c : value)
                if (c == '+') c = ' ';
            Value k = act.vm.call(act, unescape, nullptr, {Value(pair.substr(0, eq))});
            Value v = act.vm.call(act, unescape, nullptr, {Value(value)});
            self->set(act, toString(act, k), v);
        }
        p = amp + 1;
    }
    return Value();
}

// Every enumerable property, functions included, through the script's own escape().
Value toStringFn(Activation& act, Object* self, std::vector<Value>&)
{
    if (!self) return Value();
    Value escape = act.vm.global->get(act, "escape");
    std::string out;
    for (auto& k : self->keys(act)) {
        Value v = self->get(act, k);
        if (!out.empty()) out += "&";
        out += toString(act, act.vm.call(act, escape, nullptr, {Value(k)})) + "=" +
               toString(act, act.vm.call(act, escape, nullptr, {Value(toString(act, v))}));
    }
    return Value(out);
}

Value onData(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    const Value& src = arg(args, 0);
    if (src.isUndefined()) {
        act.vm.callMethod(act, self, "onLoad", {Value(false)});
        return Value();
    }
    act.vm.callMethod(act, self, "decode", {src});
    self->set(act, "loaded", Value(true));
    act.vm.callMethod(act, self, "onLoad", {Value(true)});
    return Value();
}

Value onLoad(Activation&, Object*, std::vector<Value>&) { return Value(); }

/// Starts reading `url` for `target`: it reports through target.onData on the next frame end.
Value load(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || args.empty()) return Value(false);
    startTextLoad(act, self, toString(act, args[0]));
    return Value(true);
}

// Nothing is sent anywhere; the answer is read like load() would, into the target object.
Value sendAndLoad(Activation& act, Object* self, std::vector<Value>& args)
{
    Object* target = arg(args, 1).object();
    if (!self || args.empty() || !target) return Value(false);
    startTextLoad(act, target, toString(act, args[0]));
    return Value(true);
}

Value send(Activation&, Object* self, std::vector<Value>& args)
{
    if (!self || args.empty()) return Value(false);
    return Value(true);
}

Value noop(Activation&, Object*, std::vector<Value>&) { return Value(); }

} // namespace

void installLoadVarsClass(Vm& vm)
{
    Object* proto = vm.newObject();
    FunctionObject* ctor = vm.newClass(nullptr, construct, proto);
    vm.defineMethods(proto, {
        {"load", load, 0}, {"send", send, 0}, {"sendAndLoad", sendAndLoad, 0}, {"decode", decode, 0},
        {"toString", toStringFn, 0}, {"onData", onData, 0}, {"onLoad", onLoad, 0},
        {"getBytesLoaded", textLoadBytesLoaded, 0}, {"getBytesTotal", textLoadBytesTotal, 0},
        {"addRequestHeader", noop, 0},
    });
    proto->define("contentType", Value("application/x-www-form-urlencoded"), DontEnum);
    vm.global->define("LoadVars", Value(static_cast<Object*>(ctor)), DontEnum);
}

} // namespace zv::avm1
