// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Classes not written yet: each installs a constructor so scripts find it, and reports a stub.
#include "avm1/builtins.h"

#include "stub.h"

#include <fstream>
#include <sstream>

namespace zv::avm1 {

namespace {

Value stubConstruct(Activation& act, Object*, std::vector<Value>&)
{
    ENGINE_STUB("avm1 class");
    return Value(act.vm.newObject());
}

void stubClass(Vm& vm, const char* name)
{
    FunctionObject* ctor = vm.newClass(nullptr, stubConstruct, nullptr);
    vm.global->define(name, Value(static_cast<Object*>(ctor)), DontEnum);
}

} // namespace

Value loadVarsConstruct(Activation& act, Object*, std::vector<Value>&)
{
    Object* o = act.vm.make<Object>(ObjectKind::LoadVars);
    o->setProto(act.vm.global->get(act, "LoadVars").object()->get(act, "prototype").object());
    return Value(o);
}

std::string urlEncode(const std::string& s)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c)) out += char(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

Value decodeFn(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    std::string body = toString(act, arg(args, 0));
    Value unescape = act.vm.global->get(act, "unescape");
    size_t p = 0;
    while (p < body.size()) {
        size_t amp = body.find('&', p);
        if (amp == std::string::npos) amp = body.size();
        std::string pair = body.substr(p, amp - p);
        size_t eq = pair.find('=');
        if (eq != std::string::npos) {
            Value k = act.vm.call(act, unescape, nullptr, {Value(pair.substr(0, eq))});
            Value v = act.vm.call(act, unescape, nullptr, {Value(pair.substr(eq + 1))});
            self->set(act, toString(act, k), v);
        }
        p = amp + 1;
    }
    return Value();
}

Value loadVarsToString(Activation& act, Object* self, std::vector<Value>&)
{
    if (!self) return Value();
    std::string out;
    for (auto& k : self->keys(act)) {
        Value v = self->get(act, k);
        if (isFunction(v)) continue;
        if (!out.empty()) out += "&";
        out += urlEncode(k) + "=" + urlEncode(toString(act, v));
    }
    return Value(out);
}

Value loadVarsOnData(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    const Value& src = arg(args, 0);
    if (src.isUndefined()) {
        act.vm.callMethod(act, self, "onLoad", {Value(false)});
        return Value();
    }
    std::vector<Value> decodeArgs{src};
    act.vm.callMethod(act, self, "decode", decodeArgs);
    self->set(act, "loaded", Value(true));
    act.vm.callMethod(act, self, "onLoad", {Value(true)});
    return Value();
}

Value loadVarsLoad(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || args.empty()) return Value(false);
    std::string url = toString(act, args[0]);
    Vm& vm = act.vm;
    vm.pendingLoads.push_back([&vm, self, url]() {
        Activation a(vm, vm.rootSwfVersion);
        a.scope = vm.globalScope;
        std::ifstream in(url, std::ios::binary);
        Value data;
        if (in) {
            std::stringstream ss;
            ss << in.rdbuf();
            data = Value(ss.str());
        }
        vm.callMethod(a, self, "onData", {data});
    });
    return Value(true);
}

Value noopFn(Activation&, Object*, std::vector<Value>&) { return Value(); }

void installLoadVarsClass(Vm& vm)
{
    Object* proto = vm.newObject();
    FunctionObject* ctor = vm.newClass(nullptr, loadVarsConstruct, proto);
    vm.defineMethods(proto, {
        {"load", loadVarsLoad, 0}, {"sendAndLoad", loadVarsLoad, 0}, {"send", noopFn, 0},
        {"decode", decodeFn, 0}, {"toString", loadVarsToString, 0}, {"onData", loadVarsOnData, 0},
        {"addRequestHeader", noopFn, 0},
    });
    proto->define("contentType", Value("application/x-www-form-urlencoded"), DontEnum);
    vm.global->define("LoadVars", Value(static_cast<Object*>(ctor)), DontEnum);
}

void installSharedObjectClass(Vm& vm) { stubClass(vm, "SharedObject"); }

} // namespace zv::avm1
