// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "app/settings.h"

#include "app/failure.h"
#include "platform/ini_file.h"
#include "platform/language.h"

#include <cmath>
#include <limits>

namespace zv::app {
namespace {

SettingsStore* s_store = nullptr;

Failure fileAccess(const QString& message)
{
    return Failure(FAILURE_FILE_ACCESS, QStringLiteral("SettingsStore"), message);
}

// Reads a number in the user's number format. The plain "." form is accepted as well, so a file
// edited by hand under another locale still reads.
std::optional<double> parseNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = platform::numberLocale().toDouble(trimmed, &ok);
    if (!ok) {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        value = c.toDouble(trimmed, &ok);
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

const QList<SettingDef> SETTINGS = {
    {SECTION_SETTINGS, "SceneBrd", "0", SettingKind::WholeNumber},
    {SECTION_SETTINGS, "ShowVersion", "0", SettingKind::Number},
    {SECTION_SETTINGS, "Top", "10", SettingKind::Twips},
    {SECTION_SETTINGS, "Left", "10", SettingKind::Twips},
    {SECTION_SETTINGS, "Height", "3585", SettingKind::Twips},
    {SECTION_SETTINGS, "Width", "4455", SettingKind::Twips},
    {SECTION_SETTINGS, "WindowMode", "0", SettingKind::WholeNumber},
    {SECTION_SETTINGS, "DeviceFont", "0", SettingKind::TrueFalse},
    {SECTION_SETTINGS, "Loop", "0", SettingKind::TrueFalse},
    {SECTION_SETTINGS, "Menu", "True", SettingKind::TrueFalse},
    {SECTION_SETTINGS, "SaveSetOnExit", "1", SettingKind::Number},
    {SECTION_SETTINGS, "SaveWindPos", "1", SettingKind::Number},
    {SECTION_SETTINGS, "SaveWindSize", "0", SettingKind::Number},
    {SECTION_SETTINGS, "EmbedMovie", "0", SettingKind::WholeNumber},
    {SECTION_SETTINGS, "AutoPlay", "0", SettingKind::WholeNumber},
    {SECTION_SAFETY, "AllowScale", "0", SettingKind::WholeNumber},
    {SECTION_SAFETY, "Close", "1", SettingKind::WholeNumber},
    {SECTION_SAFETY, "Execute", "1", SettingKind::WholeNumber},
    {SECTION_SAFETY, "FullScreen", "0", SettingKind::WholeNumber},
    {SECTION_SAFETY, "Menu", "0", SettingKind::WholeNumber},
    {SECTION_SAFETY, "Msg", "0", SettingKind::WholeNumber},
    {SECTION_SAFETY, "MsgBox", "0", SettingKind::WholeNumber},
    {SECTION_SAFETY, "Quit", "1", SettingKind::WholeNumber},
    {SECTION_SAFETY, "Run", "1", SettingKind::WholeNumber},
    {SECTION_SAFETY, "ShowMenu", "0", SettingKind::WholeNumber},
};

const SettingDef* findSetting(const QString& section, const QString& key)
{
    for (const SettingDef& def : SETTINGS) {
        if (section.compare(QLatin1String(def.section), Qt::CaseInsensitive) == 0
            && key.compare(QLatin1String(def.key), Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

IniSettingsStore::IniSettingsStore(QString path)
    : m_path(path.isEmpty() ? platform::settingsFilePath(platform::executableBaseName()) : std::move(path))
{
}

std::optional<QString> IniSettingsStore::value(const QString& section, const QString& key)
{
    QString error;
    std::optional<QString> text = platform::IniFile(m_path).read(section, key, &error);
    if (!error.isEmpty())
        throw fileAccess(error);
    return text;
}

void IniSettingsStore::setValue(const QString& section, const QString& key, const QString& text)
{
    QString error;
    if (!platform::IniFile(m_path).write(section, key, text, &error))
        throw fileAccess(error);
}

std::optional<QString> MemorySettingsStore::value(const QString& section, const QString& key)
{
    for (const Write& w : values) {
        if (w.section.compare(section, Qt::CaseInsensitive) == 0 && w.key.compare(key, Qt::CaseInsensitive) == 0)
            return w.text;
    }
    return std::nullopt;
}

void MemorySettingsStore::setValue(const QString& section, const QString& key, const QString& text)
{
    if (failWrites)
        throw fileAccess(QStringLiteral("Cannot write the settings (test store refuses writes)"));
    writes.append({section, key, text});
    preset(section, key, text);
}

void MemorySettingsStore::preset(const QString& section, const QString& key, const QString& text)
{
    for (Write& w : values) {
        if (w.section.compare(section, Qt::CaseInsensitive) == 0 && w.key.compare(key, Qt::CaseInsensitive) == 0) {
            w.text = text;
            return;
        }
    }
    values.append({section, key, text});
}

SettingsStore& settingsStore()
{
    if (s_store)
        return *s_store;
    static IniSettingsStore s_iniStore;
    return s_iniStore;
}

void setSettingsStore(SettingsStore* store)
{
    s_store = store;
}

QString ReadSetting(const QString& section, const QString& key, const QString& defaultText)
{
    return settingsStore().value(section, key).value_or(defaultText);
}

void WriteSetting(const QString& section, const QString& key, const QString& text)
{
    settingsStore().setValue(section, key, text);
}

qint16 toWholeNumber(const QString& text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value)
        throw typeMismatch();
    // Banker's rounding: a half goes to the even neighbour.
    const double rounded = std::nearbyint(*value);
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        throw overflow();
    return static_cast<qint16>(rounded);
}

double toNumber(const QString& text)
{
    const std::optional<double> value = parseNumber(text);
    if (!value)
        throw typeMismatch();
    return *value;
}

float toTwips(const QString& text)
{
    const double value = toNumber(text);
    if (std::fabs(value) > std::numeric_limits<float>::max())
        throw overflow();
    return static_cast<float>(value);
}

bool toTrueFalse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    return toNumber(trimmed) != 0.0;
}

QString twipsText(double twips)
{
    const float single = static_cast<float>(twips);
    if (single == std::trunc(single) && std::fabs(single) < 1e9f)
        return QString::number(static_cast<qint64>(single));
    return platform::numberLocale().toString(static_cast<double>(single), 'g', 7);
}

QString trueFalseText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString WindowModeName(int index)
{
    switch (index) {
    case 0: return QStringLiteral("Window");
    case 1: return QStringLiteral("Opaque");
    case 2: return QStringLiteral("Transperent");
    default: return {};
    }
}

} // namespace zv::app
