// The full-screen actions and CopyFile on the platform: ShowImage's picture
// shrunk to the screen and centred on black, the slide show filling the
// screen, both closed by a key; a read-only file replaced when overwriting.
#include "player/actions.h"
#include "player/launchform.h"

#include "base/fsys.h"
#include "gfx/codecs.h"
#include "gfx/raster.h"
#include "player/action_params.h"
#include "support/tempdir.h"
#include "win/controls/control.h"

#include <windows.h>
// The action kind, not the platform function.
#undef CopyFile

#include <gtest/gtest.h>

namespace orv::player {
namespace {

model::TAuAction FileAction(model::TAuActionKind kind, const std::string& param1) {
    model::TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = param1;
    return a;
}

class FileActionsTest : public ::testing::Test {
protected:
    void SetUp() override { ctx.projectFolder = project.path(); }
    test::TempDir project, target;
    PlayerContext ctx;
};

// What the full-screen window showed, captured from inside its own loop.
gfx::Image g_shot;

void CALLBACK CaptureAndClose(HWND, UINT, UINT_PTR id, DWORD) {
    HWND h = static_cast<HWND>(FullScreenWindowHandle());
    if (!h)
        return;
    KillTimer(nullptr, id);
    if (auto* w = dynamic_cast<win::WinControl*>(win::Window::FromHandle(h)))
        g_shot = w->Snapshot();
    PostMessageW(h, WM_KEYDOWN, 'A', 0);
}

TEST_F(FileActionsTest, ShowImageShrinksThePictureOntoBlackAndAKeyClosesIt) {
    // A red picture twice as wide as the screen, a quarter as high as wide.
    const int cw = GetSystemMetrics(SM_CXSCREEN), ch = GetSystemMetrics(SM_CYSCREEN);
    const int pw = 2 * cw, ph = pw / 4;
    std::vector<uint8_t> png;
    ASSERT_TRUE(gfx::EncodePng(gfx::MakeImage(pw, ph, 0xFFFF0000), png));
    ASSERT_TRUE(fsys::CreateDir(project / "media"));
    ASSERT_TRUE(test::WriteFile(project / "media\\wide.png", std::string(png.begin(), png.end())));

    g_shot = {};
    SetTimer(nullptr, 0, 50, CaptureAndClose);
    EXPECT_TRUE(RunWindowlessAction(
        ctx, FileAction(model::TAuActionKind::ShowImage, "media\\wide.png"), nullptr));
    EXPECT_EQ(FullScreenWindowHandle(), nullptr);

    ASSERT_EQ(g_shot.width, cw);
    ASSERT_EQ(g_shot.height, ch);
    const int h = ph * cw / pw, top = (ch - h) / 2;
    EXPECT_EQ(g_shot.At(cw / 2, top - 2) & 0xFFFFFF, 0x000000u);     // black above
    EXPECT_EQ(g_shot.At(cw / 2, top + 2) & 0xFFFFFF, 0xFF0000u);     // the picture
    EXPECT_EQ(g_shot.At(cw / 2, top + h - 3) & 0xFFFFFF, 0xFF0000u); // to its bottom
    EXPECT_EQ(g_shot.At(cw / 2, top + h + 2) & 0xFFFFFF, 0x000000u); // black below
    EXPECT_EQ(g_shot.At(1, ch / 2) & 0xFFFFFF, 0xFF0000u);           // full width
}

TEST_F(FileActionsTest, ShowImageOfAMissingOrDamagedFileShowsNothing) {
    ASSERT_TRUE(test::WriteFile(project / "notapicture.png", "plain text"));
    EXPECT_FALSE(
        RunWindowlessAction(ctx, FileAction(model::TAuActionKind::ShowImage, "none.png"), nullptr));
    EXPECT_FALSE(RunWindowlessAction(
        ctx, FileAction(model::TAuActionKind::ShowImage, "\\notapicture.png"), nullptr));
    EXPECT_FALSE(
        RunWindowlessAction(ctx, FileAction(model::TAuActionKind::ShowImage, ""), nullptr));
}

TEST_F(FileActionsTest, SlideShowFillsTheScreenWithTheFolderAndAKeyClosesIt) {
    ASSERT_TRUE(fsys::CreateDir(project / "slides"));
    for (const char* name : {"a.png", "b.png"}) {
        std::vector<uint8_t> png;
        ASSERT_TRUE(gfx::EncodePng(gfx::MakeImage(64, 48, 0xFF00FF00), png));
        ASSERT_TRUE(test::WriteFile(project / ("slides\\" + std::string(name)),
                                    std::string(png.begin(), png.end())));
    }
    auto settings = [](const std::string& folder, const std::string& interval) {
        std::string s;
        for (const std::string& f :
             {folder, std::string("N"), std::string("5"), std::string("2"), std::string("10"),
              std::string("1"), interval, std::string("0"), std::string("music.wav")})
            s += f + kFieldSeparator;
        return s;
    };
    g_shot = {};
    SetTimer(nullptr, 0, 1600, CaptureAndClose); // after the first picture's transition
    EXPECT_TRUE(RunWindowlessAction(
        ctx, FileAction(model::TAuActionKind::LaunchSlideShow, settings("slides", "1")), nullptr));
    EXPECT_EQ(FullScreenWindowHandle(), nullptr);
    const int cw = GetSystemMetrics(SM_CXSCREEN), ch = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_EQ(g_shot.width, cw);
    ASSERT_EQ(g_shot.height, ch);
    // Image style Stretch: the green picture covers the screen.
    EXPECT_EQ(g_shot.At(cw / 2, ch / 2) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(g_shot.At(2, 2) & 0xFFFFFF, 0x00FF00u);

    // A missing folder, an incomplete text and a missing media file show
    // nothing.
    EXPECT_FALSE(RunWindowlessAction(
        ctx, FileAction(model::TAuActionKind::LaunchSlideShow, settings("none", "1")), nullptr));
    EXPECT_FALSE(RunWindowlessAction(
        ctx, FileAction(model::TAuActionKind::LaunchSlideShow, "slides\x01N\x01"), nullptr));
    EXPECT_FALSE(RunWindowlessAction(
        ctx, FileAction(model::TAuActionKind::LaunchMedia, "missing.avi"), nullptr));
}

// What the other windows were while the full-screen window was up, then a
// right click on the object filling it.
struct WhileShown {
    std::vector<HWND> others;
    std::vector<bool> enabled;
    bool clickedObject = false;
} g_while;

void CALLBACK CheckOthersAndRightClick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND h = static_cast<HWND>(FullScreenWindowHandle());
    if (!h)
        return;
    KillTimer(nullptr, id);
    g_while.enabled.clear();
    for (HWND w : g_while.others)
        g_while.enabled.push_back(IsWindowEnabled(w) != FALSE);
    // The innermost window at the screen's centre: the slide show's area.
    HWND target = h;
    while (HWND child = GetWindow(target, GW_CHILD))
        target = child;
    g_while.clickedObject = target != h;
    PostMessageW(target, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    PostMessageW(target, WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
}

TEST_F(FileActionsTest, TheFullScreenWindowIsModalOverEveryWindowAndARightClickCloses) {
    ASSERT_TRUE(fsys::CreateDir(project / "slides"));
    std::vector<uint8_t> png;
    ASSERT_TRUE(gfx::EncodePng(gfx::MakeImage(64, 48, 0xFF0000FF), png));
    ASSERT_TRUE(test::WriteFile(project / "slides\\a.png", std::string(png.begin(), png.end())));
    // Two other windows of the player, as a main window and a modeless sub
    // page would be; the first is the active one.
    g_while = {};
    for (int i = 0; i < 2; ++i)
        g_while.others.push_back(CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE,
                                                 10 + 120 * i, 10, 100, 60, nullptr, nullptr,
                                                 nullptr, nullptr));
    SetActiveWindow(g_while.others[0]);
    std::string settings;
    for (const char* f : {"slides", "N", "5", "2", "10", "1", "1", "0", ""})
        settings += std::string(f) + kFieldSeparator;
    SetTimer(nullptr, 0, 100, CheckOthersAndRightClick);
    EXPECT_TRUE(RunWindowlessAction(
        ctx, FileAction(model::TAuActionKind::LaunchSlideShow, settings), nullptr));
    EXPECT_EQ(FullScreenWindowHandle(), nullptr);
    EXPECT_TRUE(g_while.clickedObject);
    EXPECT_EQ(g_while.enabled, (std::vector<bool>{false, false}));
    for (HWND w : g_while.others) {
        EXPECT_TRUE(IsWindowEnabled(w));
        DestroyWindow(w);
    }
}

TEST_F(FileActionsTest, CopyFileReplacesAReadOnlyFileWhenOverwriting) {
    ASSERT_TRUE(test::WriteFile(project / "setup.txt", "new"));
    const std::string dest = target / "setup.txt";
    ASSERT_TRUE(test::WriteFile(dest, "old"));
    ASSERT_TRUE(SetFileAttributesA(dest.c_str(), FILE_ATTRIBUTE_READONLY));
    std::string settings;
    for (const std::string& f : {std::string("setup.txt"), target.path(), std::string("Y"),
                                 std::string("N"), std::string(), std::string(), std::string("0"),
                                 std::string(), std::string(), std::string()})
        settings += f + kFieldSeparator;
    EXPECT_TRUE(
        RunWindowlessAction(ctx, FileAction(model::TAuActionKind::CopyFile, settings), nullptr));
    EXPECT_EQ(test::ReadFile(dest), "new");
}

} // namespace
} // namespace orv::player
