// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/player_state.h"

#include "swf/reader.h"

namespace zv::engine {

namespace {

// Scripts that keep jumping between frames queue each other's actions without end; real
// movies stay far below this many action blocks in one frame.
constexpr size_t MAX_ACTIONS_PER_FRAME = 10000;

std::span<const uint8_t> matchingClipActions(const DisplayObject& obj, ClipEventFlag event)
{
    for (const auto& a : obj.clipActions)
        if (a.events & event)
            return a.actions;
    return {};
}

} // namespace

void PlayerState::queueAction(DisplayObject& target, std::span<const uint8_t> actions, ClipEventFlag event)
{
    queue.push_back({target.weak_from_this(), actions, event});
}

void PlayerState::runQueuedActions()
{
    size_t ran = 0;
    for (size_t i = 0; i < queue.size() && ran < MAX_ACTIONS_PER_FRAME; ++i, ++ran) {
        QueuedAction a = queue[i];
        auto target = a.target.lock();
        if (!target || target->removed)
            continue;
        if (a.event == 0) {
            if (target->kind() == DisplayKind::MovieClip)
                hooks->doAction(static_cast<MovieClip&>(*target), a.actions);
        } else {
            // Several clip action records may answer one event; each runs.
            bool any = false;
            for (const auto& rec : target->clipActions) {
                if (rec.events & a.event) {
                    hooks->clipEvent(*target, a.event, rec.actions);
                    any = true;
                }
            }
            if (!any)
                hooks->clipEvent(*target, a.event, {});
        }
    }
    if (queue.size() > MAX_ACTIONS_PER_FRAME && !warnedActionFlood) {
        warnedActionFlood = true;
        listener->onNotice("A frame queued more than " + std::to_string(MAX_ACTIONS_PER_FRAME) +
                           " action blocks; the rest were skipped");
    }
    queue.clear();
}

void PlayerState::runInitAction(MovieClip& clip, std::span<const uint8_t> body)
{
    swf::Reader r(body);
    uint16_t spriteId = r.u16();
    if (!r.ok() || !initActionsDone.insert(spriteId).second)
        return;
    MovieClip* root = &clip;
    while (root->parentClip())
        root = root->parentClip();
    hooks->doInitAction(*root, spriteId, r.rest());
}

void PlayerState::objectRemoved(DisplayObject& object)
{
    if (object.removed)
        return;
    // Always raised: scripts may have set onUnload without a clip action.
    hooks->clipEvent(object, ClipEventUnload, matchingClipActions(object, ClipEventUnload));
    object.removed = true;
    if (object.kind() == DisplayKind::MovieClip) {
        for (auto& [d, c] : static_cast<MovieClip&>(object).children())
            objectRemoved(*c);
    }
    hooks->objectRemoved(object);
}

} // namespace zv::engine
