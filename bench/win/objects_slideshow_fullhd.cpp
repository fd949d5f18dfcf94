// The full-window slide show at 1920 x 1080: a borderless top-level window
// of that size holding the slide show that the full-screen action creates
// (no bar, no border), two full-HD pictures, StepDelay 0 so that frames
// come as fast as the transition can compose, paint and blit them.
//
// One iteration is one transition to the next picture. The time measured
// runs from the start of the transition (the slide is decoded and placed)
// to its last painted frame; "fps" is frames painted per second of it.
// "prepare_ms" is the time before it: reading, decoding and placing the
// picture. The argument is the transition style.
//
// Run it on a screen of at least 1920 x 1080 (scripts/with-wine with
// ORVEXA_XVFB_SCREEN=1920x1080x24): a smaller screen clips the window and
// the platform paints less.
#include "base/fsys.h"
#include "base/stream.h"
#include "gfx/codecs.h"
#include "gfx/raster.h"
#include "objects/media.h"
#include "transitions/pictransit.h"
#include "win/controls/control.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace orv;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTransitionLimitMs = 60000;

int64_t Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

double Seconds(int64_t ticks) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(ticks) / static_cast<double>(f.QuadPart);
}

// Two full-HD pictures with detail everywhere (so no effect gets a cheap,
// flat frame): diagonal colour ramps in opposite directions.
void WritePictures(const std::string& folder) {
    for (int n = 0; n < 2; ++n) {
        gfx::Image img = gfx::MakeImage(kWidth, kHeight, 0xFF000000u);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const auto r = static_cast<uint32_t>((x + y) * 255 / (kWidth + kHeight));
                const auto g = static_cast<uint32_t>(y * 255 / kHeight);
                const auto b = static_cast<uint32_t>((x * 7 + y * 3) & 0xFF);
                img.At(x, y) =
                    0xFF000000u | (n ? (b << 16) | (g << 8) | r : (r << 16) | (g << 8) | b);
            }
        std::vector<uint8_t> png;
        gfx::EncodePng(img, png);
        FileStream f;
        if (f.Open(fsys::Join(folder, "slide" + std::to_string(n) + ".png"),
                   FileStream::Mode::Create))
            f.WriteExact(png.data(), png.size());
    }
}

class BenchWindow : public win::WinControl {
public:
    BenchWindow() { SetColor(0x00000000); }
};

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void BM_FullHdSlideShowTransition(benchmark::State& state) {
    const std::string folder = fsys::Join(fsys::TempFolder(), "orvexa-bench-slides");
    fsys::CreateDir(folder);
    WritePictures(folder);

    BenchWindow form;
    form.SetBounds(0, 0, kWidth, kHeight);
    if (!form.CreateTopLevel(WS_POPUP, 0, nullptr, L"Orvexa bench show")) {
        state.SkipWithError("no window");
        return;
    }
    objects::SlideShowSetup setup;
    setup.folder = folder;
    setup.style = static_cast<int32_t>(state.range(0));
    setup.stepDelay = 0;
    setup.interval = 1000000; // the benchmark moves on, not the timer
    objects::TAuSlideShow& show = objects::CreateFullSlideShow(form, setup, nullptr);
    ShowWindow(form.Handle(), SW_SHOW);
    UpdateWindow(form.Handle());
    Pump();

    transitions::TPicTransit& transit = show.Transit();
    std::atomic<int64_t> started{0}, lastFrame{0};
    std::atomic<int> frames{0};
    transit.OnStart = [&](transitions::TCustomPicTransit&, gfx::Image&, gfx::Image&) {
        started = Now();
    };
    transit.OnProgress = [&](transitions::TCustomPicTransit&) {
        ++frames;
        lastFrame = Now();
    };
    int64_t totalFrames = 0;
    double prepareSeconds = 0, animateSeconds = 0;
    for (auto _ : state) {
        frames = 0;
        const int64_t asked = Now();
        show.ShowNext();
        const int64_t limit =
            asked + static_cast<int64_t>(kTransitionLimitMs / 1000.0 / Seconds(1));
        while (transit.Busy() && Now() < limit) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            Pump();
        }
        if (transit.Busy()) {
            state.SkipWithError("transition did not end");
            break;
        }
        const double animate = Seconds(lastFrame - started);
        state.SetIterationTime(animate);
        animateSeconds += animate;
        prepareSeconds += Seconds(started - asked);
        totalFrames += frames;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["frames"] = benchmark::Counter(static_cast<double>(totalFrames) / n);
    state.counters["fps"] = benchmark::Counter(
        animateSeconds > 0 ? static_cast<double>(totalFrames) / animateSeconds : 0);
    state.counters["prepare_ms"] = benchmark::Counter(prepareSeconds * 1000 / n);
    RECT client;
    GetClientRect(form.Handle(), &client);
    state.SetLabel(std::to_string(client.right) + "x" + std::to_string(client.bottom) + " style " +
                   transit.StyleName());
    for (int i = 0; i < 2; ++i)
        DeleteFileA(fsys::Join(folder, "slide" + std::to_string(i) + ".png").c_str());
    RemoveDirectoryA(folder.c_str());
}
// Expand from right (a plain wipe), Appear and Contract to middle (the
// control's default) and Uneven shred from centre.
BENCHMARK(BM_FullHdSlideShowTransition)
    ->Arg(1)
    ->Arg(51)
    ->Arg(108)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
