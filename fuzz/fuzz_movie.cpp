// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Feeds arbitrary bytes to the movie reader and plays a few frames, jumping around the timeline.
#include "player.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zv::engine::Player player;
    std::string error;
    if (!player.load(std::vector<uint8_t>(data, data + size), "fuzz.swf", &error))
        return 0;
    for (int i = 0; i < 3; ++i)
        player.runFrame();
    player.gotoFrame(player.frameCount());
    player.prevFrame();
    player.gotoFrame(1);
    player.runFrame();
    return 0;
}
