// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace zv::audio {

/// The bytes of a RIFF WAVE file of 44.1 kHz stereo 16-bit PCM (interleaved samples; an odd
/// last sample is dropped).
std::vector<uint8_t> encodeWav(std::span<const int16_t> samples);

/// Writes `samples` (interleaved 44.1 kHz stereo) as a WAV file; false when it cannot be written.
bool writeWav(const std::string& path, std::span<const int16_t> samples);

/// Writes a 44.1 kHz stereo WAV file as the sound comes and sets its sizes on close, so a
/// long run needs no memory for its sound.
class WavFileWriter {
public:
    WavFileWriter() = default;
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    /// Creates the file with an empty header; false when it cannot be created.
    bool open(const std::string& path);
    bool isOpen() const { return m_file != nullptr; }
    /// Appends interleaved stereo samples (whole frames; a RIFF file stops growing at 4 GiB).
    bool append(std::span<const int16_t> samples);
    /// Writes the sizes and closes; false when any write failed.
    bool close();
    uint64_t framesWritten() const { return m_frames; }

private:
    std::FILE* m_file = nullptr;
    uint64_t m_frames = 0;
    bool m_failed = false;
};

} // namespace zv::audio
