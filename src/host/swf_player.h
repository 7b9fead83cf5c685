// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "host/movie_host.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace zv::engine {
class Player;
}

namespace zv::host {

class AudioOutput;

/// The movie host widget (`swfPlayer`): plays movies with the engine and raises FSCommand.
class SwfPlayer : public QWidget, public MovieHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SwfPlayer)

public:
    explicit SwfPlayer(QWidget* parent = nullptr);
    ~SwfPlayer() override;

    void setMovie(const QString& movie) override;
    QString movie() const override { return m_movie; }
    void setPlaying(bool playing) override;
    bool playing() const override { return m_playing; }
    void Play() override;
    void Stop() override;
    void Back() override;
    void Forward() override;
    void Rewind() override;
    void setLoop(bool loop) override;
    bool loop() const override { return m_loop; }
    void Zoom(int percent) override;
    void setScaleMode(int mode) override;
    int scaleMode() const override { return m_scaleMode; }
    void setQuality2(const QString& quality) override;
    QString quality2() const override { return m_quality; }
    void setWMode(const QString& mode) override;
    QString wMode() const override { return m_wMode; }
    void setDeviceFont(bool on) override;
    bool deviceFont() const override { return m_deviceFont; }
    void setMenu(bool full) override;
    bool menu() const override { return m_menu; }
    void setBackgroundColor(int color) override;
    int backgroundColor() const override { return m_backgroundColor; }
    void setBGColor(const QString& color) override;
    QString bgColor() const override { return m_bgColor; }
    void setHostVisible(bool visible) override;
    bool hostVisible() const override { return isVisibleTo(parentWidget()); }
    float Width() const override;
    float Height() const override;
    void Move(float left, float top, float width, float height) override;
    void setFSCommandHandler(FSCommandHandler handler) override;

    /// Raises the FSCommand event as a movie would.
    void raiseFSCommand(const QString& command, const QString& args);

    /// Every member call in order, as "Name" or "Name=value" (tests read it).
    const QStringList& callLog() const { return m_callLog; }
    void clearCallLog() { m_callLog.clear(); }
    /// How many times the view was enlarged by Zoom(50) since the last Zoom(0).
    int zoomSteps() const { return m_zoomSteps; }

    /// The engine playing the current movie (null when none is loaded).
    engine::Player* engine() const { return m_engine.get(); }
    /// The sound device (null until a movie opened it, or without a display).
    const AudioOutput* audioOutput() const { return m_audio; }
    /// Why the last movie could not be loaded (empty when it loaded).
    const QString& loadError() const { return m_loadError; }
    /// True while a web address is being downloaded.
    bool downloading() const { return m_reply != nullptr; }
    /// Loads a movie from bytes already read (tests, downloads).
    bool loadBytes(const QByteArray& bytes, const QString& url);
    /// Advances the movie by `ms` of its clock and repaints (the timer calls this).
    void advance(double ms);
    /// The transform from stage pixels to this widget's pixels.
    QTransform viewTransform() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Listener;
    void log(const QString& entry) { m_callLog << entry; }
    void startLoading(const QString& movie);
    void startDownload(const QUrl& url);
    void clearMovie();
    void onTick();
    void setStatus(const QString& text);
    void stopSounds();
    void applyQuality();
    bool mapToStage(const QPointF& point, QPointF* stage) const;

    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<engine::Player> m_engine;
    /// The sound device, opened with the first movie (none without a display).
    AudioOutput* m_audio = nullptr;
    std::vector<int16_t> m_soundBuffer;
    QTimer* m_timer = nullptr;
    QElapsedTimer m_clock;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    qint64 m_received = 0;
    qint64 m_total = -1;
    QString m_loadError;
    QString m_status;
    double m_lastFrameCost = 0;
    bool m_autoLowered = false;

    QString m_movie;
    bool m_playing = false;
    bool m_loop = false;
    int m_scaleMode = 10; // "NoBorder"
    QString m_quality = QStringLiteral("High");
    QString m_wMode = QStringLiteral("Window");
    bool m_deviceFont = false;
    bool m_menu = true;
    int m_backgroundColor = -1;
    QString m_bgColor;
    int m_zoomSteps = 0;
    FSCommandHandler m_fsCommand;
    QStringList m_callLog;
};

} // namespace zv::host
