// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "app/failure.h"

namespace zv::app {

Failure::Failure(std::int32_t number, QString source, QString description)
    : m_number(number)
    , m_source(std::move(source))
    , m_description(std::move(description))
    , m_what(m_description.toUtf8())
{
}

Failure typeMismatch()
{
    return Failure(FAILURE_TYPE_MISMATCH, QString::fromUtf8(FAILURE_SOURCE), QStringLiteral("Type mismatch"));
}

Failure overflow()
{
    return Failure(FAILURE_OVERFLOW, QString::fromUtf8(FAILURE_SOURCE), QStringLiteral("Overflow"));
}

} // namespace zv::app
