// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "audio/mixer.h"
#include "audio/wav_writer.h"

#include <cstdint>
#include <string>

namespace zv::audio {

/// Records what a mixer plays on the run's virtual clock into a WAV file (zarvello-cli --audio):
/// after advance() has been called for T ms in all, exactly round(T * 44.1) frames are written.
class AudioCapture {
public:
    explicit AudioCapture(Mixer& mixer) : m_mixer(mixer) {}

    /// Creates the WAV file; false when it cannot be created.
    bool open(const std::string& path) { return m_writer.open(path); }
    /// Mixes the sound of the next `ms` milliseconds and writes it.
    void advance(double ms);
    /// Finishes the file; false when any write failed.
    bool close() { return m_writer.close(); }
    uint64_t framesWritten() const { return m_frames; }

private:
    Mixer& m_mixer;
    WavFileWriter m_writer;
    double m_elapsedMs = 0.0;
    uint64_t m_frames = 0;
};

} // namespace zv::audio
