// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dlg_export.h"

#include "app/failure.h"
#include "app/strings.h"
#include "platform/message_box.h"
#include "platform/twips.h"
#include "support/test_doubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

/// Readable QString values in failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace zv {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so CR LF pairs stay as written and byte-for-byte
// comparisons hold. A file that cannot be opened yields an empty string, because both iterators
// are then at end.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Collects each entry's text in list order, so a combo's whole list can be checked in one
// assertion.
QStringList items(const QComboBox* combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

/// A picker that answers with scripted names and records what it was asked.
class ScriptedPicker final : public ExportPicker {
public:
    // Holds pointers to the fixture's lists rather than copies. A test can therefore script
    // answers after the dialog exists and read the recorded filters afterwards. The fixture must
    // outlive the picker.
    explicit ScriptedPicker(QStringList* answers, QStringList* filters)
        : m_answers(answers)
        , m_filters(filters)
    {
    }
    // Records every filter it is asked with, then hands out answers in order. Once the answers run
    // out it returns an empty string, which the dialog treats like a cancelled pick.
    QString GetOpenFileName(QWidget*, const QString& strFilter) override
    {
        m_filters->push_back(strFilter);
        return m_answers->isEmpty() ? QString() : m_answers->takeFirst();
    }

private:
    QStringList* m_answers;
    QStringList* m_filters;
};

// Gives each test its own temporary folder holding Movies/intro.swf and an empty Web folder. The
// dialog reads the movie address and the host size through lambdas that capture this. Changing
// m_address before makeDialog, or m_hostTwips before a click, therefore changes what the dialog
// sees.
class ExportDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Captions are compared with English text, so the language is fixed here. Tests that
        // switch it rely on TearDown to unset it again.
        qputenv("LANGUAGE", "en_US");
        std::string pattern = (fs::path(::testing::TempDir()) / "zv_dlg_export_XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in the buffer in place, which is why pattern then serves as
        // the folder path. A null result means no folder was made, and the test stops.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "Movies");
        fs::create_directories(m_root / "Web");
        // The movie holds a short marker, so a copy of it can later be checked by its content.
        std::ofstream(m_root / "Movies" / "intro.swf", std::ios::binary) << "FWS movie";
        m_address = QString::fromStdString((m_root / "Movies" / "intro.swf").string());
    }

    void TearDown() override
    {
        qunsetenv("LANGUAGE");
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(m_root, ec);
    }

    // The factory counts each picker it makes, so a test can check how many pickers one dialog
    // asked for. prepare is called before the dialog is handed back, because the controls are only
    // filled by it.
    std::unique_ptr<dlgExport> makeDialog()
    {
        auto dialog = std::make_unique<dlgExport>(
            nullptr, [this] { return m_address; }, [this] { return m_hostTwips; },
            [this] {
                ++m_pickersMade;
                return std::make_unique<ScriptedPicker>(&m_pickerAnswers, &m_pickerFilters);
            });
        dialog->prepare();
        return dialog;
    }

    testing::InstalledDoubles m_doubles;
    // Binds to the message-box double inside m_doubles, which records each box shown. This relies
    // on m_doubles being declared, and so built, first.
    testing::ScriptedMessageBox& m_boxes = m_doubles.messageBox;
    fs::path m_root;
    QString m_address;
    // 6000 x 4500 twips is 400 x 300 pixels at 15 twips per pixel.
    QSizeF m_hostTwips { 6000, 4500 };
    QStringList m_pickerAnswers;
    QStringList m_pickerFilters;
    int m_pickersMade = 0;
};

TEST(ExportPageName, ComesFromTheMovieAddress)
{
    const struct
    {
        const char *address, *page;
    } cases[] = {
        { R"(C:\Movies\intro.swf)", R"(C:\Movies\intro.htm)" },
        { "/home/ann/Movies/intro.swf", "/home/ann/Movies/intro.htm" },
        { R"(C:\Movies\film)", R"(C:\Movies\fhtm)" }, // the last three characters go, whatever they are
        { "http://example.org/swf/intro.swf", "http://example.org/swf/intro.htm" },
        { "http://", "Untitled.htm" },
        { "", "" },
        { "ab", "ab.htm" },
        { "abc", "htm" },
    };
    // Streaming the address after the check names the failing case in the output.
    for (const auto& c : cases)
        EXPECT_EQ(pageNameFromAddress(QString::fromUtf8(c.address), QStringLiteral("Untitled")),
            QString::fromUtf8(c.page))
            << c.address;
}

// Names ending in .htm or .html, in any letter case, are kept. Every other name gets ".htm"
// appended, including .xhtml and a name that ends in "htm" without a dot.
TEST(ExportPageName, BrowsedNameGetsHtmUnlessItHasIt)
{
    EXPECT_EQ(pageNameWithExtension(R"(C:\Web\page.HTML)"), R"(C:\Web\page.HTML)");
    EXPECT_EQ(pageNameWithExtension("/web/page.Htm"), "/web/page.Htm");
    EXPECT_EQ(pageNameWithExtension("/web/page"), "/web/page.htm");
    EXPECT_EQ(pageNameWithExtension("/web/page.txt"), "/web/page.txt.htm");
    EXPECT_EQ(pageNameWithExtension("/web/page.xhtml"), "/web/page.xhtml.htm");
    EXPECT_EQ(pageNameWithExtension("/web/pagehtm"), "/web/pagehtm.htm");
}

// Checks every control right after prepare in English: the page name is derived from the movie
// address, and the defaults are Center, High, Window and #FFFFFF.
TEST_F(ExportDialog, LoadFillsEveryControlInEnglish)
{
    const auto d = makeDialog();
    EXPECT_EQ(d->windowTitle(), "Exort to HTML");
    EXPECT_EQ(d->txtFileName->text(), QString::fromStdString((m_root / "Movies" / "intro.htm").string()));
    EXPECT_EQ(d->txtTitle->text(), "Zarvello 4 Movie");
    EXPECT_EQ(items(d->cmbAlign), QStringList({ "Left", "Center", "Right" }));
    EXPECT_EQ(d->cmbAlign->currentIndex(), 1);
    EXPECT_EQ(items(d->cmbQual), QStringList({ "Automatic", "High", "Medium", "Low" }));
    EXPECT_EQ(d->cmbQual->currentIndex(), 1);
    EXPECT_EQ(items(d->cmbWinMod), QStringList({ "Window", "Opaque", "Transperent" }));
    EXPECT_EQ(d->cmbWinMod->currentIndex(), 0);
    EXPECT_EQ(d->cmbBGCol->currentText(), "#FFFFFF");
    EXPECT_TRUE(d->cmbBGCol->isEditable());
    // The colour combo is editable, so the user can type a colour beyond the eleven presets. The
    // alignment combo only allows its listed entries.
    EXPECT_EQ(items(d->cmbBGCol), QStringList({ "black", "blue", "red", "gray", "magenta", "brown", "purple", "yellow", "orange", "white", "green" }));
    EXPECT_FALSE(d->cmbAlign->isEditable());

    // Each caption is paired with its string-table id, so the test checks that the text comes from
    // the table for the current language.
    const std::pair<QAbstractButton*, int> captions[] = {
        { d->cmdCancel, 132 },
        { d->chkLoop, 126 },
        { d->chkHTMLOnly, 164 },
        { d->chkMenu, 117 },
        { d->chkAutoPlay, 142 },
        { d->chkDevFont, 144 },
        { d->chkEmbed, 155 },
        { d->chkWinSize, 171 },
    };
    for (const auto& [button, id] : captions)
        EXPECT_EQ(button->text(), app::ResString(id)) << button->objectName().toStdString();
    EXPECT_EQ(d->cmdOK->text(), "OK");
    EXPECT_EQ(d->cmdBrowse->text(), "...");
    // This caption and the lblMovBGCol text are fixed strings. The Russian test below finds the
    // same label text.
    EXPECT_EQ(d->chkHTMLOnly->text(), "Create only HTML file (without *.swf file)");
    EXPECT_EQ(d->lblURL->text(), app::ResString(169));
    EXPECT_EQ(d->lblCaption->text(), app::ResString(170));
    EXPECT_EQ(d->lblMovW->text(), app::ResString(167));
    EXPECT_EQ(d->lblMovH->text(), app::ResString(168));
    EXPECT_EQ(d->lblMovBGCol->text(), QString::fromUtf8("Цвет фона"));
    EXPECT_EQ(d->fraMovie->title(), app::ResString(141));
    EXPECT_EQ(d->fraProp->title(), app::ResString(166));
    EXPECT_EQ(d->fraAlign->title(), app::ResString(163));
    EXPECT_EQ(d->fraQuality->title(), app::ResString(111));
    EXPECT_EQ(d->fraWinMod->title(), app::ResString(151));

    // After prepare, only HTML-only and embed are ticked. The size boxes stay empty until the
    // player's current size is asked for.
    EXPECT_TRUE(d->chkHTMLOnly->isChecked());
    EXPECT_TRUE(d->chkEmbed->isChecked());
    for (QCheckBox* box : { d->chkAutoPlay, d->chkDevFont, d->chkLoop, d->chkMenu, d->chkWinSize })
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_TRUE(d->txtMW->text().isEmpty());
    EXPECT_TRUE(d->txtMH->text().isEmpty());
    // Being the default button is what lets Enter in the text boxes accept the dialog, as a later
    // test shows.
    EXPECT_TRUE(d->cmdOK->isDefault());
}

TEST_F(ExportDialog, UntouchedAddressGivesUntitledPageInTheUsersLanguage)
{
    m_address = QStringLiteral("http://");
    EXPECT_EQ(makeDialog()->txtFileName->text(), "Untitled.htm");
    qputenv("LANGUAGE", "ru_RU");
    const auto d = makeDialog();
    EXPECT_EQ(d->txtFileName->text(), app::ResString(165, platform::Language::Russian) + ".htm");
    // The first quality entry is shown as its text stands.
    EXPECT_EQ(d->cmbQual->itemText(0), app::ResString(112, platform::Language::Russian));
    // The second quality entry shows its string-table text without the first character, unlike the
    // first entry.
    EXPECT_EQ(d->cmbQual->itemText(1), app::ResString(113, platform::Language::Russian).mid(1));
    EXPECT_EQ(d->lblMovBGCol->text(), QString::fromUtf8("Цвет фона"));
    EXPECT_EQ(d->windowTitle(), "Exort to HTML");
}

// An empty address stays empty rather than falling back to the untitled name.
TEST_F(ExportDialog, EmptyAddressLeavesPageNameEmpty)
{
    m_address.clear();
    EXPECT_TRUE(makeDialog()->txtFileName->text().isEmpty());
}

TEST_F(ExportDialog, PlayersCurrentFillsAndEmptiesTheSizes)
{
    const auto d = makeDialog();
    m_hostTwips = QSizeF(6014, 4514); // fractions of a pixel are cut off
    d->chkWinSize->click();
    // Uses the platform's own twips per pixel, so these checks hold at any dpi. The fixed 400 x
    // 300 check runs only at 15 twips per pixel.
    const auto pixels = [](double twips, double perPixel) { return QString::number(qint64(twips / perPixel)); };
    EXPECT_EQ(d->txtMW->text(), pixels(6014, platform::twipsPerPixelX()));
    EXPECT_EQ(d->txtMH->text(), pixels(4514, platform::twipsPerPixelY()));
    if (platform::twipsPerPixelX() == 15.0 && platform::twipsPerPixelY() == 15.0) {
        EXPECT_EQ(d->txtMW->text(), "400");
        EXPECT_EQ(d->txtMH->text(), "300");
    }
    d->chkWinSize->click();
    EXPECT_TRUE(d->txtMW->text().isEmpty());
    EXPECT_TRUE(d->txtMH->text().isEmpty());
    m_hostTwips = QSizeF(1500, 750);
    d->chkWinSize->click();
    EXPECT_EQ(d->txtMW->text(), pixels(1500, platform::twipsPerPixelX()));
    EXPECT_EQ(d->txtMH->text(), pixels(750, platform::twipsPerPixelY()));
}

// The width box takes at most five characters and drops further keys. The height box has no such
// limit.
TEST_F(ExportDialog, WidthBoxTakesFiveCharactersHeightBoxAny)
{
    const auto d = makeDialog();
    QTest::keyClicks(d->txtMW, "1234567");
    QTest::keyClicks(d->txtMH, "1234567");
    EXPECT_EQ(d->txtMW->text(), "12345");
    EXPECT_EQ(d->txtMH->text(), "1234567");
}

// A click cannot untick chkEmbed, while another check box still toggles normally, which shows that
// clicks do reach the dialog.
TEST_F(ExportDialog, EmbedMovieStaysTicked)
{
    const auto d = makeDialog();
    d->chkEmbed->click();
    EXPECT_TRUE(d->chkEmbed->isChecked());
    d->chkAutoPlay->click();
    EXPECT_TRUE(d->chkAutoPlay->isChecked());
}

// Each Browse click asks the picker with the same filter. .htm and .html names are kept as picked,
// other names gain ".htm", and an empty answer leaves the name alone. Calling prepare again reuses
// the picker, so the factory runs once for the dialog's whole life.
TEST_F(ExportDialog, BrowseAppliesTheHtmRuleWithOnePickerForTheRun)
{
    const auto d = makeDialog();
    m_pickerAnswers = { R"(C:\Web\page.HTML)", R"(C:\Web\page)", R"(C:\Web\page.txt)", "" };
    d->cmdBrowse->click();
    EXPECT_EQ(d->txtFileName->text(), R"(C:\Web\page.HTML)");
    d->cmdBrowse->click();
    EXPECT_EQ(d->txtFileName->text(), R"(C:\Web\page.htm)");
    d->prepare(); // the next showing keeps the picker (and its last filter)
    d->cmdBrowse->click();
    EXPECT_EQ(d->txtFileName->text(), R"(C:\Web\page.txt.htm)");
    d->cmdBrowse->click(); // cancelled: the name stays as it was
    EXPECT_EQ(d->txtFileName->text(), R"(C:\Web\page.txt.htm)");

    EXPECT_EQ(m_pickersMade, 1);
    // Four clicks give four recorded filters, the cancelled one included.
    ASSERT_EQ(m_pickerFilters.size(), 4);
    // The filter is four parts joined by NUL characters: "HTML file" (9) + 1 + "*.htm;*.html" (12)
    // + 1 + "All files" (9) + 1 + "*.*" (3) = 36 characters.
    const QString expected = QStringLiteral("HTML file") + QChar(0) + "*.htm;*.html" + QChar(0) + "All files" + QChar(0) + "*.*";
    EXPECT_EQ(m_pickerFilters[0], expected);
    EXPECT_EQ(m_pickerFilters[0].size(), 36);
}

TEST_F(ExportDialog, FailingPickerIsReportedUnderTheBrowseContext)
{
    struct ThrowingPicker final : ExportPicker {
        QString GetOpenFileName(QWidget*, const QString&) override
        {
            throw app::Failure(app::FAILURE_FILE_ACCESS, "Picker", "No dialog");
        }
    };
    // Built directly, not by makeDialog, so that the throwing picker is the one used. The address
    // and host size are empty.
    dlgExport d(
        nullptr, [] { return QString(); }, [] { return QSizeF(); },
        [] { return std::make_unique<ThrowingPicker>(); });
    d.prepare();
    d.txtFileName->setText("kept.htm");
    d.cmdBrowse->click();
    // The dialog catches the failure and shows exactly one box. Its text names the cmdBrowse_Click
    // context and carries the failure's message, and the typed name is left as it was.
    ASSERT_EQ(m_boxes.shown.size(), 1);
    EXPECT_TRUE(m_boxes.shown[0].text.contains("dlgExport.cmdBrowse_Click")) << m_boxes.shown[0].text.toStdString();
    EXPECT_TRUE(m_boxes.shown[0].text.contains("No dialog"));
    EXPECT_TRUE(m_doubles.lifetime.ended());
    EXPECT_EQ(d.txtFileName->text(), "kept.htm");
}

// exportPickerFactory wraps any type with a matching GetOpenFileName as an ExportPicker. Calls
// through one picker share that object's state, giving "f1" then "f2". Each factory call makes a
// fresh object, so the next one starts again at "g1".
TEST(ExportPickerOf, ForwardsToOnePickerObject)
{
    struct CountingPicker {
        QString GetOpenFileName(QWidget*, const QString& filter) { return filter + QString::number(++calls); }
        int calls = 0;
    };
    const ExportPickerFactory factory = exportPickerFactory<CountingPicker>();
    const std::unique_ptr<ExportPicker> picker = factory();
    EXPECT_EQ(picker->GetOpenFileName(nullptr, "f"), "f1");
    EXPECT_EQ(picker->GetOpenFileName(nullptr, "f"), "f2");
    EXPECT_EQ(factory()->GetOpenFileName(nullptr, "g"), "g1");
}

// Ticks window size and loop, and unticks HTML-only so the movie is copied. OK must then write a
// page equal byte for byte to the fixture, copy intro.swf beside it, set MovName to the movie's
// file name and accept without any message box. The fixture holds 400 x 300, so the test runs only
// at 15 twips per pixel.
TEST_F(ExportDialog, OkWritesTheWorkedExampleAndCloses)
{
    const auto d = makeDialog();
    if (platform::twipsPerPixelX() != 15.0 || platform::twipsPerPixelY() != 15.0)
        GTEST_SKIP() << "the example's sizes assume 96 dpi";
    d->chkWinSize->click();
    d->chkLoop->click();
    d->chkHTMLOnly->click();
    const fs::path page = m_root / "Web" / "intro.htm";
    d->txtFileName->setText(QString::fromStdString(page.string()));
    d->cmdOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(m_boxes.shown.isEmpty());
    EXPECT_EQ(readFile(page), readFile(EXPORT_FIXTURES "/intro.htm"));
    EXPECT_EQ(readFile(m_root / "Web" / "intro.swf"), "FWS movie");
    EXPECT_EQ(d->MovName, "intro.swf");
}

TEST_F(ExportDialog, EnterPressesOkFromTheTextBoxes)
{
    // Pointers to members let one loop press Return in each text box in turn, with a new dialog
    // and a different page name each time, so each press must write its own file.
    const auto boxes = { &dlgExport::txtFileName, &dlgExport::txtTitle, &dlgExport::txtMW, &dlgExport::txtMH };
    int n = 0;
    for (QLineEdit* dlgExport::*box : boxes) {
        const auto d = makeDialog();
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        const fs::path page = m_root / "Web" / ("enter" + std::to_string(++n) + ".htm");
        d->txtFileName->setText(QString::fromStdString(page.string()));
        (d.get()->*box)->setFocus();
        QTest::keyClick(d.get()->*box, Qt::Key_Return);
        EXPECT_EQ(d->result(), QDialog::Accepted) << n;
        EXPECT_TRUE(fs::exists(page)) << n;
        EXPECT_FALSE(d->isVisible()) << n;
    }
    // The colour box takes typing, and Enter there presses OK too.
    const auto d = makeDialog();
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    const fs::path page = m_root / "Web" / "colour.htm";
    d->txtFileName->setText(QString::fromStdString(page.string()));
    d->cmbBGCol->setFocus();
    d->cmbBGCol->lineEdit()->selectAll();
    // Typed text replaces the selected colour, and Return accepts the dialog. The typed colour
    // goes into the body tag, while the preset list stays at eleven entries, because Return does
    // not add the text as a new item.
    QTest::keyClicks(d->cmbBGCol, "navy");
    QTest::keyClick(d->cmbBGCol, Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_NE(readFile(page).find("<body bgcolor='navy'>"), std::string::npos);
    EXPECT_EQ(d->cmbBGCol->count(), 11);
}

TEST_F(ExportDialog, EscapeDoesNotClose)
{
    const auto d = makeDialog();
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    // Escape is ignored, so only Cancel closes the dialog, and it then reports Rejected.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    d->cmdCancel->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(ExportDialog, FailedExportKeepsTheDialogOpenWithTheUsersChoices)
{
    // A folder named like a page makes writing to that name fail.
    fs::create_directories(m_root / "Web" / "folder.htm");
    const struct
    {
        const char* label;
        QString pageName;
        bool pageOnly;
        const char* says;
    } cases[] = {
        { "empty name", QString(), true, "enter a file name" },
        { "missing folder", QString::fromStdString((m_root / "Nowhere" / "a.htm").string()), true, "could not be written" },
        { "name is a folder", QString::fromStdString((m_root / "Web" / "folder.htm").string()), true, "could not be written" },
    };
    // Each case (empty name, missing folder, folder as name) must show one exclamation box with
    // the application's title. The dialog must stay open without accepting and keep the name and
    // the ticked loop box.
    for (const auto& c : cases) {
        const auto d = makeDialog();
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        // Cleared, so the count covers only this case's box.
        m_boxes.shown.clear();
        d->txtFileName->setText(c.pageName);
        d->chkLoop->click();
        d->cmdOK->click();
        EXPECT_TRUE(d->isVisible()) << c.label;
        EXPECT_NE(d->result(), QDialog::Accepted) << c.label;
        ASSERT_EQ(m_boxes.shown.size(), 1) << c.label;
        EXPECT_TRUE(m_boxes.shown[0].text.contains(QString::fromUtf8(c.says))) << m_boxes.shown[0].text.toStdString();
        EXPECT_EQ(m_boxes.shown[0].style, platform::MB_ICON_EXCLAMATION);
        EXPECT_EQ(m_boxes.shown[0].title, "Zarvello 4");
        EXPECT_EQ(d->txtFileName->text(), c.pageName) << c.label;
        EXPECT_TRUE(d->chkLoop->isChecked()) << c.label;
        // Closes this dialog before the next case makes a new one.
        d->cmdCancel->click();
    }
}

// A movie at a web address cannot be copied beside the page. With HTML-only unticked, OK therefore
// shows one box, writes no page and leaves the user's unticked choice as it was.
TEST_F(ExportDialog, WebMovieWithCopyAskedIsRefusedAndNothingWritten)
{
    m_address = QStringLiteral("http://example.org/swf/intro.swf");
    const auto d = makeDialog();
    const fs::path page = m_root / "Web" / "intro.htm";
    d->txtFileName->setText(QString::fromStdString(page.string()));
    d->chkHTMLOnly->click();
    d->cmdOK->click();
    EXPECT_NE(d->result(), QDialog::Accepted);
    ASSERT_EQ(m_boxes.shown.size(), 1);
    EXPECT_TRUE(m_boxes.shown[0].text.contains("Nothing was written"));
    EXPECT_FALSE(fs::exists(page));
    EXPECT_FALSE(d->chkHTMLOnly->isChecked());
}

// Cancel must write nothing into Web. The next prepare then resets every control: the name comes
// again from the address, the sizes are empty, the boxes are back to their defaults and quality is
// back to index 1. The quality list still holds four entries, so prepare refills the lists rather
// than appending to them.
TEST_F(ExportDialog, CancelWritesNothingAndNextShowingStartsAfresh)
{
    const auto d = makeDialog();
    const fs::path page = m_root / "Web" / "intro.htm";
    d->txtFileName->setText(QString::fromStdString(page.string()));
    d->chkWinSize->click();
    d->chkLoop->click();
    d->chkHTMLOnly->click();
    d->cmbQual->setCurrentIndex(3);
    d->cmdCancel->click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(fs::is_empty(m_root / "Web"));

    d->prepare();
    EXPECT_EQ(d->txtFileName->text(), QString::fromStdString((m_root / "Movies" / "intro.htm").string()));
    EXPECT_TRUE(d->txtMW->text().isEmpty());
    EXPECT_FALSE(d->chkWinSize->isChecked());
    EXPECT_FALSE(d->chkLoop->isChecked());
    EXPECT_TRUE(d->chkHTMLOnly->isChecked());
    EXPECT_EQ(d->cmbQual->currentIndex(), 1);
    EXPECT_EQ(d->cmbQual->count(), 4);
}

// Every position and size is twips converted to pixels, multiplied by the dialog's layout scale
// and rounded. At 15 twips per pixel and a scale of 1, the OK button at 2160, 4200 sized 1215 x
// 375 twips becomes 144, 280 sized 81 x 25 pixels. Equal minimum and maximum sizes mean the dialog
// cannot be resized.
TEST_F(ExportDialog, ControlsArePlacedFromTwips)
{
    const auto d = makeDialog();
    const double scale = d->layoutScale();
    EXPECT_GE(scale, dialogLayoutScale(d->font()));
    EXPECT_GE(dialogLayoutScale(d->font()), 1.0);
    const auto px = [scale](int twips, bool horizontal) {
        return qRound((horizontal ? platform::twipsToPixelsX(twips) : platform::twipsToPixelsY(twips)) * scale);
    };
    EXPECT_EQ(d->size(), QSize(px(4830, true), px(4710, false)));
    EXPECT_EQ(d->cmdOK->geometry(), QRect(px(2160, true), px(4200, false), px(1215, true), px(375, false)));
    EXPECT_EQ(d->txtMW->geometry(), QRect(px(840, true), px(240, false), px(735, true), px(285, false)));
    // Controls inside a frame are placed relative to that frame, not the window.
    EXPECT_EQ(d->txtMW->parentWidget(), d->fraMovie);
    EXPECT_EQ(d->cmbWinMod->parentWidget(), d->fraWinMod);
    EXPECT_EQ(d->lblURL->pos(), QPoint(px(120, true), px(120, false)));
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
}

TEST_F(ExportDialog, CaptionsFitTheirControlsInEveryLanguage)
{
    // Each language gets a new dialog, so its captions are measured in the widths that language's
    // layout gives.
    for (const char* language : { "en_US", "ru_RU", "tr_TR" }) {
        qputenv("LANGUAGE", language);
        const auto d = makeDialog();
        for (QCheckBox* box : d->findChildren<QCheckBox*>())
            EXPECT_LE(box->sizeHint().width(), box->width()) << language << " " << box->text().toStdString();
        // Labels end before the box beside them, and inside their frame or window.
        const std::pair<QLabel*, QWidget*> besides[] = { { d->lblMovW, d->txtMW }, { d->lblMovH, d->txtMH } };
        for (const auto& [label, box] : besides)
            EXPECT_LE(label->geometry().right(), box->x()) << language << " " << label->text().toStdString();
        for (QLabel* label : d->findChildren<QLabel*>())
            EXPECT_LE(label->geometry().right(), label->parentWidget()->width()) << language << " "
                                                                                 << label->text().toStdString();
    }
}

} // namespace
} // namespace zv
