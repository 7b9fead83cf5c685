// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render/aliased_fill.h"

#include <algorithm>
#include <cmath>

namespace zv::render {

namespace {

// Coordinates this close to a pixel centre count as lying on it.
constexpr double TIE = 1e-6;
// Flash stops halving a curve once its control points lie within this many pixels of the
// chord, measured against the chord's length along the axes.
constexpr double FLATNESS = 0.25;
// At most 2^MAX_DEPTH lines per curve.
constexpr int MAX_DEPTH = 9;

// True when a cubic curve from a to b with controls c1 and c2 is close enough to its chord.
// (Shapes hold quadratic curves; QPainterPath keeps them as cubics whose controls lie two
// thirds of the way from each end to the quadratic control.)
bool flatEnough(QPointF a, QPointF c1, QPointF c2, QPointF b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::abs(dx) + std::abs(dy);
    if (length > 1.0) {
        const double d = std::abs(dx * (a.y() - c1.y()) - dy * (a.x() - c1.x())) +
                         std::abs(dx * (a.y() - c2.y()) - dy * (a.x() - c2.x()));
        return d < FLATNESS * length;
    }
    const double d = std::abs(a.x() - c1.x()) + std::abs(a.y() - c1.y()) + std::abs(a.x() - c2.x()) +
                     std::abs(a.y() - c2.y());
    return d < FLATNESS;
}

void addCurve(QPolygonF& out, QPointF a, QPointF c1, QPointF c2, QPointF b, int depth)
{
    if (depth >= MAX_DEPTH || flatEnough(a, c1, c2, b)) {
        out << b;
        return;
    }
    const QPointF ab = (a + c1) / 2, bc = (c1 + c2) / 2, cd = (c2 + b) / 2;
    const QPointF abc = (ab + bc) / 2, bcd = (bc + cd) / 2, m = (abc + bcd) / 2;
    addCurve(out, a, ab, abc, m, depth + 1);
    addCurve(out, m, bcd, cd, b, depth + 1);
}

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

} // namespace

std::vector<QPolygonF> flattenAliased(const QPainterPath& path)
{
    std::vector<QPolygonF> out;
    QPointF cur;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF pt(e.x, e.y);
        if (e.type == QPainterPath::MoveToElement || out.empty()) {
            out.emplace_back();
            out.back() << (e.type == QPainterPath::MoveToElement ? pt : cur);
        }
        if (e.type == QPainterPath::MoveToElement) {
            cur = pt;
        } else if (e.type == QPainterPath::LineToElement) {
            out.back() << pt;
            cur = pt;
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < count) {
            const QPainterPath::Element e2 = path.elementAt(i + 1), e3 = path.elementAt(i + 2);
            const QPointF c2(e2.x, e2.y), end(e3.x, e3.y);
            if (finite(cur) && finite(pt) && finite(c2) && finite(end))
                addCurve(out.back(), cur, pt, c2, end, 0);
            else
                out.back() << end;
            cur = end;
            i += 2;
        }
    }
    return out;
}

QPainterPath coveredPixels(const std::vector<QPolygonF>& polygons, Qt::FillRule rule, const QRect& clip)
{
    struct Seg {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Seg> segs;
    for (const QPolygonF& poly : polygons) {
        const qsizetype n = poly.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF a = poly[i], b = poly[(i + 1) % n];
            if (!finite(a) || !finite(b) || a.y() == b.y())
                continue;
            if (a.y() < b.y())
                segs.push_back({a.x(), a.y(), b.x(), b.y(), 1});
            else
                segs.push_back({b.x(), b.y(), a.x(), a.y(), -1});
        }
    }
    QPainterPath spans;
    spans.setFillRule(Qt::WindingFill);
    if (segs.empty() || clip.isEmpty())
        return spans;
    std::sort(segs.begin(), segs.end(), [](const Seg& a, const Seg& b) { return a.y0 < b.y0; });
    double ymax = segs.front().y1;
    for (const Seg& s : segs)
        ymax = std::max(ymax, s.y1);
    // Rows whose centre lies in [top of the edges, bottom of the edges).
    const double firstRow = std::max(double(clip.top()), std::ceil(segs.front().y0 - 0.5 - TIE));
    const double endRow = std::min(double(clip.bottom()) + 1, std::ceil(ymax - 0.5 - TIE));
    std::vector<const Seg*> active;
    std::vector<std::pair<double, int>> xs;
    size_t next = 0;
    // Edges wholly above or below the clip (at any distance) cover no row.
    if (!(firstRow < endRow))
        return spans;
    for (int row = int(firstRow); row < int(endRow); ++row) {
        // An edge covers the rows whose centre lies from its top (included) to its bottom.
        const double yc = row + 0.5;
        while (next < segs.size() && segs[next].y0 <= yc + TIE)
            active.push_back(&segs[next++]);
        active.erase(std::remove_if(active.begin(), active.end(), [&](const Seg* s) { return s->y1 <= yc + TIE; }),
                     active.end());
        xs.clear();
        for (const Seg* s : active) {
            // (Interpolated so that edges of any finite size give a finite crossing.)
            const double t = std::clamp((yc - s->y0) / (s->y1 - s->y0), 0.0, 1.0);
            double x = s->x0 * (1 - t) + s->x1 * t;
            // A centre exactly on an edge: Flash counts an edge leaning left as it goes down
            // as passing just right of such a centre, and any other edge as passing just left
            // of it (as if it stepped along edges with the slope rounded toward zero).
            const double f = x - 0.5 - std::floor(x - 0.5);
            if (f < TIE || f > 1 - TIE)
                x = std::round(x - 0.5) + 0.5 + (s->x1 < s->x0 ? TIE : -TIE);
            xs.emplace_back(x, s->dir);
        }
        std::sort(xs.begin(), xs.end());
        int winding = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += rule == Qt::WindingFill ? xs[i].second : 1;
            const bool inside = rule == Qt::WindingFill ? winding != 0 : (winding & 1) != 0;
            if (!inside)
                continue;
            // Pixel x is covered when xs[i] <= x + 0.5 < xs[i + 1].
            const double l = std::max(std::ceil(xs[i].first - 0.5), double(clip.left()));
            const double r = std::min(std::ceil(xs[i + 1].first - 0.5), double(clip.right()) + 1);
            if (r > l)
                spans.addRect(QRectF(l, row, r - l, 1));
        }
    }
    return spans;
}

} // namespace zv::render
