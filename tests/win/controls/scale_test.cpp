// The window's scale in the control framework: page bounds converted edge
// by edge, a tree rescaled when the window's DPI changes as if it had been
// built at the new scale, controls made outside the window taking its
// scale when added, fonts at the window's resolution, and the mouse's page
// coordinates.
#include "helpers.h"
#include "win/controls/drawing.h"

#include <gtest/gtest.h>

namespace orv::win {
namespace {

using test::Pump;
using test::TopHost;

class Box : public GraphicControl {
public:
    MouseArgs lastDown;
    int downs = 0;
    void DoMouseDown(const MouseArgs& args) override {
        lastDown = args;
        ++downs;
        GraphicControl::DoMouseDown(args);
    }
};

bool Same(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != 0;
}

// A container with a windowless child and a client-aligned windowed one,
// all given in page units.
struct Tree {
    WinControl* panel;
    Box* inner;
    WinControl* filler;
};
Tree Build(WinControl& root) {
    auto panel = std::make_unique<WinControl>();
    WinControl& p = root.Add(std::move(panel));
    p.SetPageBounds(10, 10, 101, 61);
    Box& inner = p.Add(std::make_unique<Box>());
    inner.SetPageBounds(3, 5, 33, 17);
    auto fill = std::make_unique<WinControl>();
    fill->SetAlign(Align::Bottom);
    WinControl& f = p.Add(std::move(fill));
    f.SetPageBounds(0, 0, 101, 13);
    return Tree{&p, &inner, &f};
}

TEST(Scale, RescalingATreeGivesTheBoundsOfOneBuiltAtTheNewScale) {
    TopHost before;
    Tree a = Build(before);
    TopHost direct;
    direct.SetDpi(144);
    Tree b = Build(direct);
    before.SetDpi(144);
    Pump(10);
    EXPECT_EQ(before.PageScale().dpi, 144);
    EXPECT_TRUE(Same(a.panel->BoundsRect(), b.panel->BoundsRect()));
    EXPECT_TRUE(Same(a.inner->BoundsRect(), b.inner->BoundsRect()));
    EXPECT_TRUE(Same(a.filler->BoundsRect(), b.filler->BoundsRect()));
    // 10..111 -> 15..167 (166.5 rounds up); the aligned child keeps the
    // container's client width and its own height at the scale.
    EXPECT_TRUE(Same(a.panel->BoundsRect(), RECT{15, 15, 167, 107}));
    EXPECT_TRUE(Same(a.inner->BoundsRect(), RECT{5, 8, 54, 33}));
    EXPECT_EQ(a.filler->Width(), a.panel->Width());
    EXPECT_EQ(a.filler->Height(), 20);
    // The child windows are where the bounds say.
    RECT wr;
    GetWindowRect(a.panel->Handle(), &wr);
    EXPECT_EQ(wr.right - wr.left, a.panel->Width());
    // Back in page units nothing moved.
    EXPECT_TRUE(Same(a.inner->PageBounds(), RECT{3, 5, 36, 22}));
    before.SetDpi(96);
    EXPECT_TRUE(Same(a.panel->BoundsRect(), RECT{10, 10, 111, 71}));
    EXPECT_TRUE(Same(a.inner->BoundsRect(), RECT{3, 5, 36, 22}));
}

TEST(Scale, AControlMadeOutsideTheWindowTakesItsScaleWhenAdded) {
    TopHost host;
    host.SetDpi(192);
    // Made and sized before it has a parent: page units.
    auto panel = std::make_unique<WinControl>();
    panel->SetBounds(4, 6, 50, 30);
    auto part = std::make_unique<Box>();
    part->SetBounds(1, 2, 20, 10);
    Box& p = panel->Add(std::move(part));
    WinControl& added = host.Add(std::move(panel));
    EXPECT_TRUE(Same(added.BoundsRect(), RECT{8, 12, 108, 72}));
    EXPECT_TRUE(Same(p.BoundsRect(), RECT{2, 4, 42, 24}));
    RECT client;
    GetClientRect(added.Handle(), &client);
    EXPECT_EQ(client.right, 100);
    // At 96 DPI the same control is left as it is.
    TopHost plain;
    auto box = std::make_unique<Box>();
    box->SetBounds(4, 6, 50, 30);
    EXPECT_TRUE(Same(plain.Add(std::move(box)).BoundsRect(), RECT{4, 6, 54, 36}));
}

TEST(Scale, FontsFollowTheWindowsResolution) {
    model::TFont font;
    font.Name = "Arial";
    font.Size = 12;
    EXPECT_EQ(LogFontOf(font).lfHeight, -16);
    EXPECT_EQ(LogFontOf(font, Scale(144)).lfHeight, -24);
    EXPECT_EQ(LogFontOf(font, Scale(192)).lfHeight, -32);
    // Cached per resolution: a window at 192 DPI gets a font twice as tall.
    HDC dc = GetDC(nullptr);
    TEXTMETRICW small{}, large{};
    HGDIOBJ old = SelectObject(dc, FontHandle(font));
    GetTextMetricsW(dc, &small);
    SelectObject(dc, FontHandle(font, Scale(192)));
    GetTextMetricsW(dc, &large);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_NEAR(large.tmHeight, 2 * small.tmHeight, 2);
}

// A native edit control given a cached font, as the page objects do.
class NativeEdit : public WinControl {
public:
    void FillCreateArgs(CreateArgs& args) override {
        WinControl::FillCreateArgs(args);
        args.className = L"EDIT";
    }
};

TEST(Scale, NativeControlsTakeTheirFontAtTheNewScale) {
    TopHost host;
    model::TFont font;
    font.Name = "Arial";
    font.Size = 12;
    NativeEdit& edit = host.Add(std::make_unique<NativeEdit>());
    edit.SetPageBounds(5, 5, 120, 30);
    ASSERT_NE(edit.Handle(), nullptr);
    SendMessageW(edit.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(font)), FALSE);
    auto shown = [&] {
        LOGFONTW lf{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(edit.Handle(), WM_GETFONT, 0, 0)),
                   sizeof lf, &lf);
        return lf.lfHeight;
    };
    EXPECT_EQ(shown(), -16);
    host.SetDpi(192);
    EXPECT_EQ(shown(), -32);
    host.SetDpi(144);
    EXPECT_EQ(shown(), -24);
    // A font from elsewhere is left alone.
    HFONT own =
        CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    SendMessageW(edit.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(own), FALSE);
    host.SetDpi(96);
    EXPECT_EQ(shown(), -13);
    SendMessageW(edit.Handle(), WM_SETFONT, 0, FALSE);
    DeleteObject(own);
}

TEST(Scale, ClicksAtDevicePixelsReachTheObjectShownThereWithPageCoordinates) {
    TopHost host(400, 200);
    host.SetDpi(144);
    // Two boxes that meet at page x = 43: at 1.5x, device x 64 (64.5
    // rounds to 65) is still the left one and 65 the right one.
    Box& left = host.Add(std::make_unique<Box>());
    left.SetPageBounds(10, 10, 33, 20);
    Box& right = host.Add(std::make_unique<Box>());
    right.SetPageBounds(43, 10, 35, 20);
    ASSERT_EQ(left.BoundsRect().right, 65);
    auto click = [&](int x, int y) {
        SendMessageW(host.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(host.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    click(64, 30);
    EXPECT_EQ(left.downs, 1);
    EXPECT_EQ(right.downs, 0);
    click(65, 30);
    EXPECT_EQ(right.downs, 1);
    // Device (65, 30) is (0, 15) in the right box: page (0, 10).
    EXPECT_EQ(right.lastDown.x, 0);
    EXPECT_EQ(right.lastDown.y, 15);
    EXPECT_EQ(right.lastDown.pageX, 0);
    EXPECT_EQ(right.lastDown.pageY, 10);
}

} // namespace
} // namespace orv::win
