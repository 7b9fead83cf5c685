// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <cstdint>
#include <string_view>

namespace zv::mdlFuncions {

/// "False" for 0, "True" for any other value; the way the HTML page spells a flag.
std::string_view BoolText(std::int16_t value);

} // namespace zv::mdlFuncions
