// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "avm1/script_engine.h"

#include "avm1/builtins.h"
#include "avm1/executor.h"
#include "avm1/local_files.h"
#include "display/button_object.h"
#include "display/drawing.h"
#include "display/edit_text_object.h"
#include "display/player_state.h"
#include "display/video_object.h"
#include "stub.h"
#include "swf/reader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

namespace zv::avm1 {

using engine::DisplayKind;
using engine::DisplayObject;
using engine::MovieClip;

namespace {

// Attached to a display object's scriptData so that objectFor hands back the same script object on
// every later call; root() also reads it to check lockRoot without creating an object for
// ancestors that have none.
struct StageScriptData : engine::ScriptData {
    Object* object = nullptr;
};

// Maps a clip event to the method that clipEvent calls on the clip's object; any event not listed,
// the construct event among them, yields nullptr and so calls no method.
const char* handlerName(engine::ClipEventFlag e)
{
    using namespace engine;
    switch (e) {
    case ClipEventLoad: return "onLoad";
    case ClipEventEnterFrame: return "onEnterFrame";
    case ClipEventUnload: return "onUnload";
    case ClipEventMouseDown: return "onMouseDown";
    case ClipEventMouseUp: return "onMouseUp";
    case ClipEventMouseMove: return "onMouseMove";
    case ClipEventKeyDown: return "onKeyDown";
    case ClipEventKeyUp: return "onKeyUp";
    case ClipEventPress: return "onPress";
    case ClipEventRelease: return "onRelease";
    case ClipEventReleaseOutside: return "onReleaseOutside";
    case ClipEventRollOver: return "onRollOver";
    case ClipEventRollOut: return "onRollOut";
    case ClipEventDragOver: return "onDragOver";
    case ClipEventDragOut: return "onDragOut";
    case ClipEventData: return "onData";
    default: return nullptr;
    }
}

// Objects that are not StageObjects give nullptr, so each DisplayBridge method below that starts
// with this does nothing, or returns its default, for plain script objects.
MovieClip* asClip(Object* o)
{
    auto* s = dynamic_cast<StageObject*>(o);
    return s ? s->clip() : nullptr;
}

DisplayObject* asDisplay(Object* o)
{
    auto* s = dynamic_cast<StageObject*>(o);
    return s ? s->display() : nullptr;
}

} // namespace

// Reads System.capabilities.version through _global at the root movie's version; if System or
// capabilities is not an object, $version is left undefined. objectFor calls this only for clips
// without a parent.
void ScriptEngine::defineVersionVariable(Object* root)
{
    // Movie roots carry the player version as $version.
    Activation act(*m_vm, m_vm->rootSwfVersion);
    Object* system = m_vm->global->get(act, "System").object();
    Object* caps = system ? system->get(act, "capabilities").object() : nullptr;
    if (caps) root->define("$version", caps->get(act, "version"));
}

void ScriptEngine::stageSize(double& width, double& height)
{
    width = m_player.info().widthPixels();
    height = m_player.info().heightPixels();
}

// Script depth 0 sits at engine depth SCRIPT_DEPTH_OFFSET, and the two functions are inverses:
// script depth 5 is engine depth 5 + SCRIPT_DEPTH_OFFSET, which maps back to 5.
int toEngineDepth(int scriptDepth) { return scriptDepth + engine::SCRIPT_DEPTH_OFFSET; }
int toScriptDepth(int engineDepth) { return engineDepth - engine::SCRIPT_DEPTH_OFFSET; }

// A movie whose header gives no positive SWF version runs as version 8. Setting display to this
// routes every DisplayBridge call of the VM back into this engine. sandboxType is only defined
// when the file attributes ask for network use and System.security exists.
ScriptEngine::ScriptEngine(engine::Player& player) : m_player(player)
{
    int version = player.info().swfVersion > 0 ? player.info().swfVersion : 8;
    m_vm = std::make_unique<Vm>(version, this);
    emptyBoundsWidened = player.info().swfVersion >= 8;
    m_vm->display = this;
    m_vm->baseDir = folderOf(player.info().url);
    m_vm->afterTimer = [this]() { state().runQueuedActions(); };
    m_vm->timeMs = player.timeMs();
    installStageClasses(*m_vm, *this);
    installSoundClass(*m_vm);
    auto& lib = player.state().library;
    if (lib && lib->fileAttributes && lib->fileAttributes->useNetwork) {
        Activation act(*m_vm, version);
        if (Object* system = m_vm->global->get(act, "System").object())
            if (Object* security = system->get(act, "security").object())
                security->define("sandboxType", Value("localWithNetwork"));
    }
}

ScriptEngine::~ScriptEngine() = default;

engine::PlayerState& ScriptEngine::state() { return m_player.state(); }

// Returns a shared buffer that holds the actions and sets start to their offset in it, so the VM
// can keep the bytes alive. The main library is tried first, then each loaded movie, by pointer
// range; e.g. actions 100 bytes into a library's data give start 100 and that data. Anything else,
// and any empty span, is copied once and cached by its address; a cached copy is reused only when
// its size matches, otherwise a new copy replaces it.
std::shared_ptr<const std::vector<uint8_t>> ScriptEngine::codeFor(std::span<const uint8_t> actions, size_t& start)
{
    auto& lib = state().library;
    if (lib && lib->data && !actions.empty()) {
        const uint8_t* b = lib->data->data();
        const uint8_t* e = b + lib->data->size();
        if (actions.data() >= b && actions.data() + actions.size() <= e) {
            start = size_t(actions.data() - b);
            return lib->data;
        }
    }
    for (const auto& m : m_loaded) {
        const auto& data = m.library->data;
        if (data && !actions.empty() && actions.data() >= data->data() &&
            actions.data() + actions.size() <= data->data() + data->size()) {
            start = size_t(actions.data() - data->data());
            return data;
        }
    }
    start = 0;
    auto it = m_copies.find(actions.data());
    if (it != m_copies.end() && it->second->size() == actions.size()) return it->second;
    auto copy = std::make_shared<const std::vector<uint8_t>>(actions.begin(), actions.end());
    m_copies[actions.data()] = copy;
    return copy;
}

Object* ScriptEngine::objectFor(DisplayObject& object, Object* init, Activation* act)
{
    if (auto* d = dynamic_cast<StageScriptData*>(object.scriptData.get())) return d->object;
    ObjectKind kind = ObjectKind::Other;
    Object* proto = m_vm->objectProto;
    switch (object.kind()) {
    case DisplayKind::MovieClip:
        kind = ObjectKind::Clip;
        proto = m_vm->movieClipProto;
        break;
    case DisplayKind::Button:
        kind = ObjectKind::Button;
        proto = m_vm->buttonProto;
        break;
    case DisplayKind::EditText:
        kind = ObjectKind::TextField;
        proto = m_vm->textFieldProto;
        break;
    default:
        if (dynamic_cast<engine::VideoObject*>(&object)) {
            kind = ObjectKind::Video;
            Activation act(*m_vm, m_vm->rootSwfVersion);
            Value ctor = m_vm->global->get(act, "Video");
            if (Object* c = ctor.object())
                if (Object* p = c->get(act, "prototype").object()) proto = p;
        }
        break;
    }
    auto* o = m_vm->make<StageObject>(kind, object.weak_from_this(), this);
    o->setProto(proto);
    auto data = std::make_shared<StageScriptData>();
    data->object = o;
    object.scriptData = data;
    // Copying goes through set, not define, so setters on the new prototype see the init values.
    if (init && act)
        for (auto& p : init->props().items()) o->set(*act, p.name, p.value);
    if (kind == ObjectKind::TextField) initTextFieldObject(*m_vm, o);
    // Only a clip with no parent, that is a movie root, gets $version.
    if (kind == ObjectKind::Clip && !object.parent()) defineVersionVariable(o);
    return o;
}

// Looks for an export name of this clip's character in its library and a class registered under
// that library and name. On the first match it sets the prototype, copies init, defines the
// constructor links, runs beforeCall and then calls the class with obj as `this`. With no match
// beforeCall runs at the end instead, so it runs once in either path.
void ScriptEngine::constructRegistered(DisplayObject& object, Object* obj, Object* init,
                                       const std::function<void()>& beforeCall)
{
    auto* clip = dynamic_cast<MovieClip*>(&object);
    if (clip && object.character() && !m_vm->registeredClasses.empty()) {
        for (const auto& [name, id] : clip->library().exports()) {
            if (id != object.characterId()) continue;
            // The key is the library's address, a colon and the export name, the form movieKey's
            // prefix takes, so one movie's classes never match another movie's exports.
            auto it = m_vm->registeredClasses.find(
                std::to_string(reinterpret_cast<uintptr_t>(static_cast<const void*>(&clip->library()))) + ":" + name);
            if (it == m_vm->registeredClasses.end()) continue;
            Activation act(*m_vm, clip->library().swfVersion());
            act.scope = m_vm->globalScope;
            act.target = obj;
            Value proto = it->second->get(act, "prototype");
            if (proto.object()) obj->setProto(proto.object());
            if (init)
                for (auto& p : init->props().items()) obj->set(act, p.name, p.value);
            obj->define("__constructor__", Value(it->second), DontEnum);
            // From SWF 7 on, `constructor` is left to the prototype and only __constructor__ is
            // set here.
            if (act.swfVersion < 7) obj->define("constructor", Value(it->second), DontEnum);
            if (beforeCall) beforeCall();
            // If beforeCall removed the object, its class constructor is not run.
            if (object.removed) return;
            try {
                m_vm->call(act, Value(it->second), obj, {});
            } catch (ScriptThrow&) {
            } catch (ScriptAbort& a) {
                notice(a.reason);
            }
            return;
        }
    }
    if (beforeCall) beforeCall();
}

// Construct clip actions run inside beforeCall: after the registered prototype is in place but
// before the class constructor, and only for records whose events and the object's mask both hold
// the construct flag.
void ScriptEngine::construct(DisplayObject& object)
{
    Object* obj = objectFor(object);
    constructRegistered(object, obj, nullptr, [&]() {
        for (const auto& rec : object.clipActions)
            if ((rec.events & object.clipEventMask & engine::ClipEventConstruct) && !object.removed)
                clipEvent(object, engine::ClipEventConstruct, rec.actions);
    });
}

void ScriptEngine::doAction(MovieClip& clip, std::span<const uint8_t> actions)
{
    m_vm->timeMs = m_player.timeMs();
    size_t start = 0;
    auto code = codeFor(actions, start);
    // The clip's own object is the target, and the clip's library version picks the rules, so a
    // loaded older movie keeps its version.
    m_vm->runScript(code, start, actions.size(), objectFor(clip), clip.library().swfVersion());
}

// Init actions run just like frame actions on the given root; the character id is not used.
void ScriptEngine::doInitAction(MovieClip& root, uint16_t, std::span<const uint8_t> actions)
{
    doAction(root, actions);
}

// A name that does not hold a function calls nothing. The script timer is reset so the slow-script
// check measures from this call; a script's uncaught throw ends the handler quietly, while an
// abort is passed on as a notice.
void ScriptEngine::callHandler(Object* obj, const char* name, std::vector<Value> args)
{
    Activation act(*m_vm, m_vm->rootSwfVersion);
    act.scope = m_vm->globalScope;
    act.target = obj;
    Value fn = obj->get(act, name);
    if (!isFunction(fn)) return;
    m_vm->scriptStart = std::chrono::steady_clock::now();
    m_vm->scriptTimedOut = false;
    try {
        m_vm->call(act, fn, obj, std::move(args));
    } catch (ScriptThrow&) {
    } catch (ScriptAbort& a) {
        notice(a.reason);
    }
}

// The version comes from a clip's library, else from the object's character, else defaults to 6.
// The record's actions run first and the onXxx method after them.
void ScriptEngine::clipEvent(DisplayObject& object, engine::ClipEventFlag event, std::span<const uint8_t> actions)
{
    m_vm->timeMs = m_player.timeMs();
    Object* obj = objectFor(object);
    int version = 6;
    if (auto* clip = dynamic_cast<MovieClip*>(&object)) version = clip->library().swfVersion();
    else if (object.character()) version = object.character()->swfVersion;
    if (!actions.empty()) {
        size_t start = 0;
        auto code = codeFor(actions, start);
        m_vm->runScript(code, start, actions.size(), obj, version);
    }
    // The onXxx method runs once per event, with the first matching clip action record.
    bool first = actions.empty();
    // With several records for one event, e.g. two load records, the actions of each run, but the
    // method is called only when handling the first record whose events include the event; a call
    // with no actions always counts as first.
    if (!first) {
        for (const auto& a : object.clipActions) {
            if (a.events & event) {
                first = a.actions.data() == actions.data();
                break;
            }
        }
    }
    if (!first || object.removed) return;
    if (const char* name = handlerName(event)) {
        if (event == engine::ClipEventMouseDown || event == engine::ClipEventMouseUp ||
            event == engine::ClipEventMouseMove || event == engine::ClipEventKeyDown || event == engine::ClipEventKeyUp)
            return; // these reach scripts through Mouse/Key listeners
        callHandler(obj, name);
    }
}

// An object that never got script data has no script object yet, so this answers false without
// creating one; a lookup that throws or aborts also counts as no handler.
bool ScriptEngine::hasUnloadHandler(DisplayObject& object)
{
    if (!object.scriptData) return false;
    Object* obj = objectFor(object);
    Activation act(*m_vm, m_vm->rootSwfVersion);
    act.scope = m_vm->globalScope;
    act.target = obj;
    try {
        return isFunction(obj->get(act, "onUnload"));
    } catch (ScriptThrow&) {
    } catch (ScriptAbort&) {
    }
    return false;
}

// Button actions run with the parent clip's object as target and at that clip's version; a button
// without a parent clip, or empty actions, does nothing.
void ScriptEngine::buttonAction(engine::ButtonObject& button, std::span<const uint8_t> actions)
{
    MovieClip* parent = button.parentClip();
    if (!parent || actions.empty()) return;
    size_t start = 0;
    auto code = codeFor(actions, start);
    m_vm->runScript(code, start, actions.size(), objectFor(*parent), parent->library().swfVersion());
}

void ScriptEngine::objectRemoved(DisplayObject& object) { (void)object; }

void ScriptEngine::frameEnd()
{
    m_vm->timeMs = m_player.timeMs();
    // The root timeline's load event comes after its first frame's scripts.
    if (!m_rootLoaded && state().root) {
        m_rootLoaded = true;
        callHandler(objectFor(*state().root), "onLoad");
    }
    dispatchSoundEvents(*this);
    advanceNetStreams(*m_vm);
    // Timers run for the frame interval that follows the frame just shown.
    double rate = state().info.frameRate > 0 ? state().info.frameRate : 12.0;
    m_vm->runTimers(m_vm->timeMs + 1000.0 / rate);
    syncBoundTextFields(*this);
}

void ScriptEngine::trace(const std::string& s) { state().listener->onTrace(s); }

void ScriptEngine::stopSounds() { state().sound.stopAll(); }

void ScriptEngine::fsCommand(const std::string& command, const std::string& args)
{
    state().listener->onFsCommand(command, args);
}

void ScriptEngine::getUrl(const std::string& url, const std::string& target, int method)
{
    // Method 1 is GET, 2 is POST, and any other value passes an empty string.
    state().listener->onGetUrl(url, target, method == 1 ? "GET" : (method == 2 ? "POST" : ""));
}

void ScriptEngine::notice(const std::string& s) { state().listener->onNotice(s); }
bool ScriptEngine::stopSlowScript() { return state().listener->onSlowScript(); }

// --- DisplayBridge -----------------------------------------------------------------------------

void ScriptEngine::play(Object* clip)
{
    if (auto* c = asClip(clip)) c->play();
}

void ScriptEngine::stop(Object* clip)
{
    if (auto* c = asClip(clip)) c->stop();
}

void ScriptEngine::gotoFrame(Object* clip, int frame0, bool play)
{
    auto* c = asClip(clip);
    if (!c) return;
    // frame0 is zero-based; clamping keeps the +1 from overflowing and sends a negative frame to
    // the first frame, e.g. -3 becomes engine frame 1.
    frame0 = std::clamp(frame0, 0, std::numeric_limits<int>::max() - 1);
    c->gotoFrame(state(), frame0 + 1);
    if (play) c->play();
    else c->stop();
}

bool ScriptEngine::gotoLabel(Object* clip, const std::string& label, bool play)
{
    auto* c = asClip(clip);
    if (!c) return false;
    int f = c->frameOfLabel(label);
    // A result of zero or below means no frame has the label; the clip is then left as it was and
    // false is returned.
    if (f <= 0) return false;
    c->gotoFrame(state(), f);
    if (play) c->play();
    else c->stop();
    return true;
}

int ScriptEngine::currentFrame(Object* clip)
{
    auto* c = asClip(clip);
    // Engine frames count from 1; this gives the zero-based frame and never goes below 0.
    return c ? std::max(c->currentFrame() - 1, 0) : 0;
}

int ScriptEngine::totalFrames(Object* clip)
{
    auto* c = asClip(clip);
    return c ? c->totalFrames() : 0;
}

int ScriptEngine::frameOfLabel(Object* clip, const std::string& label)
{
    auto* c = asClip(clip);
    if (!c) return -1;
    // Turns the clip's one-based answer into a zero-based one, so a result of zero or below there
    // comes out negative, as does -1 for a non-clip.
    return c->frameOfLabel(label) - 1;
}

// Gathers the DoAction tags of one zero-based frame, in tag order, each as a block over a codeFor
// buffer at the clip's version; a frame out of range, or a clip without a timeline, gives no
// blocks.
std::vector<ActionBlock> ScriptEngine::frameActions(Object* clip, int frame0)
{
    std::vector<ActionBlock> out;
    auto* c = asClip(clip);
    if (!c || !c->timeline() || frame0 < 0 || frame0 >= c->frameCount()) return out;
    for (const auto& tag : c->timeline()->frames[size_t(frame0)].tags) {
        if (tag.code != 12) continue; // DoAction
        ActionBlock b;
        b.code = codeFor(tag.body, b.start);
        b.length = tag.body.size();
        b.swfVersion = c->library().swfVersion();
        out.push_back(b);
    }
    return out;
}

// A non-stage object gets the main root's object, or null with no root. Otherwise it walks up
// through the object's ancestors and returns the first, from the object itself upward, whose
// existing script object has lockRoot set; e.g. with b holding lockRoot, a clip inside a inside b
// gets b. The parentless top is returned without its lockRoot being checked.
Object* ScriptEngine::root(Object* clip)
{
    DisplayObject* d = asDisplay(clip);
    if (!d) return state().root ? objectFor(*state().root) : nullptr;
    for (; d->parent(); d = d->parent()) {
        auto* data = dynamic_cast<StageScriptData*>(d->scriptData.get());
        if (data && static_cast<StageObject*>(data->object)->lockRoot) return data->object;
    }
    return objectFor(*d);
}

Object* ScriptEngine::parent(Object* clip)
{
    DisplayObject* d = asDisplay(clip);
    DisplayObject* p = d ? d->parent() : nullptr;
    // A clip inside a scriptless button reports the button's parent, so scripts never see such a
    // button as _parent.
    if (p && p->isScriptlessButton()) p = p->parent();
    return p ? objectFor(*p) : nullptr;
}

Object* ScriptEngine::level(int n)
{
    // Level 0 is the main root; other levels come from the player's level table, and a missing or
    // empty entry gives nullptr.
    if (n == 0 && state().root) return objectFor(*state().root);
    auto it = state().levels.find(n);
    return it != state().levels.end() && it->second ? objectFor(*it->second) : nullptr;
}

// The dot form is the display object's own path. The slash form joins names from the top down:
// clip b in clip a on level 0 gives "/a/b", the level-0 root itself "/", and the root of level 2
// "_level2", its children "_level2/a".
std::string ScriptEngine::targetPath(Object* clip, bool slashForm)
{
    DisplayObject* d = asDisplay(clip);
    if (!d) return "";
    if (!slashForm) return d->path();
    std::vector<std::string> names;
    DisplayObject* top = d;
    for (DisplayObject* p = d; p && p->parent(); p = p->parent()) {
        names.push_back(p->name);
        top = p->parent();
    }
    // Paths inside other levels start with the level's name.
    std::string out = top->level > 0 ? "_level" + std::to_string(top->level) : "";
    if (names.empty()) return out.empty() ? "/" : out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) out += "/" + *it;
    return out;
}

// No init object is passed, so the clone gets only what duplicate copies from its source.
void ScriptEngine::cloneSprite(Activation& act, Object* source, const std::string& name, int depth)
{
    // The CloneSprite action carries a display-list depth (compilers add 16384 themselves).
    duplicate(act, source, name, toScriptDepth(depth), nullptr);
}

// Takes a script depth, which must lie in -16384..2130690044. The copy is instantiated from the
// source's character with the parent's library; if that fails, only a clip is copied, as an empty
// clip. Placement, clip actions, event mask and visibility are copied, and drawing is deep-copied
// so drawing on one later leaves the other alone.
Object* ScriptEngine::duplicate(Activation& act, Object* source, const std::string& name, int depth, Object* init)
{
    DisplayObject* d = asDisplay(source);
    if (!d || !d->parentClip() || depth < -16384 || depth > 2130690044) return nullptr;
    MovieClip* parent = d->parentClip();
    auto copy = engine::instantiate(d->character(), state(), parent->sharedLibrary());
    if (!copy) {
        if (d->kind() != DisplayKind::MovieClip) return nullptr;
        copy = std::make_shared<MovieClip>(nullptr, static_cast<MovieClip*>(d)->sharedLibrary(), nullptr);
    }
    copy->name = name;
    copy->depth = toEngineDepth(depth);
    copy->matrix = d->matrix;
    copy->colorTransform = d->colorTransform;
    copy->clipActions = d->clipActions;
    copy->clipEventMask = d->clipEventMask;
    copy->placedByScript = true;
    copy->visible = d->visible;
    if (d->kind() == DisplayKind::MovieClip && copy->kind() == DisplayKind::MovieClip) {
        if (const auto& drawing = static_cast<MovieClip*>(d)->drawing)
            static_cast<MovieClip&>(*copy).drawing = std::make_shared<engine::Drawing>(*drawing);
    }
    parent->addChild(copy, state());
    // The object is made, with init set on it, before constructRegistered, so the class
    // constructor sees the init values; that is why nullptr is passed there as init.
    Object* obj = objectFor(*copy, init, &act);
    if (copy->kind() == DisplayKind::MovieClip) {
        constructRegistered(*copy, obj, nullptr);
        static_cast<MovieClip&>(*copy).enterFirstFrame(state());
        // A copy whose mask has the load event gets its load queued, not run now.
        if (copy->clipEventMask & engine::ClipEventLoad) state().queueAction(*copy, {}, engine::ClipEventLoad);
    }
    return obj;
}

// A clip-kind stage object whose display() is null counts as a clip that left the display list.
bool ScriptEngine::isRemovedClip(Object* clip)
{
    auto* s = dynamic_cast<StageObject*>(clip);
    return s && s->kind() == ObjectKind::Clip && !s->display();
}

void ScriptEngine::removeSprite(Object* clip)
{
    DisplayObject* d = asDisplay(clip);
    if (!d || !d->parentClip()) return;
    // Only objects at script depths can be removed by scripts: 0 up to below the top few.
    if (d->depth < engine::SCRIPT_DEPTH_OFFSET || d->depth >= engine::SCRIPT_DEPTH_OFFSET + 2130690032) return;
    d->parentClip()->removeChild(d->depth, state());
}

void ScriptEngine::startDrag(Object* clip, bool lockCenter, bool constrain, double x1, double y1, double x2,
                             double y2)
{
    DisplayObject* d = asDisplay(clip);
    if (!d) return;
    std::optional<engine::DragBounds> bounds;
    if (constrain) {
        // A constrained drag with any non-finite bound is not started at all.
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
        // Bounds come in pixels and are kept in twips, 20 to a pixel: x1 = 10 becomes 200.
        bounds = engine::DragBounds{x1 * 20.0, y1 * 20.0, x2 * 20.0, y2 * 20.0};
    }
    state().input.startDrag(state(), *d, lockCenter, bounds);
}

void ScriptEngine::endDrag() { state().input.stopDrag(); }
// The key is the clip's library address and a colon; a non-clip uses the main library's address.
// constructRegistered builds its class keys on the same prefix.
std::string ScriptEngine::movieKey(Object* clip)
{
    MovieClip* c = asClip(clip);
    const void* lib = c ? static_cast<const void*>(&c->library()) : static_cast<const void*>(state().library.get());
    return std::to_string(reinterpret_cast<uintptr_t>(lib)) + ":";
}

void ScriptEngine::toggleQuality() { m_player.toggleQuality(); }

// A level of 0 or above loads into that level; a negative level loads into the target clip, and
// with no target nothing happens.
void ScriptEngine::loadMovie(Activation& act, Object* target, int level, const std::string& url, int)
{
    if (level >= 0) loadLevel(level, url);
    else if (target) loadClip(act, target, url, nullptr);
}

// The url is read as a local file of pairs such as "a=1+2&b", which sets a to "1 2" and b to "".
// '+' becomes a space only in values, and both key and value go through _global.unescape before
// being set on the target; a pair with an empty key is skipped.
void ScriptEngine::loadVariables(Activation& act, Object* target, const std::string& url, int)
{
    std::ifstream in(url, std::ios::binary);
    if (!in || !target) return;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string body = ss.str();
    std::vector<Value> args{Value(body)};
    Value unescape = m_vm->global->get(act, "unescape");
    size_t p = 0;
    while (p < body.size()) {
        size_t amp = body.find('&', p);
        if (amp == std::string::npos) amp = body.size();
        std::string pair = body.substr(p, amp - p);
        size_t eq = pair.find('=');
        std::string k = pair.substr(0, eq);
        std::string v = eq == std::string::npos ? "" : pair.substr(eq + 1);
        for (auto& c : v)
            if (c == '+') c = ' ';
        if (!k.empty()) {
            Value dv = m_vm->call(act, unescape, nullptr, {Value(v)});
            Value dk = m_vm->call(act, unescape, nullptr, {Value(k)});
            target->set(act, toString(act, dk), dv);
        }
        p = amp + 1;
    }
}

// A level above 0 is taken out of the level table, cleared and marked removed; a level that does
// not exist is ignored. Level 0 means the main root, and a negative level the target; a clip found
// that way is cleared and stopped but stays in place.
void ScriptEngine::unloadMovie(Object* target, int level)
{
    if (level > 0) {
        auto it = state().levels.find(level);
        if (it == state().levels.end()) return;
        auto clip = it->second;
        state().levels.erase(it);
        clip->clear(state());
        clip->removed = true;
        return;
    }
    if (level == 0) target = state().root ? objectFor(*state().root) : nullptr;
    if (auto* c = asClip(target)) {
        c->clear(state());
        c->stop();
    }
}

} // namespace zv::avm1

namespace zv::engine {

// The player gets this engine as its ScriptHooks; the engine holds a reference to the player, so
// the player must outlive it.
std::unique_ptr<ScriptHooks> createScriptHooks(Player& player)
{
    return std::make_unique<avm1::ScriptEngine>(player);
}

} // namespace zv::engine
