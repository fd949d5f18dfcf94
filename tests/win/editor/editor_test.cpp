// The editor window driven as its user drives it: commands through the real
// menus (their state computed as they open), shortcuts through the real
// accelerators, clicks on the page tree at coordinates, questions answered
// through the message log. What is checked is what the next program sees:
// the saved project, Orvexa.ini and the messages shown.
#include "base/fsys.h"
#include "base/messagelog.h"
#include "base/profile.h"
#include "editor/icons_win32.h"
#include "editor/mainform.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/pump.h"
#include "support/tempdir.h"
#include "support/window_watch.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/startup/scenario.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <thread>

namespace orv::editor {
namespace {

using model::TAuObject;
using model::TAuObjectKind;
using test::TempDir;

// A project of the named pages; the first page holds a Button "Button1"
// at (40, 100) when withButton.
void WriteProject(const std::string& folder, std::initializer_list<const char*> pages,
                  bool withButton = false,
                  const std::function<void(model::TPageRecord&)>& edit = {}) {
    model::TAuProject p;
    p.ApplicationTitle = "Test Menu";
    RecordingReporter r;
    for (const char* name : pages) {
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = name;
        auto page = model::MakeBlankPage(name);
        if (withButton && p.Pages.empty()) {
            TAuObject& b = page->Root->AddChild(std::make_unique<TAuObject>(TAuObjectKind::Button));
            b.Name = "Button1";
            b.Left = 40;
            b.Top = 100;
            b.Width = 80;
            b.Height = 25;
        }
        if (edit)
            edit(*page);
        ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
        p.Pages.push_back(std::move(entry));
    }
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

std::vector<std::string> SavedPages(const std::string& folder) {
    model::TAuProject p;
    RecordingReporter r;
    if (!model::ReadProjectFile(p, fsys::Join(folder, "autorun.aru"), r))
        return {"<unreadable>"};
    std::vector<std::string> names;
    for (const auto& page : p.Pages)
        names.push_back(page->Name);
    return names;
}

std::string FileBytes(const std::string& path) {
    std::vector<uint8_t> b;
    fsys::ReadFileBytes(path, 1 << 26, b);
    return std::string(b.begin(), b.end());
}

class EditorTest : public test::EditorApp {
protected:
    // Opens the editor on folder with the message log on and answers given.
    void Start(const std::string& folder, const std::string& answers) {
        OpenEditor(folder, answers);
    }

    // Whether the node shows the unsaved mark (the project's or a page's).
    bool Unsaved(const std::string& text) const {
        HTREEITEM item = Node(text);
        EXPECT_NE(item, nullptr) << text;
        TVITEMW it{};
        it.mask = TVIF_IMAGE;
        it.hItem = item;
        TreeView_GetItem(Tree(), &it);
        return it.iImage == kTreePageModifiedImage || it.iImage == kTreeProjectModifiedImage;
    }
};

TEST_F(EditorTest, ClosingAnUnsavedProjectAsksAndFollowsTheAnswer) {
    struct Case {
        const char* answer;
        bool closes, saved;
    } cases[] = {{"Cancel", false, false}, {"No", true, false}, {"Yes", true, true}};
    for (const Case& c : cases) {
        TempDir project;
        Start(project.path(), c.answer);    // no project file: a new project
        Key('E', test::kCtrl | test::kAlt); // Ctrl+Alt+E, Exit
        auto log = Log();
        ASSERT_EQ(log.size(), 1u) << c.answer;
        EXPECT_EQ(log[0].text, "Save changes to project?");
        EXPECT_EQ(log[0].caption, "Confirm");
        EXPECT_EQ(form_->Closed(), c.closes) << c.answer;
        EXPECT_EQ(fsys::FileExists(project / "autorun.aru"), c.saved) << c.answer;
        if (c.saved) {
            EXPECT_EQ(SavedPages(project.path()), std::vector<std::string>{"Page1"});
        }
        TearDown();
        fsys::RemoveFile(logs_ / "log.txt");
    }
}

TEST_F(EditorTest, PagesAddedMovedAndDeletedAreSavedInTreeOrder) {
    TempDir project;
    WriteProject(project.path(), {"Home"});
    Start(project.path(), "Yes");
    Key('P', test::kCtrl | test::kAlt); // Ctrl+Alt+P: Page1
    Key('P', test::kCtrl | test::kAlt); // Page2
    EXPECT_TRUE(Unsaved("Page2"));
    EXPECT_TRUE(Unsaved("Test Menu")); // the page list changed
    ClickNode("Page1");
    ASSERT_TRUE(Menu({"Page", "Move Up"}));
    EXPECT_TRUE(Unsaved("Page1 [Main]")); // the first page is the main page
    EXPECT_NE(Node("Home"), nullptr);
    ClickNode("Page2");
    ASSERT_TRUE(Menu({"Page", "Delete Page"})); // asked, answered Yes
    Key('S', test::kCtrl);
    EXPECT_EQ(SavedPages(project.path()), (std::vector<std::string>{"Page1", "Home"}));
    EXPECT_FALSE(Unsaved("Page1 [Main]")); // saved: no marks left
    EXPECT_FALSE(Unsaved("Home"));
    EXPECT_FALSE(Unsaved("Test Menu"));
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "Delete the page \"Page2\", continue?");

    // Move Up and Move Down need a page node: on the project they are greyed.
    ClickNode("Test Menu");
    EXPECT_FALSE(Menu({"Page", "Move Up"}));
    EXPECT_FALSE(Menu({"Page", "Duplicate Page"}));
    EXPECT_TRUE(Menu({"Page", "Add Page"}));
}

TEST_F(EditorTest, UnsavedChangesPutAStarAfterTheNameInTheTreeAndTheTitle) {
    TempDir project;
    WriteProject(project.path(), {"Home", "About"}, true);
    Start(project.path(), "");
    auto shown = [&](const char* node) {
        HTREEITEM item = Node(node);
        EXPECT_NE(item, nullptr) << node;
        return item ? ShownNodeText(item) : std::string();
    };
    auto title = [&] {
        wchar_t text[256] = {};
        GetWindowTextW(Window(), text, 256);
        return win::Narrow(text);
    };
    EXPECT_EQ(title(), "Orvexa - Test Menu");
    EXPECT_EQ(shown("Home [Main]"), "Home [Main]");

    // Button1 (40, 100) picked in the design view and moved with Ctrl+Right:
    // its page has changes, the project's own settings do not.
    ClickDesign(60, 110);
    Key(VK_RIGHT, test::kCtrl);
    EXPECT_EQ(shown("Home [Main]"), "Home* [Main]");
    EXPECT_EQ(shown("About"), "About");
    EXPECT_EQ(shown("Test Menu"), "Test Menu");
    EXPECT_EQ(title(), "Orvexa - Test Menu*");

    // A page added changes the page list: the project is marked too.
    Key('P', test::kCtrl | test::kAlt);
    EXPECT_EQ(shown("Page1"), "Page1*");
    EXPECT_EQ(shown("Test Menu"), "Test Menu*");

    Key('S', test::kCtrl);
    for (const char* node : {"Test Menu", "Home [Main]", "About", "Page1"})
        EXPECT_EQ(shown(node), node);
    EXPECT_EQ(title(), "Orvexa - Test Menu");
    EXPECT_EQ(SavedPages(project.path()), (std::vector<std::string>{"Home", "About", "Page1"}));
}

TEST_F(EditorTest, SaveRefreshesLauncherFilesAndTheRecentListEvenUnmodified) {
    TempDir project, gone;
    WriteProject(project.path(), {"Home"});
    std::string before = FileBytes(project / "autorun.aru");
    std::string missing = gone / "none";
    IniFile ini;
    ini.WriteString("RECENT", "FOLDER0", missing);
    ini.WriteString("RECENT", "FOLDER1", project.path());
    ASSERT_TRUE(ini.Save(program_ / "Orvexa.ini"));
    Start(project.path(), "");
    ASSERT_TRUE(Menu({"File", "Save"}));
    EXPECT_EQ(FileBytes(project / "autorun.aru"), before);
    EXPECT_TRUE(fsys::FileExists(project / "autorun.exe"));
    EXPECT_TRUE(fsys::FileExists(project / "autorun.inf"));

    // Reopen lists existing folders numbered by their place: the saved
    // project moved to the front, the missing folder left a gap.
    SendMessageW(Window(), WM_INITMENUPOPUP,
                 reinterpret_cast<WPARAM>(GetSubMenu(GetMenu(Window()), 0)), 0);
    HMENU reopen = GetSubMenu(GetSubMenu(GetMenu(Window()), 0), 4);
    ASSERT_NE(reopen, nullptr);
    ASSERT_EQ(GetMenuItemCount(reopen), 1);
    wchar_t text[300] = {};
    GetMenuStringW(reopen, 0, text, 300, MF_BYPOSITION);
    EXPECT_EQ(win::Narrow(text), "0 " + project.path());

    Key('E', test::kCtrl | test::kAlt);
    ASSERT_TRUE(form_->Closed());
    IniFile after;
    ASSERT_TRUE(after.Load(program_ / "Orvexa.ini"));
    EXPECT_EQ(after.ReadString("START", "DefaultPath", ""), project.path());
    EXPECT_EQ(after.ReadString("RECENT", "Folder0", ""), project.path());
    EXPECT_EQ(after.ReadString("RECENT", "NAME0", ""), "Test Menu");
    EXPECT_EQ(after.ReadString("RECENT", "Folder1", ""), missing);
    EXPECT_EQ(after.ReadString("RECENT", "Folder2", ""), "");
    EXPECT_TRUE(Log().empty());
}

TEST_F(EditorTest, SaveAsRefusesAFolderInsideAndContinuesBesideIt) {
    TempDir root;
    std::string cd = root / "CD", beside = root / "CD2";
    ASSERT_TRUE(fsys::CreateDir(cd) && fsys::CreateDir(beside));
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(cd, "sub")));
    WriteProject(cd, {"Home"});
    Start(cd, fsys::Join(cd, "sub") + "|OK|" + beside);
    ASSERT_TRUE(Menu({"File", "Save As..."}));
    ASSERT_TRUE(Menu({"File", "Save As..."}));
    auto log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, "folder");
    EXPECT_EQ(log[1].text, "Selected folder can not be in the current project folder.");
    EXPECT_EQ(log[2].kind, "folder");
    EXPECT_EQ(SavedPages(beside), std::vector<std::string>{"Home"});
    EXPECT_TRUE(fsys::FileExists(fsys::Join(beside, "autorun.exe")));
    Key('P', test::kCtrl | test::kAlt);
    Key('S', test::kCtrl);
    EXPECT_EQ(SavedPages(beside), (std::vector<std::string>{"Home", "Page1"}));
    EXPECT_EQ(SavedPages(cd), std::vector<std::string>{"Home"});
}

TEST_F(EditorTest, AProjectThatFailedToLoadIsNotSavedOverUnasked) {
    TempDir project;
    const std::string damaged = "damaged project file";
    ASSERT_TRUE(test::WriteFile(project / "autorun.aru", damaged));
    Start(project.path(), "No");
    Key('S', test::kCtrl);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "The project file could not be read. Replace it with the new project?");
    EXPECT_EQ(FileBytes(project / "autorun.aru"), damaged);
}

TEST_F(EditorTest, CopyThenPasteTwiceGivesFreshNamesAndOffsetPlaces) {
    TempDir project;
    WriteProject(project.path(), {"Home"}, true);
    Start(project.path(), "");
    EXPECT_FALSE(Menu({"Edit", "Copy"})); // the page is selected, not an object
    ClickNode("Button1");
    Key('C', test::kCtrl);
    ClickNode("Home [Main]");
    Key('V', test::kCtrl);
    Key('V', test::kCtrl);
    EXPECT_NE(Node("Button3"), nullptr);
    Key('S', test::kCtrl);
    model::TAuProject p;
    RecordingReporter r;
    ASSERT_TRUE(model::ReadProjectFile(p, project / "autorun.aru", r));
    model::TPageRecord page;
    ASSERT_TRUE(model::ReadProjectPage(p, 0, project / "autorun.aru", page, r));
    ASSERT_EQ(page.Root->ChildCount(), 3u);
    struct Want {
        const char* name;
        int left, top;
    } want[] = {{"Button1", 40, 100}, {"Button2", 48, 108}, {"Button3", 56, 116}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(page.Root->Child(i).Name, want[i].name);
        EXPECT_EQ(page.Root->Child(i).Left, want[i].left) << want[i].name;
        EXPECT_EQ(page.Root->Child(i).Top, want[i].top) << want[i].name;
    }
    // Delete through its shortcut, then the object file round trip.
    ClickNode("Button3");
    Key(VK_DELETE, test::kCtrl);
    EXPECT_EQ(Node("Button3"), nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(EditorTest, AnObjectFileSavedAndLoadedBackIsEqual) {
    TempDir project, files;
    WriteProject(project.path(), {"Home"}, true);
    std::string file = files / "button.aeo";
    Start(project.path(), file + "|" + file);
    ClickNode("Button1");
    ASSERT_TRUE(Menu({"File", "Save Object to File..."}));
    ASSERT_TRUE(fsys::FileExists(file));
    ClickNode("Home [Main]");
    EXPECT_FALSE(Menu({"File", "Load Object from File..."})); // needs an object
    ClickNode("Button1");
    ASSERT_TRUE(Menu({"File", "Load Object from File..."}));
    auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, "save");
    EXPECT_EQ(log[1].kind, "open");
    Key('S', test::kCtrl);
    model::TAuProject p;
    RecordingReporter r;
    ASSERT_TRUE(model::ReadProjectFile(p, project / "autorun.aru", r));
    model::TPageRecord page;
    ASSERT_TRUE(model::ReadProjectPage(p, 0, project / "autorun.aru", page, r));
    ASSERT_EQ(page.Root->ChildCount(), 1u);
    TAuObject loaded(TAuObjectKind::Button);
    ASSERT_TRUE(model::LoadObjectFile(loaded, file, r));
    loaded.Name = "Button1";
    EXPECT_TRUE(page.Root->Child(0).SameContent(loaded));
}

TEST_F(EditorTest, GridAndBackgroundSettingsAreWrittenWhenChanged) {
    TempDir project;
    WriteProject(project.path(), {"Home"});
    Start(project.path(), "");
    ASSERT_TRUE(Menu({"Tools", "Display Grid"}));
    // The background colour is chosen in the editor's "Select Color"
    // window, by name from its list.
    auto chooseColor = [&](const wchar_t* name, const wchar_t* button) {
        test::WindowWatch watch(L"Select Color", [=](HWND dlg) {
            HWND combo = FindWindowExW(dlg, nullptr, WC_COMBOBOXW, nullptr);
            auto want = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(name));
            for (int i = 0; i < 200 && want >= 0; ++i) {
                auto now = SendMessageW(combo, CB_GETCURSEL, 0, 0);
                if (now == want)
                    break;
                WPARAM key = now < want ? VK_DOWN : VK_UP;
                SendMessageW(combo, WM_KEYDOWN, key, 1);
                SendMessageW(combo, WM_KEYUP, key, 0xC0000001);
            }
            test::WindowWatch::Click(test::WindowWatch::Control(dlg, button));
        });
        EXPECT_TRUE(Menu({"Tools", "Background Color..."}));
        PumpUntil(watch);
        EXPECT_TRUE(watch.Seen());
    };
    chooseColor(L"Red", L"&Cancel");
    IniFile ini;
    ASSERT_TRUE(ini.Load(program_ / "Orvexa.ini"));
    EXPECT_EQ(ini.ReadString("SETTINGS", "DISPLAYGRID", ""), "0");
    EXPECT_EQ(ini.ReadString("SETTINGS", "SNAPTOGRID", ""), "1");
    int32_t before = ini.ReadInteger("SETTINGS", "BACKGROUNDCOLOR", -1);
    EXPECT_NE(before, 255);
    chooseColor(L"Red", L"&OK");
    ASSERT_TRUE(ini.Load(program_ / "Orvexa.ini"));
    EXPECT_EQ(ini.ReadInteger("SETTINGS", "BACKGROUNDCOLOR", -1), 255);
    // A system colour stays one.
    chooseColor(L"Button Face", L"&OK");
    ASSERT_TRUE(ini.Load(program_ / "Orvexa.ini"));
    EXPECT_EQ(ini.ReadInteger("SETTINGS", "BACKGROUNDCOLOR", -1),
              static_cast<int32_t>(0xFF000000u | COLOR_BTNFACE));
    // The design area around the page shows the system's colour.
    HWND area = FindWindowExW(Window(), nullptr, L"OrvexaDesignArea", nullptr);
    RedrawWindow(area, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    gfx::Image shot = win::CaptureWindow(area, true);
    ASSERT_GT(shot.width, 10);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(
        shot.At(shot.width - 5, shot.height - 5) & 0xFFFFFFu,
        static_cast<uint32_t>((GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face)));
    EXPECT_EQ(Log().size(), 0u); // no platform colour dialog
    // No guide beside this program: said plainly.
    ASSERT_TRUE(Menu({"Help", "Help Document..."}));
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text.find("The user guide is missing"), 0u);
}

TEST_F(EditorTest, WhatsNewShowsOncePerVersionUnlessKeptOn) {
    using test::WindowWatch;
    TempDir project;
    WriteProject(project.path(), {"Home"});
    ASSERT_TRUE(test::WriteFile(program_ / "Tips.rtf", "{\\rtf1 Tips for the test.}"));
    // The first start of this version shows it with the check box, which
    // the user clears before pressing OK.
    bool offered = false;
    {
        WindowWatch watch(L"What's New?", [&](HWND w) {
            HWND box = WindowWatch::Control(w, L"Show this on startup");
            offered = box && IsWindowVisible(box);
            WindowWatch::Click(box);
            Sleep(200);
            WindowWatch::Click(WindowWatch::Control(w, L"OK"));
        });
        Start(project.path(), "");
        PumpUntil(watch);
        EXPECT_TRUE(watch.Seen());
    }
    EXPECT_TRUE(offered);
    IniFile ini;
    ASSERT_TRUE(ini.Load(program_ / "Orvexa.ini"));
    EXPECT_EQ(ini.ReadString("SYSTEM", "Version", ""), "1.0.0.0");

    // The next start of the same version does not show it.
    form_.reset();
    {
        WindowWatch watch(L"What's New?",
                          [](HWND w) { WindowWatch::Click(WindowWatch::Control(w, L"OK")); });
        Start(project.path(), "");
        Pump(1500);
        watch.Stop();
        EXPECT_FALSE(watch.Seen());
    }
    // The Help menu shows it still, without the check box.
    {
        bool offeredAgain = true;
        WindowWatch watch(L"What's New?", [&](HWND w) {
            offeredAgain = IsWindowVisible(WindowWatch::Control(w, L"Show this on startup"));
            WindowWatch::Click(WindowWatch::Control(w, L"OK"));
        });
        ASSERT_TRUE(Menu({"Help", "What's New..."}));
        PumpUntil(watch);
        EXPECT_TRUE(watch.Seen());
        EXPECT_FALSE(offeredAgain);
    }
    EXPECT_FALSE(form_->Closed());
}

TEST_F(EditorTest, PreviewPlaysThePageAndAnExitThereClosesOnlyThePreview) {
    TempDir project;
    // The page says hello and ends the run as soon as it shows.
    WriteProject(project.path(), {"Home"}, true, [](model::TPageRecord& page) {
        model::TAuAction hello, exit;
        hello.Kind = static_cast<uint8_t>(model::TAuActionKind::ShowMessage);
        hello.Param1 = "Hello from the preview";
        hello.Param2 = "Preview";
        hello.Number = 1;
        exit.Kind = static_cast<uint8_t>(model::TAuActionKind::Exit);
        page.OnShow = {hello, exit};
    });
    Start(project.path(), "OK");
    ASSERT_TRUE(Menu({"Page", "Preview Page..."}));
    Pump(500);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "Hello from the preview"); // its actions ran as in the player
    // The preview closed by itself; the editor stays and is not left in
    // the preview's state: a page can still be added and saved.
    EXPECT_FALSE(form_->Closed());
    EXPECT_FALSE(ep_->context.previewFlag);
    EXPECT_FALSE(ep_->context.exitRequested);
    Key('P', test::kCtrl | test::kAlt);
    Key('S', test::kCtrl);
    EXPECT_EQ(SavedPages(project.path()), (std::vector<std::string>{"Home", "Page1"}));
}

TEST_F(EditorTest, PreviewClosesOnAKey) {
    using test::WindowWatch;
    TempDir project;
    WriteProject(project.path(), {"Home"}, true);
    Start(project.path(), "");
    WindowWatch watch(L"Home", [](HWND w) {
        PostMessageW(w, WM_KEYDOWN, VK_SPACE, 1);
        PostMessageW(w, WM_KEYUP, VK_SPACE, 0xC0000001);
    });
    ASSERT_TRUE(Menu({"Page", "Preview Page..."}));
    PumpUntil(watch);
    EXPECT_TRUE(watch.Seen());
    Pump(200);
    EXPECT_FALSE(form_->Closed());
    EXPECT_FALSE(ep_->context.previewFlag);
    // Greyed on the project node.
    ClickNode("Test Menu");
    EXPECT_FALSE(Menu({"Page", "Preview Page..."}));
}

} // namespace
} // namespace orv::editor
