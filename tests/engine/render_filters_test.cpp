// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Bitmap filters pixel by pixel: blur kernel widths, pass counts and rounding, and how shadows
// and glows take their colour and strength.
#include "render/filters.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

using namespace zv;

namespace {

// Premultiplied pixels as stored (QImage::pixel() would unpremultiply them).
QRgb raw(const QImage& img, int x, int y)
{
    return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
}

void setRaw(QImage& img, int x, int y, QRgb p)
{
    reinterpret_cast<QRgb*>(img.scanLine(y))[x] = p;
}

QImage transparent(int width, int height)
{
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A transparent image with one opaque column of colour `c` at x = `column`.
QImage column(int width, int height, int column, QRgb c = qRgba(255, 255, 255, 255))
{
    QImage img = transparent(width, height);
    for (int y = 0; y < height; ++y)
        setRaw(img, column, y, c);
    return img;
}

// Alpha along the middle row, from x0 to x1 inclusive.
std::vector<int> alphaRow(const QImage& img, int x0, int x1)
{
    std::vector<int> out;
    for (int x = x0; x <= x1; ++x)
        out.push_back(qAlpha(raw(img, x, img.height() / 2)));
    return out;
}

swf::Filter glow(swf::Rgba color, double blur, double strength = 1)
{
    swf::Filter f;
    f.type = swf::FilterType::Glow;
    f.colors = {color};
    f.blurX = f.blurY = blur;
    f.strength = strength;
    return f;
}

// A 20x9 image with grey at half alpha over columns 5 to 14.
QImage halfGreyObject()
{
    QImage img = transparent(20, 9);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 5; x < 15; ++x)
            setRaw(img, x, y, qRgba(64, 64, 64, 128));
    return img;
}

// A bevel lit from the left with a red highlight and a blue shadow, one pixel apart and unblurred.
swf::Filter sharpRedBlueBevel(bool inner, bool knockout)
{
    swf::Filter f;
    f.type = swf::FilterType::Bevel;
    f.colors = {{255, 0, 0, 255}, {0, 0, 255, 255}}; // highlight, shadow
    f.blurX = f.blurY = 1;
    f.distance = 1;
    f.angle = 0;
    f.inner = inner;
    f.knockout = knockout;
    return f;
}

} // namespace

TEST(RenderFilters, BlurWeighsPixelsByHowMuchOfThemTheBoxCovers)
{
    struct Case {
        double blur;
        int passes;
        std::vector<int> alpha; // x = 7 .. 13 around the column at x = 10
    };
    const Case cases[] = {
        {1, 1, {0, 0, 0, 255, 0, 0, 0}},         // one pixel wide: nothing moves
        {2, 1, {0, 0, 63, 127, 63, 0, 0}},       // 1/4, 1/2, 1/4, truncated
        {3, 1, {0, 0, 85, 85, 85, 0, 0}},
        {4, 1, {0, 31, 63, 63, 63, 31, 0}},      // half-covered pixels at both ends
        {5, 1, {0, 51, 51, 51, 51, 51, 0}},
        {2, 2, {0, 15, 63, 95, 63, 15, 0}},      // the second pass blurs the first
        {3, 3, {9, 28, 56, 65, 56, 28, 9}},    // truncated after every pass
    };
    for (const Case& c : cases) {
        QImage img = column(21, 9, 10);
        render::blurImage(img, c.blur, 0, c.passes);
        EXPECT_EQ(alphaRow(img, 7, 13), c.alpha) << "blur " << c.blur << " passes " << c.passes;
        EXPECT_EQ(qAlpha(raw(img, 10, 0)), c.alpha[3]) << "a vertical line stays the same down its length";
    }
}

TEST(RenderFilters, BlurKeepsColoursPremultiplied)
{
    QImage img = transparent(9, 9);
    setRaw(img, 4, 4, qRgba(200, 100, 0, 255));
    render::blurImage(img, 2, 2, 1);
    // The centre keeps 1/4 of the pixel, a side 1/8, a corner 1/16.
    EXPECT_EQ(raw(img, 4, 4), qRgba(50, 25, 0, 63));
    EXPECT_EQ(raw(img, 5, 4), qRgba(25, 12, 0, 31));
    EXPECT_EQ(raw(img, 5, 5), qRgba(12, 6, 0, 15));
    EXPECT_EQ(raw(img, 6, 4), 0u);
}

TEST(RenderFilters, GlowTakesItsColourAndStrength)
{
    struct Case {
        swf::Rgba color;
        double strength;
        QRgb besideLine; // one pixel right of the line, after a 2-pixel glow
    };
    const Case cases[] = {
        {{255, 0, 0, 255}, 1, qRgba(63, 0, 0, 63)},
        {{255, 0, 0, 255}, 2, qRgba(126, 0, 0, 126)},
        {{255, 0, 0, 255}, 8, qRgba(255, 0, 0, 255)}, // strength saturates at opaque
        {{0, 0, 255, 128}, 1, qRgba(0, 0, 32, 32)},    // the colour's own alpha scales the glow, rounded
    };
    for (const Case& c : cases) {
        QImage img = column(21, 9, 10, qRgba(0, 0, 0, 255));
        const std::vector<swf::Filter> filters{glow(c.color, 2, c.strength)};
        render::applyFilters(img, filters, 1, img.rect());
        EXPECT_EQ(raw(img, 11, 4), c.besideLine) << "strength " << c.strength;
        EXPECT_EQ(raw(img, 10, 4), qRgba(0, 0, 0, 255)) << "the object stays on top";
        EXPECT_EQ(raw(img, 12, 4), 0u);
    }
}

TEST(RenderFilters, ShadowMovesByWholePixelsAndScalesWithTheStage)
{
    swf::Filter shadow = glow({0, 0, 0, 255}, 1);
    shadow.type = swf::FilterType::DropShadow;
    shadow.angle = 3.14159265358979 / 2; // straight down
    shadow.distance = 2;
    QImage img = transparent(9, 20);
    setRaw(img, 4, 4, qRgba(255, 255, 255, 255));
    render::applyFilters(img, std::vector<swf::Filter>{shadow}, 2, img.rect());
    EXPECT_EQ(raw(img, 4, 4), qRgba(255, 255, 255, 255));
    // 2 pixels down at stage scale 2 is 4, and the 1-pixel blur is 2 pixels wide there.
    EXPECT_EQ(raw(img, 4, 8), qRgba(0, 0, 0, 63));
    EXPECT_EQ(raw(img, 4, 7), qRgba(0, 0, 0, 31));
    EXPECT_EQ(raw(img, 3, 8), qRgba(0, 0, 0, 31));
    EXPECT_EQ(raw(img, 4, 6), 0u);
    EXPECT_EQ(raw(img, 4, 10), 0u);
}

TEST(RenderFilters, InnerGlowGrowsInwardsAndBlendsRounded)
{
    struct Case {
        bool knockout;
        QRgb edge; // the first pixel inside the object
    };
    // A 2-pixel blur of the object's edge leaves 191.25 of 255 at its first pixel: the glow there
    // is 64, and red at 64 over grey 204 is 64 + 152.8 in red and 152.8 in green and blue.
    const Case cases[] = {
        {false, qRgba(217, 153, 153, 255)},
        {true, qRgba(64, 0, 0, 64)}, // the glow alone
    };
    for (const Case& c : cases) {
        QImage img = transparent(20, 9);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 5; x < 15; ++x)
                setRaw(img, x, y, qRgba(204, 204, 204, 255));
        swf::Filter f = glow({255, 0, 0, 255}, 2);
        f.inner = true;
        f.knockout = c.knockout;
        render::applyFilters(img, std::vector<swf::Filter>{f}, 1, img.rect());
        EXPECT_EQ(raw(img, 5, 4), c.edge) << "knockout " << c.knockout;
        EXPECT_EQ(raw(img, 4, 4), 0u) << "nothing outside";
        EXPECT_EQ(qRed(raw(img, 7, 4)), c.knockout ? 0 : 204) << "nor deep inside";
    }
}

TEST(RenderFilters, OuterBevelLiesBehindAHalfTransparentObject)
{
    struct Case {
        bool knockout;
        QRgb inside;  // the object's first pixel, where the highlight lies behind it
        QRgb outside; // the pixel left of the object: the highlight alone
    };
    // Grey at half alpha over a red highlight of 128: the object lets 127/255 of it through,
    // once. Knocked out, only the part the object does not cover is left.
    const Case cases[] = {
        {false, qRgba(128, 64, 64, 192), qRgba(128, 0, 0, 128)},
        {true, qRgba(64, 0, 0, 64), qRgba(128, 0, 0, 128)},
    };
    for (const Case& c : cases) {
        QImage img = halfGreyObject();
        const swf::Filter f = sharpRedBlueBevel(false, c.knockout);
        render::applyFilters(img, std::vector<swf::Filter>{f}, 1, img.rect());
        EXPECT_EQ(raw(img, 5, 4), c.inside) << "knockout " << c.knockout;
        EXPECT_EQ(raw(img, 4, 4), c.outside) << "knockout " << c.knockout;
        EXPECT_EQ(raw(img, 15, 4), qRgba(0, 0, 128, 128)) << "the shadow on the far side";
    }
}

TEST(RenderFilters, InnerBevelIsLaidAtopAHalfTransparentObject)
{
    struct Case {
        bool knockout;
        QRgb litEdge, darkEdge; // the object's first and last pixel
    };
    // Atop: the effect where the object is (red 128 at half alpha is 64) plus the object where
    // the effect is not (grey 64 at 127/255 is 32), and the object's own alpha stays.
    const Case cases[] = {
        {false, qRgba(96, 32, 32, 128), qRgba(32, 32, 96, 128)},
        {true, qRgba(64, 0, 0, 64), qRgba(0, 0, 64, 64)}, // the bevel alone, cut to the object
    };
    for (const Case& c : cases) {
        QImage img = halfGreyObject();
        const swf::Filter f = sharpRedBlueBevel(true, c.knockout);
        render::applyFilters(img, std::vector<swf::Filter>{f}, 1, img.rect());
        EXPECT_EQ(raw(img, 5, 4), c.litEdge) << "knockout " << c.knockout;
        EXPECT_EQ(raw(img, 14, 4), c.darkEdge) << "knockout " << c.knockout;
        EXPECT_EQ(raw(img, 4, 4), 0u) << "nothing outside";
        EXPECT_EQ(raw(img, 9, 4), c.knockout ? 0u : qRgba(64, 64, 64, 128)) << "nor where the alpha is flat";
    }
}
