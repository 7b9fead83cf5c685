// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Signals, measures and a small SWF ADPCM encoder for the audio tests.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace zv::audio::test {

inline std::vector<int16_t> sine(double freq, double rate, double amplitude, size_t count, double phase = 0.0)
{
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        out[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * freq * i / rate + phase)));
    }
    return out;
}

/// Takes channel `ch` of interleaved samples.
inline std::vector<int16_t> channel(const std::vector<int16_t>& interleaved, int channels, int ch)
{
    std::vector<int16_t> out;
    for (size_t i = static_cast<size_t>(ch); i < interleaved.size(); i += static_cast<size_t>(channels)) {
        out.push_back(interleaved[i]);
    }
    return out;
}

inline double rms(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX)
{
    to = std::min(to, s.size());
    if (to <= from) {
        return 0.0;
    }
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

inline double decibels(double ratio)
{
    return 20.0 * std::log10(ratio);
}

/// Amplitude of the `freq` component of `s` (single-bin DFT over whole periods is not
/// needed: the window is long enough that leakage stays small).
inline double toneAmplitude(const std::vector<int16_t>& s, double freq, double rate, size_t from = 0,
                            size_t to = SIZE_MAX)
{
    to = std::min(to, s.size());
    double re = 0;
    double im = 0;
    for (size_t i = from; i < to; ++i) {
        const double a = 2 * std::numbers::pi * freq * static_cast<double>(i) / rate;
        re += s[i] * std::cos(a);
        im += s[i] * std::sin(a);
    }
    const double n = static_cast<double>(to - from);
    return 2.0 * std::sqrt(re * re + im * im) / n;
}

/// Signal-to-noise ratio in dB of `got` against `want` (same length or shorter).
inline double snr(const std::vector<int16_t>& want, const std::vector<int16_t>& got, size_t offset = 0)
{
    double signal = 0;
    double noise = 0;
    for (size_t i = 0; i + offset < got.size() && i < want.size(); ++i) {
        const double d = static_cast<double>(got[i + offset]) - want[i];
        signal += static_cast<double>(want[i]) * want[i];
        noise += d * d;
    }
    return noise == 0 ? 200.0 : 10.0 * std::log10(signal / noise);
}

inline std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

/// A fixture of make_fixtures.py: a comment line, hex bytes, then decimal samples.
struct AdpcmReference {
    std::vector<uint8_t> data;
    std::vector<int16_t> samples;
};

inline AdpcmReference readAdpcmReference(const std::string& path)
{
    AdpcmReference ref;
    std::ifstream f(path);
    std::string line;
    std::getline(f, line); // comment
    std::getline(f, line);
    for (size_t i = 0; i + 1 < line.size(); i += 2) {
        ref.data.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
    }
    std::getline(f, line);
    std::istringstream in(line);
    int v = 0;
    while (in >> v) {
        ref.samples.push_back(static_cast<int16_t>(v));
    }
    return ref;
}

/// MSB-first bit packer.
class BitWriter {
public:
    void put(uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            if (m_bit == 0) {
                m_bytes.push_back(0);
            }
            if ((value >> i) & 1u) {
                m_bytes.back() |= static_cast<uint8_t>(0x80 >> m_bit);
            }
            m_bit = (m_bit + 1) & 7;
        }
    }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    int m_bit = 0;
};

} // namespace zv::audio::test
