// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "platform/ini_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringList>

namespace zv::platform {
namespace {

// How long write() waits for another running copy to release the lock before it gives up with an
// error.
constexpr int LOCK_WAIT_MS = 5000;

// Turns backslash, line feed and carriage return into two-character escapes so that a value always
// fits on one line. For example, a\b followed by a line break becomes a\\b\n.
QString escapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// Reverses escapeValue. Only \\, \n and \r are decoded. A backslash before any other character, or
// at the very end, is kept as it stands, so hand-written paths such as C:\x survive.
QString unescapeValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n == u'\\' || n == u'n' || n == u'r') {
                out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : QChar(u'\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// "[ Main ]" gives the name "Main". "[]" is a header with an empty name.
bool isSectionHeader(const QString& trimmed, QString* name)
{
    if (trimmed.size() < 2 || !trimmed.startsWith(u'[') || !trimmed.endsWith(u']'))
        return false;
    *name = trimmed.mid(1, trimmed.size() - 2).trimmed();
    return true;
}

bool isComment(const QString& trimmed)
{
    // Blank lines count here too, so callers skip them along with ; and # lines.
    return trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// Reads the whole file as lines; an absent file is an empty list.
bool readLines(const QString& path, QStringList* lines, QString* error)
{
    QFile file(path);
    // An absent file succeeds and leaves `lines` as the caller passed it.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read the settings file %1: %2").arg(path, file.errorString());
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    *lines = text.split(u'\n');
    for (QString& line : *lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // Text ending in a newline would leave an empty last element. Dropping trailing empty lines
    // keeps write(), which appends one newline, from adding a blank line on every save.
    while (!lines->isEmpty() && lines->last().isEmpty())
        lines->removeLast();
    return true;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

std::optional<QString> IniFile::read(const QString& section, const QString& key, QString* error) const
{
    QStringList lines;
    if (!readLines(m_path, &lines, error))
        return std::nullopt;
    // inSection is recomputed at each header, so a section that appears twice is searched in both
    // places. The first matching key wins.
    bool inSection = false;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        QString name;
        if (isSectionHeader(trimmed, &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || isComment(trimmed))
            continue;
        // The key ends at the first '=', so keys cannot contain '='. The value is everything after
        // it and is not trimmed.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return unescapeValue(line.mid(eq + 1));
    }
    return std::nullopt;
}

bool IniFile::write(const QString& section, const QString& key, const QString& value, QString* error) const
{
    const QFileInfo info(m_path);
    // The folder must exist before the lock, because the lock file sits beside the settings file.
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("Cannot create the settings folder %1").arg(info.absolutePath());
        return false;
    }
    // One writer at a time across running copies: read, change and replace under the lock.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    // A lock older than 30 s, such as one left by a crashed copy, may be taken over.
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(LOCK_WAIT_MS)) {
        if (error)
            *error = QStringLiteral("Cannot lock the settings file %1").arg(m_path);
        return false;
    }

    // Reading only after locking keeps any change another copy made before the lock was taken.
    QStringList lines;
    if (!readLines(m_path, &lines, error))
        return false;

    const QString entry = key + u'=' + escapeValue(value);
    bool inSection = false;
    // Points past the last non-blank line of the section, so a new key goes before any blank
    // separator. For example, "[A]", "x=1", "", "[B]" gives 2, and k=v lands between x=1 and the
    // blank line.
    qsizetype sectionEnd = -1; // line after the last line of the wanted section
    bool replaced = false;
    // The loop stops at the first replacement, so later duplicates of the key stay as they are.
    for (qsizetype i = 0; i < lines.size() && !replaced; ++i) {
        const QString trimmed = lines[i].trimmed();
        QString name;
        if (isSectionHeader(trimmed, &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        // Comment lines inside the section also move sectionEnd, so a new key goes after them.
        if (!trimmed.isEmpty())
            sectionEnd = i + 1;
        if (isComment(trimmed))
            continue;
        const qsizetype eq = lines[i].indexOf(u'=');
        if (eq >= 0 && lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = entry;
            replaced = true;
        }
    }
    if (!replaced) {
        if (sectionEnd >= 0) {
            lines.insert(sectionEnd, entry);
        } else {
            // A blank line separates the new section from existing text. An empty file gets none.
            if (!lines.isEmpty())
                lines << QString();
            lines << u'[' + section + u']' << entry;
        }
    }

    // QSaveFile writes to a temporary file and renames it only on commit(). Any failure before
    // that leaves the old file whole.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write the settings file %1: %2").arg(m_path, file.errorString());
        return false;
    }
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write the settings file %1: %2").arg(m_path, file.errorString());
        return false;
    }
    return true;
}

QString settingsFilePath(const QString& appName)
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + u'/' + appName + QStringLiteral("/settings.ini");
}

QString executableBaseName()
{
    const QStringList args = QCoreApplication::arguments();
    // The name the program was started under, taken from the first argument. completeBaseName
    // drops only the last extension, so "a.b.c" gives "a.b".
    const QString path = args.isEmpty() ? QCoreApplication::applicationFilePath() : args.first();
    const QString name = QFileInfo(path).completeBaseName();
    return name.isEmpty() ? QStringLiteral("zarvello") : name;
}

} // namespace zv::platform
