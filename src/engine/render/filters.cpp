// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render/filters.h"

#include "stub.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv::render {

namespace {

using Plane = std::vector<float>;

struct Region {
    int x = 0, y = 0, w = 0, h = 0;
};

// Box width in pixels for a blur amount: Flash's blur of N pixels averages N pixels, always an
// odd number so the result stays centred.
int boxWidth(double blur)
{
    int n = int(std::lround(blur));
    if (n <= 1)
        return 1;
    return n | 1;
}

void boxBlur1D(float* data, int count, int stride, int n, std::vector<float>& tmp)
{
    if (n <= 1 || count <= 0)
        return;
    const int r = n / 2;
    tmp.resize(size_t(count));
    double sum = 0;
    // Pixels outside are transparent: the window sum starts with the first r+1 pixels.
    for (int i = 0; i <= r && i < count; ++i)
        sum += data[size_t(i) * stride];
    for (int i = 0; i < count; ++i) {
        tmp[size_t(i)] = float(sum / n);
        const int add = i + r + 1;
        const int sub = i - r;
        if (add < count)
            sum += data[size_t(add) * stride];
        if (sub >= 0)
            sum -= data[size_t(sub) * stride];
    }
    for (int i = 0; i < count; ++i)
        data[size_t(i) * stride] = tmp[size_t(i)];
}

// Vertical box blur done row by row with running column sums (cache friendly).
void boxBlurColumns(Plane& p, int w, int h, int n)
{
    const int r = n / 2;
    const float inv = 1.0f / float(n);
    std::vector<float> sum(size_t(w), 0.0f);
    Plane out(p.size());
    for (int y = 0; y <= r && y < h; ++y) {
        const float* row = p.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            sum[size_t(x)] += row[x];
    }
    for (int y = 0; y < h; ++y) {
        float* o = out.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            o[x] = sum[size_t(x)] * inv;
        if (y + r + 1 < h) {
            const float* add = p.data() + size_t(y + r + 1) * w;
            for (int x = 0; x < w; ++x)
                sum[size_t(x)] += add[x];
        }
        if (y - r >= 0) {
            const float* sub = p.data() + size_t(y - r) * w;
            for (int x = 0; x < w; ++x)
                sum[size_t(x)] -= sub[x];
        }
    }
    p.swap(out);
}

void blurPlane(Plane& p, int w, int h, double bx, double by, int passes)
{
    const int nx = boxWidth(bx), ny = boxWidth(by);
    std::vector<float> tmp;
    for (int pass = 0; pass < std::max(1, passes); ++pass) {
        if (nx > 1)
            for (int y = 0; y < h; ++y)
                boxBlur1D(p.data() + size_t(y) * w, w, 1, nx, tmp);
        if (ny > 1)
            boxBlurColumns(p, w, h, ny);
    }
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
            a[size_t(y) * r.w + x] = float(row[x] >> 24);
    }
    return a;
}

// Samples plane p at (x - dx, y - dy), i.e. the plane moved by (dx, dy); outside is `outside`.
Plane shifted(const Plane& p, int w, int h, double dx, double dy, float outside)
{
    const int ix = int(std::lround(dx)), iy = int(std::lround(dy));
    if (ix == 0 && iy == 0)
        return p;
    Plane out(p.size(), outside);
    for (int y = 0; y < h; ++y) {
        const int sy = y - iy;
        if (sy < 0 || sy >= h)
            continue;
        for (int x = 0; x < w; ++x) {
            const int sx = x - ix;
            if (sx >= 0 && sx < w)
                out[size_t(y) * w + x] = p[size_t(sy) * w + sx];
        }
    }
    return out;
}

uint32_t premul(float r, float g, float b, float a)
{
    auto c = [](float v) { return uint32_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    const uint32_t ai = c(a);
    return (ai << 24) | (std::min(c(r), ai) << 16) | (std::min(c(g), ai) << 8) | std::min(c(b), ai);
}

// Puts an effect plane (premultiplied colour per pixel) together with the object.
enum class Compose { Behind, Over, Atop, EffectOnly, EffectOutside };

void compose(QImage& img, const Region& r, const std::vector<uint32_t>& effect, Compose how, bool hideObject)
{
    for (int y = 0; y < r.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(r.y + y)) + r.x;
        for (int x = 0; x < r.w; ++x) {
            const uint32_t e = effect[size_t(y) * r.w + x];
            const uint32_t s = hideObject ? 0 : row[x];
            const uint32_t sa = row[x] >> 24;
            const uint32_t ea = e >> 24;
            auto ch = [](uint32_t p, int shift) { return (p >> shift) & 255; };
            uint32_t out = 0;
            switch (how) {
            case Compose::Behind: // object over effect
                for (int sh : {24, 16, 8, 0})
                    out |= std::min<uint32_t>(255, ch(s, sh) + ch(e, sh) * (255 - (s >> 24)) / 255) << sh;
                break;
            case Compose::Over: // effect over object
                for (int sh : {24, 16, 8, 0})
                    out |= std::min<uint32_t>(255, ch(e, sh) + ch(s, sh) * (255 - ea) / 255) << sh;
                break;
            case Compose::Atop: // effect over object, kept inside the object
                for (int sh : {16, 8, 0})
                    out |= std::min<uint32_t>(255, ch(e, sh) + ch(s, sh) * (255 - ea) / 255) << sh;
                out |= (hideObject ? ea : sa) << 24;
                break;
            case Compose::EffectOnly:
                out = e;
                break;
            case Compose::EffectOutside: // knockout: the effect where the object is not
                for (int sh : {24, 16, 8, 0})
                    out |= (ch(e, sh) * (255 - sa) / 255) << sh;
                break;
            }
            row[x] = out;
        }
    }
}

QRect shadowOrGlow(QImage& img, const swf::Filter& f, double scale, QRect area)
{
    const double dist = f.type == swf::FilterType::Glow ? 0.0 : f.distance * scale;
    const double dx = std::cos(f.angle) * dist, dy = std::sin(f.angle) * dist;
    const int margin = int(std::ceil((f.blurX + f.blurY) * scale * std::max(1, f.passes) + std::abs(dx) + std::abs(dy))) + 2;
    const Region r = contentRegion(img, margin, area);
    if (r.w <= 0 || r.h <= 0)
        return {};
    Plane a = alphaPlane(img, r);
    Plane s;
    if (f.inner) {
        Plane inv(a.size());
        for (size_t i = 0; i < a.size(); ++i)
            inv[i] = 255 - a[i];
        s = shifted(inv, r.w, r.h, dx, dy, 255);
    } else {
        s = shifted(a, r.w, r.h, dx, dy, 0);
    }
    blurPlane(s, r.w, r.h, f.blurX * scale, f.blurY * scale, f.passes);
    const swf::Rgba color = f.colors.empty() ? swf::Rgba{0, 0, 0, 255} : f.colors.front();
    std::vector<uint32_t> effect(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        float v = std::clamp(float(s[i] * f.strength), 0.0f, 255.0f) / 255.0f * (color.a / 255.0f);
        if (f.inner)
            v *= a[i] / 255.0f;
        effect[i] = premul(color.r * v, color.g * v, color.b * v, 255 * v);
    }
    Compose how = f.inner ? (f.knockout ? Compose::EffectOnly : Compose::Atop)
                          : (f.knockout ? Compose::EffectOutside : Compose::Behind);
    compose(img, r, effect, how, !f.compositeSource && !f.knockout);
    return QRect(r.x, r.y, r.w, r.h);
}

QRect bevel(QImage& img, const swf::Filter& f, double scale, QRect area)
{
    const double dist = f.distance * scale;
    const double dx = std::cos(f.angle) * dist, dy = std::sin(f.angle) * dist;
    const int margin = int(std::ceil((f.blurX + f.blurY) * scale * std::max(1, f.passes) + std::abs(dx) + std::abs(dy))) + 2;
    const Region r = contentRegion(img, margin, area);
    if (r.w <= 0 || r.h <= 0)
        return {};
    Plane a = alphaPlane(img, r);
    Plane lit = shifted(a, r.w, r.h, -dx, -dy, 0);
    Plane dark = shifted(a, r.w, r.h, dx, dy, 0);
    blurPlane(lit, r.w, r.h, f.blurX * scale, f.blurY * scale, f.passes);
    blurPlane(dark, r.w, r.h, f.blurX * scale, f.blurY * scale, f.passes);
    // Movies store the highlight colour first, then the shadow colour.
    const swf::Rgba light = f.colors.size() > 0 ? f.colors[0] : swf::Rgba{255, 255, 255, 255};
    const swf::Rgba shadow = f.colors.size() > 1 ? f.colors[1] : swf::Rgba{0, 0, 0, 255};
    std::vector<uint32_t> effect(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const float d = float((lit[i] - dark[i]) * f.strength) / 255.0f;
        float hv = std::clamp(d, 0.0f, 1.0f) * light.a / 255.0f;
        float sv = std::clamp(-d, 0.0f, 1.0f) * shadow.a / 255.0f;
        float keep = 1;
        if (f.onTop)
            keep = 1;
        else if (f.inner)
            keep = a[i] / 255.0f;
        else
            keep = 1 - a[i] / 255.0f;
        hv *= keep;
        sv *= keep;
        effect[i] = premul(light.r * hv + shadow.r * sv, light.g * hv + shadow.g * sv, light.b * hv + shadow.b * sv,
                           255 * std::min(1.0f, hv + sv));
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
    const int margin = int(std::ceil((blurX + blurY) * std::max(1, passes))) + 2;
    const Region r = contentRegion(img, margin, area);
    if (r.w <= 0 || r.h <= 0)
        return {};
    Plane ch[4];
    for (auto& p : ch)
        p.resize(size_t(r.w) * r.h);
    for (int y = 0; y < r.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(r.y + y)) + r.x;
        for (int x = 0; x < r.w; ++x)
            for (int c = 0; c < 4; ++c)
                ch[c][size_t(y) * r.w + x] = float((row[x] >> (24 - 8 * c)) & 255);
    }
    for (auto& p : ch)
        blurPlane(p, r.w, r.h, blurX, blurY, passes);
    for (int y = 0; y < r.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(r.y + y)) + r.x;
        for (int x = 0; x < r.w; ++x) {
            const size_t i = size_t(y) * r.w + x;
            row[x] = premul(ch[1][i], ch[2][i], ch[3][i], ch[0][i]);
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
