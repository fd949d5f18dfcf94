// The accessibility check as a user meets it: Tools > Accessibility lists
// every page's objects with what a screen reader says for them and the
// warnings, a chosen row goes to its object in the editor, the publish
// dialog shows the warning count, and the menu bar opens from the keyboard.
// Before the other test support, whose file helpers share names with the
// system's that it calls.
#include "support/log_pixels.h"

#include "base/fsys.h"
#include "gfx/codecs.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/tempdir.h"
#include "win/controls/surface.h"
#include "win/interact.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::editor {
namespace {

using model::TAuObjectKind;
using test::TempDir;
using test::WindowWatch;

model::TAuAction Click() {
    model::TAuAction a;
    a.Kind = 1;
    return a;
}

// Two pages: "Home" with one good button, and "Gallery" (not loaded when
// the editor opens, so read from its cache) with a picture button that has
// a click but no caption or Hint, a light grey label on the page's grey,
// and a captioned button.
void WriteCheckedProject(const std::string& folder) {
    model::TAuProject p;
    p.ApplicationTitle = "Check";
    RecordingReporter r;
    auto add = [&](const char* name, auto fill) {
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = name;
        auto page = model::MakeBlankPage(name);
        fill(*page->Root);
        ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
        p.Pages.push_back(std::move(entry));
    };
    auto make = [](model::TAuObject& root, TAuObjectKind kind, const char* name, int top) {
        auto& o = root.AddChild(std::make_unique<model::TAuObject>(kind));
        o.Name = name;
        o.Left = 20;
        o.Top = top;
        o.Width = 120;
        o.Height = 30;
        return &o;
    };
    add("Home", [&](model::TAuObject& root) {
        auto* start = make(root, TAuObjectKind::Button, "StartButton", 20);
        start->As<model::ButtonProps>().Caption = "Start";
        start->OnClick.push_back(Click());
    });
    add("Gallery", [&](model::TAuObject& root) {
        auto* picture = make(root, TAuObjectKind::ImageButton, "PictureButton", 20);
        picture->As<model::ImageButtonProps>().Caption.clear();
        picture->OnClick.push_back(Click());
        auto* fine = make(root, TAuObjectKind::Label, "FinePrint", 60);
        fine->As<model::LabelProps>().Caption = "Fine print";
        fine->As<model::LabelProps>().Font.Color = 0xC0C0C0;
        auto* next = make(root, TAuObjectKind::Button, "NextButton", 100);
        next->As<model::ButtonProps>().Caption = "Continue";
        next->OnClick.push_back(Click());
    });
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

// A list's rows, each its columns' texts joined with " | ".
std::vector<std::string> Rows(HWND list) {
    std::vector<std::string> out;
    const int columns = Header_GetItemCount(ListView_GetHeader(list));
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        std::string line;
        for (int c = 0; c < columns; ++c) {
            wchar_t text[256] = {};
            ListView_GetItemText(list, row, c, text, 256);
            line += (c ? " | " : "") + win::Narrow(text);
        }
        out.push_back(line);
    }
    return out;
}

HWND List(HWND window, int which) {
    HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
    return which == 0 ? list : FindWindowExW(window, list, WC_LISTVIEWW, nullptr);
}

std::string StaticStartingWith(HWND window, const std::string& start) {
    for (HWND c = FindWindowExW(window, nullptr, L"STATIC", nullptr); c;
         c = FindWindowExW(window, c, L"STATIC", nullptr)) {
        wchar_t text[256] = {};
        GetWindowTextW(c, text, 256);
        std::string s = win::Narrow(text);
        if (s.rfind(start, 0) == 0)
            return s;
    }
    return {};
}

class AccessibilityCheck : public test::EditorApp {
protected:
    void SetUp() override {
        WriteCheckedProject(folder_.path());
        OpenEditor(folder_.path(), "");
    }
    // The text of the page tree's selected node and of its page's node.
    std::string SelectedNode() const { return NodeText(TreeView_GetSelection(Tree())); }
    std::string SelectedPage() const {
        HTREEITEM item = TreeView_GetSelection(Tree());
        while (item && TreeView_GetParent(Tree(), item) &&
               TreeView_GetParent(Tree(), TreeView_GetParent(Tree(), item)))
            item = TreeView_GetParent(Tree(), item);
        return NodeText(item);
    }
    TempDir folder_;
};

TEST_F(AccessibilityCheck, ListsEachPagesObjectsWithNameRoleAndTheWarnings) {
    std::vector<std::string> objects, warnings;
    std::string count;
    WindowWatch watch(L"Accessibility", [&](HWND w) {
        objects = Rows(List(w, 0));
        warnings = Rows(List(w, 1));
        count = StaticStartingWith(w, "Accessibility:");
        WindowWatch::Click(WindowWatch::Control(w, L"Close"));
    });
    ASSERT_TRUE(Menu({"Tools", "Accessibility"}));
    PumpUntil(watch);
    ASSERT_TRUE(watch.Seen());
    const std::vector<std::string> expectObjects = {
        "Home |  | page",
        "StartButton | Start | push button",
        "Gallery |  | page",
        // No caption and no Hint: the object name, as words.
        "PictureButton | Picture Button | push button",
        "FinePrint | Fine print | text",
        "NextButton | Continue | push button",
    };
    EXPECT_EQ(objects, expectObjects);
    // #C0C0C0 on the page's #F0F0F0, by hand: L = 0.52712 and 0.87138,
    // (0.87138 + 0.05) / (0.52712 + 0.05) = 1.597.
    const std::vector<std::string> expectWarnings = {
        "Gallery | PictureButton: has actions but no text or Hint to be read out",
        "Gallery | PictureButton: a picture without a Hint",
        "Gallery | FinePrint: text contrast 1.6:1 is below 4.5:1",
    };
    EXPECT_EQ(warnings, expectWarnings);
    EXPECT_EQ(count, "Accessibility: 3 warnings");
}

// A row chosen by a double click or by Enter goes to its object on its
// page, loading that page when another one is loaded; Tab reaches the
// warnings, and Escape closes the window without going anywhere.
TEST_F(AccessibilityCheck, ChosenRowSelectsItsObjectOnItsPage) {
    const struct {
        int list; // 0 objects, 1 warnings
        int row;
        std::vector<WPARAM> keys; // pressed in the window; none: a double click on the row
        const char* node;
        const char* page;
    } cases[] = {
        {1, 2, {}, "FinePrint", "Gallery"},
        {0, 3, {VK_RETURN}, "PictureButton", "Gallery"},
        {0, 1, {}, "StartButton", "Home [Main]"},
        {0, 2, {VK_RETURN}, "Gallery", "Gallery"},
        {1, 1, {VK_TAB, VK_RETURN}, "PictureButton", "Gallery"},
        {0, 4, {VK_ESCAPE}, "Home [Main]", "Home [Main]"},
    };
    for (const auto& c : cases) {
        ClickNode("Home [Main]");
        ASSERT_EQ(SelectedNode(), "Home [Main]");
        WindowWatch watch(L"Accessibility", [&](HWND w) {
            HWND list = List(w, c.list);
            if (!c.keys.empty()) {
                ListView_SetItemState(list, c.row, LVIS_SELECTED | LVIS_FOCUSED,
                                      LVIS_SELECTED | LVIS_FOCUSED);
                // At the objects list, which has the focus as the window opens.
                for (WPARAM key : c.keys) {
                    PostMessageW(List(w, 0), WM_KEYDOWN, key, 1);
                    PostMessageW(List(w, 0), WM_KEYUP, key, 0xC0000001);
                }
                return;
            }
            RECT rc{};
            ListView_GetItemRect(list, c.row, &rc, LVIR_LABEL);
            LPARAM at = MAKELPARAM(rc.left + 4, (rc.top + rc.bottom) / 2);
            PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(list, WM_LBUTTONUP, 0, at);
            PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            PostMessageW(list, WM_LBUTTONUP, 0, at);
        });
        ASSERT_TRUE(Menu({"Tools", "Accessibility"}));
        PumpUntil(watch);
        Pump(100);
        EXPECT_FALSE(FindWindowW(L"OrvexaAccessibilityCheck", nullptr)) << c.node;
        EXPECT_EQ(SelectedNode(), c.node);
        EXPECT_EQ(SelectedPage(), c.page) << c.node;
    }
}

TEST_F(AccessibilityCheck, PublishDialogShowsTheCountAndOpensTheList) {
    std::string line, countInCheck;
    size_t rows = 0;
    WindowWatch watch(L"Publish Project", [&](HWND w) {
        line = StaticStartingWith(w, "Accessibility:");
        WindowWatch::Click(WindowWatch::Control(w, L"Check..."));
        HWND check = nullptr;
        for (int i = 0; i < 200 && !check; ++i, Sleep(25))
            if (HWND c = FindWindowW(L"OrvexaAccessibilityCheck", nullptr); c && IsWindowVisible(c))
                check = c;
        if (check) {
            Sleep(100);
            rows = Rows(List(check, 1)).size();
            countInCheck = StaticStartingWith(check, "Accessibility:");
            WindowWatch::Click(WindowWatch::Control(check, L"Close"));
            for (int i = 0; i < 200 && IsWindowVisible(check); ++i)
                Sleep(25);
        }
        WindowWatch::Click(WindowWatch::Control(w, L"Cancel"));
    });
    ASSERT_TRUE(Menu({"File", "Save and Publish..."}));
    PumpUntil(watch);
    ASSERT_TRUE(watch.Seen());
    EXPECT_EQ(line, "Accessibility: 3 warnings");
    EXPECT_EQ(countInCheck, "Accessibility: 3 warnings");
    EXPECT_EQ(rows, 3u);
}

// Alt and a menu's access key open that menu of the menu bar. The menu
// popup seen is recorded and the menu loop ended once it has opened (or
// after many messages without).
HMENU g_popup = nullptr;
bool g_inMenu = false;
int g_menuMessages = 0;
LRESULT CALLBACK SeePopup(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && m->message == WM_INITMENUPOPUP && !g_popup)
        g_popup = reinterpret_cast<HMENU>(m->wParam);
    return CallNextHookEx(nullptr, code, wp, lp);
}
LRESULT CALLBACK EndMenuLoop(int code, WPARAM wp, LPARAM lp) {
    if (code == MSGF_MENU) {
        g_inMenu = true;
        if (g_popup || ++g_menuMessages > 100)
            EndMenu();
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(AccessibilityCheck, AltAndAccessKeyOpenTheMenuBarsMenus) {
    HHOOK see = SetWindowsHookExW(WH_CALLWNDPROC, SeePopup, nullptr, GetCurrentThreadId());
    HHOOK end = SetWindowsHookExW(WH_MSGFILTER, EndMenuLoop, nullptr, GetCurrentThreadId());
    // A thread timer keeps messages coming while the menu loop waits.
    UINT_PTR tick = SetTimer(nullptr, 0, 20, nullptr);
    const struct {
        WPARAM key;
        int menu; // place on the menu bar
    } cases[] = {{'F', 0}, {'E', 1}, {'P', 2}, {'T', 3}, {'H', 4}};
    for (const auto& c : cases) {
        g_popup = nullptr;
        g_inMenu = false;
        g_menuMessages = 0;
        Key(c.key, test::kAlt);
        Pump(50);
        EXPECT_TRUE(g_inMenu) << static_cast<char>(c.key);
        EXPECT_EQ(g_popup, GetSubMenu(GetMenu(Window()), c.menu)) << static_cast<char>(c.key);
    }
    KillTimer(nullptr, tick);
    UnhookWindowsHookEx(see);
    UnhookWindowsHookEx(end);
}

// ------------------------------------------------- at 100 % and 150 %

class AccessibilityCheckAtScale : public ::testing::TestWithParam<int> {};

TEST_P(AccessibilityCheckAtScale, WindowIsWholeAtTheScale) {
    if (test::ChildDpi())
        GTEST_SKIP() << "runs in the program started by the test runner";
    test::ChildRun run = test::RunSelfAtDpi(GetParam(), "AccessibilityCheckScaled.*", 300000);
    ASSERT_TRUE(run.started);
    EXPECT_NE(run.output.find("[ RUN      ] AccessibilityCheckScaled."), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("[  SKIPPED ]"), std::string::npos) << run.output;
    EXPECT_EQ(run.exitCode, 0u) << run.output;
}

INSTANTIATE_TEST_SUITE_P(, AccessibilityCheckAtScale, ::testing::Values(96, 144),
                         [](const ::testing::TestParamInfo<int>& dpi) {
                             return std::to_string(dpi.param);
                         });

class AccessibilityCheckScaled : public AccessibilityCheck {
protected:
    void SetUp() override {
        dpi_ = test::ChildDpi();
        if (!dpi_)
            GTEST_SKIP() << "runs at a resolution of its own, from AccessibilityCheckAtScale";
        test::BecomePerMonitorAware();
        AccessibilityCheck::SetUp();
    }
    int dpi_ = 0;
};

// The text's width and height in the control's own font.
SIZE TextSize(HWND h, const std::wstring& text) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return size;
}

// With ORVEXA_TEST_SHOTS set to a folder, the window as the screen shows
// it is saved there, for a person to look at.
void Shot(HWND window, const std::string& name) {
    char folder[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("ORVEXA_TEST_SHOTS", folder, MAX_PATH))
        return;
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(200);
    RECT r{};
    GetWindowRect(window, &r);
    std::vector<uint8_t> png;
    if (gfx::EncodePng(win::CaptureScreen(r), png))
        test::WriteFile(fsys::Join(folder, name), std::string(png.begin(), png.end()));
}

// Every control inside the window and as large as its text, rows as tall
// as the list's font and the columns wide enough for their words.
TEST_F(AccessibilityCheckScaled, ControlsFitTheirTexts) {
    std::vector<std::string> faults;
    WindowWatch watch(L"Accessibility", [&](HWND w) {
        Shot(w, std::to_string(dpi_) + "-accessibility-check.png");
        RECT client{};
        GetClientRect(w, &client);
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            wchar_t text[256] = {};
            GetWindowTextW(c, text, 256);
            RECT r{};
            GetWindowRect(c, &r);
            MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
            const std::string name = "\"" + win::Narrow(text) + "\"";
            if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom)
                faults.push_back(name + " lies outside the window");
            SIZE need = TextSize(c, text);
            if (text[0] && (r.right - r.left < need.cx || r.bottom - r.top < need.cy))
                faults.push_back(name + " is smaller than its text");
        }
        for (int which : {0, 1}) {
            HWND list = List(w, which);
            RECT row{};
            ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS);
            if (row.bottom - row.top < TextSize(list, L"Ag").cy)
                faults.push_back("a row is lower than the list's text");
        }
        // "Picture Button" in the objects list's name column, the longest
        // warning in the warnings list's.
        HWND objects = List(w, 0), warnings = List(w, 1);
        if (ListView_GetColumnWidth(objects, 1) < TextSize(objects, L"Picture Button").cx)
            faults.push_back("the name column is narrower than \"Picture Button\"");
        const wchar_t* longest = L"PictureButton: has actions but no text or Hint to be read out";
        if (ListView_GetColumnWidth(warnings, 1) < TextSize(warnings, longest).cx)
            faults.push_back("the warning column is narrower than its longest warning");
        WindowWatch::Click(WindowWatch::Control(w, L"Close"));
    });
    ASSERT_TRUE(Menu({"Tools", "Accessibility"}));
    PumpUntil(watch);
    ASSERT_TRUE(watch.Seen());
    std::string all;
    for (const auto& f : faults)
        all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << "at " << dpi_ << " DPI:" << all;
}

} // namespace
} // namespace orv::editor
