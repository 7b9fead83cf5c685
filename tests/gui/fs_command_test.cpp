// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "player_window_fixture.h"

#include "platform/message_box.h"
#include "platform/shell.h"

#include <QMenuBar>

namespace zv::testing {
namespace {

using platform::ANSWER_NO;
using platform::ANSWER_YES;

// send raises the FSCommand through the host, so the window handles it as if the movie had sent
// it.
class MovieCommandTest : public PlayerWindowTest {
protected:
    void send(const QString& command, const QString& args) { window->swfPlayer().raiseFSCommand(command, args); }
    // The ASSERT returns only from this helper, not from the calling test, so the remaining checks
    // of that test still run.
    void expectOneBox(const QString& text, const QString& title, int style)
    {
        ASSERT_EQ(doubles.messageBox.shown.size(), 1);
        const auto& box = doubles.messageBox.shown.first();
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.title, title);
        EXPECT_EQ(box.style, style);
    }
    // Full screen here means four things at once: maximised, all top menus hidden, no menu bar and
    // no window border.
    void expectFullScreen()
    {
        EXPECT_TRUE(window->isMaximized());
        EXPECT_EQ(menusVisible(), NO_MENUS);
        EXPECT_FALSE(window->menuBar()->isVisible());
        EXPECT_TRUE(borderless());
    }
    void expectNormal()
    {
        EXPECT_FALSE(window->isMaximized());
        EXPECT_EQ(menusVisible(), ALL_MENUS);
        EXPECT_TRUE(window->menuBar()->isVisible());
        EXPECT_FALSE(borderless());
    }
};

TEST_F(MovieCommandTest, MsgboxShowsTheArgumentTitledWithTheApplication)
{
    // The argument reaches the box unchanged, including an empty one and one with CR LF, always
    // titled Zarvello 4 with style 0.
    for (const QString& args : {QStringLiteral("Hello from the movie"), QString(), QStringLiteral("two\r\nlines")}) {
        doubles.messageBox.shown.clear();
        send(QStringLiteral("MsgBox"), args);
        expectOneBox(args, QStringLiteral("Zarvello 4"), 0);
    }
}

TEST_F(MovieCommandTest, UnknownCommandsAreRefusedShowingTheCommandAsReceived)
{
    const struct {
        const char* command;
        const char* args;
    } cases[] = {
        {"Launch", "calc"},
        {" fullscreen", "true"}, // no trimming
        {"fullscreen ", "true"},
        {"FSCommand:quit", ""}, // no partial match
        {"msg", "x"},
        {"", ""},
        {"TrapAllKeys", "True"},
    };
    // Commands are matched exactly as received. For example "Launch" with "calc" gives the text
    // "Launch FS Command blocked!\r\nCant do calc" with style 64, and nothing reaches the host,
    // the window or the shell.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        doubles.messageBox.shown.clear();
        window->swfPlayer().clearCallLog();
        send(QString::fromLatin1(c.command), QString::fromLatin1(c.args));
        expectOneBox(QString::fromLatin1(c.command) + QStringLiteral(" FS Command blocked!\r\nCant do ")
                + QString::fromLatin1(c.args),
            QStringLiteral("Atention"), 64);
        EXPECT_TRUE(calls().isEmpty());
        EXPECT_FALSE(window->isMaximized());
        EXPECT_TRUE(doubles.shell.commandLines.isEmpty());
    }
}

TEST_F(MovieCommandTest, FullScreenInAndOutInAnyLetterCase)
{
    const struct {
        const char* command;
        const char* on;
        const char* off;
    } cases[] = {
        {"fullscreen", "true", "false"},
        {"FullScreen", "True", "False"},
        {"FULLSCREEN", "TRUE", "FALSE"},
        {"fullscreen", "1", "0"},
        {"fullscreen", "-1", "0.0"},
    };
    // Command and argument are read without regard to letter case, and the argument is read as a
    // number too: any non-zero value such as -1 turns full screen on, and 0 or 0.0 turns it off.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.on + "/" + c.off);
        send(QString::fromLatin1(c.command), QString::fromLatin1(c.on));
        settle(); // the window manager's resize into full screen must not bring the menus back
        expectFullScreen();
        send(QString::fromLatin1(c.command), QString::fromLatin1(c.off));
        settle();
        expectNormal();
    }
    EXPECT_TRUE(doubles.messageBox.shown.isEmpty());
}

TEST_F(MovieCommandTest, FullScreenEndsWithTheMenusHiddenAndTheHostFillingTheWindow)
{
    send(QStringLiteral("fullscreen"), QStringLiteral("true"));
    settle();
    expectFullScreen();
    const double w = window->clientWidthTwips();
    const double h = window->clientHeightTwips();
    // With a 20 twip margin on each side, a client area of 9000 x 6000 gives Move=20,20,8960,5960.
    EXPECT_EQ(calls().last(), QStringLiteral("Move=20,20,%1,%2").arg(w - 40).arg(h - 40));
    // The menu bar is gone, so the client area is the whole window.
    EXPECT_EQ(window->centralWidget()->height(), window->height());
}

TEST_F(MovieCommandTest, ResizeInFullScreenShowsFourMenusButNotOptions)
{
    send(QStringLiteral("fullscreen"), QStringLiteral("true"));
    settle();
    // Form_Resize is called directly while in full screen. It brings back four menus but not
    // Options, and it shows the menu bar again.
    window->Form_Resize();
    EXPECT_EQ(menusVisible(), MENUS_BUT_OPTIONS);
    EXPECT_TRUE(window->menuBar()->isVisible());
}

TEST_F(MovieCommandTest, ShowMenuAndMenuReadTheirArgumentAsABoolean)
{
    const struct {
        const char* args;
        bool shown;
    } cases[] = {
        {"false", false}, {"true", true}, {"FALSE", false}, {"tRuE", true}, {"0", false}, {"1", true},
        {"0.0", false}, {"2.5", true}, {"-1", true},
        // Neither Boolean nor number: read as false, nothing else happens.
        {"yes", false}, {"true", true}, {"", false}, {"on", false},
    };
    // The state carries over from case to case and from command to command, so each case changes
    // it from the one before. For example, "yes" follows "-1" and must hide the menus that "-1"
    // showed.
    for (const char* command : {"showmenu", "menu", "ShowMenu", "MENU"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(command) + " " + c.args);
            send(QString::fromLatin1(command), QString::fromLatin1(c.args));
            EXPECT_EQ(menusVisible(), c.shown ? ALL_MENUS : NO_MENUS);
            // isVisibleTo checks the menu bar against the window rather than against the screen.
            EXPECT_EQ(window->menuBar()->isVisibleTo(window.get()), c.shown);
            EXPECT_FALSE(window->isMaximized());
        }
    }
    EXPECT_TRUE(doubles.messageBox.shown.isEmpty());
    EXPECT_FALSE(doubles.lifetime.ended());
}

TEST_F(MovieCommandTest, FullScreenWithAnUnreadableArgumentLeavesFullScreen)
{
    send(QStringLiteral("fullscreen"), QStringLiteral("true"));
    settle();
    // An argument that cannot be read counts as false, so this leaves full screen, and no box is
    // shown.
    send(QStringLiteral("fullscreen"), QStringLiteral("maybe"));
    settle();
    expectNormal();
    EXPECT_TRUE(doubles.messageBox.shown.isEmpty());
}

TEST_F(MovieCommandTest, AllowScaleSetsExactFitWhateverTheArgument)
{
    for (const char* args : {"true", "false", ""}) {
        window->swfPlayer().clearCallLog();
        send(QStringLiteral("allowscale"), QString::fromLatin1(args));
        // Each send gives exactly one host call, ScaleMode=1, whatever the argument.
        EXPECT_EQ(calls(), QStringList{QStringLiteral("ScaleMode=1")});
    }
}

TEST_F(MovieCommandTest, ExecuteAndShellRunTheCommandLineOnlyAfterYes)
{
    for (const char* command : {"execute", "shell", "Execute"}) {
        for (int answer : {ANSWER_NO, ANSWER_YES}) {
            SCOPED_TRACE(std::string(command) + (answer == ANSWER_YES ? " yes" : " no"));
            doubles.messageBox.shown.clear();
            // The double's answer queue gives the reply to the single question box.
            doubles.messageBox.answers = {answer};
            doubles.shell.commandLines.clear();
            doubles.shell.windowStyles.clear();
            send(QString::fromLatin1(command), QStringLiteral("xterm -e top"));
            // The question is "Execute <argument>?", titled Question with style 68. The command
            // line runs only after Yes, and then exactly once, with SW_MINIMIZED_FOCUS.
            expectOneBox(QStringLiteral("Execute xterm -e top?"), QStringLiteral("Question"), 68);
            if (answer == ANSWER_YES) {
                EXPECT_EQ(doubles.shell.commandLines, QStringList{QStringLiteral("xterm -e top")});
                EXPECT_EQ(doubles.shell.windowStyles, QList<int>{platform::SW_MINIMIZED_FOCUS});
            } else {
                EXPECT_TRUE(doubles.shell.commandLines.isEmpty());
            }
        }
    }
}

TEST_F(MovieCommandTest, ExecuteThatCannotStartSaysSoAndThePlayerGoesOn)
{
    doubles.shell.failNext = true;
    send(QStringLiteral("execute"), QStringLiteral("no-such-program"));
    // The first box is the question; the second reports the failed start, names the program and
    // uses style 48. The player keeps running.
    ASSERT_EQ(doubles.messageBox.shown.size(), 2);
    EXPECT_TRUE(doubles.messageBox.shown[1].text.contains(QStringLiteral("no-such-program")));
    EXPECT_EQ(doubles.messageBox.shown[1].style, 48);
    EXPECT_FALSE(doubles.lifetime.ended());
}

TEST_F(MovieCommandTest, QuitAndCloseAskAndNoLeavesThePlayerRunning)
{
    for (const char* command : {"quit", "close", "Quit"}) {
        SCOPED_TRACE(command);
        doubles.messageBox.shown.clear();
        doubles.messageBox.answers = {ANSWER_NO};
        send(QString::fromLatin1(command), QStringLiteral("now"));
        // Answering No leaves the player running and the window visible, and no setting is
        // written.
        expectOneBox(QStringLiteral("Movie try to close Player\r\nReally close?"), QStringLiteral("Question"), 36);
        EXPECT_FALSE(doubles.lifetime.ended());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(doubles.store.writes.isEmpty());
    }
}

TEST_F(MovieCommandTest, QuitAnsweredYesClosesThroughTheShutdown)
{
    for (const char* command : {"quit", "close"}) {
        SCOPED_TRACE(command);
        // Each pass needs a fresh window, because the previous one has already shut down. The end
        // count is reset between TearDown and SetUp, and writes are cleared after SetUp, so only
        // this shutdown's writes are counted.
        TearDown();
        doubles.lifetime.endCount = 0;
        SetUp();
        doubles.store.writes.clear();
        doubles.messageBox.answers = {ANSWER_YES};
        item("mnuCtrlLoop")->setChecked(true);
        send(QString::fromLatin1(command), QString());
        EXPECT_EQ(doubles.lifetime.endCount, 1);
        EXPECT_TRUE(window->shuttingDown());
        EXPECT_FALSE(window->isVisible());
        ASSERT_FALSE(doubles.store.writes.isEmpty());
        // The first setting written on shutdown is Loop, as True because its item was checked just
        // before.
        EXPECT_EQ(doubles.store.writes.first().key, QStringLiteral("Loop"));
        EXPECT_EQ(doubles.store.writes.first().text, QStringLiteral("True"));
    }
}

} // namespace
} // namespace zv::testing
