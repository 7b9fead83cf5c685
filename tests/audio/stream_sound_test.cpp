// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "adpcm_test_encoder.h"
#include "audio/mixer.h"
#include "audio_test_util.h"

#include <gtest/gtest.h>

using namespace zv::audio;
using namespace zv::audio::test;

namespace {

StreamHead headFor(SoundCodec codec, uint8_t rateCode, bool stereo, uint16_t samplesPerBlock)
{
    StreamHead head;
    head.stream.codec = codec;
    head.stream.rateCode = rateCode;
    head.stream.is16Bit = true;
    head.stream.stereo = stereo;
    head.playback = head.stream;
    head.samplesPerBlock = samplesPerBlock;
    return head;
}

std::vector<uint8_t> pcmBlock(const std::vector<int16_t>& s, size_t from, size_t count)
{
    std::vector<uint8_t> out;
    for (size_t i = from; i < from + count; ++i) {
        out.push_back(static_cast<uint8_t>(s[i] & 0xFF));
        out.push_back(static_cast<uint8_t>((static_cast<uint16_t>(s[i]) >> 8) & 0xFF));
    }
    return out;
}

} // namespace

TEST(StreamSound, AdpcmBlocksJoinIntoTheSourceSignal)
{
    // 22 kHz mono at 15 frames per second: 1470 samples a block, each its own bitstream.
    constexpr size_t BLOCK = 1470;
    constexpr size_t BLOCKS = 10;
    const auto s = sine(440, 22050, 12000, BLOCK * BLOCKS);
    Mixer mixer;
    mixer.startStream(5, headFor(SoundCodec::Adpcm, 2, false, BLOCK));
    for (size_t b = 0; b < BLOCKS; ++b) {
        const std::vector<int16_t> part(s.begin() + static_cast<ptrdiff_t>(b * BLOCK),
                                        s.begin() + static_cast<ptrdiff_t>((b + 1) * BLOCK));
        mixer.pushStreamBlock(5, encodeAdpcm({part}, 4));
    }
    // Twice the samples at 44.1 kHz, less the last input sample that waits for its successor.
    EXPECT_EQ(mixer.streamQueuedFrames(5), 2 * BLOCK * BLOCKS - 2);
    const auto out = mixer.mix(2 * BLOCK * BLOCKS);
    EXPECT_EQ(mixer.streamPlayedFrames(5), 2 * BLOCK * BLOCKS - 2);
    EXPECT_EQ(mixer.streamQueuedFrames(5), 0u);
    EXPECT_GT(snr(sine(440, 44100, 12000, 2 * BLOCK * BLOCKS - 2), channel(out, 2, 0)), 20.0);
    // An empty queue is silence, not an error.
    const auto after = mixer.mix(100);
    EXPECT_EQ(rms(after), 0.0);
}

TEST(StreamSound, Mp3BlocksDecodeAcrossArbitrarySplits)
{
    const auto file = readFile(std::string(ZV_AUDIO_FIXTURES) + "/sine_22k_mono.mp3");
    ASSERT_FALSE(file.empty());
    Mixer mixer;
    mixer.startStream(1, headFor(SoundCodec::Mp3, 2, false, 1470));
    for (size_t pos = 0; pos < file.size(); pos += 500) {
        // SampleCount and SeekSamples, then a piece of the frames.
        std::vector<uint8_t> block = {0xBE, 0x05, 0x00, 0x00};
        block.insert(block.end(), file.begin() + static_cast<ptrdiff_t>(pos),
                     file.begin() + static_cast<ptrdiff_t>(std::min(pos + 500, file.size())));
        mixer.pushStreamBlock(1, block);
    }
    const size_t queued = mixer.streamQueuedFrames(1);
    EXPECT_GE(queued, 2u * 11025u - 2);
    EXPECT_LE(queued, 2u * (11025u + 2304u));
    const auto left = channel(mixer.mix(queued), 2, 0);
    EXPECT_NEAR(decibels(toneAmplitude(left, 440, 44100, 6000, 18000) / 16000.0), 0.0, 0.5);
}

TEST(StreamSound, ClipsHaveTheirOwnStreamsAndTransforms)
{
    const std::vector<int16_t> a(4410, 1000);
    const std::vector<int16_t> b(4410, 300);
    Mixer mixer;
    mixer.startStream(1, headFor(SoundCodec::PcmLittleEndian, 3, false, 4410));
    mixer.startStream(2, headFor(SoundCodec::PcmNative, 3, false, 4410));
    mixer.pushStreamBlock(1, pcmBlock(a, 0, a.size()));
    mixer.pushStreamBlock(2, pcmBlock(b, 0, b.size()));
    mixer.pushStreamBlock(3, pcmBlock(b, 0, b.size())); // no head: ignored
    EXPECT_FALSE(mixer.hasStream(3));
    mixer.setOwnerTransform(2, SoundTransform::fromVolumeAndPan(100, -100));
    auto out = mixer.mix(10);
    EXPECT_EQ(out[0], 1300);
    EXPECT_EQ(out[1], 1000);
    mixer.stopOwner(1);
    EXPECT_FALSE(mixer.hasStream(1));
    out = mixer.mix(10);
    EXPECT_EQ(out[0], 300);
    EXPECT_EQ(out[1], 0);
    // A new head restarts the stream empty.
    mixer.startStream(2, headFor(SoundCodec::PcmNative, 3, false, 4410));
    EXPECT_EQ(mixer.streamQueuedFrames(2), 0u);
    EXPECT_EQ(mixer.streamPlayedFrames(2), 0u);
}

TEST(StreamSound, QueueKeepsTheNewestSoundWithinItsBound)
{
    MixerOptions options;
    options.maxStreamQueueFrames = 1000;
    Mixer mixer({}, options);
    mixer.startStream(1, headFor(SoundCodec::PcmLittleEndian, 3, false, 735));
    std::vector<int16_t> s(735 * 4);
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<int16_t>(i);
    }
    for (size_t b = 0; b < 4; ++b) {
        mixer.pushStreamBlock(1, pcmBlock(s, b * 735, 735));
        EXPECT_LE(mixer.streamQueuedFrames(1), 1000u);
    }
    EXPECT_EQ(mixer.streamQueuedFrames(1), 1000u);
    const auto left = channel(mixer.mix(1000), 2, 0);
    // The last sample waits for its successor; the 1000 before it are what is queued.
    EXPECT_EQ(left.back(), static_cast<int16_t>(s.size() - 2));
    EXPECT_EQ(left.front(), static_cast<int16_t>(s.size() - 1001));
}

TEST(StreamSound, StopAllEmptiesStreamsButLetsThemPlayOn)
{
    const std::vector<int16_t> a(4410, 1000);
    Mixer mixer;
    mixer.startStream(1, headFor(SoundCodec::PcmLittleEndian, 3, false, 4410));
    mixer.pushStreamBlock(1, pcmBlock(a, 0, a.size()));
    mixer.mix(10);
    mixer.stopAll();
    EXPECT_TRUE(mixer.hasStream(1));
    EXPECT_EQ(mixer.streamQueuedFrames(1), 0u);
    EXPECT_EQ(mixer.mix(10)[0], 0);
    mixer.pushStreamBlock(1, pcmBlock(a, 0, a.size()));
    EXPECT_EQ(mixer.mix(10)[0], 1000);
}
