// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "player/frm_main.h"

#include "app/error_reporter.h"
#include "app/lifetime.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/strings.h"
#include "dialogs/dlg_open.h"
#include "export/dlg_export.h"
#include "host/swf_player.h"
#include "platform/twips.h"
#include "player/main_menu.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QWindow>

#include <cmath>
#include <utility>

namespace zv::player {
namespace {

// Design geometry of the window, in twips.
constexpr double DESIGN_LEFT = 60;
constexpr double DESIGN_TOP = 630;
constexpr double DESIGN_CLIENT_WIDTH = 4335;
constexpr double DESIGN_CLIENT_HEIGHT = 2895;
constexpr double HOST_LEFT = 120;
constexpr double HOST_TOP = 120;
constexpr double HOST_WIDTH = 4095;
constexpr double HOST_HEIGHT = 2655;
// The smallest outer size the window keeps.
constexpr double MIN_OUTER_HEIGHT = 2220;
constexpr double MIN_OUTER_WIDTH = 3330;
// The five menus of the menu bar, in order.
constexpr const char* TOP_MENUS[] = {"mnuFile", "mnuView", "mnuOptions", "mnuCtrl", "mnuHelp"};

// The client area: paints the four border lines under the movie host.
class ClientArea final : public QWidget {
public:
    explicit ClientArea(frmMain& window)
        : QWidget(&window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("clientArea"));
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (const LineShape& line : m_window.Ln) {
            painter.setPen(QPen(m_window.lineColor(line.color), 1));
            const auto px = [](double twips, bool horizontal) {
                return std::floor(horizontal ? platform::twipsToPixelsX(twips) : platform::twipsToPixelsY(twips));
            };
            painter.drawLine(QPointF(px(line.x1, true), px(line.y1, false)), QPointF(px(line.x2, true), px(line.y2, false)));
        }
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The menu bar coming or going changes the client area without resizing the window:
        // the host and the lines follow, the menus stay as they are.
        if (!m_window.isMinimized())
            m_window.layoutClient();
    }

private:
    frmMain& m_window;
};

} // namespace

frmMain::frmMain(QString commandLine, QWidget* parent)
    : QMainWindow(parent)
    , m_commandLine(std::move(commandLine))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(app::appIcon());
    showModal = [](QDialog& dialog) { return dialog.exec(); };
    Ln[0] = {0, 0, 0, 2880, COLOR_BUTTON_SHADOW};
    Ln[1] = {0, 0, 4320, 0, COLOR_BUTTON_SHADOW};
    Ln[2] = {4320, 0, 4320, 2880, COLOR_3D_HIGHLIGHT};
    Ln[3] = {0, 2880, 4320, 2880, COLOR_3D_HIGHLIGHT};

    m_client = new ClientArea(*this);
    setCentralWidget(m_client);
    m_swfPlayer = new host::SwfPlayer(m_client);
    m_swfPlayer->Move(HOST_LEFT, HOST_TOP, HOST_WIDTH, HOST_HEIGHT);
    m_swfPlayer->clearCallLog();
    m_swfPlayer->setFSCommandHandler([this](const QString& command, const QString& args) { FSCommand(command, args); });

    buildMenus();
    move(qRound(platform::twipsToPixelsX(DESIGN_LEFT)), qRound(platform::twipsToPixelsY(DESIGN_TOP)));
    resize(qRound(platform::twipsToPixelsX(DESIGN_CLIENT_WIDTH)),
        qRound(platform::twipsToPixelsY(DESIGN_CLIENT_HEIGHT)) + menuBar()->sizeHint().height());

    app::setMainWindowCloser([this] {
        Unload();
        return true;
    });
}

frmMain::~frmMain()
{
    app::setMainWindowCloser({});
}

void frmMain::buildMenus()
{
    for (const MenuItemDef& item : mainMenuItems()) {
        const QString name = QString::fromLatin1(item.name);
        QWidget* parentMenu = item.parent ? static_cast<QWidget*>(menu(QString::fromLatin1(item.parent)))
                                          : static_cast<QWidget*>(menuBar());
        QAction* action = nullptr;
        if (hasChildren(item.name)) {
            auto* sub = new QMenu(parentMenu);
            sub->setObjectName(name);
            action = sub->menuAction();
            parentMenu->addAction(action);
        } else if (item.textId == SEPARATOR) {
            action = new QAction(QStringLiteral("-"), parentMenu);
            action->setSeparator(true);
            parentMenu->addAction(action);
        } else {
            action = new QAction(parentMenu);
            parentMenu->addAction(action);
        }
        action->setObjectName(name);
        if (item.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            // The window carries the shortcuts too, so they work while movie commands hide the menus.
            addAction(action);
        }
        if (item.checkable) {
            action->setCheckable(true);
            action->setChecked(item.initiallyChecked);
        }
        if (item.onClick) {
            const auto onClick = item.onClick;
            connect(action, &QAction::triggered, this, [this, onClick, action](bool) {
                // Check marks are set by the commands themselves, not by the click.
                if (action->isCheckable())
                    action->setChecked(!action->isChecked());
                (this->*onClick)();
            });
        }
    }
}

QAction* frmMain::menuItem(const QString& name) const
{
    if (QMenu* m = menu(name))
        return m->menuAction();
    return findChild<QAction*>(name);
}

QMenu* frmMain::menu(const QString& name) const
{
    return findChild<QMenu*>(name);
}

void frmMain::SetMenuCaptions()
{
    for (const MenuItemDef& item : mainMenuItems()) {
        if (item.textId == SEPARATOR)
            continue;
        QString caption = app::ResString(item.textId);
        if (qstrcmp(item.name, "mnuFileExit") == 0)
            caption += QStringLiteral("\tAlt+F4");
        else if (qstrcmp(item.name, "mnuPref") == 0)
            caption.prepend(u'&');
        menuItem(QString::fromLatin1(item.name))->setText(caption);
    }
}

void frmMain::Load()
{
    if (!m_commandLine.isEmpty()) {
        m_swfPlayer->setPlaying(true);
        m_swfPlayer->setMovie(m_commandLine);
        m_swfPlayer->setHostVisible(true);
        openDialog().setAddress(m_commandLine);
    } else {
        m_swfPlayer->setHostVisible(false);
    }
}

dialogs::dlgOpen& frmMain::openDialog()
{
    if (!m_dlgOpen)
        m_dlgOpen = std::make_unique<dialogs::dlgOpen>(this, *m_swfPlayer);
    return *m_dlgOpen;
}

void frmMain::Unload()
{
    if (m_shuttingDown)
        return;
    m_shuttingDown = true;
    app::trapFailures("frmMain_Unload", [this] {
        using app::ReadSetting;
        using app::WriteSetting;
        const QString settings = QString::fromLatin1(app::SECTION_SETTINGS);
        if (app::toNumber(ReadSetting(settings, QStringLiteral("SaveSetOnExit"), QStringLiteral("1"))) != 1)
            return;
        WriteSetting(settings, QStringLiteral("Loop"), app::trueFalseText(menuItem(QStringLiteral("mnuCtrlLoop"))->isChecked()));
        WriteSetting(settings, QStringLiteral("SceneBrd"), QString::number(app::SBrd));
        if (app::toNumber(ReadSetting(settings, QStringLiteral("SaveWindPos"), QStringLiteral("1"))) == 1) {
            WriteSetting(settings, QStringLiteral("Left"), app::twipsText(leftTwips()));
            WriteSetting(settings, QStringLiteral("Top"), app::twipsText(topTwips()));
        }
        if (app::toNumber(ReadSetting(settings, QStringLiteral("SaveWindSize"), QStringLiteral("0"))) == 1) {
            WriteSetting(settings, QStringLiteral("Height"), app::twipsText(outerHeightTwips()));
            WriteSetting(settings, QStringLiteral("Width"), app::twipsText(outerWidthTwips()));
        }
    });
    hide();
    app::lifetime().endProgram();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Closing can't be refused: the shutdown always runs and ends the program.
    Unload();
    event->accept();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    applyRequestedFrame();
    // The window manager grows a window into full screen after the state change has been
    // handled (and the menus hidden); those geometry changes lay out but bring no menus back.
    if (m_fullScreen && !isMinimized()) {
        layoutClient();
        return;
    }
    Form_Resize();
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void frmMain::Form_Resize()
{
    if (!isMinimized() && !m_inResize) {
        m_inResize = true;
        // The outer size as it is now (a maximised window is measured maximised).
        const QSize outer = outerRect().size();
        if (platform::pixelsToTwipsY(outer.height()) < MIN_OUTER_HEIGHT)
            setOuterHeightTwips(MIN_OUTER_HEIGHT);
        if (platform::pixelsToTwipsX(outer.width()) < MIN_OUTER_WIDTH)
            setOuterWidthTwips(MIN_OUTER_WIDTH);
        m_inResize = false;
        layoutClient();
    }
    // mnuOptions is left as it is.
    for (const char* name : {"mnuFile", "mnuView", "mnuCtrl", "mnuHelp"})
        menuItem(QString::fromLatin1(name))->setVisible(true);
    syncMenuBar();
}

void frmMain::layoutClient()
{
    if (!m_swfPlayer)
        return;
    const double w = clientWidthTwips();
    const double h = clientHeightTwips();
    m_swfPlayer->Move(20, 20, static_cast<float>(w - 40), static_cast<float>(h - 40));
    // Only the ends that depend on the client size move; the others stay at 0.
    Ln[0].y2 = h - 20;
    Ln[1].x2 = w - 20;
    Ln[2].x1 = w - 20;
    Ln[2].x2 = w - 20;
    Ln[2].y2 = h - 20;
    Ln[3].y1 = h - 20;
    Ln[3].x2 = w - 20;
    Ln[3].y2 = h - 20;
    m_client->update();
}

void frmMain::setTopMenusVisible(bool visible)
{
    for (const char* name : TOP_MENUS)
        menuItem(QString::fromLatin1(name))->setVisible(visible);
    syncMenuBar();
}

void frmMain::syncMenuBar()
{
    // With all five menus hidden the bar itself goes, so no empty strip stays above the movie.
    bool any = false;
    for (const char* name : TOP_MENUS)
        any = any || menuItem(QString::fromLatin1(name))->isVisible();
    if (menuBar()->isVisibleTo(this) != any)
        menuBar()->setVisible(any);
}

void frmMain::enterFullScreen()
{
    setWindowState(Qt::WindowMaximized); // runs the Resize handler at once
    m_fullScreen = true;
    setTopMenusVisible(false);
    setBorderless(true);
}

void frmMain::leaveFullScreen()
{
    m_fullScreen = false;
    setWindowState(Qt::WindowNoState); // runs the Resize handler at once
    setTopMenusVisible(true);
    // The border comes back too: a normal window without a frame could not be moved or sized.
    setBorderless(false);
}

void frmMain::setBorderless(bool borderless)
{
    if (windowFlags().testFlag(Qt::FramelessWindowHint) == borderless)
        return;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, borderless);
    if (QWindow* handle = windowHandle()) {
        // Change the frame of the existing native window: setWindowFlags() would re-create it,
        // and the new window would come back unmaximised.
        overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

QColor frmMain::lineColor(quint32 value) const
{
    if (value & 0x80000000u) {
        switch (value) {
        case COLOR_BUTTON_SHADOW: return palette().color(QPalette::Dark);
        case COLOR_3D_HIGHLIGHT: return palette().color(QPalette::Light);
        case COLOR_BUTTON_FACE: return palette().color(QPalette::Button);
        default: return palette().color(QPalette::WindowText);
        }
    }
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

QRect frmMain::outerRect() const
{
    // The window asks the window system for its frame each time; QWidget's copy of the frame
    // can lag behind the window manager for a long while after the window was first framed.
    if (const QWindow* handle = windowHandle(); handle && isVisible())
        return handle->frameGeometry();
    return frameGeometry();
}

QSize frmMain::frameExtra() const
{
    return outerRect().size() - size();
}

double frmMain::leftTwips() const
{
    const QRect r = (isMaximized() || isMinimized()) ? normalGeometry() : outerRect();
    return platform::pixelsToTwipsX(r.x());
}

double frmMain::topTwips() const
{
    const QRect r = (isMaximized() || isMinimized()) ? normalGeometry() : outerRect();
    return platform::pixelsToTwipsY(r.y());
}

double frmMain::outerWidthTwips() const
{
    const int w = (isMaximized() || isMinimized()) ? normalGeometry().width() + frameExtra().width()
                                                   : outerRect().width();
    return platform::pixelsToTwipsX(w);
}

double frmMain::outerHeightTwips() const
{
    const int h = (isMaximized() || isMinimized()) ? normalGeometry().height() + frameExtra().height()
                                                   : outerRect().height();
    return platform::pixelsToTwipsY(h);
}

double frmMain::clientWidthTwips() const
{
    return platform::pixelsToTwipsX(m_client->width());
}

double frmMain::clientHeightTwips() const
{
    return platform::pixelsToTwipsY(m_client->height());
}

bool frmMain::frameUnknown() const
{
    // A shown window has no frame until the window manager has put one round it.
    return isVisible() && !windowFlags().testFlag(Qt::FramelessWindowHint) && frameExtra().isNull();
}

void frmMain::applyRequestedFrame()
{
    const RequestedFrame& r = m_requestedFrame;
    if ((!r.left && !r.top && !r.width && !r.height) || frameUnknown())
        return;
    // The outer place and size asked for before the frame was known, now that its thickness is.
    const RequestedFrame requested = std::exchange(m_requestedFrame, {});
    if (requested.width || requested.height) {
        const QSize extra = frameExtra();
        resize(requested.width ? qMax(1, *requested.width - extra.width()) : width(),
            requested.height ? qMax(1, *requested.height - extra.height()) : height());
    }
    if (requested.left || requested.top)
        moveFrame(requested.left, requested.top);
}

void frmMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    applyRequestedFrame();
}

void frmMain::moveFrame(std::optional<int> left, std::optional<int> top)
{
    if (frameUnknown()) {
        m_requestedFrame.left = left ? left : m_requestedFrame.left;
        m_requestedFrame.top = top ? top : m_requestedFrame.top;
    }
    const QRect outer = outerRect();
    const QPoint place(left.value_or(outer.x()), top.value_or(outer.y()));
    // Asked for as the frame's place, the window manager puts the frame there (not the inside
    // of the window).
    if (QWindow* handle = windowHandle(); handle && isVisible())
        handle->setFramePosition(place);
    else
        move(place);
}

void frmMain::setLeftTwips(double twips)
{
    moveFrame(qRound(platform::twipsToPixelsX(twips)), std::nullopt);
}

void frmMain::setTopTwips(double twips)
{
    moveFrame(std::nullopt, qRound(platform::twipsToPixelsY(twips)));
}

void frmMain::setOuterWidthTwips(double twips)
{
    const int w = qRound(platform::twipsToPixelsX(twips));
    if (frameUnknown())
        m_requestedFrame.width = w;
    resize(qMax(1, w - frameExtra().width()), height());
}

void frmMain::setOuterHeightTwips(double twips)
{
    const int h = qRound(platform::twipsToPixelsY(twips));
    if (frameUnknown())
        m_requestedFrame.height = h;
    resize(width(), qMax(1, h - frameExtra().height()));
}

} // namespace zv::player
