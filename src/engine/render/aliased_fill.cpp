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
            // of it (as if it stepped along edges with the slope rounded toward zero). On the
            // row through an edge's top end nothing has been stepped yet: the edge lies exactly
            // on the centre, which belongs to the span it starts.
            const double f = x - 0.5 - std::floor(x - 0.5);
            if (f < TIE || f > 1 - TIE)
                x = std::round(x - 0.5) + 0.5 + (std::abs(yc - s->y0) < TIE ? 0.0 : s->x1 < s->x0 ? TIE : -TIE);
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

namespace zv::render {

namespace {

struct Segment {
    QPointF a, q, b; // q is the control point of a curve, the midpoint of a line
    bool curved = false;
    QPointF startTangent() const { return curved && q != a ? q - a : b - a; }
    QPointF endTangent() const { return curved && q != b ? b - q : b - a; }
};

double cross(QPointF u, QPointF v) { return u.x() * v.y() - u.y() * v.x(); }
double dot(QPointF u, QPointF v) { return u.x() * v.x() + u.y() * v.y(); }

QPointF unit(QPointF v)
{
    const double l = std::hypot(v.x(), v.y());
    return l > 0 ? v / l : QPointF();
}

// The normal on the left of direction t (y pointing down), scaled to length 1.
QPointF normalOf(QPointF t)
{
    const QPointF u = unit(t);
    return QPointF(u.y(), -u.x());
}

double signedArea(const QPolygonF& poly)
{
    double a = 0;
    const qsizetype n = poly.size();
    for (qsizetype i = 0; i < n; ++i)
        a += cross(poly[i], poly[(i + 1) % n]);
    return a / 2;
}

// Adds a polygon wound clockwise on screen, so that overlapping pieces only add up.
void addWound(std::vector<QPolygonF>& out, QPolygonF poly)
{
    if (poly.size() < 3)
        return;
    if (signedArea(poly) < 0)
        std::reverse(poly.begin(), poly.end());
    out.push_back(std::move(poly));
}

// Round joins and caps: Flash covers a regular polygon with its corners on the circle, with
// enough sides that each side stays within about a tenth of a pixel of the circle (24 sides
// for a 10 px radius), a little less than the true disc.
void addDisc(std::vector<QPolygonF>& out, QPointF c, double r)
{
    constexpr double SAG = 0.09;
    const double step = r > SAG / 2 ? 2 * std::acos(1 - SAG / r) : M_PI / 2;
    const int n = std::clamp(4 * int(std::ceil(2 * M_PI / step / 4)), 8, 1024);
    QPolygonF poly;
    poly.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        poly << c + QPointF(std::cos(a), std::sin(a)) * r;
    }
    addWound(out, std::move(poly));
}

// The side of a curve at distance h on its left: the curve whose control polygon runs
// parallel to the original's. Returns false when the curve is too close to a line for that.
bool offsetCurve(const Segment& s, double h, Segment& out)
{
    const QPointF t0 = unit(s.q - s.a), t2 = unit(s.b - s.q);
    const double det = cross(t0, t2);
    if (std::abs(det) < 1e-6)
        return false;
    const QPointF a = s.a + normalOf(t0) * h, b = s.b + normalOf(t2) * h;
    const double along = cross(b - a, t2) / det;
    out = {a, a + t0 * along, b, true};
    return std::isfinite(along);
}

// Appends the points of a curve after its start, flattened as fills flatten curves.
void appendCurve(QPolygonF& poly, const Segment& s)
{
    const QPointF c1 = s.a + (s.q - s.a) * (2.0 / 3), c2 = s.b + (s.q - s.b) * (2.0 / 3);
    addCurve(poly, s.a, c1, c2, s.b, 0);
}

void addSegment(std::vector<QPolygonF>& out, const Segment& s, double h)
{
    Segment left, right;
    if (s.curved && s.q != s.a && s.q != s.b && offsetCurve(s, h, left) &&
        offsetCurve({s.b, s.q, s.a, true}, h, right)) {
        QPolygonF poly;
        poly << left.a;
        appendCurve(poly, left);
        poly << right.a;
        appendCurve(poly, right);
        addWound(out, std::move(poly));
        return;
    }
    if (s.a == s.b)
        return;
    const QPointF n = normalOf(s.b - s.a) * h;
    addWound(out, QPolygonF({s.a + n, s.b + n, s.b - n, s.a - n}));
}

// The corner where a stroke turns from direction `in` to direction `out` at v.
void addJoin(std::vector<QPolygonF>& out, QPointF v, QPointF in, QPointF outDir, double h, const AliasedPen& pen)
{
    const QPointF u = unit(in), w = unit(outDir);
    // Curves meeting smoothly need nothing between them.
    if (dot(u, w) > 0 && std::abs(cross(u, w)) < 0.02)
        return;
    if (pen.join == Qt::RoundJoin) {
        addDisc(out, v, h);
        return;
    }
    // The bevel fills the outer side of the turn, between the two sides' corners a and b.
    const double side = cross(u, w) > 0 ? 1 : -1;
    const QPointF na = normalOf(u) * side, nb = normalOf(w) * side;
    const QPointF a = v + na * h, b = v + nb * h;
    if (pen.join != Qt::MiterJoin) {
        addWound(out, QPolygonF({v, a, b}));
        return;
    }
    // A miter carries the outer sides on to the point where they meet, at h / cos(turn / 2)
    // from the corner along the bisector. Flash keeps the whole point while it lies within
    // miterLimit line widths of the corner; a longer one is cut off square to the bisector,
    // miterLimit quarter widths from the corner (never inside the bevel).
    const double half = std::hypot(na.x() + nb.x(), na.y() + nb.y()) / 2; // cos(turn / 2)
    const double limit = std::max(1.0, pen.miterLimit);
    if (half * 2 * h * limit >= h) {
        const QPointF tip = v + (na + nb) / 2 * (h / (half * half));
        addWound(out, QPolygonF({v, a, tip, b}));
        return;
    }
    const double bevel = h * half, cut = limit * h / 2;
    if (cut <= bevel) {
        addWound(out, QPolygonF({v, a, b}));
        return;
    }
    // Along the bisector the sides run from the bevel (at h * cos) to the point (at h / cos);
    // each moves along its own side by h * tan(turn / 2) per unit of bisector distance ...
    const QPointF bis = (na + nb) / (2 * half);
    const double sine = std::sqrt(std::max(0.0, 1 - half * half)); // sin(turn / 2)
    // ... the point where side a meets the cut: a + u * s with (a + u * s - v) . bis = cut.
    const double along = (cut - bevel) / std::max(sine, 1e-9);
    addWound(out, QPolygonF({v, a, a + u * along, b - w * along, b}));
}

void addCap(std::vector<QPolygonF>& out, QPointF end, QPointF outward, double h, Qt::PenCapStyle cap)
{
    if (cap == Qt::RoundCap) {
        addDisc(out, end, h);
    } else if (cap == Qt::SquareCap) {
        const QPointF t = unit(outward) * h, n = normalOf(outward) * h;
        addWound(out, QPolygonF({end + n, end + t + n, end + t - n, end - n}));
    }
}

void strokeContour(std::vector<QPolygonF>& out, const std::vector<Segment>& segs, QPointF start,
                   const AliasedPen& pen, double h)
{
    std::vector<Segment> parts;
    for (const Segment& s : segs)
        if (s.a != s.b || (s.curved && s.q != s.a))
            parts.push_back(s);
    if (parts.empty()) {
        // A contour that goes nowhere leaves a dot of the cap's shape.
        if (pen.startCap == Qt::RoundCap)
            addDisc(out, start, h);
        else if (pen.startCap == Qt::SquareCap)
            addWound(out, QPolygonF({start + QPointF(-h, -h), start + QPointF(h, -h), start + QPointF(h, h),
                                     start + QPointF(-h, h)}));
        return;
    }
    for (const Segment& s : parts)
        addSegment(out, s, h);
    for (size_t i = 1; i < parts.size(); ++i)
        addJoin(out, parts[i].a, parts[i - 1].endTangent(), parts[i].startTangent(), h, pen);
    if (parts.back().b == parts.front().a) {
        addJoin(out, parts.front().a, parts.back().endTangent(), parts.front().startTangent(), h, pen);
    } else {
        addCap(out, parts.front().a, -parts.front().startTangent(), h, pen.startCap);
        addCap(out, parts.back().b, parts.back().endTangent(), h, pen.endCap);
    }
}

} // namespace

std::vector<QPolygonF> strokeAliased(const QPainterPath& path, const AliasedPen& pen)
{
    std::vector<QPolygonF> out;
    const double h = pen.width / 2;
    if (!(h > 0) || !std::isfinite(h))
        return out;
    std::vector<Segment> segs;
    QPointF start, cur;
    bool open = false;
    auto flush = [&] {
        if (open)
            strokeContour(out, segs, start, pen, h);
        segs.clear();
        open = false;
    };
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF pt(e.x, e.y);
        if (!finite(pt)) {
            flush();
            continue;
        }
        if (e.type == QPainterPath::MoveToElement) {
            flush();
            start = cur = pt;
            open = true;
        } else if (e.type == QPainterPath::LineToElement) {
            if (!open) {
                start = cur;
                open = true;
            }
            segs.push_back({cur, (cur + pt) / 2, pt, false});
            cur = pt;
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < count) {
            // Shapes hold quadratic curves, kept by QPainterPath as cubics whose first control
            // lies two thirds of the way to the quadratic control.
            const QPainterPath::Element e3 = path.elementAt(i + 2);
            const QPointF end(e3.x, e3.y);
            i += 2;
            if (!finite(end))
                continue;
            if (!open) {
                start = cur;
                open = true;
            }
            segs.push_back({cur, cur + (pt - cur) * 1.5, end, true});
            cur = end;
        }
    }
    flush();
    return out;
}

} // namespace zv::render
