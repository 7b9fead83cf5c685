// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// The entry point the movie host and the headless runner draw a player's stage with.

#include "player.h"

#include <QPainter>
#include <QTransform>

#include <cstdint>
#include <optional>

namespace zv::render {

/// How a frame is drawn.
struct RenderOptions {
    engine::Quality quality = engine::Quality::High;
    /// 0xRRGGBB drawn behind the stage instead of the movie's own background.
    std::optional<uint32_t> backgroundRgb;
    /// Draw no background at all (the window behind shows through).
    bool transparent = false;
    /// High and Best quality anti-alias like Flash Player: four samples per pixel in a
    /// rotated grid (edges match its pictures; drawing takes four to five times as long).
    /// False (the default, for playback) uses Qt's exact-coverage anti-aliasing.
    bool multisample = false;
};

/// Draws the player's stage: the background over the whole paint device, then every visible
/// object. `stageToDevice` maps stage pixels (twips / 20) to device pixels.
void render(const engine::Player& player, QPainter& painter, const QTransform& stageToDevice,
            const RenderOptions& options);

} // namespace zv::render
