// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QString>

#include <cstdint>
#include <exception>

namespace zv::app {

/// Failure numbers the program raises.
enum FailureNumber : std::int32_t {
    FAILURE_INVALID_CALL = 5,
    FAILURE_OVERFLOW = 6,
    FAILURE_TYPE_MISMATCH = 13,
    FAILURE_FILE_ACCESS = 75,
};

/// A failure: its number, the component that raised it and one sentence saying what went wrong.
/// Handlers that trap failures catch it and hand it to ReportError with their context name.
class Failure : public std::exception {
public:
    Failure(std::int32_t number, QString source, QString description);

    std::int32_t number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    std::int32_t m_number;
    QString m_source;
    QString m_description;
    QByteArray m_what;
};

/// The source name carried by failures of the program's own steps.
inline constexpr const char* FAILURE_SOURCE = "Zarvello";

/// Failure 13 "Type mismatch".
Failure typeMismatch();
/// Failure 6 "Overflow".
Failure overflow();

} // namespace zv::app
