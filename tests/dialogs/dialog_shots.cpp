// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Saves a picture of every dialog in the interface language of the environment:
// dialog_shots FOLDER writes FOLDER/<dialog>_<language>.png.
#include "app/settings.h"
#include "dialogs/dlg_open.h"
#include "dialogs/dlg_safety.h"
#include "dialogs/frm_about.h"
#include "dialogs/frm_pref.h"
#include "host/swf_player.h"
#include "platform/file_association.h"
#include "platform/language.h"
#include "player/frm_main.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Without a folder argument the program prints its usage and exits with code 2.
    if (argc < 2) {
        std::fputs("usage: dialog_shots FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // Nothing real is read or written.
    zv::app::MemorySettingsStore store;
    // The store and the registry are declared before the window and dialogs, so they outlive every
    // object that uses them until main returns.
    zv::app::setSettingsStore(&store);
    zv::platform::RecordingFileTypeRegistry registry;
    zv::platform::setFileTypeRegistry(&registry);

    const char* names[] = {"en", "ru", "tr"};
    // The integer value of interfaceLanguage indexes names, so the enum's order must match en, ru,
    // tr.
    const QString language = QString::fromLatin1(names[int(zv::platform::interfaceLanguage())]);
    zv::player::frmMain window{QString()};
    window.show();

    const auto shoot = [&](QWidget& dialog, const char* name) {
        dialog.show();
        // Waiting runs the event loop so the dialog is laid out and painted before grab takes the
        // picture.
        QTest::qWait(200);
        const QString path = QStringLiteral("%1/%2_%3.png").arg(folder, QString::fromLatin1(name), language);
        dialog.grab().save(path);
        std::printf("%s\n", qPrintable(path));
        dialog.hide();
    };
    zv::dialogs::dlgOpen open(&window, window.swfPlayer());
    shoot(open, "open");
    zv::dialogs::frmPref preferences(window);
    shoot(preferences, "preferences");
    zv::dialogs::dlgSafety safety(&window);
    shoot(safety, "safety");
    zv::dialogs::frmAbout about(&window);
    // Fixing the credits at top 100 and stopping the scroll timer makes the about picture the same
    // on every run.
    about.setNfoTop(100);
    about.tmrFX->stop();
    shoot(about, "about");
    // The event loop only ever runs inside qWait; exec is never called.
    return 0;
}
