// The dialog layout: a window described as rows, label-and-field pairs and
// a button row opens at the size its contents need, with every label as
// wide as its text measured here in its own font, fields lined up after the
// widest label, buttons of one width at the end; it lays out again when it
// is resized or a control is hidden, and at a new resolution it takes the
// font at that resolution and grows with it.
#include "win/layout.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace orv::win::layout {
namespace {

RECT Child(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The text's extent in the control's own font, measured apart from the
// layout.
SIZE TextExtent(HWND h) {
    wchar_t text[256] = {};
    int n = GetWindowTextW(h, text, 256);
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
    SIZE s{};
    GetTextExtentPoint32W(dc, text, n, &s);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return s;
}

int FontHeight(HWND h) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return tm.tmHeight;
}

bool Overlap(const RECT& a, const RECT& b) {
    RECT i;
    return IntersectRect(&i, &a, &b) != 0;
}

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"LayoutTestWindow";
        RegisterClassW(&wc);
    }
    void TearDown() override {
        if (window)
            DestroyWindow(window);
    }
    // A window with two label-and-edit pairs, a long check box, a group of
    // two radio buttons and OK/Cancel.
    void Build(bool resizable) {
        DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | (resizable ? WS_THICKFRAME : 0);
        window = CreateWindowExW(0, L"LayoutTestWindow", L"Layout", style, 100, 100, 50, 50,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        Prepare(window);
        shortLabel = MakeChild(window, L"STATIC", "Name:", SS_LEFT);
        longLabel = MakeChild(window, L"STATIC", "A much longer label than the first:", SS_LEFT);
        nameEdit = MakeChild(window, L"EDIT", "", WS_TABSTOP, WS_EX_CLIENTEDGE);
        otherEdit = MakeChild(window, L"EDIT", "", WS_TABSTOP, WS_EX_CLIENTEDGE);
        check = MakeChild(window, L"BUTTON", "Keep the window on top of all the others",
                          BS_AUTOCHECKBOX | WS_TABSTOP);
        box = MakeChild(window, L"BUTTON", "Target", BS_GROUPBOX);
        radioA = MakeChild(window, L"BUTTON", "Folder", BS_AUTORADIOBUTTON);
        radioB = MakeChild(window, L"BUTTON", "Single file", BS_AUTORADIOBUTTON);
        ok = MakeChild(window, L"BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, IDOK);
        cancel = MakeChild(window, L"BUTTON", "Cancel", WS_TABSTOP, 0, IDCANCEL);
        Options o;
        o.resizable = resizable;
        Attach(
            window,
            Column({Pairs({{shortLabel, Item(nameEdit).Chars(10).GrowX()},
                           {longLabel, Item(otherEdit).Chars(10).GrowX()}}),
                    check, Group(box, Column({radioA, radioB})), Stretch(), Buttons({ok, cancel})}),
            o);
    }
    HWND window = nullptr;
    HWND shortLabel{}, longLabel{}, nameEdit{}, otherEdit{}, check{}, box{}, radioA{}, radioB{},
        ok{}, cancel{};
};

TEST_F(Layout, WindowOpensAtTheSizeItsContentsNeedWithEveryTextWhole) {
    Build(false);
    RECT client{};
    GetClientRect(window, &client);
    const SIZE need = NeededClient(window);
    EXPECT_EQ(client.right, need.cx);
    EXPECT_EQ(client.bottom, need.cy);

    // Every label and button is at least as wide and tall as its text.
    for (HWND h : {shortLabel, longLabel, check, radioA, radioB, ok, cancel}) {
        const RECT r = Child(h);
        const SIZE t = TextExtent(h);
        EXPECT_GE(r.right - r.left, t.cx) << "width of control " << GetDlgCtrlID(h);
        EXPECT_GE(r.bottom - r.top, t.cy);
        EXPECT_LE(r.right, client.right);
        EXPECT_LE(r.bottom, client.bottom);
    }
    // The check box holds its box as well as its text.
    EXPECT_GE(Child(check).right - Child(check).left,
              TextExtent(check).cx + GetSystemMetrics(SM_CXMENUCHECK));

    // The fields start at one x, right of the widest label; the labels
    // start at the margin.
    EXPECT_EQ(Child(nameEdit).left, Child(otherEdit).left);
    EXPECT_GT(Child(nameEdit).left, Child(longLabel).right);
    EXPECT_EQ(Child(shortLabel).left, Child(longLabel).left);

    // No two controls overlap, but the group box holds its radio buttons.
    const HWND all[] = {shortLabel, longLabel, nameEdit, otherEdit, check,
                        radioA,     radioB,    ok,       cancel};
    for (HWND a : all)
        for (HWND b : all)
            if (a != b) {
                EXPECT_FALSE(Overlap(Child(a), Child(b)))
                    << GetDlgCtrlID(a) << " and " << GetDlgCtrlID(b);
            }
    RECT inBox{};
    for (HWND r : {radioA, radioB}) {
        RECT c = Child(r), g = Child(box);
        EXPECT_TRUE(UnionRect(&inBox, &c, &g) && EqualRect(&inBox, &g));
    }
    EXPECT_FALSE(Overlap(Child(box), Child(check)));

    // OK and Cancel: one width, side by side at the bottom right, as far
    // from the right edge as the labels are from the left.
    const RECT o = Child(ok), c = Child(cancel);
    EXPECT_EQ(o.right - o.left, c.right - c.left);
    EXPECT_EQ(o.top, c.top);
    EXPECT_LT(o.right, c.left);
    EXPECT_EQ(client.right - c.right, Child(longLabel).left);
}

TEST_F(Layout, ResizingGivesTheGrowingFieldsTheRoomAndKeepsTheSmallestSize) {
    Build(true);
    const int before = Child(nameEdit).right - Child(nameEdit).left;
    const RECT okBefore = Child(ok);
    RECT w{};
    GetWindowRect(window, &w);
    SetWindowPos(window, nullptr, 0, 0, w.right - w.left + 100, w.bottom - w.top + 40,
                 SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Child(nameEdit).right - Child(nameEdit).left, before + 100);
    EXPECT_EQ(Child(otherEdit).right - Child(otherEdit).left, before + 100);
    // The buttons stay at the bottom right; the stretch above takes the
    // height.
    EXPECT_EQ(Child(ok).left, okBefore.left + 100);
    EXPECT_EQ(Child(ok).top, okBefore.top + 40);

    MINMAXINFO mm{};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    EXPECT_EQ(mm.ptMinTrackSize.x, w.right - w.left);
    EXPECT_EQ(mm.ptMinTrackSize.y, w.bottom - w.top);
}

TEST_F(Layout, HiddenControlTakesNoRoomOnceLaidOutAgain) {
    Build(false);
    RECT before{};
    GetClientRect(window, &before);
    const int checkHeight = Child(check).bottom - Child(check).top;
    ShowWindow(check, SW_HIDE);
    Relayout(window);
    RECT after{};
    GetClientRect(window, &after);
    // The check box and one gap below it are gone.
    EXPECT_LT(after.bottom, before.bottom - checkHeight);
    EXPECT_FALSE(Overlap(Child(otherEdit), Child(box)));
    EXPECT_LT(Child(box).top, Child(otherEdit).bottom + checkHeight);
}

TEST_F(Layout, NewMonitorResolutionRemakesTheFontAndGrowsTheWindow) {
    Build(false);
    const int dpi = MetricsOf(window).dpi;
    const int h1 = FontHeight(longLabel);
    RECT w{};
    GetWindowRect(window, &w);
    RECT suggested{w.left, w.top, w.left + (w.right - w.left) * 2, w.top + (w.bottom - w.top) * 2};
    SendMessageW(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi * 2, dpi * 2),
                 reinterpret_cast<LPARAM>(&suggested));
    // A font of twice the resolution is about twice as tall.
    const int h2 = FontHeight(longLabel);
    EXPECT_GE(h2, 2 * h1 - 2);
    EXPECT_LE(h2, 2 * h1 + 2);
    EXPECT_EQ(SendMessageW(ok, WM_GETFONT, 0, 0), SendMessageW(longLabel, WM_GETFONT, 0, 0));
    RECT client{};
    GetClientRect(window, &client);
    const SIZE need = NeededClient(window);
    EXPECT_EQ(client.right, need.cx);
    EXPECT_EQ(client.bottom, need.cy);
    for (HWND h : {longLabel, check, ok}) {
        const RECT r = Child(h);
        EXPECT_GE(r.right - r.left, TextExtent(h).cx);
        EXPECT_LE(r.right, client.right);
    }
    RECT now{};
    GetWindowRect(window, &now);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
}

} // namespace
} // namespace orv::win::layout
