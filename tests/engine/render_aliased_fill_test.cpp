// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render_test_util.h"

#include "render/aliased_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace zv;
using zv::test::ShapeMaker;
using zv::render::coveredPixels;
using zv::render::flattenAliased;

namespace {

// The covered pixels of one row as a string of '#' and '.', for x in [0, width).
std::string rowOf(const QPainterPath& covered, int row, int width)
{
    std::string s;
    for (int x = 0; x < width; ++x)
        s += covered.contains(QPointF(x + 0.5, row + 0.5)) ? '#' : '.';
    return s;
}

QPolygonF poly(std::initializer_list<QPointF> pts) { return QPolygonF(QList<QPointF>(pts)); }

double distanceToQuad(QPointF p, QPointF a, QPointF c, QPointF b)
{
    double best = 1e9;
    for (int i = 0; i <= 4000; ++i) {
        const double t = i / 4000.0, u = 1 - t;
        const QPointF q = u * u * a + 2 * u * t * c + t * t * b;
        best = std::min(best, std::hypot(q.x() - p.x(), q.y() - p.y()));
    }
    return best;
}

} // namespace

// Pixels are covered when their centre is inside; a centre exactly on an edge belongs to the
// top and left sides of upright edges, and to the right of an edge leaning left as it goes
// down, except on the row through the edge's top end.
TEST(AliasedFill, CentresOnEdges)
{
    const QRect clip(0, 0, 12, 8);
    struct Case {
        const char* what;
        QPolygonF shape;
        int row;
        const char* pixels;
    };
    const Case cases[] = {
        {"upright sides through centres", poly({{2.5, 1.5}, {5.5, 1.5}, {5.5, 3.5}, {2.5, 3.5}}), 1, "..###......."},
        {"bottom side through centres", poly({{2.5, 1.5}, {5.5, 1.5}, {5.5, 3.5}, {2.5, 3.5}}), 3, "............"},
        {"left side leaning left, on a centre", poly({{6.5, -0.5}, {12, -0.5}, {12, 7.5}, {2.5, 7.5}}), 1,
         "......######"},
        {"left side leaning left, off centres", poly({{6.5, -0.5}, {12, -0.5}, {12, 7.5}, {2.5, 7.5}}), 2,
         ".....#######"},
        {"left side leaning right, on a centre", poly({{2.5, -0.5}, {12, -0.5}, {12, 7.5}, {6.5, 7.5}}), 1,
         "...#########"},
        {"right side leaning left, on a centre", poly({{0, -0.5}, {6.5, -0.5}, {2.5, 7.5}, {0, 7.5}}), 1,
         "######......"},
        {"right side leaning right, on a centre", poly({{0, -0.5}, {2.5, -0.5}, {6.5, 7.5}, {0, 7.5}}), 1,
         "###........."},
        // On the row through an edge's top end the edge passes exactly through the centre.
        {"left side leaning left, starting on a centre", poly({{4.5, 1.5}, {12, 1.5}, {12, 7.5}, {2.5, 7.5}}), 1,
         "....########"},
        {"right side leaning left, starting on a centre", poly({{0, 1.5}, {6.5, 1.5}, {2.5, 7.5}, {0, 7.5}}), 1,
         "######......"},
        {"left side leaning left, a row below its top", poly({{4.5, 1.5}, {12, 1.5}, {12, 7.5}, {2.5, 7.5}}), 4,
         "....########"},
    };
    for (const Case& c : cases) {
        const QPainterPath covered = coveredPixels({c.shape}, Qt::OddEvenFill, clip);
        EXPECT_EQ(rowOf(covered, c.row, clip.width()), c.pixels) << c.what;
    }
}

// Overlapping contours: the even-odd rule leaves their common part out, the nonzero rule
// keeps it when both run the same way round.
TEST(AliasedFill, FillRules)
{
    const QRect clip(0, 0, 10, 4);
    const std::vector<QPolygonF> two = {poly({{1, 0}, {6, 0}, {6, 4}, {1, 4}}), poly({{4, 0}, {9, 0}, {9, 4}, {4, 4}})};
    EXPECT_EQ(rowOf(coveredPixels(two, Qt::OddEvenFill, clip), 2, 10), ".###..###.");
    EXPECT_EQ(rowOf(coveredPixels(two, Qt::WindingFill, clip), 2, 10), ".########.");
    // Nothing outside the clip, and no rows past it.
    const QPainterPath big = coveredPixels({poly({{-1e6, -1e6}, {1e6, -1e6}, {1e6, 1e6}, {-1e6, 1e6}})},
                                           Qt::OddEvenFill, clip);
    EXPECT_EQ(big.boundingRect(), QRectF(clip));
    for (double far : {1e300, -1e300, 1e12}) {
        const QPainterPath none =
            coveredPixels({poly({{0, far}, {5, far}, {5, far * 2}, {0, far * 2}})}, Qt::OddEvenFill, clip);
        EXPECT_TRUE(none.isEmpty()) << far;
    }
    // Edges spanning nearly the whole range of doubles still cross rows at finite places.
    const QPainterPath wide = coveredPixels({poly({{-1e308, 0}, {1e308, 0.6}, {1e308, 4}, {-1e308, 4}})},
                                            Qt::OddEvenFill, clip);
    EXPECT_EQ(rowOf(wide, 2, 10), "##########");
}

// Curves become lines between points on the curve, halved until the control point is within
// about a fifth of a pixel of the chord (chords shorter than a pixel until they are short
// against a quarter pixel): coarser than the curve, but never off it by more.
TEST(AliasedFill, CurvesFlattenCoarsely)
{
    struct Case {
        QPointF a, c, b;
        int minLines, maxLines;
    };
    const Case cases[] = {
        {{0, 0}, {50, 0}, {50, 50}, 8, 32},      // a quarter of a 50 px circle
        {{10, 10}, {11, 10}, {11, 11}, 4, 32},   // chords under a pixel are cut short
        {{0, 0}, {200, 100}, {400, 0}, 16, 64},  // a wide arch
        {{0, 0}, {5, 5}, {10, 10}, 1, 1},        // a straight curve
    };
    for (const Case& c : cases) {
        QPainterPath path(c.a);
        path.quadTo(c.c, c.b);
        const std::vector<QPolygonF> polys = flattenAliased(path);
        ASSERT_EQ(polys.size(), 1u);
        const QPolygonF& pts = polys.front();
        const int lines = int(pts.size()) - 1;
        EXPECT_GE(lines, c.minLines) << c.b.x();
        EXPECT_LE(lines, c.maxLines) << c.b.x();
        EXPECT_EQ(pts.front(), c.a);
        EXPECT_EQ(pts.back(), c.b);
        double worst = 0;
        for (int i = 0; i < lines; ++i) {
            EXPECT_LT(distanceToQuad(pts[i], c.a, c.c, c.b), 1e-3);
            const QPointF mid = (pts[i] + pts[i + 1]) / 2;
            worst = std::max(worst, distanceToQuad(mid, c.a, c.c, c.b));
        }
        EXPECT_LT(worst, 0.15) << c.b.x();
    }
}

// A circle of eight curves drawn at low quality keeps the pixel centres inside its
// flattened outline: every row is symmetric about the centre, and the rows through the
// leftmost and rightmost points reach exactly to them.
TEST(AliasedFill, CircleOfEightCurves)
{
    ShapeMaker m;
    const uint32_t red = m.solid({255, 0, 0, 255});
    // Centre (20, 20.5), radius 15: the widest row's centre line passes through both sides'
    // outermost points, which lie on pixel boundaries.
    const double cx = 20, cy = 20.5, r = 15, k = r * std::tan(M_PI / 8), d = r * std::sqrt(0.5);
    m.move(cx + r, cy, 0, red)
        .curve(cx + r, cy + k, cx + d, cy + d)
        .curve(cx + k, cy + r, cx, cy + r)
        .curve(cx - k, cy + r, cx - d, cy + d)
        .curve(cx - r, cy + k, cx - r, cy)
        .curve(cx - r, cy - k, cx - d, cy - d)
        .curve(cx - k, cy - r, cx, cy - r)
        .curve(cx + k, cy - r, cx + d, cy - d)
        .curve(cx + r, cy - k, cx + r, cy);
    const QImage img = test::renderShape(m.shape, 40, 41);
    const QRgb RED = qRgb(255, 0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(img.pixel(x, y) == RED, img.pixel(39 - x, y) == RED) << x << "," << y;
    // The row through the centre runs from x = 5 (centre 5.5 just inside) to x = 34.
    EXPECT_EQ(img.pixel(5, 20), RED);
    EXPECT_EQ(img.pixel(34, 20), RED);
    EXPECT_NE(img.pixel(4, 20), RED);
    EXPECT_NE(img.pixel(35, 20), RED);
    // Top and bottom: the curve passes y = 5.5 and 35.5 only at x = 20.
    EXPECT_NE(img.pixel(19, 5), RED);
    EXPECT_EQ(img.pixel(19, 6), RED);
    EXPECT_EQ(img.pixel(19, 34), RED);
    EXPECT_NE(img.pixel(19, 35), RED);
}

namespace {

QPainterPath strokeCover(const QPainterPath& path, double width, Qt::PenCapStyle cap,
                         Qt::PenJoinStyle join = Qt::RoundJoin, QRect clip = QRect(0, 0, 12, 12), double miterLimit = 3)
{
    render::AliasedPen pen;
    pen.width = width;
    pen.startCap = pen.endCap = cap;
    pen.join = join;
    pen.miterLimit = miterLimit;
    return coveredPixels(render::strokeAliased(path, pen), Qt::WindingFill, clip);
}

QPainterPath line(QPointF a, QPointF b)
{
    QPainterPath p;
    p.moveTo(a);
    p.lineTo(b);
    return p;
}

} // namespace

// A stroke covers the pixels whose centres lie inside its outline, by the rule fills follow:
// a centre on the outline's top or left side is inside, one on its bottom or right side is not.
TEST(AliasedStroke, StraightLinesAndCaps)
{
    struct Case {
        const char* what;
        QPainterPath path;
        double width;
        Qt::PenCapStyle cap;
        int row;
        const char* pixels;
    };
    const Case cases[] = {
        {"2 px line, row above its centre line", line({1, 4}, {9, 4}), 2, Qt::FlatCap, 3, ".########..."},
        {"2 px line, row below its centre line", line({1, 4}, {9, 4}), 2, Qt::FlatCap, 4, ".########..."},
        {"2 px line, its bottom side on centres", line({1, 4}, {9, 4}), 2, Qt::FlatCap, 5, "............"},
        {"square caps reach half the width further", line({1, 4}, {9, 4}), 2, Qt::SquareCap, 4, "##########.."},
        {"3 px line, top side on centres", line({1, 6}, {9, 6}), 3, Qt::FlatCap, 4, ".########..."},
        {"3 px line, last row", line({1, 6}, {9, 6}), 3, Qt::FlatCap, 6, ".########..."},
        {"3 px line, bottom side on centres", line({1, 6}, {9, 6}), 3, Qt::FlatCap, 7, "............"},
        {"upright 1 px line on a column boundary", line({4, 1}, {4, 9}), 1, Qt::FlatCap, 5, "...#........"},
        {"upright 1 px line through centres", line({4.5, 1}, {4.5, 9}), 1, Qt::FlatCap, 5, "....#......."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowOf(strokeCover(c.path, c.width, c.cap), c.row, 12), c.pixels) << c.what;
}

// Corners: a bevel fills the outer side of the turn up to the line between the two sides'
// corners, and parts of one stroke that overlap are covered once.
TEST(AliasedStroke, JoinsAndOverlaps)
{
    QPainterPath corner;
    corner.moveTo(1, 2);
    corner.lineTo(8, 2);
    corner.lineTo(8, 10);
    // Outline corners at (8, 0) and (10, 2): the bevel's edge runs diagonally between them.
    EXPECT_EQ(rowOf(strokeCover(corner, 4, Qt::FlatCap, Qt::BevelJoin), 0, 12), ".#######....");
    EXPECT_EQ(rowOf(strokeCover(corner, 4, Qt::FlatCap, Qt::BevelJoin), 1, 12), ".########...");
    EXPECT_EQ(rowOf(strokeCover(corner, 4, Qt::FlatCap, Qt::BevelJoin), 3, 12), ".#########..");
    // A round join reaches the full half width from the corner on the diagonal too.
    EXPECT_EQ(rowOf(strokeCover(corner, 4, Qt::FlatCap, Qt::RoundJoin), 1, 12), ".#########..");

    // A path crossing itself: every covered pixel is covered by exactly one span.
    QPainterPath cross;
    cross.moveTo(1, 1);
    cross.lineTo(10, 10);
    cross.lineTo(10, 1);
    cross.lineTo(1, 10);
    const QPainterPath covered = strokeCover(cross, 3, Qt::SquareCap);
    double area = 0, pixels = 0;
    for (const QPolygonF& r : covered.toSubpathPolygons()) {
        const QRectF b = r.boundingRect();
        area += b.width() * b.height();
    }
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            pixels += covered.contains(QPointF(x + 0.5, y + 0.5)) ? 1 : 0;
    EXPECT_GT(pixels, 40);
    EXPECT_EQ(area, pixels);
}

// Miter joins keep their whole point while it lies within miterLimit line widths of the
// corner; a longer point is cut off a little past the bevel. (Rows as Flash draws a 5 px line
// with a miter limit of 1.)
TEST(AliasedStroke, MiterJoins)
{
    QPainterPath sharp; // turning back by 135 degrees: the point lies 2.6 half widths out
    sharp.moveTo(20, 8);
    sharp.lineTo(7, 8);
    sharp.lineTo(13, 2);
    QPainterPath square; // a right angle: the point lies 1.4 half widths out
    square.moveTo(0, 14);
    square.lineTo(6, 8);
    square.lineTo(12, 14);
    struct Case {
        const char* what;
        const QPainterPath& path;
        Qt::PenJoinStyle join;
        double limit;
        const char* rows[5]; // rows 5 to 9
    };
    const Case cases[] = {
        {"sharp corner, point cut off", sharp, Qt::MiterJoin, 1,
         {"......######", ".....#######", ".....#######", "......######", "......######"}},
        {"sharp corner within a higher limit", sharp, Qt::MiterJoin, 3,
         {"......######", ".....#######", "....########", "...#########", "..##########"}},
        {"sharp corner, bevelled", sharp, Qt::BevelJoin, 3,
         {"......######", ".....#######", "......######", "......######", ".......#####"}},
        {"right angle within the limit", square, Qt::MiterJoin, 1,
         {".....##.....", "....####....", "...######...", "..########..", ".##########."}},
        {"right angle, bevelled", square, Qt::BevelJoin, 1,
         {"............", "....####....", "...######...", "..########..", ".##########."}},
    };
    for (const Case& c : cases) {
        const QPainterPath covered = strokeCover(c.path, 5, Qt::FlatCap, c.join, QRect(0, 0, 12, 16), c.limit);
        for (int row = 5; row <= 9; ++row)
            EXPECT_EQ(rowOf(covered, row, 12), c.rows[row - 5]) << c.what << ", row " << row;
    }
}

// A curve's stroke keeps within a quarter pixel of half the width from the curve: it covers
// every centre nearer than that and none further off.
TEST(AliasedStroke, CurvesKeepTheirWidth)
{
    const QPointF a(2, 18), c(12, 6), b(22, 18);
    QPainterPath path;
    path.moveTo(a);
    path.quadTo(c, b);
    for (double width : {1.0, 2.0, 5.0}) {
        const QPainterPath covered = strokeCover(path, width, Qt::FlatCap, Qt::RoundJoin, QRect(0, 0, 24, 20));
        for (int y = 0; y < 20; ++y)
            for (int x = 5; x < 19; ++x) {
                const QPointF centre(x + 0.5, y + 0.5);
                const double d = distanceToQuad(centre, a, c, b);
                if (d < width / 2 - 0.25)
                    EXPECT_TRUE(covered.contains(centre)) << width << " px at " << x << "," << y;
                if (d > width / 2 + 0.25)
                    EXPECT_FALSE(covered.contains(centre)) << width << " px at " << x << "," << y;
            }
    }
}
