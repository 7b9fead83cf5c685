// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// The commands of the main menu.
#include "player/frm_main.h"

#include "app/strings.h"
#include "dialogs/dlg_open.h"
#include "dialogs/dlg_safety.h"
#include "dialogs/frm_about.h"
#include "dialogs/frm_pref.h"
#include "export/dlg_export.h"
#include "host/swf_player.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "platform/shell.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>

namespace zv::player {
namespace {

// Runs one step of the open sequence; a failure in it does not stop the steps after it.
template <typename Step>
void ignoringFailure(Step&& step)
{
    try {
        step();
    } catch (...) {
    }
}

} // namespace

void frmMain::onOpen()
{
    ignoringFailure([&] { m_swfPlayer->setBackgroundColor(-1); });
    ignoringFailure([&] { m_swfPlayer->setBGColor(QString()); });
    // Confirming an address sets the host's movie and shows the host: the dialog does that itself.
    ignoringFailure([&] { showModal(openDialog()); });
    ignoringFailure([&] {
        if (menuItem(QStringLiteral("mnuCtrlPlay"))->isChecked())
            m_swfPlayer->Play();
    });
    // Opening a movie leaves full screen whether or not the dialog was confirmed.
    ignoringFailure([&] { FSCommand(QStringLiteral("FullScreen"), QStringLiteral("False")); });
}

void frmMain::onExportHTML()
{
    showExportDialog();
}

void frmMain::onExit()
{
    Unload();
}

void frmMain::onShowAll()
{
    m_swfPlayer->setScaleMode(0);
}

void frmMain::onExtractFit()
{
    m_swfPlayer->setScaleMode(1);
}

void frmMain::onStretch()
{
    // The host's "stretch" is scale mode 10, not the 2 of its scale names.
    m_swfPlayer->setScaleMode(10);
}

void frmMain::onZoomIn()
{
    m_swfPlayer->Zoom(50);
}

void frmMain::onZoomOut()
{
    m_swfPlayer->Zoom(0);
}

void frmMain::setQuality(const char* itemName, const QString& quality)
{
    m_swfPlayer->setQuality2(quality);
    for (const char* name : {"mnuViewQualityAuto", "mnuViewQualityHigh", "mnuViewQualityMedium", "mnuViewQualityLow"})
        menuItem(QString::fromLatin1(name))->setChecked(qstrcmp(name, itemName) == 0);
}

void frmMain::onQualityAuto()
{
    setQuality("mnuViewQualityAuto", QStringLiteral("AutoHigh"));
}

void frmMain::onQualityHigh()
{
    setQuality("mnuViewQualityHigh", QStringLiteral("High"));
}

void frmMain::onQualityMedium()
{
    setQuality("mnuViewQualityMedium", QStringLiteral("Medium"));
}

void frmMain::onQualityLow()
{
    setQuality("mnuViewQualityLow", QStringLiteral("Low"));
}

void frmMain::onShowMenu()
{
    QAction* item = menuItem(QStringLiteral("mnuViewShowMenu"));
    item->setChecked(!item->isChecked());
    m_swfPlayer->setMenu(item->isChecked());
}

void frmMain::onPref()
{
    showPrefDialog();
}

void frmMain::onSafety()
{
    showSafetyDialog();
}

void frmMain::onPlay()
{
    QAction* item = menuItem(QStringLiteral("mnuCtrlPlay"));
    item->setChecked(!item->isChecked());
    if (item->isChecked())
        m_swfPlayer->Play();
    else
        m_swfPlayer->Stop();
}

void frmMain::clearPlayCheck()
{
    menuItem(QStringLiteral("mnuCtrlPlay"))->setChecked(false);
}

void frmMain::onRewind()
{
    m_swfPlayer->Rewind();
    clearPlayCheck();
}

void frmMain::onStepForward()
{
    m_swfPlayer->Forward();
    clearPlayCheck();
}

void frmMain::onStepBack()
{
    m_swfPlayer->Back();
    clearPlayCheck();
}

void frmMain::onLoop()
{
    QAction* item = menuItem(QStringLiteral("mnuCtrlLoop"));
    item->setChecked(!item->isChecked());
    m_swfPlayer->setLoop(item->isChecked());
}

void frmMain::onWhatsNew()
{
    // The news file sits beside the executable; "/" joins folder and name on this platform.
    const QString file = QDir::fromNativeSeparators(QCoreApplication::applicationDirPath()) + QStringLiteral("/whats_new_")
        + app::ResString(100) + QStringLiteral(".txt");
    runShellCommand(QStringLiteral("notepad ") + file, platform::SW_NORMAL_FOCUS);
}

void frmMain::onWebPage()
{
    runShellCommand(QStringLiteral("explorer ") + QString::fromUtf8(platform::APP_WEB_PAGE), platform::SW_MAXIMIZED_FOCUS);
}

void frmMain::onThanks()
{
    // The item has no command.
}

void frmMain::onAbout()
{
    showAboutDialog();
}

void frmMain::runShellCommand(const QString& commandLine, int windowStyle)
{
    QString error;
    if (platform::shell().run(commandLine, windowStyle, &error))
        return;
    platform::MsgBox(QStringLiteral("Cannot run \"%1\".\r\n%2").arg(commandLine, error),
        platform::MB_OK_ONLY | platform::MB_ICON_EXCLAMATION, {}, this);
}

// The dialogs are shown modally and owned by this window, through showModal. Preferences, Safety
// and About are rebuilt from the store for each showing; the Export dialog lives for the whole
// run so that the movie name it last wrote stays.
void frmMain::showExportDialog()
{
    if (!m_dlgExport) {
        m_dlgExport = std::make_unique<dlgExport>(
            this, [this] { return openDialog().address(); },
            [this] { return QSizeF(m_swfPlayer->Width(), m_swfPlayer->Height()); });
    }
    showModal(*m_dlgExport);
}

void frmMain::showPrefDialog()
{
    dialogs::frmPref dialog(*this);
    showModal(dialog);
}

void frmMain::showSafetyDialog()
{
    dialogs::dlgSafety dialog(this);
    showModal(dialog);
}

void frmMain::showAboutDialog()
{
    dialogs::frmAbout dialog(this);
    showModal(dialog);
}

} // namespace zv::player
