// The burning window without a recorder, writing a disc and an ISO file,
// quick-erasing and aborting.
#include "burn_window.h"

#include <algorithm>

namespace orv {
namespace {

using test::BurnWindow;
using test::Driver;
using test::FakeDevice;
using test::FakeService;
using test::WaitFor;

constexpr const char* kNoServiceRow =
    "No disc writer was found on this computer. You can still save the disc as an ISO image "
    "with \"Save ISO File...\".";
constexpr const char* kNoDevicesRow = "Devices cannot be initialized! You can still save the disc "
                                      "as an ISO image with \"Save ISO File...\".";
constexpr const char* kNoDeviceRow = "There is no compatible device! You can still save the disc "
                                     "as an ISO image with \"Save ISO File...\".";

// Under Wine there is no recorder: the window says why, offers only the
// ISO file, and saves one that the reader accepts.
TEST_F(BurnWindow, WithoutARecorderItSavesAnIsoFile) {
    std::string iso = dir / "menu.iso";
    // A box before the window (when the service starts but finds no
    // writer) takes OK; the save's answers are given once the window is
    // open, since a missing service shows no box at all.
    Answers("OK");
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
        Answers(iso + "|OK");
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
    // How the machine's disc service fails under Wine depends on the Wine
    // build: its classes missing, the drives not listed, or no writer. Each
    // is said in the window, not in a box before it.
    auto logs = [&](const char* row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    EXPECT_TRUE(logs(kNoServiceRow) || logs(kNoDevicesRow) || logs(kNoDeviceRow));
    EXPECT_EQ(Log(), "save\tISO File (*.iso)|*.iso\t\tiso\n"
                     "message\tInformation\tSave ISO image completed!\tInformation,OK\n");
    CheckImage(iso);
}

// A disc service that is missing, fails to start or gives no drive that
// writes counts as no recorder: the window still opens and saves ISO
// files, and says why inside itself (its log and status line), with no box
// before the window shows.
TEST_F(BurnWindow, AServiceThatFailsToStartIsReportedAndLeavesTheIsoFile) {
    using Start = burn::DeviceService::StartResult;
    const struct {
        Start start;
        bool writer;
        const char* status; // the status line as the window opens
    } cases[] = {
        {Start::Missing, true, kNoServiceRow},
        {Start::NoDevices, true, kNoDevicesRow},
        {Start::Ready, false, kNoDeviceRow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        std::remove(log.c_str());
        FakeService service;
        service.start = c.start;
        service.device.writer = c.writer;
        Answers("OK");
        bool writeEnabled = true, saveEnabled = false;
        size_t devices = 99;
        std::string status;
        std::vector<std::string> rows;
        bool shown = Run(&service, [&](Driver& d) {
            writeEnabled = d.Enabled("&Write");
            saveEnabled = d.Enabled("&Save ISO File...");
            devices = d.ComboItems(0).size();
            status = d.Status();
            rows = d.LogRows();
        });
        EXPECT_TRUE(shown);
        EXPECT_FALSE(writeEnabled);
        EXPECT_TRUE(saveEnabled);
        EXPECT_EQ(devices, 0u);
        EXPECT_EQ(Log(), ""); // no message box
        EXPECT_EQ(status, c.status);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back(), c.status);
    }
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
              "image requires 0.59 MB of free space!\tInformation,OK\n" // 303 sectors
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

// A folder that the image refuses (here for a file larger than any image
// holds, a sparse one) is named with the image's reason on a second line,
// and the reason is logged; everything else is laid out.
TEST_F(BurnWindow, ARefusedFolderIsShownWithItsReason) {
    fsys::CreateDir(project + "\\huge");
    const std::string big = project + "\\huge\\disc.img";
    HANDLE h = CreateFileW(win::Widen(big).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = iso::kMaxUdfFileSize + 1;
    EXPECT_TRUE(SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && SetEndOfFile(h));
    CloseHandle(h);
    FakeService service;
    Answers("OK");
    std::vector<std::string> rows;
    bool shown = Run(&service, [&](Driver& d) { rows = d.LogRows(); });
    EXPECT_TRUE(shown);
    const std::string reason = "\"" + big + "\" is larger than a disc image can hold";
    auto escaped = [](const std::string& text) {
        std::string out;
        for (char c : text)
            out += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return out;
    };
    EXPECT_EQ(Log(), "message\tError\t" +
                         escaped("\"" + project +
                                 "\\huge\\*.*\" can not be added to the CD/DVD "
                                 "image!") +
                         "\\r\\n" + escaped(reason) + "\tError,OK\n");
    EXPECT_NE(std::find(rows.begin(), rows.end(), reason), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "media"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Read Me First.txt"), rows.end());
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
        device.eraseOutcome = burn::EraseResult::Failed;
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
