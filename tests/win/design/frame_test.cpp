// The design window as the mirror of the page host: its frame (caption,
// border, icon, menu strip, status bar, size) against the host window's
// own, after page rows edited in the inspector grid as a user edits them,
// after sizing by the border, and the design area's scrolling and
// centring. Pixel checks use positions worked out by hand.
#include "base/fsys.h"
#include "base/stream.h"
#include "editor/inspector/grid_win32.h"
#include "editor/mainform.h"
#include "gfx/codecs.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/pump.h"
#include "support/tempdir.h"
#include "support/window_watch.h"
#include "win/controls/surface.h"
#include "win/interact.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>

namespace orv::editor {
namespace {

using model::TAuObject;
using model::TAuObjectKind;
using test::TempDir;

constexpr uint32_t kRed = 0xFF0000;

// A 16 x 16 icon file of one colour (32-bit image, empty mask).
std::string IconFile(uint32_t rgb) {
    MemoryStream m;
    auto u16 = [&](uint16_t v) { m.Write(&v, 2); };
    auto u32 = [&](uint32_t v) { m.Write(&v, 4); };
    const uint32_t pixels = 16 * 16 * 4, mask = 16 * 4;
    u16(0);
    u16(1);
    u16(1);
    uint8_t entry[4] = {16, 16, 0, 0};
    m.Write(entry, 4);
    u16(1);
    u16(32);
    u32(40 + pixels + mask);
    u32(6 + 16);
    u32(40);
    u32(16);
    u32(32); // colour and mask rows
    u16(1);
    u16(32);
    for (int i = 0; i < 6; ++i)
        u32(0);
    for (int i = 0; i < 16 * 16; ++i)
        u32(0xFF000000u | rgb);
    for (uint32_t i = 0; i < mask; ++i)
        m.Write("\0", 1);
    const auto& d = m.Data();
    return std::string(d.begin(), d.end());
}

model::TPicture Picture(model::PictureClass cls, const std::string& bytes) {
    model::TPicture p;
    p.Class = cls;
    p.Bytes.assign(bytes.begin(), bytes.end());
    return p;
}

model::TPicture Bitmap(int w, int h, uint32_t rgb) {
    gfx::Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w * h), 0xFF000000u | rgb);
    std::vector<uint8_t> bmp;
    EXPECT_TRUE(gfx::EncodeBmp(img, bmp));
    return Picture(model::PictureClass::Bitmap, std::string(bmp.begin(), bmp.end()));
}

// Where a window's client area sits in its frame, and its size.
struct Frame {
    long left, top, right, bottom, width, height;
};
Frame FrameOf(HWND w) {
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    POINT o{0, 0};
    ClientToScreen(w, &o);
    return {o.x - wr.left, o.y - wr.top, wr.right - o.x - cr.right, wr.bottom - o.y - cr.bottom,
            cr.right,      cr.bottom};
}

int MenuBarHeight(HWND w) {
    if (!GetMenu(w))
        return 0;
    MENUBARINFO mbi{};
    mbi.cbSize = sizeof mbi;
    if (!GetMenuBarInfo(w, OBJID_MENU, 0, &mbi))
        return 0;
    return mbi.rcBar.bottom - mbi.rcBar.top;
}

std::string Text(HWND w) {
    wchar_t buf[512] = {};
    GetWindowTextW(w, buf, 512);
    return win::Narrow(buf);
}

// The colour at the middle of a window's small icon, or 1 when it has none.
uint32_t IconColor(HWND w) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(w, WM_GETICON, ICON_SMALL, 0));
    if (!icon)
        return 1;
    win::Surface s;
    if (!s.Resize(16, 16))
        return 1;
    DrawIconEx(s.Dc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    return s.CopyOut({0, 0, 16, 16}).At(8, 8) & 0xFFFFFF;
}

BOOL CALLBACK FindHostWindow(HWND w, LPARAM lp) {
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    if (std::wstring(cls) == L"OrvexaControl") {
        *reinterpret_cast<HWND*>(lp) = w;
        return FALSE;
    }
    return TRUE;
}

class FrameTest : public test::EditorApp {
protected:
    void Start(const std::function<void(model::TPageRecord&)>& shape,
               const std::string& answers = "") {
        model::TAuProject p;
        p.ApplicationTitle = "Frame";
        RecordingReporter r;
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = "Home";
        auto page = model::MakeBlankPage("Home");
        shape(*page);
        ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
        p.Pages.push_back(std::move(entry));
        ASSERT_TRUE(model::WriteProjectFile(p, project_ / "autorun.aru", "", r));
        OpenEditor(project_.path(), answers);
        if (HasFatalFailure())
            return;
        area_ = FindWindowExW(Window(), nullptr, L"OrvexaDesignArea", nullptr);
        design_ = FindWindowExW(area_, nullptr, L"OrvexaDesignWindow", nullptr);
        ASSERT_NE(design_, nullptr);
        // The page host: the editor thread's one player window.
        EnumThreadWindows(GetCurrentThreadId(), FindHostWindow, reinterpret_cast<LPARAM>(&host_));
        ASSERT_NE(host_, nullptr);
    }

    // Presses the current row's "..." button; script (when given) acts on
    // the dialog of that caption from a thread of its own.
    void PressRowButton(const wchar_t* caption = nullptr, std::function<void(HWND)> script = {}) {
        HWND b = FindWindowExW(Grid(), nullptr, L"BUTTON", L"...");
        ASSERT_NE(b, nullptr);
        std::unique_ptr<test::WindowWatch> watch;
        if (caption)
            watch = std::make_unique<test::WindowWatch>(caption, std::move(script));
        PostMessageW(b, BM_CLICK, 0, 0);
        Pump(80);
        if (watch) {
            PumpUntil(*watch);
            EXPECT_TRUE(watch->Seen()) << win::Narrow(caption);
        }
        Pump(50);
    }

    HWND HostStatusBar() const { return FindWindowExW(host_, nullptr, STATUSCLASSNAMEW, nullptr); }

    // The design window mirrors the host: the same caption, border and
    // icons, the same frame around a client area that is the host's plus
    // the strip standing for its menu bar, and (on a page with status
    // panels) the host's status bar at the bottom of the picture exactly as
    // the status bar paints itself.
    void ExpectMirror(const std::string& step, bool statusBar = false) {
        SCOPED_TRACE(step);
        Pump(50);
        EXPECT_EQ(Text(design_), Text(host_));
        const LONG bits = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX |
                          WS_MAXIMIZEBOX | WS_BORDER | WS_DLGFRAME;
        EXPECT_EQ(GetWindowLongW(design_, GWL_STYLE) & bits,
                  GetWindowLongW(host_, GWL_STYLE) & bits);
        const LONG ex = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME;
        EXPECT_EQ(GetWindowLongW(design_, GWL_EXSTYLE) & ex,
                  GetWindowLongW(host_, GWL_EXSTYLE) & ex);
        const int menu = MenuBarHeight(host_);
        const Frame d = FrameOf(design_), h = FrameOf(host_);
        EXPECT_EQ(d.top, h.top - menu);
        EXPECT_EQ(d.left, h.left);
        EXPECT_EQ(d.right, h.right);
        EXPECT_EQ(d.bottom, h.bottom);
        EXPECT_EQ(d.width, h.width);
        EXPECT_EQ(d.height, h.height + menu);
        HWND bar = HostStatusBar();
        if (!statusBar)
            return;
        ASSERT_NE(bar, nullptr);
        RECT br;
        GetClientRect(bar, &br);
        win::Surface s;
        ASSERT_TRUE(s.Resize(br.right, br.bottom));
        SendMessageW(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(s.Dc()), PRF_CLIENT);
        gfx::Image own = s.CopyOut({0, 0, br.right, br.bottom});
        gfx::Image shown = win::CaptureWindow(design_, true);
        ASSERT_EQ(shown.width, own.width);
        int differ = 0;
        for (int y = 0; y < own.height; ++y)
            for (int x = 0; x < own.width; ++x)
                if ((own.At(x, y) & 0xFFFFFF) !=
                    (shown.At(x, shown.height - own.height + y) & 0xFFFFFF))
                    ++differ;
        if (differ)
            test::KeepShot(shown, "frame-" + step);
        EXPECT_EQ(differ, 0);
    }

    TempDir project_, files_;
    HWND area_ = nullptr, design_ = nullptr, host_ = nullptr;
};

TEST_F(FrameTest, EveryPageFrameRowShowsInTheDesignWindowAtOnce) {
    std::string icon = files_ / "page.ico";
    ASSERT_TRUE(test::WriteFile(icon, IconFile(kRed)));
    Start([](model::TPageRecord&) {}, icon + "|Arial,14,1,0");
    ClickNode("Home [Main]");
    ExpectMirror("loaded");

    ClickCell("Caption");
    Type("Welcome");
    EXPECT_EQ(Text(host_), "Welcome");
    ExpectMirror("Caption");

    ClickCell("PageIcon");
    PressRowButton(L"Image Editor", [](HWND dlg) {
        test::WindowWatch::Click(test::WindowWatch::Control(dlg, L"&Load..."));
        test::WindowWatch::Click(test::WindowWatch::Control(dlg, L"&OK"));
    });
    EXPECT_EQ(IconColor(host_), kRed);
    EXPECT_EQ(IconColor(design_), kRed);
    ExpectMirror("PageIcon");

    ClickCell("MenuBarItems");
    PressRowButton(L"Menu Editor", [](HWND dlg) {
        test::WindowWatch::Click(test::WindowWatch::Control(dlg, L"Add Root Item"));
        test::WindowWatch::Click(test::WindowWatch::Control(dlg, L"&OK"));
    });
    EXPECT_EQ(GetMenu(host_) ? GetMenuItemCount(GetMenu(host_)) : 0, 1);
    EXPECT_GT(MenuBarHeight(host_), 0);
    ExpectMirror("MenuBarItems");

    ClickCell("StatusBarPanels");
    PressRowButton(L"Status Bar Panels Editor", [](HWND dlg) {
        test::WindowWatch::Click(test::WindowWatch::Control(dlg, L"&Add"));
        test::WindowWatch::Click(test::WindowWatch::Control(dlg, L"&OK"));
    });
    ASSERT_NE(HostStatusBar(), nullptr);
    EXPECT_TRUE(IsWindowVisible(HostStatusBar()));
    ExpectMirror("StatusBarPanels", true);

    ClickCell("StatusBarFont");
    PressRowButton();
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(HostStatusBar(), WM_GETFONT, 0, 0)), sizeof lf,
               &lf);
    EXPECT_EQ(std::wstring(lf.lfFaceName), L"Arial");
    ExpectMirror("StatusBarFont", true);

    ClickCell("StatusBarHeight");
    Type("30");
    Key(VK_TAB);
    RECT sb{};
    GetClientRect(HostStatusBar(), &sb);
    EXPECT_EQ(sb.bottom, 30);
    ExpectMirror("StatusBarHeight", true);

    // "None": no system menu, so no icons in the caption.
    ClickCell("BorderIcons");
    Type("N");
    EXPECT_EQ(GetWindowLongW(design_, GWL_STYLE) & WS_SYSMENU, 0);
    ExpectMirror("BorderIcons", true);

    ClickCell("BorderStyle");
    Type("T"); // ToolWindow
    EXPECT_NE(GetWindowLongW(design_, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    ExpectMirror("BorderStyle", true);

    ClickCell("Width");
    Type("500");
    Key(VK_TAB);
    ClickCell("Height");
    Type("400");
    Key(VK_TAB);
    RECT hw, dw;
    GetWindowRect(host_, &hw);
    GetWindowRect(design_, &dw);
    EXPECT_EQ(hw.right - hw.left, 500);
    EXPECT_EQ(hw.bottom - hw.top, 400);
    EXPECT_EQ(dw.right - dw.left, 500);
    EXPECT_EQ(dw.bottom - dw.top, 400);
    ExpectMirror("Size", true);
    EXPECT_EQ(Log().size(), 2u); // the icon file and the font
}

// Each border style, with and without a menu bar: the design window's
// frame is the host's, and the page area is as large as the host's.
TEST_F(FrameTest, EachBorderStyleIsMirroredWithItsOwnCaptionAndBorders) {
    struct Case {
        uint8_t style;
        bool menu;
    };
    for (Case c : {Case{1, false}, Case{2, true}, Case{4, false}, Case{4, true}, Case{5, false},
                   Case{5, true}, Case{0, false}}) {
        SCOPED_TRACE(std::to_string(c.style) + (c.menu ? " with a menu bar" : ""));
        Start([&](model::TPageRecord& page) {
            page.BorderStyle = c.style;
            page.Width = 400;
            page.Height = 300;
            page.StatusBarPanels.resize(1);
            if (c.menu) {
                page.MenuBarItems.resize(1);
                page.MenuBarItems[0].Caption = "File";
            }
        });
        if (HasFatalFailure())
            return;
        ExpectMirror("style " + std::to_string(c.style), true);
        if (c.style == 4 || c.style == 5) {
            // A tool window's small caption, by the platform's own measure.
            RECT r{0, 0, 0, 0};
            AdjustWindowRectEx(&r, WS_CAPTION | (c.style == 5 ? WS_THICKFRAME : 0), FALSE,
                               WS_EX_TOOLWINDOW);
            EXPECT_EQ(FrameOf(design_).top, -r.top);
        }
        form_.reset();
    }
}

TEST_F(FrameTest, ThePageIconShowsInTheDesignWindowCaption) {
    Start([](model::TPageRecord& page) {
        page.PageIcon = Picture(model::PictureClass::Icon, IconFile(kRed));
    });
    EXPECT_EQ(IconColor(design_), kRed);
    // On screen: the caption left of its text holds the icon's colour.
    gfx::Image shot = win::CaptureWindow(design_, false);
    ASSERT_FALSE(shot.Empty());
    Frame f = FrameOf(design_);
    bool red = false;
    for (int y = 0; y < f.top; ++y)
        for (int x = 0; x < 32; ++x)
            red = red || (shot.At(x, y) & 0xFFFFFF) == kRed;
    if (!red)
        test::KeepShot(shot, "frame-icon");
    EXPECT_TRUE(red);
}

// Top-level menu items with a bitmap: the bitmap stretched to 16 x 16 at
// the item's x, vertically centred, and the caption 5 pixels after it.
TEST_F(FrameTest, MenuStripDrawsItemBitmapsBeforeTheirCaptions) {
    Start([](model::TPageRecord& page) {
        page.MenuBarItems.resize(2);
        page.MenuBarItems[0].Caption = "&File";
        page.MenuBarItems[0].Bitmap = Bitmap(4, 4, kRed);
        page.MenuBarItems[1].Caption = "Edit";
    });
    const int h = MenuBarHeight(host_);
    ASSERT_GE(h, 17);
    gfx::Image shot = win::CaptureWindow(design_, true);
    test::KeepShot(shot, "frame-strip");
    ASSERT_FALSE(shot.Empty());
    auto at = [&](int x, int y) { return shot.At(x, y) & 0xFFFFFF; };
    const int top = (h - 16) / 2;
    EXPECT_EQ(at(0, top), kRed);
    EXPECT_EQ(at(15, top + 15), kRed);
    EXPECT_EQ(at(8, top + 8), kRed);
    EXPECT_NE(at(16, top + 8), kRed);
    EXPECT_NE(at(0, top + 16), kRed);
    // The captions' first inked columns, from the menu font's widths.
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    HFONT font = CreateFontIndirectW(&ncm.lfMenuFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE file{};
    GetTextExtentPoint32W(dc, L"File", 4, &file);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    const uint32_t back = GetSysColor(COLOR_MENU) & 0xFFFFFF;
    const uint32_t back32 = ((back & 0xFF) << 16) | (back & 0xFF00) | ((back >> 16) & 0xFF);
    auto inked = [&](int x) {
        for (int y = 0; y < h - 1; ++y)
            if (at(x, y) != back32)
                return true;
        return false;
    };
    auto firstInk = [&](int from) {
        for (int x = from; x < shot.width; ++x)
            if (inked(x))
                return x;
        return -1;
    };
    const int fileAt = 16 + 5, editAt = 16 + file.cx + 10 + 5;
    int first = firstInk(16);
    EXPECT_GE(first, fileAt);
    EXPECT_LE(first, fileAt + 2);
    int second = firstInk(fileAt + file.cx);
    EXPECT_GE(second, editAt);
    EXPECT_LE(second, editAt + 2);
}

// Tools > Grid Size...: the dots of the design picture follow at once.
TEST_F(FrameTest, GridSizeMovesTheDotsAtOnce) {
    Start([](model::TPageRecord&) {});
    test::WindowWatch watch(L"Grid Size", [](HWND dlg) {
        HWND x = FindWindowExW(dlg, nullptr, L"EDIT", nullptr);
        HWND y = FindWindowExW(dlg, x, L"EDIT", nullptr);
        SetWindowTextW(x, L"12");
        SetWindowTextW(y, L"10");
        test::WindowWatch::Click(test::WindowWatch::Control(dlg, L"&OK"));
    });
    ASSERT_TRUE(Menu({"Tools", "Grid Size..."}));
    PumpUntil(watch);
    Pump(50);
    ASSERT_TRUE(watch.Seen());
    gfx::Image shot = win::CaptureWindow(design_, true);
    test::KeepShot(shot, "frame-grid");
    ASSERT_FALSE(shot.Empty());
    // The test page has no menu bar: the page starts at the client corner.
    for (POINT dot : {POINT{12, 10}, POINT{24, 20}, POINT{36, 50}, POINT{120, 100}})
        EXPECT_EQ(shot.At(dot.x, dot.y) & 0xFFFFFF, 0u) << dot.x << "," << dot.y;
    for (POINT gap : {POINT{8, 8}, POINT{16, 16}, POINT{13, 10}, POINT{12, 11}})
        EXPECT_NE(shot.At(gap.x, gap.y) & 0xFFFFFF, 0u) << gap.x << "," << gap.y;
}

// Sized by its border, the design window sizes the page host as well: its
// window, the aligned objects on it, and the saved record.
TEST_F(FrameTest, SizingByTheBorderSizesTheHostAndLaysOutAlignedObjects) {
    Start([](model::TPageRecord& page) {
        for (auto [name, align] : {std::pair{"Bottom", 2}, std::pair{"Fill", 5}}) {
            TAuObject& o = page.Root->AddChild(std::make_unique<TAuObject>(TAuObjectKind::Panel));
            o.Name = name;
            o.Align = static_cast<uint8_t>(align);
            o.Width = 100;
            o.Height = 50;
        }
    });
    RECT hw0, dw0;
    GetWindowRect(host_, &hw0);
    GetWindowRect(design_, &dw0);
    SetWindowPos(design_, nullptr, 0, 0, dw0.right - dw0.left + 40, dw0.bottom - dw0.top - 24,
                 SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(design_, WM_EXITSIZEMOVE, 0, 0);
    Pump(50);
    RECT hw, dw;
    GetWindowRect(host_, &hw);
    GetWindowRect(design_, &dw);
    EXPECT_EQ(hw.right - hw.left, hw0.right - hw0.left + 40);
    EXPECT_EQ(hw.bottom - hw.top, hw0.bottom - hw0.top - 24);
    EXPECT_EQ(dw.right - dw.left, dw0.right - dw0.left + 40);
    EXPECT_EQ(dw.bottom - dw.top, dw0.bottom - dw0.top - 24);
    ExpectMirror("sized");
    // The page area's objects, saved: the bottom panel along the new
    // bottom edge, the client panel filling the rest.
    RECT pc;
    GetClientRect(FindWindowExW(host_, nullptr, L"OrvexaControl", nullptr), &pc);
    Key('S', test::kCtrl);
    model::TAuProject p;
    model::TPageRecord page;
    RecordingReporter r;
    std::string file = project_ / "autorun.aru";
    ASSERT_TRUE(model::ReadProjectFile(p, file, r));
    ASSERT_TRUE(model::ReadProjectPage(p, 0, file, page, r));
    EXPECT_EQ(page.Width, hw.right - hw.left);
    EXPECT_EQ(page.Height, hw.bottom - hw.top);
    const TAuObject* bottom = model::FindObject(*page.Root, "Bottom");
    const TAuObject* fill = model::FindObject(*page.Root, "Fill");
    ASSERT_TRUE(bottom && fill);
    EXPECT_EQ(bottom->Width, pc.right);
    EXPECT_EQ(bottom->Top, pc.bottom - 50);
    EXPECT_EQ(fill->Width, pc.right);
    EXPECT_EQ(fill->Height, pc.bottom - 50);
}

// A page larger than the design area scrolls to its far corner, and a
// click where its object then shows selects it.
TEST_F(FrameTest, ALargePageScrollsToItsFarObjectAndASmallOneIsCentred) {
    Start([](model::TPageRecord& page) {
        page.Width = 1200;
        page.Height = 900;
        TAuObject& o = page.Root->AddChild(std::make_unique<TAuObject>(TAuObjectKind::Panel));
        o.Name = "Far";
        o.Left = 1080;
        o.Top = 800;
        o.Width = 80;
        o.Height = 40;
    });
    SetWindowPos(Window(), nullptr, 0, 0, 1024, 768, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump(100);
    RECT ac;
    GetClientRect(area_, &ac);
    RECT dw;
    GetWindowRect(design_, &dw);
    ASSERT_GT(dw.right - dw.left, ac.right);
    ASSERT_GT(dw.bottom - dw.top, ac.bottom);
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(area_, bar, &si));
        EXPECT_EQ(static_cast<int>(si.nPage), bar == SB_HORZ ? ac.right : ac.bottom);
        EXPECT_GE(si.nMax - si.nMin + 1, bar == SB_HORZ ? dw.right - dw.left : dw.bottom - dw.top);
    }
    // Down with the wheel, right with the scroll bar.
    POINT mid{ac.right / 2, ac.bottom / 2};
    ClientToScreen(area_, &mid);
    for (int i = 0; i < 40; ++i)
        PostMessageW(design_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                     MAKELPARAM(mid.x, mid.y));
    PostMessageW(area_, WM_HSCROLL, SB_RIGHT, 0);
    Pump(100);
    // The object's middle is inside the design area, on the design window.
    POINT target{1120, 820};
    ClientToScreen(design_, &target);
    POINT inArea = target;
    ScreenToClient(area_, &inArea);
    ASSERT_TRUE(PtInRect(&ac, inArea)) << inArea.x << "," << inArea.y;
    EXPECT_EQ(ChildWindowFromPointEx(area_, inArea, CWP_SKIPINVISIBLE), design_);
    POINT click = target;
    ScreenToClient(design_, &click);
    PostMessageW(design_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
    PostMessageW(design_, WM_LBUTTONUP, 0, MAKELPARAM(click.x, click.y));
    Pump(80);
    EXPECT_EQ(NodeText(TreeView_GetSelection(Tree())), "Far");
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test::KeepShot(win::CaptureWindow(Window(), true), "frame-scrolled");
    form_.reset();

    // A page smaller than the area stands in its middle, with no scroll bar.
    Start([](model::TPageRecord& page) {
        page.Width = 300;
        page.Height = 200;
    });
    GetClientRect(area_, &ac);
    GetWindowRect(design_, &dw);
    POINT corner{dw.left, dw.top};
    ScreenToClient(area_, &corner);
    EXPECT_EQ(corner.x, (ac.right - 300) / 2);
    EXPECT_EQ(corner.y, (ac.bottom - 200) / 2);
    EXPECT_EQ(GetWindowLongW(area_, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
}

} // namespace
} // namespace orv::editor
