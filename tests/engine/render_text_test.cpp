// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Edit text drawn with an embedded font: line spacing, glyph advances, colour runs, and
// fields used as masks.
#include "render_test_util.h"

#include "display/character.h"
#include "display/edit_text_object.h"
#include "display/library.h"
#include "render/stage_walk.h"
#include "swf_builder.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>
#include <memory>

using namespace zv;

namespace {

// One edge of a glyph outline in em units, relative to where it starts: a line to (dx, dy),
// or a curve through the control point (cx, cy) to (dx, dy).
struct Edge {
    int dx, dy;
    bool curve = false;
    int cx = 0, cy = 0;
};

// A glyph of one closed outline starting at (x, y), filled with the glyph's fill style.
std::vector<uint8_t> glyphShape(int x, int y, const std::vector<Edge>& edges)
{
    test::BitWriter w;
    w.ubits(1, 4); // fill bits
    w.ubits(0, 4); // line bits
    w.ubits(0b000011, 6); // style change: fill style 0 and a move
    const int nb = std::max({test::BitWriter::sbitsFor(x), test::BitWriter::sbitsFor(y), 1});
    w.ubits(uint32_t(nb), 5);
    w.sbits(x, nb);
    w.sbits(y, nb);
    w.ubits(1, 1);
    for (const Edge& e : edges) {
        if (e.curve) {
            // Curved records hold the control point and then the anchor relative to it.
            const int ax = e.dx - e.cx, ay = e.dy - e.cy;
            const int n = std::max({test::BitWriter::sbitsFor(e.cx), test::BitWriter::sbitsFor(e.cy),
                                    test::BitWriter::sbitsFor(ax), test::BitWriter::sbitsFor(ay), 2});
            w.ubits(0b10, 2);
            w.ubits(uint32_t(n - 2), 4);
            w.sbits(e.cx, n);
            w.sbits(e.cy, n);
            w.sbits(ax, n);
            w.sbits(ay, n);
        } else {
            const int n = std::max({test::BitWriter::sbitsFor(e.dx), test::BitWriter::sbitsFor(e.dy), 2});
            w.ubits(0b11, 2);
            w.ubits(uint32_t(n - 2), 4);
            w.ubits(1, 1); // general line
            w.sbits(e.dx, n);
            w.sbits(e.dy, n);
        }
    }
    w.ubits(0, 6);
    w.flush();
    return w.data;
}

// A square glyph `size` em units wide, standing on the baseline.
std::vector<uint8_t> squareGlyph(int size)
{
    return glyphShape(0, -size, {{size, 0}, {0, size}, {-size, 0}, {0, -size}});
}

// A block 400 em units wide and 418 high standing on the baseline, its top a curve that
// bulges 3.5 units above its corners at the middle.
std::vector<uint8_t> domeGlyph()
{
    return glyphShape(0, 0, {{400, 0}, {0, -418}, {-400, 0, true, -200, -7}, {0, 418}});
}

// A DefineFont2-style font (1024 units per em): 'a' a half-em square (or the glyph given)
// advancing one em, 'b' without ink advancing 51 units. Its own leading is half an em.
struct TestFont {
    explicit TestFont(std::vector<uint8_t> glyphA = squareGlyph(512), uint16_t ascent = 768)
        : font(engine::CharacterKind::Font, 1, 48, {})
    {
        square = std::move(glyphA);
        swf::FontDefinition& d = font.definition;
        d.version = 2;
        d.codes = {'a', 'b'};
        d.glyphShapes = {std::span<const uint8_t>(square), std::span<const uint8_t>()};
        d.hasLayout = true;
        d.ascent = ascent;
        d.descent = 256;
        d.leading = 512;
        d.advances = {1024, 51};
    }
    std::vector<uint8_t> square;
    engine::FontCharacter font;
};

const swf::Rgba RED{255, 0, 0, 255};
const swf::Rgba BLUE{0, 0, 255, 255};

// A field of `w` x `h` pixels at the origin, text 20 px high (glyph 'a' is 10 px square and
// advances 20 px; the ascent is 15 px, the descent 5 px).
render::EditTextDraw field(const TestFont& f, const std::string& text, int w, int h)
{
    render::EditTextDraw e;
    e.bounds = swf::Rect{0, w * 20, 0, h * 20};
    e.text = text;
    e.font = &f.font;
    e.height = 400;
    e.multiline = true;
    return e;
}

// The columns of a row holding the text's (black) ink.
std::vector<int> inkIn(const QImage& img, int row)
{
    std::vector<int> xs;
    for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, row) == qRgb(0, 0, 0))
            xs.push_back(x);
    return xs;
}

std::vector<int> span(int from, int to)
{
    std::vector<int> xs;
    for (int x = from; x <= to; ++x)
        xs.push_back(x);
    return xs;
}

} // namespace

// Lines stand ascent + descent apart: the font's own leading adds nothing. Each run of text
// keeps its colour.
TEST(RenderEditText, LinesIgnoreTheFontLeadingAndRunsKeepTheirColours)
{
    TestFont f;
    render::EditTextDraw e = field(f, "aa\rab", 60, 60);
    e.colorRuns = {{1, RED}, {1, BLUE}};
    QImage img = test::renderImage(60, 60, render::Quality::Low, [&](render::QtRenderer& r) { r.drawEditText(e, {}); });
    // The 2 px gutter, then the first line's squares at x 2..12 and 22..32, y 7..17.
    EXPECT_EQ(img.pixel(7, 12), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(27, 12), qRgb(0, 0, 255));
    // The second line (in the field's own colour) is 20 px lower.
    EXPECT_EQ(img.pixel(7, 32), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(7, 42), qRgb(255, 255, 255));
}

// Characters keep their own heights: they advance by their own size, stand on the baseline
// of the line's tallest one, and a line is as tall as its tallest characters.
TEST(RenderEditText, RunsOfDifferentHeightsShareTheTallestBaseline)
{
    TestFont f;
    render::EditTextDraw e = field(f, "aaa\ra", 80, 60);
    // 20 px, 10 px, 20 px; then a line of one 10 px character.
    e.heightRuns = {{1, 400}, {1, 200}, {2, 400}, {1, 200}};
    QImage img = test::renderImage(80, 60, render::Quality::Low, [&](render::QtRenderer& r) { r.drawEditText(e, {}); });
    // The first line's baseline is at 17: squares at x 2..12 (y 7..17), 22..27 (y 12..17)
    // and 32..42.
    EXPECT_EQ(img.pixel(7, 12), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(24, 14), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(24, 8), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(37, 12), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(47, 12), qRgb(255, 255, 255));
    // The second line starts at 22 and is 10 px high: its square spans y 24.5..29.5.
    EXPECT_EQ(img.pixel(4, 27), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(4, 33), qRgb(255, 255, 255));
}

// A list item's text starts 36 px in from the field's margins, where other text starts at them.
TEST(RenderEditText, ListItemsAreIndentedForTheirBullet)
{
    const struct {
        const char* html;
        int32_t leftMargin;
    } cases[] = {{"<li>x</li>", 36 * 20}, {"<p>x</p>", 0}, {"<textformat leftmargin='5'><li>x</li></textformat>", 41 * 20}};
    for (const auto& c : cases) {
        engine::EditTextObject f(swf::Rect{0, 2000, 0, 400});
        f.setHtmlText(c.html);
        EXPECT_EQ(render::editTextDraw(f, nullptr).leftMargin, c.leftMargin) << c.html;
    }
}

// Each advance is rounded down to whole twips: twenty advances of 19.92 twips move the
// pen 19 px, not 19.92.
TEST(RenderEditText, AdvancesRoundDownToWholeTwips)
{
    TestFont f;
    const render::EditTextDraw e = field(f, std::string(20, 'b') + "a", 60, 30);
    QImage img = test::renderImage(60, 30, render::Quality::Low, [&](render::QtRenderer& r) { r.drawEditText(e, {}); });
    // The square spans x 21..31.
    EXPECT_EQ(img.pixel(21, 12), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(31, 12), qRgb(255, 255, 255));
}

// A line's baseline lies on a whole twip, its ascent rounded down. Text 25.6 px high takes
// half a twip per em unit, so an odd ascent loses half a twip; a 330-twip square then has its
// top or its bottom exactly on a row of pixel centres, where the top is in and the bottom out.
TEST(RenderEditText, BaselineRoundsDownToWholeTwips)
{
    struct Case {
        uint16_t ascent;
        int firstRow, lastRow;
    };
    const Case cases[] = {
        {601, 0, 16}, // baseline 17 px (not 17.025), the top at 0.5 px
        {581, 0, 15}, // baseline 16.5 px (not 16.525), the top at 0 px
    };
    for (const Case& c : cases) {
        TestFont f(squareGlyph(660), c.ascent);
        render::EditTextDraw e = field(f, "a", 30, 30);
        e.height = 512;
        QImage img = test::renderImage(30, 30, render::Quality::Low, [&](render::QtRenderer& r) { r.drawEditText(e, {}); });
        int first = -1, last = -1;
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(7, y) == qRgb(0, 0, 0)) {
                if (first < 0)
                    first = y;
                last = y;
            }
        EXPECT_EQ(first, c.firstRow) << c.ascent;
        EXPECT_EQ(last, c.lastRow) << c.ascent;
    }
}

// Without anti-aliasing Flash cuts a glyph's curves into lines at the size its outline is
// defined in (an em of 1024 twips) and scales those lines to the text, in fields and static
// text alike: at small sizes glyph curves stay much finer than a shape's. The dome glyph at
// 25.6 px is 10 px wide, its top corners 0.05 px below row 6's centres and its apex 0.0875 px
// above the corners. Cut in two at the apex the top covers row 6 from x 5 to 8; cut at a
// shape's tolerance it stays one straight line below the row, and the true curve would reach
// x 4 to 9.
TEST(RenderEditText, GlyphCurvesAreCutAtTheFontsOwnSize)
{
    const std::vector<uint8_t> dome = domeGlyph();
    TestFont f(dome, 600);
    render::EditTextDraw e = field(f, "a", 30, 30);
    e.height = 512;

    // The same glyph in a DefineFont2 tag, for static text.
    test::BitWriter tag;
    tag.u16(1); // id
    tag.u8(0);  // no layout, narrow offsets and codes
    tag.u8(0);  // language
    tag.u8(0);  // empty name
    tag.u16(1); // one glyph
    tag.u16(4); // its offset
    tag.u16(uint16_t(4 + dome.size())); // the code table's
    tag.bytes(dome);
    tag.u8('a');
    engine::MovieLibrary lib;
    ASSERT_TRUE(lib.define(swf::Tag{uint16_t(swf::TagCode::DefineFont2), tag.data}, 0, {}));
    engine::TextCharacter text(engine::CharacterKind::Text, 2, 11, {});
    swf::TextRecord rec;
    rec.fontId = 1;
    rec.color = swf::Rgba{0, 0, 0, 255};
    rec.x = 40;
    rec.y = 340; // where the field puts the baseline: its gutter and the ascent
    rec.height = 512;
    rec.glyphs = {{0, 0}};
    text.definition.records = {rec};

    const std::function<void(render::QtRenderer&)> draws[] = {
        [&](render::QtRenderer& r) { r.drawEditText(e, {}); },
        [&](render::QtRenderer& r) { r.drawText(text, lib, {}); },
    };
    for (size_t i = 0; i < std::size(draws); ++i) {
        QImage img = test::renderImage(30, 30, render::Quality::Low, draws[i]);
        EXPECT_EQ(inkIn(img, 5), std::vector<int>{}) << i;
        EXPECT_EQ(inkIn(img, 6), span(5, 8)) << i;
        EXPECT_EQ(inkIn(img, 7), span(2, 11)) << i;
    }
}

// A field clips its text to its bounds, but as a mask it passes its glyphs' whole outlines.
TEST(RenderEditText, MaskGlyphsReachPastTheBounds)
{
    TestFont f;
    const render::EditTextDraw e = field(f, "aa", 15, 30);
    QImage drawn = test::renderImage(40, 30, render::Quality::Low, [&](render::QtRenderer& r) { r.drawEditText(e, {}); });
    EXPECT_EQ(drawn.pixel(7, 12), qRgb(0, 0, 0));
    EXPECT_EQ(drawn.pixel(27, 12), qRgb(255, 255, 255));

    QImage masked = test::renderImage(40, 30, render::Quality::Low, [&](render::QtRenderer& r) {
        r.pushMask();
        r.drawEditText(e, {});
        r.activateMask();
        test::ShapeMaker m;
        m.rect(0, 0, 40, 30, 0, m.solid(RED));
        r.drawDynamicShape(m.shape, nullptr, {});
        r.popMask();
    });
    EXPECT_EQ(masked.pixel(7, 12), qRgb(255, 0, 0));
    EXPECT_EQ(masked.pixel(27, 12), qRgb(255, 0, 0));
    EXPECT_EQ(masked.pixel(17, 12), qRgb(255, 255, 255));
}

// Device text follows the quality: without anti-aliasing its pixels are either the text's
// colour or untouched; with it the glyphs' edges blend.
namespace {

// Device fonts come from the font system, which needs a GUI application object: one made
// here, unless one exists, lives as long as the returned pointer.
std::unique_ptr<QGuiApplication> guiApplication()
{
    if (qGuiApp)
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "render_text_test";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

TEST(RenderEditText, DeviceTextIsAliasedAtLowQuality)
{
    auto app = guiApplication();
    render::EditTextDraw e;
    e.bounds = swf::Rect{0, 80 * 20, 0, 40 * 20};
    e.text = "KWAx";
    e.fontName = "_sans";
    e.height = 24 * 20;
    for (render::Quality q : {render::Quality::Low, render::Quality::High}) {
        QImage img = test::renderImage(80, 40, q, [&](render::QtRenderer& r) { r.drawEditText(e, {}); });
        int ink = 0, blended = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (p == qRgb(0, 0, 0))
                    ++ink;
                else if (p != qRgb(255, 255, 255))
                    ++blended;
            }
        EXPECT_GT(ink, 20) << int(q);
        if (q == render::Quality::Low)
            EXPECT_EQ(blended, 0);
        else
            EXPECT_GT(blended, 0);
    }
}

// Device text of two heights: each glyph is drawn at its own height, standing on the line's
// one baseline.
TEST(RenderEditText, DeviceTextRunsKeepTheirHeightsOnOneBaseline)
{
    auto app = guiApplication();
    render::EditTextDraw e;
    e.bounds = swf::Rect{0, 80 * 20, 0, 50 * 20};
    e.text = "HH";
    e.fontName = "_sans";
    e.height = 32 * 20;
    e.heightRuns = {{1, 32 * 20}, {1, 16 * 20}};
    QImage img = test::renderImage(80, 50, render::Quality::Low, [&](render::QtRenderer& r) { r.drawEditText(e, {}); });
    // The ink rows of each glyph, the glyphs told apart by the empty column between them.
    struct Ink {
        int left = -1, right = -1, top = 1000, bottom = -1;
    };
    std::vector<Ink> glyphs;
    bool inGlyph = false;
    for (int x = 0; x < img.width(); ++x) {
        bool any = false;
        for (int y = 0; y < img.height(); ++y) {
            if (img.pixel(x, y) != qRgb(0, 0, 0))
                continue;
            if (!inGlyph) {
                glyphs.push_back({x, x});
                inGlyph = true;
            }
            any = true;
            Ink& g = glyphs.back();
            g.right = x;
            g.top = std::min(g.top, y);
            g.bottom = std::max(g.bottom, y);
        }
        inGlyph = any;
    }
    ASSERT_EQ(glyphs.size(), 2u);
    const int tall = glyphs[0].bottom - glyphs[0].top, small = glyphs[1].bottom - glyphs[1].top;
    EXPECT_NEAR(glyphs[0].bottom, glyphs[1].bottom, 1);
    EXPECT_NEAR(double(small) / tall, 0.5, 0.15);
}
