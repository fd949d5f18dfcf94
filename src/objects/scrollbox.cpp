/*
 * Keeps a container's scroll bars sized to the area its visible unaligned children cover, and
 * keeps the scroll offset within that area. UpdateScrollBars measures the extent and sizes both
 * bars. It runs on creation, resize, property changes, and once after the children load, instead
 * of after each child. ScrollTo clamps a position, moves both bars to it and records it with
 * SetScrollOffset. Bar and wheel messages reach ScrollTo through Scroll or HandleMessage.
 */
#include "objects/containers.h"

#include "win/platform.h"

#include <algorithm>

namespace orv::objects {

namespace {

// One line step in page pixels, converted to device pixels wherever it is used.
constexpr int kLineStep = 16;

} // namespace

TAuScrollBox::TAuScrollBox(TAuObject& record) : TAuKind(record) {
    SetRaisesDescendantEnterLeave(true);
    SetColor(Props().BackColor);
    SetSize(kNewContainerSide, kNewContainerSide);
}

void TAuScrollBox::FillCreateArgs(win::CreateArgs& args) {
    if (Props().Border != 0)
        args.exStyle |= WS_EX_CLIENTEDGE;
}

void TAuScrollBox::HandleCreated() {
    UpdateScrollBars();
}

void TAuScrollBox::Resized() {
    UpdateScrollBars();
}

void TAuScrollBox::ChildrenLoaded() {
    UpdateScrollBars();
}

void TAuScrollBox::ChildrenChanged() {
    // While the children are being loaded ChildrenLoaded does it once.
    if (!AlignSuspended())
        UpdateScrollBars();
}

void TAuScrollBox::PropertiesChanged() {
    SetColor(Props().BackColor);
    if (HWND h = Handle()) {
        LONG ex = GetWindowLongW(h, GWL_EXSTYLE);
        LONG want = Props().Border != 0 ? (ex | WS_EX_CLIENTEDGE) : (ex & ~WS_EX_CLIENTEDGE);
        if (want != ex) {
            SetWindowLongW(h, GWL_EXSTYLE, want);
            SetWindowPos(h, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                             SWP_FRAMECHANGED);
        }
    }
    UpdateScrollBars();
    Invalidate();
}

void TAuScrollBox::UpdateScrollBars() {
    HWND h = Handle();
    if (!h)
        return;
    if (DesignView()) {
        // The design view shows the whole design: no scroll bars.
        ShowScrollBar(h, SB_BOTH, FALSE);
        SetScrollOffset(POINT{0, 0});
        return;
    }
    // How far the children reach; aligned children follow the box anyway.
    SIZE extent{0, 0};
    for (int i = 0; i < ChildCount(); ++i) {
        const win::Control& c = Child(i);
        // Hidden children and aligned children are skipped, so only the far edges of freely placed
        // children set the extent.
        if (!c.Visible() || c.GetAlign() != win::Align::None)
            continue;
        extent.cx = std::max<LONG>(extent.cx, c.BoundsRect().right);
        extent.cy = std::max<LONG>(extent.cy, c.BoundsRect().bottom);
    }
    extent_ = extent;
    // Showing one bar narrows the other side: settle in two rounds.
    for (int round = 0; round < 2; ++round) {
        RECT client;
        GetClientRect(h, &client);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        // A range that fits in the page hides the bar.
        si.nMax = std::max<LONG>(extent.cx - 1, 0);
        si.nPage = static_cast<UINT>(std::max<LONG>(client.right, 1));
        SetScrollInfo(h, SB_HORZ, &si, TRUE);
        si.nMax = std::max<LONG>(extent.cy - 1, 0);
        si.nPage = static_cast<UINT>(std::max<LONG>(client.bottom, 1));
        SetScrollInfo(h, SB_VERT, &si, TRUE);
    }
    // The extent may have shrunk, so the current offset is clamped again.
    POINT s = ScrollOffset();
    ScrollTo(s.x, s.y);
}

void TAuScrollBox::ScrollTo(int x, int y) {
    HWND h = Handle();
    if (!h)
        return;
    RECT client;
    GetClientRect(h, &client);
    // With an extent of 500 and a client 300 wide, x stays within 0 to 200; an extent narrower
    // than the client pins it at 0.
    x = std::clamp<int>(x, 0, std::max<LONG>(extent_.cx - client.right, 0));
    y = std::clamp<int>(y, 0, std::max<LONG>(extent_.cy - client.bottom, 0));
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_POS;
    si.nPos = x;
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
    si.nPos = y;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    SetScrollOffset(POINT{x, y});
}

void TAuScrollBox::Scroll(int bar, int code) {
    HWND h = Handle();
    const std::optional<int> target =
        win::ScrollTarget(h, bar, code, PageScale().ToDevice(kLineStep));
    // No target means the bar code gives nothing to scroll to.
    if (!target)
        return;
    const int pos = *target;
    POINT s = ScrollOffset();
    if (bar == SB_HORZ)
        ScrollTo(pos, s.y);
    else
        ScrollTo(s.x, pos);
    // Paints the scrolled content at once instead of waiting for the next paint.
    UpdateWindow(h);
}

LRESULT TAuScrollBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wp));
        return 0;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wp));
        return 0;
    case WM_MOUSEWHEEL: {
        const int delta = GET_WHEEL_DELTA_WPARAM(wp);
        POINT s = ScrollOffset();
        // One notch of 120 moves three line steps, which is 48 pixels where ToDevice(16) is 16; a
        // positive delta scrolls up.
        ScrollTo(s.x, s.y - delta * 3 * PageScale().ToDevice(kLineStep) / WHEEL_DELTA);
        return 0;
    }
    default:
        return TAuKind::HandleMessage(msg, wp, lp);
    }
}

} // namespace orv::objects
