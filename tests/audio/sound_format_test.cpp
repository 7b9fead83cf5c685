// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/sound_format.h"

#include <gtest/gtest.h>

using namespace zv::audio;

TEST(SoundFormat, ReadsPackedByte)
{
    struct Case {
        uint8_t byte;
        SoundCodec codec;
        double rate;
        bool is16Bit;
        bool stereo;
    };
    const Case cases[] = {
        {0x00, SoundCodec::PcmNative, 5512.5, false, false},
        {0x1F, SoundCodec::Adpcm, 44100, true, true},
        {0x2A, SoundCodec::Mp3, 22050, true, false},
        {0x35, SoundCodec::PcmLittleEndian, 11025, false, true},
        {0x6E, SoundCodec::Nellymoser, 44100, true, false},
        {0xB6, SoundCodec::Speex, 11025, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        const SoundFormat f = SoundFormat::fromByte(c.byte);
        EXPECT_EQ(f.codec, c.codec);
        EXPECT_EQ(f.sampleRate(), c.rate);
        EXPECT_EQ(f.is16Bit, c.is16Bit);
        EXPECT_EQ(f.stereo, c.stereo);
    }
    EXPECT_TRUE(isCodecPlayable(SoundCodec::Mp3));
    EXPECT_FALSE(isCodecPlayable(SoundCodec::Speex));
    EXPECT_FALSE(isCodecPlayable(static_cast<SoundCodec>(9)));
    EXPECT_EQ(codecName(SoundCodec::Nellymoser8k), "Nellymoser");
    EXPECT_EQ(codecName(static_cast<SoundCodec>(9)), "codec 9");
}

TEST(SoundTags, DefineSound)
{
    const std::vector<uint8_t> body = {0x07, 0x00, 0x2E, 0x10, 0x27, 0x00, 0x00, 0xAA, 0xBB};
    const auto def = parseDefineSound(body);
    ASSERT_TRUE(def);
    EXPECT_EQ(def->id, 7);
    EXPECT_EQ(def->format.codec, SoundCodec::Mp3);
    EXPECT_EQ(def->format.rateCode, 3);
    EXPECT_EQ(def->sampleCount, 10000u);
    EXPECT_EQ(def->data.size(), 2u);
    EXPECT_FALSE(parseDefineSound(std::span(body).first(6)));
}

TEST(SoundTags, StartSoundWithEverySoundInfoField)
{
    const std::vector<uint8_t> body = {
        0x05, 0x00,             // sound id
        0x3F,                   // sync stop, no multiple, envelope, loops, out, in
        0x10, 0x00, 0x00, 0x00, // in point 16
        0x00, 0x01, 0x00, 0x00, // out point 256
        0x03, 0x00,             // 3 loops
        0x02,                   // 2 envelope points
        0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, //
        0x44, 0xAC, 0x00, 0x00, 0x00, 0x40, 0x00, 0x80, //
    };
    const auto tag = parseStartSound(body);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->soundId, 5);
    EXPECT_TRUE(tag->info.syncStop);
    EXPECT_TRUE(tag->info.syncNoMultiple);
    EXPECT_EQ(tag->info.inPoint, 16u);
    EXPECT_EQ(tag->info.outPoint, 256u);
    EXPECT_EQ(tag->info.loopCount, 3);
    ASSERT_EQ(tag->info.envelope.size(), 2u);
    EXPECT_EQ(tag->info.envelope[0].leftLevel, 32768);
    EXPECT_EQ(tag->info.envelope[0].rightLevel, 0);
    EXPECT_EQ(tag->info.envelope[1].pos44, 44100u);
    EXPECT_EQ(tag->info.envelope[1].leftLevel, 16384);
    EXPECT_EQ(tag->info.envelope[1].rightLevel, 32768);
    // Each cut inside the record fails instead of reading past it.
    for (size_t n = 2; n < body.size(); ++n) {
        EXPECT_FALSE(parseStartSound(std::span(body).first(n))) << n;
    }
}

TEST(SoundTags, StartSound2AndPlainInfo)
{
    const std::vector<uint8_t> body = {'b', 'e', 'e', 'p', 0, 0x00};
    const auto tag = parseStartSound2(body);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->className, "beep");
    EXPECT_FALSE(tag->info.syncStop);
    EXPECT_EQ(tag->info.loopCount, 1);
    EXPECT_FALSE(tag->info.inPoint);
    EXPECT_FALSE(parseStartSound2(std::span(body).first(4)));
    // Loop count 0 plays once.
    const std::vector<uint8_t> zeroLoops = {0x04, 0x00, 0x00};
    EXPECT_EQ(parseSoundInfo(zeroLoops)->loopCount, 1);
}

TEST(SoundTags, StreamHead)
{
    const std::vector<uint8_t> mp3 = {0x0A, 0x2A, 0x40, 0x02, 0xF0, 0xFF};
    const auto head = parseStreamHead(mp3);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->playback.sampleRate(), 22050);
    EXPECT_EQ(head->stream.codec, SoundCodec::Mp3);
    EXPECT_EQ(head->samplesPerBlock, 576);
    EXPECT_EQ(head->latencySeek, -16);
    const std::vector<uint8_t> adpcm = {0x0F, 0x1F, 0x00, 0x10};
    const auto h2 = parseStreamHead(adpcm);
    ASSERT_TRUE(h2);
    EXPECT_EQ(h2->stream.codec, SoundCodec::Adpcm);
    EXPECT_TRUE(h2->stream.stereo);
    EXPECT_EQ(h2->samplesPerBlock, 4096);
    EXPECT_FALSE(parseStreamHead(std::span(adpcm).first(3)));
}

TEST(SoundTags, ButtonSoundKeepsWhatItCouldRead)
{
    const std::vector<uint8_t> body = {
        0x09, 0x00,       // button 9
        0x00, 0x00,       // roll out: none
        0x03, 0x00, 0x00, // roll over: sound 3, plain info
        0x04, 0x00, 0x04, 0x02, 0x00, // press: sound 4, 2 loops
        0x00, 0x00,       // release: none
    };
    const auto sounds = parseButtonSound(body);
    ASSERT_TRUE(sounds);
    EXPECT_EQ(sounds->buttonId, 9);
    EXPECT_EQ(sounds->transitions[0].soundId, 0);
    EXPECT_EQ(sounds->transitions[1].soundId, 3);
    EXPECT_EQ(sounds->transitions[2].soundId, 4);
    EXPECT_EQ(sounds->transitions[2].info.loopCount, 2);
    EXPECT_EQ(sounds->transitions[3].soundId, 0);
    // Cut inside the press entry: the roll-over sound survives.
    const auto cut = parseButtonSound(std::span(body).first(10));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->transitions[1].soundId, 3);
    EXPECT_EQ(cut->transitions[2].soundId, 0);
    EXPECT_FALSE(parseButtonSound(std::span(body).first(1)));
}
