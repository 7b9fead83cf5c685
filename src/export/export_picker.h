// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace zv {

/// The file picker the export dialog's Browse button asks for a page name.
class ExportPicker {
public:
    virtual ~ExportPicker() = default;
    /// Asks the user for a file, offering the NUL-separated description/pattern pairs of strFilter;
    /// the file need not exist. Returns its full path, or empty text when the user cancels.
    virtual QString GetOpenFileName(QWidget* owner, const QString& strFilter) = 0;
};

/// Makes the dialog's picker at its first Browse.
using ExportPickerFactory = std::function<std::unique_ptr<ExportPicker>()>;

/// An ExportPicker that is one object of a picker class with the same GetOpenFileName
/// (the program's clsDlg), so that it keeps that object's memory of the last filter.
template <typename Picker>
class ExportPickerOf final : public ExportPicker {
public:
    QString GetOpenFileName(QWidget* owner, const QString& strFilter) override
    {
        return m_picker.GetOpenFileName(owner, strFilter);
    }

private:
    Picker m_picker;
};

/// The factory that gives the export dialog its own object of the picker class Picker,
/// e.g. exportPickerFactory<dialogs::clsDlg>().
template <typename Picker>
ExportPickerFactory exportPickerFactory()
{
    return [] { return std::make_unique<ExportPickerOf<Picker>>(); };
}

/// The factory of the program's own picker class, clsDlg. It lives apart from the dialog so that
/// whatever passes a picker of its own (the tests) needs nothing of the dialogs library.
ExportPickerFactory clsDlgPickerFactory();

} // namespace zv
