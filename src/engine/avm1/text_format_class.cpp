// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// The TextFormat class: members are getter/setter pairs on the prototype that convert what
// scripts store the way the player does (integers round half to even, colours wrap to 32 bits).
#include "avm1/builtins.h"
#include "avm1/text_format_object.h"

#include <climits>
#include <cmath>

namespace zv::avm1 {

using engine::TextAlignment;
using engine::TextFormat;

namespace {

// Returns the engine format only when self really is a TextFormatObject; every accessor below
// checks for null and returns undefined, so a getter or setter called on any other object, such as
// the prototype itself, reads and changes nothing.
TextFormat* formatOf(Object* self)
{
    auto* t = dynamic_cast<TextFormatObject*>(self);
    return t ? &t->format : nullptr;
}

// Rounds half to even; what does not fit in 32 bits becomes INT_MIN.
double roundedInt(double v)
{
    // NaN and both infinities become INT_MIN. In the default rounding mode nearbyint rounds ties
    // to even, so 2.5 becomes 2 and 3.5 becomes 4.
    if (!std::isfinite(v)) return INT_MIN;
    double r = std::nearbyint(v);
    // The range check runs after rounding: 2147483647.4 rounds to INT_MAX and is kept, while
    // 2147483648 becomes INT_MIN.
    if (r < INT_MIN || r > INT_MAX) return INT_MIN;
    return r;
}

// An unset field reads as null rather than undefined, so scripts can tell "not set" apart from the
// undefined that non-TextFormat objects yield.
template <class T> Value optional(const std::optional<T>& v)
{
    return v ? Value(*v) : Value::null();
}

Value stringOrNull(const std::optional<std::string>& v) { return v ? Value(*v) : Value::null(); }

// A font name keeps its first 64 characters.
std::string fontName(const std::string& s)
{
    // A UTF-8 string of at most 64 bytes cannot hold more than 64 UTF-16 units, so the conversion
    // is skipped; the limit counts UTF-16 code units, not bytes.
    if (s.size() <= 64) return s;
    std::u16string u = utf8ToUtf16(s);
    // For example, 100 bytes made of two-byte characters is only 50 units and is returned
    // unchanged.
    if (u.size() <= 64) return s;
    return utf16ToUtf8(std::u16string_view(u).substr(0, 64));
}

// One member: how to read and write it.
struct Member {
    // The name under which a getter/setter pair is added to the prototype.
    const char* name;
    NativeFn get;
    NativeFn set;
};

// Expands to two lambdas separated by a comma, filling both the get and set slots of a Member
// initializer. Null or undefined clears the field so it reads back as null; any other value is
// stored as its toString result.
#define TF_STRING(field)                                                                          \
    [](Activation&, Object* self, std::vector<Value>&) -> Value {                                 \
        TextFormat* f = formatOf(self);                                                          \
        return f ? stringOrNull(f->field) : Value();                                             \
    },                                                                                            \
        [](Activation& act, Object* self, std::vector<Value>& args) -> Value {                    \
            TextFormat* f = formatOf(self);                                                      \
            if (!f) return Value();                                                              \
            if (arg(args, 0).isNullish())                                                        \
                f->field.reset();                                                                \
            else                                                                                 \
                f->field = toString(act, args[0]);                                               \
            return Value();                                                                      \
        }

// Same shape as TF_STRING, but the stored value is the toBoolean conversion of the argument.
#define TF_BOOL(field)                                                                            \
    [](Activation&, Object* self, std::vector<Value>&) -> Value {                                 \
        TextFormat* f = formatOf(self);                                                          \
        return f ? optional(f->field) : Value();                                                 \
    },                                                                                            \
        [](Activation& act, Object* self, std::vector<Value>& args) -> Value {                    \
            TextFormat* f = formatOf(self);                                                      \
            if (!f) return Value();                                                              \
            if (arg(args, 0).isNullish())                                                        \
                f->field.reset();                                                                \
            else                                                                                 \
                f->field = toBoolean(act, args[0]);                                              \
            return Value();                                                                      \
        }

// convert runs after toNumber, so assigning the string "12.5" through asInt stores 12, because the
// tie rounds to even.
#define TF_NUMBER(field, convert)                                                                 \
    [](Activation&, Object* self, std::vector<Value>&) -> Value {                                 \
        TextFormat* f = formatOf(self);                                                          \
        return f ? optional(f->field) : Value();                                                 \
    },                                                                                            \
        [](Activation& act, Object* self, std::vector<Value>& args) -> Value {                    \
            TextFormat* f = formatOf(self);                                                      \
            if (!f) return Value();                                                              \
            if (arg(args, 0).isNullish())                                                        \
                f->field.reset();                                                                \
            else                                                                                 \
                f->field = convert(toNumber(act, args[0]));                                      \
            return Value();                                                                      \
        }

// asMargin clamps before rounding, so -3.7 becomes 0 and 3.5 becomes 4; since fmax returns its
// non-NaN operand, a NaN margin is stored as 0 rather than INT_MIN.
double asInt(double v) { return roundedInt(v); }
// Margins are never negative.
double asMargin(double v) { return roundedInt(std::fmax(v, 0.0)); }
// Used only for letterSpacing, which keeps fractions such as 1.5 as well as NaN.
double asIs(double v) { return v; }

Value getColor(Activation&, Object* self, std::vector<Value>&)
{
    TextFormat* f = formatOf(self);
    // Three outcomes: undefined for a foreign object, null when no colour is set, otherwise the
    // stored unsigned value as a number.
    return f ? (f->color ? Value(double(*f->color)) : Value::null()) : Value();
}

Value setColor(Activation& act, Object* self, std::vector<Value>& args)
{
    TextFormat* f = formatOf(self);
    if (!f) return Value();
    // The number wraps to 32 bits, so assigning -1 stores and reads back 4294967295.
    if (arg(args, 0).isNullish())
        f->color.reset();
    else
        f->color = toUint32(toNumber(act, args[0]));
    return Value();
}

Value getAlign(Activation&, Object* self, std::vector<Value>&)
{
    TextFormat* f = formatOf(self);
    if (!f) return Value();
    return f->align ? Value(engine::alignName(*f->align)) : Value::null();
}

Value setAlign(Activation& act, Object* self, std::vector<Value>& args)
{
    TextFormat* f = formatOf(self);
    if (!f) return Value();
    if (arg(args, 0).isNullish()) {
        f->align.reset();
        return Value();
    }
    // Matching is case-insensitive in ASCII, so "CENTER" selects Center; an unrecognised string
    // leaves the previous alignment in place instead of clearing it.
    std::string a = asciiLower(toString(act, args[0]));
    if (a == "left") f->align = TextAlignment::Left;
    else if (a == "right") f->align = TextAlignment::Right;
    else if (a == "center") f->align = TextAlignment::Center;
    else if (a == "justify") f->align = TextAlignment::Justify;
    return Value();
}

Value getDisplay(Activation&, Object* self, std::vector<Value>&)
{
    // display is stored on the object, not in the engine format, so newTextFormat does not copy it
    // and textFormatOf does not expose it.
    auto* t = dynamic_cast<TextFormatObject*>(self);
    return t ? Value(t->display) : Value();
}

Value setDisplay(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* t = dynamic_cast<TextFormatObject*>(self);
    // Null or undefined goes through the empty string, which textFormatDisplay turns into "block",
    // so this property never reads back as null.
    if (t) t->display = textFormatDisplay(arg(args, 0).isNullish() ? std::string() : toString(act, args[0]));
    return Value();
}

Value getTabStops(Activation& act, Object* self, std::vector<Value>&)
{
    TextFormat* f = formatOf(self);
    if (!f) return Value();
    // Each read builds a fresh array, so changing the returned array does not change the stored
    // stops; scripts must assign a list back.
    if (!f->tabStops) return Value::null();
    std::vector<Value> items;
    for (double v : *f->tabStops)
        items.emplace_back(v);
    return Value(static_cast<Object*>(act.vm.newArray(items)));
}

Value setTabStops(Activation& act, Object* self, std::vector<Value>& args)
{
    TextFormat* f = formatOf(self);
    if (!f) return Value();
    // Any non-object argument, including null or a number, clears the stops.
    Object* o = arg(args, 0).object();
    if (!o) {
        f->tabStops.reset();
        return Value();
    }
    // Any object with a length reads as a list.
    std::vector<double> stops;
    // A fractional length is truncated, so a length of 2.9 reads indices 0 and 1; the count is
    // capped at 10000. A negative or NaN length stores an empty list, which reads back as an empty
    // array, not null.
    double length = toNumber(act, o->get(act, "length"));
    size_t n = std::isfinite(length) && length > 0 ? size_t(std::min(length, 10000.0)) : 0;
    for (size_t i = 0; i < n; ++i)
        stops.push_back(roundedInt(toNumber(act, o->get(act, std::to_string(i)))));
    f->tabStops = std::move(stops);
    return Value();
}

Value getTextExtent(Activation& act, Object* self, std::vector<Value>& args)
{
    TextFormat* f = formatOf(self);
    if (!f) return Value();
    // Without the font system, measure with the average proportions of a sans face.
    std::u16string text = utf8ToUtf16(toString(act, arg(args, 0)));
    // An unset size measures as 12.
    const double size = f->size.value_or(12);
    double width = 0, longest = 0;
    int lines = 1;
    for (char16_t c : text) {
        // A CR LF pair counts as two breaks and adds two lines.
        if (c == u'\r' || c == u'\n') {
            longest = std::max(longest, width);
            width = 0;
            ++lines;
            continue;
        }
        // Letter spacing is added for every character, spaces included. With size 12 and no
        // spacing, "ab c" measures 3 × 6.6 + 3.36 = 23.16, which is reported as width 23.
        width += size * (c == u' ' ? 0.28 : 0.55) + f->letterSpacing.value_or(0);
    }
    longest = std::max(longest, width);
    // At size 12, ascent is round(10.8) = 11 and descent is round(2.64) = 3, so each line adds 14
    // to the height.
    const double ascent = std::round(size * 0.9), descent = std::round(size * 0.22);
    Object* o = act.vm.newObject();
    o->set(act, "ascent", Value(ascent));
    o->set(act, "descent", Value(descent));
    o->set(act, "width", Value(std::round(longest)));
    o->set(act, "height", Value((ascent + descent) * lines));
    // The text field sizes add 4 to both the rounded width and the total height.
    o->set(act, "textFieldWidth", Value(std::round(longest) + 4));
    o->set(act, "textFieldHeight", Value((ascent + descent) * lines + 4));
    return Value(o);
}

// Property order of the constructor's arguments.
constexpr const char* CTOR_ARGS[] = {"font", "size", "color", "bold", "italic", "underline", "url",
                                     "target", "align", "leftMargin", "rightMargin", "indent", "leading"};

Value textFormatConstruct(Activation& act, Object*, std::vector<Value>& args)
{
    auto* o = act.vm.make<TextFormatObject>();
    // The prototype is set before the arguments are stored, so each set goes through the
    // prototype's accessors and is converted as a later assignment would be.
    o->setProto(act.vm.textFormatProto);
    // Arguments are matched to names by position in CTOR_ARGS; any beyond the thirteenth are
    // ignored.
    for (size_t i = 0; i < std::size(CTOR_ARGS) && i < args.size(); ++i)
        o->set(act, CTOR_ARGS[i], args[i]);
    return Value(static_cast<Object*>(o));
}

} // namespace

// Only the exact lowercase strings "inline" and "none" are kept; anything else, including "Inline"
// or the empty string, becomes "block".
std::string textFormatDisplay(const std::string& v) { return v == "inline" || v == "none" ? v : "block"; }

Object* newTextFormat(Activation& act, const engine::TextFormat& format)
{
    auto* o = act.vm.make<TextFormatObject>();
    o->setProto(act.vm.textFormatProto);
    // The format is copied into the new object, so later changes by scripts do not touch the
    // caller's format.
    o->format = format;
    return o;
}

const engine::TextFormat* textFormatOf(const Value& v)
{
    auto* t = dynamic_cast<TextFormatObject*>(v.object());
    // Returns null for non-object values and for objects of other classes; the pointer is only
    // valid while that object is alive.
    return t ? &t->format : nullptr;
}

void installTextFormatClass(Vm& vm)
{
    Object* proto = vm.newObject();
    // The prototype is stored on the VM before any object is created, because textFormatConstruct
    // and newTextFormat both read vm.textFormatProto.
    vm.textFormatProto = proto;
    FunctionObject* ctor = vm.newClass(nullptr, textFormatConstruct, proto);
    // Each entry gives a name followed by a getter and a setter; the macros supply both functions
    // at once.
    static const Member members[] = {
        {"align", getAlign, setAlign},
        {"blockIndent", TF_NUMBER(blockIndent, asInt)},
        {"bold", TF_BOOL(bold)},
        {"bullet", TF_BOOL(bullet)},
        {"color", getColor, setColor},
        {"display", getDisplay, setDisplay},
        {"font",
         [](Activation&, Object* self, std::vector<Value>&) -> Value {
             TextFormat* f = formatOf(self);
             return f ? stringOrNull(f->font) : Value();
         },
         [](Activation& act, Object* self, std::vector<Value>& args) -> Value {
             TextFormat* f = formatOf(self);
             if (!f) return Value();
             if (arg(args, 0).isNullish())
                 f->font.reset();
             else
                 f->font = fontName(toString(act, args[0]));
             return Value();
         }},
        {"indent", TF_NUMBER(indent, asInt)},
        {"italic", TF_BOOL(italic)},
        {"kerning", TF_BOOL(kerning)},
        {"leading", TF_NUMBER(leading, asInt)},
        {"leftMargin", TF_NUMBER(leftMargin, asMargin)},
        {"letterSpacing", TF_NUMBER(letterSpacing, asIs)},
        {"rightMargin", TF_NUMBER(rightMargin, asMargin)},
        {"size", TF_NUMBER(size, asInt)},
        {"tabStops", getTabStops, setTabStops},
        {"target", TF_STRING(target)},
        {"underline", TF_BOOL(underline)},
        {"url", TF_STRING(url)},
    };
    for (const Member& m : members) {
        // The accessors are placed on the shared prototype, so instances hold only the native
        // format and every read or write goes through these functions.
        Property& p = proto->props().add(m.name);
        p.getter = vm.newNative(m.get);
        p.setter = vm.newNative(m.set);
    }
    vm.defineMethods(proto, {{"getTextExtent", getTextExtent, 0}});
    // TextFormat is added to the global object as DontEnum, so it does not show up when the global
    // object's properties are enumerated.
    vm.global->define("TextFormat", Value(static_cast<Object*>(ctor)), DontEnum);
}

} // namespace zv::avm1
