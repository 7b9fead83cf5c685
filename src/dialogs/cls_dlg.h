// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace zv::dialogs {

/// The file picker. One object remembers, between its calls, which filter pair was showing when
/// the user last chose a file, and opens on that pair the next time.
class clsDlg final {
public:
    clsDlg();
    ~clsDlg();
    clsDlg(const clsDlg&) = delete;
    clsDlg& operator=(const clsDlg&) = delete;

    /// Asks for a file, owned by `owner`, offering `strFilter`: description and pattern pieces in
    /// pairs, one NUL between pieces and none after the last. The file need not exist. Returns
    /// its full path, or empty text when the user cancels.
    QString GetOpenFileName(QWidget* owner, const QString& strFilter);

    /// The 1-based filter pair the next call opens on (0 before the first choice: the first pair).
    int nFilterIndex() const { return m_filterIndex; }

    /// Runs the prepared file dialog and returns its result code (QDialog::Accepted or Rejected).
    using DialogRunner = std::function<int(QFileDialog&)>;
    /// Installs `runner` for every picker (tests answer the dialog; an empty runner restores
    /// the modal exec()).
    static void setDialogRunner(DialogRunner runner);

private:
    int m_filterIndex = 0;
};

/// The name filters a NUL-separated filter list stands for, e.g. "ShockWave Flash (*.swf)".
/// A trailing description without a pattern is dropped.
QStringList nameFiltersFromList(const QString& strFilter);

} // namespace zv::dialogs
