// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialogs/frm_pref.h"

#include "app/error_reporter.h"
#include "app/failure.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/strings.h"
#include "dialogs/dialog_layout.h"
#include "dialogs/file_assoc.h"
#include "host/swf_player.h"
#include "platform/file_association.h"
#include "player/frm_main.h"
#include "player/scene_border.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace zv::dialogs {
namespace {

// Design geometry, in twips.
constexpr double CLIENT_WIDTH = 6150;
// build hands this width and height to fixSize before placing any control, so every twips position
// below is laid out inside this client area.
constexpr double CLIENT_HEIGHT = 3285;

// The design size of the main window, stored when its size is not to be saved.
const QString DESIGN_HEIGHT = QStringLiteral("3585");
// cmdOK_Click writes these two when the save-size box is unchecked, so the stored Height and Width
// go back to the design size instead of keeping an older saved size.
const QString DESIGN_WIDTH = QStringLiteral("4455");

// The check boxes and their keys, in the order they are read and written.
struct FlagDef {
    const char* key;
    // The text read in place of a missing or unusable setting, handed to storedChoice as its
    // fallback.
    const char* defaultText;
    // A pointer to member, so this one table serves both Load, which sets each box, and
    // cmdOK_Click, which writes each box, on the same dialog instance.
    QCheckBox* frmPref::*box;
};
// Load reads and cmdOK_Click writes in this array order; each entry's member must already be
// created by build, because both loops dereference it.
constexpr FlagDef FLAGS[] = {
    {"SaveSetOnExit", "1", &frmPref::chkSaveSet},
    {"DeviceFont", "0", &frmPref::chkDevFont},
    {"EmbedMovie", "0", &frmPref::chkEmbedMov},
    {"AutoPlay", "0", &frmPref::chkAutoPlay},
    {"SaveWindPos", "1", &frmPref::chkSavePlace},
    {"SaveWindSize", "0", &frmPref::chkSaveSize},
    {"ShowVersion", "0", &frmPref::chkShVer},
};

// A stored whole number in [low, high]; anything the controls cannot show gives the default.
qint16 storedChoice(const char* key, const char* defaultText, int low, int high)
{
    const QString section = QString::fromLatin1(app::SECTION_SETTINGS);
    const QString fallback = QString::fromLatin1(defaultText);
    try {
        // toWholeNumber throws app::Failure on text that is not a number; that throw and a number
        // outside [low, high] both end at the default below.
        const qint16 value = app::toWholeNumber(app::ReadSetting(section, QString::fromLatin1(key), fallback));
        if (value >= low && value <= high)
            return value;
    } catch (const app::Failure&) {
        // Not a number: shown as the default.
    }
    // The default goes through the same conversion: for SceneBrd, a stored "7" is outside 0..2 and
    // so gives the fallback "0", that is 0.
    return app::toWholeNumber(fallback);
}

// A push button whose caption wraps onto more lines when the button is tall enough.
class WrappingPushButton final : public QPushButton {
public:
    explicit WrappingPushButton(QWidget* parent)
        : QPushButton(parent)
    {
        setProperty("wrapsCaption", true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // The caption is taken out of the option so that drawControl paints only the button face;
        // the text is then drawn on its own with word wrap, which a plain QPushButton does not do.
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        // The contents rectangle is asked for after the text was cleared, and the wrapped lines
        // are centred inside it.
        const QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        // TextShowMnemonic turns "&" into an underlined access key as on other buttons;
        // isEnabled() chooses the disabled text colour.
        painter.drawItemText(textArea, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(),
            isEnabled(), caption, QPalette::ButtonText);
    }
};

void setCaption(QWidget* control, const QString& text)
{
    // Routes a text to whichever caption setter the widget has; a widget of none of these three
    // kinds is left unchanged.
    if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
}

} // namespace

frmPref::frmPref(player::frmMain& owner)
    : QDialog(&owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
              | Qt::WindowCloseButtonHint)
    , m_owner(owner)
    , m_layout(*this)
{
    setObjectName(QStringLiteral("frmPref"));
    // build must run before Load, since Load sets texts and states on the controls that build
    // creates.
    build();
    Load();
}

frmPref::~frmPref() = default;

void frmPref::build()
{
    TwipsLayout& layout = m_layout;
    layout.fixSize(this, CLIENT_WIDTH, CLIENT_HEIGHT);

    // Sets the object name and returns the same pointer, so creating, naming and assigning a
    // control fit in one expression.
    const auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    // Takes layout by reference; the box gets its caption later, from Load.
    const auto checkBox = [&](QWidget* parent, const char* name, double left, double top, double width, double height) {
        auto* box = named(new QCheckBox(parent), name);
        layout.place(box, left, top, width, height);
        return box;
    };

    fraMov = named(new QGroupBox(this), "fraMov");
    layout.place(fraMov, 120, 0, 2895, 1755);
    chkAutoPlay = checkBox(fraMov, "chkAutoPlay", 120, 240, 2625, 195);
    chkEmbedMov = checkBox(fraMov, "chkEmbedMov", 120, 480, 2655, 195);
    chkDevFont = checkBox(fraMov, "chkDevFont", 120, 720, 2655, 195);
    lblWinMod = named(new QLabel(fraMov), "lblWinMod");
    layout.place(lblWinMod, 120, 960, 1125, 315);
    cmbWinMod = named(new QComboBox(fraMov), "cmbWinMod");
    layout.place(cmbWinMod, 1320, 960, 1455, 315);
    lblBGColor = named(new QLabel(fraMov), "lblBGColor");
    layout.place(lblBGColor, 120, 1320, 1155, 315);
    cmBGColor = named(new QComboBox(fraMov), "cmBGColor");
    cmBGColor->setEditable(true);
    layout.place(cmBGColor, 1320, 1320, 1455, 315);

    fraBrd = named(new QGroupBox(this), "fraBrd");
    layout.place(fraBrd, 3120, 0, 2895, 615);
    // The group keeps the three option buttons exclusive and gives each its array index as id,
    // which idClicked hands to optBrd_Click.
    auto* borderGroup = new QButtonGroup(this);
    const double optLeft[] = {120, 1080, 2040};
    const double optWidth[] = {795, 840, 735};
    for (int i = 0; i < 3; ++i) {
        optBrd[i] = new QRadioButton(fraBrd);
        optBrd[i]->setObjectName(QStringLiteral("optBrd%1").arg(i));
        layout.place(optBrd[i], optLeft[i], 240, optWidth[i], 255);
        borderGroup->addButton(optBrd[i], i);
    }
    // Only the first option has a fixed caption; the other two get theirs from resource strings in
    // Load.
    optBrd[0]->setText(QStringLiteral("&3D"));
    // Checked here so that one option is on before Load selects the stored style.
    optBrd[0]->setChecked(true);
    connect(borderGroup, &QButtonGroup::idClicked, this, [this](int id) { optBrd_Click(qint16(id)); });

    fraFileAssoc = named(new QGroupBox(this), "fraFileAssoc");
    layout.place(fraFileAssoc, 3120, 600, 2895, 1160);
    cmdSetFileAssoc = named(new WrappingPushButton(fraFileAssoc), "cmdSetFileAssoc");
    // Without this, the button would take the default role while it has focus, and Enter would no
    // longer mean OK.
    cmdSetFileAssoc->setAutoDefault(false);
    layout.place(cmdSetFileAssoc, 120, 240, 2655, 495);
    chkExtReg = checkBox(fraFileAssoc, "chkExtReg", 120, 780, 2655, 315);
    connect(cmdSetFileAssoc, &QPushButton::clicked, this, &frmPref::cmdSetFileAssoc_Click);

    chkSavePlace = checkBox(this, "chkSavePlace", 120, 1920, 2535, 255);
    chkSaveSize = checkBox(this, "chkSaveSize", 120, 2280, 2535, 255);
    chkSaveSet = checkBox(this, "chkSaveSet", 2760, 1920, 3375, 255);
    chkShVer = checkBox(this, "chkShVer", 2760, 2280, 3375, 255);

    // "Restore defaults" has no action yet.
    cmdDefaults = named(new QPushButton(QStringLiteral("Restore defaults"), this), "cmdDefaults");
    cmdDefaults->setEnabled(false);
    cmdDefaults->setAutoDefault(false);
    layout.place(cmdDefaults, 120, 2760, 1935, 400);
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    // Enter anywhere in the dialog clicks OK.
    cmdOK->setDefault(true);
    layout.place(cmdOK, 3480, 2760, 1215, 400);
    cmdCancel = named(new QPushButton(this), "cmdCancel");
    cmdCancel->setAutoDefault(false);
    layout.place(cmdCancel, 4800, 2760, 1215, 400);
    connect(cmdOK, &QPushButton::clicked, this, &frmPref::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPref::cmdCancel_Click);
}

void frmPref::Load()
{
    // The style indexes optBrd; storedChoice keeps it within 0..2, so the index stays inside the
    // three buttons.
    const qint16 style = storedChoice("SceneBrd", "0", 0, 2);
    optBrd[style]->setChecked(true);
    // Set directly because setChecked does not emit idClicked, which fires only on clicks, so
    // optBrd_Click is not reached from here.
    m_chosenStyle = style;

    for (const FlagDef& flag : FLAGS)
        (this->*flag.box)->setChecked(storedChoice(flag.key, flag.defaultText, 0, 1) == 1);

    setWindowIcon(app::flagIcon());

    // Each control is paired with the id of its resource string, and setCaption picks the setter
    // for group boxes, buttons and labels.
    const std::pair<QWidget*, int> texts[] = {
        {chkSaveSet, 145}, {fraFileAssoc, 134}, {cmdSetFileAssoc, 135}, {chkExtReg, 136}, {fraBrd, 137},
        {optBrd[1], 138}, {optBrd[2], 139}, {fraMov, 141}, {chkAutoPlay, 142}, {lblBGColor, 143},
        {chkDevFont, 144}, {chkEmbedMov, 155}, {chkSavePlace, 157}, {chkSaveSize, 158}, {chkShVer, 173},
        {lblWinMod, 151},
    };
    for (const auto& [control, id] : texts)
        setCaption(control, app::ResString(id));

    // Cleared first so that calling Load again does not add the three modes twice.
    cmbWinMod->clear();
    cmbWinMod->addItems({app::ResString(152), app::ResString(153), app::ResString(154)});
    // -1 is a stored state of its own: no window mode chosen.
    cmbWinMod->setCurrentIndex(storedChoice("WindowMode", "0", -1, 2));

    // The background colour box is shown for its looks only: nothing reads or stores it.
    cmBGColor->clear();
    cmBGColor->addItems({QStringLiteral("(none)"), QStringLiteral("99CCFF"), QStringLiteral("FFFFFF"),
        QStringLiteral("000000"), QStringLiteral("99AA00")});
    cmBGColor->setEditText(QStringLiteral("-1"));

    // The handle is kept for cmdSetFileAssoc_Click, which raises a failure when this gave no
    // registry.
    m_shellObject = platform::openFileTypeRegistry(app::appIcon().pixmap(48, 48).toImage());

    setWindowTitle(app::ResString(119));
    cmdCancel->setText(app::ResString(132));
    // Called last, once every caption holds its final text.
    m_layout.fitCaptions();
}

void frmPref::optBrd_Click(qint16 index)
{
    m_chosenStyle = index;
}

void frmPref::cmdOK_Click()
{
    // A store that refuses a write ends the program with the failure report, rather than
    // leaving half the choices stored without a word.
    const bool done = app::trapFailures("frmPref.cmdOK_Click", [this] {
        const QString section = QString::fromLatin1(app::SECTION_SETTINGS);
        const auto state = [](const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };

        // For each choice the order is the same: set the shared state, apply it to the owner, then
        // store it.
        app::SBrd = m_chosenStyle;
        player::SetSBrdCol(m_owner, app::SBrd);
        app::WriteSetting(section, QStringLiteral("SceneBrd"), QString::number(app::SBrd));

        // An index of -1, no mode chosen, is passed on and stored as "-1", which storedChoice
        // accepts again on the next Load.
        const int mode = cmbWinMod->currentIndex();
        m_owner.swfPlayer().setWMode(app::WindowModeName(mode));
        app::WriteSetting(section, QStringLiteral("WindowMode"), QString::number(mode));

        for (const FlagDef& flag : FLAGS)
            app::WriteSetting(section, QString::fromLatin1(flag.key), state(this->*flag.box));

        // With the box unchecked, the stored size is reset to the design size, so the next start
        // does not reuse an older saved size.
        if (!chkSaveSize->isChecked()) {
            app::WriteSetting(section, QStringLiteral("Height"), DESIGN_HEIGHT);
            app::WriteSetting(section, QStringLiteral("Width"), DESIGN_WIDTH);
        }
    });
    // The dialog closes as Accepted only when trapFailures reports that the block completed.
    if (done)
        accept();
}

void frmPref::cmdCancel_Click()
{
    // Nothing has been written at this point, since only cmdOK_Click writes to the store.
    reject();
}

void frmPref::cmdSetFileAssoc_Click()
{
    app::trapFailures("cmdSetFileAssoc_Click", [this] {
        // m_shellObject is null when Load could not open the registry; the Failure thrown here is
        // handled by trapFailures under the name "cmdSetFileAssoc_Click".
        if (!m_shellObject)
            throw app::Failure(app::FAILURE_INVALID_CALL, QString::fromUtf8(app::FAILURE_SOURCE),
                QStringLiteral("The file-type registry is not available."));
        writeFileAssociation(*m_shellObject);
    });
}

void frmPref::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog opens in the middle of the screen.
    if (const QScreen* screen = m_owner.screen() ? m_owner.screen() : this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        // The difference between pos() and the frame's top-left is added back, so the whole frame,
        // title bar included, ends up centred.
        move(frame.topLeft() + (pos() - frameGeometry().topLeft()));
    }
}

int showPreferences(player::frmMain& owner)
{
    // The dialog lives on the stack and is destroyed when exec returns, which gives Accepted after
    // OK and Rejected after Cancel or the close box.
    frmPref dialog(owner);
    return dialog.exec();
}

} // namespace zv::dialogs
