// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "render/render_private.h"
#include "render/renderer.h"

#include "swf/reader.h"

#include <QPainterPathStroker>

#include <algorithm>

namespace zv::render {

namespace {

// Each slot derives from engine::RenderCache so it can sit in Character::renderCache. Each
// character kind has its own slot type, and slotOf tells them apart with dynamic_cast.
struct ShapeCacheSlot : engine::RenderCache {
    std::unique_ptr<CachedShape> shape;
};

// The morph is parsed once. `recent` holds shapes interpolated at given ratios, most recent first,
// and keeps at most MORPH_CACHE_SIZE of them.
struct MorphCacheSlot : engine::RenderCache {
    std::optional<swf::MorphShape> morph;
    // A morph usually plays through its ratios once; a short list covers clips showing the
    // same morph at a few ratios in one frame.
    std::list<std::pair<uint16_t, std::unique_ptr<CachedShape>>> recent;
};

struct BitmapCacheSlot : engine::RenderCache {
    std::optional<Bitmap> bitmap;
};

constexpr size_t MORPH_CACHE_SIZE = 8;

// This maps a tag code to the version passed to parseDefineShape. Any other code gives 0, and such
// a character is never drawn.
int shapeVersion(uint16_t tagCode)
{
    switch (tagCode) {
    case 2: return 1;
    case 22: return 2;
    case 32: return 3;
    case 83: return 4;
    default: return 0;
    }
}

// The first call creates a slot of type T. Later calls return null if the existing slot is of
// another type. The slot is assigned through a const Character.
template <typename T>
T* slotOf(const engine::Character& c)
{
    if (!c.renderCache) {
        c.renderCache = std::make_shared<T>();
        return static_cast<T*>(c.renderCache.get());
    }
    return dynamic_cast<T*>(c.renderCache.get());
}

} // namespace

// Geometry is built from `shape` on the first call and never rebuilt afterwards.
const ShapeGeometry& CachedShape::paths()
{
    if (!geometry)
        geometry = buildGeometry(shape);
    return *geometry;
}

CachedShape* cachedShape(const engine::Character& c)
{
    if (c.kind() != engine::CharacterKind::Shape)
        return nullptr;
    // `fresh` is read before slotOf creates the slot, so parsing runs only on the first call.
    // After a bad version or a failed parse, the slot keeps a null shape, and every later call
    // returns null without parsing again.
    const bool fresh = !c.renderCache;
    auto* slot = slotOf<ShapeCacheSlot>(c);
    if (!slot)
        return nullptr;
    if (fresh) {
        const int version = shapeVersion(c.tagCode());
        if (version == 0)
            return nullptr;
        if (auto s = swf::parseDefineShape(c.body(), version)) {
            slot->shape = std::make_unique<CachedShape>();
            slot->shape->shape = std::move(*s);
        }
    }
    return slot->shape.get();
}

CachedShape* cachedMorph(const engine::Character& c, uint16_t ratio)
{
    if (c.kind() != engine::CharacterKind::MorphShape)
        return nullptr;
    const bool fresh = !c.renderCache;
    auto* slot = slotOf<MorphCacheSlot>(c);
    if (!slot)
        return nullptr;
    if (fresh)
        slot->morph = swf::parseDefineMorphShape(c.body(), c.tagCode() == 84 ? 2 : 1);
    if (!slot->morph)
        return nullptr;
    // This is a linear search over at most 8 entries, and a hit moves to the front.
    for (auto it = slot->recent.begin(); it != slot->recent.end(); ++it) {
        if (it->first == ratio) {
            slot->recent.splice(slot->recent.begin(), slot->recent, it);
            return slot->recent.front().second.get();
        }
    }
    // A missed ratio is interpolated and put at the front, and the oldest entry past 8 is dropped.
    // A pointer returned earlier becomes dangling once its entry is evicted.
    auto entry = std::make_unique<CachedShape>();
    entry->shape = swf::interpolateMorph(*slot->morph, ratio);
    slot->recent.emplace_front(ratio, std::move(entry));
    if (slot->recent.size() > MORPH_CACHE_SIZE)
        slot->recent.pop_back();
    return slot->recent.front().second.get();
}

CachedShape* cachedGlyph(const engine::FontCharacter& font, uint32_t index)
{
    auto* slot = slotOf<CachedFont>(font);
    if (!slot)
        return nullptr;
    // The glyph vector is sized to the font's glyph count once. Each glyph is then parsed from its
    // own bytes the first time it is asked for.
    if (!slot->parsed) {
        slot->parsed = true;
        slot->glyphs.resize(font.definition.glyphShapes.size());
    }
    if (index >= slot->glyphs.size())
        return nullptr;
    auto& g = slot->glyphs[index];
    if (!g) {
        g = std::make_unique<CachedShape>();
        swf::Reader r(font.definition.glyphShapes[index]);
        g->shape = swf::readGlyphShape(r);
    }
    return g.get();
}

QImage wrapBitmap(const Bitmap& b)
{
    // Empty bitmaps and pixel buffers smaller than width × height are rejected. The image's row
    // stride is width × 4 bytes, one uint32 per pixel.
    if (b.width <= 0 || b.height <= 0 || b.pixels.size() < size_t(b.width) * b.height)
        return {};
    return QImage(reinterpret_cast<const uchar*>(b.pixels.data()), b.width, b.height, b.width * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

const swf::Shape* shapeOf(const engine::Character& c)
{
    auto* s = cachedShape(c);
    return s ? &s->shape : nullptr;
}

const swf::MorphShape* morphShapeOf(const engine::Character& c)
{
    if (c.kind() != engine::CharacterKind::MorphShape)
        return nullptr;
    (void)cachedMorph(c, 0);
    auto* slot = dynamic_cast<MorphCacheSlot*>(c.renderCache.get());
    return slot && slot->morph ? &*slot->morph : nullptr;
}

const Bitmap* bitmapOf(const engine::Character& c, const engine::MovieLibrary& library)
{
    if (c.kind() != engine::CharacterKind::Bitmap)
        return nullptr;
    const bool fresh = !c.renderCache;
    auto* slot = slotOf<BitmapCacheSlot>(c);
    if (!slot)
        return nullptr;
    // Decoding runs only on the call that created the slot, with the body's first two bytes
    // skipped. A body shorter than two bytes leaves the bitmap empty for good.
    if (fresh && c.body().size() >= 2) {
        const auto tag = static_cast<BitmapTag>(c.tagCode());
        slot->bitmap = decodeBitmapTag(tag, c.body().subspan(2), library.jpegTables());
    }
    return slot->bitmap ? &*slot->bitmap : nullptr;
}

bool hitTestShape(const engine::Character& c, double x, double y)
{
    CachedShape* s = cachedShape(c);
    if (!s)
        return false;
    const ShapeGeometry& geo = s->paths();
    // This is a quick rejection using the fills' and strokes' control-point bounds, widened by 200
    // twips (10 pixels) on every side to allow for stroke width.
    if (!geo.bounds.adjusted(-200, -200, 200, 200).contains(QPointF(x, y)))
        return false;
    for (const auto& g : geo.groups) {
        for (const auto& f : g.fills)
            if (f.path.contains(QPointF(x, y)))
                return true;
        for (const auto& st : g.strokes) {
            const auto& table = s->shape.styleTables[st.table];
            if (st.style >= table.lines.size())
                continue;
            QPainterPathStroker stroker;
            // st.style is already 0-based. The stroke width is at least 20 twips, so a hairline
            // can still be hit.
            stroker.setWidth(std::max<double>(table.lines[st.style].width, 20));
            if (stroker.createStroke(st.path).contains(QPointF(x, y)))
                return true;
        }
    }
    return false;
}

} // namespace zv::render
