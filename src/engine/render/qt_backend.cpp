// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render/qt_backend.h"
#include "render/aliased_fill.h"
#include "render/bitmap_data.h"

#include "render/filters.h"
#include "render/qt_styles.h"
#include "render/render_private.h"
#include "stub.h"

#include <QPaintDevice>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <list>

namespace zv::render {

namespace {

// Widest border of stretched edge pixels a clipped bitmap fill gets.
constexpr int MAX_CLAMP_PAD = 512;
// Without a device size, exact low-quality fills stop this far from the origin.
constexpr int MAX_PIXEL_REACH = 16384;

Qt::PenCapStyle capOf(swf::CapStyle c)
{
    switch (c) {
    case swf::CapStyle::None: return Qt::FlatCap;
    case swf::CapStyle::Square: return Qt::SquareCap;
    default: return Qt::RoundCap;
    }
}

Qt::PenJoinStyle joinOf(swf::JoinStyle j)
{
    switch (j) {
    case swf::JoinStyle::Bevel: return Qt::BevelJoin;
    case swf::JoinStyle::Miter: return Qt::MiterJoin;
    default: return Qt::RoundJoin;
    }
}

// True when a device coordinate lies on the centre line of a pixel row or column (the
// stroke outline carries the -0.002 px bias of every aliased drawing).
bool onPixelCentre(double v)
{
    const double f = v + 0.002 - std::floor(v + 0.002);
    return std::abs(f - 0.5) < 1e-4;
}

double transformScale(const QTransform& x) { return std::sqrt(std::abs(x.m11() * x.m22() - x.m12() * x.m21())); }

} // namespace

QtRenderer::QtRenderer(QPainter& painter, const QTransform& stageToDevice, Quality quality, bool samplePass)
    : m_root(painter), m_stageToDevice(stageToDevice), m_quality(quality),
      m_antialias(quality != Quality::Low && !samplePass)
{
    m_stageScale = transformScale(stageToDevice);
    // Without anti-aliasing Flash fills a pixel whose centre lies exactly on a left or top
    // edge, and not one on a right or bottom edge; Qt's rasterizer decides these cases the
    // other way round. A nudge far below a twip moves every such boundary case to Flash's side.
    m_pixelBias = QTransform::fromTranslate(-0.002, -0.002);
    if (QPaintDevice* d = painter.device())
        m_deviceSize = QSize(d->width(), d->height());
    m_root.save();
    setupPainter(m_root);
}

QtRenderer::~QtRenderer()
{
    // Unbalanced pushes (a broken display tree) still reach the screen.
    m_overflow.clear();
    while (!m_stack.empty()) {
        if (m_stack.back().kind == SurfaceKind::Layer)
            popLayer();
        else if (m_stack.back().kind == SurfaceKind::MaskContent)
            popMask();
        else
            activateMask();
    }
    m_root.restore();
}

void QtRenderer::setupPainter(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing, m_antialias);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setPen(Qt::NoPen);
}

QPainter& QtRenderer::target() { return m_stack.empty() ? m_root : *m_stack.back().painter; }

QTransform QtRenderer::deviceTransform(const swf::Matrix& m) const
{
    const QTransform xf = toQt(m) * QTransform::fromScale(0.05, 0.05) * m_stageToDevice;
    return m_antialias ? xf : xf * m_pixelBias * m_sampleShift;
}

void QtRenderer::paintShape(CachedShape& cached, const engine::MovieLibrary* library, const RenderTransform& t,
                            const swf::Rgba* glyphColor)
{
    if (m_hiddenDraws > 0)
        return;
    const ShapeGeometry& geo = cached.paths();
    if (geo.groups.empty())
        return;
    const QTransform xf = deviceTransform(t.matrix);
    const double scale = transformScale(xf);
    if (!(scale > 1e-9) || !std::isfinite(scale))
        return;
    // Skip shapes entirely off the surface (strokes can reach past the edges' bounds).
    const QRectF devBounds = xf.mapRect(geo.bounds);
    if (m_deviceSize.isValid()) {
        const QRectF dev = devBounds.adjusted(-64, -64, 64, 64);
        if (!dev.intersects(QRectF(QPointF(0, 0), QSizeF(m_deviceSize))))
            return;
    }
    double strokeReach = 0;
    const double sx = std::hypot(xf.m11(), xf.m12()), sy = std::hypot(xf.m21(), xf.m22());
    const bool anisotropic = std::abs(sx - sy) > 0.01 * std::max(sx, sy) ||
                             std::abs(xf.m11() * xf.m21() + xf.m12() * xf.m22()) > 1e-6 * sx * sy;
    QPainter& p = target();
    p.setTransform(xf);
    const bool mask = drawingMask();
    const swf::Shape& shape = cached.shape;

    // In a multisample pass colours are still taken at the pixel centre: gradient and
    // bitmap brushes undo the pass's shift.
    const bool shifted = !m_sampleShift.isIdentity();
    const QTransform unshift = shifted ? xf * m_sampleShift.inverted() * xf.inverted() : QTransform();
    auto unshifted = [&](QBrush b) {
        if (shifted)
            b.setTransform(b.transform() * unshift);
        return b;
    };
    // Gradients are drawn as images of the device pixels they may cover, every pixel coloured
    // from Flash's ramp on the unshifted, unbiased device grid (see gradientImage). The
    // anti-aliased qualities leave linear-RGB gradients to Qt.
    const QTransform sampleXf = m_antialias ? xf : xf * m_sampleShift.inverted() * m_pixelBias.inverted();
    const bool antialiasedQuality = m_quality != Quality::Low;
    QRect surface(QPoint(0, 0), m_deviceSize.isValid() ? m_deviceSize : QSize(4096, 4096));
    if (const QPaintDevice* d = p.device())
        surface = QRect(0, 0, d->width(), d->height());
    // `area` is in shape twips; `margin` widens it in device pixels.
    auto brushFor = [&](const swf::FillStyle& fs, const QRectF& area, double margin = 0) -> QBrush {
        if (mask)
            return QBrush(Qt::black);
        if (glyphColor)
            return QBrush(transformedColor(*glyphColor, t.color));
        if (fs.type == swf::FillType::Solid)
            return QBrush(transformedColor(fs.color, t.color));
        if (fs.isGradient() && antialiasedQuality && fs.gradient.interpolation == swf::InterpolationMode::LinearRgb)
            return unshifted(smoothGradientBrush(fs, t.color));
        if (fs.isGradient()) {
            const int m = int(std::ceil(std::min(margin, 1e5))) + 2;
            const QRect dev = xf.mapRect(area).toAlignedRect().adjusted(-m, -m, m, m) & surface;
            return gradientBrush(fs, t.color, sampleXf, xf, dev, antialiasedQuality);
        }
        if (fs.isBitmap()) {
            const Bitmap* bmp = nullptr;
            if (fs.bitmapData) {
                if (!fs.bitmapData->disposed())
                    bmp = &fs.bitmapData->bitmap();
            } else if (const engine::Character* c = library ? library->character(fs.bitmapId) : nullptr) {
                bmp = bitmapOf(*c, *library);
            }
            if (!bmp)
                return QBrush(Qt::NoBrush);
            const QTransform toTwips = toQt(fs.bitmapMatrix);
            if (fs.bitmapRepeats()) {
                QBrush b(transformedImage(wrapBitmap(*bmp), bmp->serial, t.color));
                b.setTransform(toTwips);
                return unshifted(b);
            }
            // Clipped fills stretch the bitmap's edge pixels past its sides; the texture is
            // padded with them as far as the filled area reaches (and one pixel for smoothing).
            bool invertible = false;
            const QRectF inBitmap = toTwips.inverted(&invertible).mapRect(area);
            int pad = 1;
            if (invertible) {
                const double reach = std::max({-inBitmap.left(), -inBitmap.top(), inBitmap.right() - bmp->width,
                                               inBitmap.bottom() - bmp->height, 0.0});
                pad = int(std::min(std::ceil(reach), double(MAX_CLAMP_PAD))) + 1;
            }
            QBrush b(clampedImage(wrapBitmap(*bmp), bmp->serial, t.color, pad));
            b.setTransform(QTransform::fromTranslate(-pad, -pad) * toTwips);
            return unshifted(b);
        }
        return QBrush(Qt::NoBrush);
    };

    // At low quality the pixels a fill covers are worked out here, from the edges without
    // the nudge Qt's rasterizer needs: Flash flattens curves and settles centres lying exactly
    // on an edge its own way, and Qt rounds outlines to 1/64 px.
    const bool exactPixels = m_quality == Quality::Low && !m_antialias && !shifted;
    const QTransform exactXf = toQt(t.matrix) * QTransform::fromScale(0.05, 0.05) * m_stageToDevice;
    const QRect pixelClip = m_deviceSize.isValid()
                                ? QRect(QPoint(0, 0), m_deviceSize)
                                : devBounds.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(
                                      QRect(-MAX_PIXEL_REACH, -MAX_PIXEL_REACH, 2 * MAX_PIXEL_REACH, 2 * MAX_PIXEL_REACH));
    // Paints the whole pixels a device-space outline covers; the brush is in shape twips.
    auto fillCovered = [&](const std::vector<QPolygonF>& outline, Qt::FillRule rule, QBrush brush) {
        const QPainterPath covered = coveredPixels(outline, rule, pixelClip);
        if (brush.style() != Qt::SolidPattern)
            brush.setTransform(brush.transform() * xf);
        p.setTransform(QTransform());
        p.fillPath(covered, brush);
        p.setTransform(xf);
    };
    for (const auto& group : geo.groups) {
        if (group.table >= shape.styleTables.size())
            continue;
        const swf::StyleTable& table = shape.styleTables[group.table];
        for (const auto& fp : group.fills) {
            if (fp.style >= table.fills.size())
                continue;
            const swf::FillStyle& fs = table.fills[fp.style];
            QBrush brush = brushFor(fs, fp.path.controlPointRect());
            if (brush.style() == Qt::NoBrush)
                continue;
            const bool smooth = fs.isBitmap() && fs.bitmapSmoothed() && m_quality >= Quality::High;
            p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            if (exactPixels && glyphColor) {
                // Flash cuts a glyph's curves into lines once, as if the glyph were drawn at the
                // size its outline is defined in (one unit a twip), and scales those lines to the
                // text's size: small text keeps curves much finer than a shape's.
                std::vector<QPolygonF> outline = flattenAliased(QTransform::fromScale(0.05, 0.05).map(fp.path));
                const QTransform toDevice = QTransform::fromScale(20, 20) * exactXf;
                for (QPolygonF& poly : outline)
                    poly = toDevice.map(poly);
                fillCovered(outline, fp.path.fillRule(), brush);
            } else if (exactPixels)
                fillCovered(flattenAliased(exactXf.map(fp.path)), fp.path.fillRule(), brush);
            else
                p.fillPath(fp.path, brush);
        }
        // A mask is the area of its shapes' fills; their outlines add nothing to it.
        if (mask)
            continue;
        for (const auto& sp : group.strokes) {
            if (sp.style >= table.lines.size())
                continue;
            const swf::LineStyle& ls = table.lines[sp.style];
            // Non-scaling strokes keep their width against the object's scale in the
            // direction(s) their flags name.
            double devWidth = ls.width * scale;
            if (ls.noHScale && ls.noVScale)
                devWidth = ls.width / 20.0 * m_stageScale;
            else if (ls.noHScale)
                devWidth = ls.width * std::hypot(xf.m21(), xf.m22());
            else if (ls.noVScale)
                devWidth = ls.width * std::hypot(xf.m11(), xf.m12());
            // Flash draws hairlines and thin strokes one device pixel wide.
            devWidth = std::max(devWidth, 1.0);
            const double miter = ls.join == swf::JoinStyle::Miter ? std::max(1.0, ls.miterLimit) : 1.0;
            const QRectF reach = sp.path.controlPointRect().adjusted(-ls.width, -ls.width, ls.width, ls.width);
            QBrush brush = ls.hasFill && !glyphColor ? brushFor(ls.fill, reach, devWidth * miter)
                                                : brushFor(swf::FillStyle{swf::FillType::Solid, ls.color, {}, 0, {}}, reach);
            if (brush.style() == Qt::NoBrush)
                continue;
            if (exactPixels) {
                // Without anti-aliasing Flash covers the pixels whose centres lie inside the
                // stroke's outline, by the same rule as fills; the outline's overlapping parts
                // are filled once.
                AliasedPen pen;
                pen.width = devWidth;
                pen.startCap = capOf(ls.startCap);
                pen.endCap = capOf(ls.endCap);
                pen.join = joinOf(ls.join);
                pen.miterLimit = ls.miterLimit;
                fillCovered(strokeAliased(exactXf.map(sp.path), pen), Qt::WindingFill, brush);
            } else if (!m_antialias) {
                // Without anti-aliasing Flash covers the pixels whose centres lie inside the
                // stroke's outline or exactly on its top or left side, not those on its bottom
                // or right side (a 3 px line along y = 76 fills rows 74 to 76). Qt rounds the
                // outline to 1/64 px and covers the other sides, so the corners of straight
                // edges that sit exactly on a pixel centre's row or column move up or left by
                // one such step.
                QPainterPathStroker stroker;
                stroker.setWidth(devWidth);
                stroker.setCapStyle(capOf(ls.startCap));
                stroker.setJoinStyle(joinOf(ls.join));
                if (ls.join == swf::JoinStyle::Miter)
                    stroker.setMiterLimit(std::max(1.0, ls.miterLimit));
                QPainterPath outline = stroker.createStroke(xf.map(sp.path));
                for (int i = 0; i < outline.elementCount(); ++i) {
                    const QPainterPath::Element e = outline.elementAt(i);
                    if (e.isCurveTo() || e.type == QPainterPath::CurveToDataElement)
                        continue;
                    outline.setElementPositionAt(i, onPixelCentre(e.x) ? e.x - 1.0 / 64 : e.x,
                                                 onPixelCentre(e.y) ? e.y - 1.0 / 64 : e.y);
                }
                if (brush.style() != Qt::SolidPattern)
                    brush.setTransform(brush.transform() * xf);
                p.setTransform(QTransform());
                p.fillPath(outline, brush);
                p.setTransform(xf);
            } else if (anisotropic) {
                // A stretched or skewed object keeps an even stroke width: stroke the path
                // in device space, with the brush carried along.
                if (brush.style() != Qt::SolidPattern)
                    brush.setTransform(brush.transform() * xf);
                QPen pen(brush, devWidth, Qt::SolidLine, capOf(ls.startCap), joinOf(ls.join));
                if (ls.join == swf::JoinStyle::Miter)
                    pen.setMiterLimit(std::max(1.0, ls.miterLimit));
                p.setTransform(QTransform());
                p.strokePath(xf.map(sp.path), pen);
                p.setTransform(xf);
            } else {
                QPen pen(brush, devWidth / scale, Qt::SolidLine, capOf(ls.startCap), joinOf(ls.join));
                if (ls.join == swf::JoinStyle::Miter)
                    pen.setMiterLimit(std::max(1.0, ls.miterLimit));
                p.strokePath(sp.path, pen);
            }
            strokeReach = std::max(strokeReach, devWidth * miter);
        }
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    markDirty(devBounds.adjusted(-strokeReach - 1, -strokeReach - 1, strokeReach + 1, strokeReach + 1));
}

void QtRenderer::drawShape(const engine::Character& c, const engine::MovieLibrary& library, const RenderTransform& t)
{
    if (CachedShape* s = cachedShape(c))
        paintShape(*s, &library, t);
}

void QtRenderer::drawMorphShape(const engine::Character& c, uint16_t ratio, const engine::MovieLibrary& library,
                                const RenderTransform& t)
{
    if (CachedShape* s = cachedMorph(c, ratio))
        paintShape(*s, &library, t);
}

void QtRenderer::drawDynamicShape(const swf::Shape& shape, const engine::MovieLibrary* library, const RenderTransform& t)
{
    // Drawing-API shapes keep their paths while their serial stays the same; a shape
    // without a serial is built for this one draw.
    if (shape.serial == 0) {
        CachedShape tmp;
        tmp.shape = shape;
        paintShape(tmp, library, t);
        return;
    }
    constexpr size_t DYNAMIC_CACHE_SIZE = 64;
    thread_local std::list<std::unique_ptr<CachedShape>> s_dynamic;
    auto it = std::find_if(s_dynamic.begin(), s_dynamic.end(),
                           [&](const auto& c) { return c->shape.serial == shape.serial; });
    if (it == s_dynamic.end()) {
        auto entry = std::make_unique<CachedShape>();
        entry->shape = shape;
        s_dynamic.push_front(std::move(entry));
        if (s_dynamic.size() > DYNAMIC_CACHE_SIZE)
            s_dynamic.pop_back();
    } else if (it != s_dynamic.begin()) {
        s_dynamic.splice(s_dynamic.begin(), s_dynamic, it);
    }
    paintShape(*s_dynamic.front(), library, t);
}

void QtRenderer::drawImage(const QImage& image, const RenderTransform& t, bool smoothing)
{
    if (image.isNull() || m_hiddenDraws > 0)
        return;
    QPainter& p = target();
    // Bitmaps are sampled at pixel centres in every multisample pass.
    const QTransform xf = QTransform::fromScale(20, 20) * deviceTransform(t.matrix) * m_sampleShift.inverted();
    p.setTransform(xf);
    markDirty(xf.mapRect(QRectF(0, 0, image.width(), image.height())));
    if (drawingMask()) {
        p.fillRect(QRectF(0, 0, image.width(), image.height()), Qt::black);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, smoothing && m_quality >= Quality::High);
    p.drawImage(QPointF(0, 0), image);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void QtRenderer::drawBitmapCharacter(const engine::Character& c, const engine::MovieLibrary& library,
                                     const RenderTransform& t, bool smoothing)
{
    if (const Bitmap* b = bitmapOf(c, library))
        drawBitmap(*b, t, smoothing);
}

void QtRenderer::drawBitmap(const Bitmap& bitmap, const RenderTransform& t, bool smoothing)
{
    const QImage img = wrapBitmap(bitmap);
    if (isAlphaOnly(t.color) && t.color.aMult < 1) {
        QPainter& p = target();
        p.setOpacity(t.color.aMult);
        drawImage(img, t, smoothing);
        p.setOpacity(1);
        return;
    }
    drawImage(transformedImage(img, bitmap.serial, t.color), t, smoothing);
}

void QtRenderer::drawText(const engine::TextCharacter& text, const engine::MovieLibrary& library,
                          const RenderTransform& t)
{
    const swf::TextDefinition& def = text.definition;
    for (const swf::TextRecord& rec : def.records) {
        const engine::FontCharacter* font = library.font(rec.fontId);
        if (!font)
            continue;
        const double scale = rec.height / font->definition.emSquare();
        double x = rec.x;
        for (const swf::GlyphEntry& g : rec.glyphs) {
            if (CachedShape* glyph = cachedGlyph(*font, g.index)) {
                RenderTransform gt{t.matrix * def.matrix * swf::Matrix{scale, 0, 0, scale, x, rec.y}, t.color};
                paintShape(*glyph, nullptr, gt, &rec.color);
            }
            x += g.advance;
        }
    }
}

void QtRenderer::drawRect(const swf::Rect& rect, swf::Rgba color, const RenderTransform& t)
{
    if (m_hiddenDraws > 0)
        return;
    QPainter& p = target();
    p.setTransform(deviceTransform(t.matrix));
    const QColor c = drawingMask() ? QColor(Qt::black) : transformedColor(color, t.color);
    const QRectF r(rect.xMin, rect.yMin, rect.width(), rect.height());
    p.fillRect(r, c);
    markDirty(p.transform().mapRect(r));
}

} // namespace zv::render
