// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render/gradient.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv::render {

namespace {

// sRGB channel (0..1) to linear light (0..1).
double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Linear light (0..1) to an sRGB channel (0..1).
double fromLinear(double c)
{
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

uint8_t byte(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// Anti-aliased, Flash premultiplies a ramp entry as c * (a + 1) / 256, truncated; without
// anti-aliasing it rounds c * a / 255.
uint32_t premultiplied(double r, double g, double b, uint8_t a, bool antialiased)
{
    auto pm = [a, antialiased](double c) {
        const uint32_t v = byte(c);
        return antialiased ? v * (a + 1u) >> 8 : (v * a + 127) / 255;
    };
    return uint32_t(a) << 24 | pm(r) << 16 | pm(g) << 8 | pm(b);
}

// Linear light (0..1) to an sRGB channel (0..255), looked up in steps of 1/65535.
uint8_t srgbByte(double linear)
{
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> t(65536);
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = byte(fromLinear(i / 65535.0) * 255.0);
        return t;
    }();
    return table[size_t(std::lround(std::clamp(linear, 0.0, 1.0) * 65535.0))];
}

struct Stop {
    int index;
    swf::Rgba color;
};

} // namespace

GradientShader::GradientShader(const swf::Gradient& g, const swf::ColorTransform& cx, bool antialiased)
    : m_spread(g.spread), m_linearRgb(g.interpolation == swf::InterpolationMode::LinearRgb), m_truncate(antialiased)
{
    // Every stop takes a ramp entry of its own: a stop whose ratio does not pass the previous
    // stop's entry takes the next one, so equal ratios show as bands one entry wide with hard
    // edges. Stops pushed past the last entry are dropped.
    std::vector<Stop> stops;
    for (const auto& s : g.stops) {
        int index = s.ratio;
        if (!stops.empty() && index <= stops.back().index) {
            index = stops.back().index + 1;
            if (index > 255)
                continue;
        }
        stops.push_back({index, cx.isIdentity() ? s.color : cx.apply(s.color)});
    }
    if (stops.empty())
        return;
    m_empty = false;
    // In linear RGB Flash holds each stop's channels as 8-bit linear values (truncated, so dark
    // channels lose most of their precision) and blends those; in RGB it truncates the blend of
    // the two stops' channels.
    auto linear8 = [](uint8_t c) { return float(std::floor(toLinear(c / 255.0) * 255.0 + 1e-9)); };
    auto channels = [&](swf::Rgba c) {
        return m_linearRgb ? std::array<float, 4>{linear8(c.r), linear8(c.g), linear8(c.b), float(c.a)}
                           : std::array<float, 4>{float(c.r), float(c.g), float(c.b), float(c.a)};
    };
    size_t next = 0; // the first stop at or after i
    for (int i = 0; i < 256; ++i) {
        while (next < stops.size() && stops[next].index < i)
            ++next;
        std::array<float, 4> c;
        if (next == stops.size()) {
            c = channels(stops.back().color);
        } else if (next == 0 || stops[next].index == i) {
            c = channels(stops[next].color);
        } else {
            const Stop& s0 = stops[next - 1];
            const Stop& s1 = stops[next];
            const int span = s1.index - s0.index, w1 = i - s0.index, w0 = span - w1;
            const auto c0 = channels(s0.color), c1 = channels(s1.color);
            for (int k = 0; k < 4; ++k) {
                const double v = (double(c0[k]) * w0 + double(c1[k]) * w1) / span;
                c[k] = float(m_linearRgb ? v : std::floor(v + 1e-9));
            }
        }
        std::copy(c.begin(), c.end(), m_entries[i].c);
        m_argb[i] = colourOf(m_entries[i].c);
    }
}

uint32_t GradientShader::colourOf(const float* c) const
{
    const uint8_t alpha = byte(c[3]);
    if (!m_linearRgb)
        return premultiplied(c[0], c[1], c[2], alpha, m_truncate);
    // Coming back from linear light the colour is scaled by the linear value of its alpha over
    // the alpha itself: translucent parts come out darker than their stops.
    const double a = c[3] / 255.0;
    const double scale = a > 0 ? toLinear(a) / a / 255.0 : 0.0;
    return premultiplied(srgbByte(c[0] * scale), srgbByte(c[1] * scale), srgbByte(c[2] * scale), alpha, m_truncate);
}

uint32_t GradientShader::entry(int index) const { return m_argb[std::clamp(index, 0, 255)]; }

uint32_t GradientShader::colourAt(double position) const
{
    if (m_empty)
        return 0;
    if (std::isnan(position))
        return m_argb[255];
    // Each entry covers 1/256 of the way (128 twips of a linear gradient's square).
    const double p = std::clamp(position, -1e6, 1e6) * 256.0;
    if (!m_linearRgb)
        return m_argb[rampIndex(long(std::floor(p)), m_spread)];
    // Linear-RGB gradients blend the two nearest entries in linear light, each entry's colour
    // sitting in the middle of its step. The position is spread into the ramp first: a repeat
    // starts afresh with a hard edge, a reflection blends the mirrored entries, and no blend
    // reaches past either end.
    double inRamp = p;
    if (m_spread == swf::SpreadMode::Repeat) {
        inRamp = p - 256.0 * std::floor(p / 256.0);
    } else if (m_spread == swf::SpreadMode::Reflect) {
        inRamp = p - 512.0 * std::floor(p / 512.0);
        if (inRamp > 256.0)
            inRamp = 512.0 - inRamp;
    }
    const double q = std::clamp(inRamp - 0.5, 0.0, 255.0);
    const int k = std::min(int(q), 254);
    const float f = float(q - k);
    const Entry& e0 = m_entries[k];
    const Entry& e1 = m_entries[k + 1];
    float c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = e0.c[i] + (e1.c[i] - e0.c[i]) * f;
    return colourOf(c);
}

double gradientPosition(swf::FillType type, double focalPoint, double x, double y)
{
    constexpr double HALF = 16384.0;
    if (type == swf::FillType::LinearGradient)
        return (x + HALF) / (2 * HALF);
    x /= HALF;
    y /= HALF;
    if (type != swf::FillType::FocalGradient || focalPoint == 0)
        return std::sqrt(x * x + y * y);
    // The circle through the point between the focal point (position 0) and the edge of the
    // unit circle (position 1): the point's distance from the focal point over the distance
    // from the focal point to the edge along the same ray.
    const double f = std::clamp(focalPoint, -1.0, 1.0);
    const double dx = x - f, dy = y;
    const double dd = dx * dx + dy * dy;
    if (dd == 0)
        return 0;
    const double fd = f * dx;
    const double denom = -fd + std::sqrt(std::max(0.0, fd * fd - dd * (f * f - 1)));
    if (!(denom > 0))
        return INFINITY;
    return dd / denom;
}

int rampIndex(long step, swf::SpreadMode spread)
{
    switch (spread) {
    case swf::SpreadMode::Repeat: return int(((step % 256) + 256) % 256);
    case swf::SpreadMode::Reflect: {
        const long m = ((step % 512) + 512) % 512;
        return int(m > 255 ? 511 - m : m);
    }
    default: return int(std::clamp(step, 0L, 255L));
    }
}

QImage gradientImage(const swf::FillStyle& fill, const swf::ColorTransform& cx, const QTransform& toDevice,
                     const QRect& area, bool antialiased)
{
    if (area.isEmpty())
        return QImage();
    const GradientShader shader(fill.gradient, cx, antialiased);
    QImage out(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return QImage();
    const swf::Matrix& m = fill.gradient.matrix;
    QTransform toGradient = QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty) * toDevice;
    if (antialiased && fill.type != swf::FillType::LinearGradient && fill.gradient.spread != swf::SpreadMode::Pad) {
        // Anti-aliased, a repeating or reflected radial gradient has its centre at 255/256 of
        // its device position: one centred at (512, 256) px is centred at (510, 255).
        toGradient.setMatrix(toGradient.m11(), toGradient.m12(), 0, toGradient.m21(), toGradient.m22(), 0,
                             toGradient.m31() * 255 / 256, toGradient.m32() * 255 / 256, 1);
    }
    bool invertible = false;
    const QTransform fromDevice = toGradient.inverted(&invertible);
    if (!invertible || fill.gradient.stops.empty()) {
        // A gradient squeezed to nothing shows its last colour.
        out.fill(uint(shader.entry(255)));
        return out;
    }
    double focal = fill.type == swf::FillType::FocalGradient ? fill.gradient.focalPoint : 0.0;
    // Anti-aliased, the focal point stays within 0.98 of the radius.
    if (antialiased)
        focal = std::clamp(focal, -0.98, 0.98);
    // Without anti-aliasing a pixel takes the colour at its centre, with anti-aliasing the
    // colour at its top-left corner.
    const double at = antialiased ? 0.0 : 0.5;
    // Flash steps the gradient coordinates along each row in 16.16 fixed point, counted in
    // 128ths of the gradient square (a linear gradient's entries), with the row's start and the
    // step rounded down: a pixel lying exactly on an entry's edge some steps into the row falls
    // just short of it unless the step is exact. Where the numbers would not fit, the exact
    // coordinates are used.
    constexpr double UNIT = 128.0, ONE = 65536.0, LIMIT = 1e12, TO_GRADIENT = UNIT / ONE;
    const double stepX = std::floor(fromDevice.m11() / UNIT * ONE);
    const double stepY = std::floor(fromDevice.m12() / UNIT * ONE);
    const bool stepped = std::abs(stepX) * out.width() < LIMIT && std::abs(stepY) * out.width() < LIMIT;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
        const double dy = area.top() + y + at;
        const double dx0 = area.left() + at;
        const double gx0 = fromDevice.m11() * dx0 + fromDevice.m21() * dy + fromDevice.m31();
        const double gy0 = fromDevice.m12() * dx0 + fromDevice.m22() * dy + fromDevice.m32();
        const double startX = std::floor(gx0 / UNIT * ONE), startY = std::floor(gy0 / UNIT * ONE);
        const bool rowStepped = stepped && std::abs(startX) < LIMIT && std::abs(startY) < LIMIT;
        for (int x = 0; x < out.width(); ++x) {
            double gx, gy;
            if (rowStepped) {
                gx = (startX + stepX * x) * TO_GRADIENT;
                gy = (startY + stepY * x) * TO_GRADIENT;
            } else {
                const double dx = dx0 + x;
                gx = fromDevice.m11() * dx + fromDevice.m21() * dy + fromDevice.m31();
                gy = fromDevice.m12() * dx + fromDevice.m22() * dy + fromDevice.m32();
            }
            row[x] = shader.colourAt(gradientPosition(fill.type, focal, gx, gy));
        }
    }
    return out;
}

} // namespace zv::render
