// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "platform/language.h"

#include <QByteArray>

namespace zv::platform {
namespace {

QString firstSetVariable(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return QString::fromLocal8Bit(value);
    }
    return {};
}

} // namespace

Language languageFromLocaleName(const QString& name)
{
    // "ru_RU.UTF-8", "tr", "ru:en" (LANGUAGE lists several; the first is preferred)
    const QString first = name.section(u':', 0, 0);
    // For example, "ru_RU.UTF-8" gives "ru" and "TR@euro" gives "tr".
    const QString code = first.section(u'_', 0, 0).section(u'.', 0, 0).section(u'@', 0, 0).toLower();
    if (code == u"ru")
        return Language::Russian;
    if (code == u"tr")
        return Language::Turkish;
    // An empty name, meaning nothing is set, also gives English.
    return Language::English;
}

Language interfaceLanguage()
{
    return languageFromLocaleName(firstSetVariable({"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}));
}

int languageId(Language language)
{
    switch (language) {
    case Language::Russian: return 1049;
    case Language::Turkish: return 1055;
    // English breaks out so that it, like any value outside the enum, falls through to 1033.
    case Language::English: break;
    }
    return 1033;
}

QLocale numberLocale()
{
    QString name = firstSetVariable({"LC_ALL", "LC_NUMERIC", "LANG"});
    // "de_DE.UTF-8" becomes "de_DE". Unset, "C" and "POSIX" all use the C locale.
    name = name.section(u'.', 0, 0).section(u'@', 0, 0);
    QLocale locale = (name.isEmpty() || name == u"C" || name == u"POSIX") ? QLocale::c() : QLocale(name);
    // Whole numbers are read and written without digit grouping.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace zv::platform
