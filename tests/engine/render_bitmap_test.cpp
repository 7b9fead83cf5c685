// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render/bitmap.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace zv::render;

namespace {

std::vector<uint8_t> zlibBytes(const std::vector<uint8_t>& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, raw.data(), uLong(raw.size()), 9);
    out.resize(size);
    return out;
}

// A DefineBitsLossless body after the character id.
std::vector<uint8_t> lossless(uint8_t format, uint16_t w, uint16_t h, const std::vector<uint8_t>& raw, int tableSize = -1)
{
    std::vector<uint8_t> b{format, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8)};
    if (tableSize >= 0)
        b.push_back(uint8_t(tableSize - 1));
    auto z = zlibBytes(raw);
    b.insert(b.end(), z.begin(), z.end());
    return b;
}

std::vector<uint8_t> jpegOf(const QImage& img, int quality = 95)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", quality);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Splits a JPEG into JPEGTables (SOI, DQT and DHT segments, EOI) and DefineBits data (SOI and
// the other segments), as authoring tools write them.
void splitJpeg(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& tables, std::vector<uint8_t>& data)
{
    tables = {0xff, 0xd8};
    data = {0xff, 0xd8};
    size_t i = 2;
    while (i + 4 <= jpeg.size()) {
        const uint8_t marker = jpeg[i + 1];
        const size_t len = size_t(jpeg[i + 2] << 8 | jpeg[i + 3]);
        auto& to = (marker == 0xdb || marker == 0xc4) ? tables : data;
        if (marker == 0xda) { // start of scan: the rest is image data
            data.insert(data.end(), jpeg.begin() + long(i), jpeg.end());
            break;
        }
        to.insert(to.end(), jpeg.begin() + long(i), jpeg.begin() + long(i + 2 + len));
        i += 2 + len;
    }
    tables.insert(tables.end(), {0xff, 0xd9});
}

QImage testPicture()
{
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 40));
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            img.setPixel(x, y, qRgb(20, 40, 220));
    return img;
}

std::vector<uint8_t> bytes(std::initializer_list<uint8_t> b) { return b; }

uint32_t px(const Bitmap& b, int x, int y) { return b.pixels[size_t(y) * b.width + x]; }

bool nearColor(uint32_t p, int r, int g, int b, int tol)
{
    return std::abs(int((p >> 16) & 255) - r) <= tol && std::abs(int((p >> 8) & 255) - g) <= tol &&
           std::abs(int(p & 255) - b) <= tol;
}

} // namespace

TEST(RenderBitmap, LosslessColormappedRowsArePadded)
{
    // 3 x 2 pixels: rows padded to 4 bytes; table of two RGB entries.
    std::vector<uint8_t> raw{255, 0, 0, 0, 0, 255, /*row 0*/ 0, 1, 0, 9, /*row 1*/ 1, 1, 0, 9};
    auto bmp = decodeBitmapTag(BitmapTag::DefineBitsLossless, lossless(3, 3, 2, raw, 2));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width, 3);
    EXPECT_EQ(px(*bmp, 0, 0), 0xffff0000u);
    EXPECT_EQ(px(*bmp, 1, 0), 0xff0000ffu);
    EXPECT_EQ(px(*bmp, 0, 1), 0xff0000ffu);
    EXPECT_EQ(px(*bmp, 2, 1), 0xffff0000u);
    EXPECT_FALSE(bmp->hasAlpha);
}

TEST(RenderBitmap, LosslessPix15)
{
    // One pixel of pure green (0 11111 00000 = 0x03e0, big-endian), row padded to 4 bytes.
    auto bmp = decodeBitmapTag(BitmapTag::DefineBitsLossless, lossless(4, 1, 1, {0x03, 0xe0, 0, 0}));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(px(*bmp, 0, 0), 0xff00ff00u);
}

TEST(RenderBitmap, Lossless24And32Bit)
{
    auto opaque = decodeBitmapTag(BitmapTag::DefineBitsLossless, lossless(5, 2, 1, {0, 10, 20, 30, 77, 1, 2, 3}));
    ASSERT_TRUE(opaque);
    EXPECT_EQ(px(*opaque, 0, 0), 0xff0a141eu); // the first byte is padding, not alpha
    EXPECT_EQ(px(*opaque, 1, 0), 0xff010203u);

    // Lossless2: premultiplied ARGB; colour above alpha is clamped.
    auto alpha = decodeBitmapTag(BitmapTag::DefineBitsLossless2, lossless(5, 2, 1, {128, 64, 32, 16, 100, 200, 50, 10}));
    ASSERT_TRUE(alpha);
    EXPECT_EQ(px(*alpha, 0, 0), 0x80402010u);
    EXPECT_EQ(px(*alpha, 1, 0), 0x6464320au);
    EXPECT_TRUE(alpha->hasAlpha);
}

TEST(RenderBitmap, Lossless2ColormapHasAlpha)
{
    std::vector<uint8_t> raw{0, 0, 0, 0, 255, 0, 0, 255, /*row*/ 0, 1, 0, 0};
    auto bmp = decodeBitmapTag(BitmapTag::DefineBitsLossless2, lossless(3, 2, 1, raw, 2));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(px(*bmp, 0, 0), 0x00000000u);
    EXPECT_EQ(px(*bmp, 1, 0), 0xffff0000u);
}

TEST(RenderBitmap, MalformedLosslessIsRefused)
{
    std::string error;
    EXPECT_FALSE(decodeBitmapTag(BitmapTag::DefineBitsLossless, lossless(5, 9000, 2, {1, 2, 3}), {}, &error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(decodeBitmapTag(BitmapTag::DefineBitsLossless, lossless(7, 2, 2, {1, 2, 3})));
    EXPECT_FALSE(decodeBitmapTag(BitmapTag::DefineBitsLossless, bytes({5, 2, 0})));
    std::vector<uint8_t> garbage{5, 2, 0, 2, 0, 1, 2, 3, 4, 5};
    EXPECT_FALSE(decodeBitmapTag(BitmapTag::DefineBitsLossless, garbage));
    // Data shorter than the picture is padded, not read past.
    auto shortData = decodeBitmapTag(BitmapTag::DefineBitsLossless, lossless(5, 4, 4, {0, 1, 2, 3}));
    ASSERT_TRUE(shortData);
    EXPECT_EQ(px(*shortData, 3, 3), 0xff000000u);
}

TEST(RenderBitmap, JpegWithSeparateTables)
{
    std::vector<uint8_t> tables, data;
    splitJpeg(jpegOf(testPicture()), tables, data);
    ASSERT_GT(tables.size(), 100u);
    auto bmp = decodeBitmapTag(BitmapTag::DefineBits, data, tables);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width, 16);
    EXPECT_EQ(bmp->height, 8);
    EXPECT_TRUE(nearColor(px(*bmp, 2, 4), 200, 30, 40, 12));
    EXPECT_TRUE(nearColor(px(*bmp, 13, 4), 20, 40, 220, 12));
}

TEST(RenderBitmap, JpegWithStrayMarkerPair)
{
    // Some movies start JPEG data with an end-of-image/start-of-image pair.
    auto jpeg = jpegOf(testPicture());
    std::vector<uint8_t> data{0xff, 0xd9, 0xff, 0xd8};
    data.insert(data.end(), jpeg.begin(), jpeg.end());
    auto bmp = decodeBitmapTag(BitmapTag::DefineBitsJpeg2, data);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width, 16);
    EXPECT_EQ(joinJpeg({}, data).size(), jpeg.size());
}

TEST(RenderBitmap, Jpeg3AlphaPlane)
{
    auto jpeg = jpegOf(testPicture());
    std::vector<uint8_t> alpha(16 * 8, 255);
    alpha[0] = 0;
    alpha[1] = 128;
    auto z = zlibBytes(alpha);
    std::vector<uint8_t> body{uint8_t(jpeg.size()), uint8_t(jpeg.size() >> 8), uint8_t(jpeg.size() >> 16), 0};
    body.insert(body.end(), jpeg.begin(), jpeg.end());
    body.insert(body.end(), z.begin(), z.end());
    auto bmp = decodeBitmapTag(BitmapTag::DefineBitsJpeg3, body);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(px(*bmp, 0, 0), 0u);
    EXPECT_EQ(px(*bmp, 1, 0) >> 24, 128u);
    EXPECT_LE((px(*bmp, 1, 0) >> 16) & 255, 128u); // premultiplied
    EXPECT_TRUE(bmp->hasAlpha);
    // An alpha offset past the end is refused.
    body[3] = 0x7f;
    EXPECT_FALSE(decodeBitmapTag(BitmapTag::DefineBitsJpeg3, body));
}

TEST(RenderBitmap, PngInJpeg2Tag)
{
    QImage img(3, 3, QImage::Format_ARGB32);
    img.fill(qRgba(0, 0, 255, 255));
    img.setPixel(1, 1, qRgba(0, 0, 0, 0));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    auto bmp = decodeBitmapTag(BitmapTag::DefineBitsJpeg2, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(px(*bmp, 0, 0), 0xff0000ffu);
    EXPECT_EQ(px(*bmp, 1, 1), 0u);
}

// Translucent PNG pixels are premultiplied rounding down: (174, 63) gives 42, where rounding
// to nearest would give 43.
TEST(RenderBitmap, PngTranslucentPixelsPremultiplyRoundingDown)
{
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(255, 174, 49, 63));
    img.setPixel(1, 0, qRgba(255, 173, 50, 127));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    auto bmp = decodeImageBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(px(*bmp, 0, 0), 0x3f3f2a0cu);
    EXPECT_EQ(px(*bmp, 1, 0), 0x7f7f5618u);
}

TEST(RenderBitmap, GarbageImageDataIsRefused)
{
    std::string error;
    EXPECT_FALSE(decodeBitmapTag(BitmapTag::DefineBitsJpeg2, bytes({0xff, 0xd8, 0xff, 0xe0, 1, 2, 3}), {}, &error));
    EXPECT_FALSE(decodeBitmapTag(BitmapTag::DefineBitsJpeg2, bytes({1, 2, 3, 4})));
    EXPECT_FALSE(decodeBitmapTag(BitmapTag::DefineBitsJpeg4, bytes({1, 0})));
    EXPECT_FALSE(decodeBitmapTag(BitmapTag::DefineBits, {}));
}

TEST(RenderBitmap, DecodedBitmapsGetDistinctSerials)
{
    auto a = decodeBitmapTag(BitmapTag::DefineBitsLossless, lossless(5, 1, 1, {0, 1, 2, 3}));
    auto b = decodeBitmapTag(BitmapTag::DefineBitsLossless, lossless(5, 1, 1, {0, 1, 2, 3}));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->serial, 0u);
    EXPECT_NE(a->serial, b->serial);
}
