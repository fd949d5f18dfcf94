/*
 * Runs the two information windows as modal popups over an owner. Each public function keeps the
 * window's state on its own stack and passes its address as the creation parameter. The procedure
 * stores that address at WM_NCCREATE and reads it for every later message, and the caller reads
 * the state back once RunModal returns. WM_CREATE makes the children and hands them to the layout
 * code. OK or Cancel ends the window, and afterwards the caller takes the check box's state or
 * frees the logo bitmap.
 */
#include "editor/infowindows_win32.h"

#include "base/ansi.h"
#include "base/fsys.h"
#include "editor/icons_win32.h"
#include "win/layout.h"
#include "win/modal.h"

#include <richedit.h>

#include <algorithm>
#include <vector>

namespace orv::editor {

namespace {

// Control IDs: WM_CLOSE finds the check box by kIdCheck, and WM_DRAWITEM tells the logo apart by
// kIdLogo.
constexpr int kIdCheck = 101;
constexpr int kIdText = 102;
constexpr int kIdLogo = 103;

using win::layout::Item;
using win::layout::MakeChild;

// A popup window of class cls, laid out when it is made (WM_CREATE), placed
// over owner and modal over it until it is destroyed.
void RunModal(const wchar_t* cls, WNDPROC proc, const std::wstring& caption, HWND owner,
              void* state) {
    win::layout::RegisterDialogClass(cls, proc);
    HWND dlg = CreateWindowExW(WS_EX_DLGMODALFRAME, cls, caption.c_str(),
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, owner, nullptr,
                               GetModuleHandleW(nullptr), state);
    // When the window can't be made, the state stays untouched, so the callers return their
    // defaults.
    if (!dlg)
        return;
    win::layout::CenterOn(dlg, owner);
    // The window's own procedure destroys it when it is done.
    win::RunModalLoop(dlg, owner, [] { return false; });
}

// ------------------------------------------------------------ What's New

struct WhatsNewState {
    // The whole file, streamed into the rich edit box once, at creation.
    std::vector<uint8_t> rtf;
    // Whether the check box is shown at all.
    bool offer = false;
    // Starts true and stays true when the box is hidden, since WM_CLOSE reads the box even then.
    bool checked = true;
};

// Rich edit's stream callback: the cookie holds the buffer and how far it has been read, and each
// call copies up to want bytes and moves the offset on. A 10000-byte file read 4096 at a time
// gives 4096, 4096, 1808, then 0; a count of 0 ends the stream, and returning 0 reports no error.
DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE buffer, LONG want, LONG* got) {
    auto* st = reinterpret_cast<std::pair<const std::vector<uint8_t>*, size_t>*>(cookie);
    size_t left = st->first->size() - st->second;
    size_t n = std::min(left, static_cast<size_t>(want));
    std::copy_n(st->first->data() + st->second, n, buffer);
    st->second += n;
    *got = static_cast<LONG>(n);
    return 0;
}

LRESULT CALLBACK WhatsNewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // st is null for messages that come before WM_NCCREATE; those only reach the default
    // procedure.
    auto* st = reinterpret_cast<WhatsNewState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrW(
            hwnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        break;
    case WM_CREATE: {
        win::layout::Prepare(hwnd);
        HWND text = MakeChild(hwnd, L"RichEdit20W", "",
                              WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                              WS_EX_CLIENTEDGE, kIdText);
        // The cookie lives in this stack frame, which is enough because EM_STREAMIN reads the
        // whole stream before it returns.
        std::pair<const std::vector<uint8_t>*, size_t> cookie{&st->rtf, 0};
        EDITSTREAM es{};
        es.dwCookie = reinterpret_cast<DWORD_PTR>(&cookie);
        es.pfnCallback = ReadRtf;
        SendMessageW(text, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
        HWND check = MakeChild(hwnd, L"BUTTON", "Show this on startup",
                               BS_AUTOCHECKBOX | WS_TABSTOP, 0, kIdCheck);
        SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
        // When not offered, the box still exists, hidden and checked, so the result stays true.
        ShowWindow(check, st->offer ? SW_SHOW : SW_HIDE);
        HWND ok = MakeChild(hwnd, L"BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, IDOK);
        win::layout::Attach(hwnd,
                            win::layout::Column({Item(text).Chars(76).Lines(19),
                                                 win::layout::Row({check, win::layout::Stretch(),
                                                                   win::layout::Buttons({ok})})}));
        SetFocus(ok);
        return 0;
    }
    case WM_COMMAND:
        // OK and Cancel become WM_CLOSE, so the check box is read in one place for every way of
        // closing.
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        st->checked = SendDlgItemMessageW(hwnd, kIdCheck, BM_GETCHECK, 0, 0) == BST_CHECKED;
        DestroyWindow(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// -------------------------------------------------------------- About

// The logo's height on a 96-DPI display.
constexpr int kLogoHeight = 48;

struct AboutState {
    std::wstring version;
    // The logo at the window's resolution, made again when it changes.
    HBITMAP logo = nullptr;
    // The DPI the logo was made for; 0 before the first one is made.
    int logoDpi = 0;

    // Keeps the bitmap while the DPI is unchanged; otherwise the old one is deleted and a new one
    // made at 48 pixels scaled, for example 72 at 144 DPI.
    void MakeLogo(int dpi) {
        if (logo && logoDpi == dpi)
            return;
        if (logo)
            DeleteObject(logo);
        logo = MakeLogoBitmap(MulDiv(kLogoHeight, dpi, 96), GetSysColor(COLOR_BTNFACE));
        logoDpi = dpi;
    }
    // The bitmap's real size, which depends on the drawn width of the name; 0 x 0 when there is no
    // bitmap.
    SIZE LogoSize() const {
        BITMAP bm{};
        if (!logo || !GetObjectW(logo, sizeof bm, &bm))
            return SIZE{0, 0};
        return SIZE{bm.bmWidth, bm.bmHeight};
    }
};

LRESULT CALLBACK AboutProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* st = reinterpret_cast<AboutState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrW(
            hwnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        break;
    case WM_CREATE: {
        // Prepare gives the window's DPI, which the logo is first made at.
        const win::layout::Metrics m = win::layout::Prepare(hwnd);
        st->MakeLogo(m.dpi);
        // Owner-drawn, so WM_DRAWITEM below paints the bitmap into it.
        HWND logo = MakeChild(hwnd, L"STATIC", "", SS_OWNERDRAW, 0, kIdLogo);
        HWND body = MakeChild(hwnd, L"STATIC",
                              "Version " + Narrow(st->version) +
                                  "\r\n\r\nMenus for CDs, DVDs and USB drives: design the pages "
                                  "here, and the launcher beside them plays them when the disc "
                                  "starts.\r\n\r\nPress F1 for the user guide.",
                              SS_NOPREFIX, 0);
        HWND ok = MakeChild(hwnd, L"BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, IDOK);
        // The logo's room in pixels of a 96-DPI display, rounded up, with
        // a pixel to spare for the rounding of its name's width at other
        // resolutions.
        const SIZE logoSize = st->LogoSize();
        // At 144 DPI, a 230-pixel logo gives (22080 + 143) / 144 = 154, plus 2 = 156.
        const int logoWidth = (logoSize.cx * 96 + m.dpi - 1) / m.dpi + 2;
        win::layout::Options options;
        // Called when the window's metrics change; only a new DPI remakes the logo and repaints
        // the static control.
        options.changed = [st, logo](const win::layout::Metrics& now) {
            if (now.dpi != st->logoDpi) {
                st->MakeLogo(now.dpi);
                InvalidateRect(logo, nullptr, TRUE);
            }
        };
        win::layout::Attach(hwnd,
                            win::layout::Column({Item(logo).Px(logoWidth, kLogoHeight),
                                                 Item(body).Wrap(46), win::layout::Buttons({ok})},
                                                6),
                            options);
        SetFocus(ok);
        return 0;
    }
    case WM_DRAWITEM: {
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        // Other owner-drawn items fall through to the default procedure.
        if (di->CtlID != kIdLogo)
            break;
        // The fill uses the same button-face colour the logo was drawn on, so the bitmap's edges
        // don't show.
        FillRect(di->hDC, &di->rcItem, GetSysColorBrush(COLOR_BTNFACE));
        const SIZE size = st->LogoSize();
        HDC mem = CreateCompatibleDC(di->hDC);
        HGDIOBJ old = SelectObject(mem, st->logo);
        // The logo is left-aligned and centred vertically in the control's rectangle.
        const int top = di->rcItem.top + (di->rcItem.bottom - di->rcItem.top - size.cy) / 2;
        BitBlt(di->hDC, di->rcItem.left, top, size.cx, size.cy, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)
            DestroyWindow(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

bool ShowWhatsNewWindow(HWND owner, const std::string& rtfPath, bool offerCheckBox) {
    WhatsNewState st;
    // Reads at most 16 << 20 = 16,777,216 bytes; when the file can't be read, no window is shown
    // and the result is true, as for a checked box.
    if (!fsys::ReadFileBytes(rtfPath, 16 << 20, st.rtf))
        return true;
    st.offer = offerCheckBox;
    // The rich edit library must be loaded so that its window class exists when WM_CREATE makes
    // the box; the static loads it once per process.
    static HMODULE rich = LoadLibraryW(L"riched20.dll");
    (void)rich;
    RunModal(L"OrvexaWhatsNew", WhatsNewProc, L"What's New?", owner, &st);
    return st.checked;
}

void ShowAboutBox(HWND owner, const std::string& version) {
    AboutState st;
    st.version = Widen(version);
    RunModal(L"OrvexaAbout", AboutProc, L"About Orvexa", owner, &st);
    // The state owns the logo, which was made in WM_CREATE and remade on DPI changes, so it is
    // freed here after the window is gone.
    if (st.logo)
        DeleteObject(st.logo);
}

} // namespace orv::editor
