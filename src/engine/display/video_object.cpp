// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/video_object.h"

#include "stub.h"
#include "swf/reader.h"
#include "video/video_decoder.h"

#include <algorithm>

namespace zv::engine {

VideoCharacter::VideoCharacter(uint16_t id, uint16_t tagCode, std::span<const uint8_t> body)
    : Character(CharacterKind::Video, id, tagCode, body)
{
    swf::Reader r(body);
    r.u16();
    frameCount = r.u16();
    width = r.u16();
    height = r.u16();
    const uint8_t flags = r.u8();
    deblocking = (flags >> 1) & 7;
    smoothing = flags & 1;
    codec = video::VideoCodec(r.u8());
    if (!r.ok())
        codec = video::VideoCodec::None;
}

void VideoCharacter::addFrame(std::span<const uint8_t> videoFrameBody)
{
    if (videoFrameBody.size() < 4)
        return;
    const uint16_t number = uint16_t(videoFrameBody[2] | videoFrameBody[3] << 8);
    frames[number] = videoFrameBody.subspan(4);
}

FrameSequencer::FrameSequencer() = default;

FrameSequencer::~FrameSequencer() = default;

const render::Bitmap* FrameSequencer::picture(const VideoCharacter& stream, int frame, int deblocking)
{
    if (frame == m_decodedFrame || stream.frames.empty())
        return m_hasPicture ? &m_picture : nullptr;
    if (!video::VideoDecoder::available()) {
        ENGINE_STUB("video decoding (this build has no libavcodec)");
        return nullptr;
    }
    // Decode from the latest keyframe at or before `frame`; going forward from what was
    // decoded last is enough when no keyframe lies in between.
    const bool forward = m_decodedFrame >= 0 && m_decodedFrame < frame;
    auto end = stream.frames.upper_bound(uint16_t(std::clamp(frame, 0, 65535)));
    auto start = stream.frames.begin();
    bool fromKeyframe = true;
    for (auto it = end; it != stream.frames.begin();) {
        --it;
        if (forward && it->first <= m_decodedFrame) {
            start = std::next(it);
            fromKeyframe = false;
            break;
        }
        if (video::isKeyframe(stream.codec, it->second)) {
            start = it;
            break;
        }
    }
    if (fromKeyframe && m_decoder)
        m_decoder->reset();
    if (!m_decoder)
        m_decoder = std::make_unique<video::VideoDecoder>(stream.codec);
    m_decoder->setDeblocking(deblocking);
    for (auto it = start; it != end; ++it) {
        if (m_decoder->decode(it->second, m_picture)) {
            render::assignBitmapSerial(m_picture);
            m_hasPicture = true;
        }
    }
    m_decodedFrame = frame;
    return m_hasPicture ? &m_picture : nullptr;
}

VideoObject::VideoObject(const VideoCharacter* character) : DisplayObject(DisplayKind::Graphic, character) {}

const render::Bitmap* VideoObject::picture() const
{
    const render::Bitmap* pic = nullptr;
    if (m_source)
        pic = m_source->currentPicture(deblockingMode());
    else if (const VideoCharacter* s = stream())
        pic = m_sequencer.picture(*s, ratio, deblockingMode());
    if (m_cleared) {
        if (pic && pic->serial == m_clearedSerial)
            return nullptr;
        m_cleared = false;
    }
    return pic;
}

int VideoObject::width() const
{
    const VideoCharacter* s = stream();
    return s ? s->width : 160;
}

int VideoObject::height() const
{
    const VideoCharacter* s = stream();
    return s ? s->height : 120;
}

bool VideoObject::smoothing() const
{
    if (smoothingOverride)
        return *smoothingOverride;
    const VideoCharacter* s = stream();
    return s && s->smoothing;
}

int VideoObject::deblockingMode() const
{
    if (deblocking)
        return deblocking;
    const VideoCharacter* s = stream();
    return s ? s->deblocking : 0;
}

void VideoObject::attach(std::shared_ptr<VideoSource> source)
{
    m_source = std::move(source);
    m_cleared = false;
}

void VideoObject::clear()
{
    const render::Bitmap* pic = picture();
    m_cleared = pic != nullptr;
    m_clearedSerial = pic ? pic->serial : 0;
}

} // namespace zv::engine
