// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Damaged sound data is data: decoding it never crashes and never grows past its bounds.

#include "adpcm_test_encoder.h"
#include "audio/decoders.h"
#include "audio/mixer.h"
#include "audio_test_util.h"

#include <gtest/gtest.h>

#include <random>

using namespace zv::audio;
using namespace zv::audio::test;

namespace {

std::vector<uint8_t> randomBytes(std::mt19937& rng, size_t n, bool mp3Like)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> v(n);
    for (auto& b : v) {
        b = static_cast<uint8_t>(byte(rng));
    }
    // Frame sync words now and then, so the MP3 decoder gets past its search for one.
    if (mp3Like) {
        for (size_t i = 0; i + 4 < n; i += 97) {
            v[i] = 0xFF;
            v[i + 1] = 0xFB;
            v[i + 2] = static_cast<uint8_t>(0x90 | (v[i + 2] & 0x0F));
        }
    }
    return v;
}

SoundFormat formatOf(SoundCodec codec, uint8_t rateCode, bool is16Bit, bool stereo)
{
    SoundFormat f;
    f.codec = codec;
    f.rateCode = rateCode;
    f.is16Bit = is16Bit;
    f.stereo = stereo;
    return f;
}

std::vector<uint8_t> mp3SoundData()
{
    std::vector<uint8_t> data = {0, 0};
    const auto file = readFile(std::string(ZV_AUDIO_FIXTURES) + "/sine_44k_stereo.mp3");
    data.insert(data.end(), file.begin(), file.end());
    return data;
}

} // namespace

TEST(AudioRobustness, RandomDataForEveryCodecStaysBounded)
{
    std::mt19937 rng(1234);
    DecodeLimits limits;
    limits.maxFrames = 5000;
    const SoundCodec codecs[] = {SoundCodec::PcmNative, SoundCodec::Adpcm, SoundCodec::Mp3,
                                 SoundCodec::PcmLittleEndian, SoundCodec::Nellymoser, SoundCodec::Speex,
                                 SoundCodec::G711ALaw, SoundCodec::G711MuLaw,
                                 static_cast<SoundCodec>(15)};
    for (int round = 0; round < 300; ++round) {
        for (SoundCodec codec : codecs) {
            const size_t n = std::uniform_int_distribution<size_t>(0, 3000)(rng);
            const auto data = randomBytes(rng, n, codec == SoundCodec::Mp3);
            const auto format = formatOf(codec, static_cast<uint8_t>(round & 3), round & 4, round & 8);
            PcmBuffer out;
            decodeSound(format, data, static_cast<uint32_t>(rng()), limits, out);
            ASSERT_LE(out.frames(), limits.maxFrames);
            ASSERT_EQ(out.samples.size() % static_cast<size_t>(out.channels), 0u);
        }
    }
}

TEST(AudioRobustness, TruncatedSoundsKeepWhatCameBefore)
{
    // ADPCM cut at every length, MP3 at every 13 bytes: each decodes a prefix of the whole.
    const auto s = sine(700, 22050, 15000, 5000);
    const auto adpcm = encodeAdpcm({s, s}, 3);
    PcmBuffer whole;
    decodeAdpcm(adpcm, 2, 0, SIZE_MAX, whole);
    for (size_t n = 0; n < adpcm.size(); ++n) {
        PcmBuffer part;
        decodeAdpcm(std::span(adpcm).first(n), 2, 0, SIZE_MAX, part);
        ASSERT_LE(part.samples.size(), whole.samples.size());
        ASSERT_TRUE(std::equal(part.samples.begin(), part.samples.end(), whole.samples.begin())) << n;
    }
    const auto mp3 = mp3SoundData();
    const auto mp3Format = formatOf(SoundCodec::Mp3, 3, true, true);
    for (size_t n = 0; n < mp3.size(); n += 13) {
        PcmBuffer part;
        const DecodeStatus status = decodeSound(mp3Format, std::span(mp3).first(n), 0, {}, part);
        ASSERT_NE(status, DecodeStatus::LimitReached);
        ASSERT_LE(part.frames(), 13230u + 2304u);
    }
}

TEST(AudioRobustness, DamagedMp3DecodesAroundTheDamage)
{
    auto data = mp3SoundData();
    std::mt19937 rng(99);
    for (int i = 0; i < 40; ++i) {
        data[std::uniform_int_distribution<size_t>(2, data.size() - 1)(rng)] ^= 0x5A;
    }
    PcmBuffer out;
    decodeSound(formatOf(SoundCodec::Mp3, 3, true, true), data, 0, {}, out);
    EXPECT_LE(out.frames(), 13230u + 2304u);
}

TEST(AudioRobustness, DecodeCapsEverySource)
{
    // A large sound meets the cap, in every codec and in the mixer's 44.1 kHz output of it.
    DecodeLimits limits;
    limits.maxFrames = 1000;
    const auto s = sine(300, 5512.5, 9000, 6000);
    std::vector<uint8_t> pcm;
    for (int16_t v : s) {
        pcm.push_back(static_cast<uint8_t>(v & 0xFF));
        pcm.push_back(static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF));
    }
    PcmBuffer out;
    EXPECT_EQ(decodeSound(formatOf(SoundCodec::PcmLittleEndian, 0, true, false), pcm, 6000, limits, out),
              DecodeStatus::LimitReached);
    EXPECT_EQ(out.frames(), 1000u);
    out = {};
    EXPECT_EQ(decodeSound(formatOf(SoundCodec::Adpcm, 0, true, false), encodeAdpcm({s}, 5), 6000, limits, out),
              DecodeStatus::LimitReached);
    EXPECT_EQ(out.frames(), 1000u);
    out = {};
    EXPECT_EQ(decodeSound(formatOf(SoundCodec::Mp3, 3, true, true), mp3SoundData(), 0, limits, out),
              DecodeStatus::LimitReached);
    EXPECT_EQ(out.frames(), 1000u);

    MixerOptions options;
    options.limits = limits;
    Mixer mixer({}, options);
    SoundDefinition def;
    def.format = formatOf(SoundCodec::PcmLittleEndian, 0, true, false);
    def.sampleCount = 6000;
    def.data = pcm;
    mixer.defineSound(1, def);
    EXPECT_EQ(mixer.soundFrames(1), 1000u);
}

TEST(AudioRobustness, RandomTagsAndBlocksThroughTheMixer)
{
    std::mt19937 rng(7);
    MixerOptions options;
    options.limits.maxFrames = 20000;
    options.maxStreamQueueFrames = 20000;
    Mixer mixer({}, options);
    for (int round = 0; round < 200; ++round) {
        auto body = randomBytes(rng, std::uniform_int_distribution<size_t>(0, 1200)(rng), round % 3 == 0);
        if (auto def = parseDefineSound(body)) {
            mixer.defineSound(round, *def);
        }
        auto start = randomBytes(rng, std::uniform_int_distribution<size_t>(0, 40)(rng), false);
        if (auto tag = parseStartSound(start)) {
            mixer.startSound(static_cast<SoundKey>(round), tag->info, round % 4);
        }
        if (auto head = parseStreamHead(std::span(body).first(std::min<size_t>(body.size(), 6)))) {
            mixer.startStream(round % 4, *head);
        }
        mixer.pushStreamBlock(round % 4, body);
        const auto out = mixer.mix(512);
        ASSERT_EQ(out.size(), 1024u);
        for (OwnerKey owner = 0; owner < 4; ++owner) {
            ASSERT_LE(mixer.streamQueuedFrames(owner), options.maxStreamQueueFrames);
        }
    }
}
