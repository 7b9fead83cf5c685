// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/text_format.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace zv::engine;

namespace {

TextFormat plain()
{
    TextFormat f;
    f.font = "Times New Roman";
    f.size = 12;
    f.color = 0;
    f.bold = f.italic = f.underline = f.bullet = f.kerning = false;
    f.align = TextAlignment::Left;
    f.leftMargin = f.rightMargin = f.indent = f.blockIndent = f.leading = f.letterSpacing = 0;
    return f;
}

const char* const FONT = "<FONT FACE=\"Times New Roman\" SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\" KERNING=\"0\">";

} // namespace

TEST(HtmlText, ParsesToPlainTextAndWritesBack)
{
    const std::string f = FONT;
    struct Case {
        const char* html;
        const char16_t* text;
        std::string out;
    } cases[] = {
        {"abc", u"abc", "<P ALIGN=\"LEFT\">" + f + "abc</FONT></P>"},
        {"", u"", "<P ALIGN=\"LEFT\">" + f + "</FONT></P>"},
        {"<p>a</p><p>b</p>", u"a\rb",
         "<P ALIGN=\"LEFT\">" + f + "a</FONT></P><P ALIGN=\"LEFT\">" + f + "b</FONT></P>"},
        {"a<br>b", u"a\rb", "<P ALIGN=\"LEFT\">" + f + "a</FONT></P><P ALIGN=\"LEFT\">" + f + "b</FONT></P>"},
        {"&lt;x&gt; &amp; &#65;&#x42;&bogus;", u"<x> & AB&bogus;",
         "<P ALIGN=\"LEFT\">" + f + "&lt;x&gt; &amp; AB&amp;bogus;</FONT></P>"},
        {"<b>x</b>y", u"xy", "<P ALIGN=\"LEFT\">" + f + "<B>x</B></FONT>" + f + "y</FONT></P>"},
        {"<p align='center'><u>x</u></p>", u"x", "<P ALIGN=\"CENTER\">" + f + "<U>x</U></FONT></P>"},
        {"<textformat leading='4' indent=\"3\">x</textformat>", u"x",
         "<TEXTFORMAT INDENT=\"3\" LEADING=\"4\"><P ALIGN=\"LEFT\">" + f + "x</FONT></P></TEXTFORMAT>"},
        {"<font color='#ff0000' size='+2'>x</font>", u"x",
         "<P ALIGN=\"LEFT\"><FONT FACE=\"Times New Roman\" SIZE=\"14\" COLOR=\"#FF0000\" LETTERSPACING=\"0\" "
         "KERNING=\"0\">x</FONT></P>"},
        {"<a href=\"u\" target=\"t\">x</a>", u"x",
         "<P ALIGN=\"LEFT\">" + f + "<A HREF=\"u\" TARGET=\"t\">x</A></FONT></P>"},
        {"<unknown>x</unknown><b", u"x", "<P ALIGN=\"LEFT\">" + f + "x</FONT></P>"},
    };
    for (const Case& c : cases) {
        RichText t;
        parseHtml(c.html, plain(), false, t);
        EXPECT_EQ(t.text(), std::u16string(c.text)) << c.html;
        EXPECT_EQ(toHtml(t, plain()), c.out) << c.html;
    }
}

TEST(HtmlText, CondenseWhiteFoldsSpacesAndLineBreaks)
{
    RichText t;
    parseHtml("a  \n\t b<br>c", plain(), true, t);
    EXPECT_EQ(t.text(), u"a b\rc");
    RichText kept;
    parseHtml("a  \r\nb", plain(), false, kept);
    EXPECT_EQ(kept.text(), u"a  \rb");
}

TEST(HtmlText, FieldOfOneLineRunsItsParagraphsTogether)
{
    RichText single;
    parseHtml("<p>one</p><p>two</p>three", plain(), false, single, false);
    EXPECT_EQ(single.text(), u"onetwothree");
    RichText multi;
    parseHtml("<p>one</p><p>two</p>three", plain(), false, multi, true);
    EXPECT_EQ(multi.text(), u"one\rtwo\rthree");
}

namespace {

// "text:RRGGBB/size" for each run, '|' between them; paragraph ends show as "\r".
std::string runsOf(const RichText& t)
{
    std::string out;
    size_t pos = 0;
    for (const auto& r : t.runs()) {
        std::string text;
        for (char16_t c : t.text().substr(pos, r.length))
            text += c == u'\r' ? std::string("\\r") : toUtf8(std::u16string(1, c));
        char fmt[32];
        std::snprintf(fmt, sizeof fmt, ":%06X/%g", unsigned(r.format.color.value_or(0)), r.format.size.value_or(0));
        out += (out.empty() ? "" : "|") + text + fmt;
        pos += r.length;
    }
    return out;
}

HtmlStyles::Style style(std::optional<uint32_t> color, std::optional<double> size = {},
                        HtmlStyles::Display display = HtmlStyles::Display::Block)
{
    HtmlStyles::Style s;
    s.format.color = color;
    s.format.size = size;
    s.display = display;
    return s;
}

} // namespace

// A style sheet styles a tag by its class (any letter case, the attribute taken whole) and,
// for paragraphs, list items, links and tags of the sheet's own, by its name; then the tag's
// own attributes apply.
TEST(HtmlText, StyleSheetStylesTagsByClassAndName)
{
    using D = HtmlStyles::Display;
    HtmlStyles styles;
    styles.add(".Red", style(0xff0000));
    styles.add(".small", style({}, 10));
    styles.add(".hidden", style({}, {}, D::None));
    styles.add("p", style(0x0000ff));
    styles.add("a", style(0x0000ff));
    styles.add("span", style(0x00ff00));
    styles.add("font", style(0x00ff00));
    styles.add("em", style(0xff00ff, {}, D::Inline));
    styles.add("title", style({}, 30, D::Block));
    struct Case {
        const char* html;
        const char* runs;
    } cases[] = {
        {"<span class=\"red\">a</span>b", "a:FF0000/12|b:000000/12"},
        {"<span class=\"RED\">a</span>", "a:FF0000/12"},
        {"<span class=\"red small\">a</span><span class=\" red\">b</span>", "ab:000000/12"},
        {"<span class=\"red\">a<span class=\"small\">b</span></span>", "a:FF0000/12|b:FF0000/10"},
        {"<span>a</span><font>b</font>", "ab:000000/12"},
        {"<p>a</p>", "a:0000FF/12"},
        {"<a class=\"red\">a</a>", "a:FF0000/12"},
        {"<font color=\"#00ff00\">a<span class=\"red\">b</span></font>", "a:00FF00/12|b:FF0000/12"},
        {"<span class=\"red\">a<font color=\"#00ff00\">b</font></span>", "a:FF0000/12|b:00FF00/12"},
        {"<em>a</em>b", "a:FF00FF/12|b:000000/12"},
        {"<title>a</title>b", "a\\r:000000/30|b:000000/12"},
        {"<nope>a</nope>", "a:000000/12"},
        {"a<span class=\"hidden\">b<br><b>c</b></span>d", "ad:000000/12"},
    };
    for (const Case& c : cases) {
        RichText t;
        parseHtml(c.html, plain(), false, t, true, &styles);
        EXPECT_EQ(runsOf(t), c.runs) << c.html;
    }
    // A paragraph's own align wins over its style's.
    HtmlStyles centred;
    HtmlStyles::Style p;
    p.format.align = TextAlignment::Center;
    centred.add("p", p);
    RichText styled, own;
    parseHtml("<p>a</p>", plain(), false, styled, true, &centred);
    parseHtml("<p align=\"justify\">a</p>", plain(), false, own, true, &centred);
    EXPECT_EQ(styled.formatAt(0, plain()).align, TextAlignment::Center);
    EXPECT_EQ(own.formatAt(0, plain()).align, TextAlignment::Justify);
}

TEST(RichText, FormatsOfRangesAndEdits)
{
    RichText t;
    t.replace(0, 0, u"hello world", plain());
    TextFormat bold;
    bold.bold = true;
    t.applyFormat(0, 5, bold);
    EXPECT_EQ(t.runs().size(), 2u);
    EXPECT_EQ(t.formatOf(0, 5, plain()).bold, true);
    // A range over both runs leaves the differing member unset, the shared ones set.
    TextFormat mixed = t.formatOf(3, 8, plain());
    EXPECT_FALSE(mixed.bold.has_value());
    EXPECT_EQ(mixed.font, std::optional<std::string>("Times New Roman"));
    // Replacing across the run boundary keeps the text and runs consistent.
    t.replace(4, 7, u"XY", plain());
    EXPECT_EQ(t.text(), u"hellXYorld");
    size_t total = 0;
    for (const auto& r : t.runs())
        total += r.length;
    EXPECT_EQ(total, t.length());
    EXPECT_EQ(t.formatAt(3, plain()).bold, true);
    EXPECT_EQ(t.formatAt(4, plain()).bold, false);
    // Out-of-range indices are clamped, not trusted.
    t.replace(100, 200, u"!", plain());
    EXPECT_EQ(t.text(), u"hellXYorld!");
    t.applyFormat(50, 10, bold);
    EXPECT_EQ(t.text(), u"hellXYorld!");
}

TEST(TextUtf, RoundTripsAndReplacesBadBytes)
{
    EXPECT_EQ(toUtf16("a\xc3\xa9\xf0\x9f\x98\x80"), u"a\u00e9\U0001F600");
    EXPECT_EQ(toUtf8(u"a\u00e9\U0001F600"), "a\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ(toUtf16("x\xff\xc3"), u"x\ufffd\ufffd");
}
