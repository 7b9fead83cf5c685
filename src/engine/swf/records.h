// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Definition records other than shapes and bitmaps: buttons, static and edit text, fonts,
// export/import lists and file attributes. Readers never fail: what is cut short is left out.

#include "place_object.h"
#include "types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zv::swf {

/// BUTTONRECORD: one character shown in some of the button's states.
struct ButtonRecord {
    bool up = false, over = false, down = false, hitTest = false;
    uint16_t characterId = 0;
    uint16_t depth = 0;
    Matrix matrix;
    ColorTransform colorTransform;
    std::vector<Filter> filters;
    BlendMode blendMode = BlendMode::Normal;
};

/// BUTTONCONDACTION (DefineButton2) or the single action list of DefineButton.
struct ButtonAction {
    /// Condition bits as stored, first byte high: 0x8000 IdleToOverDown, 0x4000 OutDownToIdle,
    /// 0x2000 OutDownToOverDown, 0x1000 OverDownToOutDown, 0x0800 OverDownToOverUp,
    /// 0x0400 OverUpToOverDown, 0x0200 OverUpToIdle, 0x0100 IdleToOverUp,
    /// 0x00fe key code << 1, 0x0001 OverDownToIdle.
    uint16_t conditions = 0;
    std::span<const uint8_t> actions;
    int keyCode() const { return (conditions >> 1) & 0x7f; }
};

struct ButtonDefinition {
    uint16_t id = 0;
    int version = 1;
    bool trackAsMenu = false;
    std::vector<ButtonRecord> records;
    std::vector<ButtonAction> actions;
};

/// DefineButton (version 1) or DefineButton2 (version 2).
ButtonDefinition readButton(int version, std::span<const uint8_t> body);

struct GlyphEntry {
    uint32_t index = 0;
    int32_t advance = 0; ///< twips
};

/// TEXTRECORD: a run of glyphs with the style fields in force (carried over from earlier records).
struct TextRecord {
    uint16_t fontId = 0;
    Rgba color;
    double x = 0, y = 0; ///< start of the run, twips
    uint16_t height = 0; ///< twips
    std::vector<GlyphEntry> glyphs;
};

/// DefineText / DefineText2.
struct TextDefinition {
    uint16_t id = 0;
    Rect bounds;
    Matrix matrix;
    std::vector<TextRecord> records;
};
TextDefinition readText(int version, std::span<const uint8_t> body);

/// DefineEditText.
struct EditTextDefinition {
    uint16_t id = 0;
    Rect bounds;
    bool wordWrap = false, multiline = false, password = false, readOnly = false;
    bool autoSize = false, noSelect = false, border = false, wasStatic = false, html = false;
    bool useOutlines = false;
    std::optional<uint16_t> fontId;
    std::string fontClass;
    uint16_t fontHeight = 240; ///< twips
    Rgba textColor{0, 0, 0, 255};
    std::optional<uint16_t> maxLength;
    uint8_t align = 0; ///< 0 left, 1 right, 2 center, 3 justify
    uint16_t leftMargin = 0, rightMargin = 0;
    /// Signed: a negative indent pulls the first line to the left.
    int16_t indent = 0;
    int16_t leading = 0;
    std::string variableName;
    std::string initialText;
};
EditTextDefinition readEditText(std::span<const uint8_t> body);

/// One alignment zone pair per glyph (DefineFontAlignZones).
struct AlignZone {
    float left = 0, width = 0, bottom = 0, height = 0;
    bool maskX = false, maskY = false;
};

/// DefineFont 1/2/3 merged with DefineFontInfo 1/2 and DefineFontAlignZones.
struct FontDefinition {
    uint16_t id = 0;
    int version = 1;
    std::string name;
    bool bold = false, italic = false, smallText = false, shiftJis = false, ansi = false;
    bool wideCodes = false;
    uint8_t language = 0;
    /// Glyph outlines as SHAPE records, kept as bytes (the shape parser reads them).
    std::vector<std::span<const uint8_t>> glyphShapes;
    std::vector<uint16_t> codes; ///< character code of each glyph
    bool hasLayout = false;
    uint16_t ascent = 0, descent = 0;
    int16_t leading = 0;
    /// Flash reads the advance table as unsigned, though the format names it signed: an
    /// advance of 0x8000 or more moves the pen far right, never left.
    std::vector<uint16_t> advances;
    std::vector<Rect> glyphBounds;
    std::vector<std::pair<uint32_t, int16_t>> kerning; ///< (code1 << 16 | code2, adjustment)
    std::vector<AlignZone> alignZones;
    uint8_t csmHint = 0;
    /// Glyph outlines are in units of 1024 per em (DefineFont3: 20480).
    double emSquare() const { return version >= 3 ? 20480.0 : 1024.0; }
};
FontDefinition readFont(int version, std::span<const uint8_t> body);
/// Adds the name, style and code table of DefineFontInfo (version 1) or DefineFontInfo2.
void applyFontInfo(FontDefinition& font, int version, std::span<const uint8_t> body);
/// Adds the zones of DefineFontAlignZones.
void applyAlignZones(FontDefinition& font, std::span<const uint8_t> body);
/// The font id a DefineFontInfo/AlignZones body refers to.
uint16_t readFontReference(std::span<const uint8_t> body);

/// (character id, name) pairs of ExportAssets.
std::vector<std::pair<uint16_t, std::string>> readExportAssets(std::span<const uint8_t> body);
/// ImportAssets (version 1) and ImportAssets2 (version 2).
struct ImportAssets {
    std::string url;
    std::vector<std::pair<uint16_t, std::string>> assets;
};
ImportAssets readImportAssets(int version, std::span<const uint8_t> body);

/// FileAttributes flags.
struct FileAttributes {
    bool useDirectBlit = false, useGpu = false, hasMetadata = false, actionScript3 = false;
    bool useNetwork = false;
};
FileAttributes readFileAttributes(std::span<const uint8_t> body);

} // namespace zv::swf
