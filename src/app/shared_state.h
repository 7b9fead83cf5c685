// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QtGlobal>

namespace zv::app {

/// Scene-border styles.
enum SceneBorderStyle : qint16 { SCENE_BORDER_3D = 0, SCENE_BORDER_FLAT = 1, SCENE_BORDER_NONE = 2 };

/// The scene-border style in force for the whole run (the Preferences dialog's `SBrd`): set at
/// start-up, changed by the Preferences dialog's OK, stored at shutdown.
inline qint16 SBrd = SCENE_BORDER_3D;

} // namespace zv::app
