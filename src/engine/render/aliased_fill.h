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

/// How a stroke drawn without anti-aliasing ends and turns.
struct AliasedPen {
    double width = 1;
    Qt::PenCapStyle startCap = Qt::RoundCap;
    Qt::PenCapStyle endCap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    /// How far a miter join's point may reach from the corner, in line widths.
    double miterLimit = 3;
};

/// The outline of a device-space stroke as polygons all wound the same way, so that filling
/// them together with the nonzero rule covers each pixel of the stroke once. Straight edges
/// are offset exactly; a curve's sides are the curve's control polygon moved out by half the
/// width on each side, flattened the way fills are.
std::vector<QPolygonF> strokeAliased(const QPainterPath& devicePath, const AliasedPen& pen);

} // namespace zv::render
