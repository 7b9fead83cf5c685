// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render/filters.h"

#include "stub.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv::render {

namespace {

using Plane = std::vector<uint8_t>;

struct Region {
    int x = 0, y = 0, w = 0, h = 0;
};

// A box blur of width `blur` pixels, centred on the pixel, weighs each pixel by how much of it
// the box covers: a 2-pixel blur is 1/4, 1/2, 1/4. Weights are in 1/256 pixel and results
// are truncated, as Flash Player does it.
struct BoxKernel {
    int full = 0;  // taps of weight 256 on each side of the centre
    int edge = 0;  // weight of the two taps just outside them
    int total = 0; // sum of all weights; 0 when the box covers one pixel only
    int reach() const { return total ? full + (edge ? 1 : 0) : 0; }
};

constexpr double MAX_BLUR = 1024; // pixels; keeps bad input from making endless kernels

BoxKernel boxKernel(double blur)
{
    if (!(blur > 0))
        return {};
    const int half = int(std::lround(std::min(blur, MAX_BLUR) * 128)); // half the width, 1/256 px
    if (half <= 128)
        return {};
    BoxKernel k;
    k.full = (half - 128) / 256;
    k.edge = half - 128 - 256 * k.full;
    k.total = 2 * half;
    return k;
}

// One pass over `n` values `stride` apart; pixels outside are transparent.
void boxBlurLine(uint8_t* data, int n, int stride, const BoxKernel& k, std::vector<int>& line)
{
    line.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        line[size_t(i)] = data[size_t(i) * stride];
    auto at = [&](int i) { return i >= 0 && i < n ? line[size_t(i)] : 0; };
    int64_t sum = 0;
    for (int i = -k.full; i <= k.full; ++i)
        sum += at(i);
    for (int i = 0; i < n; ++i) {
        const int64_t acc = 256 * sum + int64_t(k.edge) * (at(i - k.full - 1) + at(i + k.full + 1));
        data[size_t(i) * stride] = uint8_t(std::min<int64_t>(255, acc / k.total));
        sum += at(i + k.full + 1) - at(i - k.full);
    }
}

// `passes` times: every row, then every column.
void blurPlane(Plane& p, int w, int h, double bx, double by, int passes)
{
    const BoxKernel kx = boxKernel(bx), ky = boxKernel(by);
    std::vector<int> line;
    for (int pass = 0; pass < std::clamp(passes, 1, 15); ++pass) {
        if (kx.total)
            for (int y = 0; y < h; ++y)
                boxBlurLine(p.data() + size_t(y) * w, w, 1, kx, line);
        if (ky.total)
            for (int x = 0; x < w; ++x)
                boxBlurLine(p.data() + x, h, w, ky, line);
    }
}

// How far `passes` blurs reach beyond the object, in pixels.
int blurMargin(double bx, double by, int passes)
{
    return std::max(boxKernel(bx).reach(), boxKernel(by).reach()) * std::clamp(passes, 1, 15);
}

// The bounding box of visible pixels, grown by `margin` and clipped to the image.
Region contentRegion(const QImage& img, int margin, QRect area)
{
    area = area.intersected(img.rect());
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (row[x] >> 24) {
                y0 = std::min(y0, y);
                y1 = y;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
        }
    }
    if (x1 < 0)
        return {};
    Region r;
    r.x = std::max(0, x0 - margin);
    r.y = std::max(0, y0 - margin);
    r.w = std::min(img.width(), x1 + margin + 1) - r.x;
    r.h = std::min(img.height(), y1 + margin + 1) - r.y;
    return r;
}

Plane alphaPlane(const QImage& img, const Region& r)
{
    Plane a(size_t(r.w) * r.h);
    for (int y = 0; y < r.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(r.y + y)) + r.x;
        for (int x = 0; x < r.w; ++x)
            a[size_t(y) * r.w + x] = uint8_t(row[x] >> 24);
    }
    return a;
}

// A filter's offset in whole pixels: `distance` towards `angle`.
struct Offset {
    int x = 0, y = 0;
};

Offset offsetOf(double angle, double distance)
{
    if (!std::isfinite(angle) || !std::isfinite(distance))
        return {};
    distance = std::clamp(distance, -MAX_BLUR, MAX_BLUR);
    return {int(std::lround(std::cos(angle) * distance)), int(std::lround(std::sin(angle) * distance))};
}

// Samples plane p at (x - dx, y - dy), i.e. the plane moved by (dx, dy); outside is `outside`.
Plane shifted(const Plane& p, int w, int h, Offset d, uint8_t outside)
{
    if (d.x == 0 && d.y == 0)
        return p;
    Plane out(p.size(), outside);
    for (int y = 0; y < h; ++y) {
        const int sy = y - d.y;
        if (sy < 0 || sy >= h)
            continue;
        for (int x = 0; x < w; ++x) {
            const int sx = x - d.x;
            if (sx >= 0 && sx < w)
                out[size_t(y) * w + x] = p[size_t(sy) * w + sx];
        }
    }
    return out;
}

// The strength multiplies a blurred alpha as an 8.8 fixed-point number, clamped to opaque.
int strengthened(int alpha, int strength256)
{
    return std::min(255, (alpha * strength256) >> 8);
}

int strength256(double strength)
{
    return std::isfinite(strength) ? int(std::lround(std::clamp(strength, 0.0, 255.0) * 256)) : 0;
}

// x * y / 255, rounded: how colours are scaled by alphas when effects are tinted and composited.
uint32_t mul255(uint32_t x, uint32_t y)
{
    return (x * y + 127) / 255;
}

// `color` at coverage `a` (0..255), premultiplied.
uint32_t tinted(swf::Rgba color, int a)
{
    const uint32_t ea = mul255(uint32_t(a), color.a);
    return (ea << 24) | (mul255(color.r, ea) << 16) | (mul255(color.g, ea) << 8) | mul255(color.b, ea);
}

uint32_t scaled(uint32_t p, uint32_t k)
{
    uint32_t out = 0;
    for (int sh : {24, 16, 8, 0})
        out |= mul255((p >> sh) & 255, k) << sh;
    return out;
}

// a + b per channel, saturating.
uint32_t sum(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (int sh : {24, 16, 8, 0})
        out |= std::min<uint32_t>(255, ((a >> sh) & 255) + ((b >> sh) & 255)) << sh;
    return out;
}

// a over b, both premultiplied.
uint32_t over(uint32_t a, uint32_t b) { return sum(a, scaled(b, 255 - (a >> 24))); }

// Puts an effect plane (premultiplied colour per pixel) together with the object.
enum class Compose { Behind, Over, Atop, EffectOnly, EffectOutside };

void compose(QImage& img, const Region& r, const std::vector<uint32_t>& effect, Compose how, bool hideObject)
{
    for (int y = 0; y < r.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(r.y + y)) + r.x;
        for (int x = 0; x < r.w; ++x) {
            const uint32_t e = effect[size_t(y) * r.w + x];
            const uint32_t src = row[x];
            const uint32_t s = hideObject ? 0 : src;
            uint32_t out = 0;
            switch (how) {
            case Compose::Behind: // object over effect
                out = over(s, e);
                break;
            case Compose::Over: // effect over object
                out = over(e, s);
                break;
            case Compose::Atop: // the effect on the object, kept to it: e * sa + s * (1 - ea)
                out = sum(scaled(e, src >> 24), scaled(s, 255 - (e >> 24)));
                break;
            case Compose::EffectOnly:
                out = e;
                break;
            case Compose::EffectOutside: // knockout: the effect where the object is not
                out = scaled(e, 255 - (src >> 24));
                break;
            }
            row[x] = out;
        }
    }
}

QRect shadowOrGlow(QImage& img, const swf::Filter& f, double scale, QRect area)
{
    const double bx = f.blurX * scale, by = f.blurY * scale;
    const Offset d = f.type == swf::FilterType::Glow ? Offset{} : offsetOf(f.angle, f.distance * scale);
    const int margin = blurMargin(bx, by, f.passes) + std::max(std::abs(d.x), std::abs(d.y)) + 1;
    const Region r = contentRegion(img, margin, area);
    if (r.w <= 0 || r.h <= 0)
        return {};
    const Plane a = alphaPlane(img, r);
    Plane s = shifted(a, r.w, r.h, d, 0);
    blurPlane(s, r.w, r.h, bx, by, f.passes);
    // An inner effect grows from the edges inwards: it is where the blurred object is not.
    // Inverting after the blur rounds the truncated blur up.
    if (f.inner)
        for (uint8_t& v : s)
            v = uint8_t(255 - v);
    const swf::Rgba color = f.colors.empty() ? swf::Rgba{0, 0, 0, 255} : f.colors.front();
    const int k = strength256(f.strength);
    std::vector<uint32_t> effect(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        int v = strengthened(s[i], k);
        if (f.inner && f.knockout) // alone, an inner effect still keeps to the object
            v = int(mul255(uint32_t(v), a[i]));
        effect[i] = tinted(color, v);
    }
    Compose how = f.inner ? (f.knockout ? Compose::EffectOnly : Compose::Atop)
                          : (f.knockout ? Compose::EffectOutside : Compose::Behind);
    compose(img, r, effect, how, !f.compositeSource && !f.knockout);
    return QRect(r.x, r.y, r.w, r.h);
}

QRect bevel(QImage& img, const swf::Filter& f, double scale, QRect area)
{
    const double bx = f.blurX * scale, by = f.blurY * scale;
    const Offset d = offsetOf(f.angle, f.distance * scale);
    const int margin = blurMargin(bx, by, f.passes) + std::max(std::abs(d.x), std::abs(d.y)) + 1;
    const Region r = contentRegion(img, margin, area);
    if (r.w <= 0 || r.h <= 0)
        return {};
    const Plane a = alphaPlane(img, r);
    Plane blurred = a;
    blurPlane(blurred, r.w, r.h, bx, by, f.passes);
    const Plane lit = shifted(blurred, r.w, r.h, Offset{-d.x, -d.y}, 0);
    const Plane dark = shifted(blurred, r.w, r.h, d, 0);
    // Movies store the highlight colour first, then the shadow colour.
    const swf::Rgba light = f.colors.size() > 0 ? f.colors[0] : swf::Rgba{255, 255, 255, 255};
    const swf::Rgba shadow = f.colors.size() > 1 ? f.colors[1] : swf::Rgba{0, 0, 0, 255};
    const int k = strength256(f.strength);
    std::vector<uint32_t> effect(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const int diff = int(lit[i]) - int(dark[i]);
        const int hv = strengthened(std::max(diff, 0), k);
        const int sv = strengthened(std::max(-diff, 0), k);
        uint32_t e = hv ? tinted(light, hv) : sv ? tinted(shadow, sv) : 0;
        // An inner bevel keeps inside the object: laid atop it, or cut to it when it is shown
        // alone. An outer one is not cut out here: it lies behind the object, which covers it
        // as much as the object is opaque (knockout takes it away there), so it is dimmed once
        // by the object's alpha, as a shadow is.
        if (!f.onTop && f.inner && f.knockout)
            e = scaled(e, a[i]);
        effect[i] = e;
    }
    Compose how = Compose::Behind;
    if (f.knockout)
        how = f.onTop || f.inner ? Compose::EffectOnly : Compose::EffectOutside;
    else if (f.onTop)
        how = Compose::Over;
    else if (f.inner)
        how = Compose::Atop;
    compose(img, r, effect, how, !f.compositeSource && !f.knockout);
    return QRect(r.x, r.y, r.w, r.h);
}

uint32_t premul(float r, float g, float b, float a)
{
    auto c = [](float v) { return uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    const uint32_t ai = c(a);
    return (ai << 24) | (std::min(c(r), ai) << 16) | (std::min(c(g), ai) << 8) | std::min(c(b), ai);
}

void colorMatrix(QImage& img, const swf::Filter& f, QRect area)
{
    area = area.intersected(img.rect());
    if (f.matrix.size() < 20)
        return;
    const float* m = f.matrix.data();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const uint32_t p = row[x];
            const float a = float(p >> 24);
            float r = 0, g = 0, b = 0;
            if (a > 0) {
                r = ((p >> 16) & 255) * 255.0f / a;
                g = ((p >> 8) & 255) * 255.0f / a;
                b = (p & 255) * 255.0f / a;
            }
            const float nr = m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4];
            const float ng = m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9];
            const float nb = m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14];
            const float na = std::clamp(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19], 0.0f, 255.0f);
            const float k = na / 255.0f;
            row[x] = premul(std::clamp(nr, 0.0f, 255.0f) * k, std::clamp(ng, 0.0f, 255.0f) * k,
                            std::clamp(nb, 0.0f, 255.0f) * k, na);
        }
    }
}

} // namespace

namespace {

QRect blurArea(QImage& img, double blurX, double blurY, int passes, QRect area)
{
    const Region r = contentRegion(img, blurMargin(blurX, blurY, passes), area);
    if (r.w <= 0 || r.h <= 0)
        return {};
    Plane ch[4];
    for (auto& p : ch)
        p.resize(size_t(r.w) * r.h);
    for (int y = 0; y < r.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(r.y + y)) + r.x;
        for (int x = 0; x < r.w; ++x)
            for (int c = 0; c < 4; ++c)
                ch[c][size_t(y) * r.w + x] = uint8_t(row[x] >> (24 - 8 * c));
    }
    for (auto& p : ch)
        blurPlane(p, r.w, r.h, blurX, blurY, passes);
    for (int y = 0; y < r.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(r.y + y)) + r.x;
        for (int x = 0; x < r.w; ++x) {
            const size_t i = size_t(y) * r.w + x;
            row[x] = (uint32_t(ch[0][i]) << 24) | (uint32_t(ch[1][i]) << 16) | (uint32_t(ch[2][i]) << 8) | ch[3][i];
        }
    }
    return QRect(r.x, r.y, r.w, r.h);
}

} // namespace

void blurImage(QImage& img, double blurX, double blurY, int passes)
{
    blurArea(img, blurX, blurY, passes, img.rect());
}

QRect applyFilters(QImage& image, std::span<const swf::Filter> filters, double scale, QRect area)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const swf::Filter& f : filters) {
        QRect changed;
        switch (f.type) {
        case swf::FilterType::Blur:
            changed = blurArea(image, f.blurX * scale, f.blurY * scale, f.passes, area);
            break;
        case swf::FilterType::DropShadow:
        case swf::FilterType::Glow:
            changed = shadowOrGlow(image, f, scale, area);
            break;
        case swf::FilterType::Bevel:
            changed = bevel(image, f, scale, area);
            break;
        case swf::FilterType::ColorMatrix:
            colorMatrix(image, f, area);
            break;
        case swf::FilterType::GradientGlow:
        case swf::FilterType::GradientBevel:
        case swf::FilterType::Convolution:
            ENGINE_STUB("render.filter.gradientAndConvolution");
            break;
        }
        area |= changed;
    }
    return area.intersected(image.rect());
}

} // namespace zv::render
