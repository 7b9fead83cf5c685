// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "display/display_object.h"
#include "display/button_object.h"
#include "display/library.h"

#include <map>
#include <memory>
#include <string>

namespace zv::engine {

class Drawing;

/// A sprite instance or the root timeline: a display list plus a playhead.
class MovieClip : public DisplayObject {
public:
    /// A clip playing `timeline` (null: no frames, e.g. createEmptyMovieClip) from `library`.
    MovieClip(const Character* character, std::shared_ptr<const MovieLibrary> library, const Timeline* timeline);

    const MovieLibrary& library() const { return *m_library; }
    std::shared_ptr<const MovieLibrary> sharedLibrary() const { return m_library; }
    const Timeline* timeline() const { return m_timeline; }

    /// 1-based; 0 until the first frame ran.
    int currentFrame() const { return m_currentFrame; }
    /// Frames the playhead can show.
    int frameCount() const { return m_timeline ? m_timeline->frameCount() : 0; }
    /// The count scripts see as _totalframes (a sprite's header may claim more or fewer).
    int totalFrames() const
    {
        return m_timeline && m_timeline->headerFrames >= 0 ? m_timeline->headerFrames : frameCount();
    }
    /// Frames loaded so far (the whole movie is in memory, so all of them).
    int framesLoaded() const { return totalFrames(); }
    bool isPlaying() const { return m_playing; }
    void play() { m_playing = true; }
    void stop() { m_playing = false; }

    /// Runs the first frame if it has not run (a freshly placed clip shows frame 1 at once).
    void enterFirstFrame(PlayerState& state);
    /// This clip's part of a frame: its enterFrame event is queued, then the playhead moves on
    /// while playing (children advance on their own, from the execution list).
    void advance(PlayerState& state);
    /// Moves the playhead to `frame` (clamped to 1..frameCount), rebuilding the display list
    /// as Flash does and queueing only the target frame's actions.
    void gotoFrame(PlayerState& state, int frame);
    /// The frame of a label (case-insensitive), or 0.
    int frameOfLabel(const std::string& label) const { return m_timeline ? m_timeline->frameOfLabel(label) : 0; }
    void nextFrame(PlayerState& state);
    void prevFrame(PlayerState& state);

    /// The display list, by depth.
    const DisplayList& children() const { return m_children; }
    DisplayObject* childAt(int depth) const;
    /// First child with this instance name (case-insensitive unless `caseSensitive`).
    DisplayObject* childByName(const std::string& name, bool caseSensitive = false) const;
    /// Puts an object on the list at its depth, replacing what was there (scripts use this), or
    /// with `underOccupant` just below what is there (timeline placements).
    void addChild(std::shared_ptr<DisplayObject> child, PlayerState& state, bool underOccupant = false);
    /// Takes the object at `depth` off the list (unload event first). False if none. A clip
    /// with an unload handler is parked at depth -1 - depth and leaves once its queued
    /// unload event has run.
    bool removeChild(int depth, PlayerState& state);
    /// Drops a parked child from the list once its unload event ran.
    void detachChild(DisplayObject& child);
    /// Moves a child to another depth, swapping with what is there (swapDepths).
    void swapChildren(int depthA, int depthB);
    /// Removes every child (recursively unloading).
    void clear(PlayerState& state);

    /// Set by `SetBackgroundColor` reached on the root timeline.
    bool isRootClip = false;
    /// On the player's execution list.
    bool inExecList = false;
    /// What scripts drew with the drawing methods, below the children; null when nothing.
    std::shared_ptr<Drawing> drawing;

private:
    /// removeChild for one entry of the list.
    void removeEntry(DisplayList::iterator it, PlayerState& state);
    void runFrameTags(PlayerState& state, int frame, bool queueActions);
    void runTags(PlayerState& state, const Frame& tags, int frame, bool queueActions);
    void placeObject(PlayerState& state, const swf::PlaceObject& place, int frame);
    void rebuildTo(PlayerState& state, int frame);
    void reachFrame(int frame);
    void advanceTo(PlayerState& state, int frame);

    std::shared_ptr<const MovieLibrary> m_library;
    const Timeline* m_timeline;
    int m_currentFrame = 0;
    bool m_playing = true;
    bool m_entered = false;
    bool m_trailingDone = false;
    DisplayList m_children;
};

} // namespace zv::engine
