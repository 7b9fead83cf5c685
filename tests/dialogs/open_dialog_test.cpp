// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialog_fixture.h"

#include "dialogs/cls_dlg.h"
#include "dialogs/dlg_open.h"
#include "dialogs/label_button.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

namespace zv::testing {
namespace {

using dialogs::clsDlg;
using dialogs::dlgOpen;

class OpenDialogTest : public DialogTest {
protected:
    // The runner is set through a static call on clsDlg and its lambda captures this fixture.
    // Resetting it here keeps later tests from calling into a destroyed fixture.
    ~OpenDialogTest() override { clsDlg::setDialogRunner({}); }
    // The main window owns this dialog, so its address and picker persist between calls within one
    // test.
    dlgOpen& dialog() { return window->openDialog(); }
    const QStringList& hostCalls() { return window->swfPlayer().callLog(); }

    /// Answers the next file dialogs: each answer picks a filter (by its index) and a file, or
    /// cancels when the file is empty. Records the filters offered and the one showing at first.
    struct Answer {
        int filter;
        QString file;
    };
    // The answers are copied into a mutable lambda, and each file dialog the code opens consumes
    // the next one with takeFirst. A test must therefore supply one answer for each picker it
    // expects.
    void answerPickers(QList<Answer> answers)
    {
        clsDlg::setDialogRunner([this, answers](QFileDialog& picker) mutable {
            // offeredFilters keeps only the latest picker's list, while showingAtOpen and
            // fileModes gain one entry per opening.
            offeredFilters = picker.nameFilters();
            showingAtOpen << picker.selectedNameFilter();
            fileModes << picker.fileMode();
            const Answer answer = answers.takeFirst();
            if (answer.file.isEmpty())
                return int(QDialog::Rejected);
            // Indexes the Qt-style filter strings; 1 selects "All files (*.*)".
            picker.selectNameFilter(picker.nameFilters().at(answer.filter));
            picker.selectFile(answer.file);
            // Returns the code as an int, in the same form as QDialog::exec.
            return int(QDialog::Accepted);
        });
    }
    QStringList offeredFilters;
    QStringList showingAtOpen;
    QList<QFileDialog::FileMode> fileModes;
};

TEST_F(OpenDialogTest, captions_come_from_the_texts_and_the_title_drops_the_access_key)
{
    // The title has no '&', while the button captions below keep theirs as access keys.
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Open"));
    EXPECT_EQ(dialog().cmdOpen->text(), QStringLiteral("&Open"));
    EXPECT_EQ(dialog().cmdCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog().cmdBrowse->text(), QStringLiteral("&Browse..."));
    // Info text number 131 in the current language.
    EXPECT_EQ(dialog().lblInfo->text(), app::ResString(131));
    EXPECT_EQ(dialog().address(), QStringLiteral("http://"));
    EXPECT_TRUE(dialog().cmdOpen->isEnabled());
    EXPECT_EQ(dlgOpen::Ln.size(), 16u);
}

TEST_F(OpenDialogTest, titles_follow_the_interface_language)
{
    ScopedEnv russian("LANGUAGE", "ru");
    dlgOpen fresh(window.get(), window->swfPlayer());
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Открыть"));
    EXPECT_EQ(fresh.cmdCancel->text(), QStringLiteral("Отмена"));
}

TEST_F(OpenDialogTest, open_is_enabled_only_while_the_address_is_not_empty)
{
    dialog().show();
    // Clearing the box counts as a change and disables Open.
    dialog().txtURL->clear();
    EXPECT_FALSE(dialog().cmdOpen->isEnabled());

    // Enter in an empty box does nothing.
    QTest::keyClick(dialog().txtURL, Qt::Key_Return);
    // An empty log means Enter did not hand an empty address to the host, and the dialog stays
    // open.
    EXPECT_TRUE(hostCalls().isEmpty());
    EXPECT_TRUE(dialog().isVisible());

    // A disabled Open does not react to the mouse.
    QTest::mouseClick(dialog().cmdOpen, Qt::LeftButton);
    EXPECT_TRUE(hostCalls().isEmpty());

    // A single typed character is enough to enable Open again.
    QTest::keyClicks(dialog().txtURL, QStringLiteral("a"));
    EXPECT_TRUE(dialog().cmdOpen->isEnabled());

    // Writing the box from code counts as a change too.
    dialog().setAddress(QString());
    EXPECT_FALSE(dialog().cmdOpen->isEnabled());
    dialog().setAddress(QStringLiteral("/movies/a.swf"));
    EXPECT_TRUE(dialog().cmdOpen->isEnabled());
}

TEST_F(OpenDialogTest, enter_hands_the_untouched_address_to_the_host_and_hides)
{
    dialog().show();
    QTest::keyClick(dialog().txtURL, Qt::Key_Return);
    EXPECT_EQ(hostCalls(), (QStringList{QStringLiteral("Movie=http://"), QStringLiteral("Visible=True")}));
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(dialog().address(), QStringLiteral("http://"));
}

TEST_F(OpenDialogTest, open_click_hands_the_address_over_unchanged)
{
    dialog().show();
    // The leading and trailing blanks must reach the host, so the address is not trimmed.
    dialog().setAddress(QStringLiteral("  /home/user/My Movies/intro.swf "));
    QTest::mouseClick(dialog().cmdOpen, Qt::LeftButton);
    EXPECT_EQ(hostCalls().value(0), QStringLiteral("Movie=  /home/user/My Movies/intro.swf "));
    EXPECT_EQ(hostCalls().value(1), QStringLiteral("Visible=True"));
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(OpenDialogTest, cancel_hides_and_keeps_the_address_for_the_next_opening)
{
    dialog().show();
    dialog().setAddress(QStringLiteral("https://example.org/a.swf"));
    QTest::mouseClick(dialog().cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(hostCalls().isEmpty());

    dialog().show();
    // Cancel keeps the text typed before it, unlike the close box below.
    EXPECT_EQ(dialog().address(), QStringLiteral("https://example.org/a.swf"));
}

TEST_F(OpenDialogTest, the_close_box_discards_the_address_but_keeps_the_picker)
{
    // One answer is supplied for the single Browse.
    answerPickers({{0, QStringLiteral("/tmp/a.swf")}});
    dialog().show();
    dialog().onBrowse();
    clsDlg* picker = dialog().picker();
    ASSERT_NE(picker, nullptr);

    dialog().close();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(dialog().address(), QStringLiteral("http://"));
    EXPECT_TRUE(dialog().cmdOpen->isEnabled());
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Open"));
    // The same picker object survives, so its memory of the last filter is kept.
    EXPECT_EQ(dialog().picker(), picker);
    EXPECT_TRUE(hostCalls().isEmpty());
}

TEST_F(OpenDialogTest, show_modal_returns_once_the_dialog_hides_itself)
{
    // The zero timer fires inside the event loop that showModal runs. showModal must return once
    // the Open click hides the dialog, or the test never ends.
    QTimer::singleShot(0, &dialog(), [this] {
        dialog().setAddress(QStringLiteral("/tmp/b.swf"));
        QTest::mouseClick(dialog().cmdOpen, Qt::LeftButton);
    });
    dialog().showModal();
    EXPECT_EQ(hostCalls().value(0), QStringLiteral("Movie=/tmp/b.swf"));
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(OpenDialogTest, browse_offers_the_filter_pairs_and_puts_the_exact_path_in_the_box)
{
    // The picker resolves the name in an existing folder; the file itself need not exist.
    QTemporaryDir root;
    // Only the folder with blanks is created; intro.swf is never written.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Movies with blanks")));
    const QString path = root.path() + QStringLiteral("/Movies with blanks/intro.swf");
    answerPickers({{0, path}});
    dialog().onBrowse();
    // The picker gets Qt-style filters built from the NUL-separated list checked further down.
    EXPECT_EQ(offeredFilters, (QStringList{QStringLiteral("ShockWave Flash (*.swf)"), QStringLiteral("All files (*.*)")}));
    // The chosen file need not exist.
    EXPECT_EQ(fileModes.value(0), QFileDialog::AnyFile);
    EXPECT_EQ(dialog().address(), path);
    EXPECT_TRUE(dialog().cmdOpen->isEnabled());
}

TEST_F(OpenDialogTest, a_cancelled_browse_empties_the_box_and_disables_open)
{
    answerPickers({{0, QString()}});
    dialog().onBrowse();
    EXPECT_EQ(dialog().address(), QString());
    EXPECT_FALSE(dialog().cmdOpen->isEnabled());
}

TEST_F(OpenDialogTest, a_long_path_comes_back_whole)
{
    QTemporaryDir root;
    // Two 200-character names give a path of more than 400 characters, which must come back
    // unshortened.
    const QString path = root.path() + QLatin1Char('/') + QString(200, QLatin1Char('m')) + QLatin1Char('/')
        + QString(200, QLatin1Char('n')) + QStringLiteral(".swf");
    ASSERT_TRUE(QDir(root.path()).mkpath(QString(200, QLatin1Char('m'))));
    answerPickers({{0, path}});
    dialog().onBrowse();
    EXPECT_EQ(dialog().address(), path);
}

TEST_F(OpenDialogTest, the_picker_opens_on_the_filter_pair_used_last)
{
    // Four answers for four Browse calls; the first switches to index 1 and the second cancels.
    answerPickers({{1, QStringLiteral("/tmp/a.txt")}, {0, QString()}, {0, QStringLiteral("/tmp/b.swf")},
        {0, QStringLiteral("/tmp/c.swf")}});
    dialog().onBrowse(); // first call: the first pair shows; the user switches to "All files"
    dialog().onBrowse(); // opens on "All files"; cancelled, which leaves the memory alone
    dialog().onBrowse(); // still "All files"; the user switches back
    dialog().onBrowse();
    EXPECT_EQ(showingAtOpen,
        (QStringList{QStringLiteral("ShockWave Flash (*.swf)"), QStringLiteral("All files (*.*)"),
            QStringLiteral("All files (*.*)"), QStringLiteral("ShockWave Flash (*.swf)")}));
    // The last answer picked index 0 and the value is 1, so the stored index counts from one.
    EXPECT_EQ(dialog().picker()->nFilterIndex(), 1);

    // A second picker object has a memory of its own.
    answerPickers({{0, QString()}});
    // A new clsDlg with no owner starts from the first filter pair.
    clsDlg other;
    other.GetOpenFileName(nullptr, dlgOpen::browseFilter());
    EXPECT_EQ(showingAtOpen.last(), QStringLiteral("ShockWave Flash (*.swf)"));
}

TEST_F(OpenDialogTest, the_filter_list_is_four_pieces_joined_by_single_nuls)
{
    const QString filter = dlgOpen::browseFilter();
    // 15 ("ShockWave Flash") + 5 + 9 + 3 = 32 characters plus three NULs gives 35, so there is no
    // trailing NUL.
    EXPECT_EQ(filter.size(), 35);
    EXPECT_EQ(filter.split(QChar(u'\0')),
        (QStringList{QStringLiteral("ShockWave Flash"), QStringLiteral("*.swf"), QStringLiteral("All files"),
            QStringLiteral("*.*")}));
    // The pieces are paired as name and pattern, and semicolons become blanks; the unpaired
    // "dangling" piece is dropped.
    EXPECT_EQ(dialogs::nameFiltersFromList(QStringLiteral("Pages") + QChar(u'\0') + QStringLiteral("*.htm;*.html")
                  + QChar(u'\0') + QStringLiteral("dangling")),
        QStringList{QStringLiteral("Pages (*.htm *.html)")});
}

TEST_F(OpenDialogTest, a_label_button_shows_its_border_while_pressed_even_when_released_outside)
{
    dialog().show();
    dialogs::LabelButton* button = dialog().cmdBrowse;
    EXPECT_EQ(button->frameShape(), QFrame::NoFrame);
    QTest::mousePress(button, Qt::RightButton);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->frameShape(), QFrame::Box);
    EXPECT_EQ(button->lineWidth(), 1);
    // Released far outside: the border goes, and nothing is clicked.
    int clicks = 0;
    // Connected before both releases, so a click from either mouse button would be counted.
    QObject::connect(button, &dialogs::LabelButton::clicked, [&clicks] { ++clicks; });
    // (-50, -50) lies outside the button, so the release only clears the pressed state.
    QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(-50, -50));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->frameShape(), QFrame::NoFrame);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_EQ(clicks, 0);
}

TEST_F(OpenDialogTest, the_access_key_clicks_its_button)
{
    dialog().show();
    // The window must be active before Alt+O can reach it as an access key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog()));
    dialog().setAddress(QStringLiteral("/tmp/k.swf"));
    // Alt+O matches the '&' in "&Open".
    QTest::keyClick(&dialog(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(hostCalls().value(0), QStringLiteral("Movie=/tmp/k.swf"));
}

} // namespace
} // namespace zv::testing
