// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// The drawing seam between the display tree and the backend. The tree walk (display/) calls
// these in painting order, bottom depth first; the QPainter backend (qt_backend.h) implements
// them. Characters are handed over as they are: the renderer parses shapes, decodes bitmaps
// and keeps the results in Character::renderCache. Nothing here uses Qt.

#include "display/character.h"
#include "display/library.h"
#include "player.h"
#include "render/bitmap.h"
#include "swf/place_object.h"
#include "swf/shape.h"
#include "swf/types.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zv::render {

using engine::Quality;
using swf::BlendMode;

/// Where and how to draw one object: its concatenated matrix (object twips to stage twips) and
/// its concatenated colour transform.
struct RenderTransform {
    swf::Matrix matrix;
    swf::ColorTransform color;
};

/// Paragraph alignment of edit text.
enum class TextAlign : uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3 };

/// What the backend needs to draw a DefineEditText field in its current state.
struct EditTextDraw {
    /// Field bounds in twips, in the field's own space.
    swf::Rect bounds;
    /// Plain text, UTF-8; "\r" or "\n" break lines.
    std::string text;
    /// Embedded font to draw with (useOutlines and a font with glyphs), or null for a device font.
    const engine::FontCharacter* font = nullptr;
    /// Device font name ("_sans", "_serif", "_typewriter" or a family).
    std::string fontName;
    bool bold = false, italic = false;
    /// Font height in twips.
    uint16_t height = 240;
    swf::Rgba color{0, 0, 0, 255};
    /// Text colour by runs of (UTF-16 units, colour), in text order; text past the last run
    /// is drawn in `color`.
    std::vector<std::pair<size_t, swf::Rgba>> colorRuns;
    /// Font height in twips by runs the same way; text past the last run is `height` high.
    std::vector<std::pair<size_t, uint16_t>> heightRuns;
    TextAlign align = TextAlign::Left;
    /// Margins, indent and leading in twips.
    int32_t leftMargin = 0, rightMargin = 0, indent = 0, leading = 0;
    bool wordWrap = false, multiline = false, password = false;
    bool border = false, background = false;
    swf::Rgba borderColor{0, 0, 0, 255};
    swf::Rgba backgroundColor{255, 255, 255, 255};
    /// First visible line (0-based) and horizontal scroll in twips.
    int scrollLine = 0;
    int32_t hscroll = 0;
};

/// The drawing interface the display tree renders into.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Draws a DefineShape 1-4 character; its bitmap fills are looked up in `library`.
    virtual void drawShape(const engine::Character& shape, const engine::MovieLibrary& library,
                           const RenderTransform& t) = 0;
    /// Draws a DefineMorphShape 1/2 character at `ratio` (0..65535).
    virtual void drawMorphShape(const engine::Character& morph, uint16_t ratio,
                                const engine::MovieLibrary& library, const RenderTransform& t) = 0;
    /// Draws a shape built at run time (drawing API); `library` may be null. Paths are cached
    /// by the shape's serial: give a changed shape a new one (swf::nextShapeSerial()), or 0.
    virtual void drawDynamicShape(const swf::Shape& shape, const engine::MovieLibrary* library,
                                  const RenderTransform& t) = 0;
    /// Draws a bitmap character (DefineBits*, DefineBitsLossless*) at its own pixel size.
    virtual void drawBitmapCharacter(const engine::Character& bitmap, const engine::MovieLibrary& library,
                                     const RenderTransform& t, bool smoothing) = 0;
    /// Draws a decoded bitmap (BitmapData, loaded images), one pixel = 20 twips before `t`.
    virtual void drawBitmap(const Bitmap& bitmap, const RenderTransform& t, bool smoothing) = 0;
    /// Draws a DefineText/DefineText2 character with its fonts from `library`.
    virtual void drawText(const engine::TextCharacter& text, const engine::MovieLibrary& library,
                          const RenderTransform& t) = 0;
    /// Draws an edit text field.
    virtual void drawEditText(const EditTextDraw& text, const RenderTransform& t) = 0;
    /// Fills a rectangle given in twips (opaque backgrounds, edit text boxes).
    virtual void drawRect(const swf::Rect& rect, swf::Rgba color, const RenderTransform& t) = 0;

    /// Starts a mask: what is drawn until activateMask() is the mask's shape.
    virtual void pushMask() = 0;
    /// Ends the mask's shape; what is drawn until popMask() shows only inside it.
    virtual void activateMask() = 0;
    /// Ends the masked content and puts it onto the surface below. Masks nest.
    virtual void popMask() = 0;

    /// Starts an offscreen layer for an object with a blend mode other than Normal or with
    /// filters; what is drawn until popLayer() is filtered, then composited with `mode`.
    virtual void pushLayer(BlendMode mode, std::span<const swf::Filter> filters) = 0;
    /// Ends the layer started by the matching pushLayer().
    virtual void popLayer() = 0;
};

/// The parsed shape of a DefineShape character (cached in its renderCache), or null when the
/// tag is malformed. Usable without drawing, e.g. for bounds.
const swf::Shape* shapeOf(const engine::Character& shape);
/// The parsed morph shape of a DefineMorphShape character (cached), or null.
const swf::MorphShape* morphShapeOf(const engine::Character& morph);
/// The decoded bitmap of a bitmap character (decoded once, cached), or null when it can't be.
const Bitmap* bitmapOf(const engine::Character& bitmap, const engine::MovieLibrary& library);
/// True when stage point (x, y) in the character's own twips falls inside the shape's fills or strokes.
bool hitTestShape(const engine::Character& shape, double x, double y);

} // namespace zv::render
