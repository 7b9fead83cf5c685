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
