// The small editors and the About box at 150 % (144 DPI), opened as a user
// opens them: labels show their whole text, the picture editor's preview
// and its checkerboard grow with the display, the rich text keeps its
// margins, and the file information icon and the logo are drawn for the
// scale rather than left at their 100 % size.
//
// SmallWindowsAtDpi.At144 runs this program again at 144 DPI on the
// SmallWindowsChild tests and fails with their output when one fails.
#include "support/editor_app.h"
#include "support/log_pixels.h"
#include "support/tempdir.h"
#include "support/window_watch.h"
#include "win/controls/surface.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <richedit.h>

#include <functional>
#include <string>
#include <vector>

namespace orv {
namespace {

using model::TAuObjectKind;
using test::WindowWatch;

TEST(SmallWindowsAtDpi, At144) {
    if (test::ChildDpi())
        GTEST_SKIP() << "runs in the program started by the test runner";
    test::ChildRun run = test::RunSelfAtDpi(144, "SmallWindowsChild.*");
    ASSERT_TRUE(run.started);
    EXPECT_NE(run.output.find("[ RUN      ] SmallWindowsChild."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ]"), std::string::npos) << run.output;
    EXPECT_EQ(run.exitCode, 0u) << run.output;
}

std::wstring ClassOf(HWND h) {
    wchar_t k[64] = {};
    GetClassNameW(h, k, 64);
    return k;
}

std::wstring TextOf(HWND h) {
    wchar_t t[512] = {};
    GetWindowTextW(h, t, 512);
    return t;
}

// The visible children of w of class cls, in the order they were made.
std::vector<HWND> Children(HWND w, const wchar_t* cls) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c) && lstrcmpiW(ClassOf(c).c_str(), cls) == 0)
            out.push_back(c);
    return out;
}

// The last visible static control of w of that type (SS_ICON, ...).
HWND StaticOfType(HWND w, LONG type) {
    HWND found = nullptr;
    for (HWND s : Children(w, L"Static"))
        if ((GetWindowLongW(s, GWL_STYLE) & SS_TYPEMASK) == type)
            found = s;
    return found;
}

SIZE ClientSize(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    return SIZE{r.right, r.bottom};
}

// What a static control's text needs on one line in the control's own font.
SIZE TextNeeds(HWND label) {
    HDC dc = GetDC(label);
    auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font);
    std::wstring t = TextOf(label);
    SIZE e{};
    GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &e);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    return e;
}

// What the screen shows of a control's client area.
gfx::Image Shot(HWND control) {
    RECT r{};
    GetClientRect(control, &r);
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return win::CaptureScreen(r);
}

uint32_t Rgb(uint32_t px) {
    return px & 0xFFFFFF;
}

class SmallWindowsChild : public test::EditorApp {
protected:
    void SetUp() override {
        if (!test::ChildDpi())
            GTEST_SKIP() << "runs at 144 DPI (SmallWindowsAtDpi)";
        test::BecomePerMonitorAware();
        test::WritePlacedProject(project_.path(), "Scale Test",
                                 {{TAuObjectKind::Image, "Image1", 20, 20, 60, 60},
                                  {TAuObjectKind::RichText, "RichText1", 100, 20, 200, 80}});
        OpenEditor(project_.path(), "");
        ASSERT_NE(Window(), nullptr);
        Pump(200);
    }

    // Opens a window with open() and runs look on it (on the watcher's
    // thread), then presses its Cancel button.
    void Look(const wchar_t* caption, const std::function<void()>& open,
              const std::function<void(HWND)>& look) {
        WindowWatch watch(caption, [&](HWND w) {
            Sleep(300); // painted
            look(w);
            HWND cancel = WindowWatch::Control(w, L"&Cancel");
            if (!cancel)
                cancel = WindowWatch::Control(w, L"Cancel");
            if (cancel)
                WindowWatch::Click(cancel);
            else
                PostMessageW(w, WM_CLOSE, 0, 0);
        });
        open();
        PumpUntil(watch);
        EXPECT_TRUE(watch.Seen()) << Narrow(caption) << " did not open";
    }

    // The "..." button of an inspector row of node, as the user clicks it.
    std::function<void()> RowButton(const std::string& node, const std::string& row) {
        return [this, node, row] {
            ClickNode(node);
            ClickCell(row);
            HWND b = FindWindowExW(Grid(), nullptr, L"BUTTON", L"...");
            ASSERT_NE(b, nullptr) << row;
            PostMessageW(b, BM_CLICK, 0, 0);
        };
    }

    test::TempDir project_;
};

// Every label of these windows is as wide and as tall as its text in its
// font (at fixed sizes, "Grid Size X:" and "Company Name:" were cut off).
TEST_F(SmallWindowsChild, LabelsShowTheirWholeText) {
    Key('S', test::kCtrl); // the launcher the file information reads
    struct Case {
        const wchar_t* caption;
        std::function<void()> open;
        std::vector<std::wstring> labels;
    } cases[] = {
        {L"Grid Size",
         [&] {
             ASSERT_TRUE(Menu({"Tools", "Grid Size..."}));
         },
         {L"Grid Size X:", L"Grid Size Y:"}},
        {L"Executable File Information",
         RowButton("Scale Test", "ExecutableFile"),
         {L"File Icon:", L"File Description:", L"Company Name:", L"Legal Copyright:"}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> seen;
        Look(c.caption, c.open, [&](HWND w) {
            for (HWND label : Children(w, L"Static")) {
                std::wstring text = TextOf(label);
                if (text.empty())
                    continue;
                seen.push_back(text);
                SIZE need = TextNeeds(label), has = ClientSize(label);
                EXPECT_GE(has.cx, need.cx) << Narrow(text);
                EXPECT_GE(has.cy, need.cy) << Narrow(text);
            }
        });
        EXPECT_EQ(seen, c.labels) << Narrow(c.caption);
    }
}

// The preview is 385 x 265 pixels at 96 DPI, so 578 x 398 at 144 (halves
// round up), and its checkerboard of 8-pixel cells, white at the top left,
// has 12-pixel cells there. Moved to a 96-DPI monitor, the window draws
// them at 8 pixels again.
TEST_F(SmallWindowsChild, PicturePreviewGrowsWithTheDisplay) {
    Look(L"Image Editor", RowButton("Image1", "Image"), [](HWND w) {
        HWND preview = StaticOfType(w, SS_OWNERDRAW);
        ASSERT_NE(preview, nullptr);
        const uint32_t W = 0xFFFFFF, S = 0xC0C0C0;
        const struct {
            int x, y;
            uint32_t at144, at96;
        } points[] = {{4, 4, W, W},   {10, 4, W, S}, {14, 4, S, S},  {20, 4, S, W},
                      {26, 4, W, S},  {4, 14, S, S}, {10, 20, S, S}, {14, 14, W, W},
                      {20, 20, W, W}, {26, 14, S, W}};
        for (int dpi : {144, 96}) {
            if (dpi == 96) {
                RECT now{};
                GetWindowRect(w, &now);
                RECT suggested{now.left, now.top, now.left + (now.right - now.left) * 2 / 3,
                               now.top + (now.bottom - now.top) * 2 / 3};
                SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(96, 96),
                             reinterpret_cast<LPARAM>(&suggested));
                Sleep(400);
            }
            RECT r{};
            GetWindowRect(preview, &r);
            EXPECT_EQ(r.right - r.left, dpi == 144 ? 578 : 385) << dpi;
            EXPECT_EQ(r.bottom - r.top, dpi == 144 ? 398 : 265) << dpi;
            gfx::Image shot = Shot(preview);
            ASSERT_GT(shot.width, 40);
            for (const auto& p : points)
                EXPECT_EQ(Rgb(shot.At(p.x, p.y)), dpi == 144 ? p.at144 : p.at96)
                    << p.x << "," << p.y << " at " << dpi;
        }
    });
}

// The text keeps 6 pixels at 96 DPI, 9 at 144, from the box's left and
// right edges, wherever the layout puts the box (the box's sunken border
// may take a pixel of it).
TEST_F(SmallWindowsChild, RichTextKeepsItsMarginsAtScale) {
    Look(L"Rich Editor", RowButton("RichText1", "RichText"), [](HWND w) {
        HWND edit = FindWindowExW(w, nullptr, L"RichEdit20W", nullptr);
        ASSERT_NE(edit, nullptr);
        RECT client{}, format{};
        GetClientRect(edit, &client);
        SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        EXPECT_NEAR(format.left, client.left + 9, 1);
        EXPECT_NEAR(format.right, client.right - 9, 1);
        EXPECT_GT(client.right, 300);
    });
}

// The launcher's icon is shown at 48 x 48, the size a 32-pixel icon has at
// 150 %.
TEST_F(SmallWindowsChild, FileInformationIconIsDrawnForTheScale) {
    Key('S', test::kCtrl);
    Look(L"Executable File Information", RowButton("Scale Test", "ExecutableFile"), [](HWND w) {
        HWND icon = StaticOfType(w, SS_ICON);
        ASSERT_NE(icon, nullptr);
        auto h = reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0));
        ASSERT_NE(h, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(h, &info));
        BITMAP bm{};
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 48);
        if (info.hbmColor) {
            EXPECT_EQ(bm.bmHeight, 48);
            DeleteObject(info.hbmColor);
        }
        DeleteObject(info.hbmMask);
        EXPECT_GE(ClientSize(icon).cx, 48);
        EXPECT_GE(ClientSize(icon).cy, 48);
    });
}

// The logo is 48 pixels high at 96 DPI: at 144 its mark and name are drawn
// 72 pixels high, and what they show fills most of that height.
TEST_F(SmallWindowsChild, AboutLogoIsDrawnAtTheWindowsScale) {
    Look(
        L"About Orvexa",
        [&] {
            ASSERT_TRUE(Menu({"Help", "About..."}));
        },
        [](HWND w) {
            std::vector<HWND> statics = Children(w, L"Static");
            ASSERT_FALSE(statics.empty());
            HWND logo = statics.front();
            EXPECT_EQ(ClientSize(logo).cy, 72);
            gfx::Image shot = Shot(logo);
            ASSERT_GT(shot.height, 0);
            const uint32_t face = GetSysColor(COLOR_BTNFACE);
            const uint32_t background =
                (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
            int top = shot.height, bottom = -1;
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x)
                    if (Rgb(shot.At(x, y)) != background) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            EXPECT_GT(bottom - top + 1, 60) << top << ".." << bottom;
        });
}

} // namespace
} // namespace orv
