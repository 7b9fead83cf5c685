// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace zv {

/// The file picker the export dialog's Browse button asks for a page name.
class ExportPicker
{
public:
    virtual ~ExportPicker() = default;
    /// Asks the user for a file, offering the NUL-separated description/pattern pairs of strFilter;
    /// the file need not exist. Returns its full path, or empty text when the user cancels.
    virtual QString GetOpenFileName(QWidget *owner, const QString &strFilter) = 0;
};

/// Makes the dialog's picker at its first Browse.
using ExportPickerFactory = std::function<std::unique_ptr<ExportPicker>()>;

} // namespace zv
