// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// _global.flash and the helpers shared by the classes living in it.
#include "avm1/geom.h"

#include "avm1/builtins.h"

namespace zv::avm1 {

void defineAccessor(Vm& vm, Object* target, const char* name, NativeFn getter, NativeFn setter, uint16_t flags)
{
    Property* p = target->props().find(name, true);
    if (!p) p = &target->props().add(name);
    p->getter = vm.newNative(getter);
    p->setter = setter ? vm.newNative(setter) : nullptr;
    p->value = Value();
    p->flags = flags;
}

Value addValues(Activation& act, const Value& av, const Value& bv)
{
    Value b = toPrimitive(act, bv);
    Value a = toPrimitive(act, av);
    if (a.isString() || b.isString()) {
        std::string s = toString(act, a) + toString(act, b);
        if (s.size() > Vm::MAX_STRING_BYTES) throw ScriptAbort{"A string grew too large; the script was stopped."};
        return Value(std::move(s));
    }
    return Value(toNumber(act, a) + toNumber(act, b));
}

Object* flashPackage(Activation& act, const char* name)
{
    Object* flash = act.vm.global->get(act, "flash").object();
    return flash ? flash->get(act, name).object() : nullptr;
}

Object* flashPrototype(Activation& act, const char* package, const char* cls)
{
    Object* pkg = flashPackage(act, package);
    Object* ctor = pkg ? pkg->get(act, cls).object() : nullptr;
    return ctor ? ctor->get(act, "prototype").object() : nullptr;
}

Value constructFlash(Activation& act, const char* package, const char* cls, std::vector<Value> args)
{
    Object* pkg = flashPackage(act, package);
    if (!pkg) return Value();
    Value ctor = pkg->get(act, cls);
    if (!isFunction(ctor)) return Value();
    return act.vm.construct(act, ctor, std::move(args));
}

swf::Matrix matrixToPixels(const swf::Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx / TWIPS, m.ty / TWIPS}; }

swf::Matrix matrixToTwips(const swf::Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx * TWIPS, m.ty * TWIPS}; }

void installFlashPackage(Vm& vm)
{
    // The packages are there for every version; the classes inside carry their own version flags.
    Object* flash = vm.newObject();
    // for-in lists the newest first: external, net, geom, filters, display, text.
    for (const char* name : {"text", "display", "filters", "geom", "net", "external"})
        flash->define(name, Value(vm.newObject()));
    Activation act(vm, 8);
    Object* geom = flash->get(act, "geom").object();
    installPointClass(vm, geom);
    installRectangleClass(vm, geom);
    installMatrixClass(vm, geom);
    installColorTransformClass(vm, geom);
    installTransformClass(vm, geom);
    installExternalInterfaceClass(vm, flash->get(act, "external").object());
    installFilterClasses(vm, flash->get(act, "filters").object());
    installFileReferenceClasses(vm, flash->get(act, "net").object());
    vm.global->define("flash", Value(flash), DontEnum | Version8);
}

} // namespace zv::avm1
