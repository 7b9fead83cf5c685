// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Fill styles, line styles and colour transforms turned into Qt brushes, pens and images.

#include "render/bitmap.h"
#include "swf/shape.h"
#include "swf/types.h"

#include <QBrush>
#include <QColor>
#include <QGradient>
#include <QImage>
#include <QTransform>

namespace zv::render {

/// QTransform with the same six numbers as a MATRIX.
inline QTransform toQt(const swf::Matrix& m) { return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty); }

/// A colour after a colour transform.
QColor transformedColor(swf::Rgba c, const swf::ColorTransform& cx);

/// Gradient stops of a GRADIENT after a colour transform, for Qt's own gradients. Equal ratios
/// are nudged apart so a hard edge stays hard; linear-RGB gradients get extra stops blended in
/// linear light.
QGradientStops gradientStops(const swf::Gradient& g, const swf::ColorTransform& cx);

/// A brush for a gradient fill in shape twips drawn by Qt (the gradient square mapped by its
/// matrix), which blends between the ramp's entries: the anti-aliased qualities use it for
/// linear-RGB gradients.
QBrush smoothGradientBrush(const swf::FillStyle& fill, const swf::ColorTransform& cx);

/// A brush for a gradient fill painted with `paintXf` (shape twips to device pixels): an
/// image of the gradient over the device rectangle `area`, with every pixel the colour at its
/// centre, or with `antialiased` at its top-left corner, as `sampleXf` places it.
QBrush gradientBrush(const swf::FillStyle& fill, const swf::ColorTransform& cx, const QTransform& sampleXf,
                     const QTransform& paintXf, const QRect& area, bool antialiased = false);

/// A copy of a premultiplied image with a colour transform applied to every pixel; the
/// image itself when the transform is the identity. Results are cached per bitmap serial.
QImage transformedImage(const QImage& image, uint64_t serial, const swf::ColorTransform& cx);

/// transformedImage() with `pad` pixels of edge pixels repeated around it, so a clipped
/// bitmap fill reaching past the bitmap shows its edges stretched (cached like it).
QImage clampedImage(const QImage& image, uint64_t serial, const swf::ColorTransform& cx, int pad);

/// True when the colour transform only scales alpha (drawable with painter opacity).
bool isAlphaOnly(const swf::ColorTransform& cx);

} // namespace zv::render
