// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "platform/message_box.h"

#include "platform/app_identity.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zv::platform {
namespace {

class QtMessageBoxService final : public MessageBoxService {
public:
    int show(QWidget* owner, const QString& text, const QString& title, int style) override
    {
        // Without an owner the box is parented to the active window, or has no parent when there
        // is none.
        QMessageBox box(owner ? owner : QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setText(text);
        // Bits 0x70 hold the icon. For example, style 36 (4 + 32) is a Yes/No box with a question
        // icon. Any other icon value shows no icon.
        switch (style & 0x70) {
        case MB_ICON_QUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICON_EXCLAMATION: box.setIcon(QMessageBox::Warning); break;
        case MB_ICON_INFORMATION: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        // The first button is the default (Enter) and the last answer is the escape (Esc), as the classic box does.
        if ((style & 0x0f) == MB_YES_NO) {
            QPushButton* yes = box.addButton(QMessageBox::Yes);
            QPushButton* no = box.addButton(QMessageBox::No);
            box.setDefaultButton(yes);
            box.setEscapeButton(no);
            box.exec();
            // Closing with Esc presses No, so anything other than Yes answers ANSWER_NO.
            return box.clickedButton() == yes ? ANSWER_YES : ANSWER_NO;
        }
        // Every button set other than Yes/No falls back to a single OK button, and the answer is
        // always ANSWER_OK.
        QPushButton* ok = box.addButton(QMessageBox::Ok);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        return ANSWER_OK;
    }
};

QtMessageBoxService s_qtService;
MessageBoxService* s_service = nullptr;

} // namespace

MessageBoxService& messageBoxService()
{
    // s_service overrides the built-in Qt service while it is set.
    return s_service ? *s_service : s_qtService;
}

void setMessageBoxService(MessageBoxService* service)
{
    s_service = service;
}

int MsgBox(const QString& text, int style, const QString& title, QWidget* owner)
{
    return messageBoxService().show(owner, text, title.isEmpty() ? QString::fromUtf8(APP_TITLE) : title, style);
}

} // namespace zv::platform
