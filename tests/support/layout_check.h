// A layout checker for the editor's windows that needs no eyes. Given a
// top-level window, it walks the visible controls and returns what a person
// would see as wrong:
// - a control that sticks out of its parent's client area (at any depth);
// - two sibling controls that overlap, except a control that lies wholly
//   inside a group box or inside the display area of a tab control (the
//   tab's pages) and an up-down control on its edit's border; a combo box
//   is measured closed;
// - a label, check box, radio button or push button smaller than its text
//   in its own font (with the box and its gap, or a button's margins);
// - a window larger than the work area of a typical screen at its scale
//   (unless maximized or opened at its own monitor's work area).
// The internals of common controls (a list view's header, a combo box's
// edit, a pager's toolbar, a tab control's arrows) are theirs to place and
// are not walked. Children of a window with scroll bars scroll, and a
// child parked wholly above or left of its parent is out of sight on
// purpose: neither counts as outside.
// It may run on any thread of the process: it only sends messages that a
// window's thread answers while it runs its message loop.
#pragma once

#include "base/ansi.h"
#include "win/platform.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace orv::test {

enum class LayoutRule {
    kOutsideParent, // a child sticks out of its parent's client area
    kOverlap,       // two siblings cover each other
    kTextCutOff,    // a control is smaller than its text
    kTooBig,        // the window is larger than a typical work area
};

struct LayoutFault {
    LayoutRule rule;
    HWND control = nullptr; // the window at fault (the window itself for kTooBig)
    HWND other = nullptr;   // the sibling it overlaps
    std::string message;    // readable: window, class, id, text, rectangles, what
};

// The work area of a typical screen at a display resolution: 1366x768 at
// 96 DPI, 1920x1080 at 120 and 144, 2560x1600 at 192, less a task bar 40
// pixels high at 100 % (scaled).
inline SIZE TypicalWorkArea(int dpi) {
    SIZE screen{1366, 768};
    if (dpi >= 192)
        screen = {2560, 1600};
    else if (dpi >= 120)
        screen = {1920, 1080};
    screen.cy -= MulDiv(40, dpi, 96);
    return screen;
}

namespace layout_detail {

inline std::wstring ClassOf(HWND h) {
    wchar_t name[128] = {};
    GetClassNameW(h, name, 128);
    return name;
}

inline std::wstring TextOf(HWND h) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(h, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline bool Is(const std::wstring& cls, const wchar_t* name) {
    return lstrcmpiW(cls.c_str(), name) == 0;
}

// A rectangle of h in the client coordinates of top.
inline RECT RectIn(HWND h, HWND top) {
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline std::string Show(const RECT& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%ld,%ld %ldx%ld]", r.left, r.top, r.right - r.left,
                  r.bottom - r.top);
    return buf;
}

// "Button #1003 "&OK" [10,20 75x23]", rectangle in the top window's client
// coordinates.
inline std::string Name(HWND h, HWND top) {
    std::string text = Narrow(TextOf(h));
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return Narrow(ClassOf(h)) + " #" + std::to_string(GetDlgCtrlID(h)) + " \"" + text + "\" " +
           Show(RectIn(h, top));
}

// Controls whose children are their own business.
inline bool Opaque(const std::wstring& cls) {
    static const wchar_t* const kinds[] = {
        L"ComboBox",    L"ComboBoxEx32",      L"SysListView32",   L"SysTreeView32",
        L"Edit",        L"SysPager",          L"ToolbarWindow32", L"msctls_statusbar32",
        L"SysHeader32", L"ReBarWindow32",     L"RichEdit20W",     L"RichEdit20A",
        L"RICHEDIT50W", L"SysDateTimePick32", L"SysMonthCal32",   L"ListBox",
        L"ScrollBar",   L"msctls_trackbar32", L"msctls_updown32"};
    for (const wchar_t* k : kinds)
        if (Is(cls, k))
            return true;
    return false;
}

inline bool Visible(HWND h) {
    return (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0;
}

inline std::vector<HWND> VisibleChildren(HWND parent) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (Visible(c))
            out.push_back(c);
    return out;
}

inline bool IsGroupBox(HWND h) {
    return Is(ClassOf(h), L"Button") && (GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

inline bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Whether a lies inside b where b may hold it: a group box's frame, or a
// tab control's display area (its pages sit there as its siblings).
inline bool HeldBy(HWND a, HWND b) {
    // An up-down control shares the border of the edit it belongs to.
    if (Is(ClassOf(b), L"msctls_updown32") &&
        reinterpret_cast<HWND>(SendMessageW(b, UDM_GETBUDDY, 0, 0)) == a)
        return true;
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    if (IsGroupBox(b))
        return Contains(rb, ra);
    if (Is(ClassOf(b), L"SysTabControl32")) {
        RECT area{};
        GetClientRect(b, &area);
        SendMessageW(b, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        MapWindowPoints(b, HWND_DESKTOP, reinterpret_cast<POINT*>(&area), 2);
        // A page may cover the tab's frame but not its row of tabs.
        area.left = rb.left;
        area.right = rb.right;
        area.bottom = rb.bottom;
        return Contains(area, ra);
    }
    return false;
}

// Text measured in a control's own font.
class Measure {
public:
    explicit Measure(HWND h) {
        dc_ = CreateCompatibleDC(nullptr);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
        old_ = SelectObject(dc_, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    }
    ~Measure() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    // The size of text; wrapped at width when width > 0.
    SIZE Text(const std::wstring& text, UINT flags, int width = 0) const {
        RECT r{0, 0, width > 0 ? width : 0, 0};
        UINT f = DT_CALCRECT | DT_EXPANDTABS | flags | (width > 0 ? DT_WORDBREAK : 0);
        DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r, f);
        return {r.right - r.left, r.bottom - r.top};
    }
    // The widest word of text, its mnemonic marks removed.
    std::pair<std::wstring, int> LongestWord(const std::wstring& text, bool prefixes) const {
        std::wstring best;
        int widest = 0;
        size_t i = 0;
        while (i < text.size()) {
            size_t end = text.find_first_of(L" \t\r\n", i);
            if (end == std::wstring::npos)
                end = text.size();
            std::wstring word = text.substr(i, end - i);
            if (!word.empty()) {
                int w = Text(word, DT_SINGLELINE | (prefixes ? 0 : DT_NOPREFIX)).cx;
                if (w > widest) {
                    widest = w;
                    best = word;
                }
            }
            i = end + 1;
        }
        return {best, widest};
    }

private:
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

inline std::string Px(int cx, int cy) {
    return std::to_string(cx) + "x" + std::to_string(cy);
}

// What is cut off of h's text, or "" when its text fits.
inline std::string TextFit(HWND h, int dpi) {
    const std::wstring cls = ClassOf(h);
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    std::wstring text = TextOf(h);
    if (text.find_first_not_of(L" \t\r\n") == std::wstring::npos)
        return "";
    RECT client{};
    GetClientRect(h, &client);
    const int cw = client.right, ch = client.bottom;
    auto px = [dpi](int v) { return MulDiv(v, dpi, 96); };
    Measure m(h);
    auto wrapped = [&](int width, UINT flags, int needW, int needH, const char* what) {
        // Wrapped text: its height at the width it has, and its longest
        // word within that width.
        std::string out;
        SIZE s = m.Text(text, flags, std::max(width, 1));
        auto [word, ww] = m.LongestWord(text, (flags & DT_NOPREFIX) == 0);
        if (ww > width)
            out += std::string(what) + " word \"" + Narrow(word) + "\" needs " +
                   std::to_string(ww + needW) + " px wide, has " + std::to_string(width + needW);
        if (s.cy + needH > ch) {
            SIZE one = m.Text(text, flags | DT_SINGLELINE);
            out += out.empty() ? "" : "; ";
            if (s.cy <= one.cy) // one line, too low
                out += std::string(what) + " needs " + std::to_string(s.cy + needH) +
                       " px high, has " + std::to_string(ch);
            else
                out += std::string(what) + " text wraps at " + std::to_string(width + needW) +
                       " px and needs " + std::to_string(s.cy + needH) + " px high, has " +
                       std::to_string(ch) + " (on one line it needs " +
                       Px(one.cx + needW, one.cy + needH) + ")";
        }
        return out;
    };
    auto single = [&](UINT flags, int needW, int needH, const char* what) {
        SIZE s = m.Text(text, flags);
        if (s.cx + needW <= cw && s.cy + needH <= ch)
            return std::string();
        return std::string(what) + " needs " + Px(s.cx + needW, s.cy + needH) + ", has " +
               Px(cw, ch);
    };

    if (Is(cls, L"Static")) {
        const LONG type = style & SS_TYPEMASK;
        const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
            // A label that elides its text does so on purpose: only its
            // height counts.
            if (style & SS_ELLIPSISMASK) {
                SIZE s = m.Text(text, prefix | DT_SINGLELINE);
                return s.cy <= ch ? ""
                                  : "label needs " + std::to_string(s.cy) + " px high, has " +
                                        std::to_string(ch);
            }
            return wrapped(cw, prefix, 0, 0, "label");
        }
        if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
            return single(prefix, 0, 0, "label");
        return ""; // pictures, frames, etched lines, owner drawn
    }
    if (!Is(cls, L"Button") || (style & (BS_BITMAP | BS_ICON)))
        return "";
    const LONG type = style & BS_TYPEMASK;
    const bool multiline = (style & BS_MULTILINE) != 0;
    const bool box = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                     type == BS_3STATE || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
    if (box && !(style & BS_PUSHLIKE)) {
        int mark =
            win::Platform().GetSystemMetricsForDpi
                ? win::Platform().GetSystemMetricsForDpi(SM_CXMENUCHECK, static_cast<UINT>(dpi))
                : px(13);
        mark = std::max(mark, px(13));
        const int side = mark + px(4);
        const char* what =
            (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) ? "radio button" : "check box";
        if (multiline)
            return wrapped(cw - side, 0, side, 0, what);
        SIZE s = m.Text(text, DT_SINGLELINE);
        if (s.cx + side <= cw && std::max<int>(s.cy, mark) <= ch)
            return "";
        return std::string(what) + " needs " + Px(s.cx + side, std::max<int>(s.cy, mark)) +
               " (box and gap " + std::to_string(side) + " px), has " + Px(cw, ch);
    }
    if (box || type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
        const int mx = px(3), my = px(1);
        if (multiline)
            return wrapped(cw - 2 * mx, 0, 2 * mx, 2 * my, "button");
        return single(DT_SINGLELINE, 2 * mx, 2 * my, "button");
    }
    return "";
}

inline void Walk(HWND parent, HWND top, int dpi, const std::string& caption,
                 std::vector<LayoutFault>& out) {
    RECT inside{};
    GetClientRect(parent, &inside);
    MapWindowPoints(parent, HWND_DESKTOP, reinterpret_cast<POINT*>(&inside), 2);
    const std::vector<HWND> kids = VisibleChildren(parent);
    for (size_t i = 0; i < kids.size(); ++i) {
        HWND c = kids[i];
        RECT r{};
        GetWindowRect(c, &r);
        // A window parked wholly above or left of its parent is out of
        // sight on purpose; children of a parent with scroll bars scroll.
        const bool parked = r.right <= inside.left || r.bottom <= inside.top;
        const bool scrolls = (GetWindowLongW(parent, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0;
        // A tab control places the arrows that scroll its row of tabs itself.
        const bool tabArrows =
            Is(ClassOf(parent), L"SysTabControl32") && Is(ClassOf(c), L"msctls_updown32");
        if (!Contains(inside, r) && !parked && !scrolls && !tabArrows) {
            RECT p = inside;
            MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&p), 2);
            out.push_back({LayoutRule::kOutsideParent, c, parent,
                           caption + ": " + Name(c, top) +
                               " lies outside its parent's client area " + Show(p) + " (" +
                               Narrow(ClassOf(parent)) + " #" +
                               std::to_string(GetDlgCtrlID(parent)) + ")"});
        }
        for (size_t j = i + 1; j < kids.size(); ++j) {
            HWND d = kids[j];
            RECT q{}, both{};
            GetWindowRect(d, &q);
            if (!IntersectRect(&both, &r, &q) || HeldBy(c, d) || HeldBy(d, c))
                continue;
            MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&both), 2);
            out.push_back({LayoutRule::kOverlap, c, d,
                           caption + ": " + Name(c, top) + " overlaps " + Name(d, top) + " at " +
                               Show(both)});
        }
        std::string cut = TextFit(c, dpi);
        if (!cut.empty())
            out.push_back(
                {LayoutRule::kTextCutOff, c, nullptr, caption + ": " + Name(c, top) + ": " + cut});
        if (!Opaque(ClassOf(c)))
            Walk(c, top, dpi, caption, out);
    }
}

} // namespace layout_detail

// Every fault of top's layout at its own display resolution.
inline std::vector<LayoutFault> CheckLayout(HWND top) {
    using namespace layout_detail;
    std::vector<LayoutFault> out;
    const int dpi = win::WindowDpi(top);
    const std::string caption = "\"" + Narrow(TextOf(top)) + "\"";
    RECT outer{};
    GetWindowRect(top, &outer);
    const SIZE work = TypicalWorkArea(dpi);
    // A maximized window, or one opened at its monitor's work area, takes
    // the screen it is on, whatever its size.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(top, MONITOR_DEFAULTTONEAREST), &monitor);
    const bool screenSized = EqualRect(&outer, &monitor.rcWork) != FALSE;
    if (!IsZoomed(top) && !screenSized &&
        (outer.right - outer.left > work.cx || outer.bottom - outer.top > work.cy))
        out.push_back({LayoutRule::kTooBig, top, nullptr,
                       caption + ": the window is " +
                           Px(outer.right - outer.left, outer.bottom - outer.top) +
                           ", larger than the work area " + Px(work.cx, work.cy) + " at " +
                           std::to_string(dpi) + " DPI"});
    Walk(top, top, dpi, caption, out);
    return out;
}

// The faults, one a line.
inline std::string Describe(const std::vector<LayoutFault>& faults) {
    std::string text;
    for (const LayoutFault& f : faults)
        text += f.message + "\n";
    return text;
}

} // namespace orv::test
