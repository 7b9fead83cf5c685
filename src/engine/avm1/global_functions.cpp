// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Functions that live directly on _global: parseInt, escape, ASSetPropFlags, timers...
#include "avm1/builtins.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zv::avm1 {

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int digitOf(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

Value parseIntFn(Activation& act, Object*, std::vector<Value>& args)
{
    std::string s = toString(act, arg(args, 0));
    int radix = args.size() > 1 && !args[1].isUndefined() ? toInt(act, args[1]) : 0;
    if (radix != 0 && (radix < 2 || radix > 36)) return Value(NaN);
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    if (radix == 0 || radix == 16) {
        if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
            i += 2;
            radix = 16;
        }
    }
    if (radix == 0) {
        // A leading zero means octal when every digit is octal.
        radix = 10;
        if (i + 1 < s.size() && s[i] == '0') {
            bool allOctal = true;
            for (size_t k = i; k < s.size(); ++k) {
                if (s[k] < '0' || s[k] > '7') {
                    allOctal = false;
                    break;
                }
            }
            if (allOctal) radix = 8;
        }
    }
    double acc = 0;
    bool any = false;
    for (; i < s.size(); ++i) {
        int d = digitOf(s[i]);
        if (d >= radix) break;
        acc = acc * radix + d;
        any = true;
    }
    if (!any) return Value(NaN);
    return Value(negative ? -acc : acc);
}

// parseFloat reads the way Flash Player does, digit by digit: the fraction's digits add up in
// tenths, hundredths ... (so ".1499999" is not the nearest double), a second point is skipped
// and ends any chance of an exponent, and the exponent wraps as a 32-bit integer.
Value parseFloatFn(Activation& act, Object*, std::vector<Value>& args)
{
    if (args.empty()) return Value();
    const std::string s = toString(act, arg(args, 0));
    size_t k = 0;
    while (k < s.size() && isSpace(s[k])) ++k;
    bool negative = false;
    if (k < s.size() && (s[k] == '-' || s[k] == '+')) negative = s[k++] == '-';
    auto digit = [&](size_t at) { return at < s.size() && s[at] >= '0' && s[at] <= '9'; };
    double value = 0;
    bool any = false;
    for (; digit(k); ++k, any = true) value = value * 10 + (s[k] - '0');
    bool secondPoint = false;
    if (k < s.size() && s[k] == '.') {
        ++k;
        double place = 0.1;
        for (;;) {
            if (digit(k)) {
                value += (s[k] - '0') * place;
                place /= 10;
                any = true;
                ++k;
            } else if (k < s.size() && s[k] == '.' && digit(k + 1)) {
                secondPoint = true;
                ++k;
            } else {
                break;
            }
        }
    }
    if (!any) return Value(NaN);
    if (!secondPoint && k < s.size() && (s[k] == 'e' || s[k] == 'E')) {
        size_t e = k + 1;
        bool negativeExp = false;
        if (e < s.size() && (s[e] == '-' || s[e] == '+')) negativeExp = s[e++] == '-';
        if (digit(e)) {
            uint32_t exp = 0;
            for (; digit(e); ++e) exp = exp * 10u + uint32_t(s[e] - '0');
            const int32_t signedExp = int32_t(exp);
            value *= std::pow(10.0, negativeExp ? -double(signedExp) : double(signedExp));
        }
    }
    return Value(negative ? -value : value);
}

// With no argument at all these test NaN, not undefined (which is 0 before SWF 7).
Value isNaNFn(Activation& act, Object*, std::vector<Value>& args)
{
    return Value(args.empty() || std::isnan(toNumber(act, args[0])));
}

Value isFiniteFn(Activation& act, Object*, std::vector<Value>& args)
{
    return Value(!args.empty() && std::isfinite(toNumber(act, args[0])));
}

Value escapeFn(Activation& act, Object*, std::vector<Value>& args)
{
    std::string s = toString(act, arg(args, 0));
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c)) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return Value(out);
}

Value unescapeFn(Activation& act, Object*, std::vector<Value>& args)
{
    std::string s = toString(act, arg(args, 0));
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%') {
            // A bad escape drops the percent sign and what was read of it.
            if (i + 1 >= s.size() || digitOf(s[i + 1]) >= 16) {
                i += 1;
                continue;
            }
            if (i + 2 >= s.size() || digitOf(s[i + 2]) >= 16) {
                i += 2;
                continue;
            }
            out += char(digitOf(s[i + 1]) * 16 + digitOf(s[i + 2]));
            i += 2;
        } else if (s[i] == '+') {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return Value(out);
}

Value asSetPropFlags(Activation& act, Object*, std::vector<Value>& args)
{
    Object* o = arg(args, 0).object();
    if (!o) return Value();
    int set = toInt(act, arg(args, 2));
    int clear = toInt(act, arg(args, 3));
    std::vector<std::string> names;
    bool all = false;
    const Value& list = arg(args, 1);
    if (list.isNull()) {
        all = true;
    } else if (Object* a = list.object(); a && a->kind() == ObjectKind::Array) {
        // An array lists the names; any other object gives them through its string form.
        // A hostile length (NaN, negative, huge) reads as an empty or capped list.
        int n = int(std::clamp<int64_t>(toInt32(toNumber(act, a->get(act, "length"))), 0, int64_t(Vm::MAX_ARRAY_LENGTH)));
        for (int i = 0; i < n; ++i) names.push_back(toString(act, a->get(act, std::to_string(i))));
    } else {
        std::string s = toString(act, list);
        size_t p = 0;
        while (p <= s.size()) {
            size_t c = s.find(',', p);
            if (c == std::string::npos) c = s.size();
            names.push_back(s.substr(p, c - p));
            p = c + 1;
        }
    }
    auto apply = [&](Property& p) { p.flags = uint16_t((p.flags & ~clear) | set); };
    if (all) {
        for (auto& p : o->props().items()) apply(p);
    } else {
        for (auto& n : names)
            if (Property* p = o->props().find(n, act.caseSensitive())) apply(*p);
    }
    return Value();
}

Value getTimerFn(Activation& act, Object*, std::vector<Value>&) { return Value(std::floor(act.vm.timeMs)); }

Value addTimer(Activation& act, std::vector<Value>& args, bool once)
{
    Vm& vm = act.vm;
    Vm::Timer t{};
    size_t i = 0;
    if (isFunction(arg(args, 0))) {
        t.fn = args[0];
        t.thisObj = nullptr;
        i = 1;
    } else if (Object* o = arg(args, 0).object()) {
        t.thisObj = o;
        t.method = toString(act, arg(args, 1));
        i = 2;
    } else {
        return Value();
    }
    if (i >= args.size()) return Value();
    double ms = toNumber(act, args[i]);
    if (std::isnan(ms) || ms < 0) ms = 0;
    t.interval = ms;
    t.args.assign(args.begin() + long(i + 1), args.end());
    t.once = once;
    t.id = vm.nextTimerId++;
    t.due = vm.timeMs + ms;
    vm.timers[t.id] = t;
    return Value(double(t.id));
}

Value setIntervalFn(Activation& act, Object*, std::vector<Value>& args) { return addTimer(act, args, false); }
Value setTimeoutFn(Activation& act, Object*, std::vector<Value>& args) { return addTimer(act, args, true); }

Value clearIntervalFn(Activation& act, Object*, std::vector<Value>& args)
{
    int id = toInt(act, arg(args, 0));
    act.vm.timers.erase(id);
    return Value();
}

Value updateAfterEventFn(Activation&, Object*, std::vector<Value>&) { return Value(); }

// ASnew: whether the script function that calls it runs as a constructor.
Value asNewFn(Activation& act, Object*, std::vector<Value>&) { return Value(act.constructing); }

Value traceFn(Activation& act, Object*, std::vector<Value>& args)
{
    const Value& v = arg(args, 0);
    act.vm.trace(v.isUndefined() ? std::string("undefined") : toString(act, v));
    return Value();
}

} // namespace

void installGlobalFunctions(Vm& vm)
{
    Object* g = vm.global;
    vm.defineMethods(g, {
        {"parseInt", parseIntFn, 0},
        {"parseFloat", parseFloatFn, 0},
        {"isNaN", isNaNFn, 0},
        {"isFinite", isFiniteFn, 0},
        {"escape", escapeFn, 0},
        {"unescape", unescapeFn, 0},
        {"ASSetPropFlags", asSetPropFlags, 0},
        {"getTimer", getTimerFn, 0},
        {"setInterval", setIntervalFn, 0},
        {"clearInterval", clearIntervalFn, 0},
        {"setTimeout", setTimeoutFn, Version8},
        {"clearTimeout", clearIntervalFn, Version8},
        {"updateAfterEvent", updateAfterEventFn, 0},
        {"trace", traceFn, 0},
        {"ASnew", asNewFn, 0},
    });
    g->define("NaN", Value(NaN), DontEnum | DontDelete | ReadOnly);
    g->define("Infinity", Value(std::numeric_limits<double>::infinity()), DontEnum | DontDelete | ReadOnly);
}

} // namespace zv::avm1
