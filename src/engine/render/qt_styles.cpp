// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render/qt_styles.h"

#include "render/gradient.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>

namespace zv::render {

namespace {

// sRGB channel (0..255) to linear light (0..1).
double toLinear(double c)
{
    // The input is scaled to 0..1 before the piecewise sRGB curve. For example, 128 becomes 0.502,
    // then ((0.502 + 0.055) / 1.055)^2.4 ≈ 0.216.
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Linear light (0..1) to an sRGB channel (0..255).
double fromLinear(double c)
{
    // This inverts toLinear. The result is clamped, so a linear value slightly above 1 still
    // yields at most 255. For example, 0.216 comes back as about 128.
    c = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return std::clamp(c * 255.0, 0.0, 255.0);
}

// One key type serves both caches. transformedImage stores entries with pad 0 and clampedImage
// stores entries with pad > 0, so both live in the same list. Two keys match only when the serial,
// every colour transform field and the pad are all equal.
struct ImageKey {
    uint64_t serial;
    swf::ColorTransform cx;
    int pad = 0;
    bool operator==(const ImageKey&) const = default;
};

// The image with `pad` pixels of its edge pixels repeated around it.
QImage padImage(const QImage& src, int pad)
{
    // Each output pixel copies the source pixel at the clamped coordinate, so the corners repeat
    // the corner pixels. For example, with pad 2 and a source 4 wide, output x 0 reads source x 0
    // and output x 7 reads source x 3. The source must be non-empty and 32 bits per pixel.
    QImage out(src.width() + 2 * pad, src.height() + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        const int sy = std::clamp(y - pad, 0, src.height() - 1);
        const auto* in = reinterpret_cast<const uint32_t*>(src.constScanLine(sy));
        auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = in[std::clamp(x - pad, 0, src.width() - 1)];
    }
    return out;
}

// One list serves every thread under s_imageMutex. The most recently used entry sits at the front,
// and past 32 entries the back entry is dropped.
constexpr size_t IMAGE_CACHE_SIZE = 32;
std::mutex s_imageMutex;
std::list<std::pair<ImageKey, QImage>> s_images;

} // namespace

QColor transformedColor(swf::Rgba c, const swf::ColorTransform& cx)
{
    // An identity transform skips apply().
    const swf::Rgba t = cx.isIdentity() ? c : cx.apply(c);
    return QColor(t.r, t.g, t.b, t.a);
}

QGradientStops gradientStops(const swf::Gradient& g, const swf::ColorTransform& cx)
{
    QGradientStops stops;
    // Flash builds a ramp of 256 entries and gives every stop an entry of its own: a stop whose
    // ratio does not pass the previous one takes the next entry, so equal ratios show as bands
    // one entry wide with hard edges. Stops pushed past the last entry are dropped.
    std::vector<std::pair<double, swf::Rgba>> raw;
    // prev starts at -1, so a first stop at ratio 0 keeps entry 0.
    int prev = -1;
    for (const auto& s : g.stops) {
        const swf::Rgba c = cx.isIdentity() ? s.color : cx.apply(s.color);
        // For stops at ratios 100, 100 and 100, the entries become 100, 101 and 102. At entry 101,
        // the previous colour is pushed at 101/255 and the new colour at 1e-6 past it, which gives
        // a hard edge. raw is never empty here, because prev >= 0 means an entry was already
        // pushed.
        int entry = s.ratio;
        if (entry <= prev) {
            entry = prev + 1;
            // prev stays at 255 after a skipped stop. So any later stop whose ratio is at most 255
            // is dropped as well.
            if (entry > 255)
                continue;
            // The previous colour holds up to this entry, which starts the band.
            raw.emplace_back(entry / 255.0, raw.back().second);
            raw.emplace_back(entry / 255.0 + 1e-6, c);
        } else {
            raw.emplace_back(entry / 255.0, c);
        }
        prev = entry;
    }
    auto qcolor = [](swf::Rgba c) { return QColor(c.r, c.g, c.b, c.a); };
    // Without linear RGB, or with a single stop, the raw stops go to Qt unchanged and Qt blends
    // them itself.
    if (g.interpolation != swf::InterpolationMode::LinearRgb || raw.size() < 2) {
        for (const auto& [pos, c] : raw)
            stops.append({pos, qcolor(c)});
        return stops;
    }
    // In linear RGB Flash turns each stop's channels into 8-bit linear values (truncated, so
    // dark channels lose most of their precision), blends those per ramp entry and turns the
    // blend back into sRGB.
    struct Linear {
        double r, g, b;
    };
    auto linear = [](swf::Rgba c) {
        // The linear value is scaled to 0..255 and floored. The small epsilon keeps exact integers
        // from falling one step through rounding error. For example, sRGB 128 gives 0.216 × 255 =
        // 55.08, which becomes 55.
        auto q = [](uint8_t v) { return std::floor(toLinear(v) * 255.0 + 1e-9); };
        return Linear{q(c.r), q(c.g), q(c.b)};
    };
    // An 8-bit linear value back to an sRGB channel (0..1) on the 8-bit grid.
    auto srgb = [](double linear8) { return float(std::round(fromLinear(linear8 / 255.0)) / 255); };
    for (size_t i = 0; i + 1 < raw.size(); ++i) {
        const auto& [p0, c0] = raw[i];
        const auto& [p1, c1] = raw[i + 1];
        const Linear l0 = linear(c0), l1 = linear(c1);
        // One stop is made per ramp entry between two stops, and at least one. Stops at 0 and 1
        // give 255 stops blended in linear light, and Qt only fills in between neighbours. A
        // hard-edge pair 1e-6 apart rounds to 0 steps and so gives a single stop.
        const int steps = std::max(1, int(std::lround((p1 - p0) * 255)));
        for (int k = 0; k < steps; ++k) {
            const double f = double(k) / steps;
            auto mix = [f](double a, double b) { return a + (b - a) * f; };
            QColor c;
            c.setRgbF(srgb(mix(l0.r, l1.r)), srgb(mix(l0.g, l1.g)), srgb(mix(l0.b, l1.b)),
                      float((c0.a + (c1.a - c0.a) * f) / 255));
            stops.append({p0 + (p1 - p0) * f, c});
        }
    }
    // The loop emits only the start of each segment. The last stop is appended here, with its
    // colour sent through the same linear round trip so it matches the ramp.
    const swf::Rgba last = raw.back().second;
    const Linear l = linear(last);
    QColor c;
    c.setRgbF(srgb(l.r), srgb(l.g), srgb(l.b), float(last.a / 255.0));
    stops.append({raw.back().first, c});
    return stops;
}

QBrush smoothGradientBrush(const swf::FillStyle& fill, const swf::ColorTransform& cx)
{
    const swf::Gradient& g = fill.gradient;
    QGradientStops stops = gradientStops(g, cx);
    // With no stops the brush is NoBrush. With one stop it is a solid brush of that colour.
    if (stops.isEmpty())
        return QBrush(Qt::NoBrush);
    if (stops.size() == 1)
        return QBrush(stops.front().second);
    const QGradient::Spread spread = g.spread == swf::SpreadMode::Reflect  ? QGradient::ReflectSpread
                                     : g.spread == swf::SpreadMode::Repeat ? QGradient::RepeatSpread
                                                                           : QGradient::PadSpread;
    // The gradient is built on the square from -16384 to 16384 twips. The gradient matrix then
    // maps that square into shape twips.
    constexpr double HALF = 16384.0;
    QBrush brush;
    if (fill.type == swf::FillType::LinearGradient) {
        QLinearGradient lg(-HALF, 0, HALF, 0);
        lg.setStops(stops);
        lg.setSpread(spread);
        // Flash blends the stops' straight (not premultiplied) colours.
        lg.setInterpolationMode(QGradient::ComponentInterpolation);
        brush = QBrush(lg);
    } else {
        // The focal point lies on the horizontal axis at focal × HALF. It is kept within 0.98 of
        // the radius, so it stays inside the circle.
        const double focal = fill.type == swf::FillType::FocalGradient ? std::clamp(g.focalPoint, -0.98, 0.98) : 0.0;
        QRadialGradient rg(QPointF(0, 0), HALF, QPointF(focal * HALF, 0));
        rg.setStops(stops);
        rg.setSpread(spread);
        rg.setInterpolationMode(QGradient::ComponentInterpolation);
        brush = QBrush(rg);
    }
    // The brush transform places the gradient square in shape twips. The painter's own transform
    // then takes it on to the device.
    brush.setTransform(toQt(g.matrix));
    return brush;
}

QBrush gradientBrush(const swf::FillStyle& fill, const swf::ColorTransform& cx, const QTransform& sampleXf,
                     const QTransform& paintXf, const QRect& area, bool antialiased)
{
    // The image covers `area` in device pixels. Qt maps a brush pattern through the painter
    // transform as well, so the brush is moved to the area's corner and then multiplied by the
    // inverse of paintXf. This lands each image pixel back on its device pixel. A paintXf that
    // cannot be inverted (zero scale) gives NoBrush.
    QImage img = gradientImage(fill, cx, sampleXf, area, antialiased);
    bool invertible = false;
    const QTransform fromDevice = paintXf.inverted(&invertible);
    if (img.isNull() || !invertible)
        return QBrush(Qt::NoBrush);
    QBrush brush(std::move(img));
    brush.setTransform(QTransform::fromTranslate(area.left(), area.top()) * fromDevice);
    return brush;
}

bool isAlphaOnly(const swf::ColorTransform& cx)
{
    // Colour multipliers must all be 1, every add must be 0, and the alpha multiplier must lie in
    // 0..1. Only then is the transform the same as painting with opacity aMult.
    return cx.rMult == 1 && cx.gMult == 1 && cx.bMult == 1 && cx.rAdd == 0 && cx.gAdd == 0 && cx.bAdd == 0 &&
           cx.aAdd == 0 && cx.aMult >= 0 && cx.aMult <= 1;
}

QImage clampedImage(const QImage& image, uint64_t serial, const swf::ColorTransform& cx, int pad)
{
    // Without padding, this is just transformedImage, which may return the input image itself.
    if (pad <= 0 || image.isNull())
        return transformedImage(image, serial, cx);
    const ImageKey key{serial, cx, pad};
    // A serial of 0 disables caching: both the lookup and the store are skipped.
    if (serial != 0) {
        std::lock_guard lock(s_imageMutex);
        for (auto it = s_images.begin(); it != s_images.end(); ++it)
            if (it->first == key) {
                // A hit moves to the front so that it is evicted last. The returned QImage shares
                // its data with the cached one.
                s_images.splice(s_images.begin(), s_images, it);
                return it->second;
            }
    }
    // transformedImage returns the input as it is for an identity transform, so the result is
    // converted before padImage reads 32-bit pixels. That call may also store its own unpadded
    // entry under pad 0.
    QImage out = padImage(transformedImage(image, serial, cx).convertToFormat(QImage::Format_ARGB32_Premultiplied), pad);
    if (serial != 0) {
        std::lock_guard lock(s_imageMutex);
        s_images.emplace_front(key, out);
        // Past capacity, the least recently used entry at the back is dropped.
        if (s_images.size() > IMAGE_CACHE_SIZE)
            s_images.pop_back();
    }
    return out;
}

QImage transformedImage(const QImage& image, uint64_t serial, const swf::ColorTransform& cx)
{
    // An identity transform or a null image returns the input unconverted and adds nothing to the
    // cache.
    if (cx.isIdentity() || image.isNull())
        return image;
    const ImageKey key{serial, cx, 0};
    if (serial != 0) {
        std::lock_guard lock(s_imageMutex);
        for (auto it = s_images.begin(); it != s_images.end(); ++it)
            if (it->first == key) {
                s_images.splice(s_images.begin(), s_images, it);
                return it->second;
            }
    }
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Per-channel lookup tables of the straight-alpha transform; like the 8.8 fixed-point
    // multipliers Flash uses, results are truncated.
    uint8_t lut[4][256];
    const double mult[4] = {cx.rMult, cx.gMult, cx.bMult, cx.aMult};
    const double add[4] = {cx.rAdd, cx.gAdd, cx.bAdd, cx.aAdd};
    for (int ch = 0; ch < 4; ++ch)
        for (int v = 0; v < 256; ++v)
            lut[ch][v] = uint8_t(std::clamp(long(std::floor(v * mult[ch] + add[ch])), 0L, 255L));
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t r = 0, g = 0, b = 0;
            if (a) {
                // This unpremultiplies with rounding. For example, with a = 128 and a stored r of
                // 64, (64 × 255 + 64) / 128 gives 128. min() caps channels stored above alpha, and
                // a fully transparent pixel keeps 0.
                r = std::min<uint32_t>(255, (((p >> 16) & 255) * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (((p >> 8) & 255) * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, ((p & 255) * 255 + a / 2) / a);
            }
            // Channels are transformed straight and then premultiplied by the new alpha,
            // truncating. For example, r 200 with na 128 gives 200 × 128 / 255 = 100.
            const uint32_t na = lut[3][a];
            const uint32_t nr = lut[0][r] * na / 255, ng = lut[1][g] * na / 255, nb = lut[2][b] * na / 255;
            row[x] = (na << 24) | (nr << 16) | (ng << 8) | nb;
        }
    }
    if (serial != 0) {
        std::lock_guard lock(s_imageMutex);
        s_images.emplace_front(key, out);
        if (s_images.size() > IMAGE_CACHE_SIZE)
            s_images.pop_back();
    }
    return out;
}

} // namespace zv::render
