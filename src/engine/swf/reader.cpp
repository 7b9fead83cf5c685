// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "reader.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace zv::swf {

bool Reader::need(size_t n)
{
    m_bitCount = 0;
    if (n <= m_size - m_pos)
        return true;
    m_pos = m_size;
    m_overrun = true;
    return false;
}

void Reader::seek(size_t pos)
{
    m_bitCount = 0;
    if (pos > m_size) {
        pos = m_size;
        m_overrun = true;
    }
    m_pos = pos;
}

uint8_t Reader::u8()
{
    if (!need(1))
        return 0;
    return m_data[m_pos++];
}

uint16_t Reader::u16()
{
    if (!need(2))
        return 0;
    uint16_t v = uint16_t(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

uint32_t Reader::u32()
{
    if (!need(4))
        return 0;
    const uint8_t* p = m_data + m_pos;
    m_pos += 4;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint64_t Reader::u64()
{
    if (!need(8))
        return 0;
    uint64_t lo = u32();
    uint64_t hi = u32();
    return lo | (hi << 32);
}

float Reader::f32()
{
    return std::bit_cast<float>(u32());
}

double Reader::f64()
{
    return std::bit_cast<double>(u64());
}

double Reader::f64Swapped()
{
    if (!need(8))
        return 0;
    uint64_t hi = u32();
    uint64_t lo = u32();
    return std::bit_cast<double>(lo | (hi << 32));
}

float Reader::f16()
{
    uint16_t h = u16();
    int sign = (h >> 15) & 1;
    int exp = (h >> 10) & 0x1f;
    int mant = h & 0x3ff;
    float v;
    if (exp == 0)
        v = std::ldexp(float(mant), -24);
    else if (exp == 31)
        v = mant ? NAN : INFINITY;
    else
        v = std::ldexp(float(mant | 0x400), exp - 25);
    return sign ? -v : v;
}

double Reader::fixed8()
{
    return double(s16()) / 256.0;
}

double Reader::fixed()
{
    return double(s32()) / 65536.0;
}

uint32_t Reader::encodedU32()
{
    uint32_t v = 0;
    for (int i = 0; i < 5; ++i) {
        uint8_t b = u8();
        v |= uint32_t(b & 0x7f) << (7 * i);
        if (!(b & 0x80))
            break;
    }
    return v;
}

std::string Reader::string()
{
    m_bitCount = 0;
    const uint8_t* start = m_data + m_pos;
    size_t left = m_size - m_pos;
    const void* nul = left ? std::memchr(start, 0, left) : nullptr;
    if (!nul) {
        m_pos = m_size;
        m_overrun = true;
        return std::string(reinterpret_cast<const char*>(start), left);
    }
    size_t len = static_cast<const uint8_t*>(nul) - start;
    m_pos += len + 1;
    return std::string(reinterpret_cast<const char*>(start), len);
}

std::string Reader::fixedString(size_t n)
{
    auto b = bytes(n);
    std::string s(reinterpret_cast<const char*>(b.data()), b.size());
    if (auto z = s.find('\0'); z != std::string::npos)
        s.resize(z);
    return s;
}

std::span<const uint8_t> Reader::bytes(size_t n)
{
    m_bitCount = 0;
    size_t left = m_size - m_pos;
    if (n > left) {
        n = left;
        m_overrun = true;
    }
    std::span<const uint8_t> out(m_data + m_pos, n);
    m_pos += n;
    return out;
}

uint32_t Reader::ubits(int n)
{
    if (n <= 0)
        return 0;
    if (n > 32)
        n = 32;
    uint64_t v = 0;
    while (n > 0) {
        if (m_bitCount == 0) {
            if (m_pos >= m_size) {
                m_overrun = true;
                return uint32_t(v << n);
            }
            m_bitBuf = m_data[m_pos++];
            m_bitCount = 8;
        }
        int take = n < m_bitCount ? n : m_bitCount;
        uint32_t chunk = (m_bitBuf >> (m_bitCount - take)) & ((1u << take) - 1);
        v = (v << take) | chunk;
        m_bitCount -= take;
        n -= take;
    }
    return uint32_t(v);
}

int32_t Reader::sbits(int n)
{
    if (n <= 0)
        return 0;
    if (n > 32)
        n = 32;
    uint32_t v = ubits(n);
    if (n < 32 && (v & (1u << (n - 1))))
        v |= ~((1u << n) - 1);
    return static_cast<int32_t>(v);
}

double Reader::fbits(int n)
{
    return double(sbits(n)) / 65536.0;
}

} // namespace zv::swf
