// Files the editor and the player could not read, or read only in part:
// what they say about them, and that nothing is written over them unasked.
// The editor is driven through its real menus and keys; the player is
// Orvexa.exe run under the launcher's name.
#include "base/fsys.h"
#include "base/messagelog.h"
#include "base/profile.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/tempdir.h"
#include "win/startup/scenario.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>

namespace orv::editor {
namespace {

using test::TempDir;

constexpr const char* kReplaceQuestion =
    "The project file could not be read. Replace it with the new project?";

// A project of the named blank pages.
void WriteProject(const std::string& folder, std::initializer_list<const char*> pages) {
    model::TAuProject p;
    p.ApplicationTitle = "Files Test";
    RecordingReporter r;
    for (const char* name : pages) {
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = name;
        ASSERT_TRUE(model::StorePageInCache(*entry, *model::MakeBlankPage(name), r));
        p.Pages.push_back(std::move(entry));
    }
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

// A project file whose header text claims 1000 bytes and holds three.
void WriteDamagedProject(const std::string& folder) {
    std::string b;
    auto i32 = [&](int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    i32(model::kProjectMagic);
    i32(0);
    i32(1);
    i32(7);
    i32(1000);
    b += "abc";
    ASSERT_TRUE(test::WriteFile(fsys::Join(folder, "autorun.aru"), b));
}

// Home, About and Exit, the file cut one byte into About's record.
std::string WriteCutProject(const std::string& folder) {
    WriteProject(folder, {"Home", "About", "Exit"});
    std::string file = fsys::Join(folder, "autorun.aru");
    model::TAuProject p;
    RecordingReporter r;
    EXPECT_TRUE(model::ReadProjectFile(p, file, r));
    std::string cut = test::ReadFile(file).substr(0, static_cast<size_t>(p.Pages[1]->Position) + 1);
    EXPECT_TRUE(test::WriteFile(file, cut));
    return cut;
}

std::vector<std::string> SavedPages(const std::string& folder) {
    model::TAuProject p;
    RecordingReporter r;
    std::string file = fsys::Join(folder, "autorun.aru");
    if (!model::ReadProjectFile(p, file, r) || !r.entries.empty())
        return {"<unreadable>"};
    std::vector<std::string> names;
    for (int i = 0; i < static_cast<int>(p.Pages.size()); ++i) {
        model::TPageRecord page;
        names.push_back(model::ReadProjectPage(p, i, file, page, r) ? p.Pages[i]->Name
                                                                    : "<page unreadable>");
    }
    return names;
}

// A file held open by another program that lets nobody read it.
HANDLE Lock(const std::string& path, DWORD share) {
    return CreateFileW(win::Widen(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

BOOL CALLBACK CloseWindowOf(HWND h, LPARAM pid) {
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (owner == static_cast<DWORD>(pid) && IsWindowVisible(h))
        PostMessageW(h, WM_CLOSE, 0, 0);
    return TRUE;
}

// Plays the project in folder with Orvexa.exe copied there as autorun.exe,
// the message log on; once something is logged the player's windows are
// closed. Returns the log.
std::vector<test::LogLine> Play(const std::string& folder, const std::string& logPath) {
    std::string exe = fsys::Join(folder, "autorun.exe");
    EXPECT_TRUE(fsys::CopyFileTo(test::OrvexaExe(), exe, true));
    fsys::RemoveFile(logPath);
    SetEnvironmentVariableA("ORVEXA_MESSAGE_LOG", logPath.c_str());
    SetEnvironmentVariableA("ORVEXA_ANSWERS", "");
    std::string cmd = "\"" + exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                       &si, &pi)) {
        for (int waited = 0; waited < 30000; waited += 100) {
            if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0)
                break;
            if (!test::ReadLog(logPath).empty())
                EnumWindows(CloseWindowOf, static_cast<LPARAM>(pi.dwProcessId));
        }
        if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 99);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    } else {
        ADD_FAILURE() << "cannot start " << exe;
    }
    SetEnvironmentVariableA("ORVEXA_MESSAGE_LOG", nullptr);
    SetEnvironmentVariableA("ORVEXA_ANSWERS", nullptr);
    return test::ReadLog(logPath);
}

// A damaged file's report: our own text with the platform number and the
// operation code, never the platform's "Success".
void ExpectDamageReport(const test::LogLine& line, const std::string& codeSuffix) {
    const std::string lead = "The file is damaged or incomplete (Error Code: ";
    EXPECT_EQ(line.text.substr(0, lead.size()), lead) << line.text;
    ASSERT_GE(line.text.size(), codeSuffix.size());
    EXPECT_EQ(line.text.substr(line.text.size() - codeSuffix.size()), codeSuffix) << line.text;
    EXPECT_EQ(line.text.find("Success"), std::string::npos) << line.text;
    EXPECT_EQ(line.caption, "Error");
}

class FilesTest : public test::EditorApp {
protected:
    // Every node's text, depth first, for failure messages.
    std::string TreeTexts() const {
        std::string out;
        std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
            for (; item; item = TreeView_GetNextSibling(Tree(), item)) {
                out += NodeText(item) + ";";
                walk(TreeView_GetChild(Tree(), item));
            }
        };
        walk(TreeView_GetRoot(Tree()));
        return out;
    }

    // New answers for the questions still to come.
    void Answer(const std::string& answers) {
        _putenv(("ORVEXA_ANSWERS=" + answers).c_str());
        MessageLog::Reload();
    }
};

TEST_F(FilesTest, ADamagedProjectIsReportedAsDamageInTheEditorAndThePlayer) {
    TempDir good, bad;
    WriteProject(good.path(), {"Home"});
    WriteDamagedProject(bad.path());
    OpenEditor(good.path(), bad.path());
    ASSERT_TRUE(Menu({"File", "Open..."}));
    auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, "folder");
    ExpectDamageReport(log[1], "/5210).");
    form_.reset();

    auto played = Play(bad.path(), logs_ / "player.txt");
    ASSERT_EQ(played.size(), 1u);
    ExpectDamageReport(played[0], "/5210).");
}

TEST_F(FilesTest, AProjectCutShortIsReportedOnceOpensAndIsReplacedOnlyWhenAgreed) {
    TempDir good, cut;
    WriteProject(good.path(), {"Home"});
    const std::string bytes = WriteCutProject(cut.path());
    const std::string file = cut / "autorun.aru";
    const std::string report = "The project file \"" + file +
                               "\" is incomplete: the pages \"About\", \"Exit\" cannot be read "
                               "from it.";

    auto played = Play(cut.path(), logs_ / "player.txt");
    ASSERT_GE(played.size(), 1u);
    EXPECT_EQ(played[0].text, report);
    EXPECT_EQ(played[0].caption, "Error");

    OpenEditor(good.path(), cut.path());
    ASSERT_TRUE(Menu({"File", "Open..."}));
    auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, "folder");
    EXPECT_EQ(log[1].text, report);
    // The missing pages open blank, with nothing more said (the first page
    // is shown as the main one).
    for (const char* page : {"About", "Exit", "Home [Main]"})
        ASSERT_NO_FATAL_FAILURE(ClickNode(page)) << TreeTexts();
    EXPECT_EQ(Log().size(), 2u) << Messages();
    // Save asks first; its default keeps the file.
    Key('S', test::kCtrl);
    log = Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].text, kReplaceQuestion);
    EXPECT_EQ(test::ReadFile(file), bytes);
    Answer("Yes");
    Key('S', test::kCtrl);
    EXPECT_EQ(Log().size(), 4u);
    EXPECT_EQ(SavedPages(cut.path()), (std::vector<std::string>{"Home", "About", "Exit"}));
}

TEST_F(FilesTest, DecliningToReplaceAnUnreadFileKeepsItAndTheOpenCommandGoesOn) {
    struct Case {
        const char* answers; // after the folder to open is appended
        bool opened;
        size_t messages;
    } cases[] = {
        {"Yes|No|", true, 3},
        {"Yes|Cancel|", false, 2},
        {"Yes", false, 3}, // the replace question's default, No; the dialog then cancelled
    };
    for (const Case& c : cases) {
        TempDir bad, other;
        WriteDamagedProject(bad.path());
        const std::string damaged = test::ReadFile(bad / "autorun.aru");
        WriteProject(other.path(), {"Other"});
        std::string answers = c.answers;
        if (answers.back() == '|')
            answers += other.path();
        OpenEditor(bad.path(), answers);
        ASSERT_TRUE(Menu({"File", "Open..."}));
        auto log = Log();
        ASSERT_EQ(log.size(), c.messages) << c.answers << "\n" << Messages();
        EXPECT_EQ(log[0].text, "Save changes to project?");
        EXPECT_EQ(log[1].text, kReplaceQuestion);
        EXPECT_EQ(log[1].detail, "Question,YesNoCancel");
        if (c.messages > 2) {
            EXPECT_EQ(log[2].kind, "folder");
        }
        EXPECT_EQ(ep_->folder, c.opened ? other.path() : bad.path()) << c.answers;
        EXPECT_EQ(Node("Other [Main]") != nullptr, c.opened) << c.answers << " " << TreeTexts();
        EXPECT_EQ(test::ReadFile(bad / "autorun.aru"), damaged) << c.answers;
        TearDown();
        fsys::RemoveFile(logs_ / "log.txt");
    }
}

TEST_F(FilesTest, ASettingsFileThatCouldNotBeReadIsLeftAsItIs) {
    const std::string ini = program_ / "Orvexa.ini";
    const std::string text = "[SETTINGS]\r\nGRIDSIZEX=16\r\n[RECENT]\r\nNAME0=Kept\r\n"
                             "FOLDER0=C:\\Kept\r\n[Other]\r\nKey=1\r\n";
    struct Case {
        const char* name;
        bool lockedAtStart; // else locked only while the editor closes
    } cases[] = {{"unreadable at start", true}, {"unreadable at close", false}};
    for (const Case& c : cases) {
        TempDir project;
        WriteProject(project.path(), {"Home"});
        ASSERT_TRUE(test::WriteFile(ini, text));
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (c.lockedAtStart) {
            lock = Lock(ini, 0);
            ASSERT_NE(lock, INVALID_HANDLE_VALUE);
            OpenEditor(project.path(), "");
            CloseHandle(lock);
            lock = INVALID_HANDLE_VALUE;
        } else {
            OpenEditor(project.path(), "");
            lock = Lock(ini, FILE_SHARE_WRITE | FILE_SHARE_DELETE);
            ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        }
        Key('E', test::kCtrl | test::kAlt); // Exit
        ASSERT_TRUE(form_->Closed()) << c.name;
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
        EXPECT_EQ(test::ReadFile(ini), text) << c.name;
        EXPECT_TRUE(Log().empty()) << c.name << "\n" << Messages();
        TearDown();
        fsys::RemoveFile(logs_ / "log.txt");
    }
}

TEST_F(FilesTest, AFailedCopyOfTheProjectFolderNamesTheFileAfterTheSystemsReason) {
    TempDir root;
    const std::string project = root / "CD", target = root / "Copy";
    ASSERT_TRUE(fsys::CreateDir(project) && fsys::CreateDir(target));
    WriteProject(project, {"Home"});
    const std::string locked = fsys::Join(project, "locked.bin");
    ASSERT_TRUE(test::WriteFile(locked, "data"));
    HANDLE lock = Lock(locked, 0);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    OpenEditor(project, target);
    ASSERT_TRUE(Menu({"File", "Save As..."}));
    CloseHandle(lock);
    auto log = Log();
    ASSERT_EQ(log.size(), 3u) << Messages();
    EXPECT_EQ(log[0].kind, "folder");
    const std::string named = "\r\n\"" + locked + "\"";
    ASSERT_GT(log[1].text.size(), named.size());
    EXPECT_EQ(log[1].text.substr(log[1].text.size() - named.size()), named) << log[1].text;
    const std::string reason = log[1].text.substr(0, log[1].text.size() - named.size());
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(reason.find("Success"), std::string::npos) << reason;
    EXPECT_EQ(log[1].caption, "Error");
    EXPECT_EQ(log[2].text, "Copy files to the project folder \"" + target + "\" failed!");
    EXPECT_EQ(ep_->folder, project);
}

} // namespace
} // namespace orv::editor
