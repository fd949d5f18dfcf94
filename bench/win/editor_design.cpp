// The design surface under Wine, on pages of 200 and of 1,000 objects: one
// drag step (a mouse move on the design window to its repainted picture),
// one completed move (press, move, release), one key nudge, the Undo and
// Redo of a move, the memory the undo history holds after 100 separate
// moves, selecting the page in the page tree until its design view is
// shown (again, and for the first time), and one keystroke in the inspector's Caption row until the
// design window shows the new caption.
#include "base/fsys.h"
#include "editor/mainform.h"
#include "editor_env.h"
#include "model/project.h"

#include "editor/inspector/grid_win32.h"

#include <benchmark/benchmark.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <cwchar>
#include <malloc.h>
#include <map>
#include <string>
#include <utility>

using namespace orv;
using namespace orv::editor;
using model::TAuObject;
using model::TAuObjectKind;

namespace {

// Where a blank page goes beside the page of objects.
enum class Small { None, After, Before };

// objects objects of the kinds that need no disk or media on one page of
// 1000 x 700; the first, a Button at (8, 8), is the one dragged. 200 go 20
// to a row, 40 x 30 each; 1,000 go 40 to a row, 20 x 22 each. A blank page
// follows it or comes first as small says.
std::string MakeProject(int objects, Small small = Small::None) {
    std::string folder =
        fsys::Join(fsys::TempFolder(), "orvexa-bench-design-" + std::to_string(objects) + "-" +
                                           std::to_string(static_cast<int>(small)) + "-" +
                                           std::to_string(GetCurrentProcessId()));
    fsys::CreateDir(folder);
    auto page = model::MakeBlankPage("Page");
    page->Width = 1000;
    page->Height = 700;
    const bool dense = objects > 200;
    const int perRow = dense ? 40 : 20, dx = dense ? 24 : 48, dy = dense ? 26 : 64;
    for (int i = 0; i < objects; ++i) {
        auto kind = static_cast<TAuObjectKind>(i % model::kKindCount);
        if (i == 0 || kind == TAuObjectKind::TabSheet || kind == TAuObjectKind::Browser ||
            kind == TAuObjectKind::MediaPlayer || kind == TAuObjectKind::FlashPlayer ||
            kind == TAuObjectKind::ShellListView || kind == TAuObjectKind::ShellTreeView ||
            kind == TAuObjectKind::Splitter)
            kind = i == 0 ? TAuObjectKind::Button : TAuObjectKind::Label;
        auto o = std::make_unique<TAuObject>(kind);
        o->Name = model::NewObjectName(page->Root.get(), kind);
        o->Left = 8 + (i % perRow) * dx;
        o->Top = 8 + (i / perRow) * dy;
        o->Width = dense ? 20 : 40;
        o->Height = dense ? 22 : 30;
        page->Root->AddChild(std::move(o));
    }
    model::TAuProject project;
    RecordingReporter r;
    auto e = std::make_unique<model::TFormData>();
    e->Name = "Page";
    if (!model::StorePageInCache(*e, *page, r))
        std::abort();
    project.Pages.push_back(std::move(e));
    if (small != Small::None) {
        auto blank = std::make_unique<model::TFormData>();
        blank->Name = "Small";
        if (!model::StorePageInCache(*blank, *model::MakeBlankPage("Small"), r))
            std::abort();
        project.Pages.insert(small == Small::Before ? project.Pages.begin() : project.Pages.end(),
                             std::move(blank));
    }
    if (!model::WriteProjectFile(project, fsys::Join(folder, "autorun.aru"), "", r))
        std::abort();
    return folder;
}

// One project per size, made once.
const std::string& ProjectOf(int objects, Small small = Small::None) {
    static std::map<std::pair<int, Small>, std::string> made;
    auto key = std::make_pair(objects, small);
    auto it = made.find(key);
    if (it == made.end())
        it = made.emplace(key, MakeProject(objects, small)).first;
    return it->second;
}

std::string Label(int objects) {
    return std::to_string(objects) + " objects";
}

EditorEnvironment Environment() {
    return bench::EditorEnvironmentForBench();
}

void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

struct Editor {
    EditorProject ep;
    std::unique_ptr<MainForm> form;
    HWND design = nullptr;
    explicit Editor(const std::string& folder) {
        RecordingReporter r;
        model::ProjectReadOptions options;
        options.readSummaries = true;
        if (!OpenProjectFolder(ep, folder, r, options))
            std::abort();
        form = std::make_unique<MainForm>(ep, Environment());
        Drain();
        design = FindWindowExW(FindWindowExW(form->Handle(), nullptr, L"OrvexaDesignArea", nullptr),
                               nullptr, L"OrvexaDesignWindow", nullptr);
        if (!design)
            std::abort();
    }
    LRESULT Mouse(UINT msg, int x, int y) {
        return SendMessageW(design, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    // A press, a move of one grid step and the release, the picture shown.
    void Move(int x, int dx) {
        Mouse(WM_LBUTTONDOWN, x, 19);
        Mouse(WM_MOUSEMOVE, x + dx, 19);
        Mouse(WM_LBUTTONUP, x + dx, 19);
        UpdateWindow(design);
    }
    // A menu command as a click on its item sends it.
    void Command(const wchar_t* caption) {
        HMENU bar = GetMenu(form->Handle());
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            HMENU sub = GetSubMenu(bar, i);
            for (int j = 0; sub && j < GetMenuItemCount(sub); ++j) {
                wchar_t text[128] = {};
                GetMenuStringW(sub, static_cast<UINT>(j), text, 128, MF_BYPOSITION);
                if (std::wstring(text).rfind(caption, 0) == 0) {
                    SendMessageW(form->Handle(), WM_COMMAND, GetMenuItemID(sub, j), 0);
                    Drain();
                    UpdateWindow(design);
                    return;
                }
            }
        }
        std::abort();
    }
};

// One grid step of a drag: the move, the bounds changed in the page host,
// the page painted again into the design window's picture and shown.
void BM_DragStep(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Editor ed(ProjectOf(objects));
    ed.Mouse(WM_LBUTTONDOWN, 18, 19);
    int x = 18;
    for (auto _ : state) {
        x += (x >= 200) ? -8 : 8;
        ed.Mouse(WM_MOUSEMOVE, x, 19);
        UpdateWindow(ed.design);
    }
    ed.Mouse(WM_LBUTTONUP, x, 19);
    state.SetLabel(Label(objects));
}
BENCHMARK(BM_DragStep)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);

// One completed move of the first object: press, one grid step, release,
// until the screen shows it where it landed (its undo step and the
// inspector's rows included).
void BM_CompletedMove(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Editor ed(ProjectOf(objects));
    bool right = true;
    for (auto _ : state) {
        ed.Move(right ? 18 : 26, right ? 8 : -8);
        right = !right;
    }
    state.SetLabel(Label(objects));
}
BENCHMARK(BM_CompletedMove)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Ctrl+Right at the key sink (the first object selected): one pixel to
// the right, shown.
void BM_KeyNudge(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Editor ed(ProjectOf(objects));
    ed.Move(18, 8);
    ed.Move(26, -8);
    HWND sink = GetFocus();
    if (!sink)
        std::abort();
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    for (auto _ : state) {
        SendMessageW(sink, WM_KEYDOWN, VK_RIGHT, 1);
        UpdateWindow(ed.design);
    }
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    state.SetLabel(Label(objects));
}
BENCHMARK(BM_KeyNudge)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Edit > Undo of a move, then Edit > Redo, each until it is shown.
void BM_UndoRedoMove(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Editor ed(ProjectOf(objects));
    for (int i = 0; i < 10; ++i)
        ed.Move(i % 2 ? 26 : 18, i % 2 ? -8 : 8);
    bool undo = true;
    int done = 0;
    for (auto _ : state) {
        ed.Command(undo ? L"&Undo" : L"&Redo");
        if (++done % 10 == 0)
            undo = !undo;
    }
    state.SetLabel(Label(objects));
}
BENCHMARK(BM_UndoRedoMove)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Bytes in use on the C runtime's heap, which holds every page record the
// history keeps.
size_t HeapBytes() {
    _HEAPINFO info{};
    size_t used = 0;
    while (_heapwalk(&info) == _HEAPOK)
        if (info._useflag == _USEDENTRY)
            used += info._size;
    return used;
}

// 100 separate drags of one grid step each, every one an undo step: the
// heap's growth over them, and the size of one page record.
void BM_UndoHistoryAfter100Moves(benchmark::State& state) {
    const std::string& folder = ProjectOf(200);
    for (auto _ : state) {
        Editor ed(folder);
        size_t before = HeapBytes();
        int x = 20;
        for (int i = 0; i < 100; ++i) {
            ed.Mouse(WM_LBUTTONDOWN, x, 20);
            x += (i % 2) ? -8 : 8;
            ed.Mouse(WM_MOUSEMOVE, x, 20);
            ed.Mouse(WM_LBUTTONUP, x, 20);
        }
        Drain();
        size_t after = HeapBytes();
        state.counters["history_kb"] =
            static_cast<double>(after > before ? after - before : 0) / 1024.0;
        model::TAuProject p;
        RecordingReporter r;
        std::vector<uint8_t> bytes;
        std::string file = fsys::Join(folder, "autorun.aru");
        if (model::ReadProjectFile(p, file, r) && model::LoadPageBytes(p, 0, file, bytes, r))
            state.counters["page_record_kb"] = static_cast<double>(bytes.size()) / 1024.0;
    }
}
BENCHMARK(BM_UndoHistoryAfter100Moves)->Unit(benchmark::kMillisecond)->Iterations(1);

HWND TreeOf(const Editor& ed) {
    return FindWindowExW(ed.form->Handle(), nullptr, WC_TREEVIEWW, nullptr);
}

// Selecting the page of 200 or 1,000 objects in the page tree again (coming
// from a blank page), the page unchanged since it was last shown: the page
// read and compared with the one kept built, the design window's frame made
// and its kept picture painted, the inspector filled.
void BM_SelectPage(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Editor ed(ProjectOf(objects, Small::After));
    HWND tree = TreeOf(ed);
    HTREEITEM big = TreeView_GetChild(tree, TreeView_GetRoot(tree));
    HTREEITEM small = TreeView_GetNextSibling(tree, big);
    if (!big || !small)
        std::abort();
    for (auto _ : state) {
        state.PauseTiming();
        TreeView_SelectItem(tree, small);
        UpdateWindow(ed.form->Handle());
        state.ResumeTiming();
        TreeView_SelectItem(tree, big);
        UpdateWindow(ed.form->Handle());
    }
    state.SetLabel(Label(objects));
}
BENCHMARK(BM_SelectPage)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(10);

// Selecting the page of 200 or 1,000 objects for the first time since the
// editor opened (on a blank page): the page read, its controls built in
// the page host, the design window's frame and picture made and painted,
// the inspector filled.
void BM_SelectPageFirstTime(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string& folder = ProjectOf(objects, Small::Before);
    for (auto _ : state) {
        state.PauseTiming();
        auto ed = std::make_unique<Editor>(folder);
        HWND tree = TreeOf(*ed);
        HTREEITEM big =
            TreeView_GetNextSibling(tree, TreeView_GetChild(tree, TreeView_GetRoot(tree)));
        if (!big)
            std::abort();
        state.ResumeTiming();
        TreeView_SelectItem(tree, big);
        UpdateWindow(ed->form->Handle());
        state.PauseTiming();
        ed.reset();
        Drain();
        state.ResumeTiming();
    }
    state.SetLabel(Label(objects));
}
BENCHMARK(BM_SelectPageFirstTime)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One keystroke in the page's Caption row (typing changes the page at
// every key) until the design window shows it: the page host's frame
// applied again, the design window's frame copied and its picture painted.
void BM_CaptionKeystrokeShown(benchmark::State& state) {
    Editor ed(ProjectOf(200, Small::After));
    HWND tree = TreeOf(ed);
    TreeView_SelectItem(tree, TreeView_GetChild(tree, TreeView_GetRoot(tree)));
    Drain();
    HWND grid = FindWindowExW(ed.form->Handle(), nullptr, inspector::kGridClass, nullptr);
    const char* label = "Caption";
    auto row = SendMessageW(grid, inspector::IGM_FINDROW, 0, reinterpret_cast<LPARAM>(label));
    RECT rc{};
    if (row < 0 || !SendMessageW(grid, inspector::IGM_GETROWRECT, static_cast<WPARAM>(row),
                                 reinterpret_cast<LPARAM>(&rc)))
        std::abort();
    LPARAM at = MAKELPARAM(rc.left + 6, (rc.top + rc.bottom) / 2);
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(grid, WM_LBUTTONUP, 0, at);
    Drain();
    HWND edit = GetFocus();
    if (!edit || GetParent(edit) != grid)
        std::abort();
    SendMessageW(edit, WM_KEYDOWN, VK_END, 0);
    // The path measured must be the one that shows the caption.
    SendMessageW(edit, WM_CHAR, 'x', 1);
    wchar_t caption[128] = {};
    GetWindowTextW(ed.design, caption, 128);
    const size_t n = wcslen(caption);
    if (n == 0 || caption[n - 1] != L'x')
        std::abort();
    SendMessageW(edit, WM_CHAR, '\b', 1);
    bool add = true;
    for (auto _ : state) {
        SendMessageW(edit, WM_CHAR, add ? 'x' : '\b', 1);
        UpdateWindow(ed.design);
        add = !add;
    }
    state.SetLabel("200 objects");
}
BENCHMARK(BM_CaptionKeystrokeShown)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
