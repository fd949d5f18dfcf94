// What the property inspector shows after the selection changes and after
// a number edit, read as the user reads it: the text the grid painted in a
// value cell, or the text of the editor standing over the current row, and
// the grid's pixels on screen, which must be what the grid and its editors
// paint now (not what an earlier selection left there).
#include "base/fsys.h"
#include "editor/inspector/grid_win32.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/pump.h"
#include "support/tempdir.h"
#include "win/controls/surface.h"
#include "win/services.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

namespace orv::editor {
namespace {

using test::FindChild;

using inspector::IGM_FINDROW;
using inspector::IGM_GETPAINTEDVALUE;
using inspector::IGM_GETROWRECT;
using model::TAuObject;
using model::TAuObjectKind;

// Page "Home": Button1, an Edit with AutoHeight on and, with panel, a
// Panel aligned to the page's whole client area.
void WriteProject(const std::string& folder, bool panel) {
    model::TAuProject p;
    p.ApplicationTitle = "Stale";
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Home";
    auto page = model::MakeBlankPage("Home");
    auto add = [&](TAuObjectKind kind, const char* name, int top) -> TAuObject& {
        TAuObject& o = page->Root->AddChild(std::make_unique<TAuObject>(kind));
        o.Name = name;
        o.Left = 40;
        o.Top = top;
        o.Width = 120;
        o.Height = 40;
        return o;
    };
    add(TAuObjectKind::Button, "Button1", 20);
    add(TAuObjectKind::Edit, "Edit1", 80).As<model::EditProps>().AutoHeight = true;
    if (panel)
        add(TAuObjectKind::Panel, "Panel1", 140).Align = 5; // Client
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

class StaleTest : public test::EditorApp {
protected:
    void Start(bool panel) {
        WriteProject(project_.path(), panel);
        OpenEditor(project_.path(), "");
    }

    HWND Grid() const { return FindWindowExW(Window(), nullptr, inspector::kGridClass, nullptr); }
    HWND CellEdit() const { return FindWindowExW(Grid(), nullptr, L"EDIT", nullptr); }

    int RowOf(const std::string& label) const {
        return static_cast<int>(
            SendMessageW(Grid(), IGM_FINDROW, 0, reinterpret_cast<LPARAM>(label.c_str())));
    }

    // The text the row's value cell shows: the editor's over the current
    // row, the grid's painting elsewhere.
    std::string Shown(const std::string& label) {
        Pump(60);
        int row = RowOf(label);
        if (row < 0)
            return "<no row " + label + ">";
        RECT cell{};
        SendMessageW(Grid(), IGM_GETROWRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&cell));
        Pump(30);
        HWND edit = CellEdit();
        RECT er{};
        if (edit && IsWindowVisible(edit)) {
            GetWindowRect(edit, &er);
            MapWindowPoints(nullptr, Grid(), reinterpret_cast<POINT*>(&er), 2);
            if (er.top >= cell.top && er.bottom <= cell.bottom)
                return win::Narrow(WindowText(edit));
        }
        std::string painted;
        if (!SendMessageW(Grid(), IGM_GETPAINTEDVALUE, static_cast<WPARAM>(row),
                          reinterpret_cast<LPARAM>(&painted)))
            return "<not painted>";
        return painted;
    }

    static std::wstring WindowText(HWND w) {
        wchar_t text[256] = {};
        GetWindowTextW(w, text, 256);
        return text;
    }

    // The grid on screen is what it and its editors paint when asked to
    // paint everything again now.
    void ExpectScreenCurrent(const std::string& when) {
        Pump(60);
        gfx::Image before = win::CaptureWindow(Grid(), true);
        RedrawWindow(Grid(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump(30);
        gfx::Image after = win::CaptureWindow(Grid(), true);
        ASSERT_FALSE(before.Empty());
        EXPECT_TRUE(before.pixels == after.pixels) << "stale pixels on screen " << when;
        test::KeepShot(before, "stale-" + when);
    }

    // Replaces the text of the cell being edited, as typed.
    void Type(const std::string& text) {
        HWND focus = GetFocus();
        ASSERT_EQ(focus, CellEdit());
        SendMessageW(focus, EM_SETSEL, 0, -1);
        for (char c : text)
            PostMessageW(focus, WM_CHAR, static_cast<WPARAM>(c), 1);
        Pump(30);
    }

    // The object's saved height after Ctrl+S.
    int SavedHeight(const std::string& name) {
        Key('S', test::kCtrl);
        model::TAuProject p;
        model::TPageRecord page;
        RecordingReporter r;
        std::string file = project_ / "autorun.aru";
        if (!model::ReadProjectFile(p, file, r) || !model::ReadProjectPage(p, 0, file, page, r))
            return -1;
        const TAuObject* o = model::FindObject(*page.Root, name);
        return o ? o->Height : -1;
    }

    test::TempDir project_;
};

TEST_F(StaleTest, TheFirstRowShowsTheSelectionAfterEveryKindOfSelect) {
    Start(false);
    // Tree clicks between a page and objects: the first row is the name.
    struct Step {
        const char* node;
        const char* label;
        const char* value;
    } steps[] = {
        {"Button1", "Name", "Button1"},      {"Home [Main]", "PageName", "Home"},
        {"Edit1", "Name", "Edit1"},          {"Button1", "Name", "Button1"},
        {"Home [Main]", "PageName", "Home"},
    };
    for (const Step& s : steps) {
        ClickNode(s.node);
        EXPECT_EQ(Shown(s.label), s.value) << "after selecting " << s.node;
        ExpectScreenCurrent(std::string("node-") + s.node);
    }
    EXPECT_EQ(Shown("Caption"), "Home");

    // A click on an object of the page selects it as well.
    HWND design = FindChild(Window(), L"OrvexaDesignWindow");
    ASSERT_NE(design, nullptr);
    PostMessageW(design, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 90));
    PostMessageW(design, WM_LBUTTONUP, 0, MAKELPARAM(60, 90));
    Pump(100);
    EXPECT_EQ(Shown("Name"), "Edit1");
    ExpectScreenCurrent("page-click");

    // A Button made with the palette while the page's name row is current.
    HWND palette = FindWindowExW(Window(), nullptr, L"OrvexaObjectPalette", nullptr);
    HWND bar = FindChild(palette, TOOLBARCLASSNAMEW);
    ASSERT_NE(bar, nullptr);
    RECT br{};
    ASSERT_TRUE(SendMessageW(bar, TB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&br))); // Button
    LPARAM at = MAKELPARAM((br.left + br.right) / 2, (br.top + br.bottom) / 2);
    PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(bar, WM_LBUTTONUP, 0, at);
    Pump(40);
    PostMessageW(design, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 60));
    PostMessageW(design, WM_LBUTTONUP, 0, MAKELPARAM(400, 60));
    Pump(100);
    ASSERT_EQ(NodeText(TreeView_GetSelection(Tree())), "Button2");
    EXPECT_EQ(Shown("Name"), "Button2");
    EXPECT_EQ(Shown("Caption"), "Button2");
    EXPECT_EQ(Shown("Left"), "400");
    ExpectScreenCurrent("palette-button");
}

TEST_F(StaleTest, ANumberCellShowsTheValueTheObjectTook) {
    Start(true);
    // An auto-height Edit keeps the height its font gives it whatever is
    // typed; the page saved afterwards holds the height it took.
    ClickNode("Edit1");
    ClickCell("Height");
    Type("100");
    Key(VK_RETURN); // applied; the editor stays over the cell
    std::string afterEnter = Shown("Height");
    Key(VK_TAB); // the grid paints the cell now
    std::string afterTab = Shown("Height");
    int took = SavedHeight("Edit1");
    ASSERT_GT(took, 2);
    ASSERT_NE(took, 100);
    EXPECT_EQ(afterEnter, std::to_string(took));
    EXPECT_EQ(afterTab, std::to_string(took));
    ClickCell("Height");
    Type("60");
    Key(VK_TAB);
    EXPECT_EQ(Shown("Height"), std::to_string(took));
    EXPECT_EQ(SavedHeight("Edit1"), took);

    // A panel aligned to the client area is as wide as the page shows.
    ClickNode("Panel1");
    HWND design = FindChild(Window(), L"OrvexaDesignWindow");
    RECT page{};
    GetClientRect(design, &page);
    ASSERT_GT(page.right, 300);
    EXPECT_EQ(Shown("Width"), std::to_string(page.right));
    ClickCell("Width");
    Type("300");
    Key(VK_TAB);
    EXPECT_EQ(Shown("Width"), std::to_string(page.right));
    EXPECT_EQ(Shown("Left"), "0");
}

} // namespace
} // namespace orv::editor
