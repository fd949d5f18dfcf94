// The publish dialog, the project wizard and its summary, and the page
// template window at 100 % and 150 %, opened from the real editor window as
// a user opens them. Each runs in a program started again at that display
// resolution. What is checked is what a person would see: every label,
// check box, radio button and push button as large as its text in its own
// font (measured here), no control over another or outside the window (a
// group box or a tab control holds what lies inside it), the icons and the
// template thumbnails at the scale's size.
// Before the other test support, whose file helpers share names with the
// system's that it calls.
#include "support/log_pixels.h"

#include "base/fsys.h"
#include "gfx/codecs.h"
#include "model/page_template.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/tempdir.h"
#include "win/controls/surface.h"
#include "win/interact.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orv::editor {
namespace {

using test::TempDir;

// ---------------------------------------------------------------- parent

class DialogsAtScale : public ::testing::TestWithParam<int> {};

TEST_P(DialogsAtScale, WholeAndAtTheScalesSize) {
    if (test::ChildDpi())
        GTEST_SKIP() << "runs in the program started by the test runner";
    test::ChildRun run = test::RunSelfAtDpi(GetParam(), "ScaledDialog.*", 600000);
    ASSERT_TRUE(run.started);
    EXPECT_NE(run.output.find("[ RUN      ] ScaledDialog."), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[  SKIPPED ]"), std::string::npos) << run.output;
    EXPECT_EQ(run.exitCode, 0u) << run.output;
}

INSTANTIATE_TEST_SUITE_P(, DialogsAtScale, ::testing::Values(96, 144),
                         [](const ::testing::TestParamInfo<int>& dpi) {
                             return std::to_string(dpi.param);
                         });

// ----------------------------------------------------------------- child

std::wstring ClassOf(HWND h) {
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

std::wstring TextOf(HWND h) {
    wchar_t text[512] = {};
    GetWindowTextW(h, text, 512);
    return text;
}

// A child's rectangle in its parent's client coordinates.
RECT Place(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The text's extent in the control's own font: one line, or broken into
// lines at width.
SIZE TextSize(HWND h, int width = 0) {
    std::wstring text = TextOf(h);
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT r{0, 0, width, 0};
    if (!text.empty())
        DrawTextW(dc, text.c_str(), -1, &r,
                  DT_CALCRECT | (width > 0 ? DT_WORDBREAK : DT_SINGLELINE) |
                      ((GetWindowLongW(h, GWL_STYLE) & SS_NOPREFIX) ? DT_NOPREFIX : 0));
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return SIZE{r.right - r.left, std::max<LONG>(r.bottom - r.top, tm.tmHeight)};
}

bool IsGroupBox(HWND h) {
    return ClassOf(h) == L"Button" && (GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool IsTabs(HWND h) {
    return ClassOf(h) == WC_TABCONTROLW;
}

// The area a tab control shows its pages in, in its parent's coordinates.
RECT PageArea(HWND tabs) {
    RECT r = Place(tabs);
    TabCtrl_AdjustRect(tabs, FALSE, &r);
    return r;
}

// What a person would see wrong in window's visible children, at dpi.
std::vector<std::string> Faults(HWND window, int dpi) {
    std::vector<std::string> out;
    std::vector<HWND> kids;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c))
            kids.push_back(c);
    RECT client{};
    GetClientRect(window, &client);
    auto name = [](HWND h) {
        return "\"" + win::Narrow(TextOf(h)) + "\" (" + win::Narrow(ClassOf(h)) + ")";
    };
    for (HWND c : kids) {
        RECT r = Place(c);
        if (!Inside(r, client))
            out.push_back(name(c) + " lies outside the window");
        const LONG style = GetWindowLongW(c, GWL_STYLE);
        const std::wstring cls = ClassOf(c);
        SIZE need{0, 0};
        if (cls == L"Static" && (style & SS_TYPEMASK) <= SS_RIGHT && !TextOf(c).empty()) {
            // A label too narrow for its text on one line breaks it into
            // lines: all of them must show, and no word may be cut.
            need = TextSize(c);
            if (need.cx > Width(r))
                need = TextSize(c, Width(r));
        } else if (cls == L"Button" && !IsGroupBox(c)) {
            need = TextSize(c);
            const LONG type = style & BS_TYPEMASK;
            if (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON || type == BS_CHECKBOX ||
                type == BS_RADIOBUTTON)
                need.cx += MulDiv(13, dpi, 96); // the box beside the text
        }
        if (Width(r) < need.cx || Height(r) < need.cy)
            out.push_back(name(c) + " is " + std::to_string(Width(r)) + "x" +
                          std::to_string(Height(r)) + ", its text " + std::to_string(need.cx) +
                          "x" + std::to_string(need.cy));
    }
    for (size_t i = 0; i < kids.size(); ++i)
        for (size_t j = i + 1; j < kids.size(); ++j) {
            RECT a = Place(kids[i]), b = Place(kids[j]), x{};
            if (!IntersectRect(&x, &a, &b))
                continue;
            auto holds = [](HWND outer, const RECT& o, const RECT& in) {
                return (IsGroupBox(outer) && Inside(in, o)) ||
                       (IsTabs(outer) && Inside(in, PageArea(outer)));
            };
            if (!holds(kids[i], a, b) && !holds(kids[j], b, a))
                out.push_back(name(kids[i]) + " overlaps " + name(kids[j]));
        }
    return out;
}

// With ORVEXA_TEST_SHOTS set to a folder, the window as the screen shows
// it is saved there as <dpi>-<name>.png, for a person to look at.
void Shot(HWND window, int dpi, const std::string& name) {
    char folder[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("ORVEXA_TEST_SHOTS", folder, MAX_PATH))
        return;
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r{};
    GetWindowRect(window, &r);
    std::vector<uint8_t> png;
    if (gfx::EncodePng(win::CaptureScreen(r), png))
        test::WriteFile(fsys::Join(folder, std::to_string(dpi) + "-" + name + ".png"),
                        std::string(png.begin(), png.end()));
}

// The window moved to a monitor at dpi, as the system tells it: the
// message with the new resolution and the size it suggests.
void MoveToDpi(HWND window, int from, int dpi) {
    RECT r{};
    GetWindowRect(window, &r);
    RECT suggested{r.left, r.top, r.left + MulDiv(r.right - r.left, dpi, from),
                   r.top + MulDiv(r.bottom - r.top, dpi, from)};
    SendMessageW(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
}

// The height of the control's font, negative when it is not bold.
int FontHeight(HWND h) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return tm.tmWeight >= FW_BOLD ? tm.tmHeight : -tm.tmHeight;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += "\n  " + l;
    return s;
}

HWND ByText(HWND window, const std::wstring& text, int n = 0) {
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c) && TextOf(c) == text && n-- == 0)
            return c;
    return nullptr;
}

HWND StartsWith(HWND window, const std::wstring& text) {
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (TextOf(c).rfind(text, 0) == 0)
            return c;
    return nullptr;
}

void Press(HWND window, const std::wstring& caption) {
    HWND b = ByText(window, caption);
    ASSERT_NE(b, nullptr) << win::Narrow(caption);
    SendMessageW(b, BM_CLICK, 0, 0);
}

// The steps taken in a modal window of class cls once it shows, from a
// timer inside its own message loop; a window left open is closed.
struct Modal {
    std::wstring cls;
    std::function<void(HWND)> steps;
    bool seen = false;
};
Modal* gModal = nullptr;

void CALLBACK DriveModal(HWND, UINT, UINT_PTR id, DWORD) {
    Modal* m = gModal;
    HWND w = m ? FindWindowW(m->cls.c_str(), nullptr) : nullptr;
    if (!w || !IsWindowVisible(w))
        return;
    KillTimer(nullptr, id);
    gModal = nullptr;
    m->seen = true;
    m->steps(w);
    if (IsWindow(w) && IsWindowVisible(w))
        PostMessageW(w, WM_CLOSE, 0, 0);
}

void InModal(Modal& m) {
    gModal = &m;
    SetTimer(nullptr, 0, 50, DriveModal);
}

class ScaledDialog : public test::EditorApp {
protected:
    void SetUp() override {
        dpi_ = test::ChildDpi();
        if (!dpi_)
            GTEST_SKIP() << "runs at a resolution of its own, from DialogsAtScale";
        test::BecomePerMonitorAware();
        test::WritePlacedProject(project_.path(), "Scale Test", {});
    }
    void TearDown() override {
        gModal = nullptr;
        if (dpi_)
            EditorApp::TearDown();
    }

    // Opens the window of class cls through the menu and runs steps in it.
    void Open(std::initializer_list<const char*> path, const wchar_t* cls,
              std::function<void(HWND)> steps) {
        if (!form_)
            OpenEditor(project_.path(), "");
        Modal m{cls, std::move(steps)};
        InModal(m);
        ASSERT_TRUE(Menu(path));
        gModal = nullptr;
        EXPECT_TRUE(m.seen) << win::Narrow(cls) << " never showed";
    }

    // Pixels of a 96-DPI display at the child's resolution.
    int Px(int px) const { return MulDiv(px, dpi_, 96); }

    int dpi_ = 0;
    TempDir project_;
};

SIZE IconSize(HICON icon) {
    ICONINFO ii{};
    if (!icon || !GetIconInfo(icon, &ii))
        return SIZE{0, 0};
    BITMAP bm{};
    GetObjectW(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
    SIZE s{bm.bmWidth, ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
    if (ii.hbmColor)
        DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    return s;
}

TEST_F(ScaledDialog, PublishDialogShowsEveryLineWholeAndItsIconsAtTheScale) {
    // Saving puts the launcher, with its file information and icon, in the
    // project folder.
    OpenEditor(project_.path(), "");
    ASSERT_TRUE(Menu({"File", "Save"}));
    Open({"File", "Save and Publish..."}, L"OrvexaPublishDialog", [&](HWND w) {
        Shot(w, dpi_, "publish");
        EXPECT_EQ(Faults(w, dpi_), std::vector<std::string>{}) << Joined(Faults(w, dpi_));
        HWND box = ByText(w, L"Executable File Information");
        ASSERT_NE(box, nullptr);
        std::vector<HWND> lines = {StartsWith(w, L"File Description: "),
                                   StartsWith(w, L"Company Name: "),
                                   StartsWith(w, L"Legal Copyright: ")};
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_NE(lines[i], nullptr) << i;
            SIZE text = TextSize(lines[i]);
            RECT r = Place(lines[i]);
            EXPECT_GE(Width(r), text.cx) << win::Narrow(TextOf(lines[i]));
            EXPECT_GE(Height(r), text.cy) << win::Narrow(TextOf(lines[i]));
            EXPECT_TRUE(Inside(r, Place(box))) << win::Narrow(TextOf(lines[i]));
            // One below the other, in order.
            if (i > 0) {
                EXPECT_GE(r.top, Place(lines[i - 1]).bottom) << win::Narrow(TextOf(lines[i]));
            }
        }
        // Both icons (the launcher's and the CD's) at 32 pixels of a 96-DPI
        // display, loaded at that size.
        auto iconsAt = [&](int size) {
            int icons = 0;
            for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                if (ClassOf(c) != L"Static" ||
                    (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
                    continue;
                ++icons;
                RECT r = Place(c);
                EXPECT_EQ(Width(r), size);
                EXPECT_EQ(Height(r), size);
                SIZE icon = IconSize(reinterpret_cast<HICON>(SendMessageW(c, STM_GETICON, 0, 0)));
                EXPECT_EQ(icon.cx, size);
                EXPECT_EQ(icon.cy, size);
            }
            EXPECT_EQ(icons, 2);
        };
        iconsAt(Px(32));
        // Moved to a monitor at 150 %, the lines stay whole and the icons
        // are loaded again at its size.
        if (dpi_ == 96) {
            MoveToDpi(w, 96, 144);
            EXPECT_EQ(Faults(w, 144), std::vector<std::string>{}) << Joined(Faults(w, 144));
            iconsAt(48);
        }
        Press(w, L"Cancel");
    });
}

TEST_F(ScaledDialog, WizardStepsAndSummaryAreWhole) {
    TempDir fresh;
    Open({"File", "Project Wizard..."}, L"OrvexaProjectWizard", [&](HWND w) {
        HWND tabs = FindWindowExW(w, nullptr, WC_TABCONTROLW, nullptr);
        ASSERT_NE(tabs, nullptr);
        // Every step's tab shows whole, without scroll arrows.
        RECT tabsClient{};
        GetClientRect(tabs, &tabsClient);
        for (int i = 0; i < TabCtrl_GetItemCount(tabs); ++i) {
            RECT r{};
            ASSERT_TRUE(TabCtrl_GetItemRect(tabs, i, &r));
            EXPECT_LE(r.right, tabsClient.right) << "tab " << i;
        }
        HWND folderLabel = ByText(w, L"Project Folder:");
        ASSERT_NE(folderLabel, nullptr);
        SetWindowTextW(GetWindow(folderLabel, GW_HWNDNEXT), win::Widen(fresh.path()).c_str());
        for (int step = 0; step < 8; ++step) {
            if (step > 0)
                Press(w, L"&Next >");
            Shot(w, dpi_, "wizard-" + std::to_string(step));
            EXPECT_EQ(Faults(w, dpi_), std::vector<std::string>{})
                << "step " << step << Joined(Faults(w, dpi_));
            // The page's controls lie in the tab's page area, the buttons
            // below it.
            for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                if (!IsWindowVisible(c) || c == tabs)
                    continue;
                std::wstring t = TextOf(c);
                bool nav = t == L"< &Back" || t == L"&Next >" || t == L"&Finish" || t == L"&Cancel";
                if (nav)
                    EXPECT_GE(Place(c).top, Place(tabs).bottom) << win::Narrow(t);
                else
                    EXPECT_TRUE(Inside(Place(c), PageArea(tabs)))
                        << "step " << step << ": " << win::Narrow(t);
            }
        }
        // Moved to a monitor at 150 %, the heading keeps its bold font at
        // the height of the other texts' font there.
        if (dpi_ == 96) {
            MoveToDpi(w, 96, 144);
            EXPECT_EQ(Faults(w, 144), std::vector<std::string>{}) << Joined(Faults(w, 144));
            // The last step's box, then its heading.
            HWND step = ByText(w, L"Finish");
            HWND head = GetWindow(step, GW_HWNDNEXT);
            ASSERT_TRUE(step && head);
            EXPECT_EQ(FontHeight(head), -FontHeight(step));
            EXPECT_GT(FontHeight(head), 16);
        }
        Modal summary{L"OrvexaConfirmForm", [&](HWND c) {
                          Shot(c, dpi_, "wizard-summary");
                          EXPECT_EQ(Faults(c, dpi_), std::vector<std::string>{})
                              << Joined(Faults(c, dpi_));
                          Press(c, L"&Cancel");
                      }};
        InModal(summary);
        Press(w, L"&Finish");
        EXPECT_TRUE(summary.seen);
    });
}

// A 128 x 96 preview, red on its left half and blue on its right, with a
// black column at its right edge.
gfx::Image HalvesPreview() {
    gfx::Image img;
    img.width = model::kPagePreviewWidth;
    img.height = model::kPagePreviewHeight;
    img.pixels.resize(static_cast<size_t>(img.width) * img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.At(x, y) = x >= 124 ? 0xFF000000u : x < 64 ? 0xFFFF0000u : 0xFF0000FFu;
    return img;
}

COLORREF ThumbnailPixel(HIMAGELIST list, int index, int x, int y) {
    int w = 0, h = 0;
    ImageList_GetIconSize(list, &w, &h);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    ImageList_Draw(list, index, dc, 0, 0, ILD_NORMAL);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return c;
}

TEST_F(ScaledDialog, PageTemplatesShowThumbnailsAtTheScalesSize) {
    std::string root = fsys::Join(fsys::Join(program_.path(), "Templates"), "Pages");
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(program_.path(), "Templates")));
    ASSERT_TRUE(fsys::CreateDir(root));
    std::string group = fsys::Join(root, "Group");
    ASSERT_TRUE(fsys::CreateDir(group));
    RecordingReporter r;
    for (const char* name : {"001", "002"}) {
        auto page = model::MakeBlankPage("Template");
        ASSERT_TRUE(model::SavePageTemplate(fsys::Join(group, name), *page, HalvesPreview(), r));
    }
    Open({"Tools", "Page Templates..."}, L"OrvexaTemplateForm", [&](HWND w) {
        Shot(w, dpi_, "templates");
        EXPECT_EQ(Faults(w, dpi_), std::vector<std::string>{}) << Joined(Faults(w, dpi_));
        HWND tabs = FindWindowExW(w, nullptr, WC_TABCONTROLW, nullptr);
        HWND list = FindWindowExW(w, nullptr, WC_LISTVIEWW, nullptr);
        ASSERT_TRUE(tabs && list);
        EXPECT_TRUE(Inside(Place(list), PageArea(tabs)));
        ASSERT_EQ(ListView_GetItemCount(list), 2);
        HIMAGELIST thumbs = ListView_GetImageList(list, LVSIL_NORMAL);
        int tw = 0, th = 0;
        ASSERT_TRUE(ImageList_GetIconSize(thumbs, &tw, &th));
        EXPECT_EQ(tw, Px(128));
        EXPECT_EQ(th, Px(96));
        // The whole preview fills the thumbnail: red on the left, blue on
        // the right, the black edge at its right end.
        EXPECT_EQ(ThumbnailPixel(thumbs, 0, Px(20), Px(48)), RGB(255, 0, 0));
        EXPECT_EQ(ThumbnailPixel(thumbs, 0, Px(100), Px(48)), RGB(0, 0, 255));
        EXPECT_EQ(ThumbnailPixel(thumbs, 0, Px(128) - 2, Px(48)), RGB(0, 0, 0));
        // The two thumbnails side by side, whole.
        RECT a{}, b{}, x{};
        ASSERT_TRUE(ListView_GetItemRect(list, 0, &a, LVIR_ICON));
        ASSERT_TRUE(ListView_GetItemRect(list, 1, &b, LVIR_ICON));
        EXPECT_GE(Width(a), Px(128));
        EXPECT_GE(Height(a), Px(96));
        EXPECT_FALSE(IntersectRect(&x, &a, &b));
        // Moved to a monitor at 150 %, the thumbnails are made again at its
        // size and the list still fills the tab's page area.
        if (dpi_ == 96) {
            MoveToDpi(w, 96, 144);
            thumbs = ListView_GetImageList(list, LVSIL_NORMAL);
            ASSERT_TRUE(ImageList_GetIconSize(thumbs, &tw, &th));
            EXPECT_EQ(tw, 192);
            EXPECT_EQ(th, 144);
            EXPECT_EQ(ListView_GetItemCount(list), 2);
            EXPECT_EQ(ThumbnailPixel(thumbs, 1, 150, 72), RGB(0, 0, 255));
            EXPECT_TRUE(Inside(Place(list), PageArea(tabs)));
        }
        Press(w, L"&Close");
    });
}

} // namespace
} // namespace orv::editor
