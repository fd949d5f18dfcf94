// Start-up scenarios: Orvexa.exe under other names and in other folders,
// with what it shows checked through the message log.
#include "scenario.h"

#include "base/ansi.h"
#include "base/packfolder.h"
#include "base/profile.h"
#include "model/project.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv {
namespace {

using test::LogLine;
using test::OrvexaExe;
using test::ReadAll;
using test::RunProgram;
using test::TempDir;
using test::WithRecordedName;
using test::WriteAll;

const char* kNoDataFile = "AutoRun CD Data file does not exist.";
void WriteEmptyProject(const std::string& file, const std::string& password);

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        exe_ = ReadAll(OrvexaExe());
        ASSERT_FALSE(exe_.empty()) << "Orvexa.exe not found beside the test";
    }
    // Puts a copy of the program into folder under name, its recorded name
    // replaced when recorded is given.
    std::string Install(const std::string& folder, const std::string& name,
                        const char* recorded = nullptr) {
        std::string bytes = recorded ? WithRecordedName(exe_, recorded) : exe_;
        EXPECT_FALSE(bytes.empty());
        std::string path = fsys::Join(folder, name);
        EXPECT_TRUE(WriteAll(path, bytes));
        return path;
    }
    test::RunResult Run(const std::string& exe, const std::string& args = "",
                        const std::string& answers = "") {
        auto r = RunProgram(exe, args, logs_ / "log.txt", answers, temp_.path());
        EXPECT_TRUE(r.finished);
        return r;
    }

    std::string exe_;
    TempDir logs_, temp_;
};

TEST_F(Startup, PlayerNamesPlayTheirOwnFolder) {
    // Another file name, or another recorded name under the program's own
    // file name, plays: the project folder is the program's folder.
    struct Case {
        const char* file;
        const char* recorded;
    } cases[] = {{"autorun.exe", nullptr},
                 {"Menu.exe", nullptr},
                 {"Orvexa.exe", "autorun.exe"},
                 {"Orvexa.exe", "orvexa.exe"}};
    for (const auto& c : cases) {
        TempDir d;
        auto r = Run(Install(d.path(), c.file, c.recorded));
        ASSERT_EQ(r.log.size(), 1u) << c.file;
        EXPECT_EQ(r.log[0].kind, "message");
        EXPECT_EQ(r.log[0].text, kNoDataFile) << c.file;
        EXPECT_EQ(r.log[0].caption, "Information");
        EXPECT_EQ(r.log[0].detail, "Information,OK");
    }
}

// The documents folder of a program started by the test: one of its own
// for each case, through the user's shell folder setting (restored after
// the test), so nothing is ever made in the machine's real one.
class FirstStart : public Startup {
protected:
    static constexpr const wchar_t* kShellFolders =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    void SetUp() override {
        Startup::SetUp();
        ASSERT_TRUE(fsys::CreateDir(profile_ / "Documents"));
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_READ | KEY_WRITE, &key_),
                  ERROR_SUCCESS);
        DWORD size = sizeof old_;
        had_ = RegQueryValueExW(key_, L"Personal", nullptr, &type_, reinterpret_cast<BYTE*>(old_),
                                &size) == ERROR_SUCCESS;
        oldSize_ = size;
        std::wstring docs = Widen(Documents());
        ASSERT_EQ(RegSetValueExW(key_, L"Personal", 0, REG_EXPAND_SZ,
                                 reinterpret_cast<const BYTE*>(docs.c_str()),
                                 static_cast<DWORD>((docs.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        if (!key_)
            return;
        if (had_)
            RegSetValueExW(key_, L"Personal", 0, type_, reinterpret_cast<const BYTE*>(old_),
                           oldSize_);
        else
            RegDeleteValueW(key_, L"Personal");
        RegCloseKey(key_);
    }
    std::string Documents() { return profile_ / "Documents"; }
    std::string Projects() { return fsys::Join(Documents(), "Orvexa Projects"); }
    static std::string Question(const std::string& missing, const std::string& yes) {
        return "The default project folder \"" + missing + "\" does not exist.\n\n" + yes +
               "\nNo: select another folder for your projects.\nCancel: close Orvexa.";
    }

    TempDir profile_;
    HKEY key_ = nullptr;
    wchar_t old_[1024] = {};
    DWORD type_ = REG_EXPAND_SZ, oldSize_ = 0;
    bool had_ = false;
};

constexpr const char* kPickTitle =
    "Select the folder where your projects are kept. A new project is started in it (a folder "
    "that already holds a project is opened). Cancel closes Orvexa.";

TEST_F(FirstStart, TheQuestionNamesTheFolderAndCancelEndsWithNothingMade) {
    for (const char* name : {"Orvexa.exe", "ORVEXA.EXE"}) {
        TempDir d;
        std::string exe = Install(d.path(), name);
        ASSERT_TRUE(WriteAll(d / "Orvexa.ini", "[START]\r\nDefaultPath=C:\\no\\such\\folder\r\n"));
        auto r = Run(exe, "", "Cancel");
        ASSERT_EQ(r.log.size(), 1u) << name;
        EXPECT_EQ(r.log[0].text,
                  Question("C:\\no\\such\\folder", "Yes: make the folder \"" + Projects() +
                                                       "\" and keep your projects there."));
        EXPECT_EQ(r.log[0].caption, "Project Folder");
        EXPECT_EQ(r.log[0].detail, "Question,YesNoCancel");
        EXPECT_FALSE(fsys::DirectoryExists(Projects()));
    }
    // With no settings the usual place in the documents is named; Cancel in
    // the folder picker ends the program too.
    TempDir d;
    auto r = Run(Install(d.path(), "Orvexa.exe"), "", "No|Cancel");
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[0].text,
              Question(fsys::Join(Projects(), "CDROM"), "Yes: make the folder \"" + Projects() +
                                                            "\" and keep your projects there."));
    EXPECT_EQ(r.log[1].kind, "folder");
    EXPECT_EQ(r.log[1].caption, kPickTitle);
    EXPECT_EQ(r.log[1].text, Documents()); // the picker starts in the documents
    EXPECT_FALSE(fsys::DirectoryExists(Projects()));
}

TEST_F(FirstStart, YesMakesTheProjectsFolderAndTheNextStartOpensItsProject) {
    TempDir d;
    std::string exe = Install(d.path(), "Orvexa.exe");
    auto r = Run(exe, "", "Yes|No");
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[1].text, "Save changes to project?"); // the new project
    const std::string project = fsys::Join(Projects(), "My Project");
    EXPECT_TRUE(fsys::DirectoryExists(project));
    IniFile ini;
    ASSERT_TRUE(ini.Load(d / "Orvexa.ini"));
    EXPECT_EQ(ini.ReadString("START", "DefaultPath", ""), project);
    // The next start goes straight to it: no folder question.
    r = Run(exe, "", "OK|No");
    for (const auto& line : r.log)
        EXPECT_NE(line.caption, "Project Folder") << line.text;
}

TEST_F(FirstStart, APickedFolderKeepsProjectsOrIsOneItself) {
    TempDir d, keep, existing;
    std::string exe = Install(d.path(), "Orvexa.exe");
    // A folder for projects: the new project goes into a folder of its own
    // there, and no message says that its data file is missing.
    auto r = Run(exe, "", "No|" + keep.path() + "|No");
    ASSERT_EQ(r.log.size(), 3u);
    EXPECT_EQ(r.log[1].kind, "folder");
    EXPECT_TRUE(fsys::DirectoryExists(keep / "My Project"));
    IniFile ini;
    ASSERT_TRUE(ini.Load(d / "Orvexa.ini"));
    EXPECT_EQ(ini.ReadString("START", "DefaultPath", ""), keep / "My Project");
    EXPECT_FALSE(fsys::DirectoryExists(Projects()));
    // A folder that holds a project is opened as it is.
    ASSERT_TRUE(fsys::RemoveFile(d / "Orvexa.ini"));
    WriteEmptyProject(existing / "autorun.aru", "");
    r = Run(exe, "", "No|" + existing.path());
    ASSERT_EQ(r.log.size(), 2u); // it opens unchanged: closing asks nothing
    EXPECT_FALSE(fsys::DirectoryExists(existing / "My Project"));
    ASSERT_TRUE(ini.Load(d / "Orvexa.ini"));
    EXPECT_EQ(ini.ReadString("START", "DefaultPath", ""), existing.path());
}

TEST_F(Startup, EditorFolderFromSettingsArgumentOrDialog) {
    TempDir d, project;
    std::string exe = Install(d.path(), "Orvexa.exe");
    ASSERT_TRUE(WriteAll(d / "Orvexa.ini", "[Start]\r\ndefaultpath=" + project.path() + "\r\n"));
    // From the settings file: the data file is missing there, so the editor
    // starts a new project, and closing it asks about saving that (No).
    auto r = Run(exe, "", "OK|No");
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[0].text, kNoDataFile);
    EXPECT_EQ(r.log[1].text, "Save changes to project?");
    EXPECT_FALSE(fsys::FileExists(project / "autorun.aru"));
    // A parameter naming a missing path falls back to the settings folder.
    r = Run(exe, "\"" + (d / "missing") + "\"", "OK|No");
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[0].text, kNoDataFile);
}

// A single-file executable made by hand: the launcher with a blank recorded
// name, the packed folder, and the launcher's length at the end.
std::string SingleFile(const std::string& launcher, const std::string& folder) {
    MemoryStream s;
    s.WriteExact(launcher.data(), launcher.size());
    EXPECT_TRUE(PackFolder(s, folder, false));
    s.WriteI32(static_cast<int32_t>(launcher.size()));
    return std::string(s.Data().begin(), s.Data().end());
}

TEST_F(Startup, SingleFileUnpacksIntoNextFreeFolderAndRemovesIt) {
    for (int i = 0; i < 3; ++i) {
        std::string f = temp_ / ("Orvexa" + std::to_string(i));
        ASSERT_TRUE(fsys::CreateDir(f));
        ASSERT_TRUE(WriteAll(fsys::Join(f, "keep.txt"), "not ours"));
    }
    TempDir project, out;
    ASSERT_TRUE(WriteAll(project / "readme.txt", "a file of the menu"));
    ASSERT_TRUE(fsys::CreateDir(project / "Media"));
    ASSERT_TRUE(WriteAll(fsys::Join(project / "Media", "a.txt"), "media"));
    std::string exe = out / "menu.exe";
    ASSERT_TRUE(WriteAll(exe, SingleFile(WithRecordedName(exe_, ""), project.path())));

    auto r = Run(exe);
    // The packed folder holds no project file: said once, then the run ends.
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0].text, kNoDataFile);
    // Exactly the folder it made is gone; the ones it found are untouched.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadAll(fsys::Join(temp_ / ("Orvexa" + std::to_string(i)), "keep.txt")),
                  "not ours");
    EXPECT_FALSE(fsys::DirectoryExists(temp_ / "Orvexa3"));
    EXPECT_FALSE(fsys::DirectoryExists(temp_ / "Orvexa4"));
}

TEST_F(Startup, SingleFileWithDamagedTrailerReportsAndCleansUp) {
    TempDir out;
    std::string launcher = WithRecordedName(exe_, "");
    std::string bytes = launcher + std::string("\x10\x00\x00\x00\x00\x00\x00\x00", 8);
    bytes += std::string("\xff\xff\xff\x7f", 4); // offset far past the end
    std::string exe = out / "menu.exe";
    ASSERT_TRUE(WriteAll(exe, bytes));
    auto r = Run(exe);
    ASSERT_GE(r.log.size(), 1u);
    EXPECT_EQ(r.log[0].caption, "Error");
    EXPECT_NE(r.log[0].text.find("/103)."), std::string::npos) << r.log[0].text;
    EXPECT_NE(r.log[0].text.find("autorun.exe"), std::string::npos) << r.log[0].text;
    EXPECT_FALSE(fsys::DirectoryExists(temp_ / "Orvexa0"));
}

// Writes a project file with the given password and no pages.
void WriteEmptyProject(const std::string& file, const std::string& password) {
    model::TAuProject p;
    p.ProjectPassword = password;
    RecordingReporter r;
    ASSERT_TRUE(model::WriteProjectFile(p, file, "", r));
    ASSERT_TRUE(r.entries.empty());
}

TEST_F(Startup, ProjectFileIsLoadedInEveryMode) {
    // Player: a project without pages says so; a damaged one reports.
    {
        TempDir d;
        std::string exe = Install(d.path(), "autorun.exe");
        WriteEmptyProject(d / "autorun.aru", "secret");
        auto r = Run(exe);
        ASSERT_EQ(r.log.size(), 1u); // the player never asks for the password
        EXPECT_EQ(r.log[0].text, "There is no page in the AutoRun CD project.");
        EXPECT_EQ(r.log[0].caption, "No page");
        ASSERT_TRUE(WriteAll(d / "autorun.aru", std::string("\x01\x02\x03\x04\0\0\0\0", 8)));
        r = Run(exe);
        ASSERT_EQ(r.log.size(), 1u);
        EXPECT_EQ(r.log[0].text, "Invalid file format.");
        EXPECT_EQ(r.log[0].caption, "File Format");
    }
    // Editor: a password is asked for; a wrong answer is refused.
    {
        TempDir d, project;
        std::string exe = Install(d.path(), "Orvexa.exe");
        WriteEmptyProject(project / "autorun.aru", "secret");
        auto r = Run(exe, "\"" + project.path() + "\"", "wrong|OK|No");
        ASSERT_EQ(r.log.size(), 3u);
        EXPECT_EQ(r.log[0].kind, "input");
        EXPECT_EQ(r.log[0].caption, "Password");
        EXPECT_EQ(r.log[0].detail, "password");
        EXPECT_EQ(r.log[1].text, "Invalid Password.");
        // The editor went on with a new project, which is not saved over
        // the file it could not read.
        EXPECT_EQ(r.log[2].text, "Save changes to project?");
        r = Run(exe, "\"" + project.path() + "\"", "secret");
        ASSERT_EQ(r.log.size(), 1u);
        EXPECT_EQ(r.log[0].kind, "input");
    }
    // Single file: the project is read from the unpacked folder.
    {
        TempDir project, out;
        WriteEmptyProject(project / "autorun.aru", "");
        std::string exe = out / "menu.exe";
        ASSERT_TRUE(WriteAll(exe, SingleFile(WithRecordedName(exe_, ""), project.path())));
        auto r = Run(exe);
        ASSERT_EQ(r.log.size(), 1u);
        EXPECT_EQ(r.log[0].text, "There is no page in the AutoRun CD project.");
        EXPECT_FALSE(fsys::DirectoryExists(temp_ / "Orvexa0"));
    }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// What a started launcher showed: the visible windows of its process that
// are more than the 1 x 1 owner of early messages, and whether it ended.
struct Watched {
    bool ended = false;
    int bigWindows = 0;
};
BOOL CALLBACK CountBigWindows(HWND h, LPARAM p) {
    auto* w = reinterpret_cast<std::pair<DWORD, int>*>(p);
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    RECT r{};
    if (owner == w->first && IsWindowVisible(h) && GetWindowRect(h, &r) && r.right - r.left > 1 &&
        r.bottom - r.top > 1)
        ++w->second;
    return TRUE;
}

TEST_F(Startup, ADamagedPageSaysSoOnceAndShowsNoEmptyWindow) {
    // A project whose page table reads but whose first page record is
    // damaged: its version, a count in its middle, or its end cut off.
    struct Damage {
        const char* what;
        std::function<void(std::string& bytes, size_t at, size_t length)> apply;
    } damages[] = {
        {"version", [](std::string& b, size_t at, size_t) { b[at] = '\x7f'; }},
        {"middle",
         [](std::string& b, size_t at, size_t length) {
             for (size_t i = at + length / 2; i < at + length / 2 + 8; ++i)
                 b[i] = '\x7f';
         }},
        {"cut", [](std::string& b, size_t at, size_t length) { b.resize(at + length / 2); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        TempDir d, logs;
        model::TAuProject p;
        p.ApplicationTitle = "Damaged";
        RecordingReporter r;
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = "Home";
        auto page = model::MakeBlankPage("Home");
        for (int i = 0; i < 6; ++i) {
            auto& b = page->Root->AddChild(
                std::make_unique<model::TAuObject>(model::TAuObjectKind::Button));
            b.Name = "Button" + std::to_string(i);
        }
        ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
        p.Pages.push_back(std::move(entry));
        ASSERT_TRUE(model::WriteProjectFile(p, d / "autorun.aru", "", r));
        model::TAuProject back;
        ASSERT_TRUE(model::ReadProjectFile(back, d / "autorun.aru", r));
        std::string bytes = ReadAll(d / "autorun.aru");
        const auto at = static_cast<size_t>(back.Pages[0]->Position);
        const auto length = static_cast<size_t>(back.Pages[0]->Length);
        ASSERT_LE(at + length, bytes.size());
        damage.apply(bytes, at, length);
        ASSERT_TRUE(WriteAll(d / "autorun.aru", bytes));

        const std::string log = logs / "log.txt";
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(test::StartLauncher(d.path(), {{"ORVEXA_MESSAGE_LOG", log}}, pi));
        Watched w;
        for (int waited = 0; waited < 20000 && !w.ended; waited += 50) {
            w.ended = WaitForSingleObject(pi.hProcess, 50) == WAIT_OBJECT_0;
            std::pair<DWORD, int> seen{pi.dwProcessId, 0};
            EnumWindows(CountBigWindows, reinterpret_cast<LPARAM>(&seen));
            w.bigWindows += seen.second;
        }
        if (!w.ended)
            TerminateProcess(pi.hProcess, 99);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        EXPECT_TRUE(w.ended);
        EXPECT_EQ(w.bigWindows, 0);
        auto lines = test::ReadLog(log);
        EXPECT_EQ(lines.size(), 1u) << ReadAll(log);
    }
}

} // namespace
} // namespace orv

#include <tlhelp32.h>

namespace orv {
namespace {

// A project of one page with a few buttons, written into folder.
void WriteOnePageProject(const std::string& folder) {
    model::TAuProject p;
    p.ApplicationTitle = "Timed";
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Home";
    auto page = model::MakeBlankPage("Home");
    for (int i = 0; i < 3; ++i) {
        auto& b =
            page->Root->AddChild(std::make_unique<model::TAuObject>(model::TAuObjectKind::Button));
        b.Name = "Button" + std::to_string(i);
    }
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

// The lines of a start-up time line: milliseconds and step.
std::vector<std::pair<double, std::string>> ReadTimeline(const std::string& file) {
    std::vector<std::pair<double, std::string>> steps;
    const std::string all = ReadAll(file);
    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find('\n', pos);
        if (end == std::string::npos)
            break; // a line being written
        std::string line = all.substr(pos, end - pos);
        pos = end + 1;
        size_t tab = line.find('\t');
        steps.push_back({tab == std::string::npos ? -1.0 : std::atof(line.substr(0, tab).c_str()),
                         tab == std::string::npos ? line : line.substr(tab + 1)});
    }
    return steps;
}

// The lower-case names of the libraries loaded in process pid.
std::vector<std::string> LoadedLibraries(DWORD pid) {
    std::vector<std::string> names;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, pid);
    if (snap == INVALID_HANDLE_VALUE)
        return names;
    MODULEENTRY32W m{};
    m.dwSize = sizeof m;
    for (BOOL ok = Module32FirstW(snap, &m); ok; ok = Module32NextW(snap, &m)) {
        std::string name = Narrow(m.szModule);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    CloseHandle(snap);
    return names;
}

// Starts the launcher on a one-page project with its time line in
// timeline and waits until the first page is painted; the caller looks at
// the running player, then ends it.
class FirstPage : public Startup {
protected:
    void StartAndWaitForPage() {
        WriteOnePageProject(folder_.path());
        ASSERT_TRUE(test::StartLauncher(folder_.path(), {{"ORVEXA_STARTUP_LOG", timeline_}}, pi_));
        for (int waited = 0; waited < 30000; waited += 50) {
            auto steps = ReadTimeline(timeline_);
            if (!steps.empty() && steps.back().second == "first page painted")
                return;
            if (WaitForSingleObject(pi_.hProcess, 50) == WAIT_OBJECT_0)
                break;
        }
        FAIL() << "no first page painted; time line:\n" << ReadAll(timeline_);
    }
    void TearDown() override {
        if (pi_.hProcess) {
            TerminateProcess(pi_.hProcess, 0);
            WaitForSingleObject(pi_.hProcess, 10000);
            CloseHandle(pi_.hProcess);
            CloseHandle(pi_.hThread);
        }
    }
    TempDir folder_, logs_;
    std::string timeline_ = logs_ / "timeline.txt";
    PROCESS_INFORMATION pi_{};
};

TEST_F(FirstPage, TheTimeLineIsWrittenWhenAskedWithEveryStepInOrder) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForPage());
    const char* expected[] = {"process created", "entry",
                              "common controls", "run mode",
                              "cursors",         "project folder",
                              "shared form",     "project read",
                              "first page read", "start actions",
                              "player window",   "first page built",
                              "shown",           "first page painted"};
    auto steps = ReadTimeline(timeline_);
    ASSERT_EQ(steps.size(), std::size(expected)) << ReadAll(timeline_);
    EXPECT_EQ(steps[0].first, 0.0);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].second, expected[i]) << i;
        if (i > 0) {
            EXPECT_GE(steps[i].first, steps[i - 1].first) << steps[i].second;
        }
    }
    // Times are since the process was made, not since some other moment:
    // the whole start fits in the time the test waited.
    EXPECT_GT(steps.back().first, 0.0);
    EXPECT_LT(steps.back().first, 30000.0);
}

TEST_F(FirstPage, ShowsItWithoutTheLibrariesOfScreenReadersSigningOrTheEditor) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForPage());
    auto loaded = LoadedLibraries(pi_.dwProcessId);
    // The list is real: the libraries every window needs are in it.
    ASSERT_NE(std::find(loaded.begin(), loaded.end(), "user32.dll"), loaded.end());
    for (const char* lazy : {"oleacc.dll", "ws2_32.dll", "comdlg32.dll", "shell32.dll"})
        EXPECT_EQ(std::find(loaded.begin(), loaded.end(), lazy), loaded.end()) << lazy;
}

} // namespace
} // namespace orv
