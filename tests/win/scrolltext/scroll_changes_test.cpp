// The scroll settings changed while the text runs, a scroll timer whose
// handler fails, and the scrolling text on a display at 150 % (the test
// program runs itself again with the resolution at 144 DPI).
#include "base/messagelog.h"
#include "fxtext/fxtimer.h"
#include "objects/scrolltext.h"
#include "win/controls/page.h"

#include "support/log_pixels.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::objects {
namespace {

using test::Pump;
using test::PumpUntil;
using test::TestPage;
using K = TAuObjectKind;

constexpr int32_t kBack = 0x00C08040; // stored 0x00BBGGRR
constexpr uint32_t kBackArgb = 0xFF4080C0;

// A ScrollText of 160 x 120 page units at (20, 20): two lines of large
// black text on kBack, the fade band 10, standing still.
TAuScrollText& AddStill(TestPage& page, int headSpace, int tailSpace) {
    TAuObject& rec = page.Add(*page.root, K::ScrollText, "Credits", 20, 20, 160, 120);
    auto& p = rec.As<model::ScrollTextProps>();
    p.Text = "MMMM\r\nWWWW";
    p.Font = model::ArialFont(20, 0, 0);
    p.Effect.Shadow.Enabled = false;
    p.BackColor = kBack;
    p.FadeHeight = 10;
    p.HeadSpace = headSpace;
    p.TailSpace = tailSpace;
    page.Build();
    auto& st = page.Ctl<TAuScrollText>(rec);
    st.SetActive(false);
    return st;
}

gfx::Image Shot(TestPage& page, TAuScrollText& st) {
    Pump(20);
    return test::Crop(page.Ctl<TAuPanel>(*page.root).Snapshot(), st);
}

int InkInRows(const gfx::Image& img, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < img.width; ++x)
            n += img.At(x, y) != kBackArgb;
    return n;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// ------------------------------------------------------------ changes

TEST(ScrollTextChanges, StepAndPauseChangeWithoutRestartingTheScroll) {
    TestPage page(300, 200);
    TAuScrollText& st = AddStill(page, 20, 60);
    int layouts = 0;
    st.OnTextReady = [&] { ++layouts; };
    st.SetOffset(37);
    st.SetScrollStep(5);
    EXPECT_EQ(st.Offset(), 37);
    st.ScrollTick();
    EXPECT_EQ(st.Offset(), 42);
    st.SetRepeatDelay(500);
    st.ScrollTick();
    EXPECT_EQ(st.Offset(), 47);
    EXPECT_FALSE(st.Pausing());
    EXPECT_EQ(layouts, 0);

    // The new pause is the one the next pass waits for.
    st.SetRepeatDelay(0);
    st.SetOffset(st.FullHeight() - 3);
    st.ScrollTick(); // wraps to the start of a pass
    EXPECT_EQ(st.Offset(), 0);
    st.ScrollTick(); // no pause at the start: it moves on at once
    EXPECT_FALSE(st.Pausing());
    EXPECT_EQ(st.Offset(), 5);
    st.SetRepeatDelay(400);
    st.SetOffset(0);
    st.ScrollTick();
    EXPECT_TRUE(st.Pausing());
    EXPECT_EQ(st.Offset(), 0);
    // A longer pause keeps waiting; no pause at all moves on at once.
    st.SetRepeatDelay(2000);
    EXPECT_TRUE(st.Pausing());
    st.SetRepeatDelay(0);
    EXPECT_FALSE(st.Pausing());
    EXPECT_EQ(st.Offset(), 5);
}

// -------------------------------------------------------- failing timer

TEST(ScrollTextChanges, AFailingTimerHandlerIsReportedOnceAndStopped) {
    test::TempDir dir;
    const std::string log = dir / "messages.log";
    _putenv_s("ORVEXA_MESSAGE_LOG", log.c_str());
    MessageLog::Reload();
    int calls = 0;
    {
        fx::TFxTimer t;
        t.SetName("Credits");
        t.SetInterval(2);
        t.SetOnTimer([&] {
            ++calls;
            throw std::runtime_error("no memory for the frame");
        });
        Pump(150);
        EXPECT_FALSE(t.Enabled());
        // A timer on the timer thread fails the same way and is reported
        // on the interface thread.
        fx::TFxTimer other;
        other.SetSyncEvent(false);
        other.SetInterval(2);
        other.SetOnTimer([] { throw 7; });
        PumpUntil([&] { return !other.Enabled(); }, 2000);
        Pump(50);
        EXPECT_FALSE(other.Enabled());
    }
    _putenv_s("ORVEXA_MESSAGE_LOG", "");
    MessageLog::Reload();
    EXPECT_EQ(calls, 1);
    const std::vector<std::string> lines = ReadLines(log);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "message\tError\tThe timer of Credits failed and was stopped: no memory "
                        "for the frame\tError,OK");
    EXPECT_EQ(lines[1], "message\tError\tA timer failed and was stopped: unknown error\tError,OK");
}

// ------------------------------------------------------------ at 144 DPI

// The child run: the window is at 144 DPI, so the 160 x 120 object is
// 240 x 180 pixels and the fade band 15 rows.
TEST(ScrollTextAt144Dpi, SpacesArePercentOfTheHeightAndTheWholeBandFades) {
    if (test::ChildDpi() == 0)
        GTEST_SKIP() << "runs in the program started at 144 DPI";
    test::BecomePerMonitorAware();
    TestPage page(300, 200);
    ASSERT_EQ(page.host.PageScale().dpi, 144);
    TAuScrollText& st = AddStill(page, 20, 60);
    ASSERT_EQ(st.Width(), 240);
    ASSERT_EQ(st.Height(), 180);

    // Fade band 15 and head space 20 % of 180 = 36: the first line's cell
    // starts at row 51. Its capitals are inked a few rows below that, well
    // before row 15 + 20 % of 270 = 69 where a scaled head space puts it.
    st.SetOffset(0);
    const gfx::Image top = Shot(page, st);
    test::KeepShot(top, "scrolltext_144_top");
    EXPECT_EQ(InkInRows(top, 0, 51), 0);
    EXPECT_GT(InkInRows(top, 51, 69), 100);

    // No lines: band 15 + head 100 % of 180 + tail 100 % of 180 = 375.
    auto& p = page.root->Child(0).As<model::ScrollTextProps>();
    p.HeadSpace = 100;
    p.TailSpace = 100;
    st.SetParams(p);
    st.SetLines({});
    EXPECT_EQ(st.FullHeight(), 375);

    // The whole band of 15 rows fades: row b of the view at offset o is row
    // b + 20 of the view at offset o - 20, each channel v moved toward the
    // back colour c as c + (a (v - c) >> 8), a = b x 255 div 14.
    p.HeadSpace = 20;
    p.TailSpace = 60;
    st.SetParams(p);
    st.SetLines({"MMMM", "WWWW"});
    constexpr int kOffset = 70, kShift = 20;
    st.SetOffset(kOffset - kShift);
    const gfx::Image plain = Shot(page, st);
    st.SetOffset(kOffset);
    const gfx::Image faded = Shot(page, st);
    test::KeepShot(faded, "scrolltext_144_faded");
    ASSERT_GT(InkInRows(plain, kShift + 9, kShift + 15), 50);
    const int factors[15] = {0, 18, 36, 54, 72, 91, 109, 127, 145, 163, 182, 200, 218, 236, 255};
    for (int b = 0; b < 15; ++b)
        for (int x = 0; x < faded.width; ++x) {
            const uint32_t v = plain.At(x, b + kShift);
            uint32_t want = 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int pv = static_cast<int>((v >> shift) & 0xFF);
                const int c = static_cast<int>((kBackArgb >> shift) & 0xFF);
                const int blended = c + ((factors[b] * (pv - c)) >> 8);
                want |= static_cast<uint32_t>(blended) << shift;
            }
            ASSERT_EQ(faded.At(x, b), want) << "row " << b << " x " << x;
        }
}

TEST(ScrollTextChanges, At144DpiInAProgramStartedAtThatResolution) {
    if (test::ChildDpi() != 0)
        GTEST_SKIP();
    const test::ChildRun run = test::RunSelfAtDpi(144, "ScrollTextAt144Dpi.*");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

} // namespace
} // namespace orv::objects
