// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialogs/dialog_layout_private.h"

#include "platform/twips.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace zv::dialogs {
namespace {

// Line height of the 8 pt system font the designs were drawn with, in pixels at 96 DPI.
constexpr double DESIGN_LINE_HEIGHT = 13.0;

} // namespace

TwipsLayout::TwipsLayout(const QFont& font)
{
    const double lineHeight = QFontMetricsF(font).height();
    // Heights are measured at the screen's DPI while twips already follow it; compare at 96 DPI.
    const double dpiRatio = 15.0 / platform::twipsPerPixelY();
    m_scale = std::max(1.0, lineHeight / (DESIGN_LINE_HEIGHT * dpiRatio));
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

void TwipsLayout::place(QWidget* widget, double left, double top, double width, double height) const
{
    widget->setGeometry(rect(left, top, width, height));
}

void TwipsLayout::fixSize(QWidget* widget, double width, double height) const
{
    widget->setFixedSize(x(width), y(height));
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
