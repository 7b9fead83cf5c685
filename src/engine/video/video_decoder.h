// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "render/bitmap.h"
#include "video/h263_decoder.h"
#include "video/video_codec.h"

#include <cstdint>
#include <memory>
#include <span>

namespace zv::video {

/// Decodes the frames of one video stream in order. Frames that depend on earlier ones need
/// those decoded first; to go back, reset() and start again from a keyframe.
class VideoDecoder {
public:
    /// `vp6Crop` is the FLV crop byte of VP6 streams: pixels to drop on the right (high
    /// nibble) and at the bottom (low nibble).
    explicit VideoDecoder(VideoCodec codec, uint8_t vp6Crop = 0);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// False when this build decodes nothing (then every decode() fails). Sorenson H.263 is
    /// decoded by our own code, so this holds even without libavcodec.
    static bool available();
    /// True when this build decodes `codec`.
    static bool supports(VideoCodec codec);

    VideoCodec codec() const { return m_codec; }
    /// Decodes one frame; true with the picture in `out` (serial untouched), false for a
    /// frame that gave no picture (corrupt, unsupported or oversized).
    bool decode(std::span<const uint8_t> packet, render::Bitmap& out);
    /// The deblocking setting, numbered as DefineVideoStream and Video.deblocking number it:
    /// 0 does what each frame asks, 1 never filters, 2 always runs the H.263 filter on H.263
    /// pictures. The filter works on the picture shown, never on the references later
    /// frames are predicted from.
    void setDeblocking(int mode) { m_deblocking = mode; }
    /// Drops the reference pictures, as before decoding from another keyframe.
    void reset();

private:
    struct Impl;
    bool decodeOwnH263(std::span<const uint8_t> packet, render::Bitmap& out);

    VideoCodec m_codec;
    uint8_t m_vp6Crop;
    int m_deblocking = 0;
    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<H263Decoder> m_h263;
};

} // namespace zv::video
