// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// flash.filters: the bitmap filter classes and MovieClip.filters. A filter keeps its settings in a
// native record; the prototype's getters and setters reach them and keep each within its range.
#include "avm1/geom.h"

#include "avm1/script_engine.h"
#include "display/display_object.h"
#include "swf/place_object.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zv::avm1 {

namespace {

enum class Kind : uint8_t { Number, Int, Color, Bool, Text, Array, Point };

struct Field {
    const char* name;
    Kind kind;
    double lo, hi;  ///< clamp range of numbers
    Value init;     ///< default value
};

struct FilterClass {
    const char* name;
    swf::FilterType type;
    std::vector<Field> fields;
};

const double INF = HUGE_VAL;

const std::vector<FilterClass>& filterClasses()
{
    // The gradient glow and the gradient bevel take the same members.
    static const std::vector<Field> gradientFields = {
        {"distance", Kind::Number, -INF, INF, 4.0}, {"angle", Kind::Number, -INF, INF, 45.0},
        {"colors", Kind::Array, 0, 0, Value()}, {"alphas", Kind::Array, 0, 0, Value()},
        {"ratios", Kind::Array, 0, 0, Value()}, {"blurX", Kind::Number, 0, 255, 4.0},
        {"blurY", Kind::Number, 0, 255, 4.0}, {"strength", Kind::Number, 0, 255, 1.0},
        {"quality", Kind::Int, 0, 15, 1.0}, {"type", Kind::Text, 0, 0, "inner"},
        {"knockout", Kind::Bool, 0, 0, false}};
    static const std::vector<FilterClass> classes = {
        {"BlurFilter", swf::FilterType::Blur,
         {{"blurX", Kind::Number, 0, 255, 4.0}, {"blurY", Kind::Number, 0, 255, 4.0}, {"quality", Kind::Int, 0, 15, 1.0}}},
        {"DropShadowFilter", swf::FilterType::DropShadow,
         {{"distance", Kind::Number, -INF, INF, 4.0}, {"angle", Kind::Number, -INF, INF, 45.0},
          {"color", Kind::Color, 0, 0, 0.0}, {"alpha", Kind::Number, 0, 1, 1.0},
          {"blurX", Kind::Number, 0, 255, 4.0}, {"blurY", Kind::Number, 0, 255, 4.0},
          {"strength", Kind::Number, 0, 255, 1.0}, {"quality", Kind::Int, 0, 15, 1.0},
          {"inner", Kind::Bool, 0, 0, false}, {"knockout", Kind::Bool, 0, 0, false},
          {"hideObject", Kind::Bool, 0, 0, false}}},
        {"GlowFilter", swf::FilterType::Glow,
         {{"color", Kind::Color, 0, 0, double(0xFF0000)}, {"alpha", Kind::Number, 0, 1, 1.0},
          {"blurX", Kind::Number, 0, 255, 6.0}, {"blurY", Kind::Number, 0, 255, 6.0},
          {"strength", Kind::Number, 0, 255, 2.0}, {"quality", Kind::Int, 0, 15, 1.0},
          {"inner", Kind::Bool, 0, 0, false}, {"knockout", Kind::Bool, 0, 0, false}}},
        {"BevelFilter", swf::FilterType::Bevel,
         {{"distance", Kind::Number, -INF, INF, 4.0}, {"angle", Kind::Number, -INF, INF, 45.0},
          {"highlightColor", Kind::Color, 0, 0, double(0xFFFFFF)}, {"highlightAlpha", Kind::Number, 0, 1, 1.0},
          {"shadowColor", Kind::Color, 0, 0, 0.0}, {"shadowAlpha", Kind::Number, 0, 1, 1.0},
          {"blurX", Kind::Number, 0, 255, 4.0}, {"blurY", Kind::Number, 0, 255, 4.0},
          {"strength", Kind::Number, 0, 255, 1.0}, {"quality", Kind::Int, 0, 15, 1.0},
          {"type", Kind::Text, 0, 0, "inner"}, {"knockout", Kind::Bool, 0, 0, false}}},
        {"GradientGlowFilter", swf::FilterType::GradientGlow, gradientFields},
        {"GradientBevelFilter", swf::FilterType::GradientBevel, gradientFields},
        {"ColorMatrixFilter", swf::FilterType::ColorMatrix, {{"matrix", Kind::Array, 0, 0, Value()}}},
        {"ConvolutionFilter", swf::FilterType::Convolution,
         {{"matrixX", Kind::Int, 0, 15, 0.0}, {"matrixY", Kind::Int, 0, 15, 0.0}, {"matrix", Kind::Array, 0, 0, Value()},
          {"divisor", Kind::Number, -INF, INF, 1.0}, {"bias", Kind::Number, -INF, INF, 0.0},
          {"preserveAlpha", Kind::Bool, 0, 0, true}, {"clamp", Kind::Bool, 0, 0, true},
          {"color", Kind::Color, 0, 0, 0.0}, {"alpha", Kind::Number, 0, 1, 0.0}}},
        {"DisplacementMapFilter", swf::FilterType::Blur,
         {{"mapBitmap", Kind::Text, 0, 0, Value()}, {"mapPoint", Kind::Point, 0, 0, Value()},
          {"componentX", Kind::Int, 0, INF, 0.0}, {"componentY", Kind::Int, 0, INF, 0.0},
          {"scaleX", Kind::Number, -65535, 65535, 0.0}, {"scaleY", Kind::Number, -65535, 65535, 0.0},
          {"mode", Kind::Text, 0, 0, "wrap"}, {"color", Kind::Color, 0, 0, 0.0}, {"alpha", Kind::Number, 0, 1, 0.0}}},
    };
    return classes;
}

/// The native record of a filter: its class and the current value of each field.
class FilterData : public Object {
public:
    explicit FilterData(const FilterClass* c) : Object(ObjectKind::Other), cls(c) {}
    const FilterClass* cls;
    std::vector<Value> values;
};

const char* const SLOT = "__filter";

FilterData* dataOf(Object* o)
{
    if (!o) return nullptr;
    Property* p = o->props().find(SLOT, true);
    return p ? dynamic_cast<FilterData*>(p->value.object()) : nullptr;
}

Value copyArray(Activation& act, const Value& v, bool numbers)
{
    ArrayObject* out = act.vm.newArray();
    Object* in = v.object();
    if (!in) return Value(static_cast<Object*>(out));
    double n = toNumber(act, in->get(act, "length"));
    std::vector<Value> items;
    for (int i = 0; i < n && i < 4096; ++i) {
        Value e = in->get(act, std::to_string(i));
        items.push_back(numbers ? Value(toNumber(act, e)) : e);
    }
    return Value(static_cast<Object*>(act.vm.newArray(items)));
}

// Whole pixels: NaN and numbers out of range become the lowest int.
double wholePixels(double d)
{
    return d > -2147483649.0 && d < 2147483648.0 ? std::trunc(d) : -2147483648.0;
}

// A point from any value's x and y in whole pixels; without both it is (0, 0). Both are read
// even when reading the first throws: that throw is kept in `failure` and its number is NaN.
Value pointOf(Activation& act, const Value& v, std::optional<ScriptThrow>& failure)
{
    Object* o = v.object();
    if (!o) return newPoint(act, Value(0.0), Value(0.0));
    const Value xv = o->get(act, "x"), yv = o->get(act, "y");
    auto number = [&](const Value& c) {
        try {
            return toNumber(act, c);
        } catch (ScriptThrow& t) {
            if (!failure) failure = t;
            return std::nan("");
        }
    };
    const double x = number(xv), y = number(yv);
    if (xv.isUndefined() || yv.isUndefined()) return newPoint(act, Value(0.0), Value(0.0));
    return newPoint(act, Value(wholePixels(x)), Value(wholePixels(y)));
}

Value coerce(Activation& act, const Field& f, const Value& v)
{
    switch (f.kind) {
    case Kind::Number: {
        double d = toNumber(act, v);
        if (std::isnan(d)) d = 0;
        return Value(std::clamp(d, f.lo, f.hi));
    }
    case Kind::Int: {
        double d = toNumber(act, v);
        d = std::isnan(d) ? 0 : std::trunc(d);
        return Value(std::clamp(d, f.lo, f.hi));
    }
    case Kind::Color: return Value(double(toUint32(toNumber(act, v)) & 0xFFFFFF));
    case Kind::Bool: return Value(toBoolean(act, v));
    case Kind::Text: {
        if (std::string(f.name) == "mapBitmap") return v;
        std::string s = toString(act, v);
        if (std::string(f.name) == "type") {
            for (const char* t : {"inner", "outer", "full"})
                if (s == t) return Value(s);
            return Value("full");
        }
        if (std::string(f.name) == "mode") {
            for (const char* m : {"wrap", "clamp", "ignore", "color"})
                if (s == m) return Value(s);
            return Value("wrap");
        }
        return Value(s);
    }
    case Kind::Array: return copyArray(act, v, std::string(f.name) != "colors" || true);
    case Kind::Point: {
        std::optional<ScriptThrow> failure;
        Value point = pointOf(act, v, failure);
        if (failure) throw *failure;
        return point;
    }
    }
    return v;
}

Value defaultOf(Activation& act, const FilterClass& c, const Field& f)
{
    std::string n = f.name;
    if (n == "matrix" && c.type == swf::FilterType::ColorMatrix) {
        std::vector<Value> id(20, Value(0.0));
        for (int i : {0, 6, 12, 18}) id[i] = Value(1.0);
        return Value(static_cast<Object*>(act.vm.newArray(id)));
    }
    if (f.kind == Kind::Array) return Value(static_cast<Object*>(act.vm.newArray()));
    if (f.kind == Kind::Point) return newPoint(act, Value(0.0), Value(0.0));
    return f.init;
}

/// Fills a filter object from constructor arguments; a second construction changes nothing.
void initFilter(Activation& act, Object* self, const FilterClass& c, std::vector<Value>& args)
{
    if (!self) return;
    bool fresh = !dataOf(self);
    FilterData* d = dataOf(self);
    if (fresh) {
        d = act.vm.make<FilterData>(&c);
        d->clearProto();
        self->define(SLOT, Value(static_cast<Object*>(d)), DontEnum | DontDelete);
        d->values.resize(c.fields.size());
    }
    for (size_t i = 0; i < c.fields.size(); ++i) {
        Value v = i < args.size() && !args[i].isUndefined() ? coerce(act, c.fields[i], args[i])
                                                              : (fresh ? defaultOf(act, c, c.fields[i]) : Value());
        if (fresh) d->values[i] = v;
    }
}

template <size_t C> Value filterCtor(Activation& act, Object* self, std::vector<Value>& args)
{
    initFilter(act, self, filterClasses()[C], args);
    return Value();
}

const NativeFn CTORS[] = {filterCtor<0>, filterCtor<1>, filterCtor<2>, filterCtor<3>, filterCtor<4>,
                          filterCtor<5>, filterCtor<6>, filterCtor<7>, filterCtor<8>};

template <size_t C, size_t F> Value fieldGet(Activation& act, Object* self, std::vector<Value>&)
{
    FilterData* d = dataOf(self);
    if (!d || d->cls != &filterClasses()[C] || F >= d->values.size()) return Value();
    const Field& f = filterClasses()[C].fields[F];
    // Arrays and points come out as copies, so changing them does not change the filter.
    if (f.kind == Kind::Array) return copyArray(act, d->values[F], false);
    if (f.kind == Kind::Point) return coerce(act, f, d->values[F]);
    return d->values[F];
}

template <size_t C, size_t F> Value fieldSet(Activation& act, Object* self, std::vector<Value>& args)
{
    FilterData* d = dataOf(self);
    if (!d || d->cls != &filterClasses()[C] || F >= d->values.size()) return Value();
    const Field& f = filterClasses()[C].fields[F];
    if (f.kind == Kind::Point) {
        // The point is stored even when reading it throws.
        std::optional<ScriptThrow> failure;
        d->values[F] = pointOf(act, arg(args, 0), failure);
        if (failure) throw *failure;
        return Value();
    }
    d->values[F] = coerce(act, f, arg(args, 0));
    return Value();
}

template <size_t C, size_t... F> void defineFields(Vm& vm, Object* proto, std::index_sequence<F...>)
{
    const auto& c = filterClasses()[C];
    ((F < c.fields.size() ? defineAccessor(vm, proto, c.fields[F].name, fieldGet<C, F>, fieldSet<C, F>, 0)
                          : void()),
     ...);
}

Value filterClone(Activation& act, Object* self, std::vector<Value>&)
{
    FilterData* d = dataOf(self);
    if (!d) return Value();
    std::vector<Value> args = d->values;
    return constructFlash(act, "filters", d->cls->name, args);
}

// Display list filters and script objects.
const FilterClass* classFor(swf::FilterType t)
{
    for (const auto& c : filterClasses())
        if (c.type == t && std::string(c.name) != "DisplacementMapFilter") return &c;
    return nullptr;
}

double alphaOf(const swf::Rgba& c) { return c.a / 255.0; }
double colorOf(const swf::Rgba& c) { return double(c.rgb()); }

Value filterToObject(Activation& act, const swf::Filter& f)
{
    const FilterClass* c = classFor(f.type);
    if (!c) return Value();
    std::vector<Value> args;
    const double deg = f.angle * 180.0 / M_PI;
    auto color = [&](size_t i) { return i < f.colors.size() ? f.colors[i] : swf::Rgba{}; };
    auto list = [&](auto pick) {
        std::vector<Value> out;
        for (size_t i = 0; i < f.colors.size(); ++i) out.push_back(pick(i));
        return Value(static_cast<Object*>(act.vm.newArray(out)));
    };
    const std::string typeName = f.onTop ? "full" : (f.inner ? "inner" : "outer");
    switch (f.type) {
    case swf::FilterType::Blur: args = {f.blurX, f.blurY, double(f.passes)}; break;
    case swf::FilterType::DropShadow:
        args = {f.distance, deg, colorOf(color(0)), alphaOf(color(0)), f.blurX, f.blurY, f.strength,
                double(f.passes), f.inner, f.knockout, !f.compositeSource};
        break;
    case swf::FilterType::Glow:
        args = {colorOf(color(0)), alphaOf(color(0)), f.blurX, f.blurY, f.strength, double(f.passes), f.inner,
                f.knockout};
        break;
    case swf::FilterType::Bevel:
        // The first colour of the record is the highlight, the second the shadow.
        args = {f.distance, deg, colorOf(color(0)), alphaOf(color(0)), colorOf(color(1)), alphaOf(color(1)),
                f.blurX, f.blurY, f.strength, double(f.passes), Value(typeName), f.knockout};
        break;
    case swf::FilterType::GradientGlow:
    case swf::FilterType::GradientBevel:
        args = {f.distance, deg,
                list([&](size_t i) { return Value(colorOf(f.colors[i])); }),
                list([&](size_t i) { return Value(alphaOf(f.colors[i])); }),
                list([&](size_t i) { return Value(double(i < f.ratios.size() ? f.ratios[i] : 0)); }),
                f.blurX, f.blurY, f.strength, double(f.passes), Value(typeName), f.knockout};
        break;
    case swf::FilterType::ColorMatrix: {
        std::vector<Value> m;
        for (float v : f.matrix) m.push_back(Value(double(v)));
        args = {Value(static_cast<Object*>(act.vm.newArray(m)))};
        break;
    }
    case swf::FilterType::Convolution: {
        std::vector<Value> m;
        for (float v : f.matrix) m.push_back(Value(double(v)));
        args = {double(f.matrixX), double(f.matrixY), Value(static_cast<Object*>(act.vm.newArray(m))),
                double(f.divisor), double(f.bias), f.preserveAlpha, f.clamp, colorOf(f.defaultColor),
                alphaOf(f.defaultColor)};
        break;
    }
    }
    return constructFlash(act, "filters", c->name, args);
}

std::optional<swf::Filter> objectToFilter(Activation& act, Object* o)
{
    FilterData* d = dataOf(o);
    if (!d || std::string(d->cls->name) == "DisplacementMapFilter") return std::nullopt;
    swf::Filter f;
    f.type = d->cls->type;
    auto num = [&](const char* name, double fallback) {
        for (size_t i = 0; i < d->cls->fields.size(); ++i)
            if (std::string(d->cls->fields[i].name) == name) return toNumber(act, d->values[i]);
        return fallback;
    };
    auto val = [&](const char* name) {
        for (size_t i = 0; i < d->cls->fields.size(); ++i)
            if (std::string(d->cls->fields[i].name) == name) return d->values[i];
        return Value();
    };
    auto rgba = [&](double color, double alpha) {
        uint32_t c = uint32_t(color);
        return swf::Rgba{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255))};
    };
    f.blurX = num("blurX", 0);
    f.blurY = num("blurY", 0);
    f.passes = int(num("quality", 1));
    f.distance = num("distance", 0);
    f.angle = num("angle", 0) * M_PI / 180.0;
    f.strength = num("strength", 1);
    f.inner = toBoolean(act, val("inner"));
    f.knockout = toBoolean(act, val("knockout"));
    f.compositeSource = !toBoolean(act, val("hideObject"));
    std::string type = toString(act, val("type"));
    if (f.type == swf::FilterType::Bevel || f.type == swf::FilterType::GradientBevel ||
        f.type == swf::FilterType::GradientGlow) {
        f.inner = type == "inner";
        f.onTop = type == "full";
    }
    switch (f.type) {
    case swf::FilterType::DropShadow:
    case swf::FilterType::Glow: f.colors = {rgba(num("color", 0), num("alpha", 1))}; break;
    case swf::FilterType::Bevel:
        f.colors = {rgba(num("highlightColor", 0), num("highlightAlpha", 1)), rgba(num("shadowColor", 0), num("shadowAlpha", 1))};
        break;
    case swf::FilterType::GradientGlow:
    case swf::FilterType::GradientBevel: {
        Object* colors = val("colors").object();
        Object* alphas = val("alphas").object();
        Object* ratios = val("ratios").object();
        double n = colors ? toNumber(act, colors->get(act, "length")) : 0;
        for (int i = 0; i < n && i < 16; ++i) {
            std::string k = std::to_string(i);
            f.colors.push_back(rgba(toNumber(act, colors->get(act, k)), alphas ? toNumber(act, alphas->get(act, k)) : 1));
            f.ratios.push_back(uint8_t(std::clamp(ratios ? toNumber(act, ratios->get(act, k)) : 0.0, 0.0, 255.0)));
        }
        break;
    }
    case swf::FilterType::ColorMatrix:
    case swf::FilterType::Convolution: {
        Object* m = val("matrix").object();
        double n = m ? toNumber(act, m->get(act, "length")) : 0;
        for (int i = 0; i < n && i < 400; ++i) f.matrix.push_back(float(toNumber(act, m->get(act, std::to_string(i)))));
        f.matrixX = int(num("matrixX", 0));
        f.matrixY = int(num("matrixY", 0));
        f.divisor = float(num("divisor", 1));
        f.bias = float(num("bias", 0));
        f.preserveAlpha = toBoolean(act, val("preserveAlpha"));
        f.clamp = toBoolean(act, val("clamp"));
        f.defaultColor = rgba(num("color", 0), num("alpha", 0));
        break;
    }
    default: break;
    }
    return f;
}

engine::DisplayObject* displayOf(Object* o)
{
    auto* s = dynamic_cast<StageObject*>(o);
    return s ? s->display() : nullptr;
}

/// What a script last set as a clip's filters: clones of its objects, and the display list it gave.
class ScriptFilters : public Object {
public:
    ScriptFilters() : Object(ObjectKind::Other) {}
    std::vector<Value> objects;
    std::vector<swf::FilterType> types;
};

const char* const CLIP_SLOT = "__scriptFilters";

Value clipGetFilters(Activation& act, Object* self, std::vector<Value>&)
{
    engine::DisplayObject* d = displayOf(self);
    if (!d) return Value();
    std::vector<Value> out;
    // Filters the display list cannot hold (displacement maps) survive while nothing else changed them.
    if (Property* p = self->props().find(CLIP_SLOT, true)) {
        auto* sf = dynamic_cast<ScriptFilters*>(p->value.object());
        bool same = sf && sf->types.size() == d->filters.size();
        for (size_t i = 0; same && i < sf->types.size(); ++i) same = sf->types[i] == d->filters[i].type;
        if (same) {
            for (const Value& v : sf->objects) out.push_back(act.vm.callMethod(act, v.object(), "clone", {}));
            return Value(static_cast<Object*>(act.vm.newArray(out)));
        }
    }
    for (const auto& f : d->filters) {
        Value v = filterToObject(act, f);
        if (!v.isUndefined()) out.push_back(v);
    }
    return Value(static_cast<Object*>(act.vm.newArray(out)));
}

Value clipSetFilters(Activation& act, Object* self, std::vector<Value>& args)
{
    engine::DisplayObject* d = displayOf(self);
    if (!d) return Value();
    std::vector<swf::Filter> filters;
    auto* sf = act.vm.make<ScriptFilters>();
    sf->clearProto();
    if (Object* list = arg(args, 0).object()) {
        double n = toNumber(act, list->get(act, "length"));
        for (int i = 0; i < n && i < 256; ++i) {
            Object* o = list->get(act, std::to_string(i)).object();
            if (!dataOf(o)) continue;
            sf->objects.push_back(act.vm.callMethod(act, o, "clone", {}));
            if (auto f = objectToFilter(act, o)) {
                filters.push_back(*f);
                sf->types.push_back(f->type);
            }
        }
    }
    d->filters = std::move(filters);
    self->define(CLIP_SLOT, Value(static_cast<Object*>(sf)), DontEnum);
    return Value();
}

} // namespace

std::optional<swf::Filter> filterSettings(Activation& act, Object* o)
{
    return objectToFilter(act, o);
}

void installFilterClasses(Vm& vm, Object* package)
{
    Object* baseProto = vm.newObject();
    FunctionObject* base = vm.newClass(nullptr, nullptr, baseProto);
    vm.defineMethods(baseProto, {{"clone", filterClone, 0}});
    package->define("BitmapFilter", Value(static_cast<Object*>(base)));
    const auto& classes = filterClasses();
    for (size_t i = 0; i < classes.size(); ++i) {
        Object* proto = vm.newObject(baseProto);
        FunctionObject* ctor = vm.newClass(CTORS[i], nullptr, proto);
        switch (i) {
        case 0: defineFields<0>(vm, proto, std::make_index_sequence<16>{}); break;
        case 1: defineFields<1>(vm, proto, std::make_index_sequence<16>{}); break;
        case 2: defineFields<2>(vm, proto, std::make_index_sequence<16>{}); break;
        case 3: defineFields<3>(vm, proto, std::make_index_sequence<16>{}); break;
        case 4: defineFields<4>(vm, proto, std::make_index_sequence<16>{}); break;
        case 5: defineFields<5>(vm, proto, std::make_index_sequence<16>{}); break;
        case 6: defineFields<6>(vm, proto, std::make_index_sequence<16>{}); break;
        case 7: defineFields<7>(vm, proto, std::make_index_sequence<16>{}); break;
        case 8: defineFields<8>(vm, proto, std::make_index_sequence<16>{}); break;
        default: break;
        }
        package->define(classes[i].name, Value(static_cast<Object*>(ctor)));
    }
    if (vm.movieClipProto)
        defineAccessor(vm, vm.movieClipProto, "filters", clipGetFilters, clipSetFilters, DontEnum | DontDelete | Version8);
}

} // namespace zv::avm1
