// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// The mixer's inner records, shared by mixer.cpp and mixer_stream.cpp.

#include "audio/mixer.h"
#include "audio/resampler.h"

#include <memory>
#include <vector>

namespace zv::audio {

/// A library sound: its coded data, and its 44.1 kHz stereo samples while decoded.
struct Mixer::Sound {
    SoundDefinition definition; ///< data points into `coded`
    std::vector<uint8_t> coded;
    std::shared_ptr<const std::vector<int16_t>> pcm;
    bool decoded = false;
    bool fromPcm = false; ///< given as samples: cannot be decoded again, so never released
    uint64_t lastUse = 0;

    size_t frames() const { return pcm ? pcm->size() / 2 : 0; }
};

/// One playing event sound.
struct Mixer::Instance {
    InstanceId id = 0;
    SoundKey key = 0;
    OwnerKey owner = 0;
    std::shared_ptr<const std::vector<int16_t>> pcm;
    size_t start = 0; ///< first frame of each loop
    size_t end = 0;   ///< frame after the last of each loop
    size_t pos = 0;
    uint32_t loopsLeft = 1; ///< loops still to play, the current one included
    uint64_t played = 0;    ///< frames played since the start, across loops (the envelope's clock)
    std::vector<EnvelopePoint> envelope;
    size_t envelopeIndex = 0;
    bool finished = false;
};

/// The stream sound of one clip: a decoder kept across blocks and a queue of output frames.
struct Mixer::Stream {
    OwnerKey owner = 0;
    StreamHead head;
    std::unique_ptr<Mp3Decoder> mp3;
    std::unique_ptr<Resampler> resampler;
    std::vector<int16_t> queue; ///< interleaved stereo, read from `readPos`
    size_t readPos = 0;
    uint64_t played = 0;
    bool firstBlock = true;

    size_t queuedFrames() const { return (queue.size() - readPos) / 2; }
};

/// Envelope gains (0..1 for left and right) at `pos` frames of playing; `index` is a cursor
/// that only moves forward, kept between calls.
inline void envelopeGains(const std::vector<EnvelopePoint>& env, uint64_t pos, size_t& index, float& left,
                          float& right)
{
    constexpr float FULL = 32768.0f;
    while (index + 1 < env.size() && env[index + 1].pos44 <= pos) {
        ++index;
    }
    const EnvelopePoint& a = env[index];
    if (pos <= a.pos44 || index + 1 >= env.size()) {
        // Before the first point its level holds, and after the last point the last level.
        left = a.leftLevel / FULL;
        right = a.rightLevel / FULL;
        return;
    }
    const EnvelopePoint& b = env[index + 1];
    const float t = static_cast<float>(pos - a.pos44) / static_cast<float>(b.pos44 - a.pos44);
    left = (a.leftLevel + (static_cast<float>(b.leftLevel) - a.leftLevel) * t) / FULL;
    right = (a.rightLevel + (static_cast<float>(b.rightLevel) - a.rightLevel) * t) / FULL;
}

} // namespace zv::audio
