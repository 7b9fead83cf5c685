// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// The file-type registry the association command writes to: default values of keys under HKCR,
// which on Linux become a desktop entry, a MIME type and the user's default application.
#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

namespace zv::platform {

/// Keys of file types and their programs, each holding one default text value.
class FileTypeRegistry {
public:
    virtual ~FileTypeRegistry() = default;
    /// Stores `value` as the default value of `keyPath` (e.g. "HKCR\.swf\"), creating the key as
    /// needed. False with `error` set when the write is refused; earlier writes stay.
    virtual bool RegWrite(const QString& keyPath, const QString& value, QString* error) = 0;
};

/// A registry that records the writes in order and touches nothing (tests).
class RecordingFileTypeRegistry final : public FileTypeRegistry {
public:
    struct Write {
        QString keyPath;
        QString value;
    };
    bool RegWrite(const QString& keyPath, const QString& value, QString* error) override;
    QList<Write> writes;
    /// The 0-based number of the write to refuse (counting refused ones); -1 refuses none.
    int refuseAt = -1;
    int attempts = 0;
};

/// The desktop's registry, after the XDG rules: an extension key becomes a MIME package with
/// its glob, a file-type class becomes the program's desktop entry (one action per verb, each
/// starting this executable with the file), and once both exist the desktop entry becomes the
/// user's default application for the type. Files go under ${XDG_DATA_HOME:-~/.local/share} and
/// ${XDG_CONFIG_HOME:-~/.config}; the desktop's caches are refreshed when their tools are installed.
class XdgFileTypeRegistry final : public FileTypeRegistry {
public:
    /// A registry whose commands start `executable` and whose icon is `icon`.
    XdgFileTypeRegistry(QString executable, QImage icon);
    bool RegWrite(const QString& keyPath, const QString& value, QString* error) override;

    /// The MIME type that extension ".swf" stands for; other extensions get one of their own.
    static QString mimeTypeFor(const QString& extension);
    /// Where the files go.
    static QString dataHome();
    static QString configHome();
    static QString desktopEntryPath();
    static QString mimePackagePath();
    static QString mimeAppsListPath();
    static QString iconPath();
    /// The desktop entry's file name, as mimeapps.list names it.
    static QString desktopFileName();

    /// `argument` quoted for a desktop entry's Exec key when it needs quoting.
    static QString execArgument(const QString& argument);

private:
    bool render(QString* error);

    QString m_executable;
    QImage m_icon;
    // Key paths in lower case (registry names ignore letter case) to values, in writing order.
    QList<std::pair<QString, QString>> m_values;
};

/// A registry for one holder (the Preferences dialog while it is open): the installed test
/// double, else a new desktop registry for the running executable and `icon`.
std::shared_ptr<FileTypeRegistry> openFileTypeRegistry(const QImage& icon);
/// Installs `replacement` (not owned; nullptr restores the desktop registry).
void setFileTypeRegistry(FileTypeRegistry* replacement);

/// Sets `key` to `value` in `section` of a desktop INI file such as mimeapps.list, keeping every
/// other line as it was. False with `error` set when the file cannot be written.
bool setDesktopIniValue(const QString& path, const QString& section, const QString& key, const QString& value,
    QString* error);

} // namespace zv::platform
