// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// scrollRect: an object shows only the part of itself inside the rectangle, moved to its origin.
#include "render_test_util.h"

#include "display/movie_clip.h"
#include "player.h"
#include "render/stage_walk.h"
#include "swf_builder.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// The root holds "clip" at (10, 10): a sprite with a red square (0..20) and a blue one
// (20..40) side by side.
QImage renderWithScrollRect(const std::optional<swf::Rect>& scroll)
{
    test::SwfBuilder inner;
    inner.place(1, 1).place(2, 2).showFrame();
    test::SwfBuilder movie(8, 60, 40);
    movie.rectShape(1, 0, 0, 20, 20, {255, 0, 0})
        .rectShape(2, 20, 0, 20, 20, {0, 0, 255})
        .sprite(3, 1, inner)
        .place(1, 3, 10, 10, "clip")
        .showFrame();
    engine::Player player;
    std::string error;
    EXPECT_TRUE(player.load(movie.build(), "test.swf", &error)) << error;
    engine::DisplayObject* clip = player.root() ? player.root()->childByName("clip") : nullptr;
    EXPECT_NE(clip, nullptr);
    if (clip)
        clip->scrollRect = scroll;
    return test::renderImage(60, 40, render::Quality::Low, [&](render::QtRenderer& r) {
        if (player.root())
            render::drawDisplayTree(*player.root(), r);
    });
}

} // namespace

TEST(RenderScrollRect, ShowsTheRectangleAtTheObjectsOrigin)
{
    const QImage plain = renderWithScrollRect(std::nullopt);
    EXPECT_EQ(plain.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(plain.pixel(35, 15), qRgb(0, 0, 255));

    // x 15..35, y 5..15 of the clip: the right half of red, then the left half of blue,
    // drawn from the clip's origin (10, 10) over 20 x 10 pixels; nothing shows beyond.
    const QImage scrolled = renderWithScrollRect(swf::Rect{300, 700, 100, 300});
    EXPECT_EQ(scrolled.pixel(12, 12), qRgb(255, 0, 0));
    EXPECT_EQ(scrolled.pixel(17, 18), qRgb(0, 0, 255));
    EXPECT_EQ(scrolled.pixel(27, 12), qRgb(0, 0, 255));
    for (auto [x, y] : {std::pair{32, 12}, {12, 22}, {8, 12}, {45, 15}})
        EXPECT_EQ(scrolled.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}
