// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Helpers of the render tests: shapes built record by record (coordinates in pixels, stored
// as twips) and drawing them into a QImage.

#include "render/qt_backend.h"
#include "swf/shape.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <functional>

namespace zv::test {

/// Builds a swf::Shape from pen moves and edges given in pixels.
class ShapeMaker {
public:
    ShapeMaker() { shape.styleTables.emplace_back(); }
    /// Adds a solid fill style; returns its 1-based index.
    uint32_t solid(swf::Rgba c)
    {
        swf::FillStyle f;
        f.color = c;
        table().fills.push_back(f);
        return uint32_t(table().fills.size());
    }
    /// Adds any fill style; returns its 1-based index.
    uint32_t fill(const swf::FillStyle& f)
    {
        table().fills.push_back(f);
        return uint32_t(table().fills.size());
    }
    /// Adds a line style (width in twips); returns its 1-based index.
    uint32_t line(uint16_t widthTwips, swf::Rgba c)
    {
        swf::LineStyle l;
        l.width = widthTwips;
        l.color = c;
        table().lines.push_back(l);
        return uint32_t(table().lines.size());
    }
    /// Starts a new style table (a new-styles record); later styles go into it.
    ShapeMaker& newStyles()
    {
        shape.styleTables.emplace_back();
        swf::ShapeRecord r;
        r.kind = swf::ShapeRecord::Kind::StyleChange;
        r.hasNewStyles = true;
        r.styleTable = uint32_t(shape.styleTables.size() - 1);
        shape.records.push_back(r);
        return *this;
    }
    /// Style change with a move to (x, y) px and the three style indices (0 = none).
    ShapeMaker& move(double x, double y, uint32_t fill0, uint32_t fill1, uint32_t line = 0)
    {
        swf::ShapeRecord r;
        r.kind = swf::ShapeRecord::Kind::StyleChange;
        r.hasMove = r.hasFill0 = r.hasFill1 = r.hasLine = true;
        r.fill0 = fill0;
        r.fill1 = fill1;
        r.line = line;
        r.x = tw(x);
        r.y = tw(y);
        shape.records.push_back(r);
        return *this;
    }
    ShapeMaker& to(double x, double y)
    {
        swf::ShapeRecord r;
        r.kind = swf::ShapeRecord::Kind::Straight;
        r.x = tw(x);
        r.y = tw(y);
        shape.records.push_back(r);
        return *this;
    }
    ShapeMaker& curve(double cx, double cy, double x, double y)
    {
        swf::ShapeRecord r;
        r.kind = swf::ShapeRecord::Kind::Curved;
        r.cx = tw(cx);
        r.cy = tw(cy);
        r.x = tw(x);
        r.y = tw(y);
        shape.records.push_back(r);
        return *this;
    }
    /// Clockwise (on screen) rectangle from the current pen position's style.
    ShapeMaker& rect(double x, double y, double w, double h, uint32_t fill0, uint32_t fill1, uint32_t line = 0)
    {
        return move(x, y, fill0, fill1, line).to(x + w, y).to(x + w, y + h).to(x, y + h).to(x, y);
    }
    swf::Shape shape;

private:
    static int32_t tw(double px) { return int32_t(px * 20); }
    swf::StyleTable& table() { return shape.styleTables.back(); }
};

/// A white (or transparent) image with `draw` run on a QtRenderer over it.
inline QImage renderImage(int w, int h, render::Quality quality, const std::function<void(render::QtRenderer&)>& draw,
                          QColor background = Qt::white)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(background);
    QPainter p(&img);
    {
        render::QtRenderer r(p, QTransform(), quality);
        draw(r);
    }
    p.end();
    return img;
}

/// Draws one shape at identity.
inline QImage renderShape(const swf::Shape& s, int w, int h, render::Quality quality = render::Quality::Low,
                          QColor background = Qt::white)
{
    return renderImage(w, h, quality, [&](render::QtRenderer& r) { r.drawDynamicShape(s, nullptr, {}); }, background);
}

/// True when two colours differ by at most `tol` on every channel.
inline bool near(QRgb a, QRgb b, int tol)
{
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
           std::abs(qBlue(a) - qBlue(b)) <= tol && std::abs(qAlpha(a) - qAlpha(b)) <= tol;
}

} // namespace zv::test
