// Links between pages and objects in the editor, driven as a user drives
// it: a page or object renamed in the inspector takes every action naming
// it along (and comes back with them in one Undo), deleting what actions
// name asks first, and a save lists the files actions name that the
// project folder lacks. What is checked is the saved project and the
// messages shown.
#include "base/fsys.h"
#include "editor/inspector/grid_win32.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>

namespace orv::editor {
namespace {

using model::TAuAction;
using model::TAuObject;
using K = model::TAuActionKind;
using test::TempDir;

TAuAction Act(K kind, const std::string& p1, const std::string& p2 = {}, int32_t number = 1) {
    TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = p1;
    a.Param2 = p2;
    a.Number = number;
    return a;
}

TAuObject& Add(TAuObject& parent, model::TAuObjectKind kind, const std::string& name, int top) {
    auto o = std::make_unique<TAuObject>(kind);
    o->Name = name;
    o->Left = 40;
    o->Top = top;
    o->Width = 120;
    o->Height = 40;
    return parent.AddChild(std::move(o));
}

std::string MenuHint(const model::TAuActions& list) {
    std::string text;
    RecordingReporter r;
    EXPECT_TRUE(model::ActionListToText("Go", list, text, r));
    return text;
}

// Three pages whose actions go to "Info" from everywhere: Home's button and
// a Then list of its OnShow, Third's menu bar and a list item, and the
// project's OnStart. Info's own OnShow goes to Home; OnExit goes to
// "Info2", a name that only begins like it. Home's Button2 hides Button1.
void WriteLinkedProject(const std::string& folder) {
    model::TAuProject p;
    p.ApplicationTitle = "Links";
    p.OnStart = {Act(K::ShowLoginPage, "Info")};
    p.OnExit = {Act(K::GoToPage, "Info2")};
    RecordingReporter r;
    for (const char* name : {"Home", "Info", "Third"}) {
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = name;
        auto page = model::MakeBlankPage(name);
        TAuObject& root = *page->Root;
        if (entry->Name == "Home") {
            Add(root, model::TAuObjectKind::Button, "Button1", 20).OnClick = {
                Act(K::GoToPage, "Info")};
            Add(root, model::TAuObjectKind::Button, "Button2", 80).OnClick = {
                Act(K::SetObjectVisible, "", "Button1")};
            TAuAction branch = Act(K::IfThenElse, "", "", 6);
            branch.ThenActions = {Act(K::ShowSubPageModal, "Info")};
            page->OnShow = {branch};
        } else if (entry->Name == "Info") {
            page->OnShow = {Act(K::GoToPage, "Home")};
        } else {
            model::TMenuItem item;
            item.Caption = "Go";
            item.Hint = MenuHint({Act(K::ShowSubPage, "Info")});
            page->MenuBarItems.push_back(item);
            model::TListBoxItem li;
            li.Caption = "Info";
            li.Actions.OnSelect = {Act(K::GoToPage, "Info")};
            Add(root, model::TAuObjectKind::ListBox, "ListBox1", 20)
                .As<model::ListBoxProps>()
                .Items.push_back(li);
        }
        ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
        p.Pages.push_back(std::move(entry));
    }
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

// The saved project with every page read.
struct Saved {
    model::TAuProject project;
    std::vector<model::TPageRecord> pages;
    std::vector<std::string> names;
};
std::unique_ptr<Saved> ReadSaved(const std::string& folder) {
    auto s = std::make_unique<Saved>();
    RecordingReporter r;
    std::string file = fsys::Join(folder, "autorun.aru");
    if (!model::ReadProjectFile(s->project, file, r))
        return nullptr;
    s->pages.resize(s->project.Pages.size());
    for (size_t i = 0; i < s->pages.size(); ++i) {
        if (!model::ReadProjectPage(s->project, static_cast<int>(i), file, s->pages[i], r))
            return nullptr;
        s->names.push_back(s->project.Pages[i]->Name);
    }
    return s;
}

// Where the linked project's actions going to Info are kept, as saved.
std::vector<std::string> TargetsOfInfoLinks(Saved& s) {
    model::TPageRecord& home = s.pages.at(0);
    model::TPageRecord& third = s.pages.at(2);
    model::TAuActions menu;
    RecordingReporter r;
    EXPECT_TRUE(model::TextToActionList(third.MenuBarItems.at(0).Hint, menu, r));
    return {
        s.project.OnStart.at(0).Param1,
        home.Root->Child(0).OnClick.at(0).Param1,
        home.OnShow.at(0).ThenActions.at(0).Param1,
        menu.at(0).Param1,
        third.Root->Child(0).As<model::ListBoxProps>().Items.at(0).Actions.OnSelect.at(0).Param1,
    };
}

class LinksTest : public test::EditorApp {
protected:
    void Rename(const std::string& node, const std::string& row, const std::string& name) {
        ClickNode(node);
        ClickCell(row);
        Type(name);
        Key(VK_TAB);
    }
};

TEST_F(LinksTest, RenamingAPageTakesEveryActionAlongAndUndoBringsThemBack) {
    TempDir project;
    WriteLinkedProject(project.path());
    OpenEditor(project.path(), "");
    Rename("Info", "PageName", "About");
    EXPECT_NE(Node("About"), nullptr);
    Key('S', test::kCtrl);
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->names, (std::vector<std::string>{"Home", "About", "Third"}));
    EXPECT_EQ(TargetsOfInfoLinks(*saved), std::vector<std::string>(5, "About"));
    EXPECT_EQ(saved->project.OnExit.at(0).Param1, "Info2");
    EXPECT_EQ(saved->pages.at(1).OnShow.at(0).Param1, "Home");
    EXPECT_TRUE(Log().empty()) << Messages();

    // One Undo takes the name and every action back.
    Key('Z', test::kCtrl);
    Key('S', test::kCtrl);
    saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->names, (std::vector<std::string>{"Home", "Info", "Third"}));
    EXPECT_EQ(TargetsOfInfoLinks(*saved), std::vector<std::string>(5, "Info"));
    // And Redo brings the rename again, links included.
    Key('Y', test::kCtrl);
    Key('S', test::kCtrl);
    saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->names[1], "About");
    EXPECT_EQ(TargetsOfInfoLinks(*saved), std::vector<std::string>(5, "About"));
}

TEST_F(LinksTest, RenamingAnObjectTakesTheActionsOfItsPageAlong) {
    TempDir project;
    WriteLinkedProject(project.path());
    OpenEditor(project.path(), "");
    Rename("Button1", "Name", "Start");
    Key('S', test::kCtrl);
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    TAuObject& root = *saved->pages.at(0).Root;
    EXPECT_EQ(root.Child(0).Name, "Start");
    EXPECT_EQ(root.Child(1).OnClick.at(0).Param2, "Start");
    // The page link on the renamed button is no object link.
    EXPECT_EQ(root.Child(0).OnClick.at(0).Param1, "Info");
}

TEST_F(LinksTest, DeletingWhatActionsNameAsksWithTheirNumber) {
    TempDir project;
    WriteLinkedProject(project.path());
    OpenEditor(project.path(), "No|No|Yes");
    ClickNode("Info");
    ASSERT_TRUE(Menu({"Page", "Delete Page"}));
    ClickNode("Button1");
    ASSERT_TRUE(Menu({"Edit", "Delete"}));
    // Nothing names Button2: it goes without a question.
    ClickNode("Button2");
    ASSERT_TRUE(Menu({"Edit", "Delete"}));
    // A page nothing goes to is asked about as before.
    ClickNode("Third");
    ASSERT_TRUE(Menu({"Page", "Delete Page"}));
    auto log = Log();
    ASSERT_EQ(log.size(), 3u) << Messages();
    EXPECT_EQ(log[0].caption, "Delete Page");
    EXPECT_EQ(log[0].text, "5 actions go to the page \"Info\" and will do nothing once it is "
                           "deleted.\n\nDelete the page \"Info\", continue?");
    EXPECT_EQ(log[1].caption, "Delete");
    EXPECT_EQ(log[1].text, "1 action refers to \"Button1\" and will do nothing once it is "
                           "deleted.\n\nDelete it, continue?");
    EXPECT_EQ(log[2].text, "Delete the page \"Third\", continue?");
    Key('S', test::kCtrl);
    auto saved = ReadSaved(project.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->names, (std::vector<std::string>{"Home", "Info"}));
    TAuObject& root = *saved->pages.at(0).Root;
    ASSERT_EQ(root.ChildCount(), 1u);
    EXPECT_EQ(root.Child(0).Name, "Button1");
}

TEST_F(LinksTest, SavingListsTheFilesActionsNameThatAreMissing) {
    TempDir project;
    {
        model::TAuProject p;
        p.OnStart = {Act(K::OpenRunFile, "\\setup.exe"), Act(K::PlaySound, "\\intro.wav")};
        RecordingReporter r;
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = "Home";
        auto page = model::MakeBlankPage("Home");
        Add(*page->Root, model::TAuObjectKind::Button, "Button1", 20).OnClick = {
            Act(K::OpenRunFile, "\\docs\\readme.txt")};
        ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
        p.Pages.push_back(std::move(entry));
        ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(project.path(), "autorun.aru"), "", r));
    }
    std::vector<uint8_t> wav{'R', 'I', 'F', 'F'};
    FILE* f = fsys::OpenFile(project / "intro.wav", "wb");
    ASSERT_NE(f, nullptr);
    fwrite(wav.data(), 1, wav.size(), f);
    fclose(f);
    OpenEditor(project.path(), "");
    Key('S', test::kCtrl);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u) << Messages();
    EXPECT_EQ(log[0].caption, "Missing Files");
    EXPECT_EQ(log[0].text,
              "Actions name these files, which are not in the project folder:\n\n"
              "\\setup.exe    (Project)\n\\docs\\readme.txt    (Home - Button1)\n\n"
              "Copy them into the project folder, or change the actions that name them, so "
              "that the published menu finds them.");
    // The launcher was written: the save went through.
    EXPECT_TRUE(fsys::FileExists(project / "autorun.exe"));
}

// The check after each save shows what the pages' actions name as they are
// then, whichever pages changed since the save before: an action naming a
// missing file copied to another page, deleted from its first page, the
// file put into the folder and taken away again, the object renamed, and
// an action that names nothing pasted onto a page.
TEST_F(LinksTest, EachSaveListsWhatTheActionsNameAfterThePagesChanged) {
    TempDir project;
    {
        model::TAuProject p;
        RecordingReporter r;
        for (const char* name : {"Home", "Info", "Third"}) {
            auto entry = std::make_unique<model::TFormData>();
            entry->Name = name;
            auto page = model::MakeBlankPage(name);
            if (entry->Name == "Home")
                Add(*page->Root, model::TAuObjectKind::Button, "Button1", 20).OnClick = {
                    Act(K::OpenRunFile, "\\docs\\readme.txt")};
            if (entry->Name == "Third")
                Add(*page->Root, model::TAuObjectKind::Button, "Empty1", 20).OnClick = {
                    Act(K::OpenRunFile, "")};
            ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
            p.Pages.push_back(std::move(entry));
        }
        ASSERT_TRUE(model::WriteProjectFile(p, project / "autorun.aru", "", r));
    }
    ASSERT_TRUE(fsys::CreateDir(project / "docs"));
    const std::string readme = project / "docs\\readme.txt";
    // The message's two lists, written out as the user reads them.
    auto missing = [](const std::string& place) {
        return "Actions name these files, which are not in the project folder:\n\n"
               "\\docs\\readme.txt    (" +
               place +
               ")\n\nCopy them into the project folder, or change the actions that name them, "
               "so that the published menu finds them.\n\n";
    };
    auto empty = [](const std::string& lines) {
        return "These actions name no file or page, so they do nothing:\n\n" + lines +
               "\nChoose what each should open or show, or delete it.";
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        std::string want;
    } steps[] = {
        {"opened", [] {}, missing("Home - Button1") + empty("OpenRunFile    (Third - Empty1)\n")},
        {"the button copied onto Info",
         [this] {
             ClickNode("Button1");
             Key('C', test::kCtrl);
             ClickNode("Info");
             Key('V', test::kCtrl);
         },
         missing("Home - Button1") + empty("OpenRunFile    (Third - Empty1)\n")},
        {"the button deleted on Home",
         [this] {
             ClickNode("Home [Main]");
             ClickNode("Button1");
             Key(VK_DELETE, test::kCtrl);
         },
         missing("Info - Button1") + empty("OpenRunFile    (Third - Empty1)\n")},
        {"the file put into the folder",
         [&] {
             FILE* f = fsys::OpenFile(readme, "wb");
             ASSERT_NE(f, nullptr);
             std::fclose(f);
         },
         empty("OpenRunFile    (Third - Empty1)\n")},
        {"the file taken away", [&] { ASSERT_TRUE(fsys::RemoveFile(readme)); },
         missing("Info - Button1") + empty("OpenRunFile    (Third - Empty1)\n")},
        // A record of the same length as before, with another name in it.
        {"the button on Info renamed", [this] { Rename("Button1", "Name", "Button9"); },
         missing("Info - Button9") + empty("OpenRunFile    (Third - Empty1)\n")},
        {"the action naming nothing pasted onto Info",
         [this] {
             ClickNode("Third");
             ClickNode("Empty1");
             Key('C', test::kCtrl);
             ClickNode("Info");
             Key('V', test::kCtrl);
         },
         missing("Info - Button9") +
             empty("OpenRunFile    (Info - Empty1)\nOpenRunFile    (Third - Empty1)\n")},
        {"the button deleted on Info",
         [this] {
             ClickNode("Info");
             ClickNode("Button9");
             Key(VK_DELETE, test::kCtrl);
         },
         empty("OpenRunFile    (Info - Empty1)\nOpenRunFile    (Third - Empty1)\n")},
    };
    OpenEditor(project.path(), "");
    size_t shown = 0;
    for (const Step& step : steps) {
        step.change();
        Key('S', test::kCtrl);
        auto log = Log();
        ASSERT_EQ(log.size(), shown + 1) << step.what << "\n" << Messages();
        EXPECT_EQ(log[shown].caption, "Missing Files") << step.what;
        EXPECT_EQ(log[shown].text, step.want) << step.what;
        shown = log.size();
    }
}

} // namespace
} // namespace orv::editor
