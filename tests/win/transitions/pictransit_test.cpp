// The picture transition control under Wine: its properties, threaded,
// pumping and manual runs with their events, stopping, the old frame a
// transition starts from, placement, stretching and backgrounds on screen.
#include "gfx/raster.h"
#include "support/pump.h"
#include "transitions/effects.h"
#include "transitions/pictransit.h"
#include "win/controls/surface.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace orv::transitions {
namespace {

using test::KeepShot;
using test::Pump;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGrey = 0xFF808080;
constexpr int32_t kStoredGrey = 0x00808080;

// Pumps until the control is idle; false after the time limit.
bool PumpUntilIdle(const TCustomPicTransit& t, int limitMs = 10000) {
    return test::PumpUntil([&] { return !t.Busy(); }, limitMs);
}

// A top-level window on screen whose client area holds the control.
class Host : public win::WinControl {
public:
    Host(int width = 320, int height = 240) {
        SetBounds(40, 40, width, height);
        SetColor(0x00FFFFFF);
        CreateTopLevel(WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr, L"transition test");
        SetWindowPos(Handle(), HWND_TOPMOST, 40, 40, width, height, SWP_SHOWWINDOW);
        UpdateWindow(Handle());
        Pump(20);
    }
};

// The control filling a host, with a log of its events.
struct Fixture {
    explicit Fixture(int w = 320, int h = 240) : host(w, h) {
        auto c = std::make_unique<TPicTransit>();
        c->SetAlign(win::Align::Client);
        c->SetColor(kStoredGrey);
        c->OnStart = [this](TCustomPicTransit&, gfx::Image&, gfx::Image& screen) {
            log.push_back("start");
            startFrame = screen;
        };
        c->OnProgress = [this](TCustomPicTransit& s) { progress.push_back(s.Progress()); };
        c->OnComplete = [this](TCustomPicTransit&) { log.push_back("complete"); };
        c->OnStop = [this](TCustomPicTransit&) { log.push_back("stop"); };
        c->OnChange = [this](TCustomPicTransit&) { log.push_back("change"); };
        pt = &host.Add(std::move(c));
        Pump(20);
    }
    std::string Log() const {
        std::string s;
        for (const auto& l : log)
            s += (s.empty() ? "" : " ") + l;
        return s;
    }

    Host host;
    TPicTransit* pt = nullptr;
    std::vector<std::string> log;
    std::vector<int> progress;
    gfx::Image startFrame;
};

TEST(PicTransitProperties, DefaultsAndSetters) {
    TPicTransit t;
    EXPECT_EQ(t.Style(), 51);
    EXPECT_EQ(t.StyleName(), "Appear and Contract to middle");
    EXPECT_EQ(t.Step(), 4);
    EXPECT_EQ(t.Delay(), 40);
    EXPECT_EQ(t.BgMode(), BackgroundMode::Tiled);
    EXPECT_TRUE(t.AutoSize());
    EXPECT_TRUE(t.OverDraw());
    EXPECT_TRUE(t.Threaded());
    EXPECT_FALSE(t.Manual() || t.Center() || t.Stretch() || t.StretchFine() || t.Reverse());
    EXPECT_EQ(t.Priority(), ThreadPriority::Normal);
    EXPECT_EQ(t.Width(), 100);
    EXPECT_EQ(t.Height(), 100);
    EXPECT_FALSE(t.Busy());
    EXPECT_EQ(t.Progress(), 0);

    t.SetStyleName("expand FROM bottom");
    EXPECT_EQ(t.Style(), 18);
    t.SetStyleName("cUSTOM");
    EXPECT_EQ(t.Style(), 0);
    EXPECT_EQ(t.StyleName(), "Custom");
    t.SetStyleName("no such effect");
    EXPECT_EQ(t.Style(), 0);
    t.SetStyle(151);
    EXPECT_EQ(t.Style(), 0);
    t.SetStyle(150);
    EXPECT_EQ(t.StyleName(), "Rotational star");
    t.SetStep(0);
    EXPECT_EQ(t.Step(), 1);
    t.SetStep(250);
    EXPECT_EQ(t.Step(), 100);
}

TEST(PicTransitProperties, AutoSizeFollowsThePicture) {
    Host host;
    TPicTransit& t = host.Add(std::make_unique<TPicTransit>());
    int changes = 0;
    t.OnChange = [&](TCustomPicTransit&) { ++changes; };
    t.SetPicture(gfx::MakeImage(120, 80, kRed));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(t.Width(), 120);
    EXPECT_EQ(t.Height(), 80);
    // Aligned to the top it keeps the width it is given.
    t.SetAlign(win::Align::Top);
    t.SetPicture(gfx::MakeImage(60, 50, kRed));
    EXPECT_EQ(t.Width(), 320);
    EXPECT_EQ(t.Height(), 50);
    // Filling its parent it keeps its size.
    t.SetAlign(win::Align::Client);
    t.SetPicture(gfx::MakeImage(30, 20, kRed));
    EXPECT_EQ(t.Width(), 320);
    EXPECT_EQ(t.Height(), 240);
    EXPECT_EQ(changes, 3);
}

TEST(PicTransitRun, ThreadedRunsToTheEndWithEventsInOrder) {
    Fixture f;
    f.pt->SetStep(25);
    f.pt->SetDelay(10);
    f.pt->SetStyle(5);
    f.pt->Execute(); // no picture: nothing
    EXPECT_FALSE(f.pt->Busy());
    f.pt->SetPicture(gfx::MakeImage(320, 240, kRed));
    f.pt->Execute();
    EXPECT_TRUE(f.pt->Busy());
    f.pt->Execute(); // while busy: nothing
    ASSERT_TRUE(PumpUntilIdle(*f.pt));
    EXPECT_EQ(f.Log(), "change start complete stop");
    EXPECT_EQ(f.progress, (std::vector<int>{25, 50, 75, 100}));
    // The first transition starts from the bare background.
    EXPECT_EQ(f.startFrame.pixels, gfx::MakeImage(320, 240, kGrey).pixels);
    EXPECT_EQ(f.pt->ScreenImage().pixels, f.pt->Picture().pixels);
    // What the window shows on screen.
    const gfx::Image shot = win::CaptureWindow(f.pt->Handle(), true);
    ASSERT_EQ(shot.width, 320);
    EXPECT_EQ(shot.At(0, 0) & 0xFFFFFF, kRed & 0xFFFFFF);
    EXPECT_EQ(shot.At(319, 239) & 0xFFFFFF, kRed & 0xFFFFFF);
}

TEST(PicTransitRun, StopEndsAThreadedRunAtItsFrame) {
    Fixture f;
    f.pt->SetStep(1);
    f.pt->SetDelay(20);
    f.pt->SetStyle(5);
    f.pt->SetPicture(gfx::MakeImage(320, 240, kRed));
    f.pt->Execute();
    Pump(150);
    ASSERT_TRUE(f.pt->Busy());
    f.pt->Stop();
    EXPECT_FALSE(f.pt->Busy());
    EXPECT_EQ(f.Log(), "change start stop");
    const int at = f.pt->Progress();
    EXPECT_GT(at, 0);
    EXPECT_LT(at, 100);
    Pump(100);
    EXPECT_EQ(f.pt->Progress(), at);
    EXPECT_EQ(f.Log(), "change start stop");
    // The frame of that progress stays on display.
    const gfx::Image frame = f.pt->ScreenImage();
    const int x = 320 * at / 100;
    EXPECT_EQ(frame.At(x - 2, 5), kRed);
    EXPECT_EQ(frame.At(x + 2, 5), kGrey);
}

TEST(PicTransitEffects, FadeMixesEveryChannelOnThisProcessor) {
    // The fade takes a four-pixel path where the processor allows it (on
    // the 32-bit build chosen at run time) and a plain one for the rest of
    // a row; both give every channel's (keep * old + take * new) / 100,
    // rounded down, and keep the old alpha. 13 columns cover both paths.
    gfx::Image old = gfx::MakeImage(13, 3), pic = gfx::MakeImage(13, 3);
    for (size_t i = 0; i < old.pixels.size(); ++i) {
        old.pixels[i] = 0x80000000u | static_cast<uint32_t>(i * 0x0A1B2Cu) % 0x1000000u;
        pic.pixels[i] =
            0xFF000000u | (0xFFFFFFu - static_cast<uint32_t>(i * 0x132537u) % 0x1000000u);
    }
    for (int p : {1, 37, 50, 99}) {
        gfx::Image frame;
        ComposeFrame(118, old, pic, 4, p, frame);
        for (size_t i = 0; i < old.pixels.size(); ++i) {
            uint32_t want = old.pixels[i] & 0xFF000000u;
            for (int shift : {0, 8, 16}) {
                const uint32_t o = (old.pixels[i] >> shift) & 0xFF,
                               n = (pic.pixels[i] >> shift) & 0xFF;
                want |= ((static_cast<uint32_t>(100 - p) * o + static_cast<uint32_t>(p) * n) / 100)
                        << shift;
            }
            ASSERT_EQ(frame.pixels[i], want) << "P " << p << " pixel " << i;
        }
    }
}

TEST(PicTransitRun, UnthreadedReturnsAtTheEnd) {
    Fixture f;
    f.pt->SetThreaded(false);
    f.pt->SetStep(30);
    f.pt->SetDelay(5);
    f.pt->SetReverse(true);
    f.pt->SetStyle(118);
    f.pt->SetPicture(gfx::MakeImage(320, 240, kRed));
    f.pt->Execute();
    EXPECT_FALSE(f.pt->Busy());
    EXPECT_EQ(f.progress, (std::vector<int>{70, 40, 10, 0}));
    EXPECT_EQ(f.Log(), "change start complete stop");
    // Run backwards, the last frame is the old one.
    EXPECT_EQ(f.pt->ScreenImage().pixels, gfx::MakeImage(320, 240, kGrey).pixels);
}

TEST(PicTransitRun, StopFromAMessageEndsAnUnthreadedRun) {
    Fixture f;
    f.pt->SetThreaded(false);
    f.pt->SetStep(1);
    f.pt->SetDelay(10);
    f.pt->SetPicture(gfx::MakeImage(320, 240, kRed));
    f.pt->StartTimer(60, [&] { f.pt->Stop(); });
    f.pt->Execute();
    EXPECT_FALSE(f.pt->Busy());
    EXPECT_EQ(f.Log(), "change start stop");
    EXPECT_LT(f.pt->Progress(), 100);
}

TEST(PicTransitRun, ManualFramesMatchTheEffect) {
    Fixture f;
    f.pt->SetManual(true);
    f.pt->SetStyle(60);
    gfx::Image pic = gfx::MakeImage(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            pic.At(x, y) = 0xFF000000u | static_cast<uint32_t>(x << 8 | y);
    f.pt->SetPicture(pic);
    f.pt->Execute();
    EXPECT_TRUE(f.pt->Busy());
    EXPECT_EQ(f.pt->Progress(), 0);
    const gfx::Image old = f.startFrame;
    EXPECT_EQ(f.pt->ScreenImage().pixels, old.pixels); // nothing drawn yet
    for (int p : {37, 80, 100, 0}) {
        f.pt->SetProgress(p);
        gfx::Image want;
        ComposeFrame(60, old, pic, 4, p, want);
        EXPECT_EQ(f.pt->ScreenImage().pixels, want.pixels) << p;
        // Each frame is painted before SetProgress returns.
        const gfx::Image shown = win::CaptureWindow(f.pt->Handle(), true);
        ASSERT_EQ(shown.width, 320);
        EXPECT_EQ(shown.At(300, 0) & 0xFFFFFF, want.At(300, 0) & 0xFFFFFF) << p;
        EXPECT_EQ(shown.At(300, 7) & 0xFFFFFF, want.At(300, 7) & 0xFFFFFF) << p;
        KeepShot(shown, "pictransit-60-" + std::to_string(p));
    }
    f.pt->SetProgress(250);
    EXPECT_EQ(f.pt->Progress(), 100);
    Pump(30);
    // Reaching either end does not finish a manual run.
    EXPECT_TRUE(f.pt->Busy());
    EXPECT_EQ(f.Log(), "change start");
    // The window shows the frame.
    const gfx::Image shot = win::CaptureWindow(f.pt->Handle(), true);
    ASSERT_EQ(shot.width, 320);
    EXPECT_EQ(shot.At(100, 100) & 0xFFFFFF, pic.At(100, 100) & 0xFFFFFF);
    f.pt->Stop();
    EXPECT_EQ(f.Log(), "change start stop");
    EXPECT_FALSE(f.pt->Busy());
    // Not busy: setting the progress does nothing.
    f.pt->SetProgress(50);
    EXPECT_EQ(f.pt->Progress(), 100);
}

TEST(PicTransitRun, SwitchingManualFreezesAndResumes) {
    Fixture f;
    f.pt->SetStep(2);
    f.pt->SetDelay(10);
    f.pt->SetPicture(gfx::MakeImage(320, 240, kRed));
    f.pt->Execute();
    Pump(80);
    f.pt->SetManual(true);
    ASSERT_TRUE(f.pt->Busy());
    const int frozen = f.pt->Progress();
    Pump(80);
    EXPECT_EQ(f.pt->Progress(), frozen);
    f.pt->SetManual(false);
    ASSERT_TRUE(PumpUntilIdle(*f.pt));
    EXPECT_EQ(f.pt->Progress(), 100);
    EXPECT_EQ(f.Log(), "change start complete stop");
}

TEST(PicTransitRun, OverDrawStartsFromTheShownFrame) {
    Fixture f;
    f.pt->SetThreaded(false);
    f.pt->SetStep(50);
    f.pt->SetDelay(0);
    f.pt->SetPicture(gfx::MakeImage(320, 240, kRed));
    f.pt->Execute();
    Pump(20);
    f.pt->SetPicture(gfx::MakeImage(320, 240, kBlue));
    f.pt->Execute();
    EXPECT_EQ(f.startFrame.pixels, gfx::MakeImage(320, 240, kRed).pixels);
    Pump(20);
    f.pt->SetOverDraw(false);
    f.pt->SetPicture(gfx::MakeImage(320, 240, kRed));
    f.pt->Execute();
    EXPECT_EQ(f.startFrame.pixels, gfx::MakeImage(320, 240, kGrey).pixels);
}

TEST(PicTransitRun, CustomDrawingAndFrameEvents) {
    Fixture f;
    f.pt->SetManual(true);
    f.pt->SetStyle(0);
    std::vector<std::string> order;
    f.pt->OnBeforeNewFrame = [&](TCustomPicTransit&, gfx::Image&, gfx::Image&) {
        order.push_back("before");
    };
    f.pt->OnCustomDraw = [&](TCustomPicTransit& s, gfx::Image& pic, gfx::Image& screen) {
        order.push_back("draw");
        // Paints the top rows of the new picture, as far as the progress.
        for (int y = 0; y < screen.height * s.Progress() / 100; ++y)
            for (int x = 0; x < screen.width; ++x)
                screen.At(x, y) = pic.At(x, y);
    };
    f.pt->OnAfterNewFrame = [&](TCustomPicTransit&, gfx::Image&, gfx::Image&) {
        order.push_back("after");
    };
    f.pt->SetPicture(gfx::MakeImage(320, 240, kRed));
    f.pt->Execute();
    f.pt->SetProgress(50);
    const gfx::Image frame = f.pt->ScreenImage();
    EXPECT_EQ(frame.At(5, 119), kRed);
    EXPECT_EQ(frame.At(5, 120), kGrey);
    // At the ends the control draws the frame itself.
    f.pt->SetProgress(100);
    EXPECT_EQ(order, (std::vector<std::string>{"before", "draw", "after", "before", "after"}));
    f.pt->Stop();
}

// Milliseconds that f takes.
template <typename F> long long TimeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 t0)
        .count();
}

TEST(PicTransitStop, StopDoesNotWaitOutTheFrameDelay) {
    // The slide-show action allows 9,999 ms per step: Stop (and "Next")
    // must not freeze the interface that long.
    Fixture f;
    f.pt->SetStep(10);
    f.pt->SetDelay(9999);
    f.pt->SetStyle(5);
    f.pt->SetPicture(gfx::MakeImage(320, 240, kRed));
    f.pt->Execute();
    ASSERT_TRUE(test::PumpUntil([&] { return f.pt->Progress() >= 10; }, 5000));
    Pump(50); // the worker now waits out the rest of its frame
    EXPECT_LT(TimeMs([&] { f.pt->Stop(); }), 1000);
    EXPECT_FALSE(f.pt->Busy());
    EXPECT_EQ(f.Log(), "change start stop");
    EXPECT_EQ(f.progress, (std::vector<int>{10}));
}

TEST(PicTransitStop, ClosingTheWindowDoesNotWaitOutTheFrameDelay) {
    auto host = std::make_unique<Host>();
    auto c = std::make_unique<TPicTransit>();
    int stops = 0;
    c->OnStop = [&](TCustomPicTransit&) { ++stops; };
    c->SetStep(10);
    c->SetDelay(9999);
    c->SetPicture(gfx::MakeImage(200, 100, kRed));
    TPicTransit& t = host->Add(std::move(c));
    t.Execute();
    ASSERT_TRUE(test::PumpUntil([&] { return t.Progress() >= 10; }, 5000));
    Pump(50);
    EXPECT_LT(TimeMs([&] { host.reset(); }), 1000);
    EXPECT_EQ(stops, 1);
    Pump(20);
}

TEST(PicTransitStop, SettingManualToItsValueKeepsTheRun) {
    Fixture f;
    f.pt->SetStep(2);
    f.pt->SetDelay(10);
    f.pt->SetPicture(gfx::MakeImage(320, 240, kRed));
    f.pt->Execute();
    Pump(60);
    ASSERT_TRUE(f.pt->Busy());
    f.pt->SetManual(false); // already off: no change
    EXPECT_TRUE(f.pt->Busy());
    EXPECT_EQ(f.Log(), "change start");
    ASSERT_TRUE(PumpUntilIdle(*f.pt));
    EXPECT_EQ(f.Log(), "change start complete stop");
    // Every frame once, none skipped or repeated, to the end.
    std::vector<int> want;
    for (int p = 2; p <= 100; p += 2)
        want.push_back(p);
    EXPECT_EQ(f.progress, want);

    // In a manual run, setting Manual on again keeps the progress.
    f.pt->SetManual(true);
    f.pt->SetPicture(gfx::MakeImage(320, 240, kBlue));
    f.pt->Execute();
    f.pt->SetProgress(40);
    f.pt->SetManual(true);
    EXPECT_TRUE(f.pt->Busy());
    EXPECT_EQ(f.pt->Progress(), 40);
    f.pt->Stop();
    // Idle, setting Manual to its value leaves the progress alone too.
    f.pt->SetManual(true);
    EXPECT_EQ(f.pt->Progress(), 40);
}

TEST(PicTransitStop, StopFromAHandlerOnTheAnimationThread) {
    // OnProgress runs on the animation thread; Stop there cannot wait for
    // that thread. The run ends as stopped, on the interface thread.
    Fixture f;
    const DWORD ui = GetCurrentThreadId();
    DWORD progressThread = 0, stopThread = 0;
    f.pt->SetStep(4);
    f.pt->SetDelay(5);
    f.pt->SetStyle(5);
    f.pt->OnProgress = [&](TCustomPicTransit& s) {
        f.progress.push_back(s.Progress());
        progressThread = GetCurrentThreadId();
        if (s.Progress() >= 20)
            s.Stop();
    };
    f.pt->OnStop = [&](TCustomPicTransit&) {
        f.log.push_back("stop");
        stopThread = GetCurrentThreadId();
    };
    f.pt->SetPicture(gfx::MakeImage(320, 240, kRed));
    f.pt->Execute();
    ASSERT_TRUE(PumpUntilIdle(*f.pt, 5000));
    EXPECT_EQ(f.Log(), "change start stop");
    EXPECT_EQ(f.progress, (std::vector<int>{4, 8, 12, 16, 20}));
    EXPECT_NE(progressThread, ui);
    EXPECT_EQ(stopThread, ui);
    Pump(50);
    EXPECT_EQ(f.pt->Progress(), 20);
    // The frame of 20 stays on display.
    const gfx::Image frame = f.pt->ScreenImage();
    EXPECT_EQ(frame.At(60, 5), kRed);
    EXPECT_EQ(frame.At(70, 5), kGrey);
}

TEST(PicTransitStop, StopFromCustomDrawingOnTheAnimationThread) {
    Fixture f;
    f.pt->SetStep(10);
    f.pt->SetDelay(5);
    f.pt->SetStyle(0);
    int draws = 0;
    f.pt->OnCustomDraw = [&](TCustomPicTransit& s, gfx::Image&, gfx::Image&) {
        ++draws;
        if (s.Progress() == 30)
            s.Stop();
    };
    f.pt->SetPicture(gfx::MakeImage(320, 240, kRed));
    f.pt->Execute();
    ASSERT_TRUE(PumpUntilIdle(*f.pt, 5000));
    EXPECT_EQ(f.Log(), "change start stop");
    EXPECT_EQ(draws, 3);
    EXPECT_EQ(f.pt->Progress(), 30);
}

TEST(PicTransitStop, PaintingDoesNotWaitForAFrame) {
    // While a frame's handler runs on the animation thread, the interface
    // thread still paints and reads the shown frame: the handler is held
    // until the test has done both, so a paint that waited for the frame
    // would only go on after the hold's time-out.
    Fixture f;
    f.pt->SetStep(50);
    f.pt->SetDelay(0);
    f.pt->SetStyle(0);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> drawing{false};
    std::atomic<bool> released{false};
    f.pt->OnCustomDraw = [&](TCustomPicTransit&, gfx::Image&, gfx::Image&) {
        drawing = true;
        released = WaitForSingleObject(release, 5000) == WAIT_OBJECT_0;
        drawing = false;
    };
    f.pt->SetPicture(gfx::MakeImage(320, 240, kRed));
    f.pt->Execute();
    ASSERT_TRUE(test::PumpUntil([&] { return drawing.load(); }, 5000));
    EXPECT_EQ(f.pt->ScreenImage().At(5, 5), kGrey);
    RedrawWindow(f.pt->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(drawing.load());
    SetEvent(release);
    ASSERT_TRUE(PumpUntilIdle(*f.pt));
    EXPECT_TRUE(released.load());
    EXPECT_EQ(f.Log(), "change start complete stop");
    EXPECT_EQ(f.pt->ScreenImage().pixels, f.pt->Picture().pixels);
    CloseHandle(release);
}

TEST(PicTransitPlacement, CentredFrameAndClear) {
    Fixture f(300, 200);
    f.pt->SetThreaded(false);
    f.pt->SetDelay(0);
    f.pt->SetStep(100);
    f.pt->SetCenter(true);
    f.pt->SetPicture(gfx::MakeImage(100, 50, kRed));
    f.pt->Execute();
    EXPECT_EQ(f.pt->CurrentLayout().Placement(), (gfx::Rect{100, 75, 200, 125}));
    gfx::Image shot = f.pt->Snapshot();
    EXPECT_EQ(shot.At(100, 75) & 0xFFFFFF, kRed & 0xFFFFFF);
    EXPECT_EQ(shot.At(199, 124) & 0xFFFFFF, kRed & 0xFFFFFF);
    EXPECT_EQ(shot.At(99, 75) & 0xFFFFFF, kGrey & 0xFFFFFF);
    EXPECT_EQ(shot.At(200, 124) & 0xFFFFFF, kGrey & 0xFFFFFF);
    f.pt->Clear();
    EXPECT_TRUE(f.pt->ScreenImage().Empty());
    shot = f.pt->Snapshot();
    EXPECT_EQ(shot.At(150, 100) & 0xFFFFFF, kGrey & 0xFFFFFF);
}

TEST(PicTransitPlacement, StretchFineKeepsTheAspect) {
    Fixture f(300, 300);
    f.pt->SetThreaded(false);
    f.pt->SetDelay(0);
    f.pt->SetStep(100);
    f.pt->SetStretch(true);
    f.pt->SetStretchFine(true);
    f.pt->SetPicture(gfx::MakeImage(200, 100, kRed));
    f.pt->Execute();
    gfx::Image shot = f.pt->Snapshot();
    EXPECT_EQ(shot.At(0, 75) & 0xFFFFFF, kRed & 0xFFFFFF);
    EXPECT_EQ(shot.At(299, 224) & 0xFFFFFF, kRed & 0xFFFFFF);
    EXPECT_EQ(shot.At(150, 74) & 0xFFFFFF, kGrey & 0xFFFFFF);
    EXPECT_EQ(shot.At(150, 225) & 0xFFFFFF, kGrey & 0xFFFFFF);
    // Stretched without the aspect, the frame fills the client area.
    f.pt->SetStretchFine(false);
    shot = f.pt->Snapshot();
    EXPECT_EQ(shot.At(150, 5) & 0xFFFFFF, kRed & 0xFFFFFF);
}

TEST(PicTransitPlacement, TiledBackgroundUnderTheFrame) {
    Fixture f(200, 200);
    gfx::Image tile = gfx::MakeImage(64, 64, kBlue);
    tile.At(0, 0) = kRed;
    f.pt->SetBgPicture(tile);
    const gfx::Image shot = f.pt->Snapshot();
    for (int p : {0, 64, 128, 192})
        EXPECT_EQ(shot.At(p, p) & 0xFFFFFF, kRed & 0xFFFFFF) << p;
    EXPECT_EQ(shot.At(1, 1) & 0xFFFFFF, kBlue & 0xFFFFFF);
    f.pt->SetBgMode(BackgroundMode::None);
    EXPECT_EQ(f.pt->Snapshot().At(0, 0) & 0xFFFFFF, kGrey & 0xFFFFFF);
}

TEST(PicTransitLifetime, DestroyingTheWindowStopsTheRun) {
    auto host = std::make_unique<Host>();
    auto c = std::make_unique<TPicTransit>();
    std::vector<std::string> events;
    c->OnStop = [&](TCustomPicTransit&) { events.push_back("stop"); };
    c->OnComplete = [&](TCustomPicTransit&) { events.push_back("complete"); };
    c->SetStep(1);
    c->SetDelay(20);
    c->SetPicture(gfx::MakeImage(200, 100, kRed));
    TPicTransit& t = host->Add(std::move(c));
    t.Execute();
    Pump(60);
    ASSERT_TRUE(t.Busy());
    // The host's window goes before the control objects: the control's
    // window stops the run (OnStop) and waits for the thread first.
    host.reset();
    EXPECT_EQ(events, (std::vector<std::string>{"stop"}));
    Pump(20);
}

TEST(PicTransitLifetime, FreeingTheControlWhileRunning) {
    Host host;
    int events = 0;
    {
        TPicTransit t;
        t.OnStop = [&](TCustomPicTransit&) { ++events; };
        t.SetStep(1);
        t.SetDelay(20);
        t.SetPicture(gfx::MakeImage(100, 100, kRed));
        t.CreateAsChildOf(host.Handle());
        t.Execute();
        Pump(60);
        ASSERT_TRUE(t.Busy());
    }
    // Freed: the thread was stopped and no event was raised.
    EXPECT_EQ(events, 0);
    Pump(20);
}

TEST(PicTransitLifetime, ExecuteWithoutAWindowFails) {
    TPicTransit t;
    t.SetPicture(gfx::MakeImage(10, 10, kRed));
    EXPECT_THROW(t.Execute(), std::runtime_error);
    EXPECT_FALSE(t.Busy());
}

} // namespace
} // namespace orv::transitions
