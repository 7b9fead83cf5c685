// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace zv::platform {
namespace {

constexpr double TWIPS_PER_INCH = 1440.0;
constexpr double DEFAULT_DPI = 96.0;

double logicalDpi(bool horizontal)
{
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    const double dpi = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 0.0;
    return dpi > 1.0 ? dpi : DEFAULT_DPI;
}

} // namespace

// At 96 dpi this is 1440 / 96 = 15 twips per pixel, so pixelsToTwipsX(10) is 150. At 120 dpi it is
// 12.
double twipsPerPixelX() { return TWIPS_PER_INCH / logicalDpi(true); }
double twipsPerPixelY() { return TWIPS_PER_INCH / logicalDpi(false); }
double pixelsToTwipsX(double pixels) { return pixels * twipsPerPixelX(); }
double pixelsToTwipsY(double pixels) { return pixels * twipsPerPixelY(); }
// The DPI is read anew on every call, so results follow the current primary screen.
double twipsToPixelsX(double twips) { return twips / twipsPerPixelX(); }
double twipsToPixelsY(double twips) { return twips / twipsPerPixelY(); }

} // namespace zv::platform
