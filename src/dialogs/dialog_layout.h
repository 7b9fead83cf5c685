// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Placing dialog controls from their design geometry in twips, and the line shapes drawn on them.
#pragma once

#include <QColor>
#include <QRect>
#include <QList>
#include <QWidget>

#include <span>

class QPainter;

namespace zv::dialogs {

/// Places controls from their design geometry in twips. The designs were drawn for an 8 pt
/// system font; Linux desktop fonts are larger, so the whole design grows (never shrinks) by one
/// factor: enough for the font's line height and for a check box in each 240-twip row, and, once
/// the captions are known, enough for the longest caption (fitCaptions()). Fonts keep their size;
/// the proportions of the design stay.
class TwipsLayout {
public:
    /// The layout for controls showing `widget`'s font.
    explicit TwipsLayout(const QWidget& widget);

    /// How much the design grows on this desktop (1 or more).
    double scale() const { return m_scale; }
    int x(double twips) const;
    int y(double twips) const;
    /// The rectangle at `left`, `top` of `width` x `height` twips.
    QRect rect(double left, double top, double width, double height) const;
    /// Places `widget` at the design rectangle and remembers it for fitCaptions().
    void place(QWidget* widget, double left, double top, double width, double height);
    /// Gives `window` the fixed size of `width` x `height` twips and remembers it.
    void fixSize(QWidget* window, double width, double height);
    /// Grows the design until every placed control's caption fits (up to a limit), then places
    /// everything again. Check boxes and option buttons lower than their box grow about their middle.
    void fitCaptions();
    /// Pixels back to design twips.
    double twipsX(double pixels) const;
    double twipsY(double pixels) const;

private:
    struct Placed {
        QWidget* widget;
        QRectF design;
        bool window;
    };
    void apply(const Placed& placed) const;

    double m_scale = 1.0;
    QList<Placed> m_placed;
};

/// What `widget`'s caption needs to be shown whole (0 where a dimension does not matter).
QSize captionNeeds(const QWidget& widget);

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
