// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "display/display_object.h"
#include "display/text_format.h"

namespace zv::engine {

class MovieLibrary;

/// A DefineEditText instance (or a field made by createTextField): formatted text and the
/// field's own settings, all changeable by scripts and bound variables.
class EditTextObject : public DisplayObject {
public:
    /// A field of a DefineEditText tag; `library` names its font.
    EditTextObject(const EditTextCharacter* character, const MovieLibrary* library);
    /// An empty field made by a script, `bounds` in twips.
    explicit EditTextObject(const swf::Rect& bounds);

    const swf::EditTextDefinition& definition() const
    {
        return static_cast<const EditTextCharacter*>(character())->definition;
    }

    /// Plain text (paragraphs end in '\r').
    std::string plainText() const { return toUtf8(rich.text()); }
    /// Replaces the whole text with plain text in the new-text format.
    void setPlainText(const std::string& text);
    /// Replaces the whole text from HTML source, styled by `styles` when given.
    void setHtmlText(const std::string& html, const HtmlStyles* styles = nullptr);
    /// The text as htmlText reports it.
    std::string htmlText() const { return toHtml(rich, newFormat); }
    /// Marks the text changed for the renderer.
    void touch() { ++revision; }
    /// Keeps the selection inside the text.
    void clampSelection();

    RichText rich;
    /// The HTML the text was last set from; plain text set later clears it. A field with a
    /// style sheet reports it as its htmlText and restyles it when the sheet changes.
    std::optional<std::string> htmlSource;
    /// Format of text typed or set later (getNewTextFormat).
    TextFormat newFormat;
    /// Field box in twips, in the field's own space.
    swf::Rect bounds;
    bool html = false, multiline = false, wordWrap = false, password = false;
    bool border = false, background = false, selectable = true, editable = false;
    bool embedFonts = false, condenseWhite = false, mouseWheelEnabled = true;
    uint32_t borderColor = 0x000000, backgroundColor = 0xffffff;
    int maxChars = 0; ///< 0: unlimited
    std::optional<std::string> restrict;
    std::string variable;
    /// The bound variable's value as the field last showed or wrote it.
    std::optional<std::string> boundText;
    enum class AutoSize : uint8_t { None, Left, Center, Right } autoSize = AutoSize::None;
    int scroll = 1; ///< first visible line, 1-based
    int hscroll = 0; ///< pixels
    int tabIndex = -1; ///< -1: unset
    /// Selected span while the field has the focus (begin == end: the caret).
    int selectionBegin = 0, selectionEnd = 0;
    /// Bumped whenever the text or its format changes, so the renderer can re-lay it out.
    uint32_t revision = 0;

private:
    explicit EditTextObject(std::shared_ptr<EditTextCharacter> own);
    void init(const MovieLibrary* library);
    /// The stand-in character of a field made by a script.
    std::shared_ptr<EditTextCharacter> m_own;
};

} // namespace zv::engine
