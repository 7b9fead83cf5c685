// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "host/view_transform.h"

#include <algorithm>
#include <cmath>

namespace zv::host {

QTransform stageToView(QSizeF stage, QSizeF view, int scaleMode, int zoomSteps)
{
    if (stage.width() <= 0 || stage.height() <= 0 || view.width() <= 0 || view.height() <= 0)
        return {};
    const double fx = view.width() / stage.width();
    const double fy = view.height() / stage.height();
    double sx = 0;
    double sy = 0;
    switch (scaleMode) {
    case SCALE_EXACT_FIT:
        sx = fx;
        sy = fy;
        break;
    case SCALE_NO_BORDER:
        sx = sy = std::max(fx, fy);
        break;
    default:
        sx = sy = std::min(fx, fy);
        break;
    }
    // Zooming in past a few hundred steps means nothing on screen; keep the numbers finite.
    const double zoom = std::pow(2.0, std::clamp(zoomSteps, 0, 30));
    sx *= zoom;
    sy *= zoom;
    // Centre the stage in the view.
    const double dx = (view.width() - stage.width() * sx) / 2;
    const double dy = (view.height() - stage.height() * sy) / 2;
    return QTransform(sx, 0, 0, sy, dx, dy);
}

} // namespace zv::host
