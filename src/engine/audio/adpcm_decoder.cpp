// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/adpcm_tables.h"
#include "audio/audio_private.h"
#include "audio/decoders.h"

#include <algorithm>

namespace zv::audio {

namespace {

struct ChannelState {
    int32_t predicted = 0;
    int index = 0;
};

// One IMA-style step with the code width of SWF ADPCM: the top bit is the sign, the rest
// add halving fractions of the step, plus a final half of the smallest one.
int16_t expandCode(ChannelState& s, uint32_t code, int bits)
{
    const uint32_t signBit = 1u << (bits - 1);
    int32_t step = ADPCM_STEPS[s.index];
    int32_t diff = 0;
    for (uint32_t mask = signBit >> 1; mask != 0; mask >>= 1) {
        if (code & mask) {
            diff += step;
        }
        step >>= 1;
    }
    diff += step;
    s.predicted += (code & signBit) ? -diff : diff;
    s.predicted = clampToInt16(s.predicted);
    s.index = std::clamp(s.index + adpcmIndexShift(bits, code & (signBit - 1)), 0, ADPCM_STEP_COUNT - 1);
    return static_cast<int16_t>(s.predicted);
}

} // namespace

DecodeStatus decodeAdpcm(std::span<const uint8_t> data, int channels, size_t expectedFrames, size_t maxFrames,
                         PcmBuffer& out)
{
    channels = channels == 2 ? 2 : 1;
    out.channels = channels;
    BitReader br(data);
    uint32_t codeSize = 0;
    if (!br.read(2, codeSize)) {
        return data.empty() ? DecodeStatus::Ok : DecodeStatus::Truncated;
    }
    const int bits = static_cast<int>(codeSize) + 2;
    const size_t base = out.samples.size();
    // Never reserve more than the data can hold.
    const size_t possible = br.bitsLeft() / static_cast<size_t>(bits * channels) + 1;
    out.samples.reserve(base + std::min(possible, maxFrames) * static_cast<size_t>(channels));

    ChannelState state[2];
    size_t frames = 0;
    DecodeStatus status = DecodeStatus::Ok;
    bool done = false;
    while (!done) {
        // Packet header: per channel a 16-bit initial sample and a 6-bit step index.
        const size_t headerBits = static_cast<size_t>(22 * channels);
        if (br.bitsLeft() < headerBits) {
            // Fewer than 8 bits left is the padding of the last byte.
            if (br.bitsLeft() >= 8) {
                status = DecodeStatus::Truncated;
            }
            break;
        }
        if (frames >= maxFrames) {
            status = DecodeStatus::LimitReached;
            break;
        }
        for (int ch = 0; ch < channels; ++ch) {
            int32_t sample = 0;
            uint32_t index = 0;
            br.readSigned(16, sample);
            br.read(6, index);
            state[ch].predicted = sample;
            state[ch].index = std::min(static_cast<int>(index), ADPCM_STEP_COUNT - 1);
            out.samples.push_back(static_cast<int16_t>(sample));
        }
        ++frames;
        for (int i = 1; i < ADPCM_PACKET_SAMPLES; ++i) {
            if (br.bitsLeft() < static_cast<size_t>(bits * channels)) {
                if (br.bitsLeft() >= 8) {
                    status = DecodeStatus::Truncated;
                }
                done = true;
                break;
            }
            if (frames >= maxFrames) {
                status = DecodeStatus::LimitReached;
                done = true;
                break;
            }
            for (int ch = 0; ch < channels; ++ch) {
                uint32_t code = 0;
                br.read(bits, code);
                out.samples.push_back(expandCode(state[ch], code, bits));
            }
            ++frames;
        }
    }
    // The padding of the last byte can hold a whole code or more at 2-3 bits; what lies past
    // the expected count within those few bits is not sound.
    if (expectedFrames > 0 && frames > expectedFrames
        && (frames - expectedFrames) * static_cast<size_t>(bits * channels) < 8) {
        out.samples.resize(base + expectedFrames * static_cast<size_t>(channels));
    }
    return status;
}

} // namespace zv::audio
