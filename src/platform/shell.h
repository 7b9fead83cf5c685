// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QString>
#include <QStringList>

namespace zv::platform {

/// Window styles a started program is asked to use.
enum ShellWindowStyle : int { SW_HIDE = 0, SW_NORMAL_FOCUS = 1, SW_MINIMIZED_FOCUS = 2, SW_MAXIMIZED_FOCUS = 3 };

/// Starts command lines, detached from the player.
class Shell {
public:
    virtual ~Shell() = default;
    /// Starts `commandLine` detached; false (with `error` set) when it could not be started.
    virtual bool run(const QString& commandLine, int windowStyle, QString* error) = 0;
};

/// The shell in force: the desktop shell unless a test installed another.
Shell& shell();
/// Installs `replacement` (not owned; nullptr restores the desktop shell).
void setShell(Shell* replacement);

/// What the desktop shell does with a command line: the program and its arguments.
/// "notepad FILE" opens FILE in the desktop's text editor, "explorer ADDRESS" opens the address
/// in the browser (both through xdg-open), anything else runs through /bin/sh -c.
QStringList desktopCommandFor(const QString& commandLine);

/// A shell that records command lines and starts nothing (tests).
class RecordingShell final : public Shell {
public:
    bool run(const QString& commandLine, int windowStyle, QString* error) override;
    QStringList commandLines;
    QList<int> windowStyles;
    bool failNext = false;
};

} // namespace zv::platform
