// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/wav_writer.h"

#include "audio/sound_format.h"

#include <algorithm>
#include <limits>

namespace zv::audio {

namespace {

constexpr uint32_t CHANNELS = 2;
constexpr uint32_t BYTES_PER_FRAME = CHANNELS * 2;
// A RIFF size is 32 bits: longer runs are cut at the largest whole frame that fits.
constexpr uint64_t MAX_FRAMES = (std::numeric_limits<uint32_t>::max() - 36) / BYTES_PER_FRAME;
constexpr size_t PIECE = 64 * 1024;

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

std::vector<uint8_t> header(uint64_t frames)
{
    const uint32_t dataBytes = static_cast<uint32_t>(std::min(frames, MAX_FRAMES) * BYTES_PER_FRAME);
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
    const uint64_t frames = std::min<uint64_t>(samples.size() / CHANNELS, MAX_FRAMES);
    std::vector<uint8_t> out = header(frames);
    out.reserve(out.size() + frames * BYTES_PER_FRAME);
    appendSamples(out, samples.first(frames * CHANNELS));
    return out;
}

bool writeWav(const std::string& path, std::span<const int16_t> samples)
{
    WavFileWriter writer;
    if (!writer.open(path)) {
        return false;
    }
    writer.append(samples);
    return writer.close();
}

WavFileWriter::~WavFileWriter()
{
    close();
}

bool WavFileWriter::open(const std::string& path)
{
    close();
    m_file = std::fopen(path.c_str(), "wb");
    m_frames = 0;
    m_failed = false;
    if (!m_file) {
        return false;
    }
    const auto head = header(0);
    m_failed = std::fwrite(head.data(), 1, head.size(), m_file) != head.size();
    return !m_failed;
}

bool WavFileWriter::append(std::span<const int16_t> samples)
{
    if (!m_file) {
        return false;
    }
    const uint64_t room = MAX_FRAMES - m_frames;
    const auto frames = std::min<uint64_t>(samples.size() / CHANNELS, room);
    const auto whole = samples.first(frames * CHANNELS);
    std::vector<uint8_t> chunk;
    // Converted a piece at a time, so a long append needs no second copy in memory.
    for (size_t pos = 0; !m_failed && pos < whole.size(); pos += PIECE) {
        chunk.clear();
        appendSamples(chunk, whole.subspan(pos, std::min(PIECE, whole.size() - pos)));
        m_failed = std::fwrite(chunk.data(), 1, chunk.size(), m_file) != chunk.size();
    }
    m_frames += frames;
    return !m_failed;
}

bool WavFileWriter::close()
{
    if (!m_file) {
        return false;
    }
    const auto head = header(m_frames);
    if (std::fseek(m_file, 0, SEEK_SET) != 0 || std::fwrite(head.data(), 1, head.size(), m_file) != head.size()) {
        m_failed = true;
    }
    if (std::fclose(m_file) != 0) {
        m_failed = true;
    }
    m_file = nullptr;
    return !m_failed;
}

} // namespace zv::audio
