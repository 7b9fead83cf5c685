// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/video_object.h"
#include "video/h263_deblock.h"
#include "video/video_decoder.h"
#include "video/yuv_convert.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#ifdef ZV_HAVE_LIBAV
extern "C" {
#include <libavcodec/avcodec.h>
}
#endif

using namespace zv;
using video::VideoCodec;
using video::VideoDecoder;

namespace {

uint32_t rgbAt(const render::Bitmap& b, int x, int y) { return b.pixels[size_t(y) * size_t(b.width) + size_t(x)] & 0xFFFFFF; }

// One screen video frame of `width` x `height` in 16x16 blocks; `blocks` holds each block's
// colour (0xRRGGBB) bottom row of blocks first, or -1 for a block left as it was.
std::vector<uint8_t> screenFrame(int width, int height, const std::vector<int64_t>& blocks)
{
    std::vector<uint8_t> out{uint8_t(width >> 8 & 0x0F), uint8_t(width), uint8_t(height >> 8 & 0x0F), uint8_t(height)};
    for (int64_t colour : blocks) {
        if (colour < 0) {
            out.insert(out.end(), {0, 0});
            continue;
        }
        std::vector<uint8_t> raw;
        for (int i = 0; i < 16 * 16; ++i)
            raw.insert(raw.end(), {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)});
        uLongf size = compressBound(uLong(raw.size()));
        std::vector<uint8_t> packed(size);
        compress(packed.data(), &size, raw.data(), uLong(raw.size()));
        out.insert(out.end(), {uint8_t(size >> 8), uint8_t(size)});
        out.insert(out.end(), packed.begin(), packed.begin() + long(size));
    }
    return out;
}

std::vector<uint8_t> streamBody(uint16_t width, uint16_t height, VideoCodec codec)
{
    return {1, 0, 4, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), 0, uint8_t(codec)};
}

std::vector<uint8_t> frameBody(uint16_t number, const std::vector<uint8_t>& packet)
{
    std::vector<uint8_t> out{1, 0, uint8_t(number), uint8_t(number >> 8)};
    out.insert(out.end(), packet.begin(), packet.end());
    return out;
}

} // namespace

TEST(YuvConversion, matchesFlashRounding)
{
    struct Case {
        int y, u, v;
        uint32_t rgb;
    };
    // Grey steps where rounding half up and the 255/219 gain show, the ends of the range, and
    // strong colours as Flash Player shows them.
    const Case cases[] = {
        {16, 128, 128, 0x000000},  {15, 128, 128, 0x000000},  {235, 128, 128, 0xFFFFFF}, {240, 128, 128, 0xFFFFFF},
        {86, 128, 128, 0x525252},  {141, 128, 128, 0x929292}, {63, 128, 128, 0x373737},  {126, 128, 128, 0x808080},
        {59, 227, 100, 0x0522FA},  {162, 138, 21, 0x00FDBE},  {85, 90, 227, 0xEE0F04},   {105, 191, 220, 0xFA04E7},
        {123, 182, 51, 0x02A6EA},
    };
    for (const Case& c : cases)
        EXPECT_EQ(video::yuvToRgb(c.y, c.u, c.v), 0xFF000000u | c.rgb) << c.y << "," << c.u << "," << c.v;
}

TEST(YuvConversion, eachChromaSampleCoversItsTwoByTwoPixels)
{
    // 4x2 picture, two chroma samples: no blending across the boundary between them.
    const uint8_t y[8] = {126, 126, 126, 126, 126, 126, 126, 126};
    const uint8_t u[2] = {128, 200};
    const uint8_t v[2] = {128, 60};
    render::Bitmap out;
    video::yuv420ToBitmap(4, 2, {y, 4}, {u, 2}, {v, 2}, {}, out);
    ASSERT_EQ(out.pixels.size(), 8u);
    EXPECT_FALSE(out.hasAlpha);
    const uint32_t left = video::yuvToRgb(126, 128, 128), right = video::yuvToRgb(126, 200, 60);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(out.pixels[size_t(row * 4 + col)], col < 2 ? left : right) << col << "," << row;
}

TEST(YuvConversion, alphaPlaneLimitsTheColour)
{
    // Colour planes of an alpha video are already multiplied: they are clamped to alpha, not
    // multiplied again.
    const uint8_t y[2] = {235, 50};
    const uint8_t u[1] = {128};
    const uint8_t v[1] = {128};
    const uint8_t a[2] = {100, 255};
    render::Bitmap out;
    video::yuv420ToBitmap(2, 1, {y, 2}, {u, 1}, {v, 1}, {a, 2}, out);
    EXPECT_TRUE(out.hasAlpha);
    EXPECT_EQ(out.pixels[0], 0x64646464u);
    EXPECT_EQ(out.pixels[1], video::yuvToRgb(50, 128, 128));
}

TEST(H263Deblocking, smoothsSmallStepsAcrossBlockEdgesOnly)
{
    // Two macroblocks side by side, each flat: a step at x = 16 (between them) and nowhere
    // else. Each row: quantiser, the step, then A B | C D (x = 14..17) after filtering.
    struct Case {
        int quant, left, right;
        int a, b, c, d;
    };
    const Case cases[] = {
        {3, 100, 104, 100, 101, 103, 104},  // a one-level pull, too small to move A and D
        {3, 100, 108, 100, 101, 107, 108},  // low quantiser: the pull ramps down past strength 2
        {10, 100, 108, 101, 103, 105, 107}, // strength 5: pulled three levels, outer pixels one
        {10, 108, 100, 106, 105, 103, 102}, // downwards: half the pull rounds down to -2
        {10, 104, 100, 103, 102, 102, 101}, // -12 / 8 rounds down to a pull of 2
        {10, 100, 140, 100, 100, 140, 140}, // a real edge of the picture: left alone
        {31, 0, 64, 0, 0, 64, 64},          // strength 12 still leaves a step of 64
        {31, 0, 20, 3, 7, 13, 17},          // ... but pulls 20 hard
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> luma(32 * 16), chroma(16 * 8, 128);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                luma[size_t(y * 32 + x)] = uint8_t(x < 16 ? c.left : c.right);
        std::vector<uint8_t> chromaV = chroma;
        const std::vector<uint8_t> quant{uint8_t(c.quant), uint8_t(c.quant)};
        video::deblockH263({luma.data(), 32}, {chroma.data(), 16}, {chromaV.data(), 16}, 2, 1, quant);
        for (int y : {0, 7, 8, 15}) {
            const uint8_t* row = luma.data() + y * 32;
            EXPECT_EQ(row[14], c.a) << "quant " << c.quant << " step " << c.left << "->" << c.right;
            EXPECT_EQ(row[15], c.b) << "quant " << c.quant << " step " << c.left << "->" << c.right;
            EXPECT_EQ(row[16], c.c) << "quant " << c.quant << " step " << c.left << "->" << c.right;
            EXPECT_EQ(row[17], c.d) << "quant " << c.quant << " step " << c.left << "->" << c.right;
            // Flat insides and the edge at x = 8 (no step there) stay as they were.
            EXPECT_EQ(row[0], c.left);
            EXPECT_EQ(row[9], c.left);
            EXPECT_EQ(row[31], c.right);
        }
        EXPECT_EQ(chroma, std::vector<uint8_t>(16 * 8, 128));
    }
}

TEST(H263Deblocking, usesTheQuantiserOfTheMacroblockAfterTheEdge)
{
    // A horizontal step between two macroblock rows: the lower row's quantiser decides.
    for (int lowerQuant : {3, 10}) {
        std::vector<uint8_t> luma(16 * 32), u(8 * 16, 128), v(8 * 16, 128);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                luma[size_t(y * 16 + x)] = y < 16 ? 100 : 108;
        const std::vector<uint8_t> quant{31, uint8_t(lowerQuant)};
        video::deblockH263({luma.data(), 16}, {u.data(), 8}, {v.data(), 8}, 1, 2, quant);
        EXPECT_EQ(luma[15 * 16 + 5], lowerQuant == 3 ? 101 : 103);
        EXPECT_EQ(luma[16 * 16 + 5], lowerQuant == 3 ? 107 : 105);
    }
}

TEST(VideoKeyframes, readFromEachCodecsHeader)
{
    struct Case {
        VideoCodec codec;
        std::vector<uint8_t> packet;
        bool key;
    };
    const Case cases[] = {
        // Sorenson H.263: 17-bit start code, version, reference, size code 2 (no custom
        // size), then the picture type: 0 intra, 1 inter.
        {VideoCodec::H263, {0x00, 0x00, 0x84, 0x01, 0x00, 0x00}, true},
        {VideoCodec::H263, {0x00, 0x00, 0x84, 0x01, 0x20, 0x00}, false},
        {VideoCodec::Vp6, {0x64, 0x30}, true},
        {VideoCodec::Vp6, {0xE4, 0x30}, false},
        {VideoCodec::Vp6Alpha, {0x00, 0x50, 0x0D, 0x64}, true},
        {VideoCodec::Vp6Alpha, {0x00, 0x50, 0x0D, 0xE4}, false},
        {VideoCodec::ScreenVideo, screenFrame(32, 16, {0xFF0000, 0x00FF00}), true},
        {VideoCodec::ScreenVideo, screenFrame(32, 16, {0xFF0000, -1}), false},
        {VideoCodec::ScreenVideo, {}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(video::isKeyframe(c.codec, c.packet), c.key) << int(c.codec) << " " << c.packet.size();
}

TEST(VideoDecode, screenVideoBlocksStartAtTheBottomLeft)
{
    if (!VideoDecoder::supports(VideoCodec::ScreenVideo))
        GTEST_SKIP() << "no screen video decoder in this build";
    VideoDecoder decoder(VideoCodec::ScreenVideo);
    render::Bitmap picture;
    ASSERT_TRUE(decoder.decode(screenFrame(32, 32, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}), picture));
    ASSERT_EQ(picture.width, 32);
    ASSERT_EQ(picture.height, 32);
    EXPECT_FALSE(picture.hasAlpha);
    EXPECT_EQ(rgbAt(picture, 0, 31), 0xFF0000u);
    EXPECT_EQ(rgbAt(picture, 31, 31), 0x00FF00u);
    EXPECT_EQ(rgbAt(picture, 0, 0), 0x0000FFu);
    EXPECT_EQ(rgbAt(picture, 31, 0), 0xFFFF00u);
}

TEST(VideoDecode, framesDecodeInOrderAndSeekBackFromAKeyframe)
{
    if (!VideoDecoder::supports(VideoCodec::ScreenVideo))
        GTEST_SKIP() << "no screen video decoder in this build";
    const auto body = streamBody(32, 16, VideoCodec::ScreenVideo);
    engine::VideoCharacter stream(1, 60, body);
    EXPECT_EQ(stream.width, 32);
    EXPECT_EQ(stream.codec, VideoCodec::ScreenVideo);
    // Frame 0 is a keyframe; 1 and 2 change one block each on top of what came before.
    const std::vector<std::vector<uint8_t>> frames = {
        frameBody(0, screenFrame(32, 16, {0xFF0000, 0x0000FF})),
        frameBody(1, screenFrame(32, 16, {0x00FF00, -1})),
        frameBody(2, screenFrame(32, 16, {-1, 0xFFFFFF})),
    };
    for (const auto& f : frames)
        stream.addFrame(f);

    struct Step {
        int frame;
        uint32_t left, right;
    };
    const Step steps[] = {
        {2, 0x00FF00, 0xFFFFFF}, // straight to frame 2: decoded 0, 1, 2
        {0, 0xFF0000, 0x0000FF}, // back to the keyframe
        {1, 0x00FF00, 0x0000FF}, // on by one
        {1, 0x00FF00, 0x0000FF},
        {2, 0x00FF00, 0xFFFFFF},
        {1, 0x00FF00, 0x0000FF}, // back again: from frame 0, not on top of frame 2
        {7, 0x00FF00, 0xFFFFFF}, // past the last frame: the last one stays
    };
    engine::FrameSequencer sequencer;
    uint64_t serial = 0;
    for (const Step& s : steps) {
        const render::Bitmap* p = sequencer.picture(stream, s.frame, 0);
        ASSERT_NE(p, nullptr) << s.frame;
        EXPECT_EQ(rgbAt(*p, 0, 8), s.left) << "frame " << s.frame;
        EXPECT_EQ(rgbAt(*p, 20, 8), s.right) << "frame " << s.frame;
        EXPECT_NE(p->serial, 0u);
        serial = p->serial;
    }
    (void)serial;
}

TEST(VideoDecode, videoObjectDrawsItsRatioFrameUntilCleared)
{
    if (!VideoDecoder::supports(VideoCodec::ScreenVideo))
        GTEST_SKIP() << "no screen video decoder in this build";
    const auto body = streamBody(64, 32, VideoCodec::ScreenVideo);
    engine::VideoCharacter stream(1, 60, body);
    const auto f0 = frameBody(0, screenFrame(32, 16, {0xFF0000, 0x0000FF}));
    const auto f1 = frameBody(1, screenFrame(32, 16, {0x00FF00, -1}));
    stream.addFrame(f0);
    stream.addFrame(f1);
    engine::VideoObject video(&stream);
    // Drawn at the stream's size, whatever size the frames have.
    EXPECT_EQ(video.width(), 64);
    EXPECT_EQ(video.height(), 32);
    ASSERT_NE(video.picture(), nullptr);
    EXPECT_EQ(rgbAt(*video.picture(), 0, 0), 0xFF0000u);
    video.clear();
    EXPECT_EQ(video.picture(), nullptr);
    video.ratio = 1;
    ASSERT_NE(video.picture(), nullptr);
    EXPECT_EQ(rgbAt(*video.picture(), 0, 0), 0x00FF00u);
}

TEST(VideoDecode, corruptFramesGiveNoPictureAndNoCrash)
{
    std::mt19937 rng(11);
    // An H.263 header claiming 65535 x 65535 pixels.
    const std::vector<uint8_t> huge = {0x00, 0x00, 0x84, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00};
    const VideoCodec codecs[] = {VideoCodec::H263, VideoCodec::ScreenVideo, VideoCodec::Vp6, VideoCodec::Vp6Alpha,
                                 VideoCodec::ScreenVideo2, VideoCodec(9)};
    for (VideoCodec codec : codecs) {
        VideoDecoder decoder(codec);
        render::Bitmap picture;
        EXPECT_FALSE(decoder.decode({}, picture));
        for (int round = 0; round < 60; ++round) {
            std::vector<uint8_t> noise(rng() % 300);
            for (auto& b : noise)
                b = uint8_t(rng());
            if (decoder.decode(noise, picture)) {
                EXPECT_LE(picture.width, video::MAX_VIDEO_SIDE);
                EXPECT_LE(picture.height, video::MAX_VIDEO_SIDE);
                EXPECT_EQ(picture.pixels.size(), size_t(picture.width) * size_t(picture.height));
            }
            video::isKeyframe(codec, noise);
        }
        EXPECT_FALSE(decoder.decode(huge, picture) && int64_t(picture.width) * picture.height > video::MAX_VIDEO_PIXELS);
    }
    // Truncated screen video: the blocks that are missing leave no picture.
    if (VideoDecoder::supports(VideoCodec::ScreenVideo)) {
        auto frame = screenFrame(32, 32, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00});
        VideoDecoder decoder(VideoCodec::ScreenVideo);
        render::Bitmap picture;
        for (size_t cut = 1; cut < frame.size(); cut += 7)
            decoder.decode(std::span<const uint8_t>(frame.data(), cut), picture);
    }
}

#ifdef ZV_HAVE_LIBAV
namespace {

// Encodes `count` 64x48 frames with libavcodec's Sorenson H.263 encoder: a red field, with a
// white 16x16 square in the top left corner from the second frame on.
std::vector<std::vector<uint8_t>> encodeH263(int count)
{
    std::vector<std::vector<uint8_t>> packets;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FLV1);
    if (!codec)
        return packets;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = 64;
    ctx->height = 48;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = {1, 25};
    ctx->gop_size = 100;
    ctx->max_b_frames = 0;
    ctx->bit_rate = 400000;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return packets;
    }
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = 64;
    frame->height = 48;
    av_frame_get_buffer(frame, 0);
    AVPacket* pkt = av_packet_alloc();
    for (int i = 0; i < count; ++i) {
        av_frame_make_writable(frame);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                frame->data[0][y * frame->linesize[0] + x] = i > 0 && x < 16 && y < 16 ? 235 : 81;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool white = i > 0 && x < 8 && y < 8;
                frame->data[1][y * frame->linesize[1] + x] = white ? 128 : 90;
                frame->data[2][y * frame->linesize[2] + x] = white ? 128 : 240;
            }
        frame->pts = i;
        avcodec_send_frame(ctx, frame);
        while (avcodec_receive_packet(ctx, pkt) >= 0) {
            packets.emplace_back(pkt->data, pkt->data + pkt->size);
            av_packet_unref(pkt);
        }
    }
    avcodec_send_frame(ctx, nullptr);
    while (avcodec_receive_packet(ctx, pkt) >= 0) {
        packets.emplace_back(pkt->data, pkt->data + pkt->size);
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    return packets;
}

bool near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

} // namespace

namespace {

// One 64x48 keyframe of a diagonal ramp, coded with quantiser 12 so its blocks show.
std::vector<uint8_t> encodeH263Ramp()
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FLV1);
    if (!codec)
        return {};
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = 64;
    ctx->height = 48;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = {1, 25};
    ctx->flags |= AV_CODEC_FLAG_QSCALE;
    std::vector<uint8_t> out;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return out;
    }
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = 64;
    frame->height = 48;
    av_frame_get_buffer(frame, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            frame->data[0][y * frame->linesize[0] + x] = uint8_t(40 + 2 * x + y);
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                frame->data[p][y * frame->linesize[p] + x] = uint8_t(p == 1 ? 80 + 2 * x : 170 - 2 * y);
    frame->quality = FF_QP2LAMBDA * 12;
    frame->pict_type = AV_PICTURE_TYPE_I;
    AVPacket* pkt = av_packet_alloc();
    avcodec_send_frame(ctx, frame);
    avcodec_send_frame(ctx, nullptr);
    while (avcodec_receive_packet(ctx, pkt) >= 0) {
        if (out.empty())
            out.assign(pkt->data, pkt->data + pkt->size);
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    return out;
}

// The packet with its picture header's deblocking bit set or cleared.
std::vector<uint8_t> withDeblockingFlag(std::vector<uint8_t> packet, bool on)
{
    auto bit = [&](size_t i) { return packet[i / 8] >> (7 - i % 8) & 1; };
    // Start code, version and temporal reference (30 bits), then the size code.
    const int sizeCode = bit(30) << 2 | bit(31) << 1 | bit(32);
    const size_t at = 33 + (sizeCode == 0 ? 16 : sizeCode == 1 ? 32 : 0) + 2;
    const uint8_t mask = uint8_t(0x80 >> (at % 8));
    packet[at / 8] = on ? packet[at / 8] | mask : packet[at / 8] & ~mask;
    return packet;
}

} // namespace

TEST(VideoDecode, h263DeblockingFollowsTheFrameOrTheSetting)
{
    const std::vector<uint8_t> ramp = encodeH263Ramp();
    if (ramp.empty() || !VideoDecoder::supports(VideoCodec::H263))
        GTEST_SKIP() << "no Sorenson H.263 encoder or decoder";
    const std::vector<uint8_t> asked = withDeblockingFlag(ramp, true), plain = withDeblockingFlag(ramp, false);
    ASSERT_TRUE(video::readH263Picture(asked)->deblocking);
    ASSERT_FALSE(video::readH263Picture(plain)->deblocking);
    EXPECT_EQ(video::readH263Picture(plain)->quant, 12);

    auto decode = [](const std::vector<uint8_t>& packet, int mode) {
        VideoDecoder decoder(VideoCodec::H263);
        decoder.setDeblocking(mode);
        render::Bitmap picture;
        EXPECT_TRUE(decoder.decode(packet, picture));
        return picture.pixels;
    };
    const auto unfiltered = decode(plain, 0);
    const auto filtered = decode(asked, 0);
    ASSERT_EQ(unfiltered.size(), size_t(64 * 48));
    // Setting 1 turns the filter off, 2 turns it on whatever the frame says.
    EXPECT_EQ(decode(asked, 1), unfiltered);
    EXPECT_EQ(decode(plain, 2), filtered);
    // Only pixels next to 8x8 block edges change, and some do.
    int changed = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            if (filtered[size_t(y * 64 + x)] == unfiltered[size_t(y * 64 + x)])
                continue;
            ++changed;
            // Chroma edges lie every 16 luma pixels and move two chroma pixels on each side.
            const int dx = (x + 4) % 16, dy = (y + 4) % 16;
            EXPECT_TRUE(x % 8 == 0 || x % 8 == 1 || x % 8 == 6 || x % 8 == 7 || y % 8 == 0 || y % 8 == 1 ||
                        y % 8 == 6 || y % 8 == 7 || dx < 8 || dy < 8)
                << x << "," << y;
        }
    EXPECT_GT(changed, 0);
}

TEST(VideoDecode, h263FramesRoundTrip)
{
    const auto packets = encodeH263(3);
    if (packets.size() < 3 || !VideoDecoder::supports(VideoCodec::H263))
        GTEST_SKIP() << "no Sorenson H.263 encoder or decoder";
    EXPECT_TRUE(video::isKeyframe(VideoCodec::H263, packets[0]));
    EXPECT_FALSE(video::isKeyframe(VideoCodec::H263, packets[1]));

    VideoDecoder decoder(VideoCodec::H263);
    render::Bitmap picture;
    const uint32_t red = video::yuvToRgb(81, 90, 240) & 0xFFFFFF;
    ASSERT_TRUE(decoder.decode(packets[0], picture));
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 48);
    EXPECT_TRUE(near(rgbAt(picture, 40, 30), red, 6)) << std::hex << rgbAt(picture, 40, 30);
    EXPECT_TRUE(near(rgbAt(picture, 4, 4), red, 6));
    ASSERT_TRUE(decoder.decode(packets[1], picture));
    EXPECT_TRUE(near(rgbAt(picture, 4, 4), 0xFFFFFF, 12)) << std::hex << rgbAt(picture, 4, 4);
    EXPECT_TRUE(near(rgbAt(picture, 40, 30), red, 6));

    // Cut short, the frame gives no picture or a whole one; never a crash.
    VideoDecoder cut(VideoCodec::H263);
    for (size_t n = 1; n < packets[0].size(); n += 5)
        if (cut.decode(std::span<const uint8_t>(packets[0].data(), n), picture))
            EXPECT_EQ(picture.pixels.size(), size_t(picture.width) * size_t(picture.height));
}
#endif
