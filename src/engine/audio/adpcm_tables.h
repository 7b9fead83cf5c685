// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Tables of SWF ADPCM, shared by the decoder and the tests' encoder.

#include <array>
#include <cstdint>

namespace zv::audio {

/// Samples per channel in one ADPCM packet, the initial sample included.
inline constexpr int ADPCM_PACKET_SAMPLES = 4096;
inline constexpr int ADPCM_STEP_COUNT = 89;

/// The IMA ADPCM step sizes.
inline constexpr std::array<int16_t, ADPCM_STEP_COUNT> ADPCM_STEPS = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767,
};

/// Change of the step index after a code of `bits` bits with magnitude `magnitude` (sign removed).
inline int adpcmIndexShift(int bits, uint32_t magnitude)
{
    static constexpr int SHIFT2[2] = {-1, 2};
    static constexpr int SHIFT3[4] = {-1, -1, 2, 4};
    static constexpr int SHIFT4[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    static constexpr int SHIFT5[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
    switch (bits) {
    case 2:
        return SHIFT2[magnitude & 1];
    case 3:
        return SHIFT3[magnitude & 3];
    case 4:
        return SHIFT4[magnitude & 7];
    default:
        return SHIFT5[magnitude & 15];
    }
}

} // namespace zv::audio
