// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QLocale>
#include <QString>

namespace zv::platform {

/// Interface languages the program has texts for.
enum class Language { English, Russian, Turkish };

/// The user's interface language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG (first set wins);
/// anything but Russian or Turkish gives English.
Language interfaceLanguage();
/// The language named by a locale text such as "ru_RU.UTF-8" or "tr:en".
Language languageFromLocaleName(const QString& name);
/// The Windows language identifier of `language` (1033, 1049, 1055).
int languageId(Language language);

/// The user's number format, from LC_ALL, LC_NUMERIC and LANG (first set wins; "C" when none is).
QLocale numberLocale();

} // namespace zv::platform
