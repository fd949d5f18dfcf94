// The object palette in a narrow editor window, pasting beside the copied
// object, and the object template list's hint and double-click, driven as
// the user drives them: clicks delivered where the system delivers a click
// at a screen point, keys at the key sink, tree nodes clicked. What is
// checked is the saved page and what the windows show.
#include "base/fsys.h"
#include "base/stream.h"
#include "gfx/codecs.h"
#include "model/object_template.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/pump.h"
#include "support/tempdir.h"
#include "win/controls/surface.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace orv::editor {
namespace {

using test::FindChild;
using test::Placed;

using model::TAuObject;
using model::TAuObjectKind;

RECT ScreenRectOf(HWND w, RECT client) {
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

class PaletteTest : public test::EditorApp {
protected:
    void Start(std::initializer_list<Placed> objects, const std::string& answers = "") {
        test::WritePlacedProject(project_.path(), "Palette", objects);
        OpenEditor(project_.path(), answers);
        if (HasFatalFailure())
            return;
        design_ = FindChild(Window(), L"OrvexaDesignWindow");
        ASSERT_NE(design_, nullptr);
    }

    // A left click at a screen point, delivered as the system delivers it:
    // to the window under the point, in its client area or its frame.
    void UserClick(POINT screen, bool twice = false) {
        HWND w = WindowFromPoint(screen);
        ASSERT_NE(w, nullptr);
        LRESULT hit = SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        POINT c = screen;
        ScreenToClient(w, &c);
        LPARAM client = MAKELPARAM(c.x, c.y), frame = MAKELPARAM(screen.x, screen.y);
        for (int i = 0; i < (twice ? 2 : 1); ++i) {
            if (hit == HTCLIENT) {
                PostMessageW(w, i ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, client);
                PostMessageW(w, WM_LBUTTONUP, 0, client);
            } else {
                PostMessageW(w, i ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN, hit, frame);
                PostMessageW(w, WM_NCLBUTTONUP, hit, frame);
            }
            Pump(60);
        }
    }

    // Rests the mouse on a screen point over w and returns the hint that
    // shows there after the platform's delay (empty when none does).
    std::string HintAt(HWND w, POINT screen) {
        SetCursorPos(screen.x, screen.y);
        POINT c = screen;
        ScreenToClient(w, &c);
        PostMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
        for (int i = 0; i < 60; ++i) {
            Pump(50);
            for (HWND t = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); t;
                 t = FindWindowExW(nullptr, t, TOOLTIPS_CLASSW, nullptr)) {
                if (!IsWindowVisible(t) ||
                    GetWindowThreadProcessId(t, nullptr) != GetCurrentThreadId())
                    continue;
                wchar_t text[256] = {};
                GetWindowTextW(t, text, 256);
                return win::Narrow(text);
            }
        }
        return {};
    }

    // A click on the design window at page coordinates.
    void PageClick(int x, int y) {
        POINT at{x, y};
        ClientToScreen(design_, &at);
        UserClick(at);
    }

    // The part of w that shows on screen: its rectangle clipped by the
    // client areas of its parents.
    static RECT Showing(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        for (HWND p = GetParent(w); p; p = GetParent(p)) {
            RECT c;
            GetClientRect(p, &c);
            c = ScreenRectOf(p, c);
            IntersectRect(&r, &r, &c);
        }
        return r;
    }

    std::unique_ptr<model::TPageRecord> Saved() {
        Key('S', test::kCtrl);
        model::TAuProject p;
        auto page = std::make_unique<model::TPageRecord>();
        RecordingReporter r;
        std::string file = project_ / "autorun.aru";
        if (!model::ReadProjectFile(p, file, r) || !model::ReadProjectPage(p, 0, file, *page, r))
            ADD_FAILURE() << "cannot read the saved page";
        return page;
    }

    test::TempDir project_;
    HWND design_ = nullptr;
};

#define EXPECT_AT(obj, l, t)                                                                       \
    do {                                                                                           \
        ASSERT_NE(obj, nullptr);                                                                   \
        EXPECT_EQ((obj)->Left, l) << (obj)->Name;                                                  \
        EXPECT_EQ((obj)->Top, t) << (obj)->Name;                                                   \
    } while (0)

TEST_F(PaletteTest, InANarrowWindowTheLastPaletteButtonIsScrolledToAndPressed) {
    Start({});
    MoveWindow(Window(), 0, 0, 800, 600, TRUE);
    Pump(100);
    HWND palette = FindWindowExW(Window(), nullptr, L"OrvexaObjectPalette", nullptr);
    HWND bar = FindChild(palette, TOOLBARCLASSNAMEW);
    ASSERT_NE(bar, nullptr);
    int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    ASSERT_EQ(count, 35); // Select and the 34 kinds
    auto lastOnScreen = [&] {
        RECT item{};
        SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(count - 1),
                     reinterpret_cast<LPARAM>(&item));
        return ScreenRectOf(bar, item);
    };
    auto fullyShown = [&] {
        RECT item = lastOnScreen(), shown = Showing(bar), both{};
        IntersectRect(&both, &item, &shown);
        return EqualRect(&both, &item) != FALSE;
    };
    RECT pr;
    GetWindowRect(palette, &pr);
    ASSERT_LE(pr.right, 800);
    ASSERT_FALSE(fullyShown()); // cut off at first
    // The scroller's right arrow, at the palette's right end, until the
    // button shows.
    POINT arrow{pr.right - 3, (pr.top + pr.bottom) / 2};
    for (int i = 0; i < 60 && !fullyShown(); ++i)
        UserClick(arrow);
    ASSERT_TRUE(fullyShown()) << "the last palette button cannot be brought into view";
    RECT item = lastOnScreen();
    POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    EXPECT_EQ(HintAt(bar, centre), "Add RadioButton (Window)");
    test::KeepShot(win::CaptureWindow(Window(), false), "palette-scrolled-to-the-end");
    UserClick(centre);
    PageClick(100, 100);
    auto page = Saved();
    ASSERT_EQ(page->Root->ChildCount(), 1u);
    const TAuObject& made = page->Root->Child(0);
    EXPECT_EQ(made.Kind(), TAuObjectKind::RadioButton);
    EXPECT_EQ(made.Name, "RadioButton1");
    EXPECT_AT(&made, 104, 104); // the nearest point of the 8-pixel grid
}

TEST_F(PaletteTest, PastesLandBesideTheOriginalAndStayInsideTheContainer) {
    Start({{TAuObjectKind::Button, "Button1", 200, 150, 80, 25},
           {TAuObjectKind::Panel, "Panel1", 400, 300, 200, 150},
           {TAuObjectKind::Button, "Corner", 120, 125, 80, 25, 1}});
    // Each paste of one copy 8 pixels further right and down.
    PageClick(210, 160);
    Key('C', test::kCtrl);
    Key('V', test::kCtrl);
    Key('V', test::kCtrl);
    auto page = Saved();
    EXPECT_AT(model::FindObject(*page->Root, "Button1"), 200, 150);
    EXPECT_AT(model::FindObject(*page->Root, "Button2"), 208, 158);
    EXPECT_AT(model::FindObject(*page->Root, "Button3"), 216, 166);

    // A copy of an object at the panel's bottom-right corner stays in the
    // panel, against the same corner.
    PageClick(400 + 130, 300 + 135);
    Key('C', test::kCtrl);
    Key('V', test::kCtrl);
    page = Saved();
    const TAuObject* panel = model::FindObject(*page->Root, "Panel1");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->ChildCount(), 2u);
    EXPECT_AT(&panel->Child(0), 120, 125);
    EXPECT_EQ(panel->Child(1).Name, "Corner1"); // its own name, numbered
    EXPECT_AT(&panel->Child(1), 120, 125);
}

class TemplateListTest : public PaletteTest {
protected:
    // One group "01_Buttons" holding the template "Button001": a Button
    // named Button1 of 80 x 25.
    void SetUp() override {
        ASSERT_TRUE(fsys::CreateDir(program_ / "Templates"));
        ASSERT_TRUE(fsys::CreateDir(program_ / "Templates\\Objects"));
        std::string group = program_ / "Templates\\Objects\\01_Buttons";
        ASSERT_TRUE(fsys::CreateDir(group));
        TAuObject button(TAuObjectKind::Button);
        button.Name = "Button1";
        button.Width = 80;
        button.Height = 25;
        gfx::Image thumb;
        thumb.width = model::kTemplatePreviewWidth;
        thumb.height = model::kTemplatePreviewHeight;
        thumb.pixels.assign(static_cast<size_t>(thumb.width * thumb.height), 0xFFFFFFFFu);
        RecordingReporter r;
        ASSERT_TRUE(model::SaveObjectTemplate(fsys::Join(group, "Button001"), button, thumb, r));
    }

    HWND List() const {
        return FindChild(FindWindowExW(Window(), nullptr, L"OrvexaTemplatePalette", nullptr),
                         WC_LISTVIEWW);
    }

    POINT ItemOnScreen() const {
        RECT r{};
        r.left = LVIR_ICON;
        SendMessageW(List(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(List(), &at);
        return at;
    }
};

TEST_F(TemplateListTest, ADoubleClickedTemplateGoesToTheFirstFreeGridPoint) {
    Start({{TAuObjectKind::Button, "Wide", 0, 0, 100, 30},
           {TAuObjectKind::Button, "Narrow", 104, 0, 60, 20},
           {TAuObjectKind::Panel, "Box", 40, 200, 200, 100},
           {TAuObjectKind::Button, "Inner", 0, 0, 80, 25, 2},
           {TAuObjectKind::Panel, "Small", 400, 40, 60, 20}});
    ASSERT_NE(List(), nullptr);
    ASSERT_EQ(ListView_GetItemCount(List()), 1);
    // The selected node, the path of the object expected and where.
    struct Case {
        const char* node;
        const char* made;  // the new object's path
        const char* shown; // its tree node
        int left, top;
    } cases[] = {
        // Right of both buttons on the page's top row.
        {"Home [Main]", "Button1", "Button1", 168, 0},
        // Into the selected panel, right of its Button.
        {"Box", "Box - Button1", "Button1", 80, 0},
        // A Button selected: into its panel; the top row is full there
        // (80 + 80 + 80 > 200) and Inner reaches down to 25.
        {"Inner", "Box - Button2", "Button2", 0, 32},
        // A panel smaller than the template: its top-left corner.
        {"Small", "Small - Button1", "Button1", 0, 0},
    };
    Saved();
    for (const Case& c : cases) {
        ClickNode(c.node);
        ASSERT_FALSE(ep_->pageModified);
        UserClick(ItemOnScreen(), true);
        EXPECT_TRUE(ep_->pageModified) << c.made;
        EXPECT_EQ(NodeText(TreeView_GetSelection(Tree())), c.shown) << c.made;
        auto page = Saved();
        const TAuObject* made = model::FindObject(*page->Root, c.made);
        ASSERT_NE(made, nullptr) << c.made;
        EXPECT_EQ(made->Kind(), TAuObjectKind::Button);
        EXPECT_AT(made, c.left, c.top);
        EXPECT_EQ(made->Width, 80);
        EXPECT_EQ(made->Height, 25);
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(TemplateListTest, HoveringATemplateShowsTheDragHint) {
    Start({});
    EXPECT_EQ(HintAt(List(), ItemOnScreen()), "You can drag and drop the item to the page");
    // The status bar says it while the hint is up.
    HWND status = FindWindowExW(Window(), nullptr, STATUSCLASSNAMEW, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(SendMessageW(status, SB_ISSIMPLE, 0, 0));
    // The simple text: asked for by its own id, or (as some versions of the
    // control answer while it is simple) as the first part's.
    std::string shown;
    for (WPARAM part : {WPARAM{SB_SIMPLEID}, WPARAM{0}}) {
        wchar_t bar[512] = {};
        SendMessageW(status, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(bar));
        if (win::Narrow(bar) == "You can drag and drop the item to the page")
            shown = win::Narrow(bar);
    }
    EXPECT_EQ(shown, "You can drag and drop the item to the page");
}

} // namespace
} // namespace orv::editor

namespace orv::editor {
namespace {

// The shipped "Blue Button" template in the template list: each one added
// is named after it and numbered, and saving names the click action that
// names no file, which does nothing when the button is clicked.
class ShippedTemplateTest : public PaletteTest {
protected:
    void SetUp() override {
        const std::string shipped = fsys::Join(
            fsys::Join(fsys::Join(fsys::Join(test::ProgramFolder(), "Templates"), "Objects"),
                       "1_Buttons"),
            "Blue Button");
        ASSERT_TRUE(fsys::FileExists(shipped)) << shipped;
        ASSERT_TRUE(fsys::CreateDir(program_ / "Templates"));
        ASSERT_TRUE(fsys::CreateDir(program_ / "Templates\\Objects"));
        ASSERT_TRUE(fsys::CreateDir(program_ / "Templates\\Objects\\1_Buttons"));
        ASSERT_TRUE(test::WriteAll(program_ / "Templates\\Objects\\1_Buttons\\Blue Button",
                                   test::ReadAll(shipped)));
    }
    HWND List() const {
        return FindChild(FindWindowExW(Window(), nullptr, L"OrvexaTemplatePalette", nullptr),
                         WC_LISTVIEWW);
    }
    POINT ItemOnScreen() const {
        RECT r{};
        r.left = LVIR_ICON;
        SendMessageW(List(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(List(), &at);
        return at;
    }
};

TEST_F(ShippedTemplateTest, AddedTemplatesAreNumberedAfterTheirNameAndEmptyActionsAreListed) {
    Start({});
    ASSERT_NE(List(), nullptr);
    ASSERT_EQ(ListView_GetItemCount(List()), 1);
    for (int i = 0; i < 3; ++i) {
        ClickNode("Home [Main]");
        UserClick(ItemOnScreen(), true);
    }
    auto page = Saved();
    std::vector<std::string> names;
    for (const auto& c : page->Root->Children())
        names.push_back(c->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"BlueButton", "BlueButton1", "BlueButton2"}));
    // The save's check lists the three click actions that name no file.
    auto log = Log();
    ASSERT_EQ(log.size(), 1u) << Messages();
    EXPECT_EQ(log[0].caption, "Missing Files");
    EXPECT_EQ(log[0].text, "These actions name no file or page, so they do nothing:\n\n"
                           "OpenRunFile    (Home - BlueButton)\n"
                           "OpenRunFile    (Home - BlueButton1)\n"
                           "OpenRunFile    (Home - BlueButton2)\n\n"
                           "Choose what each should open or show, or delete it.");
}

} // namespace
} // namespace orv::editor
