// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "swf/shape.h"

#include <cstdint>
#include <optional>

namespace zv::engine {

/// A clip's run-time vector drawing (beginFill, lineStyle, lineTo ...) kept as a shape.
///
/// Every fill starts a style table of its own, so a fill covers what was drawn before it and
/// the lines drawn while it is open lie above it. An open fill is closed back to where its
/// contour started, with the current line, when the pen moves away, a new fill starts or it ends.
/// Coordinates are twips.
class Drawing {
public:
    Drawing();

    void clear();
    /// Starts a fill (`fill` empty: further edges have no fill, as after endFill).
    void beginFill(std::optional<swf::FillStyle> fill);
    void endFill();
    /// Sets the line of further edges (empty: no line).
    void lineStyle(std::optional<swf::LineStyle> line);
    /// Paints the current line with `fill` (lineGradientStyle); no effect without a line.
    void lineFill(const swf::FillStyle& fill);
    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);
    void curveTo(int32_t cx, int32_t cy, int32_t x, int32_t y);

    /// The drawing as a shape; its serial changes whenever the drawing does. A fill left
    /// open shows closed, its closing edge stroked with the current line.
    const swf::Shape& shape() const;
    /// Bounds of the edges, strokes included (half their width each side); false when empty.
    bool bounds(swf::Rect& out) const;
    bool empty() const { return m_edges == 0; }

private:
    void closeContour();
    void startTable();
    void styleChange(bool move);
    void addEdge(const swf::ShapeRecord& r);
    void touch() { m_shape.serial = swf::nextShapeSerial(); }

    swf::Shape m_shape;
    bool m_fillOpen = false;
    uint32_t m_line = 0; ///< 1-based into the current table's lines, 0 = none
    std::optional<swf::LineStyle> m_lineStyle;
    int32_t m_penX = 0, m_penY = 0;
    int32_t m_startX = 0, m_startY = 0; ///< start of the open fill's contour
    bool m_contourHasEdges = false;
    size_t m_edges = 0;
    mutable swf::Shape m_closed; ///< m_shape with the open fill's closing edge
    mutable uint64_t m_closedSerial = 0;
    mutable size_t m_closedRecords = 0;
};

} // namespace zv::engine
