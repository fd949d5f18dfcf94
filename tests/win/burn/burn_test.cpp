// The burning window as a user drives it: the window runs modally on the
// test's thread while a second thread finds it and its buttons by caption,
// reads what it shows and clicks. Messages and the save dialog go through
// the message log.
#include "base/fsys.h"
#include "base/messagelog.h"
#include "base/stream.h"
#include "burn/burn.h"
#include "support/iso_reader.h"
#include "support/tempdir.h"
#include "win/interact.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace orv {
namespace {

// Waits for cond, up to ms milliseconds.
bool WaitFor(const std::function<bool()>& cond, int ms = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Sleep(20);
    }
    return true;
}

std::string Text(HWND h) {
    wchar_t buf[512] = {};
    GetWindowTextW(h, buf, 512);
    return win::Narrow(buf);
}

// The running window, seen from the driving thread.
struct Driver {
    HWND window = nullptr;

    bool Find() {
        return WaitFor([&] {
            window = FindWindowW(nullptr, L"Burn CD/DVD");
            return window && IsWindowVisible(window);
        });
    }
    // The first child of a class with that caption (any caption when empty).
    HWND Control(const std::wstring& cls, const std::string& caption) const {
        for (HWND h = GetWindow(window, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            wchar_t c[64] = {};
            GetClassNameW(h, c, 64);
            if (_wcsicmp(c, cls.c_str()) == 0 && (caption.empty() || Text(h) == caption))
                return h;
        }
        return nullptr;
    }
    HWND Button(const std::string& caption) const { return Control(L"Button", caption); }
    bool Enabled(const std::string& caption) const {
        HWND b = Button(caption);
        return b && IsWindowEnabled(b);
    }
    void Click(const std::string& caption) const {
        HWND b = Button(caption);
        ASSERT_NE(b, nullptr) << caption;
        SendMessageW(b, BM_CLICK, 0, 0);
    }
    std::string Status() const { return Text(GetDlgItem(window, 104)); }
    HWND Combo(int index) const {
        HWND found = nullptr;
        int seen = 0;
        for (HWND h = GetWindow(window, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            wchar_t c[64] = {};
            GetClassNameW(h, c, 64);
            if (_wcsicmp(c, WC_COMBOBOXW) == 0 && seen++ == index)
                found = h;
        }
        return found;
    }
    std::vector<std::string> ComboItems(int index) const {
        std::vector<std::string> out;
        HWND c = Combo(index);
        int n = static_cast<int>(SendMessageW(c, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t buf[256] = {};
            SendMessageW(c, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.push_back(win::Narrow(buf));
        }
        return out;
    }
    std::vector<std::string> LogRows() const {
        std::vector<std::string> out;
        HWND log = GetDlgItem(window, 103);
        int n = ListView_GetItemCount(log);
        for (int i = 0; i < n; ++i) {
            wchar_t buf[512] = {};
            ListView_GetItemText(log, i, 0, buf, 512);
            out.push_back(win::Narrow(buf));
        }
        return out;
    }
    bool CloseBoxGrayed() const {
        return GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED;
    }
};

// A recorder of the test's own: it takes the image into memory.
class FakeDevice : public burn::Device {
public:
    burn::MediaInfo media{9, true, false, false, 2295104};
    std::atomic<bool> hold{false}; // Write waits while this is set
    std::atomic<int> writes{0}, ejects{0};
    std::atomic<bool> writing{false};
    int32_t speed = -1;
    MemoryStream written;

    bool IsWriter() override { return true; }
    std::string Name() override { return "F: Test Writer"; }
    std::vector<int32_t> WriteSpeeds() override { return {3600, 1800}; }
    double SpeedFactor(int32_t code) override { return code / 75.0; }
    burn::MediaInfo RefreshMedia() override { return media; }
    bool Eject() override { return ++ejects, true; }
    bool CloseTray() override { return true; }
    iso::WriteResult Write(iso::Image& image, int32_t s, const iso::ProgressFn& progress,
                           burn::DeviceError&) override {
        ++writes;
        speed = s;
        writing = true;
        while (hold)
            if (!progress(0, image.Size())) {
                writing = false;
                return {iso::WriteError::Cancelled, 0, "Cancelled"};
            } else {
                Sleep(10);
            }
        written.Clear();
        iso::WriteResult r = image.Write(written, progress);
        writing = false;
        return r;
    }
    bool eraseFails = false;
    std::atomic<int> erases{0};
    bool QuickErase(burn::DeviceError& e) override {
        ++erases;
        if (eraseFails)
            e = {-2147024873, "The drive stopped", "F: Test Writer", "0x80070017"};
        return !eraseFails;
    }
};

class FakeService : public burn::DeviceService {
public:
    FakeDevice device;
    bool startFails = false;
    bool Start() override { return !startFails; }
    int Count() override { return startFails ? 0 : 1; }
    burn::Device* At(int i) override { return i == 0 ? &device : nullptr; }
};

class BurnWindow : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string project = dir / "Menu";
    std::string log = dir / "log.txt";

    void SetUp() override {
        fsys::CreateDir(project);
        fsys::CreateDir(project + "\\media");
        ASSERT_TRUE(
            test::WriteFile(project + "\\autorun.inf", "[autorun]\r\nOPEN=AUTORUN.EXE\r\n"));
        ASSERT_TRUE(test::WriteFile(project + "\\media\\intro clip.avi", std::string(70000, 'v')));
        ASSERT_TRUE(test::WriteFile(project + "\\Read Me First.txt", "hello"));
    }
    void TearDown() override {
        _putenv("ORVEXA_MESSAGE_LOG=");
        _putenv("ORVEXA_ANSWERS=");
        MessageLog::Reload();
    }
    void Answers(const std::string& answers) {
        _putenv(("ORVEXA_MESSAGE_LOG=" + log).c_str());
        _putenv(("ORVEXA_ANSWERS=" + answers).c_str());
        MessageLog::Reload();
    }
    // Runs the window with the driver on a second thread.
    bool Run(burn::DeviceService* devices, const std::function<void(Driver&)>& drive) {
        std::thread t([&] {
            Driver d;
            if (!d.Find()) {
                ADD_FAILURE() << "the window did not open";
                return;
            }
            drive(d);
            // Close it in any case, so a failed step does not hang the run.
            WaitFor([&] { return d.Enabled("&Close"); });
            PostMessageW(d.window, WM_COMMAND, IDCANCEL, 0);
        });
        bool shown = burn::ShowBurnWindow(nullptr, project, "Spring Menu", devices);
        t.join();
        return shown;
    }
    std::string Log() const { return test::ReadFile(log); }

    void CheckImage(const std::string& path) {
        test::IsoVolume v = test::ReadIsoImage(path);
        ASSERT_TRUE(v.readable) << path;
        EXPECT_EQ(v.problems, std::vector<std::string>{});
        EXPECT_EQ(v.jolietLabel, "Spring Menu");
        EXPECT_EQ(v.primaryLabel, "SPRING_MENU");
        const test::IsoEntry* clip = v.Find(v.joliet, "/media/intro clip.avi");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(v.Content(*clip), std::string(70000, 'v'));
        const test::IsoEntry* readMe = v.Find(v.joliet, "/Read Me First.txt");
        ASSERT_NE(readMe, nullptr);
        EXPECT_EQ(v.Content(*readMe), "hello");
        EXPECT_NE(v.Find(v.primary, "/AUTORUN.INF;1"), nullptr);
        EXPECT_NE(v.Find(v.primary, "/MEDIA/INTRO_CL.AVI;1"), nullptr);
    }
};

// Under Wine there is no recorder: the window says so, offers only the
// ISO file, and saves one that the reader accepts.
TEST_F(BurnWindow, WithoutARecorderItSavesAnIsoFile) {
    std::string iso = dir / "menu.iso";
    Answers("OK|" + iso + "|OK");
    bool idle[4] = {}, saveEnabled = false, abortEnabled = true, closeEnabled = false;
    size_t devices = 99;
    std::vector<std::string> rows;
    std::string status;
    bool shown = Run(nullptr, [&](Driver& d) {
        const char* idleButtons[] = {"&Write", "&Quick Erase", "&Eject", "Close &Tray"};
        for (int i = 0; i < 4; ++i)
            idle[i] = d.Enabled(idleButtons[i]);
        saveEnabled = d.Enabled("&Save ISO File...");
        abortEnabled = d.Enabled("&Abort");
        closeEnabled = d.Enabled("&Close");
        devices = d.ComboItems(0).size() + d.ComboItems(1).size();
        d.Click("&Save ISO File...");
        WaitFor([&] { return d.Status() == "Save ISO image file completed!"; });
        status = d.Status();
        rows = d.LogRows();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(std::vector<bool>(idle, idle + 4), std::vector<bool>(4, false));
    EXPECT_TRUE(saveEnabled);
    EXPECT_FALSE(abortEnabled);
    EXPECT_TRUE(closeEnabled);
    EXPECT_EQ(devices, 0u);
    EXPECT_EQ(status, "Save ISO image file completed!");
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(rows[0], "========== ADD FILES TO CD/DVD LAYOUT ... ");
    EXPECT_EQ(rows[1], "media");
    EXPECT_EQ(rows[rows.size() - 4], "========== SAVE IMAGE AS ISO FILE ... ");
    EXPECT_EQ(rows[rows.size() - 3], "File name: " + iso);
    EXPECT_EQ(rows[rows.size() - 2], "Preparing image...");
    EXPECT_EQ(Log(), "message\tInformation\tThere is no compatible device!\tInformation,OK\n"
                     "save\tISO File (*.iso)|*.iso\t\tiso\n"
                     "message\tInformation\tSave ISO image completed!\tInformation,OK\n");
    CheckImage(iso);
}

// A disc service that fails to start counts as no recorder: the window
// still opens and saves ISO files.
TEST_F(BurnWindow, AServiceThatFailsToStartLeavesTheIsoFile) {
    FakeService service;
    service.startFails = true;
    Answers("OK");
    bool writeEnabled = true, saveEnabled = false;
    size_t devices = 99;
    bool shown = Run(&service, [&](Driver& d) {
        writeEnabled = d.Enabled("&Write");
        saveEnabled = d.Enabled("&Save ISO File...");
        devices = d.ComboItems(0).size();
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(writeEnabled);
    EXPECT_TRUE(saveEnabled);
    EXPECT_EQ(devices, 0u);
    EXPECT_EQ(Log(), "message\tInformation\tThere is no compatible device!\tInformation,OK\n");
}

// With a recorder: the speed list, a disc too small, a write that takes the
// same bytes as the ISO file, and an ISO target inside the project folder.
TEST_F(BurnWindow, WritesTheSameImageToADiscAsToAFile) {
    FakeService service;
    FakeDevice& device = service.device;
    device.media.freeBlocks = 10;
    std::string iso = dir / "menu.iso";
    Answers("OK|OK|" + iso + "|OK|" + project + "\\inside.iso|OK");
    std::vector<std::string> devices, speeds;
    bool writeEnabled = false;
    int writesWhenFull = -1;
    bool shown = Run(&service, [&](Driver& d) {
        devices = d.ComboItems(0);
        speeds = d.ComboItems(1);
        writeEnabled = d.Enabled("&Write");
        d.Click("&Write"); // the disc is too small
        writesWhenFull = device.writes;
        device.media.freeBlocks = 2295104;
        d.Click("&Write");
        WaitFor([&] { return d.Status() == "Write completed!" && d.Enabled("&Close"); });
        d.Click("&Save ISO File...");
        WaitFor(
            [&] { return d.Status() == "Save ISO image file completed!" && d.Enabled("&Close"); });
        d.Click("&Save ISO File..."); // inside the project folder
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(devices, std::vector<std::string>{"F: Test Writer"});
    EXPECT_EQ(speeds, (std::vector<std::string>{"48.00x", "24.00x"}));
    EXPECT_TRUE(writeEnabled);
    EXPECT_EQ(writesWhenFull, 0);
    EXPECT_EQ(device.writes, 1);
    EXPECT_EQ(device.speed, 3600);
    EXPECT_EQ(device.ejects, 1);
    EXPECT_EQ(Log(),
              "message\tInformation\tFree space on the loaded disc is 0.02 MB.\\r\\nThis data "
              "image requires 0.50 MB of free space!\tInformation,OK\n" // 258 sectors
              "message\tInformation\tWrite complete!\tInformation,OK\n"
              "save\tISO File (*.iso)|*.iso\t\tiso\n"
              "message\tInformation\tSave ISO image completed!\tInformation,OK\n"
              "save\tISO File (*.iso)|*.iso\t\tiso\n"
              "message\tInformation\tThe ISO file can not be in the project folder.\t"
              "Information,OK\n");
    EXPECT_FALSE(fsys::FileExists(project + "\\inside.iso"));
    EXPECT_EQ(std::string(device.written.Data().begin(), device.written.Data().end()),
              test::ReadFile(iso));
    CheckImage(iso);
}

// Quick Erase checks the loaded disc first and reports how the erase ended.
TEST_F(BurnWindow, QuickEraseChecksTheDiscAndReportsTheOutcome) {
    FakeService service;
    FakeDevice& device = service.device;
    Answers("");
    std::vector<std::string> rows;
    bool shown = Run(&service, [&](Driver& d) {
        device.media = {0, false, false, false, 0}; // no disc
        d.Click("&Quick Erase");
        device.media = {9, true, false, false, 2000}; // DVD-R
        d.Click("&Quick Erase");
        device.media = {10, true, true, false, 2000}; // DVD-RW the drive cannot erase
        d.Click("&Quick Erase");
        device.media.canErase = true;
        d.Click("&Quick Erase");
        WaitFor([&] { return d.Status() == "Erase operation complete!" && d.Enabled("&Close"); });
        device.eraseFails = true;
        d.Click("&Quick Erase");
        WaitFor([&] { return d.Status() == "Error erasing disc!" && d.Enabled("&Close"); });
        rows = d.LogRows();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(device.erases, 2);
    EXPECT_EQ(Log(), "message\tInformation\tNo media loaded!\tInformation,OK\n"
                     "message\tInformation\tThe current media is not re-writable!\tInformation,OK\n"
                     "message\tError\tSelected drive does not support re-writable discs of this "
                     "format.\tError,OK\n"
                     "message\tInformation\tErase operation complete.\tInformation,OK\n"
                     "message\tError\tDevice Error: (-2147024873) The drive stopped\\r\\n"
                     "(F: Test Writer) - 0x80070017\tError,OK\n");
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(
        std::vector<std::string>(rows.end() - 7, rows.end()),
        (std::vector<std::string>{"========== ERASE DISC ... ", "Erasing disc, please wait...",
                                  "Erase operation complete!", "========== ERASE DISC ... ",
                                  "Erasing disc, please wait...",
                                  "Device Error: (-2147024873) The drive stopped\r\n"
                                  "(F: Test Writer) - 0x80070017",
                                  "Error erasing disc!"}));
}

// While a write runs the window cannot be closed; Abort cancels it.
TEST_F(BurnWindow, AbortIsTheOnlyWayOutOfARunningWrite) {
    FakeService service;
    service.device.hold = true;
    Answers("");
    bool grayed = false, closeEnabled = true, abortEnabled = false, stillOpen = false;
    bool grayedAfter = true;
    std::vector<std::string> rows;
    bool shown = Run(&service, [&](Driver& d) {
        d.Click("&Write");
        WaitFor([&] { return service.device.writing.load(); });
        grayed = d.CloseBoxGrayed();
        closeEnabled = d.Enabled("&Close");
        abortEnabled = d.Enabled("&Abort");
        SendMessageW(d.window, WM_CLOSE, 0, 0);
        stillOpen = IsWindow(d.window) && IsWindowVisible(d.window);
        d.Click("&Abort");
        WaitFor([&] { return d.Status() == "Write cancelled!"; });
        rows = d.LogRows();
        grayedAfter = d.CloseBoxGrayed();
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(grayed);
    EXPECT_FALSE(closeEnabled);
    EXPECT_TRUE(abortEnabled);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(grayedAfter);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[rows.size() - 2], "Aborting write...");
    EXPECT_EQ(rows.back(), "Write cancelled!");
    EXPECT_EQ(Log(), "");
}

} // namespace
} // namespace orv
