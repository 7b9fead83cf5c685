// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "dialogs/dialog_layout.h"

#include <QDialog>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;

namespace zv::host {
class MovieHost;
}

namespace zv::dialogs {

class LabelButton;
class clsDlg;

/// The Open dialog: holds the current movie address for the whole run. Open and Cancel only hide
/// it, so the address stays; the close box discards what was typed and starts again from "http://".
class dlgOpen final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dlgOpen)

public:
    dlgOpen(QWidget* owner, host::MovieHost& host);
    ~dlgOpen() override;

    /// Puts `address` into the address box (enabling or disabling Open as typing would).
    void setAddress(const QString& address);
    /// The address box's text.
    QString address() const;

    /// Shows the dialog modally; returns once Open, Cancel or the close box hid it.
    int showModal();

    /// Captions every control from the interface texts (under the "dlgOpen_Load" trap).
    void Load();
    /// Hands the address to the movie host, shows the host and hides the dialog.
    void onOpen();
    /// Hides the dialog, keeping the address.
    void onCancel();
    /// Lets the user pick a local file; its path (empty when cancelled) becomes the address.
    void onBrowse();

    /// The filter list Browse offers: description and pattern pairs separated by NUL.
    static QString browseFilter();
    /// The picker object; created at the first Browse and kept for the dialog's life.
    clsDlg* picker() const { return m_picker.get(); }

    /// The address box.
    QLineEdit* txtURL = nullptr;
    QLabel* lblInfo = nullptr;
    LabelButton* cmdOpen = nullptr;
    LabelButton* cmdCancel = nullptr;
    LabelButton* cmdBrowse = nullptr;
    /// The raised frames of the three buttons and the sunken frame of the address box.
    static const std::array<DesignLine, 16> Ln;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onAddressChanged(const QString& text);

    host::MovieHost& m_host;
    TwipsLayout m_layout;
    std::unique_ptr<clsDlg> m_picker;
};

} // namespace zv::dialogs
