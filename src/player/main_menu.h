// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QList>

namespace zv::player {

class frmMain;

/// Caption ids with a special composition.
inline constexpr int SEPARATOR = 0;

/// One item of the main menu: its control name, the item it sits in (nullptr: the menu bar),
/// its caption's text id (SEPARATOR: a fixed "-"), shortcut, check mark and command.
struct MenuItemDef {
    const char* name;
    const char* parent;
    int textId;
    const char* shortcut;
    bool checkable;
    bool initiallyChecked;
    void (frmMain::*onClick)();
};

/// The whole menu tree, in order.
const QList<MenuItemDef>& mainMenuItems();

/// True when some item sits inside `name` (it is a menu, not a command).
bool hasChildren(const char* name);

} // namespace zv::player
