// Objects as the editor makes and keeps them. Every kind on the object
// palette placed on a page as the user places it (its palette button
// pressed, the page clicked, the project saved): the saved record must hold
// a size that shows the new object whole. A list's stored selection kept
// through a save, and Cut on a TabSheet.
#include "base/fsys.h"
#include "base/stream.h"
#include "model/object_template.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/pump.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <string>

namespace orv::editor {
namespace {

using model::TAuObject;
using model::TAuObjectKind;

// A height of 0 in the table stands for "as high as the control's text
// field": the platform decides it from the font, so only a range that
// shows one line of text whole is checked.
struct NewSize {
    TAuObjectKind kind;
    const char* name;
    int width, height;
};

// In the palette's order after Select. The containers, whose size nothing
// else fixes, are made large enough to hold other objects and show their
// caption or tabs; the notebook as wide as the media kinds, for its tabs.
constexpr NewSize kSizes[] = {
    {TAuObjectKind::ScrollBox, "ScrollBox1", 193, 193},
    {TAuObjectKind::Panel, "Panel1", 193, 193},
    {TAuObjectKind::TabNotebook, "TabNotebook1", 289, 193},
    {TAuObjectKind::GroupBox, "GroupBox1", 193, 193},
    {TAuObjectKind::Button, "Button1", 97, 25},
    {TAuObjectKind::ImageButton, "ImageButton1", 97, 25},
    {TAuObjectKind::Image, "Image1", 193, 193},
    {TAuObjectKind::Bevel, "Bevel1", 193, 193},
    {TAuObjectKind::SimpleText, "SimpleText1", 193, 193},
    {TAuObjectKind::ScrollText, "ScrollText1", 193, 193},
    {TAuObjectKind::Link, "Link1", 97, 17},
    {TAuObjectKind::Splitter, "Splitter1", 5, -1}, // placed in a GroupBox, below
    {TAuObjectKind::FadeButton, "FadeButton1", 193, 49},
    {TAuObjectKind::Label, "Label1", 97, 17},
    {TAuObjectKind::Text, "Text1", 193, 193},
    {TAuObjectKind::Shape, "Shape1", 193, 193},
    {TAuObjectKind::Balloon, "Balloon1", 193, 65},
    {TAuObjectKind::Note, "Note1", 193, 193},
    {TAuObjectKind::ListBox, "ListBox1", 193, 193},
    {TAuObjectKind::DropDownList, "DropDownList1", 193, 0},
    {TAuObjectKind::ListView, "ListView1", 193, 193},
    {TAuObjectKind::TreeView, "TreeView1", 193, 193},
    {TAuObjectKind::ShellListView, "ShellListView1", 193, 193},
    {TAuObjectKind::ShellTreeView, "ShellTreeView1", 193, 193},
    {TAuObjectKind::TextBox, "TextBox1", 193, 193},
    {TAuObjectKind::RichText, "RichText1", 193, 193},
    {TAuObjectKind::Browser, "Browser1", 289, 193},
    {TAuObjectKind::MediaPlayer, "MediaPlayer1", 289, 193},
    {TAuObjectKind::FlashPlayer, "FlashPlayer1", 289, 193},
    {TAuObjectKind::SlideShow, "SlideShow1", 289, 193},
    {TAuObjectKind::Edit, "Edit1", 97, 0},
    {TAuObjectKind::UserPassword, "UserPassword1", 193, 49},
    {TAuObjectKind::CheckBox, "CheckBox1", 97, 17},
    {TAuObjectKind::RadioButton, "RadioButton1", 97, 17},
};

class NewObjectTest : public test::EditorApp {
protected:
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
};

TEST_F(NewObjectTest, EveryPaletteKindIsSavedAtASizeThatShowsItWhole) {
    // A Splitter only goes into a ScrollBox, GroupBox or TabSheet: this one
    // holds it, well away from where the other kinds are placed.
    constexpr int kHolderLeft = 400, kHolderTop = 40, kHolderSide = 160;
    test::WritePlacedProject(
        project_.path(), "Sizes",
        {{TAuObjectKind::GroupBox, "Holder", kHolderLeft, kHolderTop, kHolderSide, kHolderSide}});
    OpenEditor(project_.path(), "");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(Design(), nullptr);
    for (size_t i = 0; i < std::size(kSizes); ++i) {
        const NewSize& want = kSizes[i];
        SCOPED_TRACE(want.name);
        const bool splitter = want.kind == TAuObjectKind::Splitter;
        PaletteClick(static_cast<int>(i) + 1);
        if (splitter)
            ClickDesign(kHolderLeft + 40, kHolderTop + 80);
        else
            ClickDesign(16, 16);
        auto page = Saved();
        TAuObject* holder = model::FindObject(*page->Root, "Holder");
        ASSERT_NE(holder, nullptr);
        const TAuObject* made = model::FindObject(splitter ? *holder : *page->Root, want.name);
        ASSERT_NE(made, nullptr) << "nothing placed";
        EXPECT_EQ(made->Kind(), want.kind);
        EXPECT_EQ(made->Width, want.width);
        if (splitter) {
            // Aligned to its container's left edge, as high as its client
            // area (the box less its caption and frame).
            EXPECT_GT(made->Height, kHolderSide - 40);
            EXPECT_LE(made->Height, kHolderSide);
        } else if (want.height == 0) {
            // One line of 16-pixel text and a frame, and no more than two.
            EXPECT_GE(made->Height, 18);
            EXPECT_LE(made->Height, 32);
        } else {
            EXPECT_EQ(made->Height, want.height);
        }
        // Gone again, so that the next kind lands on the bare page.
        Key(VK_DELETE);
        page = Saved();
        ASSERT_EQ(page->Root->ChildCount(), 1u);
        ASSERT_EQ(page->Root->Child(0).ChildCount(), 0u);
    }
}

// A multi-select list with no current item keeps the items' stored
// selection through the editor: loaded on the design surface and saved
// after an unrelated change.
TEST_F(NewObjectTest, AMultiSelectListKeepsItsSelectionThroughASave) {
    test::WritePlacedProject(project_.path(), "Lists",
                             {{TAuObjectKind::ListBox, "List", 40, 40, 120, 120},
                              {TAuObjectKind::Button, "Other", 304, 40, 80, 24}},
                             [](model::TPageRecord& page) {
                                 auto& p = page.Root->Child(0).As<model::ListBoxProps>();
                                 p.MultiSelect = true;
                                 p.SelectedIndex = -1;
                                 for (const char* caption : {"A", "B", "C", "D"}) {
                                     model::TListBoxItem item;
                                     item.Name = item.Caption = caption;
                                     item.Selected = caption[0] == 'B' || caption[0] == 'D';
                                     p.Items.push_back(std::move(item));
                                 }
                             });
    OpenEditor(project_.path(), "");
    ASSERT_FALSE(HasFatalFailure());
    ClickDesign(320, 50);
    Key(VK_RIGHT, test::kCtrl); // the button one pixel right: the page is changed
    auto page = Saved();
    const TAuObject* other = model::FindObject(*page->Root, "Other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Left, 305);
    const TAuObject* list = model::FindObject(*page->Root, "List");
    ASSERT_NE(list, nullptr);
    const auto& p = list->As<model::ListBoxProps>();
    ASSERT_EQ(p.Items.size(), 4u);
    std::string flags;
    for (const auto& item : p.Items)
        flags += item.Selected ? '1' : '0';
    EXPECT_EQ(flags, "0101");
    // The focus rests on A, which is not selected: there is no current item.
    EXPECT_EQ(p.SelectedIndex, -1);
}

// A TabSheet never goes to the clipboard, but Cut still deletes it.
TEST_F(NewObjectTest, CutTakesALoneTabSheetOutOfItsNotebook) {
    test::WritePlacedProject(project_.path(), "Sheets",
                             {{TAuObjectKind::TabNotebook, "Book", 20, 20, 289, 193},
                              {TAuObjectKind::TabSheet, "Sheet1", 0, 0, 0, 0, 0},
                              {TAuObjectKind::TabSheet, "Sheet2", 0, 0, 0, 0, 0}});
    OpenEditor(project_.path(), "");
    ASSERT_FALSE(HasFatalFailure());
    ClickNode("Sheet2");
    ASSERT_TRUE(Menu({"Edit", "Cut"}));
    auto page = Saved();
    const TAuObject* book = model::FindObject(*page->Root, "Book");
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->ChildCount(), 1u);
    EXPECT_EQ(book->Child(0).Name, "Sheet1");
}

// The thumbnail of a windowless object added to the templates shows the
// object alone on white: not the page's colour nor its grid under it.
TEST_F(NewObjectTest, AWindowlessTemplateThumbnailShowsTheObjectAloneOnWhite) {
    ASSERT_TRUE(fsys::CreateDir(program_ / "Templates"));
    ASSERT_TRUE(fsys::CreateDir(program_ / "Templates\\Objects"));
    const std::string group = program_ / "Templates\\Objects\\01_Frames";
    ASSERT_TRUE(fsys::CreateDir(group));
    // A red page; the bevel's box has nothing of its own inside its lines.
    test::WritePlacedProject(
        project_.path(), "Thumbs", {{TAuObjectKind::Bevel, "Frame", 40, 40, 192, 96}},
        [](model::TPageRecord& page) { page.Root->As<model::PanelProps>().BackColor = 0x0000FF; });
    OpenEditor(project_.path(), "Yes");
    ASSERT_FALSE(HasFatalFailure());
    ClickDesign(80, 80);
    ASSERT_TRUE(Menu({"Tools", "Add Object to Templates..."}));
    gfx::Image preview;
    ASSERT_TRUE(model::LoadObjectTemplatePreview(fsys::Join(group, "Bevel001"), preview));
    ASSERT_EQ(preview.width, 64);
    ASSERT_EQ(preview.height, 48);
    test::KeepShot(preview, "template-thumbnail-bevel");
    // 192 x 96 fitted into 64 x 48: 64 x 32 at top 8. White inside the
    // lines and around the box; the box's left line (the shadow colour of
    // a lowered bevel) in its first column.
    auto rgb = [&](int x, int y) { return preview.At(x, y) & 0xFFFFFFu; };
    EXPECT_EQ(rgb(32, 24), 0xFFFFFFu);
    EXPECT_EQ(rgb(16, 16), 0xFFFFFFu);
    EXPECT_EQ(rgb(32, 2), 0xFFFFFFu);
    EXPECT_NE(rgb(0, 24), 0xFFFFFFu);
    int red = 0;
    for (uint32_t px : preview.pixels)
        red += (px & 0xFFFFFFu) == 0xFF0000u;
    EXPECT_EQ(red, 0) << "the page shows through";
}

} // namespace
} // namespace orv::editor
