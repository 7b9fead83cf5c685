// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Damaged movies are data: truncated, bit-flipped and fuzzer-found files must load or fail
// cleanly and play a few frames without crashing.
#include "display/movie_clip.h"
#include "display/script_hooks.h"
#include "swf/movie.h"
#include "player.h"
#include "swf_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;
using namespace zv;

namespace {

void playBriefly(const std::vector<uint8_t>& bytes, bool withScripts = true)
{
    engine::Player player;
    // The corpus sweep checks the reader and the timeline; scripts would only make it slow.
    if (!withScripts)
        player.setScriptHooks(std::make_unique<engine::ScriptHooks>());
    std::string error;
    if (!player.load(bytes, "damaged.swf", &error)) {
        EXPECT_FALSE(error.empty());
        return;
    }
    for (int i = 0; i < 4; ++i)
        player.runFrame();
    player.gotoFrame(1);
    player.gotoFrame(player.frameCount());
    player.prevFrame();
}

std::vector<std::vector<uint8_t>> ownMovies()
{
    test::SwfBuilder inner;
    inner.rectShape(1, 0, 0, 5, 5, {1, 2, 3}).place(1, 1).showFrame().move(1, 3, 3).showFrame();
    test::SwfBuilder b(8, 200, 150, 24);
    b.background({10, 20, 30})
        .rectShape(2, 10, 10, 50, 40, {200, 0, 0})
        .sprite(3, 2, inner)
        .place(1, 2, 0, 0, "box")
        .place(2, 3, 20, 20, "clip", 4)
        .doAction(test::actionTrace("hello"))
        .frameLabel("start")
        .showFrame()
        .move(1, 30, 30)
        .remove(2)
        .showFrame()
        .place(2, 3)
        .showFrame();
    return {b.build('F'), b.build('C'), b.build('Z')};
}

std::vector<uint8_t> readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Robustness, truncatedAtEveryLength)
{
    for (const auto& movie : ownMovies())
        for (size_t n = 0; n < movie.size(); ++n)
            playBriefly(std::vector<uint8_t>(movie.begin(), movie.begin() + long(n)));
}

TEST(Robustness, bitFlips)
{
    std::mt19937 rng(1234);
    for (const auto& movie : ownMovies()) {
        // Uncompressed copies flip bits inside the tags; compressed ones damage the stream.
        for (int round = 0; round < 400; ++round) {
            auto copy = movie;
            int flips = 1 + int(rng() % 4);
            for (int k = 0; k < flips; ++k) {
                size_t at = 8 + rng() % (copy.size() - 8);
                copy[at] ^= uint8_t(1u << (rng() % 8));
            }
            playBriefly(copy);
        }
    }
}

TEST(Robustness, fuzzerFindingsStayFixed)
{
    fs::path dir = ZV_FIXTURES_DIR;
    if (!fs::is_directory(dir))
        GTEST_SKIP() << "no fixtures";
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".swf")
            playBriefly(readFile(e.path()));
}

TEST(Robustness, corpusMoviesTruncatedAndFlipped)
{
    fs::path dir = std::getenv("ZV_CORPUS_DIR") ? fs::path(std::getenv("ZV_CORPUS_DIR")) : fs::path(ZV_CORPUS_DIR);
    if (!fs::is_directory(dir))
        GTEST_SKIP() << "no corpus at " << dir;
    std::mt19937 rng(99);
    for (const auto& entry : fs::directory_iterator(dir)) {
        fs::path swf = entry.path() / "test.swf";
        if (!fs::exists(swf))
            continue;
        auto file = readFile(swf);
        // Damage the uncompressed movie, so the flips land in tags rather than in zlib data.
        std::string error;
        auto decoded = swf::readMovie(file, &error);
        if (!decoded)
            continue;
        std::vector<uint8_t> movie = *decoded->data;
        movie[0] = 'F';
        if (movie.size() < 16)
            continue;
        playBriefly(std::vector<uint8_t>(movie.begin(), movie.begin() + long(rng() % movie.size())), false);
        for (int round = 0; round < 3; ++round) {
            auto copy = movie;
            copy[8 + rng() % (copy.size() - 8)] ^= uint8_t(1u << (rng() % 8));
            playBriefly(copy, false);
        }
    }
}
