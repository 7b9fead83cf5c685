// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render/bitmap_data.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zv::render {

namespace {

uint32_t channelOf(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (std::min(a, 255u) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
}

// Park-Miller "minimal standard" generator, the one the noise functions step through.
struct MinStdRandom {
    explicit MinStdRandom(int seed)
    {
        int64_t s = int64_t(seed) % 2147483647;
        if (s <= 0)
            s += 2147483646;
        state = s;
    }
    uint32_t next()
    {
        state = (state * 16807) % 2147483647;
        return uint32_t(state);
    }
    int64_t state;
};

} // namespace

uint32_t premultiplyArgb(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    if (a == 0)
        return 0;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(channelOf(argb, 16)) << 16) | (mul(channelOf(argb, 8)) << 8) | mul(channelOf(argb, 0));
}

uint32_t unmultiplyArgb(uint32_t pixel)
{
    const uint32_t a = pixel >> 24;
    if (a == 255)
        return pixel;
    if (a == 0)
        return 0;
    // Halves round down: 187.5 comes back as 187.
    auto div = [a](uint32_t c) { return std::min(255u, (c * 510 + a - 1) / (2 * a)); };
    return (a << 24) | (div(channelOf(pixel, 16)) << 16) | (div(channelOf(pixel, 8)) << 8) | div(channelOf(pixel, 0));
}

bool bitmapDataSizeAllowed(int width, int height, int swfVersion)
{
    if (width <= 0 || height <= 0)
        return false;
    if (swfVersion <= 9)
        return width <= 2880 && height <= 2880;
    return width <= 8191 && height <= 8191 && int64_t(width) * height < int64_t(4096) * 4096;
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillArgb) : m_transparent(transparent)
{
    m_bitmap.width = std::max(0, width);
    m_bitmap.height = std::max(0, height);
    if (!transparent)
        fillArgb |= 0xFF000000u;
    m_bitmap.pixels.assign(size_t(m_bitmap.width) * m_bitmap.height, premultiplyArgb(fillArgb));
    m_bitmap.hasAlpha = transparent;
    assignBitmapSerial(m_bitmap);
}

void BitmapData::dispose()
{
    m_disposed = true;
    m_bitmap.pixels.clear();
    m_bitmap.pixels.shrink_to_fit();
    m_bitmap.width = 0;
    m_bitmap.height = 0;
    changed();
}

void BitmapData::changed() { assignBitmapSerial(m_bitmap); }

PixelRect BitmapData::clip(PixelRect r) const
{
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = int(std::min<int64_t>(int64_t(r.x) + r.width, width()));
    const int y1 = int(std::min<int64_t>(int64_t(r.y) + r.height, height()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

uint32_t BitmapData::getPixel32(int x, int y) const
{
    if (!contains(x, y))
        return 0;
    return unmultiplyArgb(m_bitmap.pixels[size_t(y) * width() + x]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb)
{
    if (!contains(x, y))
        return;
    if (!m_transparent)
        argb |= 0xFF000000u;
    m_bitmap.pixels[size_t(y) * width() + x] = premultiplyArgb(argb);
    changed();
}

void BitmapData::setPixel(int x, int y, uint32_t rgb)
{
    if (!contains(x, y))
        return;
    uint32_t& p = m_bitmap.pixels[size_t(y) * width() + x];
    p = premultiplyArgb((p & 0xFF000000u) | (rgb & 0xFFFFFF));
    changed();
}

void BitmapData::fillRect(PixelRect r, uint32_t argb)
{
    r = clip(r);
    if (!m_transparent)
        argb |= 0xFF000000u;
    const uint32_t p = premultiplyArgb(argb);
    for (int y = r.y; y < r.y + r.height; ++y)
        std::fill_n(m_bitmap.pixels.begin() + size_t(y) * width() + r.x, r.width, p);
    changed();
}

bool BitmapData::floodFill(int x, int y, uint32_t argb)
{
    if (!contains(x, y))
        return false;
    if (!m_transparent)
        argb |= 0xFF000000u;
    const uint32_t fill = premultiplyArgb(argb);
    const int w = width(), h = height();
    const uint32_t target = m_bitmap.pixels[size_t(y) * w + x];
    if (target == fill)
        return false;
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        // Fill the run on this row, then look at the rows above and below it.
        int left = px, right = px;
        uint32_t* row = m_bitmap.pixels.data() + size_t(py) * w;
        if (row[px] != target)
            continue;
        while (left > 0 && row[left - 1] == target)
            --left;
        while (right + 1 < w && row[right + 1] == target)
            ++right;
        std::fill(row + left, row + right + 1, fill);
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const uint32_t* nrow = m_bitmap.pixels.data() + size_t(ny) * w;
            for (int nx = left; nx <= right; ++nx)
                if (nrow[nx] == target && (nx == left || nrow[nx - 1] != target))
                    stack.push_back({nx, ny});
        }
    }
    changed();
    return true;
}

namespace {

// Clips a copy of `r` from a w x h source to (dx, dy) on a dw x dh destination; false when nothing is left.
bool clipCopy(PixelRect& r, int& dx, int& dy, int sw, int sh, int dw, int dh)
{
    if (r.x < 0) {
        dx -= r.x;
        r.width += r.x;
        r.x = 0;
    }
    if (r.y < 0) {
        dy -= r.y;
        r.height += r.y;
        r.y = 0;
    }
    if (dx < 0) {
        r.x -= dx;
        r.width += dx;
        dx = 0;
    }
    if (dy < 0) {
        r.y -= dy;
        r.height += dy;
        dy = 0;
    }
    r.width = std::min({r.width, sw - r.x, dw - dx});
    r.height = std::min({r.height, sh - r.y, dh - dy});
    return r.width > 0 && r.height > 0;
}

uint32_t blendOver(uint32_t src, uint32_t dst)
{
    const uint32_t sa = src >> 24;
    if (sa == 255)
        return src;
    if (sa == 0)
        return dst;
    // Flash scales by 256 - alpha and truncates.
    const uint32_t inv = 256 - sa;
    auto ch = [&](int shift) { return std::min(255u, channelOf(src, shift) + ((channelOf(dst, shift) * inv) >> 8)); };
    return (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

} // namespace

void BitmapData::copyPixels(const BitmapData& src, PixelRect r, int dx, int dy, const BitmapData* alpha, int ax,
                            int ay, bool mergeAlpha)
{
    const int ox = r.x, oy = r.y;
    if (!clipCopy(r, dx, dy, src.width(), src.height(), width(), height()))
        return;
    // Copy through a temporary: source and destination may be the same bitmap.
    std::vector<uint32_t> tmp(size_t(r.width) * r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            uint32_t p = src.m_bitmap.pixels[size_t(r.y + y) * src.width() + r.x + x];
            if (!src.m_transparent)
                p |= 0xFF000000u;
            if (alpha) {
                const int mx = ax + (r.x - ox) + x, my = ay + (r.y - oy) + y;
                uint32_t m = alpha->contains(mx, my) ? alpha->m_bitmap.pixels[size_t(my) * alpha->width() + mx] >> 24
                                                     : 0;
                if (!alpha->m_transparent && alpha->contains(mx, my))
                    m = 255;
                auto mul = [m](uint32_t c) { return (c * m) >> 8; };
                p = (mul(p >> 24) << 24) | (mul(channelOf(p, 16)) << 16) | (mul(channelOf(p, 8)) << 8) |
                    mul(channelOf(p, 0));
            }
            tmp[size_t(y) * r.width + x] = p;
        }
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            uint32_t& d = m_bitmap.pixels[size_t(dy + y) * width() + dx + x];
            uint32_t p = tmp[size_t(y) * r.width + x];
            if (mergeAlpha || (!m_transparent && alpha))
                p = blendOver(p, d);
            if (!m_transparent)
                p = premultiplyArgb(unmultiplyArgb(p) | 0xFF000000u);
            d = p;
        }
    changed();
}

void BitmapData::copyChannel(const BitmapData& src, PixelRect r, int dx, int dy, uint32_t srcChannel,
                             uint32_t dstChannel)
{
    if (!clipCopy(r, dx, dy, src.width(), src.height(), width(), height()))
        return;
    int srcShift;
    switch (srcChannel) {
    case ChannelRed: srcShift = 16; break;
    case ChannelGreen: srcShift = 8; break;
    case ChannelBlue: srcShift = 0; break;
    case ChannelAlpha: srcShift = 24; break;
    default: return;
    }
    std::vector<uint32_t> values(size_t(r.width) * r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            values[size_t(y) * r.width + x] = channelOf(src.getPixel32(r.x + x, r.y + y), srcShift);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            uint32_t d = getPixel32(dx + x, dy + y);
            const uint32_t v = values[size_t(y) * r.width + x];
            if (dstChannel & ChannelRed)
                d = (d & 0xFF00FFFFu) | (v << 16);
            if (dstChannel & ChannelGreen)
                d = (d & 0xFFFF00FFu) | (v << 8);
            if (dstChannel & ChannelBlue)
                d = (d & 0xFFFFFF00u) | v;
            if ((dstChannel & ChannelAlpha) && m_transparent)
                d = (d & 0x00FFFFFFu) | (v << 24);
            setPixel32(dx + x, dy + y, d);
        }
    changed();
}

void BitmapData::colorTransform(PixelRect r, const swf::ColorTransform& cx)
{
    r = clip(r);
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            const uint32_t c = getPixel32(x, y);
            auto ch = [&](int shift, double mult, double add) {
                const double v = std::floor(channelOf(c, shift) * mult + add);
                return uint32_t(std::clamp(v, 0.0, 255.0));
            };
            setPixel32(x, y, pack(ch(24, cx.aMult, cx.aAdd), ch(16, cx.rMult, cx.rAdd), ch(8, cx.gMult, cx.gAdd),
                                  ch(0, cx.bMult, cx.bAdd)));
        }
    changed();
}

void BitmapData::merge(const BitmapData& src, PixelRect r, int dx, int dy, int redMult, int greenMult, int blueMult,
                       int alphaMult)
{
    if (!clipCopy(r, dx, dy, src.width(), src.height(), width(), height()))
        return;
    std::vector<uint32_t> values(size_t(r.width) * r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            values[size_t(y) * r.width + x] = src.getPixel32(r.x + x, r.y + y);
    auto mix = [](uint32_t s, uint32_t d, int m) {
        return uint32_t(std::clamp<int64_t>((int64_t(s) * m + int64_t(d) * (256 - int64_t(m))) / 256, 0, 255));
    };
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const uint32_t s = values[size_t(y) * r.width + x];
            const uint32_t d = getPixel32(dx + x, dy + y);
            setPixel32(dx + x, dy + y,
                       pack(mix(s >> 24, d >> 24, alphaMult), mix(channelOf(s, 16), channelOf(d, 16), redMult),
                            mix(channelOf(s, 8), channelOf(d, 8), greenMult), mix(channelOf(s, 0), channelOf(d, 0), blueMult)));
        }
    changed();
}

void BitmapData::paletteMap(const BitmapData& src, PixelRect r, int dx, int dy, const std::vector<uint32_t>* red,
                            const std::vector<uint32_t>* green, const std::vector<uint32_t>* blue,
                            const std::vector<uint32_t>* alpha)
{
    if (!clipCopy(r, dx, dy, src.width(), src.height(), width(), height()))
        return;
    std::vector<uint32_t> values(size_t(r.width) * r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const uint32_t s = src.getPixel32(r.x + x, r.y + y);
            auto look = [&](const std::vector<uint32_t>* table, int shift) {
                const uint32_t c = channelOf(s, shift);
                if (table && c < table->size())
                    return (*table)[c];
                return c << shift;
            };
            values[size_t(y) * r.width + x] = look(red, 16) + look(green, 8) + look(blue, 0) + look(alpha, 24);
        }
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            setPixel32(dx + x, dy + y, values[size_t(y) * r.width + x]);
    changed();
}

int BitmapData::threshold(const BitmapData& src, PixelRect r, int dx, int dy, int op, uint32_t thresholdValue,
                          uint32_t color, uint32_t mask, bool copySource)
{
    if (!clipCopy(r, dx, dy, src.width(), src.height(), width(), height()))
        return 0;
    const uint32_t t = thresholdValue & mask;
    std::vector<uint32_t> values(size_t(r.width) * r.height);
    std::vector<uint8_t> pass(values.size());
    int count = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const uint32_t s = src.getPixel32(r.x + x, r.y + y);
            const uint32_t v = s & mask;
            bool hit = false;
            switch (op) {
            case 0: hit = v < t; break;
            case 1: hit = v <= t; break;
            case 2: hit = v > t; break;
            case 3: hit = v >= t; break;
            case 4: hit = v == t; break;
            case 5: hit = v != t; break;
            default: break;
            }
            const size_t i = size_t(y) * r.width + x;
            values[i] = s;
            pass[i] = hit;
            count += hit;
        }
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const size_t i = size_t(y) * r.width + x;
            if (pass[i])
                setPixel32(dx + x, dy + y, color);
            else if (copySource)
                setPixel32(dx + x, dy + y, values[i]);
        }
    changed();
    return count;
}

void BitmapData::scroll(int dx, int dy)
{
    const int w = width(), h = height();
    if ((dx == 0 && dy == 0) || std::abs(int64_t(dx)) >= w || std::abs(int64_t(dy)) >= h)
        return;
    const std::vector<uint32_t> old = m_bitmap.pixels;
    for (int y = std::max(0, dy); y < std::min(h, h + dy); ++y)
        for (int x = std::max(0, dx); x < std::min(w, w + dx); ++x)
            m_bitmap.pixels[size_t(y) * w + x] = old[size_t(y - dy) * w + (x - dx)];
    changed();
}

void BitmapData::noise(int seed, uint32_t low, uint32_t high, uint32_t channels, bool grayScale)
{
    MinStdRandom rnd(seed);
    low = std::min(low, 255u);
    high = std::min(high, 255u);
    const uint32_t range = high >= low ? high - low + 1 : 1;
    auto value = [&]() { return low + rnd.next() % range; };
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            uint32_t a = 255, r = 0, g = 0, b = 0;
            if (grayScale) {
                r = g = b = value();
            } else {
                if (channels & ChannelRed)
                    r = value();
                if (channels & ChannelGreen)
                    g = value();
                if (channels & ChannelBlue)
                    b = value();
            }
            if (channels & ChannelAlpha)
                a = value();
            setPixel32(x, y, pack(a, r, g, b));
        }
    changed();
}

int BitmapData::pixelDissolve(const BitmapData& src, PixelRect r, int dx, int dy, int seed, int count, uint32_t fill)
{
    if (!clipCopy(r, dx, dy, src.width(), src.height(), width(), height()))
        return seed;
    const int64_t total = int64_t(r.width) * r.height;
    if (total <= 0 || count < 0)
        return seed;
    count = int(std::min<int64_t>(count, total));
    // Walk the area in a fixed pseudo-random order: a linear step coprime to the size visits
    // every pixel exactly once before repeating.
    const int64_t start = std::abs(int64_t(seed)) % total;
    int64_t step = (total / 2) | 1;
    while (std::gcd(step, total) != 1)
        step += 2;
    const bool self = &src == this;
    auto dissolve = [&](int64_t pos) {
        const int x = int(pos % r.width), y = int(pos / r.width);
        if (self)
            setPixel32(dx + x, dy + y, fill);
        else
            m_bitmap.pixels[size_t(dy + y) * width() + dx + x] =
                src.m_bitmap.pixels[size_t(r.y + y) * src.width() + r.x + x] |
                (m_transparent && src.m_transparent ? 0 : 0xFF000000u);
    };
    // The pixel the seed names is taken first, then one more for each pixel asked for;
    // the seed returned names the last one, so a following call goes on from there.
    int64_t pos = start;
    dissolve(pos);
    for (int i = 0; i < count; ++i) {
        pos = (pos + step) % total;
        dissolve(pos);
    }
    changed();
    return int(pos);
}

PixelRect BitmapData::colorBounds(uint32_t mask, uint32_t color, bool find) const
{
    int x0 = width(), y0 = height(), x1 = -1, y1 = -1;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            const bool match = (getPixel32(x, y) & mask) == (color & mask);
            if (match != find)
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    // Flash takes a far corner at (0, 0) for nothing found: a lone hit at the top-left pixel
    // gives an empty rectangle.
    if (x1 <= 0 && y1 <= 0)
        return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool BitmapData::hitPoint(int x0, int y0, uint32_t alphaThreshold, int px, int py) const
{
    const int x = px - x0, y = py - y0;
    if (!contains(x, y))
        return false;
    return (m_bitmap.pixels[size_t(y) * width() + x] >> 24) >= alphaThreshold;
}

bool BitmapData::hitRect(int x0, int y0, uint32_t alphaThreshold, PixelRect r) const
{
    r.x -= x0;
    r.y -= y0;
    r = clip(r);
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if ((m_bitmap.pixels[size_t(y) * width() + x] >> 24) >= alphaThreshold)
                return true;
    return false;
}

bool BitmapData::hitBitmap(int x0, int y0, uint32_t alphaThreshold, const BitmapData& other, int ox, int oy,
                           uint32_t otherThreshold) const
{
    // Overlap of the two placed bitmaps, in the shared space.
    const int left = std::max(x0, ox), top = std::max(y0, oy);
    const int right = std::min(x0 + width(), ox + other.width()), bottom = std::min(y0 + height(), oy + other.height());
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t a = m_bitmap.pixels[size_t(y - y0) * width() + (x - x0)] >> 24;
            const uint32_t b = other.m_bitmap.pixels[size_t(y - oy) * other.width() + (x - ox)] >> 24;
            if (a >= alphaThreshold && b >= otherThreshold)
                return true;
        }
    return false;
}

std::shared_ptr<BitmapData> BitmapData::clone() const
{
    auto copy = std::make_shared<BitmapData>(width(), height(), m_transparent, 0);
    copy->m_bitmap.pixels = m_bitmap.pixels;
    copy->m_disposed = m_disposed;
    copy->changed();
    return copy;
}

} // namespace zv::render
