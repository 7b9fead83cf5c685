// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render_test_util.h"

#include "display/drawing.h"
#include "render/shape_geometry.h"

#include <gtest/gtest.h>

using namespace zv;
using zv::test::ShapeMaker;

namespace {

const swf::Rgba RED{255, 0, 0, 255};
const swf::Rgba BLUE{0, 0, 255, 255};
const swf::Rgba GREEN{0, 255, 0, 255};
const QRgb WHITE = qRgb(255, 255, 255);

} // namespace

// Two squares sharing one edge that carries fill0 = left square, fill1 = right square: the
// shared edge must close both regions, leaving no gap and no overlap.
TEST(RenderFillRule, AbuttingRegionsShareAnEdge)
{
    ShapeMaker m;
    const uint32_t red = m.solid(RED), blue = m.solid(BLUE);
    // Shared edge drawn downwards at x=10: on screen its right side is the red square (fill1)
    // and its left side the blue one (fill0).
    m.move(10, 0, blue, red).to(10, 10);
    // Red square's other edges, clockwise: fill1 on the inside.
    m.move(10, 10, 0, red).to(0, 10).to(0, 0).to(10, 0);
    // Blue square's other edges, clockwise.
    m.move(10, 0, 0, blue).to(20, 0).to(20, 10).to(10, 10);
    QImage img = test::renderShape(m.shape, 24, 12);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 10; ++y)
            ASSERT_EQ(img.pixel(x, y), x < 10 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) << x << "," << y;
    EXPECT_EQ(img.pixel(21, 5), WHITE);
}

// A hole: the outer contour has the fill on its right (fill1), the inner contour, drawn in the
// same direction, has it on its left (fill0).
TEST(RenderFillRule, Fill0ContourCutsAHole)
{
    ShapeMaker m;
    const uint32_t red = m.solid(RED);
    m.rect(0, 0, 30, 30, 0, red);
    m.rect(10, 10, 10, 10, red, 0);
    QImage img = test::renderShape(m.shape, 32, 32);
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(25, 25), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(15, 15), WHITE);
}

// Edges of one region arrive in any order, each after its own move: they are joined by their
// end points.
TEST(RenderFillRule, ScrambledEdgesAreJoined)
{
    ShapeMaker m;
    const uint32_t green = m.solid(GREEN);
    m.move(20, 20, 0, green).to(0, 20);   // bottom, leftwards
    m.move(0, 0, 0, green).to(20, 0);     // top
    m.move(0, 20, 0, green).to(0, 0);     // left, upwards
    m.move(20, 0, 0, green).to(20, 20);   // right
    QImage img = test::renderShape(m.shape, 24, 24);
    for (int p : {1, 10, 18})
        EXPECT_EQ(img.pixel(p, p), qRgb(0, 255, 0)) << p;
    EXPECT_EQ(img.pixel(22, 10), WHITE);
}

// The same square described with fill0 only (counter-clockwise) fills identically.
TEST(RenderFillRule, Fill0OnlyRegionFills)
{
    ShapeMaker a, b;
    a.rect(2, 2, 12, 12, 0, a.solid(RED));
    const uint32_t red = b.solid(RED);
    b.move(2, 2, red, 0).to(2, 14).to(14, 14).to(14, 2).to(2, 2);
    EXPECT_EQ(test::renderShape(a.shape, 16, 16), test::renderShape(b.shape, 16, 16));
}

// Fills paint in style order inside a style table, and a later table paints over an earlier one;
// strokes come after the fills of their table.
TEST(RenderFillRule, PaintingOrderFollowsStyleTables)
{
    ShapeMaker m;
    const uint32_t red = m.solid(RED);
    const uint32_t line = m.line(40, swf::Rgba{0, 0, 0, 255});
    m.rect(0, 0, 20, 20, 0, red, line);
    m.newStyles();
    const uint32_t blue = m.solid(BLUE);
    m.rect(5, 5, 10, 10, 0, blue);
    QImage img = test::renderShape(m.shape, 24, 24);
    EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(3, 10), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(0, 10), qRgb(0, 0, 0)); // the 2 px stroke over the red edge
}

// A zero-width stroke still draws one device pixel.
TEST(RenderFillRule, HairlineIsOnePixel)
{
    ShapeMaker m;
    const uint32_t line = m.line(0, swf::Rgba{0, 0, 0, 255});
    m.move(2.5, 5.5, 0, 0, line).to(20.5, 5.5);
    QImage img = test::renderShape(m.shape, 24, 12);
    int dark = 0;
    for (int y = 0; y < 12; ++y)
        dark += img.pixel(10, y) != WHITE;
    EXPECT_EQ(dark, 1);
}

// Without anti-aliasing a stroke covers the pixels whose centres lie inside its outline or on
// its top or left side, never on its bottom or right side, whatever its width.
TEST(RenderFillRule, AliasedStrokeCoversCentresOnItsTopAndLeftSides)
{
    struct Case {
        double at;       // y of a horizontal line, x of a vertical one (px)
        uint16_t width;  // twips
        int first, last; // rows (columns) covered
    };
    const Case cases[] = {
        {10, 60, 8, 10},    // 3 px: 8.5 .. 11.5
        {10, 100, 7, 11},   // 5 px: 7.5 .. 12.5
        {10.5, 40, 9, 10},  // 2 px: 9.5 .. 11.5
        {10, 40, 9, 10},    // 2 px: 9 .. 11, no centre on a side
        {10, 20, 9, 9},     // 1 px: 9.5 .. 10.5
        {10.25, 20, 10, 10}, // 1 px: 9.75 .. 10.75
    };
    for (const Case& c : cases) {
        for (bool vertical : {false, true}) {
            ShapeMaker m;
            const uint32_t line = m.line(c.width, swf::Rgba{0, 0, 0, 255});
            if (vertical)
                m.move(c.at, 2, 0, 0, line).to(c.at, 18);
            else
                m.move(2, c.at, 0, 0, line).to(18, c.at);
            QImage img = test::renderShape(m.shape, 20, 20);
            for (int i = 0; i < 20; ++i) {
                const QRgb px = vertical ? img.pixel(i, 10) : img.pixel(10, i);
                EXPECT_EQ(px != WHITE, i >= c.first && i <= c.last)
                    << (vertical ? "x " : "y ") << c.at << " width " << c.width << " at " << i;
            }
        }
    }
}

// Fills follow the same rule: a pixel whose centre lies exactly on a fill's left or top edge
// is covered, one on its right or bottom edge is not, at any scale.
TEST(RenderFillRule, AliasedFillCoversCentresOnItsTopAndLeftEdges)
{
    struct Case {
        double at, size, scale; // square's corner (px, both axes), side (px, before scaling)
        int first, last;        // columns (rows) covered
    };
    const Case cases[] = {
        {4.5, 10, 1, 4, 13},    // 4.5 .. 14.5: centres on both edges
        {4.45, 10, 1, 4, 13},   // a twip before the centres
        {4.55, 10, 1, 5, 14},   // a twip after them
        {4, 10, 1, 4, 13},      // edges between centres
        {3.5, 6, 1.5, 3, 11},   // 3.5 .. 12.5 once scaled
    };
    for (const Case& c : cases) {
        ShapeMaker m;
        const uint32_t red = m.solid(RED);
        m.rect(0, 0, c.size, c.size, 0, red);
        const swf::Matrix at{c.scale, 0, 0, c.scale, c.at * 20, c.at * 20};
        const QImage img = test::renderImage(20, 20, render::Quality::Low, [&](render::QtRenderer& r) {
            r.drawDynamicShape(m.shape, nullptr, {at, {}});
        });
        for (int i = 0; i < 20; ++i) {
            const bool inside = i >= c.first && i <= c.last;
            EXPECT_EQ(img.pixel(i, 8) != WHITE, inside) << "corner " << c.at << " scale " << c.scale << " column " << i;
            EXPECT_EQ(img.pixel(8, i) != WHITE, inside) << "corner " << c.at << " scale " << c.scale << " row " << i;
        }
    }
}

// The corners of a 3 px rectangle outline: with round joins a pixel whose centre lies just
// outside the join's circle stays empty.
TEST(RenderFillRule, AliasedStrokeJoinsFollowTheOutline)
{
    ShapeMaker m;
    const uint32_t line = m.line(60, swf::Rgba{0, 0, 0, 255});
    m.rect(5, 5, 10, 10, 0, 0, line);
    QImage img = test::renderShape(m.shape, 20, 20);
    EXPECT_NE(img.pixel(4, 4), WHITE);  // 0.71 px from the corner
    EXPECT_EQ(img.pixel(3, 4), WHITE);  // 1.58 px from it
    EXPECT_EQ(img.pixel(3, 3), WHITE);
    EXPECT_NE(img.pixel(3, 5), WHITE);  // on the left edge's outer band
    EXPECT_EQ(img.pixel(6, 10), WHITE); // just inside the right side of the left band
}

// A drawing whose fill was never ended shows closed, and its closing edge carries the line
// too; drawing on removes that edge again.
TEST(RenderFillRule, OpenDrawingFillIsClosedWithALine)
{
    engine::Drawing d;
    swf::FillStyle fill;
    fill.color = GREEN;
    d.beginFill(fill);
    swf::LineStyle line;
    line.width = 20;
    line.color = swf::Rgba{0, 0, 0, 255};
    d.lineStyle(line);
    d.moveTo(20 * 2, 20 * 2);
    d.lineTo(20 * 18, 20 * 2);
    d.lineTo(20 * 18, 20 * 18);
    // The closing edge runs from (18, 18) back to (2, 2).
    QImage img = test::renderShape(d.shape(), 20, 20);
    EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(14, 8), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(6, 12), WHITE);

    d.lineTo(20 * 2, 20 * 18);
    img = test::renderShape(d.shape(), 20, 20);
    EXPECT_EQ(img.pixel(10, 10), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(1, 10), qRgb(0, 0, 0)); // closing edge now from (2, 18) to (2, 2)

    d.lineStyle(std::nullopt);
    img = test::renderShape(d.shape(), 20, 20);
    EXPECT_EQ(img.pixel(1, 10), WHITE); // no line left for the closing edge
    EXPECT_EQ(img.pixel(2, 10), qRgb(0, 255, 0));
}

// Curved edges bound a region like straight ones: a "circle" of four quadratic curves.
TEST(RenderFillRule, CurvedEdgesCloseRegions)
{
    ShapeMaker m;
    const uint32_t red = m.solid(RED);
    m.move(10, 0, 0, red).curve(20, 0, 20, 10).curve(20, 20, 10, 20).curve(0, 20, 0, 10).curve(0, 0, 10, 0);
    QImage img = test::renderShape(m.shape, 22, 22);
    EXPECT_EQ(img.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(1, 1), WHITE); // outside the curve, inside the control square
}

// Geometry: edges that cross a style change or are empty do not upset the contours.
TEST(RenderFillRule, GeometryKeepsOneFillPathPerStyle)
{
    ShapeMaker m;
    const uint32_t red = m.solid(RED), blue = m.solid(BLUE);
    m.rect(0, 0, 10, 10, 0, red);
    m.rect(20, 0, 10, 10, 0, blue);
    m.rect(40, 0, 10, 10, 0, red);
    render::ShapeGeometry g = render::buildGeometry(m.shape);
    ASSERT_EQ(g.groups.size(), 1u);
    ASSERT_EQ(g.groups[0].fills.size(), 2u);
    EXPECT_EQ(g.groups[0].fills[0].style, 0u);
    EXPECT_TRUE(g.groups[0].fills[0].path.contains(QPointF(900, 100)));
    EXPECT_FALSE(g.groups[0].fills[0].path.contains(QPointF(500, 100)));
    EXPECT_EQ(g.bounds, QRectF(0, 0, 1000, 200));
}

// Style indices past the style table (hostile files) are ignored without harm.
TEST(RenderFillRule, OutOfRangeStylesAreIgnored)
{
    ShapeMaker m;
    m.solid(RED);
    m.rect(0, 0, 10, 10, 7, 9, 3);
    QImage img = test::renderShape(m.shape, 12, 12);
    EXPECT_EQ(img.pixel(5, 5), WHITE);
}
