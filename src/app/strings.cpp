// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "app/strings.h"

#include "app/failure.h"

#include <QFile>
#include <QHash>

static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace zv::app {
namespace {

using Table = QHash<int, QString>;

Table loadTable(const QString& resource)
{
    initResources();
    Table table;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        bool ok = false;
        const int id = line.left(eq).toInt(&ok);
        if (eq > 0 && ok)
            table.insert(id, line.mid(eq + 1));
    }
    return table;
}

const Table& table(platform::Language language)
{
    // The tables are read-only resources; each is parsed once.
    static const Table english = loadTable(QStringLiteral(":/strings/en.txt"));
    static const Table russian = loadTable(QStringLiteral(":/strings/ru.txt"));
    static const Table turkish = loadTable(QStringLiteral(":/strings/tr.txt"));
    switch (language) {
    case platform::Language::Russian: return russian;
    case platform::Language::Turkish: return turkish;
    case platform::Language::English: break;
    }
    return english;
}

QString flagBase(platform::Language language)
{
    switch (language) {
    case platform::Language::Russian: return QStringLiteral(":/icons/flag_ru_");
    case platform::Language::Turkish: return QStringLiteral(":/icons/flag_tr_");
    case platform::Language::English: break;
    }
    return QStringLiteral(":/icons/flag_us_");
}

} // namespace

QString ResString(int id)
{
    return ResString(id, platform::interfaceLanguage());
}

QString ResString(int id, platform::Language language)
{
    const Table& t = table(language);
    const auto it = t.constFind(id);
    if (it == t.constEnd())
        throw Failure(FAILURE_INVALID_CALL, QString::fromUtf8(FAILURE_SOURCE),
            QStringLiteral("Resource with identifier '%1' not found").arg(id));
    return *it;
}

QList<int> stringIds(platform::Language language)
{
    QList<int> ids = table(language).keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

QIcon flagIcon()
{
    return flagIcon(platform::interfaceLanguage());
}

QIcon flagIcon(platform::Language language)
{
    initResources();
    QIcon icon;
    icon.addFile(flagBase(language) + QStringLiteral("32.png"), QSize(32, 32));
    icon.addFile(flagBase(language) + QStringLiteral("16.png"), QSize(16, 16));
    return icon;
}

QIcon appIcon()
{
    initResources();
    return QIcon(QStringLiteral(":/icons/app_48.png"));
}

} // namespace zv::app
