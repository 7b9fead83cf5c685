// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/edit_text_object.h"
#include "display/library.h"
#include "render/stage_walk.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zv::render {

namespace {

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

void appendCodePoint(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xc0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += char(0xe0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x110000) {
        out += char(0xf0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3f));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    }
}

std::string fontName(const engine::FontCharacter* font)
{
    if (!font) return {};
    std::string name = font->definition.name;
    while (!name.empty() && name.back() == '\0')
        name.pop_back();
    return name;
}

bool equalsIgnoreCaseAscii(const std::string& a, const std::string& b) { return lower(a) == lower(b); }

} // namespace

std::string htmlToPlainText(const std::string& html)
{
    std::string out;
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const size_t end = html.find('>', i);
            if (end == std::string::npos)
                break;
            const std::string tag = lower(html.substr(i + 1, end - i - 1));
            const bool closing = !tag.empty() && tag[0] == '/';
            const std::string body = closing ? tag.substr(1) : tag;
            const std::string name = body.substr(0, body.find_first_of(" \t\r\n/"));
            if (name == "br" || name == "sbr" || ((name == "p" || name == "li") && closing))
                out += '\n';
            i = end + 1;
            continue;
        }
        if (c == '&') {
            const size_t end = html.find(';', i);
            if (end != std::string::npos && end - i <= 10) {
                const std::string ent = html.substr(i + 1, end - i - 1);
                bool known = true;
                if (ent == "lt")
                    out += '<';
                else if (ent == "gt")
                    out += '>';
                else if (ent == "amp")
                    out += '&';
                else if (ent == "quot")
                    out += '"';
                else if (ent == "apos")
                    out += '\'';
                else if (ent == "nbsp")
                    appendCodePoint(out, 0xa0);
                else if (ent.size() > 1 && ent[0] == '#') {
                    const bool hex = ent[1] == 'x' || ent[1] == 'X';
                    appendCodePoint(out, uint32_t(std::strtoul(ent.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10)));
                } else
                    known = false;
                if (known) {
                    i = end + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    // A closing paragraph at the very end adds no empty line.
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

EditTextDraw editTextDraw(const engine::EditTextObject& field, const engine::MovieLibrary* library)
{
    const swf::EditTextDefinition& def = field.definition();
    // The first character's format stands for the whole field.
    const engine::TextFormat& f = field.rich.formatAt(0, field.newFormat);
    EditTextDraw d;
    d.bounds = field.bounds;
    d.text = field.plainText();
    d.height = uint16_t(std::clamp(f.size.value_or(12) * 20.0, 0.0, 65535.0));
    const uint32_t rgb = f.color.value_or(0);
    d.color = swf::Rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
    for (const engine::RichText::Run& run : field.rich.runs()) {
        const uint32_t c = run.format.color.value_or(rgb);
        d.colorRuns.push_back({run.length, swf::Rgba{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255}});
        const double size = run.format.size.value_or(f.size.value_or(12));
        d.heightRuns.push_back({run.length, uint16_t(std::clamp(size * 20.0, 0.0, 65535.0))});
    }
    d.align = static_cast<TextAlign>(f.align.value_or(engine::TextAlignment::Left));
    auto twips = [](const std::optional<double>& v) { return int32_t(std::clamp(v.value_or(0) * 20.0, -1e7, 1e7)); };
    d.leftMargin = twips(f.leftMargin) + twips(f.blockIndent);
    // A list item's text starts half an inch further in, leaving room for its bullet.
    if (f.bullet.value_or(false)) d.leftMargin += 36 * 20;
    d.rightMargin = twips(f.rightMargin);
    // A negative indent pulls the first line left, but never past the field's left edge.
    d.indent = std::max(twips(f.indent), -d.leftMargin);
    d.leading = twips(f.leading);
    d.wordWrap = field.wordWrap;
    d.multiline = field.multiline;
    d.password = field.password;
    d.border = field.border;
    d.background = field.background;
    d.borderColor = swf::Rgba{uint8_t(field.borderColor >> 16), uint8_t(field.borderColor >> 8),
                              uint8_t(field.borderColor), 255};
    d.backgroundColor = swf::Rgba{uint8_t(field.backgroundColor >> 16), uint8_t(field.backgroundColor >> 8),
                                  uint8_t(field.backgroundColor), 255};
    d.scrollLine = std::max(0, field.scroll - 1);
    d.hscroll = field.hscroll * 20;
    const std::string name = f.font.value_or("");
    d.bold = f.bold.value_or(false);
    d.italic = f.italic.value_or(false);
    const engine::FontCharacter* font = nullptr;
    if (library && def.fontId && (!f.font || equalsIgnoreCaseAscii(*f.font, fontName(library->font(*def.fontId)))))
        font = library->font(*def.fontId);
    if (!font && library && !name.empty())
        font = library->fontByName(name, d.bold, d.italic);
    if (font && field.embedFonts && !font->definition.glyphShapes.empty())
        d.font = font;
    d.fontName = name.empty() ? "_serif" : name;
    return d;
}

} // namespace zv::render
