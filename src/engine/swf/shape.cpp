// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "shape.h"

#include "reader.h"

#include <algorithm>
#include <atomic>

namespace zv::swf {

namespace {

std::atomic<uint64_t> s_nextSerial{1};

// Hostile files can claim huge style arrays; a count past what the bytes can hold stops early.
constexpr size_t MAX_RECORDS = size_t(1) << 20;

bool fail(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return false;
}

struct ShapeContext {
    int version = 1;     // DefineShape version (1..4)
    bool morph = false;  // morph styles carry start and end values
};

Rgba readColor(Reader& r, const ShapeContext& ctx)
{
    return (ctx.version >= 3 || ctx.morph) ? readRgba(r) : readRgb(r);
}

void readGradientHeader(Reader& r, Gradient& g, uint8_t& count)
{
    const uint8_t flags = r.u8();
    const uint8_t spread = flags >> 6;
    g.spread = spread == 1 ? SpreadMode::Reflect : spread == 2 ? SpreadMode::Repeat : SpreadMode::Pad;
    g.interpolation = ((flags >> 4) & 3) == 1 ? InterpolationMode::LinearRgb : InterpolationMode::Rgb;
    count = flags & 0x0f;
}

FillStyle readFillStyle(Reader& r, const ShapeContext& ctx)
{
    FillStyle f;
    const uint8_t type = r.u8();
    switch (type) {
    case 0x00:
        f.type = FillType::Solid;
        f.color = readColor(r, ctx);
        break;
    case 0x10:
    case 0x12:
    case 0x13: {
        f.type = static_cast<FillType>(type);
        f.gradient.matrix = readMatrix(r);
        uint8_t count = 0;
        readGradientHeader(r, f.gradient, count);
        for (int i = 0; i < count && r.ok(); ++i) {
            GradientStop s;
            s.ratio = r.u8();
            s.color = readColor(r, ctx);
            f.gradient.stops.push_back(s);
        }
        if (type == 0x13)
            f.gradient.focalPoint = r.fixed8();
        break;
    }
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
        f.type = static_cast<FillType>(type);
        f.bitmapId = r.u16();
        f.bitmapMatrix = readMatrix(r);
        break;
    default:
        // An unknown fill type leaves the rest of the record unreadable.
        r.seek(r.size() + 1);
        break;
    }
    return f;
}

// MORPHFILLSTYLE: start and end values interleaved.
void readMorphFillStyle(Reader& r, FillStyle& start, FillStyle& end)
{
    const uint8_t type = r.u8();
    switch (type) {
    case 0x00:
        start.type = end.type = FillType::Solid;
        start.color = readRgba(r);
        end.color = readRgba(r);
        break;
    case 0x10:
    case 0x12:
    case 0x13: {
        start.type = end.type = static_cast<FillType>(type);
        start.gradient.matrix = readMatrix(r);
        end.gradient.matrix = readMatrix(r);
        uint8_t count = 0;
        readGradientHeader(r, start.gradient, count);
        end.gradient.spread = start.gradient.spread;
        end.gradient.interpolation = start.gradient.interpolation;
        for (int i = 0; i < count && r.ok(); ++i) {
            GradientStop s, e;
            s.ratio = r.u8();
            s.color = readRgba(r);
            e.ratio = r.u8();
            e.color = readRgba(r);
            start.gradient.stops.push_back(s);
            end.gradient.stops.push_back(e);
        }
        if (type == 0x13) {
            start.gradient.focalPoint = r.fixed8();
            end.gradient.focalPoint = r.fixed8();
        }
        break;
    }
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
        start.type = end.type = static_cast<FillType>(type);
        start.bitmapId = end.bitmapId = r.u16();
        start.bitmapMatrix = readMatrix(r);
        end.bitmapMatrix = readMatrix(r);
        break;
    default:
        r.seek(r.size() + 1);
        break;
    }
}

size_t readCount(Reader& r, bool extended)
{
    size_t n = r.u8();
    if (n == 0xff && extended)
        n = r.u16();
    return n;
}

void readLineFlags(Reader& r, LineStyle& l)
{
    const uint8_t hi = r.u8();
    const uint8_t lo = r.u8();
    l.startCap = static_cast<CapStyle>(std::min(hi >> 6, 2));
    l.join = static_cast<JoinStyle>(std::min((hi >> 4) & 3, 2));
    l.hasFill = (hi & 0x08) != 0;
    l.noHScale = (hi & 0x04) != 0;
    l.noVScale = (hi & 0x02) != 0;
    l.pixelHinting = (hi & 0x01) != 0;
    l.noClose = (lo & 0x04) != 0;
    l.endCap = static_cast<CapStyle>(std::min(lo & 3, 2));
}

StyleTable readStyles(Reader& r, const ShapeContext& ctx)
{
    StyleTable t;
    size_t fills = readCount(r, ctx.version >= 2);
    for (size_t i = 0; i < fills && r.ok(); ++i)
        t.fills.push_back(readFillStyle(r, ctx));
    size_t lines = readCount(r, ctx.version >= 2);
    for (size_t i = 0; i < lines && r.ok(); ++i) {
        LineStyle l;
        l.width = r.u16();
        if (ctx.version >= 4) {
            readLineFlags(r, l);
            if (l.join == JoinStyle::Miter)
                l.miterLimit = r.fixed8();
            if (l.hasFill) {
                l.fill = readFillStyle(r, ctx);
                l.color = l.fill.color;
            } else {
                l.color = readRgba(r);
            }
        } else {
            l.color = readColor(r, ctx);
        }
        t.lines.push_back(l);
    }
    return t;
}

// Reads SHAPERECORDs up to the end record. `tables` receives new style tables when
// `ctx` allows them (null for glyphs and morph end shapes, whose new-style bits are ignored).
void readRecords(Reader& r, const ShapeContext& ctx, std::vector<ShapeRecord>& out,
                 std::vector<StyleTable>* tables)
{
    int fillBits = int(r.ubits(4));
    int lineBits = int(r.ubits(4));
    int32_t x = 0, y = 0;
    while (r.ok() && out.size() < MAX_RECORDS) {
        ShapeRecord rec;
        if (r.bit()) {
            const bool straight = r.bit();
            const int n = int(r.ubits(4)) + 2;
            if (straight) {
                int32_t dx = 0, dy = 0;
                if (r.bit()) {
                    dx = r.sbits(n);
                    dy = r.sbits(n);
                } else if (r.bit()) {
                    dy = r.sbits(n);
                } else {
                    dx = r.sbits(n);
                }
                rec.kind = ShapeRecord::Kind::Straight;
                x += dx;
                y += dy;
            } else {
                const int32_t cdx = r.sbits(n), cdy = r.sbits(n);
                const int32_t adx = r.sbits(n), ady = r.sbits(n);
                rec.kind = ShapeRecord::Kind::Curved;
                rec.cx = x + cdx;
                rec.cy = y + cdy;
                x = rec.cx + adx;
                y = rec.cy + ady;
            }
            rec.x = x;
            rec.y = y;
            if (!r.ok())
                break;
            out.push_back(rec);
            continue;
        }
        const uint32_t flags = r.ubits(5);
        if (flags == 0)
            break;
        rec.kind = ShapeRecord::Kind::StyleChange;
        rec.hasNewStyles = (flags & 0x10) != 0;
        rec.hasLine = (flags & 0x08) != 0;
        rec.hasFill1 = (flags & 0x04) != 0;
        rec.hasFill0 = (flags & 0x02) != 0;
        rec.hasMove = (flags & 0x01) != 0;
        if (rec.hasMove) {
            const int n = int(r.ubits(5));
            x = r.sbits(n);
            y = r.sbits(n);
        }
        rec.x = x;
        rec.y = y;
        if (rec.hasFill0)
            rec.fill0 = r.ubits(fillBits);
        if (rec.hasFill1)
            rec.fill1 = r.ubits(fillBits);
        if (rec.hasLine)
            rec.line = r.ubits(lineBits);
        if (rec.hasNewStyles) {
            if (tables && ctx.version >= 2) {
                tables->push_back(readStyles(r, ctx));
                rec.styleTable = uint32_t(tables->size() - 1);
                fillBits = int(r.ubits(4));
                lineBits = int(r.ubits(4));
            } else {
                rec.hasNewStyles = false;
            }
        }
        if (!r.ok())
            break;
        out.push_back(rec);
    }
}

} // namespace

uint64_t nextShapeSerial() { return s_nextSerial.fetch_add(1); }

std::optional<Shape> parseDefineShape(std::span<const uint8_t> body, int version, std::string* error)
{
    Reader r(body);
    ShapeContext ctx{std::clamp(version, 1, 4), false};
    Shape s;
    s.version = uint8_t(ctx.version);
    s.id = r.u16();
    s.bounds = readRect(r);
    if (ctx.version >= 4) {
        s.edgeBounds = readRect(r);
        const uint8_t flags = r.u8();
        s.usesFillWindingRule = (flags & 0x04) != 0;
        s.usesNonScalingStrokes = (flags & 0x02) != 0;
        s.usesScalingStrokes = (flags & 0x01) != 0;
    } else {
        s.edgeBounds = s.bounds;
    }
    if (!r.ok()) {
        fail(error, "shape header truncated");
        return std::nullopt;
    }
    s.styleTables.push_back(readStyles(r, ctx));
    if (!r.ok()) {
        fail(error, "shape styles truncated");
        return std::nullopt;
    }
    r.alignBits();
    readRecords(r, ctx, s.records, &s.styleTables);
    s.serial = nextShapeSerial();
    return s;
}

std::optional<MorphShape> parseDefineMorphShape(std::span<const uint8_t> body, int version, std::string* error)
{
    Reader r(body);
    MorphShape m;
    m.version = uint8_t(version >= 2 ? 2 : 1);
    m.id = r.u16();
    m.startBounds = readRect(r);
    m.endBounds = readRect(r);
    if (m.version == 2) {
        m.startEdgeBounds = readRect(r);
        m.endEdgeBounds = readRect(r);
        const uint8_t flags = r.u8();
        m.usesNonScalingStrokes = (flags & 0x02) != 0;
        m.usesScalingStrokes = (flags & 0x01) != 0;
    } else {
        m.startEdgeBounds = m.startBounds;
        m.endEdgeBounds = m.endBounds;
    }
    const uint32_t endOffset = r.u32();
    const size_t endEdgesAt = r.pos() + endOffset;
    if (!r.ok()) {
        fail(error, "morph shape header truncated");
        return std::nullopt;
    }
    const size_t fills = readCount(r, true);
    for (size_t i = 0; i < fills && r.ok(); ++i) {
        FillStyle a, b;
        readMorphFillStyle(r, a, b);
        m.startFills.push_back(a);
        m.endFills.push_back(b);
    }
    const size_t lines = readCount(r, true);
    for (size_t i = 0; i < lines && r.ok(); ++i) {
        LineStyle a, b;
        a.width = r.u16();
        b.width = r.u16();
        if (m.version == 2) {
            readLineFlags(r, a);
            if (a.join == JoinStyle::Miter)
                a.miterLimit = r.fixed8();
            if (a.hasFill) {
                readMorphFillStyle(r, a.fill, b.fill);
                a.color = a.fill.color;
                b.color = b.fill.color;
            } else {
                a.color = readRgba(r);
                b.color = readRgba(r);
            }
            const uint16_t w = b.width;
            const Rgba c = b.color;
            const FillStyle f = b.fill;
            b = a;
            b.width = w;
            b.color = c;
            b.fill = f;
        } else {
            a.color = readRgba(r);
            b.color = readRgba(r);
        }
        m.startLines.push_back(a);
        m.endLines.push_back(b);
    }
    if (!r.ok()) {
        fail(error, "morph shape styles truncated");
        return std::nullopt;
    }
    ShapeContext ctx{3, true};
    readRecords(r, ctx, m.startRecords, nullptr);
    if (endOffset != 0 && endEdgesAt <= body.size()) {
        Reader e(body.subspan(endEdgesAt));
        readRecords(e, ctx, m.endRecords, nullptr);
    } else {
        readRecords(r, ctx, m.endRecords, nullptr);
    }
    m.serial = nextShapeSerial();
    return m;
}

Shape readGlyphShape(Reader& r)
{
    Shape s;
    StyleTable t;
    t.fills.push_back(FillStyle{});
    s.styleTables.push_back(std::move(t));
    r.alignBits();
    readRecords(r, ShapeContext{1, false}, s.records, nullptr);
    r.alignBits();
    s.serial = nextShapeSerial();
    return s;
}

} // namespace zv::swf
