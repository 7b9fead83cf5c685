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

// DefineButton2 showing character `child` at depth 1 in every state, no actions.
std::vector<uint8_t> buttonShowing(uint16_t id, uint16_t child)
{
    return {uint8_t(id), uint8_t(id >> 8), 0, 0, 0, 0x0F, uint8_t(child), uint8_t(child >> 8), 1, 0, 0, 0, 0};
}

TEST(Avm1DisplayList, generatedNamesSkipShapesAndButtonsComeBeforeTheirChildren)
{
    // Root: a shape at depth 1, a button at depth 2 whose states show sprite 3, then an unnamed
    // sprite at depth 3. The sprite in the button traces where it is and what its parent is.
    struct Case {
        int version;
        std::vector<std::string> out;
    };
    const std::vector<Case> cases = {
        // SWF 6 buttons are objects: the sprite's parent is the button, found by its name.
        {6, {"_level0.instance1.instance2", "_level0.instance1", "_level0.instance1.instance2", "_level0.instance3"}},
        // SWF 5 buttons are not: the parent is the clip holding the button, whose name finds that clip.
        {5, {"_level0.instance1.instance2", "_level0", "undefined", "_level0.instance3"}},
    };
    for (const Case& c : cases) {
        Asm inner;
        inner.push("this").op(A::GetVariable).op(A::Trace).push("_parent").op(A::GetVariable).op(A::Trace);
        inner.push("_parent").op(A::GetVariable).push("instance2").op(A::GetMember).op(A::Trace);
        zv::test::SwfBuilder sprite(c.version);
        sprite.doAction(inner.finish()).doAction(zv::test::actionStop()).showFrame();
        zv::test::SwfBuilder empty(c.version);
        empty.doAction(zv::test::actionStop()).showFrame();
        Asm root;
        root.push("instance3").op(A::GetVariable).op(A::Trace);
        zv::test::SwfBuilder movie(c.version);
        movie.rectShape(1, 0, 0, 10, 10, {255, 0, 0}).sprite(3, 1, sprite).tag(34, buttonShowing(2, 3));
        movie.sprite(4, 1, empty).place(1, 1).place(2, 2).place(3, 4).doAction(root.finish()).showFrame();
        EXPECT_EQ(play(movie, 2), c.out) << "SWF " << c.version;
    }
}

TEST(Avm1DisplayList, placeWithAnEmptyNameTakesNoGeneratedName)
{
    // PlaceObject2 with the name flag and "" as the name, then one without a name.
    zv::test::SwfBuilder empty(8);
    empty.doAction(zv::test::actionStop()).showFrame();
    Asm a;
    a.push("instance1").op(A::GetVariable).op(A::Trace);
    zv::test::SwfBuilder movie(8);
    movie.sprite(2, 1, empty).tag(26, {0x22, 1, 0, 2, 0, 0}).place(2, 2).doAction(a.finish()).showFrame();
    EXPECT_EQ(play(movie), (std::vector<std::string>{"_level0.instance1"}));
}

TEST(Avm1DisplayList, rootHasAnUndefinedParentAndNoParentRegister)
{
    // MovieClip.prototype._parent does not show through on the root; a DefineFunction2 asking
    // for _parent and _global preloads _global into the first register there.
    Asm body;
    body.pushRegister(1).op(A::TypeOf).op(A::Trace).pushRegister(2).op(A::Trace);
    Asm a;
    a.push("MovieClip").op(A::GetVariable).push("prototype").op(A::GetMember).push("_parent").push("bad")
        .op(A::SetMember);
    a.push("_parent").op(A::GetVariable).op(A::Trace);
    a.function2("f", {}, 3, 0x80 | 0x100 | 0x2 | 0x8 | 0x20, body);
    a.push(0.0).push("f").op(A::CallFunction).op(A::Pop);
    auto movie = movieWithClip();
    movie.doAction(a.finish()).showFrame();
    EXPECT_EQ(play(movie), (std::vector<std::string>{"undefined", "object", "undefined"}));
}

TEST(Avm1DisplayList, gotoMethodsTakeAPathBeforeTheColon)
{
    Asm a;
    a.push("/:3").push(1.0).push("clip").op(A::GetVariable).push("gotoAndStop").op(A::CallMethod).op(A::Pop);
    traceMember(a, "clip", "_currentframe");
    a.push("/clip:2").push(1.0).push("clip").op(A::GetVariable).push("gotoAndStop").op(A::CallMethod).op(A::Pop);
    traceMember(a, "clip", "_currentframe");
    auto movie = movieWithClip();
    movie.doAction(a.finish()).doAction(zv::test::actionStop()).showFrame();
    movie.doAction(zv::test::actionTrace("root 2")).showFrame();
    movie.doAction(zv::test::actionTrace("root 3")).showFrame();
    EXPECT_EQ(play(movie), (std::vector<std::string>{"1", "2", "root 3"}));
}

TEST(Avm1DisplayList, jumpOutOfABlockRunsTheMovieBytesThere)
{
    // The second block jumps back to the first action of the block before it.
    auto first = zv::test::actionTrace("A");
    auto second = zv::test::actionTrace("B");
    int offset = -int(2 + first.size() + 1 + second.size() + 5);
    second.insert(second.end(), {0x99, 2, 0, uint8_t(offset & 0xFF), uint8_t((offset >> 8) & 0xFF)});
    zv::test::SwfBuilder movie(6);
    movie.doAction(first).doAction(second).doAction(zv::test::actionStop()).showFrame();
    EXPECT_EQ(play(movie), (std::vector<std::string>{"A", "B", "A"}));
}

TEST(Avm1DisplayList, calledFrameSharesTheCallersStack)
{
    Asm frame1;
    frame1.constantPool({"a"}).pushConstant(0);
    Asm frame2;
    frame2.constantPool({"b"}).push("1").op(A::Call).pushConstant(0).op(A::Add2).op(A::Trace).op(A::Stop);
    zv::test::SwfBuilder movie(6);
    movie.doAction(frame1.finish()).showFrame().doAction(frame2.finish()).showFrame();
    EXPECT_EQ(play(movie, 2), (std::vector<std::string>{"ab"}));
}

TEST(Avm1DisplayList, waitForFrameOfALoadedMovie)
{
    // A loaded movie has every frame up to 16000 (zero-based); WaitForFrame2 reads its value
    // as a label or a whole decimal number wrapping at 32 bits, anything else being loaded.
    Asm a;
    for (uint16_t frame : {0, 5, 16000, 16001}) {
        a.raw({0x8A, 3, 0, uint8_t(frame), uint8_t(frame >> 8), 2});
        a.trace("frame " + std::to_string(frame));
    }
    const std::vector<std::pair<std::string, Value>> values = {
        {"1", Value(1.0)},         {"-43", Value(-43.0)},         {"16001", Value(16001.0)},
        {"16002", Value(16002.0)}, {"16002.5", Value(16002.5)},   {"abc", Value(std::string("abc"))},
        {"NaN", Value(0.0 / 0.0)}, {"2147483648", Value(2147483648.0)}, {"2147483649", Value(2147483649.0)},
    };
    for (const auto& [label, v] : values) {
        if (v.isString()) a.push(v.s);
        else a.push(v.n);
        a.raw({0x8D, 1, 0, 2});
        a.trace("value " + label);
    }
    zv::test::SwfBuilder movie(7);
    movie.doAction(a.finish()).showFrame();
    EXPECT_EQ(play(movie), (std::vector<std::string>{"frame 0", "frame 5", "frame 16000", "value 1", "value -43",
                                                     "value 16001", "value 16002.5", "value abc", "value NaN",
                                                     "value 2147483649"}));
}

TEST(Avm1DisplayList, swf5FunctionCalledOnAClipWorksForThatClip)
{
    // MovieClip.prototype.where traces the current target; the clip calls it as a plain function.
    for (int version : {5, 6}) {
        Asm where;
        where.push("").push(11.0).op(A::GetProperty).op(A::Trace);
        Asm root;
        root.push("MovieClip").op(A::GetVariable).push("prototype").op(A::GetMember).push("where");
        root.function("", {}, where).op(A::SetMember);
        Asm inner;
        inner.push(0.0).push("where").op(A::CallFunction).op(A::Pop).op(A::Stop);
        zv::test::SwfBuilder sprite(version);
        sprite.showFrame().doAction(inner.finish()).showFrame();
        zv::test::SwfBuilder movie(version);
        movie.doAction(root.finish()).sprite(2, 2, sprite).place(1, 2, 0, 0, "clip").showFrame().showFrame();
        EXPECT_EQ(play(movie, 2), (std::vector<std::string>{version < 6 ? "/clip" : "/"})) << "SWF " << version;
    }
}

TEST(Avm1DisplayList, levelNamesReadTheLeadingDigits)
{
    Asm a;
    for (const char* name : {"_level0", "_level0abc", "_level00", "_levelx", "_level"})
        a.push(name).op(A::GetVariable).op(A::Trace);
    auto movie = movieWithClip();
    movie.doAction(a.finish()).showFrame();
    EXPECT_EQ(play(movie), (std::vector<std::string>{"_level0", "_level0", "_level0", "undefined", "undefined"}));
}

// Root with "a" (holding "child" and a string variable) and a number variable, made by script.
Asm& pathFixture(Asm& a)
{
    a.push("a").push(1.0).push("a").push(2.0).push("this").op(A::GetVariable).push("createEmptyMovieClip")
        .op(A::CallMethod).op(A::SetVariable);
    a.push(1.0).push("child").push(2.0).push("a").op(A::GetVariable).push("createEmptyMovieClip")
        .op(A::CallMethod).op(A::Pop);
    a.push("a").op(A::GetVariable).push("variable").push("text").op(A::SetMember);
    a.push("root_var").push(5.0).op(A::SetVariable);
    return a;
}

TEST(Avm1DisplayList, targetPathsAndVariablePaths)
{
    // Each line: the path, the _target it leads to as a target, and typeof eval(path).
    struct Case {
        const char* path;
        const char* target;
        const char* type;
    };
    const Case cases[] = {
        {"/", "/", "movieclip"},
        {"//", "", "undefined"},
        {"a/", "/a", "movieclip"},
        // ".." is the parent after a slash; eval splits "a/.." at its last dot.
        {"a/..", "/", "undefined"},
        {"a/..:a", "/a", "movieclip"},
        {"../a", "", "undefined"},
        {"...:a", "", "undefined"},
        // After a slash a dot is part of the name; elsewhere it separates.
        {"_level0/a.child", "", "movieclip"},
        {"_level0.a/child", "/a/child", "undefined"},
        {"_level0:a.child", "/a/child", "movieclip"},
        {"a:child", "/a/child", "movieclip"},
        // Runs of colons and dots are skipped, but a slash needs a name after it.
        {"_level0/::a", "/a", "undefined"},
        {"_level0...", "/", "undefined"},
        {"_level0/:a:_level0", "/", "movieclip"},
        {"_flash0/a", "/a", "movieclip"},
        // `this` names nothing in a path; ":v" and ".v" have no object to look in.
        {"this", "", "movieclip"},
        {"/this", "", "undefined"},
        {".root_var", "", "undefined"},
        {"/.root_var", "", "number"},
        {"a/.variable", "", "string"},
    };
    Asm a;
    pathFixture(a);
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        a.push(c.path).push("|").op(A::StringAdd);
        a.push(c.path).push(11.0).op(A::GetProperty).op(A::StringAdd).push("|").op(A::StringAdd);
        a.push(c.path).op(A::GetVariable).op(A::TypeOf).op(A::StringAdd).op(A::Trace);
        expected.push_back(std::string(c.path) + "|" + c.target + "|" + c.type);
    }
    auto movie = movieWithClip(6);
    movie.doAction(a.finish()).showFrame();
    EXPECT_EQ(play(movie), expected);
}

TEST(Avm1DisplayList, targetThatNamesAPrimitiveIsReported)
{
    // A variable holding a clip is a target; one holding a number is not, and the debug
    // player says so once per action.
    Asm a;
    pathFixture(a);
    a.push("ref").push("a").op(A::GetVariable).op(A::SetVariable);
    for (const char* path : {"ref", "root_var", ":root_var", "a.variable", "/a.variable", "missing"})
        a.push(path).push(11.0).op(A::GetProperty).op(A::Trace);
    a.raw(setTarget("a:variable")).push("in").op(A::Trace).raw(setTarget(""));
    auto movie = movieWithClip(6);
    movie.doAction(a.finish()).showFrame();
    const std::string warning = "Parameters of primitive types are no longer coerced into the required type - Object.";
    const std::string none = "undefined";
    EXPECT_EQ(play(movie), (std::vector<std::string>{"/a", warning, none, warning, none, warning, none, none, none,
                                                     warning, "in"}));
}

TEST(Avm1DisplayList, swf4PathsKnowSlashesOnly)
{
    Asm a;
    for (const char* path : {"clip", "/clip/", "_level0:junk", "_flash0/clip", "clip:x", "/_level0", "_root",
                             "_level0/_level0"})
        a.push(path).push(11.0).op(A::GetProperty).op(A::Trace);
    // A slash path without a variable name gives no value.
    a.push("/clip").op(A::GetVariable).op(A::Trace);
    auto movie = movieWithClip(4);
    movie.doAction(a.finish()).showFrame();
    EXPECT_EQ(play(movie), (std::vector<std::string>{"/clip", "/clip", "/", "/clip", "undefined", "undefined",
                                                     "undefined", "undefined", "undefined"}));
}

TEST(Avm1DisplayList, varAndFunctionNamesThatArePathsAssignThere)
{
    // Outside functions `var /:v` and `function /:f` store on the root; a function's local
    // takes the name literally. Reading and writing split "p:o.k" the same way.
    Asm body;
    body.push("/:inner").push("local").op(A::DefineLocal);
    body.push("/:inner").op(A::GetVariable).op(A::Trace);
    Asm a;
    a.push("/:v").push("root").op(A::DefineLocal);
    a.push("/:w").op(A::DefineLocal2);
    a.function("/:f", {}, body);
    a.push(0.0).push("f").op(A::CallFunction).op(A::Pop);
    a.push("v").op(A::GetVariable).op(A::Trace);
    a.push("w").push(1.0).push("this").op(A::GetVariable).push("hasOwnProperty").op(A::CallMethod).op(A::Trace);
    a.push("inner").op(A::GetVariable).op(A::Trace);
    a.push("o").push("k").push(1.0).push(1.0).op(A::InitObject).op(A::SetVariable);
    a.push("/:o.k").push(2.0).op(A::SetVariable);
    a.push("o").op(A::GetVariable).push("k").op(A::GetMember).op(A::Trace);
    auto movie = movieWithClip(7);
    movie.doAction(a.finish()).showFrame();
    EXPECT_EQ(play(movie), (std::vector<std::string>{"undefined", "root", "true", "undefined", "2"}));
}

TEST(Avm1DisplayList, timelineVideoDuplicates)
{
    Asm a;
    a.push("video").push("copy").push(16390.0).op(A::CloneSprite);
    a.push("copy").op(A::GetVariable).op(A::Trace);
    zv::test::SwfBuilder movie(8);
    // DefineVideoStream: id 2, no frames, 0x0 pixels.
    movie.tag(60, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}).place(1, 2, 0, 0, "video").doAction(a.finish()).showFrame();
    EXPECT_EQ(play(movie), (std::vector<std::string>{"_level0.copy"}));
}

TEST(Avm1DisplayList, colourChangesStopTheTimelineMovingAClip)
{
    // Frame 2 moves both clips to x = 50; "tinted" had Color.setTransform, "rgb" Color.setRGB.
    zv::test::SwfBuilder empty(8);
    empty.doAction(zv::test::actionStop()).showFrame();
    Asm first;
    first.push("t").push(0.0).op(A::InitObject).op(A::SetVariable);
    first.push("t").op(A::GetVariable).push(1.0).push("tinted").op(A::GetVariable).push(1.0).push("Color")
        .op(A::NewObject).push("setTransform").op(A::CallMethod).op(A::Pop);
    first.push(255.0).push(1.0).push("rgb").op(A::GetVariable).push(1.0).push("Color").op(A::NewObject)
        .push("setRGB").op(A::CallMethod).op(A::Pop);
    Asm second;
    for (const char* name : {"tinted", "rgb", "plain"}) traceMember(second, name, "_x");
    second.op(A::Stop);
    zv::test::SwfBuilder movie(8);
    movie.sprite(2, 1, empty).place(1, 2, 10, 0, "tinted").place(2, 2, 10, 0, "rgb").place(3, 2, 10, 0, "plain");
    movie.doAction(first.finish()).showFrame();
    movie.move(1, 50, 0).move(2, 50, 0).move(3, 50, 0).doAction(second.finish()).showFrame();
    EXPECT_EQ(play(movie, 2), (std::vector<std::string>{"10", "10", "50"}));
}

TEST(Avm1DisplayList, attachedBitmapSizesItsClip)
{
    Asm a;
    a.push(0.0).push("mc").push(2.0).push("createEmptyMovieClip").op(A::CallFunction).op(A::Pop);
    a.push("b").pushBool(false).push(7.0).push(10.0).push(3.0).push("flash").op(A::GetVariable).push("display")
        .op(A::GetMember).push("BitmapData").op(A::NewMethod).op(A::SetVariable);
    a.push(5.0).push("b").op(A::GetVariable).push(2.0).push("mc").op(A::GetVariable).push("attachBitmap")
        .op(A::CallMethod).op(A::Pop);
    traceMember(a, "mc", "_width");
    traceMember(a, "mc", "_height");
    auto movie = movieWithClip();
    movie.doAction(a.finish()).showFrame();
    EXPECT_EQ(play(movie), (std::vector<std::string>{"10", "7"}));
}

TEST(Avm1DisplayList, highQualityIgnoresValuesThatAreNoNumbers)
{
    // SWF 4 reads "h" as 0, yet the quality stays.
    for (int version : {4, 8}) {
        Asm a;
        a.push("").push(16.0).push("h").op(A::SetProperty);
        a.push("").push(16.0).op(A::GetProperty).op(A::Trace);
        a.push("").push(16.0).push(0.0).op(A::SetProperty);
        a.push("").push(16.0).op(A::GetProperty).op(A::Trace);
        zv::test::SwfBuilder movie(version);
        movie.doAction(a.finish()).showFrame();
        EXPECT_EQ(play(movie), (std::vector<std::string>{"1", "0"})) << "SWF " << version;
    }
}

} // namespace zv::avm1::test
