// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "video/video_codec.h"

#include <cstddef>

namespace zv::video {

namespace {

// Reads bits most significant first; past the end it yields zeros.
class BitCursor {
public:
    explicit BitCursor(std::span<const uint8_t> data) : m_data(data) {}
    uint32_t bits(int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++m_pos) {
            const size_t byte = m_pos / 8;
            const uint32_t bit = byte < m_data.size() ? (m_data[byte] >> (7 - m_pos % 8)) & 1u : 0u;
            v = v << 1 | bit;
        }
        return v;
    }
    bool atEnd() const { return m_pos / 8 >= m_data.size(); }

private:
    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
};

bool h263Keyframe(std::span<const uint8_t> packet)
{
    const std::optional<H263Picture> picture = readH263Picture(packet);
    return !picture || picture->keyframe;
}

// A screen video keyframe updates every block; other frames leave some blocks empty.
bool screenKeyframe(std::span<const uint8_t> packet, bool version2)
{
    if (packet.size() < 4)
        return true;
    const uint32_t blockWidth = ((packet[0] >> 4) + 1u) * 16;
    const uint32_t width = (packet[0] & 0x0Fu) << 8 | packet[1];
    const uint32_t blockHeight = ((packet[2] >> 4) + 1u) * 16;
    const uint32_t height = (packet[2] & 0x0Fu) << 8 | packet[3];
    if (!width || !height)
        return true;
    size_t pos = version2 ? 5 : 4; // version 2 adds a byte of flags
    const uint32_t blocks = ((width + blockWidth - 1) / blockWidth) * ((height + blockHeight - 1) / blockHeight);
    for (uint32_t i = 0; i < blocks; ++i) {
        if (pos + 2 > packet.size())
            return false;
        const size_t size = size_t(packet[pos]) << 8 | packet[pos + 1];
        if (!size)
            return false;
        pos += 2 + size;
    }
    return true;
}

} // namespace

std::optional<H263Picture> readH263Picture(std::span<const uint8_t> packet)
{
    BitCursor bits(packet);
    if (bits.bits(17) != 1)
        return std::nullopt;
    bits.bits(5 + 8); // version, temporal reference
    switch (bits.bits(3)) {
    case 0:
        bits.bits(16);
        break;
    case 1:
        bits.bits(32);
        break;
    default:
        break;
    }
    if (bits.atEnd())
        return std::nullopt;
    H263Picture picture;
    picture.keyframe = bits.bits(2) == 0;
    picture.deblocking = bits.bits(1) != 0;
    picture.quant = int(bits.bits(5));
    return picture;
}

bool isKeyframe(VideoCodec codec, std::span<const uint8_t> packet)
{
    switch (codec) {
    case VideoCodec::H263:
        return h263Keyframe(packet);
    case VideoCodec::Vp6:
        return packet.empty() || (packet[0] & 0x80) == 0;
    case VideoCodec::Vp6Alpha:
        return packet.size() < 4 || (packet[3] & 0x80) == 0;
    case VideoCodec::ScreenVideo:
        return screenKeyframe(packet, false);
    case VideoCodec::ScreenVideo2:
        return screenKeyframe(packet, true);
    default:
        return true;
    }
}

} // namespace zv::video
