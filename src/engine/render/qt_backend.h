// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "render/renderer.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <memory>
#include <vector>

namespace zv::render {

struct CachedShape;

/// The QPainter backend: draws into any QPainter (a QImage for the runner, a widget's
/// backing store in the player). Masks and layers use offscreen images of the device's size.
class QtRenderer final : public Renderer {
public:
    /// `stageToDevice` maps stage pixels (twips / 20) to the painter's device pixels. A
    /// `samplePass` draws without anti-aliasing (one sample of a multisampled frame) but
    /// otherwise at `quality`.
    QtRenderer(QPainter& painter, const QTransform& stageToDevice, Quality quality, bool samplePass = false);
    ~QtRenderer() override;

    void drawShape(const engine::Character& shape, const engine::MovieLibrary& library,
                   const RenderTransform& t) override;
    void drawMorphShape(const engine::Character& morph, uint16_t ratio, const engine::MovieLibrary& library,
                        const RenderTransform& t) override;
    void drawDynamicShape(const swf::Shape& shape, const engine::MovieLibrary* library,
                          const RenderTransform& t) override;
    void drawBitmapCharacter(const engine::Character& bitmap, const engine::MovieLibrary& library,
                             const RenderTransform& t, bool smoothing) override;
    void drawBitmap(const Bitmap& bitmap, const RenderTransform& t, bool smoothing) override;
    void drawText(const engine::TextCharacter& text, const engine::MovieLibrary& library,
                  const RenderTransform& t) override;
    void drawEditText(const EditTextDraw& text, const RenderTransform& t) override;
    void drawRect(const swf::Rect& rect, swf::Rgba color, const RenderTransform& t) override;

    void pushMask() override;
    void activateMask() override;
    void popMask() override;
    void pushLayer(BlendMode mode, std::span<const swf::Filter> filters) override;
    void popLayer() override;

    /// Paints cached shape paths. With `glyphColor` the shape is a font's glyph: that colour
    /// replaces every fill, and without anti-aliasing its curves are cut into lines as at the
    /// font's own size.
    void paintShape(CachedShape& shape, const engine::MovieLibrary* library, const RenderTransform& t,
                    const swf::Rgba* glyphColor = nullptr);
    /// Makes this a pass of a multisampled frame: geometry moves by (dx, dy) device pixels.
    void setSampleShift(double dx, double dy) { m_sampleShift = QTransform::fromTranslate(dx, dy); }
    /// The painter of the surface being drawn on.
    QPainter& target();
    /// Object twips to device pixels.
    QTransform deviceTransform(const swf::Matrix& m) const;
    /// Stage pixels to device pixels, as given.
    const QTransform& stageTransform() const { return m_stageToDevice; }
    /// Scale of stage pixels to device pixels.
    double stageScale() const { return m_stageScale; }
    Quality quality() const { return m_quality; }
    /// True while drawing a mask's shape: colours don't matter, only coverage.
    bool drawingMask() const { return m_maskShapes > 0; }

private:
    enum class SurfaceKind { MaskShape, MaskContent, Layer };
    struct Surface {
        SurfaceKind kind;
        std::unique_ptr<QImage> image; // on the heap: the painter keeps its address
        std::unique_ptr<QPainter> painter;
        BlendMode mode = BlendMode::Normal;
        std::vector<swf::Filter> filters;
        /// Device pixels drawn on so far.
        QRect dirty;
    };
    /// Offscreen images nest at most this deep (each is the size of the device).
    static constexpr size_t MAX_SURFACES = 24;
    bool overflowing() const;
    void pushSurface(SurfaceKind kind);
    void finishSurface(Surface& s);
    /// Records that a device rectangle of the current surface was drawn on.
    void markDirty(const QRectF& deviceRect);
    void setupPainter(QPainter& p) const;
    void drawImage(const QImage& image, const RenderTransform& t, bool smoothing);

    QPainter& m_root;
    QTransform m_stageToDevice;
    QTransform m_pixelBias;
    QTransform m_sampleShift;
    double m_stageScale = 1;
    Quality m_quality;
    bool m_antialias = true;
    QSize m_deviceSize;
    std::vector<Surface> m_stack;
    int m_maskShapes = 0;
    /// Masks and layers opened past MAX_SURFACES, innermost last.
    std::vector<SurfaceKind> m_overflow;
    /// Inside a mask shape that got no image: nothing is drawn.
    int m_hiddenDraws = 0;
};

} // namespace zv::render
