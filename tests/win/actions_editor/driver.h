// Drives the editor's modal dialogs as a user does, from a second thread
// while the test's own thread sits in the dialog's modal loop: windows found
// by caption, controls by class and caption, clicks posted at a control's
// centre, typing as character messages, list entries chosen with the arrow
// keys.
#pragma once

#include "base/ansi.h"
#include "support/pump.h"
#include "win/controls/surface.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace orv::test {

class Driver {
public:
    explicit Driver(DWORD uiThread) : ui_(uiThread) {}

    // The visible top-level window of the UI thread with this caption.
    HWND Window(const std::string& caption, int limitMs = 5000) {
        for (int waited = 0; waited < limitMs; waited += 20) {
            HWND found = nullptr;
            WindowSearch ctx{Widen(caption), &found};
            EnumThreadWindows(ui_, &Driver::MatchWindow, reinterpret_cast<LPARAM>(&ctx));
            if (found)
                return found;
            Sleep(20);
        }
        ADD_FAILURE() << "no window \"" << caption << "\"";
        failed_ = true;
        return nullptr;
    }

    // The n-th (from 0) visible child of a class, with the caption when given.
    HWND Child(HWND parent, const wchar_t* cls, const std::string& caption = "", int n = 0) {
        ChildSearch ctx{cls, Widen(caption), caption.empty(), n, nullptr};
        EnumChildWindows(parent, &Driver::MatchChild, reinterpret_cast<LPARAM>(&ctx));
        if (!ctx.out) {
            ADD_FAILURE() << "no control " << Narrow(cls) << " \"" << caption << "\"";
            failed_ = true;
        }
        return ctx.out;
    }

    HWND ButtonOf(HWND dlg, const std::string& caption) { return Child(dlg, L"Button", caption); }

    // A left click at (x, y) of a control's client area, handled before
    // this returns.
    void ClickAt(HWND h, int x, int y) {
        if (!h)
            return;
        LPARAM at = MAKELPARAM(x, y);
        SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(h, WM_LBUTTONUP, 0, at);
    }
    // The same click posted, for controls that follow the mouse in a loop
    // of their own and for clicks that open a modal dialog (whose window
    // the caller then waits for).
    void PostClickAt(HWND h, int x, int y) {
        if (!h)
            return;
        LPARAM at = MAKELPARAM(x, y);
        PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(h, WM_LBUTTONUP, 0, at);
        Settle(h);
    }
    void Click(HWND h) {
        if (!h)
            return;
        RECT r;
        GetClientRect(h, &r);
        ClickAt(h, r.right / 2, r.bottom / 2);
    }
    void ClickOpening(HWND h) {
        if (!h)
            return;
        RECT r;
        GetClientRect(h, &r);
        PostClickAt(h, r.right / 2, r.bottom / 2);
    }
    // Clicks the dialog's button with that caption.
    void Press(HWND dlg, const std::string& caption) { Click(ButtonOf(dlg, caption)); }
    // Closes a nested dialog with a button and waits until the dialog
    // below it has taken the result.
    void PressClosing(HWND dlg, const std::string& caption, HWND below) {
        Press(dlg, caption);
        WaitFor([&] { return !IsWindowVisible(dlg); });
        Settle(below);
    }
    void PressOpening(HWND dlg, const std::string& caption) {
        ClickOpening(ButtonOf(dlg, caption));
    }

    // Types text at the end of a control's text: the End key, then
    // character messages.
    void Type(HWND h, const std::string& text) {
        if (!h)
            return;
        SendMessageW(h, WM_KEYDOWN, VK_END, 1);
        SendMessageW(h, WM_KEYUP, VK_END, 1);
        for (wchar_t c : Widen(text))
            SendMessageW(h, WM_CHAR, c, 1);
    }
    // Selects all of an edit's text and deletes it, as Ctrl+A, Delete.
    void ClearEdit(HWND h) {
        SendMessageW(h, EM_SETSEL, 0, -1);
        SendMessageW(h, WM_KEYDOWN, VK_DELETE, 1);
        SendMessageW(h, WM_KEYUP, VK_DELETE, 1);
    }

    // Moves a drop-down list's selection to the entry with this text with
    // the arrow keys.
    void Choose(HWND combo, const std::string& text) {
        if (!combo)
            return;
        int want = static_cast<int>(SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(Widen(text).c_str())));
        if (want < 0) {
            ADD_FAILURE() << "no entry " << text;
            failed_ = true;
            return;
        }
        for (int guard = 0; guard < 200; ++guard) {
            int cur = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
            if (cur == want)
                return;
            WPARAM key = cur < want ? VK_DOWN : VK_UP;
            SendMessageW(combo, WM_KEYDOWN, key, 1);
            SendMessageW(combo, WM_KEYUP, key, 1);
        }
        ADD_FAILURE() << "could not reach entry " << text;
        failed_ = true;
    }

    // Clicks row of a report list view on its first column.
    void ClickRow(HWND list, int row) {
        RECT r{};
        r.left = LVIR_LABEL;
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        PostClickAt(list, r.left + 10, (r.top + r.bottom) / 2);
        // The list tracks the mouse in a loop of its own: wait for the row.
        WaitFor([&] {
            return SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) ==
                   row;
        });
        Settle(list);
    }
    // Waits up to two seconds for done().
    static bool WaitFor(const std::function<bool()>& done) {
        for (int waited = 0; waited < 2000; waited += 10) {
            if (done())
                return true;
            Sleep(10);
        }
        return done();
    }
    // A list view cell's text.
    std::string Cell(HWND list, int row, int col) {
        wchar_t buf[512] = {};
        LVITEMW it{};
        it.iSubItem = col;
        it.pszText = buf;
        it.cchTextMax = 512;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&it));
        return Narrow(buf);
    }

    // The rectangle of a tree item's text.
    static RECT ItemRect(HWND tree, HTREEITEM item) {
        // The message takes the item in the rectangle's first bytes.
        union {
            RECT rect;
            HTREEITEM item;
        } u{};
        u.item = item;
        SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&u.rect));
        return u.rect;
    }
    void ClickItem(HWND tree, HTREEITEM item) {
        RECT r = ItemRect(tree, item);
        PostClickAt(tree, r.left + 5, (r.top + r.bottom) / 2);
        WaitFor([&] {
            return reinterpret_cast<HTREEITEM>(
                       SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)) == item;
        });
        Settle(tree);
    }
    // Drags a tree item onto another with the left button: down on the
    // first, a move onto the second, and the button released there, to the
    // window that holds the mouse by then.
    void DragItem(HWND tree, HTREEITEM from, HTREEITEM to) {
        RECT a = ItemRect(tree, from), b = ItemRect(tree, to);
        POINT start{a.left + 5, (a.top + a.bottom) / 2};
        POINT end{b.left + 5, (b.top + b.bottom) / 2};
        PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
        PostMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
        // The drag has begun when the dialog holds the mouse.
        HWND target = nullptr;
        for (int waited = 0; waited < 3000 && !target; waited += 10) {
            GUITHREADINFO gi{};
            gi.cbSize = sizeof gi;
            GetGUIThreadInfo(ui_, &gi);
            target = gi.hwndCapture != tree ? gi.hwndCapture : nullptr;
            if (!target)
                Sleep(10);
        }
        if (!target) {
            ADD_FAILURE() << "the drag did not begin";
            failed_ = true;
            return;
        }
        MapWindowPoints(tree, target, &end, 1);
        PostMessageW(target, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
        PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
        for (int waited = 0; waited < 3000; waited += 10) {
            GUITHREADINFO gi{};
            gi.cbSize = sizeof gi;
            GetGUIThreadInfo(ui_, &gi);
            if (gi.hwndCapture != target)
                break;
            Sleep(10);
        }
        Settle(tree);
    }
    static HTREEITEM Root(HWND tree, int n) {
        HTREEITEM h =
            reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        while (h && n-- > 0)
            h = reinterpret_cast<HTREEITEM>(
                SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(h)));
        return h;
    }

    static std::string TextOf(HWND h) {
        wchar_t t[1024] = {};
        GetWindowTextW(h, t, 1024);
        return Narrow(t);
    }

    // Waits until the UI thread has handled what was posted before.
    void Settle(HWND h) {
        for (int i = 0; i < 8; ++i) {
            DWORD_PTR r = 0;
            SendMessageTimeoutW(h, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &r);
        }
    }

    bool Failed() const { return failed_; }

    // Posts WM_CLOSE to every dialog of the UI thread still shown.
    static BOOL CALLBACK CloseDialog(HWND h, LPARAM) {
        wchar_t k[64] = {};
        GetClassNameW(h, k, 64);
        if (IsWindowVisible(h) && lstrcmpW(k, L"OrvexaEditorDialog") == 0)
            PostMessageW(h, WM_CLOSE, 0, 0);
        return TRUE;
    }

private:
    struct WindowSearch {
        std::wstring want;
        HWND* out;
    };
    struct ChildSearch {
        std::wstring cls, text;
        bool anyText;
        int n;
        HWND out;
    };
    static BOOL CALLBACK MatchWindow(HWND h, LPARAM lp) {
        auto* c = reinterpret_cast<WindowSearch*>(lp);
        wchar_t t[256] = {};
        GetWindowTextW(h, t, 256);
        if (IsWindowVisible(h) && c->want == t) {
            *c->out = h;
            return FALSE;
        }
        return TRUE;
    }
    static BOOL CALLBACK MatchChild(HWND h, LPARAM lp) {
        auto* c = reinterpret_cast<ChildSearch*>(lp);
        wchar_t k[64] = {}, t[256] = {};
        GetClassNameW(h, k, 64);
        GetWindowTextW(h, t, 256);
        if (!IsWindowVisible(h) || lstrcmpiW(k, c->cls.c_str()) != 0)
            return TRUE;
        if (!c->anyText && c->text != t)
            return TRUE;
        if (c->n-- == 0) {
            c->out = h;
            return FALSE;
        }
        return TRUE;
    }

    DWORD ui_;
    bool failed_ = false;
};

// The dialog as it is on screen, kept as a PNG for a person to look at.
inline void Shot(HWND h, const std::string& name) {
    // Painting waits for an idle queue; have it done now.
    RedrawWindow(h, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(50);
    RECT r;
    GetWindowRect(h, &r);
    int w = r.right - r.left, ht = r.bottom - r.top;
    HDC wdc = GetWindowDC(h);
    HDC mem = CreateCompatibleDC(wdc);
    BITMAPINFO bi = win::TopDownBitmapInfo(w, ht);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(wdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, ht, wdc, 0, 0, SRCCOPY);
    GdiFlush();
    gfx::Image img;
    img.width = w;
    img.height = ht;
    img.pixels.assign(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + w * ht);
    for (auto& p : img.pixels)
        p |= 0xFF000000u;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(h, wdc);
    test::KeepShot(img, name);
}

// Runs script on a second thread while modal() runs the dialog on this
// one. When the script fails, the dialogs still open are closed so the
// test ends.
template <class R>
R DriveWhile(const std::function<R()>& modal, const std::function<void(Driver&)>& script) {
    DWORD ui = GetCurrentThreadId();
    std::atomic<bool> finished{false};
    std::thread t([&] {
        Driver d(ui);
        script(d);
        if (d.Failed()) {
            while (!finished) {
                EnumThreadWindows(ui, &Driver::CloseDialog, 0);
                Sleep(100);
            }
        }
    });
    R result = modal();
    finished = true;
    t.join();
    return result;
}

} // namespace orv::test
