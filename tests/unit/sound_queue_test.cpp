// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "host/audio_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv::host {
namespace {

TEST(SoundQueue, KeepsStereoPairsDropsTheOldestAndCountsRunningDry)
{
    SoundQueue queue(4); // four stereo frames
    const std::vector<int16_t> in{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    queue.push(in.data(), in.size());
    EXPECT_EQ(queue.queuedSamples(), 8u); // the two oldest frames were dropped

    std::vector<int16_t> out(6, -1);
    EXPECT_EQ(queue.pull(out.data(), out.size()), 6u);
    EXPECT_EQ(out, (std::vector<int16_t>{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(queue.underruns(), 0);

    // Two samples left, six asked: the rest is silence and the sound ran dry once.
    EXPECT_EQ(queue.pull(out.data(), out.size()), 2u);
    EXPECT_EQ(out, (std::vector<int16_t>{11, 12, 0, 0, 0, 0}));
    EXPECT_EQ(queue.underruns(), 1);
    // Staying dry is one underrun, not one a pull.
    queue.pull(out.data(), out.size());
    EXPECT_EQ(queue.underruns(), 1);
    EXPECT_EQ(queue.pulledSamples(), 18u);

    // Emptied on purpose (Stop, Rewind): the silence that follows is no underrun.
    queue.push(in.data(), 8);
    queue.pull(out.data(), 2);
    queue.clear();
    queue.pull(out.data(), out.size());
    EXPECT_EQ(queue.underruns(), 1);
}

// The player's clock against a sound device whose clock runs off the system's: the movie
// produces sound as its paced clock moves, the device takes it at its own rate. Whatever the
// device's rate, the queue must settle near its target and never run dry, and the movie clock
// must stay at a fixed distance from the device's (no drift).
TEST(SoundPacing, MovieClockFollowsTheDeviceWithoutDrift)
{
    const double target = 80;
    for (const double deviceRate : {0.95, 0.99, 1.0, 1.01, 1.05}) {
        for (const double tick : {8.0, 20.0, 41.0}) {
            double queued = 0, movie = 0, device = 0;
            double minQueued = 1e9, maxQueued = 0;
            double offsetAt10s = 0;
            for (double wall = 0; wall < 60000; wall += tick) {
                const double step = pacedElapsed(tick, queued, target, 250);
                movie += step;
                queued += step;
                // The device takes sound in its own period; it gets silence when the queue is short.
                const double taken = tick * deviceRate;
                queued -= std::min(queued, taken);
                device += taken;
                if (wall >= 10000) {
                    minQueued = std::min(minQueued, queued);
                    maxQueued = std::max(maxQueued, queued);
                    if (offsetAt10s == 0)
                        offsetAt10s = movie - device;
                }
            }
            SCOPED_TRACE(testing::Message() << "device rate " << deviceRate << ", tick " << tick << " ms");
            EXPECT_GT(minQueued, 0.0);
            EXPECT_LT(maxQueued, 150.0);
            EXPECT_NEAR(movie - device, offsetAt10s, 2 * tick); // no drift over 50 s
        }
    }
}

TEST(SoundPacing, NudgesAreBoundedAndNeverRunTheClockBackwards)
{
    EXPECT_DOUBLE_EQ(pacedElapsed(20, 60, 60, 250), 20);
    EXPECT_DOUBLE_EQ(pacedElapsed(20, 0, 60, 250), 25);    // starved: at most a quarter faster
    EXPECT_DOUBLE_EQ(pacedElapsed(20, 100, 60, 250), 16);
    EXPECT_DOUBLE_EQ(pacedElapsed(20, 1000, 60, 250), 0); // flooded: the frames wait for the device
    EXPECT_DOUBLE_EQ(pacedElapsed(0, 0, 60, 250), 0);
    EXPECT_DOUBLE_EQ(pacedElapsed(-5, 0, 60, 250), 0);
    EXPECT_DOUBLE_EQ(pacedElapsed(std::nan(""), 0, 60, 250), 0);
}

} // namespace
} // namespace zv::host
