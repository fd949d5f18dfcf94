#include "editor/infowindows_win32.h"

#include "base/ansi.h"
#include "base/fsys.h"
#include "editor/icons_win32.h"
#include "win/modal.h"

#include <richedit.h>

#include <algorithm>
#include <vector>

namespace orv::editor {

namespace {

constexpr int kIdCheck = 101;
constexpr int kIdText = 102;

int ScaleOf(HWND w, int v) {
    HDC dc = GetDC(w);
    int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(w, dc);
    return MulDiv(v, dpi, 96);
}

HFONT DialogFont() {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    return CreateFontIndirectW(&ncm.lfMessageFont);
}

// A popup window of class cls, modal over owner until it is destroyed.
void RunModal(const wchar_t* cls, WNDPROC proc, const std::wstring& caption, int width, int height,
              HWND owner, void* state) {
    WNDCLASSW wc{};
    if (!GetClassInfoW(GetModuleHandleW(nullptr), cls, &wc)) {
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = cls;
        RegisterClassW(&wc);
    }
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT r{0, 0, ScaleOf(owner, width), ScaleOf(owner, height)};
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME);
    int w = r.right - r.left, h = r.bottom - r.top;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner)
        GetWindowRect(owner, &area);
    HWND dlg = CreateWindowExW(WS_EX_DLGMODALFRAME, cls, caption.c_str(), style,
                               area.left + (area.right - area.left - w) / 2,
                               area.top + (area.bottom - area.top - h) / 2, w, h, owner, nullptr,
                               GetModuleHandleW(nullptr), state);
    if (!dlg)
        return;
    // The window's own procedure destroys it when it is done.
    win::RunModalLoop(dlg, owner, [] { return false; });
}

HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w,
           int h, int id, HFONT font, DWORD exStyle = 0) {
    HWND c = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, ScaleOf(parent, x),
                             ScaleOf(parent, y), ScaleOf(parent, w), ScaleOf(parent, h), parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return c;
}

// ------------------------------------------------------------ What's New

struct WhatsNewState {
    std::vector<uint8_t> rtf;
    bool offer = false;
    bool checked = true;
    HFONT font = nullptr;
};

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
    auto* st = reinterpret_cast<WhatsNewState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrW(
            hwnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        break;
    case WM_CREATE: {
        HWND text = Child(hwnd, L"RichEdit20W", L"",
                          WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 8, 8, 464, 300,
                          kIdText, st->font, WS_EX_CLIENTEDGE);
        std::pair<const std::vector<uint8_t>*, size_t> cookie{&st->rtf, 0};
        EDITSTREAM es{};
        es.dwCookie = reinterpret_cast<DWORD_PTR>(&cookie);
        es.pfnCallback = ReadRtf;
        SendMessageW(text, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
        HWND check = Child(hwnd, L"BUTTON", L"Show this on startup", BS_AUTOCHECKBOX | WS_TABSTOP,
                           10, 318, 250, 22, kIdCheck, st->font);
        SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
        ShowWindow(check, st->offer ? SW_SHOW : SW_HIDE);
        HWND ok = Child(hwnd, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 397, 316, 75, 25,
                        IDOK, st->font);
        SetFocus(ok);
        return 0;
    }
    case WM_COMMAND:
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

struct AboutState {
    std::wstring version;
    HFONT font = nullptr, title = nullptr;
    HICON mark = nullptr;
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
        HWND ok = Child(hwnd, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 277, 178, 75, 25,
                        IDOK, st->font);
        SetFocus(ok);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        int s = ScaleOf(hwnd, 64);
        DrawIconEx(dc, ScaleOf(hwnd, 16), ScaleOf(hwnd, 16), st->mark, s, s, 0, nullptr, DI_NORMAL);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0x37, 0x41, 0x4C));
        HGDIOBJ old = SelectObject(dc, st->title);
        RECT r{ScaleOf(hwnd, 96), ScaleOf(hwnd, 18), ScaleOf(hwnd, 352), ScaleOf(hwnd, 52)};
        DrawTextW(dc, L"Orvexa", -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, st->font);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        std::wstring body = L"Version " + st->version +
                            L"\r\n\r\nMenus for CDs, DVDs and USB drives: design the pages "
                            L"here, and the launcher beside them plays them when the disc "
                            L"starts.\r\n\r\nPress F1 for the user guide.";
        RECT b{ScaleOf(hwnd, 96), ScaleOf(hwnd, 56), ScaleOf(hwnd, 352), ScaleOf(hwnd, 170)};
        DrawTextW(dc, body.c_str(), -1, &b, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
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
    if (!fsys::ReadFileBytes(rtfPath, 16 << 20, st.rtf))
        return true;
    st.offer = offerCheckBox;
    st.font = DialogFont();
    static HMODULE rich = LoadLibraryW(L"riched20.dll");
    (void)rich;
    RunModal(L"OrvexaWhatsNew", WhatsNewProc, L"What's New?", 480, 350, owner, &st);
    DeleteObject(st.font);
    return st.checked;
}

void ShowAboutBox(HWND owner, const std::string& version) {
    AboutState st;
    st.version = Widen(version);
    st.font = DialogFont();
    LOGFONTW lf{};
    GetObjectW(st.font, sizeof lf, &lf);
    lf.lfHeight = -ScaleOf(owner, 26);
    lf.lfWeight = FW_BOLD;
    st.title = CreateFontIndirectW(&lf);
    st.mark = IconOf(GlyphPicture(Glyph::Mark, ScaleOf(owner, 64)));
    RunModal(L"OrvexaAbout", AboutProc, L"About Orvexa", 360, 212, owner, &st);
    DestroyIcon(st.mark);
    DeleteObject(st.title);
    DeleteObject(st.font);
}

} // namespace orv::editor
