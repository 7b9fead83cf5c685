// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "place_object.h"

#include "reader.h"

namespace zv::swf {

namespace {

constexpr int MAX_FILTERS = 64;

void readFilterFlags(Reader& r, Filter& f, bool withOnTop)
{
    f.inner = r.bit();
    f.knockout = r.bit();
    f.compositeSource = r.bit();
    if (withOnTop) {
        f.onTop = r.bit();
        f.passes = int(r.ubits(4));
    } else {
        f.passes = int(r.ubits(5));
    }
    r.alignBits();
}

} // namespace

std::vector<Filter> readFilterList(Reader& r)
{
    std::vector<Filter> out;
    int count = r.u8();
    for (int i = 0; i < count && i < MAX_FILTERS && r.ok(); ++i) {
        Filter f;
        uint8_t type = r.u8();
        if (type > uint8_t(FilterType::GradientBevel))
            break;
        f.type = FilterType(type);
        switch (f.type) {
        case FilterType::DropShadow:
            f.colors = {readRgba(r)};
            f.blurX = r.fixed();
            f.blurY = r.fixed();
            f.angle = r.fixed();
            f.distance = r.fixed();
            f.strength = r.fixed8();
            readFilterFlags(r, f, false);
            break;
        case FilterType::Blur:
            f.blurX = r.fixed();
            f.blurY = r.fixed();
            f.passes = int(r.ubits(5));
            r.alignBits();
            break;
        case FilterType::Glow:
            f.colors = {readRgba(r)};
            f.blurX = r.fixed();
            f.blurY = r.fixed();
            f.strength = r.fixed8();
            readFilterFlags(r, f, false);
            break;
        case FilterType::Bevel:
            // Shadow colour first, then highlight.
            f.colors.push_back(readRgba(r));
            f.colors.push_back(readRgba(r));
            f.blurX = r.fixed();
            f.blurY = r.fixed();
            f.angle = r.fixed();
            f.distance = r.fixed();
            f.strength = r.fixed8();
            readFilterFlags(r, f, true);
            break;
        case FilterType::GradientGlow:
        case FilterType::GradientBevel: {
            int n = r.u8();
            for (int k = 0; k < n && r.ok(); ++k)
                f.colors.push_back(readRgba(r));
            for (int k = 0; k < n && r.ok(); ++k)
                f.ratios.push_back(r.u8());
            f.blurX = r.fixed();
            f.blurY = r.fixed();
            f.angle = r.fixed();
            f.distance = r.fixed();
            f.strength = r.fixed8();
            readFilterFlags(r, f, true);
            break;
        }
        case FilterType::Convolution: {
            f.matrixX = r.u8();
            f.matrixY = r.u8();
            f.divisor = r.f32();
            f.bias = r.f32();
            int n = f.matrixX * f.matrixY;
            for (int k = 0; k < n && r.ok(); ++k)
                f.matrix.push_back(r.f32());
            f.defaultColor = readRgba(r);
            r.ubits(6);
            f.clamp = r.bit();
            f.preserveAlpha = r.bit();
            r.alignBits();
            break;
        }
        case FilterType::ColorMatrix:
            for (int k = 0; k < 20 && r.ok(); ++k)
                f.matrix.push_back(r.f32());
            break;
        }
        if (!r.ok())
            break;
        out.push_back(std::move(f));
    }
    return out;
}

uint32_t readClipEventFlags(Reader& r, int swfVersion)
{
    // Bit fields: the first byte holds the highest flags (KeyUp .. Load).
    if (swfVersion <= 5) {
        uint32_t hi = r.u8();
        return (hi << 24) | (uint32_t(r.u8()) << 16);
    }
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | r.u8();
    return v;
}

PlaceObject readPlaceObject(int version, std::span<const uint8_t> body, int swfVersion)
{
    Reader r(body);
    PlaceObject p;
    p.version = version;
    if (version == 1) {
        p.characterId = r.u16();
        p.depth = r.u16();
        if (!r.atEnd())
            p.matrix = readMatrix(r);
        if (!r.atEnd())
            p.colorTransform = readCxform(r);
        return p;
    }
    uint8_t flags = r.u8();
    uint8_t flags3 = version >= 3 ? r.u8() : 0;
    bool hasClipActions = flags & 0x80;
    bool hasClipDepth = flags & 0x40;
    bool hasName = flags & 0x20;
    bool hasRatio = flags & 0x10;
    bool hasCxform = flags & 0x08;
    bool hasMatrix = flags & 0x04;
    bool hasCharacter = flags & 0x02;
    p.move = flags & 0x01;
    bool hasVisible = flags3 & 0x20;
    bool hasBackground = flags3 & 0x40;
    p.hasImage = flags3 & 0x10;
    bool hasClassName = flags3 & 0x08;
    bool hasCache = flags3 & 0x04;
    bool hasBlend = flags3 & 0x02;
    bool hasFilters = flags3 & 0x01;

    p.depth = r.u16();
    if (hasClassName || (p.hasImage && hasCharacter))
        p.className = r.string();
    if (hasCharacter)
        p.characterId = r.u16();
    if (hasMatrix)
        p.matrix = readMatrix(r);
    if (hasCxform)
        p.colorTransform = readCxformWithAlpha(r);
    if (hasRatio)
        p.ratio = r.u16();
    if (hasName)
        p.name = r.string();
    if (hasClipDepth)
        p.clipDepth = r.u16();
    if (!r.ok())
        return p;
    if (hasFilters)
        p.filters = readFilterList(r);
    if (hasBlend) {
        uint8_t b = r.u8();
        p.blendMode = (b == 0 || b > uint8_t(BlendMode::HardLight)) ? BlendMode::Normal : BlendMode(b);
    }
    if (hasCache)
        p.cacheAsBitmap = r.u8() != 0;
    // Visibility and the opaque background have a flag each.
    if (hasVisible)
        p.visible = r.u8() != 0;
    if (hasBackground)
        p.backgroundColor = readRgba(r);
    if (hasClipActions && r.ok()) {
        r.u16(); // reserved
        p.allClipEvents = readClipEventFlags(r, swfVersion);
        while (r.ok() && !r.atEnd()) {
            uint32_t events = readClipEventFlags(r, swfVersion);
            if (events == 0 || !r.ok())
                break;
            uint32_t size = r.u32();
            ClipAction a;
            a.events = events;
            if (events & (1u << 9)) { // KeyPress carries a key code inside the record
                a.keyCode = r.u8();
                if (size > 0)
                    --size;
            }
            a.actions = r.bytes(size);
            p.clipActions.push_back(a);
        }
    }
    return p;
}

RemoveObject readRemoveObject(int version, std::span<const uint8_t> body)
{
    Reader r(body);
    RemoveObject o;
    if (version == 1)
        o.characterId = r.u16();
    o.depth = r.u16();
    return o;
}

} // namespace zv::swf
