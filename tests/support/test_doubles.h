// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Test doubles for the desktop services: message boxes answered from a script, a shell that
// records command lines, a settings store in memory and a lifetime that never exits.
#pragma once

#include "app/lifetime.h"
#include "app/settings.h"
#include "platform/message_box.h"
#include "platform/shell.h"

#include <QList>
#include <QString>

namespace zv::testing {

/// Answers message boxes from a queue (empty queue: the first button's answer) and records them.
class ScriptedMessageBox final : public platform::MessageBoxService {
public:
    struct Shown {
        QString text;
        QString title;
        int style;
    };
    int show(QWidget*, const QString& text, const QString& title, int style) override
    {
        shown.append({text, title, style});
        if (!answers.isEmpty())
            return answers.takeFirst();
        return (style & 0x0f) == platform::MB_YES_NO ? platform::ANSWER_YES : platform::ANSWER_OK;
    }
    QList<int> answers;
    QList<Shown> shown;
};

/// Installs every double for the lifetime of a test and restores the real services after it.
struct InstalledDoubles {
    InstalledDoubles()
    {
        platform::setMessageBoxService(&messageBox);
        platform::setShell(&shell);
        app::setSettingsStore(&store);
        app::setLifetime(&lifetime);
    }
    ~InstalledDoubles()
    {
        platform::setMessageBoxService(nullptr);
        platform::setShell(nullptr);
        app::setSettingsStore(nullptr);
        app::setLifetime(nullptr);
    }
    InstalledDoubles(const InstalledDoubles&) = delete;
    InstalledDoubles& operator=(const InstalledDoubles&) = delete;

    ScriptedMessageBox messageBox;
    platform::RecordingShell shell;
    app::MemorySettingsStore store;
    app::RecordingLifetime lifetime;
};

} // namespace zv::testing
