// What one scrolling text costs the processor: a ScrollText of 300 x 200
// with twenty lines of 12-point text and faded edges, scrolling one pixel
// every 10 ms (ScrollDelay 10, no pause between passes), in a window whose
// message loop waits for messages as the player's does.
//
// The argument is 1 for the scrolling text and 0 for the same text
// switched off, which leaves the timer thread polling with nothing due:
// the share of the thread itself.
//
// One iteration is ten seconds of scrolling. "cpu_percent" is the process
// time (user and kernel, GetProcessTimes) used meanwhile as a percentage
// of one core; "paints_per_s" counts the text's paints and "ticks_per_s"
// the offset changes seen by them.
#include "model/object.h"
#include "objects/scrolltext.h"
#include "win/controls/control.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <memory>
#include <string>

namespace {

using namespace orv;

constexpr int kSeconds = 10;

class BenchWindow : public win::WinControl {
public:
    BenchWindow() { SetColor(0x00FFFFFF); }
};

int64_t ProcessTime100ns() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto value = [](const FILETIME& f) {
        return static_cast<int64_t>((static_cast<uint64_t>(f.dwHighDateTime) << 32) |
                                    f.dwLowDateTime);
    };
    return value(kernel) + value(user);
}

// Runs the message loop for ms milliseconds, sleeping while no message
// comes.
void RunLoop(DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

void BM_ScrollTextCpu(benchmark::State& state) {
    BenchWindow form;
    form.SetBounds(0, 0, 340, 240);
    if (!form.CreateTopLevel(WS_POPUP, 0, nullptr, L"Orvexa bench scroll")) {
        state.SkipWithError("no window");
        return;
    }
    model::TAuObject record(model::TAuObjectKind::ScrollText);
    auto& p = record.As<model::ScrollTextProps>();
    for (int i = 1; i <= 20; ++i)
        p.Text += "Line " + std::to_string(i) + " of the credits\r\n";
    p.Font = model::ArialFont(12);
    p.ScrollDelay = 10;
    p.ScrollStep = 1;
    p.RepeatDelay = 0;
    record.Width = 300;
    record.Height = 200;
    auto owned = std::make_unique<objects::TAuScrollText>(record);
    objects::TAuScrollText& text = *owned;
    form.AddChild(std::move(owned));
    text.SetBounds(20, 20, 300, 200);
    text.SetActive(state.range(0) != 0);
    int paints = 0, moves = 0, lastOffset = -1;
    text.OnPainted = [&] {
        ++paints;
        if (text.Offset() != lastOffset)
            ++moves;
        lastOffset = text.Offset();
    };
    ShowWindow(form.Handle(), SW_SHOW);
    UpdateWindow(form.Handle());
    RunLoop(200);

    double cpu = 0, wall = 0;
    int totalPaints = 0, totalMoves = 0;
    for (auto _ : state) {
        paints = moves = 0;
        const int64_t cpu0 = ProcessTime100ns();
        const ULONGLONG wall0 = GetTickCount64();
        RunLoop(kSeconds * 1000);
        cpu += static_cast<double>(ProcessTime100ns() - cpu0) / 1e7;
        wall += static_cast<double>(GetTickCount64() - wall0) / 1e3;
        totalPaints += paints;
        totalMoves += moves;
        state.SetIterationTime(static_cast<double>(GetTickCount64() - wall0) / 1e3);
    }
    state.counters["cpu_percent"] = benchmark::Counter(wall > 0 ? 100.0 * cpu / wall : 0);
    state.counters["paints_per_s"] = benchmark::Counter(wall > 0 ? totalPaints / wall : 0);
    state.counters["ticks_per_s"] = benchmark::Counter(wall > 0 ? totalMoves / wall : 0);
    form.DestroyChild(&text);
}
BENCHMARK(BM_ScrollTextCpu)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
