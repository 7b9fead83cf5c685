// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// The script engine used while no interpreter is linked in: it runs nothing.
#include "display/script_hooks.h"

#include "stub.h"

namespace zv::engine {

std::unique_ptr<ScriptHooks> createScriptHooks(Player&)
{
    ENGINE_STUB("ActionScript interpreter");
    return std::make_unique<ScriptHooks>();
}

} // namespace zv::engine
