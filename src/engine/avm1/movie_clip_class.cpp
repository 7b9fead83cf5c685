// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// MovieClip, Button and TextField prototypes and their methods on the display list.
#include "avm1/bitmap_data.h"
#include "avm1/builtins.h"
#include "avm1/drawing_methods.h"
#include "avm1/executor.h"
#include "avm1/script_engine.h"

#include "display/movie_clip.h"
#include "display/player_state.h"
#include "render/hit_test.h"
#include "stub.h"

#include <algorithm>
#include <cmath>

namespace zv::avm1 {

using engine::DisplayKind;
using engine::DisplayObject;
using engine::MovieClip;

namespace {

StageObject* stage(Object* self) { return dynamic_cast<StageObject*>(self); }

MovieClip* clipOf(Object* self)
{
    auto* s = stage(self);
    return s ? s->clip() : nullptr;
}

Value gotoCommon(Activation& act, Object* self, std::vector<Value>& args, bool play)
{
    auto* s = stage(self);
    MovieClip* c = clipOf(self);
    if (!c || args.empty()) return Value();
    ScriptEngine& e = s->engine();
    const Value& f = args[0];
    if (f.isString()) {
        // "path:frame" sends the clip at the path (found from this clip) to the frame.
        Object* target = self;
        std::string name = f.s;
        if (size_t colon = name.rfind(':'); colon != std::string::npos && c->frameOfLabel(name) <= 0) {
            target = resolveTargetPath(act, self, name.substr(0, colon));
            name = name.substr(colon + 1);
            c = clipOf(target);
            if (!c) return Value();
        }
        int frame = c->frameOfLabel(name);
        if (frame <= 0) {
            double n = stringToNumber(name, act.swfVersion);
            if (std::isnan(n)) return Value();
            frame = int(n);
        }
        if (frame < 1) return Value();
        e.gotoFrame(target, frame - 1, play);
    } else if (f.object()) {
        // Anything else names a label or a frame through its string form.
        std::vector<Value> asString{Value(toString(act, f))};
        return gotoCommon(act, self, asString, play);
    } else {
        // The frame number is a 32-bit integer and the zero-based frame is that minus one,
        // wrapping: 0 and negative frames are ignored, except the lowest, which wraps to the end.
        int32_t zeroBased = int32_t(uint32_t(toInt32(toNumber(act, f))) - 1u);
        if (zeroBased < 0) return Value();
        e.gotoFrame(self, zeroBased, play);
    }
    return Value();
}

Value gotoAndPlay(Activation& act, Object* self, std::vector<Value>& args) { return gotoCommon(act, self, args, true); }
Value gotoAndStop(Activation& act, Object* self, std::vector<Value>& args) { return gotoCommon(act, self, args, false); }

Value playFn(Activation&, Object* self, std::vector<Value>&)
{
    if (MovieClip* c = clipOf(self)) c->play();
    return Value();
}

Value stopFn(Activation&, Object* self, std::vector<Value>&)
{
    if (MovieClip* c = clipOf(self)) c->stop();
    return Value();
}

Value nextFrameFn(Activation&, Object* self, std::vector<Value>&)
{
    if (MovieClip* c = clipOf(self)) c->nextFrame(stage(self)->engine().state());
    return Value();
}

Value prevFrameFn(Activation&, Object* self, std::vector<Value>&)
{
    if (MovieClip* c = clipOf(self)) c->prevFrame(stage(self)->engine().state());
    return Value();
}

Value getDepth(Activation&, Object* self, std::vector<Value>&)
{
    auto* s = stage(self);
    DisplayObject* d = s ? s->display() : nullptr;
    if (!d) return Value();
    return Value(double(toScriptDepth(d->depth)));
}

Value getNextHighestDepth(Activation&, Object* self, std::vector<Value>&)
{
    MovieClip* c = clipOf(self);
    if (!c) return Value();
    int next = 0;
    for (const auto& [depth, child] : c->children())
        next = std::max(next, toScriptDepth(depth) + 1);
    return Value(double(next));
}

Value getInstanceAtDepth(Activation& act, Object* self, std::vector<Value>& args)
{
    MovieClip* c = clipOf(self);
    if (!c || args.empty()) return Value();
    DisplayObject* d = c->childAt(toEngineDepth(toInt(act, args[0])));
    if (!d) return Value();
    return Value(stage(self)->engine().objectFor(*d));
}

Value swapDepths(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* s = stage(self);
    DisplayObject* d = s ? s->display() : nullptr;
    if (!d || !d->parentClip() || args.empty()) return Value();
    MovieClip* parent = d->parentClip();
    int other;
    Object* otherObj = args[0].object();
    if (args[0].isString()) {
        // A path names the other clip, relative to this one.
        Object* found = resolveTargetPath(act, self, args[0].s);
        if (found && found->kind() == ObjectKind::Clip) otherObj = found;
    }
    if (auto* o = stage(otherObj)) {
        DisplayObject* od = o->display();
        if (!od || od->parent() != d->parent()) return Value();
        other = od->depth;
    } else {
        if (args[0].isUndefined()) return Value();
        double n = toNumber(act, args[0]);
        int32_t depth = std::clamp<int32_t>(toInt32(n), -16384, 2130690044);
        other = toEngineDepth(depth);
    }
    parent->swapChildren(d->depth, other);
    d->transformedByScript = true;
    return Value();
}

Value attachMovie(Activation& act, Object* self, std::vector<Value>& args)
{
    MovieClip* c = clipOf(self);
    if (!c || args.size() < 3) return Value();
    ScriptEngine& e = stage(self)->engine();
    std::string id = toString(act, args[0]);
    std::string name = toString(act, args[1]);
    double depthValue = toNumber(act, args[2]);
    if (std::isnan(depthValue) || depthValue < -16384 || depthValue > 2130690044) return Value();
    int depth = int(depthValue);
    const engine::Character* ch = c->library().exported(id);
    if (!ch) return Value();
    auto obj = engine::instantiate(ch, e.state(), c->sharedLibrary());
    if (!obj) return Value();
    obj->name = name;
    obj->depth = toEngineDepth(depth);
    obj->placedByScript = true;
    c->addChild(obj, e.state());
    // The init object's properties are set before the registered class constructor runs.
    Object* so = e.objectFor(*obj, arg(args, 3).object(), &act);
    if (obj->kind() == DisplayKind::MovieClip) {
        e.constructRegistered(*obj, so, nullptr);
        static_cast<MovieClip&>(*obj).enterFirstFrame(e.state());
        e.state().queueAction(*obj, {}, engine::ClipEventLoad);
    }
    return Value(so);
}

Value createEmptyMovieClip(Activation& act, Object* self, std::vector<Value>& args)
{
    MovieClip* c = clipOf(self);
    if (!c || args.size() < 2) return Value();
    ScriptEngine& e = stage(self)->engine();
    auto obj = std::make_shared<MovieClip>(nullptr, c->sharedLibrary(), nullptr);
    obj->name = toString(act, args[0]);
    obj->depth = toEngineDepth(toInt(act, args[1]));
    obj->placedByScript = true;
    c->addChild(obj, e.state());
    return Value(e.objectFor(*obj));
}

Value duplicateMovieClip(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* s = stage(self);
    if (!s || args.size() < 2) return Value();
    std::string name = toString(act, args[0]);
    double depth = toNumber(act, args[1]);
    if (std::isnan(depth) || depth < -16384 || depth > 2130690044) return Value();
    Object* r = s->engine().duplicate(act, self, name, int(depth), arg(args, 2).object());
    return r ? Value(r) : Value();
}

// startDrag(lockCenter, left, top, right, bottom): the rectangle applies only when all four are given.
Value startDragFn(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* s = stage(self);
    if (!s) return Value();
    const bool lock = toBoolean(act, arg(args, 0));
    const bool constrain = args.size() >= 5;
    double r[4] = {0, 0, 0, 0};
    if (constrain)
        for (int i = 0; i < 4; ++i) r[i] = toNumber(act, args[size_t(i) + 1]);
    s->engine().startDrag(self, lock, constrain, r[0], r[1], r[2], r[3]);
    return Value();
}

Value stopDragFn(Activation&, Object* self, std::vector<Value>&)
{
    if (auto* s = stage(self)) s->engine().endDrag();
    return Value();
}

Value removeMovieClip(Activation&, Object* self, std::vector<Value>&)
{
    if (auto* s = stage(self)) s->engine().removeSprite(self);
    return Value();
}

Value getBounds(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* s = stage(self);
    DisplayObject* d = s ? s->display() : nullptr;
    if (!d) return Value();
    ScriptEngine& e = s->engine();
    double x0, y0, x1, y1;
    Object* r = act.vm.newObject();
    const bool empty = !e.localBounds(*d, x0, y0, x1, y1);
    if (act.swfVersion >= 8)
        e.emptyBoundsWidened = true;
    const double emptyEdge = (e.emptyBoundsWidened ? 0x8000000 : 0x7ffffff) / 20.0;
    if (empty) {
        // Flash reports an empty clip as the largest possible rectangle, inside out.
        r->set(act, "xMin", Value(emptyEdge));
        r->set(act, "xMax", Value(emptyEdge));
        r->set(act, "yMin", Value(emptyEdge));
        r->set(act, "yMax", Value(emptyEdge));
        return Value(r);
    }
    // Without a target space the bounds are in the clip's own coordinates.
    swf::Matrix m;
    if (auto* target = stage(arg(args, 0).object())) {
        if (DisplayObject* td = target->display()) m = td->worldMatrix().inverted() * d->worldMatrix();
    }
    double xs[4], ys[4];
    m.map(x0, y0, xs[0], ys[0]);
    m.map(x1, y0, xs[1], ys[1]);
    m.map(x0, y1, xs[2], ys[2]);
    m.map(x1, y1, xs[3], ys[3]);
    // Bounds are whole twips.
    r->set(act, "xMin", Value(std::round(*std::min_element(xs, xs + 4)) / 20.0));
    r->set(act, "xMax", Value(std::round(*std::max_element(xs, xs + 4)) / 20.0));
    r->set(act, "yMin", Value(std::round(*std::min_element(ys, ys + 4)) / 20.0));
    r->set(act, "yMax", Value(std::round(*std::max_element(ys, ys + 4)) / 20.0));
    return Value(r);
}

void mapPoint(Activation& act, Object* self, std::vector<Value>& args, bool toGlobal)
{
    auto* s = stage(self);
    DisplayObject* d = s ? s->display() : nullptr;
    Object* pt = arg(args, 0).object();
    if (!d || !pt) return;
    double x = toNumber(act, pt->get(act, "x")) * 20.0;
    double y = toNumber(act, pt->get(act, "y")) * 20.0;
    swf::Matrix m = d->worldMatrix();
    if (!toGlobal) m = m.inverted();
    double ox, oy;
    m.map(x, y, ox, oy);
    pt->set(act, "x", Value(ox / 20.0));
    pt->set(act, "y", Value(oy / 20.0));
}

Value localToGlobal(Activation& act, Object* self, std::vector<Value>& args)
{
    mapPoint(act, self, args, true);
    return Value();
}

Value globalToLocal(Activation& act, Object* self, std::vector<Value>& args)
{
    mapPoint(act, self, args, false);
    return Value();
}

bool stageBounds(ScriptEngine& e, DisplayObject& d, double& x0, double& y0, double& x1, double& y1)
{
    return e.transformedBounds(d, d.worldMatrix(), x0, y0, x1, y1);
}

Value hitTest(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* s = stage(self);
    DisplayObject* d = s ? s->display() : nullptr;
    if (!d || args.empty()) return Value(false);
    ScriptEngine& e = s->engine();
    double x0, y0, x1, y1;
    if (args.size() >= 2) {
        double x = toNumber(act, args[0]) * 20.0, y = toNumber(act, args[1]) * 20.0;
        // The point is in the coordinates of the movie's root clip, which may itself be moved.
        const DisplayObject* top = d;
        while (top->parent()) top = top->parent();
        top->matrix.map(x, y, x, y);
        // With shapeFlag the point must fall on what is drawn, not just inside the bounds.
        if (args.size() >= 3 && toBoolean(act, args[2])) return Value(render::hitTestShape(*d, x, y));
        if (!stageBounds(e, *d, x0, y0, x1, y1)) return Value(false);
        return Value(x >= x0 && x <= x1 && y >= y0 && y <= y1);
    }
    // The other object may be given by a target path, relative to this clip; "" names nothing.
    if (args[0].isString() && args[0].s.empty()) return Value(false);
    Object* target = args[0].isString() ? resolveTargetPath(act, self, args[0].s) : args[0].object();
    auto* other = stage(target);
    DisplayObject* od = other ? other->display() : nullptr;
    if (!od) return Value(false);
    double a0, b0, a1, b1;
    if (!stageBounds(e, *d, x0, y0, x1, y1) || !stageBounds(e, *od, a0, b0, a1, b1)) return Value(false);
    return Value(x0 <= a1 && a0 <= x1 && y0 <= b1 && b0 <= y1);
}

Value getBytesTotal(Activation&, Object* self, std::vector<Value>&)
{
    auto* s = stage(self);
    if (!s || !s->display()) return Value();
    double loaded = 0, total = 0;
    s->engine().bytesOf(*s->display(), loaded, total);
    return Value(total);
}

Value getBytesLoaded(Activation&, Object* self, std::vector<Value>&)
{
    auto* s = stage(self);
    if (!s || !s->display()) return Value();
    double loaded = 0, total = 0;
    s->engine().bytesOf(*s->display(), loaded, total);
    return Value(loaded);
}

Value getSwfVersion(Activation&, Object* self, std::vector<Value>&)
{
    MovieClip* c = clipOf(self);
    auto* s = stage(self);
    return Value(double(c && s ? s->engine().swfVersionOf(*c) : -1));
}

Value getUrlFn(Activation& act, Object*, std::vector<Value>& args)
{
    std::string url = toString(act, arg(args, 0));
    std::string target = toString(act, arg(args, 1));
    if (asciiLower(url.substr(0, 10)) == "fscommand:") {
        if (act.vm.output) act.vm.output->fsCommand(url.substr(10), target);
        return Value();
    }
    if (act.vm.output) act.vm.output->getUrl(url, target, 0);
    return Value();
}

Value loadVariablesFn(Activation& act, Object* self, std::vector<Value>& args)
{
    if (auto* s = stage(self)) s->engine().loadVariables(act, self, toString(act, arg(args, 0)), 0);
    return Value();
}

Value unloadMovieFn(Activation&, Object* self, std::vector<Value>&)
{
    if (auto* s = stage(self)) s->engine().unloadMovie(self, -1);
    return Value();
}

// Drops the setMask link between `d` and its mask, both ways.
void dropScriptMask(DisplayObject& d)
{
    if (auto old = d.scriptMask.lock()) {
        if (old->scriptMaskOf.lock().get() == &d) {
            old->isScriptMask = false;
            old->scriptMaskOf.reset();
        }
    }
    d.scriptMask.reset();
}

// setMask(mask): null or undefined removes the mask; a string names a clip by its target path
// (':' separates its parts as well). A name that finds nothing, or the clip itself, returns
// false and leaves the old mask; with no argument at all nothing happens.
Value setMask(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* s = stage(self);
    DisplayObject* d = s ? s->display() : nullptr;
    if (!d || args.empty()) return Value();
    const Value& a = args[0];
    if (a.isNullish()) {
        dropScriptMask(*d);
        return Value(true);
    }
    StageObject* m = stage(a.object());
    if (!m) {
        std::string path = toString(act, a);
        std::replace(path.begin(), path.end(), ':', '.');
        m = path.empty() ? nullptr : stage(resolveTargetPath(act, act.target, path));
    }
    DisplayObject* md = m ? m->display() : nullptr;
    if (!md || md == d) return Value(false);
    if (d->scriptMask.lock().get() == md) return Value(true);
    dropScriptMask(*d);
    // The mask leaves whatever it masked before.
    if (auto prev = md->scriptMaskOf.lock()) prev->scriptMask.reset();
    d->scriptMask = md->weak_from_this();
    md->isScriptMask = true;
    md->scriptMaskOf = d->weak_from_this();
    // A timeline mask given a mask of its own stops masking the depths above it and
    // is drawn as an ordinary clip.
    d->clipDepth = 0;
    return Value(true);
}

Value stubMethod(Activation&, Object*, std::vector<Value>&)
{
    ENGINE_STUB("MovieClip method");
    return Value();
}

} // namespace

void installMovieClipClass(Vm& vm)
{
    Object* proto = vm.newObject();
    vm.movieClipProto = proto;
    FunctionObject* ctor = vm.newClass(nullptr, nullptr, proto);
    vm.global->define("MovieClip", Value(static_cast<Object*>(ctor)), DontEnum);
    Object* button = vm.newObject();
    vm.buttonProto = button;
    vm.global->define("Button", Value(static_cast<Object*>(vm.newClass(nullptr, nullptr, button))), DontEnum);
}

void installStageClasses(Vm& vm, ScriptEngine&)
{
    vm.defineMethods(vm.movieClipProto, {
        {"play", playFn, 0}, {"stop", stopFn, 0}, {"nextFrame", nextFrameFn, 0}, {"prevFrame", prevFrameFn, 0},
        {"gotoAndPlay", gotoAndPlay, 0}, {"gotoAndStop", gotoAndStop, 0}, {"getDepth", getDepth, 0},
        {"getNextHighestDepth", getNextHighestDepth, Version7}, {"getInstanceAtDepth", getInstanceAtDepth, Version7},
        {"swapDepths", swapDepths, 0}, {"attachMovie", attachMovie, 0},
        {"createEmptyMovieClip", createEmptyMovieClip, Version6}, {"duplicateMovieClip", duplicateMovieClip, 0},
        {"removeMovieClip", removeMovieClip, 0}, {"getBounds", getBounds, 0}, {"getRect", getBounds, Version8},
        {"localToGlobal", localToGlobal, 0}, {"globalToLocal", globalToLocal, 0}, {"hitTest", hitTest, 0},
        {"getBytesLoaded", getBytesLoaded, 0}, {"getBytesTotal", getBytesTotal, 0},
        {"getSWFVersion", getSwfVersion, Version6}, {"getURL", getUrlFn, 0}, {"loadVariables", loadVariablesFn, 0},
        {"unloadMovie", unloadMovieFn, 0}, {"loadMovie", stubMethod, 0}, {"setMask", setMask, Version6},
        {"startDrag", startDragFn, 0}, {"stopDrag", stopDragFn, 0}, {"createTextField", createTextField, Version6},
        {"beginFill", stubMethod, Version6}, {"beginGradientFill", stubMethod, Version6},
        {"lineStyle", stubMethod, Version6},
        {"lineGradientStyle", stubMethod, Version8}, {"moveTo", stubMethod, Version6},
        {"lineTo", stubMethod, Version6}, {"curveTo", stubMethod, Version6}, {"endFill", stubMethod, Version6},
        {"clear", stubMethod, Version6}, {"attachAudio", stubMethod, Version6},
        {"attachBitmap", attachBitmap, Version8}, {"getTextSnapshot", getTextSnapshot, Version6},
    });
    installDrawingMethods(vm);
    installMovieClipLoader(vm);
    vm.defineMethods(vm.buttonProto, {{"getDepth", getDepth, 0}});
    vm.defineMethods(vm.textFieldProto, {{"swapDepths", swapDepths, 0}});
    installTextFieldMembers(vm);
}

namespace {

// Color(target): reads and writes the colour transform of the clip it names.
DisplayObject* colorTarget(Activation& act, Object* self)
{
    if (!self) return nullptr;
    Value t = self->get(act, "target");
    Object* o = t.object();
    // Anything but a clip names one by its text, read again on every call; an empty text
    // names nothing.
    if (!stage(o) && !t.isNullish()) {
        std::string path = toString(act, t);
        o = path.empty() ? nullptr : resolveTargetPath(act, act.target, path);
    }
    auto* s = stage(o);
    return s ? s->display() : nullptr;
}

Value colorConstruct(Activation& act, Object*, std::vector<Value>& args)
{
    Object* o = act.vm.newObject(act.vm.global->get(act, "Color").object()->get(act, "prototype").object());
    o->define("target", arg(args, 0), DontEnum | DontDelete | ReadOnly);
    return Value(o);
}

Value colorGetRgb(Activation& act, Object* self, std::vector<Value>&)
{
    DisplayObject* d = colorTarget(act, self);
    if (!d) return Value();
    const auto& c = d->colorTransform;
    return Value(double((int(c.rAdd) << 16) | (int(c.gAdd) << 8) | int(c.bAdd)));
}

Value colorSetRgb(Activation& act, Object* self, std::vector<Value>& args)
{
    DisplayObject* d = colorTarget(act, self);
    if (!d || args.empty()) return Value();
    int32_t rgb = toInt(act, args[0]);
    auto& c = d->colorTransform;
    c.rMult = c.gMult = c.bMult = 0;
    c.rAdd = (rgb >> 16) & 0xFF;
    c.gAdd = (rgb >> 8) & 0xFF;
    c.bAdd = rgb & 0xFF;
    // Like any change a script makes to a clip's transform, the timeline stops moving it.
    d->transformedByScript = true;
    return Value();
}

// Multipliers are stored in 8.8 fixed point, so percentages come back in steps of 1/2.56.
double fixedPercent(double mult) { return double(int16_t(int32_t(std::trunc(mult * 256.0)))) / 2.56; }

Value colorGetTransform(Activation& act, Object* self, std::vector<Value>&)
{
    DisplayObject* d = colorTarget(act, self);
    if (!d) return Value();
    const auto& c = d->colorTransform;
    Object* o = act.vm.newObject();
    o->set(act, "ra", Value(fixedPercent(c.rMult)));
    o->set(act, "ga", Value(fixedPercent(c.gMult)));
    o->set(act, "ba", Value(fixedPercent(c.bMult)));
    o->set(act, "aa", Value(fixedPercent(c.aMult)));
    o->set(act, "rb", Value(c.rAdd));
    o->set(act, "gb", Value(c.gAdd));
    o->set(act, "bb", Value(c.bAdd));
    o->set(act, "ab", Value(c.aAdd));
    return Value(o);
}

Value colorSetTransform(Activation& act, Object* self, std::vector<Value>& args)
{
    DisplayObject* d = colorTarget(act, self);
    Object* t = arg(args, 0).object();
    if (!d || !t) return Value();
    auto& c = d->colorTransform;
    // Only the object's own members count: ones it inherits are left alone.
    auto mult = [&](const char* name, double& field) {
        if (!t->hasOwn(act, name)) return;
        // Percent to 8.8 fixed point, wrapping at 16 bits as the player stores it.
        double v = toNumber(act, t->get(act, name));
        int32_t fixed = std::isfinite(v) ? int32_t(toInt32(v * 2.56)) : 0;
        field = double(int16_t(fixed)) / 256.0;
    };
    auto add = [&](const char* name, double& field) {
        if (!t->hasOwn(act, name)) return;
        double v = toNumber(act, t->get(act, name));
        field = double(int16_t(std::isfinite(v) ? toInt32(v) : 0));
    };
    mult("ra", c.rMult);
    mult("ga", c.gMult);
    mult("ba", c.bMult);
    mult("aa", c.aMult);
    add("rb", c.rAdd);
    add("gb", c.gAdd);
    add("bb", c.bAdd);
    add("ab", c.aAdd);
    d->transformedByScript = true;
    return Value();
}

} // namespace

void installColorClass(Vm& vm)
{
    Object* proto = vm.newObject();
    FunctionObject* ctor = vm.newClass(nullptr, colorConstruct, proto);
    vm.defineMethods(proto, {
        {"getRGB", colorGetRgb, 0}, {"setRGB", colorSetRgb, 0}, {"getTransform", colorGetTransform, 0},
        {"setTransform", colorSetTransform, 0},
    });
    vm.global->define("Color", Value(static_cast<Object*>(ctor)), DontEnum);
}

} // namespace zv::avm1
