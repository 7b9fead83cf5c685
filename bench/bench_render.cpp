// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
// Milliseconds per drawn frame (the Time column; each iteration runs and draws one frame) for corpus movies (when the corpus is there) and for a movie of
// several hundred shapes made here, plus the time from reading a movie to its first frame drawn.
// Set ZV_CORPUS_DIR to point at another corpus.
#include "player.h"
#include "render/qt_render.h"
#include "swf_builder.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace zv;

namespace {

const char* const CORPUS_MOVIES[] = {
    "avm1__movieclip_hittest_shapeflag",
    "visual__gradient_issue_9892",
    "from_gnash__misc-ming.all__BeginBitmapFill",
    "visual__filters__bevel",
    "from_gnash__misc-ming.all__EmbeddedFontTest",
};

struct Size {
    int w, h;
};
const Size SIZES[] = {{800, 600}, {1920, 1080}};

fs::path corpusDir()
{
    const char* env = std::getenv("ZV_CORPUS_DIR");
    return env ? fs::path(env) : fs::path(ZV_CORPUS_DIR);
}

std::vector<uint8_t> readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Several hundred overlapping squares, moving every frame.
std::vector<uint8_t> manyShapesMovie()
{
    test::SwfBuilder b(8, 550, 400, 30);
    for (int i = 0; i < 8; ++i)
        b.rectShape(uint16_t(i + 1), 0, 0, 20 + i * 3, 15 + i * 2,
                    {uint8_t(30 * i), uint8_t(255 - 30 * i), uint8_t(100 + 10 * i)});
    for (int d = 1; d <= 400; ++d)
        b.place(uint16_t(d), uint16_t(1 + d % 8), (d * 37) % 530, (d * 53) % 385);
    b.showFrame();
    for (int f = 0; f < 10; ++f) {
        for (int d = 1; d <= 400; ++d)
            b.move(uint16_t(d), (d * 37 + f * 3) % 530, (d * 53 + f * 2) % 385);
        b.showFrame();
    }
    return b.build('F');
}

void drawFrame(const engine::Player& player, QImage& image)
{
    QPainter painter(&image);
    const auto& info = player.info();
    double sx = image.width() / std::max(1.0, info.widthTwips / 20.0);
    double sy = image.height() / std::max(1.0, info.heightTwips / 20.0);
    render::RenderOptions options;
    options.quality = engine::Quality::High;
    render::render(player, painter, QTransform::fromScale(sx, sy), options);
}

void benchDraw(benchmark::State& state, std::vector<uint8_t> bytes, Size size)
{
    engine::Player player;
    std::string error;
    if (!player.load(bytes, "bench.swf", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    QImage image(size.w, size.h, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        player.runFrame();
        drawFrame(player, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void benchFirstFrame(benchmark::State& state, std::vector<uint8_t> bytes)
{
    for (auto _ : state) {
        engine::Player player;
        std::string error;
        player.load(bytes, "bench.swf", &error);
        QImage image(std::max(1, player.info().widthPixels()), std::max(1, player.info().heightPixels()),
                     QImage::Format_ARGB32_Premultiplied);
        drawFrame(player, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void registerAll()
{
    auto shapes = manyShapesMovie();
    benchmark::RegisterBenchmark("draw/many_shapes/550x400", benchDraw, shapes, Size{550, 400})->Unit(benchmark::kMillisecond);
    for (auto s : SIZES)
        benchmark::RegisterBenchmark(("draw/many_shapes/" + std::to_string(s.w) + "x" + std::to_string(s.h)).c_str(),
                                     benchDraw, shapes, s)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("first_frame/many_shapes", benchFirstFrame, shapes)->Unit(benchmark::kMillisecond);
    fs::path dir = corpusDir();
    for (const char* name : CORPUS_MOVIES) {
        fs::path swf = dir / name / "test.swf";
        if (!fs::exists(swf))
            continue;
        auto bytes = readFile(swf);
        for (auto s : SIZES)
            benchmark::RegisterBenchmark(
                ("draw/" + std::string(name) + "/" + std::to_string(s.w) + "x" + std::to_string(s.h)).c_str(),
                benchDraw, bytes, s)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("first_frame/" + std::string(name)).c_str(), benchFirstFrame, bytes)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
