// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialogs/dlg_open.h"

#include "host/movie_host.h"

#include <QLineEdit>

namespace zv::dialogs {

dlgOpen::dlgOpen(QWidget* owner, host::MovieHost& host)
    : QDialog(owner)
    , m_host(host)
{
    setObjectName(QStringLiteral("dlgOpen"));
    txtURL = new QLineEdit(QStringLiteral("http://"), this);
    txtURL->setObjectName(QStringLiteral("txtURL"));
}

dlgOpen::~dlgOpen() = default;

void dlgOpen::setAddress(const QString& address)
{
    txtURL->setText(address);
}

QString dlgOpen::address() const
{
    return txtURL->text();
}

} // namespace zv::dialogs
