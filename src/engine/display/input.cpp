// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/input.h"

#include "display/button_object.h"
#include "display/edit_text_object.h"
#include "display/player_state.h"
#include "render/renderer.h"
#include "swf/reader.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zv::engine {

namespace {

// BUTTONCONDACTION bits (first byte high).
constexpr uint16_t COND_IDLE_TO_OVER_DOWN = 0x8000;
constexpr uint16_t COND_OUT_DOWN_TO_IDLE = 0x4000;
constexpr uint16_t COND_OUT_DOWN_TO_OVER_DOWN = 0x2000;
constexpr uint16_t COND_OVER_DOWN_TO_OUT_DOWN = 0x1000;
constexpr uint16_t COND_OVER_DOWN_TO_OVER_UP = 0x0800;
constexpr uint16_t COND_OVER_UP_TO_OVER_DOWN = 0x0400;
constexpr uint16_t COND_OVER_UP_TO_IDLE = 0x0200;
constexpr uint16_t COND_IDLE_TO_OVER_UP = 0x0100;

// Clip events that make a clip act like a button.
constexpr uint32_t BUTTON_LIKE_EVENTS = ClipEventPress | ClipEventRelease | ClipEventReleaseOutside |
                                        ClipEventRollOver | ClipEventRollOut | ClipEventDragOver | ClipEventDragOut;

constexpr int MAX_HIT_DEPTH = 64;

bool insideRect(const swf::Rect& r, double x, double y)
{
    return x >= r.xMin && x <= r.xMax && y >= r.yMin && y <= r.yMax;
}

swf::Rect leadingRect(std::span<const uint8_t> body)
{
    swf::Reader r(body);
    r.u16();
    return swf::readRect(r);
}

bool hitLocal(DisplayObject& obj, PlayerState& state, double x, double y, int level);

bool hitChildren(const DisplayList& children, PlayerState& state, double x,
                 double y, int level)
{
    for (const auto& [d, c] : children) {
        if (c->clipDepth > 0 || c->isScriptMask)
            continue;
        swf::Matrix inv = c->matrix.inverted();
        double lx, ly;
        inv.map(x, y, lx, ly);
        if (hitLocal(*c, state, lx, ly, level + 1))
            return true;
    }
    return false;
}

bool hitLocal(DisplayObject& obj, PlayerState& state, double x, double y, int level)
{
    if (level > MAX_HIT_DEPTH)
        return false;
    switch (obj.kind()) {
    case DisplayKind::MovieClip:
        return hitChildren(static_cast<MovieClip&>(obj).children(), state, x, y, level);
    case DisplayKind::Button:
        return hitChildren(static_cast<ButtonObject&>(obj).hitChildren(state), state, x, y, level);
    case DisplayKind::EditText:
        return insideRect(static_cast<EditTextObject&>(obj).bounds, x, y);
    case DisplayKind::Graphic:
        break;
    }
    const Character* c = obj.character();
    if (!c)
        return false;
    switch (c->kind()) {
    case CharacterKind::Shape:
        return render::hitTestShape(*c, x, y);
    case CharacterKind::MorphShape:
    case CharacterKind::Text:
        return insideRect(leadingRect(c->body()), x, y);
    case CharacterKind::Bitmap: {
        const MovieClip* clip = obj.parentClip();
        const render::Bitmap* b = clip ? render::bitmapOf(*c, clip->library()) : nullptr;
        return b && x >= 0 && y >= 0 && x < b->width * 20.0 && y < b->height * 20.0;
    }
    default:
        return false;
    }
}

bool isButtonLike(const DisplayObject& obj)
{
    if (obj.kind() == DisplayKind::Button)
        return static_cast<const ButtonObject&>(obj).enabled;
    return obj.kind() == DisplayKind::MovieClip && (obj.clipEventMask & BUTTON_LIKE_EVENTS);
}

// The topmost button-like object under the point, searching from the highest depth down.
std::shared_ptr<DisplayObject> findTarget(MovieClip& clip, PlayerState& state, double x, double y, int level)
{
    if (level > MAX_HIT_DEPTH)
        return nullptr;
    const auto& children = clip.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto& c = it->second;
        if (!c->visible || c->clipDepth > 0 || c->isScriptMask)
            continue;
        swf::Matrix inv = c->matrix.inverted();
        double lx, ly;
        inv.map(x, y, lx, ly);
        if (c->kind() == DisplayKind::MovieClip) {
            if (auto inner = findTarget(static_cast<MovieClip&>(*c), state, lx, ly, level + 1))
                return inner;
        }
        if (isButtonLike(*c) && hitLocal(*c, state, lx, ly, level + 1))
            return c;
    }
    return nullptr;
}

void forEachObject(DisplayObject& obj, const std::function<void(DisplayObject&)>& fn, int level = 0)
{
    if (level > MAX_HIT_DEPTH)
        return;
    fn(obj);
    if (obj.kind() == DisplayKind::MovieClip) {
        std::vector<std::shared_ptr<DisplayObject>> kids;
        for (auto& [d, c] : static_cast<MovieClip&>(obj).children())
            kids.push_back(c);
        for (auto& c : kids)
            forEachObject(*c, fn, level + 1);
    }
}

// The root and the movies loaded into levels, topmost level first (the order they are hit in).
std::vector<std::shared_ptr<MovieClip>> levelsTopFirst(const PlayerState& state)
{
    std::vector<std::shared_ptr<MovieClip>> out;
    for (auto it = state.levels.rbegin(); it != state.levels.rend(); ++it)
        if (it->second)
            out.push_back(it->second);
    if (state.root)
        out.push_back(state.root);
    return out;
}

void broadcastClipEvent(PlayerState& state, ClipEventFlag event)
{
    for (const auto& level : levelsTopFirst(state)) {
        forEachObject(*level, [&](DisplayObject& o) {
            if (o.kind() == DisplayKind::MovieClip)
                state.queueAction(o, {}, event);
        });
    }
}

// Flash's key codes for button key presses: printable characters as themselves, a few keys
// as small numbers.
int buttonKeyCode(int code, uint32_t unicode)
{
    if (unicode >= 32 && unicode < 127)
        return int(unicode);
    switch (code) {
    case 37: return 1;  // left
    case 39: return 2;  // right
    case 36: return 3;  // home
    case 35: return 4;  // end
    case 45: return 5;  // insert
    case 46: return 6;  // delete
    case 8: return 8;   // backspace
    case 13: return 13; // enter
    case 38: return 14; // up
    case 40: return 15; // down
    case 33: return 16; // page up
    case 34: return 17; // page down
    case 9: return 18;  // tab
    case 27: return 19; // escape
    default: return 0;
    }
}

} // namespace

bool hitTestObject(DisplayObject& object, PlayerState& state, double stageX, double stageY)
{
    swf::Matrix inv = object.worldMatrix().inverted();
    double lx, ly;
    inv.map(stageX, stageY, lx, ly);
    return hitLocal(object, state, lx, ly, 0);
}

void InputRouter::reset()
{
    m_drag.reset();
    m_hover.reset();
    m_pressed.reset();
    m_overHand = false;
}

void InputRouter::transition(PlayerState& state, DisplayObject& target, uint16_t condition, uint32_t clipEvent)
{
    if (target.kind() == DisplayKind::Button) {
        auto& button = static_cast<ButtonObject&>(target);
        for (const auto& a : button.button().definition.actions)
            if (a.conditions & condition & 0xff01)
                state.hooks->buttonAction(button, a.actions);
        // Events without a condition of their own still reach onPress-style handlers.
        state.hooks->clipEvent(target, ClipEventFlag(clipEvent), {});
    } else if (clipEvent) {
        state.queueAction(target, {}, ClipEventFlag(clipEvent));
    }
}

void InputRouter::updateHover(PlayerState& state)
{
    if (!state.root)
        return;
    // Stage pixels to each level's space in twips; a higher level covers the ones below.
    std::shared_ptr<DisplayObject> target;
    for (const auto& level : levelsTopFirst(state)) {
        swf::Matrix inv = level->matrix.inverted();
        double rx, ry;
        inv.map(state.mouseX * 20, state.mouseY * 20, rx, ry);
        target = findTarget(*level, state, rx, ry, 0);
        if (target)
            break;
    }

    auto hover = m_hover.lock();
    auto pressed = m_pressed.lock();
    if (target != hover) {
        if (pressed) {
            if (hover == pressed)
                transition(state, *pressed, COND_OVER_DOWN_TO_OUT_DOWN, ClipEventDragOut);
            if (target == pressed)
                transition(state, *pressed, COND_OUT_DOWN_TO_OVER_DOWN, ClipEventDragOver);
        } else {
            if (hover && !hover->removed)
                transition(state, *hover, COND_OVER_UP_TO_IDLE, ClipEventRollOut);
            if (target)
                transition(state, *target, COND_IDLE_TO_OVER_UP, ClipEventRollOver);
        }
        m_hover = target;
    }
    // Show the state each button is in.
    auto show = [&](const std::shared_ptr<DisplayObject>& o, ButtonState s) {
        if (o && o->kind() == DisplayKind::Button)
            static_cast<ButtonObject&>(*o).setState(s, state);
    };
    if (hover && hover != target && hover != pressed)
        show(hover, ButtonState::Up);
    if (pressed)
        show(pressed, target == pressed ? ButtonState::Down : ButtonState::Up);
    else
        show(target, ButtonState::Over);
    m_overHand = target && (target->kind() != DisplayKind::Button || static_cast<ButtonObject&>(*target).useHandCursor);
    state.cursor = m_overHand ? Cursor::Hand : Cursor::Arrow;
}

void InputRouter::startDrag(PlayerState& state, DisplayObject& target, bool lockCenter,
                            std::optional<DragBounds> bounds)
{
    Drag drag;
    drag.target = target.weak_from_this();
    drag.bounds = bounds;
    if (bounds && bounds->left > bounds->right) std::swap(drag.bounds->left, drag.bounds->right);
    if (bounds && bounds->top > bounds->bottom) std::swap(drag.bounds->top, drag.bounds->bottom);
    if (!lockCenter) {
        const DisplayObject* parent = target.parent();
        const swf::Matrix toParent = parent ? parent->worldMatrix().inverted() : swf::Matrix{};
        double px = 0, py = 0;
        toParent.map(state.mouseX * 20.0, state.mouseY * 20.0, px, py);
        drag.offsetX = target.matrix.tx - px;
        drag.offsetY = target.matrix.ty - py;
    }
    m_drag = drag;
    updateDrag(state);
}

void InputRouter::updateDrag(PlayerState& state)
{
    if (!m_drag) return;
    auto target = m_drag->target.lock();
    if (!target) {
        m_drag.reset();
        return;
    }
    const DisplayObject* parent = target->parent();
    const swf::Matrix toParent = parent ? parent->worldMatrix().inverted() : swf::Matrix{};
    double x = 0, y = 0;
    toParent.map(state.mouseX * 20.0, state.mouseY * 20.0, x, y);
    x += m_drag->offsetX;
    y += m_drag->offsetY;
    if (const auto& b = m_drag->bounds) {
        x = std::clamp(x, b->left, b->right);
        y = std::clamp(y, b->top, b->bottom);
    }
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    target->matrix.tx = std::round(x);
    target->matrix.ty = std::round(y);
    target->transformedByScript = true;
}

void InputRouter::mouseMove(PlayerState& state, double x, double y)
{
    // The pointer in global coordinates: the stage's corner is the frame rectangle's.
    state.mouseX = x + state.info.originXTwips / 20.0;
    state.mouseY = y + state.info.originYTwips / 20.0;
    updateDrag(state);
    broadcastClipEvent(state, ClipEventMouseMove);
    updateHover(state);
    state.runQueuedActions();
}

void InputRouter::mouseDown(PlayerState& state)
{
    state.mouseIsDown = true;
    broadcastClipEvent(state, ClipEventMouseDown);
    updateHover(state);
    if (auto hover = m_hover.lock()) {
        m_pressed = hover;
        transition(state, *hover, COND_OVER_UP_TO_OVER_DOWN, ClipEventPress);
        if (hover->kind() == DisplayKind::Button)
            static_cast<ButtonObject&>(*hover).setState(ButtonState::Down, state);
    }
    state.runQueuedActions();
}

void InputRouter::mouseUp(PlayerState& state)
{
    state.mouseIsDown = false;
    broadcastClipEvent(state, ClipEventMouseUp);
    auto pressed = m_pressed.lock();
    m_pressed.reset();
    if (pressed && !pressed->removed) {
        if (pressed == m_hover.lock())
            transition(state, *pressed, COND_OVER_DOWN_TO_OVER_UP, ClipEventRelease);
        else
            transition(state, *pressed, COND_OUT_DOWN_TO_IDLE, ClipEventReleaseOutside);
    }
    updateHover(state);
    state.runQueuedActions();
}

void InputRouter::keyDown(PlayerState& state, int code, uint32_t unicode)
{
    state.keysDown.insert(code);
    state.lastKeyCode = code;
    state.lastKeyAscii = unicode;
    broadcastClipEvent(state, ClipEventKeyDown);
    int key = buttonKeyCode(code, unicode);
    for (const auto& level : levelsTopFirst(state)) {
        if (!key)
            break;
        forEachObject(*level, [&](DisplayObject& o) {
            if (o.kind() == DisplayKind::Button) {
                auto& button = static_cast<ButtonObject&>(o);
                for (const auto& a : button.button().definition.actions)
                    if (a.keyCode() == key)
                        state.hooks->buttonAction(button, a.actions);
            }
            for (const auto& ca : o.clipActions)
                if ((ca.events & ClipEventKeyPress) && ca.keyCode == key)
                    state.hooks->clipEvent(o, ClipEventKeyPress, ca.actions);
        });
    }
    state.runQueuedActions();
}

void InputRouter::keyUp(PlayerState& state, int code)
{
    state.keysDown.erase(code);
    state.lastKeyCode = code;
    broadcastClipEvent(state, ClipEventKeyUp);
    state.runQueuedActions();
}

} // namespace zv::engine
