// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Reading DefineShape/DefineMorphShape records and interpolating morphs.
#include "swf_builder.h"

#include "swf/reader.h"
#include "swf/shape.h"

#include <gtest/gtest.h>

using namespace zv;
using zv::test::BitWriter;

namespace {

void rect(BitWriter& w, int xMin, int xMax, int yMin, int yMax)
{
    w.ubits(15, 5);
    for (int v : {xMin, xMax, yMin, yMax})
        w.sbits(v, 15);
    w.flush();
}

void styleChange(BitWriter& w, bool newStyles, int line, int fill1, int fill0, bool move, int x, int y,
                 int fillBits, int lineBits)
{
    w.ubits(0, 1);
    w.ubits(newStyles, 1);
    w.ubits(line >= 0, 1);
    w.ubits(fill1 >= 0, 1);
    w.ubits(fill0 >= 0, 1);
    w.ubits(move, 1);
    if (move) {
        w.ubits(12, 5);
        w.sbits(x, 12);
        w.sbits(y, 12);
    }
    if (fill0 >= 0)
        w.ubits(uint32_t(fill0), fillBits);
    if (fill1 >= 0)
        w.ubits(uint32_t(fill1), fillBits);
    if (line >= 0)
        w.ubits(uint32_t(line), lineBits);
}

void lineEdge(BitWriter& w, int dx, int dy)
{
    w.ubits(1, 1);
    w.ubits(1, 1);
    w.ubits(10, 4); // 12 bits per value
    if (dx != 0 && dy != 0) {
        w.ubits(1, 1);
        w.sbits(dx, 12);
        w.sbits(dy, 12);
    } else {
        w.ubits(0, 1);
        w.ubits(dx == 0, 1); // vertical
        w.sbits(dx == 0 ? dy : dx, 12);
    }
}

void curveEdge(BitWriter& w, int cdx, int cdy, int adx, int ady)
{
    w.ubits(1, 1);
    w.ubits(0, 1);
    w.ubits(10, 4);
    for (int v : {cdx, cdy, adx, ady})
        w.sbits(v, 12);
}

void endShape(BitWriter& w)
{
    w.ubits(0, 6);
    w.flush();
}

// DefineShape: a red triangle-ish outline with a blue line, three edge kinds.
std::vector<uint8_t> shape1Body()
{
    BitWriter w;
    w.u16(5);
    rect(w, 0, 2000, 0, 2000);
    w.u8(1);          // one fill
    w.u8(0x00);
    w.u8(255), w.u8(0), w.u8(0);
    w.u8(1);          // one line
    w.u16(20);
    w.u8(0), w.u8(0), w.u8(255);
    w.ubits(1, 4);
    w.ubits(1, 4);
    styleChange(w, false, 1, 1, -1, true, 100, 100, 1, 1);
    lineEdge(w, 500, 0);
    lineEdge(w, 0, 300);
    curveEdge(w, -100, 50, -200, -50);
    lineEdge(w, -200, -300);
    endShape(w);
    return w.data;
}

} // namespace

TEST(ShapeParse, RecordsBecomeAbsoluteCoordinates)
{
    auto s = swf::parseDefineShape(shape1Body(), 1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->id, 5);
    EXPECT_EQ(s->bounds.xMax, 2000);
    ASSERT_EQ(s->styleTables.size(), 1u);
    ASSERT_EQ(s->styleTables[0].fills.size(), 1u);
    EXPECT_EQ(s->styleTables[0].fills[0].color, (swf::Rgba{255, 0, 0, 255}));
    ASSERT_EQ(s->styleTables[0].lines.size(), 1u);
    EXPECT_EQ(s->styleTables[0].lines[0].width, 20);
    ASSERT_EQ(s->records.size(), 5u);
    const auto& r = s->records;
    EXPECT_EQ(r[0].kind, swf::ShapeRecord::Kind::StyleChange);
    EXPECT_TRUE(r[0].hasMove);
    EXPECT_EQ(r[0].fill1, 1u);
    EXPECT_EQ(r[0].line, 1u);
    EXPECT_FALSE(r[0].hasFill0);
    EXPECT_EQ(r[1].x, 600);
    EXPECT_EQ(r[1].y, 100);
    EXPECT_EQ(r[2].x, 600);
    EXPECT_EQ(r[2].y, 400);
    EXPECT_EQ(r[3].kind, swf::ShapeRecord::Kind::Curved);
    EXPECT_EQ(r[3].cx, 500);
    EXPECT_EQ(r[3].cy, 450);
    EXPECT_EQ(r[3].x, 300);
    EXPECT_EQ(r[3].y, 400);
    EXPECT_EQ(r[4].x, 100);
    EXPECT_EQ(r[4].y, 100);
}

TEST(ShapeParse, TruncatedBodiesNeverOverrun)
{
    const auto body = shape1Body();
    size_t lastRecords = 0;
    for (size_t n = 0; n <= body.size(); ++n) {
        std::vector<uint8_t> cut(body.begin(), body.begin() + long(n)); // exact size: ASan sees overruns
        auto s = swf::parseDefineShape(cut, 1);
        if (s) {
            EXPECT_GE(s->records.size(), lastRecords);
            lastRecords = s->records.size();
        }
    }
    EXPECT_EQ(lastRecords, 5u);
}

TEST(ShapeParse, NewStylesOpenAnotherTable)
{
    BitWriter w;
    w.u16(7);
    rect(w, 0, 100, 0, 100);
    w.u8(1);
    w.u8(0x00);
    w.u8(1), w.u8(2), w.u8(3);
    w.u8(0);
    w.ubits(1, 4);
    w.ubits(0, 4);
    styleChange(w, false, -1, 1, -1, true, 0, 0, 1, 0);
    lineEdge(w, 100, 0);
    // New styles: two fills (2 bits), one line.
    styleChange(w, true, -1, -1, -1, false, 0, 0, 1, 0);
    w.flush();
    w.u8(2);
    w.u8(0x00), w.u8(9), w.u8(9), w.u8(9);
    w.u8(0x00), w.u8(8), w.u8(8), w.u8(8);
    w.u8(1);
    w.u16(40), w.u8(0), w.u8(0), w.u8(0);
    w.ubits(2, 4);
    w.ubits(1, 4);
    styleChange(w, false, 1, 2, -1, false, 0, 0, 2, 1);
    lineEdge(w, 0, 100);
    endShape(w);
    auto s = swf::parseDefineShape(w.data, 2);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->styleTables.size(), 2u);
    EXPECT_EQ(s->styleTables[1].fills.size(), 2u);
    EXPECT_EQ(s->styleTables[1].lines[0].width, 40);
    ASSERT_EQ(s->records.size(), 5u);
    EXPECT_TRUE(s->records[2].hasNewStyles);
    EXPECT_EQ(s->records[2].styleTable, 1u);
    EXPECT_EQ(s->records[3].fill1, 2u);
    EXPECT_EQ(s->records[4].y, 100);
}

TEST(ShapeParse, Shape4LineStyle2AndGradient)
{
    BitWriter w;
    w.u16(9);
    rect(w, 0, 100, 0, 100);
    rect(w, 0, 100, 0, 100);
    w.u8(0x04); // fill winding rule
    w.u8(1);
    w.u8(0x13); // focal gradient
    w.u8(0), w.flush(); // identity MATRIX: no scale, no rotate, 0 translate bits
    w.u8(0x52); // reflect spread, linear RGB, 2 stops
    w.u8(0), w.u8(255), w.u8(0), w.u8(0), w.u8(255);
    w.u8(255), w.u8(0), w.u8(0), w.u8(255), w.u8(128);
    w.u16(0x0080); // focal point 0.5
    w.u8(1);
    w.u16(60);
    w.u8(0x66); // start cap none (1), join miter (2), no-h-scale (0x04), no-v-scale (0x02)
    w.u8(0x06); // no close, end cap square
    w.u16(0x0280); // miter limit 2.5
    w.u8(1), w.u8(2), w.u8(3), w.u8(4);
    w.ubits(1, 4);
    w.ubits(1, 4);
    endShape(w);
    auto s = swf::parseDefineShape(w.data, 4);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->usesFillWindingRule);
    const auto& f = s->styleTables[0].fills[0];
    EXPECT_EQ(f.type, swf::FillType::FocalGradient);
    EXPECT_EQ(f.gradient.spread, swf::SpreadMode::Reflect);
    EXPECT_EQ(f.gradient.interpolation, swf::InterpolationMode::LinearRgb);
    ASSERT_EQ(f.gradient.stops.size(), 2u);
    EXPECT_EQ(f.gradient.stops[1].color, (swf::Rgba{0, 0, 255, 128}));
    EXPECT_DOUBLE_EQ(f.gradient.focalPoint, 0.5);
    const auto& l = s->styleTables[0].lines[0];
    EXPECT_EQ(l.startCap, swf::CapStyle::None);
    EXPECT_EQ(l.endCap, swf::CapStyle::Square);
    EXPECT_EQ(l.join, swf::JoinStyle::Miter);
    EXPECT_DOUBLE_EQ(l.miterLimit, 2.5);
    EXPECT_TRUE(l.noHScale && l.noVScale && l.noClose);
    EXPECT_EQ(l.color, (swf::Rgba{1, 2, 3, 4}));
}

TEST(ShapeParse, GlyphShapeHasOneImplicitFill)
{
    BitWriter w;
    w.ubits(1, 4);
    w.ubits(0, 4);
    styleChange(w, false, -1, 1, -1, true, 0, 0, 1, 0);
    lineEdge(w, 100, 0);
    lineEdge(w, 0, 100);
    lineEdge(w, -100, -100);
    endShape(w);
    w.u8(0xab); // the next glyph starts here
    swf::Reader r(w.data);
    swf::Shape g = swf::readGlyphShape(r);
    EXPECT_EQ(g.styleTables.at(0).fills.size(), 1u);
    EXPECT_EQ(g.records.size(), 4u);
    EXPECT_EQ(r.u8(), 0xab);
}

TEST(ShapeMorph, InterpolatesEdgesAndStyles)
{
    swf::MorphShape m;
    m.startFills.resize(1);
    m.endFills.resize(1);
    m.startFills[0].color = {0, 0, 0, 255};
    m.endFills[0].color = {200, 100, 50, 55};
    m.startLines.resize(1);
    m.endLines.resize(1);
    m.startLines[0].width = 20;
    m.endLines[0].width = 60;
    auto rec = [](swf::ShapeRecord::Kind k, int x, int y, int cx = 0, int cy = 0) {
        swf::ShapeRecord r;
        r.kind = k;
        r.x = x, r.y = y, r.cx = cx, r.cy = cy;
        if (k == swf::ShapeRecord::Kind::StyleChange)
            r.hasMove = r.hasFill1 = true, r.fill1 = 1;
        return r;
    };
    using K = swf::ShapeRecord::Kind;
    m.startRecords = {rec(K::StyleChange, 0, 0), rec(K::Straight, 100, 0), rec(K::Straight, 100, 100)};
    m.endRecords = {rec(K::StyleChange, 200, 0), rec(K::Straight, 400, 0), rec(K::Curved, 400, 200, 500, 100)};

    swf::Shape start = swf::interpolateMorph(m, 0);
    ASSERT_EQ(start.records.size(), 3u);
    EXPECT_EQ(start.records[1].x, 100);
    EXPECT_EQ(start.styleTables[0].fills[0].color, (swf::Rgba{0, 0, 0, 255}));

    swf::Shape end = swf::interpolateMorph(m, 65535);
    EXPECT_EQ(end.records[0].x, 200);
    EXPECT_EQ(end.records[2].x, 400);
    EXPECT_EQ(end.records[2].cx, 500);
    EXPECT_EQ(end.styleTables[0].lines[0].width, 60);

    swf::Shape mid = swf::interpolateMorph(m, 32768);
    EXPECT_EQ(mid.records[0].x, 100);
    EXPECT_EQ(mid.records[1].x, 250);
    // Straight at the start, curved at the end: a curve whose start control point is the
    // straight edge's midpoint (100, 50).
    EXPECT_EQ(mid.records[2].kind, swf::ShapeRecord::Kind::Curved);
    EXPECT_EQ(mid.records[2].cx, 300);
    EXPECT_EQ(mid.records[2].cy, 75);
    EXPECT_EQ(mid.styleTables[0].fills[0].color, (swf::Rgba{100, 50, 25, 155}));
    EXPECT_EQ(mid.styleTables[0].lines[0].width, 40);
}

TEST(ShapeMorph, MismatchedEdgeCountsStopEarly)
{
    swf::MorphShape m;
    swf::ShapeRecord e;
    e.kind = swf::ShapeRecord::Kind::Straight;
    e.x = 10;
    m.startRecords = {e, e, e};
    m.endRecords = {e};
    EXPECT_EQ(swf::interpolateMorph(m, 1000).records.size(), 1u);
}
