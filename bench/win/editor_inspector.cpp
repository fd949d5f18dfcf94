// The property inspector under Wine: refilling it when the selection moves
// between two objects of different kinds (a Link, with the most rows, and a
// Button), as happens on every click in the page tree. Measured twice: the
// grid's refill alone, and the whole tree selection change it is part of
// (which also repaints the design view).
#include "base/fsys.h"
#include "editor/inspector/grid_win32.h"
#include "editor/mainform.h"
#include "model/project.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>

using namespace orv;
using namespace orv::editor;
using model::TAuObject;
using model::TAuObjectKind;

namespace {

void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::unique_ptr<model::TPageRecord> TwoObjects() {
    auto page = model::MakeBlankPage("Home");
    for (TAuObjectKind kind : {TAuObjectKind::Link, TAuObjectKind::Button}) {
        auto o = std::make_unique<TAuObject>(kind);
        o->Name = model::NewObjectName(page->Root.get(), kind);
        o->Left = 40;
        o->Top = kind == TAuObjectKind::Link ? 20 : 80;
        o->Width = 120;
        o->Height = 30;
        page->Root->AddChild(std::move(o));
    }
    return page;
}

// The grid alone, in a window of the inspector's size, refilled with the
// rows of one object and then of the other.
void BM_GridRefill(benchmark::State& state) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrvexaBenchHost";
    RegisterClassW(&wc);
    HWND host = CreateWindowExW(0, L"OrvexaBenchHost", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                400, 700, nullptr, nullptr, wc.hInstance, nullptr);
    auto page = TwoObjects();
    inspector::Grid grid(host, {});
    MoveWindow(grid.Handle(), 0, 0, 200, 650, TRUE);
    TAuObject* objects[2] = {&page->Root->Child(0), &page->Root->Child(1)};
    int i = 0;
    for (auto _ : state) {
        inspector::Subject s{nullptr, -1, page.get(), objects[i ^= 1]};
        grid.Fill(s, inspector::RowsFor(s));
        UpdateWindow(grid.Handle());
    }
    DestroyWindow(host);
    Drain();
}
BENCHMARK(BM_GridRefill)->Unit(benchmark::kMicrosecond);

// The editor's tree selection moving between the two objects: the design
// view's repaint and the inspector's refill.
void BM_SelectionMoves(benchmark::State& state) {
    std::string folder = fsys::Join(fsys::TempFolder(), "orvexa-bench-inspector-" +
                                                            std::to_string(GetCurrentProcessId()));
    fsys::CreateDir(folder);
    {
        model::TAuProject project;
        RecordingReporter r;
        auto e = std::make_unique<model::TFormData>();
        e->Name = "Home";
        if (!model::StorePageInCache(*e, *TwoObjects(), r))
            std::abort();
        project.Pages.push_back(std::move(e));
        if (!model::WriteProjectFile(project, fsys::Join(folder, "autorun.aru"), "", r))
            std::abort();
    }
    EditorProject ep;
    RecordingReporter r;
    model::ProjectReadOptions options;
    options.readSummaries = true;
    if (!OpenProjectFolder(ep, folder, r, options))
        std::abort();
    std::string exe = fsys::ExecutablePath();
    std::string dir = exe.substr(0, exe.find_last_of('\\'));
    MainForm form(ep, {dir, fsys::Join(dir, "Orvexa.exe"), "1.0.0.0"});
    Drain();
    HWND tree = FindWindowExW(form.Handle(), nullptr, WC_TREEVIEWW, nullptr);
    HTREEITEM page = TreeView_GetChild(tree, TreeView_GetRoot(tree));
    HTREEITEM first = TreeView_GetChild(tree, page);
    HTREEITEM items[2] = {first, TreeView_GetNextSibling(tree, first)};
    if (!items[0] || !items[1])
        std::abort();
    int i = 0;
    for (auto _ : state) {
        TreeView_SelectItem(tree, items[i ^= 1]);
        UpdateWindow(form.Handle());
    }
    DestroyWindow(form.Handle());
    Drain();
}
BENCHMARK(BM_SelectionMoves)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
