// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Every engine feature that is not implemented yet goes through ENGINE_STUB, which writes
// "zarvello: stub: <name>" to standard error the first time each name is met.
// `grep -rn ENGINE_STUB src/engine` lists what is missing.

namespace zv::engine {

/// Logs "zarvello: stub: <name>" to stderr once per distinct name; thread-safe.
void reportStub(const char* name);

} // namespace zv::engine

#define ENGINE_STUB(name) ::zv::engine::reportStub(name)
