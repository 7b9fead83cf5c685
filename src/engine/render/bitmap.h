// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zv::render {

/// Largest width or height of a bitmap we decode; bigger ones are refused.
inline constexpr int MAX_BITMAP_SIDE = 8192;
/// Largest pixel count of a decoded bitmap (64 MiB of pixels).
inline constexpr int64_t MAX_BITMAP_PIXELS = int64_t(4096) * 4096;

/// A decoded bitmap: rows of premultiplied 0xAARRGGBB pixels (QImage's ARGB32_Premultiplied).
struct Bitmap {
    int width = 0;
    int height = 0;
    /// width * height premultiplied pixels, row by row.
    std::vector<uint32_t> pixels;
    /// False when every pixel is opaque.
    bool hasAlpha = false;
    /// Unique id for render caches (set by the decoders; stays stable for the object's life).
    uint64_t serial = 0;
};

/// Tag codes of the bitmap definition tags.
enum class BitmapTag : uint16_t {
    DefineBits = 6,
    DefineBitsLossless = 20,
    DefineBitsJpeg2 = 21,
    DefineBitsJpeg3 = 35,
    DefineBitsLossless2 = 36,
    DefineBitsJpeg4 = 90,
};

/// Decodes the body of a bitmap tag after its character id (`data` starts right after the
/// 16-bit id). `jpegTables` is the movie's JPEGTables body, used by DefineBits only.
/// Returns nothing (and a one-line reason in `error`) for malformed or oversized data.
std::optional<Bitmap> decodeBitmapTag(BitmapTag tag, std::span<const uint8_t> data,
                                      std::span<const uint8_t> jpegTables = {},
                                      std::string* error = nullptr);

/// Decodes JPEG, PNG or GIF bytes (as DefineBitsJPEG2 holds them, also what loadMovie gets).
std::optional<Bitmap> decodeImageBytes(std::span<const uint8_t> bytes, std::string* error = nullptr);

/// Joins JPEGTables and DefineBits data into one JPEG stream and drops the stray
/// end/start-of-image marker pairs (FF D9 FF D8) that many movies carry.
std::vector<uint8_t> joinJpeg(std::span<const uint8_t> tables, std::span<const uint8_t> data);

/// Inflates zlib data into at most `maxSize` bytes; nothing when the stream yields no data.
std::optional<std::vector<uint8_t>> inflateBounded(std::span<const uint8_t> data, size_t maxSize);

/// Assigns a fresh cache serial to a bitmap built by hand (e.g. by BitmapData).
void assignBitmapSerial(Bitmap& bitmap);

} // namespace zv::render
