// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Internals shared by the audio module's files.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zv::audio {

/// Little-endian reader over a byte span; every read fails cleanly at the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : m_data(data) {}

    size_t position() const { return m_pos; }
    size_t remaining() const { return m_data.size() - m_pos; }

    bool u8(uint8_t& out)
    {
        if (remaining() < 1) {
            return false;
        }
        out = m_data[m_pos++];
        return true;
    }
    bool u16(uint16_t& out)
    {
        if (remaining() < 2) {
            return false;
        }
        out = static_cast<uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool u32(uint32_t& out)
    {
        if (remaining() < 4) {
            return false;
        }
        out = static_cast<uint32_t>(m_data[m_pos]) | (static_cast<uint32_t>(m_data[m_pos + 1]) << 8)
            | (static_cast<uint32_t>(m_data[m_pos + 2]) << 16) | (static_cast<uint32_t>(m_data[m_pos + 3]) << 24);
        m_pos += 4;
        return true;
    }
    /// A NUL-terminated string; fails when the terminator is missing.
    bool cString(std::string& out)
    {
        for (size_t i = m_pos; i < m_data.size(); ++i) {
            if (m_data[i] == 0) {
                out.assign(reinterpret_cast<const char*>(m_data.data() + m_pos), i - m_pos);
                m_pos = i + 1;
                return true;
            }
        }
        return false;
    }

private:
    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
};

/// MSB-first bit reader, as SWF packs bit fields.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> data) : m_data(data) {}

    size_t bitsLeft() const { return m_data.size() * 8 - m_bit; }

    /// Reads `count` (1..32) bits unsigned; false when fewer are left.
    bool read(int count, uint32_t& out)
    {
        if (count <= 0 || count > 32 || bitsLeft() < static_cast<size_t>(count)) {
            return false;
        }
        uint32_t v = 0;
        for (int i = 0; i < count; ++i) {
            const uint8_t byte = m_data[m_bit >> 3];
            v = (v << 1) | ((byte >> (7 - (m_bit & 7))) & 1u);
            ++m_bit;
        }
        out = v;
        return true;
    }
    /// Reads `count` bits as a two's-complement signed value.
    bool readSigned(int count, int32_t& out)
    {
        uint32_t v = 0;
        if (!read(count, v)) {
            return false;
        }
        if (count < 32 && (v & (1u << (count - 1)))) {
            v |= ~((1u << count) - 1);
        }
        out = static_cast<int32_t>(v);
        return true;
    }

private:
    std::span<const uint8_t> m_data;
    size_t m_bit = 0;
};

inline int16_t clampToInt16(int32_t v)
{
    return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

} // namespace zv::audio
