// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// TextField.StyleSheet: styles are plain objects kept in the sheet's _css object; each one's
// TextFormat, made by the sheet's transform method, is kept in _styles. parseCSS reads the
// small CSS dialect text fields know, all or nothing.
#include "avm1/builtins.h"
#include "avm1/style_sheet.h"
#include "avm1/text_format_object.h"

#include <cmath>

namespace zv::avm1 {

namespace {

bool isCssSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// "font-size" -> "fontSize": a dash goes and the character after it is upper-cased.
std::string camelCase(const std::string& name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '-' && i + 1 < name.size()) {
            ++i;
            out += char(std::toupper(static_cast<unsigned char>(name[i])));
        } else if (name[i] != '-') {
            out += name[i];
        }
    }
    return out;
}

} // namespace

std::optional<std::vector<CssRule>> parseCss(std::string_view css)
{
    std::vector<CssRule> rules;
    size_t i = 0;
    const size_t n = css.size();
    auto skipSpace = [&] {
        while (i < n && isCssSpace(css[i])) ++i;
    };
    for (;;) {
        skipSpace();
        if (i >= n) return rules;
        // Selectors: names without white space, separated by commas, then the block.
        std::vector<std::string> selectors;
        for (;;) {
            skipSpace();
            size_t start = i;
            while (i < n && !isCssSpace(css[i]) && css[i] != '{' && css[i] != ',') ++i;
            if (i == start) return std::nullopt;
            selectors.emplace_back(css.substr(start, i - start));
            skipSpace();
            if (i >= n) return std::nullopt;
            if (css[i] == ',') {
                ++i;
                continue;
            }
            if (css[i] != '{') return std::nullopt;
            ++i;
            break;
        }
        std::vector<std::pair<std::string, std::string>> props;
        // Properties: a name (white space may follow it, not sit inside it), a colon and a
        // value up to ';' or '}'. The text may end where a name would start.
        bool closed = false;
        while (!closed) {
            skipSpace();
            if (i >= n) break;
            if (css[i] == '}') {
                ++i;
                break;
            }
            size_t start = i;
            while (i < n && !isCssSpace(css[i]) && css[i] != ':') ++i;
            while (i < n && isCssSpace(css[i])) ++i;
            if (i >= n || css[i] != ':') return std::nullopt;
            std::string name(css.substr(start, i - start));
            ++i;
            skipSpace();
            size_t vstart = i;
            while (i < n && css[i] != ';' && css[i] != '}') ++i;
            if (i >= n) return std::nullopt;
            std::string value(css.substr(vstart, i - vstart));
            closed = css[i] == '}';
            ++i;
            if (!name.empty()) props.emplace_back(camelCase(name), std::move(value));
        }
        for (const std::string& s : selectors) rules.push_back({s, props});
    }
}

namespace {

// Leading white space, a sign and decimal digits, as parseInt reads them; NaN when no digit.
double cssInt(Activation& act, const Value& v)
{
    std::string s = toString(act, v);
    size_t i = 0;
    while (i < s.size() && isCssSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    double r = 0;
    size_t digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 400; ++i, ++digits) r = r * 10 + (s[i] - '0');
    if (digits == 0) return NAN;
    return negative ? -r : r;
}

// The style's value of `name` when it is set to something true.
bool member(Activation& act, Object* style, const char* name, Value& out)
{
    out = style->get(act, name);
    return toBoolean(act, out);
}

// "  A , B,,C" -> "A ,B,C": each name loses its leading white space, empty names go.
std::string fontFamily(const std::string& list)
{
    std::string out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        size_t b = start;
        while (b < end && isCssSpace(list[b])) ++b;
        if (b < end) {
            if (!out.empty()) out += ',';
            out.append(list, b, end - b);
        }
        start = end + 1;
    }
    return out;
}

Object* cssObject(Activation& act, Object* self, const char* name, bool create)
{
    Object* o = self->get(act, name).object();
    if (!o && create) {
        o = act.vm.newObject();
        self->set(act, name, Value(o));
    }
    return o;
}

// A shallow copy of a plain object's enumerable members.
Object* copyStyle(Activation& act, Object* style)
{
    Object* copy = act.vm.newObject();
    std::vector<std::string> names = style->keys(act);
    for (auto it = names.rbegin(); it != names.rend(); ++it) copy->set(act, *it, style->get(act, *it));
    return copy;
}

// Stores `style` (or null) under `name` and its TextFormat made by the sheet's transform.
void storeStyle(Activation& act, Object* self, const std::string& name, Object* style)
{
    Object* css = cssObject(act, self, "_css", true);
    Object* styles = cssObject(act, self, "_styles", true);
    Value v = style ? Value(style) : Value::null();
    css->set(act, name, v);
    styles->set(act, name, act.vm.callMethod(act, self, "transform", {v}));
}

Value setStyle(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || args.empty()) return Value();
    Object* style = arg(args, 1).object();
    storeStyle(act, self, toString(act, args[0]), style ? copyStyle(act, style) : nullptr);
    return Value();
}

Value getStyle(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    Object* css = cssObject(act, self, "_css", false);
    Object* style = css ? css->get(act, toString(act, arg(args, 0))).object() : nullptr;
    return style ? Value(copyStyle(act, style)) : Value::null();
}

Value getStyleNames(Activation& act, Object* self, std::vector<Value>&)
{
    std::vector<Value> names;
    Object* css = self ? cssObject(act, self, "_css", false) : nullptr;
    if (css)
        for (const std::string& k : css->keys(act)) names.emplace_back(k);
    return Value(static_cast<Object*>(act.vm.newArray(names)));
}

Value clearStyles(Activation& act, Object* self, std::vector<Value>&)
{
    if (!self) return Value();
    self->set(act, "_css", Value(act.vm.newObject()));
    self->set(act, "_styles", Value(act.vm.newObject()));
    return Value();
}

Value parseCssFn(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    std::optional<std::vector<CssRule>> rules = parseCss(toString(act, arg(args, 0)));
    if (!rules) return Value(false);
    for (const CssRule& r : *rules) {
        Object* style = act.vm.newObject();
        for (const auto& [k, v] : r.properties) style->set(act, k, Value(v));
        storeStyle(act, self, r.selector, style);
    }
    return Value(true);
}

Value transform(Activation& act, Object*, std::vector<Value>& args)
{
    const Value& s = arg(args, 0);
    if (s.isNullish()) return Value::null();
    engine::TextFormat f;
    f.kerning = false;
    std::string display = "block";
    if (Object* style = s.object()) {
        Value v;
        if (member(act, style, "color", v) && v.isString() && v.s.size() == 7 && v.s[0] == '#') {
            char* end = nullptr;
            unsigned long c = std::strtoul(v.s.c_str() + 1, &end, 16);
            if (end && *end == 0) f.color = uint32_t(c);
        }
        if (member(act, style, "display", v)) display = textFormatDisplay(toString(act, v));
        if (member(act, style, "fontFamily", v)) f.font = fontFamily(toString(act, v));
        if (member(act, style, "fontSize", v)) {
            double size = cssInt(act, v);
            if (size > 0) f.size = size;
        }
        if (member(act, style, "fontStyle", v)) {
            std::string t = toString(act, v);
            if (t == "italic") f.italic = true;
            else if (t == "normal") f.italic = false;
        }
        if (member(act, style, "fontWeight", v)) {
            std::string t = toString(act, v);
            if (t == "bold") f.bold = true;
            else if (t == "normal") f.bold = false;
        }
        if (member(act, style, "kerning", v)) {
            double k = cssInt(act, v);
            if ((v.isString() && v.s == "true") || (!std::isnan(k) && k != 0)) f.kerning = true;
        }
        auto whole = [](double d) { return std::isnan(d) ? 0.0 : d; };
        if (member(act, style, "leading", v)) f.leading = whole(cssInt(act, v));
        if (member(act, style, "letterSpacing", v)) f.letterSpacing = cssInt(act, v);
        if (member(act, style, "marginLeft", v)) f.leftMargin = std::max(0.0, whole(cssInt(act, v)));
        if (member(act, style, "marginRight", v)) f.rightMargin = std::max(0.0, whole(cssInt(act, v)));
        if (member(act, style, "textAlign", v)) {
            std::string t = asciiLower(toString(act, v));
            if (t == "left") f.align = engine::TextAlignment::Left;
            else if (t == "center") f.align = engine::TextAlignment::Center;
            else if (t == "right") f.align = engine::TextAlignment::Right;
            else if (t == "justify") f.align = engine::TextAlignment::Justify;
        }
        if (member(act, style, "textDecoration", v)) {
            std::string t = toString(act, v);
            if (t == "underline") f.underline = true;
            else if (t == "none") f.underline = false;
        }
        if (member(act, style, "textIndent", v)) f.indent = whole(cssInt(act, v));
    }
    Object* tf = newTextFormat(act, f);
    static_cast<TextFormatObject*>(tf)->display = display;
    return Value(tf);
}

Value loadCss(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self || args.empty() || args[0].isNullish()) return Value(false);
    startTextLoad(act, self, toString(act, args[0]));
    return Value(true);
}

// The loaded file goes through the sheet's parse method; onLoad hears whether it worked.
Value onCssData(Activation& act, Object* self, std::vector<Value>& args)
{
    if (!self) return Value();
    bool ok = false;
    if (!arg(args, 0).isUndefined()) ok = toBoolean(act, act.vm.callMethod(act, self, "parse", {args[0]}));
    act.vm.callMethod(act, self, "onLoad", {Value(ok)});
    return Value();
}

} // namespace

void installStyleSheetClass(Vm& vm, Object* textField)
{
    Object* proto = vm.newObject();
    FunctionObject* ctor = vm.newClass(nullptr, nullptr, proto);
    vm.defineMethods(proto, {
        {"clear", clearStyles, 0}, {"getStyle", getStyle, 0}, {"getStyleNames", getStyleNames, 0},
        {"load", loadCss, 0}, {"parseCSS", parseCssFn, 0}, {"setStyle", setStyle, 0},
        {"transform", transform, 0}, {"parse", parseCssFn, 0}, {"onData", onCssData, 0},
    }, DontEnum | DontDelete | ReadOnly);
    textField->define("StyleSheet", Value(static_cast<Object*>(ctor)), DontEnum);
}

} // namespace zv::avm1
