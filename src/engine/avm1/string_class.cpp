// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// String: methods work on UTF-16 code units, as Flash Player's strings do.
#include "avm1/builtins.h"

#include <algorithm>
#include <cmath>

namespace zv::avm1 {

namespace {

// A String object gives its own primitive. Any other object is converted with toString, so a
// method borrowed by another object works on that object's string form. A missing self reads as
// empty.
std::u16string thisString(Activation& act, Object* self)
{
    if (!self) return u"";
    if (self->kind() == ObjectKind::String) return utf8ToUtf16(self->primitive.s);
    return utf8ToUtf16(toString(act, Value(self)));
}

Value str(const std::u16string& s) { return Value(utf16ToUtf8(s)); }

Value stringCall(Activation& act, Object*, std::vector<Value>& args)
{
    // Called as a function, String returns a primitive, and with no argument an empty one.
    return Value(args.empty() ? std::string() : toString(act, args[0]));
}

Value stringConstruct(Activation& act, Object*, std::vector<Value>& args)
{
    Value s(args.empty() ? std::string() : toString(act, args[0]));
    // Called with new, the converted string is boxed into an object.
    return Value(toObject(act, s));
}

Value toStringFn(Activation&, Object* self, std::vector<Value>&)
{
    if (self && self->kind() == ObjectKind::String) return self->primitive;
    // Borrowed by another object (String.prototype itself among them), it hands the object
    // back: converting it again through its own toString would never end.
    return self ? Value(self) : Value();
}

// Positions and counts are signed 32-bit integers: larger numbers wrap around.
double intArg(Activation& act, const Value& v) { return double(toInt32(toNumber(act, v))); }

Value charAt(Activation& act, Object* self, std::vector<Value>& args)
{
    auto s = thisString(act, self);
    // Indexes count UTF-16 code units, so a character outside the Basic Multilingual Plane takes
    // two. For example, 4294967297 wraps to 1.
    double i = intArg(act, arg(args, 0));
    // Any index out of range, negative ones included, gives an empty string.
    if (i < 0 || i >= double(s.size())) return Value("");
    return str(s.substr(size_t(i), 1));
}

Value charCodeAt(Activation& act, Object* self, std::vector<Value>& args)
{
    auto s = thisString(act, self);
    double i = intArg(act, arg(args, 0));
    // SWF 5 reads the end of the string as a zero code.
    if (act.swfVersion < 6 && i >= double(s.size())) return Value(0.0);
    if (i < 0 || i >= double(s.size())) return Value(std::nan(""));
    return Value(double(s[size_t(i)]));
}

Value concat(Activation& act, Object* self, std::vector<Value>& args)
{
    std::string s = utf16ToUtf8(thisString(act, self));
    // Each argument is converted to a string and appended in order.
    for (auto& a : args) s += toString(act, a);
    return Value(s);
}

Value indexOf(Activation& act, Object* self, std::vector<Value>& args)
{
    // With no arguments, the result is undefined rather than -1.
    if (args.empty()) return Value();
    auto s = thisString(act, self);
    auto needle = utf8ToUtf16(toString(act, arg(args, 0)));
    double start = args.size() > 1 ? intArg(act, args[1]) : 0;
    if (start < 0) start = 0;
    // A start equal to the length is still searched, so "abc".indexOf("", 3) gives 3, while a
    // start of 4 gives -1.
    if (start > double(s.size())) return Value(-1.0);
    size_t p = s.find(needle, size_t(start));
    return Value(p == std::u16string::npos ? -1.0 : double(p));
}

Value lastIndexOf(Activation& act, Object* self, std::vector<Value>& args)
{
    if (args.empty()) return Value();
    auto s = thisString(act, self);
    auto needle = utf8ToUtf16(toString(act, arg(args, 0)));
    size_t start = std::u16string::npos;
    // An undefined position searches the whole string. A position past the end is capped at the
    // length.
    if (args.size() > 1 && !args[1].isUndefined()) {
        double d = intArg(act, args[1]);
        if (d < 0) return Value(-1.0);
        start = size_t(std::min(d, double(s.size())));
    }
    // Finds the last match that begins at or before the start.
    size_t p = s.rfind(needle, start);
    return Value(p == std::u16string::npos ? -1.0 : double(p));
}

double clampIndex(double i, double len)
{
    // Truncates to a 32-bit integer, then clamps to 0 through the length.
    return std::clamp(double(toInt32(i)), 0.0, len);
}

Value slice(Activation& act, Object* self, std::vector<Value>& args)
{
    if (args.empty()) return Value();
    auto s = thisString(act, self);
    double len = double(s.size());
    auto rel = [&](const Value& v, double dflt) {
        if (v.isUndefined()) return dflt;
        double i = intArg(act, v);
        // Negative positions count back from the end. For example, "hello".slice(-3) gives a=2 and
        // b=5, which is "llo".
        if (i < 0) i += len;
        return std::clamp(i, 0.0, len);
    };
    double a = rel(arg(args, 0), 0), b = rel(arg(args, 1), len);
    if (b <= a) return Value("");
    return str(s.substr(size_t(a), size_t(b - a)));
}

Value substring(Activation& act, Object* self, std::vector<Value>& args)
{
    if (args.empty()) return Value();
    auto s = thisString(act, self);
    double len = double(s.size());
    double a = clampIndex(toNumber(act, arg(args, 0)), len);
    double b = arg(args, 1).isUndefined() ? len : clampIndex(toNumber(act, args[1]), len);
    // Negative positions clamp to 0 instead of counting from the end, and reversed bounds are
    // swapped. For example, "hello".substring(4, 1) gives "ell".
    if (a > b) std::swap(a, b);
    return str(s.substr(size_t(a), size_t(b - a)));
}

Value substr(Activation& act, Object* self, std::vector<Value>& args)
{
    if (args.empty()) return Value();
    auto s = thisString(act, self);
    double len = double(s.size());
    double a = intArg(act, arg(args, 0));
    if (a < 0) a = std::max(0.0, len + a);
    a = std::min(a, len);
    double n = arg(args, 1).isUndefined() ? len - a : intArg(act, args[1]);
    // A negative count is taken off the remaining length. For example, "hello".substr(1, -1) gives
    // n = 5 - 1 - 1 = 3, which is "ell".
    if (n < 0) n = std::max(0.0, len - a + n);
    n = std::clamp(n, 0.0, len - a);
    return str(s.substr(size_t(a), size_t(n)));
}

Value split(Activation& act, Object* self, std::vector<Value>& args)
{
    auto s = thisString(act, self);
    std::vector<Value> parts;
    // The limit is a 32-bit integer; a negative one (or NaN) leaves nothing.
    double limit = arg(args, 1).isUndefined() ? 4294967295.0 : std::max(0.0, intArg(act, args[1]));
    // SWF 5 movies split at commas when no separator is given, and keep an empty separator's
    // string whole; later ones keep the string whole without a separator (whatever the limit)
    // and split an empty separator into characters.
    const bool swf5 = act.swfVersion < 6;
    if (arg(args, 0).isUndefined() && !swf5) {
        parts.push_back(str(s));
        return Value(static_cast<Object*>(act.vm.newArray(parts)));
    } else {
        auto sep = arg(args, 0).isUndefined() ? std::u16string(u",") : utf8ToUtf16(toString(act, args[0]));
        if (sep.empty()) {
            if (swf5) parts.push_back(str(s));
            else
                for (char16_t c : s) parts.push_back(str(std::u16string(1, c)));
        } else {
            size_t p = 0;
            for (;;) {
                size_t q = s.find(sep, p);
                if (q == std::u16string::npos) {
                    parts.push_back(str(s.substr(p)));
                    break;
                }
                parts.push_back(str(s.substr(p, q - p)));
                // Matches do not overlap. A separator at the very end leaves a trailing empty
                // part. For example, "a,b," splits into "a", "b" and "".
                p = q + sep.size();
            }
        }
    }
    // The parts past the limit are dropped after splitting. For example, "a,b,,c" with limit 2
    // gives "a" and "b".
    if (limit >= 0 && double(parts.size()) > limit) parts.resize(size_t(limit));
    return Value(static_cast<Object*>(act.vm.newArray(parts)));
}

Value toLowerCase(Activation& act, Object* self, std::vector<Value>&) { return str(lowerUtf16(thisString(act, self))); }

Value toUpperCase(Activation& act, Object* self, std::vector<Value>&) { return str(upperUtf16(thisString(act, self))); }

Value fromCharCode(Activation& act, Object*, std::vector<Value>& args)
{
    std::u16string s;
    for (auto& a : args) {
        // Each argument is converted to an unsigned 32-bit integer, and only its low 16 bits are
        // kept. For example, 65601 becomes 65, which is "A".
        uint16_t c = uint16_t(toUint32(toNumber(act, a)));
        // A zero code ends the string, and later arguments are dropped. For example, 65, 0, 66
        // gives "A".
        if (c == 0) break;
        s.push_back(char16_t(c));
    }
    return str(s);
}

} // namespace

void installStringClass(Vm& vm)
{
    Object* proto = vm.newObject();
    proto->kind();
    // The prototype is recorded on the VM before the class is built around it.
    vm.stringProto = proto;
    FunctionObject* ctor = vm.newClass(stringCall, stringConstruct, proto);
    vm.defineMethods(proto, {
        {"toString", toStringFn, 0}, {"valueOf", toStringFn, 0}, {"charAt", charAt, 0},
        {"charCodeAt", charCodeAt, 0}, {"concat", concat, 0}, {"indexOf", indexOf, 0},
        {"lastIndexOf", lastIndexOf, 0}, {"slice", slice, 0}, {"substring", substring, 0}, {"substr", substr, 0},
        {"split", split, 0}, {"toLowerCase", toLowerCase, 0}, {"toUpperCase", toUpperCase, 0},
    });
    // fromCharCode is defined on the constructor, not on the prototype.
    vm.defineMethods(ctor, {{"fromCharCode", fromCharCode, 0}});
    // The global String binding is defined as DontEnum, so it does not show in enumeration of the
    // globals.
    vm.global->define("String", Value(static_cast<Object*>(ctor)), DontEnum);
}

} // namespace zv::avm1
