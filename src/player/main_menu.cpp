// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "player/main_menu.h"

#include "player/frm_main.h"

#include <cstring>

namespace zv::player {

// Each item appears after its parent, and buildMenus relies on this order because it finds the
// parent menu by name when it adds the child. Moving a child above its parent would leave that
// parent unfound.
const QList<MenuItemDef>& mainMenuItems()
{
    // The list is built once, on the first call, and that same list is returned afterwards. Fields
    // are name, parent, text id, shortcut, checkable, initially checked and command. Among the
    // quality items only Medium starts checked, so one quality is marked at start. SetMenuCaptions
    // skips the SEPARATOR rows. Items with a null command are menus or separators.
    static const QList<MenuItemDef> items = {
        {"mnuFile", nullptr, 101, nullptr, false, false, nullptr},
        {"mnuOpenLF", "mnuFile", 102, "Ctrl+O", false, false, &frmMain::onOpen},
        {"mnuFileSep1", "mnuFile", SEPARATOR, nullptr, false, false, nullptr},
        {"cmdExportHTML", "mnuFile", 156, nullptr, false, false, &frmMain::onExportHTML},
        {"mnuFileSep2", "mnuFile", SEPARATOR, nullptr, false, false, nullptr},
        {"mnuFileExit", "mnuFile", 103, nullptr, false, false, &frmMain::onExit},
        {"mnuView", nullptr, 104, nullptr, false, false, nullptr},
        {"mnuViewZoom", "mnuView", 105, nullptr, false, false, nullptr},
        {"mnuViewZoomShowAll", "mnuViewZoom", 106, "Ctrl+A", false, false, &frmMain::onShowAll},
        {"mnuViewZoomExtractFit", "mnuViewZoom", 107, "Ctrl+E", false, false, &frmMain::onExtractFit},
        {"mnuViewZoomStrech", "mnuViewZoom", 108, "Ctrl+S", false, false, &frmMain::onStretch},
        {"mnuViewZoomSep1", "mnuViewZoom", SEPARATOR, nullptr, false, false, nullptr},
        {"mnuViewZoomZoomIn", "mnuViewZoom", 109, nullptr, false, false, &frmMain::onZoomIn},
        {"mnuViewZoomZoomOut", "mnuViewZoom", 110, nullptr, false, false, &frmMain::onZoomOut},
        {"mnuViewSep3", "mnuView", SEPARATOR, nullptr, false, false, nullptr},
        {"mnuViewQuality", "mnuView", 111, nullptr, false, false, nullptr},
        {"mnuViewQualityAuto", "mnuViewQuality", 112, nullptr, true, false, &frmMain::onQualityAuto},
        {"mnuViewQualityBar", "mnuViewQuality", SEPARATOR, nullptr, false, false, nullptr},
        {"mnuViewQualityHigh", "mnuViewQuality", 113, "Ctrl+H", true, false, &frmMain::onQualityHigh},
        {"mnuViewQualityMedium", "mnuViewQuality", 114, "Ctrl+M", true, true, &frmMain::onQualityMedium},
        {"mnuViewQualityLow", "mnuViewQuality", 115, "Ctrl+L", true, false, &frmMain::onQualityLow},
        {"mnuViewSep4", "mnuView", SEPARATOR, nullptr, false, false, nullptr},
        {"mnuViewShowMenu", "mnuView", 117, nullptr, true, true, &frmMain::onShowMenu},
        {"mnuOptions", nullptr, 118, nullptr, false, false, nullptr},
        {"mnuPref", "mnuOptions", 119, nullptr, false, false, &frmMain::onPref},
        {"optbar1", "mnuOptions", SEPARATOR, nullptr, false, false, nullptr},
        {"cmdSafety", "mnuOptions", 159, nullptr, false, false, &frmMain::onSafety},
        {"mnuCtrl", nullptr, 121, nullptr, false, false, nullptr},
        {"mnuCtrlPlay", "mnuCtrl", 122, "F5", true, false, &frmMain::onPlay},
        {"mnuCtrlRewind", "mnuCtrl", 123, "Ctrl+R", false, false, &frmMain::onRewind},
        {"mnuCtrlSep1", "mnuCtrl", SEPARATOR, nullptr, false, false, nullptr},
        {"mnuCtrlStepF", "mnuCtrl", 124, "Ctrl+F", false, false, &frmMain::onStepForward},
        {"mnuCtrlStepB", "mnuCtrl", 125, "Ctrl+B", false, false, &frmMain::onStepBack},
        {"mnuCtrlSep2", "mnuCtrl", SEPARATOR, nullptr, false, false, nullptr},
        {"mnuCtrlLoop", "mnuCtrl", 126, "F7", true, false, &frmMain::onLoop},
        {"mnuHelp", nullptr, 127, nullptr, false, false, nullptr},
        {"mnuHelpWhatsNew", "mnuHelp", 128, nullptr, false, false, &frmMain::onWhatsNew},
        {"mnuHelpOnWeb", "mnuHelp", 129, nullptr, false, false, nullptr},
        {"AppWebPage", "mnuHelpOnWeb", 174, nullptr, false, false, &frmMain::onWebPage},
        {"WebThanks", "mnuHelpOnWeb", 175, nullptr, false, false, &frmMain::onThanks},
        {"mnuHelpBar1", "mnuHelp", SEPARATOR, nullptr, false, false, nullptr},
        {"mnuHelpAbout", "mnuHelp", 130, "F1", false, false, &frmMain::onAbout},
    };
    // buildMenus, SetMenuCaptions and hasChildren all walk this list in this order.
    return items;
}

// An item counts as a menu only because some later row names it as parent. For example,
// "mnuHelpOnWeb" is true through "AppWebPage", so buildMenus makes it a QMenu, while
// "mnuHelpAbout" is false and becomes a plain action.
bool hasChildren(const char* name)
{
    // This is a linear scan, and buildMenus calls it once per item.
    for (const MenuItemDef& item : mainMenuItems()) {
        // Top-level rows have a null parent and are skipped before strcmp, which needs two valid
        // strings. The match is exact and case-sensitive.
        if (item.parent && std::strcmp(item.parent, name) == 0)
            return true;
    }
    // False is also the answer for a name that is not in the table.
    return false;
}

} // namespace zv::player
