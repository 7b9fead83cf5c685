// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// The interpreter's side of the seam: it implements the Player's ScriptHooks, answers the
// executor's DisplayBridge questions from the display list, and forwards output to the listener.

#include "avm1/display_bridge.h"
#include "avm1/vm.h"
#include "display/script_hooks.h"
#include "swf/types.h"

#include <functional>
#include <map>
#include <memory>
#include <span>

namespace zv::engine {
class DisplayObject;
class MovieLibrary;
class Timeline;
class MovieClip;
class PlayerState;
} // namespace zv::engine

namespace zv::avm1 {

class ScriptEngine;

/// The script object of a display object (MovieClip, Button or TextField); holds it weakly.
class StageObject : public Object {
public:
    StageObject(ObjectKind kind, std::weak_ptr<engine::DisplayObject> display, ScriptEngine* engine)
        : Object(kind), m_display(std::move(display)), m_engine(engine)
    {
    }
    /// The display object, or null once it has left the display list.
    engine::DisplayObject* display() const;
    /// display() when it is a movie clip.
    engine::MovieClip* clip() const;
    ScriptEngine& engine() const { return *m_engine; }
    /// Points the object at another display object (a movie loaded into its clip).
    void rebind(std::weak_ptr<engine::DisplayObject> display) { m_display = std::move(display); }

    bool getVirtual(Activation& act, const std::string& name, Value& out) override;
    bool setVirtual(Activation& act, const std::string& name, const Value& v) override;
    std::vector<std::string> keys(Activation& act) override;

    /// _lockroot: _root inside this clip (and the movie loaded into it) names this clip.
    bool lockRoot = false;
    /// A text field's styleSheet: whatever object a script gave it (the heap keeps it alive).
    Object* styleSheet = nullptr;

private:
    std::weak_ptr<engine::DisplayObject> m_display;
    ScriptEngine* m_engine;
};

/// Index of a display property name ("_x" = 0 ... "_ymouse" = 21), any letter case; -1 if none.
int displayPropertyIndex(const std::string& name);

class ScriptEngine final : public engine::ScriptHooks, public DisplayBridge, public VmOutput {
public:
    explicit ScriptEngine(engine::Player& player);
    ~ScriptEngine() override;

    // ScriptHooks.
    void doAction(engine::MovieClip& clip, std::span<const uint8_t> actions) override;
    void doInitAction(engine::MovieClip& root, uint16_t spriteId, std::span<const uint8_t> actions) override;
    void clipEvent(engine::DisplayObject& object, engine::ClipEventFlag event,
                   std::span<const uint8_t> actions) override;
    void construct(engine::DisplayObject& object) override;
    bool hasUnloadHandler(engine::DisplayObject& object) override;
    void buttonAction(engine::ButtonObject& button, std::span<const uint8_t> actions) override;
    void objectRemoved(engine::DisplayObject& object) override;
    void frameEnd() override;

    // VmOutput.
    void trace(const std::string& s) override;
    void fsCommand(const std::string& command, const std::string& args) override;
    void getUrl(const std::string& url, const std::string& target, int method) override;
    void notice(const std::string& s) override;
    bool stopSlowScript() override;

    // DisplayBridge.
    void play(Object* clip) override;
    void stop(Object* clip) override;
    void gotoFrame(Object* clip, int frame0, bool play) override;
    bool gotoLabel(Object* clip, const std::string& label, bool play) override;
    int currentFrame(Object* clip) override;
    int totalFrames(Object* clip) override;
    int frameOfLabel(Object* clip, const std::string& label) override;
    std::vector<ActionBlock> frameActions(Object* clip, int frame0) override;
    Object* root(Object* clip) override;
    Object* parent(Object* clip) override;
    Object* level(int n) override;
    std::string targetPath(Object* clip, bool slashForm) override;
    Value getProperty(Activation& act, Object* clip, int index) override;
    void setProperty(Activation& act, Object* clip, int index, const Value& v) override;
    void cloneSprite(Activation& act, Object* source, const std::string& name, int depth) override;
    void removeSprite(Object* clip) override;
    bool isRemovedClip(Object* clip) override;
    void startDrag(Object* clip, bool lockCenter, bool constrain, double x1, double y1, double x2,
                   double y2) override;
    void endDrag() override;
    void toggleQuality() override;
    void stageSize(double& width, double& height) override;
    /// Defines $version on a movie's root clip.
    void defineVersionVariable(Object* root);
    void stopSounds() override;
    std::string movieKey(Object* clip) override;
    void loadMovie(Activation& act, Object* target, int level, const std::string& url, int method) override;
    void loadVariables(Activation& act, Object* target, const std::string& url, int method) override;
    void unloadMovie(Object* target, int level) override;

    /// The script object of a display object (made on first use, with `init`'s properties copied in).
    Object* objectFor(engine::DisplayObject& object, Object* init = nullptr, Activation* act = nullptr);
    engine::PlayerState& state();
    Vm& vm() { return *m_vm; }
    /// The code buffer holding `actions`, and where they start in it.
    std::shared_ptr<const std::vector<uint8_t>> codeFor(std::span<const uint8_t> actions, size_t& start);
    /// Duplicates a clip next to the original (duplicateMovieClip).
    Object* duplicate(Activation& act, Object* source, const std::string& name, int depth, Object* init);
    /// Runs the constructor registered for the clip's symbol, if any; `beforeCall` runs once the
    /// class is in place, just before its constructor (also when there is no class).
    void constructRegistered(engine::DisplayObject& object, Object* obj, Object* init,
                             const std::function<void()>& beforeCall = {});
    /// Bounds of an object in its own space, in twips; false when empty.
    bool localBounds(engine::DisplayObject& object, double& x0, double& y0, double& x1, double& y1);
    /// The box around an object's own bounds carried through `m`, in twips; false when empty.
    bool transformedBounds(engine::DisplayObject& object, const zv::swf::Matrix& m, double& x0, double& y0, double& x1,
                           double& y1);
    /// Loads a movie file into a clip, on the next frame end; `loader` (a MovieClipLoader) hears the events.
    void loadClip(Activation& act, Object* target, const std::string& url, Object* loader);
    /// Loads a movie file into _levelN on the next frame end (level 0 replaces the root movie).
    void loadLevel(int level, const std::string& url);
    /// getBytesLoaded/getBytesTotal: a loaded file's size, the main movie's header length (and
    /// what of it arrived), or the size of a sprite's own tags.
    void bytesOf(engine::DisplayObject& object, double& loaded, double& total);
    /// The SWF version of the movie a clip comes from; -1 for a loaded picture.
    int swfVersionOf(engine::MovieClip& clip);
    /// The file: URL of the movie a display object comes from (_url).
    std::string movieUrl(engine::DisplayObject& object);
    /// Calls obj.name() if defined.
    void callHandler(Object* obj, const char* name, std::vector<Value> args = {});
    /// Sound objects waiting for the end of a sound they started, by instance.
    std::map<uint64_t, Object*> soundListeners;
    /// Sound files asked for (loadSound), read at the end of the frame in request order.
    std::vector<std::function<void()>> soundLoads;

    /// Flash reports an empty clip's bounds as 0x7ffffff twips until the first movie is of version
    /// 8 or later or such a movie asks for bounds; from then on, for every movie, as 0x8000000.
    bool emptyBoundsWidened = false;

private:
    struct LoadedMovie;
    /// Reads a movie (or a JPEG, PNG or GIF picture as a one-frame movie) for loading; null when
    /// the file is missing, outside the movie's folder or unreadable. bytesTotal: the file's size.
    std::shared_ptr<engine::MovieClip> readLoadedMovie(const std::string& url, double& bytesTotal);
    /// The record of a loaded movie by its library, or null for the main movie.
    const LoadedMovie* loadedMovieOf(const engine::MovieLibrary& library) const;
    /// Puts a loaded movie in place of `old` (a clip or a level), keeping its script object.
    void replaceClip(engine::DisplayObject& old, const std::shared_ptr<engine::MovieClip>& clip);

    engine::Player& m_player;
    std::unique_ptr<Vm> m_vm;
    std::map<const uint8_t*, std::shared_ptr<const std::vector<uint8_t>>> m_copies;
    bool m_rootLoaded = false;
    /// A movie file loaded by loadMovie/loadClip; kept for the life of the player.
    struct LoadedMovie {
        std::shared_ptr<engine::MovieLibrary> library;
        std::unique_ptr<engine::Timeline> timeline;
        std::string url;
        double bytes = 0;
        bool picture = false;
    };
    std::vector<LoadedMovie> m_loaded;
};

/// Converts a Flash depth seen by scripts to the display list's and back.
int toEngineDepth(int scriptDepth);
int toScriptDepth(int engineDepth);

} // namespace zv::avm1
