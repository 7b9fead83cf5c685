// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "render/bitmap.h"

#include <cstdint>

namespace zv::video {

/// One plane of a decoded picture: `stride` bytes a row.
struct Plane {
    const uint8_t* data = nullptr;
    int stride = 0;
};

/// Converts a 4:2:0 picture (BT.601 studio range) to premultiplied ARGB the way Flash Player
/// does: each chroma sample covers its 2x2 luma pixels (no interpolation) and the sums are
/// 16.16 fixed point with one rounding at the end. `alpha` may have no data (opaque picture);
/// with alpha the colour planes are taken as already multiplied by it.
/// `out` gets width x height pixels; its serial is left as it is.
void yuv420ToBitmap(int width, int height, Plane y, Plane u, Plane v, Plane alpha, render::Bitmap& out);

/// The colour of one pixel: 0xFFRRGGBB.
uint32_t yuvToRgb(int y, int u, int v);

} // namespace zv::video
