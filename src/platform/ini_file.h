// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QString>

#include <optional>

namespace zv::platform {

/// A hand-editable INI file of text values ("[Section]" headers, one "Key=value" a line).
/// Every call reads the file anew; every write replaces the file atomically (temporary file,
/// flush to disk, rename) under a lock, so a crash or a second running copy never leaves it
/// half-written or loses another key. Values are kept verbatim: a comma is just a character.
class IniFile {
public:
    explicit IniFile(QString path);

    /// The file's path.
    const QString& path() const { return m_path; }

    /// The value of `key` in `section` (names compare without regard to letter case);
    /// nullopt when the file, section or key is absent. Sets `error` and returns nullopt when
    /// the file exists but cannot be read.
    std::optional<QString> read(const QString& section, const QString& key, QString* error) const;

    /// Stores `value`, creating the folder, file, section and key as needed. False with `error`
    /// set when it cannot be stored; the old file is then left whole.
    bool write(const QString& section, const QString& key, const QString& value, QString* error) const;

private:
    QString m_path;
};

/// The settings file of the program named `appName`:
/// ${XDG_CONFIG_HOME:-$HOME/.config}/<appName>/settings.ini.
QString settingsFilePath(const QString& appName);

/// The running executable's base name (file name without folder and extension).
QString executableBaseName();

} // namespace zv::platform
