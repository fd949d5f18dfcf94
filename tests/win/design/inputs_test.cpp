// Values that reach the page from the editor's inputs: numbers beyond what
// a stored field holds (typed into the inspector and into a dialog's number
// box), a Left still being typed when Align to Grid is chosen, and an
// object created on the handle of a selected TabSheet. What is checked is
// the saved page, Orvexa.ini and the messages shown.
#include "base/fsys.h"
#include "base/profile.h"
#include "editor/inspector/grid_win32.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/tempdir.h"
#include "support/window_watch.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace orv::editor {
namespace {

using test::Placed;

using model::TAuObject;
using model::TAuObjectKind;
using test::TempDir;

// Palette positions after Select (0).
constexpr int kPaletteButton = 5, kPaletteSplitter = 12;

class InputsTest : public test::EditorApp {
protected:
    void Start(std::initializer_list<Placed> objects, const std::string& answers = "") {
        test::WritePlacedProject(project_.path(), "Inputs", objects);
        OpenEditor(project_.path(), answers);
        if (HasFatalFailure())
            return;
        design_ = FindWindowExW(FindWindowExW(Window(), nullptr, L"OrvexaDesignArea", nullptr),
                                nullptr, L"OrvexaDesignWindow", nullptr);
        ASSERT_NE(design_, nullptr);
    }

    // A click on the design window at page coordinates.
    void Click(int x, int y) {
        PostMessageW(design_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        Pump(20);
        PostMessageW(design_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Pump(40);
    }

    // Saves with Ctrl+S and reads the saved first page back.
    std::unique_ptr<model::TPageRecord> Saved() {
        Key('S', test::kCtrl);
        auto page = std::make_unique<model::TPageRecord>();
        model::TAuProject p;
        RecordingReporter r;
        std::string file = project_ / "autorun.aru";
        if (!model::ReadProjectFile(p, file, r) || !model::ReadProjectPage(p, 0, file, *page, r))
            ADD_FAILURE() << "cannot read the saved page";
        return page;
    }

    TempDir project_;
    HWND design_ = nullptr;
};

TEST_F(InputsTest, NumbersBeyondTheStoredFieldAreRefusedInTheInspector) {
    Start({{TAuObjectKind::Button, "Button1", 40, 100, 80, 25},
           {TAuObjectKind::ListBox, "ListBox1", 200, 100, 120, 90}});
    // Typed as a user types, each left with Tab: before, Top took
    // -1294967296 and ItemHeight 1215752191.
    struct Case {
        const char* object;
        const char* row;
        const char* typed;
    };
    const Case cases[] = {
        {"Button1", "Top", "3000000000"},
        {"ListBox1", "ItemHeight", "99999999999"},
    };
    size_t shown = 0;
    for (const Case& c : cases) {
        ClickNode(c.object);
        ClickCell(c.row);
        Type(c.typed);
        Key(VK_TAB);
        auto log = Log();
        ASSERT_EQ(log.size(), shown + 1) << c.row;
        EXPECT_EQ(log[shown].text, std::string("\"") + c.typed + "\" is not a valid value.");
        EXPECT_EQ(log[shown].caption, "Information");
        shown = log.size();
    }
    auto page = Saved();
    ASSERT_EQ(Log().size(), shown) << Messages();
    const TAuObject* button = model::FindObject(*page->Root, "Button1");
    const TAuObject* list = model::FindObject(*page->Root, "ListBox1");
    ASSERT_TRUE(button && list);
    EXPECT_EQ(button->Top, 100);
    EXPECT_EQ(list->As<model::ListBoxProps>().ItemHeight, 16);
}

TEST_F(InputsTest, GridSizeBeyondItsLimitIsClampedToTheLimit) {
    Start({});
    // Typed into the dialog's X box; before, the box's number was dropped
    // silently and the grid stayed at 8.
    test::WindowWatch watch(L"Grid Size", [](HWND dlg) {
        HWND x = FindWindowExW(dlg, nullptr, L"EDIT", nullptr);
        SendMessageW(x, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"99999999999"));
        test::WindowWatch::Click(test::WindowWatch::Control(dlg, L"&OK"));
    });
    ASSERT_TRUE(Menu({"Tools", "Grid Size..."}));
    PumpUntil(watch);
    ASSERT_TRUE(watch.Seen());
    IniFile ini;
    ASSERT_TRUE(ini.Load(program_ / "Orvexa.ini"));
    EXPECT_EQ(ini.ReadInteger("SETTINGS", "GRIDSIZEX", -1), 99);
    EXPECT_EQ(ini.ReadInteger("SETTINGS", "GRIDSIZEY", -1), 8);
}

TEST_F(InputsTest, AlignToGridTakesTheLeftStillBeingTyped) {
    Start({{TAuObjectKind::Button, "Button1", 40, 101, 80, 25}});
    ClickNode("Button1");
    ClickCell("Left");
    Type("13");
    // Chosen while the cell still holds the typed text: the 13 lands first
    // and is snapped with the rest (grid 8): 13 -> 16, 101 -> 104. Before,
    // the snap came first and the 13 after it.
    ASSERT_TRUE(Menu({"Edit", "Align", "Align to Grid"}));
    auto page = Saved();
    const TAuObject* button = model::FindObject(*page->Root, "Button1");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Left, 16);
    EXPECT_EQ(button->Top, 104);
    EXPECT_TRUE(Log().empty()) << Messages();
}

// The design box of the notebook's shown sheet, from its window: the
// notebook's tab control holds the sheets, and the notebook stands at
// (left, top) of the page.
struct SheetSearch {
    int width, height;
    HWND sheet = nullptr;
};
BOOL CALLBACK FindSheet(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<SheetSearch*>(p);
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    RECT r{};
    GetWindowRect(GetParent(w), &r);
    if (std::wstring(cls) == WC_TABCONTROLW && r.right - r.left == s->width &&
        r.bottom - r.top == s->height)
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)
                s->sheet = c;
    return s->sheet ? FALSE : TRUE;
}
BOOL CALLBACK FindSheetIn(HWND top, LPARAM p) {
    EnumChildWindows(top, FindSheet, p);
    return reinterpret_cast<SheetSearch*>(p)->sheet ? FALSE : TRUE;
}

TEST_F(InputsTest, AnObjectCreatedOnASheetsHandleGoesToTheNotebooksContainer) {
    Start({{TAuObjectKind::TabNotebook, "TabNotebook1", 40, 40, 301, 203},
           {TAuObjectKind::TabSheet, "TabSheet1", 0, 0, 0, 0, 0}});
    SheetSearch search{301, 203};
    EnumThreadWindows(GetCurrentThreadId(), FindSheetIn, reinterpret_cast<LPARAM>(&search));
    ASSERT_NE(search.sheet, nullptr);
    RECT sheet{}, book{};
    GetWindowRect(search.sheet, &sheet);
    GetWindowRect(GetParent(GetParent(search.sheet)), &book);
    // The sheet's bottom-right handle, in page coordinates.
    const int x = 40 + (sheet.right - book.left) - 1;
    const int y = 40 + (sheet.bottom - book.top) - 1;

    ClickNode("TabSheet1");
    PaletteClick(kPaletteButton);
    Click(x, y);
    // Before, the Splitter message came for a Button and nothing was made.
    EXPECT_TRUE(Log().empty()) << Messages();
    auto page = Saved();
    ASSERT_EQ(page->Root->ChildCount(), 2u);
    const TAuObject& made = *page->Root->Children()[1];
    EXPECT_EQ(made.Kind(), TAuObjectKind::Button);
    EXPECT_EQ(made.Name, "Button1");
    EXPECT_EQ(model::FindObject(*page->Root, "TabNotebook1 - TabSheet1")->ChildCount(), 0u);

    // A Splitter there would go to the page, which takes none: its own
    // message, and nothing is made.
    ClickNode("TabSheet1");
    PaletteClick(kPaletteSplitter);
    Click(x, y);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u) << Messages();
    EXPECT_EQ(log[0].caption, "Add Splitter Object");
    EXPECT_EQ(Saved()->Root->ChildCount(), 2u);
}

} // namespace
} // namespace orv::editor
