// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "dialogs/dialog_layout.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QTimer;

namespace zv::player {
class frmMain;
}

namespace zv::dialogs {

class LabelButton;

/// The About box: a borderless panel with the version line, credits scrolling upwards without
/// end (drag them with the left button, double-click for random colours) and an OK button;
/// OK or any key closes it. Places and sizes below are design twips.
class frmAbout final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmAbout)

public:
    /// The box owned by `owner`, loaded at once (scrolling starts).
    explicit frmAbout(QWidget* owner);
    ~frmAbout() override;

    /// Builds the texts and starts the scroll (failure report "frmAbout_Load").
    void Load();
    /// One scroll step: up 10 twips, wrapping below the box once far enough above it.
    void tmrFX_Timer();
    /// New random colours for the credits and the box behind them.
    void nfo_DblClick();
    /// Stops the scroll and closes the box.
    void cmdOK_Click();

    /// "Keltraine Soft - Zarvello 4.2.8".
    static QString versionLine();
    /// The credits, lines joined by CR LF.
    static QString creditsText();
    /// The credits colour for three draws in [0, 1): each channel rounded half to even.
    static quint32 creditsColor(double r1, double r2, double r3);
    /// The box colour for a credits colour: half of it, rounded half to even.
    static quint32 boxColor(quint32 creditsColor);

    /// The credits' top and height within the box, in twips.
    double nfoTop() const { return m_nfoTop; }
    double nfoHeight() const;
    void setNfoTop(double twips);
    /// The box's height in twips.
    static constexpr double PICN_HEIGHT = 1095;
    /// The grab offset of the last press on the credits, in twips.
    qint16 grabOffset() const { return m_grabOffset; }
    /// The colours in force, as &H00BBGGRR& values.
    quint32 nfoColor() const { return m_nfoColor; }
    quint32 picnColor() const { return m_picnColor; }

    /// Draws a number in [0, 1); tests replace it.
    std::function<double()> random;

    QLabel* lblAbout = nullptr;
    QLabel* lblAboutSh = nullptr;
    QWidget* picn = nullptr;
    QLabel* nfo = nullptr;
    LabelButton* cmdOK = nullptr;
    QTimer* tmrFX = nullptr;
    /// The sunken frame of the box (0-3, in the box), the OK frame (4-7) and the window frame (8-11).
    static const std::array<DesignLine, 12> Ln;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeCentred(QLabel* label, double centreX, double top);
    void applyColors();

    TwipsLayout m_layout;
    double m_nfoTop = 1305;
    qint16 m_grabOffset = 0;
    quint32 m_nfoColor = 0x00FF0000u;
    quint32 m_picnColor = SYS_BUTTON_FACE;
};

/// Shows the About box modally over `owner`; returns when it closes.
int showAbout(player::frmMain& owner);

} // namespace zv::dialogs
