// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/drawing.h"

#include <algorithm>
#include <cmath>

namespace zv::engine {

namespace {

// A script drawing in a loop stops growing here.
constexpr size_t MAX_RECORDS = 1u << 20;

using Kind = swf::ShapeRecord::Kind;

} // namespace

Drawing::Drawing() { clear(); }

void Drawing::clear()
{
    m_shape = swf::Shape{};
    m_shape.version = 4;
    m_shape.styleTables.emplace_back();
    m_fillOpen = false;
    m_line = 0;
    m_lineStyle.reset();
    m_penX = m_penY = m_startX = m_startY = 0;
    m_contourHasEdges = false;
    m_edges = 0;
    touch();
}

void Drawing::startTable()
{
    m_shape.styleTables.emplace_back();
    swf::ShapeRecord r;
    r.kind = Kind::StyleChange;
    r.hasNewStyles = true;
    r.styleTable = uint32_t(m_shape.styleTables.size() - 1);
    m_shape.records.push_back(r);
    m_line = 0;
    if (m_lineStyle) {
        m_shape.styleTables.back().lines.push_back(*m_lineStyle);
        m_line = 1;
    }
}

void Drawing::styleChange(bool move)
{
    swf::ShapeRecord r;
    r.kind = Kind::StyleChange;
    r.hasMove = move;
    r.x = m_penX;
    r.y = m_penY;
    r.hasFill0 = r.hasFill1 = r.hasLine = true;
    r.fill1 = m_fillOpen ? 1 : 0;
    r.line = m_line;
    m_shape.records.push_back(r);
}

void Drawing::addEdge(const swf::ShapeRecord& r)
{
    m_shape.records.push_back(r);
    m_penX = r.x;
    m_penY = r.y;
    ++m_edges;
    if (m_fillOpen)
        m_contourHasEdges = true;
    touch();
}

void Drawing::closeContour()
{
    if (m_contourHasEdges && (m_penX != m_startX || m_penY != m_startY)) {
        // The closing edge is drawn with the current line, like the others.
        swf::ShapeRecord e;
        e.kind = Kind::Straight;
        e.x = m_startX;
        e.y = m_startY;
        addEdge(e);
    }
    m_contourHasEdges = false;
}

const swf::Shape& Drawing::shape() const
{
    if (!m_fillOpen || !m_contourHasEdges || m_line == 0 || (m_penX == m_startX && m_penY == m_startY))
        return m_shape;
    // Flash closes an open fill when it draws it, and strokes that closing edge too.
    if (m_closedSerial != m_shape.serial || m_closedRecords != m_shape.records.size()) {
        m_closed = m_shape;
        swf::ShapeRecord e;
        e.kind = Kind::Straight;
        e.x = m_startX;
        e.y = m_startY;
        m_closed.records.push_back(e);
        m_closed.serial = swf::nextShapeSerial();
        m_closedSerial = m_shape.serial;
        m_closedRecords = m_shape.records.size();
    }
    return m_closed;
}

void Drawing::beginFill(std::optional<swf::FillStyle> fill)
{
    if (!fill) {
        endFill();
        return;
    }
    if (m_shape.records.size() >= MAX_RECORDS)
        return;
    if (m_fillOpen)
        closeContour();
    startTable();
    m_shape.styleTables.back().fills.push_back(*fill);
    m_fillOpen = true;
    m_startX = m_penX;
    m_startY = m_penY;
    m_contourHasEdges = false;
    styleChange(true);
    touch();
}

void Drawing::endFill()
{
    if (!m_fillOpen)
        return;
    closeContour();
    m_fillOpen = false;
    styleChange(false);
    touch();
}

void Drawing::lineStyle(std::optional<swf::LineStyle> line)
{
    if (m_shape.records.size() >= MAX_RECORDS)
        return;
    m_lineStyle = std::move(line);
    if (m_lineStyle) {
        auto& lines = m_shape.styleTables.back().lines;
        lines.push_back(*m_lineStyle);
        m_line = uint32_t(lines.size());
    } else {
        m_line = 0;
    }
    styleChange(false);
}

void Drawing::lineFill(const swf::FillStyle& fill)
{
    if (!m_lineStyle)
        return;
    swf::LineStyle l = *m_lineStyle;
    l.hasFill = true;
    l.fill = fill;
    lineStyle(l);
}

void Drawing::moveTo(int32_t x, int32_t y)
{
    if (m_shape.records.size() >= MAX_RECORDS)
        return;
    if (m_fillOpen)
        closeContour();
    m_penX = m_startX = x;
    m_penY = m_startY = y;
    m_contourHasEdges = false;
    styleChange(true);
}

void Drawing::lineTo(int32_t x, int32_t y)
{
    if (m_shape.records.size() >= MAX_RECORDS)
        return;
    swf::ShapeRecord e;
    e.kind = Kind::Straight;
    e.x = x;
    e.y = y;
    addEdge(e);
}

void Drawing::curveTo(int32_t cx, int32_t cy, int32_t x, int32_t y)
{
    if (m_shape.records.size() >= MAX_RECORDS)
        return;
    swf::ShapeRecord e;
    e.kind = Kind::Curved;
    e.cx = cx;
    e.cy = cy;
    e.x = x;
    e.y = y;
    addEdge(e);
}

bool Drawing::bounds(swf::Rect& out) const
{
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto add = [&](double x, double y, double pad) {
        if (!any) {
            x0 = x - pad, y0 = y - pad, x1 = x + pad, y1 = y + pad;
            any = true;
            return;
        }
        x0 = std::min(x0, x - pad), y0 = std::min(y0, y - pad);
        x1 = std::max(x1, x + pad), y1 = std::max(y1, y + pad);
    };
    // The extreme of a quadratic curve along one axis, when it lies inside the curve.
    auto extreme = [](double a, double c, double b, double& t) {
        const double den = a - 2 * c + b;
        if (den == 0)
            return false;
        t = (a - c) / den;
        return t > 0 && t < 1;
    };
    const swf::StyleTable* table = &m_shape.styleTables.front();
    uint32_t line = 0;
    double penX = 0, penY = 0;
    for (const swf::ShapeRecord& r : m_shape.records) {
        if (r.kind == Kind::StyleChange) {
            if (r.hasNewStyles && r.styleTable < m_shape.styleTables.size())
                table = &m_shape.styleTables[r.styleTable];
            if (r.hasLine)
                line = r.line;
            if (r.hasMove)
                penX = r.x, penY = r.y;
            continue;
        }
        const double pad = line && line <= table->lines.size() ? table->lines[line - 1].width / 2.0 : 0.0;
        add(penX, penY, pad);
        add(r.x, r.y, pad);
        if (r.kind == Kind::Curved) {
            double t;
            if (extreme(penX, r.cx, r.x, t))
                add((1 - t) * (1 - t) * penX + 2 * t * (1 - t) * r.cx + t * t * r.x,
                    (1 - t) * (1 - t) * penY + 2 * t * (1 - t) * r.cy + t * t * r.y, pad);
            if (extreme(penY, r.cy, r.y, t))
                add((1 - t) * (1 - t) * penX + 2 * t * (1 - t) * r.cx + t * t * r.x,
                    (1 - t) * (1 - t) * penY + 2 * t * (1 - t) * r.cy + t * t * r.y, pad);
        }
        penX = r.x, penY = r.y;
    }
    if (!any)
        return false;
    out.xMin = int32_t(std::floor(x0));
    out.yMin = int32_t(std::floor(y0));
    out.xMax = int32_t(std::ceil(x1));
    out.yMax = int32_t(std::ceil(y1));
    return true;
}

} // namespace zv::engine
