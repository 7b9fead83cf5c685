// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "player_window_fixture.h"

#include "platform/shell.h"

#include <QCoreApplication>
#include <QMenuBar>

namespace zv::testing {
namespace {

using MenuCommandTest = PlayerWindowTest;

TEST_F(MenuCommandTest, ZoomAndScaleItemsCallTheHostAndCarryNoCheckMark)
{
    const struct {
        const char* item;
        const char* call;
    } cases[] = {
        {"mnuViewZoomShowAll", "ScaleMode=0"},
        {"mnuViewZoomExtractFit", "ScaleMode=1"},
        {"mnuViewZoomStrech", "ScaleMode=10"},
        {"mnuViewZoomZoomIn", "Zoom=50"},
        {"mnuViewZoomZoomOut", "Zoom=0"},
    };
    // Each item gives exactly one host call and never stays checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        window->swfPlayer().clearCallLog();
        trigger(c.item);
        EXPECT_EQ(calls(), QStringList{QString::fromLatin1(c.call)});
        EXPECT_FALSE(item(c.item)->isChecked());
    }
}

TEST_F(MenuCommandTest, QualityItemSetsTheHostAndMovesTheSingleCheckMark)
{
    const char* const items[] = {"mnuViewQualityAuto", "mnuViewQualityHigh", "mnuViewQualityMedium", "mnuViewQualityLow"};
    const char* const qualities[] = {"AutoHigh", "High", "Medium", "Low"};
    // At start Medium is checked although the host plays at its own "High".
    EXPECT_TRUE(item("mnuViewQualityMedium")->isChecked());
    EXPECT_EQ(window->swfPlayer().quality2(), QStringLiteral("High"));
    // Every item after every other one, including itself twice in a row.
    for (int chosen : {0, 0, 3, 1, 2, 1, 3, 2}) {
        SCOPED_TRACE(items[chosen]);
        window->swfPlayer().clearCallLog();
        trigger(items[chosen]);
        EXPECT_EQ(calls(), QStringList{QStringLiteral("Quality2=") + QString::fromLatin1(qualities[chosen])});
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(item(items[i])->isChecked(), i == chosen) << items[i];
    }
}

TEST_F(MenuCommandTest, PlayTogglesBetweenPlayAndStop)
{
    EXPECT_FALSE(item("mnuCtrlPlay")->isChecked());
    trigger("mnuCtrlPlay");
    EXPECT_TRUE(item("mnuCtrlPlay")->isChecked());
    trigger("mnuCtrlPlay");
    EXPECT_FALSE(item("mnuCtrlPlay")->isChecked());
    trigger("mnuCtrlPlay");
    // Each trigger flips the check mark, and the host call follows the new state: checked sends
    // Play, unchecked sends Stop.
    EXPECT_EQ(calls(), (QStringList{"Play", "Stop", "Play"}));
}

TEST_F(MenuCommandTest, RewindAndStepsCallTheHostAndClearPlayEitherWay)
{
    const struct {
        const char* item;
        const char* call;
    } cases[] = {{"mnuCtrlRewind", "Rewind"}, {"mnuCtrlStepF", "Forward"}, {"mnuCtrlStepB", "Back"}};
    for (const auto& c : cases) {
        for (bool playChecked : {true, false}) {
            SCOPED_TRACE(std::string(c.item) + (playChecked ? " while playing" : " while stopped"));
            // Play is cleared whether or not it was checked before.
            item("mnuCtrlPlay")->setChecked(playChecked);
            window->swfPlayer().clearCallLog();
            trigger(c.item);
            EXPECT_EQ(calls(), QStringList{QString::fromLatin1(c.call)});
            EXPECT_FALSE(item("mnuCtrlPlay")->isChecked());
        }
    }
}

TEST_F(MenuCommandTest, LoopAndMenuToggleTheirCheckAndSetTheHostToIt)
{
    const struct {
        const char* item;
        const char* member;
        bool startsChecked;
    } cases[] = {{"mnuCtrlLoop", "Loop", false}, {"mnuViewShowMenu", "Menu", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(item(c.item)->isChecked(), c.startsChecked);
        window->swfPlayer().clearCallLog();
        trigger(c.item);
        EXPECT_EQ(item(c.item)->isChecked(), !c.startsChecked);
        trigger(c.item);
        EXPECT_EQ(item(c.item)->isChecked(), c.startsChecked);
        // The host receives the new check state as text. Loop starts unchecked, so it gives
        // Loop=True and then Loop=False, while Menu starts checked and gives False and then True.
        const QString first = c.startsChecked ? QStringLiteral("False") : QStringLiteral("True");
        const QString second = c.startsChecked ? QStringLiteral("True") : QStringLiteral("False");
        const QString member = QString::fromLatin1(c.member) + u'=';
        EXPECT_EQ(calls(), (QStringList{member + first, member + second}));
    }
}

TEST_F(MenuCommandTest, OpenResetsBackgroundShowsTheDialogThenPlaysAndLeavesFullScreen)
{
    item("mnuCtrlPlay")->setChecked(true);
    window->FSCommand(QStringLiteral("fullscreen"), QStringLiteral("true"));
    settle();
    window->swfPlayer().clearCallLog();

    trigger("mnuOpenLF"); // the stand-in cancels the dialog
    settle();

    EXPECT_EQ(shownDialogs, QStringList{QStringLiteral("dlgOpen")});
    // callsAtShow holds the log as it was when the dialog appeared, so the background is reset
    // before the dialog is shown. Play follows after it, because Play was checked.
    EXPECT_EQ(callsAtShow, (QStringList{"BackgroundColor=-1", "BGColor="}));
    EXPECT_EQ(calls().mid(0, 3), (QStringList{"BackgroundColor=-1", "BGColor=", "Play"}));
    EXPECT_FALSE(window->isMaximized());
    EXPECT_FALSE(window->inFullScreen());
    EXPECT_EQ(menusVisible(), ALL_MENUS);
    EXPECT_FALSE(borderless());
}

TEST_F(MenuCommandTest, OpenWithoutPlayCheckedDoesNotPlay)
{
    trigger("mnuOpenLF");
    EXPECT_EQ(shownDialogs.size(), 1);
    // With Play unchecked, Open sends no Play.
    EXPECT_FALSE(calls().contains(QStringLiteral("Play")));
}

TEST_F(MenuCommandTest, OpenGoesOnAfterAFailingDialog)
{
    // A failing dialog does not stop Open: the movie still plays, all menus return, and the player
    // keeps running.
    failModal = true;
    item("mnuCtrlPlay")->setChecked(true);
    window->setTopMenusVisible(false);
    trigger("mnuOpenLF");
    EXPECT_TRUE(calls().contains(QStringLiteral("Play")));
    EXPECT_EQ(menusVisible(), ALL_MENUS);
    EXPECT_FALSE(doubles.lifetime.ended());
}

TEST_F(MenuCommandTest, OpenReturnsAUserMaximisedWindowToNormal)
{
    window->showMaximized();
    settle();
    ASSERT_TRUE(window->isMaximized());
    trigger("mnuOpenLF");
    settle();
    // A window the user maximised, not only a full-screen one, returns to normal after Open.
    EXPECT_FALSE(window->isMaximized());
}

TEST_F(MenuCommandTest, ExitRunsTheShutdownOnce)
{
    trigger("mnuFileExit");
    EXPECT_TRUE(window->shuttingDown());
    EXPECT_EQ(doubles.lifetime.endCount, 1);
    // Saved as on closing: Loop and the scene border at least (SaveSetOnExit defaults to 1).
    QStringList keys;
    // Collects the keys written, because only Loop and SceneBrd need to be among them, in any
    // order.
    for (const auto& w : doubles.store.writes)
        keys << w.key;
    EXPECT_TRUE(keys.contains(QStringLiteral("Loop")));
    EXPECT_TRUE(keys.contains(QStringLiteral("SceneBrd")));
}

TEST_F(MenuCommandTest, WhatsNewOpensTheNewsFileOfTheInterfaceLanguage)
{
    const struct {
        const char* language;
        const char* code;
    } cases[] = {{"en_US", "USA"}, {"ru_RU", "RUS"}, {"tr_TR", "TUR"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // LANGUAGE selects the news file code. For example, ru_RU opens whats_new_RUS.txt from the
        // application folder with SW_NORMAL_FOCUS.
        qputenv("LANGUAGE", c.language);
        doubles.shell.commandLines.clear();
        doubles.shell.windowStyles.clear();
        trigger("mnuHelpWhatsNew");
        const QString expected = QStringLiteral("notepad ") + QCoreApplication::applicationDirPath()
            + QStringLiteral("/whats_new_") + QString::fromLatin1(c.code) + QStringLiteral(".txt");
        EXPECT_EQ(doubles.shell.commandLines, QStringList{expected});
        EXPECT_EQ(doubles.shell.windowStyles, QList<int>{platform::SW_NORMAL_FOCUS});
    }
    EXPECT_TRUE(doubles.messageBox.shown.isEmpty());
}

TEST_F(MenuCommandTest, WebPageOpensTheProductPageMaximised)
{
    trigger("AppWebPage");
    ASSERT_EQ(doubles.shell.commandLines.size(), 1);
    const QString line = doubles.shell.commandLines.first();
    EXPECT_TRUE(line.startsWith(QStringLiteral("explorer http"))) << line.toStdString();
    // Only the start and the end of the address are checked, and it opens with SW_MAXIMIZED_FOCUS.
    EXPECT_TRUE(line.endsWith(QStringLiteral("/myapps/zarvello/4/"))) << line.toStdString();
    EXPECT_EQ(doubles.shell.windowStyles, QList<int>{platform::SW_MAXIMIZED_FOCUS});
}

TEST_F(MenuCommandTest, AShellThatCannotStartIsReportedNotFatal)
{
    for (const char* name : {"mnuHelpWhatsNew", "AppWebPage"}) {
        SCOPED_TRACE(name);
        doubles.messageBox.shown.clear();
        // failNext makes the next shell start fail. The box must name the command line that was
        // tried, use style 48 and the application title, and leave the player running.
        doubles.shell.failNext = true;
        trigger(name);
        ASSERT_EQ(doubles.messageBox.shown.size(), 1);
        const auto& box = doubles.messageBox.shown.first();
        EXPECT_TRUE(box.text.contains(doubles.shell.commandLines.last())) << box.text.toStdString();
        EXPECT_EQ(box.style, 48);
        EXPECT_EQ(box.title, QStringLiteral("Zarvello 4"));
        EXPECT_FALSE(doubles.lifetime.ended());
    }
}

TEST_F(MenuCommandTest, DialogItemsShowTheirDialogOwnedByTheWindow)
{
    const struct {
        const char* item;
        const char* dialog;
    } cases[] = {
        {"cmdExportHTML", "dlgExport"},
        {"mnuPref", "frmPref"},
        {"cmdSafety", "dlgSafety"},
        {"mnuHelpAbout", "frmAbout"},
    };
    QList<QWidget*> owners;
    // Replacing showModal records each dialog's name and owner, and the Rejected result acts as if
    // the user cancelled.
    window->showModal = [&](QDialog& dialog) {
        shownDialogs << dialog.objectName();
        owners << dialog.parentWidget();
        return int(QDialog::Rejected);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        shownDialogs.clear();
        owners.clear();
        trigger(c.item);
        EXPECT_EQ(shownDialogs, QStringList{QString::fromLatin1(c.dialog)});
        EXPECT_EQ(owners, QList<QWidget*>{window.get()});
    }
    // Cancelled dialogs store nothing and leave the host alone.
    EXPECT_TRUE(doubles.store.writes.isEmpty());
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(MenuCommandTest, ExportDialogLivesForTheWholeRun)
{
    QList<QDialog*> shown;
    // Both triggers must show the same dialog object, so the export dialog is created once and
    // kept.
    window->showModal = [&](QDialog& dialog) {
        shown << &dialog;
        return int(QDialog::Rejected);
    };
    trigger("cmdExportHTML");
    trigger("cmdExportHTML");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], shown[1]);
}

TEST_F(MenuCommandTest, ThanksDoesNothing)
{
    // WebThanks makes no host call, runs no shell, shows no box and shows no dialog.
    trigger("WebThanks");
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(doubles.shell.commandLines.isEmpty());
    EXPECT_TRUE(doubles.messageBox.shown.isEmpty());
    EXPECT_TRUE(shownDialogs.isEmpty());
}

// Shortcuts reach their items through the window, also while movie commands hide the menus.
TEST_F(MenuCommandTest, ShortcutsTriggerTheirItemsEvenWithTheMenusHidden)
{
    const struct {
        const char* item;
        QKeyCombination key;
    } cases[] = {
        {"mnuOpenLF", Qt::CTRL | Qt::Key_O},
        {"mnuViewZoomShowAll", Qt::CTRL | Qt::Key_A},
        {"mnuViewZoomExtractFit", Qt::CTRL | Qt::Key_E},
        {"mnuViewZoomStrech", Qt::CTRL | Qt::Key_S},
        {"mnuViewQualityHigh", Qt::CTRL | Qt::Key_H},
        {"mnuViewQualityMedium", Qt::CTRL | Qt::Key_M},
        {"mnuViewQualityLow", Qt::CTRL | Qt::Key_L},
        {"mnuCtrlPlay", QKeyCombination(Qt::Key_F5)},
        {"mnuCtrlRewind", Qt::CTRL | Qt::Key_R},
        {"mnuCtrlStepF", Qt::CTRL | Qt::Key_F},
        {"mnuCtrlStepB", Qt::CTRL | Qt::Key_B},
        {"mnuCtrlLoop", QKeyCombination(Qt::Key_F7)},
        {"mnuHelpAbout", QKeyCombination(Qt::Key_F1)},
    };
    window->activateWindow();
    // Key clicks reach the window's shortcuts only while it is active, so the test fails early if
    // it never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (bool menusShown : {true, false}) {
        window->setTopMenusVisible(menusShown);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.item) + (menusShown ? "" : " (menus hidden)"));
            int triggered = 0;
            // The counter shows that each key triggers its item exactly once. The connection is
            // removed before the next case, so counts cannot leak from one case to the next.
            const auto connection = QObject::connect(item(c.item), &QAction::triggered, [&] { ++triggered; });
            QTest::keyClick(window.get(), c.key.key(), c.key.keyboardModifiers());
            QObject::disconnect(connection);
            EXPECT_EQ(triggered, 1);
            // Opening leaves full screen and shows the menus again; hide them for the next key.
            window->setTopMenusVisible(menusShown);
        }
    }
}

} // namespace
} // namespace zv::testing
