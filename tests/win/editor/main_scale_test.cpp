// The editor's main window at each display scale. The program runs itself
// again at 96, 120, 144 and 192 DPI; each run opens the editor and checks
// what the user sees: the pictures of the toolbar, the page tree, the
// object palette and the template palette at the sizes worked out below
// for that scale, drawn for it rather than enlarged; the inspector's rows
// tall enough for its text; the parts of the window side by side without
// overlapping. A move to a monitor of another scale (WM_DPICHANGED) makes
// all of them again and gives the window the suggested rectangle.
#include "base/fsys.h"
#include "gfx/codecs.h"
#include "model/object_template.h"
#include "support/editor_app.h"
#include "support/log_pixels.h"
#include "win/controls/surface.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace orv::editor {
namespace {

using model::TAuObjectKind;

// The sizes a display at dpi shows, worked out by hand: the tree's and the
// object palette's pictures are 16 pixels at 96 DPI, the toolbar's 24, a
// template thumbnail 64 x 48.
struct Sizes {
    int dpi;
    int small, tool, thumbW, thumbH;
};
constexpr Sizes kSizes[] = {
    {96, 16, 24, 64, 48},
    {120, 20, 30, 80, 60},
    {144, 24, 36, 96, 72},
    {192, 32, 48, 128, 96},
};

const Sizes& SizesAt(int dpi) {
    for (const Sizes& s : kSizes)
        if (s.dpi == dpi)
            return s;
    ADD_FAILURE() << "no sizes for " << dpi;
    return kSizes[0];
}

SIZE ImageSize(HIMAGELIST list) {
    int w = 0, h = 0;
    if (list)
        ImageList_GetIconSize(list, &w, &h);
    return {w, h};
}

// Image index of list drawn on a background of colour back (0xRRGGBB),
// as rows of 0xRRGGBB pixels.
std::vector<uint32_t> Drawn(HIMAGELIST list, int index, uint32_t back) {
    SIZE s = ImageSize(list);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = s.cx;
    bi.bmiHeader.biHeight = -s.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    auto* px = static_cast<uint32_t*>(bits);
    for (int i = 0; i < s.cx * s.cy; ++i)
        px[i] = back;
    ImageList_Draw(list, index, dc, 0, 0, ILD_NORMAL);
    GdiFlush();
    std::vector<uint32_t> out(px, px + s.cx * s.cy);
    for (uint32_t& p : out)
        p &= 0xFFFFFF;
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return out;
}

// What the system's message font, scaled from the process's resolution
// to dpi as a window on such a display writes with it, measures: its
// character height, and the width of text in its bold.
struct MessageText {
    int height = 0;
    int boldWidth = 0;
};
MessageText MeasureMessageText(int dpi, const std::wstring& text) {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    HDC screen = GetDC(nullptr);
    LOGFONTW lf = ncm.lfMessageFont;
    lf.lfHeight = MulDiv(lf.lfHeight, dpi, GetDeviceCaps(screen, LOGPIXELSY));
    MessageText m;
    for (bool bold : {false, true}) {
        lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(screen, font);
        TEXTMETRICW tm{};
        GetTextMetricsW(screen, &tm);
        SIZE size{};
        GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(screen, old);
        DeleteObject(font);
        if (bold)
            m.boldWidth = size.cx;
        else
            m.height = tm.tmHeight;
    }
    ReleaseDC(nullptr, screen);
    return m;
}

class MainScale : public test::EditorApp {
protected:
    void SetUp() override {
        dpi_ = test::ChildDpi();
        if (!dpi_)
            GTEST_SKIP() << "runs in the programs started at each scale";
        test::BecomePerMonitorAware();
        // A page with a Button, and one template group whose template's
        // preview is red on its left half and blue on its right.
        test::WritePlacedProject(project_.path(), "Scale",
                                 {{TAuObjectKind::Button, "Button1", 40, 40, 80, 25}});
        ASSERT_TRUE(fsys::CreateDir(program_ / "Templates"));
        ASSERT_TRUE(fsys::CreateDir(program_ / "Templates\\Objects"));
        std::string group = program_ / "Templates\\Objects\\01_Buttons";
        ASSERT_TRUE(fsys::CreateDir(group));
        model::TAuObject button(TAuObjectKind::Button);
        button.Name = "Button1";
        button.Width = 80;
        button.Height = 25;
        gfx::Image thumb = gfx::MakeImage(64, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                thumb.At(x, y) = x < 32 ? 0xFFFF0000u : 0xFF0000FFu;
        RecordingReporter r;
        ASSERT_TRUE(model::SaveObjectTemplate(fsys::Join(group, "Button001"), button, thumb, r));
        OpenEditor(project_.path(), "");
        Pump(200);
        // The left column dragged 150 pixels (at 96 DPI) wider by its
        // splitter, so the inspector's names have room whatever the
        // scale's scroll bar takes.
        RECT tree;
        GetWindowRect(Tree(), &tree);
        MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&tree), 2);
        int x = tree.right + 1, y = (tree.top + tree.bottom) / 2;
        PostMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        Pump(20);
        PostMessageW(Window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 150 * dpi_ / 96, y));
        PostMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(x + 150 * dpi_ / 96, y));
        Pump(300);
        // What the screen shows is what the window paints when all of it
        // is painted again: no part kept from before the drag.
        RECT whole;
        GetWindowRect(Window(), &whole);
        gfx::Image shown = win::CaptureScreen(whole);
        RedrawWindow(Window(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump(300);
        gfx::Image again = win::CaptureScreen(whole);
        size_t stale = 0;
        for (size_t i = 0; i < shown.pixels.size() && i < again.pixels.size(); ++i)
            stale += shown.pixels[i] != again.pixels[i];
        EXPECT_EQ(stale, 0u) << "pixels changed by painting the window again after the drag";
        ClickNode("Button1");
    }

    HWND Toolbar() const { return FindWindowExW(Window(), nullptr, TOOLBARCLASSNAMEW, nullptr); }
    HWND PaletteBar() const {
        return test::FindChild(FindWindowExW(Window(), nullptr, L"OrvexaObjectPalette", nullptr),
                               TOOLBARCLASSNAMEW);
    }
    HWND TemplateList() const {
        return test::FindChild(FindWindowExW(Window(), nullptr, L"OrvexaTemplatePalette", nullptr),
                               WC_LISTVIEWW);
    }
    HIMAGELIST ToolImages() const {
        return reinterpret_cast<HIMAGELIST>(SendMessageW(Toolbar(), TB_GETIMAGELIST, 0, 0));
    }
    HIMAGELIST PaletteImages() const {
        return reinterpret_cast<HIMAGELIST>(SendMessageW(PaletteBar(), TB_GETIMAGELIST, 0, 0));
    }
    HIMAGELIST TreeImages() const { return TreeView_GetImageList(Tree(), TVSIL_NORMAL); }
    HIMAGELIST Thumbs() const { return ListView_GetImageList(TemplateList(), LVSIL_NORMAL); }

    // The height of the inspector's row labelled label.
    int RowHeight(const char* label) const {
        auto index =
            SendMessageW(Grid(), inspector::IGM_FINDROW, 0, reinterpret_cast<LPARAM>(label));
        RECT rc{};
        if (index < 0 || !SendMessageW(Grid(), inspector::IGM_GETROWRECT,
                                       static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc)))
            return 0;
        return rc.bottom - rc.top;
    }

    // Where the value cell of the row labelled label starts.
    int ValueLeft(const char* label) const {
        auto index =
            SendMessageW(Grid(), inspector::IGM_FINDROW, 0, reinterpret_cast<LPARAM>(label));
        RECT rc{};
        if (index < 0 || !SendMessageW(Grid(), inspector::IGM_GETROWRECT,
                                       static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc)))
            return 0;
        return rc.left;
    }

    // Every picture and row at the sizes of a display at dpi; what scope
    // names the check.
    void ExpectScaledFor(int dpi, const char* scope) {
        SCOPED_TRACE(scope);
        const Sizes& s = SizesAt(dpi);
        for (auto [what, list, side] : {std::tuple{"toolbar", ToolImages(), s.tool},
                                        std::tuple{"tree", TreeImages(), s.small},
                                        std::tuple{"palette", PaletteImages(), s.small}}) {
            SIZE got = ImageSize(list);
            EXPECT_EQ(got.cx, side) << what;
            EXPECT_EQ(got.cy, side) << what;
        }
        SIZE thumb = ImageSize(Thumbs());
        EXPECT_EQ(thumb.cx, s.thumbW);
        EXPECT_EQ(thumb.cy, s.thumbH);
        // Buttons hold their pictures whole.
        for (HWND bar : {Toolbar(), PaletteBar()}) {
            auto size = static_cast<DWORD>(SendMessageW(bar, TB_GETBUTTONSIZE, 0, 0));
            int side = bar == Toolbar() ? s.tool : s.small;
            EXPECT_GE(LOWORD(size), side + 2);
            EXPECT_GE(HIWORD(size), side + 2);
        }
        // The message font is about 8 points, 11 pixels at 96 DPI: a text
        // height of a 96-DPI display at a larger scale gives itself away.
        MessageText longest = MeasureMessageText(dpi, L"OnMouseLeave");
        int text = longest.height;
        EXPECT_GE(text, 11 * dpi / 96);
        // A row holds its text with a 2-pixel (at 96 DPI) margin above
        // and below.
        EXPECT_GE(RowHeight("Caption"), text + 4 * dpi / 96);
        // The names' column (the same on every row: the first is in view)
        // holds the longest name, in the bold of the current row, after
        // the 17-pixel (at 96 DPI) margin of the group marks.
        EXPECT_GE(ValueLeft("Name"), longest.boldWidth + 17 * dpi / 96);
    }

    // The window's parts lie inside its client area, none over another.
    void ExpectPartsApart() {
        RECT client;
        GetClientRect(Window(), &client);
        std::vector<std::pair<std::string, RECT>> parts;
        for (HWND c = GetWindow(Window(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT r;
            GetWindowRect(c, &r);
            MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&r), 2);
            wchar_t cls[64] = {};
            GetClassNameW(c, cls, 64);
            // The key sink is kept off the client area on purpose; the
            // page host is a window never shown.
            if (!IsWindowVisible(c) || r.right <= 0 || r.bottom <= 0 ||
                lstrcmpiW(cls, L"EDIT") == 0)
                continue;
            parts.emplace_back(win::Narrow(cls), r);
        }
        EXPECT_GE(parts.size(), 7u);
        for (size_t i = 0; i < parts.size(); ++i) {
            const RECT& a = parts[i].second;
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= client.right &&
                        a.bottom <= client.bottom)
                << parts[i].first;
            for (size_t j = i + 1; j < parts.size(); ++j) {
                RECT both;
                EXPECT_FALSE(IntersectRect(&both, &a, &parts[j].second))
                    << parts[i].first << " and " << parts[j].first;
            }
        }
    }

    void Screenshot(const std::string& name) {
        const char* dir = std::getenv("ORVEXA_TEST_SHOTS");
        if (!dir || !*dir)
            return;
        Pump(500);
        RECT r;
        GetWindowRect(Window(), &r);
        std::vector<uint8_t> png;
        ASSERT_TRUE(gfx::EncodePng(win::CaptureScreen(r), png));
        FILE* f = std::fopen(fsys::Join(dir, name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }

    int dpi_ = 0;
    test::TempDir project_;
};

TEST_F(MainScale, PicturesAndRowsFollowTheDisplay) {
    ExpectScaledFor(dpi_, "as opened");
    ExpectPartsApart();

    // The template's preview fills its larger cell: red on the left half,
    // blue on the right, not the 64 x 48 preview in a corner of white.
    const Sizes& s = SizesAt(dpi_);
    ASSERT_EQ(ListView_GetItemCount(TemplateList()), 1);
    std::vector<uint32_t> thumb = Drawn(Thumbs(), 0, 0x00FF00);
    ASSERT_EQ(thumb.size(), static_cast<size_t>(s.thumbW * s.thumbH));
    auto at = [&](int x, int y) { return thumb[static_cast<size_t>(y * s.thumbW + x)]; };
    EXPECT_EQ(at(2, s.thumbH - 3), 0xFF0000u);
    EXPECT_EQ(at(s.thumbW / 2 - 4, s.thumbH / 2), 0xFF0000u);
    EXPECT_EQ(at(s.thumbW / 2 + 4, s.thumbH / 2), 0x0000FFu);
    EXPECT_EQ(at(s.thumbW - 3, s.thumbH - 3), 0x0000FFu);

    // Where the rows outgrow the inspector, its scroll bar shows, painted:
    // no part of its track is left black.
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(Grid(), OBJID_VSCROLL, &bar));
    if (!(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
        RECT track = bar.rcScrollBar;
        track.top += bar.dxyLineButton;
        track.bottom -= bar.dxyLineButton;
        gfx::Image seen = win::CaptureScreen(track);
        int black = 0;
        for (int y = 0; y < seen.height; ++y)
            black += (seen.At(seen.width / 2, y) & 0xFFFFFF) == 0;
        EXPECT_EQ(black, 0) << "of " << seen.height << " pixels down the track";
    }

    Screenshot("main-" + std::to_string(dpi_) + ".png");
}

// At 192 DPI the tree's pictures are 32 pixels, drawn at that size. The
// notebook's outline ends half-way down a 16-pixel picture's last row but
// on a pixel edge at 32 pixels: there, across its bottom at x = 16, row 26
// is the white inside, rows 27 and 28 the ink edge, row 29 the background.
// A 16-pixel picture enlarged would show blends on all four rows.
TEST_F(MainScale, PicturesAreDrawnForTheirSizeNotEnlarged) {
    if (dpi_ != 192)
        GTEST_SKIP() << "checked at 192 DPI";
    HIMAGELIST tree = TreeImages();
    ASSERT_EQ(ImageSize(tree).cx, 32);
    const uint32_t back = 0xFF00FF, ink = 0x37414C, white = 0xFFFFFF;
    // The tree's pictures: the project, the unsaved project, the page, the
    // unsaved page, then the kinds in order.
    std::vector<uint32_t> px = Drawn(tree, 4 + static_cast<int>(TAuObjectKind::TabNotebook), back);
    auto at = [&](int y) { return px[static_cast<size_t>(y * 32 + 16)]; };
    EXPECT_EQ(at(26), white);
    EXPECT_EQ(at(27), ink);
    EXPECT_EQ(at(28), ink);
    EXPECT_EQ(at(29), back);
}

// The action list editor's kind pictures are drawn at the window's scale.
TEST_F(MainScale, ActionListPicturesFollowTheDisplay) {
    ClickCell("OnClick");
    HWND more = FindWindowExW(Grid(), nullptr, L"BUTTON", L"...");
    ASSERT_NE(more, nullptr);
    SIZE seen{};
    test::WindowWatch watch(L"Actions (OnClick)", [&](HWND dlg) {
        HWND list = test::FindChild(dlg, WC_LISTVIEWW);
        seen = ImageSize(
            reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
        PostMessageW(dlg, WM_CLOSE, 0, 0);
    });
    PostMessageW(more, BM_CLICK, 0, 0);
    PumpUntil(watch);
    ASSERT_TRUE(watch.Seen());
    EXPECT_EQ(seen.cx, SizesAt(dpi_).small);
    EXPECT_EQ(seen.cy, SizesAt(dpi_).small);
}

// Moving to a monitor of another scale: up from 96 and 120, down from 144
// and 192.
TEST_F(MainScale, MovingToAnotherScaleRemakesThePartsAndTakesTheRectangle) {
    int next = dpi_ == 96 ? 144 : dpi_ == 120 ? 192 : dpi_ == 144 ? 96 : 120;
    RECT suggested{40, 30, 40 + 1000, 30 + 700};
    SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(next, next),
                 reinterpret_cast<LPARAM>(&suggested));
    Pump(100);
    ExpectScaledFor(next, "after the move");
    RECT now;
    GetWindowRect(Window(), &now);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    EXPECT_EQ(now.right, suggested.right);
    EXPECT_EQ(now.bottom, suggested.bottom);
    ExpectPartsApart();
}

// Runs the tests above in a program started at each scale.
TEST(MainScaleAtEachDpi, Runs) {
    if (test::ChildDpi())
        GTEST_SKIP();
    for (const Sizes& s : kSizes) {
        test::ChildRun run = test::RunSelfAtDpi(s.dpi, "MainScale.*");
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitCode, 0u) << s.dpi << " DPI:\n" << run.output;
        // The tests ran there rather than skipped.
        EXPECT_NE(run.output.find("[       OK ] MainScale.MovingToAnotherScale"), std::string::npos)
            << s.dpi << " DPI:\n"
            << run.output;
    }
}

} // namespace
} // namespace orv::editor
