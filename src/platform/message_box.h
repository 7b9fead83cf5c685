// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QString>

class QWidget;

namespace zv::platform {

/// Message-box style bits: a button set plus an icon, as the classic message box numbers them.
enum MessageBoxStyle : int {
    MB_OK_ONLY = 0,
    MB_YES_NO = 4,
    MB_ICON_QUESTION = 32,
    MB_ICON_EXCLAMATION = 48,
    MB_ICON_INFORMATION = 64,
};

/// Button numbers a message box answers with.
enum MessageBoxAnswer : int { ANSWER_OK = 1, ANSWER_YES = 6, ANSWER_NO = 7 };

/// Shows modal message boxes; replaced by a scripted double in tests.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    /// Shows `text` titled `title` (the application title when empty) in `style`; returns the button pressed.
    virtual int show(QWidget* owner, const QString& text, const QString& title, int style) = 0;
};

/// The service in force: the Qt message box unless a test installed another.
MessageBoxService& messageBoxService();
/// Installs `service` (not owned; nullptr restores the Qt message box).
void setMessageBoxService(MessageBoxService* service);

/// Shorthand for messageBoxService().show(); an empty title becomes the application title.
int MsgBox(const QString& text, int style = MB_OK_ONLY, const QString& title = {}, QWidget* owner = nullptr);

} // namespace zv::platform
