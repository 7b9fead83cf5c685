// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// The answers to the commands movies send.
#include "player/frm_main.h"

namespace zv::player {

void frmMain::FSCommand(const QString&, const QString&) {}

} // namespace zv::player
