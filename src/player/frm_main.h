// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDialog;
class QMenu;

namespace zv::host {
class SwfPlayer;
}
namespace zv::dialogs {
class dlgOpen;
}
namespace zv {
class dlgExport;
}

namespace zv::player {

/// A line shape in twips of the client area; a colour of the form 0x800000nn names a system colour.
struct LineShape {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    quint32 color = 0;
};

/// System colours the border lines use.
inline constexpr quint32 COLOR_BUTTON_SHADOW = 0x80000010u;
inline constexpr quint32 COLOR_3D_HIGHLIGHT = 0x80000014u;
inline constexpr quint32 COLOR_BUTTON_FACE = 0x8000000Fu;

/// The main window: the movie host, the scene border and the menu bar.
class frmMain final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmMain)

public:
    /// A window for the run whose command line is `commandLine` (empty: no movie given).
    explicit frmMain(QString commandLine, QWidget* parent = nullptr);
    ~frmMain() override;

    /// The movie host.
    host::SwfPlayer& swfPlayer() { return *m_swfPlayer; }
    /// The menu item (or menu's own item) named `name`, e.g. "mnuCtrlLoop".
    QAction* menuItem(const QString& name) const;
    /// The menu named `name`, e.g. "mnuFile".
    QMenu* menu(const QString& name) const;

    /// The Load step: hands a command-line movie to the host and the Open dialog.
    void Load();
    /// The shutdown sequence; it runs once, whichever way out started it.
    void Unload();
    /// True once the shutdown sequence has started.
    bool shuttingDown() const { return m_shuttingDown; }

    /// Gives every menu item its caption from the interface texts.
    void SetMenuCaptions();

    /// The Resize handler: minimum size, host place, border lines, menus shown.
    void Form_Resize();
    /// The four border lines, in twips.
    std::array<LineShape, 4> Ln;
    /// The colour a line colour value stands for (system colours from the desktop palette).
    QColor lineColor(quint32 value) const;

    /// Window place and outer size, and client size, in twips.
    double leftTwips() const;
    double topTwips() const;
    double outerWidthTwips() const;
    double outerHeightTwips() const;
    double clientWidthTwips() const;
    double clientHeightTwips() const;
    void setLeftTwips(double twips);
    void setTopTwips(double twips);
    void setOuterWidthTwips(double twips);
    void setOuterHeightTwips(double twips);

    /// The Open dialog, loaded (not shown) on first use; it keeps the movie address for the run.
    dialogs::dlgOpen& openDialog();
    /// True once the Open dialog was loaded.
    bool openDialogLoaded() const { return m_dlgOpen != nullptr; }

    /// Shows `dialog` modally, owned by this window, and returns its result (QDialog::exec by
    /// default; tests put a stand-in here).
    std::function<int(QDialog& dialog)> showModal;

    /// The handler of the movie's commands (FSCommand event).
    void FSCommand(const QString& command, const QString& args);
    /// Full screen: maximised, the five menus hidden, no border.
    void enterFullScreen();
    /// Back to the normal window state with the five menus and the window border.
    void leaveFullScreen();
    /// True between enterFullScreen() and leaveFullScreen().
    bool inFullScreen() const { return m_fullScreen; }
    /// Shows or hides the five menus of the menu bar, in menu-bar order.
    void setTopMenusVisible(bool visible);
    /// Places the movie host and the border lines on the current client size.
    void layoutClient();

    // Menu commands.
    void onOpen();
    void onExportHTML();
    void onExit();
    void onShowAll();
    void onExtractFit();
    void onStretch();
    void onZoomIn();
    void onZoomOut();
    void onQualityAuto();
    void onQualityHigh();
    void onQualityMedium();
    void onQualityLow();
    void onShowMenu();
    void onPref();
    void onSafety();
    void onPlay();
    void onRewind();
    void onStepForward();
    void onStepBack();
    void onLoop();
    void onWhatsNew();
    void onWebPage();
    void onThanks();
    void onAbout();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildMenus();
    QSize frameExtra() const;
    bool frameUnknown() const;
    void applyRequestedFrame();
    QRect outerRect() const;
    void moveFrame(std::optional<int> left, std::optional<int> top);
    void syncMenuBar();
    void setBorderless(bool borderless);
    void setQuality(const char* itemName, const QString& quality);
    void clearPlayCheck();
    void runShellCommand(const QString& commandLine, int windowStyle);

    // Where the menu commands show the dialogs of the Export, Preferences, Safety and About items.
    void showExportDialog();
    void showPrefDialog();
    void showSafetyDialog();
    void showAboutDialog();

    QString m_commandLine;
    host::SwfPlayer* m_swfPlayer = nullptr;
    QWidget* m_client = nullptr;
    std::unique_ptr<dialogs::dlgOpen> m_dlgOpen;
    std::unique_ptr<dlgExport> m_dlgExport;
    bool m_shuttingDown = false;
    bool m_inResize = false;
    bool m_fullScreen = false;
    // Outer place and size asked for before the window manager framed the window, in pixels;
    // applied again once the frame is known.
    struct RequestedFrame {
        std::optional<int> left, top, width, height;
    } m_requestedFrame;
};

} // namespace zv::player
