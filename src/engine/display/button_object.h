// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "display/display_object.h"

#include <map>

namespace zv::engine {

/// The three drawn states of a button (the hit area is the fourth set of records).
enum class ButtonState { Up, Over, Down };

/// A DefineButton/DefineButton2 instance: shows the records of its current state.
class ButtonObject : public DisplayObject {
public:
    explicit ButtonObject(const ButtonCharacter* character) : DisplayObject(DisplayKind::Button, character) {}
    /// Builds the children of the current state (once the button is owned by a shared_ptr).
    void buildState(PlayerState& player) { build(player); }
    const ButtonCharacter& button() const { return *static_cast<const ButtonCharacter*>(character()); }
    ButtonState state() const { return m_state; }
    /// Switches state and rebuilds the children shown.
    void setState(ButtonState state, PlayerState& player);
    /// Children of the current state, by depth.
    const DisplayList& children() const { return m_children; }
    /// Children of the hit-test records, by depth (built on demand).
    const DisplayList& hitChildren(PlayerState& player);
    bool enabled = true;
    bool useHandCursor = true;

private:
    void build(PlayerState& player);

    ButtonState m_state = ButtonState::Up;
    DisplayList m_children;
    DisplayList m_hitChildren;
    bool m_hitBuilt = false;
};

} // namespace zv::engine
