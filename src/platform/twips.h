// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

namespace zv::platform {

/// Twips per screen pixel horizontally: 1440 per inch at the screen's logical DPI (15 at 96 DPI).
double twipsPerPixelX();
/// Twips per screen pixel vertically.
double twipsPerPixelY();

/// Pixels to twips and back, horizontally and vertically.
double pixelsToTwipsX(double pixels);
double pixelsToTwipsY(double pixels);
double twipsToPixelsX(double twips);
double twipsToPixelsY(double twips);

} // namespace zv::platform
