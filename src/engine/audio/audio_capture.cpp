// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/audio_capture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv::audio {

void AudioCapture::advance(double ms)
{
    if (!(ms > 0) || !std::isfinite(ms)) {
        return;
    }
    m_elapsedMs += ms;
    // Counted from the total elapsed time, so frame lengths such as 1000/12 ms add no drift.
    const auto target = static_cast<uint64_t>(std::llround(m_elapsedMs * OUTPUT_RATE / 1000.0));
    if (target <= m_frames) {
        return;
    }
    const uint64_t frames = target - m_frames;
    m_frames = target;
    // Mixed a second at a time, whatever the step.
    std::vector<int16_t> buffer;
    for (uint64_t done = 0; done < frames;) {
        const auto n = static_cast<size_t>(std::min<uint64_t>(frames - done, OUTPUT_RATE));
        buffer.resize(n * 2);
        m_mixer.mix(std::span<int16_t>(buffer));
        if (m_writer.isOpen()) {
            m_writer.append(buffer);
        }
        done += n;
    }
}

} // namespace zv::audio
