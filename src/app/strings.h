// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "platform/language.h"

#include <QIcon>
#include <QList>
#include <QString>

namespace zv::app {

/// The interface text `id` in the user's interface language. Throws Failure 5 for an id the
/// tables don't hold.
QString ResString(int id);
/// The interface text `id` in `language` (tests and the dialogs that show all languages).
QString ResString(int id, platform::Language language);
/// Every id the tables hold, in ascending order.
QList<int> stringIds(platform::Language language);

/// The national flag of the interface language (icon 102), 32 x 32 and 16 x 16.
QIcon flagIcon();
QIcon flagIcon(platform::Language language);
/// The program's own icon.
QIcon appIcon();

} // namespace zv::app
