// Edits that must reach the object they were made on and never be dropped:
// a tab sheet added from the inspector, a page that cannot be loaded or
// stored, and commands on objects whose siblings share their name. The
// editor is driven through its tree, menus, keys, inspector and design
// window; what is checked is the tree as shown and the project as saved.
#include "base/fsys.h"
#include "base/stream.h"
#include "editor/inspector/grid_win32.h"
#include "editor/mainform.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/tempdir.h"
#include "win/interact.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace orv::editor {
namespace {

using inspector::IGM_FINDROW;
using inspector::IGM_GETROWRECT;
using model::TAuObject;
using model::TAuObjectKind;
using test::TempDir;

struct TestPage {
    const char* name;
    std::function<void(model::TPageRecord&)> fill;
};

void WriteProject(const std::string& folder, const std::vector<TestPage>& pages) {
    model::TAuProject p;
    p.ApplicationTitle = "Safety";
    RecordingReporter r;
    for (const TestPage& wanted : pages) {
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = wanted.name;
        auto page = model::MakeBlankPage(wanted.name);
        if (wanted.fill)
            wanted.fill(*page);
        ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
        p.Pages.push_back(std::move(entry));
    }
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

TAuObject& Add(TAuObject& parent, TAuObjectKind kind, const char* name, int left, int top,
               int width, int height) {
    TAuObject& o = parent.AddChild(std::make_unique<TAuObject>(kind));
    o.Name = name;
    o.Left = left;
    o.Top = top;
    o.Width = width;
    o.Height = height;
    return o;
}

// The tree of names below an object: "Name[child,child]" for containers.
std::string Shape(const TAuObject& o) {
    std::string s = o.Name;
    if (o.ChildCount() == 0)
        return s;
    s += "[";
    for (size_t i = 0; i < o.ChildCount(); ++i)
        s += (i ? "," : "") + Shape(o.Child(i));
    return s + "]";
}

class DataSafetyTest : public test::EditorApp {
protected:
    void Start(const std::vector<TestPage>& pages, const std::string& answers = "") {
        WriteProject(project_.path(), pages);
        if (HasFatalFailure())
            return;
        OpenEditor(project_.path(), answers);
    }

    // The page as saved by Ctrl+S.
    std::unique_ptr<model::TPageRecord> SavedPage(int index) {
        Key('S', test::kCtrl);
        model::TAuProject p;
        RecordingReporter r;
        auto page = std::make_unique<model::TPageRecord>();
        std::string file = project_ / "autorun.aru";
        if (!model::ReadProjectFile(p, file, r) ||
            !model::ReadProjectPage(p, index, file, *page, r))
            return nullptr;
        return page;
    }
    // The saved page's objects as "Name[children] Name ...".
    std::string SavedShape(int index) {
        auto page = SavedPage(index);
        if (!page)
            return "<unreadable>";
        std::string s;
        for (size_t i = 0; i < page->Root->ChildCount(); ++i)
            s += (i ? " " : "") + Shape(page->Root->Child(i));
        return s;
    }

    // The n-th node (depth first, from 0) whose text is text.
    HTREEITEM NthNode(const std::string& text, int n) const {
        std::function<HTREEITEM(HTREEITEM)> walk = [&](HTREEITEM item) -> HTREEITEM {
            for (; item; item = TreeView_GetNextSibling(Tree(), item)) {
                if (NodeText(item) == text && n-- == 0)
                    return item;
                if (HTREEITEM hit = walk(TreeView_GetChild(Tree(), item)))
                    return hit;
            }
            return nullptr;
        };
        return walk(TreeView_GetRoot(Tree()));
    }
    void ClickItem(HTREEITEM item) {
        ASSERT_NE(item, nullptr);
        TreeView_EnsureVisible(Tree(), item);
        RECT rc;
        ASSERT_TRUE(TreeView_GetItemRect(Tree(), item, &rc, TRUE));
        LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        PostMessageW(Tree(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(Tree(), WM_LBUTTONUP, 0, at);
        Pump(80);
    }
    std::string SelectedNode() const { return NodeText(TreeView_GetSelection(Tree())); }
    // The texts of a node's children as the tree shows them (opened first).
    std::vector<std::string> ChildTexts(const std::string& text) {
        HTREEITEM item = Node(text);
        EXPECT_NE(item, nullptr) << text;
        if (!item)
            return {};
        TreeView_Expand(Tree(), item, TVE_EXPAND);
        std::vector<std::string> out;
        for (HTREEITEM c = TreeView_GetChild(Tree(), item); c;
             c = TreeView_GetNextSibling(Tree(), c))
            out.push_back(NodeText(c));
        return out;
    }

    // The inspector: a row's value cell clicked, then its "..." button.
    void PressRowButtonOf(const std::string& label) {
        auto index = SendMessageW(Grid(), IGM_FINDROW, 0, reinterpret_cast<LPARAM>(label.c_str()));
        ASSERT_GE(index, 0) << label;
        RECT rc{};
        ASSERT_TRUE(SendMessageW(Grid(), IGM_GETROWRECT, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(&rc)));
        LPARAM at = MAKELPARAM(rc.left + 6, (rc.top + rc.bottom) / 2);
        PostMessageW(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(Grid(), WM_LBUTTONUP, 0, at);
        Pump(50);
        HWND b = FindWindowExW(Grid(), nullptr, L"BUTTON", L"...");
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(IsWindowVisible(b));
        PostMessageW(b, BM_CLICK, 0, 0);
        Pump(80);
    }

    TempDir project_;
};

// The AddTabSheet row adds a sheet captioned with its own name, keeps the
// page's earlier unsaved edit, and leaves the view on the page.
TEST_F(DataSafetyTest, AddTabSheetRowKeepsThePagesEditsAndStaysOnThePage) {
    Start({{"Home", {}}, {"Second", [](model::TPageRecord& page) {
                              TAuObject& book = Add(*page.Root, TAuObjectKind::TabNotebook,
                                                    "TabNotebook1", 20, 20, 300, 200);
                              Add(book, TAuObjectKind::TabSheet, "TabSheet1", 0, 0, 0, 0)
                                  .As<model::TabSheetProps>()
                                  .Caption = "First";
                              Add(*page.Root, TAuObjectKind::Button, "Button1", 20, 260, 80, 25);
                          }}});
    ClickNode("Second");
    ClickNode("Button1");
    Key(VK_DELETE, test::kCtrl); // an edit not yet stored
    ASSERT_EQ(Node("Button1"), nullptr);
    ClickNode("TabNotebook1");
    PressRowButtonOf("AddTabSheet");
    EXPECT_EQ(SelectedNode(), "TabSheet2");
    EXPECT_EQ(ChildTexts("TabNotebook1"), (std::vector<std::string>{"TabSheet1", "TabSheet2"}));
    auto page = SavedPage(1);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->Root->ChildCount(), 1u); // Button1 stays deleted
    const TAuObject& book = page->Root->Child(0);
    ASSERT_EQ(book.ChildCount(), 2u);
    EXPECT_EQ(book.Child(1).Name, "TabSheet2");
    EXPECT_EQ(book.Child(1).As<model::TabSheetProps>().Caption, "TabSheet2");
    EXPECT_EQ(Messages(), "");
}

// A page whose record cannot be read leaves every other page's nodes
// standing for their own objects.
TEST_F(DataSafetyTest, APageThatFailsToLoadLeavesTheOtherPagesNodesAlone) {
    WriteProject(project_.path(),
                 {{"Home",
                   [](model::TPageRecord& p) {
                       Add(*p.Root, TAuObjectKind::Button, "HomeButton", 20, 20, 80, 25);
                   }},
                  {"Broken",
                   [](model::TPageRecord& p) {
                       Add(*p.Root, TAuObjectKind::Button, "BrokenButton", 20, 20, 80, 25);
                   }},
                  {"Third", [](model::TPageRecord& p) {
                       Add(*p.Root, TAuObjectKind::Button, "ThirdButton", 20, 20, 80, 25);
                       Add(*p.Root, TAuObjectKind::Label, "ThirdLabel", 20, 60, 80, 25);
                   }}});
    ASSERT_FALSE(HasFatalFailure());
    // The middle page's record damaged where it lies in the file.
    {
        model::TAuProject p;
        RecordingReporter r;
        std::string file = project_ / "autorun.aru";
        ASSERT_TRUE(model::ReadProjectFile(p, file, r));
        std::string bytes = test::ReadFile(file);
        auto& e = *p.Pages[1];
        ASSERT_LE(static_cast<size_t>(e.Position) + 4, bytes.size());
        bytes.replace(static_cast<size_t>(e.Position), 4, "\xFF\xFF\xFF\xFF");
        ASSERT_TRUE(test::WriteFile(file, bytes));
    }
    OpenEditor(project_.path(), "");
    ClickNode("Third");
    ClickNode("Broken");
    EXPECT_NE(Messages(), ""); // the failed load was reported
    EXPECT_EQ(ChildTexts("Home [Main]"), std::vector<std::string>{"HomeButton"});
    EXPECT_EQ(ChildTexts("Third"), (std::vector<std::string>{"ThirdButton", "ThirdLabel"}));
    // Home's objects are still its own: one deleted there is gone from
    // Home alone.
    ClickNode("HomeButton");
    Key(VK_DELETE, test::kCtrl);
    EXPECT_EQ(SavedShape(0), "");
    EXPECT_EQ(SavedShape(2), "ThirdButton ThirdLabel");
}

// A page whose changes cannot be stored stays selected, says so, and keeps
// its changes; once they can be stored again the switch goes ahead.
TEST_F(DataSafetyTest, SwitchingAwayFromAPageThatCannotBeStoredKeepsIt) {
    Start({{"Home",
            [](model::TPageRecord& page) {
                page.Width = 800;
                page.Height = 600;
                // Panels nested as deep as a page record can hold: one
                // more level cannot be stored.
                TAuObject* into = page.Root.get();
                int size = 0;
                for (int depth = 0;; ++depth) {
                    int w = 780 - 6 * depth, h = 580 - 6 * depth;
                    TAuObject& panel = Add(*into, TAuObjectKind::Panel,
                                           ("Box" + std::to_string(depth + 1)).c_str(),
                                           depth ? 1 : 0, depth ? 1 : 0, w, h);
                    MemoryStream m;
                    RecordingReporter quiet;
                    if (!model::WritePageRecord(m, page, quiet)) {
                        into->TakeChild(into->ChildCount() - 1);
                        break;
                    }
                    into = &panel;
                    size = depth + 1;
                }
                ASSERT_GT(size, 10);
            }},
           {"Page2", {}}});
    ClickNode("Home [Main]");
    PaletteClick(5);       // Button
    ClickDesign(350, 260); // inside the deepest panel
    ASSERT_NE(Node("Button1"), nullptr);
    ClickNode("Page2");
    EXPECT_EQ(SelectedNode(), "Button1");
    EXPECT_EQ(ep_->loadedPage, 0);
    EXPECT_NE(Messages().find("Page \"Home\" could not be stored"), std::string::npos)
        << Messages();
    // Undo takes the new button away; then Home is stored and Page2 shown.
    Key('Z', test::kCtrl);
    ClickNode("Page2");
    EXPECT_EQ(SelectedNode(), "Page2");
    EXPECT_EQ(ep_->loadedPage, 1);
}

// Two siblings may share a name in a stored project; every command reaches
// the object that was selected, not the first one of its name.
TEST_F(DataSafetyTest, CommandsReachTheSelectedObjectAmongNamesakes) {
    auto fill = [](model::TPageRecord& page) {
        TAuObject& a = Add(*page.Root, TAuObjectKind::Panel, "Box", 10, 10, 200, 150);
        Add(a, TAuObjectKind::Button, "A1", 10, 10, 80, 25);
        Add(a, TAuObjectKind::Button, "A2", 10, 50, 80, 25);
        TAuObject& b = Add(*page.Root, TAuObjectKind::Panel, "Box", 230, 10, 200, 150);
        Add(b, TAuObjectKind::Button, "B1", 10, 10, 80, 25);
        Add(b, TAuObjectKind::Button, "B2", 10, 50, 80, 25);
        TAuObject& s = Add(*page.Root, TAuObjectKind::Panel, "Source", 10, 200, 200, 150);
        Add(s, TAuObjectKind::Button, "C", 10, 10, 80, 25);
    };
    TempDir files;
    const std::string file = files / "source.aeo";
    struct Case {
        const char* what;
        std::function<void()> steps;
        const char* shape;
    } cases[] = {
        {"Delete",
         [this] {
             ClickNode("B2");
             Key(VK_DELETE, test::kCtrl);
         },
         "Box[A1,A2] Box[B1] Source[C]"},
        {"Paste",
         [this] {
             ClickNode("C");
             Key('C', test::kCtrl);
             ClickItem(NthNode("Box", 1));
             Key('V', test::kCtrl);
         },
         "Box[A1,A2] Box[B1,B2,C] Source[C]"},
        {"Load Object",
         [this] {
             ClickNode("Source");
             ASSERT_TRUE(Menu({"File", "Save Object to File..."}));
             ClickItem(NthNode("Box", 1));
             ASSERT_TRUE(Menu({"File", "Load Object from File..."}));
         },
         "Box[A1,A2] Box[C] Source[C]"},
        {"Bring to Front",
         [this] {
             ClickNode("B1");
             ASSERT_TRUE(Menu({"Edit", "Bring to Front"}));
         },
         "Box[A1,A2] Box[B2,B1] Source[C]"},
        {"Send to Back",
         [this] {
             ClickNode("B2");
             ASSERT_TRUE(Menu({"Edit", "Send to Back"}));
         },
         "Box[A1,A2] Box[B2,B1] Source[C]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start({{"Home", fill}}, file + "|" + file);
        c.steps();
        EXPECT_EQ(SavedShape(0), c.shape);
        EXPECT_EQ(Log().size(), std::string(c.what) == "Load Object" ? 2u : 0u) << Messages();
        TearDown();
        fsys::RemoveFile(logs_ / "log.txt");
        fsys::RemoveFile(file);
    }
}

} // namespace
} // namespace orv::editor
