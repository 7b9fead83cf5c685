// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// loadMovie and MovieClipLoader: local movie files loaded into clips at the end of a frame.
#include "avm1/builtins.h"
#include "avm1/executor.h"
#include "avm1/script_engine.h"

#include "display/player_state.h"
#include "swf/movie.h"

#include <fstream>
#include <iterator>

namespace zv::avm1 {

using engine::DisplayObject;
using engine::MovieClip;

namespace {

void broadcast(Activation& act, Object* loader, const char* event, std::vector<Value> args)
{
    if (!loader) return;
    std::vector<Value> all{Value(event)};
    all.insert(all.end(), args.begin(), args.end());
    act.vm.callMethod(act, loader, "broadcastMessage", all);
}

} // namespace

void ScriptEngine::loadClip(Activation& act, Object* target, const std::string& url, Object* loader)
{
    (void)act;
    auto* so = dynamic_cast<StageObject*>(target);
    if (!so) return;
    std::weak_ptr<DisplayObject> weak = so->display() ? so->display()->weak_from_this() : std::weak_ptr<DisplayObject>();
    m_vm->pendingLoads.push_back([this, so, weak, url, loader]() {
        Vm& vm = *m_vm;
        Activation a(vm, vm.rootSwfVersion);
        a.scope = vm.globalScope;
        auto old = weak.lock();
        if (!old || old->removed || !old->parentClip()) return;
        std::ifstream in(url, std::ios::binary);
        if (!in) {
            broadcast(a, loader, "onLoadError", {Value(static_cast<Object*>(so)), Value("URLNotFound")});
            return;
        }
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto movie = swf::readMovie(bytes, &error);
        if (!movie) {
            // Images and other files are not movies; the clip is emptied and the load reported.
            broadcast(a, loader, "onLoadStart", {Value(static_cast<Object*>(so))});
            broadcast(a, loader, "onLoadError", {Value(static_cast<Object*>(so)), Value("URLNotFound")});
            return;
        }
        LoadedMovie lm;
        lm.library = std::make_shared<engine::MovieLibrary>();
        lm.library->data = movie->data;
        lm.library->setSwfVersion(movie->header.version);
        lm.timeline = std::make_unique<engine::Timeline>();
        lm.library->readTimeline(movie->tags(), *lm.timeline, 0, [](const std::string&) {});
        if (lm.timeline->frames.size() < movie->header.frameCount)
            lm.timeline->frames.resize(std::min<size_t>(movie->header.frameCount, 16000));
        if (lm.timeline->frames.empty()) lm.timeline->frames.resize(1);
        auto clip = std::make_shared<MovieClip>(nullptr, lm.library, lm.timeline.get());
        m_loaded.push_back(std::move(lm));

        broadcast(a, loader, "onLoadStart", {Value(static_cast<Object*>(so))});
        double size = double(bytes.size());
        broadcast(a, loader, "onLoadProgress", {Value(static_cast<Object*>(so)), Value(size), Value(size)});

        // The new movie takes the old clip's place, name and transform; its script object stays.
        clip->name = old->name;
        clip->depth = old->depth;
        clip->matrix = old->matrix;
        clip->colorTransform = old->colorTransform;
        clip->visible = old->visible;
        clip->placedByScript = old->placedByScript;
        clip->clipActions = old->clipActions;
        clip->clipEventMask = old->clipEventMask;
        MovieClip* parent = old->parentClip();
        auto data = old->scriptData;
        old->scriptData.reset();
        so->props().items().clear();
        so->rebind(clip);
        clip->scriptData = data;
        parent->addChild(clip, state());
        broadcast(a, loader, "onLoadComplete", {Value(static_cast<Object*>(so)), Value(0.0)});
        clip->enterFirstFrame(state());
        state().runQueuedActions();
        broadcast(a, loader, "onLoadInit", {Value(static_cast<Object*>(so))});
    });
}

namespace {

ScriptEngine* engineOf(Activation& act) { return dynamic_cast<ScriptEngine*>(act.vm.display); }

Object* targetOf(Activation& act, const Value& v)
{
    if (Object* o = v.object()) return o;
    ScriptEngine* e = engineOf(act);
    if (!e) return nullptr;
    if (v.isNumber()) return e->level(int(v.n));
    std::string path = toString(act, v);
    return resolveTargetPath(act, act.target ? act.target : e->root(nullptr), path);
}

Value mclConstruct(Activation& act, Object*, std::vector<Value>&)
{
    Vm& vm = act.vm;
    Object* o = vm.newObject(vm.global->get(act, "MovieClipLoader").object()->get(act, "prototype").object());
    o->define("_listeners", Value(static_cast<Object*>(vm.newArray({Value(o)}))), DontEnum);
    return Value(o);
}

Value loadClip(Activation& act, Object* self, std::vector<Value>& args)
{
    ScriptEngine* e = engineOf(act);
    if (!e || args.size() < 2) return Value(false);
    Object* target = targetOf(act, args[1]);
    if (!target) return Value(false);
    e->loadClip(act, target, toString(act, args[0]), self);
    return Value(true);
}

Value unloadClip(Activation& act, Object*, std::vector<Value>& args)
{
    ScriptEngine* e = engineOf(act);
    Object* target = e ? targetOf(act, arg(args, 0)) : nullptr;
    if (!target) return Value(false);
    e->unloadMovie(target, -1);
    return Value(true);
}

Value getProgress(Activation& act, Object*, std::vector<Value>& args)
{
    Object* r = act.vm.newObject();
    Object* target = targetOf(act, arg(args, 0));
    if (!target) return Value(r);
    Value total = act.vm.callMethod(act, target, "getBytesTotal", {});
    r->set(act, "bytesLoaded", total);
    r->set(act, "bytesTotal", total);
    return Value(r);
}

Value loadMovieMethod(Activation& act, Object* self, std::vector<Value>& args)
{
    ScriptEngine* e = engineOf(act);
    if (!e || args.empty()) return Value();
    e->loadClip(act, self, toString(act, args[0]), nullptr);
    return Value();
}

} // namespace

void installMovieClipLoader(Vm& vm)
{
    Object* proto = vm.newObject();
    FunctionObject* ctor = vm.newClass(nullptr, mclConstruct, proto);
    Activation act(vm, 8);
    Object* m = vm.broadcasterMethods;
    for (const char* name : {"broadcastMessage", "addListener", "removeListener"})
        proto->define(name, m->get(act, name), DontEnum);
    vm.defineMethods(proto, {{"loadClip", loadClip, 0}, {"unloadClip", unloadClip, 0}, {"getProgress", getProgress, 0}});
    vm.global->define("MovieClipLoader", Value(static_cast<Object*>(ctor)), DontEnum);
    vm.movieClipProto->define("loadMovie", Value(static_cast<Object*>(vm.newNative(loadMovieMethod))), DontEnum);
}

} // namespace zv::avm1
