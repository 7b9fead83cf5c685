// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render/shape_geometry.h"

#include <map>
#include <unordered_map>

namespace zv::render {

namespace {

// Coordinates are integer twips, so edge endpoints compare exactly.
struct Point {
    int32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// x goes in the high 32 bits and y in the low 32 bits, each through uint32_t so negative values
// stay distinct. For example, (1, -1) becomes 0x00000001FFFFFFFF.
uint64_t key(Point p) { return (uint64_t(uint32_t(p.x)) << 32) | uint32_t(p.y); }

struct Edge {
    Point from, control, to;
    bool curved = false;
    // Reversing swaps the ends and keeps the control point, which still lies on the same curve.
    Edge reversed() const { return {to, control, from, curved}; }
};

void appendEdge(QPainterPath& path, const Edge& e)
{
    if (e.curved)
        path.quadTo(e.control.x, e.control.y, e.to.x, e.to.y);
    else
        path.lineTo(e.to.x, e.to.y);
}

// Joins a style's edges into contours: from each unused edge, follow edges that start where
// the last one ended. Edges can come in any order in the file, so the lookup is by point.
QPainterPath joinContours(const std::vector<Edge>& edges)
{
    QPainterPath path;
    // This index maps each start point to the edges that begin there. An edge's entry is erased
    // when the edge is taken, so takeFrom never yields it twice.
    std::unordered_multimap<uint64_t, size_t> byStart;
    byStart.reserve(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        byStart.emplace(key(edges[i].from), i);
    std::vector<bool> used(edges.size(), false);

    // This returns and unindexes the first unused edge that starts at p, or -1 if there is none.
    auto takeFrom = [&](Point p) -> long {
        auto range = byStart.equal_range(key(p));
        for (auto it = range.first; it != range.second; ++it) {
            if (!used[it->second]) {
                const size_t i = it->second;
                byStart.erase(it);
                return long(i);
            }
        }
        return -1;
    };

    for (size_t i = 0; i < edges.size(); ++i) {
        if (used[i])
            continue;
        // Remove this edge from the start index too.
        auto range = byStart.equal_range(key(edges[i].from));
        for (auto it = range.first; it != range.second; ++it)
            if (it->second == i) {
                byStart.erase(it);
                break;
            }
        used[i] = true;
        const Point start = edges[i].from;
        path.moveTo(start.x, start.y);
        appendEdge(path, edges[i]);
        Point at = edges[i].to;
        // Edges that follow in file order are the common case; check the next one first.
        size_t hint = i + 1;
        // The chain is followed until it returns to its start. For a square stored in order, A→B,
        // B→C, C→D, D→A, every step is found through `hint` without a hash lookup.
        while (!(at == start)) {
            long next = -1;
            // The hint path must also erase the hint edge's index entry, just as takeFrom does.
            if (hint < edges.size() && !used[hint] && edges[hint].from == at) {
                next = long(hint);
                auto r = byStart.equal_range(key(at));
                for (auto it = r.first; it != r.second; ++it)
                    if (it->second == hint) {
                        byStart.erase(it);
                        break;
                    }
            } else {
                next = takeFrom(at);
            }
            // When no edge continues the chain, the contour stops where it is.
            if (next < 0)
                break;
            used[size_t(next)] = true;
            appendEdge(path, edges[size_t(next)]);
            at = edges[size_t(next)].to;
            hint = size_t(next) + 1;
        }
        // An open chain is closed with a straight line back to its start.
        path.closeSubpath();
    }
    return path;
}

// Connected edges that follow one another extend one subpath. A gap starts a new one.
struct StrokeBuilder {
    QPainterPath path;
    Point subpathStart;
    Point last;
    bool open = false;
    bool noClose = false;

    void finish()
    {
        // A subpath is closed only if it ends at its own start, its style allows closing, and it
        // holds more than a moveTo and one line.
        if (open && last == subpathStart && !noClose && path.elementCount() > 2)
            path.closeSubpath();
        open = false;
    }
    void add(const Edge& e)
    {
        // A new subpath starts when none is open or when this edge does not begin at the last end
        // point.
        if (!open || !(e.from == last)) {
            finish();
            path.moveTo(e.from.x, e.from.y);
            subpathStart = e.from;
            open = true;
        }
        appendEdge(path, e);
        last = e.to;
    }
};

class GroupBuilder {
public:
    GroupBuilder(uint32_t table, const swf::StyleTable& styles) : m_table(table), m_styles(styles) {}

    // Style indices are 1-based, and 0 means none. Indices past the table are ignored, and the
    // maps are keyed 0-based.
    void addEdge(const Edge& e, uint32_t fill0, uint32_t fill1, uint32_t line)
    {
        // fill1 is on the right of the edge as drawn, fill0 on its left: an edge bounding a
        // fill0 region is reversed so every contour runs with its fill on the same side.
        if (fill1 != 0 && fill1 <= m_styles.fills.size())
            m_fills[fill1 - 1].push_back(e);
        if (fill0 != 0 && fill0 <= m_styles.fills.size())
            m_fills[fill0 - 1].push_back(e.reversed());
        if (line != 0 && line <= m_styles.lines.size()) {
            auto& b = m_strokes[line - 1];
            // noClose is copied from the line style before each add, so finish() honours it.
            b.noClose = m_styles.lines[line - 1].noClose;
            b.add(e);
        }
    }
    // This ends every open stroke, so a pen move starts new subpaths even when it lands on the
    // point where a stroke stopped.
    void breakStrokes()
    {
        for (auto& [_, b] : m_strokes)
            b.finish();
    }
    // Fill contours are joined only here, after every edge of the group has been collected. Fills
    // come first, in style order, and strokes follow.
    ShapeGeometry::Group build()
    {
        ShapeGeometry::Group g;
        g.table = m_table;
        for (auto& [style, edges] : m_fills)
            g.fills.push_back({m_table, style, joinContours(edges)});
        for (auto& [style, b] : m_strokes) {
            b.finish();
            g.strokes.push_back({m_table, style, std::move(b.path)});
        }
        return g;
    }
    bool empty() const { return m_fills.empty() && m_strokes.empty(); }

private:
    uint32_t m_table;
    const swf::StyleTable& m_styles;
    std::map<uint32_t, std::vector<Edge>> m_fills;  // ordered by style index: painting order
    std::map<uint32_t, StrokeBuilder> m_strokes;
};

// A table index past the shape's tables falls back to this empty table. All fill and line indices
// are then out of range, so no edges are kept.
const swf::StyleTable& emptyTable()
{
    static const swf::StyleTable t;
    return t;
}

} // namespace

ShapeGeometry buildGeometry(const swf::Shape& shape)
{
    ShapeGeometry geo;
    uint32_t table = 0;
    auto tableAt = [&](uint32_t i) -> const swf::StyleTable& {
        return i < shape.styleTables.size() ? shape.styleTables[i] : emptyTable();
    };
    // The first group uses table 0.
    auto builder = std::make_unique<GroupBuilder>(table, tableAt(table));
    uint32_t fill0 = 0, fill1 = 0, line = 0;
    Point pen;

    auto flush = [&]() {
        if (!builder->empty())
            geo.groups.push_back(builder->build());
    };

    for (const swf::ShapeRecord& r : shape.records) {
        if (r.kind == swf::ShapeRecord::Kind::StyleChange) {
            // New styles close the current group. Fill and line indices are reset because they
            // referred to the old table.
            if (r.hasNewStyles) {
                flush();
                table = r.styleTable;
                builder = std::make_unique<GroupBuilder>(table, tableAt(table));
                fill0 = fill1 = line = 0;
            }
            if (r.hasFill0)
                fill0 = r.fill0;
            if (r.hasFill1)
                fill1 = r.fill1;
            if (r.hasLine)
                line = r.line;
            // A move sets the pen and ends all open strokes.
            if (r.hasMove) {
                pen = {r.x, r.y};
                builder->breakStrokes();
            }
            continue;
        }
        Edge e;
        e.from = pen;
        e.to = {r.x, r.y};
        e.curved = r.kind == swf::ShapeRecord::Kind::Curved;
        // A straight edge's control point is its end point.
        e.control = e.curved ? Point{r.cx, r.cy} : e.to;
        pen = e.to;
        // A straight edge of zero length is dropped, but a curved edge of zero length is kept.
        if (e.from == e.to && !e.curved)
            continue;
        builder->addEdge(e, fill0, fill1, line);
    }
    // The last group is flushed here.
    flush();

    QRectF bounds;
    for (auto& g : geo.groups) {
        for (auto& f : g.fills)
            f.path.setFillRule(shape.usesFillWindingRule ? Qt::WindingFill : Qt::OddEvenFill);
        for (const auto& f : g.fills)
            bounds = bounds.united(f.path.controlPointRect());
        for (const auto& s : g.strokes)
            bounds = bounds.united(s.path.controlPointRect());
    }
    geo.bounds = bounds;
    return geo;
}

} // namespace zv::render
