// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "export_picker.h"

#include "dialogs/cls_dlg.h"

namespace zv {

ExportPickerFactory clsDlgPickerFactory()
{
    return exportPickerFactory<dialogs::clsDlg>();
}

} // namespace zv
