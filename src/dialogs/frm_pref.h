// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "dialogs/dialog_layout.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zv::platform {
class FileTypeRegistry;
}
namespace zv::player {
class frmMain;
}

namespace zv::dialogs {

/// The Preferences dialog: the player preferences of section Settings. Load fills it from the
/// store, OK applies the scene border and window mode at once and writes the keys in a fixed
/// order, Cancel and the close box write nothing. The style in force lives in app::SBrd.
///
/// A stored value the controls cannot show (not a number, a SceneBrd outside 0..2, a WindowMode
/// outside -1..2, a flag other than 0 or 1) shows that key's default, without a message; OK
/// then stores what is shown.
class frmPref final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmPref)

public:
    /// The dialog owned by `owner`, whose border and movie host it applies to; loaded at once.
    explicit frmPref(player::frmMain& owner);
    ~frmPref() override;

    /// Fills every control from the store and the interface texts.
    void Load();
    /// An option button of the scene border was clicked.
    void optBrd_Click(qint16 index);
    /// Applies and stores the choices, then closes.
    void cmdOK_Click();
    /// Closes without storing anything.
    void cmdCancel_Click();
    /// Makes the program the opener of .swf files (failure report "cmdSetFileAssoc_Click").
    void cmdSetFileAssoc_Click();

    /// The style the option buttons chose (stored by OK).
    qint16 chosenStyle() const { return m_chosenStyle; }

    QGroupBox* fraMov = nullptr;
    QCheckBox* chkAutoPlay = nullptr;
    QCheckBox* chkEmbedMov = nullptr;
    QCheckBox* chkDevFont = nullptr;
    QLabel* lblWinMod = nullptr;
    QComboBox* cmbWinMod = nullptr;
    QLabel* lblBGColor = nullptr;
    QComboBox* cmBGColor = nullptr;
    QGroupBox* fraBrd = nullptr;
    std::array<QRadioButton*, 3> optBrd {};
    QGroupBox* fraFileAssoc = nullptr;
    QPushButton* cmdSetFileAssoc = nullptr;
    QCheckBox* chkExtReg = nullptr;
    QCheckBox* chkSavePlace = nullptr;
    QCheckBox* chkSaveSize = nullptr;
    QCheckBox* chkSaveSet = nullptr;
    QCheckBox* chkShVer = nullptr;
    QPushButton* cmdDefaults = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();

    player::frmMain& m_owner;
    TwipsLayout m_layout;
    qint16 m_chosenStyle = 0;
    std::shared_ptr<platform::FileTypeRegistry> m_shellObject;
};

/// Shows the Preferences dialog modally over `owner`; returns when it closes (QDialog result).
int showPreferences(player::frmMain& owner);

} // namespace zv::dialogs
