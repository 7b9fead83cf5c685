// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// A main window with every desktop service doubled, and helpers the dialog tests share.
#pragma once

#include "app/settings.h"
#include "app/shared_state.h"
#include "app/strings.h"
#include "host/swf_player.h"
#include "player/frm_main.h"
#include "support/test_doubles.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "{\n";
    for (const QString& text : list)
        *os << "  \"" << text.toStdString() << "\"\n";
    *os << "}";
}

namespace zv::testing {

/// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

/// The main window (not shown) with the doubles installed; English texts unless a test says otherwise.
class DialogTest : public ::testing::Test {
protected:
    DialogTest()
        : m_language("LANGUAGE", "en")
    {
        app::SBrd = app::SCENE_BORDER_3D;
        window = std::make_unique<player::frmMain>(QString());
        window->swfPlayer().clearCallLog();
    }

    /// The writes so far as "Section/Key=Text".
    QStringList writes() const
    {
        QStringList out;
        for (const auto& write : doubles.store.writes)
            out << write.section + QLatin1Char('/') + write.key + QLatin1Char('=') + write.text;
        return out;
    }

    ScopedEnv m_language;
    InstalledDoubles doubles;
    std::unique_ptr<player::frmMain> window;
};

} // namespace zv::testing
