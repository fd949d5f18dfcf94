// The action engine's platform under Wine: starting and waiting for a real
// program, the shell's error codes, the registry's file types, the special
// folders and the version conditions.
#include "player/actions.h"
#include "player/shell.h"

#include "../startup/scenario.h"
#include "base/fsys.h"
#include "base/messagelog.h"
#include "support/action_fakes.h"
#include "support/tempdir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace orv::player {
namespace {

// Name of the environment variable that carries the marker path from a parent test into the child
// run; while it is unset, the child test skips itself, so it does nothing in an ordinary test run.
constexpr char kChildMarker[] = "ORVEXA_ACTIONS_CHILD_MARKER";

// Installs a RecordingPlatform before each test and removes it afterwards, so what the actions
// report to the user lands in platform.ui.entries, where the tests read it, and no later test
// inherits this platform.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { SetActionPlatform(&platform); }
    void TearDown() override { SetActionPlatform(nullptr); }
    test::RecordingPlatform platform;
};

// Started by the waiting test below as a child process: sleeps, then
// leaves a marker file, so the parent can tell it waited for the end.
TEST(ChildProcess, WritesMarkerAfterADelay) {
    // GetEnvironmentVariableA returns 0 when the variable does not exist, which is the skip
    // condition below.
    char marker[MAX_PATH] = "";
    if (!GetEnvironmentVariableA(kChildMarker, marker, MAX_PATH))
        GTEST_SKIP() << "runs only as the child of the waiting test";
    // 700 ms is above the 600 ms lower bound the waiting test checks and above the 600 ms upper
    // bound the no-wait test allows, so the child's run time separates the two cases.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // The marker, or with ORVEXA_ACTIONS_CHILD_NAMED set, the marker
    // followed by "-" and this program's file name (two copies of the
    // program then leave two markers).
    std::string path = marker;
    // A null buffer of size 0 asks only for the length, which is nonzero whenever the variable
    // exists, so only its presence counts, not its value.
    if (GetEnvironmentVariableA("ORVEXA_ACTIONS_CHILD_NAMED", nullptr, 0)) {
        std::string exe = fsys::ExecutablePath();
        // For "C:\t\a.exe" this gives "marker-a.exe"; without a backslash find_last_of returns
        // npos, npos + 1 wraps to 0 and the whole path is kept.
        path += "-" + exe.substr(exe.find_last_of('\\') + 1);
    }
    ASSERT_TRUE(test::WriteFile(path, "done"));
}

// State shared between Tick and the waiting test, reset at the start of that test; the flags only
// ever turn true, so one sighting during the wait is enough.
int g_ticks = 0;
bool g_waitShown = false, g_otherDisabled = false;
HWND g_other = nullptr;
// A thread timer callback, which runs only while a message loop on this thread dispatches; a wait
// that blocked without pumping messages would leave g_ticks at 0 and both flags false.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ++g_ticks;
    HWND wait = FindWindowW(L"TOrvexaPleaseWait", L"Please Wait...");
    if (wait && IsWindowVisible(wait))
        g_waitShown = true;
    if (g_other && !IsWindowEnabled(g_other))
        g_otherDisabled = true;
}

TEST_F(PlatformTest, WaitingRunKeepsTheMessageLoopGoingUntilTheProgramEnds) {
    test::TempDir dir;
    std::string marker = dir / "marker.txt";
    SetEnvironmentVariableA(kChildMarker, marker.c_str());
    g_ticks = 0;
    g_waitShown = g_otherDisabled = false;
    // A window of the program, which takes no input while the wait lasts.
    g_other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                              nullptr, nullptr, nullptr);
    // A null window means the timer belongs to the thread and calls Tick every 20 ms.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
    auto start = std::chrono::steady_clock::now();
    // Runs this same test binary with a filter that selects only the child test, waiting for it to
    // end, with its window hidden.
    bool ok = ShellRun("open", fsys::ExecutablePath(),
                       "--gtest_filter=ChildProcess.WritesMarkerAfterADelay", true, SW_HIDE, "");
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    KillTimer(nullptr, timer);
    // Cleared so that a later run of the child test skips again.
    SetEnvironmentVariableA(kChildMarker, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(platform.ui.entries.empty());
    EXPECT_TRUE(fsys::FileExists(marker)) << "returned before the program ended";
    EXPECT_GE(ms, 600);
    EXPECT_GT(g_ticks, 5) << "timers did not fire during the wait";
    EXPECT_TRUE(g_waitShown);
    EXPECT_TRUE(g_otherDisabled);
    // Once the wait is over, the other window takes input again and the please-wait window is
    // gone.
    EXPECT_TRUE(IsWindowEnabled(g_other));
    EXPECT_FALSE(FindWindowW(L"TOrvexaPleaseWait", nullptr));
    DestroyWindow(g_other);
    g_other = nullptr;
}

TEST_F(PlatformTest, StartWithoutWaitingReturnsAtOnce) {
    test::TempDir dir;
    std::string marker = dir / "marker.txt";
    SetEnvironmentVariableA(kChildMarker, marker.c_str());
    auto start = std::chrono::steady_clock::now();
    bool ok = ShellRun("open", fsys::ExecutablePath(),
                       "--gtest_filter=ChildProcess.WritesMarkerAfterADelay", false, SW_HIDE, "");
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    SetEnvironmentVariableA(kChildMarker, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_LT(ms, 600);
    // Let the child finish before its folder goes.
    for (int i = 0; i < 100 && !fsys::FileExists(marker); ++i)
        Sleep(50);
    EXPECT_TRUE(fsys::FileExists(marker));
}

TEST_F(PlatformTest, FailedStartsShowTheMappedText) {
    test::TempDir dir;
    struct Case {
        std::string file;
        bool wait;
        const char* text;
    } cases[] = {
        {dir / "missing.exe", false, "The specified file was not found."},
        {dir / "missing.exe", true, "The specified file was not found."},
        {dir / "no\\such\\folder\\x.exe", true, nullptr}, // file or path not found
    };
    for (const auto& c : cases) {
        // Cleared per case so that the size check counts only this case's message.
        platform.ui.entries.clear();
        EXPECT_FALSE(ShellRun("open", c.file, "", c.wait, SW_SHOWNORMAL, ""));
        ASSERT_EQ(platform.ui.entries.size(), 1u) << c.file;
        const auto& e = platform.ui.entries[0];
        // The expected text is the mapped message, a line break, then the quoted file name, e.g.
        // "The specified file was not found.\r\n\"...\\missing.exe\"".
        const std::string named = "\r\n\"" + c.file + "\"";
        // A null text accepts either of the two not-found messages for the missing folder.
        if (c.text)
            EXPECT_EQ(e.text, c.text + named);
        else
            EXPECT_TRUE(e.text == "The specified path was not found." + named ||
                        e.text == "The specified file was not found." + named)
                << e.text;
        EXPECT_EQ(e.caption, "Error");
        EXPECT_EQ(e.flags, mb::kIconError);
    }
}

TEST_F(PlatformTest, FileAndFolderConditionsThroughSpecialFolders) {
    std::string windows = platform.FolderOfToken("[Windows]");
    ASSERT_FALSE(windows.empty());
    model::TAuAction a;
    a.Kind = static_cast<uint8_t>(model::TAuActionKind::IfThenElse);
    struct Case {
        int number;
        const char* p1;
        const char* p2;
        int want;
    } cases[] = {
        {0, "[Windows]", "win.ini", 1},    {0, "[Windows]", "\\no-such-file.zz", 0},
        {2, "[Windows]", "system32", 1},   {3, "[Windows]", "system32", 0},
        {0, "C:\\windows", "win.ini", -1}, {6, "", "", 1},
    };
    for (const auto& c : cases) {
        a.Number = c.number;
        a.Param1 = c.p1;
        a.Param2 = c.p2;
        bool r = false;
        // With no context; r is only meaningful when the call returns true.
        bool ok = EvaluateCondition(a, nullptr, r);
        // -1 stands for EvaluateCondition failing, as the case with a literal path in place of a
        // folder token expects.
        EXPECT_EQ(ok ? int(r) : -1, c.want) << c.number << " " << c.p1 << " " << c.p2;
    }
}

TEST_F(PlatformTest, ViewerConditionReadsTheClassesRoot) {
    // The test registers its own file type in the classes root and removes
    // it again.
    HKEY key;
    // The extension's default value names the file type; sizeof includes the terminating null,
    // which REG_SZ data carries.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L".orvxtest", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t type[] = L"OrvexaTest.File";
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(type), sizeof type);
    RegCloseKey(key);
    model::TAuAction a;
    a.Kind = static_cast<uint8_t>(model::TAuActionKind::IfThenElse);
    a.Number = 4;
    a.Param1 = ".orvxtest (Test Document)";
    // r starts true so that the false result below proves the call wrote it.
    bool r = true;
    ASSERT_TRUE(EvaluateCondition(a, nullptr, r));
    EXPECT_FALSE(r) << "a type without an open command is no viewer";

    // An open command for the type, after which condition 4 finds a viewer.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"OrvexaTest.File\\shell\\open\\command", 0,
                              nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t cmd[] = L"notepad.exe \"%1\"";
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(cmd), sizeof cmd);
    RegCloseKey(key);
    ASSERT_TRUE(EvaluateCondition(a, nullptr, r));
    EXPECT_TRUE(r);
    // With the same parameter, condition 5 gives false once the viewer exists.
    a.Number = 5;
    ASSERT_TRUE(EvaluateCondition(a, nullptr, r));
    EXPECT_FALSE(r);

    // Removes the type first, then the extension that points to it.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"OrvexaTest.File");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L".orvxtest");
}

// The program's own platform: message boxes go through the interaction
// module, so the message log records them and the answers steer the
// branches.
TEST(ProgramPlatform, MessagesAndTheirAnswersThroughTheInteractionModule) {
    test::TempDir dir;
    std::string logPath = dir / "messages.log";
    _putenv_s("ORVEXA_MESSAGE_LOG", logPath.c_str());
    // Answers are taken in order: the first ask gets Cancel, the second No, the third Yes.
    _putenv_s("ORVEXA_ANSWERS", "Cancel|No|Yes");
    // The log is read once per process; without it a real box would wait.
    ASSERT_TRUE(MessageLog::Instance().Active());
    // A null platform leaves the actions on the program's own platform.
    SetActionPlatform(nullptr);

    auto message = [](const std::string& text, int option) {
        model::TAuAction a;
        a.Kind = static_cast<uint8_t>(model::TAuActionKind::ShowMessage);
        a.Param1 = text;
        a.Param2 = "Question";
        a.Number = option;
        return a;
    };
    model::TAuAction ask = message("Install now?", 4);
    ask.ThenActions = {message("then", 1)};
    ask.ElseActions = {message("else", 0)};
    PlayerContext ctx;
    // Cancel runs neither list, No runs the else message (option 0, logged as "Warning,OK"), Yes
    // runs the then message (option 1, "Information,OK"): 3 asks + 2 messages = 5 log lines.
    RunWindowlessList(ctx, {ask, ask, ask});
    auto lines = test::ReadLog(logPath);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "Install now?");
    EXPECT_EQ(lines[0].caption, "Question");
    EXPECT_EQ(lines[0].detail, "Question,YesNoCancel");
    EXPECT_EQ(lines[1].text, "Install now?"); // Cancel ran neither list
    EXPECT_EQ(lines[2].text, "else");
    EXPECT_EQ(lines[2].detail, "Warning,OK");
    EXPECT_EQ(lines[3].text, "Install now?");
    EXPECT_EQ(lines[4].text, "then");
    EXPECT_EQ(lines[4].detail, "Information,OK");
}

} // namespace
} // namespace orv::player
