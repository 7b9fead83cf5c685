// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Colour transforms, masks, blend-mode layers and filters on the QPainter backend.
#include "render_test_util.h"

#include "render/filters.h"
#include "display/library.h"
#include "render/qt_styles.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace zv;
using zv::test::ShapeMaker;

namespace {

swf::Shape square(double x, double y, double w, double h, swf::Rgba c)
{
    ShapeMaker m;
    m.rect(x, y, w, h, 0, m.solid(c));
    return m.shape;
}

const swf::Rgba RED{255, 0, 0, 255};
const swf::Rgba GREY{128, 128, 128, 255};

} // namespace

TEST(RenderColorTransform, MultiplyThenAddThenClamp)
{
    swf::ColorTransform cx;
    cx.rMult = 0.5;
    cx.gAdd = 300;
    cx.bMult = -1;
    cx.aMult = 0.5;
    EXPECT_EQ(render::transformedColor({200, 10, 100, 255}, cx), QColor(100, 255, 0, 127)); // 8.8 fixed-point multipliers truncate
}

TEST(RenderColorTransform, NestedTransformsCompose)
{
    swf::ColorTransform parent, child;
    parent.rMult = 0.5;
    parent.rAdd = 20;
    child.rMult = 0.8;
    child.rAdd = 10;
    const swf::Rgba c{100, 0, 0, 255};
    EXPECT_EQ((parent * child).apply(c), parent.apply(child.apply(c)));
}

TEST(RenderColorTransform, AppliesToDrawnShapesAndBitmaps)
{
    swf::ColorTransform cx;
    cx.rMult = 0;
    cx.bAdd = 255;
    QImage img = test::renderImage(10, 10, render::Quality::Low, [&](render::QtRenderer& r) {
        r.drawDynamicShape(square(0, 0, 10, 10, RED), nullptr, {swf::Matrix{}, cx});
    });
    EXPECT_EQ(img.pixel(5, 5), qRgb(0, 0, 255));

    QImage src(2, 1, QImage::Format_ARGB32_Premultiplied);
    src.setPixel(0, 0, qRgba(255, 0, 0, 255));
    src.setPixel(1, 0, qPremultiply(qRgba(255, 0, 0, 128)));
    swf::ColorTransform half;
    half.rMult = 0.5;
    half.gAdd = 255;
    QImage out = render::transformedImage(src, 0, half);
    EXPECT_TRUE(test::near(out.pixel(0, 0), qRgba(127, 255, 0, 255), 1)) << std::hex << out.pixel(0, 0);
    EXPECT_TRUE(test::near(out.pixel(1, 0), qRgba(63, 128, 0, 128), 1)) << std::hex << out.pixel(1, 0); // premultiplied
}

TEST(RenderMask, ContentShowsOnlyInsideTheMask)
{
    QImage img = test::renderImage(20, 10, render::Quality::Low, [&](render::QtRenderer& r) {
        r.pushMask();
        // The mask's colour and alpha do not matter, only its shape.
        r.drawDynamicShape(square(0, 0, 10, 10, swf::Rgba{0, 255, 0, 20}), nullptr, {});
        r.activateMask();
        r.drawDynamicShape(square(0, 0, 20, 10, RED), nullptr, {});
        r.popMask();
    });
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(15, 5), qRgb(255, 255, 255));
}

TEST(RenderMask, NestedMasksIntersect)
{
    QImage img = test::renderImage(30, 10, render::Quality::Low, [&](render::QtRenderer& r) {
        r.pushMask();
        r.drawDynamicShape(square(0, 0, 20, 10, RED), nullptr, {});
        r.activateMask();
        r.pushMask();
        r.drawDynamicShape(square(10, 0, 20, 10, RED), nullptr, {});
        r.activateMask();
        r.drawDynamicShape(square(0, 0, 30, 10, GREY), nullptr, {});
        r.popMask();
        r.popMask();
    });
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(15, 5), qRgb(128, 128, 128));
    EXPECT_EQ(img.pixel(25, 5), qRgb(255, 255, 255));
}

// A mask is the area its fills cover: a stroke around the mask shape, half of it outside
// the fill, widens nothing, at every quality.
TEST(RenderMask, OutlinesOfTheMaskShapeAreLeftOut)
{
    for (auto quality : {render::Quality::Low, render::Quality::High}) {
        QImage img = test::renderImage(30, 30, quality, [&](render::QtRenderer& r) {
            ShapeMaker m;
            m.rect(10, 10, 10, 10, 0, m.solid(RED), m.line(160, RED)); // 8 px wide
            r.pushMask();
            r.drawDynamicShape(m.shape, nullptr, {});
            r.activateMask();
            r.drawDynamicShape(square(0, 0, 30, 30, GREY), nullptr, {});
            r.popMask();
        });
        EXPECT_EQ(img.pixel(15, 15), qRgb(128, 128, 128));
        for (auto [x, y] : {std::pair{8, 15}, {21, 15}, {15, 7}, {15, 22}, {7, 7}})
            EXPECT_EQ(img.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y << " quality " << int(quality);
    }
}

TEST(RenderMask, UnbalancedCallsDoNotCrash)
{
    QImage img = test::renderImage(10, 10, render::Quality::Low, [&](render::QtRenderer& r) {
        r.popMask();
        r.popLayer();
        r.activateMask();
        r.pushMask();
        r.drawDynamicShape(square(0, 0, 5, 10, RED), nullptr, {});
        r.activateMask();
        r.drawDynamicShape(square(0, 0, 10, 10, GREY), nullptr, {});
        r.pushLayer(render::BlendMode::Multiply, {});
        // left open: the renderer closes what is open when it ends
    });
    EXPECT_EQ(img.pixel(2, 5), qRgb(128, 128, 128));
    EXPECT_EQ(img.pixel(8, 5), qRgb(255, 255, 255));
}

struct BlendCase {
    render::BlendMode mode;
    QRgb expected; // grey 128 under, colour (200, 100, 50) over
};

TEST(RenderBlend, ModesCombineWithTheBackground)
{
    const BlendCase cases[] = {
        {render::BlendMode::Normal, qRgb(200, 100, 50)},
        {render::BlendMode::Multiply, qRgb(100, 50, 25)},
        {render::BlendMode::Screen, qRgb(228, 178, 153)},
        {render::BlendMode::Lighten, qRgb(200, 128, 128)},
        {render::BlendMode::Darken, qRgb(128, 100, 50)},
        {render::BlendMode::Difference, qRgb(72, 28, 78)},
        {render::BlendMode::Add, qRgb(255, 228, 178)},
        {render::BlendMode::Subtract, qRgb(0, 28, 78)},
        {render::BlendMode::Invert, qRgb(127, 127, 127)},
    };
    for (const auto& c : cases) {
        QImage img = test::renderImage(10, 10, render::Quality::Low, [&](render::QtRenderer& r) {
            r.drawDynamicShape(square(0, 0, 10, 10, GREY), nullptr, {});
            r.pushLayer(c.mode, {});
            r.drawDynamicShape(square(0, 0, 5, 10, swf::Rgba{200, 100, 50, 255}), nullptr, {});
            r.popLayer();
        });
        EXPECT_TRUE(test::near(img.pixel(2, 5), c.expected, 2)) << int(c.mode) << " got " << std::hex << img.pixel(2, 5);
        EXPECT_EQ(img.pixel(8, 5), qRgb(128, 128, 128)) << int(c.mode);
    }
}

// Erase punches through the enclosing layer; with no layer around it leaves no trace.
TEST(RenderBlend, EraseNeedsAnEnclosingLayer)
{
    QImage bare = test::renderImage(10, 10, render::Quality::Low, [&](render::QtRenderer& r) {
        r.drawDynamicShape(square(0, 0, 10, 10, RED), nullptr, {});
        r.pushLayer(render::BlendMode::Erase, {});
        r.drawDynamicShape(square(0, 0, 5, 10, GREY), nullptr, {});
        r.popLayer();
    });
    EXPECT_EQ(bare.pixel(2, 5), qRgb(255, 0, 0));

    QImage layered = test::renderImage(10, 10, render::Quality::Low, [&](render::QtRenderer& r) {
        r.pushLayer(render::BlendMode::Layer, {});
        r.drawDynamicShape(square(0, 0, 10, 10, RED), nullptr, {});
        r.pushLayer(render::BlendMode::Erase, {});
        r.drawDynamicShape(square(0, 0, 5, 10, GREY), nullptr, {});
        r.popLayer();
        r.popLayer();
    });
    EXPECT_EQ(layered.pixel(2, 5), qRgb(255, 255, 255));
    EXPECT_EQ(layered.pixel(8, 5), qRgb(255, 0, 0));
}

TEST(RenderFilters, BlurSpreadsAndKeepsTotalAlpha)
{
    QImage img(21, 21, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setPixel(10, 10, qRgba(255, 255, 255, 255));
    render::blurImage(img, 3, 3, 1);
    EXPECT_NEAR(qAlpha(img.pixel(10, 10)), 255 / 9, 2);
    EXPECT_NEAR(qAlpha(img.pixel(11, 11)), 255 / 9, 2);
    EXPECT_EQ(qAlpha(img.pixel(12, 10)), 0);
}

TEST(RenderFilters, DropShadowFallsBehindAtItsOffset)
{
    swf::Filter shadow;
    shadow.type = swf::FilterType::DropShadow;
    shadow.colors = {swf::Rgba{0, 0, 0, 255}};
    shadow.blurX = shadow.blurY = 1;
    shadow.distance = 4;
    shadow.angle = 0; // to the right
    QImage img = test::renderImage(30, 10, render::Quality::Low, [&](render::QtRenderer& r) {
        r.pushLayer(render::BlendMode::Normal, std::vector<swf::Filter>{shadow});
        r.drawDynamicShape(square(5, 0, 10, 10, RED), nullptr, {});
        r.popLayer();
    });
    EXPECT_EQ(img.pixel(10, 5), qRgb(255, 0, 0)); // object on top
    EXPECT_EQ(img.pixel(17, 5), qRgb(0, 0, 0));   // shadow to its right
    EXPECT_EQ(img.pixel(2, 5), qRgb(255, 255, 255));
}

TEST(RenderFilters, ColorMatrixSwapsChannels)
{
    swf::Filter f;
    f.type = swf::FilterType::ColorMatrix;
    f.matrix = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
    img.setPixel(0, 0, qRgb(10, 20, 30));
    render::applyFilters(img, std::vector<swf::Filter>{f}, 1, img.rect());
    EXPECT_EQ(img.pixel(0, 0), qRgb(30, 20, 10));
}

namespace {

// A library holding one 2 x 2 DefineBitsLossless bitmap (id 1): red, green / blue, white.
std::vector<uint8_t> s_bitmapTag;

std::shared_ptr<engine::MovieLibrary> bitmapLibrary()
{
    std::vector<uint8_t> raw{0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 255, 255};
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(size);
    compress2(z.data(), &size, raw.data(), uLong(raw.size()), 9);
    z.resize(size);
    s_bitmapTag = {1, 0, 5, 2, 0, 2, 0};
    s_bitmapTag.insert(s_bitmapTag.end(), z.begin(), z.begin() + long(size));
    auto lib = std::make_shared<engine::MovieLibrary>();
    lib->define(swf::Tag{uint16_t(swf::TagCode::DefineBitsLossless), s_bitmapTag}, 0, {});
    return lib;
}

QImage drawBitmapFill(swf::FillType type)
{
    auto lib = bitmapLibrary();
    swf::FillStyle f;
    f.type = type;
    f.bitmapId = 1;
    f.bitmapMatrix = swf::Matrix{40, 0, 0, 40, 0, 0}; // one bitmap pixel = 2 x 2 stage pixels
    ShapeMaker m;
    m.rect(0, 0, 10, 10, 0, m.fill(f));
    return test::renderImage(10, 10, render::Quality::Low,
                             [&](render::QtRenderer& r) { r.drawDynamicShape(m.shape, lib.get(), {}); });
}

} // namespace

TEST(RenderBitmapFill, RepeatingTilesAndClippedStretchesEdges)
{
    QImage repeat = drawBitmapFill(swf::FillType::NonSmoothedRepeatingBitmap);
    EXPECT_EQ(repeat.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(repeat.pixel(3, 1), qRgb(0, 255, 0));
    EXPECT_EQ(repeat.pixel(5, 1), qRgb(255, 0, 0)); // the next tile
    EXPECT_EQ(repeat.pixel(7, 7), qRgb(255, 255, 255));

    QImage clipped = drawBitmapFill(swf::FillType::NonSmoothedClippedBitmap);
    EXPECT_EQ(clipped.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(clipped.pixel(8, 1), qRgb(0, 255, 0)); // the right edge pixel, stretched
    EXPECT_EQ(clipped.pixel(1, 8), qRgb(0, 0, 255));
    EXPECT_EQ(clipped.pixel(8, 8), qRgb(255, 255, 255));
}

TEST(RenderBitmapFill, MissingBitmapDrawsNothing)
{
    swf::FillStyle f;
    f.type = swf::FillType::RepeatingBitmap;
    f.bitmapId = 99;
    ShapeMaker m;
    m.rect(0, 0, 10, 10, 0, m.fill(f));
    auto lib = bitmapLibrary();
    QImage img = test::renderImage(10, 10, render::Quality::High,
                                   [&](render::QtRenderer& r) { r.drawDynamicShape(m.shape, lib.get(), {}); });
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));
}

// Drawing-API shapes are cached by serial; a new serial shows the new geometry.
TEST(RenderDynamicShape, NewSerialRebuildsPaths)
{
    swf::Shape a = square(0, 0, 5, 10, RED);
    a.serial = swf::nextShapeSerial();
    swf::Shape b = square(5, 0, 5, 10, RED);
    b.serial = swf::nextShapeSerial();
    QImage first = test::renderImage(10, 10, render::Quality::Low, [&](render::QtRenderer& r) { r.drawDynamicShape(a, nullptr, {}); });
    QImage second = test::renderImage(10, 10, render::Quality::Low, [&](render::QtRenderer& r) { r.drawDynamicShape(b, nullptr, {}); });
    EXPECT_EQ(first.pixel(2, 5), qRgb(255, 0, 0));
    EXPECT_EQ(second.pixel(2, 5), qRgb(255, 255, 255));
    EXPECT_EQ(second.pixel(7, 5), qRgb(255, 0, 0));
}

// Hostile nesting of masks and layers is drawn without an image per level past a limit.
TEST(RenderMask, DeepNestingStaysBounded)
{
    QImage img = test::renderImage(10, 10, render::Quality::Low, [&](render::QtRenderer& r) {
        for (int i = 0; i < 200; ++i) {
            r.pushMask();
            r.drawDynamicShape(square(0, 0, 5, 10, GREY), nullptr, {});
            r.activateMask();
            r.pushLayer(render::BlendMode::Layer, {});
        }
        r.drawDynamicShape(square(0, 0, 10, 10, RED), nullptr, {});
        for (int i = 0; i < 200; ++i) {
            r.popLayer();
            r.popMask();
        }
    });
    EXPECT_EQ(img.pixel(2, 5), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(8, 5), qRgb(255, 255, 255)); // the outer masks still apply
}
