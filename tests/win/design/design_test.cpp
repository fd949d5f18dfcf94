// The design surface driven as its user drives it: palette buttons and
// mouse messages at page coordinates on the design window, keys at the key
// sink, menus through their real state, the template list dragged onto the
// page. What is checked is the saved page record, byte for byte where undo
// and redo must bring a page back, the template files written and the
// pixels of the design window.
#include "base/fsys.h"
#include "base/messagelog.h"
#include "base/stream.h"
#include "editor/mainform.h"
#include "model/object_template.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/pump.h"
#include "support/tempdir.h"
#include "support/window_watch.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/startup/scenario.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>

namespace orv::editor {
namespace {

using test::Placed;

using model::TAuObject;
using model::TAuObjectKind;
using test::TempDir;

// Palette positions after Select (0).
constexpr int kPaletteButton = 5, kPaletteSplitter = 12;

class DesignTest : public test::EditorApp {
protected:
    void Start(std::initializer_list<Placed> objects, const std::string& answers = "",
               bool withStatusBar = false) {
        test::WritePlacedProject(project_.path(), "Design", objects, [&](model::TPageRecord& page) {
            if (withStatusBar)
                page.StatusBarPanels.resize(1);
        });
        OpenEditor(project_.path(), answers);
        if (HasFatalFailure())
            return;
        design_ = FindWindowExW(FindWindowExW(Window(), nullptr, L"OrvexaDesignArea", nullptr),
                                nullptr, L"OrvexaDesignWindow", nullptr);
        ASSERT_NE(design_, nullptr);
    }

    // Mouse on the design window at page coordinates (the test pages have
    // no menu bar, so the page starts at the window's client corner).
    void Press(int x, int y, bool ctrl = false) {
        PostMessageW(design_, WM_LBUTTONDOWN, MK_LBUTTON | (ctrl ? MK_CONTROL : 0),
                     MAKELPARAM(x, y));
        Pump(20);
    }
    void MoveTo(int x, int y) {
        PostMessageW(design_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        Pump(20);
    }
    void Release(int x, int y, bool ctrl = false) {
        PostMessageW(design_, WM_LBUTTONUP, ctrl ? MK_CONTROL : 0, MAKELPARAM(x, y));
        Pump(40);
    }
    void Drag(int x0, int y0, std::initializer_list<POINT> path) {
        Press(x0, y0);
        POINT last{x0, y0};
        for (POINT p : path) {
            MoveTo(p.x, p.y);
            last = p;
        }
        Release(last.x, last.y);
    }
    void Click(int x, int y, bool ctrl = false) {
        Press(x, y, ctrl);
        Release(x, y, ctrl);
    }

    // Saves with Ctrl+S and returns a page's record as saved.
    std::vector<uint8_t> Saved(int index = 0) {
        Key('S', test::kCtrl);
        model::TAuProject p;
        RecordingReporter r;
        std::string file = project_ / "autorun.aru";
        std::vector<uint8_t> bytes;
        if (!model::ReadProjectFile(p, file, r) || !model::LoadPageBytes(p, index, file, bytes, r))
            ADD_FAILURE() << "cannot read the saved page";
        return bytes;
    }
    std::vector<std::string> SavedNames() {
        Key('S', test::kCtrl);
        model::TAuProject p;
        RecordingReporter r;
        std::vector<std::string> names;
        if (model::ReadProjectFile(p, project_ / "autorun.aru", r))
            for (const auto& e : p.Pages)
                names.push_back(e->Name);
        return names;
    }
    static std::unique_ptr<model::TPageRecord> Page(const std::vector<uint8_t>& bytes) {
        auto page = std::make_unique<model::TPageRecord>();
        MemoryStream m(bytes);
        RecordingReporter r;
        EXPECT_TRUE(model::ReadPageRecord(m, *page, r));
        return page;
    }
    static const TAuObject* Find(const model::TPageRecord& page, const std::string& name) {
        for (const auto& c : page.Root->Children())
            if (c->Name == name)
                return c.get();
        return nullptr;
    }
    static std::vector<std::string> Order(const model::TPageRecord& page) {
        std::vector<std::string> names;
        for (const auto& c : page.Root->Children())
            names.push_back(c->Name);
        return names;
    }

    TempDir project_;
    HWND design_ = nullptr;
};

#define EXPECT_BOUNDS(obj, l, t, w, h)                                                             \
    do {                                                                                           \
        ASSERT_NE(obj, nullptr);                                                                   \
        EXPECT_EQ((obj)->Left, l);                                                                 \
        EXPECT_EQ((obj)->Top, t);                                                                  \
        EXPECT_EQ((obj)->Width, w);                                                                \
        EXPECT_EQ((obj)->Height, h);                                                               \
    } while (0)

TEST_F(DesignTest, CreateDragResizeAndKeysEachUndoneAndRedoneToTheSameBytes) {
    Start({{TAuObjectKind::Button, "Button1", 40, 100, 80, 25}});
    std::vector<std::vector<uint8_t>> states{Saved()};
    EXPECT_FALSE(Menu({"Edit", "Undo"})); // nothing to undo yet

    // A Button from the palette, placed on the nearest grid point.
    PaletteClick(kPaletteButton);
    Click(203, 149);
    states.push_back(Saved());
    auto page = Page(states.back());
    const TAuObject* b2 = Find(*page, "Button2");
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b2->Left, 200);
    EXPECT_EQ(b2->Top, 152);
    int w = b2->Width, h = b2->Height;
    ASSERT_GT(w, 16);
    ASSERT_GT(h, 8);
    // The palette is back on Select: another press on the page creates nothing.
    Click(400, 300);
    EXPECT_EQ(Page(Saved())->Root->ChildCount(), 2u);

    // Dragged by its body: 13 and 20 pixels move it one and two grid steps.
    Drag(210, 160, {{216, 170}, {223, 180}});
    states.push_back(Saved());
    EXPECT_BOUNDS(Find(*Page(states.back()), "Button2"), 208, 168, w, h);

    // Resized from its bottom-right handle (on its last pixel).
    int hx = 208 + w - 1, hy = 168 + h - 1;
    Drag(hx, hy, {{hx + 17, hy + 9}});
    states.push_back(Saved());
    EXPECT_BOUNDS(Find(*Page(states.back()), "Button2"), 208, 168, w + 16, h + 8);

    // Keys at the key sink: Ctrl+arrows move, Shift+arrows resize.
    Key(VK_RIGHT, test::kCtrl);
    Key(VK_RIGHT, test::kCtrl);
    Key(VK_DOWN, test::kShift);
    states.push_back(Saved());
    EXPECT_BOUNDS(Find(*Page(states.back()), "Button2"), 210, 168, w + 16, h + 9);

    // Every step back, then forward, gives the same page record bytes
    // (the three keys were three changes).
    for (int i = 0; i < 3; ++i)
        Key('Z', test::kCtrl);
    EXPECT_EQ(Saved(), states[3]);
    Key('Z', test::kCtrl);
    EXPECT_EQ(Saved(), states[2]);
    Key('Z', test::kCtrl);
    EXPECT_EQ(Saved(), states[1]);
    ASSERT_TRUE(Menu({"Edit", "Undo"}));
    EXPECT_EQ(Saved(), states[0]);
    EXPECT_FALSE(Menu({"Edit", "Undo"}));
    Key('Y', test::kCtrl);
    EXPECT_EQ(Saved(), states[1]);
    ASSERT_TRUE(Menu({"Edit", "Redo"}));
    EXPECT_EQ(Saved(), states[2]);
    for (int i = 0; i < 4; ++i)
        Key('Y', test::kCtrl);
    EXPECT_EQ(Saved(), states[4]);
    EXPECT_FALSE(Menu({"Edit", "Redo"}));
    EXPECT_TRUE(Log().empty());
}

TEST_F(DesignTest, AnObjectInsideAGroupBoxIsHitAndDraggedInItsParent) {
    Start({{TAuObjectKind::GroupBox, "GroupBox1", 200, 100, 200, 150},
           {TAuObjectKind::Button, "Button1", 24, 32, 80, 25, 0}});
    // The button shows at the group's origin plus its own place.
    Drag(230, 140, {{246, 148}});
    auto page = Page(Saved());
    ASSERT_EQ(page->Root->ChildCount(), 1u);
    const TAuObject& group = page->Root->Child(0);
    EXPECT_EQ(group.Left, 200); // the group stayed
    ASSERT_EQ(group.ChildCount(), 1u);
    EXPECT_EQ(group.Child(0).Left, 40);
    EXPECT_EQ(group.Child(0).Top, 40);
    // A band never selects what sits in a container: only the group moves.
    Click(500, 400);
    Drag(190, 90, {{300, 200}});
    Key(VK_RIGHT, test::kCtrl);
    page = Page(Saved());
    EXPECT_EQ(page->Root->Child(0).Left, 201);
    EXPECT_EQ(page->Root->Child(0).Child(0).Left, 40);
}

TEST_F(DesignTest, ResizeKeepsAGridStepAndKeysKeepOnePixel) {
    Start({{TAuObjectKind::Panel, "Panel1", 100, 100, 40, 30}});
    Click(120, 110);
    // Handle 1 dragged far past the opposite corner.
    Drag(100, 100, {{300, 300}});
    auto page = Page(Saved());
    const TAuObject* p = Find(*page, "Panel1");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Width, 8);
    EXPECT_EQ(p->Height, 8);
    for (int i = 0; i < 10; ++i)
        Key(VK_LEFT, test::kShift);
    page = Page(Saved());
    EXPECT_EQ(Find(*page, "Panel1")->Width, 1);
}

TEST_F(DesignTest, BandAlignAndBringToFrontAreSavedAndUndone) {
    Start({{TAuObjectKind::Image, "Image1", 40, 60, 64, 48},
           {TAuObjectKind::Label, "Label1", 48, 200, 90, 20},
           {TAuObjectKind::ListBox, "ListBox1", 300, 40, 100, 80}});
    auto before = Saved();

    // A band from the empty corner over Image1 and Label1.
    Drag(20, 30, {{60, 100}, {150, 210}});
    ASSERT_TRUE(Menu({"Edit", "Align", "Align Left"}));
    auto aligned = Saved();
    auto page = Page(aligned);
    EXPECT_EQ(Find(*page, "Image1")->Left, Find(*page, "Label1")->Left);
    EXPECT_EQ(Find(*page, "ListBox1")->Left, 300);

    // Image1 alone to the front (a click on one of several selected
    // objects keeps them all): it goes after Label1 but stays below ListBox1.
    Click(500, 300);
    Click(60, 70);
    ASSERT_TRUE(Menu({"Edit", "Bring to Front"}));
    auto front = Saved();
    EXPECT_EQ(Order(*Page(front)), (std::vector<std::string>{"Label1", "Image1", "ListBox1"}));
    Key('Z', test::kCtrl);
    EXPECT_EQ(Saved(), aligned);
    Key('Z', test::kCtrl);
    EXPECT_EQ(Saved(), before);
    Key('Y', test::kCtrl);
    Key('Y', test::kCtrl);
    EXPECT_EQ(Saved(), front);
}

TEST_F(DesignTest, ASplitterOnThePageIsRefusedWithItsMessage) {
    Start({{TAuObjectKind::GroupBox, "GroupBox1", 200, 100, 200, 150}}, "OK");
    PaletteClick(kPaletteSplitter);
    Click(50, 50);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].caption, "Add Splitter Object");
    EXPECT_EQ(Page(Saved())->Root->ChildCount(), 1u);
    // In the group box it is created (the button stayed down).
    Click(300, 200);
    auto page = Page(Saved());
    ASSERT_EQ(page->Root->Child(0).ChildCount(), 1u);
    EXPECT_EQ(page->Root->Child(0).Child(0).Name, "Splitter1");
}

TEST_F(DesignTest, APastedSplitterKeepsTheContainerRule) {
    Start({{TAuObjectKind::GroupBox, "GroupBox1", 200, 100, 200, 150}}, "OK");
    PaletteClick(kPaletteSplitter);
    Click(300, 200);
    Key('C', test::kCtrl); // the new Splitter is selected
    Click(50, 50);         // the page
    auto before = Saved();
    Key('V', test::kCtrl);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].caption, "Add Splitter Object");
    EXPECT_EQ(Saved(), before);
    // The refused paste left no step: one undo takes the creation back.
    Key('Z', test::kCtrl);
    EXPECT_EQ(Page(Saved())->Root->Child(0).ChildCount(), 0u);
}

TEST_F(DesignTest, SizingTheDesignWindowSizesThePage) {
    Start({});
    auto before = Saved();
    auto page = Page(before);
    // The page host: the editor thread's one player window.
    struct HostSearch {
        static BOOL CALLBACK Match(HWND w, LPARAM lp) {
            wchar_t cls[64] = {};
            GetClassNameW(w, cls, 64);
            if (std::wstring(cls) != L"OrvexaControl")
                return TRUE;
            *reinterpret_cast<HWND*>(lp) = w;
            return FALSE;
        }
    };
    HWND host = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), HostSearch::Match, reinterpret_cast<LPARAM>(&host));
    ASSERT_NE(host, nullptr);
    RECT wr, hr;
    GetWindowRect(design_, &wr);
    GetWindowRect(host, &hr);
    SetWindowPos(design_, nullptr, 0, 0, wr.right - wr.left + 40, wr.bottom - wr.top - 24,
                 SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(design_, WM_EXITSIZEMOVE, 0, 0);
    Pump(30);
    auto sized = Page(Saved());
    EXPECT_EQ(sized->Width, page->Width + 40);
    EXPECT_EQ(sized->Height, page->Height - 24);
    // The host took the size, and the design window kept it on release.
    RECT hs, ds;
    GetWindowRect(host, &hs);
    GetWindowRect(design_, &ds);
    EXPECT_EQ(hs.right - hs.left, hr.right - hr.left + 40);
    EXPECT_EQ(hs.bottom - hs.top, hr.bottom - hr.top - 24);
    EXPECT_EQ(ds.right - ds.left, wr.right - wr.left + 40);
    EXPECT_EQ(ds.bottom - ds.top, wr.bottom - wr.top - 24);
    Key('Z', test::kCtrl);
    EXPECT_EQ(Saved(), before);
}

TEST_F(DesignTest, PageListChangesAreUndoneAndRedone) {
    Start({{TAuObjectKind::Button, "Button1", 40, 100, 80, 25}}, "Yes");
    auto home = Saved();
    ASSERT_TRUE(Menu({"Page", "Add Page"})); // the new page is selected
    ASSERT_TRUE(Menu({"Page", "Move Up"}));  // and goes before Home
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Page1", "Home"}));
    Key('Z', test::kCtrl);
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Home", "Page1"}));
    Key('Z', test::kCtrl);
    EXPECT_EQ(SavedNames(), std::vector<std::string>{"Home"});
    EXPECT_EQ(Saved(), home);
    Key('Y', test::kCtrl);
    Key('Y', test::kCtrl);
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Page1", "Home"}));
    EXPECT_EQ(Saved(1), home);
    // A deleted page comes back (the first page is selected after a step of
    // the page list).
    ASSERT_TRUE(Menu({"Page", "Delete Page"})); // Page1, asked and answered Yes
    EXPECT_EQ(SavedNames(), std::vector<std::string>{"Home"});
    Key('Z', test::kCtrl);
    EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Page1", "Home"}));
    EXPECT_EQ(Saved(1), home);
}

// While a drag runs, only the area the objects left and entered is painted
// again; what shows must equal a whole repaint of the page.
TEST_F(DesignTest, ADragRepaintsTheSameAsAWholeRepaint) {
    Start({{TAuObjectKind::Panel, "Panel1", 40, 40, 300, 200},
           {TAuObjectKind::Label, "Label1", 20, 20, 90, 20, 0},
           {TAuObjectKind::Button, "Button1", 30, 60, 80, 25, 0},
           {TAuObjectKind::Button, "Button2", 200, 300, 80, 25},
           {TAuObjectKind::ListBox, "ListBox1", 360, 250, 100, 80}});
    // Button2 across the list box and the panel's corner, its label and
    // button, and back out to the empty page (a drop stays on the page).
    Press(240, 312);
    for (POINT p : {POINT{300, 300}, POINT{380, 280}, POINT{100, 80}, POINT{60, 262}})
        MoveTo(p.x, p.y);
    gfx::Image during = win::CaptureWindow(design_, true);
    Release(60, 262);
    gfx::Image whole = win::CaptureWindow(design_, true);
    ASSERT_FALSE(during.Empty());
    ASSERT_EQ(during.width, whole.width);
    ASSERT_EQ(during.height, whole.height);
    auto page = Page(Saved());
    const TAuObject* moved = Find(*page, "Button2");
    ASSERT_NE(moved, nullptr);
    EXPECT_LT(moved->Left, 100); // it did move
    // The selection's outline is drawn differently while dragging: the
    // moved object's box and its handles are left out of the comparison.
    const int reach = 6;
    int differ = 0;
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x) {
            bool marks = x >= moved->Left - reach && x < moved->Left + moved->Width + reach &&
                         y >= moved->Top - reach && y < moved->Top + moved->Height + reach;
            if (!marks && (during.At(x, y) & 0xFFFFFF) != (whole.At(x, y) & 0xFFFFFF))
                ++differ;
        }
    if (differ) {
        test::KeepShot(during, "design-drag-partial");
        test::KeepShot(whole, "design-drag-whole");
    }
    EXPECT_EQ(differ, 0);
}

// A move, a key nudge and their Undo and Redo paint only where the moved
// objects were and are, from the pictures the design view keeps of the
// native controls; the screen must still show what a whole repaint (the
// grid turned off and on again) shows.
TEST_F(DesignTest, MovesKeysAndTheirUndoShowWhatAWholeRepaintShows) {
    Start({{TAuObjectKind::Panel, "Panel1", 40, 40, 300, 200},
           {TAuObjectKind::CheckBox, "CheckBox1", 20, 20, 90, 20, 0},
           {TAuObjectKind::Button, "Button1", 30, 60, 80, 25, 0},
           {TAuObjectKind::Button, "Button2", 200, 300, 80, 25},
           {TAuObjectKind::Label, "Label1", 150, 290, 90, 40},
           {TAuObjectKind::ListBox, "ListBox1", 360, 250, 100, 80}});
    auto sameAsWhole = [&](const char* step) {
        gfx::Image shown = win::CaptureWindow(design_, true);
        ASSERT_TRUE(Menu({"Tools", "Display Grid"}));
        ASSERT_TRUE(Menu({"Tools", "Display Grid"}));
        gfx::Image whole = win::CaptureWindow(design_, true);
        ASSERT_FALSE(shown.Empty());
        ASSERT_EQ(shown.width, whole.width);
        ASSERT_EQ(shown.height, whole.height);
        int differ = 0;
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x)
                if ((shown.At(x, y) & 0xFFFFFF) != (whole.At(x, y) & 0xFFFFFF))
                    ++differ;
        if (differ) {
            test::KeepShot(shown, std::string("design-kept-") + step);
            test::KeepShot(whole, std::string("design-whole-") + step);
        }
        EXPECT_EQ(differ, 0) << step;
    };
    // Button2 dragged over the label, the list box and into the panel's
    // corner (it stays on the page), and released there.
    Drag(240, 312, {{300, 300}, {380, 280}, {330, 230}});
    sameAsWhole("drag");
    auto page = Page(Saved());
    const TAuObject* b2 = Find(*page, "Button2");
    ASSERT_NE(b2, nullptr);
    const int left = b2->Left, top = b2->Top;
    EXPECT_GT(left, 240); // it moved right and up, onto the panel's corner
    EXPECT_LT(top, 240);
    Key(VK_LEFT, test::kCtrl);
    Key(VK_UP, test::kShift);
    sameAsWhole("keys");
    EXPECT_BOUNDS(Find(*Page(Saved()), "Button2"), left - 1, top, 80, 24);
    Key('Z', test::kCtrl);
    Key('Z', test::kCtrl);
    Key('Z', test::kCtrl);
    sameAsWhole("undo");
    EXPECT_BOUNDS(Find(*Page(Saved()), "Button2"), 200, 300, 80, 25);
    Key('Y', test::kCtrl);
    sameAsWhole("redo");
    EXPECT_BOUNDS(Find(*Page(Saved()), "Button2"), left, top, 80, 25);
    EXPECT_TRUE(Log().empty());
}

// Windows made on the calling thread outside the editor's own window (the
// page host's controls), counted while it lives.
class PageWindowsMade {
public:
    explicit PageWindowsMade(HWND editor) {
        editor_ = editor;
        count_ = 0;
        hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~PageWindowsMade() { UnhookWindowsHookEx(hook_); }
    PageWindowsMade(const PageWindowsMade&) = delete;
    PageWindowsMade& operator=(const PageWindowsMade&) = delete;
    int Count() const { return count_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp) {
        if (code == HCBT_CREATEWND) {
            HWND parent = reinterpret_cast<CBT_CREATEWNDW*>(lp)->lpcs->hwndParent;
            if (parent && GetAncestor(parent, GA_ROOT) != editor_)
                ++count_;
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    static inline HWND editor_ = nullptr;
    static inline int count_ = 0;
    HHOOK hook_ = nullptr;
};

TEST_F(DesignTest, APageSelectedAgainIsShownAsItWasLeftWithoutBuildingItAgain) {
    Start({{TAuObjectKind::Panel, "Panel1", 40, 40, 300, 200},
           {TAuObjectKind::CheckBox, "CheckBox1", 20, 20, 90, 20, 0},
           {TAuObjectKind::Button, "Button1", 200, 300, 80, 25},
           {TAuObjectKind::ListBox, "ListBox1", 360, 250, 100, 80},
           {TAuObjectKind::DropDownList, "DropDownList1", 360, 40, 120, 24}});
    auto differ = [](const gfx::Image& a, const gfx::Image& b) {
        if (a.Empty() || a.width != b.width || a.height != b.height)
            return -1;
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                n += (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF);
        return n;
    };
    // A whole repaint of the page as it is now (the grid shown and hidden).
    auto whole = [&] {
        EXPECT_TRUE(Menu({"Tools", "Display Grid"}));
        EXPECT_TRUE(Menu({"Tools", "Display Grid"}));
        return win::CaptureWindow(design_, true);
    };
    ClickNode("Home [Main]");
    const gfx::Image first = win::CaptureWindow(design_, true);
    ASSERT_TRUE(Menu({"Page", "Add Page"}));
    HTREEITEM home = Node("Home [Main]");
    ASSERT_NE(home, nullptr);
    const std::string other = NodeText(TreeView_GetNextSibling(Tree(), home));
    ASSERT_FALSE(other.empty());
    EXPECT_NE(differ(first, win::CaptureWindow(design_, true)), 0); // the blank page shows

    // Back on the page: none of its controls is made again, and it looks as
    // it did and as a whole repaint shows it.
    {
        PageWindowsMade made(Window());
        ClickNode("Home [Main]");
        EXPECT_EQ(made.Count(), 0);
    }
    EXPECT_EQ(differ(first, win::CaptureWindow(design_, true)), 0);
    EXPECT_EQ(differ(first, whole()), 0);

    // Moved, left and selected again: the move shows, as a whole repaint
    // shows it, and is saved.
    Drag(240, 312, {{300, 300}, {330, 230}});
    Click(20, 300); // nothing selected, as after a page is selected
    const gfx::Image moved = win::CaptureWindow(design_, true);
    EXPECT_GT(differ(first, moved), 0);
    ClickNode(other);
    ClickNode("Home [Main]");
    EXPECT_EQ(differ(moved, win::CaptureWindow(design_, true)), 0);
    EXPECT_EQ(differ(moved, whole()), 0);
    const TAuObject* b1 = Find(*Page(Saved()), "Button1");
    ASSERT_NE(b1, nullptr);
    EXPECT_NE(b1->Left, 200);

    // Undone while another page is shown, it is back where it was.
    ClickNode(other);
    ASSERT_TRUE(Menu({"Edit", "Undo"}));
    ClickNode("Home [Main]");
    EXPECT_EQ(differ(first, win::CaptureWindow(design_, true)), 0);
    EXPECT_EQ(differ(first, whole()), 0);
    EXPECT_BOUNDS(Find(*Page(Saved()), "Button1"), 200, 300, 80, 25);
    EXPECT_TRUE(Log().empty());
}

TEST_F(DesignTest, SelectedObjectShowsItsHandles) {
    Start({{TAuObjectKind::Panel, "Panel1", 100, 100, 120, 60}});
    Click(150, 130);
    gfx::Image shot = win::CaptureWindow(design_, true);
    test::KeepShot(shot, "design-handles");
    ASSERT_FALSE(shot.Empty());
    // Handle 5's square: grey inside, black outline, from (216, 156).
    EXPECT_EQ(shot.At(220, 160) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(shot.At(216, 156) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(shot.At(160, 156) & 0xFFFFFF, 0x000000u); // handle 6's outline
    // Away from the handles the page shows through.
    EXPECT_NE(shot.At(150, 130) & 0xFFFFFF, 0x808080u);
}

TEST_F(DesignTest, TemplatesAddedFromTheSelectionAndDroppedOntoThePage) {
    ASSERT_TRUE(fsys::CreateDir(program_ / "Templates"));
    ASSERT_TRUE(fsys::CreateDir(program_ / "Templates\\Objects"));
    std::string group = program_ / "Templates\\Objects\\01_Buttons";
    ASSERT_TRUE(fsys::CreateDir(group));
    Start({{TAuObjectKind::Button, "Button1", 40, 100, 80, 25},
           {TAuObjectKind::Splitter, "Splitter1", 0, 0, 3, 100}},
          "Yes");
    Click(60, 110);
    ASSERT_TRUE(Menu({"Tools", "Add Object to Templates..."}));
    std::string file = fsys::Join(group, "Button001");
    ASSERT_TRUE(fsys::FileExists(file));
    gfx::Image preview;
    ASSERT_TRUE(model::LoadObjectTemplatePreview(file, preview));
    EXPECT_EQ(preview.width, 64);
    EXPECT_EQ(preview.height, 48);
    TAuObject read;
    RecordingReporter r;
    ASSERT_TRUE(model::LoadObjectTemplate(file, read, nullptr, r));
    EXPECT_EQ(read.Name, "Button1");
    EXPECT_EQ(read.Width, 80);

    // The list shows it; dragged onto the page it becomes Button2.
    HWND palette = FindWindowExW(Window(), nullptr, L"OrvexaTemplatePalette", nullptr);
    HWND list = FindWindowExW(palette, nullptr, WC_LISTVIEWW, nullptr);
    ASSERT_EQ(ListView_GetItemCount(list), 1);
    auto before = Saved();
    NMLISTVIEW nm{};
    nm.hdr.hwndFrom = list;
    nm.hdr.code = LVN_BEGINDRAG;
    nm.iItem = 0;
    SendMessageW(palette, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    POINT at{300, 200};
    ClientToScreen(design_, &at);
    ScreenToClient(palette, &at);
    PostMessageW(palette, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(palette, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Pump(80);
    auto dropped = Saved();
    auto page = Page(dropped);
    EXPECT_BOUNDS(Find(*page, "Button2"), 304, 200, 80, 25);
    Key('Z', test::kCtrl);
    EXPECT_EQ(Saved(), before);
    Key('Y', test::kCtrl);
    EXPECT_EQ(Saved(), dropped);
    EXPECT_EQ(Log().size(), 1u); // the question, answered Yes
}

TEST_F(DesignTest, WithoutATemplateGroupAddingIsGreyed) {
    Start({{TAuObjectKind::Button, "Button1", 40, 100, 80, 25}});
    Click(60, 110);
    EXPECT_FALSE(Menu({"Tools", "Add Object to Templates..."}));
}

// The page's status bar is part of the picture: a click on it opens the
// status panel editor, whose Cancel changes nothing.
TEST_F(DesignTest, AClickOnThePageStatusBarOpensItsPanelEditor) {
    Start({}, "", true);
    std::vector<uint8_t> before = Saved();
    RECT rc;
    GetClientRect(design_, &rc);
    test::WindowWatch watch(L"Status Bar Panels Editor", [](HWND w) {
        if (HWND cancel = test::WindowWatch::Control(w, L"&Cancel"))
            test::WindowWatch::Click(cancel);
        else
            PostMessageW(w, WM_CLOSE, 0, 0);
    });
    Press(20, rc.bottom - 6);
    for (int i = 0; i < 200 && !watch.Finished(); ++i)
        Pump(50);
    Release(20, rc.bottom - 6);
    EXPECT_TRUE(watch.Seen());
    EXPECT_FALSE(ep_->pageModified);
    EXPECT_EQ(Saved(), before);
}

} // namespace
} // namespace orv::editor
