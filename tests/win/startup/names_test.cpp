// Start-up with names in any script: Orvexa.exe in a program folder so
// named, its settings file naming a project folder so named, a folder
// given on its command line, and the player in a folder so named. The
// program is started through the wide functions, as the platform's shell
// starts it, and what it did is read from its settings file and the message
// log.
#include "scenario.h"

#include "base/ansi.h"
#include "base/profile.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::OrvexaExe;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Runs exe with a command line of arguments (UTF-8) in its own folder, with
// the message log at logPath and the answers given; the editor's window is
// closed as with its close box once it shows. The exit code, or -1.
int RunWide(const std::string& exe, const std::string& args, const std::string& logPath,
            const std::string& answers) {
    fsys::RemoveFile(logPath);
    SetEnvironmentVariableW(L"ORVEXA_MESSAGE_LOG", Widen(logPath).c_str());
    SetEnvironmentVariableW(L"ORVEXA_ANSWERS", Widen(answers).c_str());
    std::wstring cmd = L"\"" + Widen(exe) + L"\"" + (args.empty() ? L"" : L" " + Widen(args));
    const std::wstring dir = Widen(exe.substr(0, exe.find_last_of('\\')));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    int result = -1;
    if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si,
                       &pi)) {
        bool finished = false;
        for (int waited = 0; waited < 60000 && !finished; waited += 100) {
            finished = WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0;
            if (HWND editor = FindWindowW(L"OrvexaEditor", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(editor, &owner);
                if (owner == pi.dwProcessId && IsWindowVisible(editor))
                    PostMessageW(editor, WM_CLOSE, 0, 0);
            }
        }
        DWORD code = 0;
        if (!finished)
            TerminateProcess(pi.hProcess, 99);
        else if (GetExitCodeProcess(pi.hProcess, &code))
            result = static_cast<int>(code);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    SetEnvironmentVariableW(L"ORVEXA_MESSAGE_LOG", nullptr);
    SetEnvironmentVariableW(L"ORVEXA_ANSWERS", nullptr);
    return result;
}

// The texts of the logged messages, in order.
std::vector<std::string> Said(const std::string& logPath) {
    std::vector<std::string> texts;
    for (const test::LogLine& l : test::ReadLog(logPath))
        texts.push_back(l.text);
    return texts;
}

// The editor in a program folder named in any script finds its settings
// file there and the project folder it names, and a folder given on its
// command line. Each folder is empty: the editor says so, starts a new
// project there, and saving it on closing writes it into that folder and
// puts the folder at the head of the recent list, every character kept.
TEST(StartupNames, EditorFindsItsSettingsAndProjectsInFoldersNamedInAnyScript) {
    const std::string exe = ReadAll(OrvexaExe());
    ASSERT_FALSE(exe.empty());
    TempDir root, logs;
    const std::vector<std::string> newProject = {"AutoRun CD Data file does not exist.",
                                                 "Save changes to project?"};
    for (const char* name : {"Program Łukasz", "田中のプログラム", "Программа 😀"}) {
        SCOPED_TRACE(name);
        const std::string program = root / name;
        const std::string project = root / (std::string(name) + " – projekt");
        const std::string other = root / (std::string(name) + " – Ελληνικά");
        ASSERT_TRUE(fsys::CreateDir(program) && fsys::CreateDir(project) && fsys::CreateDir(other));
        const std::string copy = fsys::Join(program, "Orvexa.exe");
        ASSERT_TRUE(WriteAll(copy, exe));
        const std::string settings = fsys::Join(program, "Orvexa.ini");
        ASSERT_TRUE(WriteAll(settings, "[START]\r\nDefaultPath=" + project + "\r\n"));
        const std::string log = logs / "log.txt";

        EXPECT_EQ(RunWide(copy, "", log, "OK|Yes"), 0);
        EXPECT_EQ(Said(log), newProject);
        EXPECT_TRUE(fsys::FileExists(fsys::Join(project, "autorun.aru")));
        IniFile ini;
        ASSERT_TRUE(ini.Load(settings));
        EXPECT_EQ(ini.ReadString("RECENT", "FOLDER0", ""), project);

        EXPECT_EQ(RunWide(copy, "\"" + other + "\"", log, "OK|Yes"), 0);
        EXPECT_EQ(Said(log), newProject);
        EXPECT_TRUE(fsys::FileExists(fsys::Join(other, "autorun.aru")));
        ASSERT_TRUE(ini.Load(settings));
        EXPECT_EQ(ini.ReadString("RECENT", "FOLDER0", ""), other);
        EXPECT_EQ(ini.ReadString("RECENT", "FOLDER1", ""), project);
        EXPECT_EQ(ini.ReadString("START", "DefaultPath", ""), other);
    }
}

} // namespace
} // namespace orv
