// Every editor window, opened as its user opens it (menus, inspector rows
// and their "..." buttons, dialog buttons), checked by the layout checker
// at 96, 120, 144 and 192 DPI.
//
// LayoutAtDpi.EveryEditorWindow/<dpi> runs this program again at that
// resolution on the LayoutChild tests and fails with their output when one
// fails. Each LayoutChild test opens one window (or a short chain of them,
// each checked), reports every fault with the window's name, checks that
// the window is at the child's resolution, and closes it.
//
// To check one window: set ORVEXA_LAYOUT_ONLY to the name of its child
// test (for example ORVEXA_LAYOUT_ONLY=PublishDialog, or a gtest pattern
// such as ORVEXA_LAYOUT_ONLY=Action*), and filter the parent to the
// resolutions wanted (--gtest_filter=LayoutAtDpi.EveryEditorWindow/144).
// With ORVEXA_TEST_SHOTS set to a folder, each window checked is saved
// there as <dpi>-<window>.png for a person to look at.
#include "base/messagelog.h"
#include "support/editor_app.h"
#include "support/layout_check.h"
#include "support/log_pixels.h"
#include "support/pump.h"
#include "support/tempdir.h"
#include "win/controls/surface.h"
#include "win/platform.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orv {
namespace {

using model::TAuObjectKind;

// ------------------------------------------------------------ the parent

class LayoutAtDpi : public ::testing::TestWithParam<int> {};

TEST_P(LayoutAtDpi, EveryEditorWindow) {
    if (test::ChildDpi())
        GTEST_SKIP() << "runs in the program started by the test runner";
    std::string filter = "LayoutChild.*";
    if (const char* only = std::getenv("ORVEXA_LAYOUT_ONLY"); only && *only)
        filter = std::string("LayoutChild.") + only;
    test::ChildRun run = test::RunSelfAtDpi(GetParam(), filter, 600000);
    ASSERT_TRUE(run.started);
    // The child ran its tests (a filter that matches none passes too).
    EXPECT_NE(run.output.find("[ RUN      ] LayoutChild."), std::string::npos) << run.output;
    EXPECT_EQ(run.exitCode, 0u) << run.output;
}

INSTANTIATE_TEST_SUITE_P(, LayoutAtDpi, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& dpi) {
                             return std::to_string(dpi.param);
                         });

// ------------------------------------------------------------- the child

// A window the test waits for: found by window class or caption (either
// may be empty) among the visible, enabled top-level windows; steps run
// on a timer inside the window's own message loop.
struct Awaited {
    std::wstring cls, caption;
    std::function<void(HWND)> steps;
    bool seen = false;
};
std::vector<std::unique_ptr<Awaited>> g_awaited;

// Closes a window as a user would: its Cancel or Close button, else the
// close box.
void CloseLikeAUser(HWND w) {
    for (const wchar_t* caption : {L"&Cancel", L"Cancel", L"&Close", L"Close"}) {
        if (!IsWindow(w) || !IsWindowVisible(w))
            return;
        HWND b = FindWindowExW(w, nullptr, L"Button", caption);
        if (b && IsWindowVisible(b) && IsWindowEnabled(b))
            SendMessageW(b, BM_CLICK, 0, 0);
    }
    if (IsWindow(w) && IsWindowVisible(w))
        PostMessageW(w, WM_CLOSE, 0, 0);
}

// The windows closed by force, named for the failure.
std::string g_forced;

BOOL CALLBACK CloseAllBut(HWND h, LPARAM keep) {
    if (IsWindowVisible(h) && h != reinterpret_cast<HWND>(keep)) {
        wchar_t k[128] = {}, t[256] = {};
        GetClassNameW(h, k, 128);
        InternalGetWindowText(h, t, 256);
        if (g_forced.size() < 2000)
            g_forced += " " + Narrow(k) + " \"" + Narrow(t) + "\"";
        PostMessageW(h, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

// The visible, enabled top-level window the entry waits for: one that
// is hidden or destroyed with the same caption may come first.
BOOL CALLBACK MatchAwaited(HWND h, LPARAM p) {
    auto* found = reinterpret_cast<std::pair<const Awaited*, HWND>*>(p);
    wchar_t k[128] = {}, t[256] = {};
    GetClassNameW(h, k, 128);
    GetWindowTextW(h, t, 256);
    const Awaited& a = *found->first;
    if (!IsWindowVisible(h) || !IsWindowEnabled(h) || (!a.cls.empty() && a.cls != k) ||
        (!a.caption.empty() && a.caption != t))
        return TRUE;
    found->second = h;
    return FALSE;
}
HWND FindAwaited(const Awaited& a) {
    std::pair<const Awaited*, HWND> found{&a, nullptr};
    EnumWindows(MatchAwaited, reinterpret_cast<LPARAM>(&found));
    return found.second;
}

void CALLBACK LookForAwaited(HWND, UINT, UINT_PTR, DWORD) {
    // Steps may open a window of their own and wait for another: the list
    // grows while it is walked, and an entry runs once.
    for (size_t i = 0; i < g_awaited.size(); ++i) {
        Awaited* a = g_awaited[i].get();
        if (a->seen)
            continue;
        HWND w = FindAwaited(*a);
        if (!w)
            continue;
        a->seen = true;
        a->steps(w);
        CloseLikeAUser(w);
    }
}

// Waits for a window opened by what follows (from inside the steps of
// another one, for a window that one opens).
Awaited& Await(const std::wstring& cls, const std::wstring& caption,
               std::function<void(HWND)> steps) {
    g_awaited.push_back(std::make_unique<Awaited>());
    g_awaited.back()->cls = cls;
    g_awaited.back()->caption = caption;
    g_awaited.back()->steps = std::move(steps);
    return *g_awaited.back();
}

// The n-th (from 0) visible child of dlg of that class and caption (any
// caption when empty), at any depth.
struct ControlSearch {
    const wchar_t* cls;
    const std::wstring* text;
    int n;
    HWND found;
};
BOOL CALLBACK MatchControl(HWND h, LPARAM p) {
    auto* s = reinterpret_cast<ControlSearch*>(p);
    wchar_t k[64] = {}, t[256] = {};
    GetClassNameW(h, k, 64);
    GetWindowTextW(h, t, 256);
    if (!IsWindowVisible(h) || lstrcmpiW(k, s->cls) != 0 || (!s->text->empty() && *s->text != t))
        return TRUE;
    if (s->n-- > 0)
        return TRUE;
    s->found = h;
    return FALSE;
}
HWND Control(HWND dlg, const wchar_t* cls, const std::wstring& text, int n = 0) {
    ControlSearch s{cls, &text, n, nullptr};
    EnumChildWindows(dlg, MatchControl, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

void Press(HWND dlg, const std::wstring& caption, int n = 0) {
    HWND b = Control(dlg, L"Button", caption, n);
    ASSERT_NE(b, nullptr) << Narrow(caption);
    SendMessageW(b, BM_CLICK, 0, 0);
}

// Moves a drop-down list to the entry text with the arrow keys, as a user
// does (the list tells its owner of each change).
void Choose(HWND combo, const std::wstring& text) {
    ASSERT_NE(combo, nullptr);
    auto want = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(text.c_str()));
    ASSERT_GE(want, 0) << Narrow(text);
    for (int guard = 0; guard < 200; ++guard) {
        auto cur = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        if (cur == want)
            return;
        WPARAM key = cur < want ? VK_DOWN : VK_UP;
        SendMessageW(combo, WM_KEYDOWN, key, 1);
        SendMessageW(combo, WM_KEYUP, key, 1);
    }
    ADD_FAILURE() << "could not reach " << Narrow(text);
}

class LayoutChild : public test::EditorApp {
protected:
    void SetUp() override {
        dpi_ = test::ChildDpi();
        if (!dpi_)
            GTEST_SKIP() << "runs at a display resolution of its own (LayoutAtDpi)";
        test::BecomePerMonitorAware();
        g_awaited.clear();
        g_forced.clear();
        test::WritePlacedProject(project_.path(), "Layout Test",
                                 {{TAuObjectKind::Button, "Button1", 20, 20, 90, 25},
                                  {TAuObjectKind::ListBox, "ListBox1", 20, 60, 120, 80},
                                  {TAuObjectKind::TreeView, "TreeView1", 160, 60, 120, 80},
                                  {TAuObjectKind::ListView, "ListView1", 300, 60, 160, 80},
                                  {TAuObjectKind::Image, "Image1", 20, 160, 60, 60},
                                  {TAuObjectKind::RichText, "RichText1", 160, 160, 200, 80}});
        StartWatchdog();
        OpenEditor(project_.path(), "");
        ASSERT_NE(Window(), nullptr);
        main_ = Window();
        // The design of the first page is shown: the editor's usual state.
        Pump(200);
    }
    void TearDown() override {
        stop_ = true;
        if (watchdog_.joinable())
            watchdog_.join();
        g_awaited.clear();
        EditorApp::TearDown();
    }

    // A window nobody waits for (a question, a window that did not close)
    // would hold the test in its message loop: after 40 seconds every
    // window of the test's thread but the editor's is closed, again and
    // again, so that the test ends and fails.
    void StartWatchdog() {
        const DWORD ui = GetCurrentThreadId();
        watchdog_ = std::thread([this, ui] {
            for (int waited = 0; !stop_; waited += 100) {
                Sleep(100);
                if (waited < 40000 || waited % 1000 != 0)
                    continue;
                EnumThreadWindows(ui, CloseAllBut, reinterpret_cast<LPARAM>(main_.load()));
                stuck_ = true;
            }
        });
    }

    // Checks one window: every fault named with the window, the window at
    // the child's resolution, and a picture of it kept.
    void Inspect(HWND w, const std::string& name) {
        ASSERT_NE(w, nullptr) << name;
        // Let it finish showing: what it posts to itself, then its painting.
        test::Pump(150);
        RedrawWindow(w, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        for (const test::LayoutFault& f : test::CheckLayout(w))
            ADD_FAILURE() << "[" << name << " @" << dpi_ << "] " << f.message;
        EXPECT_EQ(win::WindowDpi(w), dpi_) << name << " is not at the display's resolution";
        // What the window drew, frame included; the screen where the
        // window cannot be read (under Wine the screen may lag behind).
        gfx::Image shot = win::CaptureWindow(w, false);
        if (shot.Empty()) {
            RECT r{};
            GetWindowRect(w, &r);
            shot = win::CaptureScreen(r);
        }
        test::KeepShot(shot, std::to_string(dpi_) + "-" + name);
        ++inspected_;
    }

    // Opens a window with open() and checks it (unless check is false: a
    // window that only leads to the one checked), then runs steps, when
    // given; the window is waited for by class or caption, and closed
    // afterwards.
    void Open(const std::string& name, const std::wstring& cls, const std::wstring& caption,
              const std::function<void()>& open, const std::function<void(HWND)>& steps = nullptr,
              bool check = true) {
        Awaited& a = Await(cls, caption, [this, name, steps, check](HWND w) {
            if (check)
                Inspect(w, name);
            if (steps)
                steps(w);
        });
        UINT_PTR timer = SetTimer(nullptr, 0, 50, LookForAwaited);
        open();
        for (int waited = 0; waited < 15000 && !a.seen; waited += 50)
            Pump(50);
        Pump(50);
        KillTimer(nullptr, timer);
        EXPECT_TRUE(a.seen) << name << " did not open";
        EXPECT_FALSE(stuck_) << name
                             << ": windows stayed open and were closed by force:" << g_forced;
    }

    // An inspector row's "..." button on the node's row, as the user
    // clicks it.
    std::function<void()> RowButton(const std::string& node, const std::string& row) {
        return [this, node, row] {
            ClickNode(node);
            ClickCell(row);
            HWND b = FindWindowExW(Grid(), nullptr, L"BUTTON", L"...");
            ASSERT_NE(b, nullptr) << row;
            ASSERT_TRUE(IsWindowVisible(b)) << row;
            PostMessageW(b, BM_CLICK, 0, 0);
            Pump(80);
        };
    }
    std::function<void()> MenuItem(std::initializer_list<const char*> path) {
        std::vector<const char*> p(path);
        return [this, p] {
            switch (p.size()) {
            case 2:
                ASSERT_TRUE(Menu({p[0], p[1]}));
                break;
            default:
                FAIL() << "menu path";
            }
        };
    }

    // The action list editor of Button1's OnClick with one new action of
    // kind, and the window its row button number n opens checked.
    void ActionParameters(const std::string& name, const std::wstring& kind,
                          const std::wstring& caption, int n = 0,
                          const std::wstring& button = L"Select...") {
        Open(
            "ActionEditor-" + name, L"", L"Actions (OnClick)", RowButton("Button1", "OnClick"),
            [&](HWND dlg) {
                Press(dlg, L"&Add...");
                Choose(Control(dlg, L"ComboBox", L"", 0), kind);
                Awaited& param = Await(L"", caption, [&](HWND w) { Inspect(w, name); });
                Press(dlg, button, n);
                EXPECT_TRUE(param.seen) << name << " did not open";
            },
            false);
    }

    test::TempDir project_;
    std::thread watchdog_;
    std::atomic<bool> stop_{false}, stuck_{false};
    std::atomic<HWND> main_{nullptr};
    int dpi_ = 0;
    int inspected_ = 0;
};

TEST_F(LayoutChild, MainWindow) {
    Inspect(Window(), "MainWindow");
}

// Each step of the wizard as Next reaches it, and the summary shown by
// Finish.
TEST_F(LayoutChild, ProjectWizard) {
    test::TempDir fresh;
    Open("ProjectWizard-1", L"OrvexaProjectWizard", L"", MenuItem({"File", "Project Wizard..."}),
         [&](HWND w) {
             auto typeNextTo = [&](const wchar_t* label, const std::string& text) {
                 HWND l = Control(w, L"Static", label);
                 ASSERT_NE(l, nullptr) << Narrow(label);
                 SetWindowTextW(GetWindow(l, GW_HWNDNEXT), Widen(text).c_str());
             };
             typeNextTo(L"Project Folder:", fresh.path());
             typeNextTo(L"Application Title:", "Wizard Menu");
             for (int step = 2; step < 12; ++step) {
                 HWND next = Control(w, L"Button", L"&Next >");
                 if (!next || !IsWindowEnabled(next))
                     break;
                 SendMessageW(next, BM_CLICK, 0, 0);
                 Inspect(w, "ProjectWizard-" + std::to_string(step));
             }
             Awaited& summary = Await(L"OrvexaConfirmForm", L"",
                                      [&](HWND c) { Inspect(c, "ProjectWizard-Summary"); });
             Press(w, L"&Finish");
             EXPECT_TRUE(summary.seen) << "the wizard's summary did not open";
         });
    EXPECT_GE(inspected_, 3);
}

TEST_F(LayoutChild, PageTemplates) {
    Open("PageTemplates", L"OrvexaTemplateForm", L"", MenuItem({"Tools", "Page Templates..."}));
}

TEST_F(LayoutChild, LoadTemplate) {
    Open("LoadTemplate", L"OrvexaTemplateForm", L"", MenuItem({"Page", "Load Template..."}));
}

TEST_F(LayoutChild, PublishDialog) {
    Open("PublishDialog", L"OrvexaPublishDialog", L"", MenuItem({"File", "Save and Publish..."}));
}

// The disc target is the publish dialog's first choice: OK opens the
// burning window (under Wine without a recorder, it says so and offers an
// image file).
TEST_F(LayoutChild, BurnWindow) {
    Open(
        "PublishDialog-ForBurning", L"OrvexaPublishDialog", L"",
        MenuItem({"File", "Save and Publish..."}),
        [&](HWND dialog) {
            Awaited& burn = Await(L"", L"Burn CD/DVD", [&](HWND w) { Inspect(w, "BurnWindow"); });
            Press(dialog, L"OK");
            EXPECT_TRUE(burn.seen) << "the burning window did not open";
        },
        false);
}

// The publish dialog's CD information "Change..." asks for an icon file,
// then for the label in the input window. With the message log off, both
// show: the file dialog (the system's own) is closed unanswered, the input
// window checked.
TEST_F(LayoutChild, InputWindow) {
    Open(
        "PublishDialog-ForInput", L"OrvexaPublishDialog", L"",
        MenuItem({"File", "Save and Publish..."}),
        [&](HWND dialog) {
            _putenv("ORVEXA_MESSAGE_LOG=");
            MessageLog::Reload();
            Await(L"#32770", L"", [](HWND) {});
            Awaited& input =
                Await(L"OrvexaInputBox", L"", [&](HWND w) { Inspect(w, "InputWindow"); });
            // The second of the two "Change..." buttons, in "CD Information".
            Press(dialog, L"Change...", 1);
            _putenv(("ORVEXA_MESSAGE_LOG=" + (logs_ / "log.txt")).c_str());
            MessageLog::Reload();
            EXPECT_TRUE(input.seen) << "the input window did not open";
        },
        false);
}

TEST_F(LayoutChild, ExecutableFileInformation) {
    Key('S', test::kCtrl); // the launcher whose information is edited
    Open("ExecutableFileInformation", L"", L"Executable File Information",
         RowButton("Layout Test", "ExecutableFile"));
}

// The action list editor, and its rows as each kind of action lays them
// out (their captions differ from kind to kind).
TEST_F(LayoutChild, ActionEditor) {
    Open("ActionEditor", L"", L"Actions (OnClick)", RowButton("Button1", "OnClick"), [&](HWND dlg) {
        Press(dlg, L"&Add...");
        for (const wchar_t* kind :
             {L"ShowMessage", L"GoToPage", L"OpenRunFile", L"PlaySound", L"LaunchMedia",
              L"SetObjectBackColor", L"ObjectShowText", L"IfThenElse", L"CopyFile"}) {
            Choose(Control(dlg, L"ComboBox", L"", 0), kind);
            Inspect(dlg, "ActionEditor-" + Narrow(kind));
        }
    });
}

// The windows the action rows' buttons open.
TEST_F(LayoutChild, ActionCondition) {
    ActionParameters("Condition", L"IfThenElse", L"If");
}
TEST_F(LayoutChild, ActionNestedList) {
    ActionParameters("NestedActions", L"ShowMessage", L"Actions (Message YES)", 0,
                     L"YES Actions...");
}
TEST_F(LayoutChild, ActionSlideShow) {
    ActionParameters("SlideShow", L"LaunchSlideShow", L"Launch slide show");
}
TEST_F(LayoutChild, ActionCopyFile) {
    ActionParameters("CopyFile", L"CopyFile", L"Copy file or files in a folder");
}
TEST_F(LayoutChild, ActionSelectObject) {
    ActionParameters("SelectObject", L"DoSelectActions", L"Select Object");
}
TEST_F(LayoutChild, ActionSelectColor) {
    ActionParameters("SelectColor", L"SetObjectBackColor", L"Select Color");
}
TEST_F(LayoutChild, ActionTextEditor) {
    ActionParameters("TextEditor", L"ObjectShowText", L"Text Editor", 0, L"Edit Text...");
}

// The item editors, from the inspector rows of the objects and the page.
TEST_F(LayoutChild, ListItems) {
    Open("ListItems", L"", L"List Item Editor", RowButton("ListBox1", "Items"));
}
TEST_F(LayoutChild, TreeItems) {
    Open("TreeItems", L"", L"TreeView Item Editor", RowButton("TreeView1", "Items"));
}
TEST_F(LayoutChild, ListViewItems) {
    Open("ListViewItems", L"", L"ListView Item Editor", RowButton("ListView1", "Items"));
}
TEST_F(LayoutChild, ListViewColumns) {
    Open("ListViewColumns", L"", L"ListView Column Editor",
         RowButton("ListView1", "ReportColumns"));
}
TEST_F(LayoutChild, MenuItems) {
    Open("MenuItems", L"", L"Menu Editor", RowButton("Home [Main]", "MenuBarItems"));
}
TEST_F(LayoutChild, StatusPanels) {
    Open("StatusPanels", L"", L"Status Bar Panels Editor",
         RowButton("Home [Main]", "StatusBarPanels"));
}

TEST_F(LayoutChild, PictureEditor) {
    Open("PictureEditor", L"", L"Image Editor", RowButton("Image1", "Image"));
}
TEST_F(LayoutChild, RichTextEditor) {
    Open("RichTextEditor", L"", L"Rich Editor", RowButton("RichText1", "RichText"));
}
TEST_F(LayoutChild, CursorEditor) {
    Open("CursorEditor", L"", L"Select Cursor", RowButton("Button1", "Cursor"));
}
TEST_F(LayoutChild, GridSize) {
    Open("GridSize", L"", L"Grid Size", MenuItem({"Tools", "Grid Size..."}));
}
// What's New from the Help menu, and as it first shows at start, with its
// "Show this on startup" check box.
TEST_F(LayoutChild, WhatsNew) {
    ASSERT_TRUE(test::WriteFile(program_ / "Tips.rtf", "{\\rtf1 Tips for this version.\\par}"));
    // Started again now that there is something new to show.
    form_.reset();
    Open("WhatsNew-AtStart", L"", L"What's New?", [&] { OpenEditor(project_.path(), ""); });
    Open("WhatsNew", L"", L"What's New?", MenuItem({"Help", "What's New..."}));
}
TEST_F(LayoutChild, About) {
    Open("About", L"", L"About Orvexa", MenuItem({"Help", "About..."}));
}

} // namespace
} // namespace orv
