// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Per-character caches of the QPainter backend, kept in Character::renderCache.

#include "display/character.h"
#include "display/library.h"
#include "render/bitmap.h"
#include "render/shape_geometry.h"
#include "swf/shape.h"

#include <QImage>

#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace zv::render {

/// A shape with its paths, built on first use.
struct CachedShape {
    swf::Shape shape;
    std::optional<ShapeGeometry> geometry;
    const ShapeGeometry& paths();
};

/// The glyph outlines of a font, parsed when first drawn.
struct CachedFont : engine::RenderCache {
    std::vector<std::unique_ptr<CachedShape>> glyphs;
    bool parsed = false;
};

/// The cached shape of a DefineShape character (null when malformed).
CachedShape* cachedShape(const engine::Character& c);
/// The morph shape of a DefineMorphShape character at `ratio` (last few ratios kept).
CachedShape* cachedMorph(const engine::Character& c, uint16_t ratio);
/// The glyph outline `index` of a font character, or null.
CachedShape* cachedGlyph(const engine::FontCharacter& font, uint32_t index);

/// A premultiplied QImage sharing the bitmap's pixels (valid while the bitmap lives).
QImage wrapBitmap(const Bitmap& bitmap);

} // namespace zv::render
