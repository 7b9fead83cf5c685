// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Date: milliseconds since 1970 in UTC; local time is UTC (the player runs with a fixed zone).
#include "avm1/builtins.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zv::avm1 {

namespace {

const double MS_PER_DAY = 86400000.0;

double daysFromCivil(double y, double m, double d)
{
    // m is 0-based and may be out of range.
    y += std::floor(m / 12);
    m = std::fmod(m, 12);
    if (m < 0) m += 12;
    int64_t yy = int64_t(y) - (m < 2 ? 1 : 0);
    int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
    int64_t yoe = yy - era * 400;
    int64_t mp = (int64_t(m) + 9) % 12;
    int64_t doy = (153 * mp + 2) / 5;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return double(era * 146097 + doe - 719468) + d - 1;
}

struct Parts {
    double year, month, day, hours, minutes, seconds, ms, weekday;
};

Parts split(double t)
{
    double days = std::floor(t / MS_PER_DAY);
    double msInDay = t - days * MS_PER_DAY;
    int64_t z = int64_t(days) + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
    Parts p;
    p.year = double(y);
    p.month = double(m - 1);
    p.day = double(d);
    p.hours = std::floor(msInDay / 3600000);
    p.minutes = std::fmod(std::floor(msInDay / 60000), 60);
    p.seconds = std::fmod(std::floor(msInDay / 1000), 60);
    p.ms = std::fmod(msInDay, 1000);
    double wd = std::fmod(days + 4, 7);
    p.weekday = wd < 0 ? wd + 7 : wd;
    return p;
}

double makeTime(const Parts& p)
{
    return daysFromCivil(p.year, p.month, p.day) * MS_PER_DAY + p.hours * 3600000 + p.minutes * 60000 +
           p.seconds * 1000 + p.ms;
}

double nowMs()
{
    using namespace std::chrono;
    return double(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

Value dateConstruct(Activation& act, Object*, std::vector<Value>& args)
{
    Object* o = act.vm.make<Object>(ObjectKind::Date);
    o->setProto(act.vm.dateProto);
    if (args.empty()) {
        o->dateValue = nowMs();
    } else if (args.size() == 1) {
        o->dateValue = toNumber(act, args[0]);
    } else {
        Parts p{};
        double f[7] = {0, 0, 1, 0, 0, 0, 0};
        for (size_t i = 0; i < 7 && i < args.size(); ++i) f[i] = toNumber(act, args[i]);
        p.year = f[0] < 100 && f[0] >= 0 ? 1900 + std::trunc(f[0]) : f[0];
        p.month = f[1];
        p.day = f[2];
        p.hours = f[3];
        p.minutes = f[4];
        p.seconds = f[5];
        p.ms = f[6];
        o->dateValue = makeTime(p);
    }
    return Value(o);
}

std::string dateString(double t)
{
    if (std::isnan(t)) return "Invalid Date";
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    Parts p = split(t);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT+0000 %d", days[int(p.weekday)], months[int(p.month)],
                  int(p.day), int(p.hours), int(p.minutes), int(p.seconds), int(p.year));
    return buf;
}

Value dateCall(Activation&, Object*, std::vector<Value>&) { return Value(dateString(nowMs())); }

double thisTime(Object* self) { return self && self->kind() == ObjectKind::Date ? self->dateValue : std::nan(""); }

Value toStringFn(Activation&, Object* self, std::vector<Value>&) { return Value(dateString(thisTime(self))); }
Value getTime(Activation&, Object* self, std::vector<Value>&) { return Value(thisTime(self)); }

#define ZV_DATE_GET(fname, field)                                                                                     \
    Value fname(Activation&, Object* self, std::vector<Value>&)                                                        \
    {                                                                                                                  \
        double t = thisTime(self);                                                                                     \
        if (std::isnan(t)) return Value(t);                                                                            \
        return Value(split(t).field);                                                                                  \
    }

ZV_DATE_GET(getFullYear, year)
ZV_DATE_GET(getMonth, month)
ZV_DATE_GET(getDate, day)
ZV_DATE_GET(getDay, weekday)
ZV_DATE_GET(getHours, hours)
ZV_DATE_GET(getMinutes, minutes)
ZV_DATE_GET(getSeconds, seconds)
ZV_DATE_GET(getMilliseconds, ms)

Value getYear(Activation&, Object* self, std::vector<Value>&)
{
    double t = thisTime(self);
    if (std::isnan(t)) return Value(t);
    return Value(split(t).year - 1900);
}

Value getTimezoneOffset(Activation&, Object*, std::vector<Value>&) { return Value(0.0); }

// Setters take the fields from the first argument on, like the ECMAScript ones.
Value setField(Activation& act, Object* self, std::vector<Value>& args, int first)
{
    if (!self || self->kind() != ObjectKind::Date) return Value();
    Parts p = split(std::isnan(self->dateValue) ? 0 : self->dateValue);
    double* fields[] = {&p.year, &p.month, &p.day, &p.hours, &p.minutes, &p.seconds, &p.ms};
    int count = first == 0 ? 3 : (first == 2 ? 1 : 7 - first);
    for (int i = 0; i < count && size_t(i) < args.size(); ++i) *fields[first + i] = toNumber(act, args[size_t(i)]);
    self->dateValue = makeTime(p);
    return Value(self->dateValue);
}

Value setFullYear(Activation& a, Object* s, std::vector<Value>& v) { return setField(a, s, v, 0); }
Value setMonth(Activation& a, Object* s, std::vector<Value>& v) { return setField(a, s, v, 1); }
Value setDate(Activation& a, Object* s, std::vector<Value>& v) { return setField(a, s, v, 2); }
Value setHours(Activation& a, Object* s, std::vector<Value>& v) { return setField(a, s, v, 3); }
Value setMinutes(Activation& a, Object* s, std::vector<Value>& v) { return setField(a, s, v, 4); }
Value setSeconds(Activation& a, Object* s, std::vector<Value>& v) { return setField(a, s, v, 5); }
Value setMilliseconds(Activation& a, Object* s, std::vector<Value>& v) { return setField(a, s, v, 6); }

Value setTime(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || self->kind() != ObjectKind::Date) return Value();
    self->dateValue = toNumber(act, arg(args, 0));
    return Value(self->dateValue);
}

Value dateUtc(Activation& act, Object*, std::vector<Value>& args)
{
    double f[7] = {0, 0, 1, 0, 0, 0, 0};
    for (size_t i = 0; i < 7 && i < args.size(); ++i) f[i] = toNumber(act, args[i]);
    Parts p{f[0] < 100 && f[0] >= 0 ? 1900 + std::trunc(f[0]) : f[0], f[1], f[2], f[3], f[4], f[5], f[6], 0};
    return Value(makeTime(p));
}

} // namespace

void installDateClass(Vm& vm)
{
    Object* proto = vm.newObject();
    vm.dateProto = proto;
    FunctionObject* ctor = vm.newClass(dateCall, dateConstruct, proto);
    vm.defineMethods(proto, {
        {"toString", toStringFn, 0}, {"valueOf", getTime, 0}, {"getTime", getTime, 0},
        {"getFullYear", getFullYear, 0}, {"getUTCFullYear", getFullYear, 0}, {"getYear", getYear, 0},
        {"getMonth", getMonth, 0}, {"getUTCMonth", getMonth, 0}, {"getDate", getDate, 0},
        {"getUTCDate", getDate, 0}, {"getDay", getDay, 0}, {"getUTCDay", getDay, 0}, {"getHours", getHours, 0},
        {"getUTCHours", getHours, 0}, {"getMinutes", getMinutes, 0}, {"getUTCMinutes", getMinutes, 0},
        {"getSeconds", getSeconds, 0}, {"getUTCSeconds", getSeconds, 0}, {"getMilliseconds", getMilliseconds, 0},
        {"getUTCMilliseconds", getMilliseconds, 0}, {"getTimezoneOffset", getTimezoneOffset, 0},
        {"setFullYear", setFullYear, 0}, {"setUTCFullYear", setFullYear, 0}, {"setMonth", setMonth, 0},
        {"setUTCMonth", setMonth, 0}, {"setDate", setDate, 0}, {"setUTCDate", setDate, 0},
        {"setHours", setHours, 0}, {"setUTCHours", setHours, 0}, {"setMinutes", setMinutes, 0},
        {"setUTCMinutes", setMinutes, 0}, {"setSeconds", setSeconds, 0}, {"setUTCSeconds", setSeconds, 0},
        {"setMilliseconds", setMilliseconds, 0}, {"setUTCMilliseconds", setMilliseconds, 0}, {"setTime", setTime, 0},
    });
    vm.defineMethods(ctor, {{"UTC", dateUtc, 0}});
    vm.global->define("Date", Value(static_cast<Object*>(ctor)), DontEnum);
}

} // namespace zv::avm1
