// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "dlg_export.h"

#include "page_export.h"

#include "app/error_reporter.h"
#include "app/failure.h"
#include "app/strings.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

using app::ResString;

/// Caption of the window, the same in every interface language.
const char* const EXPORT_CAPTION = "Exort to HTML";
/// Size of the dialog's text.
constexpr double DIALOG_FONT_POINTS = 8.0;
/// The most the layout is spread to make room for long captions.
constexpr double MAX_LAYOUT_SCALE = 1.75;
/// Inner area and its place on the screen, in twips.
constexpr int FORM_LEFT = 2760, FORM_TOP = 3750, FORM_WIDTH = 4830, FORM_HEIGHT = 4710;

/// Pixels of a place or size in twips, spread by the layout scale.
QRect pixelRect(const QRect& twips, double scale)
{
    return QRect(qRound(platform::twipsToPixelsX(twips.x()) * scale), qRound(platform::twipsToPixelsY(twips.y()) * scale),
        qRound(platform::twipsToPixelsX(twips.width()) * scale),
        qRound(platform::twipsToPixelsY(twips.height()) * scale));
}

template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

/// Whole pixels of a length in twips, the fraction cut off toward zero.
QString wholePixels(double twips, double twipsPerPixel)
{
    const double pixels = twipsPerPixel > 0 ? std::trunc(twips / twipsPerPixel) : 0.0;
    return QString::number(std::isfinite(pixels) ? static_cast<qint64>(pixels) : 0);
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

double dialogLayoutScale(const QFont& font)
{
    // The twips were laid out for a font whose letters average 90 twips (6 pixels at 96 dpi, the
    // classic 8-point dialog font); a wider font spreads the whole layout in proportion, never shrinks it.
    constexpr double LAYOUT_LETTER_WIDTH_TWIPS = 90.0;
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetricsF metrics(font);
    const double letterWidth = metrics.horizontalAdvance(letters) / letters.size();
    const double designWidth = platform::twipsToPixelsX(LAYOUT_LETTER_WIDTH_TWIPS);
    if (!(letterWidth > 0) || !(designWidth > 0))
        return 1.0;
    return std::clamp(letterWidth / designWidth, 1.0, 2.0);
}

QString pageNameFromAddress(const QString& address, const QString& untitled)
{
    if (address.isEmpty())
        return {};
    // The untouched address box of the Open dialog names no movie yet.
    if (address == QLatin1String("http://"))
        return untitled + QStringLiteral(".htm");
    // The last three characters are taken for the extension, whatever they are.
    if (address.size() < 3)
        return address + QStringLiteral(".htm");
    return address.chopped(3) + QStringLiteral("htm");
}

QString pageNameWithExtension(const QString& name)
{
    if (name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".htm");
}

dlgExport::dlgExport(QWidget* owner, AddressSource movieAddress, HostSize hostSize,
    ExportPickerFactory pickerFactory)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_movieAddress(std::move(movieAddress))
    , m_hostSize(std::move(hostSize))
    , m_pickerFactory(std::move(pickerFactory))
{
    setObjectName(QStringLiteral("dlgExport"));
    setModal(true);
    setWindowTitle(QString::fromUtf8(EXPORT_CAPTION));
    // The twips layout was drawn for an 8-point dialog font; larger text would not fit its boxes.
    QFont small = font();
    small.setPointSizeF(DIALOG_FONT_POINTS);
    setFont(small);
}

dlgExport::~dlgExport() = default;

int dlgExport::exec()
{
    prepare();
    return QDialog::exec();
}

void dlgExport::prepare()
{
    buildControls();
    Load();
    layOut();
}

template <typename W>
W* dlgExport::place(W* widget, int left, int top, int width, int height)
{
    m_twips.emplace_back(widget, QRect(left, top, width, height));
    return widget;
}

QLabel* dlgExport::label(QWidget* parent, int left, int top, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Labels keep the size of their caption; only their corner is placed.
    m_twips.emplace_back(label, QRect(left, top, 0, 0));
    return label;
}

double dlgExport::layoutScale() const
{
    double scale = dialogLayoutScale(font());
    if (!m_form)
        return scale;
    // Spread further where a caption would otherwise be cut off: a check box's own text, and a
    // label that must end before the box beside it.
    for (QCheckBox* box : m_form->findChildren<QCheckBox*>()) {
        const double designed = pixelRect(twipsOf(box), 1.0).width();
        if (designed > 0)
            scale = std::max(scale, box->sizeHint().width() / designed);
    }
    for (const auto& [label, box] : { std::pair<QLabel*, QWidget*> { lblMovW, txtMW }, { lblMovH, txtMH } }) {
        const double room = pixelRect(twipsOf(box), 1.0).left() - pixelRect(twipsOf(label), 1.0).left();
        if (room > 0)
            scale = std::max(scale, (label->sizeHint().width() + 2) / room);
    }
    return std::min(scale, MAX_LAYOUT_SCALE);
}

QRect dlgExport::twipsOf(const QWidget* widget) const
{
    for (const auto& [placed, twips] : m_twips)
        if (placed == widget)
            return twips;
    return {};
}

void dlgExport::layOut()
{
    const double scale = layoutScale();
    for (const auto& [widget, twips] : m_twips) {
        const QRect pixels = pixelRect(twips, scale);
        if (twips.isEmpty())
            widget->move(pixels.topLeft());
        else
            widget->setGeometry(pixels);
    }
    const QSize inner = pixelRect(QRect(0, 0, FORM_WIDTH, FORM_HEIGHT), scale).size();
    m_form->setGeometry(QRect(QPoint(0, 0), inner));
    setFixedSize(inner);
    // Not centred over the owner: the inner area opens at a fixed place on the screen.
    setGeometry(QRect(pixelRect(QRect(FORM_LEFT, FORM_TOP, 0, 0), 1.0).topLeft(), inner));
}

void dlgExport::buildControls()
{
    // Nothing of an earlier showing survives but MovName and the picker.
    delete m_form;
    m_form = new QWidget(this);
    m_twips.clear();

    QWidget* f = m_form;
    lblURL = label(f, 120, 120, QStringLiteral("lblURL"));
    txtFileName = place(named(new QLineEdit(f), "txtFileName"), 120, 360, 4095, 285);
    cmdBrowse = place(named(new QPushButton(QStringLiteral("..."), f), "cmdBrowse"), 4320, 360, 375, 285);
    lblCaption = label(f, 120, 720, QStringLiteral("lblCaption"));
    txtTitle = place(named(new QLineEdit(f), "txtTitle"), 120, 960, 4575, 285);

    fraMovie = place(named(new QGroupBox(f), "fraMovie"), 120, 1320, 1695, 1695);
    lblMovW = label(fraMovie, 120, 285, QStringLiteral("lblMovW"));
    txtMW = place(named(new QLineEdit(fraMovie), "txtMW"), 840, 240, 735, 285);
    txtMW->setMaxLength(5);
    lblMovH = label(fraMovie, 120, 570, QStringLiteral("lblMovH"));
    txtMH = place(named(new QLineEdit(fraMovie), "txtMH"), 840, 540, 735, 285);
    chkWinSize = place(named(new QCheckBox(fraMovie), "chkWinSize"), 100, 840, 1500, 255);
    // The background colour label has always been Russian in every language.
    lblMovBGCol = label(fraMovie, 120, 1080, QStringLiteral("lblMovBGCol"));
    lblMovBGCol->setText(QStringLiteral("Цвет фона"));
    cmbBGCol = place(named(new QComboBox(fraMovie), "cmbBGCol"), 120, 1320, 1455, 315);
    cmbBGCol->setEditable(true);
    cmbBGCol->setInsertPolicy(QComboBox::NoInsert);
    cmbBGCol->addItems({ QStringLiteral("black"), QStringLiteral("blue"), QStringLiteral("red"),
        QStringLiteral("gray"), QStringLiteral("magenta"), QStringLiteral("brown"),
        QStringLiteral("purple"), QStringLiteral("yellow"), QStringLiteral("orange"),
        QStringLiteral("white"), QStringLiteral("green") });
    cmbBGCol->setCurrentIndex(-1);
    cmbBGCol->setEditText(QStringLiteral("#FFFFFF"));

    fraProp = place(named(new QGroupBox(f), "fraProp"), 1920, 1320, 2775, 1695);
    chkAutoPlay = place(named(new QCheckBox(fraProp), "chkAutoPlay"), 120, 240, 2535, 195);
    chkEmbed = place(named(new QCheckBox(fraProp), "chkEmbed"), 120, 480, 2535, 195);
    chkEmbed->setChecked(true);
    chkDevFont = place(named(new QCheckBox(fraProp), "chkDevFont"), 120, 720, 2535, 195);
    chkLoop = place(named(new QCheckBox(fraProp), "chkLoop"), 120, 960, 2415, 195);
    chkMenu = place(named(new QCheckBox(fraProp), "chkMenu"), 120, 1200, 2415, 195);

    fraAlign = place(named(new QGroupBox(f), "fraAlign"), 120, 3120, 1455, 615);
    cmbAlign = place(named(new QComboBox(fraAlign), "cmbAlign"), 120, 240, 1215, 315);
    fraQuality = place(named(new QGroupBox(f), "fraQuality"), 1680, 3120, 1335, 615);
    cmbQual = place(named(new QComboBox(fraQuality), "cmbQual"), 120, 240, 1095, 315);
    fraWinMod = place(named(new QGroupBox(f), "fraWinMod"), 3120, 3120, 1575, 615);
    cmbWinMod = place(named(new QComboBox(fraWinMod), "cmbWinMod"), 120, 240, 1335, 315);

    chkHTMLOnly = place(named(new QCheckBox(f), "chkHTMLOnly"), 120, 3840, 4575, 255);
    chkHTMLOnly->setChecked(true);
    cmdOK = place(named(new QPushButton(QStringLiteral("OK"), f), "cmdOK"), 2160, 4200, 1215, 375);
    cmdCancel = place(named(new QPushButton(f), "cmdCancel"), 3480, 4200, 1215, 375);
    cmdOK->setDefault(true);
    cmdCancel->setAutoDefault(false);
    cmdBrowse->setAutoDefault(false);

    connect(chkWinSize, &QCheckBox::clicked, this, &dlgExport::onWinSizeClicked);
    connect(chkEmbed, &QCheckBox::clicked, this, &dlgExport::onEmbedClicked);
    connect(cmdBrowse, &QPushButton::clicked, this, &dlgExport::onBrowseClicked);
    connect(cmdOK, &QPushButton::clicked, this, &dlgExport::onOKClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgExport::reject);
    m_form->show();
}

void dlgExport::Load()
{
    cmdCancel->setText(ResString(132));
    txtTitle->setText(QString::fromUtf8(platform::APP_TITLE) + u' ' + ResString(141));
    chkLoop->setText(ResString(126));
    txtFileName->setText(pageNameFromAddress(m_movieAddress ? m_movieAddress() : QString(), ResString(165)));

    fraAlign->setTitle(ResString(163));
    cmbAlign->addItems({ ResString(160), ResString(161), ResString(162) });
    cmbAlign->setCurrentIndex(1);

    // The first quality is shown as it stands; the others lose their access-key mark.
    fraQuality->setTitle(ResString(111));
    cmbQual->addItems({ ResString(112), ResString(113).mid(1), ResString(114).mid(1), ResString(115).mid(1) });
    cmbQual->setCurrentIndex(1);

    fraWinMod->setTitle(ResString(151));
    cmbWinMod->addItems({ ResString(152), ResString(153), ResString(154) });
    cmbWinMod->setCurrentIndex(0);

    chkHTMLOnly->setText(ResString(164));
    chkMenu->setText(ResString(117));
    fraMovie->setTitle(ResString(141));
    chkAutoPlay->setText(ResString(142));
    chkDevFont->setText(ResString(144));
    fraProp->setTitle(ResString(166));
    lblMovW->setText(ResString(167));
    lblMovH->setText(ResString(168));
    chkEmbed->setText(ResString(155));
    lblURL->setText(ResString(169));
    lblCaption->setText(ResString(170));
    chkWinSize->setText(ResString(171));

    for (QLabel* label : { lblURL, lblCaption, lblMovW, lblMovH, lblMovBGCol })
        label->adjustSize();
}

void dlgExport::keyPressEvent(QKeyEvent* event)
{
    // No button answers Esc: only Cancel and the close box close the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void dlgExport::onWinSizeClicked()
{
    if (!chkWinSize->isChecked()) {
        txtMW->clear();
        txtMH->clear();
        return;
    }
    // Taken once, at the click: later changes of the player window are not followed.
    const QSizeF twips = m_hostSize ? m_hostSize() : QSizeF();
    txtMW->setText(wholePixels(twips.width(), platform::twipsPerPixelX()));
    txtMH->setText(wholePixels(twips.height(), platform::twipsPerPixelY()));
}

void dlgExport::onEmbedClicked()
{
    // The movie is always embedded; the box only says so.
    chkEmbed->setChecked(true);
}

void dlgExport::onBrowseClicked()
{
    app::trapFailures("dlgExport.cmdBrowse_Click", [this] {
        QString filter = QStringLiteral("HTML file");
        filter += QChar(0);
        filter += QStringLiteral("*.htm;*.html");
        filter += QChar(0);
        filter += QStringLiteral("All files");
        filter += QChar(0);
        filter += QStringLiteral("*.*");
        if (!m_picker && m_pickerFactory)
            m_picker = m_pickerFactory();
        if (!m_picker)
            throw app::Failure(app::FAILURE_INVALID_CALL, QString::fromUtf8(app::FAILURE_SOURCE),
                QStringLiteral("No file picker is available."));
        const QString chosen = m_picker->GetOpenFileName(this, filter);
        // A cancelled picker keeps the name already in the box.
        if (chosen.isEmpty())
            return;
        txtFileName->setText(pageNameWithExtension(chosen));
    });
}

void dlgExport::onOKClicked()
{
    HtmlPageOptions o;
    o.movieAddress = utf8(m_movieAddress ? m_movieAddress() : QString());
    o.pageName = utf8(txtFileName->text());
    o.title = utf8(txtTitle->text());
    o.colour = utf8(cmbBGCol->currentText());
    o.alignment = cmbAlign->currentIndex();
    o.quality = cmbQual->currentIndex();
    o.windowMode = cmbWinMod->currentIndex();
    o.width = utf8(txtMW->text());
    o.height = utf8(txtMH->text());
    o.loop = chkLoop->isChecked();
    o.menu = chkMenu->isChecked();
    o.pageOnly = chkHTMLOnly->isChecked();
    o.appTitle = platform::APP_TITLE;
    o.appCompany = platform::APP_COMPANY;

    const ExportResult result = exportHtmlPage(o);
    MovName = QString::fromStdString(result.movName);
    if (!result.ok()) {
        // The dialog stays open with the user's choices, so the name or the box can be put right.
        platform::MsgBox(QString::fromStdString(describeExportFailure(result)),
            platform::MB_OK_ONLY | platform::MB_ICON_EXCLAMATION, {}, this);
        return;
    }
    accept();
}

} // namespace zv
