// The item editors' rules without windows: names, captions, widths,
// shortcuts and the menu's working records.
#include "editor/actions/items.h"

#include <gtest/gtest.h>

namespace orv::editor::actions {
namespace {

TEST(ItemNames, TheSmallestFreeNumberAmongSiblings) {
    EXPECT_EQ(FreshName("MenuItem", {}), "MenuItem1");
    EXPECT_EQ(FreshName("MenuItem", {"MenuItem1", "MenuItem3"}), "MenuItem2");
    EXPECT_EQ(FreshName("ListItem", {"listitem1"}), "ListItem1"); // case counts

    // Three roots, the second deleted: the next root is MenuItem2 again; a
    // child of MenuItem1 is named among its own siblings only.
    std::vector<MenuRecord> roots;
    for (int i = 0; i < 3; ++i)
        roots.push_back(NewMenuRecord(roots));
    EXPECT_EQ(roots[2].name, "MenuItem3");
    EXPECT_EQ(roots[2].caption, "MenuItem3");
    roots.erase(roots.begin() + 1);
    EXPECT_EQ(NewMenuRecord(roots).name, "MenuItem2");
    EXPECT_EQ(NewMenuRecord(roots[0].items).name, "MenuItem1");
}

TEST(ItemCaptions, AcceleratorMarksGoAndLiteralAmpersandsStay) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"&Open", "Open"},
                 {"Save && Exit", "Save & Exit"},
                 {"&&&x", "&x"},
                 {"End&", "End"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(StripAccelerators(c.stored), c.shown) << c.stored;

    // A literal ampersand is written back so the menu still shows it.
    model::TMenuItem item;
    item.Caption = "Save && E&xit";
    RecordingReporter r;
    std::vector<model::TMenuItem> back;
    ASSERT_TRUE(RecordsToMenu(MenuToRecords({item}, nullptr), back, r));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Caption, "Save && Exit");
}

TEST(ItemWidths, TypedWidthsAreClampedAndBadTextKeepsTheOldWidth) {
    const struct {
        const char* text;
        int32_t want;
    } cases[] = {{"120", 120}, {"0", 1},    {"100000000000", 9999}, {"-5", 1},
                 {"", 77},     {"abc", 77}, {"12px", 77},           {" 40 ", 40}};
    for (const auto& c : cases)
        EXPECT_EQ(WidthFromText(c.text, 77), c.want) << c.text;
}

TEST(Shortcuts, TheListAndTheTextsRoundTrip) {
    const auto& list = ShortcutTexts();
    ASSERT_EQ(list.size(), 108u);
    EXPECT_EQ(list.front(), "Ctrl+A");
    EXPECT_EQ(list[26], "Ctrl+Alt+A");
    EXPECT_EQ(list.back(), "Shift+Alt+BkSp");
    for (const std::string& t : list) {
        int16_t code = TextToShortcut(t);
        EXPECT_NE(code, 0) << t;
        EXPECT_EQ(ShortcutToText(code), t);
    }
    EXPECT_EQ(TextToShortcut("Ctrl+Q"), 0x4000 | 'Q');
    EXPECT_EQ(TextToShortcut("ctrl+q"), 0x4000 | 'Q');
    EXPECT_EQ(TextToShortcut("Hyper+Q"), 0);
    EXPECT_EQ(TextToShortcut("Ctrl+"), 0);
    EXPECT_EQ(TextToShortcut("Nothing"), 0);
    EXPECT_EQ(ShortcutToText(0), "");
}

TEST(MenuRecords, ItemsRoundTripWithNamesActionsAndSubItems) {
    model::TMenuItem file;
    file.Caption = "File";
    model::TAuActions acts(1);
    acts[0].Kind = static_cast<uint8_t>(model::TAuActionKind::Exit);
    RecordingReporter r;
    ASSERT_TRUE(model::ActionListToText("MenuItem1", acts, file.Hint, r));
    model::TMenuItem quit = file;
    quit.Caption = "Quit";
    quit.ShortCut = TextToShortcut("Ctrl+Q");
    quit.Checked = true;
    file.Items = {quit};

    int damaged = 0;
    auto recs = MenuToRecords({file}, &damaged);
    EXPECT_EQ(damaged, 0);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].name, "MenuItem1");
    EXPECT_EQ(recs[0].onClick, acts);
    ASSERT_EQ(recs[0].items.size(), 1u);
    std::vector<model::TMenuItem> back;
    ASSERT_TRUE(RecordsToMenu(recs, back, r));
    EXPECT_EQ(back, std::vector<model::TMenuItem>{file});

    // A hint whose action bytes are damaged goes back as it was.
    model::TMenuItem bad = quit;
    bad.Hint = std::string("MenuItem9\x01\x05\x00\x00\x00", 14);
    recs = MenuToRecords({bad}, &damaged);
    EXPECT_EQ(damaged, 1);
    ASSERT_TRUE(RecordsToMenu(recs, back, r));
    EXPECT_EQ(back[0].Hint, bad.Hint);
}

TEST(TreeChildEntries, KeptInStepWithTheChildNodes) {
    model::TListViewItem node;
    AddChildEntry(node, {"A", "B"}, "C"); // two children, an empty list
    ASSERT_EQ(node.Items.size(), 3u);
    EXPECT_EQ(node.Items[0].Caption, "A");
    EXPECT_EQ(node.Items[2].Caption, "C");
    AddChildEntry(node, {"A", "B", "C"}, "D"); // a list already there grows by one
    EXPECT_EQ(node.Items.size(), 4u);
    RemoveChildEntry(node, 1);
    EXPECT_EQ(node.Items[1].Caption, "C");
    RemoveChildEntry(node, 9); // shorter lists are left alone
    EXPECT_EQ(node.Items.size(), 3u);
}

} // namespace
} // namespace orv::editor::actions
