// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/decoders.h"
#include "adpcm_test_encoder.h"
#include "audio_test_util.h"

#include <gtest/gtest.h>

using namespace zv::audio;
using namespace zv::audio::test;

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
