// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/wav_writer.h"

#include "audio/sound_format.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace zv::audio {

namespace {

constexpr uint32_t CHANNELS = 2;
constexpr uint32_t BYTES_PER_FRAME = CHANNELS * 2;

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

// A RIFF size is 32 bits: longer runs are cut at the largest whole frame that fits.
size_t framesThatFit(size_t samples)
{
    constexpr size_t MAX_FRAMES = (std::numeric_limits<uint32_t>::max() - 36) / BYTES_PER_FRAME;
    const size_t frames = samples / CHANNELS;
    return frames > MAX_FRAMES ? MAX_FRAMES : frames;
}

std::vector<uint8_t> header(size_t frames)
{
    const uint32_t dataBytes = static_cast<uint32_t>(frames * BYTES_PER_FRAME);
    std::vector<uint8_t> out;
    out.reserve(44);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, CHANNELS);
    put32(out, OUTPUT_RATE);
    put32(out, OUTPUT_RATE * BYTES_PER_FRAME);
    put16(out, BYTES_PER_FRAME);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    return out;
}

void appendSamples(std::vector<uint8_t>& out, std::span<const int16_t> samples)
{
    for (int16_t s : samples) {
        put16(out, static_cast<uint16_t>(s));
    }
}

} // namespace

std::vector<uint8_t> encodeWav(std::span<const int16_t> samples)
{
    const size_t frames = framesThatFit(samples.size());
    std::vector<uint8_t> out = header(frames);
    out.reserve(out.size() + frames * BYTES_PER_FRAME);
    appendSamples(out, samples.first(frames * CHANNELS));
    return out;
}

bool writeWav(const std::string& path, std::span<const int16_t> samples)
{
    const size_t frames = framesThatFit(samples.size());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    std::vector<uint8_t> chunk = header(frames);
    bool written = std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size();
    // Written a piece at a time, so a long run does not need a second copy in memory.
    constexpr size_t PIECE = 64 * 1024;
    const auto all = samples.first(frames * CHANNELS);
    for (size_t pos = 0; written && pos < all.size(); pos += PIECE) {
        chunk.clear();
        appendSamples(chunk, all.subspan(pos, std::min(PIECE, all.size() - pos)));
        written = std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size();
    }
    const bool closed = std::fclose(f) == 0;
    return written && closed;
}

} // namespace zv::audio
