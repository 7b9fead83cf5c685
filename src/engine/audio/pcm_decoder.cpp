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

} // namespace zv::audio
