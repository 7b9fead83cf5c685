// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialogs/dlg_open.h"

#include "app/error_reporter.h"
#include "app/strings.h"
#include "dialogs/cls_dlg.h"
#include "dialogs/label_button.h"
#include "host/movie_host.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace zv::dialogs {
namespace {

const QString INITIAL_ADDRESS = QStringLiteral("http://");

// Design geometry, in twips.
constexpr double CLIENT_WIDTH = 5025;
constexpr double CLIENT_HEIGHT = 1230;

} // namespace

const std::array<DesignLine, 16> dlgOpen::Ln = {{
    {120, 840, 120, 1120, SYS_BUTTON_SHADOW}, // address box, left
    {120, 840, 3740, 840, SYS_BUTTON_SHADOW}, // address box, top
    {3840, 840, 3840, 1120, SYS_3D_HIGHLIGHT}, // Browse, left
    {120, 1125, 3720, 1125, SYS_3D_HIGHLIGHT}, // address box, bottom
    {3720, 840, 3720, 1120, SYS_3D_HIGHLIGHT}, // address box, right
    {3840, 1125, 4920, 1125, SYS_BUTTON_SHADOW}, // Browse, bottom
    {3840, 840, 4900, 840, SYS_3D_HIGHLIGHT}, // Browse, top
    {4905, 840, 4905, 1120, SYS_BUTTON_SHADOW}, // Browse, right
    {4905, 120, 4905, 400, SYS_BUTTON_SHADOW}, // Open, right
    {3840, 120, 3840, 400, SYS_3D_HIGHLIGHT}, // Open, left
    {3840, 405, 4920, 405, SYS_BUTTON_SHADOW}, // Open, bottom
    {3840, 120, 4920, 120, SYS_3D_HIGHLIGHT}, // Open, top
    {3840, 480, 4920, 480, SYS_3D_HIGHLIGHT}, // Cancel, top
    {3840, 765, 4920, 765, SYS_BUTTON_SHADOW}, // Cancel, bottom
    {3840, 480, 3840, 760, SYS_3D_HIGHLIGHT}, // Cancel, left
    {4905, 480, 4905, 760, SYS_BUTTON_SHADOW}, // Cancel, right
}};

dlgOpen::dlgOpen(QWidget* owner, host::MovieHost& host)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
              | Qt::WindowCloseButtonHint)
    , m_host(host)
    , m_layout(*this)
{
    setObjectName(QStringLiteral("dlgOpen"));
    TwipsLayout& layout = m_layout;
    layout.fixSize(this, CLIENT_WIDTH, CLIENT_HEIGHT);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout.place(lblInfo, 120, 120, 3615, 600);

    // The address is in place before any change handling, so Open starts enabled.
    txtURL = new QLineEdit(INITIAL_ADDRESS, this);
    txtURL->setObjectName(QStringLiteral("txtURL"));
    txtURL->setFrame(false);
    layout.place(txtURL, 150, 870, 3550, 240);

    const auto makeButton = [&](const char* name, double top) {
        auto* button = new LabelButton(this);
        button->setObjectName(QString::fromLatin1(name));
        layout.place(button, 3840, top, 1065, 285);
        return button;
    };
    cmdOpen = makeButton("cmdOpen", 120);
    cmdCancel = makeButton("cmdCancel", 480);
    cmdBrowse = makeButton("cmdBrowse", 840);

    connect(txtURL, &QLineEdit::textChanged, this, &dlgOpen::onAddressChanged);
    connect(txtURL, &QLineEdit::returnPressed, this, [this] {
        if (!txtURL->text().isEmpty())
            onOpen();
    });
    connect(cmdOpen, &LabelButton::clicked, this, &dlgOpen::onOpen);
    connect(cmdCancel, &LabelButton::clicked, this, &dlgOpen::onCancel);
    connect(cmdBrowse, &LabelButton::clicked, this, &dlgOpen::onBrowse);

    Load();
}

dlgOpen::~dlgOpen() = default;

void dlgOpen::Load()
{
    app::trapFailures("dlgOpen_Load", [this] {
        lblInfo->setText(app::ResString(131));
        cmdOpen->setText(app::ResString(102));
        // The title is the Open caption without its access-key mark: "&Open" gives "Open".
        setWindowTitle(cmdOpen->text().mid(1));
        cmdCancel->setText(app::ResString(132));
        cmdBrowse->setText(app::ResString(120));
        m_layout.fitCaptions();
    });
}

void dlgOpen::setAddress(const QString& address)
{
    txtURL->setText(address);
}

QString dlgOpen::address() const
{
    return txtURL->text();
}

int dlgOpen::showModal()
{
    return exec();
}

QString dlgOpen::browseFilter()
{
    const QChar nul(u'\0');
    return QStringLiteral("ShockWave Flash") + nul + QStringLiteral("*.swf") + nul + QStringLiteral("All files")
        + nul + QStringLiteral("*.*");
}

void dlgOpen::onOpen()
{
    // The host loads the address itself; a movie it cannot play is its business.
    m_host.setMovie(txtURL->text());
    m_host.setHostVisible(true);
    hide();
}

void dlgOpen::onCancel()
{
    hide();
}

void dlgOpen::onBrowse()
{
    app::trapFailures("dlgOpen.cmdBrowse_Click", [this] {
        const QString filter = browseFilter();
        if (!m_picker)
            m_picker = std::make_unique<clsDlg>();
        // A cancelled picker gives empty text, which empties the box and disables Open.
        txtURL->setText(m_picker->GetOpenFileName(this, filter));
    });
}

void dlgOpen::onAddressChanged(const QString& text)
{
    cmdOpen->setEnabled(!text.isEmpty());
}

void dlgOpen::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    drawLines(painter, Ln, m_layout, palette());
}

void dlgOpen::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Closing discards the window: the next use starts afresh from "http://", loaded again.
    txtURL->setText(INITIAL_ADDRESS);
    Load();
}

} // namespace zv::dialogs
