// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// The answers to the commands movies send.
#include "player/frm_main.h"

#include "app/failure.h"
#include "app/settings.h"
#include "host/swf_player.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "platform/shell.h"

namespace zv::player {
namespace {

using platform::MsgBox;

const QString QUESTION_TITLE = QStringLiteral("Question");

// "true"/"false" in any letter case, or a number (zero is false). Any other text reads as false:
// a movie can send anything, and an unreadable argument must not end the player.
bool readBoolean(const QString& args)
{
    try {
        return app::toTrueFalse(args);
    } catch (const app::Failure&) {
        return false;
    }
}

void msgBoxCommand(frmMain& window, const QString& args)
{
    MsgBox(args, platform::MB_OK_ONLY, QString::fromUtf8(platform::APP_TITLE), &window);
}

void showMenuCommand(frmMain& window, const QString& args)
{
    if (!readBoolean(args))
        window.setTopMenusVisible(false);
    if (readBoolean(args))
        window.setTopMenusVisible(true);
}

void fullScreenCommand(frmMain& window, const QString& args)
{
    if (readBoolean(args))
        window.enterFullScreen();
    if (!readBoolean(args))
        window.leaveFullScreen();
}

void allowScaleCommand(frmMain& window, const QString&)
{
    window.swfPlayer().setScaleMode(1);
}

void executeCommand(frmMain& window, const QString& args)
{
    const int answer = MsgBox(QStringLiteral("Execute ") + args + QStringLiteral("?"),
        platform::MB_YES_NO | platform::MB_ICON_INFORMATION, QUESTION_TITLE, &window);
    if (answer != platform::ANSWER_YES)
        return;
    // Started detached: the player neither waits for the program nor keeps its id.
    QString error;
    if (!platform::shell().run(args, platform::SW_MINIMIZED_FOCUS, &error))
        MsgBox(QStringLiteral("Cannot run \"%1\".\r\n%2").arg(args, error),
            platform::MB_OK_ONLY | platform::MB_ICON_EXCLAMATION, {}, &window);
}

void quitCommand(frmMain& window, const QString&)
{
    const int answer = MsgBox(QStringLiteral("Movie try to close Player\r\nReally close?"),
        platform::MB_YES_NO | platform::MB_ICON_QUESTION, QUESTION_TITLE, &window);
    if (answer == platform::ANSWER_YES)
        window.close(); // the same closing steps as the close box
}

void refuseCommand(frmMain& window, const QString& command, const QString& args)
{
    MsgBox(command + QStringLiteral(" FS Command blocked!\r\nCant do ") + args, platform::MB_ICON_INFORMATION,
        QStringLiteral("Atention"), &window);
}

struct MovieCommand {
    const char* name;
    void (*run)(frmMain& window, const QString& args);
};

// The commands a movie may send, matched on the lower-cased command text; any other is refused.
constexpr MovieCommand MOVIE_COMMANDS[] = {
    {"msgbox", msgBoxCommand},
    {"showmenu", showMenuCommand},
    {"menu", showMenuCommand},
    {"fullscreen", fullScreenCommand},
    {"allowscale", allowScaleCommand},
    {"execute", executeCommand},
    {"shell", executeCommand},
    {"quit", quitCommand},
    {"close", quitCommand},
};

} // namespace

void frmMain::FSCommand(const QString& command, const QString& args)
{
    // Exact match after lower-casing: no trimming, no prefixes.
    const QString name = command.toLower();
    for (const MovieCommand& entry : MOVIE_COMMANDS) {
        if (name == QLatin1String(entry.name)) {
            entry.run(*this, args);
            return;
        }
    }
    refuseCommand(*this, command, args);
}

} // namespace zv::player
