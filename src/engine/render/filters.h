// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "swf/place_object.h"

#include <QImage>

#include <span>

namespace zv::render {

/// Runs display-object filters in order on a premultiplied ARGB32 layer image whose content
/// lies within `area`. Blur radii and distances are in stage pixels; `scale` converts them to
/// the image's pixels. Returns the area the result covers.
QRect applyFilters(QImage& image, std::span<const swf::Filter> filters, double scale, QRect area);

/// Box-blurs every channel of a premultiplied image `passes` times (exposed for tests).
void blurImage(QImage& image, double blurX, double blurY, int passes);

} // namespace zv::render
