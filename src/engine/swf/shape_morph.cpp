// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "shape.h"

#include <algorithm>
#include <cmath>

namespace zv::swf {

namespace {

double mix(double a, double b, double t) { return a + (b - a) * t; }
int32_t mixI(int32_t a, int32_t b, double t) { return int32_t(std::lround(mix(a, b, t))); }
uint8_t mix8(uint8_t a, uint8_t b, double t) { return uint8_t(std::clamp(std::lround(mix(a, b, t)), 0L, 255L)); }

Rgba mixColor(Rgba a, Rgba b, double t) { return {mix8(a.r, b.r, t), mix8(a.g, b.g, t), mix8(a.b, b.b, t), mix8(a.a, b.a, t)}; }

Matrix mixMatrix(const Matrix& a, const Matrix& b, double t)
{
    return {mix(a.a, b.a, t), mix(a.b, b.b, t), mix(a.c, b.c, t), mix(a.d, b.d, t), mix(a.tx, b.tx, t), mix(a.ty, b.ty, t)};
}

FillStyle mixFill(const FillStyle& a, const FillStyle& b, double t)
{
    FillStyle f = a;
    f.color = mixColor(a.color, b.color, t);
    f.bitmapMatrix = mixMatrix(a.bitmapMatrix, b.bitmapMatrix, t);
    f.gradient.matrix = mixMatrix(a.gradient.matrix, b.gradient.matrix, t);
    f.gradient.focalPoint = mix(a.gradient.focalPoint, b.gradient.focalPoint, t);
    const size_t n = std::min(a.gradient.stops.size(), b.gradient.stops.size());
    f.gradient.stops.resize(n);
    for (size_t i = 0; i < n; ++i) {
        f.gradient.stops[i].ratio = mix8(a.gradient.stops[i].ratio, b.gradient.stops[i].ratio, t);
        f.gradient.stops[i].color = mixColor(a.gradient.stops[i].color, b.gradient.stops[i].color, t);
    }
    return f;
}

// A straight edge taking part in a morph with a curve becomes a curve with its control point
// in the middle, so both ends have the same kind of edge.
void asCurve(const ShapeRecord& e, int32_t fromX, int32_t fromY, int32_t& cx, int32_t& cy)
{
    if (e.kind == ShapeRecord::Kind::Curved) {
        cx = e.cx;
        cy = e.cy;
    } else {
        cx = (fromX + e.x) / 2;
        cy = (fromY + e.y) / 2;
    }
}

} // namespace

Shape interpolateMorph(const MorphShape& m, uint16_t ratio)
{
    const double t = ratio / 65535.0;
    Shape s;
    s.id = m.id;
    s.usesNonScalingStrokes = m.usesNonScalingStrokes;
    s.usesScalingStrokes = m.usesScalingStrokes;
    auto mixRect = [t](const Rect& a, const Rect& b) {
        return Rect{mixI(a.xMin, b.xMin, t), mixI(a.xMax, b.xMax, t), mixI(a.yMin, b.yMin, t), mixI(a.yMax, b.yMax, t)};
    };
    s.bounds = mixRect(m.startBounds, m.endBounds);
    s.edgeBounds = mixRect(m.startEdgeBounds, m.endEdgeBounds);

    StyleTable table;
    for (size_t i = 0; i < m.startFills.size(); ++i)
        table.fills.push_back(i < m.endFills.size() ? mixFill(m.startFills[i], m.endFills[i], t) : m.startFills[i]);
    for (size_t i = 0; i < m.startLines.size(); ++i) {
        LineStyle l = m.startLines[i];
        if (i < m.endLines.size()) {
            const LineStyle& e = m.endLines[i];
            l.width = uint16_t(std::clamp(std::lround(mix(l.width, e.width, t)), 0L, 65535L));
            l.color = mixColor(l.color, e.color, t);
            if (l.hasFill)
                l.fill = mixFill(l.fill, e.fill, t);
        }
        table.lines.push_back(l);
    }
    s.styleTables.push_back(std::move(table));

    // Walk both edge lists together: the end list has the same edges, and its style changes
    // carry only moves.
    size_t j = 0;
    const auto& end = m.endRecords;
    int32_t sx = 0, sy = 0, ex = 0, ey = 0; // current pen of the start and end shapes
    s.records.reserve(m.startRecords.size());
    for (const ShapeRecord& a : m.startRecords) {
        ShapeRecord out = a;
        if (a.kind == ShapeRecord::Kind::StyleChange) {
            out.hasNewStyles = false;
            if (j < end.size() && end[j].kind == ShapeRecord::Kind::StyleChange) {
                if (end[j].hasMove) {
                    ex = end[j].x;
                    ey = end[j].y;
                }
                ++j;
            }
            if (a.hasMove) {
                sx = a.x;
                sy = a.y;
                out.x = mixI(sx, ex, t);
                out.y = mixI(sy, ey, t);
            }
            s.records.push_back(out);
            continue;
        }
        while (j < end.size() && end[j].kind == ShapeRecord::Kind::StyleChange) {
            if (end[j].hasMove) {
                ex = end[j].x;
                ey = end[j].y;
            }
            ++j;
        }
        if (j >= end.size())
            break;
        const ShapeRecord& b = end[j++];
        if (a.kind == ShapeRecord::Kind::Straight && b.kind == ShapeRecord::Kind::Straight) {
            out.x = mixI(a.x, b.x, t);
            out.y = mixI(a.y, b.y, t);
        } else {
            int32_t acx, acy, bcx, bcy;
            asCurve(a, sx, sy, acx, acy);
            asCurve(b, ex, ey, bcx, bcy);
            out.kind = ShapeRecord::Kind::Curved;
            out.cx = mixI(acx, bcx, t);
            out.cy = mixI(acy, bcy, t);
            out.x = mixI(a.x, b.x, t);
            out.y = mixI(a.y, b.y, t);
        }
        sx = a.x;
        sy = a.y;
        ex = b.x;
        ey = b.y;
        s.records.push_back(out);
    }
    s.serial = 0; // callers cache morph results by (morph serial, ratio)
    return s;
}

} // namespace zv::swf
