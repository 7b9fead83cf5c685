// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "export_picker.h"

#include <QStringList>

namespace zv {

/// Qt name filters ("HTML file (*.htm *.html)") from a NUL-separated description/pattern list.
QStringList nameFiltersFromList(const QString &strFilter);

/// A picker showing the platform's file dialog; it remembers the last filter used.
std::unique_ptr<ExportPicker> makeFileDialogPicker();

} // namespace zv
