// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// flash.display.BitmapData: a script-made bitmap, its pixel operations and drawing clips into it.
//
// Methods answer like Flash Player's: -1 when called with too few arguments or on a disposed
// bitmap, -2/-3/-4 for an argument of the wrong kind (which one depends on the method), and
// otherwise the method's own result.
#include "avm1/bitmap_data.h"

#include "avm1/builtins.h"
#include "avm1/geom.h"
#include "avm1/script_engine.h"
#include "display/bitmap_object.h"
#include "display/movie_clip.h"
#include "display/player_state.h"
#include "render/bitmap_draw.h"
#include "render/filters.h"
#include "render/renderer.h"

#include <algorithm>
#include <cmath>

namespace zv::avm1 {

using render::PixelRect;

namespace {

constexpr int TOO_FEW = -1;

BitmapDataObject* asBitmapData(const Value& v) { return dynamic_cast<BitmapDataObject*>(v.object()); }

/// The live pixels of `self`, or null when it is not a BitmapData or was disposed.
render::BitmapData* live(Object* self)
{
    auto* b = dynamic_cast<BitmapDataObject*>(self);
    return b && b->data && !b->data->disposed() ? b->data.get() : nullptr;
}

int intArg(Activation& act, const Value& v)
{
    const double n = toNumber(act, v);
    return std::isfinite(n) ? toInt32(n) : 0;
}

uint32_t colorArg(Activation& act, const Value& v) { return uint32_t(intArg(act, v)); }

double numberProp(Activation& act, Object* o, const char* name)
{
    const double n = toNumber(act, o->get(act, name));
    return std::isfinite(n) ? n : 0;
}

/// A Rectangle (or any object with its properties); false when it has no width or height.
PixelRect intersect(const PixelRect& a, const PixelRect& b)
{
    const int64_t x0 = std::max<int64_t>(a.x, b.x), y0 = std::max<int64_t>(a.y, b.y);
    const int64_t x1 = std::min<int64_t>(int64_t(a.x) + a.width, int64_t(b.x) + b.width);
    const int64_t y1 = std::min<int64_t>(int64_t(a.y) + a.height, int64_t(b.y) + b.height);
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

bool rectArg(Activation& act, const Value& v, PixelRect& out)
{
    Object* o = v.object();
    if (!o || !o->has(act, "width") || !o->has(act, "height"))
        return false;
    out = {toInt32(numberProp(act, o, "x")), toInt32(numberProp(act, o, "y")), toInt32(numberProp(act, o, "width")),
           toInt32(numberProp(act, o, "height"))};
    return true;
}

/// A Point; anything else reads as (0, 0) where lenient, or fails where `strict`.
bool pointArg(Activation& act, const Value& v, int& x, int& y, bool strict)
{
    x = y = 0;
    Object* o = v.object();
    if (!o)
        return !strict;
    if (strict && (!o->has(act, "x") || !o->has(act, "y")))
        return false;
    x = toInt32(numberProp(act, o, "x"));
    y = toInt32(numberProp(act, o, "y"));
    return true;
}

Object* geomClass(Activation& act, const char* name)
{
    Object* flash = act.vm.global->get(act, "flash").object();
    Object* geom = flash ? flash->get(act, "geom").object() : nullptr;
    return geom ? geom->get(act, name).object() : nullptr;
}

/// new flash.geom.Rectangle(x, y, w, h), or a plain object with those properties.
Value makeRect(Activation& act, PixelRect r)
{
    std::vector<Value> args{Value(r.x), Value(r.y), Value(r.width), Value(r.height)};
    if (Object* ctor = geomClass(act, "Rectangle")) {
        Value made = act.vm.construct(act, Value(ctor), args);
        if (made.object())
            return made;
    }
    Object* o = act.vm.newObject();
    o->set(act, "x", args[0]);
    o->set(act, "y", args[1]);
    o->set(act, "width", args[2]);
    o->set(act, "height", args[3]);
    return Value(o);
}

/// A ColorTransform: an instance of flash.geom.ColorTransform.
bool colorTransformArg(Activation& act, const Value& v, swf::ColorTransform& out)
{
    Object* o = v.object();
    if (!o)
        return false;
    Object* ctor = geomClass(act, "ColorTransform");
    if (!ctor || !instanceOf(act, o, ctor))
        return false;
    out.rMult = numberProp(act, o, "redMultiplier");
    out.gMult = numberProp(act, o, "greenMultiplier");
    out.bMult = numberProp(act, o, "blueMultiplier");
    out.aMult = numberProp(act, o, "alphaMultiplier");
    out.rAdd = numberProp(act, o, "redOffset");
    out.gAdd = numberProp(act, o, "greenOffset");
    out.bAdd = numberProp(act, o, "blueOffset");
    out.aAdd = numberProp(act, o, "alphaOffset");
    return true;
}

/// The source bitmap of copy-like methods: -2 when not a bitmap, -3 when disposed.
int sourceArg(const Value& v, render::BitmapData*& out)
{
    auto* b = asBitmapData(v);
    if (!b || !b->data)
        return -2;
    if (b->data->disposed())
        return -3;
    out = b->data.get();
    return 0;
}

// ---- construction and properties ----

Value construct(Activation& act, Object*, std::vector<Value>& args)
{
    if (args.size() < 2)
        return Value();
    const int w = intArg(act, args[0]), h = intArg(act, args[1]);
    if (!render::bitmapDataSizeAllowed(w, h, act.swfVersion))
        return Value();
    const bool transparent = args.size() > 2 ? toBoolean(act, args[2]) : true;
    const uint32_t fill = args.size() > 3 ? colorArg(act, args[3]) : 0xFFFFFFFFu;
    auto* o = act.vm.make<BitmapDataObject>();
    if (act.callee)
        if (Object* proto = act.callee->get(act, "prototype").object())
            o->setProto(proto);
    o->data = std::make_shared<render::BitmapData>(w, h, transparent, fill);
    return Value(static_cast<Object*>(o));
}

// ---- pixels ----

Value getPixel(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 2)
        return Value(TOO_FEW);
    return Value(int(b->getPixel32(intArg(act, args[0]), intArg(act, args[1])) & 0xFFFFFF));
}

Value getPixel32(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 2)
        return Value(TOO_FEW);
    return Value(int(int32_t(b->getPixel32(intArg(act, args[0]), intArg(act, args[1])))));
}

Value setPixel(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 3)
        return Value(TOO_FEW);
    b->setPixel(intArg(act, args[0]), intArg(act, args[1]), colorArg(act, args[2]));
    return Value(0);
}

Value setPixel32(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 3)
        return Value(TOO_FEW);
    b->setPixel32(intArg(act, args[0]), intArg(act, args[1]), colorArg(act, args[2]));
    return Value(0);
}

Value fillRect(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 2)
        return Value(TOO_FEW);
    PixelRect r;
    if (!rectArg(act, args[0], r))
        return Value(-2);
    b->fillRect(r, colorArg(act, args[1]));
    return Value(0);
}

Value floodFill(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 3)
        return Value(TOO_FEW);
    return Value(b->floodFill(intArg(act, args[0]), intArg(act, args[1]), colorArg(act, args[2])) ? 1 : 0);
}

Value copyPixels(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 3)
        return Value(TOO_FEW);
    render::BitmapData* src = nullptr;
    if (int e = sourceArg(args[0], src))
        return Value(e);
    PixelRect r;
    if (!rectArg(act, args[1], r))
        return Value(-4);
    int dx, dy;
    pointArg(act, args[2], dx, dy, false);
    render::BitmapData* alpha = nullptr;
    int ax = 0, ay = 0;
    // The alpha bitmap counts only together with its point.
    if (args.size() > 4) {
        alpha = live(asBitmapData(args[3]));
        pointArg(act, args[4], ax, ay, false);
    }
    const bool mergeAlpha = args.size() > 5 && toBoolean(act, args[5]);
    b->copyPixels(*src, r, dx, dy, alpha, ax, ay, mergeAlpha);
    return Value(0);
}

Value copyChannel(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 5)
        return Value(TOO_FEW);
    render::BitmapData* src = nullptr;
    if (int e = sourceArg(args[0], src))
        return Value(e);
    PixelRect r;
    if (!rectArg(act, args[1], r))
        return Value(-4);
    int dx, dy;
    pointArg(act, args[2], dx, dy, false);
    b->copyChannel(*src, r, dx, dy, colorArg(act, args[3]), colorArg(act, args[4]));
    return Value(0);
}

Value colorTransform(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 2)
        return Value(TOO_FEW);
    PixelRect r;
    if (!rectArg(act, args[0], r))
        return Value(-2);
    swf::ColorTransform cx;
    if (!colorTransformArg(act, args[1], cx))
        return Value(-3);
    b->colorTransform(r, cx);
    return Value(TOO_FEW);
}

Value merge(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 6)
        return Value(TOO_FEW);
    render::BitmapData* src = nullptr;
    if (int e = sourceArg(args[0], src))
        return Value(e);
    PixelRect r;
    if (!rectArg(act, args[1], r))
        return Value(-4);
    int dx, dy;
    pointArg(act, args[2], dx, dy, false);
    // Without an alpha multiplier the source's alpha is taken whole.
    b->merge(*src, r, dx, dy, intArg(act, args[3]), intArg(act, args[4]), intArg(act, args[5]),
             args.size() > 6 ? intArg(act, args[6]) : 256);
    return Value(TOO_FEW);
}

Value paletteMap(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 4)
        return Value(TOO_FEW);
    render::BitmapData* src = nullptr;
    if (int e = sourceArg(args[0], src))
        return Value(e);
    PixelRect r;
    if (!rectArg(act, args[1], r))
        return Value(-4);
    int dx, dy;
    pointArg(act, args[2], dx, dy, false);
    std::vector<uint32_t> tables[4];
    bool have[4] = {};
    for (int i = 0; i < 4; ++i) {
        Object* a = arg(args, size_t(3 + i)).object();
        if (!a || a->kind() != ObjectKind::Array)
            continue;
        have[i] = true;
        tables[i].resize(256);
        for (int k = 0; k < 256; ++k)
            tables[i][size_t(k)] = colorArg(act, a->get(act, std::to_string(k)));
    }
    b->paletteMap(*src, r, dx, dy, have[0] ? &tables[0] : nullptr, have[1] ? &tables[1] : nullptr,
                  have[2] ? &tables[2] : nullptr, have[3] ? &tables[3] : nullptr);
    return Value(TOO_FEW);
}

int thresholdOp(const std::string& op)
{
    static const char* const ops[] = {"<", "<=", ">", ">=", "==", "!="};
    for (int i = 0; i < 6; ++i)
        if (op == ops[i])
            return i;
    return -1;
}

Value threshold(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 5)
        return Value(TOO_FEW);
    render::BitmapData* src = nullptr;
    if (int e = sourceArg(args[0], src))
        return Value(e);
    PixelRect r;
    if (!rectArg(act, args[1], r))
        return Value(-4);
    int dx, dy;
    pointArg(act, args[2], dx, dy, false);
    const int op = thresholdOp(toString(act, args[3]));
    const uint32_t value = colorArg(act, args[4]);
    const uint32_t color = args.size() > 5 ? colorArg(act, args[5]) : 0;
    const uint32_t mask = args.size() > 6 ? colorArg(act, args[6]) : 0xFFFFFFFFu;
    const bool copySource = args.size() > 7 && toBoolean(act, args[7]);
    return Value(b->threshold(*src, r, dx, dy, op, value, color, mask, copySource));
}

Value pixelDissolve(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 5)
        return Value(TOO_FEW);
    render::BitmapData* src = nullptr;
    if (int e = sourceArg(args[0], src))
        return Value(e);
    PixelRect r;
    if (!rectArg(act, args[1], r))
        return Value(-4);
    int dx, dy;
    pointArg(act, args[2], dx, dy, false);
    const int seed = args.size() > 3 ? intArg(act, args[3]) : 0;
    const int count = args.size() > 4 ? intArg(act, args[4]) : 1;
    const uint32_t fill = args.size() > 5 ? colorArg(act, args[5]) : 0;
    return Value(b->pixelDissolve(*src, r, dx, dy, seed, count, fill));
}

Value scroll(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 2)
        return Value(TOO_FEW);
    b->scroll(intArg(act, args[0]), intArg(act, args[1]));
    return Value(0);
}

Value noise(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.empty())
        return Value(TOO_FEW);
    const uint32_t low = args.size() > 1 ? colorArg(act, args[1]) : 0;
    const uint32_t high = args.size() > 2 ? colorArg(act, args[2]) : 255;
    const uint32_t channels = args.size() > 3 ? colorArg(act, args[3]) : 7;
    const bool gray = args.size() > 4 && toBoolean(act, args[4]);
    b->noise(intArg(act, args[0]), low, high, channels, gray);
    return Value(0);
}

Value getColorBoundsRect(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 2)
        return Value(TOO_FEW);
    const bool find = args.size() > 2 ? toBoolean(act, args[2]) : true;
    return makeRect(act, b->colorBounds(colorArg(act, args[0]), colorArg(act, args[1]), find));
}

// A hit needs at least this alpha: thresholds are signed, and a fully transparent pixel never hits.
uint32_t alphaThreshold(Activation& act, const Value& v) { return uint32_t(std::clamp(intArg(act, v), 1, 256)); }

Value hitTest(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 3)
        return Value(TOO_FEW);
    int x0, y0;
    if (!pointArg(act, args[0], x0, y0, true))
        return Value(-2);
    const uint32_t firstThreshold = alphaThreshold(act, args[1]);
    const Value& second = args[2];
    if (auto* other = asBitmapData(second)) {
        if (!other->data || other->data->disposed())
            return Value(-3);
        int ox = 0, oy = 0;
        if (args.size() > 3 && !pointArg(act, args[3], ox, oy, true))
            return Value(-4);
        const uint32_t otherThreshold = args.size() > 4 ? alphaThreshold(act, args[4]) : 1;
        return Value(b->hitBitmap(x0, y0, firstThreshold, *other->data, ox, oy, otherThreshold));
    }
    Object* o = second.object();
    if (!o)
        return Value(-3);
    if (o->has(act, "width") && o->has(act, "height")) {
        PixelRect r;
        rectArg(act, second, r);
        // Against a rectangle a threshold of 0 takes in transparent pixels too.
        return Value(b->hitRect(x0, y0, uint32_t(std::clamp(intArg(act, args[1]), 0, 256)), r));
    }
    int px, py;
    if (!pointArg(act, second, px, py, true))
        return Value(-3);
    return Value(b->hitPoint(x0, y0, firstThreshold, px, py));
}

Value cloneFn(Activation& act, Object* self, std::vector<Value>&)
{
    render::BitmapData* b = live(self);
    if (!b)
        return Value(TOO_FEW);
    auto* o = act.vm.make<BitmapDataObject>();
    o->setProto(self->proto());
    o->data = b->clone();
    return Value(static_cast<Object*>(o));
}

Value dispose(Activation&, Object* self, std::vector<Value>&)
{
    render::BitmapData* b = live(self);
    if (!b)
        return Value(TOO_FEW);
    b->dispose();
    return Value();
}

Value compare(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.empty())
        return Value(TOO_FEW);
    auto* o = asBitmapData(args[0]);
    if (!o || !o->data)
        return Value(-2);
    render::BitmapData* other = o->data.get();
    if (other->disposed())
        return Value(-2);
    if (other == b)
        return Value(0);
    if (b->width() != other->width())
        return Value(-3);
    if (b->height() != other->height())
        return Value(-4);
    // Per pixel: RGB differences where colours differ, else the alpha difference; 0 when equal.
    auto result = std::make_shared<render::BitmapData>(b->width(), b->height(), true, 0);
    bool same = true;
    for (int y = 0; y < b->height(); ++y)
        for (int x = 0; x < b->width(); ++x) {
            const uint32_t p = b->getPixel32(x, y), q = other->getPixel32(x, y);
            if (p == q)
                continue;
            same = false;
            if ((p & 0xFFFFFF) != (q & 0xFFFFFF)) {
                auto d = [&](int s) { return uint32_t(uint8_t(((p >> s) & 0xFF) - ((q >> s) & 0xFF))); };
                result->setPixel32(x, y, 0xFF000000u | (d(16) << 16) | (d(8) << 8) | d(0));
            } else {
                const uint32_t da = uint8_t((p >> 24) - (q >> 24));
                result->setPixel32(x, y, (da << 24) | 0xFFFFFF);
            }
        }
    if (same)
        return Value(0);
    auto* made = act.vm.make<BitmapDataObject>();
    made->setProto(self->proto());
    made->data = result;
    return Value(static_cast<Object*>(made));
}

swf::Matrix matrixArg(Activation& act, const Value& v)
{
    swf::Matrix m;
    Object* o = v.object();
    if (!o)
        return m;
    m.a = toNumber(act, o->get(act, "a"));
    m.b = toNumber(act, o->get(act, "b"));
    m.c = toNumber(act, o->get(act, "c"));
    m.d = toNumber(act, o->get(act, "d"));
    m.tx = toNumber(act, o->get(act, "tx"));
    m.ty = toNumber(act, o->get(act, "ty"));
    for (double* f : {&m.a, &m.b, &m.c, &m.d, &m.tx, &m.ty})
        if (!std::isfinite(*f))
            *f = 0;
    return m;
}

swf::BlendMode blendModeArg(Activation& act, const Value& v)
{
    static const char* const names[] = {"normal", "normal", "layer", "multiply", "screen", "lighten", "darken",
                                        "difference", "add", "subtract", "invert", "alpha", "erase", "overlay",
                                        "hardlight"};
    if (v.isNumber()) {
        const int n = intArg(act, v);
        return n >= 1 && n <= 14 ? swf::BlendMode(n) : swf::BlendMode::Normal;
    }
    if (v.isString())
        for (int i = 1; i <= 14; ++i)
            if (v.s == names[i])
                return swf::BlendMode(i);
    return swf::BlendMode::Normal;
}

Value draw(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.empty())
        return Value(TOO_FEW);
    render::DrawOptions options;
    options.matrix = matrixArg(act, arg(args, 1));
    swf::ColorTransform cx;
    if (colorTransformArg(act, arg(args, 2), cx))
        options.color = cx;
    options.blendMode = blendModeArg(act, arg(args, 3));
    PixelRect clip;
    if (rectArg(act, arg(args, 4), clip))
        options.clip = clip;
    options.smoothing = args.size() > 5 && toBoolean(act, args[5]);
    if (auto* source = asBitmapData(args[0])) {
        if (!source->data || source->data->disposed())
            return Value(-2);
        render::drawBitmapInto(*b, source->data->bitmap(), options);
        return Value(0);
    }
    auto* stage = dynamic_cast<StageObject*>(args[0].object());
    engine::DisplayObject* d = stage ? stage->display() : nullptr;
    if (!d)
        return Value(-2);
    render::drawObjectInto(*b, *d, options);
    return Value(0);
}

Value applyFilter(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 4)
        return Value(TOO_FEW);
    render::BitmapData* src = nullptr;
    if (int e = sourceArg(args[0], src))
        return Value(e);
    PixelRect r;
    if (!rectArg(act, args[1], r))
        return Value(-4);
    int dx, dy;
    pointArg(act, args[2], dx, dy, false);
    std::optional<swf::Filter> filter;
    if (Object* o = args[3].object())
        filter = filterSettings(act, o);
    // The source rectangle, inside the source, is filtered on its own (what lies around it is
    // transparent) and the result lands at the destination point.
    const PixelRect in = intersect(r, PixelRect{0, 0, src->width(), src->height()});
    if (!filter || in.empty()) {
        b->copyPixels(*src, r, dx, dy, nullptr, 0, 0, false);
        return Value(0);
    }
    const int64_t toX = int64_t(dx) + in.x - r.x, toY = int64_t(dy) + in.y - r.y;
    if (toX <= -int64_t(in.width) || toX >= b->width() || toY <= -int64_t(in.height) || toY >= b->height())
        return Value(0); // lands outside the bitmap
    dx = int(toX);
    dy = int(toY);
    QImage img(in.width, in.height, QImage::Format_ARGB32_Premultiplied);
    const std::vector<uint32_t>& from = src->bitmap().pixels;
    for (int y = 0; y < in.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < in.width; ++x)
            row[x] = from[size_t(in.y + y) * size_t(src->width()) + size_t(in.x + x)];
    }
    render::applyFilters(img, std::span<const swf::Filter>(&*filter, 1), 1, img.rect());
    const PixelRect out = intersect(PixelRect{dx, dy, in.width, in.height}, PixelRect{0, 0, b->width(), b->height()});
    std::vector<uint32_t>& to = b->pixels();
    for (int y = out.y; y < out.y + out.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y - dy));
        for (int x = out.x; x < out.x + out.width; ++x) {
            uint32_t p = row[x - dx];
            if (!b->transparent()) // an opaque bitmap keeps the colour, shown at full alpha
                p = 0xff000000u | (render::unmultiplyArgb(p) & 0x00ffffffu);
            to[size_t(y) * size_t(b->width()) + size_t(x)] = p;
        }
    }
    b->changed();
    return Value(0);
}

Value generateFilterRect(Activation& act, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 2)
        return Value(TOO_FEW);
    PixelRect r;
    if (!rectArg(act, args[0], r))
        return Value(-2);
    return makeRect(act, r);
}

Value perlinNoise(Activation&, Object* self, std::vector<Value>& args)
{
    render::BitmapData* b = live(self);
    if (!b || args.size() < 6)
        return Value(TOO_FEW);
    return Value(0);
}

// BitmapData.loadBitmap(name): the bitmap exported under `name` by the calling movie.
Value loadBitmap(Activation& act, Object* self, std::vector<Value>& args)
{
    if (args.empty())
        return Value();
    auto* stage = dynamic_cast<StageObject*>(act.baseClip);
    engine::MovieClip* clip = stage ? stage->clip() : nullptr;
    if (!clip)
        if (auto* root = dynamic_cast<StageObject*>(act.vm.display ? act.vm.display->level(0) : nullptr))
            clip = root->clip();
    if (!clip)
        return Value();
    const engine::Character* c = clip->library().exported(toString(act, args[0]));
    if (!c || c->kind() != engine::CharacterKind::Bitmap)
        return Value();
    const render::Bitmap* decoded = render::bitmapOf(*c, clip->library());
    if (!decoded)
        return Value();
    const bool transparent = c->tagCode() == 36 || c->tagCode() == 35 || c->tagCode() == 90;
    auto data = std::make_shared<render::BitmapData>(decoded->width, decoded->height, transparent, 0);
    data->pixels() = decoded->pixels;
    data->changed();
    auto* o = act.vm.make<BitmapDataObject>();
    if (self)
        if (Object* proto = self->get(act, "prototype").object())
            o->setProto(proto);
    o->data = std::move(data);
    return Value(static_cast<Object*>(o));
}

} // namespace

Value attachBitmap(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* stage = dynamic_cast<StageObject*>(self);
    engine::MovieClip* clip = stage ? stage->clip() : nullptr;
    auto* bitmap = asBitmapData(arg(args, 0));
    if (!clip || !bitmap || !bitmap->data || args.size() < 2)
        return Value();
    const double depth = toNumber(act, args[1]);
    if (!std::isfinite(depth))
        return Value();
    const bool smoothing = args.size() > 3 && toBoolean(act, args[3]);
    auto obj = std::make_shared<engine::BitmapObject>(bitmap->data, smoothing);
    obj->depth = toEngineDepth(toInt32(depth));
    obj->placedByScript = true;
    clip->addChild(obj, stage->engine().state());
    return Value();
}

bool BitmapDataObject::getVirtual(Activation&, const std::string&, Value&) { return false; }

bool BitmapDataObject::setVirtual(Activation&, const std::string&, const Value&) { return false; }

namespace {

// width, height, transparent and rectangle are read-only accessors of the prototype; a disposed
// bitmap answers -1 to each.
template <typename F>
Value readBitmap(Object* self, F&& read)
{
    auto* b = dynamic_cast<BitmapDataObject*>(self);
    if (!b) return Value();
    if (!b->data || b->data->disposed()) return Value(-1);
    return read(*b->data);
}

Value getWidth(Activation&, Object* self, std::vector<Value>&)
{
    return readBitmap(self, [](render::BitmapData& d) { return Value(d.width()); });
}

Value getHeight(Activation&, Object* self, std::vector<Value>&)
{
    return readBitmap(self, [](render::BitmapData& d) { return Value(d.height()); });
}

Value getTransparent(Activation&, Object* self, std::vector<Value>&)
{
    return readBitmap(self, [](render::BitmapData& d) { return Value(d.transparent()); });
}

Value getRectangle(Activation& act, Object* self, std::vector<Value>&)
{
    return readBitmap(self, [&](render::BitmapData& d) { return makeRect(act, {0, 0, d.width(), d.height()}); });
}

Value ignoreWrite(Activation&, Object*, std::vector<Value>&) { return Value(); }

} // namespace

void installBitmapDataClass(Vm& vm)
{
    Object* proto = vm.newObject();
    FunctionObject* ctor = vm.newClass(nullptr, construct, proto);
    vm.defineMethods(proto, {
        {"getPixel", getPixel, 0}, {"getPixel32", getPixel32, 0}, {"setPixel", setPixel, 0},
        {"setPixel32", setPixel32, 0}, {"fillRect", fillRect, 0}, {"floodFill", floodFill, 0},
        {"copyPixels", copyPixels, 0}, {"copyChannel", copyChannel, 0}, {"colorTransform", colorTransform, 0},
        {"merge", merge, 0}, {"paletteMap", paletteMap, 0}, {"threshold", threshold, 0},
        {"pixelDissolve", pixelDissolve, 0}, {"scroll", scroll, 0}, {"noise", noise, 0},
        {"perlinNoise", perlinNoise, 0}, {"getColorBoundsRect", getColorBoundsRect, 0}, {"hitTest", hitTest, 0},
        {"clone", cloneFn, 0}, {"dispose", dispose, 0}, {"compare", compare, 0}, {"draw", draw, 0},
        {"applyFilter", applyFilter, 0}, {"generateFilterRect", generateFilterRect, 0},
    });
    defineAccessor(vm, proto, "width", getWidth, ignoreWrite);
    defineAccessor(vm, proto, "height", getHeight, ignoreWrite);
    defineAccessor(vm, proto, "transparent", getTransparent, ignoreWrite);
    defineAccessor(vm, proto, "rectangle", getRectangle, ignoreWrite);
    vm.defineMethods(ctor, {{"loadBitmap", loadBitmap, 0}});
    ctor->define("RED_CHANNEL", Value(1));
    ctor->define("GREEN_CHANNEL", Value(2));
    ctor->define("BLUE_CHANNEL", Value(4));
    ctor->define("ALPHA_CHANNEL", Value(8));

    // The package is looked up as a version 8 movie sees it: older movies have it hidden, not absent.
    Activation act(vm, 8);
    Object* flash = vm.global->get(act, "flash").object();
    if (!flash) {
        flash = vm.newObject();
        vm.global->define("flash", Value(flash), DontEnum | Version8);
    }
    Object* display = flash->get(act, "display").object();
    if (!display) {
        display = vm.newObject();
        flash->define("display", Value(display));
    }
    display->define("BitmapData", Value(static_cast<Object*>(ctor)));
}

} // namespace zv::avm1
