// The drawn kinds drawn into their images at 400 x 300 and at 1920 x 1080:
// a gradient ellipse with an outline, a round rectangle, a balloon with its
// tail, a note with its shadow, arrow or rings, the fade button's face, and
// an opacity change of a full-size image. Text is left out (the renderer
// has benchmarks of its own).
#include "gfx/drawn.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orv::gfx;
using namespace orv::gfx::drawn;

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({400, 300})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
}

void BM_ShapeGradientEllipse(benchmark::State& state) {
    ShapeStyle s;
    s.figure = shape::kEllipse;
    s.brushStyle = 1;
    s.penWidth = 4;
    Image out;
    for (auto _ : state) {
        DrawShape(out, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), s, 1.0,
                  nullptr);
        benchmark::DoNotOptimize(out.pixels.data());
    }
}
BENCHMARK(BM_ShapeGradientEllipse)->Apply(Sizes);

void BM_ShapeRoundRect(benchmark::State& state) {
    ShapeStyle s;
    s.figure = shape::kRoundRect;
    s.round = 40;
    Image out;
    for (auto _ : state) {
        DrawShape(out, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), s, 1.0,
                  nullptr);
        benchmark::DoNotOptimize(out.pixels.data());
    }
}
BENCHMARK(BM_ShapeRoundRect)->Apply(Sizes);

void BM_ShapeDiamond(benchmark::State& state) {
    ShapeStyle s;
    s.figure = shape::kDiamond;
    s.penWidth = 6;
    Image out;
    for (auto _ : state) {
        DrawShape(out, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), s, 1.0,
                  nullptr);
        benchmark::DoNotOptimize(out.pixels.data());
    }
}
BENCHMARK(BM_ShapeDiamond)->Apply(Sizes);

void BM_Balloon(benchmark::State& state) {
    BalloonStyle s;
    Image out;
    for (auto _ : state) {
        DrawBalloon(out, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), s, 1.0,
                    nullptr);
        benchmark::DoNotOptimize(out.pixels.data());
    }
}
BENCHMARK(BM_Balloon)->Apply(Sizes);

void BM_NoteWithRingsAndShadow(benchmark::State& state) {
    NoteStyle s;
    Image out;
    for (auto _ : state) {
        DrawNote(out, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), s, 1.0,
                 nullptr);
        benchmark::DoNotOptimize(out.pixels.data());
    }
}
BENCHMARK(BM_NoteWithRingsAndShadow)->Apply(Sizes);

void BM_NoteWithArrowAndShadow(benchmark::State& state) {
    NoteStyle s;
    s.graphic = note::kArrowLeftTopCorner;
    s.round = 20;
    Image out;
    for (auto _ : state) {
        DrawNote(out, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), s, 1.0,
                 nullptr);
        benchmark::DoNotOptimize(out.pixels.data());
    }
}
BENCHMARK(BM_NoteWithArrowAndShadow)->Apply(Sizes);

void BM_FadeButtonFace(benchmark::State& state) {
    Image out;
    for (auto _ : state) {
        DrawFadeButtonFace(out, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                           FadeButtonStyle{}, 1.0);
        benchmark::DoNotOptimize(out.pixels.data());
    }
}
BENCHMARK(BM_FadeButtonFace)->Apply(Sizes);

// One fade step: the shown image's alpha rewritten at a new opacity.
void BM_OpacityStep(benchmark::State& state) {
    AlphaImage image;
    Image source;
    DrawNote(source, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
             NoteStyle{}, 1.0, nullptr);
    image.SetSource(std::move(source));
    int opacity = 0;
    for (auto _ : state) {
        opacity = (opacity + 10) % 110;
        image.SetOpacity(opacity);
        benchmark::DoNotOptimize(image.Shown().pixels.data());
    }
}
BENCHMARK(BM_OpacityStep)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
