// The action list editor on 1,000 actions at the display resolution the
// process starts at (LogPixels under Wine; run it at 96 and at 192 DPI):
// the time from the call until the dialog has been shown and painted, and
// the layout pass alone on the open dialog (measuring what its description
// needs and placing every control) and its measuring half alone, so they
// can be set side by side.
//
// The process is made aware of each monitor's resolution, as the editor's
// manifest makes it, so the dialog is laid out in device pixels at that
// resolution. A thread timer of the calling thread, which fires only once
// no window of the thread waits to be painted, plays the user.
#include "editor/actions/action_kinds.h"
#include "editor/actions/edit_actions.h"
#include "win/layout.h"
#include "win/platform.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <string>

using namespace orv;
using namespace orv::editor::actions;

namespace {

constexpr const wchar_t* kCaption = L"Actions";

model::TAuActions MakeList(int n) {
    model::TAuActions list(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        model::TAuAction& a = list[static_cast<size_t>(i)];
        a.Kind = static_cast<uint8_t>(i % model::kActionKindCount);
        a.Param1 = "\\Files\\document" + std::to_string(i) + ".pdf";
        a.Param2 = "Panel1 - Label" + std::to_string(i % 10);
    }
    return list;
}

void BecomePerMonitorAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (set)
        set(reinterpret_cast<HANDLE>(-4)); // per monitor, version 2
}

struct Search {
    const wchar_t* want;
    HWND out;
};

BOOL CALLBACK MatchCaption(HWND h, LPARAM lp) {
    auto* c = reinterpret_cast<Search*>(lp);
    wchar_t t[64] = {};
    GetWindowTextW(h, t, 64);
    if (IsWindowVisible(h) && lstrcmpW(t, c->want) == 0) {
        c->out = h;
        return FALSE;
    }
    return TRUE;
}

HWND Cancel(HWND dlg) {
    Search s{L"&Cancel", nullptr};
    EnumChildWindows(dlg, MatchCaption, reinterpret_cast<LPARAM>(&s));
    return s.out;
}

// What the user does once the dialog stands painted on screen.
void (*g_onShown)(HWND dlg) = nullptr;
int g_dpi = 0;

void CALLBACK PlayUser(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = FindWindowW(L"OrvexaEditorDialog", kCaption);
    // Painting comes before timers, but a window shown since may still
    // wait for its first paint.
    if (!dlg || !IsWindowVisible(dlg) || HIWORD(GetQueueStatus(QS_PAINT)) != 0)
        return;
    KillTimer(nullptr, id);
    g_dpi = win::WindowDpi(dlg);
    if (g_onShown)
        g_onShown(dlg);
    PostMessageW(Cancel(dlg), BM_CLICK, 0, 0);
}

struct Owner {
    HWND hwnd;
    Owner() {
        hwnd = CreateWindowExW(0, L"STATIC", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                               200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~Owner() { DestroyWindow(hwnd); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
};

// Runs the dialog on the list until the user has had it shown and cancels.
void Open(HWND owner, const model::TAuActions& source, benchmark::State& state) {
    ActionEditContext ctx;
    model::TAuActions list = source;
    SetTimer(nullptr, 0, 0, PlayUser);
    if (EditActions(owner, ctx, list, "Actions"))
        state.SkipWithError("the cancelled dialog handed back a change");
}

// From the call until the dialog has been shown and painted (and, not
// timed apart, closed again).
void BM_OpenActionEditorAtDpi(benchmark::State& state) {
    Owner owner;
    const model::TAuActions source = MakeList(static_cast<int>(state.range(0)));
    g_onShown = nullptr;
    for (auto _ : state)
        Open(owner.hwnd, source, state);
    state.counters["dpi"] = g_dpi;
}

benchmark::State* g_state = nullptr;

// The layout pass on the open dialog, as after a change of its texts: what
// each control needs measured again, every control placed, and what the
// dialog sizes itself (the list's columns, the kind list's rows) redone.
void BM_LayoutPassOnOpenEditor(benchmark::State& state) {
    Owner owner;
    const model::TAuActions source = MakeList(static_cast<int>(state.range(0)));
    g_state = &state;
    g_onShown = [](HWND dlg) {
        for (auto _ : *g_state)
            win::layout::Relayout(dlg);
    };
    Open(owner.hwnd, source, state);
    g_onShown = nullptr;
    state.counters["dpi"] = g_dpi;
}

// The measuring half of the pass alone: the size the dialog's contents
// need, without placing anything.
void BM_MeasureOnOpenEditor(benchmark::State& state) {
    Owner owner;
    const model::TAuActions source = MakeList(static_cast<int>(state.range(0)));
    g_state = &state;
    g_onShown = [](HWND dlg) {
        for (auto _ : *g_state)
            benchmark::DoNotOptimize(win::layout::NeededClient(dlg));
    };
    Open(owner.hwnd, source, state);
    g_onShown = nullptr;
    state.counters["dpi"] = g_dpi;
}

} // namespace

BENCHMARK(BM_OpenActionEditorAtDpi)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutPassOnOpenEditor)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeasureOnOpenEditor)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    BecomePerMonitorAware();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
