// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zv::app {

/// Per-user text values addressed by section and key. Nothing is cached: every read asks the store.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    /// The stored text, or nullopt when absent. Throws Failure when the store cannot be read.
    virtual std::optional<QString> value(const QString& section, const QString& key) = 0;
    /// Stores the text; it is on disk when this returns. Throws Failure when it cannot be stored.
    virtual void setValue(const QString& section, const QString& key, const QString& text) = 0;
};

/// The INI file of the running executable (see platform/ini_file.h).
class IniSettingsStore final : public SettingsStore {
public:
    /// The store at `path`; by default the settings file of the executable's base name.
    explicit IniSettingsStore(QString path = {});
    std::optional<QString> value(const QString& section, const QString& key) override;
    void setValue(const QString& section, const QString& key, const QString& text) override;
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

/// A store in memory that remembers the order of writes (tests).
class MemorySettingsStore final : public SettingsStore {
public:
    struct Write {
        QString section;
        QString key;
        QString text;
    };
    std::optional<QString> value(const QString& section, const QString& key) override;
    void setValue(const QString& section, const QString& key, const QString& text) override;
    /// Puts a value in without recording it as a write.
    void preset(const QString& section, const QString& key, const QString& text);

    QList<Write> writes;
    QList<Write> values;
    bool failWrites = false;
};

/// The store in force (the executable's INI file unless a test installed another).
SettingsStore& settingsStore();
/// Installs `store` (not owned; nullptr restores the INI file).
void setSettingsStore(SettingsStore* store);

/// Section names.
inline constexpr const char* SECTION_SETTINGS = "Settings";
inline constexpr const char* SECTION_SAFETY = "Safety";

/// How a setting's text is read.
enum class SettingKind { WholeNumber, Number, Twips, TrueFalse };

/// One setting: where it lives, its default text and how it is read.
struct SettingDef {
    const char* section;
    const char* key;
    const char* defaultText;
    SettingKind kind;
};

/// Every setting the program reads or writes.
extern const QList<SettingDef> SETTINGS;
/// The entry of `section`/`key` in SETTINGS, or nullptr.
const SettingDef* findSetting(const QString& section, const QString& key);

/// The stored text of `key` in `section`, or `defaultText` when absent.
QString ReadSetting(const QString& section, const QString& key, const QString& defaultText);
/// Stores `text` under `key` in `section`.
void WriteSetting(const QString& section, const QString& key, const QString& text);

/// A 16-bit whole number; fractions round half to even. Failure 13 or 6.
qint16 toWholeNumber(const QString& text);
/// A double-precision number. Failure 13.
double toNumber(const QString& text);
/// A single-precision number of twips. Failure 13 or 6.
float toTwips(const QString& text);
/// "True"/"False" in any case, or a number (0 false). Failure 13.
bool toTrueFalse(const QString& text);

/// A number of twips as stored: whole numbers without a decimal point, fractions with the
/// user's decimal separator.
QString twipsText(double twips);
/// "True" or "False".
QString trueFalseText(bool value);

/// "Window", "Opaque", "Transperent" for 0, 1, 2; empty for any other index.
QString WindowModeName(int index);

} // namespace zv::app
