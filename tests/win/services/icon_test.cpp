// Icons made from pictures (the editor's glyphs, a page's own icon): the
// colour bitmap of the icon holds the picture's pixels with their alpha.
#include "win/controls/surface.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

std::vector<uint32_t> IconPixels(HICON icon, int w, int h) {
    ICONINFO ii{};
    if (!GetIconInfo(icon, &ii))
        return {};
    BITMAPINFO bi = win::TopDownBitmapInfo(w, h);
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    HDC dc = GetDC(nullptr);
    int rows = GetDIBits(dc, ii.hbmColor, 0, static_cast<UINT>(h), px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    return rows == h ? px : std::vector<uint32_t>{};
}

TEST(IconOf, KeepsEveryPixelWithItsAlpha) {
    gfx::Image picture;
    picture.width = 3;
    picture.height = 2;
    picture.pixels = {0xFF102030u, 0x80405060u, 0x00000000u, 0x40FF0000u, 0xFF00FF00u, 0xC00000FFu};
    HICON icon = win::IconOf(picture);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(IconPixels(icon, 3, 2), picture.pixels);
    DestroyIcon(icon);

    EXPECT_EQ(win::IconOf(gfx::Image{}), nullptr);
}

} // namespace
} // namespace orv
