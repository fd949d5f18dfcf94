// The menu editor and the panel and column editors opened through their
// entries and driven as a user drives them; what the caller gets back is
// written and read back through the model's records.
#include "base/messagelog.h"
#include "editor/actions/edit_actions.h"
#include "model/kinds.h"
#include "model/object.h"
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
    // Each item is written to a fresh MemoryStream and read back from it, so an item that fails to
    // write or read still adds an entry, and out stays the same length and order as items.
    std::vector<model::TMenuItem> out;
    RecordingReporter r;
    for (const auto& m : items) {
        MemoryStream s;
        EXPECT_TRUE(model::WriteMenuItem(s, m, r));
        // Rewinding is needed, or ReadMenuItem would start after the bytes just written.
        s.Seek(0);
        model::TMenuItem back;
        EXPECT_TRUE(model::ReadMenuItem(s, back, r));
        out.push_back(back);
    }
    return out;
}

// The name comes from the action text kept in Hint, not from Caption; a new item whose caption
// equals its name, like MenuItem4, shows both the same.
std::string NameOf(const model::TMenuItem& m) {
    return model::ActionTextName(m.Hint);
}

class ItemsEditorTest : public ::testing::Test {
protected:
    // Points the message log at a file in this test's temp dir so tests can read what the dialogs
    // reported, and empties the answers variable; MessageLog::Reload follows the _putenv calls so
    // the new values are used.
    void SetUp() override {
        owner_ = CreateWindowExW(0, L"STATIC", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        _putenv(("ORVEXA_MESSAGE_LOG=" + (dir_ / "log.txt")).c_str());
        _putenv("ORVEXA_ANSWERS=");
        MessageLog::Reload();
    }
    // Clearing the log variable and reloading keeps later tests from writing into this test's log
    // file.
    void TearDown() override {
        DestroyWindow(owner_);
        _putenv("ORVEXA_MESSAGE_LOG=");
        MessageLog::Reload();
    }
    test::TempDir dir_;
    HWND owner_ = nullptr;
    ActionEditContext ctx_;
};

// Trace: three adds give MenuItem2, 3, 4; deleting root 2 leaves 1, 2, 4; the new root takes 3,
// the smallest free number, and is appended, giving 1, 2, 4, 3; dragging root 2 before root 0
// gives 4, 1, 2, 3.
TEST_F(ItemsEditorTest, MenuItemsAddedDeletedAndReorderedAreInTheSavedMenu) {
    std::vector<model::TMenuItem> menu(1);
    menu[0].Caption = "&File && Folders";
    RecordingReporter r;
    // The single item starts named MenuItem1 with an empty action list.
    ASSERT_TRUE(model::ActionListToText("MenuItem1", {}, menu[0].Hint, r));

    // The editor runs modally on this thread, the lambda on the driver's thread; changed is what
    // EditMenuItems returns.
    bool changed = DriveWhile<bool>(
        [&] { return EditMenuItems(owner_, ctx_, menu); },
        [](Driver& d) {
            HWND dlg = d.Window("Menu Editor");
            // Window has already recorded the failure, and DriveWhile then keeps closing the
            // dialog, so the modal call returns.
            if (!dlg)
                return;
            HWND tree = d.Child(dlg, L"SysTreeView32");
            for (int i = 0; i < 3; ++i)
                d.Press(dlg, "Add Root Item");        // MenuItem2, MenuItem3, MenuItem4
            d.ClickItem(tree, Driver::Root(tree, 2)); // MenuItem3
            d.Press(dlg, "Delete Item");
            d.ClickItem(tree, Driver::Root(tree, 0));
            // The caption field shows "&File && Folders" as "File & Folders": the doubled
            // ampersand becomes one and the single one is dropped.
            EXPECT_EQ(Driver::TextOf(d.Child(dlg, L"Edit", "", 0)), "File & Folders");
            d.Press(dlg, "Add Sub Item");
            HWND shortcut = d.Child(dlg, L"ComboBox");
            // The shortcut combo box is typed into through its own Edit child, which is found
            // under the combo rather than under the dialog.
            d.Type(d.Child(shortcut, L"Edit"), "Ctrl+Q");
            d.Press(dlg, "Add Root Item"); // MenuItem3 again: the smallest free number
            // MenuItem4 is dragged in front of MenuItem1.
            d.DragItem(tree, Driver::Root(tree, 2), Driver::Root(tree, 0));
            test::Shot(dlg, "items-editor-menu");
            d.Press(dlg, "&OK");
        });
    ASSERT_TRUE(changed);
    // The checks run on the records read back, so they cover what survives writing and reading,
    // not just what the dialog left in menu.
    auto saved = ThroughRecords(menu);
    ASSERT_EQ(saved.size(), 4u);
    std::vector<std::string> names;
    for (const auto& m : saved)
        names.push_back(NameOf(m));
    EXPECT_EQ(names,
              (std::vector<std::string>{"MenuItem4", "MenuItem1", "MenuItem2", "MenuItem3"}));
    // saved[1] is MenuItem1 once MenuItem4 has been dragged in front of it.
    EXPECT_EQ(saved[1].Caption, "File && Folders"); // the literal ampersand kept
    ASSERT_EQ(saved[1].Items.size(), 1u);
    EXPECT_EQ(NameOf(saved[1].Items[0]), "MenuItem1");
    // The value the test expects for the typed "Ctrl+Q": 'Q' with 0x4000 set.
    EXPECT_EQ(saved[1].Items[0].ShortCut, 0x4000 | 'Q');
    EXPECT_EQ(saved[0].Caption, "MenuItem4");
}

// The second item's Hint holds bytes that do not read as actions; opening the editor, selecting
// that item and pressing OK must not change anything.
TEST_F(ItemsEditorTest, MenuOkWithoutAChangeLeavesTheMenu) {
    std::vector<model::TMenuItem> menu(2);
    menu[0].Caption = "&Open";
    menu[1].Caption = "Close";
    // Action bytes that do not read: the item is kept as stored.
    menu[1].Hint = std::string("MenuItem2\x01\x05\x00\x00\x00", 14);
    // A copy taken before the dialog, to compare the whole menu afterwards.
    const auto before = menu;
    EXPECT_FALSE(DriveWhile<bool>([&] { return EditMenuItems(owner_, ctx_, menu); },
                                  [](Driver& d) {
                                      HWND dlg = d.Window("Menu Editor");
                                      if (!dlg)
                                          return;
                                      HWND tree = d.Child(dlg, L"SysTreeView32");
                                      // Selecting the item alone must not count as an edit of it.
                                      d.ClickItem(tree, Driver::Root(tree, 1));
                                      d.Press(dlg, "&OK");
                                  }));
    EXPECT_EQ(menu, before);
    const std::string log = test::ReadFile(dir_ / "log.txt");
    // A report ending in "/5502)" has to appear in the log file.
    EXPECT_NE(log.find("/5502)"), std::string::npos) << log;
}

// The first panel's width is cleared; since the test expects it to stay 80, an empty width keeps
// the old value. The added panel is expected with the default text, alignment 2 (shown as Center)
// and width 100.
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
                                        // The second visible Edit of the dialog, which the test
                                        // treats as the width field.
                                        HWND width = d.Child(dlg, L"Edit", "", 1);
                                        d.ClearEdit(width); // an empty width keeps 80
                                        d.Press(dlg, "&Add");
                                        // Choose works on the row Add left selected, which the
                                        // check of row 1's alignment cell confirms.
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

// MinWidth and AutoSize have no control in the dialog; typing "s" after "Name" must change only
// the caption.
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
                                        // Type sends End first, so the "s" lands after the
                                        // existing "Name".
                                        d.Type(d.Child(dlg, L"Edit", "", 0), "s");
                                        d.Press(dlg, "&OK");
                                    });
    ASSERT_TRUE(changed);
    ASSERT_EQ(cols.size(), 1u);
    EXPECT_EQ(cols[0].Caption, "Names");
    EXPECT_EQ(cols[0].MinWidth, 30);
    EXPECT_TRUE(cols[0].AutoSize);
}

// A 16 x 16 PNG picture file, for the file dialog's answer.
std::string WriteIcon(const test::TempDir& dir) {
    // All 256 pixels (16 x 16) are one opaque colour; the path returned is the one placed in the
    // answers variable.
    gfx::Image img;
    img.width = img.height = 16;
    img.pixels.assign(256, 0xFFCC2020u);
    std::vector<uint8_t> png;
    // On a failed encode or write the failure is recorded but the path is still returned.
    EXPECT_TRUE(gfx::EncodePng(img, png));
    const std::string path = dir / "icon.png";
    EXPECT_TRUE(test::WriteFile(path, std::string(png.begin(), png.end())));
    return path;
}

// The item's icon button opens the picture editor; the answered file is
// loaded and accepted there.
void PickIconInPictureEditor(Driver& d, HWND dlg) {
    // The click is posted because the button opens a modal editor; a sent click would block the
    // driver's thread until that editor closed.
    d.ClickOpening(d.ButtonOf(dlg, "&Select..."));
    HWND editor = d.Window("Image Editor");
    if (!editor)
        return;
    // With the answers variable set to the icon's path, Load takes that file as the file dialog's
    // answer.
    d.Press(editor, "&Load...");
    // Waits until the picture editor is hidden and the item dialog has handled the result before
    // the script goes on.
    d.PressClosing(editor, "&OK", dlg);
}

// The object as the next program reads it from the page.
std::unique_ptr<model::TAuObject> Saved(const model::TAuObject& obj) {
    // Round-trips the whole object through one record, so the checks see what a later read of the
    // page would see.
    MemoryStream s;
    RecordingReporter r;
    EXPECT_TRUE(model::WriteObjectRecord(s, obj, r));
    s.Seek(0);
    auto back = std::make_unique<model::TAuObject>();
    EXPECT_TRUE(model::ReadObjectRecord(s, *back, nullptr, r));
    return back;
}

// Trace: Add Item appends ListItem3, Move Up puts it between First and Second, and " x" is
// appended to its caption "ListItem3".
TEST_F(ItemsEditorTest, ListItemsWithIconsAddedMovedAndSaved) {
    const std::string icon = WriteIcon(dir_);
    // Set before the dialog opens, and reloaded, so the picture editor's Load finds the icon's
    // path as the file dialog's answer.
    _putenv(("ORVEXA_ANSWERS=" + icon).c_str());
    MessageLog::Reload();
    model::TAuObject list(model::TAuObjectKind::ListBox);
    list.Name = "ListBox1";
    auto& items = list.As<model::ListBoxProps>().Items;
    items.resize(2);
    items[0].Name = "ListItem1";
    items[0].Caption = "First";
    items[0].Selected = true;
    items[1].Name = "ListItem2";
    items[1].Caption = "Second";

    bool changed = DriveWhile<bool>([&] { return EditListItems(owner_, ctx_, list); },
                                    [](Driver& d) {
                                        HWND dlg = d.Window("List Item Editor");
                                        if (!dlg)
                                            return;
                                        d.Press(dlg, "&Add Item");
                                        PickIconInPictureEditor(d, dlg);
                                        d.Press(dlg, "Move Up");
                                        // The first visible Edit, which holds the selected item's
                                        // caption.
                                        d.Type(d.Child(dlg, L"Edit"), " x");
                                        test::Shot(dlg, "items-editor-list");
                                        d.Press(dlg, "&OK");
                                    });
    ASSERT_TRUE(changed);
    auto saved = Saved(list);
    const auto& back = saved->As<model::ListBoxProps>().Items;
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].Caption, "First");
    EXPECT_TRUE(back[0].Selected); // no control for it: kept
    EXPECT_EQ(back[1].Name, "ListItem3");
    EXPECT_EQ(back[1].Caption, "ListItem3 x");
    EXPECT_EQ(back[1].Icon.Class, model::PictureClass::Png);
    EXPECT_EQ(back[2].Caption, "Second");
}

// The root starts with no children-list entries; after OK it must hold one per child node, A, B
// and the added TreeNode3, while the added root is expected as TreeNode2.
TEST_F(ItemsEditorTest, TreeNodesWithIconsAndTheirChildrenListsSaved) {
    const std::string icon = WriteIcon(dir_);
    _putenv(("ORVEXA_ANSWERS=" + icon).c_str());
    MessageLog::Reload();
    model::TAuObject tree(model::TAuObjectKind::TreeView);
    tree.Name = "TreeView1";
    auto& nodes = tree.As<model::TreeViewProps>().Items;
    nodes.resize(1);
    nodes[0].Data.Name = "TreeNode1";
    nodes[0].Data.Caption = "Root";
    nodes[0].Nodes.resize(2);
    nodes[0].Nodes[0].Data.Name = "TreeNode1";
    nodes[0].Nodes[0].Data.Caption = "A";
    nodes[0].Nodes[1].Data.Name = "TreeNode2";
    nodes[0].Nodes[1].Data.Caption = "B";

    bool changed = DriveWhile<bool>([&] { return EditViewItems(owner_, ctx_, tree); },
                                    [](Driver& d) {
                                        HWND dlg = d.Window("TreeView Item Editor");
                                        if (!dlg)
                                            return;
                                        HWND view = d.Child(dlg, L"SysTreeView32");
                                        // Selecting the root first makes Add Item add a child of
                                        // it rather than a root.
                                        d.ClickItem(view, Driver::Root(view, 0));
                                        d.Press(dlg, "&Add Item"); // a third child of Root
                                        PickIconInPictureEditor(d, dlg);
                                        d.Press(dlg, "Add Root Item");
                                        test::Shot(dlg, "items-editor-tree");
                                        d.Press(dlg, "&OK");
                                    });
    ASSERT_TRUE(changed);
    auto saved = Saved(tree);
    const auto& back = saved->As<model::TreeViewProps>().Items;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Data.Name, "TreeNode2");
    ASSERT_EQ(back[0].Nodes.size(), 3u);
    EXPECT_EQ(back[0].Nodes[2].Data.Name, "TreeNode3");
    EXPECT_EQ(back[0].Nodes[2].Data.Icon.Class, model::PictureClass::Png);
    ASSERT_EQ(back[0].Data.Items.size(), 3u);
    EXPECT_EQ(back[0].Data.Items[0].Caption, "A");
    EXPECT_EQ(back[0].Data.Items[2].Caption, "TreeNode3");
}

// The root has two child nodes and three children-list entries, of which the first two stand for
// the nodes; Delete on entry 0 is refused and logged, and Clear removes only Entry2.
TEST_F(ItemsEditorTest, ANodesChildrenListIsEditedAsAListViewAndLinkedItemsStay) {
    model::TAuObject tree(model::TAuObjectKind::TreeView);
    auto& nodes = tree.As<model::TreeViewProps>().Items;
    nodes.resize(1);
    nodes[0].Data.Name = "TreeNode1";
    nodes[0].Data.Caption = "Root";
    nodes[0].Nodes.resize(2);
    nodes[0].Data.Items.resize(3); // two stand for the child nodes, one does not
    for (int i = 0; i < 3; ++i)
        nodes[0].Data.Items[i].Caption = "Entry" + std::to_string(i);

    bool changed = DriveWhile<bool>(
        [&] { return EditViewItems(owner_, ctx_, tree); },
        [](Driver& d) {
            HWND dlg = d.Window("TreeView Item Editor");
            if (!dlg)
                return;
            HWND view = d.Child(dlg, L"SysTreeView32");
            d.ClickItem(view, Driver::Root(view, 0));
            // Posted, because the children-list editor is itself modal and opens on top of the
            // item dialog.
            d.PressOpening(dlg, "Edit Items display in associated ListView Object...");
            HWND nested = d.Window("ListView Item Editor");
            if (!nested)
                return;
            HWND items = d.Child(nested, L"SysTreeView32");
            d.ClickItem(items, Driver::Root(items, 0));
            d.Press(nested, "&Delete Item"); // refused: it stands for a node
            d.Press(nested, "C&lear");       // only the third goes
            test::Shot(nested, "items-editor-children-list");
            // The outer dialog must have taken the nested result before its own OK is pressed.
            d.PressClosing(nested, "&OK", dlg);
            d.Press(dlg, "&OK");
        });
    ASSERT_TRUE(changed);
    // Read straight from tree, without a record round trip.
    const auto& back = tree.As<model::TreeViewProps>().Items[0].Data.Items;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Caption, "Entry1");
    const std::string log = test::ReadFile(dir_ / "log.txt");
    // The tree has no associated list view on the page, so this message is also expected in the
    // log.
    EXPECT_NE(log.find("Associated ListView"), std::string::npos) << log; // none on the page
    EXPECT_NE(log.find("Can not delete the item that is associated with a TreeVeiw item."),
              std::string::npos)
        << log;
}

} // namespace
} // namespace orv::editor::actions
