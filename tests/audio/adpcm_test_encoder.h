// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// A small SWF ADPCM encoder for the tests.

#include "audio_test_util.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace zv::audio::test {

// The encoder keeps its own index tables so that a wrong table in the decoder shows up as
// a poor round trip instead of agreeing with itself.
inline int indexShift(int bits, uint32_t magnitude)
{
    static const std::vector<std::vector<int>> TABLES = {
        {-1, 2},
        {-1, -1, 2, 4},
        {-1, -1, -1, -1, 2, 4, 6, 8},
        {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16},
    };
    return TABLES[static_cast<size_t>(bits - 2)][magnitude];
}

inline const int STEPS[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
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
inline int applyCode(EncState& s, uint32_t code, int bits)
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
inline std::vector<uint8_t> encodeAdpcm(const std::vector<std::vector<int16_t>>& channels, int bits)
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

} // namespace zv::audio::test
