// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zv::swf {

class Reader;

/// Blend modes of PlaceObject3 (1 and 0 both mean Normal).
enum class BlendMode : uint8_t {
    Normal = 1, Layer, Multiply, Screen, Lighten, Darken, Difference, Add, Subtract, Invert, Alpha, Erase,
    Overlay, HardLight,
};

/// Filter kinds of a FILTERLIST.
enum class FilterType : uint8_t {
    DropShadow = 0, Blur, Glow, Bevel, GradientGlow, Convolution, ColorMatrix, GradientBevel,
};

/// One filter of a FILTERLIST, with every field any filter kind has.
struct Filter {
    FilterType type = FilterType::Blur;
    std::vector<Rgba> colors;      ///< DropShadow/Glow: 1; Bevel: shadow, highlight; gradients: n
    std::vector<uint8_t> ratios;   ///< gradient filters
    double blurX = 0, blurY = 0;   ///< pixels (FIXED)
    double angle = 0;              ///< radians
    double distance = 0;           ///< pixels
    double strength = 1;           ///< FIXED8
    bool inner = false, knockout = false, compositeSource = true, onTop = false;
    int passes = 1;
    // ColorMatrix: 20 values; Convolution: matrixX * matrixY values.
    std::vector<float> matrix;
    int matrixX = 0, matrixY = 0;
    float divisor = 1, bias = 0;
    Rgba defaultColor;
    bool clamp = true, preserveAlpha = false;
};

/// One CLIPACTIONRECORD: the events it answers and its action bytes (kept for the interpreter).
struct ClipAction {
    uint32_t events = 0; ///< ClipEventFlag bits, in the 32-bit layout even for SWF 5
    uint8_t keyCode = 0; ///< for ClipEventKeyPress
    std::span<const uint8_t> actions;
};

/// PlaceObject, PlaceObject2 and PlaceObject3 in one shape; absent fields are nullopt.
struct PlaceObject {
    int version = 1; ///< 1, 2 or 3
    uint16_t depth = 0;
    bool move = false; ///< modifies the object already at depth
    std::optional<uint16_t> characterId;
    std::optional<std::string> className; ///< PlaceObject3 class name (AS3 only)
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> colorTransform;
    std::optional<uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<uint16_t> clipDepth;
    std::optional<std::vector<Filter>> filters;
    std::optional<BlendMode> blendMode;
    std::optional<bool> cacheAsBitmap;
    std::optional<bool> visible;
    std::optional<Rgba> backgroundColor;
    std::vector<ClipAction> clipActions;
    uint32_t allClipEvents = 0;
    bool hasImage = false;
};

/// Reads the body of a PlaceObject (version 1), PlaceObject2 or PlaceObject3 tag.
/// Fields cut short are left absent; never fails.
PlaceObject readPlaceObject(int version, std::span<const uint8_t> body, int swfVersion);

/// Reads a FILTERLIST (count byte then filters); stops at the first unknown kind.
std::vector<Filter> readFilterList(Reader& r);

/// Reads CLIPEVENTFLAGS: 16 bits before SWF 6, 32 bits after, returned in the 32-bit layout.
uint32_t readClipEventFlags(Reader& r, int swfVersion);

/// RemoveObject (version 1: character id and depth) and RemoveObject2 (depth only).
struct RemoveObject {
    uint16_t depth = 0;
    std::optional<uint16_t> characterId;
};
RemoveObject readRemoveObject(int version, std::span<const uint8_t> body);

} // namespace zv::swf
