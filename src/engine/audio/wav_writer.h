// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zv::audio {

/// The bytes of a RIFF WAVE file of 44.1 kHz stereo 16-bit PCM (interleaved samples; an odd
/// last sample is dropped).
std::vector<uint8_t> encodeWav(std::span<const int16_t> samples);

/// Writes `samples` (interleaved 44.1 kHz stereo) as a WAV file; false when it cannot be written.
bool writeWav(const std::string& path, std::span<const int16_t> samples);

} // namespace zv::audio
