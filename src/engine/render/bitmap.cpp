// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render/bitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <zlib.h>

namespace zv::render {

namespace {

std::atomic<uint64_t> s_nextSerial{1};

bool fail(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return false;
}

bool sizeAllowed(int64_t w, int64_t h)
{
    return w > 0 && h > 0 && w <= MAX_BITMAP_SIDE && h <= MAX_BITMAP_SIDE && w * h <= MAX_BITMAP_PIXELS;
}

uint16_t le16(std::span<const uint8_t> d, size_t at) { return uint16_t(d[at] | (d[at + 1] << 8)); }
uint32_t le32(std::span<const uint8_t> d, size_t at)
{
    return uint32_t(d[at]) | (uint32_t(d[at + 1]) << 8) | (uint32_t(d[at + 2]) << 16) | (uint32_t(d[at + 3]) << 24);
}

uint32_t premultiply(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    if (a == 255)
        return 0xff000000u | (r << 16) | (g << 8) | b;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// Lossless2 colours are stored premultiplied already, but some encoders write colour channels
// above alpha; clamp them so the pixel stays valid premultiplied data.
uint32_t clampPremultiplied(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
}

void finish(Bitmap& bmp)
{
    bmp.hasAlpha = std::any_of(bmp.pixels.begin(), bmp.pixels.end(), [](uint32_t p) { return (p >> 24) != 255; });
    assignBitmapSerial(bmp);
}

// Flash premultiplies decoded PNG/GIF pixels rounding down (c * a / 255), one step below
// Qt's rounded conversion for many translucent pixels, so the straight pixels are taken here.
std::optional<Bitmap> fromQImage(const QImage& decoded)
{
    QImage img = decoded.convertToFormat(QImage::Format_ARGB32);
    if (img.isNull() || !sizeAllowed(img.width(), img.height()))
        return std::nullopt;
    Bitmap bmp;
    bmp.width = img.width();
    bmp.height = img.height();
    bmp.pixels.resize(size_t(bmp.width) * bmp.height);
    for (int y = 0; y < bmp.height; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        uint32_t* out = bmp.pixels.data() + size_t(y) * bmp.width;
        for (int x = 0; x < bmp.width; ++x) {
            const uint32_t p = line[x];
            const uint32_t a = p >> 24;
            if (a == 255) {
                out[x] = p;
                continue;
            }
            auto mul = [a](uint32_t c) { return c * a / 255; };
            out[x] = (a << 24) | (mul((p >> 16) & 255) << 16) | (mul((p >> 8) & 255) << 8) | mul(p & 255);
        }
    }
    finish(bmp);
    return bmp;
}

bool startsWith(std::span<const uint8_t> d, std::initializer_list<uint8_t> sig)
{
    if (d.size() < sig.size())
        return false;
    return std::equal(sig.begin(), sig.end(), d.begin());
}

// Decodes a JPEG/PNG/GIF stream, refusing images whose header announces an oversized picture.
std::optional<Bitmap> decodeWithQt(std::span<const uint8_t> bytes, std::string* error)
{
    const char* format = nullptr;
    if (startsWith(bytes, {0xff, 0xd8}))
        format = "jpeg";
    else if (startsWith(bytes, {0x89, 'P', 'N', 'G'}))
        format = "png";
    else if (startsWith(bytes, {'G', 'I', 'F', '8'}))
        format = "gif";
    else {
        fail(error, "unknown image format");
        return std::nullopt;
    }
    QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid() && !sizeAllowed(size.width(), size.height())) {
        fail(error, "image too large");
        return std::nullopt;
    }
    QImage img;
    if (!reader.read(&img) || img.isNull()) {
        fail(error, "image data could not be decoded");
        return std::nullopt;
    }
    auto bmp = fromQImage(img);
    if (!bmp)
        fail(error, "image too large");
    return bmp;
}

// Drops every FF D9 FF D8 pair. Inside entropy-coded data an FF byte is always followed by 00 or
// a restart marker, so the pair only occurs where a stream ends and another one starts.
std::vector<uint8_t> stripEoiSoi(std::span<const uint8_t> in)
{
    std::vector<uint8_t> out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        if (i + 3 < in.size() && in[i] == 0xff && in[i + 1] == 0xd9 && in[i + 2] == 0xff && in[i + 3] == 0xd8) {
            i += 4;
            continue;
        }
        out.push_back(in[i++]);
    }
    // The leading pair case (data starting with FF D9 FF D8) leaves the stream without its SOI.
    if (out.size() < 2 || out[0] != 0xff || out[1] != 0xd8)
        out.insert(out.begin(), {0xff, 0xd8});
    return out;
}

std::optional<Bitmap> decodeJpegLike(std::span<const uint8_t> bytes, std::string* error)
{
    if (startsWith(bytes, {0xff, 0xd8}) || startsWith(bytes, {0xff, 0xd9})) {
        auto clean = stripEoiSoi(bytes);
        return decodeWithQt(clean, error);
    }
    return decodeWithQt(bytes, error);
}

std::optional<Bitmap> decodeLossless(std::span<const uint8_t> d, bool withAlpha, std::string* error)
{
    if (d.size() < 5) {
        fail(error, "lossless bitmap header truncated");
        return std::nullopt;
    }
    const int format = d[0];
    const int w = le16(d, 1);
    const int h = le16(d, 3);
    size_t at = 5;
    if (!sizeAllowed(w, h)) {
        fail(error, w == 0 || h == 0 ? "empty lossless bitmap" : "lossless bitmap too large");
        return std::nullopt;
    }
    int tableSize = 0;
    if (format == 3) {
        if (d.size() < 6) {
            fail(error, "lossless bitmap header truncated");
            return std::nullopt;
        }
        tableSize = d[5] + 1;
        at = 6;
    } else if (format != 4 && format != 5) {
        fail(error, "unknown lossless bitmap format");
        return std::nullopt;
    }
    const int entryBytes = withAlpha ? 4 : 3;
    size_t rowBytes = 0;
    if (format == 3)
        rowBytes = (size_t(w) + 3) & ~size_t(3);
    else if (format == 4)
        rowBytes = (size_t(w) * 2 + 3) & ~size_t(3);
    else
        rowBytes = size_t(w) * 4;
    const size_t tableBytes = size_t(tableSize) * entryBytes;
    const size_t expected = tableBytes + rowBytes * size_t(h);
    auto raw = inflateBounded(d.subspan(at), expected);
    if (!raw) {
        fail(error, "lossless bitmap data is not valid zlib");
        return std::nullopt;
    }
    // Short data is padded with zeros (transparent or black), as Flash Player shows it.
    if (raw->size() < tableBytes) {
        fail(error, "lossless bitmap colour table truncated");
        return std::nullopt;
    }
    raw->resize(expected, 0);
    const uint8_t* p = raw->data();

    Bitmap bmp;
    bmp.width = w;
    bmp.height = h;
    bmp.pixels.resize(size_t(w) * h);
    if (format == 3) {
        std::vector<uint32_t> table(256, withAlpha ? 0u : 0xff000000u);
        for (int i = 0; i < tableSize; ++i) {
            const uint8_t* e = p + size_t(i) * entryBytes;
            table[size_t(i)] = withAlpha ? clampPremultiplied(e[3], e[0], e[1], e[2])
                                         : premultiply(255, e[0], e[1], e[2]);
        }
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = p + tableBytes + rowBytes * size_t(y);
            for (int x = 0; x < w; ++x)
                bmp.pixels[size_t(y) * w + x] = table[row[x]];
        }
    } else if (format == 4) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = p + rowBytes * size_t(y);
            for (int x = 0; x < w; ++x) {
                // PIX15: big-endian 16 bits, one reserved bit then five bits each of red, green, blue.
                const uint32_t v = (uint32_t(row[x * 2]) << 8) | row[x * 2 + 1];
                auto expand = [](uint32_t c) { return (c << 3) | (c >> 2); };
                bmp.pixels[size_t(y) * w + x] =
                    premultiply(255, expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31));
            }
        }
    } else {
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = p + rowBytes * size_t(y);
            for (int x = 0; x < w; ++x) {
                const uint8_t* e = row + x * 4;
                bmp.pixels[size_t(y) * w + x] =
                    withAlpha ? clampPremultiplied(e[0], e[1], e[2], e[3]) : premultiply(255, e[1], e[2], e[3]);
            }
        }
    }
    finish(bmp);
    return bmp;
}

// DefineBitsJPEG3/4: the JPEG's pixels get the zlib-compressed alpha plane that follows it.
void applyAlphaPlane(Bitmap& bmp, std::span<const uint8_t> alphaZlib)
{
    if (alphaZlib.empty())
        return;
    const size_t n = size_t(bmp.width) * bmp.height;
    auto alpha = inflateBounded(alphaZlib, n);
    if (!alpha || alpha->empty())
        return;
    alpha->resize(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = bmp.pixels[i];
        bmp.pixels[i] = premultiply((*alpha)[i], (p >> 16) & 255, (p >> 8) & 255, p & 255);
    }
    bmp.hasAlpha = std::any_of(alpha->begin(), alpha->end(), [](uint8_t a) { return a != 255; });
}

} // namespace

void assignBitmapSerial(Bitmap& bitmap) { bitmap.serial = s_nextSerial.fetch_add(1); }

std::optional<std::vector<uint8_t>> inflateBounded(std::span<const uint8_t> data, size_t maxSize)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return std::nullopt;
    std::vector<uint8_t> out(maxSize);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = uInt(std::min<size_t>(data.size(), 0xffffffffu));
    zs.next_out = out.data();
    zs.avail_out = uInt(maxSize);
    int rc = Z_OK;
    while (zs.avail_out > 0) {
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK)
            break;
    }
    const size_t produced = maxSize - zs.avail_out;
    inflateEnd(&zs);
    // A stream cut short still yields what it decoded; only a stream that yields nothing fails.
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR && produced == 0)
        return std::nullopt;
    if (produced == 0 && maxSize > 0)
        return std::nullopt;
    out.resize(produced);
    return out;
}

std::vector<uint8_t> joinJpeg(std::span<const uint8_t> tables, std::span<const uint8_t> data)
{
    std::vector<uint8_t> joined;
    joined.reserve(tables.size() + data.size());
    joined.insert(joined.end(), tables.begin(), tables.end());
    joined.insert(joined.end(), data.begin(), data.end());
    return stripEoiSoi(joined);
}

std::optional<Bitmap> decodeImageBytes(std::span<const uint8_t> bytes, std::string* error)
{
    return decodeJpegLike(bytes, error);
}

std::optional<Bitmap> decodeBitmapTag(BitmapTag tag, std::span<const uint8_t> data,
                                      std::span<const uint8_t> jpegTables, std::string* error)
{
    switch (tag) {
    case BitmapTag::DefineBits: {
        if (jpegTables.size() > 4 && !startsWith(data, {0xff, 0xd8, 0xff, 0xdb})) {
            auto joined = joinJpeg(jpegTables, data);
            return decodeWithQt(joined, error);
        }
        return decodeJpegLike(data, error);
    }
    case BitmapTag::DefineBitsJpeg2:
        return decodeJpegLike(data, error);
    case BitmapTag::DefineBitsJpeg3:
    case BitmapTag::DefineBitsJpeg4: {
        const size_t header = tag == BitmapTag::DefineBitsJpeg4 ? 6 : 4;
        if (data.size() < header) {
            fail(error, "bitmap header truncated");
            return std::nullopt;
        }
        const size_t alphaOffset = le32(data, 0);
        if (alphaOffset > data.size() - header) {
            fail(error, "bitmap alpha offset past the tag's end");
            return std::nullopt;
        }
        auto image = data.subspan(header, alphaOffset);
        auto bmp = decodeJpegLike(image, error);
        // Only JPEG data takes the separate alpha plane; PNG and GIF carry their own.
        if (bmp && startsWith(image, {0xff, 0xd8}))
            applyAlphaPlane(*bmp, data.subspan(header + alphaOffset));
        return bmp;
    }
    case BitmapTag::DefineBitsLossless:
        return decodeLossless(data, false, error);
    case BitmapTag::DefineBitsLossless2:
        return decodeLossless(data, true, error);
    }
    fail(error, "not a bitmap tag");
    return std::nullopt;
}

} // namespace zv::render
