// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/audio_capture.h"
#include "audio/wav_writer.h"
#include "audio_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

using namespace zv::audio;
using namespace zv::audio::test;

namespace {

// Reads a 32-bit little-endian value from four bytes starting at `at`; the top byte is widened to
// uint32_t before the 24-bit shift so a byte of 0x80 or more cannot overflow a signed int. Bytes
// 2C 00 00 00 give 44. The caller must keep at + 3 inside the vector, since operator[] does no
// bounds check.
uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Reads a 16-bit little-endian value, low byte first. Callers cast the result to int16_t to get
// the sign back: bytes 00 80 give 0x8000, which is -32768.
uint16_t le16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

} // namespace

TEST(WavWriter, HeaderDescribesStereo44kPcm)
{
    const std::vector<int16_t> samples = {1, -1, 32767, -32768, 256, 0, 7};
    const auto wav = encodeWav(samples);
    // Stereo 16-bit frames take 4 bytes, so the seven samples make three whole frames: 3 × 4 = 12
    // data bytes after the 44-byte header.
    ASSERT_EQ(wav.size(), 44u + 12u); // the odd last sample is dropped
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    // The RIFF size counts everything after its own 8-byte tag and field: 56 - 8 = 48.
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le16(wav, 20), 1);       // PCM
    EXPECT_EQ(le16(wav, 22), 2);       // channels
    EXPECT_EQ(le32(wav, 24), 44100u);  // rate
    // 44100 frames per second × 2 channels × 2 bytes = 176400.
    EXPECT_EQ(le32(wav, 28), 176400u); // bytes per second
    EXPECT_EQ(le16(wav, 32), 4);       // block align
    EXPECT_EQ(le16(wav, 34), 16);      // bits
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(le32(wav, 40), 12u);
    // Only six samples are compared because the seventh is not written; the loop also checks that
    // the interleaved order is kept.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(static_cast<int16_t>(le16(wav, 44 + 2 * i)), samples[i]);
    }
}

TEST(WavWriter, WritesFileAndRefusesBadPath)
{
    const auto samples = sine(1000, 44100, 8000, 200000); // longer than one write piece
    const auto path = std::filesystem::temp_directory_path() / "zv_audio_wav_writer_test.wav";
    ASSERT_TRUE(writeWav(path.string(), samples));
    // The file must match the in-memory encoding byte for byte, so writing in pieces adds and
    // loses nothing.
    EXPECT_EQ(readFile(path.string()), encodeWav(samples));
    std::filesystem::remove(path);
    // A folder that does not exist must make writeWav return false rather than throw.
    EXPECT_FALSE(writeWav("/nonexistent-folder/x.wav", samples));
}

TEST(AudioCapture, WritesTheMixOnTheVirtualClock)
{
    Mixer mixer;
    std::vector<uint8_t> data;
    // Builds 4410 two-byte samples, 8820 bytes in all, each holding the value 10000.
    for (int i = 0; i < 4410; ++i) {
        data.push_back(0x10);
        data.push_back(0x27); // 10000
    }
    SoundDefinition def;
    def.format.codec = SoundCodec::PcmLittleEndian;
    def.format.rateCode = 3;
    def.format.is16Bit = true;
    def.data = data;
    mixer.defineSound(1, def);
    const auto path = std::filesystem::temp_directory_path() / "zv_audio_capture_test.wav";
    AudioCapture capture(mixer);
    ASSERT_TRUE(capture.open(path.string()));
    // Twelve frames of 1000/12 ms: one second exactly, with the sound started at frame 3.
    for (int frame = 0; frame < 12; ++frame) {
        if (frame == 3) {
            mixer.startSound(1, {});
        }
        // Each step asks for 44100 / 12 = 3675 frames, so twelve steps give exactly 44100, and the
        // sound started before the fourth step begins at frame 3 × 3675 = 11025.
        capture.advance(1000.0 / 12.0);
    }
    EXPECT_EQ(capture.framesWritten(), 44100u);
    ASSERT_TRUE(capture.close());
    const auto wav = readFile(path.string());
    std::filesystem::remove(path);
    // 44100 frames × 4 bytes of stereo 16-bit data follow the 44-byte header.
    ASSERT_EQ(wav.size(), 44u + 44100u * 4u);
    EXPECT_EQ(le32(wav, 40), 44100u * 4u);
    // The RIFF size is the 36 header bytes after the first 8, plus the data.
    EXPECT_EQ(le32(wav, 4), 36u + 44100u * 4u);
    // Silence until 3/12 s (frame 11025), then 4410 frames of the sound, then silence.
    auto left = [&](size_t frame) { return static_cast<int16_t>(le16(wav, 44 + 4 * frame)); };
    // Frame 11024 is the last frame before the sound starts; frames 11025 to 15434 hold its 4410
    // samples.
    EXPECT_EQ(left(11024), 0);
    EXPECT_EQ(left(11025), 10000);
    EXPECT_EQ(left(11025 + 4409), 10000);
    EXPECT_EQ(left(11025 + 4410), 0);
}
