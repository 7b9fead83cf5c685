// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// flash.geom.Transform and MovieClip.transform: matrices and colour transforms of a display object.
#include "avm1/geom.h"

#include "avm1/script_engine.h"
#include "display/display_object.h"

#include <climits>
#include <cmath>

namespace zv::avm1 {

namespace {

class TransformObject : public Object {
public:
    TransformObject() : Object(ObjectKind::Other) {}
    Object* clip = nullptr;
};

engine::DisplayObject* displayOf(Object* o)
{
    auto* s = dynamic_cast<StageObject*>(o);
    return s ? s->display() : nullptr;
}

engine::DisplayObject* target(Object* self)
{
    auto* t = dynamic_cast<TransformObject*>(self);
    return t ? displayOf(t->clip) : nullptr;
}

Value transformConstruct(Activation& act, Object*, std::vector<Value>& args)
{
    // Only a display object gives a Transform; anything else leaves `new` with a plain object.
    Object* clip = arg(args, 0).object();
    if (!displayOf(clip)) return Value();
    auto* o = act.vm.make<TransformObject>();
    Object* proto = act.callee ? act.callee->get(act, "prototype").object() : nullptr;
    o->setProto(proto ? proto : act.vm.objectProto);
    o->clip = clip;
    return Value(static_cast<Object*>(o));
}

/// A value as the player's 16-bit fields keep it: truncated and wrapped; 0 past 32 bits.
double toFixed16(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0)) return 0;
    return double(int16_t(int32_t(v)));
}

/// The colour transform as the player stores it: 8.8 multipliers and 16-bit offsets.
swf::ColorTransform toFixed(swf::ColorTransform c)
{
    for (double* m : {&c.rMult, &c.gMult, &c.bMult, &c.aMult}) *m = toFixed16(*m * 256.0) / 256.0;
    for (double* a : {&c.rAdd, &c.gAdd, &c.bAdd, &c.aAdd}) *a = toFixed16(*a);
    return c;
}

Value getMatrix(Activation& act, Object* self, std::vector<Value>&)
{
    engine::DisplayObject* d = target(self);
    return d ? newMatrix(act, matrixToPixels(d->matrix)) : Value();
}

Value setMatrix(Activation& act, Object* self, std::vector<Value>& args)
{
    engine::DisplayObject* d = target(self);
    Object* m = arg(args, 0).object();
    if (!d || !m) return Value();
    swf::Matrix mm = matrixToTwips(matrixFromObject(act, m));
    for (double* f : {&mm.a, &mm.b, &mm.c, &mm.d, &mm.tx, &mm.ty})
        if (!std::isfinite(*f)) *f = 0;
    // The player keeps the linear part in single precision and the translation in whole twips.
    for (double* f : {&mm.a, &mm.b, &mm.c, &mm.d}) *f = double(float(*f));
    mm.tx = std::trunc(mm.tx);
    mm.ty = std::trunc(mm.ty);
    d->matrix = mm;
    d->transformedByScript = true;
    return Value();
}

Value getConcatenatedMatrix(Activation& act, Object* self, std::vector<Value>&)
{
    engine::DisplayObject* d = target(self);
    return d ? newMatrix(act, matrixToPixels(d->worldMatrix())) : Value();
}

Value getColorTransform(Activation& act, Object* self, std::vector<Value>&)
{
    engine::DisplayObject* d = target(self);
    return d ? newColorTransform(act, toFixed(d->colorTransform)) : Value();
}

Value setColorTransform(Activation&, Object* self, std::vector<Value>& args)
{
    engine::DisplayObject* d = target(self);
    auto ct = colorTransformOf(arg(args, 0).object());
    if (!d || !ct) return Value();
    d->colorTransform = toFixed(*ct);
    return Value();
}

Value getConcatenatedColorTransform(Activation& act, Object* self, std::vector<Value>&)
{
    engine::DisplayObject* d = target(self);
    return d ? newColorTransform(act, toFixed(d->worldColorTransform())) : Value();
}

Value getPixelBounds(Activation& act, Object* self, std::vector<Value>&)
{
    engine::DisplayObject* d = target(self);
    if (!d) return Value();
    auto* s = dynamic_cast<StageObject*>(dynamic_cast<TransformObject*>(self)->clip);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!s->engine().transformedBounds(*d, d->worldMatrix(), x0, y0, x1, y1)) x0 = y0 = x1 = y1 = 0;
    // Made with flash.geom.Rectangle as it is now: nothing when a script removed the class.
    return constructFlash(act, "geom", "Rectangle",
                          {Value(x0 / TWIPS), Value(y0 / TWIPS), Value((x1 - x0) / TWIPS), Value((y1 - y0) / TWIPS)});
}

Value clipGetTransform(Activation& act, Object* self, std::vector<Value>&)
{
    if (!displayOf(self)) return Value();
    return constructFlash(act, "geom", "Transform", {Value(self)});
}

Value clipSetTransform(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* t = dynamic_cast<TransformObject*>(arg(args, 0).object());
    engine::DisplayObject* d = displayOf(self);
    engine::DisplayObject* from = t ? displayOf(t->clip) : nullptr;
    (void)act;
    if (!d || !from) return Value();
    d->matrix = from->matrix;
    d->colorTransform = from->colorTransform;
    d->transformedByScript = true;
    return Value();
}

} // namespace

void installTransformClass(Vm& vm, Object* package)
{
    Object* proto = vm.newObject();
    FunctionObject* ctor = vm.newClass(nullptr, transformConstruct, proto);
    defineAccessor(vm, proto, "matrix", getMatrix, setMatrix, 0);
    defineAccessor(vm, proto, "concatenatedMatrix", getConcatenatedMatrix, nullptr, 0);
    defineAccessor(vm, proto, "colorTransform", getColorTransform, setColorTransform, 0);
    defineAccessor(vm, proto, "concatenatedColorTransform", getConcatenatedColorTransform, nullptr, 0);
    defineAccessor(vm, proto, "pixelBounds", getPixelBounds, nullptr, 0);
    package->define("Transform", Value(static_cast<Object*>(ctor)));
    if (vm.movieClipProto)
        defineAccessor(vm, vm.movieClipProto, "transform", clipGetTransform, clipSetTransform, DontEnum | DontDelete | Version8);
}

} // namespace zv::avm1
