// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "platform/file_association.h"

#include "platform/app_identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace zv::platform {
namespace {

FileTypeRegistry* s_registry = nullptr;

constexpr int TOOL_TIMEOUT_MS = 20000;

// A key path split into its parts: "HKCR\ShockwaveFlash.ShockwaveFlash\Shell\Open\" gives
// {"shockwaveflash.shockwaveflash", "shell", "open"}; names ignore letter case.
QStringList keyParts(const QString& keyPath)
{
    QStringList parts = keyPath.toLower().split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && (parts.first() == QLatin1String("hkcr") || parts.first() == QLatin1String("hkey_classes_root")))
        parts.removeFirst();
    return parts;
}

bool writeIfChanged(const QString& path, const QByteArray& content, bool* changed, QString* error)
{
    *changed = false;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1.").arg(QFileInfo(path).absolutePath());
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    *changed = true;
    return true;
}

// Refreshes a desktop cache; the files work without it, so a missing or failing tool is no error.
void runTool(const QString& tool, const QString& folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {folder});
    if (process.waitForStarted(TOOL_TIMEOUT_MS) && !process.waitForFinished(TOOL_TIMEOUT_MS))
        process.kill();
}

QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// A menu text without its access-key mark: "&Open" gives "Open", "&&" stays one "&".
QString withoutAccessKey(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    return out;
}

// A desktop-entry string value: backslashes doubled, line breaks escaped.
QString desktopString(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    out.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return out;
}

// An action identifier: letters, digits and "-" only.
QString actionId(const QString& verb)
{
    QString id;
    for (const QChar c : verb) {
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-'))
            id += c;
    }
    if (id.isEmpty())
        id = QStringLiteral("Verb");
    id[0] = id[0].toUpper();
    return id;
}

} // namespace

bool RecordingFileTypeRegistry::RegWrite(const QString& keyPath, const QString& value, QString* error)
{
    if (attempts++ == refuseAt) {
        if (error)
            *error = QStringLiteral("Access to %1 is denied.").arg(keyPath);
        return false;
    }
    writes.append({keyPath, value});
    return true;
}

XdgFileTypeRegistry::XdgFileTypeRegistry(QString executable, QImage icon)
    : m_executable(std::move(executable))
    , m_icon(std::move(icon))
{
}

QString XdgFileTypeRegistry::mimeTypeFor(const QString& extension)
{
    const QString ext = extension.toLower().remove(0, extension.startsWith(QLatin1Char('.')) ? 1 : 0);
    if (ext == QLatin1String("swf"))
        return QStringLiteral("application/x-shockwave-flash");
    return QStringLiteral("application/x-zarvello-") + ext;
}

QString XdgFileTypeRegistry::dataHome()
{
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    return QDir::isAbsolutePath(env) ? env : QDir::homePath() + QStringLiteral("/.local/share");
}

QString XdgFileTypeRegistry::configHome()
{
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    return QDir::isAbsolutePath(env) ? env : QDir::homePath() + QStringLiteral("/.config");
}

QString XdgFileTypeRegistry::desktopFileName()
{
    return QStringLiteral("zarvello.desktop");
}

QString XdgFileTypeRegistry::desktopEntryPath()
{
    return dataHome() + QStringLiteral("/applications/") + desktopFileName();
}

QString XdgFileTypeRegistry::mimePackagePath()
{
    return dataHome() + QStringLiteral("/mime/packages/zarvello-swf.xml");
}

QString XdgFileTypeRegistry::mimeAppsListPath()
{
    return configHome() + QStringLiteral("/mimeapps.list");
}

QString XdgFileTypeRegistry::iconPath()
{
    return dataHome() + QStringLiteral("/icons/hicolor/48x48/apps/zarvello.png");
}

QString XdgFileTypeRegistry::execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString out = argument;
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (!needsQuotes)
        return out;
    QString quoted;
    for (const QChar c : out) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool XdgFileTypeRegistry::RegWrite(const QString& keyPath, const QString& value, QString* error)
{
    const QString key = keyParts(keyPath).join(QLatin1Char('\\'));
    if (key.isEmpty()) {
        if (error)
            *error = QStringLiteral("Invalid key %1.").arg(keyPath);
        return false;
    }
    bool replaced = false;
    for (auto& entry : m_values) {
        if (entry.first == key) {
            entry.second = value;
            replaced = true;
        }
    }
    if (!replaced)
        m_values.append({key, value});
    return render(error);
}

// Turns the values written so far into the desktop's files.
bool XdgFileTypeRegistry::render(QString* error)
{
    const auto valueOf = [this](const QString& key) -> std::optional<QString> {
        for (const auto& entry : m_values) {
            if (entry.first == key)
                return entry.second;
        }
        return std::nullopt;
    };

    // Extensions and the classes they name.
    QList<std::pair<QString, QString>> extensions; // extension, class (lower case)
    for (const auto& [key, value] : m_values) {
        if (key.startsWith(QLatin1Char('.')) && !key.contains(QLatin1Char('\\')))
            extensions.append({key, value.toLower()});
    }

    // The class with commands becomes the desktop entry: the first one written.
    QString appClass;
    QStringList verbs;
    for (const auto& [key, value] : m_values) {
        const QStringList parts = key.split(QLatin1Char('\\'));
        if (parts.size() == 4 && parts[1] == QLatin1String("shell") && parts[3] == QLatin1String("command")) {
            if (appClass.isEmpty())
                appClass = parts[0];
        }
    }
    for (const auto& [key, value] : m_values) {
        const QStringList parts = key.split(QLatin1Char('\\'));
        if (parts.size() >= 3 && parts[0] == appClass && parts[1] == QLatin1String("shell") && !verbs.contains(parts[2]))
            verbs.append(parts[2]);
    }

    // MIME packages: one type per extension, described by its class.
    QStringList mimeTypes;
    QString mimeXml;
    for (const auto& [extension, className] : extensions) {
        const QString type = mimeTypeFor(extension);
        mimeTypes.append(type);
        mimeXml += QStringLiteral("  <mime-type type=\"%1\">\n").arg(type);
        if (const auto description = valueOf(className); description && !description->isEmpty())
            mimeXml += QStringLiteral("    <comment>%1</comment>\n").arg(xmlEscaped(*description));
        mimeXml += QStringLiteral("    <glob pattern=\"*%1\"/>\n  </mime-type>\n").arg(xmlEscaped(extension));
    }
    if (!mimeXml.isEmpty()) {
        const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n")
            + mimeXml + QStringLiteral("</mime-info>\n");
        bool changed = false;
        if (!writeIfChanged(mimePackagePath(), xml.toUtf8(), &changed, error))
            return false;
        if (changed)
            runTool(QStringLiteral("update-mime-database"), dataHome() + QStringLiteral("/mime"));
    }

    if (appClass.isEmpty())
        return true;

    // The desktop entry. Commands start this executable with the file; the registry's own
    // command text names a Windows executable, so it is kept only as the record of the write.
    const QString exec = desktopString(execArgument(m_executable)) + QStringLiteral(" %f");
    QStringList classTypes;
    for (const auto& [extension, className] : extensions) {
        if (className == appClass)
            classTypes.append(mimeTypeFor(extension));
    }
    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    entry += QStringLiteral("Name=%1\n").arg(desktopString(QString::fromUtf8(APP_TITLE)));
    if (const auto description = valueOf(appClass); description && !description->isEmpty())
        entry += QStringLiteral("Comment=%1\n").arg(desktopString(*description));
    if (valueOf(appClass + QStringLiteral("\\defaulticon")) && !m_icon.isNull()) {
        const QString icon = iconPath();
        if (!QDir().mkpath(QFileInfo(icon).absolutePath()) || !m_icon.save(icon, "PNG")) {
            if (error)
                *error = QStringLiteral("Cannot write %1.").arg(icon);
            return false;
        }
        entry += QStringLiteral("Icon=%1\n").arg(desktopString(icon));
    }
    entry += QStringLiteral("Exec=%1\n").arg(exec);
    entry += QStringLiteral("Terminal=false\nNoDisplay=false\nCategories=AudioVideo;Video;Player;\n");
    if (!classTypes.isEmpty())
        entry += QStringLiteral("MimeType=%1;\n").arg(classTypes.join(QLatin1Char(';')));

    // The default verb comes first; every verb is an action named by its menu text.
    const QString defaultVerb = valueOf(appClass + QStringLiteral("\\shell")).value_or(QString()).toLower();
    if (verbs.contains(defaultVerb))
        verbs.move(verbs.indexOf(defaultVerb), 0);
    QStringList actionIds;
    QString actions;
    for (const QString& verb : verbs) {
        const QString id = actionId(verb);
        actionIds.append(id);
        const QString name = valueOf(appClass + QStringLiteral("\\shell\\") + verb).value_or(verb);
        actions += QStringLiteral("\n[Desktop Action %1]\nName=%2\nExec=%3\n")
                       .arg(id, desktopString(withoutAccessKey(name.isEmpty() ? verb : name)), exec);
    }
    if (!actionIds.isEmpty())
        entry += QStringLiteral("Actions=%1;\n").arg(actionIds.join(QLatin1Char(';')));
    entry += actions;

    bool changed = false;
    if (!writeIfChanged(desktopEntryPath(), entry.toUtf8(), &changed, error))
        return false;
    if (changed)
        runTool(QStringLiteral("update-desktop-database"), dataHome() + QStringLiteral("/applications"));

    // The entry becomes the user's choice for its types.
    for (const QString& type : classTypes) {
        const QString value = desktopFileName() + QLatin1Char(';');
        if (!setDesktopIniValue(mimeAppsListPath(), QStringLiteral("Default Applications"), type, desktopFileName(), error)
            || !setDesktopIniValue(mimeAppsListPath(), QStringLiteral("Added Associations"), type, value, error))
            return false;
    }
    return true;
}

bool setDesktopIniValue(const QString& path, const QString& section, const QString& key, const QString& value,
    QString* error)
{
    QStringList lines;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
            return false;
        }
        lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        file.close();
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    const QString line = key + QLatin1Char('=') + value;
    qsizetype sectionAt = -1;
    qsizetype insertAt = -1;
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (sectionAt >= 0)
                break; // the next section: our key was not there
            if (trimmed == header)
                sectionAt = insertAt = i + 1;
            continue;
        }
        if (sectionAt < 0)
            continue;
        if (!trimmed.isEmpty())
            insertAt = i + 1;
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        if (eq > 0 && trimmed.left(eq).trimmed() == key) {
            lines[i] = line;
            done = true;
        }
    }
    if (!done) {
        if (sectionAt < 0) {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(header);
            lines.append(line);
        } else {
            lines.insert(insertAt, line);
        }
    }
    bool changed = false;
    return writeIfChanged(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &changed, error);
}

std::shared_ptr<FileTypeRegistry> openFileTypeRegistry(const QImage& icon)
{
    if (s_registry)
        return std::shared_ptr<FileTypeRegistry>(s_registry, [](FileTypeRegistry*) {});
    return std::make_shared<XdgFileTypeRegistry>(QCoreApplication::applicationFilePath(), icon);
}

void setFileTypeRegistry(FileTypeRegistry* replacement)
{
    s_registry = replacement;
}

} // namespace zv::platform
