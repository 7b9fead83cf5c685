// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "swf/place_object.h"
#include "swf/records.h"
#include "swf_builder.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

void writeIdentityMatrix(test::BitWriter& w)
{
    w.ubits(0, 2);
    w.ubits(0, 5);
    w.flush();
}

} // namespace

TEST(SwfPlaceObject, placeObject3ReadsEveryField)
{
    test::BitWriter w;
    w.u8(0xff & ~0x01);          // clip actions, clip depth, name, ratio, cxform, matrix, character
    w.u8(0x01 | 0x02 | 0x04);    // filters, blend mode, cache as bitmap
    w.u16(12);                   // depth
    w.u16(3);                    // character
    writeIdentityMatrix(w);
    w.ubits(0, 2);               // cxform with nothing
    w.ubits(1, 4);
    w.flush();
    w.u16(300);                  // ratio
    w.string("hero");
    w.u16(20);                   // clip depth
    w.u8(2);                     // two filters
    w.u8(1);                     // blur 4 x 2, 3 passes
    w.u32(4 << 16);
    w.u32(2 << 16);
    w.u8(3 << 3);
    w.u8(2);                     // glow: red, blur 1 x 1, strength 2, inner, knockout, 1 pass
    w.bytes({255, 0, 0, 255});
    w.u32(1 << 16);
    w.u32(1 << 16);
    w.u16(2 << 8);
    w.u8(0x80 | 0x40 | 1);
    w.u8(3);                     // blend: multiply
    w.u8(1);                     // cache as bitmap
    w.u16(0);                    // clip actions: reserved
    w.bytes({0x01, 0x02, 0x00, 0x00}); // all events: load | press (SWF 6+ layout)
    w.bytes({0x01, 0x00, 0x00, 0x00}); // load
    w.u32(2);
    w.bytes({0x07, 0x00});
    w.bytes({0x00, 0x00, 0x02, 0x00}); // key press, key code 65
    w.u32(3);
    w.bytes({65, 0x06, 0x00});
    w.u32(0);

    auto p = swf::readPlaceObject(3, w.data, 8);
    EXPECT_EQ(p.depth, 12);
    EXPECT_FALSE(p.move);
    EXPECT_EQ(p.characterId, 3);
    EXPECT_EQ(p.ratio, 300);
    EXPECT_EQ(p.name, "hero");
    EXPECT_EQ(p.clipDepth, 20);
    ASSERT_TRUE(p.filters);
    ASSERT_EQ(p.filters->size(), 2u);
    EXPECT_EQ((*p.filters)[0].type, swf::FilterType::Blur);
    EXPECT_DOUBLE_EQ((*p.filters)[0].blurX, 4);
    EXPECT_EQ((*p.filters)[0].passes, 3);
    EXPECT_EQ((*p.filters)[1].type, swf::FilterType::Glow);
    EXPECT_TRUE((*p.filters)[1].inner);
    EXPECT_TRUE((*p.filters)[1].knockout);
    EXPECT_DOUBLE_EQ((*p.filters)[1].strength, 2);
    EXPECT_EQ(p.blendMode, swf::BlendMode::Multiply);
    EXPECT_EQ(p.cacheAsBitmap, true);
    ASSERT_EQ(p.clipActions.size(), 2u);
    EXPECT_EQ(p.clipActions[0].events, 1u << 24);
    EXPECT_EQ(p.clipActions[0].actions.size(), 2u);
    EXPECT_EQ(p.clipActions[1].keyCode, 65);
    EXPECT_EQ(p.clipActions[1].actions.size(), 2u);
}

TEST(SwfPlaceObject, swf5ClipEventsAreSixteenBitsAndCutShortFieldsStayAbsent)
{
    test::BitWriter w;
    w.u8(0x80 | 0x02);
    w.u16(1);
    w.u16(9);
    w.u16(0);
    w.bytes({0x00, 0x04}); // all events (mouse move? no: 0x0004 in the second byte = press)
    w.bytes({0x00, 0x04});
    w.u32(1);
    w.u8(0x07);
    w.bytes({0x00, 0x00});
    auto p = swf::readPlaceObject(2, w.data, 5);
    ASSERT_EQ(p.clipActions.size(), 1u);
    EXPECT_EQ(p.clipActions[0].events, 0x04u << 16);

    std::vector<uint8_t> cut = {0x04 | 0x02, 1, 0};
    auto q = swf::readPlaceObject(2, cut, 8);
    EXPECT_EQ(q.depth, 1);
    EXPECT_EQ(q.characterId, 0) << "overrun reads zero";
}

TEST(SwfRecords, editTextAndButton2)
{
    test::BitWriter e;
    e.u16(4);
    e.ubits(5, 5);
    for (int v : {0, 10, 0, 10})
        e.sbits(v, 5);
    e.flush();
    e.u8(0x80 | 0x40 | 0x04 | 0x01); // text, word wrap, colour, font
    e.u8(0x20 | 0x08 | 0x01);        // layout, border, outlines
    e.u16(2);
    e.u16(360);
    e.bytes({1, 2, 3, 128});
    e.u8(2);
    e.u16(10);
    e.u16(20);
    e.u16(30);
    e.u16(uint16_t(-5));
    e.string("myVar");
    e.string("Hello");
    auto t = swf::readEditText(e.data);
    EXPECT_EQ(t.id, 4);
    EXPECT_TRUE(t.wordWrap);
    EXPECT_TRUE(t.border);
    EXPECT_TRUE(t.useOutlines);
    EXPECT_EQ(t.fontId, 2);
    EXPECT_EQ(t.fontHeight, 360);
    EXPECT_EQ(t.textColor, (swf::Rgba{1, 2, 3, 128}));
    EXPECT_EQ(t.align, 2);
    EXPECT_EQ(t.leading, -5);
    EXPECT_EQ(t.variableName, "myVar");
    EXPECT_EQ(t.initialText, "Hello");

    test::BitWriter b;
    b.u16(7);
    b.u8(0);
    b.u16(0); // action offset, patched below
    size_t offsetPos = b.data.size() - 2;
    b.u8(0x01 | 0x08); // up + hit test
    b.u16(1);
    b.u16(3);
    writeIdentityMatrix(b);
    b.ubits(0, 2);
    b.ubits(1, 4);
    b.flush();
    b.u8(0); // end of records
    size_t actionsAt = b.data.size();
    b.data[offsetPos] = uint8_t(actionsAt - offsetPos);
    b.u16(6);
    b.bytes({0x08, 0x00}); // OverDownToOverUp
    b.bytes({0x07, 0x00});
    b.u16(0);
    b.bytes({0x00, 0x83}); // key 65 (<< 1) and OverDownToIdle
    b.bytes({0x06, 0x00});
    auto button = swf::readButton(2, b.data);
    EXPECT_EQ(button.id, 7);
    ASSERT_EQ(button.records.size(), 1u);
    EXPECT_TRUE(button.records[0].up);
    EXPECT_TRUE(button.records[0].hitTest);
    EXPECT_FALSE(button.records[0].over);
    EXPECT_EQ(button.records[0].depth, 3);
    ASSERT_EQ(button.actions.size(), 2u);
    EXPECT_EQ(button.actions[0].conditions, 0x0800);
    EXPECT_EQ(button.actions[0].actions.size(), 2u);
    EXPECT_EQ(button.actions[1].keyCode(), 65);
    EXPECT_EQ(button.actions[1].conditions & 1, 1);
}

// DefineFont2 with a layout table: two empty glyphs whose advances straddle 0x8000. The
// advance table is read unsigned, as Flash does, so a large advance never turns negative.
TEST(SwfRecords, font2LayoutAdvancesAreUnsigned)
{
    test::BitWriter w;
    w.u16(9);
    w.u8(0x80); // layout
    w.u8(0);    // language
    w.u8(1);
    w.u8('F');
    w.u16(2); // glyphs
    // Offset table (two glyphs and the code table), then two empty glyph shapes.
    w.u16(6);
    w.u16(7);
    w.u16(8);
    w.u8(0x10); // glyph shapes: one fill bit, no line bits, end record left to the
    w.u8(0x10); // shape reader
    w.u8('a');
    w.u8('b');
    w.u16(800);   // ascent
    w.u16(200);   // descent
    w.u16(50);    // leading
    w.u16(33000); // advance of 'a'
    w.u16(102);   // advance of 'b'
    for (int i = 0; i < 2; ++i) {
        w.ubits(0, 5);
        w.flush();
    }
    w.u16(0); // kerning pairs
    const swf::FontDefinition f = swf::readFont(2, w.data);
    ASSERT_TRUE(f.hasLayout);
    EXPECT_EQ(f.codes, (std::vector<uint16_t>{'a', 'b'}));
    EXPECT_EQ(f.ascent, 800);
    EXPECT_EQ(f.descent, 200);
    EXPECT_EQ(f.leading, 50);
    EXPECT_EQ(f.advances, (std::vector<uint16_t>{33000, 102}));
}
