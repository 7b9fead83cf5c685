// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "audio/decoders.h"

#ifdef ZV_HAVE_LIBAV
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}
#endif

#include <algorithm>
#include <cmath>

namespace zv::audio {

double nellymoserRate(const SoundFormat& format)
{
    switch (format.codec) {
    case SoundCodec::Nellymoser16k:
        return 16000.0;
    case SoundCodec::Nellymoser8k:
        return 8000.0;
    default:
        // The plain Nellymoser codec plays at the tag's rate; "5.5 kHz" is not one it has.
        return format.rateCode == 0 ? 5512.5 : format.sampleRate();
    }
}

#ifdef ZV_HAVE_LIBAV

namespace {

// Nellymoser codes 256 mono samples in every 64-byte block, each block on its own.
constexpr size_t BLOCK_BYTES = 64;
constexpr size_t BLOCKS_PER_PACKET = 32;

struct Codec {
    AVCodecContext* context = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    ~Codec()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }
};

void appendFrame(const AVFrame& frame, size_t maxFrames, PcmBuffer& out)
{
    const size_t room = maxFrames > out.frames() ? maxFrames - out.frames() : 0;
    const size_t n = std::min(static_cast<size_t>(std::max(frame.nb_samples, 0)), room);
    for (size_t i = 0; i < n; ++i) {
        float v = 0.0f;
        if (frame.format == AV_SAMPLE_FMT_FLT || frame.format == AV_SAMPLE_FMT_FLTP)
            v = reinterpret_cast<const float*>(frame.data[0])[i];
        else if (frame.format == AV_SAMPLE_FMT_S16 || frame.format == AV_SAMPLE_FMT_S16P)
            v = reinterpret_cast<const int16_t*>(frame.data[0])[i] / 32768.0f;
        const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        out.samples.push_back(static_cast<int16_t>(s));
    }
}

} // namespace

DecodeStatus decodeNellymoser(const SoundFormat& format, std::span<const uint8_t> data, size_t maxFrames,
                              PcmBuffer& out)
{
    out.rate = nellymoserRate(format);
    out.channels = 1;
    const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_NELLYMOSER);
    if (!decoder)
        return DecodeStatus::Unsupported;
    Codec codec;
    codec.context = avcodec_alloc_context3(decoder);
    codec.packet = av_packet_alloc();
    codec.frame = av_frame_alloc();
    if (!codec.context || !codec.packet || !codec.frame)
        return DecodeStatus::Unsupported;
    codec.context->sample_rate = static_cast<int>(std::lround(out.rate));
    av_channel_layout_default(&codec.context->ch_layout, 1);
    codec.context->block_align = static_cast<int>(BLOCK_BYTES);
    if (avcodec_open2(codec.context, decoder, nullptr) < 0)
        return DecodeStatus::Unsupported;

    const size_t whole = data.size() / BLOCK_BYTES * BLOCK_BYTES;
    DecodeStatus status = whole == data.size() ? DecodeStatus::Ok : DecodeStatus::Truncated;
    for (size_t at = 0; at < whole && out.frames() < maxFrames;) {
        const size_t size = std::min(whole - at, BLOCK_BYTES * BLOCKS_PER_PACKET);
        if (av_new_packet(codec.packet, static_cast<int>(size)) < 0)
            return DecodeStatus::Corrupt;
        std::copy_n(data.data() + at, size, codec.packet->data);
        at += size;
        const int sent = avcodec_send_packet(codec.context, codec.packet);
        av_packet_unref(codec.packet);
        if (sent < 0)
            return DecodeStatus::Corrupt;
        while (avcodec_receive_frame(codec.context, codec.frame) == 0) {
            appendFrame(*codec.frame, maxFrames, out);
            av_frame_unref(codec.frame);
        }
    }
    if (out.frames() >= maxFrames && whole > 0 && out.frames() < whole / BLOCK_BYTES * 256)
        status = DecodeStatus::LimitReached;
    return status;
}

bool nellymoserAvailable()
{
    return avcodec_find_decoder(AV_CODEC_ID_NELLYMOSER) != nullptr;
}

#else

DecodeStatus decodeNellymoser(const SoundFormat& format, std::span<const uint8_t>, size_t, PcmBuffer& out)
{
    out.rate = nellymoserRate(format);
    out.channels = 1;
    return DecodeStatus::Unsupported;
}

bool nellymoserAvailable()
{
    return false;
}

#endif

} // namespace zv::audio
