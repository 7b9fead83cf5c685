// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Runs every movie of the shared corpus for a few frames, when the corpus is there.
#include "display/movie_clip.h"
#include "display/script_hooks.h"
#include "player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace zv;

namespace {

fs::path corpusDir()
{
    if (const char* env = std::getenv("ZV_CORPUS_DIR"))
        return env;
    return ZV_CORPUS_DIR;
}

std::vector<uint8_t> readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Corpus, everyMovieLoadsAndRunsAFewFrames)
{
    fs::path dir = corpusDir();
    if (!fs::is_directory(dir))
        GTEST_SKIP() << "no corpus at " << dir;
    int movies = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        fs::path swf = entry.path() / "test.swf";
        if (!fs::exists(swf))
            continue;
        ++movies;
        engine::Player player;
        // Scripts are the interpreter's tests' business (and the conformance run's).
        player.setScriptHooks(std::make_unique<engine::ScriptHooks>());
        std::string error;
        EXPECT_TRUE(player.load(readFile(swf), swf.string(), &error)) << swf << ": " << error;
        for (int i = 0; i < 5; ++i)
            player.runFrame();
        player.gotoFrame(1);
    }
    EXPECT_GT(movies, 0);
}
