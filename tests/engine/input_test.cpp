// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/button_object.h"
#include "display/movie_clip.h"
#include "display/script_hooks.h"
#include "player.h"
#include "render/qt_render.h"
#include "swf_builder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace zv;

namespace {

// Logs which button actions run (by their first action byte) and which clip events arrive.
class Hooks : public engine::ScriptHooks {
public:
    explicit Hooks(std::vector<std::string>& log) : m_log(log) {}
    void buttonAction(engine::ButtonObject&, std::span<const uint8_t> a) override
    {
        m_log.push_back("button " + std::to_string(a.empty() ? 0 : a[0]));
    }

private:
    std::vector<std::string>& m_log;
};

// DefineButton2 id 2: shape 1 in the up and hit states, shape 3 over, shape 4 down; actions
// 0x11 on press (OverUpToOverDown), 0x22 on release (OverDownToOverUp), 0x33 on roll out,
// unless `release` gives the release action's bytes.
std::vector<uint8_t> buttonTag(const std::vector<uint8_t>& release = {})
{
    test::BitWriter b;
    b.u16(2);
    b.u8(0);
    b.u16(0);
    size_t offsetPos = b.data.size() - 2;
    auto record = [&](uint8_t states, uint16_t id) {
        b.u8(states);
        b.u16(id);
        b.u16(1);
        b.ubits(0, 7); // identity matrix
        b.flush();
        b.ubits(0, 2); // empty colour transform
        b.ubits(1, 4);
        b.flush();
    };
    record(0x01 | 0x08, 1);
    record(0x02, 3);
    record(0x04, 4);
    b.u8(0);
    size_t actionsAt = b.data.size();
    b.data[offsetPos] = uint8_t(actionsAt - offsetPos);
    auto cond = [&](uint16_t c, std::vector<uint8_t> actions, bool last) {
        b.u16(last ? 0 : uint16_t(actions.size() + 5));
        b.u8(uint8_t(c >> 8));
        b.u8(uint8_t(c));
        for (uint8_t a : actions)
            b.u8(a);
        b.u8(0);
    };
    cond(0x0400, {0x11}, false);
    cond(0x0800, release.empty() ? std::vector<uint8_t>{0x22} : release, false);
    cond(0x0200, {0x33}, true);
    return b.data;
}

} // namespace

TEST(Input, buttonStatesActionsAndCursor)
{
    test::SwfBuilder movie(8, 200, 200);
    movie.rectShape(1, 0, 0, 50, 50, {255, 0, 0})
        .rectShape(3, 0, 0, 50, 50, {0, 255, 0})
        .rectShape(4, 0, 0, 50, 50, {0, 0, 255})
        .tag(34, buttonTag())
        .place(1, 2, 100, 100, "btn")
        .showFrame();
    std::vector<std::string> log;
    engine::Player player;
    player.setScriptHooks(std::make_unique<Hooks>(log));
    std::string error;
    ASSERT_TRUE(player.load(movie.build(), "button.swf", &error)) << error;
    auto* button = dynamic_cast<engine::ButtonObject*>(player.root()->childAt(1));
    ASSERT_TRUE(button);
    auto shown = [&] { return button->children().empty() ? 0 : button->children().begin()->second->characterId(); };
    EXPECT_EQ(shown(), 1);

    player.mouseMove(10, 10);
    EXPECT_EQ(player.cursor(), engine::Cursor::Arrow);
    player.mouseMove(120, 120);
    EXPECT_EQ(player.cursor(), engine::Cursor::Hand);
    EXPECT_EQ(shown(), 3);
    player.mouseDown();
    EXPECT_EQ(shown(), 4);
    player.mouseUp();
    EXPECT_EQ(shown(), 3);
    player.mouseMove(190, 10);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"button 17", "button 34", "button 51"}));

    // Pressed, dragged out and released outside: no release action.
    log.clear();
    player.mouseMove(120, 120);
    player.mouseDown();
    player.mouseMove(10, 10);
    player.mouseUp();
    EXPECT_EQ(log, (std::vector<std::string>{"button 17"}));
}

namespace {

// Push of int32 values followed by a string (the action record 0x96).
std::vector<uint8_t> pushInts(std::initializer_list<int32_t> values, const std::string& text)
{
    std::vector<uint8_t> body;
    for (int32_t v : values) {
        body.push_back(7);
        for (int i = 0; i < 4; ++i) body.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    }
    body.push_back(0);
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    std::vector<uint8_t> out{0x96, uint8_t(body.size()), uint8_t(body.size() >> 8)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace

TEST(Input, startDragFollowsThePointerInsideItsRectangle)
{
    test::SwfBuilder inner(8, 0, 0);
    inner.place(1, 1).showFrame();
    // startDrag("box", lockCenter false, constrained to 20,20 .. 150,120), then stop.
    std::vector<uint8_t> actions = pushInts({20, 20, 150, 120, 1, 0}, "box");
    actions.push_back(0x27);
    actions.push_back(0x07);
    test::SwfBuilder movie(8, 200, 200);
    movie.rectShape(1, 0, 0, 50, 50, {255, 0, 0})
        .sprite(5, 1, inner)
        .place(1, 5, 100, 100, "box")
        .doAction(actions)
        .showFrame();
    engine::Player player;
    std::string error;
    ASSERT_TRUE(player.load(movie.build(), "drag.swf", &error)) << error;
    engine::DisplayObject* box = player.root()->childAt(1);
    ASSERT_TRUE(box);
    auto at = [&] { return std::make_pair(box->matrix.tx / 20, box->matrix.ty / 20); };
    EXPECT_EQ(at(), std::make_pair(100.0, 100.0)); // keeps its offset from the pointer at (0, 0)

    player.mouseMove(30, 10);
    EXPECT_EQ(at(), std::make_pair(130.0, 110.0));
    player.mouseMove(100, 100); // past the rectangle's right and bottom edges
    EXPECT_EQ(at(), std::make_pair(150.0, 120.0));
    player.mouseMove(-200, -200);
    EXPECT_EQ(at(), std::make_pair(20.0, 20.0));
}

namespace {

struct TraceLog : engine::PlayerListener {
    std::vector<std::string> lines;
    void onTrace(const std::string& text) override { lines.push_back(text); }
};

} // namespace

// A movie loaded into a level above the root gets the pointer first where it has content;
// elsewhere the root's buttons still answer.
TEST(Input, buttonsOfLoadedLevelsAnswerThePointer)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zv_input_levels_" + std::to_string(::getpid()));
    fs::create_directories(dir);

    // A 200x200 movie with the button at (x, y) tracing `name` when clicked.
    auto withButton = [](const std::string& name, int x, int y) {
        test::SwfBuilder movie(8, 200, 200);
        movie.rectShape(1, 0, 0, 50, 50, {255, 0, 0})
            .rectShape(3, 0, 0, 50, 50, {0, 255, 0})
            .rectShape(4, 0, 0, 50, 50, {0, 0, 255})
            .tag(34, buttonTag(test::actionTrace(name)))
            .place(1, 2, x, y);
        return movie;
    };
    test::SwfBuilder top = withButton("level 1", 100, 100);
    top.showFrame();
    const auto topBytes = top.build();
    std::ofstream(dir / "top.swf", std::ios::binary).write(reinterpret_cast<const char*>(topBytes.data()),
                                                         std::streamsize(topBytes.size()));

    test::SwfBuilder main = withButton("root", 0, 0);
    main.doAction(test::actionGetUrl("top.swf", "_level1")).showFrame().showFrame();
    TraceLog log;
    engine::Player player(&log, {});
    std::string error;
    ASSERT_TRUE(player.load(main.build(), (dir / "main.swf").string(), &error)) << error;
    for (int i = 0; i < 3; ++i)
        player.runFrame();
    fs::remove_all(dir);

    auto click = [&](double x, double y) {
        player.mouseMove(x, y);
        player.mouseDown();
        player.mouseUp();
    };
    click(120, 120);
    click(20, 20);
    click(180, 20); // nothing there
    EXPECT_EQ(log.lines, (std::vector<std::string>{"level 1", "root"}));
}

namespace {

// Push of one string, GetVariable, Trace: trace(eval(path)).
std::vector<uint8_t> traceVariable(const std::string& path)
{
    std::vector<uint8_t> a{0x96, uint8_t(path.size() + 2), 0, 0};
    a.insert(a.end(), path.begin(), path.end());
    a.push_back(0);
    a.push_back(0x1c); // GetVariable
    a.push_back(0x26); // Trace
    return a;
}

} // namespace

// A frame rectangle that starts at (-50, -50): the root still sits at _x 0, the view begins at
// the rectangle's corner, and the pointer at the stage's centre is the root's origin.
TEST(Input, theFrameRectanglesCornerIsWhereTheViewAndThePointerBegin)
{
    test::SwfBuilder movie(8, 100, 100);
    movie.origin(-50, -50)
        .rectShape(1, 0, 0, 10, 10, {255, 0, 0})
        .place(1, 1, 0, 0)
        .doAction(traceVariable("_root._x"))
        .showFrame()
        .doAction(traceVariable("_root._xmouse"))
        .showFrame();
    TraceLog log;
    engine::Player player(&log, {});
    std::string error;
    ASSERT_TRUE(player.load(movie.build(), "origin.swf", &error)) << error;

    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        render::RenderOptions options;
        options.quality = engine::Quality::Low;
        render::render(player, painter, QTransform(), options);
    }
    EXPECT_EQ(image.pixel(55, 55), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(65, 65), qRgb(255, 255, 255));

    player.mouseMove(53, 50);
    player.runFrame();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"0", "3"}));
}
