// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// MovieClip.beginGradientFill / lineGradientStyle arguments as they show on the stage.
#include "player.h"
#include "render/gradient.h"
#include "render/qt_render.h"
#include "swf_builder.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace zv;

namespace {

using Bytes = std::vector<uint8_t>;

// An ActionScript expression as the action bytes that leave its value on the stack.
struct Expr {
    Bytes code;
};

Bytes push(uint8_t type, const Bytes& data)
{
    Bytes b = {0x96, uint8_t(data.size() + 1), uint8_t((data.size() + 1) >> 8), type};
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Expr S(const std::string& s)
{
    Bytes d(s.begin(), s.end());
    d.push_back(0);
    return {push(0, d)};
}

Expr I(int32_t v)
{
    const auto u = uint32_t(v);
    return {push(7, {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)})};
}

Expr Arr(const std::vector<Expr>& items)
{
    Expr e;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        e.code.insert(e.code.end(), it->code.begin(), it->code.end());
    const Bytes n = I(int32_t(items.size())).code;
    e.code.insert(e.code.end(), n.begin(), n.end());
    e.code.push_back(0x42); // InitArray
    return e;
}

Expr Obj(const std::vector<std::pair<std::string, Expr>>& members)
{
    Expr e;
    for (const auto& [k, v] : members) {
        const Bytes key = S(k).code;
        e.code.insert(e.code.end(), key.begin(), key.end());
        e.code.insert(e.code.end(), v.code.begin(), v.code.end());
    }
    const Bytes n = I(int32_t(members.size())).code;
    e.code.insert(e.code.end(), n.begin(), n.end());
    e.code.push_back(0x43); // InitObject
    return e;
}

// object.method(args...), result dropped.
Bytes call(const std::string& object, const std::string& method, const std::vector<Expr>& args)
{
    Bytes b;
    auto add = [&b](const Bytes& x) { b.insert(b.end(), x.begin(), x.end()); };
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        add(it->code);
    add(I(int32_t(args.size())).code);
    add(S(object).code);
    b.push_back(0x1C); // GetVariable
    add(S(method).code);
    b.push_back(0x52); // CallMethod
    b.push_back(0x17); // Pop
    return b;
}

// Runs the script on a 100 x 100 stage with a clip "c" to draw in, and renders it at low quality.
QImage stageAfter(const std::vector<Bytes>& script)
{
    Bytes actions = call("_root", "createEmptyMovieClip", {S("c"), I(1)});
    for (const auto& s : script)
        actions.insert(actions.end(), s.begin(), s.end());
    test::SwfBuilder movie(8);
    movie.doAction(actions).showFrame();
    engine::Player player(nullptr, {});
    std::string error;
    EXPECT_TRUE(player.load(movie.build(), "gradient.swf", &error)) << error;
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    render::RenderOptions options;
    options.quality = engine::Quality::Low;
    render::render(player, painter, QTransform(), options);
    return image;
}

std::vector<Bytes> square(int x0, int y0, int x1, int y1)
{
    return {call("c", "moveTo", {I(x0), I(y0)}), call("c", "lineTo", {I(x1), I(y0)}), call("c", "lineTo", {I(x1), I(y1)}),
            call("c", "lineTo", {I(x0), I(y1)}), call("c", "lineTo", {I(x0), I(y0)})};
}

Expr box() { return Obj({{"matrixType", S("box")}, {"x", I(0)}, {"y", I(0)}, {"w", I(100)}, {"h", I(100)}, {"r", I(0)}}); }
Expr redToBlue() { return Arr({I(0xFF0000), I(0x0000FF)}); }
Expr opaque() { return Arr({I(100), I(100)}); }
Expr fullRange() { return Arr({I(0), I(255)}); }

} // namespace

// focalPointRatio keeps the 8.8 fixed-point precision of a FOCALGRADIENT (truncated) and stays
// within -1..1 (a focal point on the edge included): every pixel shows the colour of that focal point at its centre.
TEST(DrawingGradient, FocalPointRatioIsEightEightFixedPoint)
{
    struct Case {
        const char* ratio;
        double stored;
    };
    auto draw = [](const char* ratio) {
        std::vector<Bytes> script = {call("c", "beginGradientFill", {S("radial"), redToBlue(), opaque(), fullRange(), box(),
                                                                     S("repeat"), S("RGB"), S(ratio)})};
        for (auto& s : square(0, 0, 100, 100))
            script.push_back(s);
        script.push_back(call("c", "endFill", {}));
        return stageAfter(script);
    };
    const Case cases[] = {{"0.8", 204 / 256.0}, {"-0.5", -0.5}, {"0.9", 230 / 256.0}, {"-0.33", -84 / 256.0}};
    for (const auto& c : cases) {
        const QImage img = draw(c.ratio);
        swf::Gradient g;
        g.stops = {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}};
        g.spread = swf::SpreadMode::Repeat;
        const render::GradientShader shader(g, {});
        auto expected = [&](double focal, int x, int y) {
            // The box maps the gradient square onto 0..100 px: 163.84 gradient units a pixel.
            const double gx = ((x + 0.5) - 50) * 327.68, gy = ((y + 0.5) - 50) * 327.68;
            const uint32_t p = shader.colourAt(render::gradientPosition(swf::FillType::FocalGradient, focal, gx, gy));
            return QRgb(p | 0xFF000000u);
        };
        int wrong = 0, wrongIfExact = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                wrong += img.pixel(x, y) != expected(c.stored, x, y);
                wrongIfExact += img.pixel(x, y) != expected(std::clamp(std::atof(c.ratio), -1.0, 1.0), x, y);
            }
        EXPECT_EQ(wrong, 0) << "focalPointRatio " << c.ratio;
        if (c.stored != std::atof(c.ratio))
            EXPECT_GT(wrongIfExact, 0) << "focalPointRatio " << c.ratio << " should differ from its exact value";
    }
    EXPECT_EQ(draw("1.5"), draw("1"));
    EXPECT_EQ(draw("-7"), draw("-1"));
}

// Calls Flash refuses leave the clip without a fill; a call without a type ends the fill.
TEST(DrawingGradient, UnusableArgumentsDrawNoFill)
{
    struct Case {
        const char* what;
        std::vector<Expr> args;
        bool filled;
    };
    const std::vector<Case> cases = {
        {"valid", {S("linear"), redToBlue(), opaque(), fullRange(), box()}, true},
        {"raw matrix", {S("linear"), redToBlue(), opaque(), fullRange(), Obj({{"a", S("0.06")}, {"b", I(0)}, {"c", I(0)}, {"d", S("0.06")}, {"tx", I(50)}, {"ty", I(50)}})}, true},
        {"no matrix", {S("linear"), redToBlue(), opaque(), fullRange()}, false},
        {"nine arguments", {S("linear"), redToBlue(), opaque(), fullRange(), box(), S("pad"), S("RGB"), I(0), S("x")}, false},
        {"type in capitals", {S("LINEAR"), redToBlue(), opaque(), fullRange(), box()}, false},
        {"too few ratios", {S("linear"), redToBlue(), opaque(), Arr({I(255)}), box()}, false},
        {"negative ratio", {S("linear"), redToBlue(), opaque(), Arr({I(-1), I(255)}), box()}, false},
        {"ratio past 255", {S("linear"), redToBlue(), opaque(), Arr({I(0), I(256)}), box()}, false},
    };
    for (const auto& c : cases) {
        std::vector<Bytes> script = {call("c", "beginGradientFill", c.args)};
        for (auto& s : square(10, 10, 90, 90))
            script.push_back(s);
        script.push_back(call("c", "endFill", {}));
        const QImage img = stageAfter(script);
        EXPECT_EQ(img.pixel(50, 50) != qRgb(255, 255, 255), c.filled) << c.what;
    }
}

// lineGradientStyle, like beginGradientFill, ignores a call with more arguments than it takes.
TEST(DrawingGradient, LineGradientStyleWithTooManyArgumentsKeepsTheSolidLine)
{
    for (bool extra : {false, true}) {
        std::vector<Expr> args = {S("linear"), redToBlue(), opaque(), fullRange(), box(), S("pad"), S("RGB"), I(0)};
        if (extra)
            args.push_back(S("x"));
        std::vector<Bytes> script = {call("c", "lineStyle", {I(10), I(0)}), call("c", "lineGradientStyle", args)};
        for (auto& s : square(10, 10, 90, 90))
            script.push_back(s);
        const QImage img = stageAfter(script);
        const QRgb onLine = img.pixel(50, 10);
        if (extra)
            EXPECT_EQ(onLine, qRgb(0, 0, 0));
        else
            EXPECT_GT(qRed(onLine) + qBlue(onLine), 200) << "the gradient shows on the line";
    }
}

// The gradient matrix keeps its scale and rotation as 16.16 fixed point (truncated): far from
// the gradient square a repeating gradient shows where that moves it.
TEST(DrawingGradient, MatrixScaleIsSixteenSixteenFixedPoint)
{
    // {a, b, c, d, tx, ty}: a linear gradient 33 twips wide, repeated across the stage.
    const double a = 0.001;
    std::vector<Bytes> script = {call("c", "beginGradientFill",
                                      {S("linear"), redToBlue(), opaque(), fullRange(),
                                       Obj({{"a", S("0.001")}, {"b", I(0)}, {"c", I(0)}, {"d", S("0.001")}, {"tx", I(0)}, {"ty", I(0)}}),
                                       S("repeat")})};
    for (auto& s : square(0, 0, 100, 10))
        script.push_back(s);
    script.push_back(call("c", "endFill", {}));
    const QImage img = stageAfter(script);
    swf::Gradient g;
    g.stops = {{0, {255, 0, 0, 255}}, {255, {0, 0, 255, 255}}};
    g.spread = swf::SpreadMode::Repeat;
    const render::GradientShader shader(g, {});
    // Gradient coordinates are stepped along the row in 16.16 fixed point of 128ths.
    auto wrongColumns = [&](double scale) {
        const double start = std::floor(0.5 * 20 / scale / 128 * 65536);
        const double step = std::floor(20 / scale / 128 * 65536);
        int wrong = 0;
        for (int x = 0; x < 100; ++x) {
            const double gx = (start + step * x) * 128 / 65536;
            wrong += img.pixel(x, 5) != QRgb(shader.colourAt(render::gradientPosition(swf::FillType::LinearGradient, 0, gx, 0)) | 0xFF000000u);
        }
        return wrong;
    };
    EXPECT_EQ(wrongColumns(std::trunc(a * 65536) / 65536), 0);
    EXPECT_GT(wrongColumns(a), 0);
}
