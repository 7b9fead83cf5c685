// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "display/display_object.h"

namespace zv::engine {

/// A DefineEditText instance; the text can be changed by scripts and variables.
class EditTextObject : public DisplayObject {
public:
    explicit EditTextObject(const EditTextCharacter* character)
        : DisplayObject(DisplayKind::EditText, character), text(character->definition.initialText),
          html(character->definition.html)
    {
    }
    const swf::EditTextDefinition& definition() const
    {
        return static_cast<const EditTextCharacter*>(character())->definition;
    }
    /// Current contents (HTML source when `html` is set).
    std::string text;
    bool html = false;
    /// Bumped whenever the text or its format changes, so the renderer can re-lay it out.
    uint32_t revision = 0;
};

} // namespace zv::engine
