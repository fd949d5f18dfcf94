// The burning window at 100 %, 150 % and 200 %, each in a program started again at
// that display resolution, with a recorder of the test's own so that every
// control has something to show. What is checked is what a person sees:
// every control inside the window and clear of the others, every label and
// button as large as its text in its own font, the log's and the device
// list's icons at the scale's size, the log's one column across the list;
// and the same again once the window is moved to a monitor at 150 % (from
// there, to one at 100 %).
// Before the other test support, whose file helpers share names with the
// system's that it calls.
#include "support/log_pixels.h"

#include "burn_window.h"
#include "gfx/codecs.h"
#include "win/controls/surface.h"

#include <string>
#include <vector>

namespace orv {
namespace {

using test::BurnWindow;
using test::Driver;
using test::FakeService;

// ---------------------------------------------------------------- parent

class BurnWindowAtScale : public ::testing::TestWithParam<int> {};

TEST_P(BurnWindowAtScale, IsWhole) {
    if (test::ChildDpi())
        GTEST_SKIP() << "runs in the program started by the test runner";
    test::ChildRun run = test::RunSelfAtDpi(GetParam(), "ScaledBurnWindow.*", 300000);
    ASSERT_TRUE(run.started);
    EXPECT_NE(run.output.find("[ RUN      ] ScaledBurnWindow."), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[  SKIPPED ]"), std::string::npos) << run.output;
    EXPECT_EQ(run.exitCode, 0u) << run.output;
}

INSTANTIATE_TEST_SUITE_P(, BurnWindowAtScale, ::testing::Values(96, 144, 192),
                         [](const ::testing::TestParamInfo<int>& dpi) {
                             return std::to_string(dpi.param);
                         });

// ----------------------------------------------------------------- child

std::wstring ClassOf(HWND h) {
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

std::string Name(HWND h) {
    return "\"" + test::Text(h) + "\" (" + win::Narrow(ClassOf(h)) + " #" +
           std::to_string(GetDlgCtrlID(h)) + ")";
}

// A child's rectangle in its parent's client coordinates.
RECT Place(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The size of the control's text on one line in its own font, and the
// height of a line of that font.
SIZE TextSize(HWND h, int* lineHeight = nullptr) {
    std::wstring text = win::Widen(test::Text(h));
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT r{0, 0, 0, 0};
    if (!text.empty())
        DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    if (lineHeight)
        *lineHeight = tm.tmHeight;
    return SIZE{r.right - r.left, std::max<LONG>(r.bottom - r.top, tm.tmHeight)};
}

// What a person would see wrong in the window's visible children.
std::vector<std::string> Faults(HWND window) {
    std::vector<std::string> out;
    std::vector<HWND> kids;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c))
            kids.push_back(c);
    RECT client{};
    GetClientRect(window, &client);
    for (HWND c : kids) {
        RECT r = Place(c);
        if (!Inside(r, client))
            out.push_back(Name(c) + " lies outside the window");
        const std::wstring cls = ClassOf(c);
        if ((cls == L"Static" || cls == L"Button") && !test::Text(c).empty()) {
            SIZE need = TextSize(c);
            if (r.right - r.left < need.cx || r.bottom - r.top < need.cy)
                out.push_back(Name(c) + " is " + std::to_string(r.right - r.left) + "x" +
                              std::to_string(r.bottom - r.top) + ", its text " +
                              std::to_string(need.cx) + "x" + std::to_string(need.cy));
        }
    }
    for (size_t i = 0; i < kids.size(); ++i)
        for (size_t j = i + 1; j < kids.size(); ++j) {
            RECT a = Place(kids[i]), b = Place(kids[j]), x{};
            if (IntersectRect(&x, &a, &b))
                out.push_back(Name(kids[i]) + " overlaps " + Name(kids[j]));
        }
    return out;
}

// What the window shows at a scale, read from the driving thread.
struct Seen {
    std::vector<std::string> faults;
    SIZE window{};
    int logIcon = 0;       // the log's small icons, pixels
    int column = 0;        // the log's column
    int logClient = 0;     // the log's client width
    bool acrossBar = true; // the log scrolls across
    int deviceRow = 0;     // an entry of the device list, pixels high
    int deviceText = 0;    // a line of the device list's font
};

Seen Look(HWND window) {
    Seen s;
    s.faults = Faults(window);
    RECT w{};
    GetWindowRect(window, &w);
    s.window = SIZE{w.right - w.left, w.bottom - w.top};
    HWND log = GetDlgItem(window, 103);
    int unused = 0;
    ImageList_GetIconSize(ListView_GetImageList(log, LVSIL_SMALL), &s.logIcon, &unused);
    s.column = ListView_GetColumnWidth(log, 0);
    RECT c{};
    GetClientRect(log, &c);
    s.logClient = c.right;
    s.acrossBar = (GetWindowLongW(log, GWL_STYLE) & WS_HSCROLL) != 0;
    HWND devices = GetDlgItem(window, 101);
    s.deviceRow = static_cast<int>(SendMessageW(devices, CB_GETITEMHEIGHT, 0, 0));
    TextSize(devices, &s.deviceText);
    return s;
}

// With ORVEXA_TEST_SHOTS set to a folder, the window as the screen shows
// it is saved there as burn-<dpi>-<name>.png, for a person to look at.
void Shot(HWND window, int dpi, const std::string& name) {
    char folder[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("ORVEXA_TEST_SHOTS", folder, MAX_PATH))
        return;
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(200);
    RECT r{};
    GetWindowRect(window, &r);
    std::vector<uint8_t> png;
    if (gfx::EncodePng(win::CaptureScreen(r), png))
        test::WriteFile(fsys::Join(folder, "burn-" + std::to_string(dpi) + "-" + name + ".png"),
                        std::string(png.begin(), png.end()));
}

// What the window must show at dpi; the sizes are worked out by hand: the
// small icon is 16 pixels at 96 DPI, the work area that of a laptop's
// screen at that scale less its task bar.
void Expect(const Seen& s, int dpi) {
    SCOPED_TRACE("at " + std::to_string(dpi) + " DPI");
    EXPECT_EQ(s.faults, std::vector<std::string>{});
    const SIZE work = dpi >= 192   ? SIZE{2560, 1600 - 80}
                      : dpi >= 120 ? SIZE{1920, 1080 - 60}
                                   : SIZE{1366, 768 - 40};
    EXPECT_LE(s.window.cx, work.cx);
    EXPECT_LE(s.window.cy, work.cy);
    EXPECT_EQ(s.logIcon, MulDiv(16, dpi, 96));
    // The one column spans the list (room left for a vertical scroll bar)
    // and nothing scrolls across.
    EXPECT_FALSE(s.acrossBar);
    EXPECT_LE(s.column, s.logClient);
    EXPECT_GE(s.column, s.logClient - MulDiv(24, dpi, 96)) << "list " << s.logClient;
    EXPECT_GE(s.deviceRow, s.logIcon);
    EXPECT_GE(s.deviceRow, s.deviceText);
}

class ScaledBurnWindow : public BurnWindow {
protected:
    void SetUp() override {
        if (!test::ChildDpi())
            GTEST_SKIP() << "runs in a program started again at a display scale";
        test::BecomePerMonitorAware();
        BurnWindow::SetUp();
    }
};

TEST_F(ScaledBurnWindow, WholeAtItsScaleAndAfterMovingTo150Percent) {
    const int dpi = test::ChildDpi();
    FakeService service;
    Seen opened, moved;
    bool shown = Run(&service, [&](Driver& d) {
        opened = Look(d.window);
        Shot(d.window, dpi, "open");
        // Moved to a monitor at 150 % (or back to 100 % from there).
        const int to = dpi == 144 ? 96 : 144;
        RECT r{};
        GetWindowRect(d.window, &r);
        RECT suggested{r.left, r.top, r.left + MulDiv(r.right - r.left, to, dpi),
                       r.top + MulDiv(r.bottom - r.top, to, dpi)};
        SendMessageW(d.window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(to, to),
                     reinterpret_cast<LPARAM>(&suggested));
        moved = Look(d.window);
        Shot(d.window, to, "moved-from-" + std::to_string(dpi));
    });
    ASSERT_TRUE(shown);
    Expect(opened, dpi);
    Expect(moved, dpi == 144 ? 96 : 144);
}

} // namespace
} // namespace orv
