// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QPainterPath>
#include <QPolygonF>
#include <QRect>

#include <vector>

namespace zv::render {

/// Turns a device-space path of lines and curves into closed polygons, flattening the
/// curves the way Flash does when it draws without anti-aliasing.
std::vector<QPolygonF> flattenAliased(const QPainterPath& devicePath);

/// The pixels a set of device-space polygons covers without anti-aliasing: a pixel is
/// inside when its centre is, and a centre exactly on a top or left edge counts as inside.
/// Returns the covered pixels as whole-pixel rectangles, limited to `clip`.
QPainterPath coveredPixels(const std::vector<QPolygonF>& polygons, Qt::FillRule rule, const QRect& clip);

} // namespace zv::render
