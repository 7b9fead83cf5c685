// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "avm1/builtins.h"

namespace zv::avm1 {

void installMovieClipClass(Vm& vm)
{
    Object* proto = vm.newObject();
    vm.movieClipProto = proto;
    FunctionObject* ctor = vm.newClass(nullptr, nullptr, proto);
    vm.global->define("MovieClip", Value(static_cast<Object*>(ctor)), DontEnum);
}

void installTextClasses(Vm& vm) { (void)vm; }
void installColorClass(Vm& vm) { (void)vm; }

} // namespace zv::avm1
