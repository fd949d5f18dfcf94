// The effect-text renderer at the sizes of a 1920 x 1080 page, glyphs from
// the portable block font (the screen's 96 dpi: a point is 4/3 pixels):
//   - a 72-point title (96 pixels high) with shadow, outline and gradient;
//   - a page of twenty 24-point labels (32 pixels high), each with the
//     labels' usual shadow, drawn onto one full-HD canvas.
// The argument is the quality: 0 aqHigh (4x), 1 aqNormal (3x, the default).
#include "fxtext/blockfont.h"
#include "fxtext/font.h"
#include "fxtext_effects.h"
#include "gfx/raster.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace orv;
using namespace orv::fx;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kTitlePixels = 96; // 72 points
constexpr int kLabelPixels = 32; // 24 points
constexpr int kLabelCount = 20;
constexpr const char* kTitle = "Welcome to the Product CD";

std::string LabelText(int i) {
    return "Label " + std::to_string(i + 1) + ": Install the program";
}

void SetQualityLabel(benchmark::State& state, TFxQuality quality, const TFxSize& box) {
    state.SetLabel(std::to_string(box.width) + "x" + std::to_string(box.height) +
                   " f=" + std::to_string(QualityFactor(quality)));
}

void BM_Title72ShadowOutlineGradient(benchmark::State& state) {
    const auto quality = static_cast<TFxQuality>(state.range(0));
    TFxBlockFont font(kTitlePixels, 0x202020);
    TFxFontEx fx(&font);
    fx.SetQuality(quality);
    fx.Effect().Assign(ShadowOutlineGradient());
    const TFxSize box = fx.TextExtent(kTitle);
    gfx::Image canvas = gfx::MakeImage(kScreenWidth, kScreenHeight, 0xFFFFFFFFu);
    for (auto _ : state) {
        fx.TextOutput(canvas, 40, 40, kTitle);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
    SetQualityLabel(state, quality, box);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Title72ShadowOutlineGradient)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One iteration draws the whole page: twenty labels, one below the other.
void BM_PageOfTwentyLabels24(benchmark::State& state) {
    const auto quality = static_cast<TFxQuality>(state.range(0));
    TFxBlockFont font(kLabelPixels, 0x000000);
    TFxFontEx fx(&font);
    fx.SetQuality(quality);
    TFxEffect e;
    e.Shadow.Enabled = true;
    fx.Effect().Assign(e);
    std::string texts[kLabelCount];
    for (int i = 0; i < kLabelCount; ++i)
        texts[i] = LabelText(i);
    const TFxSize box = fx.TextExtent(texts[0]);
    gfx::Image canvas = gfx::MakeImage(kScreenWidth, kScreenHeight, 0xFFFFFFFFu);
    const int rowPitch = kScreenHeight / kLabelCount;
    for (auto _ : state) {
        for (int i = 0; i < kLabelCount; ++i)
            fx.TextOutput(canvas, 60, 4 + i * rowPitch, texts[i]);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
    SetQualityLabel(state, quality, box);
    state.SetItemsProcessed(state.iterations() * kLabelCount);
}
BENCHMARK(BM_PageOfTwentyLabels24)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
