// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialogs/dlg_safety.h"

#include "app/error_reporter.h"
#include "app/failure.h"
#include "app/settings.h"
#include "app/strings.h"
#include "dialogs/dialog_layout.h"
#include "player/frm_main.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace zv::dialogs {
namespace {

// The client area in twips; fixSize turns it into the dialog's fixed pixel size through the
// layout's scale, so it grows with a larger desktop font but never shrinks below the design.
constexpr double CLIENT_WIDTH = 4335;
constexpr double CLIENT_HEIGHT = 1635;

} // namespace

// The index into this table also indexes checkBoxes, and both Load and cmdOK_Click walk it in this
// order, so moving an entry moves its box, its read and its write together; each "&" marks the
// caption's access key.
const std::array<SafetyFlag, 10> SAFETY_FLAGS = {{
    {"AllowScale", "0", "chkAS", "Allow&Scale"},
    {"Close", "1", "chkClose", "&Close"},
    {"Execute", "1", "chkExecute", "&Execute"},
    {"FullScreen", "0", "chkFS", "&FullScreen"},
    {"Menu", "0", "chkMenu", "&Menu"},
    {"Msg", "0", "chkMsg", "M&sg"},
    {"MsgBox", "0", "chkMsgBox", "Msg&Box"},
    {"Quit", "1", "chkQ", "&Quit"},
    {"Run", "1", "chkRun", "&Run"},
    {"ShowMenu", "0", "chkShMenu", "S&howMenu"},
}};

dlgSafety::dlgSafety(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_layout(*this)
{
    setObjectName(QStringLiteral("dlgSafety"));
    TwipsLayout& layout = m_layout;
    layout.fixSize(this, CLIENT_WIDTH, CLIENT_HEIGHT);

    fraFS = new QGroupBox(this);
    fraFS->setObjectName(QStringLiteral("fraFS"));
    layout.place(fraFS, 120, 0, 2775, 1520);
    for (std::size_t i = 0; i < SAFETY_FLAGS.size(); ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(SAFETY_FLAGS[i].caption), fraFS);
        box->setObjectName(QString::fromLatin1(SAFETY_FLAGS[i].objectName));
        // Two columns of five, as designed; the design's check states are the defaults.
        const double left = i < 5 ? 120 : 1440;
        // Rows are 240 twips apart from 240 down, five per column: i = 7 gives column 1440 and top
        // 240 + 240 * 2 = 720.
        const double top = 240 + 240 * double(i % 5);
        layout.place(box, left, top, 1215, 195);
        // This starting state comes from the default text only; Load, called at the end of the
        // constructor, replaces it from the store.
        box->setChecked(QLatin1String(SAFETY_FLAGS[i].defaultText) == QLatin1String("1"));
        checkBoxes[i] = box;
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // OK is the default button, so Enter stores the flags, while Cancel is kept from becoming
    // default when it takes focus.
    cmdOK->setDefault(true);
    layout.place(cmdOK, 3000, 120, 1215, 375);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    layout.place(cmdCancel, 3000, 600, 1215, 375);
    connect(cmdOK, &QPushButton::clicked, this, &dlgSafety::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgSafety::cmdCancel_Click);

    // Load runs last because it indexes checkBoxes and fits the captions of every control placed
    // above.
    Load();
}

dlgSafety::~dlgSafety() = default;

void dlgSafety::Load()
{
    setWindowTitle(app::ResString(159));
    const QString section = QString::fromLatin1(app::SECTION_SAFETY);
    for (std::size_t i = 0; i < SAFETY_FLAGS.size(); ++i) {
        const QString fallback = QString::fromLatin1(SAFETY_FLAGS[i].defaultText);
        // The defaults are "0" or "1", so the starting state is 0 or 1 before the stored value is
        // consulted.
        qint16 state = app::toWholeNumber(fallback);
        try {
            // The flag's default is passed as the fallback. Example: stored "0" on a flag whose
            // default is "1" shows it unchecked, while stored "2" keeps the default.
            const qint16 stored = app::toWholeNumber(
                app::ReadSetting(section, QString::fromLatin1(SAFETY_FLAGS[i].key), fallback));
            // A check box holds 0 or 1; anything else shows the default.
            if (stored == 0 || stored == 1)
                state = stored;
        } catch (const app::Failure&) {
            // Not a number: shown as the default.
        }
        checkBoxes[i]->setChecked(state == 1);
    }
    // The design grows until every placed caption fits, then every control is placed again.
    m_layout.fitCaptions();
}

void dlgSafety::cmdOK_Click()
{
    // A store that refuses a write ends the program with the failure report.
    const bool done = app::trapFailures("dlgSafety.cmdOK_Click", [this] {
        const QString section = QString::fromLatin1(app::SECTION_SAFETY);
        for (std::size_t i = 0; i < SAFETY_FLAGS.size(); ++i)
            app::WriteSetting(section, QString::fromLatin1(SAFETY_FLAGS[i].key),
                checkBoxes[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    // The dialog is accepted only when the trapped block ran through; the flags are written in
    // table order, so the writes before a failing one have already been made.
    if (done)
        accept();
}

void dlgSafety::cmdCancel_Click()
{
    reject();
}

int showSafety(player::frmMain& owner)
{
    // The dialog lives on the stack for the modal run; exec returns Accepted after OK's writes
    // succeed and Rejected from Cancel.
    dlgSafety dialog(&owner);
    return dialog.exec();
}

} // namespace zv::dialogs
