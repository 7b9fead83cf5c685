// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "video/video_codec.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zv::video {

/// One tag of an FLV file; `data` points into the file's bytes.
struct FlvTag {
    enum class Type : uint8_t { Audio = 8, Video = 9, Script = 18 };
    Type type = Type::Script;
    /// Milliseconds from the start of the stream.
    uint32_t timeMs = 0;
    /// The tag body. For video: without its first byte (frame type and codec), and for VP6
    /// also without the crop byte; see `codec`, `keyframe` and `vp6Crop`.
    std::span<const uint8_t> data;
    VideoCodec codec = VideoCodec::None;
    bool keyframe = false;
    uint8_t vp6Crop = 0;
};

/// The tags of an FLV file in file order; nothing when the header is not an FLV header.
/// A truncated last tag is dropped.
std::optional<std::vector<FlvTag>> readFlv(std::span<const uint8_t> file);

} // namespace zv::video
