// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/movie_clip.h"
#include "display/player_state.h"
#include "display/script_hooks.h"
#include "player.h"
#include "swf_builder.h"

#include <gtest/gtest.h>

using namespace zv;
using engine::DisplayObject;
using engine::MovieClip;

namespace {

std::string nameOf(const DisplayObject& o)
{
    return o.parent() ? o.name : std::string("root");
}

// Records the DoAction blocks it is handed, decoding the test's "Push string; Trace" bytes,
// and with `events` also the load, enterFrame and construct events.
class RecordingHooks : public engine::ScriptHooks {
public:
    RecordingHooks(std::vector<std::string>& log, bool events) : m_log(log), m_events(events) {}
    void doAction(MovieClip& clip, std::span<const uint8_t> a) override
    {
        std::string text;
        if (a.size() > 4 && a[0] == 0x96)
            text.assign(reinterpret_cast<const char*>(a.data() + 4));
        m_log.push_back(nameOf(clip) + ":" + text);
    }
    void doInitAction(MovieClip&, uint16_t id, std::span<const uint8_t>) override
    {
        m_log.push_back("init:" + std::to_string(id));
    }
    void clipEvent(DisplayObject& o, engine::ClipEventFlag event, std::span<const uint8_t> actions) override
    {
        if (!m_events)
            return;
        if (event == engine::ClipEventLoad)
            m_log.push_back(nameOf(o) + ".load" + (actions.empty() ? "" : "(record)"));
        else if (event == engine::ClipEventEnterFrame)
            m_log.push_back(nameOf(o) + ".enterFrame");
        else if (event == engine::ClipEventUnload && o.kind() == engine::DisplayKind::MovieClip)
            m_log.push_back(nameOf(o) + ".unload@" + std::to_string(o.depth));
    }
    // Clips named "keep..." have an onUnload method.
    bool hasUnloadHandler(DisplayObject& o) override { return o.name.starts_with("keep"); }
    void construct(DisplayObject& o) override
    {
        if (m_events)
            m_log.push_back(nameOf(o) + ".construct");
    }

private:
    std::vector<std::string>& m_log;
    bool m_events;
};

class Notices : public engine::PlayerListener {
public:
    void onNotice(const std::string& text) override { notices.push_back(text); }
    std::vector<std::string> notices;
};

struct Fixture {
    std::vector<std::string> log;
    Notices listener;
    engine::Player player{&listener};

    explicit Fixture(const std::vector<uint8_t>& file, bool logEvents = false)
    {
        player.setScriptHooks(std::make_unique<RecordingHooks>(log, logEvents));
        std::string error;
        EXPECT_TRUE(player.load(file, "test.swf", &error)) << error;
    }
    DisplayObject* at(int depth) const { return player.root()->childAt(depth); }
};

} // namespace

TEST(Timeline, placeMoveRemoveAndLoop)
{
    test::SwfBuilder b;
    b.rectShape(1, 0, 0, 10, 10, {255, 0, 0})
        .place(1, 1, 5, 5)
        .showFrame()
        .move(1, 20, 30)
        .showFrame()
        .remove(1)
        .showFrame();
    Fixture f(b.build());
    ASSERT_TRUE(f.at(1));
    EXPECT_EQ(f.player.currentFrame(), 1);
    EXPECT_DOUBLE_EQ(f.at(1)->matrix.tx, 100);
    f.player.runFrame();
    EXPECT_EQ(f.player.currentFrame(), 2);
    EXPECT_DOUBLE_EQ(f.at(1)->matrix.tx, 400);
    EXPECT_DOUBLE_EQ(f.at(1)->matrix.ty, 600);
    f.player.runFrame();
    EXPECT_FALSE(f.at(1));
    f.player.runFrame(); // loops to frame 1
    EXPECT_EQ(f.player.currentFrame(), 1);
    ASSERT_TRUE(f.at(1));
    EXPECT_DOUBLE_EQ(f.at(1)->matrix.tx, 100);
}

// A placement on a depth the timeline already holds keeps the object there and goes in just
// below it; the depth then finds the newcomer, and taking it off leaves the first one.
TEST(Timeline, placingOnATakenDepthGoesInBelowWhatIsThere)
{
    test::SwfBuilder b;
    b.rectShape(1, 0, 0, 10, 10, {255, 0, 0})
        .rectShape(2, 5, 5, 10, 10, {0, 0, 0})
        .place(3, 1, 0, 0, "first")
        .place(3, 2, 0, 0, "second")
        .showFrame()
        .move(3, 20, 0)
        .showFrame()
        .remove(3)
        .showFrame();
    Fixture f(b.build());
    f.player.setLoop(false);
    const auto& list = f.player.root()->children();
    ASSERT_EQ(list.count(3), 2u);
    std::vector<std::string> order;
    for (const auto& [depth, child] : list)
        order.push_back(child->name);
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"})); // bottom first
    ASSERT_TRUE(f.at(3));
    EXPECT_EQ(f.at(3)->name, "second");
    EXPECT_TRUE(f.player.root()->childByName("first"));

    f.player.runFrame(); // a move changes the object the depth finds
    EXPECT_DOUBLE_EQ(f.player.root()->childByName("second")->matrix.tx, 400);
    EXPECT_DOUBLE_EQ(f.player.root()->childByName("first")->matrix.tx, 0);

    f.player.runFrame(); // and so does a removal
    ASSERT_EQ(list.count(3), 1u);
    EXPECT_EQ(f.at(3)->name, "first");
}

// Looping back rebuilds a shared depth like any other: only the object of frame 1 stays, so
// each pass through the frames ends with the same objects.
TEST(Timeline, loopingClearsLaterPlacementsOnASharedDepth)
{
    test::SwfBuilder b;
    b.rectShape(1, 0, 0, 10, 10, {255, 0, 0})
        .place(1, 1, 0, 0, "x")
        .showFrame()
        .place(1, 1, 0, 0, "y")
        .showFrame()
        .place(1, 1, 0, 0, "z")
        .showFrame();
    Fixture f(b.build());
    const auto& list = f.player.root()->children();
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(list.count(1), 1u) << "pass " << pass;
        f.player.runFrame();
        f.player.runFrame();
        EXPECT_EQ(list.count(1), 3u) << "pass " << pass;
        f.player.runFrame(); // back to frame 1
        ASSERT_TRUE(f.at(1));
        EXPECT_EQ(f.at(1)->name, "x");
    }
}

TEST(Timeline, withoutLoopTheRootStopsOnItsLastFrame)
{
    test::SwfBuilder b;
    b.showFrame().showFrame();
    Fixture f(b.build());
    f.player.setLoop(false);
    f.player.runFrame();
    f.player.runFrame();
    EXPECT_EQ(f.player.currentFrame(), 2);
    EXPECT_FALSE(f.player.isPlaying());
}

TEST(Timeline, gotoBackKeepsObjectsPlacedByTheSameTag)
{
    test::SwfBuilder b;
    b.rectShape(1, 0, 0, 10, 10, {255, 0, 0})
        .rectShape(2, 0, 0, 10, 10, {0, 255, 0})
        .place(1, 1)
        .place(2, 2)
        .showFrame()
        .move(1, 50, 0)
        .remove(2)
        .place(2, 2) // same character placed again: a different instance
        .place(3, 1)
        .showFrame()
        .showFrame();
    Fixture f(b.build());
    DisplayObject* first1 = f.at(1);
    f.player.runFrame();
    f.player.runFrame();
    EXPECT_EQ(f.at(1), first1);
    EXPECT_EQ(f.at(2)->placeFrame, 2) << "placed again: a new instance";
    ASSERT_TRUE(f.at(3));
    f.player.gotoFrame(1);
    EXPECT_EQ(f.player.currentFrame(), 1);
    EXPECT_EQ(f.at(1), first1) << "same depth, same character, same PlaceObject: kept";
    EXPECT_DOUBLE_EQ(f.at(1)->matrix.tx, 0) << "and reset to frame 1's matrix";
    ASSERT_TRUE(f.at(2));
    EXPECT_EQ(f.at(2)->placeFrame, 1);
    EXPECT_FALSE(f.at(3));
}

TEST(Timeline, gotoForwardFoldsSkippedFramesAndRunsOnlyTargetActions)
{
    test::SwfBuilder b;
    b.rectShape(1, 0, 0, 10, 10, {255, 0, 0})
        .doAction(test::actionTrace("one"))
        .showFrame()
        .place(1, 1)
        .doAction(test::actionTrace("two"))
        .showFrame()
        .move(1, 7, 0)
        .place(2, 1)
        .showFrame()
        .remove(2)
        .doAction(test::actionTrace("four"))
        .showFrame();
    Fixture f(b.build());
    f.log.clear();
    f.player.gotoFrame(4);
    EXPECT_EQ(f.log, (std::vector<std::string>{"root:four"}));
    ASSERT_TRUE(f.at(1));
    EXPECT_DOUBLE_EQ(f.at(1)->matrix.tx, 140);
    EXPECT_FALSE(f.at(2));
    f.player.prevFrame();
    EXPECT_EQ(f.player.currentFrame(), 3);
    EXPECT_FALSE(f.player.isPlaying());
    EXPECT_TRUE(f.at(2));
}

TEST(Timeline, spritesRunTheirOwnTimelineAndActionsQueueInOrder)
{
    test::SwfBuilder inner;
    inner.doAction(test::actionTrace("a1")).showFrame().doAction(test::actionTrace("a2")).showFrame();
    test::SwfBuilder b;
    b.sprite(5, 2, inner)
        .place(1, 5, 0, 0, "clip")
        .doAction(test::actionTrace("r1"))
        .showFrame()
        .doAction(test::actionTrace("r2"))
        .showFrame();
    Fixture f(b.build());
    auto* clip = dynamic_cast<MovieClip*>(f.at(1));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "clip");
    EXPECT_EQ(clip->currentFrame(), 1);
    f.player.runFrame();
    EXPECT_EQ(clip->currentFrame(), 2);
    f.player.stop();
    f.player.runFrame();
    EXPECT_EQ(f.player.currentFrame(), 2) << "the root waits";
    EXPECT_EQ(clip->currentFrame(), 1) << "its children go on";
    // Children run their frame before their parent.
    EXPECT_EQ(f.log, (std::vector<std::string>{"clip:a1", "root:r1", "clip:a2", "root:r2", "clip:a1"}));
}

// Each frame clips advance from the most recently created to the oldest (the root last), not
// in depth order; a clip placed during a frame shows its first frame at once.
TEST(Timeline, clipsAdvanceNewestFirst)
{
    test::SwfBuilder plain;
    plain.doAction(test::actionTrace("1")).showFrame().doAction(test::actionTrace("2")).showFrame();
    plain.doAction(test::actionTrace("3")).showFrame();
    test::SwfBuilder nesting;
    nesting.doAction(test::actionTrace("1")).showFrame();
    nesting.doAction(test::actionTrace("2")).place(2, 5, 0, 0, "child").showFrame();
    nesting.doAction(test::actionTrace("3")).showFrame();
    test::SwfBuilder b;
    b.sprite(5, 3, plain).sprite(6, 3, nesting);
    b.doAction(test::actionTrace("1")).place(1, 6, 0, 0, "a").place(4, 5, 0, 0, "b").showFrame();
    b.doAction(test::actionTrace("2")).showFrame();
    b.doAction(test::actionTrace("3")).showFrame();
    Fixture f(b.build());
    f.player.runFrame();
    f.player.runFrame();
    EXPECT_EQ(f.log, (std::vector<std::string>{"root:1", "a:1", "b:1",                  // placed in order
                                               "b:2", "a:2", "child:1", "root:2",       // b is newer than a
                                               "child:2", "b:3", "a:3", "root:3"}));   // child newest
}

// A placed clip is constructed before any frame script of the frame, its load event comes
// before its first frame's actions, and its enterFrame event before each later frame's.
TEST(Timeline, placedClipEventsRunByPriority)
{
    test::SwfBuilder inner;
    inner.doAction(test::actionTrace("1")).showFrame().doAction(test::actionTrace("2")).showFrame();
    test::SwfBuilder b;
    b.sprite(5, 2, inner);
    b.doAction(test::actionTrace("1")).place(1, 5, 0, 0, "clip").showFrame();
    b.doAction(test::actionTrace("2")).showFrame();
    Fixture f(b.build(), true);
    f.player.runFrame();
    EXPECT_EQ(f.log, (std::vector<std::string>{"clip.construct", "root:1", "clip.load", "clip:1",
                                               "clip.enterFrame", "clip:2", "root.enterFrame", "root:2"}));
}

// A removed clip with an unload handler stays, parked at -1 - depth, until its unload event
// (queued after the frame's scripts) ran; it gets no other event meanwhile, but the actions it
// queued still run. Children unload before their parent. Without a handler a clip goes at once.
TEST(Timeline, removedClipsWithUnloadHandlersLeaveAfterTheirEvent)
{
    test::SwfBuilder leaf;
    leaf.showFrame();
    test::SwfBuilder inner;
    inner.place(1, 4, 0, 0, "keepChild").doAction(test::actionTrace("1")).showFrame();
    inner.doAction(test::actionTrace("2")).showFrame();
    test::SwfBuilder b;
    test::SwfBuilder plain;
    plain.showFrame().doAction(test::actionTrace("2")).showFrame();
    b.sprite(4, 1, leaf).sprite(5, 2, inner).sprite(6, 2, plain);
    b.place(1, 5, 0, 0, "keepA").place(2, 6, 0, 0, "goneB").showFrame();
    b.doAction(test::actionTrace("r2")).remove(1).remove(2).showFrame();
    Fixture f(b.build(), true);
    f.log.clear();
    f.player.runFrame();
    EXPECT_EQ(f.log, (std::vector<std::string>{"goneB.unload@2", "keepA:2", "root.enterFrame", "root:r2",
                                               "keepChild.unload@1", "keepA.unload@-2"}));
    EXPECT_FALSE(f.at(1));
    EXPECT_FALSE(f.at(-2));
    EXPECT_TRUE(f.player.root()->children().empty());
}

// The playhead moves over the frames a sprite really has, whatever its header claims; tags after
// the last ShowFrame run once when it gets there, and only a sprite closed by an End tag with
// nothing left unfinished loops.
TEST(Timeline, spritesLoopOnlyOverFinishedFrames)
{
    struct Case {
        const char* name;
        int declared, shown;
        bool trailing, end;
        std::vector<std::string> log;
        int totalFrames;
    };
    const Case cases[] = {
        {"two frames", 2, 2, false, true, {"clip:1", "clip:2", "clip:1", "clip:2"}, 2},
        {"header claims more", 3, 2, false, true, {"clip:1", "clip:2", "clip:1", "clip:2"}, 3},
        {"header claims fewer", 1, 2, false, true, {"clip:1", "clip:2", "clip:1", "clip:2"}, 1},
        {"no End tag", 2, 2, false, false, {"clip:1", "clip:2"}, 2},
        {"trailing tags", 1, 1, true, true, {"clip:1", "clip:t"}, 1},
        {"trailing after two", 2, 2, true, true, {"clip:1", "clip:2", "clip:t"}, 2},
        {"only trailing tags", 0, 0, true, true, {"clip:t"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SwfBuilder inner;
        for (int i = 1; i <= c.shown; ++i)
            inner.doAction(test::actionTrace(std::to_string(i))).showFrame();
        if (c.trailing)
            inner.doAction(test::actionTrace("t"));
        test::BitWriter w;
        w.u16(5);
        w.u16(uint16_t(c.declared));
        w.bytes(inner.tags());
        if (c.end)
            w.u16(0);
        test::SwfBuilder b;
        b.tag(39, w.data, true).place(1, 5, 0, 0, "clip").showFrame();
        Fixture f(b.build());
        for (int i = 0; i < 3; ++i)
            f.player.runFrame();
        EXPECT_EQ(f.log, c.log);
        auto* clip = dynamic_cast<MovieClip*>(f.at(1));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->totalFrames(), c.totalFrames);
    }
}

// A clip action record fires only for the events its PlaceObject's summary of all events lists.
TEST(Timeline, clipActionsFireOnlyForSummarisedEvents)
{
    auto placeWithLoadRecord = [](uint16_t depth, uint32_t allEvents, const std::string& name) {
        test::BitWriter w;
        w.u8(0x80 | 0x20 | 0x02); // clip actions, name, character
        w.u16(depth);
        w.u16(5);
        w.string(name);
        w.u16(0);
        w.u32(allEvents);
        w.u32(0x01); // onClipEvent(load)
        w.u32(1);
        w.u8(0); // End action
        w.u32(0);
        return w.data;
    };
    test::SwfBuilder inner;
    inner.showFrame();
    test::SwfBuilder b;
    b.sprite(5, 1, inner);
    b.tag(26, placeWithLoadRecord(1, 0x01, "listed")).tag(26, placeWithLoadRecord(2, 0, "unlisted")).showFrame();
    Fixture f(b.build(), true);
    EXPECT_EQ(f.log, (std::vector<std::string>{"listed.construct", "unlisted.construct", "listed.load(record)",
                                               "unlisted.load"}));
}

TEST(Timeline, advanceRunsFramesAsTheyFallDue)
{
    test::SwfBuilder b(8, 100, 100, 10);
    for (int i = 0; i < 10; ++i)
        b.showFrame();
    Fixture f(b.build());
    f.player.advance(99);
    EXPECT_EQ(f.player.currentFrame(), 1);
    f.player.advance(1);
    EXPECT_EQ(f.player.currentFrame(), 2);
    f.player.advance(250);
    EXPECT_EQ(f.player.currentFrame(), 4);
    EXPECT_DOUBLE_EQ(f.player.timeMs(), 300);
}

TEST(Timeline, labelsExportsAndFileAttributes)
{
    test::SwfBuilder b;
    b.tag(69, {0x08, 0, 0, 0}) // FileAttributes with the ActionScript 3 flag
        .rectShape(1, 0, 0, 1, 1, {0, 0, 0})
        .tag(56, {1, 0, 1, 0, 'B', 'o', 'x', 0}) // ExportAssets 1 -> "Box"
        .showFrame()
        .frameLabel("Intro")
        .showFrame();
    Fixture f(b.build());
    EXPECT_TRUE(f.player.info().actionScript3);
    EXPECT_EQ(f.listener.notices, (std::vector<std::string>{"ActionScript 3 scripts do not run"}));
    EXPECT_EQ(f.player.root()->frameOfLabel("intro"), 2);
    EXPECT_EQ(f.player.root()->frameOfLabel("nope"), 0);
    ASSERT_TRUE(f.player.root()->library().exported("box"));
    EXPECT_EQ(f.player.root()->library().exported("Box")->id(), 1);
}

TEST(Timeline, initActionsRunOnceBeforeFrameActions)
{
    test::SwfBuilder b;
    b.doAction(test::actionTrace("frame"))
        .tag(59, {7, 0, 0x07, 0}) // DoInitAction for sprite 7
        .showFrame()
        .showFrame();
    Fixture f(b.build());
    f.player.runFrame();
    f.player.runFrame();
    EXPECT_EQ(f.log, (std::vector<std::string>{"init:7", "root:frame", "root:frame"}));
}

TEST(Timeline, loadingAnotherMovieStartsAfresh)
{
    test::SwfBuilder first;
    first.rectShape(1, 0, 0, 1, 1, {0, 0, 0}).place(1, 1).showFrame().showFrame().showFrame();
    test::SwfBuilder second(6, 40, 30, 5);
    second.background({9, 8, 7}).showFrame();
    Fixture f(first.build());
    f.player.runFrame();
    f.player.runFrame();
    std::string error;
    ASSERT_TRUE(f.player.load(second.build(), "second.swf", &error)) << error;
    EXPECT_EQ(f.player.currentFrame(), 1);
    EXPECT_EQ(f.player.frameCount(), 1);
    EXPECT_EQ(f.player.backgroundRgb(), 0x090807u);
    EXPECT_EQ(f.player.info().widthPixels(), 40);
    EXPECT_FALSE(f.player.root()->childAt(1));
    EXPECT_DOUBLE_EQ(f.player.timeMs(), 0);
}

TEST(Timeline, aRootMissingDeclaredFramesHoldsOnItsLastCompleteFrame)
{
    test::SwfBuilder b;
    b.rectShape(1, 0, 0, 5, 5, {1, 1, 1})
        .doAction(test::actionTrace("start"))
        .showFrame()
        .showFrame()
        .place(1, 1); // never completed by a ShowFrame
    Fixture f(b.build('F', 5));
    for (int i = 0; i < 6; ++i)
        f.player.runFrame();
    EXPECT_EQ(f.player.currentFrame(), 2);
    EXPECT_TRUE(f.player.isPlaying());
    EXPECT_FALSE(f.at(1)) << "the unfinished frame is never shown";
    EXPECT_EQ(f.log, (std::vector<std::string>{"root:start"}));
}

TEST(Timeline, charactersAndExportsAreUsableOnceTheirFrameWasReached)
{
    // Frame 1 places shape 2 and looks for "Late", both defined only in frame 2; a goto past
    // frame 3 makes shape 3 placeable as well.
    test::SwfBuilder b;
    b.rectShape(1, 0, 0, 1, 1, {0, 0, 0})
        .place(1, 1)
        .place(2, 2)
        .showFrame()
        .rectShape(2, 0, 0, 2, 2, {0, 0, 0})
        .tag(56, {1, 0, 2, 0, 'L', 'a', 't', 'e', 0}) // ExportAssets 2 -> "Late"
        .tag(56, {1, 0, 1, 0, 'E', 'a', 'r', 'l', 'y', 0})
        .showFrame()
        .rectShape(3, 0, 0, 3, 3, {0, 0, 0})
        .showFrame()
        .place(3, 3)
        .showFrame();
    Fixture f(b.build());
    const auto& lib = f.player.root()->library();
    EXPECT_TRUE(f.at(1));
    EXPECT_FALSE(f.at(2)) << "shape 2 is defined after the frame that places it";
    EXPECT_FALSE(lib.exported("Late"));
    EXPECT_FALSE(lib.exported("early")) << "an export counts from its own frame, not its character's";
    f.player.runFrame();
    EXPECT_FALSE(f.at(2)) << "a placement that failed is not retried";
    ASSERT_TRUE(lib.exported("late"));
    EXPECT_EQ(lib.exported("Late")->id(), 2);
    EXPECT_TRUE(lib.exported("Early"));
    EXPECT_FALSE(lib.placeable(3));
    f.player.root()->gotoFrame(f.player.state(), 4);
    EXPECT_TRUE(f.at(3)) << "a goto forward defines what the frames it skips define";
    f.player.runFrame(); // back to frame 1, which now finds shape 2
    EXPECT_EQ(f.player.currentFrame(), 1);
    ASSERT_TRUE(f.at(2));
    EXPECT_EQ(f.at(2)->characterId(), 2);
}
