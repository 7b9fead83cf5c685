// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "app/mdl_settings.h"
#include "app/shared_state.h"
#include "dialogs/dlg_open.h"
#include "host/swf_player.h"
#include "player/frm_main.h"
#include "support/test_doubles.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

namespace zv::app {
namespace {

using Writes = QList<QPair<QString, QString>>;

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("LANGUAGE", "en");
        qputenv("LC_ALL", "C");
        SBrd = SCENE_BORDER_3D;
    }
    void TearDown() override
    {
        qputenv("LANGUAGE", "");
        qputenv("LC_ALL", "");
    }
    void preset(const char* key, const char* text, const char* section = "Settings")
    {
        doubles.store.preset(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(text));
    }
    Writes writes() const
    {
        Writes out;
        for (const auto& w : doubles.store.writes)
            out.append({w.key, w.text});
        return out;
    }
    QStringList writtenKeys() const
    {
        QStringList keys;
        for (const auto& w : doubles.store.writes)
            keys << w.key;
        return keys;
    }
    testing::InstalledDoubles doubles;
};

TEST_F(StartupTest, FirstRunAppliesEveryDefault)
{
    auto window = Main(QString());
    EXPECT_FALSE(doubles.lifetime.ended());
    EXPECT_TRUE(doubles.messageBox.shown.isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zarvello 4"));
    EXPECT_NEAR(window->outerHeightTwips(), 3585, 15);
    EXPECT_NEAR(window->outerWidthTwips(), 4455, 15);
    EXPECT_NEAR(window->leftTwips(), 10, 15);
    EXPECT_NEAR(window->topTwips(), 10, 15);
    EXPECT_EQ(window->swfPlayer().wMode(), QStringLiteral("Window"));
    EXPECT_FALSE(window->swfPlayer().deviceFont());
    EXPECT_FALSE(window->menuItem(QStringLiteral("mnuCtrlLoop"))->isChecked());
    EXPECT_TRUE(window->menuItem(QStringLiteral("mnuViewShowMenu"))->isChecked());
    EXPECT_TRUE(window->menuItem(QStringLiteral("mnuViewQualityMedium"))->isChecked());
    EXPECT_EQ(window->swfPlayer().quality2(), QStringLiteral("High"));
    EXPECT_EQ(SBrd, 0);
    // No movie: the host stays hidden and the Open dialog is not loaded.
    EXPECT_FALSE(window->swfPlayer().hostVisible());
    EXPECT_FALSE(window->openDialogLoaded());
    EXPECT_TRUE(doubles.store.writes.isEmpty());
}

TEST_F(StartupTest, MenuCaptionsComeFromTheTextsWithTheTwoComposedOnes)
{
    auto window = Main(QString());
    const auto text = [&](const char* name) { return window->menuItem(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(text("mnuFile"), QStringLiteral("&File"));
    EXPECT_EQ(text("mnuOpenLF"), QStringLiteral("&Open"));
    EXPECT_EQ(text("mnuFileExit"), QStringLiteral("E&xit\tAlt+F4"));
    EXPECT_EQ(text("mnuPref"), QStringLiteral("&Preferences"));
    EXPECT_EQ(text("mnuViewZoomStrech"), QStringLiteral("&Stretch"));
    EXPECT_EQ(text("WebThanks"), QStringLiteral("Thanks"));
    EXPECT_EQ(text("cmdSafety"), QStringLiteral("Safety"));
    for (const char* sep : {"mnuFileSep1", "mnuFileSep2", "mnuViewQualityBar", "optbar1", "mnuHelpBar1"}) {
        EXPECT_TRUE(window->menuItem(QString::fromLatin1(sep))->isSeparator()) << sep;
        EXPECT_EQ(text(sep), QStringLiteral("-")) << sep;
    }
    EXPECT_EQ(window->menuItem(QStringLiteral("mnuCtrlPlay"))->shortcut(), QKeySequence(QStringLiteral("F5")));
    EXPECT_EQ(window->menuItem(QStringLiteral("mnuViewZoomShowAll"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
}

TEST_F(StartupTest, MenusSpeakTheInterfaceLanguage)
{
    struct Case {
        const char* language;
        const char* file;
        const char* play;
    };
    for (const Case& c : {Case{"ru_RU.UTF-8", "&Файл", "&Воспроизвести"}, Case{"tr_TR.UTF-8", "&Dosya", "&Oynat"}}) {
        qputenv("LANGUAGE", c.language);
        auto window = Main(QString());
        EXPECT_EQ(window->menuItem(QStringLiteral("mnuFile"))->text(), QString::fromUtf8(c.file));
        EXPECT_EQ(window->menuItem(QStringLiteral("mnuCtrlPlay"))->text(), QString::fromUtf8(c.play));
    }
}

TEST_F(StartupTest, OnlyShowVersionEqualToOneAddsTheVersion)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1", "Zarvello 4.2.8"}, {"1.0", "Zarvello 4.2.8"}, {"2", "Zarvello 4"}, {"0", "Zarvello 4"}};
    for (const auto& [stored, title] : cases) {
        preset("ShowVersion", stored);
        auto window = Main(QString());
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(title)) << stored;
    }
}

TEST_F(StartupTest, StoredPreferencesAreApplied)
{
    preset("Top", "1500");
    preset("Left", "3000");
    preset("Height", "6000");
    preset("Width", "9000");
    preset("WindowMode", "5");
    preset("DeviceFont", "1");
    preset("Loop", "True");
    preset("Menu", "False");
    preset("SceneBrd", "1");
    auto window = Main(QString());
    EXPECT_NEAR(window->topTwips(), 1500, 15);
    EXPECT_NEAR(window->leftTwips(), 3000, 15);
    EXPECT_NEAR(window->outerHeightTwips(), 6000, 15);
    EXPECT_NEAR(window->outerWidthTwips(), 9000, 15);
    EXPECT_EQ(window->swfPlayer().wMode(), QString());
    EXPECT_TRUE(window->swfPlayer().deviceFont());
    // The Loop check mark follows the store; the host's own loop keeps its initial false.
    EXPECT_TRUE(window->menuItem(QStringLiteral("mnuCtrlLoop"))->isChecked());
    EXPECT_FALSE(window->swfPlayer().loop());
    EXPECT_FALSE(window->menuItem(QStringLiteral("mnuViewShowMenu"))->isChecked());
    EXPECT_TRUE(window->swfPlayer().menu());
    EXPECT_EQ(SBrd, 1);
    EXPECT_EQ(window->Ln[0].color, 0u);
}

TEST_F(StartupTest, AStoredSizeBelowTheMinimumIsRaised)
{
    preset("Height", "1000");
    preset("Width", "1000");
    auto window = Main(QString());
    EXPECT_GE(window->outerHeightTwips(), 2220 - 15);
    EXPECT_GE(window->outerWidthTwips(), 3330 - 15);
}

TEST_F(StartupTest, CommandLineMoviePlaysAndGoesToTheOpenDialog)
{
    EXPECT_EQ(commandLineText({QStringLiteral("zarvello"), QStringLiteral("/home/me/My"), QStringLiteral("Movie.swf")}),
        QStringLiteral("/home/me/My Movie.swf"));
    EXPECT_EQ(commandLineText({QStringLiteral("zarvello"), QStringLiteral("\"a b.swf\"")}), QStringLiteral("\"a b.swf\""));
    EXPECT_EQ(commandLineText({QStringLiteral("zarvello")}), QString());

    auto window = Main(QStringLiteral("/home/me/My Movie.swf"));
    EXPECT_EQ(window->swfPlayer().callLog().mid(0, 3),
        (QStringList{QStringLiteral("Playing=True"), QStringLiteral("Movie=/home/me/My Movie.swf"), QStringLiteral("Visible=True")}));
    ASSERT_TRUE(window->openDialogLoaded());
    EXPECT_EQ(window->openDialog().txtURL->text(), QStringLiteral("/home/me/My Movie.swf"));
    EXPECT_FALSE(window->openDialog().isVisible());
    // The movie plays while Control > Play stays unchecked.
    EXPECT_FALSE(window->menuItem(QStringLiteral("mnuCtrlPlay"))->isChecked());
}

TEST_F(StartupTest, ANonNumericTopIsReportedAsSubMainAndEndsTheRunWithSettingsSaved)
{
    preset("Top", "abc");
    auto window = Main(QString());
    ASSERT_EQ(doubles.messageBox.shown.size(), 1);
    const auto& report = doubles.messageBox.shown[0];
    EXPECT_EQ(report.title, QStringLiteral("Programm generated error"));
    EXPECT_EQ(report.style, 48);
    EXPECT_TRUE(report.text.contains(QStringLiteral("At module:\tSub_Main\r\nError code:\t13\r\n"))) << report.text.toStdString();
    EXPECT_TRUE(doubles.lifetime.ended());
    EXPECT_TRUE(window->shuttingDown());
    // Start-up stopped at the failing step: the menus never got their captions.
    EXPECT_TRUE(window->menuItem(QStringLiteral("mnuFile"))->text().isEmpty());
    // The shutdown ran as at any exit and stored the preferences.
    EXPECT_EQ(writtenKeys(), (QStringList{QStringLiteral("Loop"), QStringLiteral("SceneBrd"), QStringLiteral("Left"), QStringLiteral("Top")}));
}

TEST_F(StartupTest, AnOutOfRangeSceneBorderIsAnsweredAndReplacedAtExit)
{
    preset("SceneBrd", "7");
    auto window = Main(QString());
    ASSERT_EQ(doubles.messageBox.shown.size(), 1);
    EXPECT_EQ(doubles.messageBox.shown[0].text, QStringLiteral("Bug! Please don't change settings from Registry!"));
    EXPECT_EQ(doubles.messageBox.shown[0].title, QStringLiteral("Zarvello 4"));
    EXPECT_EQ(doubles.messageBox.shown[0].style, 48);
    EXPECT_FALSE(doubles.lifetime.ended());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zarvello 4"));
    window->Unload();
    EXPECT_EQ(writes().at(1), qMakePair(QStringLiteral("SceneBrd"), QStringLiteral("0")));
}

TEST_F(StartupTest, ShutdownStoresLoopBorderAndPlaceButNotSizeByDefault)
{
    auto window = Main(QString());
    window->menuItem(QStringLiteral("mnuCtrlLoop"))->setChecked(true);
    window->Unload();
    const QStringList keys = writtenKeys();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Loop"), QStringLiteral("SceneBrd"), QStringLiteral("Left"), QStringLiteral("Top")}));
    EXPECT_EQ(writes().at(0).second, QStringLiteral("True"));
    EXPECT_TRUE(doubles.lifetime.ended());
    // The shutdown runs once, whatever starts it next.
    window->close();
    EXPECT_EQ(writtenKeys().size(), 4);
    EXPECT_EQ(doubles.lifetime.endCount, 1);
}

TEST_F(StartupTest, ShutdownFollowsTheSaveFlags)
{
    struct Case {
        const char* saveSet;
        const char* savePos;
        const char* saveSize;
        QStringList keys;
    };
    const Case cases[] = {
        {"0", "1", "1", {}},
        {"2", "1", "1", {}},
        {"1.0", "0", "0", {QStringLiteral("Loop"), QStringLiteral("SceneBrd")}},
        {"1", "0", "1", {QStringLiteral("Loop"), QStringLiteral("SceneBrd"), QStringLiteral("Height"), QStringLiteral("Width")}},
    };
    for (const Case& c : cases) {
        testing::InstalledDoubles local;
        local.store.preset(QStringLiteral("Settings"), QStringLiteral("SaveSetOnExit"), QString::fromLatin1(c.saveSet));
        local.store.preset(QStringLiteral("Settings"), QStringLiteral("SaveWindPos"), QString::fromLatin1(c.savePos));
        local.store.preset(QStringLiteral("Settings"), QStringLiteral("SaveWindSize"), QString::fromLatin1(c.saveSize));
        auto window = Main(QString());
        window->Unload();
        QStringList keys;
        for (const auto& w : local.store.writes)
            keys << w.key;
        EXPECT_EQ(keys, c.keys) << c.saveSet << c.savePos << c.saveSize;
        EXPECT_TRUE(local.lifetime.ended());
    }
}

TEST_F(StartupTest, AFailureWhileShuttingDownIsReportedOnceWithoutASecondShutdown)
{
    auto window = Main(QString());
    doubles.store.failWrites = true;
    window->Unload();
    ASSERT_EQ(doubles.messageBox.shown.size(), 1);
    EXPECT_TRUE(doubles.messageBox.shown[0].text.contains(QStringLiteral("At module:\tfrmMain_Unload")));
    EXPECT_TRUE(doubles.lifetime.ended());
}

TEST_F(StartupTest, ExitFromTheMenuRunsTheSameShutdown)
{
    auto window = Main(QString());
    window->menuItem(QStringLiteral("mnuFileExit"))->trigger();
    EXPECT_EQ(writtenKeys().size(), 4);
    EXPECT_TRUE(doubles.lifetime.ended());
}

} // namespace
} // namespace zv::app
