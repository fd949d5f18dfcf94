// Names in any script, as a user meets them in the real editor window: a
// project started by the wizard or by New Project in a folder so named,
// page templates in groups and files so named, files chosen from such
// folders and copied into the project, and every publish target (folder,
// single file, disc image) from and into such folders. Questions and
// folder and file choices are answered through the message log; what is
// checked is what the user gets on disc, read back with the platform's own
// readers or the outside disc readers.
#include "base/fsys.h"
#include "base/messagelog.h"
#include "editor/mainform.h"
#include "model/page_template.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/processes.h"
#include "support/tempdir.h"
#include "support/window_watch.h"
#include "win/actions_editor/driver.h"
#include "win/interact.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

namespace orv::editor {
namespace {

using test::RunCaptured;
using test::RunLinuxCommand;
using test::UnixPath;

using test::TempDir;

constexpr const char* kWizardClass = "OrvexaProjectWizard";
constexpr const char* kConfirmClass = "OrvexaConfirmForm";
constexpr const char* kTemplateClass = "OrvexaTemplateForm";
constexpr const char* kPublishClass = "OrvexaPublishDialog";

// Folder names of users and projects in several scripts: Polish, Japanese,
// Russian, Greek, and a character outside the basic plane.
constexpr const char* kNames[] = {"Projekt Paweł", "田中のメニュー", "Меню Ελληνικά 😀"};

std::string Caption(HWND w) {
    wchar_t buf[2048] = {};
    GetWindowTextW(w, buf, 2048);
    return win::Narrow(buf);
}

HWND Child(HWND window, const std::string& text) {
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (Caption(c) == text)
            return c;
    return nullptr;
}

// The visible child captioned text (the wizard keeps a "Select..." on each
// of its pages).
HWND Visible(HWND window, const std::string& text) {
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c) && Caption(c) == text)
            return c;
    return nullptr;
}

void Click(HWND window, const std::string& caption) {
    HWND b = Visible(window, caption);
    ASSERT_NE(b, nullptr) << caption;
    SendMessageW(b, BM_CLICK, 0, 0);
}

// Types text into the edit placed after the label captioned label.
void TypeBeside(HWND window, const std::string& label, const std::string& text) {
    HWND l = Child(window, label);
    ASSERT_NE(l, nullptr) << label;
    SetWindowTextW(GetWindow(l, GW_HWNDNEXT), win::Widen(text).c_str());
}

// The steps a user takes in a modal window once it shows, run from a timer
// inside that window's message loop; nested windows' steps are kept apart
// so that one window's steps may open the next.
struct Pending {
    std::string cls;
    std::function<void(HWND)> steps;
    bool seen = false, leftOpen = false;
};
Pending* gPending = nullptr;

void CALLBACK DriveModal(HWND, UINT, UINT_PTR id, DWORD) {
    Pending* p = gPending;
    if (!p)
        return;
    HWND w = FindWindowW(win::Widen(p->cls).c_str(), nullptr);
    if (!w || !IsWindowVisible(w))
        return;
    KillTimer(nullptr, id);
    gPending = nullptr;
    p->seen = true;
    p->steps(w);
    // A window the steps left open is closed, so that a failing test ends.
    p->leftOpen = IsWindow(w) && IsWindowVisible(w);
    if (p->leftOpen)
        PostMessageW(w, WM_CLOSE, 0, 0);
}

// Acts in the next modal window of class cls once it shows; p must live
// until that window has closed.
void InModal(Pending& p) {
    gPending = &p;
    SetTimer(nullptr, 0, 50, DriveModal);
}

std::vector<std::string> ListItems(HWND dialog) {
    HWND list = FindWindowExW(dialog, nullptr, WC_LISTVIEWW, nullptr);
    std::vector<std::string> out;
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        wchar_t text[MAX_PATH] = {};
        ListView_GetItemText(list, i, 0, text, MAX_PATH);
        out.push_back(win::Narrow(text));
    }
    return out;
}

std::vector<std::string> TabTexts(HWND dialog) {
    HWND tabs = FindWindowExW(dialog, nullptr, WC_TABCONTROLW, nullptr);
    std::vector<std::string> out;
    for (int i = 0; i < TabCtrl_GetItemCount(tabs); ++i) {
        wchar_t text[MAX_PATH] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        TabCtrl_GetItem(tabs, i, &item);
        out.push_back(win::Narrow(text));
    }
    return out;
}

// A mouse click on a list item's picture, twice for a double click.
void ClickItem(HWND dialog, int index, bool twice) {
    HWND list = FindWindowExW(dialog, nullptr, WC_LISTVIEWW, nullptr);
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

void ClickTab(HWND dialog, int index) {
    HWND tabs = FindWindowExW(dialog, nullptr, WC_TABCONTROLW, nullptr);
    RECT r{};
    ASSERT_TRUE(TabCtrl_GetItemRect(tabs, index, &r)) << index;
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tabs, WM_LBUTTONUP, 0, at);
}

std::unique_ptr<model::TPageRecord> PageWithButton(const std::string& caption,
                                                   const std::string& button) {
    auto page = model::MakeBlankPage(caption);
    page->Width = 400;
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

void WriteTemplate(const std::string& file, const std::string& button) {
    gfx::Image preview;
    preview.width = model::kPagePreviewWidth;
    preview.height = model::kPagePreviewHeight;
    preview.pixels.assign(static_cast<size_t>(preview.width) * preview.height, 0xFF2060A0u);
    RecordingReporter r;
    ASSERT_TRUE(model::SavePageTemplate(file, *PageWithButton("Template", button), preview, r));
}

void WriteProject(const std::string& folder, const std::string& label = "NAMES") {
    model::TAuProject p;
    p.ApplicationTitle = "Names";
    p.CDLabel = label;
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Main Page";
    ASSERT_TRUE(model::StorePageInCache(*entry, *PageWithButton("Main Page", "Button1"), r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

model::TAuProject SavedProject(const std::string& folder) {
    model::TAuProject p;
    RecordingReporter r;
    EXPECT_TRUE(model::ReadProjectFile(p, fsys::Join(folder, "autorun.aru"), r)) << folder;
    return p;
}

std::vector<std::string> PageNames(const model::TAuProject& p) {
    std::vector<std::string> names;
    for (const auto& page : p.Pages)
        names.push_back(page->Name);
    return names;
}

std::wstring Env(const wchar_t* name) {
    wchar_t buf[32768];
    const DWORD n = GetEnvironmentVariableW(name, buf, 32768);
    return n && n < 32768 ? std::wstring(buf, n) : std::wstring();
}

BOOL CALLBACK CloseWindowOf(HWND h, LPARAM pid) {
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (owner == static_cast<DWORD>(pid) && IsWindowVisible(h))
        PostMessageW(h, WM_CLOSE, 0, 0);
    return TRUE;
}

// Runs a published menu with the temporary folder temp (through the wide
// environment, so any name reaches it) and snapshots on, until its page has
// shown, then closes it as with the close box. The snapshots' names, empty
// when no page showed; unpacked holds what the temporary folder held then.
std::vector<std::string> PlayMenu(const std::string& exe, const std::string& temp,
                                  std::vector<std::string>* unpacked = nullptr) {
    TempDir shots;
    const std::wstring oldTemp = Env(L"TEMP"), oldTmp = Env(L"TMP");
    SetEnvironmentVariableW(L"ORVEXA_SNAPSHOT_DIR", win::Widen(shots.path()).c_str());
    SetEnvironmentVariableW(L"TEMP", win::Widen(temp).c_str());
    SetEnvironmentVariableW(L"TMP", win::Widen(temp).c_str());
    std::wstring cmd = L"\"" + win::Widen(exe) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::vector<std::string> names;
    if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                       &pi)) {
        for (int waited = 0; waited < 60000 && names.empty(); waited += 100) {
            if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0)
                break;
            fsys::ListDir(shots.path(), false, names);
        }
        if (unpacked)
            fsys::ListDir(temp, true, *unpacked);
        EnumWindows(CloseWindowOf, static_cast<LPARAM>(pi.dwProcessId));
        if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 99);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    SetEnvironmentVariableW(L"ORVEXA_SNAPSHOT_DIR", nullptr);
    SetEnvironmentVariableW(L"TEMP", oldTemp.empty() ? nullptr : oldTemp.c_str());
    SetEnvironmentVariableW(L"TMP", oldTmp.empty() ? nullptr : oldTmp.c_str());
    return names;
}

class NamesTest : public test::EditorApp {
protected:
    void TearDown() override {
        gPending = nullptr;
        EditorApp::TearDown();
    }

    // Opens the editor on folder; the answers are given through the wide
    // environment, so that paths in any script reach the message log whole.
    void Start(const std::string& folder, const std::string& answers) {
        OpenEditor(folder, "");
        _wputenv(win::Widen("ORVEXA_ANSWERS=" + answers).c_str());
        MessageLog::Reload();
    }

    // Chooses the menu item that opens a modal window of class cls, and
    // acts in it with steps once it shows.
    void WithModal(std::initializer_list<const char*> path, const std::string& cls,
                   std::function<void(HWND)> steps) {
        Pending p{cls, std::move(steps)};
        InModal(p);
        ASSERT_TRUE(Menu(path));
        gPending = nullptr;
        EXPECT_TRUE(p.seen) << cls << " never showed";
        EXPECT_FALSE(p.leftOpen) << cls;
    }

    std::string TemplateGroup(const std::string& name) {
        const std::string templates = program_ / "Templates";
        const std::string pages = fsys::Join(templates, "Pages");
        fsys::CreateDir(templates);
        fsys::CreateDir(pages);
        const std::string group = fsys::Join(pages, name);
        EXPECT_TRUE(fsys::CreateDir(group)) << name;
        return group;
    }
};

// The wizard makes its project in a folder named in any script, with a
// title in several and a splash page from a template whose group and file
// are so named; saving writes it there with its launcher files.
TEST_F(NamesTest, WizardMakesItsProjectInAFolderNamedInAnyScript) {
    TempDir root;
    const std::string old = root / "old";
    ASSERT_TRUE(fsys::CreateDir(old));
    WriteProject(old);
    TemplateGroup("Główne – 主要");
    const std::string splashGroup = TemplateGroup("Заставка 😀");
    const std::string chosen = fsys::Join(splashGroup, "Powitanie 田中");
    WriteTemplate(chosen, "SplashButton");
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const std::string fresh = root / name;
        ASSERT_TRUE(fsys::CreateDir(fresh));
        Start(old, "");
        std::string summary, panel;
        std::vector<std::string> tabs, listed;
        Pending chooser{kTemplateClass, [&](HWND t) {
                            tabs = TabTexts(t);
                            listed = ListItems(t);
                            ClickItem(t, 0, true);
                        }};
        Pending confirm{kConfirmClass, [&](HWND c) {
                            summary = Caption(GetWindow(c, GW_CHILD));
                            Click(c, "&OK");
                        }};
        WithModal({"File", "Project Wizard..."}, kWizardClass, [&](HWND w) {
            TypeBeside(w, "Project Folder:", fresh);
            TypeBeside(w, "Application Title:", "Zażółć Привет 田中 😀");
            Click(w, "&Next >");
            TypeBeside(w, "Main Page Name:", "Strona główna");
            Click(w, "&Next >");
            Click(w, "Include Splash Screen Page");
            TypeBeside(w, "Splash Screen Page Name:", "スプラッシュ");
            InModal(chooser);
            Click(w, "Select...");
            for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (IsWindowVisible(c) && (GetWindowLongW(c, GWL_STYLE) & SS_SUNKEN) &&
                    !Caption(c).empty())
                    panel = Caption(c);
            InModal(confirm);
            Click(w, "&Finish");
        });
        ASSERT_TRUE(chooser.seen);
        EXPECT_EQ(tabs, (std::vector<std::string>{"Główne – 主要", "Заставка 😀"}));
        EXPECT_EQ(listed, std::vector<std::string>{"Powitanie 田中"});
        EXPECT_EQ(panel, chosen);
        EXPECT_NE(summary.find("    ProjectFolder: " + fresh + "\r\n"), std::string::npos)
            << summary;
        EXPECT_NE(summary.find("    Page Template: " + chosen + "\r\n"), std::string::npos)
            << summary;
        EXPECT_EQ(ep_->folder, fresh);
        ASSERT_TRUE(Menu({"File", "Save"}));
        const model::TAuProject p = SavedProject(fresh);
        EXPECT_EQ(p.ApplicationTitle, "Zażółć Привет 田中 😀");
        EXPECT_EQ(PageNames(p), (std::vector<std::string>{"Strona główna", "スプラッシュ"}));
        ASSERT_EQ(p.OnStart.size(), 1u);
        EXPECT_EQ(p.OnStart[0].Param1, "スプラッシュ");
        model::TPageRecord splash;
        RecordingReporter r;
        ASSERT_TRUE(model::ReadProjectPage(p, 1, fsys::Join(fresh, "autorun.aru"), splash, r));
        ASSERT_EQ(splash.Root->ChildCount(), 1u);
        EXPECT_EQ(splash.Root->Child(0).Name, "SplashButton");
        for (const char* f : {"autorun.exe", "autorun.inf"})
            EXPECT_TRUE(fsys::FileExists(fsys::Join(fresh, f))) << f;
        EXPECT_EQ(Messages().find("rror"), std::string::npos) << Messages();
        form_.reset();
    }
}

// New Project in a folder chosen with any name: the project is started
// there and saved there.
TEST_F(NamesTest, NewProjectStartsAndSavesInAFolderNamedInAnyScript) {
    TempDir root;
    const std::string old = root / "old";
    ASSERT_TRUE(fsys::CreateDir(old));
    WriteProject(old);
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const std::string fresh = root / name;
        ASSERT_TRUE(fsys::CreateDir(fresh));
        Start(old, fresh);
        ASSERT_TRUE(Menu({"File", "New Project..."}));
        EXPECT_EQ(ep_->folder, fresh);
        ASSERT_TRUE(Menu({"File", "Save"}));
        EXPECT_EQ(SavedProject(fresh).Pages.size(), 1u);
        for (const char* f : {"autorun.aru", "autorun.exe", "autorun.inf"})
            EXPECT_TRUE(fsys::FileExists(fsys::Join(fresh, f))) << f;
        EXPECT_EQ(SavedProject(old).Pages.size(), 1u);
        form_.reset();
    }
}

// Page templates in groups and files named in any script: the tabs and
// items show the names, "&Add" writes into the group so named, and Load
// Template reads a template from there into the page.
TEST_F(NamesTest, PageTemplatesInGroupsNamedInAnyScript) {
    TempDir project;
    WriteProject(project.path());
    const std::string polish = TemplateGroup("Strony – Paweł");
    const std::string japanese = TemplateGroup("ページ 😀");
    WriteTemplate(fsys::Join(japanese, "テンプレート"), "TemplateButton");
    Start(project.path(), "Yes");
    std::vector<std::string> tabs, first, second;
    WithModal({"Tools", "Page Templates..."}, kTemplateClass, [&](HWND t) {
        tabs = TabTexts(t);
        first = ListItems(t);
        Click(t, "&Add");
        first = ListItems(t);
        ClickTab(t, 1);
        second = ListItems(t);
        Click(t, "&Close");
    });
    EXPECT_EQ(tabs, (std::vector<std::string>{"Strony – Paweł", "ページ 😀"}));
    EXPECT_EQ(first, std::vector<std::string>{"001"});
    EXPECT_TRUE(fsys::FileExists(fsys::Join(polish, "001")));
    EXPECT_EQ(second, std::vector<std::string>{"テンプレート"});

    // Load Template opens group 0; the template is chosen from the other.
    WithModal({"Page", "Load Template..."}, kTemplateClass, [&](HWND t) {
        ClickTab(t, 1);
        ClickItem(t, 0, true);
    });
    ASSERT_TRUE(Menu({"File", "Save"}));
    model::TAuProject p = SavedProject(project.path());
    model::TPageRecord page;
    RecordingReporter r;
    ASSERT_TRUE(model::ReadProjectPage(p, 0, fsys::Join(project.path(), "autorun.aru"), page, r));
    ASSERT_EQ(page.Root->ChildCount(), 1u);
    EXPECT_EQ(page.Root->Child(0).Name, "TemplateButton");
}

// A file chosen from a folder named in any script, for a project in a
// folder so named: the copy question copies it, under its own name, into
// a sub-folder so named, and the action stores its path relative to the
// project.
TEST_F(NamesTest, AChosenFileIsCopiedIntoTheProjectWithItsName) {
    TempDir root;
    const std::string project = root / "Menu Łukasz 田中";
    const std::string outside = root / "Źródło Привет";
    ASSERT_TRUE(fsys::CreateDir(project) && fsys::CreateDir(outside));
    test::WritePlacedProject(project, "Files",
                             {{model::TAuObjectKind::Button, "Button1", 40, 40, 100, 30}});
    const std::string sounds = fsys::Join(project, "Dźwięki 音");
    ASSERT_TRUE(fsys::CreateDir(sounds));
    const std::string clip = fsys::Join(outside, "Zdjęcie 写真 😀.wav");
    ASSERT_TRUE(test::WriteFile(clip, "RIFF"));
    const std::string inside = fsys::Join(sounds, "Звук.wav");
    ASSERT_TRUE(test::WriteFile(inside, "RIFF inside"));
    Start(project, clip + "|Yes|" + sounds + "|" + inside);
    ClickNode("Button1");
    ClickCell("OnClick");
    HWND button = FindWindowExW(Grid(), nullptr, L"BUTTON", L"...");
    ASSERT_NE(button, nullptr);
    std::string rows[2];
    DWORD ui = GetCurrentThreadId();
    std::atomic<bool> done{false};
    std::thread t([&] {
        test::Driver d(ui);
        if (HWND dlg = d.Window("Actions (OnClick)")) {
            for (const char* kind : {"PlaySound", "OpenRunFile"}) {
                d.Press(dlg, "&Add...");
                d.Choose(d.Child(dlg, L"ComboBox", "", 0), kind);
                d.Press(dlg, "Select...");
                rows[kind[0] == 'O'] = test::Driver::TextOf(d.Child(dlg, L"Edit"));
            }
            d.Press(dlg, "&OK");
        }
        done = true;
    });
    PostMessageW(button, BM_CLICK, 0, 0);
    for (int waited = 0; waited < 30000 && !done; waited += 50)
        Pump(50);
    t.join();
    Key('S', test::kCtrl);
    EXPECT_EQ(rows[0], "\\Dźwięki 音\\Zdjęcie 写真 😀.wav");
    EXPECT_EQ(rows[1], "\\Dźwięki 音\\Звук.wav");
    EXPECT_EQ(test::ReadFile(fsys::Join(sounds, "Zdjęcie 写真 😀.wav")), "RIFF");
    auto log = Log();
    ASSERT_EQ(log.size(), 4u) << Messages();
    EXPECT_EQ(log[0].text, project + "\\");
    EXPECT_EQ(log[1].caption, "Copy file");
    EXPECT_EQ(log[3].text, project + "\\");

    model::TAuProject p = SavedProject(project);
    model::TPageRecord page;
    RecordingReporter r;
    ASSERT_TRUE(model::ReadProjectPage(p, 0, fsys::Join(project, "autorun.aru"), page, r));
    const model::TAuObject* b = model::FindObject(*page.Root, "Button1");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->OnClick.size(), 2u);
    EXPECT_EQ(b->OnClick[0].Param1, "\\Dźwięki 音\\Zdjęcie 写真 😀.wav");
    EXPECT_EQ(b->OnClick[1].Param1, "\\Dźwięki 音\\Звук.wav");
}

// Every publish target of the publish dialog, from a project in a folder
// named in any script into folders so named: the folder copy plays, the
// single file plays from a temporary folder so named, and the disc image's
// names read back with the outside readers.
TEST_F(NamesTest, EveryPublishTargetFromAndIntoFoldersNamedInAnyScript) {
    TempDir root;
    const std::string project = root / "Paweł 田中 Привет 😀";
    ASSERT_TRUE(fsys::CreateDir(project));
    WriteProject(project, "Zażółć 田中");
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(project, "Ελληνικά")));
    ASSERT_TRUE(test::WriteFile(fsys::Join(project, "Ελληνικά\\ファイル.txt"), "1"));
    const std::string copy = root / "Kopia Ελληνικά";
    const std::string out = root / "Wyjście 日本";
    const std::string temp = root / "Łukasz Temp";
    ASSERT_TRUE(fsys::CreateDir(copy) && fsys::CreateDir(out) && fsys::CreateDir(temp));
    const std::string menu = fsys::Join(out, "меню 😀.exe");
    const std::string iso = fsys::Join(out, "диск 日本.iso");
    // The single file is typed without its extension; the launch question
    // is answered No; a device message of the burning window (when its Wine
    // build has one) is answered OK, and the ISO file's answers are given
    // once that window shows.
    Start(project, copy + "|" + fsys::Join(out, "меню 😀") + "|No|OK");

    auto publish = [&](const char* target, const std::function<void()>& more = {}) {
        WithModal({"File", "Save and Publish..."}, kPublishClass, [&](HWND dialog) {
            if (target)
                Click(dialog, target);
            Click(dialog, "OK");
            if (more)
                more();
            if (IsWindow(dialog) && IsWindowVisible(dialog))
                Click(dialog, "Cancel");
        });
    };
    publish("Hard Drive Folder");
    publish("Single File Executable");
    std::atomic<bool> isoSaved{false};
    test::WindowWatch burn(
        L"Burn CD/DVD",
        [&](HWND w) {
            HWND save = test::WindowWatch::Control(w, L"&Save ISO File...");
            HWND close = test::WindowWatch::Control(w, L"&Close");
            for (int waited = 0; waited < 10000 && !IsWindowEnabled(save); waited += 50)
                Sleep(50);
            _wputenv(win::Widen("ORVEXA_ANSWERS=" + iso + "|OK").c_str());
            MessageLog::Reload();
            test::WindowWatch::Click(save);
            for (int waited = 0; waited < 60000 && !isoSaved; waited += 100) {
                Sleep(100);
                wchar_t status[256] = {};
                InternalGetWindowText(GetDlgItem(w, 104), status, 256);
                isoSaved = std::wstring(status) == L"Save ISO image file completed!";
            }
            for (int waited = 0; waited < 10000 && !IsWindowEnabled(close); waited += 50)
                Sleep(50);
            test::WindowWatch::Click(close);
        },
        20000);
    publish(nullptr); // the disc target is the first choice
    burn.Stop();
    EXPECT_TRUE(burn.Seen());
    EXPECT_TRUE(isoSaved);
    const std::string said = Messages();
    form_.reset();

    // The folder copy, with the launcher and the AutoRun label as the
    // platform's profile functions read it.
    EXPECT_TRUE(fsys::FileExists(fsys::Join(copy, "Ελληνικά\\ファイル.txt"))) << said;
    wchar_t label[64] = {};
    GetPrivateProfileStringW(L"autorun", L"LABEL", L"(none)", label, 64,
                             win::Widen(fsys::Join(copy, "autorun.inf")).c_str());
    EXPECT_EQ(std::wstring(label), L"Zażółć 田中");
    EXPECT_EQ(PlayMenu(fsys::Join(copy, "autorun.exe"), root.path()),
              std::vector<std::string>{"001-Main Page.png"});

    // The single file, played from a temporary folder named in two scripts.
    ASSERT_TRUE(fsys::FileExists(menu)) << said;
    EXPECT_NE(said.find("Executable file created, launch it?"), std::string::npos) << said;
    std::vector<std::string> unpacked;
    EXPECT_EQ(PlayMenu(menu, temp, &unpacked), std::vector<std::string>{"001-Main Page.png"});
    EXPECT_EQ(unpacked, std::vector<std::string>{"Orvexa0"});
    std::vector<std::string> left;
    fsys::ListDir(temp, true, left);
    EXPECT_TRUE(left.empty());

    // The disc image.
    ASSERT_TRUE(fsys::FileExists(iso)) << said;
    std::string list;
    if (!RunLinuxCommand("7z l -tiso '" + UnixPath(iso) + "'", list))
        GTEST_SKIP() << "no Linux programs beside Wine to read the image with";
    EXPECT_NE(list.find("Ελληνικά/ファイル.txt"), std::string::npos) << list;
    ASSERT_TRUE(RunLinuxCommand("isoinfo -J -j iso8859-7 -f -i '" + UnixPath(iso) +
                                    "' | iconv -f iso8859-7 -t UTF-8",
                                list));
    EXPECT_NE(list.find("/Ελληνικά\n"), std::string::npos) << list;
    ASSERT_TRUE(RunLinuxCommand("7z l -slt -tudf '" + UnixPath(iso) + "'", list));
    EXPECT_NE(list.find("VolumeId: Zażółć 田中"), std::string::npos) << list;
}

} // namespace
} // namespace orv::editor
