// The action list editor under Wine on a list of 1,000 actions: from the
// call until the dialog stands painted on screen and is cancelled, and the
// same with one action added and OK pressed, so the list is handed back.
// A thread timer of the calling thread, which fires once the dialog's queue
// is idle and no window of the thread waits to be painted, plays the user.
//
// The process is aware of each monitor's resolution, as the editor's
// manifest makes it, so the dialog is laid out in device pixels at the
// resolution the process starts at (LogPixels under Wine: run it at 96 and
// at 192 DPI; the counter dpi says which). The layout pass alone on the
// open dialog (measuring what its description needs and placing every
// control), and its measuring half alone, are set beside the opening.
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

model::TAuActions MakeList(int n) {
    model::TAuActions list(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        model::TAuAction& a = list[static_cast<size_t>(i)];
        a.Kind = static_cast<uint8_t>(i % model::kActionKindCount);
        a.Param1 = "\\Files\\document" + std::to_string(i) + ".pdf";
        a.Param2 = "Panel1 - Label" + std::to_string(i % 10);
        if (i % 7 == 0)
            a.ThenActions.resize(2);
    }
    return list;
}

struct Search {
    const wchar_t* want;
    HWND out;
};

BOOL CALLBACK MatchCaption(HWND h, LPARAM lp) {
    auto* c = reinterpret_cast<Search*>(lp);
    wchar_t t[64] = {};
    GetWindowTextW(h, t, 64);
    if (lstrcmpW(t, c->want) == 0) {
        c->out = h;
        return FALSE;
    }
    return TRUE;
}

HWND FindChildButton(HWND dlg, const wchar_t* caption) {
    Search s{caption, nullptr};
    EnumChildWindows(dlg, MatchCaption, reinterpret_cast<LPARAM>(&s));
    return s.out;
}

bool g_change = false;
// What the user does first once the dialog stands painted on screen.
void (*g_onShown)(HWND dlg) = nullptr;
int g_dpi = 0;

void CALLBACK PlayUser(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = FindWindowW(L"OrvexaEditorDialog", L"Actions");
    // Painting comes before timers, but a window shown since may still
    // wait for its first paint.
    if (!dlg || !IsWindowVisible(dlg) || HIWORD(GetQueueStatus(QS_PAINT)) != 0)
        return;
    KillTimer(nullptr, id);
    g_dpi = win::WindowDpi(dlg);
    if (g_onShown)
        g_onShown(dlg);
    if (g_change)
        SendMessageW(FindChildButton(dlg, L"&Add..."), BM_CLICK, 0, 0);
    PostMessageW(FindChildButton(dlg, g_change ? L"&OK" : L"&Cancel"), BM_CLICK, 0, 0);
}

struct Owner {
    HWND hwnd;
    Owner() {
        hwnd = CreateWindowExW(0, L"STATIC", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                               200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~Owner() { DestroyWindow(hwnd); }
};

void Run(benchmark::State& state, bool change) {
    Owner owner;
    ActionEditContext ctx;
    const model::TAuActions source = MakeList(static_cast<int>(state.range(0)));
    g_change = change;
    for (auto _ : state) {
        state.PauseTiming();
        model::TAuActions list = source;
        state.ResumeTiming();
        SetTimer(nullptr, 0, 0, PlayUser);
        bool changed = EditActions(owner.hwnd, ctx, list, "Actions");
        if (changed != change || list.size() != source.size() + (change ? 1 : 0))
            state.SkipWithError("the dialog did not hand back what it should");
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["dpi"] = g_dpi;
}

void BM_OpenActionEditor(benchmark::State& state) {
    Run(state, false);
}
void BM_OpenChangeAndOk(benchmark::State& state) {
    Run(state, true);
}

// The working copy alone: every record through the stream and back, and
// the list handed back.
void BM_CopyRows(benchmark::State& state) {
    const model::TAuActions source = MakeList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto rows = LoadRows(source, nullptr);
        model::TAuActions back = CommitRows(rows);
        benchmark::DoNotOptimize(back.data());
    }
}

benchmark::State* g_state = nullptr;

// Opens the dialog once and runs the user's first step, what is measured,
// on it before cancelling.
void OnOpenDialog(benchmark::State& state, void (*step)(HWND dlg)) {
    Owner owner;
    ActionEditContext ctx;
    model::TAuActions list = MakeList(static_cast<int>(state.range(0)));
    g_change = false;
    g_state = &state;
    g_onShown = step;
    SetTimer(nullptr, 0, 0, PlayUser);
    if (EditActions(owner.hwnd, ctx, list, "Actions"))
        state.SkipWithError("the cancelled dialog handed back a change");
    g_onShown = nullptr;
    state.counters["dpi"] = g_dpi;
}

// The layout pass on the open dialog, as after a change of its texts: what
// each control needs measured again, every control placed, and what the
// dialog sizes itself (the list's columns) redone.
void BM_LayoutPassOnOpenEditor(benchmark::State& state) {
    OnOpenDialog(state, [](HWND dlg) {
        for (auto _ : *g_state)
            win::layout::Relayout(dlg);
    });
}

// The measuring half of the pass alone: the size the dialog's contents
// need, without placing anything.
void BM_MeasureOnOpenEditor(benchmark::State& state) {
    OnOpenDialog(state, [](HWND dlg) {
        for (auto _ : *g_state)
            benchmark::DoNotOptimize(win::layout::NeededClient(dlg));
    });
}

void BecomePerMonitorAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (set)
        set(reinterpret_cast<HANDLE>(-4)); // per monitor, version 2
}

} // namespace

BENCHMARK(BM_CopyRows)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenActionEditor)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenChangeAndOk)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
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
