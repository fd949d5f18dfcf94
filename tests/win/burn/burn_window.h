// The burning window as a user drives it: the window runs modally on the
// test's thread while a second thread finds it and its buttons by caption,
// reads what it shows and clicks. Messages and the save dialog go through
// the message log. A recorder of the test's own stands in for the drives.
#pragma once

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
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace orv::test {

// Waits for cond, up to ms milliseconds.
inline bool WaitFor(const std::function<bool()>& cond, int ms = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Sleep(20);
    }
    return true;
}

inline std::string Text(HWND h) {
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

// A recorder of the test's own: it takes the image into memory, or fails
// the way it is told to.
class FakeDevice : public burn::Device {
public:
    burn::MediaInfo media{9, true, false, false, 2295104};
    std::atomic<bool> hold{false}; // Write waits while this is set
    std::atomic<int> writes{0}, ejects{0};
    std::atomic<bool> writing{false};
    int32_t speed = -1;
    MemoryStream written;
    // The stages the drive goes through around the data, in order.
    std::vector<burn::WriteStage> before{burn::WriteStage::LeadIn};
    std::vector<burn::WriteStage> after{burn::WriteStage::ClosingTrack, burn::WriteStage::LeadOut};
    // A write that fails after the data: its result and what it reports.
    std::optional<iso::WriteResult> failWith;
    burn::DeviceError failure;
    bool verified = false;

    bool writer = true; // a drive that cannot write is not offered
    bool IsWriter() override { return writer; }
    std::string Name() override { return "F: Test Writer"; }
    std::vector<int32_t> WriteSpeeds() override { return {3600, 1800}; }
    double SpeedFactor(int32_t code) override { return code / 75.0; }
    burn::MediaInfo RefreshMedia() override { return media; }
    bool Eject() override { return ++ejects, true; }
    bool CloseTray() override { return true; }
    iso::WriteResult Write(iso::Image& image, int32_t s, const iso::ProgressFn& progress,
                           const burn::StageFn& stage, burn::DeviceError& error) override {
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
        for (burn::WriteStage st : before)
            stage(st);
        written.Clear();
        iso::WriteResult r = image.Write(written, progress);
        for (burn::WriteStage st : after)
            stage(st);
        writing = false;
        if (failWith) {
            error = failure;
            return *failWith;
        }
        return r;
    }
    bool Verified() override { return verified; }

    burn::EraseResult eraseOutcome = burn::EraseResult::Done;
    // While set (2 s at most) the drive prepares the erase and has not
    // begun it.
    std::atomic<bool> holdErase{false};
    std::atomic<int> erases{0};
    burn::EraseResult QuickErase(const std::function<void()>& started,
                                 burn::DeviceError& e) override {
        ++erases;
        for (int waited = 0; holdErase && waited < 2000; waited += 10)
            Sleep(10);
        if (eraseOutcome == burn::EraseResult::NotStarted)
            return eraseOutcome;
        started();
        if (eraseOutcome == burn::EraseResult::Failed)
            e = {burn::DeviceError::Kind::Device, -2147024873, "The drive stopped",
                 "F: Test Writer", "0x80070017"};
        return eraseOutcome;
    }
};

class FakeService : public burn::DeviceService {
public:
    FakeDevice device;
    StartResult start = StartResult::Ready;
    StartResult Start() override { return start; }
    int Count() override { return start == StartResult::Ready ? 1 : 0; }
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

} // namespace orv::test
