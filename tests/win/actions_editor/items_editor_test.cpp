// The menu editor and the panel and column editors opened through their
// entries and driven as a user drives them; what the caller gets back is
// written and read back through the model's records.
#include "base/messagelog.h"
#include "editor/actions/edit_actions.h"
#include "model/kinds.h"
#include "support/pump.h"
#include "support/tempdir.h"
#include "win/actions_editor/driver.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv::editor::actions {
namespace {

using test::Driver;
using test::DriveWhile;

// The menu as the next program reads it from the project.
std::vector<model::TMenuItem> ThroughRecords(const std::vector<model::TMenuItem>& items) {
    std::vector<model::TMenuItem> out;
    RecordingReporter r;
    for (const auto& m : items) {
        MemoryStream s;
        EXPECT_TRUE(model::WriteMenuItem(s, m, r));
        s.Seek(0);
        model::TMenuItem back;
        EXPECT_TRUE(model::ReadMenuItem(s, back, r));
        out.push_back(back);
    }
    return out;
}

std::string NameOf(const model::TMenuItem& m) {
    return model::ActionTextName(m.Hint);
}

class ItemsEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner_ = CreateWindowExW(0, L"STATIC", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        _putenv(("ORVEXA_MESSAGE_LOG=" + (dir_ / "log.txt")).c_str());
        _putenv("ORVEXA_ANSWERS=");
        MessageLog::Reload();
    }
    void TearDown() override {
        DestroyWindow(owner_);
        _putenv("ORVEXA_MESSAGE_LOG=");
        MessageLog::Reload();
    }
    test::TempDir dir_;
    HWND owner_ = nullptr;
    ActionEditContext ctx_;
};

TEST_F(ItemsEditorTest, MenuItemsAddedDeletedAndReorderedAreInTheSavedMenu) {
    std::vector<model::TMenuItem> menu(1);
    menu[0].Caption = "&File && Folders";
    RecordingReporter r;
    ASSERT_TRUE(model::ActionListToText("MenuItem1", {}, menu[0].Hint, r));

    bool changed = DriveWhile<bool>(
        [&] { return EditMenuItems(owner_, ctx_, menu); },
        [](Driver& d) {
            HWND dlg = d.Window("Menu Editor");
            if (!dlg)
                return;
            HWND tree = d.Child(dlg, L"SysTreeView32");
            for (int i = 0; i < 3; ++i)
                d.Press(dlg, "Add Root Item");        // MenuItem2, MenuItem3, MenuItem4
            d.ClickItem(tree, Driver::Root(tree, 2)); // MenuItem3
            d.Press(dlg, "Delete Item");
            d.ClickItem(tree, Driver::Root(tree, 0));
            EXPECT_EQ(Driver::TextOf(d.Child(dlg, L"Edit", "", 0)), "File & Folders");
            d.Press(dlg, "Add Sub Item");
            HWND shortcut = d.Child(dlg, L"ComboBox");
            d.Type(d.Child(shortcut, L"Edit"), "Ctrl+Q");
            d.Press(dlg, "Add Root Item"); // MenuItem3 again: the smallest free number
            // MenuItem4 is dragged in front of MenuItem1.
            d.DragItem(tree, Driver::Root(tree, 2), Driver::Root(tree, 0));
            test::Shot(dlg, "items-editor-menu");
            d.Press(dlg, "&OK");
        });
    ASSERT_TRUE(changed);
    auto saved = ThroughRecords(menu);
    ASSERT_EQ(saved.size(), 4u);
    std::vector<std::string> names;
    for (const auto& m : saved)
        names.push_back(NameOf(m));
    EXPECT_EQ(names,
              (std::vector<std::string>{"MenuItem4", "MenuItem1", "MenuItem2", "MenuItem3"}));
    EXPECT_EQ(saved[1].Caption, "File && Folders"); // the literal ampersand kept
    ASSERT_EQ(saved[1].Items.size(), 1u);
    EXPECT_EQ(NameOf(saved[1].Items[0]), "MenuItem1");
    EXPECT_EQ(saved[1].Items[0].ShortCut, 0x4000 | 'Q');
    EXPECT_EQ(saved[0].Caption, "MenuItem4");
}

TEST_F(ItemsEditorTest, MenuOkWithoutAChangeLeavesTheMenu) {
    std::vector<model::TMenuItem> menu(2);
    menu[0].Caption = "&Open";
    menu[1].Caption = "Close";
    const auto before = menu;
    EXPECT_FALSE(DriveWhile<bool>([&] { return EditMenuItems(owner_, ctx_, menu); },
                                  [](Driver& d) {
                                      HWND dlg = d.Window("Menu Editor");
                                      if (!dlg)
                                          return;
                                      HWND tree = d.Child(dlg, L"SysTreeView32");
                                      d.ClickItem(tree, Driver::Root(tree, 1));
                                      d.Press(dlg, "&OK");
                                  }));
    EXPECT_EQ(menu, before);
}

TEST_F(ItemsEditorTest, PanelWidthsFromTextAndNewPanels) {
    std::vector<model::TStatusPanel> panels(1);
    panels[0].Text = "Ready";
    panels[0].Width = 80;
    bool changed = DriveWhile<bool>([&] { return EditStatusPanels(owner_, panels); },
                                    [](Driver& d) {
                                        HWND dlg = d.Window("Status Bar Panels Editor");
                                        if (!dlg)
                                            return;
                                        HWND list = d.Child(dlg, L"SysListView32");
                                        d.ClickRow(list, 0);
                                        HWND width = d.Child(dlg, L"Edit", "", 1);
                                        d.ClearEdit(width); // an empty width keeps 80
                                        d.Press(dlg, "&Add");
                                        d.Choose(d.Child(dlg, L"ComboBox"), "Center");
                                        EXPECT_EQ(d.Cell(list, 1, 0), "New Panel");
                                        EXPECT_EQ(d.Cell(list, 1, 1), "Center");
                                        test::Shot(dlg, "items-editor-panels");
                                        d.Press(dlg, "&OK");
                                    });
    ASSERT_TRUE(changed);
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0].Text, "Ready");
    EXPECT_EQ(panels[0].Width, 80);
    EXPECT_EQ(panels[1].Text, "New Panel");
    EXPECT_EQ(panels[1].Alignment, 2);
    EXPECT_EQ(panels[1].Width, 100);
}

TEST_F(ItemsEditorTest, ColumnsKeepWhatTheDialogDoesNotShow) {
    std::vector<model::TListColumn> cols(1);
    cols[0].Caption = "Name";
    cols[0].MinWidth = 30;
    cols[0].AutoSize = true;
    bool changed = DriveWhile<bool>([&] { return EditListColumns(owner_, cols); },
                                    [](Driver& d) {
                                        HWND dlg = d.Window("ListView Column Editor");
                                        if (!dlg)
                                            return;
                                        d.ClickRow(d.Child(dlg, L"SysListView32"), 0);
                                        d.Type(d.Child(dlg, L"Edit", "", 0), "s");
                                        d.Press(dlg, "&OK");
                                    });
    ASSERT_TRUE(changed);
    ASSERT_EQ(cols.size(), 1u);
    EXPECT_EQ(cols[0].Caption, "Names");
    EXPECT_EQ(cols[0].MinWidth, 30);
    EXPECT_TRUE(cols[0].AutoSize);
}

} // namespace
} // namespace orv::editor::actions
