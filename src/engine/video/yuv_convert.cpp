// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "video/yuv_convert.h"

#include <algorithm>

namespace zv::video {

namespace {

// 255/219, 1.596, 0.392, 0.813 and 2.017 in 16.16 fixed point.
constexpr int32_t Y_GAIN = 76309;
constexpr int32_t V_TO_R = 104597;
constexpr int32_t U_TO_G = 25675;
constexpr int32_t V_TO_G = 53279;
constexpr int32_t U_TO_B = 132201;

inline uint32_t clamp8(int32_t v) { return v < 0 ? 0u : v > 255 ? 255u : uint32_t(v); }


} // namespace

uint32_t yuvToRgb(int y, int u, int v)
{
    const int32_t luma = Y_GAIN * (y - 16) + 32768;
    const int32_t d = u - 128, e = v - 128;
    const uint32_t r = clamp8((luma + V_TO_R * e) >> 16);
    const uint32_t g = clamp8((luma - U_TO_G * d - V_TO_G * e) >> 16);
    const uint32_t b = clamp8((luma + U_TO_B * d) >> 16);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

void yuv420ToBitmap(int width, int height, Plane y, Plane u, Plane v, Plane alpha, render::Bitmap& out)
{
    out.width = width;
    out.height = height;
    out.pixels.assign(size_t(width) * size_t(height), 0);
    out.hasAlpha = false;
    for (int row = 0; row < height; ++row) {
        const uint8_t* ys = y.data + ptrdiff_t(row) * y.stride;
        const uint8_t* us = u.data + ptrdiff_t(row / 2) * u.stride;
        const uint8_t* vs = v.data + ptrdiff_t(row / 2) * v.stride;
        const uint8_t* as = alpha.data ? alpha.data + ptrdiff_t(row) * alpha.stride : nullptr;
        uint32_t* dst = out.pixels.data() + size_t(row) * size_t(width);
        for (int col = 0; col < width; ++col) {
            uint32_t rgb = yuvToRgb(ys[col], us[col / 2], vs[col / 2]);
            if (as && as[col] != 255) {
                const uint32_t a = as[col];
                // The colour planes of an alpha video hold colour already multiplied by alpha.
                rgb = a << 24 | std::min(rgb >> 16 & 0xFF, a) << 16 | std::min(rgb >> 8 & 0xFF, a) << 8 |
                      std::min(rgb & 0xFF, a);
                out.hasAlpha = true;
            }
            dst[col] = rgb;
        }
    }
}

} // namespace zv::video
