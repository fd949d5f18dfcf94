// The player at display scales above 100 %: Orvexa.exe plays one page
// with the registry's LogPixels at 96, 144 and 192 DPI. Its snapshot must
// show the page at 1x, 1.5x and 2x with objects that meet in page units
// meeting on the screen, its text grown with its boxes and inside them, and
// clicks at scaled positions must reach the object under them.
//
// Wine reads HKCU\Control Panel\Desktop\LogPixels when a process starts, so
// the test sets it for the player it starts and puts the old value back.
#include "../startup/scenario.h"

#include "gfx/codecs.h"
#include "gfx/stretch.h"
#include "model/project.h"

#include "support/log_pixels.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace orv {
namespace {

using model::TAuObject;
using model::TAuObjectKind;

constexpr wchar_t kCaption[] = L"Scaled page";

// Colours as stored (0x00BBGGRR) and as snapshot pixels (0xAARRGGBB).
constexpr int32_t kStoredRed = 0x0000FF, kStoredGreen = 0x00FF00, kStoredBlue = 0xFF0000;
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// Three boxes in a row that meet at page x = 43 and 78, with widths that
// do not scale evenly; and a captioned box below them.
struct Box {
    const char* name;
    int left, top, width, height;
    int32_t color;
};
constexpr Box kRow[] = {{"Red", 10, 10, 33, 20, kStoredRed},
                        {"Green", 43, 10, 35, 20, kStoredGreen},
                        {"Blue", 78, 10, 37, 20, kStoredBlue}};
constexpr Box kCaptionBox{"Caption", 10, 40, 150, 30, 0x00FFFF};

TAuObject& AddBox(TAuObject& root, const Box& b) {
    auto o = std::make_unique<TAuObject>(TAuObjectKind::SimpleText);
    o->Name = b.name;
    o->Left = b.left;
    o->Top = b.top;
    o->Width = b.width;
    o->Height = b.height;
    auto& p = o->As<model::SimpleTextProps>();
    p.Transparent = false;
    p.BackColor = b.color;
    model::TAuAction say;
    say.Kind = static_cast<uint8_t>(model::TAuActionKind::ShowMessage);
    say.Number = 1;
    say.Param1 = b.name;
    say.Param2 = "Clicked";
    o->OnClick.push_back(say);
    return root.AddChild(std::move(o));
}

void WriteProject(const std::string& folder) {
    auto page = model::MakeBlankPage("Scaled page");
    page->Fade = false;
    page->Width = 300;
    page->Height = 160;
    page->Position = 10; // left top corner
    auto& root = page->Root->As<model::PanelProps>();
    root.BackColor = 0xFFFFFF;
    root.Back.Border = 0;
    root.Back.Caption = "";
    for (const Box& b : kRow)
        AddBox(*page->Root, b);
    TAuObject& caption = AddBox(*page->Root, kCaptionBox);
    auto& cp = caption.As<model::SimpleTextProps>();
    cp.Text = "Caption WWW";
    cp.Font.Name = "Arial";
    cp.Font.Size = 12;
    cp.Font.Color = 0;
    cp.Alignment = 2; // centred
    cp.Layout = 1;    // in the middle

    model::TAuProject p;
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Scaled";
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
    ASSERT_TRUE(r.entries.empty());
}

gfx::Image FirstSnapshot(const std::string& dir) {
    std::vector<std::string> names;
    fsys::ListDir(dir, false, names);
    gfx::Image img;
    if (names.empty())
        return img;
    std::sort(names.begin(), names.end());
    const std::string bytes = test::ReadAll(fsys::Join(dir, names[0]));
    gfx::DecodePicture(gfx::PictureFormat::Png, reinterpret_cast<const uint8_t*>(bytes.data()),
                       bytes.size(), &img);
    return img;
}

// Posts a left click at a client point of the top-level window to the
// deepest child window under it, as the pointer would deliver it.
void ClickAt(HWND top, POINT client) {
    HWND at = top;
    POINT p = client;
    for (;;) {
        HWND child = ChildWindowFromPointEx(at, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == at)
            break;
        MapWindowPoints(at, child, &p, 1);
        at = child;
    }
    const LPARAM lp = MAKELPARAM(p.x, p.y);
    PostMessageW(at, WM_MOUSEMOVE, 0, lp);
    PostMessageW(at, WM_LBUTTONDOWN, MK_LBUTTON, lp);
    PostMessageW(at, WM_LBUTTONUP, 0, lp);
}

struct Played {
    gfx::Image snapshot;
    std::vector<test::LogLine> log;
};

// Plays the page at dpi, clicks at the device points, and closes it once
// every click has shown its message.
Played PlayAt(int dpi, const std::vector<POINT>& clicks) {
    Played out;
    test::TempDir folder, shots, logs;
    WriteProject(folder.path());
    const std::string exe = fsys::Join(folder.path(), "autorun.exe");
    EXPECT_TRUE(test::WriteAll(exe, test::ReadAll(test::OrvexaExe())));
    const std::string log = logs / "log.txt";
    test::LogPixelsGuard scale(static_cast<DWORD>(dpi));
    SetEnvironmentVariableA("ORVEXA_SNAPSHOT_DIR", shots.path().c_str());
    SetEnvironmentVariableA("ORVEXA_MESSAGE_LOG", log.c_str());
    std::string cmd = "\"" + exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, folder.path().c_str(), &si, &pi);
    SetEnvironmentVariableA("ORVEXA_SNAPSHOT_DIR", nullptr);
    SetEnvironmentVariableA("ORVEXA_MESSAGE_LOG", nullptr);
    EXPECT_TRUE(started);
    if (!started)
        return out;
    HWND window = nullptr;
    for (int i = 0; i < 300 && (!window || FirstSnapshot(shots.path()).Empty()); ++i) {
        Sleep(50);
        window = FindWindowW(nullptr, kCaption);
    }
    EXPECT_NE(window, nullptr);
    for (const POINT& p : clicks)
        ClickAt(window, p);
    for (int i = 0; i < 200 && test::ReadLog(log).size() < clicks.size(); ++i)
        Sleep(25);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    out.snapshot = FirstSnapshot(shots.path());
    out.log = test::ReadLog(log);
    return out;
}

bool Dark(uint32_t px) {
    return ((px >> 16) & 0xFF) < 100 && ((px >> 8) & 0xFF) < 100 && (px & 0xFF) < 100;
}

// The horizontal extent of the dark (text) pixels in rows top..bottom.
struct Extent {
    int left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
Extent DarkExtent(const gfx::Image& img, int top, int bottom) {
    Extent e;
    for (int y = std::max(top, 0); y < std::min(bottom, img.height); ++y)
        for (int x = 0; x < img.width; ++x)
            if (Dark(img.At(x, y))) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x + 1);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y + 1);
            }
    return e;
}

class Dpi : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The test reads the player's windows in their own device pixels.
        test::BecomePerMonitorAware();
    }
};

TEST_F(Dpi, PageAtEveryScaleIsDrawnAtDeviceResolutionAndClickedWhereItShows) {
    Extent text96;
    for (int dpi : {96, 144, 192}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        const gfx::DpiScale s{dpi};
        // The last device column of Red and the first of Green.
        const int meet = s.ToDevice(43), y = s.ToDevice(20);
        const Played run = PlayAt(dpi, {{meet - 1, y}, {meet, y}});
        const gfx::Image& img = run.snapshot;
        ASSERT_FALSE(img.Empty());
        // The client area is the page's at the scale: 300 x 160 outside
        // at 96 DPI, so its client part is at least the boxes' extent.
        EXPECT_GE(img.width, s.ToDevice(kCaptionBox.left + kCaptionBox.width));
        EXPECT_GE(img.height, s.ToDevice(kCaptionBox.top + kCaptionBox.height));

        // Along a row through the three boxes every pixel is the colour of
        // the box whose converted edges hold it: no gap, no overlap.
        for (int x = 0; x < s.ToDevice(125); ++x) {
            uint32_t want = kWhite;
            if (x >= s.ToDevice(10) && x < s.ToDevice(43))
                want = kRed;
            else if (x >= s.ToDevice(43) && x < s.ToDevice(78))
                want = kGreen;
            else if (x >= s.ToDevice(78) && x < s.ToDevice(115))
                want = kBlue;
            ASSERT_EQ(img.At(x, y), want) << "x " << x;
        }
        // The row's boxes are exactly their converted heights.
        EXPECT_EQ(img.At(s.ToDevice(20), s.ToDevice(10)), kRed);
        EXPECT_EQ(img.At(s.ToDevice(20), s.ToDevice(10) - 1), kWhite);
        EXPECT_EQ(img.At(s.ToDevice(20), s.ToDevice(30) - 1), kRed);
        EXPECT_EQ(img.At(s.ToDevice(20), s.ToDevice(30)), kWhite);

        // The caption's text lies inside its box, and grows with it.
        const RECT box{s.ToDevice(kCaptionBox.left), s.ToDevice(kCaptionBox.top),
                       s.ToDevice(kCaptionBox.left + kCaptionBox.width),
                       s.ToDevice(kCaptionBox.top + kCaptionBox.height)};
        const Extent text = DarkExtent(img, s.ToDevice(32), s.ToDevice(78));
        ASSERT_GT(text.Width(), 0);
        EXPECT_GE(text.left, box.left);
        EXPECT_LE(text.right, box.right);
        EXPECT_GE(text.top, box.top);
        EXPECT_LE(text.bottom, box.bottom);
        if (dpi == 96) {
            text96 = text;
        } else {
            const double ratio = dpi / 96.0;
            EXPECT_NEAR(text.Width(), text96.Width() * ratio, text96.Width() * 0.1);
            EXPECT_NEAR(text.Height(), text96.Height() * ratio, 3);
        }

        // The clicks on either side of the meeting edge reach Red, then Green.
        ASSERT_EQ(run.log.size(), 2u);
        EXPECT_EQ(run.log[0].text, "Red");
        EXPECT_EQ(run.log[1].text, "Green");
    }
}

} // namespace
} // namespace orv
