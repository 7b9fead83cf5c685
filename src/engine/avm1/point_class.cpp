// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// flash.geom.Point: x and y are plain properties, so the methods work on whatever they hold
// (adding strings concatenates, as the player's own script code does).
#include "avm1/geom.h"

#include <cmath>

namespace zv::avm1 {

namespace {

Value getX(Activation& act, Object* o) { return o ? o->get(act, "x") : Value(); }
Value getY(Activation& act, Object* o) { return o ? o->get(act, "y") : Value(); }

double num(Activation& act, const Value& v) { return toNumber(act, v); }

Value pointCtor(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    if (args.empty()) {
        self->set(act, "x", Value(0.0));
        self->set(act, "y", Value(0.0));
    } else {
        self->set(act, "x", args[0]);
        self->set(act, "y", arg(args, 1));
    }
    return Value();
}

Value pointLength(Activation& act, Object* self, std::vector<Value>&)
{
    double x = num(act, getX(act, self)), y = num(act, getY(act, self));
    return Value(std::sqrt(x * x + y * y));
}

Value pointAdd(Activation& act, Object* self, std::vector<Value>& args)
{
    // A primitive argument is read as its wrapper object: its class's prototype may hold x and y.
    Object* o = toObject(act, arg(args, 0));
    return newPoint(act, addValues(act, getX(act, self), getX(act, o)), addValues(act, getY(act, self), getY(act, o)));
}

Value pointSubtract(Activation& act, Object* self, std::vector<Value>& args)
{
    Object* o = toObject(act, arg(args, 0));
    return newPoint(act, Value(num(act, getX(act, self)) - num(act, getX(act, o))),
                    Value(num(act, getY(act, self)) - num(act, getY(act, o))));
}

Value pointClone(Activation& act, Object* self, std::vector<Value>&)
{
    return newPoint(act, getX(act, self), getY(act, self));
}

Value pointEquals(Activation& act, Object* self, std::vector<Value>& args)
{
    Object* o = arg(args, 0).object();
    Object* pointProto = flashPrototype(act, "geom", "Point");
    Object* ctor = pointProto ? pointProto->get(act, "constructor").object() : nullptr;
    if (!o || !ctor || !instanceOf(act, o, ctor)) return Value(false);
    return Value(looseEquals(act, getX(act, self), getX(act, o)) && looseEquals(act, getY(act, self), getY(act, o)));
}

Value pointNormalize(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    Value xv = getX(act, self), yv = getY(act, self);
    // Only numeric coordinates are scaled; anything else is left as it is.
    if (!xv.isNumber() || !yv.isNumber()) return Value();
    double len = std::sqrt(xv.n * xv.n + yv.n * yv.n);
    if (!(len > 0)) return Value();
    double k = num(act, arg(args, 0)) / len;
    self->set(act, "x", Value(xv.n * k));
    self->set(act, "y", Value(yv.n * k));
    return Value();
}

Value pointOffset(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    self->set(act, "x", addValues(act, getX(act, self), arg(args, 0)));
    self->set(act, "y", addValues(act, getY(act, self), arg(args, 1)));
    return Value();
}

Value pointToString(Activation& act, Object* self, std::vector<Value>&)
{
    return Value("(x=" + toString(act, getX(act, self)) + ", y=" + toString(act, getY(act, self)) + ")");
}

Value pointDistance(Activation& act, Object*, std::vector<Value>& args)
{
    Object* a = arg(args, 0).object();
    if (!a) return Value();
    Value diff = act.vm.callMethod(act, a, "subtract", {arg(args, 1)});
    Object* d = diff.object();
    return d ? d->get(act, "length") : Value();
}

Value pointInterpolate(Activation& act, Object*, std::vector<Value>& args)
{
    Object* a = arg(args, 0).object();
    Object* b = arg(args, 1).object();
    double f = num(act, arg(args, 2));
    Value bx = getX(act, b), by = getY(act, b);
    Value x = addValues(act, bx, Value(f * (num(act, getX(act, a)) - num(act, bx))));
    Value y = addValues(act, by, Value(f * (num(act, getY(act, a)) - num(act, by))));
    return newPoint(act, x, y);
}

Value pointPolar(Activation& act, Object*, std::vector<Value>& args)
{
    double len = num(act, arg(args, 0)), angle = num(act, arg(args, 1));
    return newPoint(act, Value(len * std::cos(angle)), Value(len * std::sin(angle)));
}

} // namespace

Value newPoint(Activation& act, const Value& x, const Value& y)
{
    Value p = constructFlash(act, "geom", "Point", {x, y});
    if (p.object()) return p;
    // The class was removed by a script: a plain object still carries the values.
    Object* o = act.vm.newObject();
    o->set(act, "x", x);
    o->set(act, "y", y);
    return Value(o);
}

void installPointClass(Vm& vm, Object* package)
{
    Object* proto = vm.newObject();
    FunctionObject* ctor = vm.newClass(pointCtor, nullptr, proto);
    defineAccessor(vm, proto, "length", pointLength, nullptr, 0);
    vm.defineMethods(proto, {
        {"add", pointAdd, 0}, {"subtract", pointSubtract, 0}, {"equals", pointEquals, 0},
        {"normalize", pointNormalize, 0}, {"offset", pointOffset, 0}, {"clone", pointClone, 0},
        {"toString", pointToString, 0},
    }, 0);
    vm.defineMethods(ctor, {{"distance", pointDistance, 0}, {"interpolate", pointInterpolate, 0},
                            {"polar", pointPolar, 0}}, 0);
    package->define("Point", Value(static_cast<Object*>(ctor)));
}

} // namespace zv::avm1
