// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "host/movie_host.h"

#include <QStringList>
#include <QWidget>

namespace zv::host {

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void log(const QString& entry) { m_callLog << entry; }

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
