// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/decoders.h"
#include "audio_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zv::audio;
using namespace zv::audio::test;

namespace {

// The encoder keeps its own index tables so that a wrong table in the decoder shows up as
// a poor round trip instead of agreeing with itself.
int indexShift(int bits, uint32_t magnitude)
{
    static const std::vector<std::vector<int>> TABLES = {
        {-1, 2},
        {-1, -1, 2, 4},
        {-1, -1, -1, -1, 2, 4, 6, 8},
        {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16},
    };
    return TABLES[static_cast<size_t>(bits - 2)][magnitude];
}

const int STEPS[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
                       25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
                       88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
                       307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
                       1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
                       3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
                       12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

struct EncState {
    int predicted = 0;
    int index = 0;
};

// What a code does to the state, worked out as the sum of the step's binary fractions.
int applyCode(EncState& s, uint32_t code, int bits)
{
    const uint32_t sign = 1u << (bits - 1);
    const int step = STEPS[s.index];
    int diff = step >> (bits - 1);
    for (int b = 0; b < bits - 1; ++b) {
        if (code & (1u << (bits - 2 - b))) {
            diff += step >> b;
        }
    }
    s.predicted = std::clamp(s.predicted + ((code & sign) ? -diff : diff), -32768, 32767);
    s.index = std::clamp(s.index + indexShift(bits, code & (sign - 1)), 0, 88);
    return s.predicted;
}

// Greedy SWF ADPCM encoder: for every sample, the code whose result lands nearest.
std::vector<uint8_t> encodeAdpcm(const std::vector<std::vector<int16_t>>& channels, int bits)
{
    BitWriter w;
    w.put(static_cast<uint32_t>(bits - 2), 2);
    const size_t count = channels[0].size();
    std::vector<EncState> state(channels.size());
    for (size_t i = 0; i < count; ++i) {
        if (i % 4096 == 0) {
            for (size_t ch = 0; ch < channels.size(); ++ch) {
                state[ch].predicted = channels[ch][i];
                w.put(static_cast<uint16_t>(channels[ch][i]), 16);
                w.put(static_cast<uint32_t>(state[ch].index), 6);
            }
            continue;
        }
        for (size_t ch = 0; ch < channels.size(); ++ch) {
            uint32_t best = 0;
            int bestError = INT32_MAX;
            for (uint32_t code = 0; code < (1u << bits); ++code) {
                EncState trial = state[ch];
                const int error = std::abs(applyCode(trial, code, bits) - channels[ch][i]);
                if (error < bestError) {
                    bestError = error;
                    best = code;
                }
            }
            applyCode(state[ch], best, bits);
            w.put(best, bits);
        }
    }
    return w.bytes();
}

} // namespace

TEST(AdpcmDecoder, MatchesIndependentCodecAtFourBits)
{
    // Reference samples from an IMA codec written apart from ours (make_fixtures.py); the mono
    // stream is 5000 samples, so it crosses into a second packet.
    for (const char* name : {"adpcm4_mono.txt", "adpcm4_stereo.txt"}) {
        SCOPED_TRACE(name);
        const AdpcmReference ref = readAdpcmReference(std::string(ZV_AUDIO_FIXTURES) + "/" + name);
        ASSERT_FALSE(ref.data.empty());
        const int channels = std::string(name).find("stereo") != std::string::npos ? 2 : 1;
        PcmBuffer out;
        const size_t frames = ref.samples.size() / static_cast<size_t>(channels);
        EXPECT_EQ(decodeAdpcm(ref.data, channels, frames, SIZE_MAX, out), DecodeStatus::Ok);
        ASSERT_EQ(out.samples.size(), ref.samples.size());
        EXPECT_EQ(out.samples, ref.samples);
    }
}

TEST(AdpcmDecoder, HandWorkedTwoBitCodes)
{
    // 2-bit mono: initial sample 100, index 0 (step 7), then codes 01, 11, 00.
    //   01: +(7 + 3) = 110, index 2 (step 9)
    //   11: -(9 + 4) = 97, index 4 (step 11): the magnitude, not the sign, picks the shift
    //   00: +(11 >> 1) = 102, index 3
    BitWriter w;
    w.put(0, 2);
    w.put(100, 16);
    w.put(0, 6);
    w.put(1, 2);
    w.put(3, 2);
    w.put(0, 2);
    PcmBuffer out;
    decodeAdpcm(w.bytes(), 1, 4, SIZE_MAX, out);
    EXPECT_EQ(out.samples, (std::vector<int16_t>{100, 110, 97, 102}));
}

TEST(AdpcmDecoder, RoundTripsSineAtEveryCodeSize)
{
    // Worst acceptable signal-to-noise ratio for each code size.
    struct Case {
        int bits;
        double minSnr;
    };
    const Case cases[] = {{2, 8.0}, {3, 16.0}, {4, 24.0}, {5, 30.0}};
    const auto left = sine(440, 22050, 12000, 9000);
    const auto right = sine(1250, 22050, 6000, 9000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        for (int channels : {1, 2}) {
            std::vector<std::vector<int16_t>> input = {left};
            if (channels == 2) {
                input.push_back(right);
            }
            const auto data = encodeAdpcm(input, c.bits);
            PcmBuffer out;
            EXPECT_EQ(decodeAdpcm(data, channels, left.size(), SIZE_MAX, out), DecodeStatus::Ok);
            ASSERT_EQ(out.frames(), left.size());
            EXPECT_GT(snr(left, channel(out.samples, channels, 0)), c.minSnr);
            if (channels == 2) {
                EXPECT_GT(snr(right, channel(out.samples, 2, 1)), c.minSnr);
            }
            // Every packet starts on its exact initial sample.
            EXPECT_EQ(out.samples[4096 * static_cast<size_t>(channels)], left[4096]);
        }
    }
}

TEST(AdpcmDecoder, PaddingBitsAreNotSamples)
{
    // 2-bit mono with 5 codes: 2 + 22 + 10 = 34 bits, so the last byte has 6 spare bits
    // that would read as three more codes.
    std::vector<int16_t> s = {0, 50, 100, 150, 200, 250};
    const auto data = encodeAdpcm({s}, 2);
    ASSERT_EQ(data.size(), 5u);
    PcmBuffer out;
    decodeAdpcm(data, 1, s.size(), SIZE_MAX, out);
    EXPECT_EQ(out.frames(), s.size());
    // With no count known, the decoder reads them.
    PcmBuffer unknown;
    decodeAdpcm(data, 1, 0, SIZE_MAX, unknown);
    EXPECT_EQ(unknown.frames(), s.size() + 3);
}
