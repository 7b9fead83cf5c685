// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "app/error_reporter.h"

#include "app/lifetime.h"
#include "app/strings.h"
#include "platform/message_box.h"

namespace zv::app {
namespace {

std::function<bool()>& closer()
{
    static std::function<bool()> s_closer;
    return s_closer;
}

} // namespace

void setMainWindowCloser(std::function<bool()> close)
{
    closer() = std::move(close);
}

QString errorReportText(const QString& context, std::int32_t number, const QString& source,
    const QString& description)
{
    const QString crlf = QStringLiteral("\r\n");
    return ResString(146) + crlf
        + crlf
        + ResString(147) + QStringLiteral(":\t") + context + crlf
        + ResString(148) + QStringLiteral(":\t") + QString::number(number) + crlf
        + ResString(149) + QStringLiteral(":\t") + source + crlf
        + crlf
        + ResString(150) + QStringLiteral(":\t") + description;
}

void ReportError(const QString& context, std::int32_t number, const QString& source, const QString& description)
{
    QString text;
    QString title;
    try {
        text = errorReportText(context, number, source, description);
        title = ResString(146);
    } catch (const std::exception&) {
        // The tables themselves failed: report in plain words rather than not at all.
        text = QStringLiteral("%1: %2 %3 %4").arg(context).arg(number).arg(source, description);
    }
    platform::MsgBox(text, platform::MB_OK_ONLY | platform::MB_ICON_EXCLAMATION, title);
    // Closing the main window runs its shutdown, which ends the program; when there is no main
    // window, or its shutdown is the step that failed, the program ends here.
    if (!(closer() && closer()()))
        lifetime().endProgram();
    if (!lifetime().ended())
        lifetime().endProgram();
}

} // namespace zv::app
