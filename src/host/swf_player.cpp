// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "host/swf_player.h"

#include "platform/twips.h"

#include <QPainter>

namespace zv::host {
namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

SwfPlayer::SwfPlayer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("swfPlayer"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SwfPlayer::~SwfPlayer() = default;

void SwfPlayer::setMovie(const QString& movie)
{
    log(QStringLiteral("Movie=") + movie);
    m_movie = movie;
    update();
}

void SwfPlayer::setPlaying(bool playing)
{
    log(QStringLiteral("Playing=") + boolText(playing));
    m_playing = playing;
}

void SwfPlayer::Play()
{
    log(QStringLiteral("Play"));
    m_playing = true;
}

void SwfPlayer::Stop()
{
    log(QStringLiteral("Stop"));
    m_playing = false;
}

void SwfPlayer::Back()
{
    log(QStringLiteral("Back"));
    m_playing = false;
}

void SwfPlayer::Forward()
{
    log(QStringLiteral("Forward"));
    m_playing = false;
}

void SwfPlayer::Rewind()
{
    log(QStringLiteral("Rewind"));
    m_playing = false;
}

void SwfPlayer::setLoop(bool loop)
{
    log(QStringLiteral("Loop=") + boolText(loop));
    m_loop = loop;
}

void SwfPlayer::Zoom(int percent)
{
    log(QStringLiteral("Zoom=%1").arg(percent));
    m_zoomSteps = percent == 0 ? 0 : m_zoomSteps + 1;
    update();
}

void SwfPlayer::setScaleMode(int mode)
{
    log(QStringLiteral("ScaleMode=%1").arg(mode));
    m_scaleMode = mode;
    update();
}

void SwfPlayer::setQuality2(const QString& quality)
{
    log(QStringLiteral("Quality2=") + quality);
    m_quality = quality;
    update();
}

void SwfPlayer::setWMode(const QString& mode)
{
    log(QStringLiteral("WMode=") + mode);
    m_wMode = mode;
    update();
}

void SwfPlayer::setDeviceFont(bool on)
{
    log(QStringLiteral("DeviceFont=") + boolText(on));
    m_deviceFont = on;
}

void SwfPlayer::setMenu(bool full)
{
    log(QStringLiteral("Menu=") + boolText(full));
    m_menu = full;
}

void SwfPlayer::setBackgroundColor(int color)
{
    log(QStringLiteral("BackgroundColor=%1").arg(color));
    m_backgroundColor = color;
    update();
}

void SwfPlayer::setBGColor(const QString& color)
{
    log(QStringLiteral("BGColor=") + color);
    m_bgColor = color;
    update();
}

void SwfPlayer::setHostVisible(bool visible)
{
    log(QStringLiteral("Visible=") + boolText(visible));
    setVisible(visible);
}

float SwfPlayer::Width() const
{
    return static_cast<float>(platform::pixelsToTwipsX(width()));
}

float SwfPlayer::Height() const
{
    return static_cast<float>(platform::pixelsToTwipsY(height()));
}

void SwfPlayer::Move(float left, float top, float width, float height)
{
    log(QStringLiteral("Move=%1,%2,%3,%4").arg(left).arg(top).arg(width).arg(height));
    setGeometry(qRound(platform::twipsToPixelsX(left)), qRound(platform::twipsToPixelsY(top)),
        qMax(0, qRound(platform::twipsToPixelsX(width))), qMax(0, qRound(platform::twipsToPixelsY(height))));
}

void SwfPlayer::setFSCommandHandler(FSCommandHandler handler)
{
    m_fsCommand = std::move(handler);
}

void SwfPlayer::raiseFSCommand(const QString& command, const QString& args)
{
    if (m_fsCommand)
        m_fsCommand(command, args);
}

void SwfPlayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

} // namespace zv::host
