// Every transition effect on a 1920 x 1080 frame: the composition of one
// frame (the old frame copied into the frame, then the effect drawn over
// it, with the workspace a running transition keeps), against one memcpy
// of the 8 MB frame measured in the same run. At the end the slowest ten
// effects are listed as multiples of that memcpy. A frame needs two passes
// over the frame's memory (the copy of the old frame and at most one of new
// pixels), so 2 is the floor and 6 (three times the memory time of those
// passes) the goal.
#include "gfx/raster.h"
#include "transitions/effects.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using orv::gfx::Image;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

Image Pattern(uint32_t base) {
    Image img = orv::gfx::MakeImage(kWidth, kHeight);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.At(x, y) = base ^ static_cast<uint32_t>((x * 7) ^ (y * 13));
    return img;
}

const Image& OldFrame() {
    static const Image img = Pattern(0xFF102030);
    return img;
}

const Image& NewPicture() {
    static const Image img = Pattern(0xFFC08040);
    return img;
}

void BM_Memcpy(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(kWidth) * kHeight * sizeof(uint32_t);
    std::vector<uint32_t> from(OldFrame().pixels), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

// One effect over a whole transition with step 4 (the frames of progress
// 4, 8, ... 96), per frame.
void BM_Effect(benchmark::State& state) {
    const int style = static_cast<int>(state.range(0));
    const Image &old = OldFrame(), &pic = NewPicture();
    orv::transitions::EffectWorkspace workspace;
    Image frame = old;
    int progress = 0;
    for (auto _ : state) {
        progress = progress >= 96 ? 4 : progress + 4;
        orv::transitions::ComposeFrame(style, old, pic, 4, progress, frame, &workspace);
        benchmark::DoNotOptimize(frame.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(orv::transitions::EffectName(style)));
}
BENCHMARK(BM_Effect)->DenseRange(1, orv::transitions::kEffectCount)->Unit(benchmark::kMicrosecond);

// The console output, and at the end the slowest ten effects against the
// memcpy of the same run.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const double us = run.GetAdjustedRealTime(); // all in microseconds
            const std::string name = run.benchmark_name();
            if (name.rfind("BM_Memcpy", 0) == 0)
                memcpyUs_ = us;
            else
                effects_.push_back({name, run.report_label, us});
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Print() const {
        if (memcpyUs_ <= 0 || effects_.empty())
            return;
        std::vector<Entry> sorted = effects_;
        std::sort(sorted.begin(), sorted.end(),
                  [](const Entry& a, const Entry& b) { return a.us > b.us; });
        std::printf("\nmemcpy of one %d x %d frame: %.0f us\n", kWidth, kHeight, memcpyUs_);
        std::printf("slowest effects, per frame, as multiples of it (goal: at most 6):\n");
        for (size_t i = 0; i < sorted.size() && i < 10; ++i)
            std::printf("  %-22s %8.0f us  %5.2f x  %s\n", sorted[i].name.c_str(), sorted[i].us,
                        sorted[i].us / memcpyUs_, sorted[i].label.c_str());
        int over = 0;
        for (const Entry& e : sorted)
            over += e.us > 6 * memcpyUs_;
        std::printf("effects above 6 x: %d of %zu\n", over, sorted.size());
    }

private:
    struct Entry {
        std::string name, label;
        double us;
    };
    double memcpyUs_ = 0;
    std::vector<Entry> effects_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    summary.Print();
    benchmark::Shutdown();
    return 0;
}
