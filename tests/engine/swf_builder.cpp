// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "swf_builder.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zv::test {

void BitWriter::ubits(uint32_t value, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        m_cur = uint8_t((m_cur << 1) | ((value >> i) & 1));
        if (++m_used == 8) {
            data.push_back(m_cur);
            m_cur = 0;
            m_used = 0;
        }
    }
}

void BitWriter::sbits(int32_t value, int n)
{
    ubits(uint32_t(value) & (n >= 32 ? 0xffffffffu : ((1u << n) - 1)), n);
}

void BitWriter::flush()
{
    if (m_used) {
        data.push_back(uint8_t(m_cur << (8 - m_used)));
        m_cur = 0;
        m_used = 0;
    }
}

void BitWriter::u8(uint8_t v)
{
    flush();
    data.push_back(v);
}

void BitWriter::u16(uint16_t v)
{
    u8(uint8_t(v));
    u8(uint8_t(v >> 8));
}

void BitWriter::u32(uint32_t v)
{
    u16(uint16_t(v));
    u16(uint16_t(v >> 16));
}

void BitWriter::bytes(const std::vector<uint8_t>& b)
{
    flush();
    data.insert(data.end(), b.begin(), b.end());
}

void BitWriter::string(const std::string& s)
{
    flush();
    data.insert(data.end(), s.begin(), s.end());
    data.push_back(0);
}

int BitWriter::sbitsFor(int32_t v)
{
    int n = 1;
    while (n < 32 && !(v >= -(1 << (n - 1)) && v < (1 << (n - 1))))
        ++n;
    return n;
}

static void writeRect(BitWriter& w, int xMin, int xMax, int yMin, int yMax)
{
    int n = 1;
    for (int v : {xMin, xMax, yMin, yMax})
        n = std::max(n, BitWriter::sbitsFor(v));
    w.ubits(uint32_t(n), 5);
    w.sbits(xMin, n);
    w.sbits(xMax, n);
    w.sbits(yMin, n);
    w.sbits(yMax, n);
    w.flush();
}

static void writeTranslate(BitWriter& w, int tx, int ty)
{
    w.ubits(0, 1); // no scale
    w.ubits(0, 1); // no rotate
    int n = std::max(BitWriter::sbitsFor(tx), BitWriter::sbitsFor(ty));
    if (tx == 0 && ty == 0)
        n = 0;
    w.ubits(uint32_t(n), 5);
    w.sbits(tx, n);
    w.sbits(ty, n);
    w.flush();
}

SwfBuilder& SwfBuilder::tag(uint16_t code, const std::vector<uint8_t>& body, bool forceLong)
{
    BitWriter w;
    if (body.size() < 0x3f && !forceLong) {
        w.u16(uint16_t((code << 6) | body.size()));
    } else {
        w.u16(uint16_t((code << 6) | 0x3f));
        w.u32(uint32_t(body.size()));
    }
    w.bytes(body);
    m_tags.insert(m_tags.end(), w.data.begin(), w.data.end());
    if (code == 1)
        ++m_frames;
    return *this;
}

SwfBuilder& SwfBuilder::frameLabel(const std::string& name)
{
    BitWriter w;
    w.string(name);
    return tag(43, w.data);
}

SwfBuilder& SwfBuilder::rectShape(uint16_t id, int x, int y, int w, int h, Rgb color)
{
    BitWriter b;
    b.u16(id);
    writeRect(b, x * 20, (x + w) * 20, y * 20, (y + h) * 20);
    b.u8(1);    // one fill style
    b.u8(0x00); // solid
    b.u8(color.r);
    b.u8(color.g);
    b.u8(color.b);
    b.u8(0); // no line styles
    b.ubits(1, 4); // fill bits
    b.ubits(0, 4); // line bits
    // Style change: move to (x, y), fill style 1 on the right (fill1).
    int mx = x * 20, my = y * 20;
    int mb = std::max(BitWriter::sbitsFor(mx), BitWriter::sbitsFor(my));
    b.ubits(0, 1);
    b.ubits(0b00101, 5); // StateFillStyle1 | StateMoveTo
    b.ubits(uint32_t(mb), 5);
    b.sbits(mx, mb);
    b.sbits(my, mb);
    b.ubits(1, 1); // fill style 1
    auto edge = [&](int dx, int dy) {
        int n = std::max({BitWriter::sbitsFor(dx), BitWriter::sbitsFor(dy), 2});
        b.ubits(1, 1); // edge
        b.ubits(1, 1); // straight
        b.ubits(uint32_t(n - 2), 4);
        b.ubits(1, 1); // general line
        b.sbits(dx, n);
        b.sbits(dy, n);
    };
    edge(w * 20, 0);
    edge(0, h * 20);
    edge(-w * 20, 0);
    edge(0, -h * 20);
    b.ubits(0, 6); // end of shape
    b.flush();
    return tag(2, b.data);
}

SwfBuilder& SwfBuilder::place(uint16_t depth, uint16_t id, int xPx, int yPx, const std::string& name, int clipDepth)
{
    BitWriter w;
    uint8_t flags = 0x02 | 0x04; // character, matrix
    if (!name.empty())
        flags |= 0x20;
    if (clipDepth)
        flags |= 0x40;
    w.u8(flags);
    w.u16(depth);
    w.u16(id);
    writeTranslate(w, xPx * 20, yPx * 20);
    if (!name.empty())
        w.string(name);
    if (clipDepth)
        w.u16(uint16_t(clipDepth));
    return tag(26, w.data);
}

SwfBuilder& SwfBuilder::move(uint16_t depth, int xPx, int yPx)
{
    BitWriter w;
    w.u8(0x01 | 0x04);
    w.u16(depth);
    writeTranslate(w, xPx * 20, yPx * 20);
    return tag(26, w.data);
}

SwfBuilder& SwfBuilder::doAction(const std::vector<uint8_t>& actions)
{
    auto body = actions;
    body.push_back(0);
    return tag(12, body);
}

SwfBuilder& SwfBuilder::sprite(uint16_t id, int frames, const SwfBuilder& inner)
{
    BitWriter w;
    w.u16(id);
    w.u16(uint16_t(frames));
    w.bytes(inner.tags());
    w.u16(0); // End
    return tag(39, w.data, true);
}

std::vector<uint8_t> SwfBuilder::build(char compression, int frameCount) const
{
    BitWriter body;
    writeRect(body, m_originX * 20, (m_originX + m_width) * 20, m_originY * 20, (m_originY + m_height) * 20);
    body.u16(uint16_t(m_fps * 256));
    body.u16(uint16_t(frameCount >= 0 ? frameCount : m_frames));
    body.bytes(m_tags);
    body.u16(0); // End
    uint32_t total = uint32_t(8 + body.data.size());
    std::vector<uint8_t> out = {uint8_t(compression), 'W', 'S', uint8_t(m_version), uint8_t(total),
                                uint8_t(total >> 8), uint8_t(total >> 16), uint8_t(total >> 24)};
    if (compression == 'F') {
        out.insert(out.end(), body.data.begin(), body.data.end());
    } else if (compression == 'C') {
        uLongf size = compressBound(uLong(body.data.size()));
        std::vector<uint8_t> z(size);
        compress(z.data(), &size, body.data.data(), uLong(body.data.size()));
        out.insert(out.end(), z.begin(), z.begin() + long(size));
    } else {
        // .lzma container output, then re-packed: 4-byte compressed length, 5 props bytes, data.
        lzma_options_lzma opts;
        lzma_lzma_preset(&opts, 6);
        lzma_stream ls = LZMA_STREAM_INIT;
        if (lzma_alone_encoder(&ls, &opts) != LZMA_OK)
            throw std::runtime_error("lzma");
        std::vector<uint8_t> z(body.data.size() * 2 + 1024);
        ls.next_in = body.data.data();
        ls.avail_in = body.data.size();
        ls.next_out = z.data();
        ls.avail_out = z.size();
        while (lzma_code(&ls, LZMA_FINISH) == LZMA_OK) {
        }
        size_t zsize = z.size() - ls.avail_out;
        lzma_end(&ls);
        uint32_t compressed = uint32_t(zsize - 13);
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(compressed >> (8 * i)));
        out.insert(out.end(), z.begin(), z.begin() + 5);
        out.insert(out.end(), z.begin() + 13, z.begin() + long(zsize));
    }
    return out;
}

std::vector<uint8_t> actionTrace(const std::string& text)
{
    std::vector<uint8_t> a = {0x96};
    uint16_t len = uint16_t(text.size() + 2);
    a.push_back(uint8_t(len));
    a.push_back(uint8_t(len >> 8));
    a.push_back(0); // string
    a.insert(a.end(), text.begin(), text.end());
    a.push_back(0);
    a.push_back(0x26); // Trace
    return a;
}

std::vector<uint8_t> actionStop()
{
    return {0x07};
}

std::vector<uint8_t> actionGetUrl(const std::string& url, const std::string& target)
{
    std::vector<uint8_t> a = {0x83};
    uint16_t len = uint16_t(url.size() + target.size() + 2);
    a.push_back(uint8_t(len));
    a.push_back(uint8_t(len >> 8));
    a.insert(a.end(), url.begin(), url.end());
    a.push_back(0);
    a.insert(a.end(), target.begin(), target.end());
    a.push_back(0);
    return a;
}

} // namespace zv::test
