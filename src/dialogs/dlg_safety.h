// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "dialogs/dialog_layout.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace zv::player {
class frmMain;
}

namespace zv::dialogs {

/// One flag of section Safety: its key, default and check box caption (the same in every language).
struct SafetyFlag {
    const char* key;
    const char* defaultText;
    const char* objectName;
    const char* caption;
};

/// The ten flags, in the order they are read and written.
extern const std::array<SafetyFlag, 10> SAFETY_FLAGS;

/// The Safety dialog: ten flags named after movie commands, stored in section Safety and
/// shown again by this dialog only. A stored flag that is not 0 or 1 shows its default.
class dlgSafety final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dlgSafety)

public:
    /// The dialog owned by `owner`, loaded at once.
    explicit dlgSafety(QWidget* owner);
    ~dlgSafety() override;

    /// Sets the caption and every check box from the store.
    void Load();
    /// Stores the ten flags in order, then closes.
    void cmdOK_Click();
    /// Closes without storing anything.
    void cmdCancel_Click();

    QGroupBox* fraFS = nullptr;
    /// The check boxes in the order of SAFETY_FLAGS (chkAS, chkClose, ... chkShMenu).
    std::array<QCheckBox*, 10> checkBoxes {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    TwipsLayout m_layout;
};

/// Shows the Safety dialog modally over `owner`; returns when it closes (QDialog result).
int showSafety(player::frmMain& owner);

} // namespace zv::dialogs
