// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "video/h263_deblock.h"

#include <algorithm>
#include <cstdlib>

namespace zv::video {

namespace {

// How far an edge may be pulled, by quantiser (Annex J, table J.2); index 0 is unused.
constexpr uint8_t STRENGTH[32] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 7,
                                  7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12};

inline uint8_t clamp8(int v) { return uint8_t(std::clamp(v, 0, 255)); }

// Filters the four pixels a b | c d that straddle one edge; `step` is the distance between
// them. Flash divides with arithmetic shifts, rounding towards minus infinity where the
// standard truncates towards zero: the step (a - 4b + 4c - d) / 8, the outer correction
// (a - d) / 4 and its limit, half the inner correction, all round down.
inline void filterEdge(uint8_t* c, int step, int strength)
{
    const int a = c[-2 * step], b = c[-step], cc = c[0], d = c[step];
    const int delta = (a - 4 * b + 4 * cc - d) >> 3;
    const int magnitude = std::abs(delta);
    // The correction ramps up with the step across the edge until `strength`, then back down
    // to nothing: big steps are real edges of the picture, not blocking.
    const int ramp = std::max(0, magnitude - std::max(0, 2 * (magnitude - strength)));
    if (!ramp)
        return;
    const int d1 = delta < 0 ? -ramp : ramp;
    const int limit = std::abs(d1 >> 1);
    const int d2 = std::clamp((a - d) >> 2, -limit, limit);
    c[-2 * step] = clamp8(a - d2);
    c[-step] = clamp8(b + d1);
    c[0] = clamp8(cc - d1);
    c[step] = clamp8(d + d2);
}

int strengthOf(std::span<const uint8_t> quant, size_t mb)
{
    const int q = mb < quant.size() ? quant[mb] : 0;
    return STRENGTH[std::clamp(q, 1, 31)];
}

// `blocks` 8x8 blocks per macroblock side in this plane (2 for luma, 1 for chroma).
void filterPlane(MutablePlane p, int blocks, int mbWidth, int mbHeight, std::span<const uint8_t> quant)
{
    const int width = mbWidth * blocks * 8, height = mbHeight * blocks * 8;
    // Horizontal edges: pixels above and below, filtered column by column.
    for (int edge = 8; edge < height; edge += 8) {
        const size_t mbRow = size_t(edge / (blocks * 8));
        uint8_t* row = p.data + ptrdiff_t(edge) * p.stride;
        for (int x = 0; x < width; ++x)
            filterEdge(row + x, p.stride, strengthOf(quant, mbRow * size_t(mbWidth) + size_t(x / (blocks * 8))));
    }
    // Vertical edges, on the result of the pass above.
    for (int y = 0; y < height; ++y) {
        const size_t mbRow = size_t(y / (blocks * 8));
        uint8_t* row = p.data + ptrdiff_t(y) * p.stride;
        for (int edge = 8; edge < width; edge += 8)
            filterEdge(row + edge, 1, strengthOf(quant, mbRow * size_t(mbWidth) + size_t(edge / (blocks * 8))));
    }
}

} // namespace

void deblockH263(MutablePlane y, MutablePlane u, MutablePlane v, int mbWidth, int mbHeight,
                 std::span<const uint8_t> quant)
{
    if (mbWidth <= 0 || mbHeight <= 0)
        return;
    filterPlane(y, 2, mbWidth, mbHeight, quant);
    filterPlane(u, 1, mbWidth, mbHeight, quant);
    filterPlane(v, 1, mbWidth, mbHeight, quant);
}

} // namespace zv::video
