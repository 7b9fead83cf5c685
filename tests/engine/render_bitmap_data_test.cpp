// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// BitmapData pixel arithmetic: premultiplied storage and the operations scripts run on it.
#include "render/bitmap_data.h"

#include <gtest/gtest.h>
#include <vector>

using zv::render::BitmapData;
using zv::render::PixelRect;

TEST(BitmapData, translucentColoursComeBackAsPremultiplyingLeavesThem)
{
    struct Case {
        uint32_t written, read;
    };
    const Case cases[] = {
        {0xAABBCCDD, 0xAABBCCDC}, // 187*170/255 rounds up, and the way back rounds the half down
        {0x12345678, 0x12395571},
        {0xFF123456, 0xFF123456}, // opaque colours are exact
        {0x00FFFFFF, 0x00000000}, // nothing survives zero alpha
        {0x01FFFFFF, 0x01FFFFFF},
    };
    for (const auto& c : cases) {
        BitmapData b(1, 1, true, 0);
        b.setPixel32(0, 0, c.written);
        EXPECT_EQ(b.getPixel32(0, 0), c.read) << std::hex << c.written;
    }
    BitmapData opaque(1, 1, false, 0);
    opaque.setPixel32(0, 0, 0x12345678);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF345678u);
}

TEST(BitmapData, setPixelKeepsAlphaAndOutsideWritesAreIgnored)
{
    BitmapData b(3, 3, true, 0xAABBCCDD);
    b.setPixel(1, 2, 0x12345678);
    EXPECT_EQ(b.getPixel32(1, 2), 0xAA345578u);
    b.setPixel(-1, 2, 0x123456);
    b.setPixel(3, 0, 0x123456);
    EXPECT_EQ(b.getPixel32(-1, 2), 0u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (!(x == 1 && y == 2))
                EXPECT_EQ(b.getPixel32(x, y), 0xAABBCCDCu);
}

TEST(BitmapData, floodFillStaysInsideTheFourConnectedArea)
{
    // A diagonal wall of red: the fill must not leak through its corners.
    BitmapData b(4, 4, false, 0xFFFFFFFF);
    for (int i = 0; i < 4; ++i)
        b.setPixel32(i, 3 - i, 0xFFFF0000);
    EXPECT_TRUE(b.floodFill(0, 0, 0xFF0000FF));
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(b.getPixel32(2, 0), 0xFF0000FFu);
    EXPECT_EQ(b.getPixel32(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(b.getPixel32(1, 3), 0xFFFFFFFFu);
    EXPECT_FALSE(b.floodFill(0, 0, 0xFF0000FF)) << "same colour: nothing to do";
    EXPECT_FALSE(b.floodFill(4, 0, 0xFF00FF00));
}

TEST(BitmapData, copyPixelsClipsAtEitherEdgeAndMayOverlapItself)
{
    BitmapData b(4, 1, false, 0);
    for (int x = 0; x < 4; ++x)
        b.setPixel32(x, 0, 0xFF000000u | uint32_t(x + 1));
    // Copy onto itself one pixel to the right: a forward loop would smear pixel 0.
    b.copyPixels(b, {0, 0, 4, 1}, 1, 0, nullptr, 0, 0, false);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF000001u);
    EXPECT_EQ(b.getPixel32(1, 0), 0xFF000001u);
    EXPECT_EQ(b.getPixel32(2, 0), 0xFF000002u);
    EXPECT_EQ(b.getPixel32(3, 0), 0xFF000003u);

    BitmapData dst(2, 2, true, 0);
    BitmapData src(2, 2, true, 0xFF00FF00);
    dst.copyPixels(src, {-1, -1, 2, 2}, 0, 0, nullptr, 0, 0, false);
    EXPECT_EQ(dst.getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_EQ(dst.getPixel32(0, 0), 0u);
}

TEST(BitmapData, mergeMixesStraightColours)
{
    BitmapData src(1, 1, true, 0);
    src.setPixel32(0, 0, 0x12345678); // reads back as 0x12395571
    BitmapData opaque(1, 1, false, 0xFFBBCCDD);
    opaque.merge(src, {0, 0, 1, 1}, 0, 0, 32, 64, 128, 256);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFAAAEA7u);
    BitmapData translucent(1, 1, true, 0xAABBCCDD);
    translucent.merge(src, {0, 0, 1, 1}, 0, 0, 32, 64, 128, 256);
    EXPECT_EQ(translucent.getPixel32(0, 0), 0x12AAAAAAu);
}

TEST(BitmapData, thresholdCountsAndScrollMoves)
{
    BitmapData b(2, 2, true, 0xFF000010);
    b.setPixel32(1, 1, 0xFF000020);
    BitmapData out(2, 2, true, 0);
    EXPECT_EQ(out.threshold(b, {0, 0, 2, 2}, 0, 0, 2 /* > */, 0xFF000015, 0xFFFF0000, 0xFFFFFFFF, true), 1);
    EXPECT_EQ(out.getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(out.getPixel32(0, 0), 0xFF000010u) << "copySource keeps the failing pixels";

    b.scroll(-1, -1);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF000020u);
    EXPECT_EQ(b.getPixel32(1, 1), 0xFF000020u) << "uncovered pixels keep what they had";
}

TEST(BitmapData, sizeLimitsFollowTheMovieVersion)
{
    using zv::render::bitmapDataSizeAllowed;
    EXPECT_TRUE(bitmapDataSizeAllowed(2880, 2880, 9));
    EXPECT_FALSE(bitmapDataSizeAllowed(2881, 1, 9));
    EXPECT_TRUE(bitmapDataSizeAllowed(8191, 1, 10));
    EXPECT_FALSE(bitmapDataSizeAllowed(8192, 1, 10));
    EXPECT_TRUE(bitmapDataSizeAllowed(4095, 4096, 10));
    EXPECT_FALSE(bitmapDataSizeAllowed(4096, 4096, 10));
    EXPECT_FALSE(bitmapDataSizeAllowed(0, 5, 10));
    EXPECT_FALSE(bitmapDataSizeAllowed(5, -1, 8));
}

TEST(BitmapData, pixelDissolveTakesTheSeedPixelAndGoesOnFromTheSeedItReturns)
{
    auto changed = [](const BitmapData& b) {
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                n += b.getPixel32(x, y) == 0xFFFF0000u;
        return n;
    };
    const PixelRect all{0, 0, 10, 10};
    struct Case {
        int count;
        std::vector<int> afterEachCall;
    };
    const Case cases[] = {
        {0, {1, 1, 1}},       // only the seed's own pixel, again and again
        {1, {2, 3, 4}},       // the first call also takes the seed's pixel
        {3, {4, 7, 10}},
        {60, {61, 100, 100}}, // the walk covers the area before it repeats
    };
    for (const auto& c : cases) {
        BitmapData b(10, 10, false, 0xFFFFFFFF);
        int seed = 7;
        for (int expected : c.afterEachCall) {
            seed = b.pixelDissolve(b, all, 0, 0, seed, c.count, 0xFFFF0000u);
            EXPECT_EQ(changed(b), expected) << "count " << c.count;
        }
    }
    // Another bitmap's pixels are copied: asking for all but one still covers every pixel.
    BitmapData src(10, 10, false, 0xFFFF0000);
    BitmapData dst(10, 10, false, 0xFFFFFFFF);
    dst.pixelDissolve(src, all, 0, 0, 123, 99, 0);
    EXPECT_EQ(changed(dst), 100);
}

TEST(BitmapData, colorBoundsWithOnlyTheTopLeftPixelIsEmpty)
{
    // A 3x3 white bitmap; green pixels are the ones not matching white.
    struct Case {
        std::vector<std::pair<int, int>> green;
        PixelRect expected;
    };
    const Case cases[] = {
        {{}, {0, 0, 0, 0}},
        {{{0, 0}}, {0, 0, 0, 0}}, // the lone top-left hit counts as nothing found
        {{{1, 1}}, {1, 1, 1, 1}},
        {{{0, 0}, {1, 1}}, {0, 0, 2, 2}},
        {{{2, 0}}, {2, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        BitmapData b(3, 3, true, 0xFFFFFFFF);
        for (auto [x, y] : c.green)
            b.setPixel32(x, y, 0xFF00FF00);
        PixelRect r = b.colorBounds(0xFFFFFFFF, 0xFFFFFFFF, false);
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}),
                  (std::vector<int>{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
            << c.green.size() << " green";
    }
    BitmapData white(3, 3, true, 0xFFFFFFFF);
    PixelRect all = white.colorBounds(0xFFFFFFFF, 0xFFFFFFFF, true);
    EXPECT_EQ((std::vector<int>{all.x, all.y, all.width, all.height}), (std::vector<int>{0, 0, 3, 3}));
}
