// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "app/lifetime.h"

#include <QCoreApplication>
#include <QTimer>

namespace zv::app {
namespace {

class ApplicationLifetime final : public Lifetime {
public:
    void endProgram() override
    {
        m_ended = true;
        // exit() does nothing before the event loop runs; the queued quit ends a loop that is
        // about to start, and main() does not start one once ended() is true.
        QCoreApplication::exit(0);
        if (QCoreApplication::instance())
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }
    bool ended() const override { return m_ended; }

private:
    bool m_ended = false;
};

ApplicationLifetime s_applicationLifetime;
Lifetime* s_lifetime = nullptr;

} // namespace

Lifetime& lifetime()
{
    return s_lifetime ? *s_lifetime : s_applicationLifetime;
}

void setLifetime(Lifetime* replacement)
{
    s_lifetime = replacement;
}

} // namespace zv::app
