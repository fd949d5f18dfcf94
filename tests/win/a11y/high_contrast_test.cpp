// High contrast: a played page whose text is faint against its background
// (silver on white, 1.8:1) shows it in the system's text colour when the
// high-contrast mode is on, on the screen as in the painted snapshot, and
// as the author made it when the mode is off.
#include "../startup/scenario.h"

#include "gfx/codecs.h"
#include "model/project.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv {
namespace {

using model::TAuObject;
using model::TAuObjectKind;

constexpr RECT kText{10, 10, 210, 40}; // the text's box in the client area

void WriteProject(const std::string& folder) {
    auto page = model::MakeBlankPage("Faint page");
    page->Fade = false;
    page->Width = 260;
    page->Height = 120;
    page->Position = 10;
    page->Root->As<model::PanelProps>().BackColor = model::color::kWhite;
    page->Root->As<model::PanelProps>().Back.Caption = "";
    auto o = std::make_unique<TAuObject>(TAuObjectKind::SimpleText);
    o->Name = "Faint";
    o->Left = kText.left;
    o->Top = kText.top;
    o->Width = kText.right - kText.left;
    o->Height = kText.bottom - kText.top;
    auto& p = o->As<model::SimpleTextProps>();
    p.Text = "Small print";
    p.Font.Name = "Arial";
    p.Font.Size = 14;
    p.Font.Style = model::fontstyle::kBold;
    p.Font.Color = model::color::Rgb(0xC0, 0xC0, 0xC0);
    page->Root->AddChild(std::move(o));
    model::TAuProject proj;
    RecordingReporter r;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Faint";
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    proj.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(proj, fsys::Join(folder, "autorun.aru"), "", r));
}

gfx::Image ReadPng(const std::string& path) {
    std::string bytes = test::ReadAll(path);
    gfx::Image img;
    if (!bytes.empty())
        gfx::DecodePicture(gfx::PictureFormat::Png, reinterpret_cast<const uint8_t*>(bytes.data()),
                           bytes.size(), &img);
    return img;
}

// Pixels in r of img (offset by dx, dy) darker than 0x60 in every channel.
int DarkPixels(const gfx::Image& img, RECT r, int dx, int dy) {
    int n = 0;
    for (int y = r.top + dy; y < r.bottom + dy && y < img.height; ++y)
        for (int x = r.left + dx; x < r.right + dx && x < img.width; ++x) {
            if (x < 0 || y < 0)
                continue;
            const uint32_t px = img.At(x, y);
            n += ((px >> 16) & 0xFF) < 0x60 && ((px >> 8) & 0xFF) < 0x60 && (px & 0xFF) < 0x60;
        }
    return n;
}

struct Shots {
    gfx::Image painted, screen;
};

Shots Play(const char* highContrast) {
    Shots out;
    test::TempDir folder, shots;
    WriteProject(folder.path());
    SetCursorPos(0, 0);
    PROCESS_INFORMATION pi{};
    if (!test::StartLauncher(folder.path(),
                             {{"ORVEXA_SNAPSHOT_DIR", shots.path()},
                              {"ORVEXA_SNAPSHOT_SCREEN", "1"},
                              {"ORVEXA_HIGH_CONTRAST", highContrast}},
                             pi)) {
        ADD_FAILURE() << "the player did not start";
        return out;
    }
    for (int i = 0; i < 300 && out.screen.Empty(); ++i) {
        Sleep(50);
        std::vector<std::string> names;
        fsys::ListDir(shots.path(), false, names);
        std::sort(names.begin(), names.end());
        for (const auto& n : names) {
            const bool screen = n.size() > 11 && n.compare(n.size() - 11, 11, ".screen.png") == 0;
            if (screen && out.screen.Empty())
                out.screen = ReadPng(shots / n);
            else if (!screen && out.painted.Empty())
                out.painted = ReadPng(shots / n);
        }
    }
    if (HWND w = FindWindowW(nullptr, L"Faint page"))
        PostMessageW(w, WM_CLOSE, 0, 0);
    WaitForSingleObject(pi.hProcess, 20000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return out;
}

TEST(HighContrast, FaintTextTakesTheSystemTextColourOnlyWhenTheModeIsOn) {
    for (const char* mode : {"1", "0"}) {
        SCOPED_TRACE(std::string("high contrast ") + mode);
        Shots s = Play(mode);
        ASSERT_FALSE(s.painted.Empty());
        ASSERT_FALSE(s.screen.Empty());
        // The screen capture holds the frame too: the side and bottom
        // borders are as wide, the caption above.
        const int border = (s.screen.width - s.painted.width) / 2;
        const int top = s.screen.height - s.painted.height - border;
        const int painted = DarkPixels(s.painted, kText, 0, 0);
        const int screen = DarkPixels(s.screen, kText, border, top);
        if (mode[0] == '1') {
            // Bold 14-point text in the system's text colour (black here).
            EXPECT_GT(painted, 100);
            EXPECT_GT(screen, 100);
        } else {
            // Silver blended with white is never darker than silver.
            EXPECT_EQ(painted, 0);
            EXPECT_EQ(screen, 0);
        }
    }
}

} // namespace
} // namespace orv
