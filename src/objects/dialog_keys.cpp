#include "objects/dialog_keys.h"

#include "model/accessibility.h"
#include "objects/aucontrol.h"
#include "objects/buttons.h"
#include "objects/inputs.h"

#include <vector>

namespace orv::objects {

namespace {

struct KeyHook {
    HHOOK hook = nullptr;
    int holders = 0;
};

KeyHook& Hook() {
    static KeyHook hook;
    return hook;
}

// The control or one of its ancestors is a page object.
bool InPageObject(win::Control& control) {
    for (win::Control* c = &control; c; c = c->Parent())
        if (TAuControl::From(c))
            return true;
    return false;
}

bool TakeTab(const MSG& m) {
    if (m.wParam != VK_TAB || !m.hwnd || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    // A control that takes Tab itself keeps it, as in a dialog.
    MSG copy = m;
    if (SendMessageW(m.hwnd, WM_GETDLGCODE, m.wParam, reinterpret_cast<LPARAM>(&copy)) &
        DLGC_WANTTAB)
        return false;
    return MoveTabFocus(m.hwnd, GetKeyState(VK_SHIFT) < 0);
}

// Enter or Space on the windowless control that has the keyboard runs
// what a click on it runs.
bool TakePress(const MSG& m) {
    if (m.wParam != VK_RETURN && m.wParam != VK_SPACE)
        return false;
    win::Control* k = win::KeyboardControl();
    if (!k || !k->Host() || k->Host()->Handle() != m.hwnd || !k->Enabled())
        return false;
    k->DoClick();
    return true;
}

// A windowless page object stops the Tab key when it answers the mouse.
bool WindowlessStop(win::Control& c) {
    TAuControl* t = TAuControl::From(&c);
    return t && t->Record() && model::DescribeObject(*t->Record()).hasActions;
}

// Where the Tab key stops, in order: the windowed controls in tab order
// with the windowless page objects that answer the mouse among them, each
// where it stands among its siblings.
void CollectStops(win::Control& c, std::vector<win::Control*>& out) {
    if (!c.IsWindowed())
        return;
    auto& w = static_cast<win::WinControl&>(c);
    for (int i = 0; i < w.ChildCount(); ++i) {
        win::Control& child = w.Child(i);
        if (child.IsWindowed()) {
            out.push_back(&child);
            CollectStops(child, out);
        } else if (WindowlessStop(child)) {
            out.push_back(&child);
        }
    }
}

LRESULT CALLBACK DialogKeyHook(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && wp == PM_REMOVE && lp) {
        try {
            MSG* m = reinterpret_cast<MSG*>(lp);
            if (m->message == WM_KEYDOWN &&
                (TakeTab(*m) || TakePress(*m) || TAuStandardButton::HandleDialogKey(*m)))
                m->message = WM_NULL; // taken: nothing else sees the key
        } catch (...) {
            // Nothing may unwind into the platform.
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

} // namespace

void HoldDialogKeys() {
    KeyHook& k = Hook();
    if (k.holders++ == 0 && !k.hook)
        k.hook = SetWindowsHookExW(WH_GETMESSAGE, DialogKeyHook, nullptr, GetCurrentThreadId());
}

void ReleaseDialogKeys() {
    KeyHook& k = Hook();
    if (k.holders > 0 && --k.holders == 0 && k.hook) {
        UnhookWindowsHookEx(k.hook);
        k.hook = nullptr;
    }
}

bool MoveTabFocus(HWND from, bool backwards) {
    auto* top = dynamic_cast<win::WinControl*>(win::Window::FromHandle(GetAncestor(from, GA_ROOT)));
    if (!top)
        return false;
    std::vector<win::Control*> all, order;
    CollectStops(*top, all);
    for (win::Control* c : all)
        if (InPageObject(*c))
            order.push_back(c);
    auto takes = [](win::Control& c) {
        if (!c.IsWindowed())
            return c.Showing() && c.Enabled() && c.Host() && c.Host()->Handle();
        auto& w = static_cast<win::WinControl&>(c);
        return input::CanFocus(w) && input::HasTabStop(w);
    };
    const int n = static_cast<int>(order.size());
    // Where the focus is: the windowless control that has the keyboard,
    // else the innermost control holding the focused window.
    int at = -1;
    win::Control* keyboard = win::KeyboardControl();
    for (int i = 0; i < n; ++i) {
        win::Control* c = order[static_cast<size_t>(i)];
        if (keyboard
                ? c == keyboard
                : c->IsWindowed() && (static_cast<win::WinControl*>(c)->Handle() == from ||
                                      IsChild(static_cast<win::WinControl*>(c)->Handle(), from)))
            at = i;
    }
    if (at < 0)
        at = backwards ? n : -1;
    for (int step = 1; step <= n; ++step) {
        const int i = ((at + (backwards ? -step : step)) % n + n) % n;
        win::Control& next = *order[static_cast<size_t>(i)];
        if (!takes(next))
            continue;
        if (!next.IsWindowed()) {
            win::SetKeyboardControl(&next);
            if (TAuControl* t = TAuControl::From(&next); t && t->PageHost())
                t->PageHost()->ObjectKeyboardFocus(*t);
            return true;
        }
        win::SetKeyboardControl(nullptr);
        HWND h = static_cast<win::WinControl&>(next).Handle();
        SetFocus(h);
        // An edit's text is selected whole, as a dialog does.
        if (SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessageW(h, EM_SETSEL, 0, -1);
        return true;
    }
    return false;
}

} // namespace orv::objects
