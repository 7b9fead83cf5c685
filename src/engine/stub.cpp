// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "stub.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace zv::engine {

void reportStub(const char* name)
{
    static std::mutex s_mutex;
    static std::set<std::string> s_seen;
    std::lock_guard lock(s_mutex);
    if (s_seen.insert(name ? name : "").second)
        std::fprintf(stderr, "zarvello: stub: %s\n", name ? name : "");
}

} // namespace zv::engine
