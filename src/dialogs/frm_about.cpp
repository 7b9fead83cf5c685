// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dialogs/frm_about.h"

#include "app/error_reporter.h"
#include "app/strings.h"
#include "dialogs/label_button.h"
#include "platform/app_identity.h"
#include "player/frm_main.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTime>
#include <QTimer>

#include <cmath>
#include <memory>

namespace zv::dialogs {
namespace {

// Design geometry in twips. nfo is a child of the box, so NFO_START_TOP and NFO_CENTRE_X are
// measured inside the box, while VERSION_CENTRE_X is measured in the window.
constexpr double CLIENT_WIDTH = 4095;
constexpr double CLIENT_HEIGHT = 2070;
constexpr double PICN_LEFT = 120;
constexpr double PICN_TOP = 480;
constexpr double PICN_WIDTH = 3855;
constexpr double NFO_START_TOP = 1305;
constexpr double NFO_CENTRE_X = 1897.5; // in the box
constexpr double VERSION_CENTRE_X = 2047.5;
constexpr double SHADOW_OFFSET = 15;
// Each tick moves the credits 10 twips up; with a 30 ms interval that is about 333 twips a second
// (10 * 1000 / 30).
constexpr double SCROLL_STEP = 10;
constexpr int TIMER_INTERVAL_MS = 30;
// Colour values are laid out as &H00BBGGRR&, so 0x00FF0000 is full blue and neither value falls in
// the system-colour form.
constexpr quint32 CREDITS_BLUE = 0x00FF0000u;
constexpr quint32 WHITE = 0x00FFFFFFu;

const QString SEPARATOR = QStringLiteral("__________________");

// Rounds to the nearest whole number, a half to the even neighbour.
double roundHalfEven(double value)
{
    // Examples: 2.5 gives 2 * round(1.25) = 2, 3.5 gives 2 * round(1.75) = 4, -2.5 gives 2 *
    // round(-1.25) = -2, and 2.6 gives round(2.6) = 3.
    return value - std::floor(value) == 0.5 ? 2.0 * std::round(value / 2.0) : std::round(value);
}

// The box behind the credits: its own background and the sunken frame.
class PictureBox final : public QWidget {
public:
    PictureBox(QWidget* parent, const TwipsLayout& layout)
        : QWidget(parent)
        , m_layout(layout)
    {
        // The box fills itself with its palette's Window colour, which applyColors sets to the box
        // colour.
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Only the first four entries of Ln, the sunken frame, are drawn here; their coordinates
        // start at 0, 0 because they are relative to the box.
        drawLines(painter, std::span(frmAbout::Ln).first(4), m_layout, palette());
    }

private:
    const TwipsLayout& m_layout;
};

} // namespace

// Entries 0 to 3 frame the box and are drawn by PictureBox; entries 4 to 11 are drawn by the
// dialog itself: the OK button's raised frame, then the frameless window's own edge, with white
// top and left and grey bottom and right.
const std::array<DesignLine, 12> frmAbout::Ln = {{
    {0, 0, 0, 1080, SYS_BUTTON_SHADOW}, // box, left
    {0, 0, 3840, 0, SYS_BUTTON_SHADOW}, // box, top
    {3840, 0, 3840, 1090, SYS_3D_HIGHLIGHT}, // box, right
    {0, 1080, 3840, 1080, SYS_3D_HIGHLIGHT}, // box, bottom
    {1440, 1680, 1440, 1965, SYS_3D_HIGHLIGHT}, // OK, left
    {1448, 1965, 2648, 1965, SYS_BUTTON_SHADOW}, // OK, bottom
    {1448, 1680, 2648, 1680, SYS_3D_HIGHLIGHT}, // OK, top
    {2640, 1680, 2640, 1965, SYS_BUTTON_SHADOW}, // OK, right
    {0, 2040, 4080, 2040, 0x00808080u}, // window, bottom
    {0, 0, 4080, 0, WHITE}, // window, top
    {0, 0, 0, 2040, WHITE}, // window, left
    {4080, 2040, 4080, 0, 0x00808080u}, // window, right
}};

frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_layout(*this)
{
    setObjectName(QStringLiteral("frmAbout"));
    // Strong focus lets the dialog receive the key presses that keyPressEvent turns into OK.
    setFocusPolicy(Qt::StrongFocus);
    m_layout.fixSize(this, CLIENT_WIDTH, CLIENT_HEIGHT);

    QFont versionFont(QStringLiteral("Tahoma"));
    versionFont.setStyleHint(QFont::SansSerif);
    // Both version labels use this fixed font rather than the layout-scaled design font.
    versionFont.setPointSizeF(8.25);
    // The white twin lies beneath the version line, 15 twips right and down.
    lblAboutSh = new QLabel(this);
    lblAboutSh->setObjectName(QStringLiteral("lblAboutSh"));
    lblAboutSh->setFont(versionFont);
    lblAboutSh->setAlignment(Qt::AlignCenter);
    QPalette shadowPalette = lblAboutSh->palette();
    // White is taken as a literal BGR value, not a palette entry.
    shadowPalette.setColor(QPalette::WindowText, colorFromValue(WHITE, shadowPalette));
    lblAboutSh->setPalette(shadowPalette);
    // Because it is created after its shadow, this label is stacked above it, so the white twin
    // shows only where the offset uncovers it.
    lblAbout = new QLabel(this);
    lblAbout->setObjectName(QStringLiteral("lblAbout"));
    lblAbout->setFont(versionFont);
    lblAbout->setAlignment(Qt::AlignCenter);

    picn = new PictureBox(this, m_layout);
    picn->setObjectName(QStringLiteral("picn"));
    m_layout.place(picn, PICN_LEFT, PICN_TOP, PICN_WIDTH, PICN_HEIGHT);
    // As a child of the box, the credits are positioned in box coordinates and clipped to the box
    // as they scroll past its edges.
    nfo = new QLabel(picn);
    nfo->setObjectName(QStringLiteral("nfo"));
    nfo->setTextFormat(Qt::PlainText); // "&" is shown as itself
    nfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The dialog intercepts the label's mouse events in eventFilter to drag the credits and to
    // recolour them.
    nfo->installEventFilter(this);

    cmdOK = new LabelButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setText(QStringLiteral("&OK"));
    m_layout.place(cmdOK, 1440, 1680, 1200, 290);
    connect(cmdOK, &LabelButton::clicked, this, &frmAbout::cmdOK_Click);

    tmrFX = new QTimer(this);
    tmrFX->setObjectName(QStringLiteral("tmrFX"));
    tmrFX->setInterval(TIMER_INTERVAL_MS);
    connect(tmrFX, &QTimer::timeout, this, &frmAbout::tmrFX_Timer);

    // The colours held in m_nfoColor and m_picnColor are applied before any double-click replaces
    // them.
    applyColors();
    Load();
}

frmAbout::~frmAbout() = default;

QString frmAbout::versionLine()
{
    // The two-string arg fills %1 and %2, and each later arg fills the lowest marker left, %3 and
    // then %4.
    return QStringLiteral("%1 - %2.%3.%4")
        .arg(QString::fromUtf8(platform::APP_COMPANY), QString::fromUtf8(platform::APP_TITLE))
        .arg(platform::APP_VERSION_MINOR)
        .arg(platform::APP_VERSION_REVISION);
}

QString frmAbout::creditsText()
{
    const QString title = QString::fromUtf8(platform::APP_TITLE);
    const QString company = QString::fromUtf8(platform::APP_COMPANY);
    const QStringList lines = {
        title,
        QStringLiteral("Written by the Zarvello developers"),
        QStringLiteral("Product of ") + company,
        QString(),
        QStringLiteral("Legal Copyrights:"),
        QStringLiteral("(C) 2026 Zarvello developers"),
        QStringLiteral("Free software under GPL 3+"),
        SEPARATOR,
        QString(),
        QStringLiteral("Special thanks:"),
        QStringLiteral("Ada Marlow - ada.example.org"),
        QStringLiteral("Bruno Keth - keth.example.net"),
        QStringLiteral("Cem Aydin - cem@mail.example"),
        QStringLiteral("Dina Volk - volk.example.com"),
        SEPARATOR,
        QString(),
        company + QStringLiteral("'s Web page:"),
        QStringLiteral("keltraine-soft.example/myapps/"),
        SEPARATOR,
        QString(),
        QStringLiteral("Greeting: "),
        QStringLiteral("Ada, Bruno, Cem, Dina, Emil"),
        QStringLiteral("Farid, Gala, Hana, Ivo, Jana"),
        SEPARATOR,
        QString(),
        app::ResString(172) + QLatin1Char(' ') + title,
    };
    // The lines are joined with CR LF; Load removes the CRs, so the label breaks at the LFs alone.
    return lines.join(QStringLiteral("\r\n"));
}

quint32 frmAbout::creditsColor(double r1, double r2, double r3)
{
    // Each fraction from 0 to 1 becomes 0 to 255, e.g. 0.5 gives 127.5, which rounds to 128; the
    // red, green and blue channels are then packed as R + 256 G + 65536 B.
    const auto channel = [](double r) { return quint32(roundHalfEven(r * 255.0)); };
    return channel(r1) + 256u * channel(r2) + 65536u * channel(r3);
}

quint32 frmAbout::boxColor(quint32 creditsColor)
{
    // The packed number is halved as a whole, not channel by channel: 0x00FF0000 (16711680) gives
    // 8355840, which is 0x007F8000.
    return quint32(roundHalfEven(double(creditsColor) / 2.0));
}

void frmAbout::Load()
{
    app::trapFailures("frmAbout_Load", [this] {
        // Seeded from the time of day.
        const auto seed = quint32(QTime::currentTime().msecsSinceStartOfDay());
        // The generator is shared into the closure, so it lives as long as `random`; every Load
        // makes a fresh one.
        auto generator = std::make_shared<QRandomGenerator>(seed);
        random = [generator] { return generator->generateDouble(); };

        QString credits = creditsText();
        nfo->setText(credits.remove(QLatin1Char('\r')));
        // The label is sized to its whole text, so nfoHeight gives the full credits height that
        // the wrap limit uses.
        nfo->adjustSize();
        setNfoTop(NFO_START_TOP);

        cmdOK->setCursor(Qt::PointingHandCursor);
        nfo->setCursor(Qt::PointingHandCursor);

        lblAbout->setText(versionLine());
        lblAboutSh->setText(lblAbout->text());
        // Centring uses the label's width after adjustSize, so the text has to be set first; the
        // shadow takes the same centre, moved 15 twips right and down.
        placeCentred(lblAbout, VERSION_CENTRE_X, 120);
        placeCentred(lblAboutSh, VERSION_CENTRE_X + SHADOW_OFFSET, 120 + SHADOW_OFFSET);

        tmrFX->start();
    });
}

void frmAbout::placeCentred(QLabel* label, double centreX, double top)
{
    label->adjustSize();
    // The left edge is the centre minus half the width: a 200-pixel label centred at 300 pixels
    // starts at 200.
    label->move(m_layout.x(centreX) - label->width() / 2, m_layout.y(top));
}

double frmAbout::nfoHeight() const
{
    // The pixel height goes back to twips so that the scroll arithmetic stays in design units.
    return m_layout.twipsY(nfo->height());
}

void frmAbout::setNfoTop(double twips)
{
    // The exact position is kept in twips, so 10-twip steps are not lost to rounding when pixels
    // are coarser than a step.
    m_nfoTop = twips;
    nfo->move(m_layout.x(NFO_CENTRE_X) - nfo->width() / 2, m_layout.y(twips));
}

void frmAbout::tmrFX_Timer()
{
    setNfoTop(m_nfoTop - SCROLL_STEP);
    // Single precision, as the design computes the wrap limit.
    const float limit = -float(nfoHeight()) - float(PICN_HEIGHT) / 4.0f;
    if (m_nfoTop < limit)
        setNfoTop(PICN_HEIGHT);
}

void frmAbout::nfo_DblClick()
{
    const double r1 = random();
    const double r2 = random();
    const double r3 = random();
    m_nfoColor = creditsColor(r1, r2, r3);
    m_picnColor = boxColor(m_nfoColor);
    applyColors();
}

void frmAbout::applyColors()
{
    QPalette textPalette = nfo->palette();
    textPalette.setColor(QPalette::WindowText, colorFromValue(m_nfoColor, textPalette));
    nfo->setPalette(textPalette);
    QPalette boxPalette = picn->palette();
    boxPalette.setColor(QPalette::Window, colorFromValue(m_picnColor, palette()));
    picn->setPalette(boxPalette);
}

void frmAbout::cmdOK_Click()
{
    tmrFX->stop();
    accept();
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != nfo)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        tmrFX->stop();
        nfo->setCursor(Qt::ClosedHandCursor);
        // The press point's height within the label, in whole twips rounded half to even, is the
        // grab offset.
        m_grabOffset = qint16(roundHalfEven(m_layout.twipsY(mouse->position().y())));
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the left button alone drags.
        if (mouse->buttons() == Qt::LeftButton)
            setNfoTop(m_nfoTop + m_layout.twipsY(mouse->position().y()) - m_grabOffset);
        // Every move is consumed, dragging or not, so the label never handles it.
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Scrolling resumes from wherever the drag left the credits.
        tmrFX->start();
        nfo->setCursor(Qt::PointingHandCursor);
        return true;
    case QEvent::MouseButtonDblClick:
        // The second press of a double-click arrives as this event; its release resumes the scroll.
        nfo_DblClick();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // Any key, Escape and Enter among them, stops the scroll and accepts.
    event->accept();
    cmdOK_Click();
}

void frmAbout::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // Entries 4 onward, the OK frame and the window edge, are in window coordinates.
    drawLines(painter, std::span(Ln).subspan(4), m_layout, palette());
}

void frmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The base handler runs first, so the geometry has its final size; it is then centred in the
    // available area of the owner's screen, or the dialog's own screen without an owner.
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

int showAbout(player::frmMain& owner)
{
    // The box lives on the stack for the modal run, and cmdOK_Click or any key ends it with
    // Accepted.
    frmAbout box(&owner);
    return box.exec();
}

} // namespace zv::dialogs
