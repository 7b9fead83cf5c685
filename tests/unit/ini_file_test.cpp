// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "app/failure.h"
#include "app/settings.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace zv::platform {
namespace {

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(IniFile, WritesSectionsOneKeyALineAndReadsThemBack)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("zarvello/settings.ini")));
    QString error;
    ASSERT_TRUE(ini.write(QStringLiteral("Settings"), QStringLiteral("Loop"), QStringLiteral("False"), &error)) << error.toStdString();
    ASSERT_TRUE(ini.write(QStringLiteral("Settings"), QStringLiteral("SceneBrd"), QStringLiteral("0"), &error));
    ASSERT_TRUE(ini.write(QStringLiteral("Safety"), QStringLiteral("Quit"), QStringLiteral("1"), &error));
    ASSERT_TRUE(ini.write(QStringLiteral("Settings"), QStringLiteral("Loop"), QStringLiteral("True"), &error));
    EXPECT_EQ(readAll(ini.path()), QStringLiteral("[Settings]\nLoop=True\nSceneBrd=0\n\n[Safety]\nQuit=1\n"));
    EXPECT_EQ(ini.read(QStringLiteral("settings"), QStringLiteral("loop"), &error), QStringLiteral("True"));
    EXPECT_EQ(ini.read(QStringLiteral("Safety"), QStringLiteral("Loop"), &error), std::nullopt);
    EXPECT_TRUE(error.isEmpty());
}

TEST(IniFile, KeepsValuesVerbatimCommasQuotesAndLineBreaksIncluded)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("s.ini")));
    QString error;
    const QStringList values = {QStringLiteral("1234,5"), QStringLiteral("a, b, c"), QStringLiteral("\"quoted\""),
        QStringLiteral("two\nlines\\n"), QStringLiteral(" padded "), QStringLiteral("x=y"), QString()};
    for (int i = 0; i < values.size(); ++i)
        ASSERT_TRUE(ini.write(QStringLiteral("Settings"), QStringLiteral("K%1").arg(i), values[i], &error));
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(ini.read(QStringLiteral("Settings"), QStringLiteral("K%1").arg(i), &error), values[i]) << i;
}

TEST(IniFile, ReadsAFileEditedByHand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.ini"));
    writeAll(path, "; my settings\r\n[ Settings ]\r\n  Top = 300\r\n# note\r\nLeft=45\r\n\r\n[Safety]\r\nTop=9\r\n");
    IniFile ini(path);
    QString error;
    EXPECT_EQ(ini.read(QStringLiteral("Settings"), QStringLiteral("Top"), &error), QStringLiteral(" 300"));
    EXPECT_EQ(ini.read(QStringLiteral("Settings"), QStringLiteral("Left"), &error), QStringLiteral("45"));
    ASSERT_TRUE(ini.write(QStringLiteral("Settings"), QStringLiteral("Width"), QStringLiteral("4455"), &error));
    // The new key joins its section; comments and other sections stay.
    const QString text = readAll(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Left=45\nWidth=4455\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("; my settings")));
    EXPECT_EQ(ini.read(QStringLiteral("Safety"), QStringLiteral("Top"), &error), QStringLiteral("9"));
}

TEST(IniFile, AWriteThatCannotBeDoneSaysSoAndLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    // The settings folder's place is taken by a plain file: nothing can be created under it.
    const QString blocker = dir.filePath(QStringLiteral("blocked"));
    writeAll(blocker, "not a folder");
    IniFile blocked(blocker + QStringLiteral("/settings.ini"));
    QString error;
    EXPECT_FALSE(blocked.write(QStringLiteral("Settings"), QStringLiteral("Top"), QStringLiteral("1"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(blocker), QStringLiteral("not a folder"));

    // The same through the store: a Failure with a clear description.
    app::IniSettingsStore store(blocker + QStringLiteral("/settings.ini"));
    try {
        store.setValue(QStringLiteral("Settings"), QStringLiteral("Top"), QStringLiteral("1"));
        ADD_FAILURE() << "no failure";
    } catch (const app::Failure& f) {
        EXPECT_EQ(f.number(), app::FAILURE_FILE_ACCESS);
        EXPECT_TRUE(f.description().contains(QStringLiteral("settings")));
    }
    // Reading through a path that is not a folder is just "absent".
    EXPECT_EQ(store.value(QStringLiteral("Settings"), QStringLiteral("Top")), std::nullopt);
}

TEST(IniFile, AnUnreadableFileIsAFailureNotADefault)
{
    QTemporaryDir dir;
    // A folder where the file should be cannot be read as a file.
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(QDir().mkpath(path));
    app::IniSettingsStore store(path);
    EXPECT_THROW(store.value(QStringLiteral("Settings"), QStringLiteral("Top")), app::Failure);
}

TEST(IniFile, TwoWritersAtOnceLoseNoKey)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    constexpr int KEYS = 40;
    auto writer = [&](const QString& prefix) {
        IniFile ini(path);
        QString error;
        for (int i = 0; i < KEYS; ++i)
            ini.write(QStringLiteral("Settings"), prefix + QString::number(i), QString::number(i), &error);
    };
    std::thread a(writer, QStringLiteral("A"));
    std::thread b(writer, QStringLiteral("B"));
    a.join();
    b.join();
    IniFile ini(path);
    QString error;
    for (int i = 0; i < KEYS; ++i) {
        EXPECT_EQ(ini.read(QStringLiteral("Settings"), QStringLiteral("A%1").arg(i), &error), QString::number(i));
        EXPECT_EQ(ini.read(QStringLiteral("Settings"), QStringLiteral("B%1").arg(i), &error), QString::number(i));
    }
}

TEST(IniFile, PathFollowsXdgConfigHome)
{
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/zv-config");
    EXPECT_EQ(settingsFilePath(QStringLiteral("zarvello")), QStringLiteral("/tmp/zv-config/zarvello/settings.ini"));
    qputenv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(settingsFilePath(QStringLiteral("other")), QDir::homePath() + QStringLiteral("/.config/other/settings.ini"));
    qputenv("XDG_CONFIG_HOME", old);
}

} // namespace
} // namespace zv::platform
