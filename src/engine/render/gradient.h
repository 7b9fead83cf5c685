// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Gradient colours the way Flash computes them: a ramp of 256 colours built from the stops,
// and for every pixel the ramp entry that its centre (without anti-aliasing) or its top-left
// corner (with anti-aliasing) falls on in the gradient square.

#include "swf/shape.h"
#include "swf/types.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <array>
#include <cstdint>

namespace zv::render {

/// The colours along a gradient, built once from its stops (see gradient.cpp for Flash's
/// rules).
class GradientShader {
public:
    /// Anti-aliased, Flash premultiplies an entry's colour by (alpha + 1) / 256, truncated;
    /// without anti-aliasing it rounds colour * alpha / 255.
    GradientShader(const swf::Gradient& g, const swf::ColorTransform& cx, bool antialiased = false);
    /// The premultiplied ARGB32 colour at a gradient position (see gradientPosition), spread
    /// past the ends as the gradient says.
    uint32_t colourAt(double position) const;
    /// The premultiplied ARGB32 colour of one of the 256 ramp entries.
    uint32_t entry(int index) const;

private:
    struct Entry {
        float c[4]; // straight channels (8-bit linear light in linear RGB) and alpha
    };
    uint32_t colourOf(const float* c) const;

    std::array<Entry, 256> m_entries{};
    std::array<uint32_t, 256> m_argb{};
    swf::SpreadMode m_spread = swf::SpreadMode::Pad;
    bool m_linearRgb = false;
    bool m_truncate = false;
    bool m_empty = true;
};

/// Where a point of the gradient square (-16384..16384 twips on both axes) lies along the
/// gradient, 0 at the first entry and 1 past the last: x for linear gradients, the distance
/// from the centre (or from the focal point, in proportion to the way to the edge) for radial
/// ones. May lie outside 0..1; infinite where a focal gradient never reaches.
double gradientPosition(swf::FillType type, double focalPoint, double x, double y);

/// The ramp entry that a whole number of 1/256ths of the way falls on after spreading past
/// the ends.
int rampIndex(long step, swf::SpreadMode spread);

/// An image of a gradient fill over `area` (device pixels), where `toDevice` maps shape twips
/// to device pixels: every pixel takes the colour at its centre, or with `antialiased` (the
/// higher qualities) the colour at its top-left corner. Null when the area is empty.
QImage gradientImage(const swf::FillStyle& fill, const swf::ColorTransform& cx, const QTransform& toDevice,
                     const QRect& area, bool antialiased = false);

} // namespace zv::render
