// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// The walk over the display tree: objects in depth order, masks by clip depth and by setMask,
// layers for blend modes and filters.
#include "render/qt_render.h"

#include "display/bitmap_object.h"
#include "display/button_object.h"
#include "display/drawing.h"
#include "display/edit_text_object.h"
#include "display/movie_clip.h"
#include "display/player_state.h"
#include "display/video_object.h"
#include "render/bitmap_data.h"
#include "render/qt_backend.h"
#include "render/stage_walk.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv::render {

namespace {

// Deep trees come only from hostile or runaway movies; nothing below this is drawn.
constexpr int MAX_DRAW_DEPTH = 64;

using ChildMap = engine::DisplayList;

class StageWalker {
public:
    explicit StageWalker(Renderer& r, const engine::DisplayObject* untransformed = nullptr)
        : m_r(r), m_untransformed(untransformed)
    {
    }

    void drawObject(const engine::DisplayObject& obj, const RenderTransform& parent,
                    const engine::MovieLibrary* library, bool asMask, int nesting);
    void drawChildren(const ChildMap& children, const RenderTransform& t, const engine::MovieLibrary* library,
                      bool asMask, int nesting);

private:
    void drawGraphic(const engine::DisplayObject& obj, const RenderTransform& t, const engine::MovieLibrary* library);
    Renderer& m_r;
    // Drawn without its own matrix and colour transform (BitmapData.draw's source).
    const engine::DisplayObject* m_untransformed;
};

swf::Rect unite(const swf::Rect& a, const swf::Rect& b, bool& any)
{
    if (!any) {
        any = true;
        return b;
    }
    return {std::min(a.xMin, b.xMin), std::max(a.xMax, b.xMax), std::min(a.yMin, b.yMin), std::max(a.yMax, b.yMax)};
}

swf::Rect mapRect(const swf::Matrix& m, const swf::Rect& r)
{
    double xs[4], ys[4];
    m.map(r.xMin, r.yMin, xs[0], ys[0]);
    m.map(r.xMax, r.yMin, xs[1], ys[1]);
    m.map(r.xMin, r.yMax, xs[2], ys[2]);
    m.map(r.xMax, r.yMax, xs[3], ys[3]);
    auto [x0, x1] = std::minmax({xs[0], xs[1], xs[2], xs[3]});
    auto [y0, y1] = std::minmax({ys[0], ys[1], ys[2], ys[3]});
    return {int32_t(std::floor(x0)), int32_t(std::ceil(x1)), int32_t(std::floor(y0)), int32_t(std::ceil(y1))};
}

// Bounds of an object in its own space (twips), strokes included, as opaqueBackground fills.
bool localBounds(const engine::DisplayObject& obj, swf::Rect& out, int nesting)
{
    if (nesting > MAX_DRAW_DEPTH)
        return false;
    const engine::Character* c = obj.character();
    switch (obj.kind()) {
    case engine::DisplayKind::Graphic:
        if (const auto* attached = dynamic_cast<const engine::BitmapObject*>(&obj)) {
            const BitmapData* data = attached->data();
            if (!data || data->disposed())
                return false;
            out = {0, data->width() * 20, 0, data->height() * 20};
            return true;
        }
        if (const auto* video = dynamic_cast<const engine::VideoObject*>(&obj)) {
            out = {0, video->width() * 20, 0, video->height() * 20};
            return true;
        }
        if (!c)
            return false;
        if (c->kind() == engine::CharacterKind::Shape) {
            const swf::Shape* shape = shapeOf(*c);
            if (!shape)
                return false;
            out = shape->bounds;
            return true;
        }
        if (c->kind() == engine::CharacterKind::MorphShape) {
            const swf::MorphShape* m = morphShapeOf(*c);
            if (!m)
                return false;
            const double t = obj.ratio / 65535.0;
            auto mix = [t](int32_t a, int32_t b) { return int32_t(std::lround(a + (b - a) * t)); };
            out = {mix(m->startBounds.xMin, m->endBounds.xMin), mix(m->startBounds.xMax, m->endBounds.xMax),
                   mix(m->startBounds.yMin, m->endBounds.yMin), mix(m->startBounds.yMax, m->endBounds.yMax)};
            return true;
        }
        if (c->kind() == engine::CharacterKind::Text) {
            out = static_cast<const engine::TextCharacter&>(*c).definition.bounds;
            return true;
        }
        return false;
    case engine::DisplayKind::EditText:
        out = static_cast<const engine::EditTextObject&>(obj).bounds;
        return true;
    case engine::DisplayKind::MovieClip:
    case engine::DisplayKind::Button: {
        const ChildMap& children = obj.kind() == engine::DisplayKind::MovieClip
                                       ? static_cast<const engine::MovieClip&>(obj).children()
                                       : static_cast<const engine::ButtonObject&>(obj).children();
        bool any = false;
        if (obj.kind() == engine::DisplayKind::MovieClip) {
            const auto& drawing = static_cast<const engine::MovieClip&>(obj).drawing;
            swf::Rect r;
            if (drawing && drawing->bounds(r))
                out = unite(out, r, any);
        }
        for (const auto& [depth, child] : children) {
            swf::Rect r;
            if (child && !child->removed && child->clipDepth == 0 && localBounds(*child, r, nesting + 1))
                out = unite(out, mapRect(child->matrix, r), any);
        }
        return any;
    }
    }
    return false;
}

bool needsLayer(const engine::DisplayObject& obj)
{
    const auto mode = obj.blendMode;
    return !obj.filters.empty() || (mode != swf::BlendMode::Normal && uint8_t(mode) > 1);
}

void StageWalker::drawGraphic(const engine::DisplayObject& obj, const RenderTransform& t,
                              const engine::MovieLibrary* library)
{
    if (const auto* attached = dynamic_cast<const engine::BitmapObject*>(&obj)) {
        if (const BitmapData* data = attached->data(); data && !data->disposed())
            m_r.drawBitmap(data->bitmap(), t, attached->smoothing());
        return;
    }
    if (const auto* video = dynamic_cast<const engine::VideoObject*>(&obj)) {
        // The picture fills the video's own size, whatever size it decoded to.
        if (const Bitmap* picture = video->picture(); picture && picture->width > 0 && picture->height > 0) {
            const swf::Matrix fit{double(video->width()) / picture->width, 0, 0,
                                  double(video->height()) / picture->height, 0, 0};
            m_r.drawBitmap(*picture, {t.matrix * fit, t.color}, video->smoothing());
        }
        return;
    }
    const engine::Character* c = obj.character();
    if (!c || !library)
        return;
    switch (c->kind()) {
    case engine::CharacterKind::Shape:
        m_r.drawShape(*c, *library, t);
        break;
    case engine::CharacterKind::MorphShape:
        m_r.drawMorphShape(*c, obj.ratio, *library, t);
        break;
    case engine::CharacterKind::Bitmap:
        m_r.drawBitmapCharacter(*c, *library, t, false);
        break;
    case engine::CharacterKind::Text:
        m_r.drawText(static_cast<const engine::TextCharacter&>(*c), *library, t);
        break;
    default:
        break;
    }
}

void StageWalker::drawObject(const engine::DisplayObject& obj, const RenderTransform& parent,
                             const engine::MovieLibrary* library, bool asMask, int nesting)
{
    if (nesting > MAX_DRAW_DEPTH || obj.removed)
        return;
    // Masks are drawn even when invisible; other invisible objects are skipped.
    if (!asMask && &obj != m_untransformed && (!obj.visible || obj.isScriptMask))
        return;
    RenderTransform t = &obj == m_untransformed
                            ? parent
                            : RenderTransform{parent.matrix * obj.matrix, parent.color * obj.colorTransform};
    // Flash keeps a display object's concatenated translation in whole twips: a child placed
    // inside a scaled clip lands on the nearest twip, which decides the pixel row or column
    // where two edges meeting between twips both cover a pixel centre.
    if (&obj != m_untransformed) {
        t.matrix.tx = std::round(t.matrix.tx);
        t.matrix.ty = std::round(t.matrix.ty);
    }
    // Flash draws an object cached as a bitmap into a bitmap whose corner is the top left of
    // its bounds, and puts that bitmap down on whole pixels: the drawing moves by the rounding
    // of that corner (a shape whose bounds start at x = 35.5 px is drawn half a pixel right).
    // An object with filters is always drawn through such a bitmap.
    if (!asMask && (obj.cacheAsBitmap || !obj.filters.empty())) {
        swf::Rect box;
        if (localBounds(obj, box, nesting)) {
            const swf::Rect placed = mapRect(t.matrix, box);
            const double x = placed.xMin / 20.0, y = placed.yMin / 20.0;
            if (std::isfinite(x) && std::isfinite(y)) {
                t.matrix.tx += (std::floor(x + 0.5) - x) * 20;
                t.matrix.ty += (std::floor(y + 0.5) - y) * 20;
            }
        }
    }

    // A mask set by setMask() is drawn where it stands on the stage.
    auto scriptMask = asMask ? nullptr : obj.scriptMask.lock();
    if (scriptMask && scriptMask->removed)
        scriptMask = nullptr;
    if (scriptMask) {
        m_r.pushMask();
        RenderTransform maskParent;
        if (const engine::DisplayObject* mp = scriptMask->parent())
            maskParent.matrix = mp->worldMatrix();
        const engine::MovieLibrary* maskLibrary = library;
        if (const engine::MovieClip* holder = scriptMask->parentClip())
            maskLibrary = &holder->library();
        drawObject(*scriptMask, maskParent, maskLibrary, true, nesting + 1);
        m_r.activateMask();
    }
    const bool layer = !asMask && needsLayer(obj);
    if (layer)
        m_r.pushLayer(obj.blendMode, obj.filters);

    // A scroll rectangle shows only its part of the object, moved to the object's origin.
    RenderTransform content = t;
    const bool scrollClip = obj.scrollRect && !asMask;
    if (obj.scrollRect) {
        const swf::Rect& r = *obj.scrollRect;
        if (scrollClip) {
            m_r.pushMask();
            m_r.drawRect(swf::Rect{0, r.width(), 0, r.height()}, swf::Rgba{0, 0, 0, 255}, t);
            m_r.activateMask();
        }
        content.matrix = t.matrix * swf::Matrix{1, 0, 0, 1, double(-r.xMin), double(-r.yMin)};
    }

    if (obj.opaqueBackground) {
        swf::Rect box;
        if (localBounds(obj, box, nesting)) {
            swf::Rgba c = *obj.opaqueBackground;
            c.a = 255;
            m_r.drawRect(box, c, content);
        }
    }

    switch (obj.kind()) {
    case engine::DisplayKind::Graphic:
        drawGraphic(obj, content, library);
        break;
    case engine::DisplayKind::MovieClip: {
        const auto& clip = static_cast<const engine::MovieClip&>(obj);
        if (clip.drawing && !clip.drawing->empty())
            m_r.drawDynamicShape(clip.drawing->shape(), &clip.library(), content);
        drawChildren(clip.children(), content, &clip.library(), asMask, nesting + 1);
        break;
    }
    case engine::DisplayKind::Button: {
        const auto& button = static_cast<const engine::ButtonObject&>(obj);
        drawChildren(button.children(), content, library, asMask, nesting + 1);
        break;
    }
    case engine::DisplayKind::EditText:
        m_r.drawEditText(editTextDraw(static_cast<const engine::EditTextObject&>(obj), library), content);
        break;
    }

    if (scrollClip)
        m_r.popMask();
    if (layer)
        m_r.popLayer();
    if (scriptMask)
        m_r.popMask();
}

void StageWalker::drawChildren(const ChildMap& children, const RenderTransform& t,
                               const engine::MovieLibrary* library, bool asMask, int nesting)
{
    std::vector<int> openMasks; // clip depths of the masks in force, innermost last
    for (const auto& [depth, child] : children) {
        if (!child)
            continue;
        while (!openMasks.empty() && depth > openMasks.back()) {
            m_r.popMask();
            openMasks.pop_back();
        }
        if (child->clipDepth > 0) {
            // Inside a mask's own drawing a nested mask adds nothing to its shape.
            if (asMask)
                continue;
            m_r.pushMask();
            drawObject(*child, t, library, true, nesting);
            m_r.activateMask();
            openMasks.push_back(child->clipDepth);
            continue;
        }
        drawObject(*child, t, library, asMask, nesting);
    }
    while (!openMasks.empty()) {
        m_r.popMask();
        openMasks.pop_back();
    }
}

} // namespace

void drawDisplayTree(const engine::MovieClip& root, Renderer& renderer)
{
    StageWalker walker(renderer);
    walker.drawObject(root, RenderTransform{}, &root.library(), false, 0);
}

void drawDisplayObject(const engine::DisplayObject& object, const RenderTransform& t, Renderer& renderer)
{
    const engine::MovieLibrary* library = nullptr;
    if (object.kind() == engine::DisplayKind::MovieClip)
        library = &static_cast<const engine::MovieClip&>(object).library();
    else if (const engine::MovieClip* holder = object.parentClip())
        library = &holder->library();
    StageWalker walker(renderer, &object);
    walker.drawObject(object, t, library, false, 0);
}

void drawStage(const engine::Player& player, Renderer& renderer)
{
    if (engine::MovieClip* root = player.root())
        drawDisplayTree(*root, renderer);
    for (const auto& [level, clip] : player.state().levels)
        if (clip)
            drawDisplayTree(*clip, renderer);
}

namespace {

// The stage begins at the frame rectangle's corner, which need not be the root's origin.
QTransform withStageOrigin(const engine::Player& player, const QTransform& stageToDevice)
{
    const auto& info = player.info();
    return QTransform::fromTranslate(-info.originXTwips / 20.0, -info.originYTwips / 20.0) * stageToDevice;
}

// Sample positions inside a pixel of 4x rotated-grid multisampling.
constexpr double SAMPLES[4][2] = {{0.375, 0.125}, {0.875, 0.375}, {0.125, 0.625}, {0.625, 0.875}};

// Draws the frame four times without anti-aliasing, each shifted so that the pixel centre
// falls on one sample position, and averages the four pictures.
void renderMultisampled(const engine::Player& player, QPainter& painter, const QTransform& stageToDevice,
                        const RenderOptions& options, QSize size)
{
    const size_t n = size_t(size.width()) * size.height();
    // Two 16-bit lanes per word: alpha and green in one, red and blue in the other.
    std::vector<uint32_t> sumAg(n, 0), sumRb(n, 0);
    QImage pass(size, QImage::Format_ARGB32_Premultiplied);
    for (const auto& s : SAMPLES) {
        if (options.transparent)
            pass.fill(Qt::transparent);
        else
            pass.fill(QColor::fromRgb(QRgb(0xff000000u | options.backgroundRgb.value_or(player.backgroundRgb()))));
        {
            QPainter p(&pass);
            QtRenderer renderer(p, withStageOrigin(player, stageToDevice), options.quality, true);
            renderer.setSampleShift(0.5 - s[0], 0.5 - s[1]);
            drawStage(player, renderer);
        }
        for (int y = 0; y < size.height(); ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(pass.constScanLine(y));
            uint32_t* ag = sumAg.data() + size_t(y) * size.width();
            uint32_t* rb = sumRb.data() + size_t(y) * size.width();
            for (int x = 0; x < size.width(); ++x) {
                ag[x] += (row[x] >> 8) & 0x00ff00ffu;
                rb[x] += row[x] & 0x00ff00ffu;
            }
        }
    }
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pass.scanLine(y));
        const uint32_t* ag = sumAg.data() + size_t(y) * size.width();
        const uint32_t* rb = sumRb.data() + size_t(y) * size.width();
        for (int x = 0; x < size.width(); ++x) {
            // Rounded quarter of each lane.
            const uint32_t agq = ((ag[x] + 0x00020002u) >> 2) & 0x00ff00ffu;
            const uint32_t rbq = ((rb[x] + 0x00020002u) >> 2) & 0x00ff00ffu;
            row[x] = (agq << 8) | rbq;
        }
    }
    painter.resetTransform();
    painter.setCompositionMode(options.transparent ? QPainter::CompositionMode_SourceOver
                                                   : QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, pass);
}

} // namespace

void render(const engine::Player& player, QPainter& painter, const QTransform& stageToDevice,
            const RenderOptions& options)
{
    QPaintDevice* device = painter.device();
    if (options.multisample && options.quality >= Quality::High && device && device->width() > 0 &&
        device->height() > 0 && int64_t(device->width()) * device->height() <= int64_t(8192) * 8192) {
        painter.save();
        renderMultisampled(player, painter, stageToDevice, options, QSize(device->width(), device->height()));
        painter.restore();
        return;
    }
    painter.save();
    if (!options.transparent) {
        const uint32_t rgb = options.backgroundRgb.value_or(player.backgroundRgb());
        painter.resetTransform();
        if (QPaintDevice* d = painter.device())
            painter.fillRect(QRect(0, 0, d->width(), d->height()), QColor::fromRgb(QRgb(0xff000000u | rgb)));
    }
    {
        QtRenderer renderer(painter, withStageOrigin(player, stageToDevice), options.quality);
        drawStage(player, renderer);
    }
    painter.restore();
}

} // namespace zv::render
