// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/decoders.h"

namespace zv::audio {

DecodeStatus decodeSound(const SoundFormat& format, std::span<const uint8_t> data, uint32_t sampleCount,
                         const DecodeLimits& limits, PcmBuffer& out)
{
    out.rate = format.sampleRate();
    out.channels = format.channels();
    switch (format.codec) {
    case SoundCodec::PcmNative:
    case SoundCodec::PcmLittleEndian:
        return decodePcm(format, data, limits.maxFrames, out);
    case SoundCodec::G711ALaw:
    case SoundCodec::G711MuLaw:
        return decodeG711(format, data, limits.maxFrames, out);
    case SoundCodec::Adpcm:
        return decodeAdpcm(data, format.channels(), sampleCount, limits.maxFrames, out);
    case SoundCodec::Nellymoser16k:
    case SoundCodec::Nellymoser8k:
    case SoundCodec::Nellymoser:
        return decodeNellymoser(format, data, limits.maxFrames, out);
    case SoundCodec::Mp3: {
        // MP3SOUNDDATA: SeekSamples (SI16), then the frames.
        if (data.size() < 2) {
            return data.empty() ? DecodeStatus::Ok : DecodeStatus::Truncated;
        }
        return decodeMp3(data.subspan(2), limits, out);
    }
    default:
        return DecodeStatus::Unsupported;
    }
}

DecodeStatus decodeMp3(std::span<const uint8_t> data, const DecodeLimits& limits, PcmBuffer& out)
{
    Mp3Decoder decoder;
    out.channels = 2;
    return decoder.decode(data, limits.maxFrames, out);
}

} // namespace zv::audio
