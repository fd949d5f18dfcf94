// Captions of the drawn kinds as GDI draws every other caption (tabs
// expanded, clipped to the caption rectangle), the Balloon's least size,
// the Note's text on its face colour, the mouse-down opacity, and a Note
// on a display at 150 % (the test program runs itself again at 144 DPI).
#include "objects/drawn.h"

#include "support/log_pixels.h"
#include "win/controls/page.h"

#include <gtest/gtest.h>

namespace orv::objects {
namespace {

using K = TAuObjectKind;
using test::Pump;
using test::PumpUntil;
using test::TestPage;

bool Dark(uint32_t c) {
    return ((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100;
}

// The columns of a shot, between rows top and bottom, that hold dark ink.
std::vector<bool> InkColumns(const gfx::Image& shot, int top, int bottom) {
    std::vector<bool> cols(static_cast<size_t>(shot.width), false);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (Dark(shot.At(x, y)))
                cols[static_cast<size_t>(x)] = true;
    return cols;
}

// The average character width of Arial at a size in points, at 96 DPI,
// as GDI reports it: a tab stop is eight of them.
int AverageCharWidth(int points) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontW(-MulDiv(points, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                             0, 0, 0, 0, L"Arial");
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return tm.tmAveCharWidth;
}

TEST(DrawnCaptions, AShapeExpandsTabsToTheTabStops) {
    TestPage page(400, 150);
    TAuObject& rec = page.Add(*page.root, K::Shape, "Sign", 10, 10, 300, 100);
    auto& p = rec.As<model::ShapeProps>();
    p.PenWidth = 0;
    p.Alignment = 0; // left
    p.Layout = 0;    // top
    p.Margin = 10;
    p.Font = model::ArialFont(20, 0, 0x000000);
    p.Text = "I\tI";
    page.Build();
    const gfx::Image shot = page.host.Snapshot();
    test::KeepShot(shot, "drawn-shape-tab");
    const std::vector<bool> cols = InkColumns(shot, 20, 60);
    // Where each of the two bars starts.
    std::vector<int> starts;
    for (int x = 1; x < shot.width; ++x)
        if (cols[static_cast<size_t>(x)] && !cols[static_cast<size_t>(x - 1)])
            starts.push_back(x);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_GE(starts[0], 20); // inside the margin
    EXPECT_LE(starts[0], 24);
    EXPECT_EQ(starts[1] - starts[0], 8 * AverageCharWidth(20));
}

TEST(DrawnCaptions, AFadeButtonCaptionStaysInsideItsRectangle) {
    TestPage page(300, 120);
    // 193 x 49 with a margin of 5: the caption rectangle is rows 5 .. 43.
    TAuObject& rec = page.Add(*page.root, K::FadeButton, "Go", 0, 0, 193, 49);
    auto& p = rec.As<model::FadeButtonProps>();
    p.Font = model::ArialFont(14, model::fontstyle::kBold, 0x000000);
    p.Caption = "one two three four five six seven eight nine ten eleven twelve";
    page.Build();
    const gfx::Image shot = page.host.Snapshot();
    test::KeepShot(shot, "drawn-fadebutton-clipped");
    int inside = 0, outside = 0;
    for (int y = 0; y < 49; ++y)
        for (int x = 0; x < 193; ++x) {
            if (!Dark(shot.At(x, y)))
                continue;
            (y >= 5 && y < 44 && x >= 5 && x < 188 ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

// ------------------------------------------------------------ Balloon

TEST(DrawnCaptions, ABalloonIsNeverSmallerThanFortyByForty) {
    TestPage page(300, 200);
    // A stored 20 x 20 balloon with its tail at the bottom right.
    TAuObject& rec = page.Add(*page.root, K::Balloon, "Tip", 10, 10, 20, 20);
    auto& p = rec.As<model::BalloonProps>();
    p.Text.clear();
    p.BackColor = 0x00FF0000; // blue
    page.Build();
    auto& ctl = page.Ctl<TAuBalloon>(rec);
    EXPECT_EQ(ctl.Width(), 40);
    EXPECT_EQ(ctl.Height(), 40);
    ctl.SetSize(5, 90);
    EXPECT_EQ(ctl.Width(), 40);
    ctl.SetSize(40, 40);
    ctl.Redraw();
    // The body keeps rows 0 .. 40 - 19 = 21: inside its rim the face.
    const gfx::Image& img = ctl.Picture().Source();
    EXPECT_EQ(img.At(20, 10), 0xFF0000FFu);
    EXPECT_EQ(img.At(8, 12), 0xFF0000FFu);
}

// ------------------------------------------------------------- Note

TEST(DrawnCaptions, ANoteTextStandsOnItsFaceColour) {
    TestPage page(300, 260);
    // Margin 0: the text area is the whole note, over the rim rings and
    // the shadow. No text: only the box shows.
    TAuObject& rec = page.Add(*page.root, K::Note, "Memo", 0, 0, 100, 80);
    auto& p = rec.As<model::NoteProps>();
    p.Graphic = 12; // none
    p.Round = 0;
    p.Margin = 0;
    p.Text = " ";
    p.BackColor = 0x00FF3E00; // RGB 0, 62, 255
    page.Build();
    auto& ctl = page.Ctl<TAuNote>(rec);
    ctl.Redraw();
    const gfx::Image& img = ctl.Picture().Source();
    // The body is columns 5 .. 94, rows 5 .. 74; its outer ring would be
    // 62 - 10 x 193 div 100 = 43 green, the next 62 + 50 x 193 div 100 =
    // 158. Under the text box both are the face colour.
    EXPECT_EQ(img.At(5, 40), 0xFF003EFFu);
    EXPECT_EQ(img.At(6, 40), 0xFF003EFFu);
    EXPECT_EQ(img.At(50, 5), 0xFF003EFFu);
    // The shadow keeps its alpha (the outermost layer 32) in the face's
    // colour; beyond the shadow nothing.
    EXPECT_EQ(img.At(50, 78), 0x20003EFFu);
    EXPECT_EQ(img.At(50, 79), 0u);
    EXPECT_EQ(img.At(2, 2), 0u);
}

// ----------------------------------------------------------- mouse down

TEST(DrawnCaptions, PressingAndReleasingFadesToTheMouseDownAndOverOpacities) {
    TestPage page(300, 200);
    TAuObject& rec = page.Add(*page.root, K::FadeButton, "Go", 10, 10, 193, 49);
    auto& f = rec.As<model::FadeButtonProps>().Fade;
    f.Alpha = 10;
    f.MouseAlphaEnabled = true;
    f.MouseOverAlpha = 60;
    f.MouseDownAlpha = 30;
    f.FadeInStep = f.FadeOutStep = 100;
    page.Build();
    auto& ctl = page.Ctl<TAuFadeButton>(rec);
    EXPECT_EQ(ctl.Alpha(), 10);
    test::MovePointer(ctl, 50, 20);
    ASSERT_TRUE(PumpUntil([&] { return ctl.Alpha() == 60; }, 3000));
    // Pressed and released where the pointer is, in the page's window.
    const HWND panel = page.Ctl<TAuPanel>(*page.root).Handle();
    const LPARAM at = MAKELPARAM(10 + 50, 10 + 20);
    SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ASSERT_TRUE(PumpUntil([&] { return ctl.Alpha() == 30; }, 3000));
    SendMessageW(panel, WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(PumpUntil([&] { return ctl.Alpha() == 60; }, 3000));
    test::MovePointer(page.Ctl<TAuPanel>(*page.root), 280, 180);
    ASSERT_TRUE(PumpUntil([&] { return ctl.Alpha() == 10; }, 3000));
}

// ------------------------------------------------------------ 144 DPI

// The child run: the window is at 144 DPI, so the 160 x 120 note is
// 240 x 180 pixels, its body 5 x 1.5 = 7.5, rounded to 8, pixels in on
// every side and its shadow 4 x 1.5 = 6 pixels down and right.
TEST(NoteAt144Dpi, BodyShadowAndTextGrowWithTheScale) {
    if (test::ChildDpi() == 0)
        GTEST_SKIP() << "runs in the program started at 144 DPI";
    test::BecomePerMonitorAware();
    TestPage page(300, 220);
    ASSERT_EQ(page.host.PageScale().dpi, 144);
    TAuObject& rec = page.Add(*page.root, K::Note, "Memo", 0, 0, 160, 120);
    auto& p = rec.As<model::NoteProps>();
    p.Graphic = 12; // none
    p.Round = 0;
    p.Text = "MMMM";
    p.Font = model::ArialFont(10, model::fontstyle::kBold, 0xFFFFFF);
    page.Build();
    const gfx::Image shot = page.host.Snapshot();
    test::KeepShot(shot, "drawn-note-144");
    auto rgb = [&](int x, int y) { return shot.At(x, y) & 0xFFFFFF; };
    // Left of the body the page; then the outer ring, 62 - 19 = 43 green.
    EXPECT_EQ(rgb(7, 90), 0xFFFFFFu);
    EXPECT_EQ(rgb(8, 90), 0x002BFFu);
    EXPECT_EQ(rgb(120, 90), 0x003EFFu);
    // The body ends at row 171; the shadow's outer layer (alpha 32 on
    // white: 255 - 32 = 223) reaches row 177.
    EXPECT_EQ(rgb(120, 177), 0xDFDFDFu);
    EXPECT_EQ(rgb(120, 178), 0xFFFFFFu);
    // The text area starts 20 x 1.5 = 30 in: white capitals from there,
    // 10 points at 144 DPI (20 pixels a line): the capitals are at least
    // 12 rows high.
    int first = -1, last = -1;
    for (int y = 13; y < 160; ++y)
        for (int x = 13; x < 220; ++x)
            if (rgb(x, y) == 0xFFFFFFu) {
                first = first < 0 ? y : first;
                last = y;
            }
    ASSERT_GE(first, 30);
    EXPECT_GE(last - first + 1, 12);
}

TEST(DrawnCaptions, ANoteAt144DpiInAProgramStartedAtThatResolution) {
    if (test::ChildDpi() != 0)
        GTEST_SKIP();
    const test::ChildRun run = test::RunSelfAtDpi(144, "NoteAt144Dpi.*");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

} // namespace
} // namespace orv::objects
