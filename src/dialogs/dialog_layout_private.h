// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Placing dialog controls from their design geometry in twips, and the line shapes drawn on them.
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <span>

class QPainter;

namespace zv::dialogs {

/// Converts design twips to pixels. The designs were drawn for an 8 pt system font whose lines are
/// 13 pixels high at 96 DPI; Linux desktop fonts are larger, so every place and size grows by the
/// ratio of the font's line height to that, and never shrinks.
class TwipsLayout {
public:
    /// The layout for controls showing `font`.
    explicit TwipsLayout(const QFont& font);
    /// The layout for `widget`'s font.
    explicit TwipsLayout(const QWidget& widget)
        : TwipsLayout(widget.font())
    {
    }

    /// How much the design grows on this desktop (1 or more).
    double scale() const { return m_scale; }
    int x(double twips) const;
    int y(double twips) const;
    /// The rectangle at `left`, `top` of `width` x `height` twips.
    QRect rect(double left, double top, double width, double height) const;
    /// Places `widget` at the design rectangle.
    void place(QWidget* widget, double left, double top, double width, double height) const;
    /// Gives `widget` the fixed size of `width` x `height` twips.
    void fixSize(QWidget* widget, double width, double height) const;
    /// Pixels back to design twips.
    double twipsX(double pixels) const;
    double twipsY(double pixels) const;

private:
    double m_scale = 1.0;
};

/// A design line in twips; colours of the form 0x800000nn name system colours.
struct DesignLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    quint32 color = 0;
};

/// System colours the design lines use.
inline constexpr quint32 SYS_BUTTON_SHADOW = 0x80000010u;
inline constexpr quint32 SYS_3D_HIGHLIGHT = 0x80000014u;
inline constexpr quint32 SYS_BUTTON_FACE = 0x8000000Fu;

/// The colour a colour value stands for: a system colour from `palette`, else &H00BBGGRR&.
QColor colorFromValue(quint32 value, const QPalette& palette);
/// Draws `lines`, one pixel wide, with `layout`'s twips.
void drawLines(QPainter& painter, std::span<const DesignLine> lines, const TwipsLayout& layout,
    const QPalette& palette);

} // namespace zv::dialogs
