// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "video/h263_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#ifdef ZV_HAVE_LIBAV
extern "C" {
#include <libavcodec/avcodec.h>
}
#endif

namespace {

using zv::video::H263Decoder;
using zv::video::H263Image;

// The inverse DCT straight from its definition: the double sum over both frequencies.
double definitionValue(const int32_t* coef, int x, int y)
{
    double sum = 0;
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) {
            const double cu = u ? 1 : 1 / std::numbers::sqrt2, cv = v ? 1 : 1 / std::numbers::sqrt2;
            sum += cu * cv / 4 * coef[v * 8 + u] * std::cos((2 * x + 1) * u * std::numbers::pi / 16) *
                   std::cos((2 * y + 1) * v * std::numbers::pi / 16);
        }
    return sum;
}

int definitionIdct(const int32_t* coef, int x, int y)
{
    return int(std::clamp(std::floor(definitionValue(coef, x, y) + 0.5), -256.0, 255.0));
}

TEST(H263Idct, roundsTheDefinitionUnlessAHairFromAHalf)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int32_t>> coefficients; // index in natural order, value
    };
    const Case cases[] = {
        {"flat", {{0, 800}}},
        {"one horizontal frequency", {{0, 1024}, {1, 300}}},
        {"one vertical frequency", {{0, 512}, {8, -257}}},
        {"highest frequencies", {{63, 2047}, {62, -2048}, {7, 1000}, {56, -999}}},
        {"mixed",
         {{0, 1272}, {1, 65}, {2, 53}, {3, 53}, {8, 173}, {9, 17}, {16, -161}, {17, -17}, {24, 137}, {32, -113}}},
        {"saturating", {{0, 2047}, {1, 2047}, {8, 2047}}},
    };
    for (const Case& c : cases) {
        int32_t coef[64] = {};
        for (auto [index, value] : c.coefficients)
            coef[index] = value;
        int32_t out[64];
        zv::video::h263Idct(coef, out);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const double exact = definitionValue(coef, x, y);
                if (std::abs(exact - std::floor(exact) - 0.5) > 1e-3)
                    EXPECT_EQ(out[y * 8 + x], definitionIdct(coef, x, y)) << c.name << " at " << x << "," << y;
                else
                    EXPECT_NEAR(out[y * 8 + x], std::clamp(exact, -256.0, 255.0), 0.5 + 1e-3) << c.name;
            }
    }
}

TEST(H263Idct, aBlockAndItsMirrorImageCanRoundApart)
{
    // A block of a picture and the block of its upside-down copy: the odd rows of
    // coefficients change sign. The exact value at (1, 0) of the first and (1, 7) of the
    // second is 56.500009; Flash shows 57 for the first and 56 for the second.
    int32_t top[64] = {1272, 65,  53,  53,  53,  53,  41,  17, //
                       -173, -17, -17, -17, -17, -17, -17, 0,  //
                       -161, -17, -17, -17, -17, -17, 0,   0,  //
                       -137, 0,   0,   0,   0,   0,   0,   0,  //
                       -113, 0,   0,   0,   0,   0,   0,   0,  //
                       -65,  0,   0,   0,   0,   0,   0,   0,  //
                       -29,  0,   0,   0,   0,   0,   0,   0,  //
                       0,    0,   0,   0,   0,   0,   0,   0};
    int32_t bottom[64];
    for (int i = 0; i < 64; ++i)
        bottom[i] = (i / 8) % 2 ? -top[i] : top[i];
    ASSERT_NEAR(definitionValue(top, 1, 0), 56.500009, 1e-6);
    int32_t upper[64], lower[64];
    zv::video::h263Idct(top, upper);
    zv::video::h263Idct(bottom, lower);
    EXPECT_EQ(upper[1], 57);
    EXPECT_EQ(lower[7 * 8 + 1], 56);
    // Everywhere else the two are mirror images.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (x != 1 || y != 0)
                EXPECT_EQ(upper[y * 8 + x], lower[(7 - y) * 8 + x]) << x << "," << y;
}

// A picture: the Sorenson header (custom size, quantiser 8), then the macroblock bits given,
// padded with zeros.
std::vector<uint8_t> picture(const std::vector<int>& macroblockBits, int version = 0, int type = 0, int width = 16,
                             int height = 16)
{
    std::vector<int> bits;
    auto put = [&](uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            bits.push_back(int(v >> i & 1));
    };
    put(1, 17);
    put(uint32_t(version), 5);
    put(0, 8);              // temporal reference
    const int sizeBits = width > 255 || height > 255 ? 16 : 8;
    put(sizeBits == 8 ? 0 : 1, 3); // custom size
    put(uint32_t(width), sizeBits);
    put(uint32_t(height), sizeBits);
    put(uint32_t(type), 2);
    put(0, 1);              // deblocking
    put(8, 5);              // quantiser
    put(0, 1);              // no extra information
    bits.insert(bits.end(), macroblockBits.begin(), macroblockBits.end());
    std::vector<uint8_t> out((bits.size() + 7) / 8 + 2, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        out[i / 8] |= uint8_t(bits[i] << (7 - i % 8));
    return out;
}

std::vector<int> bitsOf(const char* s)
{
    std::vector<int> v;
    for (; *s; ++s)
        if (*s == '0' || *s == '1')
            v.push_back(*s - '0');
    return v;
}

TEST(H263Decoder, decodesHandCodedIntraMacroblocks)
{
    // Each macroblock: MCBPC "1" (intra, no chroma coefficients), CBPY "00010" (only the first
    // luma block has coefficients), then the six blocks, each led by its 8-bit DC level (128 is
    // written 1111 1111 or 1000 0000 and stands for 1024). The first block's events follow its DC.
    // Quantiser 8 is even: level L reconstructs as +-(8 * (2|L| + 1) - 1).
    struct Case {
        const char* name;
        int version;
        const char* events;
        std::vector<std::pair<int, int32_t>> coefficients; // natural order index, value
    };
    const Case cases[] = {
        // "10" (run 0, level 1, more), escape: last 1, run 0, 8-bit level -2.
        {"table code and escape", 0, "10 0  0000011 1 000000 11111110", {{1, 23}, {8, -39}}},
        // "110" (run 1, level 1), sign set, last event "0111" (run 0, level 1).
        {"runs skip zigzag positions", 0, "110 1  0111 0", {{8, -23}, {16, 23}}},
        // Second format: escape, 7-bit flag 0, last 1, run 2, level 5.
        {"seven bit escape", 1, "0000011 0 1 000010 0000101", {{16, 87}}},
        // Second format: escape, 11-bit flag 1, last 1, run 0, level -100.
        {"eleven bit escape", 1, "0000011 1 1 000000 11110011100", {{1, -1607}}},
        // Levels beyond the coefficient range are clipped.
        {"clipped level", 1, "0000011 1 1 000000 01111111111", {{1, 2047}}},
    };
    for (const Case& c : cases) {
        const std::string mb = std::string("1 00010 11111111 ") + c.events + " 10000000 10000000 10000000 10000000 10000000";
        H263Decoder decoder;
        ASSERT_TRUE(decoder.decode(picture(bitsOf(mb.c_str()), c.version))) << c.name;
        const H263Image& p = decoder.picture();
        ASSERT_EQ(p.width, 16);
        ASSERT_EQ(p.mbWidth, 1);
        EXPECT_TRUE(p.keyframe);
        EXPECT_EQ(p.quant[0], 8);
        int32_t coef[64] = {1024};
        for (auto [index, value] : c.coefficients)
            coef[index] = value;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(p.y[size_t(y * 16 + x)], std::clamp(definitionIdct(coef, x, y), 0, 255))
                    << c.name << " at " << x << "," << y;
        // The blocks with only a DC level are flat.
        EXPECT_EQ(p.y[8 * 16 + 8], 128) << c.name;
        EXPECT_EQ(p.u[0], 128) << c.name;
        EXPECT_EQ(p.v[63], 128) << c.name;
    }
}

TEST(H263Decoder, refusesBadPicturesAndKeepsTheLastGoodOne)
{
    const std::string flat = "1 0011 11111111 10000000 10000000 10000000 10000000 10000000";
    const std::vector<uint8_t> good = picture(bitsOf(flat.c_str()));
    H263Decoder decoder;
    // Inter pictures need a picture to predict from.
    EXPECT_FALSE(decoder.decode(picture(bitsOf("1"), 0, 1)));
    ASSERT_TRUE(decoder.decode(good));
    const std::vector<uint8_t> before = decoder.picture().y;
    // An inter picture must have its reference's size.
    EXPECT_FALSE(decoder.decode(picture(bitsOf("11"), 0, 1, 32, 16)));

    std::vector<std::vector<uint8_t>> bad = {
        {},
        picture(bitsOf(flat.c_str()), 2),    // unknown format version
        picture(bitsOf(flat.c_str()), 0, 3), // reserved picture type
        picture(bitsOf("000000000000")),     // no MCBPC code starts with so many zeros
        // An escaped coefficient run that walks past the end of the block.
        picture(bitsOf("1 00010 11111111 0000011 0 111111 00000001")),
        picture(bitsOf(flat.c_str()), 0, 0, 65535, 65535), // too big
        picture(bitsOf(flat.c_str()), 0, 0, 0, 16),        // empty
    };
    // Every cut of the good picture that drops macroblock bits.
    for (size_t n = 1; n + 3 < good.size(); ++n)
        bad.emplace_back(good.begin(), good.begin() + ptrdiff_t(n));
    for (const auto& packet : bad) {
        EXPECT_FALSE(decoder.decode(packet)) << packet.size();
        EXPECT_EQ(decoder.picture().y, before);
    }

    // Noise never crashes and never gives a picture of another size than its header says.
    std::mt19937 rng(5);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> noise = good;
        noise.resize(good.size() + rng() % 64);
        for (size_t i = 5; i < noise.size(); ++i)
            if (rng() % 3 == 0)
                noise[i] = uint8_t(rng());
        if (decoder.decode(noise)) {
            const H263Image& p = decoder.picture();
            EXPECT_EQ(p.y.size(), size_t(p.mbWidth) * 16 * size_t(p.mbHeight) * 16);
        }
    }
}

TEST(H263Decoder, disposablePicturesAreShownButNotPredictedFrom)
{
    const std::string flat = "1 0011 11111111 10000000 10000000 10000000 10000000 10000000";
    // COD 0, MCBPC "00011" (intra in an inter picture), CBPY "0011", six DC levels of 64.
    const std::string dark = "0 00011 0011 01000000 01000000 01000000 01000000 01000000 01000000";
    for (int type : {1, 2}) {
        H263Decoder decoder;
        ASSERT_TRUE(decoder.decode(picture(bitsOf(flat.c_str()))));
        ASSERT_TRUE(decoder.decode(picture(bitsOf(dark.c_str()), 0, type)));
        EXPECT_EQ(decoder.picture().y[0], 64);
        EXPECT_FALSE(decoder.picture().keyframe);
        // A picture that skips its one macroblock repeats its reference.
        ASSERT_TRUE(decoder.decode(picture(bitsOf("1"), 0, 1)));
        EXPECT_EQ(decoder.picture().y[0], type == 2 ? 128 : 64) << type;
        EXPECT_EQ(decoder.picture().v[10], type == 2 ? 128 : 64) << type;
    }
}

#ifdef ZV_HAVE_LIBAV

struct Encoding {
    int width, height, quant;
    bool fourVectors;
};

// Encodes a moving, textured picture with libavcodec's Sorenson H.263 encoder: an intra
// picture every `gop` pictures, inter ones between.
std::vector<std::vector<uint8_t>> encode(const Encoding& e, int count, int gop)
{
    std::vector<std::vector<uint8_t>> packets;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FLV1);
    if (!codec)
        return packets;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = e.width;
    ctx->height = e.height;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = {1, 25};
    ctx->gop_size = gop;
    ctx->flags |= AV_CODEC_FLAG_QSCALE | (e.fourVectors ? AV_CODEC_FLAG_4MV : 0);
    ctx->global_quality = FF_QP2LAMBDA * e.quant;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return packets;
    }
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = e.width;
    frame->height = e.height;
    av_frame_get_buffer(frame, 0);
    AVPacket* pkt = av_packet_alloc();
    std::mt19937 rng(uint32_t(e.width * 31 + e.quant));
    auto drain = [&] {
        while (avcodec_receive_packet(ctx, pkt) >= 0) {
            packets.emplace_back(pkt->data, pkt->data + pkt->size);
            av_packet_unref(pkt);
        }
    };
    for (int i = 0; i < count; ++i) {
        av_frame_make_writable(frame);
        const double t = i * 1.7;
        for (int y = 0; y < e.height; ++y)
            for (int x = 0; x < e.width; ++x) {
                double v = 128 + 60 * std::sin((x + t * 3) / 6.5) * std::cos((y - t * 2) / 8.0) +
                           40 * std::sin(x * y / 350.0 + t) + int(rng() % 9) - 4;
                if (((x + int(t * 4)) / 9 + (y + int(t)) / 7) % 5 == 0)
                    v += 70;
                frame->data[0][y * frame->linesize[0] + x] = uint8_t(std::clamp(int(v), 0, 255));
            }
        for (int y = 0; y < (e.height + 1) / 2; ++y)
            for (int x = 0; x < (e.width + 1) / 2; ++x) {
                frame->data[1][y * frame->linesize[1] + x] = uint8_t(128 + 50 * std::sin((x + t) / 4.5));
                frame->data[2][y * frame->linesize[2] + x] =
                    uint8_t(std::clamp(int(128 + 50 * std::cos((y - t * 2) / 3.5)) + int(rng() % 5), 0, 255));
            }
        frame->pts = i;
        avcodec_send_frame(ctx, frame);
        drain();
    }
    avcodec_send_frame(ctx, nullptr);
    drain();
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    return packets;
}

// libavcodec's decoder with its floating-point inverse transform rounds within one level of
// ours, so the pictures may differ by one here and there and nowhere more.
TEST(H263Decoder, matchesLibavcodecOnEncodedSequences)
{
    const Encoding encodings[] = {
        {64, 48, 2, false}, {176, 144, 5, false}, {72, 40, 12, false},
        {100, 70, 31, false}, {64, 48, 4, true}, {96, 64, 1, false},
    };
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_FLV1);
    if (!codec)
        GTEST_SKIP() << "no Sorenson H.263 decoder in libavcodec";
    for (const Encoding& e : encodings) {
        const auto packets = encode(e, 12, 5);
        if (packets.empty())
            GTEST_SKIP() << "no Sorenson H.263 encoder in libavcodec";
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        ctx->idct_algo = FF_IDCT_FAAN;
        ctx->thread_count = 1;
        ASSERT_GE(avcodec_open2(ctx, codec, nullptr), 0);
        AVFrame* frame = av_frame_alloc();
        AVPacket* pkt = av_packet_alloc();
        H263Decoder ours;
        int inter = 0;
        long differing = 0, samples = 0;
        for (size_t n = 0; n < packets.size(); ++n) {
            std::vector<uint8_t> padded = packets[n];
            padded.resize(padded.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
            pkt->data = padded.data();
            pkt->size = int(packets[n].size());
            ASSERT_GE(avcodec_send_packet(ctx, pkt), 0);
            ASSERT_GE(avcodec_receive_frame(ctx, frame), 0);
            ASSERT_TRUE(ours.decode(packets[n])) << e.width << "x" << e.height << " picture " << n;
            const H263Image& p = ours.picture();
            ASSERT_EQ(p.width, e.width);
            ASSERT_EQ(p.height, e.height);
            EXPECT_EQ(p.keyframe, frame->pict_type == AV_PICTURE_TYPE_I);
            inter += !p.keyframe;
            for (int plane = 0; plane < 3; ++plane) {
                const int w = plane ? (e.width + 1) / 2 : e.width, h = plane ? (e.height + 1) / 2 : e.height;
                const uint8_t* mine = plane == 0 ? p.y.data() : plane == 1 ? p.u.data() : p.v.data();
                const int stride = plane ? p.chromaStride() : p.lumaStride();
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const int d = std::abs(int(mine[y * stride + x]) - frame->data[plane][y * frame->linesize[plane] + x]);
                        ASSERT_LE(d, 1) << e.width << "x" << e.height << " q" << e.quant << " picture " << n
                                        << " plane " << plane << " at " << x << "," << y;
                        differing += d;
                        ++samples;
                    }
            }
            av_frame_unref(frame);
        }
        EXPECT_GT(inter, 5);
        EXPECT_LT(differing * 200, samples) << e.width << "x" << e.height << " q" << e.quant;
        av_packet_free(&pkt);
        av_frame_free(&frame);
        avcodec_free_context(&ctx);
    }
}

#endif

} // namespace
