// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "platform/shell.h"

#include <QProcess>
#include <QStandardPaths>

namespace zv::platform {
namespace {

QString restAfter(const QString& commandLine, int prefixLength)
{
    return commandLine.mid(prefixLength).trimmed();
}

class DesktopShell final : public Shell {
public:
    // The window style is ignored on the desktop.
    bool run(const QString& commandLine, int /*windowStyle*/, QString* error) override
    {
        const QStringList argv = desktopCommandFor(commandLine);
        if (argv.isEmpty()) {
            if (error)
                *error = QStringLiteral("Nothing to run.");
            return false;
        }
        // The program is resolved before starting, so a missing program is reported as "not
        // installed" rather than as a failed start.
        const QString program = QStandardPaths::findExecutable(argv.first());
        if (program.isEmpty()) {
            if (error)
                *error = QStringLiteral("The program \"%1\" is not installed.").arg(argv.first());
            return false;
        }
        // Detached, so the player neither waits for the program nor owns it.
        if (!QProcess::startDetached(program, argv.mid(1))) {
            if (error)
                *error = QStringLiteral("The program \"%1\" could not be started.").arg(argv.first());
            return false;
        }
        return true;
    }
};

DesktopShell s_desktopShell;
Shell* s_shell = nullptr;

} // namespace

QStringList desktopCommandFor(const QString& commandLine)
{
    const QString trimmed = commandLine.trimmed();
    if (trimmed.isEmpty())
        return {};
    // The trailing space means a bare "notepad" does not match and runs through /bin/sh. Matching
    // ignores case: "Notepad  readme.txt" gives {"xdg-open", "readme.txt"}.
    static const QString notepad = QStringLiteral("notepad ");
    static const QString explorer = QStringLiteral("explorer ");
    if (trimmed.startsWith(notepad, Qt::CaseInsensitive))
        return {QStringLiteral("xdg-open"), restAfter(trimmed, notepad.size())};
    if (trimmed.startsWith(explorer, Qt::CaseInsensitive))
        return {QStringLiteral("xdg-open"), restAfter(trimmed, explorer.size())};
    // The whole line goes to the shell as one argument, so the shell does its own quoting and
    // splitting.
    return {QStringLiteral("/bin/sh"), QStringLiteral("-c"), trimmed};
}

bool RecordingShell::run(const QString& commandLine, int windowStyle, QString* error)
{
    // Calls are recorded even when they fail.
    commandLines << commandLine;
    windowStyles << windowStyle;
    // failNext fails exactly one call and then resets.
    if (failNext) {
        failNext = false;
        if (error)
            *error = QStringLiteral("The program could not be started.");
        return false;
    }
    return true;
}

Shell& shell()
{
    return s_shell ? *s_shell : s_desktopShell;
}

void setShell(Shell* replacement)
{
    s_shell = replacement;
}

} // namespace zv::platform
