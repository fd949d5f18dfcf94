// What the player shows on the screen is what its snapshots show. Each page
// is played on its own, as the first page of a project, with the screen
// seam on: the player writes its painted picture of the client area and a
// capture of the screen over its whole window. The client area's place in
// the window is worked out by the platform from the window's styles alone
// (AdjustWindowRectEx), so a band under the caption, a client area of the
// wrong size or a page painted elsewhere than on the screen all show.
#include "../startup/scenario.h"

#include "demo.h"
#include "gfx/codecs.h"
#include "model/page_template.h"
#include "model/project.h"

#include "support/pump.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace orv {
namespace {

using model::TAuObject;
using model::TAuObjectKind;

// The first snapshot pair the player wrote, or empty names.
void FindShots(const std::string& dir, std::string& painted, std::string& screen) {
    std::vector<std::string> names;
    fsys::ListDir(dir, false, names);
    std::sort(names.begin(), names.end());
    painted.clear();
    screen.clear();
    for (const auto& n : names) {
        if (n.size() > 11 && n.compare(n.size() - 11, 11, ".screen.png") == 0) {
            if (screen.empty())
                screen = n;
        } else if (painted.empty()) {
            painted = n;
        }
    }
}

struct Played {
    gfx::Image painted, screen;
    RECT frame{}; // the frame the platform gives the window's styles
    RECT caret{}; // a caret shown in the window (screen coordinates)
    // The frames of read-only edit boxes (screen coordinates): under Wine's
    // theme such a frame takes the focused look whatever its state, which
    // no themed part state given to the painter reproduces.
    std::vector<RECT> readOnlyFrames;
    RECT window{};   // the window on the screen
    bool ok = false; // the player showed its page and ended when closed
};

// Plays the project in folder with the screen seam on, waits for the first
// snapshot pair, reads the window's styles, then closes it. menuBar: the
// page has menu bar items.
Played Play(const std::string& folder, bool menuBar) {
    Played out;
    // The pointer rests in the screen's corner, away from every page, so
    // that no control shows its hover state.
    SetCursorPos(0, 0);
    test::TempDir shots, logs;
    PROCESS_INFORMATION pi{};
    const bool started = test::StartLauncher(folder,
                                             {{"ORVEXA_SNAPSHOT_DIR", shots.path()},
                                              {"ORVEXA_SNAPSHOT_SCREEN", "1"},
                                              {"ORVEXA_MESSAGE_LOG", logs / "log.txt"}},
                                             pi);
    if (!started) {
        ADD_FAILURE() << "cannot start the launcher in " << folder;
        return out;
    }
    std::string painted, screen;
    for (int i = 0; i < 400; ++i) {
        Sleep(50);
        FindShots(shots.path(), painted, screen);
        if (!screen.empty()) {
            out.screen = test::ReadPng(shots / screen);
            if (!out.screen.Empty())
                break;
        }
    }
    const HWND window = test::VisibleTopWindowOf(pi.dwProcessId);
    if (window) {
        const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
        const DWORD ex = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
        AdjustWindowRectEx(&out.frame, style, menuBar, ex);
        GetWindowRect(window, &out.window);
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui) && gui.hwndCaret &&
            !IsRectEmpty(&gui.rcCaret)) {
            out.caret = gui.rcCaret;
            MapWindowPoints(gui.hwndCaret, nullptr, reinterpret_cast<POINT*>(&out.caret), 2);
        }
        EnumChildWindows(
            window,
            [](HWND child, LPARAM lp) WINAPI -> BOOL {
                wchar_t cls[16] = {};
                GetClassNameW(child, cls, 16);
                if (lstrcmpiW(cls, L"Edit") == 0 &&
                    (GetWindowLongW(child, GWL_STYLE) & ES_READONLY) && IsWindowVisible(child)) {
                    RECT r;
                    GetWindowRect(child, &r);
                    reinterpret_cast<std::vector<RECT>*>(lp)->push_back(r);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&out.readOnlyFrames));
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    bool ended = WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    out.painted = painted.empty() ? gfx::Image{} : test::ReadPng(shots / painted);
    out.ok = ended && window && !out.painted.Empty() && !out.screen.Empty();
    EXPECT_TRUE(window) << "no window";
    EXPECT_TRUE(ended) << "the player did not end when its window was closed";
    return out;
}

// Holds the screen over the window's client area against the painted
// picture; a caret blinking in the window is left out.
void ExpectScreenShowsSnapshot(const std::string& label, const Played& p) {
    ASSERT_TRUE(p.ok) << label;
    // Both pictures, for a person to look at (ORVEXA_TEST_SHOTS).
    std::string name = "screen-" + label;
    for (char& c : name)
        if (c == '\\' || c == ' ')
            c = '-';
    test::KeepShot(p.painted, name + "-painted");
    test::KeepShot(p.screen, name + "-screen");
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_TRUE(p.window.left >= 0 && p.window.top >= 0 && p.window.right <= screenW &&
                p.window.bottom <= screenH)
        << label << ": the window must lie on the screen to be compared";
    const int ox = -p.frame.left, oy = -p.frame.top;
    const int cw = p.screen.width - (p.frame.right - p.frame.left);
    const int ch = p.screen.height - (p.frame.bottom - p.frame.top);
    EXPECT_EQ(p.painted.width, cw) << label << ": client width";
    EXPECT_EQ(p.painted.height, ch) << label << ": client height";
    const int w = std::min(cw, p.painted.width), h = std::min(ch, p.painted.height);
    int bad = 0, minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const POINT at{p.window.left + ox + x, p.window.top + oy + y};
            if (PtInRect(&p.caret, at))
                continue;
            bool frame = false;
            for (const RECT& r : p.readOnlyFrames) {
                RECT inner = r;
                InflateRect(&inner, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
                frame = frame || (PtInRect(&r, at) && !PtInRect(&inner, at));
            }
            if (frame)
                continue;
            if ((p.screen.At(ox + x, oy + y) & 0xFFFFFF) == (p.painted.At(x, y) & 0xFFFFFF))
                continue;
            ++bad;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    EXPECT_EQ(bad, 0) << label << ": " << bad << " pixels differ from the screen, within (" << minX
                      << ", " << minY << ") - (" << maxX << ", " << maxY << ") of the client area";
}

// Writes a project of the given pages (each cached) into folder.
void WriteProject(const std::string& folder, model::TAuProject& p) {
    RecordingReporter r;
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
    ASSERT_TRUE(r.entries.empty());
}

void AddPage(model::TAuProject& p, const std::string& name, const model::TPageRecord& page) {
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = name;
    ASSERT_TRUE(model::StorePageInCache(*entry, page, r));
    p.Pages.push_back(std::move(entry));
}

TEST(PlayerScreen, OneLabelPageShowsOnScreenAsPainted) {
    auto page = model::MakeBlankPage("One Label");
    page->Fade = false;
    auto add = [&](TAuObjectKind kind, const char* name, int left, int top, int width,
                   int height) -> TAuObject& {
        TAuObject& o = page->Root->AddChild(std::make_unique<TAuObject>(kind));
        o.Name = name;
        o.Left = left;
        o.Top = top;
        o.Width = width;
        o.Height = height;
        return o;
    };
    add(TAuObjectKind::Label, "Label1", 16, 8, 160, 24).As<model::LabelProps>().Caption = "Label1";
    // The bottom right corner of the page, where a band under the caption
    // would push it out of the window.
    add(TAuObjectKind::Shape, "Corner", 600, 400, 40, 20);
    test::TempDir folder;
    model::TAuProject p;
    AddPage(p, "Main", *page);
    WriteProject(folder.path(), p);
    ExpectScreenShowsSnapshot("one label", Play(folder.path(), false));
}

TEST(PlayerScreen, EveryDemoPageShowsOnScreenAsPainted) {
    model::TAuProject demo;
    RecordingReporter r;
    ASSERT_TRUE(demo::BuildDemoProject(demo, r));
    const size_t count = demo.Pages.size();
    ASSERT_GT(count, 1u);
    for (size_t i = 0; i < count; ++i) {
        test::TempDir folder;
        ASSERT_TRUE(demo::WriteDemoFolder(folder.path(), r));
        model::TAuProject p;
        ASSERT_TRUE(demo::BuildDemoProject(p, r));
        // The page plays as the first page; actions name pages, so the
        // order does not matter to them. The start-up list is left out so
        // that nothing opens over the page.
        const std::string name = p.Pages[i]->Name;
        model::TPageRecord page;
        ASSERT_TRUE(model::ReadProjectPage(p, static_cast<int>(i), "", page, r));
        std::rotate(p.Pages.begin(), p.Pages.begin() + static_cast<std::ptrdiff_t>(i),
                    p.Pages.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        p.OnStart.clear();
        WriteProject(folder.path(), p);
        ExpectScreenShowsSnapshot("demo page " + name,
                                  Play(folder.path(), !page.MenuBarItems.empty()));
    }
}

TEST(PlayerScreen, EveryStarterPageTemplateShowsOnScreenAsPainted) {

    const std::string pages = fsys::Join(test::ProgramFolder(), "Templates\\Pages");
    std::vector<std::string> groups;
    ASSERT_TRUE(fsys::ListDir(pages, true, groups));
    int played = 0;
    for (const auto& group : groups) {
        std::vector<std::string> names;
        fsys::ListDir(fsys::Join(pages, group), false, names);
        for (const auto& name : names) {
            RecordingReporter r;
            auto page = model::MakeBlankPage(name);
            ASSERT_TRUE(
                model::LoadPageTemplate(fsys::Join(fsys::Join(pages, group), name), *page, r))
                << group << "\\" << name;
            test::TempDir folder;
            model::TAuProject p;
            AddPage(p, "Main", *page);
            WriteProject(folder.path(), p);
            ExpectScreenShowsSnapshot("template " + group + "\\" + name,
                                      Play(folder.path(), !page->MenuBarItems.empty()));
            ++played;
        }
    }
    EXPECT_GE(played, 5) << "the starter set is beside the program";
}

} // namespace
} // namespace orv
