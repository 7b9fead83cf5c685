// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "display/button_object.h"
#include "display/movie_clip.h"
#include "display/script_hooks.h"
#include "player.h"
#include "swf_builder.h"

#include <gtest/gtest.h>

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
// 0x11 on press (OverUpToOverDown), 0x22 on release (OverDownToOverUp), 0x33 on roll out.
std::vector<uint8_t> buttonTag()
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
    auto cond = [&](uint16_t c, uint8_t action, bool last) {
        b.u16(last ? 0 : 6);
        b.u8(uint8_t(c >> 8));
        b.u8(uint8_t(c));
        b.u8(action);
        b.u8(0);
    };
    cond(0x0400, 0x11, false);
    cond(0x0800, 0x22, false);
    cond(0x0200, 0x33, true);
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
