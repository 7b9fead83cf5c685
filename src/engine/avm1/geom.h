// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

// flash.geom: Point, Rectangle, Matrix, ColorTransform and Transform, plus the helpers other
// built-ins use to make and read them.

#include "avm1/vm.h"
#include "swf/place_object.h"
#include "swf/types.h"

#include <optional>

namespace zv::avm1 {

/// Creates _global.flash and its packages, with the flash.geom classes in them.
void installFlashPackage(Vm& vm);
/// Installers called by installFlashPackage; each puts its class on `package`.
void installPointClass(Vm& vm, Object* package);
void installRectangleClass(Vm& vm, Object* package);
void installMatrixClass(Vm& vm, Object* package);
void installColorTransformClass(Vm& vm, Object* package);
void installTransformClass(Vm& vm, Object* package);
void installExternalInterfaceClass(Vm& vm, Object* package);
void installFilterClasses(Vm& vm, Object* package);
void installFileReferenceClasses(Vm& vm, Object* package);

/// The settings of a flash.filters object, or nothing when `o` is no filter the renderer draws.
std::optional<swf::Filter> filterSettings(Activation& act, Object* o);

/// A package object of _global.flash ("geom", "filters", ...), or null when a script removed it.
Object* flashPackage(Activation& act, const char* name);
/// The prototype of flash.<package>.<cls> as the script sees it now (null when it is gone).
Object* flashPrototype(Activation& act, const char* package, const char* cls);
/// Runs `new flash.<package>.<cls>(args)` the way a script would.
Value constructFlash(Activation& act, const char* package, const char* cls, std::vector<Value> args);

/// new Point(x, y).
Value newPoint(Activation& act, const Value& x, const Value& y);
/// new Rectangle(x, y, width, height).
Value newRectangle(Activation& act, const Value& x, const Value& y, const Value& width, const Value& height);
/// new Matrix(...) from a matrix whose translation is in pixels.
Value newMatrix(Activation& act, const swf::Matrix& m);
/// Reads a, b, c, d, tx, ty of any object (translation in pixels).
swf::Matrix matrixFromObject(Activation& act, Object* o);
/// new ColorTransform(...) with the transform's values.
Value newColorTransform(Activation& act, const swf::ColorTransform& ct);
/// The values of a ColorTransform object; nullopt when `o` is not one.
std::optional<swf::ColorTransform> colorTransformOf(Object* o);

/// Defines a native getter/setter pair (setter may be null) on an object.
void defineAccessor(Vm& vm, Object* target, const char* name, NativeFn getter, NativeFn setter,
                    uint16_t flags = DontEnum);
/// The `+` of ActionScript: string concatenation when either side is a string, else addition.
Value addValues(Activation& act, const Value& a, const Value& b);

/// Twips per pixel, for matrices crossing between the display list and scripts.
constexpr double TWIPS = 20.0;
/// A display matrix (twips) as scripts see it (pixels), and back.
swf::Matrix matrixToPixels(const swf::Matrix& m);
swf::Matrix matrixToTwips(const swf::Matrix& m);

} // namespace zv::avm1
