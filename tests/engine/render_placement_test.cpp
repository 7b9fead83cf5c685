// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Where a child of a scaled clip lands: its concatenated translation is kept in whole twips.
#include "render_test_util.h"

#include "display/movie_clip.h"
#include "player.h"
#include "render/stage_walk.h"
#include "swf_builder.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// First column covered along row 2 by a 10 px black square whose own translation is
// `childTwips` inside a clip scaled by `scale`.
int firstCoveredColumn(double scale, double childTwips)
{
    test::SwfBuilder inner;
    inner.place(1, 1, 0, 0, "square").showFrame();
    test::SwfBuilder movie(8, 30, 10);
    movie.rectShape(1, 0, 0, 10, 10, {0, 0, 0}).sprite(2, 1, inner).place(1, 2, 0, 0, "clip").showFrame();
    engine::Player player;
    std::string error;
    EXPECT_TRUE(player.load(movie.build(), "test.swf", &error)) << error;
    auto* clip = player.root() ? dynamic_cast<engine::MovieClip*>(player.root()->childByName("clip")) : nullptr;
    engine::DisplayObject* square = clip ? clip->childByName("square") : nullptr;
    EXPECT_NE(square, nullptr);
    if (!square)
        return -2;
    clip->matrix.a = clip->matrix.d = scale;
    square->matrix.tx = childTwips;
    const QImage img = test::renderImage(30, 10, render::Quality::Low, [&](render::QtRenderer& r) {
        render::drawDisplayTree(*player.root(), r);
    });
    for (int i = 0; i < img.width(); ++i)
        if (img.pixel(i, 2) != qRgb(255, 255, 255))
            return i;
    return -1;
}

} // namespace

// 212 twips scaled by 0.52 is 110.24 twips (5.512 px): exactly it would leave the centre of
// column 5 uncovered, but Flash puts the child on twip 110 (5.5 px), whose left edge takes
// that centre. Translations already on whole twips are unaffected.
TEST(RenderPlacement, ConcatenatedTranslationIsRoundedToWholeTwips)
{
    struct Case {
        double scale, childTwips;
        int first;
    };
    const Case cases[] = {
        {0.52, 212, 5},  // 110.24 -> 110 twips: 5.5 px, centre 5.5 on the edge
        {0.52, 213, 6},  // 110.76 -> 111 twips: 5.55 px
        {0.5, 220, 5},   // 110 twips exactly
        {1.0, 111, 6},   // 5.55 px, no rounding involved
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstCoveredColumn(c.scale, c.childTwips), c.first) << c.scale << " x " << c.childTwips;
}
