/*
 * Unit tests for the reference code: counting, renaming and file checking over every place a page
 * or project keeps actions. PageWithEveryPlace puts one copy of an action into each of fifteen
 * places, and ActionsAtEveryPlace writes the page, reads it back and pulls the action out of each
 * place again, so every rename is checked after a stored round trip. FourPages and CheckedProject
 * build projects saved to a temporary file, so pages that are not loaded are read from the file or
 * from their entry's cache. CheckedProject also keeps one ActionCheckMemo across a series of
 * checks, so later checks can count how many pages they had to read.
 */
#include "fixtures.h"
#include "model/references.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace orv::model {
namespace {

using K = TAuActionKind;
using Kind = TAuObjectKind;

// Builds a bare action; Kind is stored as its byte code, and Number defaults to 1 for the kinds
// whose Number selects nothing.
TAuAction Act(K kind, const std::string& p1, const std::string& p2 = {}, int32_t number = 1) {
    TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = p1;
    a.Param2 = p2;
    a.Number = number;
    return a;
}

// The new child is handed to the parent, and the reference AddChild returns is passed on so
// callers can set the child's properties in place.
TAuObject& Add(TAuObject& parent, Kind kind, const std::string& name) {
    auto o = std::make_unique<TAuObject>(kind);
    o->Name = name;
    return parent.AddChild(std::move(o));
}

// Menu items carry their actions as text in Hint under the name "Item", which FromMenu checks on
// the way back; a failed conversion is recorded as a test failure and the partial text is still
// returned.
std::string MenuHint(const TAuActions& list) {
    std::string text;
    RecordingReporter r;
    EXPECT_TRUE(ActionListToText("Item", list, text, r));
    return text;
}

// Every place a page keeps actions, each holding a copy of a: the page's
// lists, its menu bar (an item and a sub-item), the root's and objects'
// event lists, a popup menu, the items of each list kind, the check
// boxes' and image button's lists, and an Else list inside a Then list.
// The page also holds Panel1 with Button1 inside, the objects the object
// actions name.
std::unique_ptr<TPageRecord> PageWithEveryPlace(const TAuAction& a) {
    auto page = MakeBlankPage("Page1");
    TAuObject& root = *page->Root;
    page->OnShow = {a};
    page->OnClose = {a};
    TMenuItem item;
    item.Hint = MenuHint({a});
    TMenuItem sub;
    sub.Hint = MenuHint({a});
    item.Items.push_back(sub);
    page->MenuBarItems.push_back(item);
    root.OnClick = {a};
    TAuObject& panel = Add(root, Kind::Panel, "Panel1");
    panel.OnMouseUp = {a};
    TAuObject& button = Add(panel, Kind::Button, "Button1");
    TMenuItem popup;
    popup.Hint = MenuHint({a});
    button.PopupMenu.push_back(popup);
    // The action a sits only in the Else list of an action inside the Then list, so a visit must
    // go down through both nested lists to reach it.
    TAuAction branch = Act(K::IfThenElse, "", "", 6);
    TAuAction inner = Act(K::ShowMessage, "?", "", 3);
    inner.ElseActions = {a};
    branch.ThenActions = {inner};
    button.OnClick = {branch};
    TListBoxItem li;
    li.Actions.OnSelect = {a};
    // Root children are added in a fixed order (Panel1, ListBox1, DropDownList1, ListView1,
    // TreeView1, CheckBox1, RadioButton1, ImageButton1), and ActionsAtEveryPlace finds them by
    // these indices 0 to 7, so the two must change together.
    Add(root, Kind::ListBox, "ListBox1").As<ListBoxProps>().Items.push_back(li);
    TListBoxItem di;
    di.Actions.SelectActions = {a};
    Add(root, Kind::DropDownList, "DropDownList1").As<DropDownListProps>().Items.push_back(di);
    // The action is put on a child item, not the top item, so nested list view items must be
    // visited.
    TListViewItem vi, vchild;
    vchild.Actions.OnSelect = {a};
    vi.Items.push_back(vchild);
    Add(root, Kind::ListView, "ListView1").As<ListViewProps>().Items.push_back(vi);
    // The tree's action is two levels down: a child node's Data holds list view items, and one of
    // them keeps the action.
    TTreeNode node, child;
    TListViewItem shown;
    shown.Actions.SelectActions = {a};
    child.Data.Items.push_back(shown);
    node.Nodes.push_back(child);
    Add(root, Kind::TreeView, "TreeView1").As<TreeViewProps>().Items.push_back(node);
    Add(root, Kind::CheckBox, "CheckBox1").As<CheckBoxProps>().Actions.OnSelect = {a};
    Add(root, Kind::RadioButton, "RadioButton1").As<RadioButtonProps>().Actions.SelectActions = {a};
    Add(root, Kind::ImageButton, "ImageButton1").As<ImageButtonProps>().Actions.OnSelect = {a};
    return page;
}

// Parses a menu hint back into its list; if the list is empty a default action is returned instead
// of indexing past the end, so the caller's comparison fails rather than crashes.
TAuAction FromMenu(const TMenuItem& item) {
    TAuActions list;
    RecordingReporter r;
    EXPECT_TRUE(TextToActionList(item.Hint, list, r));
    EXPECT_EQ(ActionTextName(item.Hint), "Item");
    EXPECT_EQ(list.size(), 1u);
    return list.empty() ? TAuAction{} : list[0];
}

// The action at each place of PageWithEveryPlace, read from the page as
// stored and read back (so a menu hint must have been written again).
std::vector<TAuAction> ActionsAtEveryPlace(const TPageRecord& in) {
    // The page is written and read back so each rename is also checked after the menu hints have
    // been converted to text and parsed again.
    RecordingReporter r;
    MemoryStream m;
    EXPECT_TRUE(WritePageRecord(m, in, r));
    m.Seek(0);
    TPageRecord page;
    EXPECT_TRUE(ReadPageRecord(m, page, r));
    TAuObject& root = *page.Root;
    // Panel1 is the root's first child and Button1 the panel's first, as PageWithEveryPlace adds
    // them.
    TAuObject& panel = root.Child(0);
    TAuObject& button = panel.Child(0);
    return {
        page.OnShow.at(0),
        page.OnClose.at(0),
        FromMenu(page.MenuBarItems.at(0)),
        FromMenu(page.MenuBarItems.at(0).Items.at(0)),
        root.OnClick.at(0),
        panel.OnMouseUp.at(0),
        FromMenu(button.PopupMenu.at(0)),
        button.OnClick.at(0).ThenActions.at(0).ElseActions.at(0),
        root.Child(1).As<ListBoxProps>().Items.at(0).Actions.OnSelect.at(0),
        root.Child(2).As<DropDownListProps>().Items.at(0).Actions.SelectActions.at(0),
        root.Child(3).As<ListViewProps>().Items.at(0).Items.at(0).Actions.OnSelect.at(0),
        root.Child(4)
            .As<TreeViewProps>()
            .Items.at(0)
            .Nodes.at(0)
            .Data.Items.at(0)
            .Actions.SelectActions.at(0),
        root.Child(5).As<CheckBoxProps>().Actions.OnSelect.at(0),
        root.Child(6).As<RadioButtonProps>().Actions.SelectActions.at(0),
        root.Child(7).As<ImageButtonProps>().Actions.OnSelect.at(0),
    };
}
// Fifteen places: two page lists, two menu bar entries, the root's and panel's events, the popup,
// the nested Else list, and seven list, check box and button lists.
constexpr int kPlaces = 15;

// Which field names what, by kind: 1 Param1, 2 Param2, 0 none.
struct KindCase {
    K kind;
    int32_t number;
    int pageField, objectField;
};
// IfThenElse appears several times with different Number values because whether it names an object
// depends on Number; the first two rows name an object in Param1, and the last two name nothing.
const KindCase kKindCases[] = {
    {K::ShowSubPage, 1, 1, 0},
    {K::ShowSubPageModal, 1, 1, 0},
    {K::GoToPage, 1, 1, 0},
    {K::ShowFullScreenBackground, 1, 1, 0},
    {K::ShowLoginPage, 1, 1, 0},
    {K::ObjectShowText, 1, 0, 2},
    {K::ObjectShowImage, 1, 0, 2},
    {K::ObjectLoadFile, 1, 0, 2},
    {K::SetObjectFont, 1, 0, 2},
    {K::SetObjectBackColor, 1, 0, 2},
    {K::SetObjectEnable, 1, 0, 2},
    {K::SetObjectVisible, 1, 0, 2},
    {K::SetObjectAlpha, 1, 0, 2},
    {K::LoadObjectFromFile, 1, 0, 2},
    {K::SelectObjectOrItem, 1, 0, 2},
    {K::UnselectObjectOrItem, 1, 0, 2},
    {K::Play, 1, 0, 1},
    {K::Pause, 1, 0, 1},
    {K::Stop, 1, 0, 1},
    {K::Prev, 1, 0, 1},
    {K::Next, 1, 0, 1},
    {K::BackFirst, 1, 0, 1},
    {K::StepLast, 1, 0, 1},
    {K::DoSelectActions, 1, 0, 1},
    {K::SubmitLogin, 1, 0, 1},
    {K::IfThenElse, 9, 0, 1},
    {K::IfThenElse, 10, 0, 1},
    // The other conditions test files, file types and versions.
    {K::IfThenElse, 0, 0, 0},
    {K::IfThenElse, 4, 0, 0},
};

// Every kind: those of the table as given, every other kind naming
// nothing (a message, a file, a web address are not links).
std::vector<KindCase> AllKindCases() {
    // Starts from the table and adds one row for each code it does not list, with Number 1 and no
    // field; the loop also covers the two codes kActionKindCount and kActionKindCount + 1.
    std::vector<KindCase> all(std::begin(kKindCases), std::end(kKindCases));
    for (int code = 0; code < kActionKindCount + 2; ++code) {
        bool listed = false;
        // A code counts as listed if any row has it, so IfThenElse, with four rows, gets no extra
        // row.
        for (const KindCase& c : kKindCases)
            listed = listed || static_cast<int>(c.kind) == code;
        if (!listed)
            all.push_back({static_cast<K>(code), 1, 0, 0});
    }
    return all;
}

// Any index other than 1 or 2 gives Param3; the tests pass 1 to 3, so a row with field 0 expects
// all three fields unchanged.
std::string Field(const TAuAction& a, int i) {
    return i == 1 ? a.Param1 : i == 2 ? a.Param2 : a.Param3;
}

TEST(References, RenamingAPageReachesEveryKindAndPlace) {
    for (const KindCase& c : AllKindCases()) {
        SCOPED_TRACE(std::string(ActionKindName(static_cast<uint8_t>(c.kind))) + " " +
                     std::to_string(c.number));
        // All three parameters hold the old name, so a rename that touches a field other than the
        // kind's page field shows up as a wrong value.
        TAuAction a = Act(c.kind, "Page2", "Page2", c.number);
        a.Param3 = "Page2";
        auto page = PageWithEveryPlace(a);
        // A kind naming a page is found at all fifteen places; any other kind at none.
        int expected = c.pageField ? kPlaces : 0;
        EXPECT_EQ(CountPageReferences(*page, "Page2"), expected);
        TAuProject project;
        project.Pages.push_back(std::make_unique<TFormData>());
        // A one-entry project whose page 0 is the live page, with no file behind it.
        ProjectPages pages{project, "", 0, page.get()};
        // Starts at -1 so the test can tell a count that was never written from a count of zero.
        int changed = -1;
        RecordingReporter r;
        ASSERT_TRUE(RenameProjectPageReferences(pages, "Page2", "Intro", changed, r));
        EXPECT_EQ(changed, expected);
        for (const TAuAction& at : ActionsAtEveryPlace(*page))
            for (int f = 1; f <= 3; ++f)
                EXPECT_EQ(Field(at, f), f == c.pageField ? "Intro" : "Page2") << "field " << f;
        // A rename with nothing to report leaves the reporter empty.
        EXPECT_TRUE(r.entries.empty());
    }
}

TEST(References, RenamingAnObjectReachesEveryKindAndPlace) {
    for (const KindCase& c : AllKindCases()) {
        SCOPED_TRACE(std::string(ActionKindName(static_cast<uint8_t>(c.kind))) + " " +
                     std::to_string(c.number));
        // The path names Button1 inside Panel1, parts joined by " - ".
        TAuAction a = Act(c.kind, "Panel1 - Button1", "Panel1 - Button1", c.number);
        a.Param3 = "Panel1 - Button1";
        auto page = PageWithEveryPlace(a);
        int expected = c.objectField ? kPlaces : 0;
        // The button itself and the panel it is in are both named; the
        // actions they keep themselves (the button's two, the panel's three)
        // would go with them and are not counted.
        EXPECT_EQ(CountObjectReferences(*page, "Panel1 - Button1"), c.objectField ? 13 : 0);
        // Naming Panel1 leaves out its own OnMouseUp plus the button's two actions, so 15 - 3 =
        // 12; for the full path only the button's two are left out, giving 13.
        EXPECT_EQ(CountObjectReferences(*page, "Panel1"), c.objectField ? 12 : 0);
        EXPECT_EQ(CountObjectReferences(*page, "ListBox1"), 0);
        RecordingReporter r;
        // The rename changes all fifteen, including the actions kept by the panel and the button
        // themselves, which the counts above leave out.
        EXPECT_EQ(RenameObjectReferences(*page, "Panel1", "Box", r), expected);
        for (const TAuAction& at : ActionsAtEveryPlace(*page))
            for (int f = 1; f <= 3; ++f)
                EXPECT_EQ(Field(at, f), f == c.objectField ? "Box - Button1" : "Panel1 - Button1")
                    << "field " << f;
        EXPECT_TRUE(r.entries.empty());
    }
}

// A path is renamed only when its first part equals the old name exactly; the part must then end
// the path or be followed by " - ". So Panel10, "Panel1-Button1", lower case and a later "Panel1"
// are kept.
TEST(References, ObjectPathsMatchWholeNames) {
    struct Case {
        const char* ref;
        const char* renamed; // after Panel1 -> Box
    } cases[] = {
        {"Panel1", "Box"},
        {"Panel1 - Button1", "Box - Button1"},
        {"Panel1 - Inner - Edit1", "Box - Inner - Edit1"},
        {"Panel10", "Panel10"},
        {"Panel10 - Button1", "Panel10 - Button1"},
        {"Panel1-Button1", "Panel1-Button1"},
        {"panel1", "panel1"}, // the player compares exactly
        {"Other - Panel1", "Other - Panel1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        auto page = MakeBlankPage("P");
        // SetObjectVisible names its object in Param2, so Param1 is left empty.
        page->OnShow = {Act(K::SetObjectVisible, "", c.ref)};
        RecordingReporter r;
        RenameObjectReferences(*page, "Panel1", "Box", r);
        EXPECT_EQ(page->OnShow[0].Param2, c.renamed) << c.ref;
    }
}

// Tree views link to list views by object path outside any action, and those links follow the same
// whole-name rule: Panel12 is kept.
TEST(References, ObjectRenameMovesTheTreeViewsListLinks) {
    auto page = MakeBlankPage("P");
    Add(*page->Root, Kind::TreeView, "Tree").As<TreeViewProps>().AssociatedListView =
        "Panel1 - List";
    Add(*page->Root, Kind::ShellTreeView, "Shell").As<ShellTreeViewProps>().ShellListView =
        "Panel1";
    Add(*page->Root, Kind::TreeView, "Tree2").As<TreeViewProps>().AssociatedListView = "Panel12";
    RecordingReporter r;
    RenameObjectReferences(*page, "Panel1", "Side", r);
    EXPECT_EQ(page->Root->Child(0).As<TreeViewProps>().AssociatedListView, "Side - List");
    EXPECT_EQ(page->Root->Child(1).As<ShellTreeViewProps>().ShellListView, "Side");
    EXPECT_EQ(page->Root->Child(2).As<TreeViewProps>().AssociatedListView, "Panel12");
}

// A hint with no list after its name and a hint whose actions do not change must both keep their
// exact text rather than being written again.
TEST(References, AMenuHintWithoutTheRenamedPageKeepsItsBytes) {
    auto page = MakeBlankPage("P");
    TMenuItem item;
    // A hint as an older writer left it: no list after the name.
    item.Hint = "Plain hint";
    page->MenuBarItems.push_back(item);
    TMenuItem other;
    other.Hint = MenuHint({Act(K::GoToPage, "Elsewhere")});
    page->MenuBarItems.push_back(other);
    std::string before = other.Hint;
    RecordingReporter r;
    EXPECT_EQ(VisitPageActions(
                  *page,
                  [](TAuAction& a, const ActionPlace&) {
                      // The visitor changes Param1 and returns true only for an action naming
                      // Page2, so the visit's result of 0 means nothing matched.
                      return a.Param1 == "Page2" && (a.Param1 = "X", true);
                  },
                  true, r),
              0);
    EXPECT_EQ(page->MenuBarItems[0].Hint, "Plain hint");
    EXPECT_EQ(page->MenuBarItems[1].Hint, before);
    // A damaged hint is reported and left as it is.
    page->MenuBarItems[1].Hint = std::string("Bad\x01\x05", 5);
    EXPECT_EQ(CountPageReferences(*page, "Page2"), 0);
    EXPECT_EQ(page->MenuBarItems[1].Hint, std::string("Bad\x01\x05", 5));
}

// A project of four pages saved to a file and opened again, so that the
// pages not loaded are read from the file.
struct FourPages {
    test::TempDir dir;
    std::string file = dir.File("autorun.aru");
    TAuProject project;
    std::unique_ptr<TPageRecord> live;

    // Project actions name Page3 and Page30; the pages name Page3 once on page 0, twice on page 1,
    // once on page 2 (its own OnShow), and page 3 names only Page1.
    FourPages() {
        ResetProject(project, false);
        project.OnStart = {Act(K::ShowLoginPage, "Page3")};
        project.OnExit = {Act(K::GoToPage, "Page30")};
        RecordingReporter r;
        const char* names[] = {"Page1", "Page2", "Page3", "Page4"};
        for (int i = 0; i < 4; ++i) {
            auto entry = std::make_unique<TFormData>();
            entry->Name = names[i];
            auto page = MakeBlankPage(names[i]);
            TAuObject& b = Add(*page->Root, Kind::Button, "Button1");
            if (i == 0)
                b.OnClick = {Act(K::GoToPage, "Page3")};
            if (i == 1)
                b.OnClick = {Act(K::ShowSubPageModal, "Page3"), Act(K::ShowSubPage, "Page3")};
            if (i == 2)
                page->OnShow = {Act(K::GoToPage, "Page3")};
            if (i == 3)
                b.OnClick = {Act(K::GoToPage, "Page1")};
            // Each page is stored in its entry's cache before the save, which writes the records
            // into the file.
            EXPECT_TRUE(StorePageInCache(*entry, *page, r));
            project.Pages.push_back(std::move(entry));
        }
        EXPECT_TRUE(SaveProjectFile(project, file, r));
        ProjectReadOptions o;
        o.readSummaries = true;
        // Reading the file again with summaries sets the entries up as the editor holds them after
        // opening the project.
        EXPECT_TRUE(ReadProjectFile(project, file, r, o));
        // The editor has page 1 loaded.
        live = std::make_unique<TPageRecord>();
        EXPECT_TRUE(ReadProjectPage(project, 0, file, *live, r));
    }
    // Reads page i through ReadProjectPage, as a page that is not loaded in the editor is read.
    TPageRecord Page(int i) {
        TPageRecord p;
        RecordingReporter r;
        EXPECT_TRUE(ReadProjectPage(project, i, file, p, r));
        return p;
    }
};

TEST(References, PageRenameReachesPagesNotLoadedAndTheProjectLists) {
    FourPages f;
    ProjectPages pages{f.project, f.file, 0, f.live.get()};
    int count = 0;
    RecordingReporter r;
    ASSERT_TRUE(CountProjectPageReferences(pages, "Page3", -1, count, r));
    // 1 in OnStart plus 1 + 2 + 1 on pages 0 to 2 gives 5; OnExit's Page30 does not match.
    EXPECT_EQ(count, 5);
    // Deleting Page3 loses its own action with it.
    ASSERT_TRUE(CountProjectPageReferences(pages, "Page3", 2, count, r));
    // Passing page index 2 leaves out that page's own action, so 5 - 1 = 4.
    EXPECT_EQ(count, 4);

    // The entry is renamed before the call; the call changes only actions and project lists.
    f.project.Pages[2]->Name = "Intro";
    int changed = 0;
    ASSERT_TRUE(RenameProjectPageReferences(pages, "Page3", "Intro", changed, r));
    EXPECT_EQ(changed, 5);
    EXPECT_EQ(f.project.OnStart[0].Param1, "Intro");
    EXPECT_EQ(f.project.OnExit[0].Param1, "Page30");
    // The live page is changed in place.
    EXPECT_EQ(f.live->Root->Child(0).OnClick[0].Param1, "Intro");
    // The live page is not copied into the table; the changed pages are.
    EXPECT_EQ(f.project.Pages[0]->Cache, nullptr);
    ASSERT_NE(f.project.Pages[1]->Cache, nullptr);
    ASSERT_NE(f.project.Pages[2]->Cache, nullptr);
    // Page 3 names no Page3, so it is left out of the cache.
    EXPECT_EQ(f.project.Pages[3]->Cache, nullptr);
    TPageRecord p2 = f.Page(1);
    EXPECT_EQ(p2.Root->Child(0).OnClick[0].Param1, "Intro");
    EXPECT_EQ(p2.Root->Child(0).OnClick[1].Param1, "Intro");
    EXPECT_EQ(f.Page(2).OnShow[0].Param1, "Intro");
    EXPECT_EQ(f.Page(3).Root->Child(0).OnClick[0].Param1, "Page1");
    // The caches carry the pages' summaries.
    EXPECT_EQ(f.project.Pages[1]->Summary.Children.at(0).Name, "Button1");
    EXPECT_TRUE(r.entries.empty());
}

TEST(References, APageThatCannotBeReadIsReportedAndTheOthersStillChange) {
    FourPages f;
    // A record length beyond the end of the file makes page 1 unreadable.
    f.project.Pages[1]->Length = 1 << 30; // beyond the file
    ProjectPages pages{f.project, f.file, 0, f.live.get()};
    int changed = 0;
    RecordingReporter r;
    EXPECT_FALSE(RenameProjectPageReferences(pages, "Page3", "Intro", changed, r));
    // Page 1's two references are lost; the project's one and pages 0 and 2 still change: 5 - 2 =
    // 3.
    EXPECT_EQ(changed, 3);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(test::ReportedCode(r), 102);
}

TEST(References, MissingFilesNamedByActions) {
    TAuProject project;
    ResetProject(project, false);
    // intro.wav is present and setup.exe is not; setup.exe is also named on Image1 but is listed
    // once, at its first place, Project.
    project.OnStart = {Act(K::PlaySound, "\\intro.wav"), Act(K::OpenRunFile, "\\setup.exe")};
    auto page = MakeBlankPage("Main");
    TAuObject& panel = Add(*page->Root, Kind::Panel, "Panel1");
    Add(panel, Kind::Image, "Image1");
    Add(*page->Root, Kind::Browser, "Web");
    Add(*page->Root, Kind::SlideShow, "Show");
    // slide and copy pack several fields into one parameter; the expected list shows which are
    // taken as file names: \music.mp3 from the slide, and \data, with its spaces trimmed, from the
    // copy.
    std::string slide = "\\pics\x01"
                        "0\x01"
                        "0\x01"
                        "0\x01"
                        "0\x01"
                        "0\x01"
                        "0\x01"
                        "0\x01"
                        "\\music.mp3\x01";
    std::string copy = " \\data \x01"
                       "C:\\t\x01"
                       "1\x01"
                       "0\x01\x01\x01"
                       "0\x01\x01\x01\x01";
    // An OpenRunFile with an empty name is not asked about; the asked names checked below all
    // start with a backslash.
    page->Root->OnClick = {Act(K::OpenRunFile, "\\readme.txt"), Act(K::OpenRunFile, "")};
    panel.OnClick = {Act(K::ObjectLoadFile, "\\a.jpg", "Panel1 - Image1"),
                     Act(K::ObjectLoadFile, "https://example.invalid/", "Web"),
                     Act(K::ObjectLoadFile, "\\folder", "Show"), Act(K::LaunchSlideShow, slide),
                     Act(K::CopyFile, copy)};
    TAuAction branch = Act(K::IfThenElse, "", "", 6);
    branch.ThenActions = {Act(K::PrintDocument, "\\doc.pdf"),
                          Act(K::ShowImage, "\\big.png"),
                          Act(K::LaunchMedia, "\\film.avi"),
                          Act(K::LoadObjectFromFile, "\\o.aeo", "Panel1 - Image1"),
                          Act(K::Browse, "\\docs"),
                          Act(K::OpenRunFile, "\\setup.exe")};
    panel.Child(0).OnMouseEnter = {branch};
    TMenuItem item;
    item.Hint = MenuHint({Act(K::ShowImage, "\\menu.png")});
    page->MenuBarItems.push_back(item);
    auto entry = std::make_unique<TFormData>();
    entry->Name = "Main";
    project.Pages.push_back(std::move(entry));

    std::set<std::string> present = {"\\intro.wav", "\\pics", "\\doc.pdf"};
    std::vector<std::string> asked;
    ProjectPages pages{project, "", 0, page.get()};
    std::vector<MissingFile> missing;
    RecordingReporter r;
    // The callback records each name asked for, so the test can check that no name is asked twice
    // and that only backslash names are asked.
    ASSERT_TRUE(FindMissingFiles(
        pages,
        [&](const std::string& f) {
            asked.push_back(f);
            return present.count(f) > 0;
        },
        missing, r));
    std::vector<std::pair<std::string, std::string>> got;
    for (const MissingFile& m : missing)
        got.push_back({m.file, m.place});
    // Project findings come first, then the page: the menu, the root under the page name, then
    // Panel1 and Image1 with their paths joined by " - ".
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"\\setup.exe", "Project"},
                       {"\\menu.png", "Main"},
                       {"\\readme.txt", "Main"},
                       {"\\a.jpg", "Main - Panel1"},
                       {"\\music.mp3", "Main - Panel1"},
                       {"\\data", "Main - Panel1"},
                       {"\\big.png", "Main - Panel1 - Image1"},
                       {"\\film.avi", "Main - Panel1 - Image1"},
                       {"\\o.aeo", "Main - Panel1 - Image1"},
                       {"\\docs", "Main - Panel1 - Image1"},
                   }));
    // Each name is asked once; web addresses and slide-show folders are
    // not files.
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), asked.size());
    for (const std::string& f : asked)
        EXPECT_TRUE(f.rfind("\\", 0) == 0) << f;

    // The text starts with a fixed heading and a blank line, then one "file    (place)" line per
    // file, with four spaces before the place.
    std::string text = MissingFilesText(missing);
    EXPECT_EQ(text.rfind("Actions name these files, which are not in the project folder:\n\n"
                         "\\setup.exe    (Project)\n\\menu.png    (Main)\n",
                         0),
              0u);
}

TEST(References, ALongMissingListIsCut) {
    std::vector<MissingFile> many;
    // 23 files: the text shows the first twenty, \f0 to \f19, then counts the other three.
    for (int i = 0; i < 23; ++i)
        many.push_back({"\\f" + std::to_string(i), "P"});
    std::string text = MissingFilesText(many);
    EXPECT_NE(text.find("\\f19    (P)\n... and 3 more\n"), std::string::npos);
    EXPECT_EQ(text.find("\\f20"), std::string::npos);
}

// The check after a save keeps what each page's actions name by the
// digest of its record: a save that changed one page makes the next check
// read that page only, and the lists are what a check reading every page
// finds (worked out by hand below).
struct CheckedProject {
    test::TempDir dir;
    std::string file = dir.File("autorun.aru");
    TAuProject project;
    std::set<std::string> present{"\\here.txt"};
    ActionCheckMemo memo;
    RecordingReporter r;

    // Home names \a.txt, which is missing, and \here.txt, which is present; Info names nothing;
    // Third has a GoToPage with no page, which the check lists as an empty action.
    CheckedProject() {
        ResetProject(project, false);
        project.OnStart = {Act(K::OpenRunFile, "\\setup.exe")};
        for (const char* name : {"Home", "Info", "Third"}) {
            auto entry = std::make_unique<TFormData>();
            entry->Name = name;
            project.Pages.push_back(std::move(entry));
        }
        Store(0, {Act(K::OpenRunFile, "\\a.txt"), Act(K::PlaySound, "\\here.txt")});
        Store(1, {});
        Store(2, {Act(K::GoToPage, "")});
        Save();
    }
    // The page's Button1 with these click actions, stored as the editor
    // stores a page it leaves.
    void Store(int index, const TAuActions& click) {
        TFormData& entry = *project.Pages[static_cast<size_t>(index)];
        auto page = MakeBlankPage(entry.Name);
        Add(*page->Root, Kind::Button, "Button1").OnClick = click;
        EXPECT_TRUE(StorePageInCache(entry, *page, r));
    }
    // The caches are released after saving, so the next check must read the pages from the file.
    void Save() {
        EXPECT_TRUE(SaveProjectFile(project, file, r));
        ReleasePageCaches(project);
    }
    // The check's lists as "file (place)" and "kind (place)" lines.
    std::vector<std::string> Check(ActionCheckMemo* with) {
        // No page is loaded here, so every page comes from its cache or the file.
        ProjectPages pages{project, file, -1, nullptr};
        std::vector<MissingFile> missing;
        std::vector<EmptyAction> empty;
        EXPECT_TRUE(CheckActions(
            pages, [&](const std::string& f) { return present.count(f) > 0; }, missing, empty, r,
            with));
        std::vector<std::string> lines;
        for (const MissingFile& m : missing)
            lines.push_back(m.file + " (" + m.place + ")");
        // Missing files come before empty actions, each in place order.
        for (const EmptyAction& e : empty)
            lines.push_back(e.kind + " (" + e.place + ")");
        return lines;
    }
};

TEST(References, TheCheckReadsOnlyPagesChangedSinceTheLastOne) {
    CheckedProject p;
    using Lines = std::vector<std::string>;
    struct Step {
        const char* what;
        std::function<void(CheckedProject&)> change;
        Lines want;
        int read; // pages read by this check
    };
    const Step steps[] = {
        {"first check after opening",
         [](CheckedProject&) {},
         {"\\setup.exe (Project)", "\\a.txt (Home - Button1)", "GoToPage (Third - Button1)"},
         3},
        {"nothing changed",
         [](CheckedProject&) {},
         {"\\setup.exe (Project)", "\\a.txt (Home - Button1)", "GoToPage (Third - Button1)"},
         0},
        {"a missing file named on Info",
         [](CheckedProject& c) {
             // Info also names \a.txt, but it stays listed at Home, its first place.
             c.Store(1, {Act(K::ShowImage, "\\b.png"), Act(K::OpenRunFile, "\\a.txt")});
             c.Save();
         },
         {"\\setup.exe (Project)", "\\a.txt (Home - Button1)", "\\b.png (Info - Button1)",
          "GoToPage (Third - Button1)"},
         1},
        {"the file put into the folder",
         [](CheckedProject& c) { c.present.insert("\\b.png"); },
         {"\\setup.exe (Project)", "\\a.txt (Home - Button1)", "GoToPage (Third - Button1)"},
         0},
        {"Home no longer names a.txt, Info still does",
         [](CheckedProject& c) {
             // \a.txt is now first named on Info, so a finding kept for a page not read this time
             // moves to the new first place.
             c.Store(0, {});
             c.Save();
         },
         {"\\setup.exe (Project)", "\\a.txt (Info - Button1)", "GoToPage (Third - Button1)"},
         1},
        {"an action naming nothing added on Home; Third renamed",
         [](CheckedProject& c) {
             c.Store(0, {Act(K::OpenRunFile, "")});
             // The place name follows the entry's new name while only Home is read, since Third's
             // record did not change.
             c.project.Pages[2]->Name = "Last";
             c.project.Modified = true;
             c.Save();
         },
         {"\\setup.exe (Project)", "\\a.txt (Info - Button1)", "OpenRunFile (Home - Button1)",
          "GoToPage (Last - Button1)"},
         1},
        {"Info back as it was first: its findings were dropped, so it is read",
         [](CheckedProject& c) {
             c.Store(1, {});
             c.Save();
         },
         {"\\setup.exe (Project)", "OpenRunFile (Home - Button1)", "GoToPage (Last - Button1)"},
         1},
        {"a page changed but not saved is checked from its cache",
         [](CheckedProject& c) { c.Store(2, {Act(K::PlaySound, "\\c.wav")}); },
         {"\\setup.exe (Project)", "\\c.wav (Last - Button1)", "OpenRunFile (Home - Button1)"},
         1},
    };
    for (const Step& step : steps) {
        step.change(p);
        // PagesRead only grows, so the reads of this check are the difference.
        const int before = p.memo.PagesRead();
        EXPECT_EQ(p.Check(&p.memo), step.want) << step.what;
        EXPECT_EQ(p.memo.PagesRead() - before, step.read) << step.what;
        // The same lists as a check that reads every page.
        EXPECT_EQ(p.Check(nullptr), step.want) << step.what;
        // The memo keeps one entry per page, dropping findings for a record it no longer holds.
        EXPECT_EQ(p.memo.Size(), p.project.Pages.size()) << step.what;
    }
    EXPECT_TRUE(p.r.entries.empty());
}

} // namespace
} // namespace orv::model
