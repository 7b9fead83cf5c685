// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "host/swf_player.h"
#include "host/view_transform.h"
#include "player.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zv::host {
namespace {

// A one-frame uncompressed movie whose frame script is `actions` (a DoAction body without its end byte).
QByteArray movieWithActions(const QByteArray& actions, int frames = 1)
{
    QByteArray body;
    // RECT 0..11000 x 0..8000 twips: 15-bit fields.
    body += QByteArray::fromHex("7800055f00000fa000");
    body += QByteArray::fromHex("000c"); // 12 fps
    body += char(frames & 0xff);
    body += char(frames >> 8);
    QByteArray doAction = actions + char(0);
    const quint16 header = quint16((12 << 6) | 0x3f);
    body += char(header & 0xff);
    body += char(header >> 8);
    const quint32 length = quint32(doAction.size());
    for (int i = 0; i < 4; ++i)
        body += char((length >> (8 * i)) & 0xff);
    body += doAction;
    for (int i = 0; i < frames; ++i)
        body += QByteArray::fromHex("4000"); // ShowFrame
    body += QByteArray::fromHex("0000"); // End
    QByteArray movie = "FWS";
    movie += char(6);
    const quint32 total = quint32(body.size() + 8);
    for (int i = 0; i < 4; ++i)
        movie += char((total >> (8 * i)) & 0xff);
    return movie + body;
}

// ActionGetURL with a URL and a target.
QByteArray getUrl(const QByteArray& url, const QByteArray& target)
{
    QByteArray payload = url + char(0) + target + char(0);
    QByteArray action;
    action += char(0x83);
    action += char(payload.size() & 0xff);
    action += char(payload.size() >> 8);
    return action + payload;
}

TEST(ViewTransform, FitsTheStageByScaleModeAndZoomsAroundTheCentre)
{
    const QSizeF stage(400, 300);
    const QSizeF view(800, 400);
    // Show all: the whole stage, letterboxed left and right.
    QTransform t = stageToView(stage, view, SCALE_SHOW_ALL, 0);
    EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(133.3333333333333, 0));
    EXPECT_DOUBLE_EQ(t.m11(), 4.0 / 3.0);
    // Exact fit: stretched to the view.
    t = stageToView(stage, view, SCALE_EXACT_FIT, 0);
    EXPECT_EQ(t.map(QPointF(400, 300)), QPointF(800, 400));
    // No border: fills the view, the stage's top and bottom cut off.
    t = stageToView(stage, view, SCALE_NO_BORDER, 0);
    EXPECT_DOUBLE_EQ(t.m11(), 2.0);
    EXPECT_EQ(t.map(QPointF(200, 150)), QPointF(400, 200));
    // Each zoom step doubles the view; the centre stays.
    t = stageToView(stage, view, SCALE_SHOW_ALL, 2);
    EXPECT_DOUBLE_EQ(t.m11(), 16.0 / 3.0);
    EXPECT_EQ(t.map(QPointF(200, 150)), QPointF(400, 200));
    // Degenerate sizes map nothing rather than dividing by zero.
    EXPECT_TRUE(stageToView(QSizeF(0, 0), view, 0, 0).isIdentity());
}

TEST(SwfPlayer, StartsAsThePlacedControl)
{
    SwfPlayer host;
    EXPECT_TRUE(host.movie().isEmpty());
    EXPECT_EQ(host.wMode(), QStringLiteral("Window"));
    EXPECT_FALSE(host.playing());
    EXPECT_FALSE(host.loop());
    EXPECT_EQ(host.quality2(), QStringLiteral("High"));
    EXPECT_TRUE(host.menu());
    EXPECT_EQ(host.scaleMode(), SCALE_NO_BORDER);
    EXPECT_FALSE(host.deviceFont());
    EXPECT_TRUE(host.bgColor().isEmpty());
    host.Move(120, 120, 4095, 2655);
    EXPECT_FLOAT_EQ(host.Width(), 4095);
    EXPECT_FLOAT_EQ(host.Height(), 2655);
}

TEST(SwfPlayer, LoadsAMovieFileAndPlaysOnlyWhenAsked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("five frames.swf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(movieWithActions(QByteArray(), 5));
    }
    SwfPlayer host;
    host.setMovie(path);
    ASSERT_NE(host.engine(), nullptr) << host.loadError().toStdString();
    EXPECT_EQ(host.engine()->frameCount(), 5);
    // A movie set through Movie alone does not start.
    EXPECT_FALSE(host.engine()->isPlaying());
    host.Play();
    EXPECT_TRUE(host.engine()->isPlaying());
    host.Forward();
    EXPECT_FALSE(host.engine()->isPlaying());
    host.Rewind();
    EXPECT_EQ(host.engine()->currentFrame(), 1);

    // Playing set before the movie: it plays once loaded.
    SwfPlayer playing;
    playing.setPlaying(true);
    playing.setMovie(QString(path).replace(u'/', u'\\'));
    ASSERT_NE(playing.engine(), nullptr) << playing.loadError().toStdString();
    EXPECT_TRUE(playing.engine()->isPlaying());
}

TEST(SwfPlayer, AMovieThatCannotBeReadGivesAClearReasonAndNoEngine)
{
    SwfPlayer host;
    host.setMovie(QStringLiteral("/nonexistent/movie.swf"));
    EXPECT_EQ(host.engine(), nullptr);
    EXPECT_TRUE(host.loadError().contains(QStringLiteral("/nonexistent/movie.swf")));
    EXPECT_FALSE(host.loadBytes(QByteArray("FWS\x06garbage"), QStringLiteral("bad.swf")));
    EXPECT_FALSE(host.loadError().isEmpty());
    EXPECT_FALSE(host.loadBytes(QByteArray(), QStringLiteral("empty.swf")));
}

TEST(SwfPlayer, AMoviesFSCommandRaisesTheEvent)
{
    SwfPlayer host;
    QStringList received;
    host.setFSCommandHandler([&](const QString& command, const QString& args) { received << command + u'|' + args; });
    host.setPlaying(true);
    ASSERT_TRUE(host.loadBytes(movieWithActions(getUrl("FSCommand:msgbox", "hi") + getUrl("fscommand:quit", "")),
        QStringLiteral("fs.swf")))
        << host.loadError().toStdString();
    host.advance(100);
    // Commands are delivered from the event loop, never from inside the engine's frame.
    QCoreApplication::processEvents();
    EXPECT_EQ(received, (QStringList{QStringLiteral("msgbox|hi"), QStringLiteral("quit|")}));
}

} // namespace
} // namespace zv::host
