// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "video/video_decoder.h"

#include "video/h263_deblock.h"
#include "video/yuv_convert.h"

#include <algorithm>
#include <vector>

#ifdef ZV_HAVE_LIBAV
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}
#endif

namespace zv::video {

// Sorenson H.263 is decoded by our own code, whose inverse transform rounds as Flash
// Player's does; every other codec goes through libavcodec. Our decoder gives the planes; the deblocking filter runs on a copy so later pictures
// still predict from the unfiltered ones.
bool VideoDecoder::decodeOwnH263(std::span<const uint8_t> packet, render::Bitmap& out)
{
    if (!m_h263)
        m_h263 = std::make_unique<H263Decoder>();
    if (!m_h263->decode(packet))
        return false;
    const H263Image& p = m_h263->picture();
    const int ls = p.lumaStride(), cs = p.chromaStride();
    if (m_deblocking == 2 || (m_deblocking != 1 && p.deblocking)) {
        std::vector<uint8_t> y = p.y, u = p.u, v = p.v;
        deblockH263({y.data(), ls}, {u.data(), cs}, {v.data(), cs}, p.mbWidth, p.mbHeight, p.quant);
        yuv420ToBitmap(p.width, p.height, {y.data(), ls}, {u.data(), cs}, {v.data(), cs}, {}, out);
    } else {
        yuv420ToBitmap(p.width, p.height, {p.y.data(), ls}, {p.u.data(), cs}, {p.v.data(), cs}, {}, out);
    }
    return true;
}

#ifdef ZV_HAVE_LIBAV

namespace {

AVCodecID codecId(VideoCodec codec)
{
    switch (codec) {
    case VideoCodec::ScreenVideo:
        return AV_CODEC_ID_FLASHSV;
    case VideoCodec::Vp6:
        return AV_CODEC_ID_VP6F;
    case VideoCodec::Vp6Alpha:
        return AV_CODEC_ID_VP6A;
    case VideoCodec::ScreenVideo2:
        return AV_CODEC_ID_FLASHSV2;
    default:
        return AV_CODEC_ID_NONE;
    }
}

// Packed 24-bit BGR (screen video) to opaque ARGB.
void bgr24ToBitmap(const AVFrame& frame, render::Bitmap& out)
{
    out.width = frame.width;
    out.height = frame.height;
    out.hasAlpha = false;
    out.pixels.assign(size_t(frame.width) * size_t(frame.height), 0);
    for (int row = 0; row < frame.height; ++row) {
        const uint8_t* src = frame.data[0] + ptrdiff_t(row) * frame.linesize[0];
        uint32_t* dst = out.pixels.data() + size_t(row) * size_t(frame.width);
        for (int col = 0; col < frame.width; ++col, src += 3)
            dst[col] = 0xFF000000u | uint32_t(src[2]) << 16 | uint32_t(src[1]) << 8 | src[0];
    }
}

// Any other layout goes through swscale to premultiplied-free BGRA, then gets premultiplied.
bool convertOther(const AVFrame& frame, render::Bitmap& out)
{
    SwsContext* sws = sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), frame.width,
                                     frame.height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!sws)
        return false;
    out.width = frame.width;
    out.height = frame.height;
    out.pixels.assign(size_t(frame.width) * size_t(frame.height), 0);
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out.pixels.data()), nullptr, nullptr, nullptr};
    int dstStride[4] = {frame.width * 4, 0, 0, 0};
    sws_scale(sws, frame.data, frame.linesize, 0, frame.height, dst, dstStride);
    sws_freeContext(sws);
    out.hasAlpha = false;
    for (uint32_t& p : out.pixels) {
        const uint32_t a = p >> 24;
        if (a == 255)
            continue;
        out.hasAlpha = true;
        auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
        p = a << 24 | pm(p >> 16 & 0xFF) << 16 | pm(p >> 8 & 0xFF) << 8 | pm(p & 0xFF);
    }
    return true;
}

} // namespace

struct VideoDecoder::Impl {
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    std::vector<uint8_t> buffer;

    ~Impl() { close(); }
    void close()
    {
        avcodec_free_context(&context);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    bool open(VideoCodec codec, uint8_t vp6Crop)
    {
        close();
        // Corrupt frames are expected in movies; the decoders' own complaints are not shown.
        av_log_set_level(AV_LOG_QUIET);
        const AVCodec* decoder = avcodec_find_decoder(codecId(codec));
        if (!decoder)
            return false;
        context = avcodec_alloc_context3(decoder);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (!context || !frame || !packet)
            return false;
        context->thread_count = 1;
        context->flags |= AV_CODEC_FLAG_LOW_DELAY;
        context->max_pixels = MAX_VIDEO_PIXELS;
        if (codec == VideoCodec::Vp6 || codec == VideoCodec::Vp6Alpha) {
            context->extradata = static_cast<uint8_t*>(av_mallocz(1 + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!context->extradata)
                return false;
            context->extradata[0] = vp6Crop;
            context->extradata_size = 1;
        }
        return avcodec_open2(context, decoder, nullptr) >= 0;
    }
};

VideoDecoder::VideoDecoder(VideoCodec codec, uint8_t vp6Crop)
    : m_codec(codec), m_vp6Crop(vp6Crop)
{
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::available() { return true; }

bool VideoDecoder::supports(VideoCodec codec)
{
    if (codec == VideoCodec::H263)
        return true;
    const AVCodecID id = codecId(codec);
    return id != AV_CODEC_ID_NONE && avcodec_find_decoder(id);
}

void VideoDecoder::reset()
{
    m_impl.reset();
    if (m_h263)
        m_h263->reset();
}

bool VideoDecoder::decode(std::span<const uint8_t> data, render::Bitmap& out)
{
    if (data.empty() || data.size() > (64u << 20))
        return false;
    if (m_codec == VideoCodec::H263)
        return decodeOwnH263(data, out);
    if (!m_impl) {
        m_impl = std::make_unique<Impl>();
        if (!m_impl->open(m_codec, m_vp6Crop)) {
            m_impl.reset();
            return false;
        }
    }
    Impl& d = *m_impl;
    // The decoders may read a little past the end of the data.
    d.buffer.assign(data.begin(), data.end());
    d.buffer.resize(data.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    av_packet_unref(d.packet);
    d.packet->data = d.buffer.data();
    d.packet->size = int(data.size());
    if (avcodec_send_packet(d.context, d.packet) < 0)
        return false;
    bool got = false;
    while (avcodec_receive_frame(d.context, d.frame) >= 0) {
        const AVFrame& f = *d.frame;
        if (f.width > 0 && f.height > 0 && f.width <= MAX_VIDEO_SIDE && f.height <= MAX_VIDEO_SIDE &&
            int64_t(f.width) * f.height <= MAX_VIDEO_PIXELS) {
            switch (f.format) {
            case AV_PIX_FMT_YUV420P:
            case AV_PIX_FMT_YUVJ420P:
                yuv420ToBitmap(f.width, f.height, {f.data[0], f.linesize[0]}, {f.data[1], f.linesize[1]},
                               {f.data[2], f.linesize[2]}, {}, out);
                got = true;
                break;
            case AV_PIX_FMT_YUVA420P:
                yuv420ToBitmap(f.width, f.height, {f.data[0], f.linesize[0]}, {f.data[1], f.linesize[1]},
                               {f.data[2], f.linesize[2]}, {f.data[3], f.linesize[3]}, out);
                got = true;
                break;
            case AV_PIX_FMT_BGR24:
                bgr24ToBitmap(f, out);
                got = true;
                break;
            default:
                got = convertOther(f, out) || got;
                break;
            }
        }
        av_frame_unref(d.frame);
    }
    return got;
}

#else // no libavcodec in this build

struct VideoDecoder::Impl {};

// Without libavcodec only Sorenson H.263 (our own decoder) is decoded.
VideoDecoder::VideoDecoder(VideoCodec codec, uint8_t vp6Crop)
    : m_codec(codec), m_vp6Crop(vp6Crop)
{
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::available() { return true; }

bool VideoDecoder::supports(VideoCodec codec) { return codec == VideoCodec::H263; }

void VideoDecoder::reset()
{
    if (m_h263)
        m_h263->reset();
}

bool VideoDecoder::decode(std::span<const uint8_t> data, render::Bitmap& out)
{
    if (data.empty() || data.size() > (64u << 20) || m_codec != VideoCodec::H263)
        return false;
    return decodeOwnH263(data, out);
}

#endif

} // namespace zv::video
