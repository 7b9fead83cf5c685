// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// LocalConnection: names are checked and remembered; no other movie listens, so sends go nowhere.
#include "avm1/builtins.h"

namespace zv::avm1 {

namespace {

Value lcCtor(Activation&, Object*, std::vector<Value>&) { return Value(); }

Value lcDomain(Activation&, Object*, std::vector<Value>&) { return Value("localhost"); }

Value lcConnect(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || args.empty() || !args[0].isString()) return Value(false);
    const std::string& name = args[0].s;
    if (name.empty() || name.find(':') != std::string::npos) return Value(false);
    if (self->props().find("__connected", true)) return Value(false);
    self->define("__connected", Value(name), DontEnum);
    (void)act;
    return Value(true);
}

Value lcClose(Activation&, Object* self, std::vector<Value>&)
{
    if (self) self->props().remove("__connected", true);
    return Value();
}

Value lcSend(Activation&, Object*, std::vector<Value>& args)
{
    if (args.size() < 2 || !args[0].isString() || !args[1].isString()) return Value(false);
    const std::string& method = args[1].s;
    if (args[0].s.empty() || method.empty()) return Value(false);
    // Methods and handlers of the LocalConnection itself cannot be called from outside, in
    // any letter case.
    std::string lower = asciiLower(method);
    for (const char* reserved : {"send", "connect", "close", "allowdomain", "allowinsecuredomain", "domain", "onstatus"})
        if (lower == reserved) return Value(false);
    return Value(true);
}

} // namespace

void installLocalConnectionClass(Vm& vm)
{
    Object* proto = vm.newObject();
    FunctionObject* ctor = vm.newClass(lcCtor, nullptr, proto);
    vm.defineMethods(proto, {{"connect", lcConnect, 0}, {"send", lcSend, 0}, {"close", lcClose, 0},
                             {"domain", lcDomain, 0}}, DontEnum | DontDelete);
    vm.global->define("LocalConnection", Value(static_cast<Object*>(ctor)), DontEnum | Version6);
}

} // namespace zv::avm1
