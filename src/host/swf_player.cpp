// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "host/swf_player.h"

#include "host/audio_output.h"

#include "host/view_transform.h"
#include "platform/twips.h"
#include "player.h"
#include "render/qt_render.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace zv::host {
namespace {

// A movie larger than this is refused rather than read into memory.
constexpr qint64 MAX_MOVIE_BYTES = 512ll * 1024 * 1024;
// Frames are never run faster than this, whatever the movie's header claims.
constexpr double MIN_FRAME_MS = 1000.0 / 120.0;
// Past this much lag the clock is not caught up: frames are dropped, not run in a burst.
constexpr double MAX_CATCH_UP_MS = 250.0;
// Sound kept waiting for the device while a stream plays: enough to ride out a slow frame.
constexpr double SOUND_LEAD_MS = 80.0;
// The longest wait between two ticks of the clock.
constexpr double TICK_MS = 20.0;

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

engine::Quality qualityFromName(const QString& name, bool lowered)
{
    if (name.compare(u"Low", Qt::CaseInsensitive) == 0)
        return engine::Quality::Low;
    if (name.compare(u"Medium", Qt::CaseInsensitive) == 0)
        return engine::Quality::Medium;
    if (name.compare(u"AutoHigh", Qt::CaseInsensitive) == 0 || name.compare(u"AutoLow", Qt::CaseInsensitive) == 0)
        return lowered ? engine::Quality::Low : engine::Quality::High;
    if (name.compare(u"Best", Qt::CaseInsensitive) == 0)
        return engine::Quality::Best;
    return engine::Quality::High;
}

// Flash key codes for the keys that differ from Qt's.
int flashKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    const QString text = event.text();
    return text.isEmpty() ? 0 : text.at(0).toUpper().unicode();
}

} // namespace

// Carries the engine's messages back to the window. Commands are queued so that a message box
// they open never runs inside the engine's frame.
class SwfPlayer::Listener final : public engine::PlayerListener {
public:
    explicit Listener(SwfPlayer& host)
        : m_host(host)
    {
    }
    void onFsCommand(const std::string& command, const std::string& args) override
    {
        const QString c = QString::fromStdString(command);
        const QString a = QString::fromStdString(args);
        QMetaObject::invokeMethod(&m_host, [host = &m_host, c, a] { host->raiseFSCommand(c, a); }, Qt::QueuedConnection);
    }
    void onNotice(const std::string& text) override
    {
        const QString t = QString::fromStdString(text);
        QMetaObject::invokeMethod(&m_host, [host = &m_host, t] { host->setStatus(t); }, Qt::QueuedConnection);
    }
    bool onSlowScript() override
    {
        return QMessageBox::question(&m_host, QStringLiteral("Zarvello"),
                                     QStringLiteral("A script in this movie is causing the player to run slowly. "
                                                    "If it continues to run, your computer may become "
                                                    "unresponsive. Do you want to abort the script?"))
            == QMessageBox::Yes;
    }

private:
    SwfPlayer& m_host;
};

SwfPlayer::SwfPlayer(QWidget* parent)
    : QWidget(parent)
    , m_listener(std::make_unique<Listener>(*this))
{
    setObjectName(QStringLiteral("swfPlayer"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &SwfPlayer::onTick);
}

SwfPlayer::~SwfPlayer()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void SwfPlayer::setMovie(const QString& movie)
{
    log(QStringLiteral("Movie=") + movie);
    m_movie = movie;
    startLoading(movie);
    update();
}

void SwfPlayer::clearMovie()
{
    m_timer->stop();
    m_engine.reset();
    if (m_audio)
        m_audio->clear();
    m_loadError.clear();
    m_status.clear();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
}

void SwfPlayer::startLoading(const QString& movie)
{
    clearMovie();
    const QString text = movie.trimmed();
    if (text.isEmpty())
        return;
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        startDownload(url);
        return;
    }
    QString path = scheme == u"file" ? url.toLocalFile() : text;
    // Paths written the Windows way still open.
    if (!QFileInfo::exists(path) && path.contains(u'\\'))
        path.replace(u'\\', u'/');
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadError = tr("Cannot open the movie %1: %2").arg(path, file.errorString());
        return;
    }
    if (file.size() > MAX_MOVIE_BYTES) {
        m_loadError = tr("The movie %1 is too large to play.").arg(path);
        return;
    }
    loadBytes(file.readAll(), QFileInfo(path).absoluteFilePath());
}

void SwfPlayer::startDownload(const QUrl& url)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    m_received = 0;
    m_total = -1;
    m_reply = m_network->get(request);
    setStatus(tr("Loading %1").arg(url.toDisplayString()));
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        m_received = received;
        m_total = total;
        if (received > MAX_MOVIE_BYTES && m_reply)
            m_reply->abort();
        update();
    });
    connect(m_reply, &QNetworkReply::finished, this, [this, url] {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            m_loadError = tr("Cannot download the movie %1: %2").arg(url.toDisplayString(), reply->errorString());
            m_status.clear();
            update();
            return;
        }
        m_status.clear();
        loadBytes(reply->readAll(), url.toString());
    });
}

bool SwfPlayer::loadBytes(const QByteArray& bytes, const QString& url)
{
    m_timer->stop();
    engine::PlayerOptions options;
    options.loop = m_loop;
    options.startPlaying = m_playing;
    options.quality = qualityFromName(m_quality, false);
    options.deviceFont = m_deviceFont;
    auto player = std::make_unique<engine::Player>(m_listener.get(), options);
    std::string error;
    if (!player->load(std::vector<uint8_t>(bytes.begin(), bytes.end()), url.toStdString(), &error)) {
        m_loadError = tr("Cannot play the movie: %1").arg(QString::fromStdString(error));
        update();
        return false;
    }
    m_loadError.clear();
    m_engine = std::move(player);
    m_engine->setLoop(m_loop);
    // Without a display there is no one to hear: the sound is mixed and dropped.
    const QString platform = QGuiApplication::platformName();
    if (!m_audio && platform != u"offscreen" && platform != u"minimal")
        m_audio = new AudioOutput(this);
    if (m_audio) {
        m_audio->clear();
        m_engine->setAudioOutput(m_audio->isActive());
    }
    if (m_playing)
        m_engine->play();
    else
        m_engine->stop();
    const double rate = m_engine->info().frameRate;
    const double interval = rate > 0 ? std::max(1000.0 / rate, MIN_FRAME_MS) : 1000.0 / 12.0;
    // Ticks come often enough to feed the sound device evenly even in a slow movie; the
    // picture is drawn only when a frame ran.
    m_timer->start(std::max(1, int(std::min(interval / 2, TICK_MS))));
    m_clock.start();
    update();
    return true;
}

void SwfPlayer::onTick()
{
    if (!m_engine)
        return;
    double elapsed = double(m_clock.nsecsElapsed()) / 1e6;
    m_clock.restart();
    // A long pause (the machine slept, a modal box was open) doesn't replay every missed frame.
    elapsed = std::min(elapsed, MAX_CATCH_UP_MS);
    // While a timeline's stream sound plays, its frames keep pace with the sound device.
    if (m_audio && m_audio->isActive() && m_engine->streamSoundPlaying())
        elapsed = pacedElapsed(elapsed, m_audio->queuedMs(), SOUND_LEAD_MS, m_audio->capacityMs());
    advance(elapsed);
}

void SwfPlayer::advance(double ms)
{
    if (!m_engine)
        return;
    const double before = m_engine->timeMs();
    m_engine->advance(ms);
    if (m_audio && m_audio->isActive()) {
        m_soundBuffer.clear();
        m_engine->takeAudio(m_soundBuffer);
        m_audio->write(m_soundBuffer);
    }
    if (m_engine->timeMs() != before)
        update();
}

void SwfPlayer::setPlaying(bool playing)
{
    log(QStringLiteral("Playing=") + boolText(playing));
    m_playing = playing;
    if (m_engine) {
        if (playing) {
            m_engine->play();
        } else {
            m_engine->stop();
            stopSounds();
        }
    }
}

// The control's Stop and Rewind silence the movie too; its timeline sound comes back as it plays.
void SwfPlayer::stopSounds()
{
    if (m_engine)
        m_engine->stopSounds();
    if (m_audio)
        m_audio->clear();
}

void SwfPlayer::Play()
{
    log(QStringLiteral("Play"));
    m_playing = true;
    if (m_engine)
        m_engine->play();
}

void SwfPlayer::Stop()
{
    log(QStringLiteral("Stop"));
    m_playing = false;
    if (m_engine)
        m_engine->stop();
    stopSounds();
}

void SwfPlayer::Back()
{
    log(QStringLiteral("Back"));
    m_playing = false;
    if (m_engine)
        m_engine->prevFrame();
    update();
}

void SwfPlayer::Forward()
{
    log(QStringLiteral("Forward"));
    m_playing = false;
    if (m_engine)
        m_engine->nextFrame();
    update();
}

void SwfPlayer::Rewind()
{
    log(QStringLiteral("Rewind"));
    m_playing = false;
    if (m_engine)
        m_engine->rewind();
    stopSounds();
    update();
}

void SwfPlayer::setLoop(bool loop)
{
    log(QStringLiteral("Loop=") + boolText(loop));
    m_loop = loop;
    if (m_engine)
        m_engine->setLoop(loop);
}

void SwfPlayer::Zoom(int percent)
{
    log(QStringLiteral("Zoom=%1").arg(percent));
    m_zoomSteps = percent == 0 ? 0 : std::min(m_zoomSteps + 1, 30);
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
    m_autoLowered = false;
    applyQuality();
    update();
}

void SwfPlayer::applyQuality()
{
    if (m_engine)
        m_engine->setQuality(qualityFromName(m_quality, m_autoLowered));
}

void SwfPlayer::setWMode(const QString& mode)
{
    log(QStringLiteral("WMode=") + mode);
    m_wMode = mode;
    setAttribute(Qt::WA_OpaquePaintEvent, mode.compare(u"Transperent", Qt::CaseInsensitive) != 0);
    update();
}

void SwfPlayer::setDeviceFont(bool on)
{
    log(QStringLiteral("DeviceFont=") + boolText(on));
    m_deviceFont = on;
    if (m_engine)
        m_engine->setDeviceFont(on);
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

void SwfPlayer::setStatus(const QString& text)
{
    m_status = text;
    update();
}

QTransform SwfPlayer::viewTransform() const
{
    if (!m_engine)
        return {};
    const auto& info = m_engine->info();
    return stageToView(QSizeF(info.widthTwips / 20.0, info.heightTwips / 20.0), QSizeF(size()), m_scaleMode, m_zoomSteps);
}

bool SwfPlayer::mapToStage(const QPointF& point, QPointF* stage) const
{
    bool invertible = false;
    const QTransform inverse = viewTransform().inverted(&invertible);
    if (!invertible)
        return false;
    *stage = inverse.map(point);
    return true;
}

void SwfPlayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool transparent = m_wMode.compare(u"Transperent", Qt::CaseInsensitive) == 0;
    if (m_engine) {
        QElapsedTimer cost;
        cost.start();
        render::RenderOptions options;
        options.quality = qualityFromName(m_quality, m_autoLowered);
        options.transparent = transparent;
        // A colour of the host's own, when one is set, stands behind the movie.
        if (m_backgroundColor >= 0)
            options.backgroundRgb = uint32_t(((m_backgroundColor & 0xff) << 16) | (m_backgroundColor & 0xff00) | ((m_backgroundColor >> 16) & 0xff));
        else if (QColor bg(m_bgColor); !m_bgColor.isEmpty() && bg.isValid())
            options.backgroundRgb = bg.rgb() & 0xffffffu;
        if (!transparent) {
            const uint32_t rgb = options.backgroundRgb.value_or(m_engine->backgroundRgb());
            painter.fillRect(rect(), QColor::fromRgb(QRgb(0xff000000u | rgb)));
        }
        painter.save();
        painter.setClipRect(rect());
        render::render(*m_engine, painter, viewTransform(), options);
        painter.restore();
        m_lastFrameCost = double(cost.nsecsElapsed()) / 1e6;
        // Automatic quality: drop anti-aliasing while drawing can't keep up with the frame rate.
        if (m_quality.startsWith(u"Auto", Qt::CaseInsensitive)) {
            const double rate = m_engine->info().frameRate;
            const double budget = rate > 0 ? 1000.0 / rate : 83.0;
            if (!m_autoLowered && m_lastFrameCost > budget * 0.8)
                m_autoLowered = true;
            else if (m_autoLowered && m_lastFrameCost < budget * 0.3)
                m_autoLowered = false;
        }
    } else if (!transparent) {
        painter.fillRect(rect(), Qt::white);
    }
    QString message = !m_loadError.isEmpty() ? m_loadError : m_status;
    if (m_reply) {
        message = m_total > 0 ? tr("Loading... %1%").arg(m_received * 100 / m_total)
                              : tr("Loading... %1 KB").arg(m_received / 1024);
    }
    if (!message.isEmpty()) {
        const QRect box = rect().adjusted(8, 8, -8, -8);
        painter.setPen(palette().color(QPalette::WindowText));
        QRect bounds = painter.boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, message).adjusted(-6, -4, 6, 4);
        painter.fillRect(bounds, QColor(255, 255, 255, 220));
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, message);
        if (m_reply && m_total > 0) {
            const QRect bar(box.left(), bounds.bottom() + 6, box.width(), 6);
            painter.fillRect(bar, palette().color(QPalette::Mid));
            painter.fillRect(QRect(bar.left(), bar.top(), int(bar.width() * m_received / m_total), bar.height()),
                palette().color(QPalette::Highlight));
        }
    }
}

void SwfPlayer::mouseMoveEvent(QMouseEvent* event)
{
    QPointF stage;
    if (m_engine && mapToStage(event->position(), &stage)) {
        m_engine->mouseMove(stage.x(), stage.y());
        setCursor(m_engine->cursor() == engine::Cursor::Hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void SwfPlayer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_engine)
        return;
    QPointF stage;
    if (mapToStage(event->position(), &stage))
        m_engine->mouseMove(stage.x(), stage.y());
    m_engine->mouseDown();
    update();
}

void SwfPlayer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_engine)
        return;
    m_engine->mouseUp();
    update();
}

void SwfPlayer::keyPressEvent(QKeyEvent* event)
{
    if (!m_engine)
        return QWidget::keyPressEvent(event);
    const QString text = event->text();
    m_engine->keyDown(flashKeyCode(*event), text.isEmpty() ? 0u : text.at(0).unicode());
}

void SwfPlayer::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_engine)
        return QWidget::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        m_engine->keyUp(flashKeyCode(*event));
}

void SwfPlayer::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    if (m_menu && m_engine) {
        menu.addAction(tr("Zoom In"), this, [this] { Zoom(50); });
        QAction* zoomOut = menu.addAction(tr("Zoom Out"), this, [this] { Zoom(0); });
        zoomOut->setEnabled(m_zoomSteps > 0);
        menu.addAction(tr("Show All"), this, [this] {
            Zoom(0);
            setScaleMode(SCALE_SHOW_ALL);
        });
        menu.addSeparator();
        QMenu* quality = menu.addMenu(tr("Quality"));
        for (const char* name : {"Low", "Medium", "High"}) {
            QAction* a = quality->addAction(tr(name), this, [this, name] { setQuality2(QString::fromLatin1(name)); });
            a->setCheckable(true);
            a->setChecked(m_quality.compare(QLatin1String(name), Qt::CaseInsensitive) == 0);
        }
        menu.addSeparator();
        QAction* play = menu.addAction(tr("Play"), this, [this] { m_playing ? Stop() : Play(); });
        play->setCheckable(true);
        play->setChecked(m_playing && m_engine->isPlaying());
        QAction* loop = menu.addAction(tr("Loop"), this, [this] { setLoop(!m_loop); });
        loop->setCheckable(true);
        loop->setChecked(m_loop);
        menu.addSeparator();
        menu.addAction(tr("Rewind"), this, [this] { Rewind(); });
        menu.addAction(tr("Forward"), this, [this] { Forward(); });
        menu.addAction(tr("Back"), this, [this] { Back(); });
    } else {
        QAction* about = menu.addAction(tr("Movie not loaded"));
        about->setEnabled(false);
        if (m_engine)
            about->setText(tr("Zarvello movie engine"));
    }
    menu.exec(event->globalPos());
}

} // namespace zv::host
