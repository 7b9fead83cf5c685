// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QtGlobal>

namespace zv::player {

class frmMain;

/// Colours the scene border of `window` for `style` (0 3D, 1 Flat, 2 None); any other style
/// leaves the colours and says so in a message box.
void SetSBrdCol(frmMain& window, const qint16& style);

} // namespace zv::player
