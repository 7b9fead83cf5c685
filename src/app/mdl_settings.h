// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace zv::player {
class frmMain;
}

namespace zv::app {

/// The movie text of a command line: every argument after the program's name, joined by single
/// blanks, as the shell hands over a double-clicked file (not split, not unquoted).
QString commandLineText(const QStringList& arguments);

/// Start-up: shows the main window (its Load step takes the command-line movie), applies the
/// stored preferences and captions the menus. A trapped failure is reported and ends the
/// program; the window is returned either way (check lifetime().ended()).
std::unique_ptr<player::frmMain> Main(const QString& commandLine);

} // namespace zv::app
