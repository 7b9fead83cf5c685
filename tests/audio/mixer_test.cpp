// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/mixer.h"
#include "audio_test_util.h"

#include <gtest/gtest.h>

using namespace zv::audio;
using namespace zv::audio::test;

namespace {

std::vector<uint8_t> pack16(const std::vector<int16_t>& s)
{
    std::vector<uint8_t> out;
    for (int16_t v : s) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF));
    }
    return out;
}

// Defines an uncompressed 16-bit sound (interleaved when stereo).
void definePcm(Mixer& mixer, SoundKey key, const std::vector<int16_t>& samples, uint8_t rateCode = 3,
               bool stereo = false)
{
    const std::vector<uint8_t> data = pack16(samples);
    SoundDefinition def;
    def.id = static_cast<uint16_t>(key);
    def.format.codec = SoundCodec::PcmLittleEndian;
    def.format.rateCode = rateCode;
    def.format.is16Bit = true;
    def.format.stereo = stereo;
    def.sampleCount = static_cast<uint32_t>(samples.size() / (stereo ? 2 : 1));
    def.data = data;
    mixer.defineSound(key, def);
}

std::vector<int16_t> ramp(size_t n)
{
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) {
        s[i] = static_cast<int16_t>(i + 1);
    }
    return s;
}

} // namespace

TEST(Mixer, EventSoundPlaysOnceAndReportsItsEnd)
{
    Mixer mixer;
    const auto s = sine(1000, 44100, 10000, 1000);
    definePcm(mixer, 1, s);
    const InstanceId id = mixer.startSound(1, {});
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(mixer.isPlaying(1));
    const auto first = mixer.mix(600);
    EXPECT_EQ(mixer.instancePosition(id), 600u);
    EXPECT_TRUE(mixer.takeFinished().empty());
    const auto rest = mixer.mix(600);
    for (size_t i = 0; i < 1000; ++i) {
        const auto& buf = i < 600 ? first : rest;
        const size_t j = i < 600 ? i : i - 600;
        ASSERT_EQ(buf[2 * j], s[i]) << i;
        ASSERT_EQ(buf[2 * j + 1], s[i]) << i;
    }
    for (size_t j = 400; j < 600; ++j) {
        ASSERT_EQ(rest[2 * j], 0);
    }
    EXPECT_EQ(mixer.takeFinished(), std::vector<InstanceId>{id});
    EXPECT_FALSE(mixer.isPlaying(1));
    EXPECT_EQ(mixer.startSound(99, {}), 0u); // no such sound
}

TEST(Mixer, InPointsOutPointsAndLoopsCountOutputSamples)
{
    struct Case {
        std::optional<uint32_t> in;
        std::optional<uint32_t> out;
        uint16_t loops;
        uint8_t rateCode; // the sound's own rate; the points stay in 44.1 kHz samples
        std::vector<int16_t> expected; // ramp values 1..100 at 44.1 kHz
    };
    auto seq = [](int from, int to, int times) {
        std::vector<int16_t> v;
        for (int t = 0; t < times; ++t) {
            for (int i = from; i <= to; ++i) {
                v.push_back(static_cast<int16_t>(i));
            }
        }
        return v;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 1, 3, seq(1, 100, 1)},
        {10, std::nullopt, 1, 3, seq(11, 100, 1)},
        {std::nullopt, 40, 1, 3, seq(1, 40, 1)},
        {10, 40, 3, 3, seq(11, 40, 3)},
        {std::nullopt, std::nullopt, 2, 3, seq(1, 100, 2)},
        {std::nullopt, 500, 1, 3, seq(1, 100, 1)}, // out point past the end
        {50, 20, 5, 3, {}},                        // out before in: nothing
        {200, std::nullopt, 1, 3, {}},             // in past the end: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.value_or(0) << "-" << c.out.value_or(0) << " x" << c.loops);
        Mixer mixer;
        definePcm(mixer, 1, ramp(100), c.rateCode);
        SoundInfo info;
        info.inPoint = c.in;
        info.outPoint = c.out;
        info.loopCount = c.loops;
        const InstanceId id = mixer.startSound(1, info);
        const auto out = mixer.mix(400);
        const auto left = channel(out, 2, 0);
        std::vector<int16_t> played(left.begin(), left.begin() + static_cast<ptrdiff_t>(c.expected.size()));
        EXPECT_EQ(played, c.expected);
        for (size_t i = c.expected.size(); i < left.size(); ++i) {
            ASSERT_EQ(left[i], 0) << i;
        }
        if (id != 0) {
            EXPECT_FALSE(mixer.isInstancePlaying(id));
        }
    }
}

TEST(Mixer, PointsOfLowRateSoundsCountOutputSamples)
{
    // An 11 kHz sound of 100 samples lasts 400 output samples; in 40 / out 200 keep 160 of them.
    Mixer mixer;
    std::vector<int16_t> s(100, 1000);
    definePcm(mixer, 1, s, 1);
    EXPECT_EQ(mixer.soundFrames(1), 400u);
    SoundInfo info;
    info.inPoint = 40;
    info.outPoint = 200;
    info.loopCount = 2;
    mixer.startSound(1, info);
    const auto left = channel(mixer.mix(500), 2, 0);
    size_t loud = 0;
    for (int16_t v : left) {
        loud += v != 0;
    }
    EXPECT_EQ(loud, 320u);
}

TEST(Mixer, EnvelopeLevelsWithinOneDecibel)
{
    // Left fades from full to half over 0.5 s, right rises from silence to full; then both hold.
    Mixer mixer;
    const auto s = sine(441, 44100, 16000, 44100);
    definePcm(mixer, 1, s);
    SoundInfo info;
    info.envelope = {{0, 32768, 0}, {22050, 16384, 32768}};
    mixer.startSound(1, info);
    const auto out = mixer.mix(44100);
    const auto left = channel(out, 2, 0);
    const auto right = channel(out, 2, 1);
    const double full = rms(s, 0, 44100);
    // Windows of 10 periods, centred where the expected gain is easy to state.
    struct Point {
        size_t centre;
        double leftGain;
        double rightGain;
    };
    for (const Point& p : {Point{5512, 0.875, 0.25}, Point{11025, 0.75, 0.5}, Point{16537, 0.625, 0.75},
                           Point{33075, 0.5, 1.0}}) {
        SCOPED_TRACE(p.centre);
        const size_t from = p.centre - 500;
        const size_t to = p.centre + 500;
        EXPECT_NEAR(decibels(rms(left, from, to) / full), decibels(p.leftGain), 1.0);
        EXPECT_NEAR(decibels(rms(right, from, to) / full), decibels(p.rightGain), 1.0);
    }
    // Before the envelope's first point its level holds: right starts silent.
    EXPECT_LT(rms(right, 0, 100), 100.0);
}

TEST(Mixer, EnvelopeClockRunsOnAcrossLoops)
{
    // Four loops of 0.25 s under one fade from full to silence over the whole second.
    Mixer mixer;
    const auto s = sine(441, 44100, 16000, 11025);
    definePcm(mixer, 1, s);
    SoundInfo info;
    info.loopCount = 4;
    info.envelope = {{0, 32768, 32768}, {44100, 0, 0}};
    mixer.startSound(1, info);
    const auto left = channel(mixer.mix(44100), 2, 0);
    const double full = rms(s);
    // Mean gain over each quarter: 7/8, 5/8, 3/8, 1/8 (linear fade, RMS of a ramp segment).
    for (int q = 0; q < 4; ++q) {
        SCOPED_TRACE(q);
        const double a = 1.0 - q * 0.25;
        const double b = a - 0.25;
        const double rmsGain = std::sqrt((a * a + a * b + b * b) / 3.0);
        EXPECT_NEAR(decibels(rms(left, q * 11025, (q + 1) * 11025) / full), decibels(rmsGain), 1.0);
    }
}

TEST(Mixer, SyncStopAndNoMultiple)
{
    Mixer mixer;
    definePcm(mixer, 1, std::vector<int16_t>(44100, 1000));
    definePcm(mixer, 2, std::vector<int16_t>(44100, 10));
    EXPECT_NE(mixer.startSound(1, {}), 0u);
    EXPECT_NE(mixer.startSound(1, {}), 0u); // a second instance is fine by default
    EXPECT_NE(mixer.startSound(2, {}), 0u);
    EXPECT_EQ(mixer.mix(1)[0], 2010);
    SoundInfo noMultiple;
    noMultiple.syncNoMultiple = true;
    EXPECT_EQ(mixer.startSound(1, noMultiple), 0u);
    EXPECT_EQ(mixer.playingCount(), 3u);
    SoundInfo stop;
    stop.syncStop = true;
    EXPECT_EQ(mixer.startSound(1, stop), 0u);
    EXPECT_FALSE(mixer.isPlaying(1));
    EXPECT_TRUE(mixer.isPlaying(2));
    EXPECT_EQ(mixer.mix(1)[0], 10);
    EXPECT_NE(mixer.startSound(1, noMultiple), 0u);
    // Stopped sounds are not "finished".
    mixer.stopAll();
    EXPECT_EQ(mixer.playingCount(), 0u);
    EXPECT_TRUE(mixer.takeFinished().empty());
}

TEST(Mixer, VolumeAndPanTransforms)
{
    struct Case {
        const char* name;
        SoundTransform owner;
        SoundTransform global;
        double left; // expected output for an input of (1000, 400)
        double right;
    };
    SoundTransform swap;
    swap.leftToLeft = 0;
    swap.leftToRight = 1;
    swap.rightToLeft = 1;
    swap.rightToRight = 0;
    const Case cases[] = {
        {"identity", {}, {}, 1000, 400},
        {"volume 50", SoundTransform::fromVolumeAndPan(50, 0), {}, 500, 200},
        {"pan right", SoundTransform::fromVolumeAndPan(100, 100), {}, 0, 400},
        {"pan left half", SoundTransform::fromVolumeAndPan(100, -50), {}, 1000, 200},
        {"swap", swap, {}, 400, 1000},
        {"owner and global", SoundTransform::fromVolumeAndPan(50, 0), SoundTransform::fromVolumeAndPan(50, 0), 250,
         100},
        {"swap then pan", swap, SoundTransform::fromVolumeAndPan(100, 100), 0, 1000},
    };
    std::vector<int16_t> stereo;
    for (int i = 0; i < 100; ++i) {
        stereo.push_back(1000);
        stereo.push_back(400);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        definePcm(mixer, 1, stereo, 3, true);
        mixer.setOwnerTransform(7, c.owner);
        mixer.setGlobalTransform(c.global);
        mixer.startSound(1, {}, 7);
        const auto out = mixer.mix(10);
        EXPECT_NEAR(out[10], c.left, 1);
        EXPECT_NEAR(out[11], c.right, 1);
    }
    // A volume of 50 is -6 dB.
    EXPECT_NEAR(decibels(SoundTransform::fromVolumeAndPan(50, 0).volume), -6.02, 0.01);
}

TEST(Mixer, ClipsInsteadOfWrapping)
{
    Mixer mixer;
    const auto s = sine(100, 44100, 30000, 4410);
    definePcm(mixer, 1, s);
    mixer.startSound(1, {});
    mixer.startSound(1, {});
    mixer.startSound(1, {});
    const auto left = channel(mixer.mix(4410), 2, 0);
    int peaks = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const int want = std::clamp(3 * s[i], -32768, 32767);
        ASSERT_NEAR(left[i], want, 1) << i;
        peaks += (left[i] == 32767 || left[i] == -32768);
    }
    EXPECT_GT(peaks, 1000);
}

TEST(Mixer, LimitsInstancesAndNoticesUnplayedCodecsOnce)
{
    std::vector<std::string> notices;
    MixerOptions options;
    options.maxInstances = 4;
    Mixer mixer([&](const std::string& text) { notices.push_back(text); }, options);
    definePcm(mixer, 1, std::vector<int16_t>(1000, 1));
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(mixer.startSound(1, {}), 0u);
    }
    EXPECT_EQ(mixer.startSound(1, {}), 0u);

    const std::vector<uint8_t> data(100, 0x55);
    // Codec 9 is unassigned: met twice, it is noticed once.
    for (SoundCodec codec : {SoundCodec(9), SoundCodec(9), SoundCodec::Speex}) {
        SoundDefinition def;
        def.format.codec = codec;
        def.data = data;
        const SoundKey key = 10 + static_cast<SoundKey>(codec);
        mixer.defineSound(key, def);
        EXPECT_EQ(mixer.startSound(key, {}), 0u);
        EXPECT_EQ(mixer.startSound(key, {}), 0u);
        EXPECT_EQ(mixer.soundFrames(key), 0u);
    }
    StreamHead head;
    head.stream.codec = SoundCodec::Speex;
    mixer.startStream(3, head);
    mixer.pushStreamBlock(3, data);
    EXPECT_EQ(mixer.streamQueuedFrames(3), 0u);
    EXPECT_EQ(notices, (std::vector<std::string>{"codec 9 sound is not played", "Speex sound is not played"}));
}

TEST(Mixer, LibraryBudgetReleasesIdleSoundsFirst)
{
    std::vector<std::string> notices;
    MixerOptions options;
    options.maxLibraryFrames = 2500;
    Mixer mixer([&](const std::string& text) { notices.push_back(text); }, options);
    for (SoundKey key = 1; key <= 4; ++key) {
        definePcm(mixer, key, std::vector<int16_t>(1000, static_cast<int16_t>(key)));
    }
    EXPECT_NE(mixer.startSound(1, {}), 0u);
    EXPECT_EQ(mixer.soundFrames(2), 1000u); // decoded, idle
    EXPECT_NE(mixer.startSound(3, {}), 0u); // 2 gives its samples back
    EXPECT_EQ(mixer.startSound(4, {}), 0u); // 1 and 3 are playing: no room
    EXPECT_EQ(notices, std::vector<std::string>{"sound memory is full: a sound is not played"});
    const auto out = mixer.mix(1000);
    EXPECT_EQ(out[0], 1 + 3);
    EXPECT_NE(mixer.startSound(4, {}), 0u); // the others have ended
    EXPECT_EQ(mixer.soundFrames(2), 1000u); // decodes again
    EXPECT_EQ(mixer.mix(1)[0], 4);
}
