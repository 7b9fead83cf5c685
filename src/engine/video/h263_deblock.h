// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <cstdint>
#include <span>

namespace zv::video {

/// One writable plane of a picture: `stride` bytes a row.
struct MutablePlane {
    uint8_t* data = nullptr;
    int stride = 0;
};

/// The deblocking filter Flash Player runs over Sorenson H.263 pictures: the H.263 block edge
/// filter (ITU-T H.263 Annex J) applied to the decoded picture, first across every horizontal
/// 8x8 block edge, then across every vertical one. Each edge is smoothed as strongly as the
/// quantiser of the macroblock below or to the right of it allows. Flash's divisions round
/// down where the standard's truncate.
/// The planes cover `mbWidth` x `mbHeight` whole macroblocks (luma 16x16, chroma 8x8 each);
/// `quant` holds one quantiser (1 to 31) per macroblock, row by row. Edges of the picture are
/// left alone.
void deblockH263(MutablePlane y, MutablePlane u, MutablePlane v, int mbWidth, int mbHeight,
                 std::span<const uint8_t> quant);

} // namespace zv::video
