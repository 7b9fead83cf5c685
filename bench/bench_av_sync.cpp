// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
//
// Plays a movie with stream sound in the real player widget for a while and reports how the
// movie's clock and the sound device's clock move against each other: the distance between
// them (it must not drift), the sound waiting in the queue, and how often the device ran dry.
//
//   zv_bench_av_sync [MOVIE.swf] [--seconds N]
//
// Without a movie it makes one: 25 fps, 550x400, a bar crossing the stage each second and a
// 44.1 kHz stream of a tone with a click on every whole second. It needs a display (Xvfb) and
// a sound device (a PulseAudio null sink will do); without a device it says so and stops.

#include "host/audio_output.h"
#include "host/swf_player.h"
#include "player.h"
#include "swf_builder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int FPS = 25;
constexpr int RATE = 44100;
constexpr int PER_FRAME = RATE / FPS;

QByteArray streamMovie(int seconds)
{
    zv::test::SwfBuilder swf(6, 550, 400, FPS);
    swf.background({255, 255, 255});
    swf.rectShape(1, 0, 0, 20, 400, {200, 40, 40});
    // SoundStreamHead: 44 kHz 16-bit mono PCM (little-endian) both as played and as stored.
    swf.tag(18, {0x0e, 0x3e, uint8_t(PER_FRAME & 0xff), uint8_t(PER_FRAME >> 8)});
    swf.place(1, 1, 0, 0);
    const int frames = seconds * FPS;
    std::vector<uint8_t> block(PER_FRAME * 2);
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < PER_FRAME; ++i) {
            const long n = long(f) * PER_FRAME + i;
            double v = 0.2 * std::sin(2 * M_PI * 440.0 * n / RATE);
            if (n % RATE < RATE / 100)
                v = 0.8 * std::sin(2 * M_PI * 2000.0 * n / RATE);
            const auto s = int16_t(std::lround(v * 32767));
            block[2 * i] = uint8_t(s & 0xff);
            block[2 * i + 1] = uint8_t((s >> 8) & 0xff);
        }
        swf.tag(19, block);
        swf.move(1, (f % FPS) * 530 / (FPS - 1), 0);
        swf.showFrame();
    }
    const auto bytes = swf.build('C');
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString moviePath;
    int seconds = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::max(5, std::atoi(argv[++i]));
        else
            moviePath = QString::fromLocal8Bit(argv[i]);
    }

    zv::host::SwfPlayer player;
    player.resize(550, 400);
    player.show();
    player.setPlaying(true);
    if (moviePath.isEmpty()) {
        if (!player.loadBytes(streamMovie(seconds + 10), QStringLiteral("stream.swf"))) {
            std::fprintf(stderr, "the generated movie did not load\n");
            return 1;
        }
    } else {
        player.setMovie(moviePath);
    }
    const zv::host::AudioOutput* audio = player.audioOutput();
    if (!audio || !audio->isActive()) {
        std::fprintf(stderr, "no sound device: nothing to measure\n");
        return 2;
    }

    std::printf("%8s %7s %10s %10s %10s %9s %9s %9s\n", "wall_s", "frame", "movie_ms", "device_ms", "played_ms",
                "offset", "queued", "underruns");
    QElapsedTimer wall;
    wall.start();
    std::vector<double> offsets;
    double minOffset = 1e9, maxOffset = -1e9, minQueued = 1e9, maxQueued = 0;
    int startUnderruns = -1;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const double w = wall.elapsed() / 1000.0;
        const double movie = player.engine() ? player.engine()->timeMs() : 0;
        const double device = audio->pulledMs();
        const double offset = movie - device;
        const double queued = audio->queuedMs();
        // The first two seconds settle the queue; the run is judged after them.
        if (w >= 2.0) {
            if (startUnderruns < 0)
                startUnderruns = audio->underruns();
            offsets.push_back(offset);
            minOffset = std::min(minOffset, offset);
            maxOffset = std::max(maxOffset, offset);
            minQueued = std::min(minQueued, queued);
            maxQueued = std::max(maxQueued, queued);
        }
        if (int(w * 4) % 20 == 0)
            std::printf("%8.2f %7d %10.1f %10.1f %10.1f %9.1f %9.1f %9d\n", w,
                        player.engine() ? player.engine()->currentFrame() : 0, movie, device,
                        audio->playedMs(), offset, queued, audio->underruns());
        if (w >= seconds + 2.0) {
            // Drift: the mean distance over the last ten seconds against the first ten; the
            // samples in between swing by a frame and a device period.
            const size_t window = std::min<size_t>(40, offsets.size() / 2);
            double first = 0, last = 0;
            for (size_t i = 0; i < window; ++i) {
                first += offsets[i] / double(window);
                last += offsets[offsets.size() - 1 - i] / double(window);
            }
            std::printf("\nover %d s: movie clock ahead of the device by %.1f .. %.1f ms, drift %.1f ms "
                        "(mean of the last 10 s against the first 10 s), sound queued %.1f .. %.1f ms, "
                        "underruns %d\n",
                        seconds, minOffset, maxOffset, last - first, minQueued, maxQueued,
                        audio->underruns() - startUnderruns);
            app.quit();
        }
    });
    sampler.start(250);
    return app.exec();
}
