// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "app/failure.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>

namespace zv::app {

/// The seven-line report of a failure (CR LF between lines, none after the last).
QString errorReportText(const QString& context, std::int32_t number, const QString& source,
    const QString& description);

/// Shows the failure report, then closes the main window as the user's closing does (its
/// shutdown runs once) and ends the program.
void ReportError(const QString& context, std::int32_t number, const QString& source, const QString& description);

/// The main window registers how to close itself; the closer returns false when there is no
/// main window to close.
void setMainWindowCloser(std::function<bool()> closer);

/// Runs `step` under a failure trap named `context`: a Failure (or any other exception, as
/// failure 5) goes to ReportError. Returns false when the step failed.
template <typename Step>
bool trapFailures(const char* context, Step&& step)
{
    try {
        step();
        return true;
    } catch (const Failure& failure) {
        ReportError(QString::fromUtf8(context), failure.number(), failure.source(), failure.description());
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(context), FAILURE_INVALID_CALL, QString::fromUtf8(FAILURE_SOURCE),
            QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace zv::app
