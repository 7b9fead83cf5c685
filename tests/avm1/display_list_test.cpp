// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Scripts working on the display list of a running movie: depths, duplicates, gotos.
#include "assembler.h"
#include "player.h"
#include "swf_builder.h"

#include <gtest/gtest.h>

namespace zv::avm1::test {
namespace {

using A = Action;

class TraceLog : public engine::PlayerListener {
public:
    void onTrace(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// obj.method() with the result left on the stack.
Asm& callMethod(Asm& a, const std::string& object, const std::string& method)
{
    return a.push(0.0).push(object).op(A::GetVariable).push(method).op(A::CallMethod);
}

// trace(eval(path)[property])
Asm& traceMember(Asm& a, const std::string& path, const std::string& property)
{
    return a.push(path).op(A::GetVariable).push(property).op(A::GetMember).op(A::Trace);
}

std::vector<uint8_t> gotoFrame(uint16_t frame0) { return {0x81, 2, 0, uint8_t(frame0), uint8_t(frame0 >> 8)}; }

std::vector<uint8_t> setTarget(const std::string& path)
{
    std::vector<uint8_t> b = {0x8B, uint8_t(path.size() + 1), 0};
    b.insert(b.end(), path.begin(), path.end());
    b.push_back(0);
    return b;
}

// A movie whose root holds sprite 2 (three empty frames) at depth 1 as "clip", then runs `frames`.
std::vector<std::string> play(zv::test::SwfBuilder& movie, int frames = 1)
{
    TraceLog log;
    engine::Player player(&log);
    std::string error;
    EXPECT_TRUE(player.load(movie.build(), "test.swf", &error)) << error;
    for (int i = 1; i < frames; ++i)
        player.runFrame();
    return log.lines;
}

zv::test::SwfBuilder movieWithClip(int version = 8)
{
    zv::test::SwfBuilder inner;
    inner.doAction(zv::test::actionStop()).showFrame().showFrame().showFrame();
    zv::test::SwfBuilder movie(version);
    movie.sprite(2, 3, inner).place(1, 2, 0, 0, "clip");
    return movie;
}

} // namespace

TEST(Avm1DisplayList, scriptDepthLimits)
{
    Asm a;
    // duplicateMovieClip accepts depths up to 2130690044, CloneSprite too (plus 16384).
    a.push(2130690044.0).push("top").push(2.0).push("clip").op(A::GetVariable).push("duplicateMovieClip")
        .op(A::CallMethod).op(A::Pop);
    a.push(2130690045.0).push("over").push(2.0).push("clip").op(A::GetVariable).push("duplicateMovieClip")
        .op(A::CallMethod).op(A::Pop);
    a.push("clip").push("cloneOver").push(2130690045.0 + 16384).op(A::CloneSprite);
    a.push("top").op(A::GetVariable).op(A::Trace);
    a.push("over").op(A::GetVariable).op(A::Trace);
    a.push("cloneOver").op(A::GetVariable).op(A::Trace);
    // Scripts remove clips from depth 0 up to 2130690031 only.
    for (double depth : {-1.0, 0.0, 2130690031.0, 2130690032.0}) {
        std::string name = "d" + std::to_string(int64_t(depth));
        a.push(depth).push(name).push(2.0).push("createEmptyMovieClip").op(A::CallFunction).op(A::Pop);
        a.push(0.0).push(name).op(A::GetVariable).push("removeMovieClip").op(A::CallMethod).op(A::Pop);
        a.push(name).op(A::GetVariable).op(A::Trace);
    }
    // swapDepths(undefined) leaves the clip where it is; NaN means depth 0.
    a.push(-16384.0).push(1.0).push("clip").op(A::GetVariable).push("swapDepths").op(A::CallMethod).op(A::Pop);
    a.pushUndefined().push(1.0).push("clip").op(A::GetVariable).push("swapDepths").op(A::CallMethod).op(A::Pop);
    callMethod(a, "clip", "getDepth").op(A::Trace);
    a.push(0.0).push(0.0).op(A::Divide).push(1.0).push("clip").op(A::GetVariable).push("swapDepths")
        .op(A::CallMethod).op(A::Pop);
    callMethod(a, "clip", "getDepth").op(A::Trace);
    auto movie = movieWithClip();
    movie.doAction(a.finish()).showFrame();
    EXPECT_EQ(play(movie), (std::vector<std::string>{"_level0.top", "undefined", "undefined", "_level0.d-1",
                                                     "undefined", "undefined", "_level0.d2130690032", "-16384",
                                                     "0"}));
}

TEST(Avm1DisplayList, gotoFrameNumbersWrapAsThirtyTwoBitIntegers)
{
    // Each case starts on frame 2 of the three-frame clip.
    const std::vector<std::pair<double, std::string>> cases = {
        {1, "1"},           {3, "3"},           {999, "3"},         {0, "2"},
        {-99, "2"},         {-2147483647, "2"}, {-2147483648.0, "3"}, {2147483648.0, "3"},
        {4294967297.0, "1"}, {0.0 / 0.0, "2"},
    };
    Asm a;
    for (const auto& [frame, expected] : cases) {
        a.push(2.0).push(1.0).push("clip").op(A::GetVariable).push("gotoAndStop").op(A::CallMethod).op(A::Pop);
        a.push(frame).push(1.0).push("clip").op(A::GetVariable).push("gotoAndStop").op(A::CallMethod).op(A::Pop);
        traceMember(a, "clip", "_currentframe");
    }
    auto movie = movieWithClip();
    movie.doAction(a.finish()).showFrame();
    std::vector<std::string> expected;
    for (const auto& c : cases)
        expected.push_back(c.second);
    EXPECT_EQ(play(movie), expected);
}

TEST(Avm1DisplayList, goingBackRemovesScriptClipsBelowDepthZeroOnly)
{
    Asm first;
    first.push("low").op(A::GetVariable).op(A::Trace).push("high").op(A::GetVariable).op(A::Trace);
    first.push(-5.0).push("low").push(2.0).push("createEmptyMovieClip").op(A::CallFunction).op(A::Pop);
    first.push(5.0).push("high").push(2.0).push("createEmptyMovieClip").op(A::CallFunction).op(A::Pop);
    zv::test::SwfBuilder movie(8);
    movie.doAction(first.finish()).showFrame().showFrame();
    // The loop back to frame 1 drops "low" before the frame's script looks again.
    EXPECT_EQ(play(movie, 3), (std::vector<std::string>{"undefined", "undefined", "undefined", "_level0.high"}));
}

TEST(Avm1DisplayList, codeOfARemovedClipStopsAtItsNextCall)
{
    // The clip's frame script sends the root to frame 2, which removes the clip, then goes on.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"nothing", {"start", "end"}},
        {"method of undefined", {"start", "end"}},
        {"unknown function", {"start"}},
        {"unknown constructor", {"start"}},
        {"missing method", {"start"}},
        {"method that removes", {"start"}},
        {"root variable", {"start", "rootVar", "end"}},
        {"tell target", {"start", "end"}},
    };
    for (const auto& [what, expected] : cases) {
        Asm script;
        script.trace("start");
        if (what == "method that removes") {
            script.push(2.0).push(1.0).push("_parent").op(A::GetVariable).push("gotoAndStop").op(A::CallMethod)
                .op(A::Pop);
        } else {
            script.raw(setTarget("_parent")).raw(gotoFrame(1)).raw(setTarget(""));
        }
        if (what == "method of undefined")
            script.push(0.0).push("nothing").op(A::GetVariable).push("f").op(A::CallMethod).op(A::Pop);
        else if (what == "unknown function")
            script.push(0.0).push("bogus").op(A::CallFunction).op(A::Pop);
        else if (what == "unknown constructor")
            script.push(0.0).push("Bogus").op(A::NewObject).op(A::Pop);
        else if (what == "missing method")
            script.push(0.0).push(0.0).op(A::InitObject).push("f").op(A::CallMethod).op(A::Pop);
        else if (what == "root variable")
            script.traceVar("foo");
        else if (what == "tell target")
            script.raw(setTarget("_root")).raw(gotoFrame(2)).raw(setTarget(""));
        script.trace("end");
        zv::test::SwfBuilder inner;
        inner.doAction(script.finish()).showFrame();
        Asm first;
        first.push("foo").push("rootVar").op(A::SetVariable).op(A::Stop);
        Asm third;
        third.trace("frame 3 ran");
        zv::test::SwfBuilder movie(8);
        movie.sprite(2, 1, inner).doAction(first.finish()).place(1, 2, 0, 0, "clip").showFrame();
        movie.remove(1).showFrame().doAction(third.finish()).showFrame();
        EXPECT_EQ(play(movie, 2), expected) << what;
    }
}

TEST(Avm1DisplayList, functionsOfARemovedClipWorkForThisOrLevelZero)
{
    Asm body;
    body.push("").push(11.0).op(A::GetProperty).op(A::Trace);
    Asm definer;
    definer.push("_root").op(A::GetVariable).push("f").function("", {}, body).op(A::SetMember);
    zv::test::SwfBuilder inner;
    inner.doAction(definer.finish()).showFrame();
    zv::test::SwfBuilder empty;
    empty.showFrame();
    Asm calls;
    calls.push("other").op(A::GetVariable).push("f").push("f").op(A::GetVariable).op(A::SetMember);
    calls.push(0.0).push("other").op(A::GetVariable).push("f").op(A::CallMethod).op(A::Pop);
    calls.push("f").push("f").op(A::GetVariable).push(1.0).op(A::InitObject).push(0.0).op(A::StackSwap)
        .push("f").op(A::CallMethod).op(A::Pop);
    calls.op(A::Stop);
    zv::test::SwfBuilder movie(8);
    movie.sprite(2, 1, inner).sprite(3, 1, empty).place(1, 2, 0, 0, "definer").place(2, 3, 0, 0, "other");
    movie.showFrame();
    // Once the defining clip is gone, the function works for `this` when that is a clip, else
    // for _level0.
    movie.remove(1).doAction(calls.finish()).showFrame();
    EXPECT_EQ(play(movie, 2), (std::vector<std::string>{"/other", "/"}));
}

} // namespace zv::avm1::test

namespace zv::avm1::test {

// Color objects whose target names no clip do nothing, and setTransform reads only the
// members the object itself has.
TEST(Avm1DisplayList, colorTargetsAndTransformMembers)
{
    Asm a;
    auto setRgbAndRead = [&](const char* var) {
        a.push(3355443.0).push(1.0).push(var).op(A::GetVariable).push("setRGB").op(A::CallMethod).op(A::Pop);
        callMethod(a, var, "getRGB").op(A::Trace);
    };
    a.push("none").push(0.0).push("Color").op(A::NewObject).op(A::SetVariable);
    a.push("undef").pushUndefined().push(1.0).push("Color").op(A::NewObject).op(A::SetVariable);
    a.push("empty").push("").push(1.0).push("Color").op(A::NewObject).op(A::SetVariable);
    setRgbAndRead("none");
    setRgbAndRead("undef");
    setRgbAndRead("empty");
    // The clip kept its colours: a Color on it reads no offsets.
    a.push("c").push("clip").push(1.0).push("Color").op(A::NewObject).op(A::SetVariable);
    callMethod(a, "c", "getRGB").op(A::Trace);
    // {ab: 25} then an object inheriting ab from Object.prototype: the inherited one is ignored.
    a.push("t").push("ab").push(25.0).push(1.0).op(A::InitObject).op(A::SetVariable);
    a.push("t").op(A::GetVariable).push(1.0).push("c").op(A::GetVariable).push("setTransform").op(A::CallMethod)
        .op(A::Pop);
    a.push("Object").op(A::GetVariable).push("prototype").op(A::GetMember).push("ab").push(-66.0).op(A::SetMember);
    a.push("t").push("rb").push(1.0).push(1.0).op(A::InitObject).op(A::SetVariable);
    a.push("t").op(A::GetVariable).push(1.0).push("c").op(A::GetVariable).push("setTransform").op(A::CallMethod)
        .op(A::Pop);
    a.push("Object").op(A::GetVariable).push("prototype").op(A::GetMember).push("ab").op(A::Delete).op(A::Pop);
    a.push("o").push(0.0).push("c").op(A::GetVariable).push("getTransform").op(A::CallMethod).op(A::SetVariable);
    traceMember(a, "o", "rb");
    traceMember(a, "o", "ab");
    auto movie = movieWithClip();
    movie.doAction(a.finish()).showFrame();
    EXPECT_EQ(play(movie), (std::vector<std::string>{"undefined", "undefined", "undefined", "0", "1", "25"}));
}

// setMask's answers: a clip, a path to one (':' separates parts too) or null/undefined succeed;
// a path to nothing or to the clip itself fails; no argument does nothing.
TEST(Avm1DisplayList, setMaskArguments)
{
    Asm a;
    a.push(5.0).push("m1").push(2.0).push("createEmptyMovieClip").op(A::CallFunction).op(A::Pop);
    a.push(6.0).push("m2").push(2.0).push("createEmptyMovieClip").op(A::CallFunction).op(A::Pop);
    auto setMask = [&](auto pushArgument, double count) {
        pushArgument();
        a.push(count).push("clip").op(A::GetVariable).push("setMask").op(A::CallMethod).op(A::Trace);
    };
    setMask([&] { a.push("m1").op(A::GetVariable); }, 1);
    setMask([&] { a.push("_root.m2"); }, 1);
    setMask([&] { a.push("_level0:m1"); }, 1);
    setMask([&] { a.push("nothing"); }, 1);
    setMask([&] { a.push("clip"); }, 1);
    setMask([&] { a.pushNull(); }, 1);
    setMask([&] { a.pushUndefined(); }, 1);
    setMask([] {}, 0);
    auto movie = movieWithClip();
    movie.doAction(a.finish()).showFrame();
    EXPECT_EQ(play(movie), (std::vector<std::string>{"true", "true", "true", "false", "false", "true", "true",
                                                     "undefined"}));
}

} // namespace zv::avm1::test
