// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "avm1/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv::avm1 {

class Activation;
class Object;

/// A block of actions belonging to a frame of a clip.
struct ActionBlock {
    std::shared_ptr<const std::vector<uint8_t>> code;
    size_t start = 0;
    size_t length = 0;
    int swfVersion = 6;
};

/// The interpreter's view of the display list: what the executor asks of timelines and clips.
/// Script objects of display objects are Objects of kind Clip, Button or TextField.
class DisplayBridge {
public:
    virtual ~DisplayBridge() = default;

    // Timeline control of a clip (frames are 0-based here).
    virtual void play(Object* clip) = 0;
    virtual void stop(Object* clip) = 0;
    virtual void gotoFrame(Object* clip, int frame0, bool play) = 0;
    /// Returns false when the label is unknown.
    virtual bool gotoLabel(Object* clip, const std::string& label, bool play) = 0;
    virtual int currentFrame(Object* clip) = 0;
    virtual int totalFrames(Object* clip) = 0;
    virtual int framesLoaded(Object* clip) { return totalFrames(clip); }
    /// Frame number (0-based) of a label, or -1.
    virtual int frameOfLabel(Object* clip, const std::string& label) = 0;
    /// The DoAction blocks of a frame, for the Call action.
    virtual std::vector<ActionBlock> frameActions(Object* clip, int frame0) = 0;

    // Navigation.
    virtual Object* root(Object* clip) = 0;
    virtual Object* parent(Object* clip) = 0;
    virtual Object* level(int n) = 0;
    /// "_level0.a.b" (dot form) or "/a/b" (slash form).
    virtual std::string targetPath(Object* clip, bool slashForm) = 0;
    /// The script object of a clip that has left the display list.
    virtual bool isRemovedClip(Object* clip) { (void)clip; return false; }

    // Properties by GetProperty/SetProperty index (0 = _x ... 21 = _ymouse).
    virtual Value getProperty(Activation& act, Object* clip, int index) = 0;
    virtual void setProperty(Activation& act, Object* clip, int index, const Value& v) = 0;

    // Display list changes.
    virtual void cloneSprite(Activation& act, Object* source, const std::string& name, int depth) = 0;
    virtual void removeSprite(Object* clip) = 0;
    virtual void startDrag(Object* clip, bool lockCenter, bool constrain, double x1, double y1, double x2,
                           double y2) = 0;
    virtual void endDrag() = 0;

    /// A key naming the movie (SWF file) a clip comes from; registered classes are per movie.
    virtual std::string movieKey(Object* clip) { (void)clip; return ""; }

    // Player-wide.
    /// The stage size scripts see (Stage.width and Stage.height), in pixels.
    virtual void stageSize(double& width, double& height) { width = height = 0; }
    virtual void toggleQuality() {}
    virtual void stopSounds() {}
    /// loadMovie / loadMovieNum / loadVariables with a resolved target (null for levels).
    virtual void loadMovie(Activation&, Object* target, int level, const std::string& url, int method) = 0;
    virtual void loadVariables(Activation& act, Object* target, const std::string& url, int method) = 0;
    virtual void unloadMovie(Object* target, int level) = 0;
};

} // namespace zv::avm1
