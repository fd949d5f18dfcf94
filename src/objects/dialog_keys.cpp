#include "objects/dialog_keys.h"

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

LRESULT CALLBACK DialogKeyHook(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && wp == PM_REMOVE && lp) {
        try {
            MSG* m = reinterpret_cast<MSG*>(lp);
            if (m->message == WM_KEYDOWN && (TakeTab(*m) || TAuStandardButton::HandleDialogKey(*m)))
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
    std::vector<win::WinControl*> order;
    for (win::WinControl* c : input::TabOrderList(*top))
        if (InPageObject(*c))
            order.push_back(c);
    auto takes = [](const win::WinControl& c) {
        return input::CanFocus(c) && input::HasTabStop(c);
    };
    const int n = static_cast<int>(order.size());
    // Where the focus is: the innermost control holding the focused window.
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (order[i]->Handle() == from || IsChild(order[i]->Handle(), from))
            at = i;
    if (at < 0)
        at = backwards ? n : -1;
    for (int step = 1; step <= n; ++step) {
        const int i = ((at + (backwards ? -step : step)) % n + n) % n;
        win::WinControl& next = *order[static_cast<size_t>(i)];
        if (!takes(next))
            continue;
        HWND h = next.Handle();
        SetFocus(h);
        // An edit's text is selected whole, as a dialog does.
        if (SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessageW(h, EM_SETSEL, 0, -1);
        return true;
    }
    return false;
}

} // namespace orv::objects
