// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "assembler.h"

#include "avm1/style_sheet.h"
#include "player.h"
#include "swf_builder.h"

#include <gtest/gtest.h>

namespace zv::avm1::test {
namespace {

using A = Action;

// Sets f[member] = value on a fresh TextFormat and traces f[member].
std::string storeAndRead(const std::string& member, double value)
{
    Asm a;
    a.push("f").push(0.0).push("TextFormat").op(A::NewObject).op(A::SetVariable);
    a.push("f").op(A::GetVariable).push(member).push(value).op(A::SetMember);
    a.push("f").op(A::GetVariable).push(member).op(A::GetMember).op(A::Trace);
    return run(a);
}

TEST(Avm1TextFormat, members_convert_what_scripts_store)
{
    struct Case {
        const char* member;
        double value;
        const char* expect;
    } cases[] = {
        // Whole-number members round half to even; what does not fit becomes INT_MIN.
        {"size", 2.5, "2"}, {"size", 3.5, "4"}, {"size", -3.5, "-4"}, {"size", 4294967295.0, "-2147483648"},
        {"indent", -2.5, "-2"},
        // Margins are never negative.
        {"leftMargin", -3, "0"}, {"rightMargin", 3.5, "4"},
        // Colours wrap to 32 bits unsigned.
        {"color", -3, "4294967293"}, {"color", 3.5, "3"},
        // Letter spacing keeps fractions.
        {"letterSpacing", -2.5, "-2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storeAndRead(c.member, c.value), c.expect) << c.member << " = " << c.value;
}

TEST(Avm1TextFormat, constructor_arguments_and_unset_members)
{
    Asm a;
    // new TextFormat("Arial", 10, 0xFF0000, true, null, null, null, null, "CENTER")
    a.push("CENTER").pushNull().pushNull().pushNull().pushNull().pushBool(true).push(16711680.0);
    a.push(10.0).push("Arial").push(9.0).push("TextFormat").op(A::NewObject).storeRegister(1).op(A::Pop);
    for (const char* m : {"font", "size", "color", "bold", "italic", "align", "leading", "tabStops"})
        a.pushRegister(1).push(m).op(A::GetMember).op(A::Trace);
    EXPECT_EQ(run(a), "Arial\n10\n16711680\ntrue\nnull\ncenter\nnull\nnull");
}

TEST(Avm1TextFormat, font_names_keep_64_characters)
{
    // Through the constructor and the setter alike.
    const std::string name = "abcdefghij" + std::string(60, 'x') + "\xC3\xA9";
    Asm a;
    a.push(name).push(1.0).push("TextFormat").op(A::NewObject).storeRegister(1).op(A::Pop);
    a.pushRegister(1).push("font").op(A::GetMember).op(A::Trace);
    a.pushRegister(1).push("font").push("short").op(A::SetMember);
    a.pushRegister(1).push("font").op(A::GetMember).op(A::Trace);
    a.pushRegister(1).push("font").push("\xC3\xA9" + std::string(70, 'y')).op(A::SetMember);
    a.pushRegister(1).push("font").op(A::GetMember).op(A::Trace);
    EXPECT_EQ(run(a), name.substr(0, 64) + "\nshort\n\xC3\xA9" + std::string(63, 'y'));
}

TEST(Avm1TextFormat, tab_stops_read_any_list)
{
    Asm a;
    a.push("f").push(0.0).push("TextFormat").op(A::NewObject).op(A::SetVariable);
    a.push("f").op(A::GetVariable).push("tabStops").push(4.5).push(2.5).push(2.0).push(3.0).op(A::InitArray).op(A::SetMember);
    a.push("f").op(A::GetVariable).push("tabStops").op(A::GetMember).op(A::Trace);
    // An object with a length and numbered members reads like an array.
    a.push("o").push("length").push(1.0).push(1.0).op(A::InitObject).op(A::SetVariable);
    a.push("o").op(A::GetVariable).push("0").push(7.0).op(A::SetMember);
    a.push("f").op(A::GetVariable).push("tabStops").push("o").op(A::GetVariable).op(A::SetMember);
    a.push("f").op(A::GetVariable).push("tabStops").op(A::GetMember).op(A::Trace);
    EXPECT_EQ(run(a), "2,2,4\n7");
}

TEST(Avm1Selection, nothing_focused_without_fields)
{
    Asm a;
    for (const char* m : {"getFocus", "getBeginIndex", "getCaretIndex"})
        a.push(0.0).push("Selection").op(A::GetVariable).push(m).op(A::CallMethod).op(A::Trace);
    a.push("nowhere").push(1.0).push("Selection").op(A::GetVariable).push("setFocus").op(A::CallMethod).op(A::Trace);
    EXPECT_EQ(run(a), "null\n-1\n-1\nfalse");
}

// Writes parsed rules as "sel{name=value;...}" one after the other; "FAIL" when rejected.
std::string cssRules(const std::string& css)
{
    auto rules = parseCss(css);
    if (!rules) return "FAIL";
    std::string out;
    for (const CssRule& r : *rules) {
        out += r.selector + "{";
        for (const auto& [k, v] : r.properties) out += k + "=" + v + ";";
        out += "}";
    }
    return out;
}

TEST(Avm1StyleSheet, css_dialect_of_text_fields)
{
    struct Case {
        const char* css;
        const char* expect;
    } cases[] = {
        {"one { color: red; }", "one{color=red;}"},
        // Values keep trailing white space up to the closing brace.
        {"one { kerning: 5 }", "one{kerning=5 ;}"},
        {"a, b { kerning: 5 }", "a{kerning=5 ;}b{kerning=5 ;}"},
        {"", ""},
        // Anything after a block must be another rule.
        {"one { color: blue; }; this isn't valid!", "FAIL"},
        {"long key { kerning: 5 }", "FAIL"},
        {"{color:}", "FAIL"},
        {"name", "FAIL"},
        // A selector is anything up to white space, a comma or a brace.
        {"a}{}", "a}{}"},
        {"\"test\" {color: \"red\"}", "\"test\"{color=\"red\";}"},
        // The text may end where a property name would start, nowhere else.
        {"a{", "a{}"},
        {"a{key:;", "a{key=;}"},
        {"a{key:", "FAIL"},
        {"a{key:value", "FAIL"},
        {"a{name}", "FAIL"},
        // Empty names are dropped; names run to the colon, semicolons and braces included.
        {"a{:}", "a{}"},
        {"b{;;key: value;;other: value;}", "b{;;key=value;;other=value;}"},
        {"d{key: value;;}", "FAIL"},
        {"a{name}b{:value}", "a{name}b{=value;}"},
        {"key {property with space: value; }", "FAIL"},
        {"key {  property  :   test    value    }", "key{property  =test    value    ;}"},
        // Dashes make camel case; a doubled dash leaves one.
        {"k{font-size:1;this--one:2;UPPER-DASHES:3}", "k{fontSize=1;this-one=2;UPPERDASHES=3;}"},
    };
    for (const Case& c : cases) EXPECT_EQ(cssRules(c.css), c.expect) << c.css;
}

// Traces the given TextFormat members of the sheet's transform of {name: value}.
std::string transformed(const char* name, const char* value, std::initializer_list<const char*> members)
{
    Asm a;
    a.push(0.0).push("TextField").op(A::GetVariable).push("StyleSheet").op(A::NewMethod);
    a.storeRegister(1).op(A::Pop);
    a.push(name).push(value).push(1.0).op(A::InitObject).push(1.0).pushRegister(1).push("transform");
    a.op(A::CallMethod).storeRegister(2).op(A::Pop);
    for (const char* m : members) a.pushRegister(2).push(m).op(A::GetMember).op(A::Trace);
    return run(a);
}

TEST(Avm1StyleSheet, transform_converts_css_values)
{
    struct Case {
        const char* name;
        const char* value;
        const char* member;
        const char* expect;
    } cases[] = {
        {"color", "#faFAfa", "color", "16448250"},
        {"color", "#456", "color", "null"},
        {"fontSize", " 42px", "size", "42"},
        {"fontSize", "-4", "size", "null"},
        {"marginLeft", "-10", "leftMargin", "0"},
        {"marginRight", "x", "rightMargin", "0"},
        {"leading", "-1.9", "leading", "-1"},
        {"letterSpacing", "x", "letterSpacing", "NaN"},
        {"kerning", "true", "kerning", "true"},
        {"kerning", "0.5", "kerning", "false"},
        {"fontFamily", "  A  ,, B ", "font", "A  ,B "},
        {"textAlign", "CenTeR", "align", "center"},
        {"textDecoration", "Underline", "underline", "null"},
        {"fontWeight", "bold", "bold", "true"},
        {"display", "inline", "display", "inline"},
        {"display", "Inline", "display", "block"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transformed(c.name, c.value, {c.member}), c.expect) << c.name << ": " << c.value;
}

TEST(Avm1StyleSheet, styles_are_copied_and_transformed_on_parse)
{
    Asm a;
    a.push(0.0).push("TextField").op(A::GetVariable).push("StyleSheet").op(A::NewMethod);
    a.storeRegister(1).op(A::Pop);
    // A malformed sheet changes nothing.
    a.push("p { color: #ff0000; font-size: 9 }").push(1.0).pushRegister(1).push("parseCSS").op(A::CallMethod).op(A::Trace);
    a.push("q { color: red; } junk").push(1.0).pushRegister(1).push("parseCSS").op(A::CallMethod).op(A::Trace);
    a.push(0.0).pushRegister(1).push("getStyleNames").op(A::CallMethod).op(A::Trace);
    a.push("p").push(1.0).pushRegister(1).push("getStyle").op(A::CallMethod).push("fontSize").op(A::GetMember).op(A::Trace);
    a.pushRegister(1).push("_styles").op(A::GetMember).push("p").op(A::GetMember).push("color").op(A::GetMember).op(A::Trace);
    // getStyle hands out copies.
    a.push("p").push(1.0).pushRegister(1).push("getStyle").op(A::CallMethod).push("fontSize").push("1").op(A::SetMember);
    a.push("p").push(1.0).pushRegister(1).push("getStyle").op(A::CallMethod).push("fontSize").op(A::GetMember).op(A::Trace);
    a.push("none").push(1.0).pushRegister(1).push("getStyle").op(A::CallMethod).op(A::Trace);
    EXPECT_EQ(run(a), "true\nfalse\np\n9 \n16711680\n9 \nnull");
}

class TraceLog : public engine::PlayerListener {
public:
    void onTrace(const std::string& text) override { lines += (lines.empty() ? "" : "\n") + text; }
    std::string lines;
};

// Runs `code` as the first frame script of a movie; returns what it traced.
std::string playScript(const Asm& code)
{
    zv::test::SwfBuilder movie(8);
    movie.doAction(code.finish()).showFrame();
    TraceLog log;
    engine::Player player(&log);
    std::string error;
    EXPECT_TRUE(player.load(movie.build(), "test.swf", &error)) << error;
    return log.lines;
}

// A field's styleSheet holds any script object; with one, text and htmlText both read HTML,
// htmlText reports the source as given, and a sheet given later restyles that source.
TEST(Avm1StyleSheet, field_with_a_sheet_styles_its_html)
{
    Asm a;
    auto field = [&]() -> Asm& { return a.push("t").op(A::GetVariable); };
    auto setField = [&](const char* member, auto pushValue) {
        field();
        a.push(member);
        pushValue();
        a.op(A::SetMember);
    };
    auto traceField = [&](const char* member) { field().push(member).op(A::GetMember).op(A::Trace); };
    auto traceColor = [&] {
        a.push(0.0).push(1.0);
        field().push("getTextFormat").op(A::CallMethod).push("color").op(A::GetMember).op(A::Trace);
    };
    // _root.createTextField("t", 1, 0, 0, 100, 40); s = new TextField.StyleSheet();
    a.push(40.0).push(100.0).push(0.0).push(0.0).push(1.0).push("t").push(6.0);
    a.push("_root").op(A::GetVariable).push("createTextField").op(A::CallMethod).op(A::Pop);
    a.push("s").push(0.0).push("TextField").op(A::GetVariable).push("StyleSheet").op(A::NewMethod).op(A::SetVariable);
    // s.setStyle(".red", {color: "#FF0000"})
    a.push("color").push("#FF0000").push(1.0).op(A::InitObject).push(".red").push(2.0);
    a.push("s").op(A::GetVariable).push("setStyle").op(A::CallMethod).op(A::Pop);
    // Neither a number nor a clip is a sheet; an object is, read back as itself.
    setField("styleSheet", [&] { a.push(5.0); });
    traceField("styleSheet");
    setField("styleSheet", [&] { a.push("_root").op(A::GetVariable); });
    traceField("styleSheet");
    setField("styleSheet", [&] { a.push("s").op(A::GetVariable); });
    field().push("styleSheet").op(A::GetMember).push("s").op(A::GetVariable).op(A::StrictEquals).op(A::Trace);
    traceField("html");
    setField("htmlText", [&] { a.push("<span class='RED'>a</span>"); });
    traceField("htmlText");
    traceField("text");
    traceColor();
    setField("text", [&] { a.push("<b>b</b>"); });
    traceField("htmlText");
    traceField("text");
    // Without the sheet the text keeps its look; a plain field's htmlText is its text.
    setField("htmlText", [&] { a.push("<span class='red'>c</span>"); });
    setField("styleSheet", [&] { a.pushNull(); });
    traceField("styleSheet");
    traceField("htmlText");
    traceColor();
    // An HTML field styled after its text was set.
    setField("html", [&] { a.pushBool(true); });
    setField("htmlText", [&] { a.push("<span class='red'>d</span>"); });
    traceColor();
    setField("styleSheet", [&] { a.push("s").op(A::GetVariable); });
    traceColor();
    EXPECT_EQ(playScript(a), "undefined\nundefined\ntrue\nfalse\n<span class='RED'>a</span>\na\n16711680\n"
                             "<b>b</b>\nb\nundefined\nc\n16711680\n0\n16711680");
}

TEST(Avm1TextFormat, display_takes_known_values_only)
{
    Asm a;
    a.push("f").push(0.0).push("TextFormat").op(A::NewObject).op(A::SetVariable);
    a.push("f").op(A::GetVariable).push("display").op(A::GetMember).op(A::Trace);
    for (const char* v : {"none", "Inline", "inline"}) {
        a.push("f").op(A::GetVariable).push("display").push(v).op(A::SetMember);
        a.push("f").op(A::GetVariable).push("display").op(A::GetMember).op(A::Trace);
    }
    EXPECT_EQ(run(a), "block\nnone\nblock\ninline");
}

} // namespace
} // namespace zv::avm1::test
