// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render_test_util.h"

#include "render/qt_styles.h"

#include <gtest/gtest.h>

using namespace zv;
using zv::test::ShapeMaker;

namespace {

// A fill mapping the 32768-twip gradient square onto a 100 x 100 px square at the origin.
swf::FillStyle gradient(swf::FillType type, std::vector<swf::GradientStop> stops,
                        swf::SpreadMode spread = swf::SpreadMode::Pad)
{
    swf::FillStyle f;
    f.type = type;
    const double s = 2000.0 / 32768.0;
    f.gradient.matrix = swf::Matrix{s, 0, 0, s, 1000, 1000};
    f.gradient.stops = std::move(stops);
    f.gradient.spread = spread;
    return f;
}

QImage drawSquare(const swf::FillStyle& f, QColor background = Qt::white)
{
    ShapeMaker m;
    m.rect(0, 0, 100, 100, 0, m.fill(f));
    return test::renderShape(m.shape, 100, 100, render::Quality::High, background);
}

const swf::Rgba RED{255, 0, 0, 255};
const swf::Rgba BLUE{0, 0, 255, 255};

} // namespace

TEST(RenderGradient, LinearRunsAcrossTheGradientSquare)
{
    QImage img = drawSquare(gradient(swf::FillType::LinearGradient, {{0, RED}, {255, BLUE}}));
    EXPECT_TRUE(test::near(img.pixel(0, 50), qRgb(255, 0, 0), 6));
    EXPECT_TRUE(test::near(img.pixel(99, 50), qRgb(0, 0, 255), 6));
    EXPECT_TRUE(test::near(img.pixel(50, 10), qRgb(127, 0, 128), 6));
    EXPECT_EQ(img.pixel(50, 10), img.pixel(50, 90)); // no vertical change
}

TEST(RenderGradient, RadialCentreAndPaddedCorners)
{
    QImage img = drawSquare(gradient(swf::FillType::RadialGradient, {{0, RED}, {255, BLUE}}));
    EXPECT_TRUE(test::near(img.pixel(50, 50), qRgb(255, 0, 0), 8));
    EXPECT_TRUE(test::near(img.pixel(1, 1), qRgb(0, 0, 255), 2));   // past the radius: padded
    EXPECT_TRUE(test::near(img.pixel(75, 50), qRgb(127, 0, 128), 8)); // half the radius
}

TEST(RenderGradient, RepeatAndReflectSpread)
{
    // A linear gradient squeezed into the middle half, so spread modes fill both quarters.
    auto f = gradient(swf::FillType::LinearGradient, {{0, RED}, {255, BLUE}}, swf::SpreadMode::Repeat);
    f.gradient.matrix.a /= 2;
    QImage repeat = drawSquare(f);
    EXPECT_TRUE(test::near(repeat.pixel(26, 50), qRgb(255, 0, 0), 20));
    EXPECT_TRUE(test::near(repeat.pixel(80, 50), qRgb(255, 0, 0), 40)); // started again at 75
    f.gradient.spread = swf::SpreadMode::Reflect;
    QImage reflect = drawSquare(f);
    EXPECT_TRUE(test::near(reflect.pixel(80, 50), qRgb(0, 0, 255), 40)); // mirrored at 75
}

// Equal ratios make a hard edge; several stops at 255 keep the first for the padding.
TEST(RenderGradient, EqualRatiosMakeHardEdges)
{
    const swf::Rgba green{0, 255, 0, 255};
    QImage img = drawSquare(gradient(swf::FillType::LinearGradient, {{0, RED}, {128, RED}, {128, BLUE}, {255, BLUE}, {255, green}}));
    EXPECT_TRUE(test::near(img.pixel(48, 50), qRgb(255, 0, 0), 8));
    EXPECT_TRUE(test::near(img.pixel(52, 50), qRgb(0, 0, 255), 8));
    EXPECT_TRUE(test::near(img.pixel(99, 50), qRgb(0, 0, 255), 8));
}

// Stops blend their straight colours: halfway from transparent black to opaque white is
// half-transparent mid grey, not half-transparent white.
TEST(RenderGradient, StopsBlendStraightColours)
{
    QImage img = drawSquare(gradient(swf::FillType::LinearGradient, {{0, {0, 0, 0, 0}}, {255, {255, 255, 255, 255}}}),
                            Qt::transparent);
    const QRgb mid = img.pixel(50, 50);
    EXPECT_NEAR(qAlpha(mid), 128, 6);
    EXPECT_NEAR(qRed(mid), 64, 6); // premultiplied 128 * 128 / 255
}

TEST(RenderGradient, LinearRgbInterpolationIsLighterInTheMiddle)
{
    swf::Gradient g;
    g.stops = {{0, {0, 0, 0, 255}}, {255, {255, 255, 255, 255}}};
    g.interpolation = swf::InterpolationMode::LinearRgb;
    QGradientStops stops = render::gradientStops(g, {});
    ASSERT_GT(stops.size(), 2);
    QColor mid;
    for (const auto& s : stops)
        if (std::abs(s.first - 0.5) < 0.04)
            mid = s.second;
    ASSERT_TRUE(mid.isValid());
    EXPECT_GT(mid.red(), 170); // linear light 0.5 is about 188 in sRGB
}

// Linear-RGB stops are held as 8-bit linear values: dark channels come back coarse (20 and
// 14 both turn into linear 1, shown as 13), bright ones keep their value.
TEST(RenderGradient, LinearRgbStopsKeepEightBitLinearPrecision)
{
    swf::Gradient g;
    g.stops = {{0, {14, 20, 255, 255}}, {255, {255, 19, 128, 255}}};
    g.interpolation = swf::InterpolationMode::LinearRgb;
    const QGradientStops stops = render::gradientStops(g, {});
    ASSERT_FALSE(stops.isEmpty());
    EXPECT_EQ(stops.front().second, QColor(13, 13, 255));
    EXPECT_EQ(stops.back().second, QColor(255, 13, 128));
    g.interpolation = swf::InterpolationMode::Rgb;
    EXPECT_EQ(render::gradientStops(g, {}).front().second, QColor(14, 20, 255));
}

TEST(RenderGradient, ColourTransformAppliesToStops)
{
    swf::Gradient g;
    g.stops = {{0, RED}, {255, BLUE}};
    swf::ColorTransform cx;
    cx.rMult = 0;
    cx.gAdd = 100;
    QGradientStops stops = render::gradientStops(g, cx);
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops[0].second, QColor(0, 100, 0));
    EXPECT_EQ(stops[1].second, QColor(0, 100, 255));
}

TEST(RenderGradient, FocalPointMovesTheCentre)
{
    auto f = gradient(swf::FillType::FocalGradient, {{0, RED}, {255, BLUE}});
    f.gradient.focalPoint = 0.75;
    QImage img = drawSquare(f);
    // The focal point sits at 3/4 of the radius to the right: red there, not in the middle.
    EXPECT_TRUE(test::near(img.pixel(87, 50), qRgb(255, 0, 0), 40));
    EXPECT_GT(qBlue(img.pixel(50, 50)), 60);
}

namespace {

// The colour Qt's stops give at position t (stops sorted, linear between neighbours).
QColor colourAt(const QGradientStops& stops, double t)
{
    if (t <= stops.front().first)
        return stops.front().second;
    for (int i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const auto& [p0, c0] = stops[i - 1];
            const auto& [p1, c1] = stops[i];
            const double f = p1 > p0 ? (t - p0) / (p1 - p0) : 1.0;
            auto mix = [f](int a, int b) { return int(std::lround(a + (b - a) * f)); };
            return QColor(mix(c0.red(), c1.red()), mix(c0.green(), c1.green()), mix(c0.blue(), c1.blue()),
                          mix(c0.alpha(), c1.alpha()));
        }
    }
    return stops.back().second;
}

} // namespace

// Stops that share a ratio each take one ramp entry of their own, in order, as hard-edged
// bands; only the last stop continues into the next segment.
TEST(RenderGradient, EqualRatiosTakeOneEntryEach)
{
    const swf::Rgba green{0, 255, 0, 255}, black{0, 0, 0, 255}, white{255, 255, 255, 255};
    swf::Gradient g;
    g.stops = {{0, RED}, {100, green}, {100, BLUE}, {100, black}, {255, white}};
    for (auto mode : {swf::InterpolationMode::Rgb, swf::InterpolationMode::LinearRgb}) {
        g.interpolation = mode;
        const QGradientStops stops = render::gradientStops(g, {});
        struct Case {
            double entry;
            QColor expect;
        };
        const Case cases[] = {{99.9, QColor(0, 255, 0)},   {100.5, QColor(0, 255, 0)}, {101.05, QColor(0, 0, 255)},
                              {101.95, QColor(0, 0, 255)}, {102.01, QColor(0, 0, 0)},   {255.0, QColor(255, 255, 255)}};
        for (const auto& c : cases) {
            const QColor got = colourAt(stops, c.entry / 255.0);
            EXPECT_TRUE(std::abs(got.red() - c.expect.red()) <= 3 && std::abs(got.green() - c.expect.green()) <= 3 &&
                        std::abs(got.blue() - c.expect.blue()) <= 3)
                << "entry " << c.entry << " mode " << int(mode) << ": " << got.name().toStdString();
        }
    }
}

// --- Flash's own gradient colours (drawn without anti-aliasing) ---

#include "render/gradient.h"

namespace {

struct Argb {
    int a, r, g, b;
};

Argb split(uint32_t p) { return {int(p >> 24), int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)}; }

} // namespace

// Every 1/256 of the way is one ramp entry; past the ends the spread mode decides which.
TEST(RenderGradient, RampIndexSpreadsPastTheEnds)
{
    struct Case {
        long step;
        swf::SpreadMode spread;
        int index;
    };
    using S = swf::SpreadMode;
    const Case cases[] = {
        {-5, S::Pad, 0},       {0, S::Pad, 0},          {255, S::Pad, 255},      {300, S::Pad, 255},
        {256, S::Repeat, 0},   {511, S::Repeat, 255},   {-1, S::Repeat, 255},    {-256, S::Repeat, 0},
        {256, S::Reflect, 255}, {257, S::Reflect, 254}, {511, S::Reflect, 0},    {512, S::Reflect, 0},
        {-1, S::Reflect, 0},   {-2, S::Reflect, 1},     {-257, S::Reflect, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render::rampIndex(c.step, c.spread), c.index) << "step " << c.step << " spread " << int(c.spread);
}

TEST(RenderGradient, PositionInTheGradientSquare)
{
    struct Case {
        swf::FillType type;
        double focal, x, y, position;
    };
    using T = swf::FillType;
    const Case cases[] = {
        {T::LinearGradient, 0, -16384, 999, 0.0},
        {T::LinearGradient, 0, 0, 0, 0.5},
        {T::LinearGradient, 0, 16384, -5, 1.0},
        {T::LinearGradient, 0, 32768, 0, 1.5},
        {T::RadialGradient, 0, 0, 0, 0.0},
        {T::RadialGradient, 0, 0, -8192, 0.5},
        {T::RadialGradient, 0, 9830.4, 13107.2, 1.0},
        // From the focal point (position 0) to the circle's edge along each ray.
        {T::FocalGradient, 0.5, 8192, 0, 0.0},
        {T::FocalGradient, 0.5, 12288, 0, 0.5},  // halfway to the near edge
        {T::FocalGradient, 0.5, -4096, 0, 0.5},  // halfway to the far edge
        {T::FocalGradient, 0.5, -16384, 0, 1.0},
        {T::FocalGradient, 0.5, 8192, 16384 * 0.8660254, 1.0}, // straight up to the edge
        {T::FocalGradient, 0.5, -49152, 0, 7.0 / 3}, // 3.5 from the focal point, 1.5 to the edge
    };
    for (const auto& c : cases)
        EXPECT_NEAR(render::gradientPosition(c.type, c.focal, c.x, c.y), c.position, 1e-6)
            << "type " << int(c.type) << " at " << c.x << "," << c.y;
    // A focal point on the edge leaves the half-plane behind it unreached.
    EXPECT_TRUE(std::isinf(render::gradientPosition(T::FocalGradient, 1.0, 20000, 0)));
}

// RGB ramps truncate the blend of their stops and are looked up without blending entries.
TEST(RenderGradient, RgbRampTruncatesAndPicksWholeEntries)
{
    swf::Gradient g;
    g.stops = {{0, {255, 20, 25, 255}}, {255, {14, 20, 255, 255}}};
    const render::GradientShader shader(g, {});
    struct Case {
        double position;
        Argb expect;
    };
    const Case cases[] = {
        {0.0, {255, 255, 20, 25}},
        {1.0 / 256 - 1e-9, {255, 255, 20, 25}},   // still entry 0
        {1.0 / 256, {255, 254, 20, 25}},          // entry 1: 255 - 241/255 = 254.05 and 25 + 230/255 = 25.9, truncated
        {100.0 / 256, {255, 160, 20, 115}},       // 255 - 241 * 100/255 = 160.5, 25 + 230 * 100/255 = 115.2
        {0.9999, {255, 14, 20, 255}},
        {-3.0, {255, 255, 20, 25}},
        {7.0, {255, 14, 20, 255}},
    };
    for (const auto& c : cases) {
        const Argb got = split(shader.colourAt(c.position));
        EXPECT_TRUE(got.a == c.expect.a && got.r == c.expect.r && got.g == c.expect.g && got.b == c.expect.b)
            << "position " << c.position << ": " << got.a << " " << got.r << " " << got.g << " " << got.b;
    }
}

// Linear-RGB ramps blend 8-bit linear values between neighbouring entries; translucent parts
// come back scaled by the linear value of their alpha over the alpha (darker than the stop).
TEST(RenderGradient, LinearRgbBlendsEntriesAndDarkensTranslucentColours)
{
    swf::Gradient g;
    g.interpolation = swf::InterpolationMode::LinearRgb;
    g.stops = {{50, {255, 0, 0, 255}}, {50, {0, 0, 255, 255}}}; // the second stop moves to entry 51
    const render::GradientShader hard(g, {});
    // Entry 50 is red, entry 51 blue; their colours sit in the middle of their steps, and the
    // blend between is linear light.
    EXPECT_EQ(split(hard.colourAt(50.5 / 256)).r, 255);
    EXPECT_EQ(split(hard.colourAt(51.5 / 256)).b, 255);
    const Argb mid = split(hard.colourAt(51.0 / 256));
    EXPECT_NEAR(mid.r, 188, 1); // half of linear 255 shows as sRGB 188
    EXPECT_NEAR(mid.b, 188, 1);
    // Reflected, the blend runs through the mirrored entries: 461 steps in is entry 50's middle.
    g.spread = swf::SpreadMode::Reflect;
    const render::GradientShader reflected(g, {});
    EXPECT_EQ(reflected.colourAt(461.5 / 256), hard.colourAt(50.5 / 256));
    EXPECT_EQ(reflected.colourAt(461.0 / 256), hard.colourAt(51.0 / 256));
    EXPECT_EQ(split(reflected.colourAt(460.5 / 256)).b, 255);

    // A repeat starts afresh: no blend from the last entry into the first.
    g.spread = swf::SpreadMode::Repeat;
    g.stops = {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}};
    const render::GradientShader repeat(g, {});
    EXPECT_EQ(split(repeat.colourAt(-0.2 / 256)).r, 0);
    EXPECT_EQ(split(repeat.colourAt(0.2 / 256)).b, 0);

    // Stop blue at alpha 80%: linear 0.8 / 0.8 scales the blue, shown as 226 at alpha 204.
    g.spread = swf::SpreadMode::Pad;
    g.stops = {{0, {0, 0, 255, 204}}, {255, {0, 0, 255, 204}}};
    const Argb translucent = split(render::GradientShader(g, {}).entry(0));
    EXPECT_EQ(translucent.a, 204);
    EXPECT_NEAR(translucent.b, 226 * 204 / 255, 1); // premultiplied
}

TEST(RenderGradient, ColourTransformAppliesToRampEntries)
{
    swf::Gradient g;
    g.stops = {{0, RED}, {255, BLUE}};
    swf::ColorTransform cx;
    cx.rMult = 0;
    cx.gAdd = 100;
    const render::GradientShader shader(g, cx);
    EXPECT_EQ(shader.entry(0), 0xFF006400u);
    EXPECT_EQ(shader.entry(255), 0xFF0064FFu);
}

// Without anti-aliasing each pixel shows the entry under its centre: a linear gradient across
// 256 px shows one entry per pixel column, exactly.
TEST(RenderGradient, LowQualityPixelsTakeTheEntryAtTheirCentre)
{
    swf::FillStyle f;
    f.type = swf::FillType::LinearGradient;
    const double s = 256.0 * 20 / 32768.0;
    f.gradient.matrix = swf::Matrix{s, 0, 0, s, 128 * 20, 0};
    f.gradient.stops = {{0, {0, 0, 0, 255}}, {255, {255, 255, 255, 255}}};
    ShapeMaker m;
    m.rect(0, 0, 256, 4, 0, m.fill(f));
    const QImage img = test::renderShape(m.shape, 256, 4, render::Quality::Low);
    for (int x : {0, 1, 77, 128, 254, 255})
        EXPECT_EQ(qRed(img.pixel(x, 2)), x) << "column " << x;
    EXPECT_EQ(img.pixel(10, 0), img.pixel(10, 3));
}

namespace {

// Draws a shape covering `w` x `h` px with `f`: at low quality, anti-aliased at high quality,
// or in one pass of the high-quality multisampled frame (no anti-aliasing, the geometry
// shifted by a fraction of a pixel).
enum class Pass { Low, High, HighSample };

QImage drawFill(const swf::FillStyle& f, int w, int h, Pass pass)
{
    ShapeMaker m;
    m.rect(0, 0, w, h, 0, m.fill(f));
    if (pass != Pass::HighSample)
        return test::renderShape(m.shape, w, h, pass == Pass::Low ? render::Quality::Low : render::Quality::High);
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    {
        render::QtRenderer r(p, QTransform(), render::Quality::High, true);
        r.setSampleShift(0.5 - 0.375, 0.5 - 0.875);
        r.drawDynamicShape(m.shape, nullptr, {});
    }
    p.end();
    return img;
}

// A black-to-white gradient (ramp entry i is grey i) whose square is `size` px wide, centred
// at (cx, cy) px.
swf::FillStyle greyRamp(swf::FillType type, double size, double cx, double cy,
                        swf::SpreadMode spread = swf::SpreadMode::Pad)
{
    swf::FillStyle f;
    f.type = type;
    const double s = size * 20 / 32768.0;
    f.gradient.matrix = swf::Matrix{s, 0, 0, s, cx * 20, cy * 20};
    f.gradient.stops = {{0, {0, 0, 0, 255}}, {255, {255, 255, 255, 255}}};
    f.gradient.spread = spread;
    return f;
}

} // namespace

// With anti-aliasing Flash colours a gradient pixel by the ramp entry under the pixel's
// top-left corner, in every pass of the multisampled frame alike; without, by the entry under
// its centre. A linear gradient 128 px wide from x = 0 moves two entries per pixel; a radial
// one of radius 64 px centred at (64, 64) moves four entries per pixel of distance.
TEST(RenderGradient, AntialiasedPixelsTakeTheEntryAtTheirCorner)
{
    using T = swf::FillType;
    struct Case {
        T type;
        int x, y;
        int high, low;
    };
    const Case cases[] = {
        {T::LinearGradient, 0, 5, 0, 1},       {T::LinearGradient, 1, 5, 2, 3},
        {T::LinearGradient, 37, 60, 74, 75},   {T::LinearGradient, 64, 5, 128, 129},
        {T::LinearGradient, 127, 5, 254, 255},
        {T::RadialGradient, 64, 64, 0, 2},     // 0 and 0.71 px from the centre
        {T::RadialGradient, 67, 68, 20, 22},   // 5 px and 5.70 px
        {T::RadialGradient, 64, 24, 160, 158}, // 40 px and 39.50 px
        {T::RadialGradient, 20, 64, 176, 174}, // 44 px and 43.50 px
    };
    for (const Pass pass : {Pass::High, Pass::HighSample, Pass::Low}) {
        const QImage linear = drawFill(greyRamp(T::LinearGradient, 128, 64, 0), 128, 128, pass);
        const QImage radial = drawFill(greyRamp(T::RadialGradient, 128, 64, 64), 128, 128, pass);
        for (const auto& c : cases) {
            const QRgb got = (c.type == T::LinearGradient ? linear : radial).pixel(c.x, c.y);
            const int want = pass == Pass::Low ? c.low : c.high;
            EXPECT_EQ(got, qRgb(want, want, want))
                << "type " << int(c.type) << " pixel " << c.x << "," << c.y << " pass " << int(pass) << ": red "
                << qRed(got);
        }
    }
}

// Anti-aliased, a repeating or reflected radial gradient sits at 255/256 of its device
// position: one centred at (128, 64) px is centred at (127.5, 63.75).
TEST(RenderGradient, AntialiasedRepeatingRadialsSitAtNearlyTheirPosition)
{
    using S = swf::SpreadMode;
    struct Case {
        S spread;
        Pass pass;
        int x, y;
        int entry;
    };
    const Case cases[] = {
        {S::Pad, Pass::High, 128, 64, 0},         // the centre's corner
        {S::Repeat, Pass::High, 128, 64, 4},      // 0.56 px from the moved centre
        {S::Reflect, Pass::HighSample, 128, 64, 4},
        {S::Repeat, Pass::High, 127, 63, 7},      // 0.90 px (unmoved it would be 1.41 px)
        {S::Repeat, Pass::High, 159, 64, 252},    // 31.5 px, just before the repeat
        {S::Repeat, Pass::High, 160, 64, 4},      // 32.5 px: the repeat has begun
        {S::Reflect, Pass::High, 160, 64, 251},   // reflected back from the end
        {S::Pad, Pass::High, 159, 64, 248},       // 31 px unmoved
        {S::Repeat, Pass::Low, 128, 64, 5},       // without anti-aliasing nothing moves
    };
    for (const auto& c : cases) {
        const QImage img = drawFill(greyRamp(swf::FillType::RadialGradient, 64, 128, 64, c.spread), 192, 128, c.pass);
        EXPECT_EQ(qRed(img.pixel(c.x, c.y)), c.entry)
            << "spread " << int(c.spread) << " pass " << int(c.pass) << " pixel " << c.x << "," << c.y;
    }
}

// Anti-aliased, a linear gradient's entry is stepped along each row in 16.16 fixed point with
// the step rounded down: 256/90 entries per pixel fall short of entry 128 after 45 steps, while
// whole steps (two entries per pixel) and the rows' own starts stay exact.
TEST(RenderGradient, AntialiasedLinearEntriesStepAlongTheRow)
{
    struct Case {
        double size;    // px the gradient square spans
        bool vertical;  // runs down the rows instead of along them
        int at;         // pixel column (or row) from the gradient's start
        int entry;
    };
    const Case cases[] = {
        {90, false, 0, 0},   {90, false, 4, 11},   {90, false, 45, 127}, // exactly 128 unstepped
        {90, false, 86, 244}, {90, true, 45, 128}, {90, true, 4, 11},
        {128, false, 64, 128}, {128, false, 37, 74},
    };
    for (const auto& c : cases) {
        swf::FillStyle f = greyRamp(swf::FillType::LinearGradient, c.size, c.size / 2, 0);
        if (c.vertical)
            f.gradient.matrix = swf::Matrix{0, f.gradient.matrix.a, -f.gradient.matrix.a, 0, 0, c.size / 2 * 20};
        const QImage img = drawFill(f, 128, 128, Pass::High);
        const QRgb got = c.vertical ? img.pixel(100, c.at) : img.pixel(c.at, 100);
        EXPECT_EQ(qRed(got), c.entry) << "size " << c.size << (c.vertical ? " row " : " column ") << c.at;
    }
}

// Anti-aliased, Flash premultiplies a translucent ramp entry by (alpha + 1) / 256 and
// truncates; without anti-aliasing it rounds colour * alpha / 255.
TEST(RenderGradient, AntialiasedRampTruncatesThePremultipliedColour)
{
    struct Case {
        swf::Rgba stop;
        bool antialiased;
        Argb expect;
    };
    const Case cases[] = {
        {{125, 130, 4, 189}, true, {189, 92, 96, 2}}, // 125 * 190 / 256 = 92.8, 130 * 190 / 256 = 96.5
        {{125, 130, 4, 189}, false, {189, 93, 96, 3}}, // 125 * 189 / 255 = 92.6 rounds up
        {{187, 187, 0, 128}, true, {128, 94, 94, 0}}, // 187 * 129 / 256 = 94.2 (not 187 * 128 / 255 = 93.9)
        {{187, 187, 0, 128}, false, {128, 94, 94, 0}},
    };
    for (const auto& c : cases) {
        swf::Gradient g;
        g.stops = {{0, c.stop}, {255, c.stop}};
        const Argb got = split(render::GradientShader(g, {}, c.antialiased).entry(7));
        EXPECT_TRUE(got.a == c.expect.a && got.r == c.expect.r && got.g == c.expect.g && got.b == c.expect.b)
            << "alpha " << int(c.stop.a) << " antialiased " << c.antialiased << ": " << got.a << " " << got.r << " " << got.g << " " << got.b;
    }
}

// Anti-aliased, a focal point at (or past) the edge is held at 0.98 of the radius: the centre
// of the circle lies 0.98 / 1.98 of the way from it to the far edge, entry 126 rather than 128.
TEST(RenderGradient, AntialiasedFocalPointStaysInsideTheCircle)
{
    for (const double focal : {1.0, 0.98}) {
        swf::FillStyle f = greyRamp(swf::FillType::FocalGradient, 128, 64, 64);
        f.gradient.focalPoint = focal;
        const QImage img = drawFill(f, 128, 128, Pass::High);
        EXPECT_EQ(qRed(img.pixel(64, 64)), 126) << "focal point " << focal;
    }
}

// Gradient coordinates are stepped along each row in 16.16 fixed point (128ths of the
// gradient square), the step rounded down. In a radial gradient 60 px across, the pixel centre
// 15 px right of the centre lies exactly on entry 128 but is reached a little short of it along
// the row; 15 px left, or down a column, the stepped coordinates stay on or past it.
TEST(RenderGradient, RadialCoordinatesStepAlongTheRow)
{
    struct Case {
        int x, y;
        int entry;
    };
    const Case cases[] = {
        {45, 30, 127}, // 15 px right of the centre
        {15, 30, 128}, // 15 px left
        {30, 45, 128}, // 15 px below
        {30, 30, 0},   // the centre
    };
    const QImage img = drawFill(greyRamp(swf::FillType::RadialGradient, 60, 30.5, 30.5), 64, 64, Pass::Low);
    for (const auto& c : cases)
        EXPECT_EQ(qRed(img.pixel(c.x, c.y)), c.entry) << "pixel " << c.x << "," << c.y;
}
