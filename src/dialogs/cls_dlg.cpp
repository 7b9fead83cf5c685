// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialogs/cls_dlg.h"

#include <QFileDialog>

namespace zv::dialogs {
namespace {

clsDlg::DialogRunner& dialogRunner()
{
    static clsDlg::DialogRunner s_runner;
    return s_runner;
}

} // namespace

QStringList nameFiltersFromList(const QString& strFilter)
{
    const QStringList pieces = strFilter.split(QChar(u'\0'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        // Patterns are separated by ";" in the list and by blanks in a name filter.
        QString patterns = pieces[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(pieces[i], patterns.simplified());
    }
    return filters;
}

clsDlg::clsDlg() = default;
clsDlg::~clsDlg() = default;

void clsDlg::setDialogRunner(DialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

QString clsDlg::GetOpenFileName(QWidget* owner, const QString& strFilter)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The chosen file need not exist.
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = nameFiltersFromList(strFilter);
    dialog.setNameFilters(filters);
    if (m_filterIndex >= 1 && m_filterIndex <= filters.size())
        dialog.selectNameFilter(filters[m_filterIndex - 1]);

    const int result = dialogRunner() ? dialogRunner()(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return {};
    const qsizetype shown = filters.indexOf(dialog.selectedNameFilter());
    if (shown >= 0)
        m_filterIndex = int(shown) + 1;
    return QDir::toNativeSeparators(chosen.first());
}

} // namespace zv::dialogs
