// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialog_fixture.h"

#include "dialogs/dlg_safety.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace zv::testing {
namespace {

using dialogs::dlgSafety;

class SafetyTest : public DialogTest {
protected:
    // The states come back in checkBoxes order.
    QList<bool> states(const dlgSafety& dialog) const
    {
        QList<bool> out;
        for (const QCheckBox* box : dialog.checkBoxes)
            out << box->isChecked();
        return out;
    }
};

TEST_F(SafetyTest, an_empty_store_shows_the_design_states_and_ok_writes_ten_flags_in_order)
{
    dlgSafety dialog(window.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Safety"));
    EXPECT_EQ(dialog.checkBoxes[0]->objectName(), QStringLiteral("chkAS"));
    EXPECT_EQ(dialog.checkBoxes[0]->text(), QStringLiteral("Allow&Scale"));
    EXPECT_EQ(dialog.checkBoxes[9]->text(), QStringLiteral("S&howMenu"));
    // The design states of the ten boxes, with nothing stored.
    EXPECT_EQ(states(dialog), (QList<bool>{false, true, true, false, false, false, false, true, true, false}));

    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    // The write order matches checkBoxes order, so writes().value(i) belongs to checkBoxes[i].
    EXPECT_EQ(writes(),
        (QStringList{"Safety/AllowScale=0", "Safety/Close=1", "Safety/Execute=1", "Safety/FullScreen=0",
            "Safety/Menu=0", "Safety/Msg=0", "Safety/MsgBox=0", "Safety/Quit=1", "Safety/Run=1",
            "Safety/ShowMenu=0"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SafetyTest, stored_flags_are_shown_and_written_back_from_the_boxes)
{
    doubles.store.preset(QStringLiteral("Safety"), QStringLiteral("Quit"), QStringLiteral("0"));
    doubles.store.preset(QStringLiteral("Safety"), QStringLiteral("MsgBox"), QStringLiteral("1"));
    // Settings/Menu is a different value from Safety/Menu.
    doubles.store.preset(QStringLiteral("Settings"), QStringLiteral("Menu"), QStringLiteral("1"));
    dlgSafety dialog(window.get());
    EXPECT_FALSE(dialog.checkBoxes[7]->isChecked());
    EXPECT_TRUE(dialog.checkBoxes[6]->isChecked());
    EXPECT_FALSE(dialog.checkBoxes[4]->isChecked());

    // Box 0 starts unticked, so one click ticks it and AllowScale=1 is written.
    QTest::mouseClick(dialog.checkBoxes[0], Qt::LeftButton);
    dialog.cmdOK_Click();
    EXPECT_EQ(writes().value(0), QStringLiteral("Safety/AllowScale=1"));
    EXPECT_EQ(writes().value(6), QStringLiteral("Safety/MsgBox=1"));
    EXPECT_EQ(writes().value(7), QStringLiteral("Safety/Quit=0"));
}

TEST_F(SafetyTest, cancel_writes_nothing_and_the_next_opening_shows_the_store_again)
{
    {
        dlgSafety dialog(window.get());
        dialog.show();
        dialog.checkBoxes[1]->setChecked(false);
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(doubles.store.writes.isEmpty());
    dlgSafety again(window.get());
    // Box 1 shows its stored/design state (ticked) again, not the cancelled edit.
    EXPECT_TRUE(again.checkBoxes[1]->isChecked());
}

TEST_F(SafetyTest, flags_that_are_no_check_state_show_their_defaults)
{
    const QString section = QStringLiteral("Safety");
    // "x" is not a number, "2" and "-1" are not check states, and "0.6" rounds to 1. The first
    // three show their design defaults.
    doubles.store.preset(section, QStringLiteral("Close"), QStringLiteral("x"));
    doubles.store.preset(section, QStringLiteral("Msg"), QStringLiteral("2"));
    doubles.store.preset(section, QStringLiteral("Run"), QStringLiteral("-1"));
    doubles.store.preset(section, QStringLiteral("Menu"), QStringLiteral("0.6"));
    dlgSafety dialog(window.get());
    EXPECT_TRUE(dialog.checkBoxes[1]->isChecked());
    EXPECT_FALSE(dialog.checkBoxes[5]->isChecked());
    EXPECT_TRUE(dialog.checkBoxes[8]->isChecked());
    EXPECT_TRUE(dialog.checkBoxes[4]->isChecked()); // 0.6 rounds to 1
    EXPECT_TRUE(doubles.messageBox.shown.isEmpty());
}

TEST_F(SafetyTest, the_dialog_has_no_close_box_and_shows_modally)
{
    dlgSafety dialog(window.get());
    // Without a close box, OK and Cancel are the only ways out.
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(dialog.cmdOK->isDefault());

    // Queued on the main window, so it fires inside the modal loop of showSafety.
    QTimer::singleShot(0, window.get(), [] {
        auto* shown = qobject_cast<dlgSafety*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        QTest::mouseClick(shown->cmdCancel, Qt::LeftButton);
    });
    // Cancel makes showSafety return Rejected and write nothing.
    EXPECT_EQ(dialogs::showSafety(*window), QDialog::Rejected);
    EXPECT_TRUE(doubles.store.writes.isEmpty());
}

} // namespace
} // namespace zv::testing
