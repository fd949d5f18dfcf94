// The layout checker itself, on windows built here with known faults: it
// must name exactly the faults put there, and pass a window without any.
// Sizes come from GetTextExtentPoint32 on the control's font, a different
// measure from the one the checker takes.
#include "support/layout_check.h"
#include "support/pump.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::CheckLayout;
using test::LayoutFault;
using test::LayoutRule;

// A top-level window of width x height at 96 DPI, larger at larger ones.
class Sample {
public:
    explicit Sample(int width = 500, int height = 360) {
        width = MulDiv(width, win::SystemDpi(), 96);
        height = MulDiv(height, win::SystemDpi(), 96);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvexaLayoutSample";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, wc.lpszClassName, L"Layout sample",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, width, height,
                                  nullptr, nullptr, wc.hInstance, nullptr);
        font_ = CreateFontW(-MulDiv(9, win::WindowDpi(window_), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                            DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    }
    ~Sample() {
        DestroyWindow(window_);
        DeleteObject(font_);
    }
    Sample(const Sample&) = delete;
    Sample& operator=(const Sample&) = delete;

    HWND Add(const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y, int w, int h,
             int id, HWND parent = nullptr) {
        HWND c = CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                 parent ? parent : window_, reinterpret_cast<HMENU>(INT_PTR{id}),
                                 GetModuleHandleW(nullptr), nullptr);
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        return c;
    }
    // The width and height of text in the sample's font, as one line.
    SIZE Extent(const std::wstring& text) const {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font_);
        SIZE s{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &s);
        SelectObject(dc, old);
        DeleteDC(dc);
        return s;
    }
    int Px(int v) const { return MulDiv(v, win::WindowDpi(window_), 96); }
    std::vector<LayoutFault> Check() {
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        test::Pump(20);
        return CheckLayout(window_);
    }
    HWND Window() const { return window_; }

private:
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
};

// A dialog-like window: a group box holding a check box and two radio
// buttons, a tab control with a page in it, a drop-down list whose open
// list would cover the group box below it, and buttons at the bottom.
void BuildClean(Sample& s) {
    const int line = s.Extent(L"Ag").cy + s.Px(8);
    const int label = s.Extent(L"Name of the project:").cx;
    s.Add(L"Static", L"&Name of the project:", SS_LEFT, 10, 10, label, line, 100);
    s.Add(L"Edit", L"", WS_BORDER, 10 + label + 8, 10, 200, line, 101);
    HWND combo = s.Add(L"ComboBox", L"", CBS_DROPDOWNLIST, 10, 20 + line, 200, 200, 102);
    RECT closed{};
    GetWindowRect(combo, &closed);
    const int top = 20 + line + (closed.bottom - closed.top) + 8;
    s.Add(L"Button", L"Options", BS_GROUPBOX, 10, top, 230, 4 * line + 20, 104);
    s.Add(L"Button", L"Loop", BS_AUTOCHECKBOX, 20, top + line, 200, line, 105);
    s.Add(L"Button", L"First", BS_AUTORADIOBUTTON, 20, top + 2 * line, 200, line, 106);
    s.Add(L"Button", L"Second", BS_AUTORADIOBUTTON, 20, top + 3 * line, 200, line, 107);
    HWND tabs = s.Add(WC_TABCONTROLW, L"", 0, s.Px(250), top, s.Px(220), 4 * line + 20, 108);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"General");
    SendMessageW(tabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    RECT area{0, 0, s.Px(220), 4 * line + 20};
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    HWND page = s.Add(L"Static", L"", SS_LEFT, s.Px(250) + area.left, top + area.top,
                      area.right - area.left, area.bottom - area.top, 109);
    s.Add(L"Button", L"Inside the page", BS_AUTOCHECKBOX, 4, 4,
          s.Extent(L"Inside the page").cx + s.Px(30), line, 110, page);
    const int buttons = top + 4 * line + 30;
    s.Add(L"Button", L"OK", BS_DEFPUSHBUTTON, s.Px(300), buttons, s.Px(80), line + 4, 1);
    s.Add(L"Button", L"Cancel", BS_PUSHBUTTON, s.Px(390), buttons, s.Px(80), line + 4, 2);
}

TEST(LayoutChecker, PassesAWindowWithoutFaults) {
    Sample s;
    BuildClean(s);
    auto faults = s.Check();
    EXPECT_TRUE(faults.empty()) << test::Describe(faults);
}

// One label given a fixed narrow width, two edits that overlap, a button
// that sticks out of a panel, and the window taller than a typical screen
// at its scale: exactly these four, each named.
TEST(LayoutChecker, NamesEachFaultPutThere) {
    Sample s;
    BuildClean(s);
    const int line = s.Extent(L"Ag").cy + s.Px(8);
    const int y = 10 * line + s.Px(120); // below the clean window's controls
    s.Add(L"Static", L"File description", SS_LEFT, 10, y, s.Extent(L"File description").cx / 2,
          line, 200);
    s.Add(L"Edit", L"", WS_BORDER, 10, y + 2 * line, 100, line, 201);
    s.Add(L"Edit", L"", WS_BORDER, 90, y + 2 * line + line / 2, 100, line, 202);
    HWND panel = s.Add(L"Static", L"", SS_LEFT, 10, y + 4 * line, 200, 2 * line, 203);
    s.Add(L"Button", L"Browse", BS_PUSHBUTTON, 150, 10, s.Px(80), line + 4, 204, panel);
    // 1366x768 less a task bar at 96 DPI; 1080 less one at 120 and 144;
    // 1600 less one at 192.
    const int dpi = win::WindowDpi(s.Window());
    const int workHeight = dpi >= 192 ? 1600 - 80 : dpi >= 120 ? 1080 - dpi * 40 / 96 : 728;
    RECT r{};
    GetWindowRect(s.Window(), &r);
    SetWindowPos(s.Window(), nullptr, 0, 0, r.right - r.left, workHeight + 1,
                 SWP_NOMOVE | SWP_NOZORDER);
    // The system keeps a window within the screen it has: where that is
    // smaller than the typical one, the window cannot be too tall for it.
    GetWindowRect(s.Window(), &r);
    const bool tooTall = r.bottom - r.top > workHeight;
    auto faults = s.Check();
    std::sort(faults.begin(), faults.end(), [](const LayoutFault& a, const LayoutFault& b) {
        return std::pair(a.rule, GetDlgCtrlID(a.control)) <
               std::pair(b.rule, GetDlgCtrlID(b.control));
    });
    ASSERT_EQ(faults.size(), tooTall ? 4u : 3u) << test::Describe(faults);
    EXPECT_EQ(faults[0].rule, LayoutRule::kOutsideParent);
    EXPECT_EQ(GetDlgCtrlID(faults[0].control), 204);
    EXPECT_EQ(faults[0].other, panel);
    EXPECT_EQ(faults[1].rule, LayoutRule::kOverlap);
    EXPECT_EQ(GetDlgCtrlID(faults[1].control), 201);
    EXPECT_EQ(GetDlgCtrlID(faults[1].other), 202);
    EXPECT_EQ(faults[2].rule, LayoutRule::kTextCutOff);
    EXPECT_EQ(GetDlgCtrlID(faults[2].control), 200);
    if (tooTall) {
        EXPECT_EQ(faults[3].rule, LayoutRule::kTooBig);
        EXPECT_EQ(faults[3].control, s.Window());
    }
    // Readable: the window, the control's class, id and text, and the rule.
    EXPECT_NE(faults[2].message.find("\"Layout sample\": Static #200 \"File description\""),
              std::string::npos)
        << faults[2].message;
    EXPECT_NE(faults[1].message.find("overlaps Edit #202"), std::string::npos) << faults[1].message;
    if (dpi == 96 && tooTall) {
        EXPECT_NE(faults[3].message.find("1366x728"), std::string::npos) << faults[3].message;
    }
}

// Whether each kind of text control is found too small for its text, at
// sizes just below and at what it needs.
TEST(LayoutChecker, MeasuresEachControlAgainstItsText) {
    Sample s;
    const int box = std::max(s.Px(13), GetSystemMetrics(SM_CXMENUCHECK)) + s.Px(4);
    const SIZE line = s.Extent(L"Ag");
    const int tall = line.cy + s.Px(6);
    struct Case {
        const wchar_t* cls;
        const wchar_t* text;
        DWORD style;
        int width, height;
        bool cut;
    };
    const SIZE saveAs = s.Extent(L"Save As");
    const SIZE loop = s.Extent(L"Loop the music");
    const SIZE ok = s.Extent(L"Publish");
    const SIZE two = s.Extent(L"Alpha Beta");
    const SIZE word = s.Extent(L"Extraordinarily");
    const Case cases[] = {
        // A label: its mnemonic mark takes no room.
        {L"Static", L"Save &As", SS_LEFT, saveAs.cx, line.cy, false},
        {L"Static", L"Save &As", SS_LEFT, saveAs.cx - 2, tall, true},
        {L"Static", L"Save As", SS_LEFT, saveAs.cx, line.cy - 2, true},
        {L"Static", L"a&&b", SS_LEFT | SS_NOPREFIX, s.Extent(L"a&b").cx, line.cy, true},
        {L"Static", L"Save As", SS_LEFTNOWORDWRAP, saveAs.cx - 2, tall, true},
        // A wrapping label wraps at its width: two words on two lines fit
        // when two lines high, a word wider than the label never does.
        {L"Static", L"Alpha Beta", SS_LEFT, two.cx * 3 / 4, 2 * line.cy, false},
        {L"Static", L"Alpha Beta", SS_LEFT, two.cx * 3 / 4, line.cy, true},
        {L"Static", L"Extraordinarily", SS_LEFT, word.cx * 3 / 4, 5 * line.cy, true},
        // Labels that elide their text, and pictures, are not measured.
        {L"Static", L"C:\\folder\\sub\\file.txt", SS_LEFT | SS_PATHELLIPSIS,
         s.Extent(L"C:\\...\\file.txt").cx, line.cy, false},
        {L"Static", L"Picture", SS_ETCHEDHORZ, 10, 2, false},
        // A check box or radio button holds its box, a gap and the text.
        {L"Button", L"Loop the music", BS_AUTOCHECKBOX, loop.cx + box, tall, false},
        {L"Button", L"Loop the music", BS_AUTOCHECKBOX, loop.cx + 2, tall, true},
        {L"Button", L"Loop the music", BS_AUTORADIOBUTTON, loop.cx + 2, tall, true},
        {L"Button", L"Loop the music", BS_AUTOCHECKBOX | BS_MULTILINE, loop.cx / 2 + box,
         3 * line.cy, false},
        // A push button has a margin each side.
        {L"Button", L"Publish", BS_PUSHBUTTON, ok.cx + s.Px(10), tall, false},
        {L"Button", L"Publish", BS_DEFPUSHBUTTON, ok.cx, tall, true},
        {L"Button", L"Publish", BS_PUSHBUTTON, ok.cx + s.Px(10), line.cy - 1, true},
    };
    // Placed apart from each other: only their text may be at fault.
    SetWindowPos(s.Window(), nullptr, 0, 0, s.Px(400), s.Px(600), SWP_NOMOVE | SWP_NOZORDER);
    int id = 300, y = 0;
    for (const Case& c : cases) {
        s.Add(c.cls, c.text, c.style, 10, y, c.width, c.height, id++);
        y += c.height + 2;
    }
    auto faults = s.Check();
    id = 300;
    for (const Case& c : cases) {
        bool found = false;
        for (const LayoutFault& f : faults)
            found = found || (f.rule == LayoutRule::kTextCutOff && GetDlgCtrlID(f.control) == id);
        EXPECT_EQ(found, c.cut) << Narrow(c.cls) << " \"" << Narrow(c.text) << "\" style "
                                << std::hex << c.style << std::dec << " " << c.width << "x"
                                << c.height;
        ++id;
    }
    for (const LayoutFault& f : faults)
        EXPECT_EQ(f.rule, LayoutRule::kTextCutOff) << f.message;
}

} // namespace
} // namespace orv
