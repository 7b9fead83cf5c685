// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zv::swf {

/// Little-endian byte and bit reader over a borrowed buffer. It never reads past the end:
/// a read that would overrun returns zero (or what is left, for byte runs), moves to the end
/// and sets the sticky overrun flag, so a parser can read a whole record and check ok() once.
class Reader {
public:
    Reader() = default;
    /// Reads `size` bytes starting at `data`; the buffer must outlive the reader.
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}
    /// Reads the given span; the buffer must outlive the reader.
    explicit Reader(std::span<const uint8_t> bytes) : Reader(bytes.data(), bytes.size()) {}

    /// True while no read has run past the end.
    bool ok() const { return !m_overrun; }
    /// Current byte position (bit reads count the partly used byte as consumed).
    size_t pos() const { return m_pos; }
    /// Total size of the buffer.
    size_t size() const { return m_size; }
    /// Bytes left after pos().
    size_t remaining() const { return m_size - m_pos; }
    /// True when every byte has been consumed.
    bool atEnd() const { return m_pos >= m_size; }
    /// The whole underlying buffer.
    std::span<const uint8_t> data() const { return {m_data, m_size}; }
    /// The bytes from pos() to the end, without consuming them.
    std::span<const uint8_t> rest() const { return {m_data + m_pos, m_size - m_pos}; }
    /// Moves to an absolute byte position (clamped to the end, which sets the overrun flag).
    void seek(size_t pos);

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    uint64_t u64();
    int8_t s8() { return static_cast<int8_t>(u8()); }
    int16_t s16() { return static_cast<int16_t>(u16()); }
    int32_t s32() { return static_cast<int32_t>(u32()); }
    /// IEEE single precision (FLOAT).
    float f32();
    /// IEEE double precision stored little-endian (DOUBLE of DefineEditText-era tags).
    double f64();
    /// IEEE double as ActionScript's Push stores it: high 32-bit word first, each word little-endian.
    double f64Swapped();
    /// Half precision (FLOAT16).
    float f16();
    /// Signed 8.8 fixed point (FIXED8).
    double fixed8();
    /// Signed 16.16 fixed point (FIXED).
    double fixed();
    /// Variable-length unsigned 32-bit integer (EncodedU32): up to five bytes, 7 bits each.
    uint32_t encodedU32();
    /// NUL-terminated string; without a NUL the rest of the buffer is taken (and overrun set).
    std::string string();
    /// A string of exactly n bytes, with any NUL bytes and what follows them dropped.
    std::string fixedString(size_t n);
    /// Up to n bytes (fewer, with overrun set, when the buffer ends first).
    std::span<const uint8_t> bytes(size_t n);
    /// Skips n bytes.
    void skip(size_t n) { (void)bytes(n); }
    /// A reader over the next n bytes, which it consumes.
    Reader sub(size_t n) { auto b = bytes(n); return Reader(b); }

    /// Unsigned bit field of n bits (0..32), most significant bit first (UB[n]).
    uint32_t ubits(int n);
    /// Signed bit field of n bits, sign-extended (SB[n]).
    int32_t sbits(int n);
    /// Signed 16.16 fixed point bit field (FB[n]).
    double fbits(int n);
    /// Single flag bit.
    bool bit() { return ubits(1) != 0; }
    /// Drops the unread bits of the current byte; every byte read does this first.
    void alignBits() { m_bitCount = 0; }

private:
    bool need(size_t n);

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    uint8_t m_bitBuf = 0;
    int m_bitCount = 0;
    bool m_overrun = false;
};

} // namespace zv::swf
