// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Objects drawn through a bitmap of their own (cacheAsBitmap, filters) land on whole pixels.
#include "render_test_util.h"

#include "display/movie_clip.h"
#include "player.h"
#include "render/stage_walk.h"
#include "swf_builder.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// An identity colour matrix: a filter that leaves every pixel as it is.
swf::Filter identityColorMatrix()
{
    swf::Filter f;
    f.type = swf::FilterType::ColorMatrix;
    f.matrix.assign(20, 0.0f);
    for (int i = 0; i < 4; ++i)
        f.matrix[size_t(i * 5 + i)] = 1.0f;
    return f;
}

enum class Through { Nothing, Cache, Filter };

// Columns covered along row 5 by a sprite holding a 10 px black square, placed at x (px).
std::pair<int, int> coveredColumns(double x, Through through)
{
    test::SwfBuilder inner;
    inner.place(1, 1).showFrame();
    test::SwfBuilder movie(8, 30, 10);
    movie.rectShape(1, 0, 0, 10, 10, {0, 0, 0}).sprite(2, 1, inner).place(1, 2, 0, 0, "clip").showFrame();
    engine::Player player;
    std::string error;
    EXPECT_TRUE(player.load(movie.build(), "test.swf", &error)) << error;
    engine::DisplayObject* clip = player.root() ? player.root()->childByName("clip") : nullptr;
    EXPECT_NE(clip, nullptr);
    if (!clip)
        return {-1, -1};
    clip->matrix.tx = x * 20;
    clip->cacheAsBitmap = through == Through::Cache;
    if (through == Through::Filter)
        clip->filters = {identityColorMatrix()};
    const QImage img = test::renderImage(30, 10, render::Quality::Low, [&](render::QtRenderer& r) {
        render::drawDisplayTree(*player.root(), r);
    });
    int first = -1, last = -1;
    for (int i = 0; i < img.width(); ++i) {
        if (img.pixel(i, 5) != qRgb(255, 255, 255)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return {first, last};
}

} // namespace

// The bitmap starts at the top left of the object's bounds and is put down at that corner
// rounded to a whole pixel, so the drawing moves with it; an object with a filter is drawn
// the same way whether or not it asks for the cache.
TEST(RenderCachedBitmap, CornerIsRoundedToAWholePixel)
{
    struct Case {
        double x;
        Through through;
        int first, last;
    };
    const Case cases[] = {
        {5.5, Through::Nothing, 5, 14}, // 5.5 .. 15.5: centres on both edges
        {5.5, Through::Cache, 6, 15},   // moved to 6 .. 16
        {5.5, Through::Filter, 6, 15},
        {5.25, Through::Cache, 5, 14},  // moved to 5 .. 15
        {5.25, Through::Filter, 5, 14},
        {5.75, Through::Filter, 6, 15}, // moved to 6 .. 16
    };
    for (const Case& c : cases) {
        const auto [first, last] = coveredColumns(c.x, c.through);
        EXPECT_EQ(first, c.first) << c.x << " through " << int(c.through);
        EXPECT_EQ(last, c.last) << c.x << " through " << int(c.through);
    }
}
