// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "display/display_object.h"
#include "render/bitmap.h"
#include "video/video_codec.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>

namespace zv::video {
class VideoDecoder;
}

namespace zv::engine {

/// A DefineVideoStream character with the VideoFrame packets the movie holds for it.
class VideoCharacter : public Character {
public:
    VideoCharacter(uint16_t id, uint16_t tagCode, std::span<const uint8_t> body);

    uint16_t frameCount = 0;
    /// Size the video is drawn at, in pixels, whatever size the frames decode to.
    uint16_t width = 0, height = 0;
    /// 0: as each frame says, 1: off, 2 and up: stronger filters.
    uint8_t deblocking = 0;
    /// Bilinear sampling when the picture is scaled.
    bool smoothing = false;
    video::VideoCodec codec = video::VideoCodec::None;
    /// Frame number to the frame's packet (VideoFrame body after stream id and frame number).
    std::map<uint16_t, std::span<const uint8_t>> frames;

    /// Records one VideoFrame tag body (stream id, frame number, packet).
    void addFrame(std::span<const uint8_t> videoFrameBody);
};

/// Something that hands a Video object its current picture (a NetStream).
class VideoSource {
public:
    virtual ~VideoSource() = default;
    /// The picture to show now, or null for none; `deblocking` as VideoDecoder::setDeblocking.
    virtual const render::Bitmap* currentPicture(int deblocking) = 0;
};

/// Decodes the frames of one stream in order, going back to the last keyframe to seek back.
class FrameSequencer {
public:
    FrameSequencer();
    ~FrameSequencer();
    /// The picture of frame `frame` of `stream` (or of the last frame before it that decoded);
    /// null when nothing decoded yet.
    const render::Bitmap* picture(const VideoCharacter& stream, int frame, int deblocking);

private:
    std::unique_ptr<video::VideoDecoder> m_decoder;
    int m_decodedFrame = -1;
    render::Bitmap m_picture;
    bool m_hasPicture = false;
};

/// An instance of a video character. Timeline videos show frame `ratio` of their stream;
/// attachVideo() shows a NetStream instead.
class VideoObject : public DisplayObject {
public:
    explicit VideoObject(const VideoCharacter* character);

    const VideoCharacter* stream() const { return static_cast<const VideoCharacter*>(character()); }
    /// What to draw now, or null.
    const render::Bitmap* picture() const;
    /// Size it is drawn at, in pixels.
    int width() const;
    int height() const;
    /// Bilinear sampling when scaled (the stream's flag until a script sets it).
    bool smoothing() const;
    /// The deblocking setting in force: the script's, or else the stream's.
    int deblockingMode() const;

    /// Shows `source` instead of the embedded frames; null shows them again.
    void attach(std::shared_ptr<VideoSource> source);
    std::shared_ptr<VideoSource> attached() const { return m_source; }
    /// Clears the picture until the next frame arrives.
    void clear();

    std::optional<bool> smoothingOverride;
    /// Video.deblocking; 0 leaves it to the stream.
    int deblocking = 0;

private:
    std::shared_ptr<VideoSource> m_source;
    mutable FrameSequencer m_sequencer;
    mutable uint64_t m_clearedSerial = 0;
    mutable bool m_cleared = false;
};

} // namespace zv::engine
