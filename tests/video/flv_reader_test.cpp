// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "video/flv_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace zv::video;

namespace {

void putTag(std::vector<uint8_t>& out, uint8_t type, uint32_t timeMs, const std::vector<uint8_t>& body)
{
    const size_t size = body.size();
    out.insert(out.end(), {type, uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size), uint8_t(timeMs >> 16),
                           uint8_t(timeMs >> 8), uint8_t(timeMs), uint8_t(timeMs >> 24), 0, 0, 0});
    out.insert(out.end(), body.begin(), body.end());
    const size_t total = size + 11;
    out.insert(out.end(), {uint8_t(total >> 24), uint8_t(total >> 16), uint8_t(total >> 8), uint8_t(total)});
}

std::vector<uint8_t> header()
{
    return {'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0};
}

} // namespace

TEST(FlvReader, splitsTagsAndTheVideoTagHeader)
{
    std::vector<uint8_t> file = header();
    putTag(file, 18, 0, {2, 0, 1, 'x'});
    putTag(file, 9, 40, {0x14, 0x21, 0xAA, 0xBB});        // VP6 keyframe, crop byte 0x21
    putTag(file, 8, 0x01000010, {0x2F, 1, 2});            // audio, time with its extension byte
    putTag(file, 9, 80, {0x22, 0x00, 0x00, 0x84});        // H.263 inter frame
    auto tags = readFlv(file);
    ASSERT_TRUE(tags);
    ASSERT_EQ(tags->size(), 4u);
    EXPECT_EQ((*tags)[0].type, FlvTag::Type::Script);
    EXPECT_EQ((*tags)[0].data.size(), 4u);

    const FlvTag& vp6 = (*tags)[1];
    EXPECT_EQ(vp6.type, FlvTag::Type::Video);
    EXPECT_EQ(vp6.timeMs, 40u);
    EXPECT_TRUE(vp6.keyframe);
    EXPECT_EQ(vp6.codec, VideoCodec::Vp6);
    EXPECT_EQ(vp6.vp6Crop, 0x21);
    ASSERT_EQ(vp6.data.size(), 2u);
    EXPECT_EQ(vp6.data[0], 0xAA);

    EXPECT_EQ((*tags)[2].timeMs, 0x01000010u);
    const FlvTag& h263 = (*tags)[3];
    EXPECT_FALSE(h263.keyframe);
    EXPECT_EQ(h263.codec, VideoCodec::H263);
    EXPECT_EQ(h263.data.size(), 3u);
}

TEST(FlvReader, refusesOtherFilesAndDropsATruncatedTag)
{
    EXPECT_FALSE(readFlv(std::vector<uint8_t>{'F', 'W', 'S', 8}));
    EXPECT_FALSE(readFlv(std::vector<uint8_t>{}));
    std::vector<uint8_t> bad = header();
    bad[8] = 200; // data offset past the end
    EXPECT_FALSE(readFlv(bad));

    std::vector<uint8_t> file = header();
    putTag(file, 9, 0, {0x12, 1, 2, 3});
    putTag(file, 9, 40, {0x22, 1, 2, 3, 4, 5, 6});
    file.resize(file.size() - 8);
    auto tags = readFlv(file);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->size(), 1u);
}

TEST(FlvReader, survivesNoise)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> file = header();
        const size_t n = rng() % 400;
        for (size_t i = 0; i < n; ++i)
            file.push_back(uint8_t(rng()));
        auto tags = readFlv(file);
        ASSERT_TRUE(tags);
        for (const FlvTag& t : *tags) {
            EXPECT_GE(t.data.data(), file.data());
            EXPECT_LE(t.data.data() + t.data.size(), file.data() + file.size());
        }
    }
}
