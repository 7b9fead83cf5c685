// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/decoders.h"
#include "audio/resampler.h"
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

std::vector<uint8_t> pack8(const std::vector<int16_t>& s)
{
    std::vector<uint8_t> out;
    for (int16_t v : s) {
        out.push_back(static_cast<uint8_t>((v >> 8) + 128));
    }
    return out;
}

std::string fixture(const char* name)
{
    return std::string(ZV_AUDIO_FIXTURES) + "/" + name;
}

} // namespace

TEST(PcmDecoder, DecodesEveryLayout)
{
    const auto s = sine(1000, 11025, 20000, 300);
    std::vector<int16_t> stereo;
    for (size_t i = 0; i < s.size(); ++i) {
        stereo.push_back(s[i]);
        stereo.push_back(static_cast<int16_t>(-s[i] / 2));
    }
    struct Case {
        SoundCodec codec;
        bool is16Bit;
        bool isStereo;
    };
    for (Case c : {Case{SoundCodec::PcmLittleEndian, true, false}, Case{SoundCodec::PcmNative, true, true},
                   Case{SoundCodec::PcmLittleEndian, false, false}, Case{SoundCodec::PcmNative, false, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.codec) << " 16bit=" << c.is16Bit << " stereo=" << c.isStereo);
        SoundFormat f;
        f.codec = c.codec;
        f.rateCode = 1;
        f.is16Bit = c.is16Bit;
        f.stereo = c.isStereo;
        const auto& src = c.isStereo ? stereo : s;
        const auto data = c.is16Bit ? pack16(src) : pack8(src);
        PcmBuffer out;
        EXPECT_EQ(decodeSound(f, data, static_cast<uint32_t>(s.size()), {}, out), DecodeStatus::Ok);
        EXPECT_EQ(out.rate, 11025.0);
        EXPECT_EQ(out.channels, c.isStereo ? 2 : 1);
        ASSERT_EQ(out.samples.size(), src.size());
        for (size_t i = 0; i < src.size(); ++i) {
            // 8-bit keeps the top byte only.
            ASSERT_NEAR(out.samples[i], src[i], c.is16Bit ? 0 : 256) << i;
        }
    }
}

TEST(PcmDecoder, EightBitIsUnsignedAroundMidpoint)
{
    SoundFormat f;
    f.is16Bit = false;
    PcmBuffer out;
    const std::vector<uint8_t> data = {0, 128, 255};
    decodePcm(f, data, SIZE_MAX, out);
    EXPECT_EQ(out.samples, (std::vector<int16_t>{-32768, 0, 32512}));
}

TEST(G711Decoder, EveryByteMatchesTheReferenceCodec)
{
    // Values from an independent G.711 implementation (make_fixtures.py).
    std::ifstream f(fixture("g711.txt"));
    std::string line;
    std::getline(f, line);
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) {
        all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    }
    for (SoundCodec codec : {SoundCodec::G711MuLaw, SoundCodec::G711ALaw}) {
        SCOPED_TRACE(codecName(codec));
        std::getline(f, line);
        std::istringstream in(line);
        std::vector<int16_t> want;
        int v = 0;
        while (in >> v) {
            want.push_back(static_cast<int16_t>(v));
        }
        ASSERT_EQ(want.size(), 256u);
        SoundFormat format;
        format.codec = codec;
        format.rateCode = 1;
        format.is16Bit = false;
        PcmBuffer out;
        EXPECT_EQ(decodeSound(format, all, 256, {}, out), DecodeStatus::Ok);
        EXPECT_EQ(out.rate, 11025.0);
        EXPECT_EQ(out.samples, want);
    }
}

TEST(Mp3Decoder, DecodesMonoFixtureToItsSine)
{
    const auto file = readFile(fixture("sine_22k_mono.mp3"));
    ASSERT_FALSE(file.empty());
    // DefineSound data: SeekSamples, then the frames.
    std::vector<uint8_t> data = {0, 0};
    data.insert(data.end(), file.begin(), file.end());
    SoundFormat f;
    f.codec = SoundCodec::Mp3;
    f.rateCode = 2;
    PcmBuffer out;
    EXPECT_EQ(decodeSound(f, data, 11025, {}, out), DecodeStatus::Ok);
    EXPECT_EQ(out.rate, 22050.0);
    EXPECT_EQ(out.channels, 2);
    // The encoder and decoder delay add about 1100 samples; the frames come whole.
    EXPECT_GE(out.frames(), 11025u);
    EXPECT_LE(out.frames(), 11025u + 2304u);
    const auto left = channel(out.samples, 2, 0);
    EXPECT_EQ(left, channel(out.samples, 2, 1));
    // Well inside the sound: a 440 Hz tone of amplitude 16000, little else.
    const double amp = toneAmplitude(left, 440, 22050, 3000, 9000);
    EXPECT_NEAR(decibels(amp / 16000.0), 0.0, 0.5);
    EXPECT_NEAR(rms(left, 3000, 9000), 16000 / std::sqrt(2.0), 16000 * 0.05);
}

TEST(Mp3Decoder, InfoFramePlaysAsSilence)
{
    // An encoder's Info frame is a frame of silence to a SWF player, and DefineSound's sample
    // count includes it. Built here in front of the fixture: the fixture's header (MPEG-2
    // layer III, 32 kbit/s, 22050 Hz, mono: 104 bytes, 576 samples), 9 bytes of empty side
    // information, then the "Info" tag.
    const auto plainFile = readFile(fixture("sine_22k_mono.mp3"));
    ASSERT_GE(plainFile.size(), 4u);
    std::vector<uint8_t> tagged(plainFile.begin(), plainFile.begin() + 4);
    tagged[2] &= static_cast<uint8_t>(~0x02); // no padding byte
    tagged.resize(4 + 9);
    for (char c : std::string("Info")) {
        tagged.push_back(static_cast<uint8_t>(c));
    }
    tagged.resize(104);
    tagged.insert(tagged.end(), plainFile.begin(), plainFile.end());
    PcmBuffer plain;
    PcmBuffer withInfo;
    EXPECT_EQ(decodeMp3(plainFile, {}, plain), DecodeStatus::Ok);
    EXPECT_EQ(decodeMp3(tagged, {}, withInfo), DecodeStatus::Ok);
    ASSERT_EQ(withInfo.frames(), plain.frames() + 576);
    EXPECT_EQ(rms(withInfo.samples, 0, 2 * 576), 0.0);
}

TEST(Mp3Decoder, KeepsStereoChannelsApartAcrossFedPieces)
{
    const auto file = readFile(fixture("sine_44k_stereo.mp3"));
    ASSERT_FALSE(file.empty());
    Mp3Decoder decoder;
    ASSERT_TRUE(decoder.isValid());
    PcmBuffer out;
    // Fed in odd pieces, as stream blocks would bring it.
    for (size_t pos = 0; pos < file.size(); pos += 333) {
        const size_t n = std::min<size_t>(333, file.size() - pos);
        EXPECT_NE(decoder.decode(std::span(file).subspan(pos, n), SIZE_MAX, out), DecodeStatus::Corrupt);
    }
    EXPECT_EQ(decoder.rate(), 44100);
    const auto left = channel(out.samples, 2, 0);
    const auto right = channel(out.samples, 2, 1);
    EXPECT_NEAR(decibels(toneAmplitude(left, 440, 44100, 3000, 12000) / 16000.0), 0.0, 0.5);
    EXPECT_NEAR(decibels(toneAmplitude(right, 1320, 44100, 3000, 12000) / 8000.0), 0.0, 0.5);
    EXPECT_LT(toneAmplitude(left, 1320, 44100, 3000, 12000), 300.0);
    EXPECT_LT(toneAmplitude(right, 440, 44100, 3000, 12000), 300.0);
}

TEST(Mp3Decoder, PlainFileWithId3Tag)
{
    // A loaded MP3 file has no SeekSamples and may start with an ID3v2 tag.
    std::vector<uint8_t> data = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 10, 'T', 'I', 'T', '2', 0, 0, 0, 0, 0, 0};
    const auto file = readFile(fixture("sine_22k_mono.mp3"));
    data.insert(data.end(), file.begin(), file.end());
    PcmBuffer out;
    EXPECT_EQ(decodeMp3(data, {}, out), DecodeStatus::Ok);
    EXPECT_EQ(out.rate, 22050.0);
    EXPECT_NEAR(decibels(toneAmplitude(channel(out.samples, 2, 0), 440, 22050, 3000, 9000) / 16000.0), 0.0, 0.5);
}

TEST(Resampler, EveryRateGivesTheSameToneAtOutputRate)
{
    for (double rate : {5512.5, 11025.0, 22050.0, 44100.0, 32000.0, 48000.0}) {
        SCOPED_TRACE(rate);
        const size_t n = static_cast<size_t>(rate / 2); // half a second
        PcmBuffer in;
        in.rate = rate;
        in.channels = 1;
        in.samples = sine(300, rate, 10000, n);
        const PcmBuffer out = toOutputFormat(in);
        EXPECT_EQ(out.channels, 2);
        EXPECT_NEAR(static_cast<double>(out.frames()), static_cast<double>(n) * 44100 / rate, 1.0);
        const auto left = channel(out.samples, 2, 0);
        EXPECT_EQ(left, channel(out.samples, 2, 1));
        EXPECT_NEAR(decibels(toneAmplitude(left, 300, 44100, 2000, 20000) / 10000.0), 0.0, 0.2);
        // Same phase as the source: the first output sample sits on the first input one.
        EXPECT_GT(snr(sine(300, 44100, 10000, 20000), left), 25.0);
    }
}

TEST(Resampler, BlocksJoinWithoutSeams)
{
    const auto s = sine(700, 11025, 12000, 4000);
    std::vector<int16_t> stereo;
    for (int16_t v : s) {
        stereo.push_back(v);
        stereo.push_back(static_cast<int16_t>(v / 3));
    }
    Resampler whole(11025, 2);
    std::vector<int16_t> a;
    whole.process(stereo, a);
    whole.flush(a);
    Resampler pieces(11025, 2);
    std::vector<int16_t> b;
    for (size_t pos = 0; pos < stereo.size(); pos += 2 * 367) {
        const size_t n = std::min<size_t>(2 * 367, stereo.size() - pos);
        pieces.process(std::span(stereo).subspan(pos, n), b);
    }
    pieces.flush(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.size(), 4 * s.size() * 2);
    // An integer ratio puts every fourth output sample exactly on an input sample.
    for (size_t i = 0; i < s.size(); ++i) {
        ASSERT_EQ(a[8 * i], s[i]);
        ASSERT_EQ(a[8 * i + 1], static_cast<int16_t>(s[i] / 3));
    }
}
