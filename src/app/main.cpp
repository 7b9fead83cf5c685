// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// The player's entry: start-up, then the window's events until shutdown ends the program.
#include "app/lifetime.h"
#include "app/mdl_settings.h"
#include "platform/app_identity.h"
#include "player/frm_main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zarvello"));
    QApplication::setOrganizationName(QString::fromUtf8(zv::platform::APP_COMPANY));
    // The window stays alive after its shutdown until the loop ends; the shutdown decides when.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString commandLine = zv::app::commandLineText(QCoreApplication::arguments());
    std::unique_ptr<zv::player::frmMain> window = zv::app::Main(commandLine);
    if (zv::app::lifetime().ended())
        return 0;
    return QApplication::exec();
}
