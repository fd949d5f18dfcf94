// Starting and finishing a project as its user does it, in the real editor
// window: File > "Save and Publish..." opens the publish dialog, whose
// buttons are clicked by caption while it runs; its questions and folder and
// file choices are answered through the message log. What is checked is
// what a user gets: the published folder or single file, played.
#include "base/fsys.h"
#include "base/messagelog.h"
#include "editor/mainform.h"
#include "model/actions.h"
#include "model/page_template.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/tempdir.h"
#include "support/window_watch.h"
#include "win/interact.h"
#include "win/startup/scenario.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace orv::editor {
namespace {

using test::TempDir;

void WriteProject(const std::string& folder) {
    model::TAuProject p;
    p.ApplicationTitle = "Publish Test";
    p.CDLabel = "PUBTEST";
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Main Page";
    auto page = model::MakeBlankPage("Main Page");
    page->Width = 400;
    page->Height = 300;
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

// The child of dialog whose caption is text, or null.
HWND ChildByCaption(HWND dialog, const std::string& text) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t buf[256] = {};
        GetWindowTextW(c, buf, 256);
        if (win::Narrow(buf) == text)
            return c;
    }
    return nullptr;
}

// The steps a user takes in a modal window once it shows; run from a timer
// inside that window's message loop.
std::function<void(HWND)> gSteps;
std::string gWindowClass;
bool gSeen = false;
bool gLeftOpen = false;

void CALLBACK DriveModal(HWND, UINT, UINT_PTR id, DWORD) {
    HWND w = FindWindowW(win::Widen(gWindowClass).c_str(), nullptr);
    if (!w || !IsWindowVisible(w))
        return;
    KillTimer(nullptr, id);
    gSeen = true;
    auto steps = std::move(gSteps);
    steps(w);
    // A dialog the steps left open is closed, so that a failing test ends.
    gLeftOpen = IsWindow(w) && IsWindowVisible(w);
    if (gLeftOpen)
        PostMessageW(w, WM_CLOSE, 0, 0);
}

// The control placed after the label whose caption is label (an edit
// beside its label), or null.
HWND NextTo(HWND dialog, const std::string& label) {
    HWND l = ChildByCaption(dialog, label);
    return l ? GetWindow(l, GW_HWNDNEXT) : nullptr;
}

void TypeInto(HWND dialog, const std::string& label, const std::string& text) {
    HWND e = NextTo(dialog, label);
    ASSERT_NE(e, nullptr) << label;
    SetWindowTextW(e, win::Widen(text).c_str());
}

// Acts in the next modal window of class cls once it shows (from inside
// the current one's steps).
void ThenInModal(const std::string& cls, std::function<void(HWND)> steps) {
    gSteps = std::move(steps);
    gWindowClass = cls;
    SetTimer(nullptr, 0, 50, DriveModal);
}

void Click(HWND dialog, const std::string& caption) {
    HWND b = ChildByCaption(dialog, caption);
    ASSERT_NE(b, nullptr) << caption;
    SendMessageW(b, BM_CLICK, 0, 0);
}

BOOL CALLBACK CloseWindowOf(HWND h, LPARAM pid) {
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (owner == static_cast<DWORD>(pid) && IsWindowVisible(h))
        PostMessageW(h, WM_CLOSE, 0, 0);
    return TRUE;
}

// Runs a published menu with snapshots on until its page has shown (a
// snapshot is written), then closes it as with the close box. True when
// the page showed.
bool PlayMenu(const std::string& exe, const std::string& temp) {
    TempDir shots;
    // Through the wide environment and command line, so that any name
    // reaches the menu.
    auto get = [](const wchar_t* name) {
        wchar_t buf[32768];
        const DWORD n = GetEnvironmentVariableW(name, buf, 32768);
        return n && n < 32768 ? std::wstring(buf, n) : std::wstring();
    };
    const std::wstring oldTemp = get(L"TEMP"), oldTmp = get(L"TMP");
    SetEnvironmentVariableW(L"ORVEXA_SNAPSHOT_DIR", win::Widen(shots.path()).c_str());
    SetEnvironmentVariableW(L"TEMP", win::Widen(temp).c_str());
    SetEnvironmentVariableW(L"TMP", win::Widen(temp).c_str());
    std::wstring cmd = L"\"" + win::Widen(exe) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    bool shown = false;
    if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                       &pi)) {
        for (int waited = 0; waited < 60000 && !shown; waited += 100) {
            if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0)
                break;
            std::vector<std::string> names;
            shown = fsys::ListDir(shots.path(), false, names) && !names.empty();
        }
        EnumWindows(CloseWindowOf, static_cast<LPARAM>(pi.dwProcessId));
        if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 99);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    SetEnvironmentVariableW(L"ORVEXA_SNAPSHOT_DIR", nullptr);
    SetEnvironmentVariableW(L"TEMP", oldTemp.empty() ? nullptr : oldTemp.c_str());
    SetEnvironmentVariableW(L"TMP", oldTmp.empty() ? nullptr : oldTmp.c_str());
    return shown;
}

model::TAuProject SavedProject(const std::string& folder) {
    model::TAuProject p;
    RecordingReporter r;
    EXPECT_TRUE(model::ReadProjectFile(p, fsys::Join(folder, "autorun.aru"), r));
    return p;
}

class WizardTest : public test::EditorApp {
protected:
    void Start(const std::string& folder, const std::string& answers) {
        OpenEditor(folder, answers);
    }

    // Chooses the menu item that opens a modal window of class cls, and
    // acts in that window with steps once it shows.
    void WithModal(std::initializer_list<const char*> path, const std::string& cls,
                   std::function<void(HWND)> steps, bool expectOpen = false) {
        gSteps = std::move(steps);
        gWindowClass = cls;
        gSeen = false;
        UINT_PTR timer = SetTimer(nullptr, 0, 50, DriveModal);
        ASSERT_TRUE(Menu(path));
        KillTimer(nullptr, timer);
        EXPECT_TRUE(gSeen) << cls << " never showed";
        EXPECT_EQ(gLeftOpen, expectOpen) << cls;
    }
};

constexpr const char* kPublishClass = "OrvexaPublishDialog";

TEST_F(WizardTest, PublishToAFolderRefusesOneInsideTheProjectThenCopiesAndPlays) {
    TempDir root;
    std::string project = root / "menu", inside = fsys::Join(project, "out");
    std::string sibling = root / "menu-out"; // shares the name's beginning only
    ASSERT_TRUE(fsys::CreateDir(project) && fsys::CreateDir(inside) && fsys::CreateDir(sibling));
    WriteProject(project);
    Start(project, inside + "|OK|" + sibling);
    bool stayedOpen = false;
    WithModal({"File", "Save and Publish..."}, kPublishClass, [&](HWND dialog) {
        Click(dialog, "Hard Drive Folder");
        Click(dialog, "OK");
        stayedOpen = IsWindowVisible(dialog) != FALSE;
        Click(dialog, "OK");
    });
    EXPECT_TRUE(stayedOpen);
    std::string log = Messages();
    EXPECT_NE(log.find("Selected folder can not be in the current project folder."),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("The selected folder is not empty"), std::string::npos) << log;
    // The save refreshed the launcher files, and all of them were copied.
    for (const char* f : {"autorun.aru", "autorun.exe", "autorun.inf"})
        EXPECT_TRUE(fsys::FileExists(fsys::Join(sibling, f))) << f;
    EXPECT_NE(test::ReadAll(fsys::Join(sibling, "autorun.inf")).find("LABEL=PUBTEST"),
              std::string::npos);
    // The editor stays on its own folder.
    EXPECT_EQ(ep_->folder, project);
    form_.reset();
    EXPECT_TRUE(PlayMenu(fsys::Join(sibling, "autorun.exe"), root.path()));
}

TEST_F(WizardTest, PublishToASingleFileThatPlays) {
    TempDir root, out, temp;
    std::string project = root / "menu";
    ASSERT_TRUE(fsys::CreateDir(project));
    WriteProject(project);
    // The file is typed without its extension; the launch question is
    // answered No.
    Start(project, (out / "menu") + "|No");
    WithModal({"File", "Save and Publish..."}, kPublishClass, [&](HWND dialog) {
        Click(dialog, "Single File Executable");
        Click(dialog, "OK");
    });
    std::string exe = out / "menu.exe";
    ASSERT_TRUE(fsys::FileExists(exe)) << Messages();
    EXPECT_NE(Messages().find("Executable file created, launch it?"), std::string::npos);
    // The trailer names where the packed folder starts: the launcher's length.
    std::string bytes = test::ReadAll(exe);
    std::string launcher = test::ReadAll(fsys::Join(project, "autorun.exe"));
    ASSERT_GT(bytes.size(), 4u);
    uint32_t p = 0;
    for (int i = 3; i >= 0; --i)
        p = p << 8 | static_cast<uint8_t>(bytes[bytes.size() - 4 + static_cast<size_t>(i)]);
    EXPECT_EQ(p, launcher.size());
    form_.reset();
    EXPECT_TRUE(PlayMenu(exe, temp.path()));
}

TEST_F(WizardTest, DiscTargetOpensTheBurningWindow) {
    TempDir root;
    std::string project = root / "menu";
    ASSERT_TRUE(fsys::CreateDir(project));
    WriteProject(project);
    Start(project, "");
    // The burning window is modal in its turn: its status line read, then
    // closed with its own button.
    std::wstring status;
    test::WindowWatch burn(L"Burn CD/DVD", [&](HWND w) {
        wchar_t text[512] = {};
        InternalGetWindowText(GetDlgItem(w, 104), text, 512);
        status = text;
        test::WindowWatch::Click(test::WindowWatch::Control(w, L"&Close"));
    });
    WithModal({"File", "Save and Publish..."}, kPublishClass, [&](HWND dialog) {
        Click(dialog, "OK"); // the disc target is the first choice
        if (IsWindow(dialog) && IsWindowVisible(dialog))
            Click(dialog, "Cancel");
    });
    burn.Stop();
    EXPECT_TRUE(burn.Seen());
    // No recorder here: the window says why in its own status line (the
    // disc service missing, not starting, or finding no writer, as the Wine
    // build has it) and offers the ISO image.
    EXPECT_TRUE(status.find(L"No disc writer was found on this computer.") == 0 ||
                status.find(L"Devices cannot be initialized!") == 0 ||
                status.find(L"There is no compatible device!") == 0)
        << win::Narrow(status);
}

// The first control captioned caption (any, when empty) that lies inside
// the group box captioned box, as a user finds it on the screen, or null:
// of two buttons of one caption, the one in a given group.
HWND ChildInside(HWND dialog, const std::string& box, const std::string& caption) {
    HWND frame = ChildByCaption(dialog, box);
    if (!frame)
        return nullptr;
    RECT outer{};
    GetWindowRect(frame, &outer);
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r{}, both{};
        GetWindowRect(c, &r);
        wchar_t buf[256] = {};
        GetWindowTextW(c, buf, 256);
        if (c != frame && IntersectRect(&both, &r, &outer) && EqualRect(&both, &r) &&
            (caption.empty() || win::Narrow(buf) == caption))
            return c;
    }
    return nullptr;
}

// A 32 x 32 icon file of one 32-bit image, every pixel opaque colour
// (0xRRGGBB).
std::string SolidIconFile(uint32_t colour) {
    std::string b;
    auto u16 = [&](uint32_t v) { b += {static_cast<char>(v), static_cast<char>(v >> 8)}; };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const uint32_t pixels = 32 * 32 * 4, mask = 32 * 4, size = 40 + pixels + mask;
    u16(0), u16(1), u16(1);                                   // header: one icon
    b += {32, 32, 0, 0}, u16(1), u16(32), u32(size), u32(22); // its entry
    u32(40), u32(32), u32(64), u16(1), u16(32), u32(0), u32(pixels), u32(0), u32(0), u32(0), u32(0);
    for (int i = 0; i < 32 * 32; ++i)
        u32(0xFF000000u | colour);
    b.append(mask, '\0');
    return b;
}

// The colour at the centre of the icon shown by an SS_ICON static, drawn
// over white.
uint32_t ShownIconColour(HWND iconStatic) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(iconStatic, STM_GETICON, 0, 0));
    if (!icon)
        return 0xDEADBEEF;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 32, 32);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT all{0, 0, 32, 32};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    COLORREF c = GetPixel(dc, 16, 16);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

std::string WindowText(HWND w) {
    wchar_t buf[256] = {};
    GetWindowTextW(w, buf, 256);
    return win::Narrow(buf);
}

TEST_F(WizardTest, CDIconAndLabelChangedInThePublishDialogArePublished) {
    TempDir root, icons;
    std::string project = root / "menu", out = root / "menu-out";
    ASSERT_TRUE(fsys::CreateDir(project) && fsys::CreateDir(out));
    WriteProject(project);
    std::string chosen = icons / "green.ico";
    ASSERT_TRUE(test::WriteAll(chosen, SolidIconFile(0x00C000)));
    // The first change picks the icon and types a label; the second cancels
    // both; then the project is published to a folder.
    Start(project, chosen + "|NEWLABEL|Cancel|Cancel|" + out);
    std::string labelAfterChange, labelAfterCancel;
    uint32_t iconBefore = 0, iconAfter = 0;
    WithModal({"File", "Save and Publish..."}, kPublishClass, [&](HWND dialog) {
        HWND change = ChildInside(dialog, "CD Information", "Change...");
        HWND icon = ChildInside(dialog, "CD Information", "");
        ASSERT_NE(change, nullptr);
        ASSERT_NE(icon, nullptr);
        iconBefore = ShownIconColour(icon);
        SendMessageW(change, BM_CLICK, 0, 0);
        iconAfter = ShownIconColour(icon);
        labelAfterChange = WindowText(GetWindow(icon, GW_HWNDNEXT));
        SendMessageW(change, BM_CLICK, 0, 0);
        labelAfterCancel = WindowText(GetWindow(icon, GW_HWNDNEXT));
        Click(dialog, "Hard Drive Folder");
        Click(dialog, "OK");
    });
    std::string log = Messages();
    EXPECT_NE(log.find("input\tCD Label\tInput CD Label:"), std::string::npos) << log;
    EXPECT_NE(iconBefore, 0x00C000u);
    EXPECT_EQ(iconAfter, 0x00C000u);
    EXPECT_EQ(labelAfterChange, "CD Label: NEWLABEL");
    EXPECT_EQ(labelAfterCancel, "CD Label: NEWLABEL");
    EXPECT_EQ(test::ReadAll(fsys::Join(project, "autorun.ico")), test::ReadAll(chosen));
    // Publishing saved the project with the label and copied both files.
    EXPECT_EQ(SavedProject(project).CDLabel, "NEWLABEL");
    EXPECT_EQ(test::ReadAll(fsys::Join(out, "autorun.ico")), test::ReadAll(chosen));
    std::string inf = test::ReadAll(fsys::Join(out, "autorun.inf"));
    EXPECT_NE(inf.find("LABEL=NEWLABEL\r\n"), std::string::npos) << inf;
}

// Holds a file open with no sharing, as another program may, so that
// nobody else can read it while this lives.
class LockedFile {
public:
    explicit LockedFile(const std::string& path)
        : h_(CreateFileW(win::Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~LockedFile() {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    bool Held() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

TEST_F(WizardTest, ASingleFileThatCannotBePackedIsReportedAndLeavesTheOldFile) {
    TempDir root, out;
    std::string project = root / "menu";
    ASSERT_TRUE(fsys::CreateDir(project));
    WriteProject(project);
    std::string exe = out / "menu.exe";
    ASSERT_TRUE(test::WriteAll(exe, "an older menu"));
    LockedFile locked(fsys::Join(project, "busy.dat"));
    ASSERT_TRUE(locked.Held());
    Start(project, exe);
    bool stayedOpen = false;
    WithModal({"File", "Save and Publish..."}, kPublishClass, [&](HWND dialog) {
        Click(dialog, "Single File Executable");
        Click(dialog, "OK");
        stayedOpen = IsWindowVisible(dialog) != FALSE;
        Click(dialog, "Cancel");
    });
    EXPECT_TRUE(stayedOpen);
    std::string log = Messages();
    EXPECT_NE(log.find("The project folder could not be packed into the executable file."),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Executable file created"), std::string::npos) << log;
    EXPECT_EQ(test::ReadAll(exe), "an older menu");
    std::vector<std::string> names;
    ASSERT_TRUE(fsys::ListDir(out.path(), false, names));
    EXPECT_EQ(names, std::vector<std::string>{"menu.exe"});
}

constexpr const char* kWizardClass = "OrvexaProjectWizard";
constexpr const char* kConfirmClass = "OrvexaConfirmForm";

TEST_F(WizardTest, WizardWithSplashAndExitPagesMakesTheProjectThatIsSaved) {
    TempDir root;
    std::string old = root / "old", fresh = root / "fresh";
    ASSERT_TRUE(fsys::CreateDir(old) && fsys::CreateDir(fresh));
    WriteProject(old);
    Start(old, "");
    std::string summary;
    WithModal({"File", "Project Wizard..."}, kWizardClass, [&](HWND w) {
        TypeInto(w, "Project Folder:", fresh);
        TypeInto(w, "Application Title:", "Wizard Menu");
        Click(w, "&Next >");
        Click(w, "&Next >");
        Click(w, "Include Splash Screen Page");
        TypeInto(w, "Splash Screen Page Name:", "Intro");
        for (int i = 0; i < 4; ++i)
            Click(w, "&Next >");
        Click(w, "Include Exit Page");
        ThenInModal(kConfirmClass, [&](HWND c) {
            wchar_t buf[2048] = {};
            GetWindowTextW(GetWindow(c, GW_CHILD), buf, 2048);
            summary = win::Narrow(buf);
            Click(c, "&OK");
        });
        Click(w, "&Finish");
    });
    EXPECT_NE(summary.find("Splash Screen: \r\n    Page Name: Intro\r\n"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Exit Page: \r\n"), std::string::npos) << summary;
    EXPECT_EQ(ep_->folder, fresh);
    ASSERT_TRUE(Menu({"File", "Save"}));
    model::TAuProject p = SavedProject(fresh);
    EXPECT_EQ(p.ApplicationTitle, "Wizard Menu");
    std::vector<std::string> names;
    for (const auto& page : p.Pages)
        names.push_back(page->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Main Page", "Intro", "Exit Page"}));
    ASSERT_EQ(p.OnStart.size(), 1u);
    EXPECT_EQ(p.OnStart[0].Kind, static_cast<uint8_t>(model::TAuActionKind::ShowSubPageModal));
    EXPECT_EQ(p.OnStart[0].Param1, "Intro");
    EXPECT_EQ(p.OnStart[0].Number, 3000);
    ASSERT_EQ(p.OnExit.size(), 1u);
    EXPECT_EQ(p.OnExit[0].Param1, "Exit Page");
    EXPECT_EQ(p.OnExit[0].Number, 10000);
    // The old project was left as it was.
    EXPECT_EQ(SavedProject(old).Pages.size(), 1u);
}

// A project the wizard is allowed to overwrite is kept as autorun.aru.bak
// when the new one is first saved over it.
TEST_F(WizardTest, AProjectTheWizardOverwritesIsKeptAsACopy) {
    TempDir root;
    std::string old = root / "old", used = root / "used";
    ASSERT_TRUE(fsys::CreateDir(old) && fsys::CreateDir(used));
    WriteProject(old);
    WriteProject(used);
    const std::string before = test::ReadFile(fsys::Join(used, "autorun.aru"));
    ASSERT_FALSE(before.empty());
    Start(old, "Yes");
    WithModal({"File", "Project Wizard..."}, kWizardClass, [&](HWND w) {
        TypeInto(w, "Project Folder:", used);
        TypeInto(w, "Application Title:", "Over It");
        ThenInModal(kConfirmClass, [&](HWND c) { Click(c, "&OK"); });
        Click(w, "&Finish");
    });
    EXPECT_NE(Messages().find("The project file exists, overwrite?"), std::string::npos)
        << Messages();
    ASSERT_EQ(ep_->folder, used);
    ASSERT_TRUE(Menu({"File", "Save"}));
    EXPECT_EQ(SavedProject(used).ApplicationTitle, "Over It");
    EXPECT_EQ(test::ReadFile(fsys::Join(used, "autorun.aru.bak")), before);
    // Later saves keep the copy as it is.
    ASSERT_TRUE(Menu({"File", "Save"}));
    EXPECT_EQ(test::ReadFile(fsys::Join(used, "autorun.aru.bak")), before);
    EXPECT_FALSE(fsys::FileExists(fsys::Join(used, "autorun.aru.bak2")));
}

TEST_F(WizardTest, WizardRefusesASplashNamedLikeTheMainPageAndAMissingFolder) {
    TempDir root;
    std::string old = root / "old", fresh = root / "fresh";
    ASSERT_TRUE(fsys::CreateDir(old) && fsys::CreateDir(fresh));
    WriteProject(old);
    Start(old, "OK|No");
    bool openAfterNames = false, openAfterFolder = false;
    WithModal(
        {"File", "Project Wizard..."}, kWizardClass,
        [&](HWND w) {
            TypeInto(w, "Project Folder:", fresh);
            Click(w, "&Next >");
            Click(w, "&Next >");
            Click(w, "Include Splash Screen Page");
            TypeInto(w, "Splash Screen Page Name:", "MAIN PAGE");
            Click(w, "&Finish");
            openAfterNames = IsWindowVisible(w) != FALSE;
            TypeInto(w, "Splash Screen Page Name:", "Splash Screen");
            TypeInto(w, "Project Folder:", root / "missing");
            Click(w, "&Finish");
            openAfterFolder = IsWindowVisible(w) != FALSE;
        },
        true);
    EXPECT_TRUE(openAfterNames);
    EXPECT_TRUE(openAfterFolder);
    std::string log = Messages();
    EXPECT_NE(log.find("The page name \"MAIN PAGE\" is used twice"), std::string::npos) << log;
    auto lines = Log();
    ASSERT_EQ(lines.size(), 2u) << log;
    EXPECT_EQ(lines[1].text,
              "The project folder \"" + (root / "missing") + "\" does not exist. Make it now?");
    EXPECT_FALSE(fsys::DirectoryExists(root / "missing"));
    EXPECT_EQ(ep_->folder, old);
    EXPECT_EQ(ep_->project.Pages.size(), 1u);
}

} // namespace
} // namespace orv::editor

namespace orv::editor {
namespace {

// The publish targets' pickers: the folder picker starts in the folder
// picked last, and the single file is proposed under the project's title
// beside the project folder.
TEST_F(WizardTest, PublishPickersStartWhereTheUserWasLast) {
    TempDir root;
    std::string project = root / "menu", out = root / "out";
    ASSERT_TRUE(fsys::CreateDir(project) && fsys::CreateDir(out));
    WriteProject(project);
    Start(project, out + "|Cancel|Cancel");
    WithModal({"File", "Save and Publish..."}, kPublishClass, [&](HWND dialog) {
        Click(dialog, "Hard Drive Folder");
        Click(dialog, "OK");
    });
    ASSERT_TRUE(fsys::FileExists(fsys::Join(out, "autorun.aru")));
    WithModal(
        {"File", "Save and Publish..."}, kPublishClass,
        [&](HWND dialog) {
            Click(dialog, "Hard Drive Folder");
            Click(dialog, "OK"); // the folder picker is cancelled
            Click(dialog, "Single File Executable");
            Click(dialog, "OK"); // the file picker is cancelled
        },
        true);
    std::vector<test::LogLine> pickers;
    for (const auto& line : Log())
        if (line.kind == "folder" || line.kind == "save")
            pickers.push_back(line);
    ASSERT_EQ(pickers.size(), 3u) << Messages();
    EXPECT_EQ(pickers[0].text, project); // nothing picked yet
    EXPECT_EQ(pickers[1].text, out);
    EXPECT_EQ(pickers[2].kind, "save");
    EXPECT_EQ(pickers[2].text, root / "Publish Test.exe");
}

} // namespace
} // namespace orv::editor
