// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// MovieClip drawing methods: beginFill, lineStyle, moveTo, lineTo ... onto the clip's Drawing.
#include "avm1/drawing_methods.h"

#include "avm1/bitmap_data.h"
#include "avm1/geom.h"
#include "avm1/script_engine.h"
#include "avm1/vm.h"

#include "display/drawing.h"
#include "display/movie_clip.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <optional>

namespace zv::avm1 {

using engine::Drawing;
using engine::MovieClip;

namespace {

MovieClip* clipOf(Object* self)
{
    auto* s = dynamic_cast<StageObject*>(self);
    return s ? s->clip() : nullptr;
}

Drawing* drawingOf(Object* self)
{
    MovieClip* c = clipOf(self);
    if (!c)
        return nullptr;
    if (!c->drawing)
        c->drawing = std::make_shared<Drawing>();
    return c->drawing.get();
}

// A coordinate in pixels to whole twips; false when it is not a finite number.
bool twips(Activation& act, const Value& v, int32_t& out)
{
    const double d = toNumber(act, v);
    if (!std::isfinite(d))
        return false;
    out = int32_t(std::clamp(std::round(d * 20.0), -2147483647.0, 2147483647.0));
    return true;
}

// A percentage 0..100 (clamped) as an alpha byte; `fallback` when undefined.
uint8_t alphaByte(Activation& act, const Value& v, double fallback = 100)
{
    double a = v.isUndefined() ? fallback : toNumber(act, v);
    if (std::isnan(a))
        a = 0;
    return uint8_t(std::clamp(a, 0.0, 100.0) * 255.0 / 100.0);
}

swf::Rgba colour(Activation& act, const Value& rgb, uint8_t alpha)
{
    const uint32_t c = toUint32(toNumber(act, rgb));
    return swf::Rgba{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), alpha};
}

double member(Activation& act, Object* o, const char* name) { return toNumber(act, o->get(act, name)); }

// The gradient matrix of an ActionScript matrix object, mapping the gradient square
// (-16384..16384 twips) into the clip's twips. Three forms: {matrixType: "box", x, y, w, h, r},
// a flash.geom.Matrix-like {a, b, c, d, tx, ty}, or the 3x3 {a, b, d, e, g, h} that maps the
// unit square (-1..1) into pixels.
std::optional<swf::Matrix> gradientMatrix(Activation& act, const Value& v)
{
    Object* o = v.object();
    if (!o)
        return std::nullopt;
    swf::Matrix m;
    const Value type = o->get(act, "matrixType");
    if (!type.isUndefined()) {
        if (toString(act, type) != "box")
            return std::nullopt;
        const double x = member(act, o, "x"), y = member(act, o, "y");
        const double w = member(act, o, "w"), h = member(act, o, "h"), r = member(act, o, "r");
        m.a = std::cos(r) * w / 1638.4;
        m.b = std::sin(r) * h / 1638.4;
        m.c = -std::sin(r) * w / 1638.4;
        m.d = std::cos(r) * h / 1638.4;
        m.tx = (x + w / 2) * 20;
        m.ty = (y + h / 2) * 20;
    } else if (!o->get(act, "tx").isUndefined()) {
        m.a = member(act, o, "a");
        m.b = member(act, o, "b");
        m.c = member(act, o, "c");
        m.d = member(act, o, "d");
        m.tx = member(act, o, "tx") * 20;
        m.ty = member(act, o, "ty") * 20;
    } else {
        const double k = 20.0 / 16384.0;
        m.a = member(act, o, "a") * k;
        m.b = member(act, o, "b") * k;
        m.c = member(act, o, "d") * k;
        m.d = member(act, o, "e") * k;
        m.tx = member(act, o, "g") * 20;
        m.ty = member(act, o, "h") * 20;
    }
    for (double d : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(d))
            return std::nullopt;
    // Flash keeps the scale and rotation as the 16.16 fixed-point numbers of a MATRIX
    // (truncated), which shows where a gradient repeats far from its square.
    for (double* d : {&m.a, &m.b, &m.c, &m.d})
        *d = std::trunc(std::clamp(*d, -32768.0, 32767.0) * 65536.0) / 65536.0;
    return m;
}

// The fill of beginGradientFill / lineGradientStyle arguments, or nothing when they are unusable.
std::optional<swf::FillStyle> gradientFill(Activation& act, std::vector<Value>& args)
{
    swf::FillStyle f;
    const std::string type = toString(act, arg(args, 0));
    if (type == "linear")
        f.type = swf::FillType::LinearGradient;
    else if (type == "radial")
        f.type = swf::FillType::RadialGradient;
    else
        return std::nullopt;
    Object* colors = arg(args, 1).object();
    Object* alphas = arg(args, 2).object();
    Object* ratios = arg(args, 3).object();
    if (!colors || !alphas || !ratios)
        return std::nullopt;
    auto length = [&](Object* o) {
        const double n = toNumber(act, o->get(act, "length"));
        return std::isfinite(n) && n > 0 ? size_t(std::min(n, 1e6)) : size_t(0);
    };
    // The three arrays must be as long as each other.
    const size_t n = length(colors);
    if (n == 0 || length(alphas) != n || length(ratios) != n)
        return std::nullopt;
    int last = 0;
    for (size_t i = 0; i < std::min<size_t>(n, 15); ++i) {
        const std::string key = std::to_string(i);
        swf::GradientStop s;
        s.color = colour(act, colors->get(act, key), alphaByte(act, alphas->get(act, key)));
        const int r = toInt32(toNumber(act, ratios->get(act, key)));
        if (r < 0 || r > 255)
            return std::nullopt;
        // Stops never go backwards.
        last = std::max(last, r);
        s.ratio = uint8_t(last);
        f.gradient.stops.push_back(s);
    }
    auto m = gradientMatrix(act, arg(args, 4));
    if (!m)
        return std::nullopt;
    f.gradient.matrix = *m;
    const std::string spread = toString(act, arg(args, 5));
    if (spread == "reflect")
        f.gradient.spread = swf::SpreadMode::Reflect;
    else if (spread == "repeat")
        f.gradient.spread = swf::SpreadMode::Repeat;
    if (toString(act, arg(args, 6)) == "linearRGB")
        f.gradient.interpolation = swf::InterpolationMode::LinearRgb;
    if (f.type == swf::FillType::RadialGradient && args.size() > 7) {
        const double focal = toNumber(act, args[7]);
        if (std::isfinite(focal) && focal != 0) {
            f.type = swf::FillType::FocalGradient;
            // Kept as the 8.8 fixed-point number a FOCALGRADIENT holds (truncated).
            f.gradient.focalPoint = std::trunc(std::clamp(focal, -1.0, 1.0) * 256) / 256;
        }
    }
    return f;
}

Value beginFill(Activation& act, Object* self, std::vector<Value>& args)
{
    Drawing* d = drawingOf(self);
    if (!d)
        return Value();
    if (arg(args, 0).isUndefined()) {
        d->endFill();
        return Value();
    }
    swf::FillStyle f;
    f.color = colour(act, args[0], alphaByte(act, arg(args, 1)));
    d->beginFill(f);
    return Value();
}

Value beginGradientFill(Activation& act, Object* self, std::vector<Value>& args)
{
    Drawing* d = drawingOf(self);
    if (!d)
        return Value();
    // Without a type the fill ends; with too many arguments the call is ignored.
    if (arg(args, 0).isUndefined()) {
        d->endFill();
        return Value();
    }
    if (args.size() > 8)
        return Value();
    if (auto f = gradientFill(act, args))
        d->beginFill(*f);
    return Value();
}

// beginBitmapFill(bitmap, matrix, repeat = true, smoothing = false): the matrix maps the
// bitmap's pixels into the clip (pixels). The fill shows the BitmapData as it is when drawn, so
// later changes to it show too; anything but a BitmapData ends the fill.
Value beginBitmapFill(Activation& act, Object* self, std::vector<Value>& args)
{
    Drawing* d = drawingOf(self);
    if (!d)
        return Value();
    auto* bitmap = dynamic_cast<BitmapDataObject*>(arg(args, 0).object());
    if (!bitmap || !bitmap->data || bitmap->data->disposed()) {
        d->endFill();
        return Value();
    }
    swf::FillStyle f;
    f.bitmapId = 0xFFFF;
    f.bitmapData = bitmap->data;
    f.bitmapMatrix = swf::Matrix::scale(20, 20);
    if (Object* m = arg(args, 1).object()) {
        swf::Matrix mx{member(act, m, "a"), member(act, m, "b"), member(act, m, "c"), member(act, m, "d"),
                       member(act, m, "tx") * 20, member(act, m, "ty") * 20};
        mx.a *= 20;
        mx.b *= 20;
        mx.c *= 20;
        mx.d *= 20;
        bool finite = true;
        for (double v : {mx.a, mx.b, mx.c, mx.d, mx.tx, mx.ty})
            finite = finite && std::isfinite(v);
        if (finite)
            f.bitmapMatrix = mx;
    }
    const bool repeat = args.size() < 3 || toBoolean(act, args[2]);
    const bool smooth = args.size() >= 4 && toBoolean(act, args[3]);
    f.type = repeat ? (smooth ? swf::FillType::RepeatingBitmap : swf::FillType::NonSmoothedRepeatingBitmap)
                    : (smooth ? swf::FillType::ClippedBitmap : swf::FillType::NonSmoothedClippedBitmap);
    d->beginFill(f);
    return Value();
}

Value endFill(Activation&, Object* self, std::vector<Value>&)
{
    if (Drawing* d = drawingOf(self))
        d->endFill();
    return Value();
}

Value lineStyle(Activation& act, Object* self, std::vector<Value>& args)
{
    Drawing* d = drawingOf(self);
    if (!d)
        return Value();
    if (arg(args, 0).isUndefined()) {
        d->lineStyle(std::nullopt);
        return Value();
    }
    swf::LineStyle l;
    double w = toNumber(act, args[0]);
    if (std::isnan(w))
        w = 0;
    l.width = uint16_t(std::lround(std::clamp(w, 0.0, 255.0) * 20));
    l.color = colour(act, arg(args, 1), alphaByte(act, arg(args, 2)));
    l.pixelHinting = toBoolean(act, arg(args, 3));
    if (args.size() > 4) {
        const std::string scale = toString(act, args[4]);
        l.noHScale = scale == "none" || scale == "horizontal";
        l.noVScale = scale == "none" || scale == "vertical";
    }
    if (args.size() > 5) {
        const std::string caps = toString(act, args[5]);
        l.startCap = l.endCap = caps == "none" ? swf::CapStyle::None
                                : caps == "square" ? swf::CapStyle::Square
                                                   : swf::CapStyle::Round;
    }
    if (args.size() > 6) {
        const std::string joints = toString(act, args[6]);
        l.join = joints == "miter" ? swf::JoinStyle::Miter
                 : joints == "bevel" ? swf::JoinStyle::Bevel
                                     : swf::JoinStyle::Round;
    }
    if (args.size() > 7) {
        const double m = toNumber(act, args[7]);
        l.miterLimit = std::isnan(m) ? 3.0 : std::clamp(m, 1.0, 255.0);
    }
    d->lineStyle(l);
    return Value();
}

Value lineGradientStyle(Activation& act, Object* self, std::vector<Value>& args)
{
    Drawing* d = drawingOf(self);
    if (!d)
        return Value();
    // Like beginGradientFill, a call with more arguments than it takes changes nothing.
    if (args.size() > 8)
        return Value();
    if (auto f = gradientFill(act, args))
        d->lineFill(*f);
    return Value();
}

Value moveTo(Activation& act, Object* self, std::vector<Value>& args)
{
    Drawing* d = drawingOf(self);
    int32_t x, y;
    if (d && args.size() >= 2 && twips(act, args[0], x) && twips(act, args[1], y))
        d->moveTo(x, y);
    return Value();
}

Value lineTo(Activation& act, Object* self, std::vector<Value>& args)
{
    Drawing* d = drawingOf(self);
    int32_t x, y;
    if (d && args.size() >= 2 && twips(act, args[0], x) && twips(act, args[1], y))
        d->lineTo(x, y);
    return Value();
}

Value curveTo(Activation& act, Object* self, std::vector<Value>& args)
{
    Drawing* d = drawingOf(self);
    int32_t cx, cy, x, y;
    if (d && args.size() >= 4 && twips(act, args[0], cx) && twips(act, args[1], cy) && twips(act, args[2], x) &&
        twips(act, args[3], y))
        d->curveTo(cx, cy, x, y);
    return Value();
}

Value clear(Activation&, Object* self, std::vector<Value>&)
{
    if (MovieClip* c = clipOf(self))
        c->drawing.reset();
    return Value();
}

// opaqueBackground: the colour (0xRRGGBB) filling the clip's bounds behind it, or undefined.
Value getOpaqueBackground(Activation&, Object* self, std::vector<Value>&)
{
    auto* s = dynamic_cast<StageObject*>(self);
    engine::DisplayObject* d = s ? s->display() : nullptr;
    if (!d || !d->opaqueBackground)
        return Value();
    const swf::Rgba c = *d->opaqueBackground;
    return Value(double((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b));
}

Value setOpaqueBackground(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* s = dynamic_cast<StageObject*>(self);
    engine::DisplayObject* d = s ? s->display() : nullptr;
    if (!d)
        return Value();
    if (arg(args, 0).isNullish())
        d->opaqueBackground.reset();
    else
        d->opaqueBackground = colour(act, args[0], 255);
    return Value();
}

// scrollRect: a Rectangle (pixels) of the object's own space it shows, or undefined.
Value getScrollRect(Activation& act, Object* self, std::vector<Value>&)
{
    auto* s = dynamic_cast<StageObject*>(self);
    engine::DisplayObject* d = s ? s->display() : nullptr;
    if (!d || !d->scrollRect)
        return Value();
    const swf::Rect& r = *d->scrollRect;
    return newRectangle(act, Value(r.xMin / 20.0), Value(r.yMin / 20.0), Value(r.width() / 20.0),
                        Value(r.height() / 20.0));
}

Value setScrollRect(Activation& act, Object* self, std::vector<Value>& args)
{
    auto* s = dynamic_cast<StageObject*>(self);
    engine::DisplayObject* d = s ? s->display() : nullptr;
    if (!d)
        return Value();
    Object* o = arg(args, 0).object();
    if (!o) {
        d->scrollRect.reset();
        return Value();
    }
    auto twipsOf = [&](const char* name) {
        const double v = toNumber(act, o->get(act, name)) * 20.0;
        return std::isfinite(v) ? int32_t(std::clamp(std::round(v), -1e9, 1e9)) : 0;
    };
    const int32_t x = twipsOf("x"), y = twipsOf("y");
    const int32_t w = std::max(0, twipsOf("width")), h = std::max(0, twipsOf("height"));
    d->scrollRect = swf::Rect{x, int32_t(std::min<int64_t>(int64_t(x) + w, INT32_MAX)), y,
                              int32_t(std::min<int64_t>(int64_t(y) + h, INT32_MAX))};
    return Value();
}

} // namespace

void installDrawingMethods(Vm& vm)
{
    defineAccessor(vm, vm.movieClipProto, "scrollRect", getScrollRect, setScrollRect,
                   DontEnum | DontDelete | Version8);
    defineAccessor(vm, vm.movieClipProto, "opaqueBackground", getOpaqueBackground, setOpaqueBackground,
                   DontEnum | DontDelete | Version8);
    vm.defineMethods(vm.movieClipProto, {
        {"beginFill", beginFill, Version6}, {"beginGradientFill", beginGradientFill, Version6},
        {"lineStyle", lineStyle, Version6}, {"lineGradientStyle", lineGradientStyle, Version8},
        {"moveTo", moveTo, Version6}, {"lineTo", lineTo, Version6}, {"curveTo", curveTo, Version6},
        {"endFill", endFill, Version6}, {"clear", clear, Version6},
        {"beginBitmapFill", beginBitmapFill, Version8},
    });
}

} // namespace zv::avm1
