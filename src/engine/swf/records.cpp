// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "records.h"

#include "reader.h"

namespace zv::swf {

namespace {

bool readButtonRecord(Reader& r, int version, ButtonRecord& rec)
{
    uint8_t flags = r.u8();
    if (flags == 0 || !r.ok())
        return false;
    bool hasBlend = flags & 0x20;
    bool hasFilters = flags & 0x10;
    rec.hitTest = flags & 0x08;
    rec.down = flags & 0x04;
    rec.over = flags & 0x02;
    rec.up = flags & 0x01;
    rec.characterId = r.u16();
    rec.depth = r.u16();
    rec.matrix = readMatrix(r);
    if (version >= 2) {
        rec.colorTransform = readCxformWithAlpha(r);
        if (hasFilters)
            rec.filters = readFilterList(r);
        if (hasBlend) {
            uint8_t b = r.u8();
            rec.blendMode = (b == 0 || b > uint8_t(BlendMode::HardLight)) ? BlendMode::Normal : BlendMode(b);
        }
    }
    return r.ok();
}

} // namespace

ButtonDefinition readButton(int version, std::span<const uint8_t> body)
{
    Reader r(body);
    ButtonDefinition b;
    b.version = version;
    b.id = r.u16();
    size_t actionStart = 0;
    if (version >= 2) {
        b.trackAsMenu = r.u8() & 0x01;
        uint16_t offset = r.u16();
        // The offset counts from its own field.
        actionStart = offset ? r.pos() - 2 + offset : 0;
    }
    for (;;) {
        ButtonRecord rec;
        if (!readButtonRecord(r, version, rec))
            break;
        b.records.push_back(std::move(rec));
    }
    if (version == 1) {
        // Release over the button runs the action list (OverDownToOverUp).
        if (!r.atEnd())
            b.actions.push_back({0x0800, r.rest()});
        return b;
    }
    if (actionStart == 0 || actionStart >= r.size())
        return b;
    r.seek(actionStart);
    while (r.ok() && !r.atEnd()) {
        size_t start = r.pos();
        uint16_t size = r.u16();
        uint8_t hi = r.u8();
        uint8_t lo = r.u8();
        ButtonAction a;
        a.conditions = uint16_t((hi << 8) | lo);
        if (size == 0) {
            a.actions = r.rest();
            b.actions.push_back(a);
            break;
        }
        if (size < 4 || start + size > r.size()) {
            a.actions = r.rest();
            b.actions.push_back(a);
            break;
        }
        a.actions = r.bytes(start + size - r.pos());
        b.actions.push_back(a);
    }
    return b;
}

TextDefinition readText(int version, std::span<const uint8_t> body)
{
    Reader r(body);
    TextDefinition t;
    t.id = r.u16();
    t.bounds = readRect(r);
    t.matrix = readMatrix(r);
    int glyphBits = r.u8();
    int advanceBits = r.u8();
    if (glyphBits > 32 || advanceBits > 32)
        return t;
    TextRecord style;
    while (r.ok() && !r.atEnd()) {
        uint8_t flags = r.u8();
        if (flags == 0)
            break;
        if (flags & 0x08)
            style.fontId = r.u16();
        if (flags & 0x04)
            style.color = version >= 2 ? readRgba(r) : readRgb(r);
        if (flags & 0x01)
            style.x = r.s16();
        if (flags & 0x02)
            style.y = r.s16();
        if (flags & 0x08)
            style.height = r.u16();
        int count = r.u8();
        TextRecord rec = style;
        rec.glyphs.reserve(count);
        for (int i = 0; i < count && r.ok(); ++i) {
            GlyphEntry g;
            g.index = r.ubits(glyphBits);
            g.advance = r.sbits(advanceBits);
            rec.glyphs.push_back(g);
        }
        r.alignBits();
        if (!r.ok())
            break;
        // Without an explicit x offset a run continues where the previous one ended.
        for (const auto& g : rec.glyphs)
            style.x += g.advance;
        t.records.push_back(std::move(rec));
    }
    return t;
}

EditTextDefinition readEditText(std::span<const uint8_t> body)
{
    Reader r(body);
    EditTextDefinition e;
    e.id = r.u16();
    e.bounds = readRect(r);
    uint8_t f1 = r.u8();
    uint8_t f2 = r.u8();
    bool hasText = f1 & 0x80;
    e.wordWrap = f1 & 0x40;
    e.multiline = f1 & 0x20;
    e.password = f1 & 0x10;
    e.readOnly = f1 & 0x08;
    bool hasColor = f1 & 0x04;
    bool hasMaxLength = f1 & 0x02;
    bool hasFont = f1 & 0x01;
    bool hasFontClass = f2 & 0x80;
    e.autoSize = f2 & 0x40;
    bool hasLayout = f2 & 0x20;
    e.noSelect = f2 & 0x10;
    e.border = f2 & 0x08;
    e.wasStatic = f2 & 0x04;
    e.html = f2 & 0x02;
    e.useOutlines = f2 & 0x01;
    if (hasFont)
        e.fontId = r.u16();
    if (hasFontClass)
        e.fontClass = r.string();
    if (hasFont || hasFontClass)
        e.fontHeight = r.u16();
    if (hasColor)
        e.textColor = readRgba(r);
    if (hasMaxLength)
        e.maxLength = r.u16();
    if (hasLayout) {
        e.align = r.u8();
        e.leftMargin = r.u16();
        e.rightMargin = r.u16();
        e.indent = r.s16();
        e.leading = r.s16();
    }
    e.variableName = r.string();
    if (hasText)
        e.initialText = r.string();
    return e;
}

FontDefinition readFont(int version, std::span<const uint8_t> body)
{
    Reader r(body);
    FontDefinition f;
    f.version = version;
    f.id = r.u16();
    if (version == 1) {
        size_t tableStart = r.pos();
        uint16_t first = r.u16();
        size_t count = first / 2;
        std::vector<uint32_t> offsets{first};
        for (size_t i = 1; i < count && r.ok(); ++i)
            offsets.push_back(r.u16());
        size_t size = body.size();
        for (size_t i = 0; i < offsets.size(); ++i) {
            size_t s = tableStart + offsets[i];
            size_t e = i + 1 < offsets.size() ? tableStart + offsets[i + 1] : size;
            if (s > size || e > size || e < s)
                break;
            f.glyphShapes.push_back(body.subspan(s, e - s));
        }
        return f;
    }
    uint8_t flags = r.u8();
    f.hasLayout = flags & 0x80;
    f.shiftJis = flags & 0x40;
    f.smallText = flags & 0x20;
    f.ansi = flags & 0x10;
    bool wideOffsets = flags & 0x08;
    f.wideCodes = flags & 0x04;
    f.italic = flags & 0x02;
    f.bold = flags & 0x01;
    f.language = r.u8();
    f.name = r.fixedString(r.u8());
    uint16_t count = r.u16();
    size_t tableStart = r.pos();
    std::vector<uint32_t> offsets;
    offsets.reserve(std::min<size_t>(count, r.remaining()));
    for (size_t i = 0; i < count && r.ok(); ++i)
        offsets.push_back(wideOffsets ? r.u32() : r.u16());
    uint32_t codeTableOffset = wideOffsets ? r.u32() : r.u16();
    if (!r.ok())
        return f;
    size_t codeStart = tableStart + codeTableOffset;
    for (size_t i = 0; i < offsets.size(); ++i) {
        size_t s = tableStart + offsets[i];
        size_t e = i + 1 < offsets.size() ? tableStart + offsets[i + 1] : codeStart;
        if (s > body.size() || e > body.size() || e < s) {
            f.glyphShapes.push_back({});
            continue;
        }
        f.glyphShapes.push_back(body.subspan(s, e - s));
    }
    r.seek(codeStart);
    for (size_t i = 0; i < count && r.ok(); ++i)
        f.codes.push_back(f.wideCodes ? r.u16() : r.u8());
    if (f.hasLayout && r.ok()) {
        f.ascent = r.u16();
        f.descent = r.u16();
        f.leading = r.s16();
        for (size_t i = 0; i < count && r.ok(); ++i)
            f.advances.push_back(r.u16());
        for (size_t i = 0; i < count && r.ok(); ++i)
            f.glyphBounds.push_back(readRect(r));
        uint16_t kerns = r.u16();
        for (size_t i = 0; i < kerns && r.ok(); ++i) {
            uint32_t c1 = f.wideCodes ? r.u16() : r.u8();
            uint32_t c2 = f.wideCodes ? r.u16() : r.u8();
            int16_t adj = r.s16();
            if (r.ok())
                f.kerning.push_back({(c1 << 16) | c2, adj});
        }
    }
    return f;
}

uint16_t readFontReference(std::span<const uint8_t> body)
{
    Reader r(body);
    return r.u16();
}

void applyFontInfo(FontDefinition& font, int version, std::span<const uint8_t> body)
{
    Reader r(body);
    r.u16();
    font.name = r.fixedString(r.u8());
    uint8_t flags = r.u8();
    font.smallText = flags & 0x20;
    font.shiftJis = flags & 0x10;
    font.ansi = flags & 0x08;
    font.italic = flags & 0x04;
    font.bold = flags & 0x02;
    font.wideCodes = flags & 0x01;
    if (version >= 2)
        font.language = r.u8();
    font.codes.clear();
    while (r.ok() && r.remaining() >= (font.wideCodes ? 2u : 1u) && font.codes.size() < font.glyphShapes.size())
        font.codes.push_back(font.wideCodes ? r.u16() : r.u8());
}

void applyAlignZones(FontDefinition& font, std::span<const uint8_t> body)
{
    Reader r(body);
    r.u16();
    font.csmHint = r.u8() >> 6;
    font.alignZones.clear();
    while (r.ok() && !r.atEnd() && font.alignZones.size() < font.glyphShapes.size()) {
        AlignZone z;
        int n = r.u8();
        float v[4] = {0, 0, 0, 0};
        for (int i = 0; i < n && r.ok(); ++i) {
            float a = r.f16();
            float b = r.f16();
            if (i < 2) {
                v[i * 2] = a;
                v[i * 2 + 1] = b;
            }
        }
        z.left = v[0];
        z.width = v[1];
        z.bottom = v[2];
        z.height = v[3];
        uint8_t mask = r.u8();
        z.maskY = mask & 0x02;
        z.maskX = mask & 0x01;
        if (!r.ok())
            break;
        font.alignZones.push_back(z);
    }
}

std::vector<std::pair<uint16_t, std::string>> readExportAssets(std::span<const uint8_t> body)
{
    Reader r(body);
    std::vector<std::pair<uint16_t, std::string>> out;
    uint16_t count = r.u16();
    for (size_t i = 0; i < count && r.ok(); ++i) {
        uint16_t id = r.u16();
        std::string name = r.string();
        if (r.ok())
            out.emplace_back(id, std::move(name));
    }
    return out;
}

ImportAssets readImportAssets(int version, std::span<const uint8_t> body)
{
    Reader r(body);
    ImportAssets out;
    out.url = r.string();
    if (version >= 2)
        r.u16(); // reserved: 1, 0
    uint16_t count = r.u16();
    for (size_t i = 0; i < count && r.ok(); ++i) {
        uint16_t id = r.u16();
        std::string name = r.string();
        if (r.ok())
            out.assets.emplace_back(id, std::move(name));
    }
    return out;
}

FileAttributes readFileAttributes(std::span<const uint8_t> body)
{
    Reader r(body);
    FileAttributes a;
    uint8_t flags = r.u8();
    a.useDirectBlit = flags & 0x40;
    a.useGpu = flags & 0x20;
    a.hasMetadata = flags & 0x10;
    a.actionScript3 = flags & 0x08;
    a.useNetwork = flags & 0x01;
    return a;
}

} // namespace zv::swf
