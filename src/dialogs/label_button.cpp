// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialogs/label_button.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>

namespace zv::dialogs {

LabelButton::LabelButton(QWidget* parent)
    : QFrame(parent)
{
    // No frame at rest; setPressed switches to a one-pixel Box while a mouse button is held.
    setFrameShape(QFrame::NoFrame);
    setLineWidth(1);
    // The label buttons use a 9.75 pt sans serif face; the desktop supplies its nearest font.
    QFont buttonFont(QStringLiteral("MS Sans Serif"));
    buttonFont.setStyleHint(QFont::SansSerif);
    buttonFont.setPointSizeF(9.75);
    setFont(buttonFont);
}

LabelButton::~LabelButton() = default;

void LabelButton::setText(const QString& text)
{
    m_text = text;
    // The previous access key is released first, so a caption that changes does not leave its old
    // key still clicking.
    if (m_shortcutId != 0)
        releaseShortcut(m_shortcutId);
    m_shortcutId = 0;
    // A caption with no "&" gives an empty sequence and no shortcut is grabbed, so m_shortcutId
    // stays 0.
    const QKeySequence key = QKeySequence::mnemonic(text);
    if (!key.isEmpty())
        m_shortcutId = grabShortcut(key);
    // The size hint depends on the text, so the layout is told it changed.
    updateGeometry();
    update();
}

QSize LabelButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, m_text);
    // The text size plus the frame on both sides and a small margin: with no frame (width 0), a
    // 60x16 text asks for 64x18.
    return text + QSize(2 * frameWidth() + 4, 2 * frameWidth() + 2);
}

bool LabelButton::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        // Shortcut events with another id go on to QFrame, and a disabled label ignores its own
        // key.
        if (shortcut->shortcutId() == m_shortcutId && isEnabled()) {
            emit clicked();
            return true;
        }
    }
    return QFrame::event(event);
}

void LabelButton::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    // The underline follows the style's hint, so a style that hides access keys until Alt is held
    // hides it here too.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this))
        flags |= Qt::TextHideMnemonic;
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), m_text, QPalette::WindowText);
}

void LabelButton::mousePressEvent(QMouseEvent* event)
{
    setPressed(true);
    emit pressed();
    event->accept();
}

void LabelButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The widget that took the press receives the release wherever it happens.
    const bool wasPressed = m_pressed;
    // Cleared before the signal, so the border is already gone when receivers of released() run.
    setPressed(false);
    emit released();
    // Like a push button, only the left button clicks.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}

void LabelButton::setPressed(bool pressed)
{
    m_pressed = pressed;
    setFrameShape(pressed ? QFrame::Box : QFrame::NoFrame);
    update();
}

} // namespace zv::dialogs
