// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/decoders.h"
#include "audio/mixer.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include <cmath>
#include <random>
#include <vector>

namespace zv::audio {
namespace {

// Codes a mono tone with libavcodec's own Nellymoser encoder, as an authoring tool would.
std::vector<uint8_t> encodeTone(int rate, double freq, double amplitude, int samples)
{
    std::vector<uint8_t> out;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_NELLYMOSER);
    if (!encoder)
        return out;
    AVCodecContext* ctx = avcodec_alloc_context3(encoder);
    ctx->sample_rate = rate;
    ctx->sample_fmt = AV_SAMPLE_FMT_FLT;
    av_channel_layout_default(&ctx->ch_layout, 1);
    if (avcodec_open2(ctx, encoder, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return out;
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    auto drain = [&] {
        while (avcodec_receive_packet(ctx, packet) == 0) {
            out.insert(out.end(), packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
    };
    for (int at = 0; at < samples; at += ctx->frame_size) {
        frame->nb_samples = ctx->frame_size;
        frame->format = AV_SAMPLE_FMT_FLT;
        av_channel_layout_default(&frame->ch_layout, 1);
        av_frame_get_buffer(frame, 0);
        auto* data = reinterpret_cast<float*>(frame->data[0]);
        for (int i = 0; i < ctx->frame_size; ++i)
            data[i] = float(amplitude * std::sin(2 * M_PI * freq * (at + i) / rate));
        avcodec_send_frame(ctx, frame);
        av_frame_unref(frame);
        drain();
    }
    avcodec_send_frame(ctx, nullptr);
    drain();
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    return out;
}

double rms(const std::vector<int16_t>& s, size_t from)
{
    double sum = 0;
    for (size_t i = from; i < s.size(); ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(s.size() - from));
}

// Zero crossings per second of a mono signal.
double frequency(const std::vector<int16_t>& s, size_t from, double rate)
{
    int crossings = 0;
    for (size_t i = from + 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0))
            ++crossings;
    return crossings / 2.0 / (double(s.size() - from) / rate);
}

TEST(Nellymoser, DecodesAToneAtItsRateLevelAndPitch)
{
    if (!nellymoserAvailable())
        GTEST_SKIP() << "libavcodec has no Nellymoser decoder here";
    struct Case {
        SoundCodec codec;
        int rateCode;
        int rate;
    };
    for (const Case c : {Case{SoundCodec::Nellymoser, 2, 22050}, Case{SoundCodec::Nellymoser, 3, 44100},
                         Case{SoundCodec::Nellymoser8k, 0, 8000}, Case{SoundCodec::Nellymoser16k, 0, 16000}}) {
        SCOPED_TRACE(c.rate);
        const auto coded = encodeTone(c.rate, 440.0, 0.5, c.rate);
        ASSERT_FALSE(coded.empty());
        SoundFormat format;
        format.codec = c.codec;
        format.rateCode = uint8_t(c.rateCode);
        format.is16Bit = true;
        PcmBuffer out;
        EXPECT_EQ(decodeSound(format, coded, 0, {}, out), DecodeStatus::Ok);
        EXPECT_EQ(out.channels, 1);
        EXPECT_DOUBLE_EQ(out.rate, c.rate);
        ASSERT_GE(out.frames(), size_t(c.rate * 9 / 10));
        // Past the codec's start-up, the level is the tone's (0.5 of full scale) within 1 dB.
        const size_t from = out.frames() / 4;
        EXPECT_NEAR(20 * std::log10(rms(out.samples, from) / (0.5 * 32767 / std::sqrt(2.0))), 0.0, 1.0);
        EXPECT_NEAR(frequency(out.samples, from, c.rate), 440.0, 15.0);
    }
}

TEST(Nellymoser, BadDataNeverOverrunsItsLimits)
{
    if (!nellymoserAvailable())
        GTEST_SKIP() << "libavcodec has no Nellymoser decoder here";
    SoundFormat format;
    format.codec = SoundCodec::Nellymoser;
    format.rateCode = 3;
    std::mt19937 random(7);
    std::vector<uint8_t> noise(64 * 40 + 17);
    for (auto& b : noise)
        b = uint8_t(random());
    PcmBuffer out;
    EXPECT_EQ(decodeNellymoser(format, noise, 1000, out), DecodeStatus::LimitReached);
    EXPECT_EQ(out.frames(), 1000u);
    PcmBuffer whole;
    EXPECT_EQ(decodeNellymoser(format, noise, 1'000'000, whole), DecodeStatus::Truncated);
    EXPECT_EQ(whole.frames(), 40u * 256u); // the 17 bytes past the last whole block are dropped
}

} // namespace
} // namespace zv::audio
