// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Script objects of display objects: path names, children by name and the _x ... _ymouse properties.
#include "avm1/script_engine.h"

#include "display/bitmap_object.h"
#include "display/button_object.h"
#include "display/drawing.h"
#include "display/edit_text_object.h"
#include "display/player_state.h"
#include "display/video_object.h"
#include "render/bitmap_data.h"
#include "render/renderer.h"
#include "swf/reader.h"

#include <cmath>
#include <cstdlib>

namespace zv::avm1 {

using engine::DisplayKind;
using engine::DisplayObject;
using engine::MovieClip;

namespace {

// The position of each name in this table is the property number that getProperty and setProperty
// switch on. The names are lower case because displayPropertyIndex compares a lowered name against
// them.
const char* const PROPERTY_NAMES[] = {
    "_x", "_y", "_xscale", "_yscale", "_currentframe", "_totalframes", "_alpha", "_visible", "_width", "_height",
    "_rotation", "_target", "_framesloaded", "_name", "_droptarget", "_url", "_highquality", "_focusrect",
    "_soundbuftime", "_quality", "_xmouse", "_ymouse",
};

double rad2deg(double r) { return r * 180.0 / M_PI; }

// The scales and rotation scripts see: the ones a script set, else read from the matrix
// (both scales positive, the rotation that of the x axis).
// Sines and cosines of right angles land exactly on 0 in the player's matrix, not a
// rounding error away from it.
void snapMatrix(swf::Matrix& m)
{
    // Only the four linear entries are snapped, and the translation is left alone. For example, a
    // turn of 90 degrees leaves cos near 6e-17 in a, which becomes exactly 0 here.
    for (double* f : {&m.a, &m.b, &m.c, &m.d})
        if (std::abs(*f) < 1e-9) *f = 0;
}

// A scale a script has set is returned as stored, with a negative sign kept. Otherwise each scale
// is the length of one axis column, which makes it never negative. The rotation comes from atan2,
// so it lies in (-180, 180]. For example, a=0 and b=2 give xScale 2 and rotation 90.
DisplayObject::ScaleRotation scaleRotation(const DisplayObject& d)
{
    if (d.scriptScale) return *d.scriptScale;
    const swf::Matrix& m = d.matrix;
    return {std::hypot(m.a, m.b), std::hypot(m.c, m.d), rad2deg(std::atan2(m.b, m.a))};
}

// Rounds to twips the way positions are stored.
double twips(double pixels) { return std::round(pixels * 20.0); }

bool boundsInParent(ScriptEngine& e, DisplayObject& d, double& x0, double& y0, double& x1, double& y1)
{
    // Maps the object's local box through its own matrix, giving the box in the parent's twip
    // space. It is false when the object has no bounds at all.
    return e.transformedBounds(d, d.matrix, x0, y0, x1, y1);
}

} // namespace

int displayPropertyIndex(const std::string& name)
{
    // Matching ignores case, so "_X" and "_x" both give 0. Any name not beginning with an
    // underscore is rejected at once.
    if (name.empty() || name[0] != '_') return -1;
    std::string lower = asciiLower(name);
    // The limit 22 is the number of entries in PROPERTY_NAMES, and the two must stay in step.
    for (int i = 0; i < 22; ++i)
        if (lower == PROPERTY_NAMES[i]) return i;
    return -1;
}

DisplayObject* StageObject::display() const
{
    // The display object is held weakly. Once it is destroyed or flagged removed, every caller
    // sees null and treats the script object as having no display properties.
    auto d = m_display.lock();
    if (!d || d->removed) return nullptr;
    return d.get();
}

MovieClip* StageObject::clip() const
{
    DisplayObject* d = display();
    return d && d->kind() == DisplayKind::MovieClip ? static_cast<MovieClip*>(d) : nullptr;
}

bool StageObject::getVirtual(Activation& act, const std::string& name, Value& out)
{
    DisplayObject* d = display();
    if (!d || name.empty()) return false;
    // This name is compared exactly, before any lowering, so only this spelling matches.
    if (name == "_target_path_") {
        out = Value(d->path());
        return true;
    }
    if (!name.empty() && name[0] == '_') {
        std::string lower = asciiLower(name);
        if (lower == "_root") {
            out = Value(m_engine->root(this));
            return true;
        }
        if (lower == "_lockroot") {
            out = Value(lockRoot);
            return true;
        }
        if (lower == "_parent") {
            // A clip without a parent has an undefined _parent; the prototype chain is not asked.
            Object* p = m_engine->parent(this);
            out = p ? Value(p) : Value();
            return true;
        }
        // Before SWF 6, _global is not special here. It falls through to the child and property
        // lookups.
        if (lower == "_global" && act.swfVersion >= 6) {
            out = Value(act.vm.global);
            return true;
        }
        // "_flashN" is another name of "_levelN".
        if ((lower.rfind("_level", 0) == 0 || lower.rfind("_flash", 0) == 0) && lower.size() > 6) {
            bool digits = true;
            for (size_t i = 6; i < lower.size(); ++i)
                if (lower[i] < '0' || lower[i] > '9') digits = false;
            if (digits) {
                Object* l = m_engine->level(std::atoi(lower.c_str() + 6));
                // A level that does not exist returns false rather than undefined, so the lookup
                // carries on elsewhere.
                if (!l) return false;
                out = Value(l);
                return true;
            }
        }
    }
    // Children are looked up before display properties, so a child named "_alpha" hides the _alpha
    // property.
    if (MovieClip* c = clip()) {
        if (DisplayObject* child = c->childByName(name, act.caseSensitive())) {
            // Graphics and buttons without scripts do not get their own object, unless they are
            // video. Their name resolves to this clip instead.
            if ((child->kind() != DisplayKind::Graphic && !child->isScriptlessButton()) ||
                dynamic_cast<engine::VideoObject*>(child)) {
                out = Value(m_engine->objectFor(*child));
                return true;
            }
            out = Value(this);
            return true;
        }
    } else if (auto* button = dynamic_cast<engine::ButtonObject*>(d)) {
        // A button's named children (of the state it shows) are found through it.
        for (const auto& [depth, child] : button->children()) {
            if (child->name.empty() || child->kind() == DisplayKind::Graphic) continue;
            // Whether case matters follows the activation.
            if (act.caseSensitive() ? child->name == name : asciiLower(child->name) == asciiLower(name)) {
                out = Value(m_engine->objectFor(*child));
                return true;
            }
        }
    }
    int index = displayPropertyIndex(name);
    if (index >= 0) {
        out = m_engine->getProperty(act, this, index);
        return true;
    }
    return false;
}

bool StageObject::setVirtual(Activation& act, const std::string& name, const Value& v)
{
    DisplayObject* d = display();
    if (!d) return false;
    // Only display properties and _lockroot are intercepted. Children cannot be replaced by
    // assignment, and a false result leaves the name to be stored as an ordinary member.
    int index = displayPropertyIndex(name);
    if (index >= 0) {
        m_engine->setProperty(act, this, index, v);
        return true;
    }
    if (asciiLower(name) == "_lockroot") {
        lockRoot = toBoolean(act, v);
        return true;
    }
    return false;
}

std::vector<std::string> StageObject::keys(Activation& act)
{
    // The object's own keys come first. Then come the names of named, non-graphic children,
    // walking the children container from its last entry back to its first.
    std::vector<std::string> out = Object::keys(act);
    if (MovieClip* c = clip()) {
        for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) {
            const auto& child = it->second;
            if (child->kind() == DisplayKind::Graphic || child->name.empty()) continue;
            out.push_back(child->name);
        }
    }
    return out;
}

bool ScriptEngine::transformedBounds(DisplayObject& object, const swf::Matrix& m, double& x0, double& y0, double& x1,
                                     double& y1)
{
    double a0, b0, a1, b1;
    // All four corners are mapped, because a rotation or skew can carry any of them to an extreme.
    // The result is the axis-aligned box around the mapped corners.
    if (!localBounds(object, a0, b0, a1, b1)) return false;
    double xs[4], ys[4];
    m.map(a0, b0, xs[0], ys[0]);
    m.map(a1, b0, xs[1], ys[1]);
    m.map(a0, b1, xs[2], ys[2]);
    m.map(a1, b1, xs[3], ys[3]);
    x0 = *std::min_element(xs, xs + 4);
    x1 = *std::max_element(xs, xs + 4);
    y0 = *std::min_element(ys, ys + 4);
    y1 = *std::max_element(ys, ys + 4);
    return true;
}

bool ScriptEngine::localBounds(DisplayObject& object, double& x0, double& y0, double& x1, double& y1)
{
    // The first rectangle sets the box, and each later one widens it to their union. The result
    // stays false if nothing was added.
    bool any = false;
    auto addRect = [&](double a0, double b0, double a1, double b1) {
        if (!any) {
            x0 = a0, y0 = b0, x1 = a1, y1 = b1;
            any = true;
        } else {
            x0 = std::min(x0, a0), y0 = std::min(y0, b0), x1 = std::max(x1, a1), y1 = std::max(y1, b1);
        }
    };
    // A container's box is the union of its own drawing (clips only) and each child's box in this
    // container's space. A container with neither yields false.
    if (object.kind() == DisplayKind::MovieClip || object.kind() == DisplayKind::Button) {
        const auto& kids = object.kind() == DisplayKind::MovieClip
                               ? static_cast<MovieClip&>(object).children()
                               : static_cast<engine::ButtonObject&>(object).children();
        if (object.kind() == DisplayKind::MovieClip) {
            const auto& drawing = static_cast<MovieClip&>(object).drawing;
            swf::Rect r;
            if (drawing && drawing->bounds(r)) addRect(r.xMin, r.yMin, r.xMax, r.yMax);
        }
        for (const auto& [depth, child] : kids) {
            double a0, b0, a1, b1;
            // This recurses through transformedBounds back into localBounds for each child, down
            // the whole tree.
            if (boundsInParent(*this, *child, a0, b0, a1, b1)) addRect(a0, b0, a1, b1);
        }
        return any;
    }
    if (object.kind() == DisplayKind::EditText) {
        const swf::Rect& r = static_cast<engine::EditTextObject&>(object).bounds;
        addRect(r.xMin, r.yMin, r.xMax, r.yMax);
        return true;
    }
    // A bitmap object without data has no bounds. Pixel sizes are multiplied by 20 to give twips.
    if (auto* bitmap = dynamic_cast<engine::BitmapObject*>(&object)) {
        // An attached BitmapData covers its pixels.
        if (!bitmap->data()) return false;
        addRect(0, 0, bitmap->data()->width() * 20.0, bitmap->data()->height() * 20.0);
        return true;
    }
    if (auto* video = dynamic_cast<engine::VideoObject*>(&object)) {
        addRect(0, 0, video->width() * 20.0, video->height() * 20.0);
        return true;
    }
    const engine::Character* c = object.character();
    if (!c) return false;
    using K = engine::CharacterKind;
    // These character bodies start with a 16-bit field that is skipped, followed by the bounds
    // rectangle. A truncated body gives no bounds.
    if (c->kind() == K::Shape || c->kind() == K::MorphShape || c->kind() == K::Text || c->kind() == K::EditText) {
        swf::Reader r(c->body());
        r.u16();
        swf::Rect rect = swf::readRect(r);
        if (!r.ok()) return false;
        addRect(rect.xMin, rect.yMin, rect.xMax, rect.yMax);
    } else if (c->kind() == K::Bitmap) {
        // A picture placed on its own (a loaded JPEG, PNG or GIF) covers its pixels.
        const MovieClip* parent = object.parentClip();
        // With no parent, or no bitmap found in the parent's library, nothing is added and the
        // result is false.
        if (const render::Bitmap* b = parent ? render::bitmapOf(*c, parent->library()) : nullptr)
            addRect(0, 0, b->width * 20.0, b->height * 20.0);
    }
    return any;
}

Value ScriptEngine::getProperty(Activation& act, Object* obj, int index)
{
    auto* so = dynamic_cast<StageObject*>(obj);
    // Objects that are not stage objects, and removed display objects, read every property as
    // undefined.
    DisplayObject* d = so ? so->display() : nullptr;
    if (!d) return Value();
    MovieClip* c = so->clip();
    const auto& m = d->matrix;
    auto& st = state();
    switch (index) {
    // Positions are stored in twips. For example, tx 250 reads as 12.5 pixels.
    case 0: return Value(m.tx / 20.0);
    case 1: return Value(m.ty / 20.0);
    case 2: return Value(scaleRotation(*d).xScale * 100.0);
    case 3: return Value(scaleRotation(*d).yScale * 100.0);
    // Objects that are not clips report 1 frame. A clip's current frame is never reported below 1.
    case 4: return Value(double(c ? std::max(c->currentFrame(), 1) : 1));
    case 5: return Value(double(c ? c->totalFrames() : 1));
    case 6: return Value(d->colorTransform.aMult * 100.0);
    case 7: return Value(d->visible);
    case 8:
    case 9: {
        double x0, y0, x1, y1;
        // With no bounds, the width and height are 0. Each edge is rounded before subtracting. For
        // example, edges 10.4 and 210.6 give 211 - 10 = 201 twips, which is 10.05 pixels.
        if (!boundsInParent(*this, *d, x0, y0, x1, y1)) return Value(0.0);
        // The player measures the bounds in whole twips.
        return Value((index == 8 ? std::round(x1) - std::round(x0) : std::round(y1) - std::round(y0)) / 20.0);
    }
    case 10: return Value(scaleRotation(*d).rotation);
    case 11: return Value(targetPath(obj, true));
    case 12: return Value(double(c ? c->framesLoaded() : 1));
    case 13: return Value(d->name);
    case 14: return Value("");
    case 15: return Value(movieUrl(*d));
    // Medium and high quality both read as 1.
    case 16: return Value(st.options.quality == engine::Quality::Low ? 0.0 : (st.options.quality == engine::Quality::Best ? 2.0 : 1.0));
    case 17: return Value(1.0);
    case 18: return Value(5.0);
    case 19: {
        switch (st.options.quality) {
        case engine::Quality::Low: return Value("LOW");
        case engine::Quality::Medium: return Value("MEDIUM");
        case engine::Quality::Best: return Value("BEST");
        default: return Value("HIGH");
        }
    }
    case 20:
    case 21: {
        // The mouse is taken from stage pixels to twips, then through the inverse world matrix
        // into the object's local space. For example, with a world tx of 2000 and the mouse at
        // 150, the local x is 1000 twips, which reads as 50.
        swf::Matrix inv = d->worldMatrix().inverted();
        double x, y;
        inv.map(st.mouseX * 20.0, st.mouseY * 20.0, x, y);
        return Value(std::round(index == 20 ? x : y) / 20.0);
    }
    default: break;
    }
    (void)act;
    return Value();
}

void ScriptEngine::setProperty(Activation& act, Object* obj, int index, const Value& v)
{
    auto* so = dynamic_cast<StageObject*>(obj);
    DisplayObject* d = so ? so->display() : nullptr;
    if (!d) return;
    auto& m = d->matrix;
    double n = toNumber(act, v);
    // Every change to position, scale, rotation, size or alpha marks the object as transformed by
    // script.
    auto transformed = [&]() { d->transformedByScript = true; };
    switch (index) {
    case 0:
        // Infinite and NaN values are ignored. For example, 12.34 becomes round(246.8) = 247
        // twips.
        if (std::isfinite(n)) m.tx = twips(n), transformed();
        break;
    case 1:
        if (std::isfinite(n)) m.ty = twips(n), transformed();
        break;
    case 2:
    case 3: {
        if (!std::isfinite(n)) break;
        // The axis keeps its direction (and the skew between the axes); a negative scale
        // turns it round. The scale is kept as set, sign included.
        DisplayObject::ScaleRotation sr = scaleRotation(*d);
        // The x axis is rebuilt from the current rotation. The y axis is rescaled by the ratio of
        // new to old scale. For example, _yscale going from 50 to 100 doubles c and d.
        const double s = n / 100.0;
        const double r = sr.rotation * M_PI / 180.0;
        if (index == 2) {
            m.a = s * std::cos(r);
            m.b = s * std::sin(r);
            sr.xScale = s;
        } else {
            if (sr.yScale != 0) {
                m.c *= s / sr.yScale;
                m.d *= s / sr.yScale;
            } else {
                // When the old y scale is 0, the ratio cannot be used. The y axis is instead
                // rebuilt at right angles to the rotation.
                m.c = -s * std::sin(r);
                m.d = s * std::cos(r);
            }
            sr.yScale = s;
        }
        snapMatrix(m);
        // Later reads return the values stored here, including a negative sign that the matrix
        // alone cannot show.
        d->scriptScale = sr;
        transformed();
        break;
    }
    case 6:
        // Only NaN is rejected, so an infinite alpha is stored.
        if (!std::isnan(n)) d->colorTransform.aMult = n / 100.0, transformed();
        break;
    // A value that is not a boolean makes the object visible when it is a nonzero number that is
    // not NaN.
    case 7: d->visible = v.isBool() ? v.b : (toNumber(act, v) != 0 && !std::isnan(toNumber(act, v))); break;
    case 8:
    case 9: {
        // Negative and non-finite sizes are ignored, while 0 is accepted and collapses the axis.
        // An object with an empty box cannot be resized.
        if (!std::isfinite(n) || n < 0) break;
        double x0, y0, x1, y1;
        if (!boundsInParent(*this, *d, x0, y0, x1, y1)) break;
        double cur = (index == 8 ? x1 - x0 : y1 - y0) / 20.0;
        if (cur <= 0) break;
        // Scales one axis column by the ratio of new size to current size. For example, setting a
        // width of 100 on a width of 50 gives f = 2.
        double f = n / cur;
        if (index == 8) m.a *= f, m.b *= f;
        else m.c *= f, m.d *= f;
        // The stored scales are dropped, so later reads come from the matrix again.
        d->scriptScale.reset();
        transformed();
        break;
    }
    case 10: {
        if (!std::isfinite(n)) break;
        // Both axes turn by the change of angle, so scales, their signs and any skew stay.
        DisplayObject::ScaleRotation sr = scaleRotation(*d);
        // Normalises the angle to (-180, 180]. For example, 270 gives -90 and -200 gives 160.
        // Because fmod keeps the sign, 540 gives 180.
        double deg = std::fmod(n, 360.0);
        if (deg > 180) deg -= 360;
        else if (deg < -180) deg += 360;
        // Both axis columns turn by the difference of angles. For example, going from 30 to 90
        // turns each by 60 degrees.
        const double delta = (deg - sr.rotation) * M_PI / 180.0;
        const double cs = std::cos(delta), sn = std::sin(delta);
        const swf::Matrix old = m;
        m.a = old.a * cs - old.b * sn;
        m.b = old.a * sn + old.b * cs;
        m.c = old.c * cs - old.d * sn;
        m.d = old.c * sn + old.d * cs;
        snapMatrix(m);
        sr.rotation = deg;
        d->scriptScale = sr;
        transformed();
        break;
    }
    case 13: d->name = toString(act, v); break;
    case 16: {
        // A value that is no number leaves the quality alone, even where SWF 4 reads it as 0.
        double q = v.isString() ? stringToNumber(v.s, 7) : n;
        if (std::isnan(q)) break;
        // Values at or below 0 give low quality, values of 2 or more give best, and anything
        // between gives high. For example, 1.5 gives high, and medium cannot be chosen this way.
        m_player.setQuality(q <= 0 ? engine::Quality::Low : (q >= 2 ? engine::Quality::Best : engine::Quality::High));
        break;
    }
    case 19: {
        // Matching ignores case, and an unknown name leaves the quality unchanged.
        std::string s = asciiLower(toString(act, v));
        if (s == "low") m_player.setQuality(engine::Quality::Low);
        else if (s == "medium") m_player.setQuality(engine::Quality::Medium);
        else if (s == "high") m_player.setQuality(engine::Quality::High);
        else if (s == "best") m_player.setQuality(engine::Quality::Best);
        break;
    }
    // The remaining property numbers are read-only, and assigning them does nothing.
    default: break;
    }
}

} // namespace zv::avm1
