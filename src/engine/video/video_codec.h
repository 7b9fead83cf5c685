// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zv::video {

/// Codec ids as DefineVideoStream and FLV video tags number them.
enum class VideoCodec : uint8_t {
    None = 0,
    H263 = 2,         ///< Sorenson H.263
    ScreenVideo = 3,
    Vp6 = 4,
    Vp6Alpha = 5,     ///< VP6 with a second stream for the alpha plane
    ScreenVideo2 = 6,
};

/// Largest decoded picture side we accept; bigger frames are refused.
inline constexpr int MAX_VIDEO_SIDE = 4096;
/// Largest decoded picture in pixels.
inline constexpr int64_t MAX_VIDEO_PIXELS = int64_t(2048) * 2048;

/// What the picture header of a Sorenson H.263 frame says.
struct H263Picture {
    bool keyframe = true;
    /// The encoder asks for the deblocking filter on this picture.
    bool deblocking = false;
    /// The picture's quantiser (macroblocks may change it).
    int quant = 0;
};

/// Reads the picture header of a Sorenson H.263 frame; nothing when it has none.
std::optional<H263Picture> readH263Picture(std::span<const uint8_t> packet);

/// True when `packet` (a frame as the SWF VideoFrame tag or an FLV video tag without its
/// first byte carries it) starts a picture that needs no earlier frame. Unknown or short
/// data counts as a keyframe, so a bad stream is decoded from where it is rather than never.
bool isKeyframe(VideoCodec codec, std::span<const uint8_t> packet);

} // namespace zv::video
