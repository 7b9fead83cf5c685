// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include <QString>

#include <functional>

namespace zv::host {

/// The movie-playing component of the main window and the members the window uses.
/// Texts are texts, true/false values booleans, sizes and places twips.
class MovieHost {
public:
    /// Receives the movie's commands: command text and argument text.
    using FSCommandHandler = std::function<void(const QString& command, const QString& args)>;

    virtual ~MovieHost() = default;

    /// The movie's path or web address; setting it loads that movie.
    virtual void setMovie(const QString& movie) = 0;
    virtual QString movie() const = 0;
    /// Whether the movie plays once loaded (and plays now when set true on a loaded movie).
    virtual void setPlaying(bool playing) = 0;
    virtual bool playing() const = 0;
    /// Playback commands.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Back() = 0;
    virtual void Forward() = 0;
    virtual void Rewind() = 0;
    /// Restart at the end of the movie.
    virtual void setLoop(bool loop) = 0;
    virtual bool loop() const = 0;
    /// 50 doubles the view around its centre; 0 shows the whole movie again.
    virtual void Zoom(int percent) = 0;
    /// 0 show all, 1 exact fit, 10 no border (stretch to fill, cropping).
    virtual void setScaleMode(int mode) = 0;
    virtual int scaleMode() const = 0;
    /// "AutoHigh", "High", "Medium", "Low".
    virtual void setQuality2(const QString& quality) = 0;
    virtual QString quality2() const = 0;
    /// "Window", "Opaque", "Transperent" or empty.
    virtual void setWMode(const QString& mode) = 0;
    virtual QString wMode() const = 0;
    virtual void setDeviceFont(bool on) = 0;
    virtual bool deviceFont() const = 0;
    /// The movie's right-click menu: full (true) or minimal (false).
    virtual void setMenu(bool full) = 0;
    virtual bool menu() const = 0;
    /// −1: no background colour of the host's own.
    virtual void setBackgroundColor(int color) = 0;
    virtual int backgroundColor() const = 0;
    /// Empty: no background colour of the host's own.
    virtual void setBGColor(const QString& color) = 0;
    virtual QString bgColor() const = 0;
    /// Shows or hides the host.
    virtual void setHostVisible(bool visible) = 0;
    virtual bool hostVisible() const = 0;
    /// The host's size in twips.
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    /// Places and sizes the host, in twips of its window's client area.
    virtual void Move(float left, float top, float width, float height) = 0;
    /// Who receives the movie's commands.
    virtual void setFSCommandHandler(FSCommandHandler handler) = 0;
};

} // namespace zv::host
