// The picture editor wherever a picture is chosen: the picture button of
// the action list editor (ObjectShowImage) and the image button of the menu
// editor open it, its Clear removes the picture, and its preview shows a
// transparent picture over the checkerboard and a metafile at its own
// size, as read back from the screen.
#include "base/fsys.h"
#include "base/messagelog.h"
#include "editor/actions/edit_actions.h"
#include "gfx/codecs.h"
#include "model/kinds.h"
#include "model/object.h"
#include "support/pump.h"
#include "support/tempdir.h"
#include "win/controls/surface.h"

#include "win/actions_editor/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace orv::editor::actions {
namespace {

using test::Driver;
using test::DriveWhile;

// A 40 x 40 PNG: the left half fully transparent (its colour blue, which
// must not show), the right half opaque red.
std::string WriteHalfTransparentPng(const test::TempDir& dir) {
    gfx::Image img;
    img.width = img.height = 40;
    img.pixels.resize(1600);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            img.pixels[y * 40 + x] = x < 20 ? 0x000000FFu : 0xFFFF0000u;
    std::vector<uint8_t> png;
    EXPECT_TRUE(gfx::EncodePng(img, png));
    const std::string path = dir / "half.png";
    EXPECT_TRUE(test::WriteFile(path, std::string(png.begin(), png.end())));
    return path;
}

// An enhanced metafile whose frame is 1 x 0.5 inch (96 x 48 pixels at 96
// pixels per inch), filled green from edge to edge.
std::string WriteGreenMetafile(const test::TempDir& dir) {
    const std::string path = dir / "green.emf";
    RECT frame{0, 0, 2540, 1270}; // hundredths of a millimetre
    HDC ref = GetDC(nullptr);
    // The frame in the reference device's pixels, where the drawing goes.
    int w = MulDiv(2540, GetDeviceCaps(ref, HORZRES), GetDeviceCaps(ref, HORZSIZE) * 100);
    int h = MulDiv(1270, GetDeviceCaps(ref, VERTRES), GetDeviceCaps(ref, VERTSIZE) * 100);
    HDC dc = CreateEnhMetaFileW(ref, Widen(path).c_str(), &frame, nullptr);
    ReleaseDC(nullptr, ref);
    EXPECT_NE(dc, nullptr);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT all{0, 0, w, h};
    FillRect(dc, &all, green);
    DeleteObject(green);
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    return path;
}

// The preview box of the open picture editor as the screen shows it: the
// first static control, its client area.
gfx::Image Preview(Driver& d, HWND editor) {
    HWND preview = d.Child(editor, L"Static");
    RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Sleep(50);
    return win::CaptureWindow(preview, true);
}

// The label under the preview.
std::string PreviewLabel(Driver& d, HWND editor) {
    return Driver::TextOf(d.Child(editor, L"Static", "", 1));
}

// Pixels of the preview that differ from what is expected at the picture's
// place: the checkerboard of 8 x 8 cells (white in the top-left cell,
// silver beside it) under the transparent left half, red on the right.
// The box is 385 x 265 with a 365 x 246 area centred in it, and a 40 x 40
// picture centred in that area: its top-left is at (10 + 162, 9 + 103).
int WrongPixels(const gfx::Image& shot) {
    constexpr int left = 172, top = 112;
    if (shot.width < left + 40 || shot.height < top + 40)
        return -1;
    int wrong = 0;
    for (int y = top; y < top + 40; ++y)
        for (int x = left; x < left + 40; ++x) {
            uint32_t want = 0xFFFF0000u;
            if (x - left < 20)
                want = ((x / 8 + y / 8) % 2 == 0) ? 0xFFFFFFFFu : 0xFFC0C0C0u;
            if ((shot.pixels[y * shot.width + x] | 0xFF000000u) != want)
                ++wrong;
        }
    return wrong;
}

// The bounds of the pure green pixels: left, top, right, bottom (exclusive).
RECT GreenBounds(const gfx::Image& shot) {
    RECT r{shot.width, shot.height, 0, 0};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if ((shot.pixels[y * shot.width + x] | 0xFF000000u) == 0xFF00FF00u) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r;
}

class PictureEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner_ = CreateWindowExW(0, L"STATIC", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        _putenv(("ORVEXA_MESSAGE_LOG=" + (dir_ / "log.txt")).c_str());
        png_ = WriteHalfTransparentPng(dir_);
        emf_ = WriteGreenMetafile(dir_);
        ctx_.projectFolder = dir_.path();
    }
    void TearDown() override {
        DestroyWindow(owner_);
        _putenv("ORVEXA_MESSAGE_LOG=");
        _putenv("ORVEXA_ANSWERS=");
        MessageLog::Reload();
    }
    void Answers(const std::string& answers) {
        _putenv(("ORVEXA_ANSWERS=" + answers).c_str());
        MessageLog::Reload();
    }

    test::TempDir dir_;
    HWND owner_ = nullptr;
    ActionEditContext ctx_;
    std::string png_, emf_;
};

TEST_F(PictureEditorTest, ObjectShowImageTakesItsPictureFromThePictureEditorAndClearsIt) {
    Answers(png_ + "|" + emf_);
    model::TAuActions list;
    bool changed =
        DriveWhile<bool>([&] { return EditActions(owner_, ctx_, list, "Actions (OnClick)"); },
                         [](Driver& d) {
                             HWND dlg = d.Window("Actions (OnClick)");
                             if (!dlg)
                                 return;
                             // The first action gets the transparent picture.
                             d.Press(dlg, "&Add...");
                             d.Choose(d.Child(dlg, L"ComboBox", "", 0), "ObjectShowImage");
                             d.ClickOpening(d.Child(dlg, L"Button", "Select...", 0));
                             HWND editor = d.Window("Image Editor");
                             if (!editor)
                                 return;
                             EXPECT_EQ(PreviewLabel(d, editor), "[None]");
                             d.Press(editor, "&Load...");
                             EXPECT_EQ(PreviewLabel(d, editor), "PNGImage  [40 X 40]");
                             gfx::Image shot = Preview(d, editor);
                             test::KeepShot(shot, "picture-editor-transparent");
                             EXPECT_EQ(WrongPixels(shot), 0);
                             d.PressClosing(editor, "&OK", dlg);
                             EXPECT_NE(d.Child(dlg, L"Static", "PNGImage"), nullptr);

                             // The second gets a metafile, shown at its size, then cleared.
                             d.Press(dlg, "&Add...");
                             d.Choose(d.Child(dlg, L"ComboBox", "", 0), "ObjectShowImage");
                             d.ClickOpening(d.Child(dlg, L"Button", "Select...", 0));
                             editor = d.Window("Image Editor");
                             if (!editor)
                                 return;
                             d.Press(editor, "&Load...");
                             EXPECT_EQ(PreviewLabel(d, editor), "Metafile  [96 X 48]");
                             shot = Preview(d, editor);
                             test::KeepShot(shot, "picture-editor-metafile");
                             // 96 x 48 centred in the 365 x 246 area at (10, 9).
                             RECT g = GreenBounds(shot);
                             EXPECT_NEAR(g.left, 10 + (365 - 96) / 2, 1);
                             EXPECT_NEAR(g.top, 9 + (246 - 48) / 2, 1);
                             EXPECT_NEAR(g.right - g.left, 96, 1);
                             EXPECT_NEAR(g.bottom - g.top, 48, 1);
                             d.PressClosing(editor, "&OK", dlg);
                             EXPECT_NE(d.Child(dlg, L"Static", "Metafile"), nullptr);
                             d.ClickOpening(d.Child(dlg, L"Button", "Select...", 0));
                             editor = d.Window("Image Editor");
                             if (!editor)
                                 return;
                             d.Press(editor, "&Clear");
                             EXPECT_EQ(PreviewLabel(d, editor), "[None]");
                             d.PressClosing(editor, "&OK", dlg);
                             EXPECT_NE(d.Child(dlg, L"Static", "None"), nullptr);
                             d.Press(dlg, "&OK");
                         });
    ASSERT_TRUE(changed);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].HasPicture());
    EXPECT_EQ(list[0].Picture.Class, model::PictureClass::Png);
    const std::string file = test::ReadFile(png_);
    EXPECT_EQ(std::string(list[0].Picture.Bytes.begin(), list[0].Picture.Bytes.end()), file);
    EXPECT_FALSE(list[1].HasPicture());
    EXPECT_TRUE(list[1].Picture.Empty());
}

TEST_F(PictureEditorTest, MenuItemImagesComeFromThePictureEditorAndAreCleared) {
    Answers(png_);
    std::vector<model::TMenuItem> menu(2);
    menu[0].Caption = "Open";
    menu[1].Caption = "Close";
    std::vector<uint8_t> bytes;
    fsys::ReadFileBytes(png_, 1 << 20, bytes);
    menu[1].Bitmap.Class = model::PictureClass::Png;
    menu[1].Bitmap.Bytes = bytes;
    bool changed = DriveWhile<bool>([&] { return EditMenuItems(owner_, ctx_, menu); },
                                    [](Driver& d) {
                                        HWND dlg = d.Window("Menu Editor");
                                        if (!dlg)
                                            return;
                                        HWND tree = d.Child(dlg, L"SysTreeView32");
                                        d.ClickItem(tree, Driver::Root(tree, 0));
                                        d.ClickOpening(d.Child(dlg, L"Button", "Select..."));
                                        HWND editor = d.Window("Image Editor");
                                        if (!editor)
                                            return;
                                        d.Press(editor, "&Load...");
                                        d.PressClosing(editor, "&OK", dlg);
                                        d.ClickItem(tree, Driver::Root(tree, 1));
                                        d.ClickOpening(d.Child(dlg, L"Button", "Select..."));
                                        editor = d.Window("Image Editor");
                                        if (!editor)
                                            return;
                                        EXPECT_EQ(PreviewLabel(d, editor), "PNGImage  [40 X 40]");
                                        d.Press(editor, "&Clear");
                                        d.PressClosing(editor, "&OK", dlg);
                                        d.Press(dlg, "&OK");
                                    });
    ASSERT_TRUE(changed);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].Bitmap.Class, model::PictureClass::Png);
    EXPECT_EQ(menu[0].Bitmap.Bytes, bytes);
    EXPECT_TRUE(menu[1].Bitmap.Empty());
}

} // namespace
} // namespace orv::editor::actions
