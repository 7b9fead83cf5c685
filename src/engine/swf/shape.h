// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zv::render {
class BitmapData;
}

namespace zv::swf {

class Reader;

/// What a gradient does past its first and last stop.
enum class SpreadMode : uint8_t { Pad = 0, Reflect = 1, Repeat = 2 };
/// Colour space in which gradient stops are blended.
enum class InterpolationMode : uint8_t { Rgb = 0, LinearRgb = 1 };

/// One gradient stop: position 0..255 across the gradient square and its colour.
struct GradientStop {
    uint8_t ratio = 0;
    Rgba color;
    bool operator==(const GradientStop&) const = default;
};

/// GRADIENT / FOCALGRADIENT. The gradient lives in a square from -16384 to 16384 twips on
/// both axes, which `matrix` maps into shape space.
struct Gradient {
    Matrix matrix;
    SpreadMode spread = SpreadMode::Pad;
    InterpolationMode interpolation = InterpolationMode::Rgb;
    std::vector<GradientStop> stops;
    /// Focal point of a focal radial gradient, -1..1 along the x axis.
    double focalPoint = 0;
    bool operator==(const Gradient&) const = default;
};

/// FILLSTYLE type byte.
enum class FillType : uint8_t {
    Solid = 0x00,
    LinearGradient = 0x10,
    RadialGradient = 0x12,
    FocalGradient = 0x13,
    RepeatingBitmap = 0x40,
    ClippedBitmap = 0x41,
    NonSmoothedRepeatingBitmap = 0x42,
    NonSmoothedClippedBitmap = 0x43,
};

/// FILLSTYLE.
struct FillStyle {
    FillType type = FillType::Solid;
    Rgba color;
    Gradient gradient;
    /// Bitmap character (0xFFFF means none: such a fill draws nothing).
    uint16_t bitmapId = 0;
    /// Maps bitmap pixels into shape twips (a scale of 20 draws one pixel per pixel).
    Matrix bitmapMatrix;
    /// A run-time bitmap (beginBitmapFill) drawn instead of a bitmap character; its current
    /// pixels show, and a disposed one draws nothing.
    std::shared_ptr<const render::BitmapData> bitmapData;

    bool isGradient() const { return type == FillType::LinearGradient || type == FillType::RadialGradient || type == FillType::FocalGradient; }
    bool isBitmap() const { return uint8_t(type) >= 0x40 && uint8_t(type) <= 0x43; }
    bool bitmapRepeats() const { return type == FillType::RepeatingBitmap || type == FillType::NonSmoothedRepeatingBitmap; }
    bool bitmapSmoothed() const { return type == FillType::RepeatingBitmap || type == FillType::ClippedBitmap; }
    bool operator==(const FillStyle&) const = default;
};

/// Line cap of LINESTYLE2.
enum class CapStyle : uint8_t { Round = 0, None = 1, Square = 2 };
/// Line join of LINESTYLE2.
enum class JoinStyle : uint8_t { Round = 0, Bevel = 1, Miter = 2 };

/// LINESTYLE / LINESTYLE2.
struct LineStyle {
    /// Width in twips.
    uint16_t width = 0;
    Rgba color;
    CapStyle startCap = CapStyle::Round;
    CapStyle endCap = CapStyle::Round;
    JoinStyle join = JoinStyle::Round;
    double miterLimit = 3;
    bool noHScale = false;
    bool noVScale = false;
    bool pixelHinting = false;
    bool noClose = false;
    /// The stroke is painted with `fill` instead of `color`.
    bool hasFill = false;
    FillStyle fill;
    bool operator==(const LineStyle&) const = default;
};

/// A FILLSTYLEARRAY and LINESTYLEARRAY pair; style indices in records are 1-based into these.
struct StyleTable {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
};

/// One SHAPERECORD with absolute coordinates in twips.
struct ShapeRecord {
    enum class Kind : uint8_t { StyleChange, Straight, Curved };
    Kind kind = Kind::Straight;
    // Style change: which parts are present, and their values.
    bool hasMove = false, hasFill0 = false, hasFill1 = false, hasLine = false, hasNewStyles = false;
    uint32_t fill0 = 0, fill1 = 0, line = 0;
    /// Index into Shape::styleTables of the table a new-styles record switches to.
    uint32_t styleTable = 0;
    /// Straight/curved: end point (anchor); style change: the move-to point.
    int32_t x = 0, y = 0;
    /// Curved: control point.
    int32_t cx = 0, cy = 0;
};

/// A parsed DefineShape 1-4 (or a font glyph's SHAPE, or a morph shape at one ratio).
struct Shape {
    uint16_t id = 0;
    /// 1..4 for DefineShape..DefineShape4; 0 for glyphs and morph results.
    uint8_t version = 0;
    Rect bounds;
    Rect edgeBounds;
    bool usesFillWindingRule = false;
    bool usesNonScalingStrokes = false;
    bool usesScalingStrokes = false;
    /// Table 0 is the initial styles; new-styles records add the others.
    std::vector<StyleTable> styleTables;
    std::vector<ShapeRecord> records;
    /// Unique per parsed shape, for render caches.
    uint64_t serial = 0;
};

/// DefineMorphShape / DefineMorphShape2: start and end shapes with paired styles.
struct MorphShape {
    uint16_t id = 0;
    uint8_t version = 1;
    Rect startBounds, endBounds;
    Rect startEdgeBounds, endEdgeBounds;
    bool usesNonScalingStrokes = false;
    bool usesScalingStrokes = false;
    std::vector<FillStyle> startFills, endFills;
    std::vector<LineStyle> startLines, endLines;
    std::vector<ShapeRecord> startRecords, endRecords;
    uint64_t serial = 0;
};

/// Parses a DefineShape/2/3/4 body (starting with the character id); `version` is 1..4.
/// Returns nothing for a body too short for its header; records cut short are kept up to the cut.
std::optional<Shape> parseDefineShape(std::span<const uint8_t> body, int version, std::string* error = nullptr);

/// Parses a DefineMorphShape (version 1) or DefineMorphShape2 (version 2) body.
std::optional<MorphShape> parseDefineMorphShape(std::span<const uint8_t> body, int version, std::string* error = nullptr);

/// Reads a plain SHAPE (font glyph): fill style 1 is the text colour, there are no line styles.
Shape readGlyphShape(Reader& r);

/// The morph shape at `ratio` (0 = start, 65535 = end) as a plain shape.
Shape interpolateMorph(const MorphShape& morph, uint16_t ratio);

/// Returns a fresh serial for render caches.
uint64_t nextShapeSerial();

} // namespace zv::swf
