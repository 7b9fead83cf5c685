// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QSizeF>
#include <QTransform>

namespace zv::host {

/// Scale modes of the movie host.
enum ScaleModeValue : int { SCALE_SHOW_ALL = 0, SCALE_EXACT_FIT = 1, SCALE_NO_BORDER = 10 };

/// Maps stage pixels to the host's pixels: `scaleMode` fits the stage into `view` (0 whole and
/// letterboxed, 1 stretched, 10 filling and cropped; any other value as 0), then each zoom step
/// doubles the view around its centre.
QTransform stageToView(QSizeF stage, QSizeF view, int scaleMode, int zoomSteps);

} // namespace zv::host
