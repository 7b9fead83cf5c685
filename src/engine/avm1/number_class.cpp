// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Number, Boolean and Math.
#include "avm1/builtins.h"

#include <cmath>
#include <limits>
#include <random>

namespace zv::avm1 {

namespace {

Value numberCall(Activation& act, Object*, std::vector<Value>& args)
{
    return Value(args.empty() ? 0.0 : toNumber(act, args[0]));
}

Value numberConstruct(Activation& act, Object*, std::vector<Value>& args)
{
    return Value(toObject(act, Value(args.empty() ? 0.0 : toNumber(act, args[0]))));
}

Value numberToStringFn(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || self->kind() != ObjectKind::Number) return Value();
    double v = self->primitive.n;
    int radix = arg(args, 0).isUndefined() ? 10 : toInt(act, args[0]);
    return Value(numberToStringRadix(v, radix));
}

Value primitiveValueOf(Activation&, Object* self, std::vector<Value>&)
{
    if (!self) return Value();
    if (self->kind() == ObjectKind::Number || self->kind() == ObjectKind::Boolean) return self->primitive;
    return Value(self);
}

// Boolean() called with no argument gives undefined (new Boolean() is still false).
Value booleanCall(Activation& act, Object*, std::vector<Value>& args)
{
    return args.empty() ? Value() : Value(toBoolean(act, args[0]));
}

Value booleanConstruct(Activation& act, Object*, std::vector<Value>& args)
{
    return Value(toObject(act, Value(args.empty() ? false : toBoolean(act, args[0]))));
}

Value booleanToString(Activation&, Object* self, std::vector<Value>&)
{
    if (!self || self->kind() != ObjectKind::Boolean) return Value();
    return Value(self->primitive.b ? "true" : "false");
}

// Math -------------------------------------------------------------------------------------------

double n0(Activation& act, std::vector<Value>& args) { return toNumber(act, arg(args, 0)); }

#define ZV_MATH1(fname, expr)                                                                                          \
    Value fname(Activation& act, Object*, std::vector<Value>& args)                                                    \
    {                                                                                                                  \
        if (args.empty()) return Value(std::numeric_limits<double>::quiet_NaN());                                      \
        double x = n0(act, args);                                                                                      \
        return Value(double(expr));                                                                                    \
    }

ZV_MATH1(mathAbs, std::fabs(x))
ZV_MATH1(mathAcos, std::acos(x))
ZV_MATH1(mathAsin, std::asin(x))
ZV_MATH1(mathAtan, std::atan(x))
ZV_MATH1(mathCeil, std::ceil(x))
ZV_MATH1(mathCos, std::cos(x))
ZV_MATH1(mathExp, std::exp(x))
ZV_MATH1(mathFloor, std::floor(x))
ZV_MATH1(mathLog, std::log(x))
ZV_MATH1(mathRound, std::floor(x + 0.5))
ZV_MATH1(mathSin, std::sin(x))
ZV_MATH1(mathSqrt, std::sqrt(x))
ZV_MATH1(mathTan, std::tan(x))

Value mathAtan2(Activation& act, Object*, std::vector<Value>& args)
{
    return Value(std::atan2(toNumber(act, arg(args, 0)), toNumber(act, arg(args, 1))));
}

Value mathPow(Activation& act, Object*, std::vector<Value>& args)
{
    return Value(std::pow(toNumber(act, arg(args, 0)), toNumber(act, arg(args, 1))));
}

Value mathMax(Activation& act, Object*, std::vector<Value>& args)
{
    if (args.empty()) return Value(-std::numeric_limits<double>::infinity());
    // Flash Player answers NaN for a single argument (after converting it).
    if (args.size() == 1) return toNumber(act, args[0]), Value(std::numeric_limits<double>::quiet_NaN());
    double r = -std::numeric_limits<double>::infinity();
    for (auto& a : args) {
        double x = toNumber(act, a);
        if (std::isnan(x)) return Value(x);
        r = std::max(r, x);
    }
    return Value(r);
}

Value mathMin(Activation& act, Object*, std::vector<Value>& args)
{
    if (args.empty()) return Value(std::numeric_limits<double>::infinity());
    if (args.size() == 1) return toNumber(act, args[0]), Value(std::numeric_limits<double>::quiet_NaN());
    double r = std::numeric_limits<double>::infinity();
    for (auto& a : args) {
        double x = toNumber(act, a);
        if (std::isnan(x)) return Value(x);
        r = std::min(r, x);
    }
    return Value(r);
}

Value mathRandom(Activation&, Object*, std::vector<Value>&)
{
    static std::mt19937_64 rng(42);
    return Value(double(rng() >> 11) / double(1ull << 53));
}

} // namespace

void installNumberClass(Vm& vm)
{
    Object* proto = vm.newObject();
    vm.numberProto = proto;
    FunctionObject* ctor = vm.newClass(numberCall, numberConstruct, proto);
    vm.defineMethods(proto, {{"toString", numberToStringFn, 0}, {"valueOf", primitiveValueOf, 0}});
    const uint16_t f = DontEnum | DontDelete | ReadOnly;
    ctor->define("MAX_VALUE", Value(std::numeric_limits<double>::max()), f);
    ctor->define("MIN_VALUE", Value(std::numeric_limits<double>::denorm_min()), f);
    ctor->define("NaN", Value(std::numeric_limits<double>::quiet_NaN()), f);
    ctor->define("NEGATIVE_INFINITY", Value(-std::numeric_limits<double>::infinity()), f);
    ctor->define("POSITIVE_INFINITY", Value(std::numeric_limits<double>::infinity()), f);
    vm.global->define("Number", Value(static_cast<Object*>(ctor)), DontEnum);
}

void installBooleanClass(Vm& vm)
{
    Object* proto = vm.newObject();
    vm.booleanProto = proto;
    FunctionObject* ctor = vm.newClass(booleanCall, booleanConstruct, proto);
    vm.defineMethods(proto, {{"toString", booleanToString, 0}, {"valueOf", primitiveValueOf, 0}});
    vm.global->define("Boolean", Value(static_cast<Object*>(ctor)), DontEnum);
}

void installMathClass(Vm& vm)
{
    Object* math = vm.newObject();
    vm.defineMethods(math, {
        {"abs", mathAbs, 0}, {"acos", mathAcos, 0}, {"asin", mathAsin, 0}, {"atan", mathAtan, 0},
        {"atan2", mathAtan2, 0}, {"ceil", mathCeil, 0}, {"cos", mathCos, 0}, {"exp", mathExp, 0},
        {"floor", mathFloor, 0}, {"log", mathLog, 0}, {"max", mathMax, 0}, {"min", mathMin, 0},
        {"pow", mathPow, 0}, {"random", mathRandom, 0}, {"round", mathRound, 0}, {"sin", mathSin, 0},
        {"sqrt", mathSqrt, 0}, {"tan", mathTan, 0},
    });
    const uint16_t f = DontEnum | DontDelete | ReadOnly;
    math->define("E", Value(M_E), f);
    math->define("LN10", Value(M_LN10), f);
    math->define("LN2", Value(M_LN2), f);
    math->define("LOG10E", Value(M_LOG10E), f);
    math->define("LOG2E", Value(M_LOG2E), f);
    math->define("PI", Value(M_PI), f);
    math->define("SQRT1_2", Value(M_SQRT1_2), f);
    math->define("SQRT2", Value(M_SQRT2), f);
    vm.global->define("Math", Value(math), DontEnum);
}

} // namespace zv::avm1
