// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "audio/decoders.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zv::audio {

/// Converts 16-bit PCM of any rate and 1 or 2 channels to 44.1 kHz stereo by linear
/// interpolation, block after block without seams (stream sound arrives a frame at a time).
class Resampler {
public:
    Resampler(double inputRate, int inputChannels);

    double inputRate() const { return m_step * OUTPUT_RATE; }
    int inputChannels() const { return m_channels; }
    /// Resamples interleaved input and appends interleaved stereo to `out`.
    void process(std::span<const int16_t> input, std::vector<int16_t>& out);
    /// Ends the input: emits what the last input sample still covers (held, not interpolated).
    void flush(std::vector<int16_t>& out);

private:
    double m_step = 1.0; ///< input frames per output frame
    int m_channels = 1;
    double m_time = 0.0; ///< next output position, in input frames from the first frame of the next block
    bool m_hasPrevious = false;
    int16_t m_previous[2] = {0, 0};
};

/// Converts a whole buffer to 44.1 kHz stereo; a buffer already in that form is copied.
PcmBuffer toOutputFormat(const PcmBuffer& input);

} // namespace zv::audio
