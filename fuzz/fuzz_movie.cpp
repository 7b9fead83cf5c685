// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Feeds arbitrary bytes to the movie reader, plays a few frames with some input, and jumps
// around the timeline.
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
    // Sweep the pointer across the stage with a click, and type a key, so buttons get hit tested.
    const auto& info = player.info();
    for (int i = 0; i <= 4; ++i)
        player.mouseMove(info.widthPixels() * i / 4.0, info.heightPixels() * i / 4.0);
    player.mouseDown();
    player.mouseMove(info.widthPixels() / 2.0, info.heightPixels() / 2.0);
    player.mouseUp();
    player.keyDown(65, 'a');
    player.keyUp(65);
    player.gotoFrame(player.frameCount());
    player.prevFrame();
    player.gotoFrame(1);
    player.runFrame();
    return 0;
}
