// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialog_fixture.h"

#include "dialogs/frm_pref.h"
#include "platform/file_association.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace zv::testing {
namespace {

using dialogs::frmPref;

class PreferencesTest : public DialogTest {
protected:
    // Points the file-association code at this fixture's registry. The destructor sets it back to
    // nullptr so no later test reaches the destroyed member.
    PreferencesTest() { platform::setFileTypeRegistry(&registry); }
    ~PreferencesTest() override { platform::setFileTypeRegistry(nullptr); }

    void preset(const char* key, const char* text)
    {
        // Presets go into section "Settings" of the test store and are read when a frmPref is
        // constructed.
        doubles.store.preset(QStringLiteral("Settings"), QString::fromLatin1(key), QString::fromLatin1(text));
    }
    std::array<quint32, 4> borderColors() const
    {
        // The colours of the main window's first four Ln entries, compared with player colour
        // constants.
        return {window->Ln[0].color, window->Ln[1].color, window->Ln[2].color, window->Ln[3].color};
    }

    platform::RecordingFileTypeRegistry registry;
};

TEST_F(PreferencesTest, an_empty_store_shows_the_defaults_and_ok_writes_eleven_values_in_order)
{
    frmPref dialog(*window);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_TRUE(dialog.optBrd[0]->isChecked());
    EXPECT_EQ(dialog.optBrd[0]->text(), QStringLiteral("&3D"));
    EXPECT_TRUE(dialog.chkSaveSet->isChecked());
    EXPECT_TRUE(dialog.chkSavePlace->isChecked());
    for (QCheckBox* box : {dialog.chkDevFont, dialog.chkEmbedMov, dialog.chkAutoPlay, dialog.chkSaveSize, dialog.chkShVer})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(dialog.cmbWinMod->currentIndex(), 0);
    // Building the dialog reads the store but writes nothing.
    EXPECT_TRUE(doubles.store.writes.isEmpty());

    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    // The order of the writes is fixed. Height and Width (3585 and 4455) are written because
    // SaveWindSize is off.
    EXPECT_EQ(writes(),
        (QStringList{"Settings/SceneBrd=0", "Settings/WindowMode=0", "Settings/SaveSetOnExit=1",
            "Settings/DeviceFont=0", "Settings/EmbedMovie=0", "Settings/AutoPlay=0", "Settings/SaveWindPos=1",
            "Settings/SaveWindSize=0", "Settings/ShowVersion=0", "Settings/Height=3585", "Settings/Width=4455"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK also passes window mode 0 to the host as "Window".
    EXPECT_EQ(window->swfPlayer().wMode(), QStringLiteral("Window"));
}

TEST_F(PreferencesTest, load_shows_the_stored_choices_and_ok_writes_them_back)
{
    preset("SceneBrd", "1");
    preset("WindowMode", "1");
    preset("SaveSetOnExit", "0");
    preset("DeviceFont", "1");
    preset("EmbedMovie", "1");
    preset("AutoPlay", "1");
    preset("SaveWindPos", "0");
    preset("SaveWindSize", "1");
    // "1.4" is read as 1, as the written-back "ShowVersion=1" shows.
    preset("ShowVersion", "1.4"); // a fraction rounds to the nearest whole number
    frmPref dialog(*window);
    EXPECT_TRUE(dialog.optBrd[1]->isChecked());
    EXPECT_EQ(dialog.chosenStyle(), 1);
    EXPECT_EQ(dialog.cmbWinMod->currentIndex(), 1);
    EXPECT_FALSE(dialog.chkSaveSet->isChecked());
    EXPECT_TRUE(dialog.chkShVer->isChecked());

    // The handler is called directly; the dialog never needs to be shown.
    dialog.cmdOK_Click();
    // The size is to be saved, so the design size is not written.
    EXPECT_EQ(writes(),
        (QStringList{"Settings/SceneBrd=1", "Settings/WindowMode=1", "Settings/SaveSetOnExit=0",
            "Settings/DeviceFont=1", "Settings/EmbedMovie=1", "Settings/AutoPlay=1", "Settings/SaveWindPos=0",
            "Settings/SaveWindSize=1", "Settings/ShowVersion=1"}));
    // SBrd holds the border style in force and changes only on OK.
    EXPECT_EQ(app::SBrd, 1);
}

TEST_F(PreferencesTest, none_and_ok_recolours_the_border_at_once_and_sets_the_style_in_force)
{
    frmPref dialog(*window);
    QTest::mouseClick(dialog.optBrd[2], Qt::LeftButton);
    EXPECT_EQ(dialog.chosenStyle(), 2);
    // Nothing is applied before OK.
    EXPECT_EQ(app::SBrd, 0);
    // Before OK the first border still has the shadow colour.
    EXPECT_EQ(borderColors()[0], player::COLOR_BUTTON_SHADOW);

    dialog.cmdOK_Click();
    // With style 2 all four borders take the face colour.
    for (quint32 color : borderColors())
        EXPECT_EQ(color, player::COLOR_BUTTON_FACE);
    EXPECT_EQ(app::SBrd, 2);
    EXPECT_EQ(writes().value(0), QStringLiteral("Settings/SceneBrd=2"));
}

TEST_F(PreferencesTest, cancel_and_the_close_box_write_and_apply_nothing)
{
    preset("SceneBrd", "0");
    // Round 0 leaves with Cancel and round 1 with the close box, after making the same edits.
    for (int way = 0; way < 2; ++way) {
        frmPref dialog(*window);
        dialog.show();
        QTest::mouseClick(dialog.optBrd[1], Qt::LeftButton);
        dialog.cmbWinMod->setCurrentIndex(2);
        dialog.chkSaveSize->setChecked(true);
        if (way == 0)
            QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        else
            dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // After both rounds nothing is stored, the style and border are unchanged, and the host got no
    // window mode.
    EXPECT_TRUE(doubles.store.writes.isEmpty());
    EXPECT_EQ(app::SBrd, 0);
    EXPECT_EQ(borderColors()[0], player::COLOR_BUTTON_SHADOW);
    EXPECT_TRUE(window->swfPlayer().callLog().isEmpty());
    // The next opening shows the stored style again.
    frmPref again(*window);
    // The stored "0" is shown again and the unsaved SaveWindSize tick is gone.
    EXPECT_TRUE(again.optBrd[0]->isChecked());
    EXPECT_FALSE(again.chkSaveSize->isChecked());
}

TEST_F(PreferencesTest, the_window_mode_list_drives_the_host_at_once)
{
    struct Case {
        const char* stored;
        int shownPosition;
        int chosenPosition;
        const char* hostMode;
        const char* written;
    };
    // Stored value, index shown, index chosen, mode passed to the host, value written back.
    const Case cases[] = {
        {"0", 0, 2, "Transperent", "2"},
        {"1", 1, 1, "Opaque", "1"},
        // -1 is "nothing chosen": the host gets the empty mode and "-1" is written back.
        {"-1", -1, -1, "", "-1"},
        // Out of the list's range: shown as the default.
        {"9", 0, 0, "Window", "0"},
        {"x", 0, 0, "Window", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Clearing the writes makes value(1) below refer to this round's OK.
        doubles.store.writes.clear();
        preset("WindowMode", c.stored);
        frmPref dialog(*window);
        EXPECT_EQ(dialog.cmbWinMod->count(), 3);
        EXPECT_EQ(dialog.cmbWinMod->itemText(2), QStringLiteral("Transperent"));
        EXPECT_EQ(dialog.cmbWinMod->currentIndex(), c.shownPosition);
        // Index -1 clears the selection.
        dialog.cmbWinMod->setCurrentIndex(c.chosenPosition);
        dialog.cmdOK_Click();
        EXPECT_EQ(window->swfPlayer().wMode(), QString::fromLatin1(c.hostMode));
        // WindowMode is always the second write.
        EXPECT_EQ(writes().value(1), QStringLiteral("Settings/WindowMode=") + QString::fromLatin1(c.written));
    }
}

TEST_F(PreferencesTest, values_the_controls_cannot_show_open_as_the_defaults_without_a_message)
{
    // Each value is out of range, not a number, not a check state or empty.
    preset("SceneBrd", "7");
    preset("SaveSetOnExit", "x");
    preset("DeviceFont", "2");
    preset("SaveWindPos", "");
    preset("AutoPlay", "99999");
    frmPref dialog(*window);
    EXPECT_TRUE(dialog.optBrd[0]->isChecked());
    EXPECT_EQ(dialog.chosenStyle(), 0);
    EXPECT_TRUE(dialog.chkSaveSet->isChecked());
    EXPECT_FALSE(dialog.chkDevFont->isChecked());
    EXPECT_TRUE(dialog.chkSavePlace->isChecked());
    EXPECT_FALSE(dialog.chkAutoPlay->isChecked());
    // Unreadable values fall back silently and do not end the application.
    EXPECT_TRUE(doubles.messageBox.shown.isEmpty());
    EXPECT_FALSE(doubles.lifetime.ended());
}

TEST_F(PreferencesTest, the_background_colour_box_and_the_check_on_loading_box_are_never_stored)
{
    frmPref dialog(*window);
    // The combo starts with the text "-1" and five items, the first being "(none)".
    EXPECT_EQ(dialog.cmBGColor->currentText(), QStringLiteral("-1"));
    EXPECT_EQ(dialog.cmBGColor->count(), 5);
    EXPECT_EQ(dialog.cmBGColor->itemText(0), QStringLiteral("(none)"));
    EXPECT_FALSE(dialog.chkExtReg->isChecked());
    EXPECT_FALSE(dialog.cmdDefaults->isEnabled());
    dialog.cmBGColor->setEditText(QStringLiteral("FFFFFF"));
    dialog.chkExtReg->setChecked(true);
    dialog.cmdOK_Click();
    // Neither the colour nor the association choice reaches the store.
    for (const QString& write : writes()) {
        EXPECT_FALSE(write.contains(QStringLiteral("Color"), Qt::CaseInsensitive));
        EXPECT_FALSE(write.contains(QStringLiteral("Ext"), Qt::CaseInsensitive));
    }
    // The typed "FFFFFF" is not passed to the host either.
    EXPECT_EQ(window->swfPlayer().bgColor(), QString());
}

TEST_F(PreferencesTest, captions_and_icon_follow_the_interface_language)
{
    // The captions come from text numbers in Turkish, while OK and "Restore defaults" stay in
    // English.
    ScopedEnv turkish("LANGUAGE", "tr");
    frmPref dialog(*window);
    EXPECT_EQ(dialog.windowTitle(), app::ResString(119, platform::Language::Turkish));
    EXPECT_EQ(dialog.fraFileAssoc->title(), app::ResString(134, platform::Language::Turkish));
    EXPECT_EQ(dialog.cmdSetFileAssoc->text(), app::ResString(135, platform::Language::Turkish));
    EXPECT_EQ(dialog.cmdCancel->text(), app::ResString(132, platform::Language::Turkish));
    EXPECT_EQ(dialog.lblWinMod->text(), app::ResString(151, platform::Language::Turkish));
    EXPECT_EQ(dialog.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.cmdDefaults->text(), QStringLiteral("Restore defaults"));
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_TRUE(dialog.cmdOK->isDefault());
}

TEST_F(PreferencesTest, a_store_that_refuses_a_write_ends_with_the_failure_report)
{
    // Every write to the store fails.
    doubles.store.failWrites = true;
    frmPref dialog(*window);
    dialog.cmdOK_Click();
    // The first report names OK; the shutdown that follows may report its own refused writes.
    ASSERT_GE(doubles.messageBox.shown.size(), 1);
    EXPECT_TRUE(doubles.messageBox.shown[0].text.contains(QStringLiteral("frmPref.cmdOK_Click")));
    // The refused write ends the application's lifetime.
    EXPECT_TRUE(doubles.lifetime.ended());
}

TEST_F(PreferencesTest, show_preferences_is_modal_and_returns_when_the_dialog_closes)
{
    player::frmMain* owner = window.get();
    // Queued on the owner, so it fires inside the modal loop of showPreferences, where the frmPref
    // is the active modal widget.
    QTimer::singleShot(0, owner, [owner] {
        auto* dialog = qobject_cast<frmPref*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), owner);
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(dialogs::showPreferences(*window), QDialog::Accepted);
    // The same eleven writes as for an empty store.
    EXPECT_EQ(writes().size(), 11);
}

} // namespace
} // namespace zv::testing
