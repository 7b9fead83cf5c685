// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "app/mdl_settings.h"

#include "app/error_reporter.h"
#include "app/lifetime.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "platform/app_identity.h"
#include "host/swf_player.h"
#include "player/frm_main.h"
#include "player/scene_border.h"

#include <QAction>

namespace zv::app {

QString commandLineText(const QStringList& arguments)
{
    return arguments.mid(1).join(u' ');
}

std::unique_ptr<player::frmMain> Main(const QString& commandLine)
{
    auto window = std::make_unique<player::frmMain>(commandLine);
    player::frmMain& w = *window;
    trapFailures("Sub_Main", [&] {
        const QString settings = QString::fromLatin1(SECTION_SETTINGS);
        const auto read = [&](const char* key, const char* defaultText) {
            return ReadSetting(settings, QString::fromLatin1(key), QString::fromLatin1(defaultText));
        };

        // 1. The Load step runs before the window becomes visible.
        if (!trapFailures("frmMain_Load", [&] { w.Load(); }))
            return;
        w.show();

        // 2. Scene border.
        const qint16 border = toWholeNumber(read("SceneBrd", "0"));
        player::SetSBrdCol(w, border);
        if (lifetime().ended())
            return;
        if (border >= SCENE_BORDER_3D && border <= SCENE_BORDER_NONE)
            SBrd = border;

        // 3. Title.
        QString title = QString::fromUtf8(platform::APP_TITLE);
        if (toNumber(read("ShowVersion", "0")) == 1)
            title += QStringLiteral(".%1.%2").arg(platform::APP_VERSION_MINOR).arg(platform::APP_VERSION_REVISION);
        w.setWindowTitle(title);

        // 4, 5. Place and size.
        w.setTopTwips(toTwips(read("Top", "10")));
        w.setLeftTwips(toTwips(read("Left", "10")));
        w.setOuterHeightTwips(toTwips(read("Height", "3585")));
        w.setOuterWidthTwips(toTwips(read("Width", "4455")));

        // 6-9. Window mode, device fonts, the Loop and Menu check marks.
        w.swfPlayer().setWMode(WindowModeName(toWholeNumber(read("WindowMode", "0"))));
        w.swfPlayer().setDeviceFont(toTrueFalse(read("DeviceFont", "0")));
        w.menuItem(QStringLiteral("mnuCtrlLoop"))->setChecked(toTrueFalse(read("Loop", "0")));
        w.menuItem(QStringLiteral("mnuViewShowMenu"))->setChecked(toTrueFalse(read("Menu", "True")));

        // 10. Captions.
        w.SetMenuCaptions();
    });
    return window;
}

} // namespace zv::app
