// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/edit_text_object.h"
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
    EditTextDraw d;
    d.bounds = def.bounds;
    d.text = field.html ? htmlToPlainText(field.text) : field.text;
    d.height = def.fontHeight;
    d.color = def.textColor;
    d.align = static_cast<TextAlign>(std::min<uint8_t>(def.align, 3));
    d.leftMargin = def.leftMargin;
    d.rightMargin = def.rightMargin;
    d.indent = def.indent;
    d.leading = def.leading;
    d.wordWrap = def.wordWrap;
    d.multiline = def.multiline;
    d.password = def.password;
    // The border flag of DefineEditText draws both a black border and a white background.
    d.border = def.border;
    d.background = def.border;
    const engine::FontCharacter* font = nullptr;
    if (library && def.fontId)
        font = library->font(*def.fontId);
    if (!font && library && !def.fontClass.empty())
        font = library->fontByName(def.fontClass, false, false);
    if (font) {
        d.fontName = font->definition.name;
        d.bold = font->definition.bold;
        d.italic = font->definition.italic;
        if (def.useOutlines && !font->definition.glyphShapes.empty())
            d.font = font;
    }
    if (d.fontName.empty())
        d.fontName = def.fontClass.empty() ? "_serif" : def.fontClass;
    return d;
}

} // namespace zv::render
