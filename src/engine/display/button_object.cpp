// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/button_object.h"

#include "display/player_state.h"

namespace zv::engine {

namespace {

void buildRecords(ButtonObject& button, PlayerState& player, DisplayList& out,
                  bool (*wanted)(const swf::ButtonRecord&, ButtonState), ButtonState state, bool named)
{
    out.clear();
    const auto& def = button.button();
    for (const auto& rec : def.definition.records) {
        if (!wanted(rec, state))
            continue;
        // A button showing itself would never end.
        if (rec.characterId == def.id())
            continue;
        auto obj = instantiate(player.library->character(rec.characterId), player);
        if (!obj)
            continue;
        obj->depth = rec.depth;
        obj->matrix = rec.matrix;
        obj->colorTransform = rec.colorTransform;
        if (def.legacyColorTransform)
            obj->colorTransform = *def.legacyColorTransform;
        obj->filters = rec.filters;
        obj->blendMode = rec.blendMode;
        obj->setParent(&button);
        // Children scripts can reach are numbered like timeline instances.
        if (named && obj->kind() != DisplayKind::Graphic)
            obj->name = player.nextInstanceName();
        out.erase(rec.depth);
        out.emplace(rec.depth, obj);
        if (obj->kind() == DisplayKind::MovieClip)
            static_cast<MovieClip&>(*obj).enterFirstFrame(player);
    }
}

bool inState(const swf::ButtonRecord& r, ButtonState s)
{
    switch (s) {
    case ButtonState::Up: return r.up;
    case ButtonState::Over: return r.over;
    case ButtonState::Down: return r.down;
    }
    return false;
}

bool inHit(const swf::ButtonRecord& r, ButtonState)
{
    return r.hitTest;
}

} // namespace

void ButtonObject::build(PlayerState& player)
{
    buildRecords(*this, player, m_children, inState, m_state, true);
}

void ButtonObject::setState(ButtonState state, PlayerState& player)
{
    if (state == m_state)
        return;
    const ButtonState from = m_state;
    m_state = state;
    build(player);
    player.sound.buttonStateChanged(*this, from, state);
}

const DisplayList& ButtonObject::hitChildren(PlayerState& player)
{
    if (!m_hitBuilt) {
        buildRecords(*this, player, m_hitChildren, inHit, m_state, false);
        m_hitBuilt = true;
    }
    return m_hitChildren;
}

} // namespace zv::engine
