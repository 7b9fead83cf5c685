// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "assembler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv::avm1::test {
namespace {

using A = Action;

// var name = new flash.geom.<cls>(args...)
Asm& newGeom(Asm& a, const std::string& name, const std::string& cls, const std::vector<double>& args)
{
    a.push(name);
    for (auto it = args.rbegin(); it != args.rend(); ++it) a.push(*it);
    a.push(double(args.size())).push("flash").op(A::GetVariable).push("geom").op(A::GetMember).push(cls);
    a.op(A::NewMethod).op(A::SetVariable);
    return a;
}

// trace(object.member)
Asm& traceMember(Asm& a, const std::string& object, const std::string& member)
{
    a.push(object).op(A::GetVariable).push(member).op(A::GetMember).op(A::Trace);
    return a;
}

// object.member = value
Asm& setMember(Asm& a, const std::string& object, const std::string& member, const std::string& value)
{
    a.push(object).op(A::GetVariable).push(member).push(value).op(A::SetMember);
    return a;
}

// trace(object.method(args...))
Asm& traceCall(Asm& a, const std::string& object, const std::string& method, const std::vector<double>& args)
{
    for (auto it = args.rbegin(); it != args.rend(); ++it) a.push(*it);
    a.push(double(args.size())).push(object).op(A::GetVariable).push(method).op(A::CallMethod).op(A::Trace);
    return a;
}

TEST(Avm1Geom, classes_exist_only_from_swf8)
{
    Asm a;
    a.push("flash").op(A::GetVariable).op(A::TypeOf).op(A::Trace);
    EXPECT_EQ(run(a, 7), "undefined");
    EXPECT_EQ(run(a, 8), "object");
}

TEST(Avm1Geom, older_movies_reach_the_whole_package_once_it_is_unhidden)
{
    // ASSetPropFlags(_global, "flash", 0, 0x1480) clears the version bits: the package is then
    // the same one a version 8 movie sees, with the display and geom classes in it.
    Asm a;
    a.push(double(0x1480)).push(0.0).push("flash").push("_global").op(A::GetVariable);
    a.push(4.0).push("ASSetPropFlags").op(A::CallFunction).op(A::Pop);
    for (const char* path : {"geom.Transform", "geom.Rectangle", "display.BitmapData"}) {
        std::string s(path);
        const size_t dot = s.find('.');
        a.push("flash").op(A::GetVariable).push(s.substr(0, dot)).op(A::GetMember);
        a.push(s.substr(dot + 1)).op(A::GetMember).op(A::TypeOf).op(A::Trace);
    }
    EXPECT_EQ(run(a, 6), "function\nfunction\nfunction");
}

TEST(Avm1Geom, bitmap_data_sizes_are_read_only_accessors_of_the_prototype)
{
    Asm a;
    a.push("b").push(2.0).push(3.0).push(2.0).push("flash").op(A::GetVariable).push("display").op(A::GetMember);
    a.push("BitmapData").op(A::NewMethod).op(A::SetVariable);
    a.push("width").push(1.0).push("b").op(A::GetVariable).push("hasOwnProperty").op(A::CallMethod).op(A::Trace);
    a.push("width").push(1.0).push("flash").op(A::GetVariable).push("display").op(A::GetMember);
    a.push("BitmapData").op(A::GetMember).push("prototype").op(A::GetMember).push("hasOwnProperty");
    a.op(A::CallMethod).op(A::Trace);
    setMember(a, "b", "width", "9");
    traceMember(a, "b", "width");
    traceMember(a, "b", "height");
    a.push(0.0).push("b").op(A::GetVariable).push("dispose").op(A::CallMethod).op(A::Pop);
    traceMember(a, "b", "rectangle");
    EXPECT_EQ(run(a), "false\ntrue\n3\n2\n-1");
}

TEST(Avm1Geom, rectangle_edges_follow_script_arithmetic)
{
    // Edges are computed with `+` of the stored values, so strings concatenate; moving the
    // left edge keeps the right edge by adjusting the width.
    Asm a;
    newGeom(a, "r", "Rectangle", {1, 3, 5, 7});
    traceMember(a, "r", "bottomRight");
    a.push("r").op(A::GetVariable).push("left").push(-1.0).op(A::SetMember);
    a.push("r").op(A::GetVariable).op(A::Trace);
    traceMember(a, "r", "right");
    setMember(a, "r", "width", "w");
    traceMember(a, "r", "right");
    EXPECT_EQ(run(a), "(x=6, y=10)\n(x=-1, y=3, w=7, h=7)\n6\n-1w");
}

TEST(Avm1Geom, rectangle_contains_is_undefined_for_nan)
{
    Asm a;
    newGeom(a, "r", "Rectangle", {1, 3, 5, 7});
    traceCall(a, "r", "contains", {1, 3});
    traceCall(a, "r", "contains", {6, 10});
    a.push(std::nan("")).push(4.0).push(2.0).push("r").op(A::GetVariable).push("contains").op(A::CallMethod);
    a.op(A::Trace);
    traceCall(a, "r", "contains", {1});
    EXPECT_EQ(run(a), "true\nfalse\nundefined\nundefined");
}

TEST(Avm1Geom, point_and_matrix_math)
{
    Asm a;
    newGeom(a, "m", "Matrix", {2, 0, 0, 4, 10, 20});
    traceCall(a, "m", "invert", {});
    a.push("m").op(A::GetVariable).op(A::Trace);
    newGeom(a, "p", "Point", {3, 4});
    traceMember(a, "p", "length");
    a.push("p").op(A::GetVariable).push(1.0).push("m").op(A::GetVariable).push("transformPoint").op(A::CallMethod);
    a.op(A::Trace);
    traceCall(a, "p", "normalize", {10});
    a.push("p").op(A::GetVariable).op(A::Trace);
    EXPECT_EQ(run(a), "undefined\n(a=0.5, b=0, c=0, d=0.25, tx=-5, ty=-5)\n5\n(x=-3.5, y=-4)\nundefined\n(x=6, y=8)");
}

TEST(Avm1Geom, color_transform_rgb_and_concat)
{
    Asm a;
    newGeom(a, "c", "ColorTransform", {});
    a.push("c").op(A::GetVariable).push("rgb").push(double(0x102030)).op(A::SetMember);
    a.push("c").op(A::GetVariable).op(A::Trace);
    traceMember(a, "c", "rgb");
    // The argument applies first: its offsets pass through this transform's multipliers.
    newGeom(a, "d", "ColorTransform", {0.5, 0.5, 0.5, 0.5, 10, 20, 30, 40});
    newGeom(a, "e", "ColorTransform", {2, 2, 2, 1, 1, 1, 1, 0});
    a.push("d").op(A::GetVariable).push(1.0).push("e").op(A::GetVariable).push("concat").op(A::CallMethod).op(A::Pop);
    a.push("e").op(A::GetVariable).op(A::Trace);
    EXPECT_EQ(run(a),
              "(redMultiplier=0, greenMultiplier=0, blueMultiplier=0, alphaMultiplier=1, redOffset=16, "
              "greenOffset=32, blueOffset=48, alphaOffset=0)\n1056816\n"
              "(redMultiplier=1, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=0.5, redOffset=21, "
              "greenOffset=41, blueOffset=61, alphaOffset=40)");
}

TEST(Avm1Geom, bitmap_data_apply_filter_draws_the_filter_into_the_destination)
{
    // One white pixel in a 9 x 1 bitmap, blurred 3 pixels wide into a second bitmap at x + 1:
    // a third of it on each of three pixels (straight colour stays white).
    Asm a;
    for (const char* name : {"src", "dst"}) {
        a.push(name).push(0.0).push(1.0).push(1.0).push(9.0).push(4.0).push("flash").op(A::GetVariable);
        a.push("display").op(A::GetMember).push("BitmapData").op(A::NewMethod).op(A::SetVariable);
    }
    a.push(4294967295.0).push(0.0).push(4.0).push(3.0).push("src").op(A::GetVariable).push("setPixel32");
    a.op(A::CallMethod).op(A::Pop);
    a.push("f").push(1.0).push(1.0).push(3.0).push(3.0).push("flash").op(A::GetVariable).push("filters");
    a.op(A::GetMember).push("BlurFilter").op(A::NewMethod).op(A::SetVariable);
    newGeom(a, "p", "Point", {1, 0});
    a.push("f").op(A::GetVariable).push("p").op(A::GetVariable);
    a.push("src").op(A::GetVariable).push("rectangle").op(A::GetMember).push("src").op(A::GetVariable);
    a.push(4.0).push("dst").op(A::GetVariable).push("applyFilter").op(A::CallMethod).op(A::Trace);
    for (double x : {3.0, 4.0, 5.0, 6.0, 7.0})
        traceCall(a, "dst", "getPixel32", {x, 0});
    traceCall(a, "src", "getPixel32", {4, 0}); // the source is left as it was
    EXPECT_EQ(run(a), "0\n0\n1442840575\n1442840575\n1442840575\n0\n-1");
}

} // namespace
} // namespace zv::avm1::test
