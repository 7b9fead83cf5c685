// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/movie_clip.h"

#include "display/player_state.h"
#include "display/video_object.h"
#include "stub.h"

#include <algorithm>
#include <cctype>

namespace zv::engine {

using swf::TagCode;

namespace {

constexpr int MAX_CLIP_NESTING = 64;

// The net effect of a run of frames on one depth, used by goto.
struct NetPlace {
    swf::PlaceObject place;
    int frame = 0;
    bool isNew = false;   ///< a PlaceObject that creates an object
    bool removed = false; ///< the object at this depth before the run is removed
};

template <typename T> void mergeField(std::optional<T>& dst, const std::optional<T>& src)
{
    if (src)
        dst = src;
}

void mergePlace(swf::PlaceObject& dst, const swf::PlaceObject& src)
{
    mergeField(dst.characterId, src.characterId);
    mergeField(dst.matrix, src.matrix);
    mergeField(dst.colorTransform, src.colorTransform);
    mergeField(dst.ratio, src.ratio);
    mergeField(dst.name, src.name);
    mergeField(dst.clipDepth, src.clipDepth);
    mergeField(dst.filters, src.filters);
    mergeField(dst.blendMode, src.blendMode);
    mergeField(dst.cacheAsBitmap, src.cacheAsBitmap);
    mergeField(dst.visible, src.visible);
}

int placeVersion(uint16_t code)
{
    switch (TagCode(code)) {
    case TagCode::PlaceObject: return 1;
    case TagCode::PlaceObject2: return 2;
    case TagCode::PlaceObject3: return 3;
    default: return 0;
    }
}

bool sameName(const std::string& a, const std::string& b, bool caseSensitive)
{
    if (caseSensitive)
        return a == b;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
           });
}

} // namespace

MovieClip::MovieClip(const Character* character, std::shared_ptr<const MovieLibrary> library, const Timeline* timeline)
    : DisplayObject(DisplayKind::MovieClip, character), m_library(std::move(library)), m_timeline(timeline)
{
}

void MovieClip::enterFirstFrame(PlayerState& state)
{
    if (m_entered)
        return;
    m_entered = true;
    // A sprite without frames stays on frame 0 but still runs the tags it has.
    m_currentFrame = frameCount() >= 1 || !m_timeline ? 1 : 0;
    state.registerClip(*this);
    // A sprite that places itself (directly or through others) would nest without end.
    int nesting = 0;
    for (DisplayObject* p = parent(); p; p = p->parent())
        if (++nesting > MAX_CLIP_NESTING)
            return;
    if (frameCount() >= 1)
        runFrameTags(state, 1, true);
    else if (m_timeline && !m_timeline->trailing.tags.empty() && !m_trailingDone) {
        m_trailingDone = true;
        runTags(state, m_timeline->trailing, 1, true);
    }
}

void MovieClip::advance(PlayerState& state)
{
    // Every clip gets the event: scripts may have set onEnterFrame without a clip action.
    state.queueAction(*this, {}, ClipEventEnterFrame);
    if (!m_entered) {
        enterFirstFrame(state);
    } else if (m_playing) {
        int total = frameCount();
        if (m_currentFrame < total) {
            ++m_currentFrame;
            runFrameTags(state, m_currentFrame, true);
        } else if (total >= 1 && !m_trailingDone && !m_timeline->trailing.tags.empty() &&
                   total >= m_timeline->declaredFrames) {
            // The unfinished frame after the last ShowFrame runs once, the playhead staying; a
            // root still missing declared frames waits for them instead.
            m_trailingDone = true;
            runTags(state, m_timeline->trailing, total + 1, true);
        } else if (total > 1 && m_timeline->complete()) {
            if (this == state.root.get() && !state.options.loop)
                m_playing = false;
            else
                gotoFrame(state, 1);
        }
    }
}

void MovieClip::runFrameTags(PlayerState& state, int frame, bool queueActions)
{
    if (!m_timeline || frame < 1 || frame > frameCount())
        return;
    runTags(state, m_timeline->frames[size_t(frame - 1)], frame, queueActions);
}

void MovieClip::runTags(PlayerState& state, const Frame& tags, int frame, bool queueActions)
{
    reachFrame(frame);
    int swfVersion = m_library->swfVersion();
    for (const auto& tag : tags.tags) {
        if (removed)
            return;
        switch (TagCode(tag.code)) {
        case TagCode::PlaceObject:
        case TagCode::PlaceObject2:
        case TagCode::PlaceObject3:
            placeObject(state, swf::readPlaceObject(placeVersion(tag.code), tag.body, swfVersion), frame);
            break;
        case TagCode::RemoveObject:
        case TagCode::RemoveObject2:
            removeChild(swf::readRemoveObject(tag.code == uint16_t(TagCode::RemoveObject) ? 1 : 2, tag.body).depth,
                        state);
            break;
        case TagCode::DoAction:
            if (queueActions)
                state.queueAction(*this, tag.body);
            break;
        case TagCode::DoInitAction:
            state.runInitAction(*this, tag.body);
            break;
        case TagCode::StartSound:
        case TagCode::StartSound2:
            state.sound.startSoundTag(*this, tag.body, TagCode(tag.code) == TagCode::StartSound2);
            break;
        case TagCode::SoundStreamHead:
        case TagCode::SoundStreamHead2:
            state.sound.streamHeadTag(*this, tag.body);
            break;
        case TagCode::SoundStreamBlock:
            state.sound.streamBlockTag(*this, tag.body);
            break;
        default:
            break;
        }
    }
}

void MovieClip::placeObject(PlayerState& state, const swf::PlaceObject& place, int frame)
{
    if (place.move) {
        DisplayObject* child = childAt(place.depth);
        if (!child)
            return;
        // A move that names another character swaps what a shape-like object shows.
        if (place.characterId && *place.characterId != child->characterId() &&
            child->kind() == DisplayKind::Graphic) {
            const Character* c = m_library->placeable(*place.characterId);
            auto replacement = instantiate(c, state, m_library);
            auto slot = m_children.lower_bound(place.depth);
            if (replacement && replacement->kind() == DisplayKind::Graphic && slot != m_children.end() &&
                slot->second.get() == child) {
                auto old = slot->second;
                replacement->depth = old->depth;
                replacement->name = old->name;
                replacement->matrix = old->matrix;
                replacement->colorTransform = old->colorTransform;
                replacement->ratio = old->ratio;
                replacement->clipDepth = old->clipDepth;
                replacement->placeFrame = old->placeFrame;
                replacement->setParent(this);
                old->removed = true;
                old->setParent(nullptr);
                slot->second = replacement;
                child = replacement.get();
            }
        }
        child->applyPlace(place);
        return;
    }
    if (!place.characterId)
        return;
    const Character* c = m_library->placeable(*place.characterId);
    // A button takes its number before the children of its state are made.
    std::string buttonName;
    if (!place.name && c && c->kind() == CharacterKind::Button)
        buttonName = state.nextInstanceName();
    auto obj = instantiate(c, state, m_library);
    if (!obj)
        return;
    if (!buttonName.empty())
        obj->name = buttonName;
    obj->depth = place.depth;
    obj->placeFrame = frame;
    obj->applyPlace(place);
    obj->clipActions = place.clipActions;
    // Only the events the record's summary lists fire, whatever the handlers say.
    obj->clipEventMask = place.allClipEvents;
    // Only objects scripts can reach get a generated name, and only when the record names none
    // (an empty name stays empty); shapes, static text and bitmaps take no number.
    bool scriptable = obj->kind() != DisplayKind::Graphic || dynamic_cast<VideoObject*>(obj.get());
    if (!place.name && scriptable && obj->name.empty())
        obj->name = state.nextInstanceName();
    // A placement on a depth the timeline already holds leaves that object where it is and
    // goes in just below it.
    addChild(obj, state, true);
    if (obj->kind() == DisplayKind::MovieClip) {
        if (obj->clipEventMask & ClipEventInitialize)
            state.queueAction(*obj, {}, ClipEventInitialize, PriorityInitialize);
        // Always queued: registered classes and onLoad handlers need them too. The load event
        // comes before the actions of the clip's first frame.
        state.queueAction(*obj, {}, ClipEventConstruct, PriorityConstruct);
        state.queueAction(*obj, {}, ClipEventLoad);
        static_cast<MovieClip&>(*obj).enterFirstFrame(state);
    }
}

void MovieClip::gotoFrame(PlayerState& state, int frame)
{
    int total = frameCount();
    if (total == 0)
        return;
    frame = std::clamp(frame, 1, total);
    if (frame == m_currentFrame)
        return;
    reachFrame(frame);
    if (frame < m_currentFrame)
        rebuildTo(state, frame);
    else
        advanceTo(state, frame);
    m_currentFrame = frame;
    state.sound.timelineJumped(*this, frame);
    // Only the target frame's actions run; the frames passed over run none.
    for (const auto& tag : m_timeline->frames[size_t(frame - 1)].tags)
        if (TagCode(tag.code) == TagCode::DoAction)
            state.queueAction(*this, tag.body);
}

void MovieClip::nextFrame(PlayerState& state)
{
    if (m_currentFrame < frameCount())
        gotoFrame(state, m_currentFrame + 1);
    m_playing = false;
}

void MovieClip::prevFrame(PlayerState& state)
{
    if (m_currentFrame > 1)
        gotoFrame(state, m_currentFrame - 1);
    m_playing = false;
}

// Going back, Flash rebuilds the list from frame 1: timeline objects placed by the very same
// PlaceObject as the target frame's are kept (with the target's properties), the rest go.
void MovieClip::rebuildTo(PlayerState& state, int frame)
{
    std::map<int, NetPlace> net;
    int swfVersion = m_library->swfVersion();
    for (int f = 1; f <= frame; ++f) {
        for (const auto& tag : m_timeline->frames[size_t(f - 1)].tags) {
            if (int v = placeVersion(tag.code)) {
                auto p = swf::readPlaceObject(v, tag.body, swfVersion);
                if (!p.move) {
                    if (p.characterId)
                        net[p.depth] = {p, f, true, false};
                } else if (auto it = net.find(p.depth); it != net.end()) {
                    mergePlace(it->second.place, p);
                }
            } else if (tag.code == uint16_t(TagCode::RemoveObject) || tag.code == uint16_t(TagCode::RemoveObject2)) {
                net.erase(swf::readRemoveObject(tag.code == uint16_t(TagCode::RemoveObject) ? 1 : 2, tag.body).depth);
            } else if (tag.code == uint16_t(TagCode::DoInitAction) && f < frame) {
                state.runInitAction(*this, tag.body);
            }
        }
    }
    std::vector<std::shared_ptr<DisplayObject>> placed;
    for (auto& [d, c] : m_children)
        if (d >= 0 && d < SCRIPT_DEPTH_OFFSET && !c->unloading)
            placed.push_back(c);
    for (const auto& child : placed) {
        // Unload handlers run while we remove; they may have removed more.
        const int d = child->depth;
        auto [from, to] = m_children.equal_range(d);
        auto found = std::find_if(from, to, [&](const auto& entry) { return entry.second == child; });
        if (found == to)
            continue;
        // One object per depth at most is kept: the net placement is used up by it.
        auto it = net.find(d);
        bool keep = it != net.end() && it->second.place.characterId == child->characterId() &&
                    it->second.frame == child->placeFrame;
        if (!keep) {
            removeEntry(found, state);
            continue;
        }
        const auto& p = it->second.place;
        if (!child->transformedByScript) {
            child->matrix = p.matrix.value_or(swf::Matrix{});
            child->colorTransform = p.colorTransform.value_or(swf::ColorTransform{});
        }
        child->ratio = p.ratio.value_or(0);
        child->clipDepth = p.clipDepth.value_or(0);
        if (p.filters)
            child->filters = *p.filters;
        if (p.blendMode)
            child->blendMode = *p.blendMode;
        net.erase(it);
    }
    for (auto& [d, n] : net) {
        n.place.move = false;
        placeObject(state, n.place, n.frame);
    }
    // Tags of the target frame other than placements (init actions) run as the frame is entered.
    for (const auto& tag : m_timeline->frames[size_t(frame - 1)].tags)
        if (tag.code == uint16_t(TagCode::DoInitAction))
            state.runInitAction(*this, tag.body);
}

// Going forward, the frames in between are folded into one change per depth and applied.
void MovieClip::advanceTo(PlayerState& state, int frame)
{
    std::map<int, NetPlace> net;
    int swfVersion = m_library->swfVersion();
    for (int f = m_currentFrame + 1; f <= frame; ++f) {
        for (const auto& tag : m_timeline->frames[size_t(f - 1)].tags) {
            if (int v = placeVersion(tag.code)) {
                auto p = swf::readPlaceObject(v, tag.body, swfVersion);
                auto it = net.find(p.depth);
                if (!p.move) {
                    if (!p.characterId)
                        continue;
                    bool removedBefore = it != net.end() && (it->second.removed || it->second.isNew);
                    net[p.depth] = {p, f, true, removedBefore};
                } else if (it != net.end()) {
                    if (it->second.isNew || !it->second.removed)
                        mergePlace(it->second.place, p);
                } else {
                    net[p.depth] = {p, f, false, false};
                }
            } else if (tag.code == uint16_t(TagCode::RemoveObject) || tag.code == uint16_t(TagCode::RemoveObject2)) {
                int d = swf::readRemoveObject(tag.code == uint16_t(TagCode::RemoveObject) ? 1 : 2, tag.body).depth;
                net[d] = NetPlace{{}, f, false, true};
            } else if (tag.code == uint16_t(TagCode::DoInitAction)) {
                state.runInitAction(*this, tag.body);
            }
        }
    }
    for (auto& [d, n] : net) {
        if (n.removed)
            removeChild(d, state);
        if (n.isNew) {
            n.place.move = false;
            placeObject(state, n.place, n.frame);
        } else if (!n.removed) {
            n.place.move = true;
            placeObject(state, n.place, n.frame);
        }
    }
}

void MovieClip::reachFrame(int frame)
{
    // The main timeline of a movie (not a sprite, not an empty clip) makes its definitions usable.
    if (!character() && m_timeline)
        m_library->reachFrame(frame);
}

DisplayObject* MovieClip::childAt(int depth) const
{
    auto it = m_children.lower_bound(depth);
    return it == m_children.end() || it->first != depth ? nullptr : it->second.get();
}

DisplayObject* MovieClip::childByName(const std::string& name, bool caseSensitive) const
{
    // Unnamed shapes are not found by an empty name.
    if (name.empty())
        return nullptr;
    for (const auto& [d, c] : m_children)
        if (sameName(c->name, name, caseSensitive))
            return c.get();
    return nullptr;
}

void MovieClip::addChild(std::shared_ptr<DisplayObject> child, PlayerState& state, bool underOccupant)
{
    if (!child)
        return;
    const int depth = child->depth;
    if (!underOccupant)
        for (size_t n = m_children.count(depth); n > 0; --n)
            removeChild(depth, state);
    child->setParent(this);
    child->removed = false;
    if (child->kind() == DisplayKind::MovieClip)
        state.registerClip(static_cast<MovieClip&>(*child));
    m_children.emplace_hint(m_children.lower_bound(depth), depth, std::move(child));
}

bool MovieClip::removeChild(int depth, PlayerState& state)
{
    auto it = m_children.lower_bound(depth);
    if (it == m_children.end() || it->first != depth)
        return false;
    removeEntry(it, state);
    return true;
}

void MovieClip::removeEntry(DisplayList::iterator it, PlayerState& state)
{
    const int depth = it->first;
    auto child = it->second;
    m_children.erase(it);
    if (!child->unloading && depth >= 0 && state.wantsUnloadEvent(*child)) {
        // Scripts see it at -32769 - depth until the unload event has run.
        int parked = -1 - depth;
        if (m_children.count(parked))
            removeChild(parked, state);
        child->unloading = true;
        child->depth = parked;
        m_children.emplace(parked, child);
        state.queueAction(*child, {}, ClipEventUnload);
        return;
    }
    state.objectRemoved(*child);
    child->setParent(nullptr);
}

void MovieClip::detachChild(DisplayObject& child)
{
    auto [from, to] = m_children.equal_range(child.depth);
    for (auto it = from; it != to; ++it) {
        if (it->second.get() == &child) {
            m_children.erase(it);
            return;
        }
    }
}

void MovieClip::swapChildren(int depthA, int depthB)
{
    if (depthA == depthB)
        return;
    auto a = m_children.extract(depthA);
    auto b = m_children.extract(depthB);
    if (!a.empty()) {
        a.key() = depthB;
        a.mapped()->depth = depthB;
        m_children.insert(std::move(a));
    }
    if (!b.empty()) {
        b.key() = depthA;
        b.mapped()->depth = depthA;
        m_children.insert(std::move(b));
    }
}

void MovieClip::clear(PlayerState& state)
{
    // Only the children there now: an unload script that places new ones can't keep this going.
    std::vector<int> depths;
    for (const auto& entry : m_children)
        depths.push_back(entry.first);
    for (int depth : depths)
        removeChild(depth, state);
}

} // namespace zv::engine
