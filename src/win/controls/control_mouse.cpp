// The host's mouse logic: the pointer's control as the pointer moves, the
// pressed element, clicks and double clicks, and leave tracking.
#include "win/controls/control_detail.h"

#include <windowsx.h>

namespace orv::win {

namespace {

MouseArgs MakeArgs(MouseButton button, WPARAM wp, POINT pt, bool dbl, const Scale& scale) {
    MouseArgs a;
    a.button = button;
    a.keys = GET_KEYSTATE_WPARAM(wp);
    a.x = pt.x;
    a.y = pt.y;
    a.pageX = scale.ToPage(pt.x);
    a.pageY = scale.ToPage(pt.y);
    a.doubleClick = dbl;
    return a;
}

} // namespace

void WinControl::ReleasePress() {
    pressed_ = nullptr;
    if (Handle() && !IsNative() && GetCapture() == Handle())
        ReleaseCapture();
}

bool WinControl::HandleMouse(UINT msg, WPARAM wp, LPARAM lp) {
    const POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    // Converts a host client point to the child's own coordinates: windowless children are drawn
    // at their bounds minus the scroll offset, so pt (50, 30) with scroll (0, 20) over a child at
    // (10, 40) gives (40, 10).
    auto local = [&](Control* c) {
        if (c == this)
            return pt;
        return POINT{pt.x + scroll_.x - c->Left(), pt.y + scroll_.y - c->Top()};
    };
    // SetHover raises enter and leave handlers, and one of them may destroy this host, so the
    // token is checked before anything else here is touched.
    std::weak_ptr<char> self = LifeToken();
    switch (msg) {
    case WM_MOUSEMOVE: {
        // Leave tracking ends at each WM_MOUSELEAVE, so the next move asks for it again.
        if (!trackingLeave_ && Handle()) {
            TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, Handle(), 0};
            trackingLeave_ = TrackMouseEvent(&tme) != FALSE;
        }
        RECT client;
        GetClientRect(Handle(), &client);
        // Hover uses includeDisabled, so disabled controls still get enter, leave and hints, while
        // move events go to enabled ones only; a point outside the client area hovers nothing.
        detail::SetHover(PtInRect(&client, pt) ? ControlAt(pt, true) : nullptr);
        if (self.expired())
            return true;
        // While a left press is held, every move goes to the pressed control, even when the
        // pointer is outside it.
        Control* target = pressed_ ? pressed_ : ControlAt(pt, false);
        target->DoMouseMove(MakeArgs(MouseButton::Left, wp, local(target), false, PageScale()));
        return true;
    }
    case WM_MOUSELEAVE:
        trackingLeave_ = false;
        // Only the host of the hovered control clears it, and not during a press, so a late leave
        // from another host cannot undo that host's hover.
        if (Control* hovered = HoveredControl(); hovered && hovered->Host() == this && !pressed_)
            detail::SetHover(nullptr);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: {
        detail::HideHint();
        const bool dbl =
            msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
        const MouseButton button =
            (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)   ? MouseButton::Left
            : (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK) ? MouseButton::Right
                                                                 : MouseButton::Middle;
        Control* target = ControlAt(pt, false);
        std::weak_ptr<char> life = target->LifeToken();
        if (button == MouseButton::Left) {
            pressed_ = target;
            // The release after a double click makes no click, since DoDblClick was already raised
            // on the press.
            pressClicks_ = !dbl;
            // Native controls capture the pointer themselves; taking it
            // from them would cancel their own press.
            if (!IsNative())
                SetCapture(Handle());
            if (dbl)
                target->DoDblClick();
        }
        // DoDblClick may have destroyed the target.
        if (!life.expired())
            target->DoMouseDown(MakeArgs(button, wp, local(target), dbl, PageScale()));
        return true;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const MouseButton button = msg == WM_LBUTTONUP   ? MouseButton::Left
                                   : msg == WM_RBUTTONUP ? MouseButton::Right
                                                         : MouseButton::Middle;
        Control* target = ControlAt(pt, false);
        bool click = false;
        if (button == MouseButton::Left && pressed_) {
            target = pressed_;
            const POINT lp2 = local(target);
            // The click needs the release inside the pressed control: for a width of 80, a local x
            // of 80 is already outside.
            click = pressClicks_ && synthesizeClick_ && lp2.x >= 0 && lp2.y >= 0 &&
                    lp2.x < target->Width() && lp2.y < target->Height();
            ReleasePress();
        }
        std::weak_ptr<char> life = target->LifeToken();
        // The arguments are built before DoClick, since its handler may move or destroy the
        // target.
        const MouseArgs args = MakeArgs(button, wp, local(target), false, PageScale());
        if (click)
            target->DoClick();
        if (!life.expired())
            target->DoMouseUp(args);
        return true;
    }
    case WM_CAPTURECHANGED:
        // lp is the window taking the capture; when it is another window, the press is forgotten
        // so its release makes no click.
        if (reinterpret_cast<HWND>(lp) != Handle())
            pressed_ = nullptr;
        return false;
    default:
        return false;
    }
}

} // namespace orv::win
