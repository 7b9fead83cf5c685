// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QDialog>

class QLineEdit;

namespace zv::host {
class MovieHost;
}

namespace zv::dialogs {

/// The Open dialog: holds the current movie address for the whole run.
class dlgOpen final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dlgOpen)

public:
    dlgOpen(QWidget* owner, host::MovieHost& host);
    ~dlgOpen() override;

    /// Puts `address` into the address box.
    void setAddress(const QString& address);
    /// The address box's text.
    QString address() const;

    /// The address box.
    QLineEdit* txtURL = nullptr;

private:
    host::MovieHost& m_host;
};

} // namespace zv::dialogs
