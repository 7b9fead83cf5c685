// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "swf/shape.h"

#include <QPainterPath>

#include <cstdint>
#include <vector>

namespace zv::render {

/// One filled region: every edge that has this fill style on either side, joined into closed
/// contours (edges with the style on their left are reversed first).
struct FillPath {
    uint32_t table = 0; ///< style table of the shape
    uint32_t style = 0; ///< 0-based fill style index
    QPainterPath path;  ///< twips
};

/// Every edge drawn with one line style, as open or closed subpaths.
struct StrokePath {
    uint32_t table = 0;
    uint32_t style = 0; ///< 0-based line style index
    QPainterPath path;  ///< twips
};

/// A shape turned into paths, in painting order: each style table's fills (by style index),
/// then its strokes (by style index), table by table.
struct ShapeGeometry {
    struct Group {
        uint32_t table = 0; ///< style table the group's styles index
        std::vector<FillPath> fills;
        std::vector<StrokePath> strokes;
    };
    std::vector<Group> groups;
    /// Union of every fill and stroke path's control points (twips).
    QRectF bounds;
};

/// Builds the paths of a shape with the SWF fill rule: each edge's fill0 (left) and fill1
/// (right) styles get the edge, and each style's edges are joined into contours.
ShapeGeometry buildGeometry(const swf::Shape& shape);

} // namespace zv::render
