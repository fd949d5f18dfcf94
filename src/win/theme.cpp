// The visual-styles functions, looked up at run time: they are missing
// where themes are not available at all.
#include "win/theme.h"

#include <uxtheme.h>

namespace orv::win::theme {

namespace {

// Pointers into uxtheme, null where the module or an export is missing. Callers test Complete for
// the required set, and they test windowTheme, partSize and margins one by one.
struct ThemeApi {
    using Handle = HANDLE;
    BOOL(WINAPI* isThemeActive)() = nullptr;
    BOOL(WINAPI* isAppThemed)() = nullptr;
    Handle(WINAPI* open)(HWND, LPCWSTR) = nullptr;
    HRESULT(WINAPI* close)(Handle) = nullptr;
    HRESULT(WINAPI* drawBackground)(Handle, HDC, int, int, const RECT*, const RECT*) = nullptr;
    HRESULT(WINAPI* contentRect)(Handle, HDC, int, int, const RECT*, RECT*) = nullptr;
    BOOL(WINAPI* partiallyTransparent)(Handle, int, int) = nullptr;
    HRESULT(WINAPI* drawParentBackground)(HWND, HDC, const RECT*) = nullptr;
    HRESULT(WINAPI* drawText)
    (Handle, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*) = nullptr;
    // Optional: only the frames and scroll bars of child windows use them.
    Handle(WINAPI* windowTheme)(HWND) = nullptr;
    HRESULT(WINAPI* partSize)(Handle, HDC, int, int, const RECT*, int, SIZE*) = nullptr;
    HRESULT(WINAPI* margins)(Handle, HDC, int, int, int, const RECT*, MARGINS*) = nullptr;

    // The library is never freed, so the pointers stay valid for as long as the static that holds
    // them.
    ThemeApi() {
        HMODULE m = LoadLibraryW(L"uxtheme.dll");
        if (!m)
            return;
        Load(m, "IsThemeActive", isThemeActive);
        Load(m, "IsAppThemed", isAppThemed);
        Load(m, "OpenThemeData", open);
        Load(m, "CloseThemeData", close);
        Load(m, "DrawThemeBackground", drawBackground);
        Load(m, "GetThemeBackgroundContentRect", contentRect);
        Load(m, "IsThemeBackgroundPartiallyTransparent", partiallyTransparent);
        Load(m, "DrawThemeParentBackground", drawParentBackground);
        Load(m, "DrawThemeText", drawText);
        Load(m, "GetWindowTheme", windowTheme);
        Load(m, "GetThemePartSize", partSize);
        Load(m, "GetThemeMargins", margins);
    }
    template <class F> static void Load(HMODULE m, const char* name, F& f) {
        f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name)));
    }
    // These are the pointers that the drawing functions call without testing them; a table that
    // lacks any of them makes Active false, which stops those functions before they make a call.
    bool Complete() const {
        return isThemeActive && isAppThemed && open && close && drawBackground && contentRect &&
               partiallyTransparent && drawParentBackground && drawText;
    }
};

// Built on the first call and shared by every function in this file.
const ThemeApi& Api() {
    static ThemeApi api;
    return api;
}

} // namespace

bool Active() {
    const ThemeApi& t = Api();
    // Complete comes first because both calls go through pointers that may be null; themes must be
    // on for the system and must also apply to this application.
    return t.Complete() && t.isThemeActive() && t.isAppThemed();
}

bool DrawElement(HWND hwnd, HDC dc, const wchar_t* themeClass, int part, int state,
                 const RECT& rect, RECT* content, bool parentBackground) {
    if (!hwnd || !Active())
        return false;
    const ThemeApi& t = Api();
    // Each draw opens and closes its own theme handle, so nothing is kept between calls and a
    // theme change shows at the next draw.
    ThemeApi::Handle h = t.open(hwnd, themeClass);
    if (!h)
        return false;
    // Only see-through parts need the parent repainted; an opaque part covers rect anyway.
    if (parentBackground && t.partiallyTransparent(h, part, state))
        t.drawParentBackground(hwnd, dc, &rect);
    const bool ok = SUCCEEDED(t.drawBackground(h, dc, part, state, &rect, nullptr));
    // When the content rectangle cannot be had, the whole rect takes its place, so content is
    // always set after a successful draw.
    if (ok && content && FAILED(t.contentRect(h, dc, part, state, &rect, content)))
        *content = rect;
    t.close(h);
    return ok;
}

bool DrawElementText(HWND hwnd, HDC dc, const wchar_t* themeClass, int part, int state,
                     const std::wstring& text, DWORD flags, const RECT& rect) {
    if (!hwnd || !Active())
        return false;
    const ThemeApi& t = Api();
    ThemeApi::Handle h = t.open(hwnd, themeClass);
    if (!h)
        return false;
    const bool ok = SUCCEEDED(t.drawText(h, dc, part, state, text.c_str(),
                                         static_cast<int>(text.size()), flags, 0, &rect));
    t.close(h);
    return ok;
}

namespace {

bool IsClass(HWND hwnd, const wchar_t* name) {
    // GetClassNameW cuts off longer names and leaves the buffer empty on failure; neither of these
    // matches the short name compared here, and the comparison ignores case.
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    return lstrcmpiW(cls, name) == 0;
}

} // namespace

bool DrawClientEdge(HWND hwnd, HDC dc, const RECT& rect) {
    // windowTheme is outside the Complete set, so it is tested here; a window with no theme of its
    // own yields null and the caller draws the classic edge.
    if (!hwnd || !Active() || !Api().windowTheme)
        return false;
    const ThemeApi& t = Api();
    ThemeApi::Handle h = t.windowTheme(hwnd);
    if (!h)
        return false;
    // Edit boxes show their state in the frame; the other themed controls
    // draw the theme's plain background part.
    int part = 0, state = 0;
    if (IsClass(hwnd, L"Edit")) {
        // The edit border parts: one for each set of scroll bars, in the
        // states normal, hot (the pointer over it), focused and disabled.
        constexpr int kBorderNoScroll = 6, kNormal = 1, kHot = 2, kFocused = 3, kDisabled = 4;
        const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        // Example: WS_VSCROLL alone gives 6 + 2 = 8, WS_HSCROLL alone gives 7, and both bars give
        // 9.
        part = kBorderNoScroll + ((style & WS_HSCROLL) ? 1 : 0) + ((style & WS_VSCROLL) ? 2 : 0);
        POINT cursor{};
        RECT box{};
        // Hot compares the cursor's screen position with the window's screen rectangle at the
        // moment of drawing.
        const bool hot =
            GetCursorPos(&cursor) && GetWindowRect(hwnd, &box) && PtInRect(&box, cursor);
        // Disabled wins over focused and focused wins over hot, so a focused box under the pointer
        // draws as focused.
        state = !IsWindowEnabled(hwnd) ? kDisabled
                : GetFocus() == hwnd   ? kFocused
                : hot                  ? kHot
                                       : kNormal;
    }
    // The parent's background is drawn only for a chosen part that has see-through pixels.
    if (t.partiallyTransparent(h, part, state))
        t.drawParentBackground(hwnd, dc, &rect);
    return SUCCEEDED(t.drawBackground(h, dc, part, state, &rect, nullptr));
}

bool DrawScrollBar(HWND hwnd, HDC dc, bool vertical, const RECT& bar, int arrow, int thumbTop,
                   int thumbBottom, bool enabled) {
    if (!hwnd || !Active())
        return false;
    const ThemeApi& t = Api();
    // Opened by class name rather than taken from the window, so any window can draw a bar with
    // the themed look.
    ThemeApi::Handle h = t.open(hwnd, L"SCROLLBAR");
    if (!h)
        return false;
    // Parts and states of the scroll bar theme class.
    constexpr int kArrow = 1, kThumbHorz = 2, kThumbVert = 3, kLowerHorz = 4, kUpperHorz = 5,
                  kLowerVert = 6, kUpperVert = 7, kGripperHorz = 8, kGripperVert = 9;
    // Arrow states come in blocks of four, enabled first and disabled fourth: the start arrow of a
    // vertical bar uses 1 or 4 and its end arrow 5 or 8, while a horizontal bar uses 9 or 12 and
    // 13 or 16.
    const int upState = vertical ? (enabled ? 1 : 4) : (enabled ? 9 : 12);
    const int downState = vertical ? (enabled ? 5 : 8) : (enabled ? 13 : 16);
    const int barState = enabled ? 1 : 4;
    // Spans are offsets from the bar's start. Example: a vertical bar from top 10 to 110 with
    // arrow 17 has length 100, so its arrows span 0 to 17 and 83 to 100, which are drawn at y 10
    // to 27 and 93 to 110.
    const int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    auto span = [&](int from, int to) {
        RECT r = bar;
        if (vertical)
            r.top = bar.top + from, r.bottom = bar.top + to;
        else
            r.left = bar.left + from, r.right = bar.left + to;
        return r;
    };
    RECT r = span(0, arrow);
    t.drawBackground(h, dc, kArrow, upState, &r, nullptr);
    r = span(length - arrow, length);
    t.drawBackground(h, dc, kArrow, downState, &r, nullptr);
    // A disabled bar, or a thumb of no length, draws one track piece between the arrows and no
    // thumb.
    const bool thumb = enabled && thumbBottom > thumbTop;
    if (!thumb) {
        r = span(arrow, length - arrow);
        t.drawBackground(h, dc, vertical ? kUpperVert : kUpperHorz, barState, &r, nullptr);
    } else {
        // The track before the thumb is drawn only when the thumb does not touch the start arrow,
        // so no empty rectangle is drawn.
        if (thumbTop > arrow) {
            r = span(arrow, thumbTop);
            t.drawBackground(h, dc, vertical ? kUpperVert : kUpperHorz, barState, &r, nullptr);
        }
        r = span(thumbTop, thumbBottom);
        const int thumbPart = vertical ? kThumbVert : kThumbHorz;
        t.drawBackground(h, dc, thumbPart, barState, &r, nullptr);
        // The gripper shows when the thumb has room for it inside its margins.
        const int gripperPart = vertical ? kGripperVert : kGripperHorz;
        SIZE grip{};
        MARGINS m{};
        constexpr int kContentMargins = 3602, kDrawSize = 2;
        // The gripper is optional: when partSize or margins is missing, or either call fails, the
        // thumb is drawn plain.
        if (t.partSize && t.margins &&
            SUCCEEDED(t.partSize(h, dc, gripperPart, barState, nullptr, kDrawSize, &grip)) &&
            SUCCEEDED(t.margins(h, dc, thumbPart, barState, kContentMargins, &r, &m))) {
            // Example: a vertical thumb 40 long with top and bottom margins of 3 leaves room 34,
            // so a gripper 8 high is drawn over the thumb's rectangle r.
            const int room = vertical ? thumbBottom - thumbTop - m.cyTopHeight - m.cyBottomHeight
                                      : thumbBottom - thumbTop - m.cxLeftWidth - m.cxRightWidth;
            if ((vertical ? grip.cy : grip.cx) <= room)
                t.drawBackground(h, dc, gripperPart, barState, &r, nullptr);
        }
        // The same rule applies after the thumb: a thumb that reaches the end arrow leaves no
        // track piece to draw.
        if (thumbBottom < length - arrow) {
            r = span(thumbBottom, length - arrow);
            t.drawBackground(h, dc, vertical ? kLowerVert : kLowerHorz, barState, &r, nullptr);
        }
    }
    // True even when a single draw has failed; only inactive themes or a handle that cannot be
    // opened report false.
    t.close(h);
    return true;
}

} // namespace orv::win::theme
