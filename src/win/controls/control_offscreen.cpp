// Painting a control with its children and child windows into any DC, off
// screen and for hidden windows too, with the window frame drawn by hand.
#include "win/controls/control.h"
#include "win/theme.h"

#include <algorithm>

namespace orv::win {

namespace {

// The frame and scroll bars of a window, drawn from its styles (the
// platform's own non-client printing is not there everywhere).
void DrawNonClient(HWND hwnd, HDC dc, int x, int y) {
    RECT wr;
    GetWindowRect(hwnd, &wr);
    RECT r{x, y, x + wr.right - wr.left, y + wr.bottom - wr.top};
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    const LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
    if (ex & WS_EX_CLIENTEDGE) {
        // A themed control draws its own frame over the classic edge's
        // place; the client area starts inside the edge either way.
        if (theme::DrawClientEdge(hwnd, dc, r))
            InflateRect(&r, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
        else
            DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    }
    if (ex & WS_EX_STATICEDGE)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if ((style & WS_BORDER) && !(style & WS_DLGFRAME)) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    const LONG bars[2] = {OBJID_HSCROLL, OBJID_VSCROLL};
    for (LONG id : bars) {
        SCROLLBARINFO sbi{};
        sbi.cbSize = sizeof sbi;
        if (!GetScrollBarInfo(hwnd, id, &sbi) || (sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE))
            continue;
        RECT bar = sbi.rcScrollBar;
        OffsetRect(&bar, x - wr.left, y - wr.top);
        const bool horz = id == OBJID_HSCROLL;
        const bool enabled = !(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
        // Each arrow button is as long as the bar is thick, or half the bar
        // where that is shorter.
        const int length = static_cast<int>(horz ? bar.right - bar.left : bar.bottom - bar.top);
        const int arrow = std::min(
            static_cast<int>(horz ? bar.bottom - bar.top : bar.right - bar.left), length / 2);
        if (theme::DrawScrollBar(hwnd, dc, !horz, bar, arrow, sbi.xyThumbTop, sbi.xyThumbBottom,
                                 enabled))
            continue;
        FillRect(dc, &bar, GetSysColorBrush(COLOR_SCROLLBAR));
        RECT first = bar, last = bar;
        if (horz)
            first.right = first.left + arrow, last.left = last.right - arrow;
        else
            first.bottom = first.top + arrow, last.top = last.bottom - arrow;
        DrawFrameControl(dc, &first, DFC_SCROLL, horz ? DFCS_SCROLLLEFT : DFCS_SCROLLUP);
        DrawFrameControl(dc, &last, DFC_SCROLL, horz ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN);
        if (sbi.xyThumbBottom > sbi.xyThumbTop) {
            RECT thumb = bar;
            if (horz)
                thumb.left = bar.left + sbi.xyThumbTop, thumb.right = bar.left + sbi.xyThumbBottom;
            else
                thumb.top = bar.top + sbi.xyThumbTop, thumb.bottom = bar.top + sbi.xyThumbBottom;
            DrawFrameControl(dc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
        }
    }
    if ((style & WS_HSCROLL) && (style & WS_VSCROLL)) {
        // The corner between two scroll bars.
        SCROLLBARINFO h{}, v{};
        h.cbSize = v.cbSize = sizeof h;
        if (GetScrollBarInfo(hwnd, OBJID_HSCROLL, &h) &&
            GetScrollBarInfo(hwnd, OBJID_VSCROLL, &v) && !(h.rgstate[0] & STATE_SYSTEM_INVISIBLE) &&
            !(v.rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
            RECT corner{v.rcScrollBar.left, h.rcScrollBar.top, v.rcScrollBar.right,
                        h.rcScrollBar.bottom};
            OffsetRect(&corner, x - wr.left, y - wr.top);
            FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
        }
    }
}

} // namespace

void WinControl::PaintTo(HDC dc, int x, int y, NativePictures* pictures) {
    RECT client{0, 0, Width(), Height()};
    POINT clientOrigin{0, 0};
    if (Handle()) {
        GetClientRect(Handle(), &client);
        RECT wr;
        GetWindowRect(Handle(), &wr);
        POINT o{0, 0};
        ::ClientToScreen(Handle(), &o);
        clientOrigin = POINT{o.x - wr.left, o.y - wr.top};
        if (clientOrigin.x > 0 || clientOrigin.y > 0 || client.right < wr.right - wr.left ||
            client.bottom < wr.bottom - wr.top)
            DrawNonClient(Handle(), dc, x, y);
    }
    // Only what lies inside the target's clip area is painted: a caller that
    // clips to a small area (the design view redrawing a moved object) pays
    // only for the controls under it.
    RECT own{x + clientOrigin.x, y + clientOrigin.y, x + clientOrigin.x + client.right,
             y + clientOrigin.y + client.bottom};
    RECT box, visible;
    const int clipKind = GetClipBox(dc, &box);
    if (clipKind == ERROR)
        box = own;
    if (clipKind == NULLREGION || !IntersectRect(&visible, &own, &box))
        return;
    OffsetRect(&visible, -own.left, -own.top);
    if (Handle() && IsNative()) {
        // Native controls print into a DC of their own at its origin: some
        // take the DC's origin for their window's.
        Surface s;
        if (pictures && pictures->Draw(Handle(), dc, x + clientOrigin.x, y + clientOrigin.y,
                                       client.right, client.bottom)) {
            // A kept picture serves.
        } else if (s.Resize(client.right, client.bottom)) {
            // Controls that paint only part of themselves rely on the
            // background being erased first.
            SendMessageW(Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(s.Dc()), 0);
            SendMessageW(Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(s.Dc()),
                         PRF_CLIENT | PRF_ERASEBKGND);
            BitBlt(dc, x + clientOrigin.x, y + clientOrigin.y, client.right, client.bottom, s.Dc(),
                   0, 0, SRCCOPY);
            if (pictures)
                pictures->Keep(Handle(), s.Dc(), client.right, client.bottom);
        }
    } else {
        Surface s;
        if (s.Resize(client.right, client.bottom)) {
            Canvas c;
            c.dc = s.Dc();
            c.surface = &s;
            c.clip = visible;
            c.designView = DesignView();
            int saved = SaveDC(c.dc);
            IntersectClipRect(c.dc, visible.left, visible.top, visible.right, visible.bottom);
            RenderClient(c);
            RestoreDC(c.dc, saved);
            BitBlt(dc, x + clientOrigin.x, y + clientOrigin.y, client.right, client.bottom, s.Dc(),
                   0, 0, SRCCOPY);
        }
    }
    int saved = SaveDC(dc);
    POINT vo;
    GetViewportOrgEx(dc, &vo);
    // The clip is in device units; children stay inside our client area.
    HRGN clip = CreateRectRgn(vo.x + x + clientOrigin.x, vo.y + y + clientOrigin.y,
                              vo.x + x + clientOrigin.x + client.right,
                              vo.y + y + clientOrigin.y + client.bottom);
    ExtSelectClipRgn(dc, clip, RGN_AND);
    DeleteObject(clip);
    for (auto& child : children_) {
        if (!child->IsWindowed())
            continue;
        auto* w = static_cast<WinControl*>(child.get());
        if (w->Handle() ? !IsWindowVisible(w->Handle()) : !w->Visible())
            continue;
        const int cx = x + clientOrigin.x + w->Left() - scroll_.x,
                  cy = y + clientOrigin.y + w->Top() - scroll_.y;
        RECT area{cx, cy, cx + w->Width(), cy + w->Height()};
        if (RectVisible(dc, &area))
            w->PaintTo(dc, cx, cy, pictures);
    }
    RestoreDC(dc, saved);
}

gfx::Image WinControl::Snapshot() {
    Surface s;
    if (!s.Resize(Width(), Height()))
        return gfx::Image{};
    PaintTo(s.Dc(), 0, 0);
    return s.CopyOut(gfx::Rect{0, 0, Width(), Height()});
}

} // namespace orv::win
