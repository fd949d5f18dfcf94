// The page template window as its user meets it in the real editor window:
// Tools > "Page Templates..." to add the current page and preview a
// template, and the wizard's "Select..." to pick one. The window is driven
// through its controls from a timer inside its own message loop; questions
// are answered through the message log.
#include "base/fsys.h"
#include "base/messagelog.h"
#include "editor/mainform.h"
#include "model/page_template.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/tempdir.h"
#include "win/interact.h"
#include "win/startup/scenario.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

namespace orv::editor {
namespace {

using test::TempDir;

constexpr const char* kTemplateClass = "OrvexaTemplateForm";
constexpr const char* kWizardClass = "OrvexaProjectWizard";
constexpr const char* kConfirmClass = "OrvexaConfirmForm";

std::unique_ptr<model::TPageRecord> PageWithButton(const std::string& caption,
                                                   const std::string& button, int width) {
    auto page = model::MakeBlankPage(caption);
    page->Width = width;
    page->Height = 300;
    auto& b =
        page->Root->AddChild(std::make_unique<model::TAuObject>(model::TAuObjectKind::Button));
    b.Name = button;
    b.As<model::ButtonProps>().Caption = button;
    b.Left = 40;
    b.Top = 40;
    b.Width = 120;
    b.Height = 30;
    return page;
}

void WriteProject(const std::string& folder) {
    model::TAuProject p;
    p.ApplicationTitle = "Template Test";
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Main Page";
    auto page = PageWithButton("Main Page", "EditorButton", 400);
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

gfx::Image Preview(uint32_t colour) {
    gfx::Image img;
    img.width = model::kPagePreviewWidth;
    img.height = model::kPagePreviewHeight;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, colour);
    return img;
}

// A template file with a page holding one button.
void WriteTemplate(const std::string& file, const std::string& button, uint32_t colour) {
    RecordingReporter r;
    ASSERT_TRUE(model::SavePageTemplate(file, *PageWithButton("Template Caption", button, 520),
                                        Preview(colour), r));
}

std::string Caption(HWND w) {
    wchar_t buf[512] = {};
    GetWindowTextW(w, buf, 512);
    return win::Narrow(buf);
}

// The visible child of window whose caption is text, or null (the wizard
// keeps a "Select..." on each of its pages).
HWND Visible(HWND window, const std::string& text) {
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c) && Caption(c) == text)
            return c;
    return nullptr;
}

HWND Child(HWND window, const std::string& text) {
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (Caption(c) == text)
            return c;
    return nullptr;
}

void Click(HWND window, const std::string& caption) {
    HWND b = Visible(window, caption);
    ASSERT_NE(b, nullptr) << caption;
    ASSERT_TRUE(IsWindowEnabled(b)) << caption;
    SendMessageW(b, BM_CLICK, 0, 0);
}

HWND ListOf(HWND dialog) {
    return FindWindowExW(dialog, nullptr, WC_LISTVIEWW, nullptr);
}
HWND TabsOf(HWND dialog) {
    return FindWindowExW(dialog, nullptr, WC_TABCONTROLW, nullptr);
}

std::vector<std::string> Items(HWND dialog) {
    HWND list = ListOf(dialog);
    std::vector<std::string> out;
    int n = ListView_GetItemCount(list);
    for (int i = 0; i < n; ++i) {
        wchar_t text[MAX_PATH] = {};
        ListView_GetItemText(list, i, 0, text, MAX_PATH);
        out.push_back(win::Narrow(text));
    }
    return out;
}

std::string SelectedItem(HWND dialog) {
    HWND list = ListOf(dialog);
    int i = ListView_GetNextItem(list, -1, LVNI_SELECTED);
    if (i < 0)
        return {};
    wchar_t text[MAX_PATH] = {};
    ListView_GetItemText(list, i, 0, text, MAX_PATH);
    return win::Narrow(text);
}

// A mouse click on the item's picture, as a user picks a template; a
// double click when twice.
void ClickItem(HWND dialog, int index, bool twice = false) {
    HWND list = ListOf(dialog);
    RECT r{};
    ASSERT_TRUE(ListView_GetItemRect(list, index, &r, LVIR_ICON)) << index;
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    if (twice) {
        SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(list, WM_LBUTTONUP, 0, at);
    }
}

// A tab chosen with the mouse.
void ClickTab(HWND dialog, int index) {
    HWND tabs = TabsOf(dialog);
    RECT r{};
    ASSERT_TRUE(TabCtrl_GetItemRect(tabs, index, &r)) << index;
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tabs, WM_LBUTTONUP, 0, at);
}

std::string TabText(HWND dialog, int index) {
    wchar_t text[MAX_PATH] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    TabCtrl_GetItem(TabsOf(dialog), index, &item);
    return win::Narrow(text);
}

// The steps a user takes in a modal window once it shows, run from a timer
// inside that window's message loop. The steps of nested windows are kept
// apart so that one window's steps may open the next.
struct Pending {
    std::string cls, caption;
    std::function<void(HWND)> steps;
    bool seen = false, leftOpen = false;
};
Pending* gPending = nullptr;

// A window that its steps close later, through its own timers: when it is
// still open after a while, the test closes it and says so.
HWND gClosing = nullptr;
bool gForced = false;
void CALLBACK ForceClose(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (gClosing && IsWindow(gClosing) && IsWindowVisible(gClosing)) {
        gForced = true;
        PostMessageW(gClosing, WM_CLOSE, 0, 0);
    }
}
void ExpectToClose(HWND w) {
    gClosing = w;
    gForced = false;
    SetTimer(nullptr, 0, 3000, ForceClose);
}

// The descendant window of parent whose text is text, or null.
struct DescendantSearch {
    std::wstring text;
    HWND found = nullptr;
};
BOOL CALLBACK VisitDescendant(HWND c, LPARAM p) {
    auto* s = reinterpret_cast<DescendantSearch*>(p);
    wchar_t buf[256] = {};
    GetWindowTextW(c, buf, 256);
    if (s->text == buf) {
        s->found = c;
        return FALSE;
    }
    return TRUE;
}
HWND Descendant(HWND parent, const std::string& text) {
    DescendantSearch search{win::Widen(text)};
    EnumChildWindows(parent, VisitDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CALLBACK DriveModal(HWND, UINT, UINT_PTR id, DWORD) {
    Pending* p = gPending;
    if (!p)
        return;
    HWND w = FindWindowW(p->cls.empty() ? nullptr : win::Widen(p->cls).c_str(),
                         p->caption.empty() ? nullptr : win::Widen(p->caption).c_str());
    if (!w || !IsWindowVisible(w))
        return;
    KillTimer(nullptr, id);
    gPending = nullptr;
    p->seen = true;
    p->steps(w);
    if (gClosing == w)
        return; // closes itself, or ForceClose does
    // A window the steps left open is closed, so that a failing test ends.
    p->leftOpen = IsWindow(w) && IsWindowVisible(w);
    if (p->leftOpen)
        PostMessageW(w, WM_CLOSE, 0, 0);
}

// Acts in the next modal window of class cls (or caption) once it shows;
// p must live until that window has closed.
void InModal(Pending& p) {
    gPending = &p;
    SetTimer(nullptr, 0, 50, DriveModal);
}

class TemplatesTest : public test::EditorApp {
protected:
    void SetUp() override {
        root_ = fsys::Join(fsys::Join(program_.path(), "Templates"), "Pages");
        ASSERT_TRUE(fsys::CreateDir(fsys::Join(program_.path(), "Templates")));
        ASSERT_TRUE(fsys::CreateDir(root_));
    }
    void TearDown() override {
        gPending = nullptr;
        gClosing = nullptr;
        EditorApp::TearDown();
    }

    std::string Group(const std::string& name) {
        std::string g = fsys::Join(root_, name);
        EXPECT_TRUE(fsys::CreateDir(g));
        return g;
    }

    void Start(const std::string& folder, const std::string& answers) {
        OpenEditor(folder, answers);
    }

    // Chooses the menu item that opens a modal window of class cls and
    // acts in that window with steps once it shows.
    void WithModal(std::initializer_list<const char*> path, const std::string& cls,
                   std::function<void(HWND)> steps) {
        Pending p{cls, "", std::move(steps)};
        InModal(p);
        ASSERT_TRUE(Menu(path));
        gPending = nullptr;
        EXPECT_TRUE(p.seen) << cls << " never showed";
        EXPECT_FALSE(p.leftOpen) << cls;
    }

    std::string root_;
};

TEST_F(TemplatesTest, AddWritesTheCurrentPageAsTheNextNumberAndListsItAtOnce) {
    TempDir project;
    WriteProject(project.path());
    // Listed in name order whatever the file system gives: "Another" first.
    std::string second = Group("splash"), first = Group("Another");
    // A failing write: the file goes beside its name first, and a folder
    // stands in that place in the second group.
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(second, "001.tmp")));
    Start(project.path(), "Yes|Yes|No|Yes|OK");
    std::vector<std::string> afterFirst, afterSecond, afterNo, afterFailure;
    std::string selectedAfterSecond;
    bool addEnabled = false, cancelShown = true, previewBefore = true;
    int tabs = 0;
    std::string firstTab, secondTab;
    WithModal({"Tools", "Page Templates..."}, kTemplateClass, [&](HWND w) {
        EXPECT_EQ(Caption(w), "Page Templates");
        tabs = TabCtrl_GetItemCount(TabsOf(w));
        firstTab = TabText(w, 0);
        secondTab = TabText(w, 1);
        EXPECT_EQ(TabCtrl_GetCurSel(TabsOf(w)), 0);
        HWND add = Visible(w, "&Add");
        addEnabled = add && IsWindowEnabled(add);
        cancelShown = Visible(w, "&Cancel") != nullptr;
        previewBefore = IsWindowEnabled(Child(w, "&Preview")) != FALSE;
        Click(w, "&Add");
        afterFirst = Items(w);
        Click(w, "&Add");
        afterSecond = Items(w);
        selectedAfterSecond = SelectedItem(w);
        Click(w, "&Add"); // answered No
        afterNo = Items(w);
        ClickTab(w, 1);
        Click(w, "&Add"); // the write fails
        afterFailure = Items(w);
        Click(w, "&Close");
    });
    EXPECT_EQ(tabs, 2);
    EXPECT_EQ(firstTab, "Another");
    EXPECT_EQ(secondTab, "splash");
    EXPECT_TRUE(addEnabled);
    EXPECT_FALSE(cancelShown);
    EXPECT_FALSE(previewBefore); // nothing selected yet
    EXPECT_EQ(afterFirst, std::vector<std::string>{"001"});
    EXPECT_EQ(afterSecond, (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(selectedAfterSecond, "002");
    EXPECT_EQ(afterNo, afterSecond);
    EXPECT_TRUE(afterFailure.empty());
    EXPECT_FALSE(fsys::FileExists(fsys::Join(second, "001")));
    EXPECT_FALSE(fsys::FileExists(fsys::Join(first, "003")));

    std::string log = Messages();
    EXPECT_NE(log.find("Confirm\tAdd current page as a template, continue?"), std::string::npos)
        << log;
    EXPECT_NE(log.find("/109)"), std::string::npos) << log;

    // What was written is the editor's page with its thumbnail.
    gfx::Image preview;
    ASSERT_TRUE(model::LoadPageTemplatePreview(fsys::Join(first, "001"), preview));
    EXPECT_EQ(preview.width, model::kPagePreviewWidth);
    EXPECT_EQ(preview.height, model::kPagePreviewHeight);
    auto page = model::MakeBlankPage("Loaded Into");
    RecordingReporter r;
    ASSERT_TRUE(model::LoadPageTemplate(fsys::Join(first, "002"), *page, r));
    EXPECT_EQ(page->Width, 400);
    ASSERT_EQ(page->Root->ChildCount(), 1u);
    EXPECT_EQ(page->Root->Child(0).Name, "EditorButton");
}

TEST_F(TemplatesTest, PreviewShowsTheTemplatesPageInAPlayerWindowClosedByAKey) {
    TempDir project;
    WriteProject(project.path());
    std::string group = Group("Business");
    WriteTemplate(fsys::Join(group, "001"), "PreviewButton", 0xFF2060A0u);
    Start(project.path(), "");
    bool buttonShown = false;
    Pending preview{"", "Page Template", [&](HWND p) {
                        // The page's button is a control of the window.
                        HWND b = Descendant(p, "PreviewButton");
                        buttonShown = b && IsWindowVisible(b);
                        ExpectToClose(p);
                        PostMessageW(p, WM_KEYDOWN, VK_SPACE, 0);
                        PostMessageW(p, WM_KEYUP, VK_SPACE, 0xC0000001);
                    }};
    bool previewEnabled = false, stillOpen = false;
    WithModal({"Tools", "Page Templates..."}, kTemplateClass, [&](HWND w) {
        ClickItem(w, 0);
        previewEnabled = IsWindowEnabled(Child(w, "&Preview")) != FALSE;
        InModal(preview);
        Click(w, "&Preview");
        stillOpen = IsWindowVisible(w) != FALSE;
        Click(w, "&Close");
    });
    EXPECT_TRUE(previewEnabled);
    EXPECT_TRUE(preview.seen) << "no window captioned Page Template";
    EXPECT_TRUE(buttonShown);
    EXPECT_FALSE(gForced) << "the key did not close the preview";
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(ep_->context.previewFlag);
}

TEST_F(TemplatesTest, WizardSelectOpensThePagesGroupAndListsOnlyReadableTemplates) {
    TempDir root;
    std::string old = root / "old", fresh = root / "fresh";
    ASSERT_TRUE(fsys::CreateDir(old) && fsys::CreateDir(fresh));
    WriteProject(old);
    Group("0 Main");
    std::string splash = Group("1 Splash");
    WriteTemplate(fsys::Join(splash, "001"), "SplashButton", 0xFFA02020u);
    std::string good = test::ReadAll(fsys::Join(splash, "001"));
    // Hostile files: a wrong magic, a preview offset past the end, too short
    // for the header, and a preview offset inside the header.
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string pastEnd = good;
    pastEnd[4] = pastEnd[5] = pastEnd[6] = '\x7F';
    std::string inHeader = good;
    inHeader[4] = 4;
    inHeader[5] = inHeader[6] = inHeader[7] = 0;
    ASSERT_TRUE(test::WriteAll(fsys::Join(splash, "002"), badMagic));
    ASSERT_TRUE(test::WriteAll(fsys::Join(splash, "003"), pastEnd));
    ASSERT_TRUE(test::WriteAll(fsys::Join(splash, "004"), good.substr(0, 7)));
    ASSERT_TRUE(test::WriteAll(fsys::Join(splash, "005"), inHeader));
    Start(old, "");

    int activeTab = -1;
    std::vector<std::string> listed;
    bool okBefore = true;
    std::string panel, summary;
    Pending chooser{kTemplateClass, "", [&](HWND t) {
                        activeTab = TabCtrl_GetCurSel(TabsOf(t));
                        listed = Items(t);
                        okBefore = IsWindowEnabled(Child(t, "&OK")) != FALSE;
                        EXPECT_NE(Visible(t, "&Cancel"), nullptr);
                        EXPECT_EQ(Visible(t, "&Add"), nullptr);
                        ClickItem(t, 0, true); // a double click chooses
                    }};
    int exitTab = 0;
    std::vector<std::string> exitAtOpen, exitAfterTab;
    Pending exitChooser{kTemplateClass, "", [&](HWND t) {
                            exitTab = TabCtrl_GetCurSel(TabsOf(t));
                            exitAtOpen = Items(t);
                            ClickTab(t, 1);
                            exitAfterTab = Items(t);
                            Click(t, "&Cancel");
                        }};
    Pending confirm{kConfirmClass, "", [&](HWND c) {
                        summary = Caption(GetWindow(c, GW_CHILD));
                        Click(c, "&OK");
                    }};
    WithModal({"File", "Project Wizard..."}, kWizardClass, [&](HWND w) {
        SetWindowTextW(GetWindow(Child(w, "Project Folder:"), GW_HWNDNEXT),
                       win::Widen(fresh).c_str());
        Click(w, "&Next >");
        Click(w, "&Next >");
        Click(w, "Include Splash Screen Page");
        InModal(chooser);
        Click(w, "Select...");
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (IsWindowVisible(c) && (GetWindowLongW(c, GWL_STYLE) & SS_SUNKEN) &&
                Caption(c).find(splash) == 0)
                panel = Caption(c);
        // The exit page's group (index 4) does not exist here: no tab is
        // active and nothing is listed until the user picks a tab; Cancel
        // leaves the page blank.
        for (int i = 0; i < 4; ++i)
            Click(w, "&Next >");
        Click(w, "Include Exit Page");
        InModal(exitChooser);
        Click(w, "Select...");
        InModal(confirm);
        Click(w, "&Finish");
    });
    ASSERT_TRUE(chooser.seen);
    EXPECT_FALSE(chooser.leftOpen);
    EXPECT_EQ(activeTab, 1);
    EXPECT_EQ(listed, std::vector<std::string>{"001"});
    EXPECT_FALSE(okBefore);
    std::string chosen = fsys::Join(splash, "001");
    EXPECT_EQ(panel, chosen);
    EXPECT_NE(summary.find("Splash Screen: \r\n"), std::string::npos) << summary;
    ASSERT_TRUE(exitChooser.seen);
    EXPECT_EQ(exitTab, -1);
    EXPECT_TRUE(exitAtOpen.empty());
    EXPECT_EQ(exitAfterTab, std::vector<std::string>{"001"});
    EXPECT_NE(summary.find("Exit Page: \r\n    Page Name: Exit Page\r\n    Page Caption: Exit "
                           "Page\r\n    Page Template: \r\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("    Page Template: " + chosen + "\r\n"), std::string::npos) << summary;
    // The splash page of the new project holds the template's page.
    ASSERT_EQ(ep_->folder, fresh);
    ASSERT_EQ(ep_->project.Pages.size(), 3u);
    model::TPageRecord page;
    RecordingReporter r;
    ASSERT_TRUE(model::ReadProjectPage(ep_->project, 1, ep_->ProjectFile(), page, r));
    ASSERT_EQ(page.Root->ChildCount(), 1u);
    EXPECT_EQ(page.Root->Child(0).Name, "SplashButton");
}

TEST_F(TemplatesTest, LoadTemplateOpensGroupZeroAndAGroupThatVanishedListsNothing) {
    TempDir project;
    WriteProject(project.path());
    std::string a = Group("A"), b = Group("B");
    WriteTemplate(fsys::Join(a, "001"), "One", 0xFF000000u);
    WriteTemplate(fsys::Join(b, "001"), "Two", 0xFF000000u);
    Start(project.path(), "");
    int activeAtOpen = 0;
    std::vector<std::string> atOpen, afterVanish, afterBack;
    WithModal({"Page", "Load Template..."}, kTemplateClass, [&](HWND w) {
        // Load Template opens on group 0; here group 0 is chosen again after
        // B has gone.
        atOpen = Items(w);
        activeAtOpen = TabCtrl_GetCurSel(TabsOf(w));
        ASSERT_TRUE(DeleteFolderTree(b));
        ClickTab(w, 1);
        afterVanish = Items(w);
        ClickTab(w, 0);
        afterBack = Items(w);
        Click(w, "&Cancel");
    });
    EXPECT_EQ(activeAtOpen, 0);
    EXPECT_EQ(atOpen, std::vector<std::string>{"001"});
    EXPECT_TRUE(afterVanish.empty());
    EXPECT_EQ(afterBack, std::vector<std::string>{"001"});
    // Cancelled: the page is as it was.
    EXPECT_EQ(Messages(), "");
}

TEST_F(TemplatesTest, AddIsOffWithTheProjectNodeSelectedAndEscapeCloses) {
    TempDir project;
    WriteProject(project.path());
    Group("Basic");
    Start(project.path(), "");
    // The user selects the project node, at the top of the tree.
    HWND tree = FindWindowExW(Window(), nullptr, WC_TREEVIEWW, nullptr);
    ASSERT_NE(tree, nullptr);
    SetFocus(tree);
    PostMessageW(tree, WM_KEYDOWN, VK_HOME, 0);
    PostMessageW(tree, WM_KEYUP, VK_HOME, 0xC0000001);
    Pump(100);
    ASSERT_EQ(TreeView_GetSelection(tree), TreeView_GetRoot(tree));
    bool addShown = false, addEnabled = true;
    WithModal({"Tools", "Page Templates..."}, kTemplateClass, [&](HWND w) {
        HWND add = Child(w, "&Add");
        addShown = add && IsWindowVisible(add);
        addEnabled = add && IsWindowEnabled(add);
        ExpectToClose(w);
        HWND list = ListOf(w);
        PostMessageW(list, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(list, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    });
    EXPECT_TRUE(addShown);
    EXPECT_FALSE(addEnabled);
    EXPECT_FALSE(gForced) << "Escape did not close the window";
}

TEST_F(TemplatesTest, LoadTemplateReplacesThePageAndKeepsItsCaption) {
    TempDir project;
    WriteProject(project.path());
    std::string group = Group("Basic");
    std::string file = fsys::Join(group, "001");
    WriteTemplate(file, "TemplateButton", 0xFFFFFFFFu);
    // A template cut inside its page record has no preview: not listed.
    ASSERT_TRUE(test::WriteAll(fsys::Join(group, "002"), test::ReadAll(file).substr(0, 40)));
    Start(project.path(), "");
    std::vector<std::string> listed;
    WithModal({"Page", "Load Template..."}, kTemplateClass, [&](HWND w) {
        listed = Items(w);
        ClickItem(w, 0);
        Click(w, "&OK");
    });
    EXPECT_EQ(listed, std::vector<std::string>{"001"});
    EXPECT_EQ(Messages(), "");
    ASSERT_TRUE(Menu({"File", "Save"}));
    model::TAuProject p;
    RecordingReporter r;
    ASSERT_TRUE(model::ReadProjectFile(p, fsys::Join(project.path(), "autorun.aru"), r));
    ASSERT_EQ(p.Pages.size(), 1u);
    model::TPageRecord page;
    ASSERT_TRUE(model::ReadProjectPage(p, 0, fsys::Join(project.path(), "autorun.aru"), page, r));
    EXPECT_EQ(page.Width, 520);
    EXPECT_EQ(page.Caption, "Main Page");
    ASSERT_EQ(page.Root->ChildCount(), 1u);
    EXPECT_EQ(page.Root->Child(0).Name, "TemplateButton");
}

} // namespace
} // namespace orv::editor

namespace orv::editor {
namespace {

// The texts of a page's objects at any depth, by object name.
void CollectTexts(const model::TAuObject& o, std::map<std::string, std::string>& out) {
    if (const auto* label = o.If<model::LabelProps>())
        out[o.Name] = label->Caption;
    for (const auto& c : o.Children())
        CollectTexts(*c, out);
}

TEST_F(TemplatesTest, WizardPutsTheApplicationTitleIntoTheTemplatesHeading) {
    // The starter template as shipped: its heading (a label inside the
    // header panel) reads "My Application" until the wizard fills it in.
    std::string shipped =
        fsys::Join(fsys::Join(fsys::Join(fsys::Join(test::ProgramFolder(), "Templates"), "Pages"),
                              "1 Main Pages"),
                   "Button Menu");
    ASSERT_TRUE(fsys::FileExists(shipped)) << shipped;
    std::string main = Group("0 Main");
    ASSERT_TRUE(test::WriteAll(fsys::Join(main, "001"), test::ReadAll(shipped)));
    TempDir root;
    std::string old = root / "old", fresh = root / "fresh";
    ASSERT_TRUE(fsys::CreateDir(old) && fsys::CreateDir(fresh));
    WriteProject(old);
    Start(old, "");
    Pending chooser{kTemplateClass, "", [&](HWND t) { ClickItem(t, 0, true); }};
    Pending confirm{kConfirmClass, "", [&](HWND c) { Click(c, "&OK"); }};
    WithModal({"File", "Project Wizard..."}, kWizardClass, [&](HWND w) {
        SetWindowTextW(GetWindow(Child(w, "Project Folder:"), GW_HWNDNEXT),
                       win::Widen(fresh).c_str());
        SetWindowTextW(GetWindow(Child(w, "Application Title:"), GW_HWNDNEXT),
                       L"Sunrise Tools 2.0");
        Click(w, "&Next >");
        InModal(chooser);
        Click(w, "Select...");
        InModal(confirm);
        Click(w, "&Finish");
    });
    ASSERT_TRUE(chooser.seen);
    ASSERT_TRUE(confirm.seen);
    ASSERT_EQ(ep_->folder, fresh);
    ASSERT_TRUE(Menu({"File", "Save"}));
    model::TAuProject saved;
    RecordingReporter r;
    ASSERT_TRUE(model::ReadProjectFile(saved, fsys::Join(fresh, "autorun.aru"), r));
    model::TPageRecord page;
    ASSERT_TRUE(model::ReadProjectPage(saved, 0, fsys::Join(fresh, "autorun.aru"), page, r));
    // The disc label follows the title, cut to the 16 characters it holds.
    EXPECT_EQ(saved.CDLabel, "Sunrise Tools 2.");
    std::map<std::string, std::string> texts;
    CollectTexts(*page.Root, texts);
    ASSERT_TRUE(texts.count("Title")) << "the template has no heading";
    EXPECT_EQ(texts["Title"], "Sunrise Tools 2.0");
    // The template's other texts stay as they were.
    EXPECT_EQ(texts["Footer"], "Your company name");
}

TEST_F(TemplatesTest, WizardOffersToMakeAMissingFolderAtTheFirstStep) {
    TempDir root;
    std::string old = root / "old", missing = fsys::Join(root / "new", "Menu");
    ASSERT_TRUE(fsys::CreateDir(old));
    WriteProject(old);
    // No keeps the wizard on its first page; Yes makes the folder (and the
    // one above it) and goes on.
    Start(old, "No|Yes");
    int tabAfterNo = -1, tabAfterYes = -1;
    bool madeAfterNo = true;
    WithModal({"File", "Project Wizard..."}, kWizardClass, [&](HWND w) {
        SetWindowTextW(GetWindow(Child(w, "Project Folder:"), GW_HWNDNEXT),
                       win::Widen(missing).c_str());
        Click(w, "&Next >");
        tabAfterNo = TabCtrl_GetCurSel(TabsOf(w));
        madeAfterNo = fsys::DirectoryExists(missing);
        Click(w, "&Next >");
        tabAfterYes = TabCtrl_GetCurSel(TabsOf(w));
        Click(w, "&Cancel");
    });
    EXPECT_EQ(tabAfterNo, 0);
    EXPECT_FALSE(madeAfterNo);
    EXPECT_EQ(tabAfterYes, 1);
    EXPECT_TRUE(fsys::DirectoryExists(missing));
    auto log = Log();
    ASSERT_EQ(log.size(), 2u) << Messages();
    for (const auto& line : log) {
        EXPECT_EQ(line.text, "The project folder \"" + missing + "\" does not exist. Make it now?");
        EXPECT_EQ(line.caption, "Project Folder");
    }
}

TEST_F(TemplatesTest, WizardOnAnUntouchedNewProjectAsksNothing) {
    TempDir empty, fresh;
    // A folder without a project: the editor starts a new one there.
    Start(empty.path(), "");
    ASSERT_FALSE(fsys::FileExists(empty / "autorun.aru"));
    Pending confirm{kConfirmClass, "", [&](HWND c) { Click(c, "&OK"); }};
    WithModal({"File", "Project Wizard..."}, kWizardClass, [&](HWND w) {
        SetWindowTextW(GetWindow(Child(w, "Project Folder:"), GW_HWNDNEXT),
                       win::Widen(fresh.path()).c_str());
        InModal(confirm);
        Click(w, "&Finish");
    });
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(ep_->folder, fresh.path());
    // Once the new project has been changed, leaving it asks again.
    ASSERT_TRUE(Menu({"Page", "Add Page"}));
    Pending again{kWizardClass, "", [&](HWND w) { Click(w, "&Cancel"); }};
    InModal(again);
    ASSERT_TRUE(Menu({"File", "Project Wizard..."}));
    EXPECT_NE(Messages().find("Save changes to project?"), std::string::npos) << Messages();
}

} // namespace
} // namespace orv::editor
