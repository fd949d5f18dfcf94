// The action list editor and its settings dialogs at the display scales
// people use: this program runs itself again at 96, 144 and 192 DPI, and
// there each window, opened through its public entry and driven as a user
// drives it, shows every label and button with its whole text in its own
// font, keeps its controls inside it and apart from one another, and sizes
// what it draws itself (the kind list's rows, the colour palette) to the
// scale. The action list editor lays its list out again when resized.
#include "editor/actions/action_kinds.h"
#include "editor/actions/edit_actions.h"
#include "model/object.h"
#include "model/page.h"
#include "model/project.h"
#include "support/log_pixels.h"
#include "support/tempdir.h"
#include "win/platform.h"

#include "win/actions_editor/driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace orv::editor::actions {
namespace {

using model::TAuActionKind;
using model::TAuObject;
using model::TAuObjectKind;
using test::Driver;
using test::DriveWhile;

uint8_t C(TAuActionKind k) {
    return static_cast<uint8_t>(k);
}

// A child's rectangle in its parent's client area.
RECT Place(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::wstring ClassOf(HWND h) {
    wchar_t k[64] = {};
    GetClassNameW(h, k, 64);
    return k;
}

// The text's extent and the line height in the control's own font,
// measured here apart from the layout (an & marks the next letter and
// takes no room).
SIZE TextExtent(HWND h) {
    wchar_t text[512] = {};
    GetWindowTextW(h, text, 512);
    std::wstring t;
    for (const wchar_t* c = text; *c; ++c)
        if (*c != L'&' || c[1] == L'&')
            t += *c;
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
    SIZE s{};
    GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &s);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    s.cy = tm.tmHeight;
    return s;
}

int FontHeight(HWND h) {
    return TextExtent(h).cy;
}

std::string Name(HWND h) {
    wchar_t text[128] = {};
    GetWindowTextW(h, text, 128);
    return Narrow(ClassOf(h)) + " \"" + Narrow(text) + "\"";
}

// Every visible control of a dialog whole: inside the client area, apart
// from its siblings (a group box holds what lies in it), and every label,
// check box and push button at least as large as its text.
void ExpectWhole(HWND dlg, const std::string& what) {
    RECT client{};
    GetClientRect(dlg, &client);
    std::vector<HWND> shown;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c))
            shown.push_back(c);
    const int dpi = win::WindowDpi(dlg);
    const int check = win::Platform().GetSystemMetricsForDpi
                          ? win::Platform().GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi)
                          : MulDiv(13, dpi, 96);
    for (HWND c : shown) {
        const RECT r = Place(c);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right &&
                    r.bottom <= client.bottom)
            << what << ": " << Name(c) << " outside the window";
        const std::wstring cls = ClassOf(c);
        const LONG style = GetWindowLongW(c, GWL_STYLE);
        const bool text = (cls == L"Static" && (style & SS_TYPEMASK) != SS_OWNERDRAW) ||
                          (cls == L"Button" && (style & BS_TYPEMASK) != BS_GROUPBOX);
        if (!text)
            continue;
        const SIZE t = TextExtent(c);
        const int box = cls == L"Button" && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX ? check : 0;
        EXPECT_GE(r.right - r.left, t.cx + box) << what << ": " << Name(c) << " cut off";
        EXPECT_GE(r.bottom - r.top, t.cy) << what << ": " << Name(c) << " cut off below";
    }
    for (HWND a : shown)
        for (HWND b : shown) {
            if (a >= b)
                continue;
            const bool boxA = ClassOf(a) == L"Button" &&
                              (GetWindowLongW(a, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
            const bool boxB = ClassOf(b) == L"Button" &&
                              (GetWindowLongW(b, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
            RECT ra = Place(a), rb = Place(b), i{};
            if (!IntersectRect(&i, &ra, &rb))
                continue;
            RECT u{};
            UnionRect(&u, &ra, &rb);
            const bool held = (boxA && EqualRect(&u, &ra)) || (boxB && EqualRect(&u, &rb));
            EXPECT_TRUE(held) << what << ": " << Name(a) << " and " << Name(b) << " overlap";
        }
}

std::string Label(int dpi, const std::string& name) {
    return name + "-" + std::to_string(dpi);
}

class ActionsAtScale : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::ChildDpi())
            GTEST_SKIP() << "run at a scale by ActionsScale.WholeAndScaled";
        test::BecomePerMonitorAware();
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvexaScaleOwner";
        RegisterClassW(&wc);
        owner_ = CreateWindowExW(0, L"OrvexaScaleOwner", L"Owner", WS_OVERLAPPEDWINDOW, 20, 20, 300,
                                 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(owner_, SW_SHOW);
        page_ = model::MakeBlankPage("Home");
        TAuObject& l = page_->Root->AddChild(std::make_unique<TAuObject>(TAuObjectKind::ListBox));
        l.Name = "ListBox1";
        auto e = std::make_unique<model::TFormData>();
        e->Name = "Home";
        project_.Pages.push_back(std::move(e));
        ctx_.project = &project_;
        ctx_.projectFolder = dir_.path();
        ctx_.pageRoot = page_->Root.get();
        dpi_ = test::ChildDpi();
    }
    void TearDown() override {
        if (owner_)
            DestroyWindow(owner_);
    }

    test::TempDir dir_;
    HWND owner_ = nullptr;
    model::TAuProject project_;
    std::unique_ptr<model::TPageRecord> page_;
    ActionEditContext ctx_;
    int dpi_ = 96;
};

// One action of each shape of the settings area: three text rows and the
// longest check box, a message with its YES and NO buttons, a condition.
TEST_F(ActionsAtScale, EditorShowsEveryRowWholeAndItsKindListFollowsTheFont) {
    model::TAuActions list(3);
    list[0].Kind = C(TAuActionKind::OpenRunFile);
    list[1].Kind = C(TAuActionKind::ShowMessage);
    list[2].Kind = C(TAuActionKind::IfThenElse);
    const int dpi = dpi_;
    DriveWhile<bool>([&] { return EditActions(owner_, ctx_, list, "Actions (OnClick)"); },
                     [dpi](Driver& d) {
                         HWND dlg = d.Window("Actions (OnClick)");
                         if (!dlg)
                             return;
                         EXPECT_EQ(win::WindowDpi(dlg), dpi);
                         ExpectWhole(dlg, "no action chosen");
                         HWND rows = d.Child(dlg, L"SysListView32");
                         const char* names[] = {"open", "message", "condition"};
                         for (int i = 0; i < 3; ++i) {
                             d.ClickRow(rows, i);
                             ExpectWhole(dlg, names[i]);
                             test::Shot(dlg, Label(dpi, std::string("actions-scale-") + names[i]));
                         }
                         // The kind list's rows and its closed box are a line of
                         // its font high at least.
                         HWND kind = d.Child(dlg, L"ComboBox", "", 0);
                         const int line = FontHeight(kind);
                         EXPECT_GE(SendMessageW(kind, CB_GETITEMHEIGHT, 0, 0), line);
                         EXPECT_GE(SendMessageW(kind, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0),
                                   line);
                         d.Press(dlg, "&Cancel");
                     });
}

// Made larger, the editor gives the room to its list: the list's corner
// follows the window's, the buttons stay at the right edge and the area
// below stays whole.
TEST_F(ActionsAtScale, EditorListGrowsWithTheWindow) {
    model::TAuActions list(1);
    list[0].Kind = C(TAuActionKind::OpenRunFile);
    DriveWhile<bool>(
        [&] { return EditActions(owner_, ctx_, list, "Actions (OnClick)"); },
        [](Driver& d) {
            HWND dlg = d.Window("Actions (OnClick)");
            if (!dlg)
                return;
            HWND rows = d.Child(dlg, L"SysListView32");
            HWND ok = d.ButtonOf(dlg, "&OK");
            RECT before = Place(rows), client{};
            GetClientRect(dlg, &client);
            const SIZE was{client.right, client.bottom};
            const int okGap = client.right - Place(ok).right;
            RECT w{};
            GetWindowRect(dlg, &w);
            SetWindowPos(dlg, nullptr, 0, 0, w.right - w.left + 120, w.bottom - w.top + 80,
                         SWP_NOMOVE | SWP_NOZORDER);
            d.Settle(dlg);
            GetClientRect(dlg, &client);
            ASSERT_GT(client.right, was.cx);
            ASSERT_GT(client.bottom, was.cy);
            RECT after = Place(rows);
            EXPECT_EQ(after.right - after.left, before.right - before.left + client.right - was.cx);
            EXPECT_EQ(after.bottom - after.top,
                      before.bottom - before.top + client.bottom - was.cy);
            EXPECT_EQ(client.right - Place(ok).right, okGap);
            // The settings column takes the list's new width.
            const int cols = static_cast<int>(SendMessageW(rows, LVM_GETCOLUMNWIDTH, 0, 0) +
                                              SendMessageW(rows, LVM_GETCOLUMNWIDTH, 1, 0));
            RECT inner{};
            GetClientRect(rows, &inner);
            EXPECT_GE(cols, inner.right - 2);
            d.ClickRow(rows, 0);
            ExpectWhole(dlg, "enlarged");
            // It cannot be made smaller than its contents.
            SetWindowPos(dlg, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
            d.Settle(dlg);
            ExpectWhole(dlg, "shrunk");
            d.Press(dlg, "&Cancel");
        });
}

// Moved to a monitor of twice the resolution, the editor takes the font at
// that resolution: the kind list's rows, the list's columns and a font
// shown in its own face follow it, and every control stays whole.
TEST_F(ActionsAtScale, EditorFollowsAMoveToTwiceTheResolution) {
    if (dpi_ != 96)
        GTEST_SKIP() << "moves from 96 DPI to 192";
    model::TAuActions list(1);
    list[0].Kind = C(TAuActionKind::SetObjectFont);
    list[0].SetFont(model::ArialFont(10));
    DriveWhile<bool>([&] { return EditActions(owner_, ctx_, list, "Actions (OnClick)"); },
                     [](Driver& d) {
                         HWND dlg = d.Window("Actions (OnClick)");
                         if (!dlg)
                             return;
                         HWND rows = d.Child(dlg, L"SysListView32");
                         d.ClickRow(rows, 0);
                         RECT w{};
                         GetWindowRect(dlg, &w);
                         RECT suggested{w.left, w.top, w.left + 2 * (w.right - w.left),
                                        w.top + 2 * (w.bottom - w.top)};
                         SendMessageW(dlg, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(192, 192),
                                      reinterpret_cast<LPARAM>(&suggested));
                         d.Settle(dlg);
                         HWND kind = d.Child(dlg, L"ComboBox", "", 0);
                         HWND label = d.Child(dlg, L"Static", "Action Type:");
                         // The dialog's font is now of twice the height.
                         EXPECT_GE(FontHeight(label), 2 * 13 - 2);
                         EXPECT_GE(SendMessageW(kind, CB_GETITEMHEIGHT, 0, 0), FontHeight(kind));
                         EXPECT_EQ(SendMessageW(rows, LVM_GETCOLUMNWIDTH, 0, 0), 240);
                         // Arial 10 at 192 DPI: 10 points of 1/72 inch, 192 pixels an inch.
                         HWND shown = d.Child(dlg, L"Static", "Arial");
                         LOGFONTW lf{};
                         GetObjectW(reinterpret_cast<HFONT>(SendMessageW(shown, WM_GETFONT, 0, 0)),
                                    sizeof lf, &lf);
                         EXPECT_EQ(lf.lfHeight, -27);
                         ExpectWhole(dlg, "at twice the resolution");
                         test::Shot(dlg, "actions-scale-moved-192");
                         d.Press(dlg, "&Cancel");
                     });
}

TEST_F(ActionsAtScale, SettingsDialogsShowEveryControlWhole) {
    const int dpi = dpi_;
    auto check = [dpi](const std::string& caption, const std::string& shot) {
        return [caption, shot, dpi](Driver& d) {
            HWND dlg = d.Window(caption);
            if (!dlg)
                return;
            ExpectWhole(dlg, caption);
            test::Shot(dlg, Label(dpi, shot));
            d.Press(dlg, "&Cancel");
        };
    };
    std::string settings;
    DriveWhile<bool>([&] { return EditSlideShowSettings(owner_, ctx_, settings); },
                     check("Launch slide show", "actions-scale-slideshow"));
    DriveWhile<bool>([&] { return EditCopyFileSettings(owner_, ctx_, settings); },
                     check("Copy file or files in a folder", "actions-scale-copyfile"));
    DriveWhile<int>(
        [&] {
            return PickObject(owner_, {"ListBox1", "Image1"}, 0);
        },
        check("Select Object", "actions-scale-object"));
    std::string text = "Line one\nLine two";
    DriveWhile<bool>([&] { return EditText(owner_, text); },
                     check("Text Editor", "actions-scale-text"));
    int32_t color = 0xFF;
    DriveWhile<bool>([&] { return PickColor(owner_, color); },
                     check("Select Color", "actions-scale-color"));

    // The condition dialog with each of its shapes: a folder and a file
    // name, a file type, an object and its item.
    for (int32_t condition : {0, 4, 9}) {
        model::TAuAction a;
        a.Kind = C(TAuActionKind::IfThenElse);
        a.Number = condition;
        DriveWhile<bool>([&] { return EditCondition(owner_, ctx_, a); },
                         check("If", "actions-scale-if" + std::to_string(condition)));
    }
}

// The colour palette is drawn at the scale, and a click on it picks the
// colour drawn under the pointer, wherever on the palette.
TEST_F(ActionsAtScale, ColourPaletteClickPicksTheColourDrawnThere) {
    int32_t color = 0xFFFFFF;
    bool changed = DriveWhile<bool>(
        [&] { return PickColor(owner_, color); },
        [](Driver& d) {
            HWND dlg = d.Window("Select Color");
            if (!dlg)
                return;
            HWND palette = d.Child(dlg, L"Static", "", 0);
            RECT r{};
            GetClientRect(palette, &r);
            // The palette's picture is 240 by 120 points of a 96-DPI display.
            const int dpi = win::WindowDpi(dlg);
            EXPECT_EQ(r.right, MulDiv(240, dpi, 96));
            EXPECT_EQ(r.bottom, MulDiv(120, dpi, 96));
            // Points across the palette, in fractions of its size.
            const std::pair<int, int> at[] = {{50, 50}, {10, 80}, {90, 20}, {30, 30}};
            for (auto [fx, fy] : at) {
                const int x = r.right * fx / 100, y = r.bottom * fy / 100;
                RedrawWindow(palette, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                // The palette belongs to the dialog's thread: let it paint
                // before its pixel is read (a read right after the dialog
                // appeared once saw the unpainted black).
                d.Settle(dlg);
                HDC dc = GetDC(palette);
                const COLORREF drawn = GetPixel(dc, x, y);
                ReleaseDC(palette, dc);
                d.ClickAt(palette, x, y);
                char hex[16];
                std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(drawn));
                EXPECT_NE(d.Child(dlg, L"Static", hex), nullptr)
                    << "at " << fx << "%, " << fy << "% of " << r.right << "x" << r.bottom;
            }
            d.Press(dlg, "&OK");
        });
    EXPECT_TRUE(changed);
}

// Runs the tests above in this program started again at each scale.
TEST(ActionsScale, WholeAndScaled) {
    if (test::ChildDpi())
        GTEST_SKIP();
    for (int dpi : {96, 144, 192}) {
        test::ChildRun run = test::RunSelfAtDpi(dpi, "ActionsAtScale.*");
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 0u) << "at " << dpi << " DPI:\n" << run.output;
    }
}

} // namespace
} // namespace orv::editor::actions
