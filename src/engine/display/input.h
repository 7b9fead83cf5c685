// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// Mouse and keyboard input: hit testing, the button state machine (idle, over, down, out-down)
// with its action conditions, and the clip events input raises.

#include <cstdint>
#include <memory>

namespace zv::engine {

class DisplayObject;
class PlayerState;

/// True when the stage point (twips) falls on the object: shapes by their outline, other
/// characters by their bounds, clips and buttons by their children (buttons by the hit state).
bool hitTestObject(DisplayObject& object, PlayerState& state, double stageX, double stageY);

/// Routes input to buttons and clips.
class InputRouter {
public:
    /// Mouse moved to stage pixels (x, y).
    void mouseMove(PlayerState& state, double x, double y);
    void mouseDown(PlayerState& state);
    void mouseUp(PlayerState& state);
    /// Flash key code and the character typed (0 if none).
    void keyDown(PlayerState& state, int code, uint32_t unicode);
    void keyUp(PlayerState& state, int code);
    /// True while the pointer is over something that reacts to clicks with the hand cursor.
    bool overButton() const { return m_overHand; }
    /// Forgets the objects it tracks (a new movie was loaded).
    void reset();

private:
    void updateHover(PlayerState& state);
    void transition(PlayerState& state, DisplayObject& target, uint16_t condition, uint32_t clipEvent);

    std::weak_ptr<DisplayObject> m_hover;
    std::weak_ptr<DisplayObject> m_pressed;
    bool m_overHand = false;
};

} // namespace zv::engine
