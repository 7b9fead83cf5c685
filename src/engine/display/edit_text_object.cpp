// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/edit_text_object.h"

#include "display/library.h"

#include <algorithm>
#include <cmath>

namespace zv::engine {

namespace {

// The format every field starts from before its tag or script changes it.
TextFormat baseFormat()
{
    TextFormat f;
    f.font = "Times New Roman";
    f.size = 12;
    f.color = 0;
    f.bold = f.italic = f.underline = f.bullet = f.kerning = false;
    f.url = "";
    f.target = "";
    f.align = TextAlignment::Left;
    f.leftMargin = f.rightMargin = f.indent = f.blockIndent = f.leading = f.letterSpacing = 0;
    f.tabStops = std::vector<double>{};
    return f;
}

std::shared_ptr<EditTextCharacter> scriptCharacter(const swf::Rect& bounds)
{
    auto c = std::make_shared<EditTextCharacter>(CharacterKind::EditText, 0, 0, std::span<const uint8_t>());
    c->definition.bounds = bounds;
    return c;
}

} // namespace

EditTextObject::EditTextObject(const EditTextCharacter* character, const MovieLibrary* library)
    : DisplayObject(DisplayKind::EditText, character)
{
    init(library);
}

EditTextObject::EditTextObject(const swf::Rect& bounds) : EditTextObject(scriptCharacter(bounds)) {}

EditTextObject::EditTextObject(std::shared_ptr<EditTextCharacter> own)
    : DisplayObject(DisplayKind::EditText, own.get()), m_own(std::move(own))
{
    init(nullptr);
}

void EditTextObject::init(const MovieLibrary* library)
{
    const swf::EditTextDefinition& d = definition();
    bounds = d.bounds;
    html = d.html;
    multiline = d.multiline;
    wordWrap = d.wordWrap;
    password = d.password;
    border = background = d.border;
    selectable = !d.noSelect;
    editable = !d.readOnly;
    embedFonts = d.useOutlines;
    maxChars = d.maxLength ? *d.maxLength : 0;
    variable = d.variableName;
    autoSize = d.autoSize ? AutoSize::Left : AutoSize::None;
    newFormat = baseFormat();
    const FontCharacter* font = nullptr;
    if (library && d.fontId) font = library->font(*d.fontId);
    if (font && !font->definition.name.empty()) {
        std::string name = font->definition.name;
        // Font names in tags may carry a terminating NUL.
        while (!name.empty() && name.back() == '\0')
            name.pop_back();
        newFormat.font = name;
        newFormat.bold = font->definition.bold;
        newFormat.italic = font->definition.italic;
    } else if (!d.fontClass.empty()) {
        newFormat.font = d.fontClass;
    }
    if (d.fontId || !d.fontClass.empty()) newFormat.size = d.fontHeight / 20.0;
    newFormat.color = (uint32_t(d.textColor.r) << 16) | (uint32_t(d.textColor.g) << 8) | d.textColor.b;
    newFormat.align = TextAlignment(std::min<uint8_t>(d.align, 3));
    newFormat.leftMargin = d.leftMargin / 20.0;
    newFormat.rightMargin = d.rightMargin / 20.0;
    // The format keeps whole pixels, rounded as TextFormat.indent rounds them.
    newFormat.indent = std::nearbyint(d.indent / 20.0);
    newFormat.leading = d.leading / 20.0;
    if (html)
        setHtmlText(d.initialText);
    else
        setPlainText(d.initialText);
}

void EditTextObject::setPlainText(const std::string& text)
{
    std::u16string t = toUtf16(text);
    // Line ends of any kind become paragraph ends.
    std::u16string norm;
    norm.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') continue;
        norm += t[i] == u'\n' ? u'\r' : t[i];
    }
    rich.replace(0, rich.length(), norm, newFormat);
    htmlSource.reset();
    clampSelection();
    touch();
}

void EditTextObject::clampSelection()
{
    const int len = int(rich.length());
    selectionBegin = std::clamp(selectionBegin, 0, len);
    selectionEnd = std::clamp(selectionEnd, 0, len);
}

void EditTextObject::setHtmlText(const std::string& source, const HtmlStyles* styles)
{
    RichText parsed;
    parseHtml(source, newFormat, condenseWhite, parsed, multiline, styles);
    rich = std::move(parsed);
    htmlSource = source;
    clampSelection();
    touch();
}

} // namespace zv::engine
