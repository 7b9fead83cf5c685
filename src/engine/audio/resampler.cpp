// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/resampler.h"

#include <cmath>

namespace zv::audio {

Resampler::Resampler(double inputRate, int inputChannels)
    : m_step((inputRate > 0 && std::isfinite(inputRate) ? inputRate : OUTPUT_RATE) / OUTPUT_RATE),
      m_channels(inputChannels == 2 ? 2 : 1)
{
}

void Resampler::process(std::span<const int16_t> input, std::vector<int16_t>& out)
{
    const size_t ch = static_cast<size_t>(m_channels);
    const size_t n = input.size() / ch;
    if (n == 0) {
        return;
    }
    if (!m_hasPrevious) {
        // The first output sample sits exactly on the first input sample.
        m_hasPrevious = true;
        m_time = 0.0;
        m_previous[0] = input[0];
        m_previous[1] = input[ch - 1];
    }
    auto sampleAt = [&](ptrdiff_t frame, size_t c) -> double {
        return frame < 0 ? m_previous[c] : input[static_cast<size_t>(frame) * ch + c];
    };
    const double last = static_cast<double>(n - 1);
    out.reserve(out.size() + static_cast<size_t>((last - m_time) / m_step + 2) * 2);
    // Frame -1 is the last frame of the previous block.
    while (m_time < last) {
        const double floorTime = std::floor(m_time);
        const ptrdiff_t i = static_cast<ptrdiff_t>(floorTime);
        const double frac = m_time - floorTime;
        double v[2] = {0.0, 0.0};
        for (size_t c = 0; c < ch; ++c) {
            const double a = sampleAt(i, c);
            const double b = sampleAt(i + 1, c);
            v[c] = a + (b - a) * frac;
        }
        if (ch == 1) {
            v[1] = v[0];
        }
        out.push_back(static_cast<int16_t>(std::lround(v[0])));
        out.push_back(static_cast<int16_t>(std::lround(v[1])));
        m_time += m_step;
    }
    m_time -= static_cast<double>(n);
    m_previous[0] = input[(n - 1) * ch];
    m_previous[1] = input[(n - 1) * ch + ch - 1];
}

void Resampler::flush(std::vector<int16_t>& out)
{
    if (!m_hasPrevious) {
        return;
    }
    // The last input frame covers the span up to where the next one would start.
    while (m_time < 0.0) {
        out.push_back(m_previous[0]);
        out.push_back(m_previous[1]);
        m_time += m_step;
    }
    m_hasPrevious = false;
    m_time = 0.0;
}

PcmBuffer toOutputFormat(const PcmBuffer& input)
{
    PcmBuffer result;
    result.rate = OUTPUT_RATE;
    result.channels = 2;
    if (input.rate == OUTPUT_RATE && input.channels == 2) {
        result.samples = input.samples;
        return result;
    }
    Resampler resampler(input.rate, input.channels);
    resampler.process(input.samples, result.samples);
    resampler.flush(result.samples);
    return result;
}

} // namespace zv::audio
