// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "assembler.h"

#include <gtest/gtest.h>

namespace zv::avm1::test {
namespace {

using A = Action;

// f = new flash.filters.<cls>(args...)
Asm& newFilter(Asm& a, const std::string& cls, const std::vector<double>& args)
{
    a.push("f");
    for (auto it = args.rbegin(); it != args.rend(); ++it) a.push(*it);
    a.push(double(args.size())).push("flash").op(A::GetVariable).push("filters").op(A::GetMember).push(cls);
    a.op(A::NewMethod).op(A::SetVariable);
    return a;
}

Asm& traceField(Asm& a, const std::string& obj, const std::string& name)
{
    a.push(obj).op(A::GetVariable).push(name).op(A::GetMember).op(A::Trace);
    return a;
}

TEST(Avm1Filters, values_are_clamped_and_defaults_filled)
{
    Asm a;
    newFilter(a, "BlurFilter", {300, -4, 20.7});
    traceField(a, "f", "blurX");
    traceField(a, "f", "blurY");
    traceField(a, "f", "quality");
    newFilter(a, "GlowFilter", {});
    traceField(a, "f", "color");
    traceField(a, "f", "strength");
    a.push("f").op(A::GetVariable).push("alpha").push(5.0).op(A::SetMember);
    traceField(a, "f", "alpha");
    EXPECT_EQ(run(a), "255\n0\n15\n16711680\n2\n1");
}

TEST(Avm1Filters, clone_is_a_separate_filter)
{
    Asm a;
    newFilter(a, "DropShadowFilter", {7, 90});
    a.push("g").push(0.0).push("f").op(A::GetVariable).push("clone").op(A::CallMethod).op(A::SetVariable);
    a.push("f").op(A::GetVariable).push("distance").push(1.0).op(A::SetMember);
    traceField(a, "g", "distance");
    traceField(a, "g", "angle");
    traceField(a, "f", "distance");
    EXPECT_EQ(run(a), "7\n90\n1");
}

TEST(Avm1Filters, map_point_is_whole_pixels_and_kept_when_reading_it_throws)
{
    Asm a;
    newFilter(a, "DisplacementMapFilter", {});
    // bad = an object whose number conversion throws "bad"
    a.push("bad").push(0.0).push("Object").op(A::NewObject).op(A::SetVariable);
    Asm thrower;
    thrower.push("bad").op(A::Throw);
    a.push("bad").op(A::GetVariable).push("valueOf").function("", {}, thrower).op(A::SetMember);
    auto setPoint = [&](const Asm& x, const Asm* y) {
        Asm body;
        body.push("f").op(A::GetVariable).push("mapPoint");
        body.push("x").raw(x.finish());
        if (y)
            body.push("y").raw(y->finish());
        body.push(y ? 2.0 : 1.0).op(A::InitObject).op(A::SetMember);
        Asm handler;
        handler.push("caught ").push("e").op(A::GetVariable).op(A::Add2).op(A::Trace);
        a.tryCatch(body, "e", handler);
        traceField(a, "f", "mapPoint");
    };
    Asm bad, num, frac, eight;
    bad.push("bad").op(A::GetVariable);
    num.push(-3.9);
    frac.push(2.7);
    eight.push(8.0);
    setPoint(num, &eight);  // truncated towards zero
    setPoint(bad, &eight);  // the throw comes out, the point is still set
    setPoint(eight, &bad);
    setPoint(frac, nullptr); // without y
    EXPECT_EQ(run(a, 10), "(x=-3, y=8)\n"
                          "caught bad\n(x=-2147483648, y=8)\n"
                          "caught bad\n(x=8, y=-2147483648)\n"
                          "(x=0, y=0)");
}

} // namespace
} // namespace zv::avm1::test
