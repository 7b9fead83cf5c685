// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Decoders from the coded sound data of the tags to 16-bit PCM at the sound's own rate.

#include "audio/sound_format.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zv::audio {

/// Interleaved 16-bit samples at some rate.
struct PcmBuffer {
    double rate = OUTPUT_RATE;
    int channels = 2;
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

/// How a decode ended; the samples decoded before a problem are kept in every case.
enum class DecodeStatus {
    Ok,
    Truncated,    ///< the data ended inside a sample or a packet
    Corrupt,      ///< the data could not be read as the codec
    LimitReached, ///< stopped at DecodeLimits::maxFrames
    Unsupported,  ///< a codec this module does not play (Nellymoser, Speex, unknown)
};

/// Bounds on what a decode may allocate.
struct DecodeLimits {
    /// Most sample frames one sound may decode to (ten minutes at 44.1 kHz by default).
    size_t maxFrames = static_cast<size_t>(OUTPUT_RATE) * 600;
};

/// Appends uncompressed samples (8-bit unsigned or 16-bit little-endian) to `out`.
DecodeStatus decodePcm(const SoundFormat& format, std::span<const uint8_t> data, size_t maxFrames, PcmBuffer& out);

/// Appends G.711 samples (one byte each, A-law or mu-law by the codec) to `out`.
DecodeStatus decodeG711(const SoundFormat& format, std::span<const uint8_t> data, size_t maxFrames, PcmBuffer& out);

/// Appends the samples of one SWF ADPCM bitstream (2-bit code size, then packets of 4096
/// samples per channel) to `out`. `expectedFrames` (0 = unknown) drops the extra samples
/// that the padding bits of the last byte would otherwise give.
DecodeStatus decodeAdpcm(std::span<const uint8_t> data, int channels, size_t expectedFrames, size_t maxFrames,
                         PcmBuffer& out);

/// Appends the mono samples of Nellymoser data (64-byte blocks of 256 samples) to `out`, at
/// 16 or 8 kHz by the codec, else at the tag's rate. Unsupported without libavcodec.
DecodeStatus decodeNellymoser(const SoundFormat& format, std::span<const uint8_t> data, size_t maxFrames,
                              PcmBuffer& out);
/// Whether Nellymoser sound can be decoded here.
bool nellymoserAvailable();

/// Streaming MP3 decoder (libmpg123): feed frames in pieces, read PCM as it comes.
/// Output is always stereo; the rate is the MP3's own, known after the first frame.
class Mp3Decoder {
public:
    Mp3Decoder();
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    /// Whether libmpg123 could be set up; a failed decoder decodes nothing.
    bool isValid() const;
    /// Decodes `data` and appends the stereo samples to `out` (sets out.rate on the first
    /// frame); stops after `maxFrames` new frames.
    DecodeStatus decode(std::span<const uint8_t> data, size_t maxFrames, PcmBuffer& out);
    /// Sample rate found in the stream, 0 before the first frame.
    long rate() const;
    /// Forgets buffered data and state, as for a new stream.
    void reset();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// Decodes a whole DefineSound (or any event sound data) to PCM at its own rate.
/// MP3 data starts with its 16-bit SeekSamples, which is skipped.
DecodeStatus decodeSound(const SoundFormat& format, std::span<const uint8_t> data, uint32_t sampleCount,
                         const DecodeLimits& limits, PcmBuffer& out);

/// Decodes plain MP3 data (a file's bytes; ID3 tags are skipped) to stereo PCM at its own rate.
DecodeStatus decodeMp3(std::span<const uint8_t> data, const DecodeLimits& limits, PcmBuffer& out);

} // namespace zv::audio
