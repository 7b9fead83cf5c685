// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialogs/dialog_layout.h"

#include "platform/twips.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace zv::dialogs {
namespace {

// Line height of the 8 pt system font the designs were drawn with, in pixels at 96 DPI.
constexpr double DESIGN_LINE_HEIGHT = 13.0;
// Check boxes stand 240 twips (16 pixels at 96 DPI) apart in the designs.
constexpr double CHECK_BOX_ROW = 16.0;
// Captions may grow a design by at most this much.
constexpr double MAX_FIT_FACTOR = 1.5;

} // namespace

TwipsLayout::TwipsLayout(const QWidget& widget)
{
    // Heights are measured at the screen's DPI while twips already follow it; compare at 96 DPI.
    const double dpiRatio = 15.0 / platform::twipsPerPixelY();
    const double lineHeight = QFontMetricsF(widget.font()).height();
    QCheckBox probe(QStringLiteral("Xy"));
    probe.setFont(widget.font());
    m_scale = std::max({1.0, lineHeight / (DESIGN_LINE_HEIGHT * dpiRatio),
        probe.sizeHint().height() / (CHECK_BOX_ROW * dpiRatio)});
}

int TwipsLayout::x(double twips) const
{
    return qRound(platform::twipsToPixelsX(twips) * m_scale);
}

int TwipsLayout::y(double twips) const
{
    return qRound(platform::twipsToPixelsY(twips) * m_scale);
}

QRect TwipsLayout::rect(double left, double top, double width, double height) const
{
    const int l = x(left);
    const int t = y(top);
    return QRect(l, t, x(left + width) - l, y(top + height) - t);
}

void TwipsLayout::place(QWidget* widget, double left, double top, double width, double height)
{
    m_placed.append({widget, QRectF(left, top, width, height), false});
    apply(m_placed.last());
}

void TwipsLayout::fixSize(QWidget* window, double width, double height)
{
    m_placed.append({window, QRectF(0, 0, width, height), true});
    apply(m_placed.last());
}

void TwipsLayout::apply(const Placed& placed) const
{
    const QRectF& d = placed.design;
    if (placed.window) {
        placed.widget->setFixedSize(x(d.width()), y(d.height()));
        return;
    }
    QRect r = rect(d.left(), d.top(), d.width(), d.height());
    if (qobject_cast<QCheckBox*>(placed.widget) || qobject_cast<QRadioButton*>(placed.widget)) {
        const int need = placed.widget->sizeHint().height();
        if (need > r.height())
            r.adjust(0, -(need - r.height()) / 2, 0, need - r.height() - (need - r.height()) / 2);
    }
    placed.widget->setGeometry(r);
}

void TwipsLayout::fitCaptions()
{
    double factor = 1.0;
    for (const Placed& placed : std::as_const(m_placed)) {
        if (placed.window)
            continue;
        const QSize need = captionNeeds(*placed.widget);
        const QSize has = placed.widget->size();
        if (has.width() > 0)
            factor = std::max(factor, double(need.width()) / has.width());
        if (has.height() > 0 && !qobject_cast<QCheckBox*>(placed.widget) && !qobject_cast<QRadioButton*>(placed.widget))
            factor = std::max(factor, double(need.height()) / has.height());
    }
    // Rounding to pixels must not undo the growth.
    if (factor > 1.0)
        m_scale *= std::min(factor * 1.02, MAX_FIT_FACTOR);
    // Placed again in any case: check boxes grow to the height their captions ask for.
    for (const Placed& placed : std::as_const(m_placed))
        apply(placed);
}

QSize captionNeeds(const QWidget& widget)
{
    if (auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->wordWrap())
            return QSize(0, label->heightForWidth(label->width()));
        return label->sizeHint();
    }
    if (auto* box = qobject_cast<const QGroupBox*>(&widget)) {
        // The title with room for the frame's corner and the title's own margins.
        return QSize(box->fontMetrics().horizontalAdvance(box->title()) + 16, 0);
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        if (!widget.property("wrapsCaption").toBool())
            return widget.sizeHint();
        // The caption wraps at blanks: the longest word must fit across, every line down.
        const QFontMetrics metrics = widget.fontMetrics();
        const int across = widget.width() - 12;
        int widest = 0;
        for (const QString& word : button->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, std::max(across, widest), 10000),
            Qt::TextWordWrap | Qt::TextShowMnemonic, button->text());
        return QSize(widest + 12, wrapped.height() + 8);
    }
    if (auto* combo = qobject_cast<const QComboBox*>(&widget); combo && !combo->isEditable())
        return QSize(combo->sizeHint().width(), 0);
    if (widget.inherits("zv::dialogs::LabelButton"))
        return widget.sizeHint();
    return {};
}

double TwipsLayout::twipsX(double pixels) const
{
    return platform::pixelsToTwipsX(pixels) / m_scale;
}

double TwipsLayout::twipsY(double pixels) const
{
    return platform::pixelsToTwipsY(pixels) / m_scale;
}

QColor colorFromValue(quint32 value, const QPalette& palette)
{
    if ((value & 0xFF000000u) == 0x80000000u) {
        switch (value & 0xFFu) {
        case 0x10:
            return palette.color(QPalette::Dark);
        case 0x14:
            return palette.color(QPalette::Light);
        case 0x0F:
            return palette.color(QPalette::Button);
        default:
            return palette.color(QPalette::WindowText);
        }
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

void drawLines(QPainter& painter, std::span<const DesignLine> lines, const TwipsLayout& layout,
    const QPalette& palette)
{
    for (const DesignLine& line : lines) {
        painter.setPen(QPen(colorFromValue(line.color, palette), 1));
        painter.drawLine(layout.x(line.x1), layout.y(line.y1), layout.x(line.x2), layout.y(line.y2));
    }
}

} // namespace zv::dialogs
