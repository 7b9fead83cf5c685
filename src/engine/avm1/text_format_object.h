// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// TextFormat objects, shared by the TextFormat class and the TextField methods that take them.

#include "avm1/vm.h"
#include "display/text_format.h"

namespace zv::avm1 {

/// A TextFormat instance: its members live in an engine format, unset ones read as null.
class TextFormatObject : public Object {
public:
    TextFormatObject() : Object(ObjectKind::TextFormat) {}
    engine::TextFormat format;
    /// How a style sheet lays the text out: "block", "inline" or "none".
    std::string display = "block";
};

/// The display value TextFormat keeps for `v`: "inline" and "none" as given, anything else "block".
std::string textFormatDisplay(const std::string& v);

/// A new TextFormat object holding `format`.
Object* newTextFormat(Activation& act, const engine::TextFormat& format);
/// The format a TextFormat object holds; null for anything else.
const engine::TextFormat* textFormatOf(const Value& v);

} // namespace zv::avm1
