// The shared timer thread and the ScrollText kind under Wine: ticks on the
// right thread and never early, handlers that change the timer list, the
// thread's end without deadlock, and the scrolling text drawn, faded at
// its edges, moved by the timer, limited in passes and changed by actions.
#include "fxtext/fxtimer.h"
#include "objects/scrolltext.h"
#include "win/controls/page.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

namespace orv::objects {
namespace {

using fx::TFxTimer;
using fx::TFxTimerMgr;
using test::Pump;
using test::PumpUntil;
using test::TestPage;
using K = TAuObjectKind;

// ------------------------------------------------------------------ timers

TEST(FxTimer, IntervalZeroNeverTicksWhileOthersDo) {
    int zero = 0, fast = 0;
    {
        TFxTimer idle, busy;
        idle.SetInterval(0);
        idle.SetOnTimer([&] { ++zero; });
        busy.SetInterval(5);
        busy.SetOnTimer([&] { ++fast; });
        EXPECT_EQ(idle.FPS(), 0.0);
        ASSERT_TRUE(PumpUntil([&] { return fast >= 10; }, 5000));
    }
    EXPECT_EQ(zero, 0);
    EXPECT_FALSE(TFxTimerMgr::Instance().ThreadRunning());
}

TEST(FxTimer, SyncTicksRunOnTheInterfaceThreadOthersOnTheTimerThread) {
    const DWORD ui = GetCurrentThreadId();
    std::atomic<DWORD> syncThread{0}, freeThread{0};
    {
        TFxTimer sync, unsynced;
        sync.SetInterval(2);
        sync.SetOnTimer([&] { syncThread = GetCurrentThreadId(); });
        unsynced.SetSyncEvent(false);
        unsynced.SetInterval(2);
        unsynced.SetOnTimer([&] { freeThread = GetCurrentThreadId(); });
        ASSERT_TRUE(PumpUntil([&] { return syncThread != 0 && freeThread != 0; }, 5000));
    }
    EXPECT_EQ(syncThread.load(), ui);
    EXPECT_NE(freeThread.load(), ui);
}

TEST(FxTimer, NoTickBeforeItsInterval) {
    std::vector<int64_t> ticks;
    TFxTimer t;
    t.SetEnabled(false);
    t.SetInterval(30);
    t.SetOnTimer([&] { ticks.push_back(TFxTimerMgr::Now()); });
    const int64_t start = TFxTimerMgr::Now();
    t.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return ticks.size() >= 5; }, 5000));
    int64_t last = start;
    for (int64_t at : ticks) {
        EXPECT_GE(at - last, 30000);
        last = at;
    }
    // A new interval starts afresh from the moment it is set.
    ticks.clear();
    const int64_t changed = TFxTimerMgr::Now();
    t.SetInterval(60);
    ASSERT_TRUE(PumpUntil([&] { return !ticks.empty(); }, 5000));
    EXPECT_GE(ticks.front() - changed, 60000);
}

TEST(FxTimer, RepeatCountDisablesAndFpsSetsTheInterval) {
    int n = 0;
    TFxTimer t;
    t.SetFPS(400); // 2.5 ms, rounded half to even
    EXPECT_EQ(t.Interval(), 2u);
    t.SetFPS(-1);
    EXPECT_EQ(t.Interval(), 2u);
    t.SetFPS(5000);
    EXPECT_EQ(t.Interval(), 1u);
    t.SetRepeatCount(3);
    t.SetOnTimer([&] { ++n; });
    Pump(200);
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(t.Enabled());
}

TEST(FxTimer, HandlersRemoveTheirOwnTimerAndAddOthers) {
    std::unique_ptr<TFxTimer> first = std::make_unique<TFxTimer>();
    std::unique_ptr<TFxTimer> second;
    int firstTicks = 0, secondTicks = 0;
    first->SetInterval(1);
    first->SetOnTimer([&] {
        ++firstTicks;
        first.reset(); // the running handler's own timer
        second = std::make_unique<TFxTimer>();
        second->SetInterval(1);
        second->SetOnTimer([&] {
            // Removing the last timer from inside a tick: the thread leaves
            // by itself.
            if (++secondTicks == 3)
                second.reset();
        });
    });
    ASSERT_TRUE(PumpUntil([&] { return secondTicks >= 3; }, 5000));
    EXPECT_EQ(firstTicks, 1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(PumpUntil([] { return !TFxTimerMgr::Instance().ThreadRunning(); }, 2000));
    EXPECT_EQ(TFxTimerMgr::Instance().TimerCount(), 0u);
}

TEST(FxTimer, EndsWhileItsTickWaitsForTheInterfaceThread) {
    int ticks = 0;
    auto t = std::make_unique<TFxTimer>();
    t->SetInterval(1);
    t->SetOnTimer([&] { ++ticks; });
    ASSERT_TRUE(PumpUntil([&] { return ticks > 0; }, 5000));
    // Not taking messages: the thread is soon blocked handing over a tick.
    Sleep(50);
    t.reset(); // waits for the thread: must serve that hand-off
    EXPECT_FALSE(TFxTimerMgr::Instance().ThreadRunning());
    const int before = ticks;
    Pump(50);
    EXPECT_EQ(ticks, before);
}

// -------------------------------------------------------------- ScrollText

constexpr int32_t kBack = 0x00C08040; // stored 0x00BBGGRR
constexpr uint32_t kBackArgb = 0xFF4080C0;

struct ScrollPage {
    explicit ScrollPage(bool designView = false) : page(300, 200, designView) {}
    // A ScrollText of 160 x 120 at (20, 20) with two lines of large black
    // text, the fade band 10 rows, the head space 20 % (24 rows).
    TAuObject& Add(const std::string& name = "Scroll", int left = 20) {
        TAuObject& rec = page.Add(*page.root, K::ScrollText, name, left, 20, 160, 120);
        auto& p = rec.As<model::ScrollTextProps>();
        p.Text = "MMMM\r\nWWWW";
        p.Font = model::ArialFont(20, 0, 0);
        p.Effect.Shadow.Enabled = false;
        p.BackColor = kBack;
        p.HeadSpace = 20;
        return rec;
    }
    // Sets how rec scrolls.
    static void Scrolling(TAuObject& rec, int repeatDelay, int scrollDelay, int step = 1,
                          int repeatCount = 0) {
        auto& p = rec.As<model::ScrollTextProps>();
        p.RepeatDelay = repeatDelay;
        p.ScrollDelay = scrollDelay;
        p.ScrollStep = step;
        p.RepeatCount = repeatCount;
    }
    TAuScrollText& Ctl(const TAuObject& rec) { return page.Ctl<TAuScrollText>(rec); }
    // Builds the page and stops rec's text, for a look at fixed offsets.
    TAuScrollText& BuildStill(const TAuObject& rec) {
        page.Build();
        TAuScrollText& st = Ctl(rec);
        st.SetActive(false);
        return st;
    }
    // What the page shows under the object.
    gfx::Image Shot(const TAuObject& rec) {
        Pump(20);
        return test::Crop(page.Ctl<TAuPanel>(*page.root).Snapshot(), ControlOf(rec)->Ctl());
    }
    TestPage page;
};

int InkInRows(const gfx::Image& img, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < img.width; ++x)
            n += img.At(x, y) != kBackArgb;
    return n;
}

uint32_t FadedTowardsBack(uint32_t pixel, int a) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int v = static_cast<int>((pixel >> shift) & 0xFF);
        const int c = static_cast<int>((kBackArgb >> shift) & 0xFF);
        out |= static_cast<uint32_t>(fx::BlendTowards(v, c, a) & 0xFF) << shift;
    }
    return out;
}

TEST(ScrollText, DrawsInkOnTheBackgroundAndFadesTheEdges) {
    ScrollPage sp;
    TAuObject& rec = sp.Add();
    TAuScrollText& st = sp.BuildStill(rec);
    st.SetOffset(0);
    const gfx::Image still = sp.Shot(rec);
    test::KeepShot(still, "scrolltext_offset0");
    // Fade band and head space are blank, the lines below them are inked.
    EXPECT_EQ(InkInRows(still, 0, 34), 0);
    EXPECT_GT(InkInRows(still, 34, 90), 200);
    EXPECT_GT(st.FullHeight(), 120 + 34);

    // The text moved into the top band: each band row is the unfaded row
    // (seen 15 rows lower at an offset 15 smaller) blended toward the back
    // colour, the outer row entirely.
    constexpr int kOffset = 40, kShift = 15, kBand = 10;
    st.SetOffset(kOffset);
    const gfx::Image faded = sp.Shot(rec);
    st.SetOffset(kOffset - kShift);
    const gfx::Image plain = sp.Shot(rec);
    test::KeepShot(faded, "scrolltext_faded_top");
    ASSERT_GT(InkInRows(plain, kShift, kShift + kBand), 50);
    for (int b = 0; b < kBand; ++b)
        for (int x = 0; x < faded.width; ++x)
            ASSERT_EQ(faded.At(x, b),
                      FadedTowardsBack(plain.At(x, b + kShift), fx::BandFactor(b, kBand)))
                << "row " << b << " x " << x;
    EXPECT_EQ(InkInRows(faded, 0, 1), 0);
    EXPECT_EQ(InkInRows(faded, 119, 120), 0);
}

TEST(ScrollText, TheTimerMovesTheTextAndLoopsIt) {
    ScrollPage sp;
    TAuObject& rec = sp.Add();
    ScrollPage::Scrolling(rec, 0, 5, 7);
    sp.page.Build();
    TAuScrollText& st = sp.Ctl(rec);
    EXPECT_TRUE(st.Active());
    const gfx::Image before = sp.Shot(rec);
    ASSERT_TRUE(PumpUntil([&] { return st.Offset() > 20; }, 5000));
    EXPECT_NE(sp.Shot(rec).pixels, before.pixels);
    // It passes the end of the image and starts again from the top.
    int highest = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            highest = std::max(highest, st.Offset());
            return highest > 0 && st.Offset() < highest;
        },
        10000));
    EXPECT_LT(highest, st.FullHeight());
}

TEST(ScrollText, PausesAtTheStartOfEachPassAndStopsAfterThePassLimit) {
    ScrollPage sp;
    TAuObject& rec = sp.Add();
    ScrollPage::Scrolling(rec, 300, 2, 40, 2);
    sp.page.Build();
    TAuScrollText& st = sp.Ctl(rec);
    int completed = 0;
    st.OnComplete = [&] { ++completed; };
    ASSERT_TRUE(PumpUntil([&] { return st.Pausing(); }, 5000));
    EXPECT_EQ(st.Offset(), 0);
    ASSERT_TRUE(PumpUntil([&] { return st.Offset() > 0; }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return completed > 0; }, 10000));
    Pump(100);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(st.Offset(), 0);
    EXPECT_FALSE(st.Pausing());
}

TEST(ScrollText, StandsStillInTheDesignView) {
    ScrollPage sp(true);
    TAuObject& rec = sp.Add();
    ScrollPage::Scrolling(rec, 0, 1);
    sp.page.Build();
    TAuScrollText& st = sp.Ctl(rec);
    Pump(150);
    EXPECT_FALSE(st.Active());
    EXPECT_FALSE(rec.As<model::ScrollTextProps>().Active);
    EXPECT_EQ(st.Offset(), 0);
}

TEST(ScrollText, ActionsSetLinesAndBackColourInControlAndRecord) {
    ScrollPage sp;
    TAuObject& rec = sp.Add();
    TAuScrollText& st = sp.BuildStill(rec);
    model::ActionTarget& target = st;
    const int twoLines = st.FullHeight();
    target.SetLines({"one", "two", "three", "four", "five", "six"});
    EXPECT_EQ(rec.As<model::ScrollTextProps>().Text, "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix");
    EXPECT_GT(st.FullHeight(), twoLines);
    target.SetBackColor(0x0000FF00);
    EXPECT_EQ(rec.As<model::ScrollTextProps>().BackColor, 0x0000FF00);
    const gfx::Image shot = sp.Shot(rec);
    EXPECT_EQ(shot.At(80, 5), 0xFF00FF00u);
}

TEST(ScrollText, SizesNewObjectsKeepsItsMinimumAndBoundsItsImage) {
    ScrollPage sp;
    TAuObject& rec = sp.Add();
    rec.As<model::ScrollTextProps>().FadeHeight = 30;
    TAuObject& tall = sp.Add("Tall", 200);
    auto& p = tall.As<model::ScrollTextProps>();
    p.Quality = 3;
    p.Font = model::ArialFont(8, 0, 0);
    std::string text;
    for (int i = 0; i < 6000; ++i)
        text += "line\r\n";
    p.Text = text;
    sp.page.Build();
    TAuScrollText& st = sp.Ctl(rec);
    st.SetSize(5, 5);
    EXPECT_EQ(st.Width(), 20);
    EXPECT_EQ(st.Height(), 30);

    // A new object, as the editor makes one, takes its own size.
    TAuObject fresh(K::ScrollText);
    TAuControl* made = CreateKindControl(fresh, sp.page.Ctl<TAuPanel>(*sp.page.root), sp.page.sink);
    ASSERT_NE(made, nullptr);
    ApplySharedProperties(*made, false);
    EXPECT_EQ(fresh.Width, 193);
    EXPECT_EQ(fresh.Height, 193);
    EXPECT_TRUE(fresh.As<model::ScrollTextProps>().Active);
    DestroyKindControl(fresh);

    TAuScrollText& big = sp.Ctl(tall);
    big.SetActive(false);
    big.SetSize(8000, 120);
    EXPECT_EQ(big.FullHeight(), static_cast<int>(gfx::kMaxPixels / 8000));
}

TEST(ScrollText, APageOfThreeGoesPromptlyAndTheTimerThreadEnds) {
    {
        ScrollPage sp;
        for (int i = 0; i < 3; ++i) {
            ScrollPage::Scrolling(sp.Add("Scroll" + std::to_string(i), 5 + i * 95), 0, 1);
        }
        sp.page.Build();
        Pump(100);
        EXPECT_TRUE(TFxTimerMgr::Instance().ThreadRunning());
        // Not taking messages, so that the thread waits on a tick.
        Sleep(50);
    }
    EXPECT_FALSE(TFxTimerMgr::Instance().ThreadRunning());
    EXPECT_EQ(TFxTimerMgr::Instance().TimerCount(), 0u);
}

} // namespace
} // namespace orv::objects
