// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Every caption fits its control in every interface language, with the desktop's own fonts.
#include "dialog_fixture.h"

#include "dialogs/dlg_open.h"
#include "dialogs/dlg_safety.h"
#include "dialogs/frm_about.h"
#include "dialogs/frm_pref.h"
#include "dialogs/label_button.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace zv::testing {
namespace {

// What does not fit, one line per control.
QStringList cutOff(QWidget& dialog)
{
    // Each entry names one control and one reason, so an empty list means the dialog passed and
    // the test can compare the result with QStringList().
    QStringList problems;
    // Each problem is prefixed with the control's objectName, which is why the checks below skip
    // controls without a name.
    const auto report = [&](const QWidget* w, const QString& what) {
        problems << QStringLiteral("%1: %2").arg(w->objectName(), what);
    };
    const QRect area = dialog.rect();
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // Skips unnamed and hidden controls, the "nfo" control (the test checks its width against
        // its box separately), and any widget whose window is not this dialog.
        if (w->objectName().isEmpty() || w->objectName() == QLatin1String("nfo") || w->isHidden() || w->window() != &dialog)
            continue;
        // mapTo turns the control's origin into dialog coordinates, so a control nested in frames
        // is still measured against the dialog's whole area.
        const QRect inDialog(w->mapTo(&dialog, QPoint(0, 0)), w->size());
        if (!area.contains(inDialog))
            report(w, QStringLiteral("lies outside the window"));
        // geometry() is in the parent's coordinates, so comparing it with the parent's rect shows
        // clipping by the frame. Direct children of the dialog are left to the window check above.
        if (const QWidget* parent = w->parentWidget(); parent != &dialog && !parent->rect().contains(w->geometry()))
            report(w, QStringLiteral("lies outside its frame"));
        // A default QSize is -1 by -1, so widget kinds not matched below never fail the size test.
        QSize need;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // A wrapping label only needs the height of its text at its current width; a needed
            // width of 0 always passes.
            need = label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->sizeHint();
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            // The title's advance plus 16 pixels of allowance; height 0 leaves the box's height
            // unchecked.
            need = QSize(box->fontMetrics().horizontalAdvance(box->title()) + 16, 0);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->property("wrapsCaption").toBool()) {
            // Wrapped at blanks inside the button's margins.
            const QRect wrapped = w->fontMetrics().boundingRect(QRect(0, 0, w->width() - 12, 10000),
                Qt::TextWordWrap | Qt::TextShowMnemonic, button->text());
            // The text is wrapped in the width minus 12 and the 12 is added back, capped at the
            // button's width. Only height can fail. Example: in a 100-pixel button, an 80-pixel
            // line gives a width of min(92, 100) = 92, and two 15-pixel lines need a height of 30
            // + 8 = 38.
            need = QSize(std::min(wrapped.width() + 12, w->width()), wrapped.height() + 8);
        } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<dialogs::LabelButton*>(w)) {
            // Wrapping buttons were caught by the branch above, so only buttons that do not wrap
            // have to fit their full size hint.
            need = w->sizeHint();
        } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
            // Editable combos are skipped, since their text is whatever the user types.
            need = combo->sizeHint();
        } else if (qobject_cast<QLineEdit*>(w)) {
            // A line edit must be at least one text line tall; its width is not checked.
            need = QSize(0, w->fontMetrics().height());
        }
        // A control too small in either direction gets one report that shows both sizes.
        if (need.width() > w->width() || need.height() > w->height())
            report(w, QStringLiteral("needs %1x%2, has %3x%4").arg(need.width()).arg(need.height()).arg(w->width()).arg(w->height()));
    }
    // Controls that are not frames of one another do not overlap.
    QList<QWidget*> parents = dialog.findChildren<QWidget*>();
    // findChildren leaves out the dialog itself, so the dialog is appended to let its direct
    // children be compared too.
    parents << &dialog;
    for (QWidget* parent : parents) {
        // Only direct children of the same parent are compared, so a control never counts as
        // overlapping the frame that holds it.
        const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            // j starts after i, so each pair is checked once.
            for (qsizetype j = i + 1; j < siblings.size(); ++j) {
                const QWidget* a = siblings[i];
                const QWidget* b = siblings[j];
                if (a->objectName().isEmpty() || b->objectName().isEmpty() || a->isHidden() || b->isHidden())
                    continue;
                if (a->objectName().startsWith(QLatin1String("lblAbout")) && b->objectName().startsWith(QLatin1String("lblAbout")))
                    continue; // the version line and its twin overlap by design
                // Frames may share an edge, as designed.
                const QRect common = a->geometry().intersected(b->geometry());
                // Both sides of the overlap must exceed 2 pixels. Two frames that share a 1-pixel
                // border meet in a 1-pixel strip and pass.
                if (common.width() > 2 && common.height() > 2)
                    problems << QStringLiteral("%1 overlaps %2").arg(a->objectName(), b->objectName());
            }
        }
    }
    return problems;
}

// The parameter is a language code that the test places in LANGUAGE.
class LayoutFitTest : public DialogTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LayoutFitTest, no_caption_is_cut_off)
{
    // LANGUAGE is set before any dialog is built, so every caption below is created in that
    // language.
    ScopedEnv language("LANGUAGE", GetParam());
    // The dialogs are measured as constructed, without being shown.
    dialogs::dlgOpen open(window.get(), window->swfPlayer());
    EXPECT_EQ(cutOff(open), QStringList());
    dialogs::frmPref preferences(*window);
    EXPECT_EQ(cutOff(preferences), QStringList());
    dialogs::dlgSafety safety(window.get());
    EXPECT_EQ(cutOff(safety), QStringList());
    dialogs::frmAbout about(window.get());
    EXPECT_EQ(cutOff(about), QStringList());
    // The credits fit the width of their box.
    EXPECT_LE(about.nfo->width(), about.picn->width());
}

// Runs the whole test once for each listed interface language.
INSTANTIATE_TEST_SUITE_P(Languages, LayoutFitTest, ::testing::Values("en", "ru", "tr"));

} // namespace
} // namespace zv::testing
