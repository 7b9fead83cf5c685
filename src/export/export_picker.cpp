// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "export_picker_private.h"

#include <QFileDialog>
#include <QStringList>

namespace zv {

QStringList nameFiltersFromList(const QString &strFilter)
{
    const QStringList pieces = strFilter.split(QChar(0));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        QStringList patterns = pieces[i + 1].split(u';', Qt::SkipEmptyParts);
        // "*.*" means every file, also those without a dot in their name.
        for (QString &pattern : patterns)
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        filters << pieces[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

namespace {

class FileDialogPicker final : public ExportPicker
{
public:
    QString GetOpenFileName(QWidget *owner, const QString &strFilter) override
    {
        const QStringList filters = nameFiltersFromList(strFilter);
        QFileDialog dialog(owner);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // The page need not exist yet: a new name may be typed.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(filters);
        // Opens on the filter pair that was showing when a file was last chosen with this picker.
        if (m_filterIndex >= 0 && m_filterIndex < filters.size())
            dialog.selectNameFilter(filters[m_filterIndex]);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        m_filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
        return dialog.selectedFiles().value(0).trimmed();
    }

private:
    int m_filterIndex = -1;
};

} // namespace

std::unique_ptr<ExportPicker> makeFileDialogPicker()
{
    return std::make_unique<FileDialogPicker>();
}

} // namespace zv
