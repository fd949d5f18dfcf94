// The design window's frame: the page host's border, caption, icons and menu
// strip copied onto it, its size taken back into the page, and its place in
// the scrolled design area.
#include "editor/design/surface_live_win32.h"
#include "editor/design/surface_win32.h"
#include "editor/mainform_impl.h"

#include "objects/containers.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/platform.h"

#include <windowsx.h>

#include <algorithm>

namespace orv::editor {

using design::Box;
using design::Pt;
using model::TAuObject;
using model::TAuObjectKind;

// ------------------------------------------------------------ the mirror

void MainForm::Impl::RebuildDesignFrame() {
    surface_->RebuildFrame();
}

void MainForm::Impl::RepaintDesignView() {
    surface_->Repaint();
}

// Null whenever no page is loaded; every caller here takes a null root to mean that nothing is
// framed or editable.
TAuObject* DesignSurface::Root() const {
    return f_.ep_.loadedPage >= 0 ? f_.host_->Page().Root.get() : nullptr;
}

// Design coordinates start at the page area's top-left corner, pushed down by the strip. With the
// page area at (0,0) and a 20-pixel strip, a client point (10,30) is design point (10,10).
POINT DesignSurface::PageOrigin() const {
    win::WinControl& area = f_.host_->PageArea();
    return {area.Left(), stripHeight_ + area.Top()};
}

// GET_X_LPARAM and GET_Y_LPARAM keep the sign, so a point left of or above the window during
// capture gives negative design coordinates.
Pt DesignSurface::ToDesign(LPARAM lp) const {
    POINT o = PageOrigin();
    return {GET_X_LPARAM(lp) - o.x, GET_Y_LPARAM(lp) - o.y};
}

// Only a root whose control is a TAuPanel gets the grid. Any other root is left as it is.
void DesignSurface::GridChanged() {
    TAuObject* root = Root();
    if (!root)
        return;
    if (auto* panel = dynamic_cast<objects::TAuPanel*>(objects::ControlOf(*root))) {
        panel->Back().SetGrid(f_.settings_.displayGrid, f_.settings_.gridSizeX,
                              f_.settings_.gridSizeY);
        panel->Invalidate();
    }
}

// rebuilding_ stays set while this method changes styles and sizes, so the WM_SIZE and
// WM_EXITSIZEMOVE it causes are not taken as sizing by the user. SW_SHOWNA shows the window
// without activating it.
void DesignSurface::RebuildFrame() {
    framedRoot_ = Root();
    rebuilding_ = true;
    bool shown = Root() != nullptr;
    ShowWindow(window_, shown ? SW_SHOWNA : SW_HIDE);
    if (shown) {
        HWND host = f_.host_->Handle();
        // The host's frame: its border, caption and icons, with the extended
        // styles that make a tool window's small caption or a dialog frame.
        const LONG frameBits = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX |
                               WS_MAXIMIZEBOX | WS_BORDER | WS_DLGFRAME;
        const LONG frameEx =
            WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP | WS_EX_WINDOWEDGE;
        // Each style word keeps the design window's own bits outside the frame set and takes only
        // the frame bits from the host.
        LONG style = (GetWindowLongW(window_, GWL_STYLE) & ~frameBits) |
                     (GetWindowLongW(host, GWL_STYLE) & frameBits);
        LONG ex = (GetWindowLongW(window_, GWL_EXSTYLE) & ~frameEx) |
                  (GetWindowLongW(host, GWL_EXSTYLE) & frameEx);
        SetWindowLongW(window_, GWL_STYLE, style);
        SetWindowLongW(window_, GWL_EXSTYLE, ex);
        // SWP_FRAMECHANGED makes the system recompute the non-client area, so the copied frame
        // bits take effect at once.
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        wchar_t caption[512] = {};
        GetWindowTextW(host, caption, 512);
        SetWindowTextW(window_, caption);
        CopyIcons();
        // The host's menu bar is the part of its frame above the client
        // area that the design window's own frame lacks: that is the strip.
        RECT hw, hc, dw, dc;
        GetWindowRect(host, &hw);
        GetClientRect(host, &hc);
        GetWindowRect(window_, &dw);
        GetClientRect(window_, &dc);
        POINT ho{0, 0}, dorg{0, 0};
        ClientToScreen(host, &ho);
        ClientToScreen(window_, &dorg);
        HMENU menu = GetMenu(host);
        stripHeight_ = 0;
        // After the style copy both frames match, so the host's extra distance from window top to
        // client top is its menu bar. For example, 51 for the host against 31 for the design
        // window gives a 20-pixel strip. A menu with no items gives no strip.
        if (menu && GetMenuItemCount(menu) > 0)
            stripHeight_ = std::max(0L, (ho.y - hw.top) - (dorg.y - dw.top));
        BuildStrip();
        // The page area keeps the host's client size under the strip.
        int frameW = (dw.right - dw.left) - dc.right, frameH = (dw.bottom - dw.top) - dc.bottom;
        SetWindowPos(window_, nullptr, 0, 0, hc.right + frameW, hc.bottom + stripHeight_ + frameH,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GridChanged();
    }
    // rebuilding_ is cleared before PlaceInArea, which may send size messages. Any drag in
    // progress is dropped because the objects may have been replaced. frameRebuilt_ is set only
    // for the length of this one Repaint.
    rebuilding_ = false;
    dragMode_ = -1;
    PlaceInArea();
    frameRebuilt_ = true;
    Repaint();
    frameRebuilt_ = false;
}

// The page icon shows in the design window's caption as in the host's.
void DesignSurface::CopyIcons() {
    HWND host = f_.host_->Handle();
    for (WPARAM which : {static_cast<WPARAM>(ICON_BIG), static_cast<WPARAM>(ICON_SMALL)}) {
        auto icon = reinterpret_cast<HICON>(SendMessageW(host, WM_GETICON, which, 0));
        // The design window gets its own copy of each icon. The icon it replaces is destroyed, so
        // repeated rebuilds do not leave old copies behind.
        HICON copy = icon ? CopyIcon(icon) : nullptr;
        auto old = reinterpret_cast<HICON>(
            SendMessageW(window_, WM_SETICON, which, reinterpret_cast<LPARAM>(copy)));
        if (old)
            DestroyIcon(old);
    }
}

// The top-level items of the page's menu bar as the strip shows them:
// captions without their "&" and the items' bitmaps.
void DesignSurface::BuildStrip() {
    strip_.clear();
    // With no strip height there is nothing to draw, so the list stays empty.
    if (stripHeight_ <= 0)
        return;
    for (const model::TMenuItem& item : f_.host_->Page().MenuBarItems) {
        if (!item.Visible)
            continue;
        StripItem s;
        // Every '&' is dropped, so "&File" becomes "File".
        for (char c : item.Caption)
            if (c != '&')
                s.caption += c;
        // A caption left empty becomes a single space, so the item's entry is never an empty
        // string.
        if (s.caption.empty())
            s.caption = " ";
        if (!item.Bitmap.Empty())
            gfx::DecodePicture(model::PictureFormatOf(item.Bitmap.Class), item.Bitmap.Bytes.data(),
                               item.Bitmap.Bytes.size(), &s.bitmap);
        strip_.push_back(std::move(s));
    }
}

void DesignSurface::Hide() {
    ShowWindow(window_, SW_HIDE);
    // With the window hidden, PlaceInArea sets both scroll ranges to zero, which removes the bars.
    framedRoot_ = nullptr;
    PlaceInArea();
}

void DesignSurface::SizedByBorder() {
    HWND host = f_.host_->Handle();
    RECT dc, hw, hc;
    GetClientRect(window_, &dc);
    GetWindowRect(host, &hw);
    GetClientRect(host, &hc);
    // The host's client area takes the design window's less the strip; the
    // host's frame (its menu bar included) stays its own.
    int outerW = dc.right + (hw.right - hw.left) - hc.right;
    int outerH = std::max(0L, dc.bottom - stripHeight_) + (hw.bottom - hw.top) - hc.bottom;
    model::TPageRecord& page = f_.host_->Page();
    int w = MulDiv(outerW, 96, f_.dpi_), h = MulDiv(outerH, 96, f_.dpi_);
    // An unchanged size means the window was only moved, so it is only placed again.
    if (w == page.Width && h == page.Height) {
        PlaceInArea();
        return;
    }
    // BeforeChange is called before the page record changes. RebuildFrame then sizes the design
    // window to whatever frame the host took on in ApplyPageFrame.
    BeforeChange();
    page.Width = w;
    page.Height = h;
    f_.host_->ApplyPageFrame();
    f_.SetPageModified();
    RebuildFrame();
    f_.RefreshInspector();
}

// ------------------------------------------------------------ the design area

namespace {
// Added on each side, so a page larger than the area scrolls with 8 pixels of space at either end.
constexpr int kAreaMargin = 8; // around a page larger than the design area
constexpr int kScrollLine = 16;
} // namespace

// placing_ blocks re-entry: setting the scroll ranges can resize the area, and AreaProc answers
// WM_SIZE by calling this method again. size is the window's outer size plus both margins, or zero
// while the window is hidden.
void DesignSurface::PlaceInArea() {
    HWND area = f_.design_;
    if (!area || !window_ || placing_)
        return;
    placing_ = true;
    const bool shown = IsWindowVisible(window_) != FALSE;
    RECT wr{};
    GetWindowRect(window_, &wr);
    const int size[2] = {shown ? static_cast<int>(wr.right - wr.left) + 2 * kAreaMargin : 0,
                         shown ? static_cast<int>(wr.bottom - wr.top) + 2 * kAreaMargin : 0};
    // A scroll bar that comes or goes changes the other side's room: the
    // ranges are set until the client area stays as it is.
    RECT ac{};
    // Each pass sets both ranges from the current client size and stops once the client size stays
    // the same. A bar that appears in one pass can shrink the other axis's room for the next pass.
    // The loop is capped at three passes.
    for (int pass = 0; pass < 3; ++pass) {
        GetClientRect(area, &ac);
        const int room[2] = {static_cast<int>(ac.right), static_cast<int>(ac.bottom)};
        for (int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_RANGE | SIF_PAGE;
            si.nMin = 0;
            // The range is inclusive, so nMax is size - 1. A bar shows only while size is larger
            // than the page, the room.
            si.nMax = std::max(0, size[bar] - 1);
            si.nPage = static_cast<UINT>(std::max(0, room[bar]));
            SetScrollInfo(area, bar, &si, TRUE);
        }
        RECT now{};
        GetClientRect(area, &now);
        if (EqualRect(&now, &ac))
            break;
    }
    GetClientRect(area, &ac);
    if (shown) {
        int at[2] = {};
        const int room[2] = {static_cast<int>(ac.right), static_cast<int>(ac.bottom)};
        for (int bar : {SB_HORZ, SB_VERT}) {
            // A page that fits is centred: a 400-pixel window in 600 pixels of room sits at 100.
            // Otherwise the margin is offset by the scroll position: with size 416, room 300 and
            // the position at its last value of 116, the window sits at -108 and its right edge at
            // 292, leaving the 8-pixel margin.
            if (size[bar] <= room[bar]) {
                at[bar] = (room[bar] - (size[bar] - 2 * kAreaMargin)) / 2;
            } else {
                SCROLLINFO si{};
                si.cbSize = sizeof si;
                si.fMask = SIF_POS;
                GetScrollInfo(area, bar, &si);
                at[bar] = kAreaMargin - si.nPos;
            }
        }
        SetWindowPos(window_, nullptr, at[0], at[1], 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    placing_ = false;
}

// The area is scrolled by moving the design window in PlaceInArea, not by scrolling the area's
// pixels. A code that win::ScrollTarget gives no target for is ignored.
void DesignSurface::ScrollArea(int bar, int code) {
    const std::optional<int> target = win::ScrollTarget(f_.design_, bar, code, kScrollLine);
    if (!target)
        return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(f_.design_, bar, &si);
    const int page = static_cast<int>(si.nPage);
    int pos = *target;
    // The last position still shows a full page: nMax 415 with a page of 300 gives 116. A page
    // taken as at least 1 keeps the limit at or below nMax.
    pos = std::clamp(pos, si.nMin, std::max(si.nMin, si.nMax - std::max(page, 1) + 1));
    if (pos == si.nPos)
        return;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(f_.design_, bar, &si, TRUE);
    PlaceInArea();
}

void DesignSurface::WheelArea(int delta, bool horizontal) {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const int bar = horizontal ? SB_HORZ : SB_VERT;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(f_.design_, bar, &si);
    // One notch (delta 120) with 3 lines gives -48 pixels, scrolling up. A negative delta scrolls
    // down. lines keeps its default of 3 if the query fails.
    const int step = -delta * static_cast<int>(std::max(1U, lines)) * kScrollLine / WHEEL_DELTA;
    const int last = std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage), 1) + 1);
    const int pos = std::clamp(si.nPos + step, si.nMin, last);
    if (pos == si.nPos)
        return;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(f_.design_, bar, &si, TRUE);
    PlaceInArea();
}

// Subclass procedure of the design area; data carries the DesignSurface. Exceptions are swallowed
// here so they do not unwind through the system's call into this window procedure.
LRESULT CALLBACK DesignSurface::AreaProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                         DWORD_PTR data) {
    auto* self = reinterpret_cast<DesignSurface*>(data);
    try {
        switch (msg) {
        case WM_SIZE: {
            // The default handling runs first so the new client size is in place before the window
            // is placed in it.
            LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
            self->PlaceInArea();
            return r;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            // An lp of 0 means the message comes from the area's own standard scroll bars, not
            // from a scroll bar control.
            if (lp == 0) {
                self->ScrollArea(msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wp));
                return 0;
            }
            break;
        case WM_MOUSEWHEEL:
            // Shift turns the vertical wheel into horizontal scrolling.
            self->WheelArea(GET_WHEEL_DELTA_WPARAM(wp), (GET_KEYSTATE_WPARAM(wp) & MK_SHIFT) != 0);
            return 0;
        case WM_MOUSEHWHEEL:
            // The horizontal wheel reports tilting right as a positive delta. Negating it here
            // cancels WheelArea's own negation, so tilting right moves the position right.
            self->WheelArea(-GET_WHEEL_DELTA_WPARAM(wp), true);
            return 0;
        default:
            break;
        }
    } catch (...) {
        return 0;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

} // namespace orv::editor
