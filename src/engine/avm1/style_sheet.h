// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// TextField.StyleSheet and the CSS dialect its parseCSS reads.

#include "avm1/vm.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv::avm1 {

/// One selector's declarations, property names in camel case ("font-size" -> "fontSize").
struct CssRule {
    std::string selector;
    std::vector<std::pair<std::string, std::string>> properties;
};

/// The rules of a style sheet in source order; nothing when any part is malformed.
std::optional<std::vector<CssRule>> parseCss(std::string_view css);

/// Defines TextField.StyleSheet on the TextField class.
void installStyleSheetClass(Vm& vm, Object* textField);

} // namespace zv::avm1
