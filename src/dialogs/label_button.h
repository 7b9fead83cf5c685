// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QFrame>
#include <QString>

namespace zv::dialogs {

/// A label that acts as a push button: its caption centred (an "&" marks the access key, shown
/// underlined), a single-line border while a mouse button is held on it, and clicked() when the
/// button is released over it. The raised frame around it is drawn by its window's lines.
/// Disabled, it shows greyed and ignores the mouse.
class LabelButton final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabelButton)

public:
    explicit LabelButton(QWidget* parent = nullptr);
    ~LabelButton() override;

    /// The caption, with "&" before the access key.
    void setText(const QString& text);
    QString text() const { return m_text; }
    /// True while a mouse button is held on the label (its border is showing).
    bool isPressed() const { return m_pressed; }
    QSize sizeHint() const override;

signals:
    /// A press and release over the label, or its access key.
    void clicked();
    /// The mouse went down on the label (any button).
    void pressed();
    /// The mouse came up after a press on the label (any button, anywhere).
    void released();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setPressed(bool pressed);

    QString m_text;
    int m_shortcutId = 0;
    bool m_pressed = false;
};

} // namespace zv::dialogs
