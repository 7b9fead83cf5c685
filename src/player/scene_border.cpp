// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "player/scene_border.h"

#include "app/error_reporter.h"
#include "platform/message_box.h"
#include "player/frm_main.h"

namespace zv::player {

void SetSBrdCol(frmMain& window, const qint16& style)
{
    app::trapFailures("SetSBrdCol", [&] {
        auto& ln = window.Ln;
        switch (style) {
        case 0:
            ln[0].color = COLOR_BUTTON_SHADOW;
            ln[1].color = ln[0].color;
            ln[2].color = COLOR_3D_HIGHLIGHT;
            ln[3].color = ln[2].color;
            break;
        case 1:
            for (LineShape& line : ln)
                line.color = 0;
            break;
        case 2:
            for (LineShape& line : ln)
                line.color = COLOR_BUTTON_FACE;
            break;
        default:
            platform::MsgBox(QStringLiteral("Bug! Please don't change settings from Registry!"),
                platform::MB_OK_ONLY | platform::MB_ICON_EXCLAMATION, {}, &window);
            return;
        }
        if (QWidget* client = window.centralWidget())
            client->update();
    });
}

} // namespace zv::player
