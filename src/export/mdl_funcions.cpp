// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "mdl_funcions.h"

namespace zv::mdlFuncions {

std::string_view BoolText(std::int16_t value)
{
    return value == 0 ? "False" : "True";
}

} // namespace zv::mdlFuncions
