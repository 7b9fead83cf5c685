// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/audio_private.h"
#include "audio/decoders.h"

#include <algorithm>

namespace zv::audio {

DecodeStatus decodePcm(const SoundFormat& format, std::span<const uint8_t> data, size_t maxFrames, PcmBuffer& out)
{
    const int channels = format.channels();
    const size_t bytesPerFrame = static_cast<size_t>(channels) * (format.is16Bit ? 2 : 1);
    const size_t available = data.size() / bytesPerFrame;
    const size_t frames = std::min(available, maxFrames);
    out.rate = format.sampleRate();
    out.channels = channels;
    const size_t base = out.samples.size();
    out.samples.resize(base + frames * static_cast<size_t>(channels));
    int16_t* dst = out.samples.data() + base;
    const size_t count = frames * static_cast<size_t>(channels);
    if (format.is16Bit) {
        // Format 0 takes the byte order of the machine that wrote it; movies come from
        // little-endian machines, so both formats read as little-endian.
        for (size_t i = 0; i < count; ++i) {
            dst[i] = static_cast<int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        }
    } else {
        // 8-bit samples are unsigned, centred on 128.
        for (size_t i = 0; i < count; ++i) {
            dst[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) << 8);
        }
    }
    if (frames < available) {
        return DecodeStatus::LimitReached;
    }
    return data.size() % bytesPerFrame != 0 ? DecodeStatus::Truncated : DecodeStatus::Ok;
}

namespace {

int16_t expandMuLaw(uint8_t byte)
{
    // Stored inverted; a 4-bit mantissa on a 3-bit exponent with a bias of 0x84.
    const int u = ~byte & 0xFF;
    const int exponent = (u >> 4) & 7;
    const int magnitude = ((((u & 0x0F) << 3) + 0x84) << exponent) - 0x84;
    return static_cast<int16_t>((u & 0x80) ? -magnitude : magnitude);
}

int16_t expandALaw(uint8_t byte)
{
    // Even bits stored inverted; the sign bit set means positive.
    const int a = byte ^ 0x55;
    const int exponent = (a >> 4) & 7;
    const int mantissa = a & 0x0F;
    const int magnitude = exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (exponent - 1);
    return static_cast<int16_t>((a & 0x80) ? magnitude : -magnitude);
}

} // namespace

DecodeStatus decodeG711(const SoundFormat& format, std::span<const uint8_t> data, size_t maxFrames, PcmBuffer& out)
{
    const int channels = format.channels();
    const size_t available = data.size() / static_cast<size_t>(channels);
    const size_t frames = std::min(available, maxFrames);
    out.rate = format.sampleRate();
    out.channels = channels;
    const bool isALaw = format.codec == SoundCodec::G711ALaw;
    const size_t count = frames * static_cast<size_t>(channels);
    out.samples.reserve(out.samples.size() + count);
    for (size_t i = 0; i < count; ++i) {
        out.samples.push_back(isALaw ? expandALaw(data[i]) : expandMuLaw(data[i]));
    }
    if (frames < available) {
        return DecodeStatus::LimitReached;
    }
    return data.size() % static_cast<size_t>(channels) != 0 ? DecodeStatus::Truncated : DecodeStatus::Ok;
}

} // namespace zv::audio
