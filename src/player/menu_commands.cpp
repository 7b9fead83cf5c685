// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// The commands of the main menu.
#include "player/frm_main.h"

namespace zv::player {

void frmMain::onOpen() {}
void frmMain::onExportHTML() {}
void frmMain::onExit() { Unload(); }
void frmMain::onShowAll() {}
void frmMain::onExtractFit() {}
void frmMain::onStretch() {}
void frmMain::onZoomIn() {}
void frmMain::onZoomOut() {}
void frmMain::onQualityAuto() {}
void frmMain::onQualityHigh() {}
void frmMain::onQualityMedium() {}
void frmMain::onQualityLow() {}
void frmMain::onShowMenu() {}
void frmMain::onPref() {}
void frmMain::onSafety() {}
void frmMain::onPlay() {}
void frmMain::onRewind() {}
void frmMain::onStepForward() {}
void frmMain::onStepBack() {}
void frmMain::onLoop() {}
void frmMain::onWhatsNew() {}
void frmMain::onWebPage() {}
void frmMain::onThanks() {}
void frmMain::onAbout() {}

} // namespace zv::player
