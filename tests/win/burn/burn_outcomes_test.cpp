// How the burning window reports the stages and the end of a disc write,
// the kinds of write failure, and an erase that cannot start or is still
// under way, with the test's recorder.
#include "burn_window.h"

namespace orv {
namespace {

using burn::WriteStage;
using test::BurnWindow;
using test::Driver;
using test::FakeService;
using test::WaitFor;

// The rows from the last one that reads header to the end.
std::vector<std::string> RowsFrom(const std::vector<std::string>& rows, const std::string& header) {
    for (size_t i = rows.size(); i-- > 0;)
        if (rows[i] == header)
            return std::vector<std::string>(rows.begin() + static_cast<long>(i), rows.end());
    return {};
}

constexpr const char* kWriteHeader = "========== WRITE DATA TO CD/DVD ... ";

// A blank disc gets its lead-in, the track closed and the lead-out; a disc
// written in place gets its volume updated. A verified write says so.
TEST_F(BurnWindow, AWriteLogsTheDiscStagesAndSaysWhetherItWasVerified) {
    FakeService service;
    auto& device = service.device;
    Answers("");
    std::vector<std::string> blank, inPlace;
    bool shown = Run(&service, [&](Driver& d) {
        device.verified = true;
        d.Click("&Write");
        WaitFor([&] { return d.Status() == "Write completed!" && d.Enabled("&Close"); });
        blank = RowsFrom(d.LogRows(), kWriteHeader);
        device.verified = false;
        device.before = {};
        device.after = {WriteStage::UpdatingVolume};
        d.Click("&Write");
        WaitFor([&] { return device.writes == 2 && d.Enabled("&Close"); });
        inPlace = RowsFrom(d.LogRows(), kWriteHeader);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(blank, (std::vector<std::string>{kWriteHeader, "Preparing image...",
                                               "Writing lead-in...", "Closing track...",
                                               "Writing lead-out...", "Write completed!"}));
    EXPECT_EQ(inPlace, (std::vector<std::string>{kWriteHeader, "Preparing image...",
                                                 "Updating volume...", "Write completed!"}));
    EXPECT_EQ(Log(), "message\tInformation\tWrite and verify complete!\tInformation,OK\n"
                     "message\tInformation\tWrite complete!\tInformation,OK\n");
}

// Each kind of failure keeps its own words; a disc write is never an
// output file error, even when the drive brought no detail.
TEST_F(BurnWindow, AFailedWriteNamesTheKindOfFailure) {
    using Kind = burn::DeviceError::Kind;
    using iso::WriteError;
    const struct {
        iso::WriteResult result;
        burn::DeviceError error;
        const char* logged; // as the message log writes it
    } cases[] = {
        {{WriteError::OutputFile, -2147024873, "Writing to the disc failed"},
         {Kind::Device, -2147024873, "The drive stopped", "F: Test Writer", "0x80070017"},
         "Device Error: (-2147024873)  The drive stopped\\r\\n(F: Test Writer) 0x80070017"},
        {{WriteError::OutputFile, -2147467259, "no objects"},
         {Kind::System, -2147024882, "Not enough memory", "F: Test Writer", "0x8007000E"},
         "System Error: (-2147024882) Not enough memory"},
        {{WriteError::OutputFile, 21, "The drive is not ready"},
         {}, // no detail
         "Write Error: (21) The drive is not ready"},
        {{WriteError::SourceFile, 2, "\"C:\\menu\\a.txt\" is gone"},
         {},
         "Source File Error: (2) - \"C:\\\\menu\\\\a.txt\" is gone"},
    };
    FakeService service;
    auto& device = service.device;
    Answers("");
    std::vector<std::vector<std::string>> rows;
    bool shown = Run(&service, [&](Driver& d) {
        int n = 0;
        for (const auto& c : cases) {
            device.failWith = c.result;
            device.failure = c.error;
            d.Click("&Write");
            ++n;
            WaitFor([&] {
                return device.writes == n && d.Status() == "Write error!" && d.Enabled("&Close");
            });
            rows.push_back(RowsFrom(d.LogRows(), kWriteHeader));
        }
    });
    EXPECT_TRUE(shown);
    std::string expected;
    for (const auto& c : cases)
        expected += std::string("message\tError\t") + c.logged + "\tError,OK\n";
    EXPECT_EQ(Log(), expected);
    ASSERT_EQ(rows.size(), std::size(cases));
    for (const auto& r : rows) {
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.back(), "Write error!");
    }
    EXPECT_EQ(device.ejects, 0);
}

// Quick Erase makes the window busy at once: a Write or Save ISO clicked
// before the erase reports back is refused, not started behind it.
TEST_F(BurnWindow, WriteAndSaveIsoRightAfterQuickEraseAreRefused) {
    FakeService service;
    auto& device = service.device;
    device.media = {10, true, true, true, 2000}; // an erasable DVD-RW
    device.holdErase = true;
    std::string iso = dir / "menu.iso";
    Answers(iso);
    bool writeEnabled = true, saveEnabled = true, abortEnabled = false;
    bool shown = Run(&service, [&](Driver& d) {
        d.Click("&Quick Erase");
        d.Click("&Write");
        d.Click("&Save ISO File...");
        writeEnabled = d.Enabled("&Write");
        saveEnabled = d.Enabled("&Save ISO File...");
        abortEnabled = d.Enabled("&Abort");
        device.holdErase = false;
        WaitFor([&] { return d.Status() == "Erase operation complete!" && d.Enabled("&Close"); });
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(writeEnabled);
    EXPECT_FALSE(saveEnabled);
    EXPECT_TRUE(abortEnabled);
    EXPECT_EQ(device.erases, 1);
    EXPECT_EQ(device.writes, 0);
    EXPECT_FALSE(fsys::FileExists(iso));
    EXPECT_EQ(Log(), "message\tInformation\tErase operation complete.\tInformation,OK\n");
}

// An erase the drive refuses to begin is reported and leaves the window
// idle, with nothing logged as erasing.
TEST_F(BurnWindow, AnEraseThatCannotStartIsReported) {
    FakeService service;
    auto& device = service.device;
    device.media = {10, true, true, true, 2000};
    device.eraseOutcome = burn::EraseResult::NotStarted;
    Answers("");
    std::vector<std::string> rows;
    bool writeEnabled = false;
    bool shown = Run(&service, [&](Driver& d) {
        d.Click("&Quick Erase");
        WaitFor([&] { return d.Enabled("&Close"); });
        rows = d.LogRows();
        writeEnabled = d.Enabled("&Write");
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(device.erases, 1);
    EXPECT_TRUE(writeEnabled);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), "========== ERASE DISC ... ");
    EXPECT_EQ(Log(), "message\tError\tCan not start erase operation!\tError,OK\n");
}

} // namespace
} // namespace orv
