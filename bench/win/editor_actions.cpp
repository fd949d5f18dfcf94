// The action list editor under Wine on a list of 1,000 actions: from the
// call until the dialog stands idle on screen and is cancelled, and the
// same with one action added and OK pressed, so the list is handed back.
// A thread timer of the calling thread, which fires once the dialog's queue
// is idle, plays the user.
#include "editor/actions/action_kinds.h"
#include "editor/actions/edit_actions.h"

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

void CALLBACK PlayUser(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = FindWindowW(L"OrvexaEditorDialog", L"Actions");
    if (!dlg || !IsWindowVisible(dlg))
        return;
    KillTimer(nullptr, id);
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

} // namespace

BENCHMARK(BM_CopyRows)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenActionEditor)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenChangeAndOk)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
