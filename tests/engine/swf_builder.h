// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Writes small SWF movies for tests: the bit-level records, common tags and the container.

#include <cstdint>
#include <string>
#include <vector>

namespace zv::test {

/// MSB-first bit writer with little-endian byte helpers, the writing twin of swf::Reader.
class BitWriter {
public:
    void ubits(uint32_t value, int n);
    void sbits(int32_t value, int n);
    void flush();
    void u8(uint8_t v);
    void u16(uint16_t v);
    void u32(uint32_t v);
    void bytes(const std::vector<uint8_t>& b);
    void string(const std::string& s);
    /// Bits needed for a signed value.
    static int sbitsFor(int32_t v);
    std::vector<uint8_t> data;

private:
    uint8_t m_cur = 0;
    int m_used = 0;
};

struct Rgb {
    uint8_t r, g, b;
};

/// Builds a movie tag by tag.
class SwfBuilder {
public:
    explicit SwfBuilder(int version = 8, int widthPx = 100, int heightPx = 100, double fps = 12)
        : m_version(version), m_width(widthPx), m_height(heightPx), m_fps(fps)
    {
    }

    /// Starts the frame rectangle at (x, y) pixels instead of (0, 0).
    SwfBuilder& origin(int xPx, int yPx)
    {
        m_originX = xPx;
        m_originY = yPx;
        return *this;
    }
    /// A raw tag; long form forced when `forceLong`.
    SwfBuilder& tag(uint16_t code, const std::vector<uint8_t>& body, bool forceLong = false);
    SwfBuilder& showFrame() { return tag(1, {}); }
    SwfBuilder& background(Rgb c) { return tag(9, {c.r, c.g, c.b}); }
    SwfBuilder& frameLabel(const std::string& name);
    /// DefineShape with one solid-filled rectangle (pixels) at (x, y).
    SwfBuilder& rectShape(uint16_t id, int x, int y, int w, int h, Rgb color);
    /// PlaceObject2 with a character, optional translation in pixels and name.
    SwfBuilder& place(uint16_t depth, uint16_t id, int xPx = 0, int yPx = 0, const std::string& name = {},
                      int clipDepth = 0);
    /// PlaceObject2 moving the object at depth to (x, y) pixels.
    SwfBuilder& move(uint16_t depth, int xPx, int yPx);
    SwfBuilder& remove(uint16_t depth) { return tag(28, {uint8_t(depth), uint8_t(depth >> 8)}); }
    /// DoAction with raw action bytes (End appended).
    SwfBuilder& doAction(const std::vector<uint8_t>& actions);
    /// DefineSprite whose tags come from another builder's tag stream.
    SwfBuilder& sprite(uint16_t id, int frames, const SwfBuilder& inner);
    /// The tag stream written so far (without End).
    const std::vector<uint8_t>& tags() const { return m_tags; }
    /// The whole file; `compression` 'F', 'C' (zlib) or 'Z' (LZMA).
    std::vector<uint8_t> build(char compression = 'F', int frameCount = -1) const;
    /// The header's frame count when build() gets none: the number of ShowFrame tags.
    int frames() const { return m_frames; }

private:
    int m_version, m_width, m_height;
    int m_originX = 0, m_originY = 0;
    double m_fps;
    int m_frames = 0;
    std::vector<uint8_t> m_tags;
};

/// Action bytes: Trace of a constant string (Push string, Trace).
std::vector<uint8_t> actionTrace(const std::string& text);
/// Action bytes: Stop.
std::vector<uint8_t> actionStop();
/// Action bytes: GetURL url, target.
std::vector<uint8_t> actionGetUrl(const std::string& url, const std::string& target);

} // namespace zv::test
