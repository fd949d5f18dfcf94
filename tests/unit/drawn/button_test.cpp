/*
 * Checks the fade-button face drawer and the button content layout. ReferenceFace recomputes each
 * pixel of the face from the style alone, and DrawFadeButtonFace must match it for every size from
 * 0 x 0 to 9 x 9 and for one large size. The scale test and the layout table use pixels and
 * rectangles worked out by hand instead.
 */
#include "gfx/drawn.h"

#include "compare.h"

#include <gtest/gtest.h>

namespace orv::gfx::drawn {
namespace {

using test::SameImage;

// The face pixel by pixel: colour, then the alpha of the last corner that
// holds the pixel, else of the outer ring, else 255.
Image ReferenceFace(const FadeButtonStyle& s, int w, int h) {
    Image out = MakeImage(w, h, 0);
    // Alpha of a 3 x 3 corner in corner-local coordinates, where [0][0] is the outermost corner
    // pixel; cx and cy below mirror this pattern into each of the four corners.
    const uint8_t pattern[3][3] = {{0, 45, 80}, {45, 150, 210}, {80, 210, 230}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ColorRef c = s.back;
            const bool inside = x >= 1 && x <= w - 2 && y >= 1 && y <= h - 2;
            // The border colour goes on the second ring, the one just inside the outermost ring of
            // pixels.
            if (inside && (x == 1 || x == w - 2 || y == 1 || y == h - 2))
                c = s.border;
            // The four pixels diagonally inside the border corners get the per-channel average of
            // back and border, truncated by integer division; faces with a side of 4 or less skip
            // this step.
            if (w > 4 && h > 4 && (x == 2 || x == w - 3) && (y == 2 || y == h - 3))
                c = MakeColorRef((RedOf(s.back) + RedOf(s.border)) / 2,
                                 (GreenOf(s.back) + GreenOf(s.border)) / 2,
                                 (BlueOf(s.back) + BlueOf(s.border)) / 2);
            // Outermost ring alpha, which any corner pattern pixel then overrides.
            uint32_t a = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 100 : 255;
            // On small faces the corner regions overlap, so the last corner wins: on a 3 x 3 face,
            // (0, 0) is [0][0] = 0 for corner 0 but [2][2] = 230 for corner 3, and it ends as 230.
            for (int corner = 0; corner < 4; ++corner) {
                // Corners 1 and 3 mirror x, corners 2 and 3 mirror y.
                const int cx = (corner == 1 || corner == 3) ? w - 1 - x : x;
                const int cy = corner >= 2 ? h - 1 - y : y;
                if (cx < 3 && cy < 3)
                    a = pattern[cy][cx];
            }
            out.At(x, y) = ToArgb(c, a);
        }
    return out;
}

TEST(DrawFadeButtonFace, MatchesThePixelReferenceFromNothingUp) {
    FadeButtonStyle s;
    // This covers empty and one-pixel faces; ASSERT stops at the first size that differs.
    for (int w = 0; w <= 9; ++w)
        for (int h = 0; h <= 9; ++h) {
            Image got;
            DrawFadeButtonFace(got, w, h, s, 1.0);
            ASSERT_TRUE(SameImage(got, ReferenceFace(s, w, h))) << w << "x" << h;
        }
    Image got;
    DrawFadeButtonFace(got, 193, 49, s, 1.0);
    EXPECT_TRUE(SameImage(got, ReferenceFace(s, 193, 49)));
    // The centre of the large face shows the default back colour fully opaque.
    EXPECT_EQ(got.At(96, 24), 0xFF80C0FFu);
    // Row 1 is the border ring, shown in the default border colour.
    EXPECT_EQ(got.At(96, 1), 0xFFDDEEFFu);
}

TEST(DrawFadeButtonFace, ScaleThickensTheBorderAndTheCorners) {
    Image img;
    DrawFadeButtonFace(img, 40, 30, FadeButtonStyle{}, 2.0);
    // At scale 2 every ring is two pixels wide: rows 0 and 1 are the outer ring at alpha 100, rows
    // 2 and 3 the border, and the back starts at row 4.
    EXPECT_EQ(img.At(20, 0) >> 24, 100u);
    EXPECT_EQ(img.At(20, 1) >> 24, 100u);
    EXPECT_EQ(img.At(20, 2), 0xFFDDEEFFu);
    EXPECT_EQ(img.At(20, 3), 0xFFDDEEFFu);
    EXPECT_EQ(img.At(20, 4), 0xFF80C0FFu);
    // The corner pattern grows to 6 x 6, each entry covering a 2 x 2 block: (1, 1) falls in [0][0]
    // = 0 and (5, 5) in [2][2] = 230.
    EXPECT_EQ(img.At(1, 1) >> 24, 0u);
    EXPECT_EQ(img.At(5, 5) >> 24, 230u);
}

// Example, layout 0: the picture sits left at the margin and is centred vertically, (50 - 10) / 2
// = 20, giving 5..25 x 20..30; the caption starts 4 to the right of it, at 29.
TEST(LayOutFadeButton, PictureAndCaptionByLayout) {
    struct Case {
        int layout;
        Rect picture, caption;
        uint8_t alignment, vertical;
    };
    // A 100 x 50 button, margin 5, spacing 4, a 20 x 10 picture.
    const Case cases[] = {
        {0, {5, 20, 25, 30}, {29, 5, 95, 45}, 0, 1}, {1, {40, 5, 60, 15}, {5, 19, 95, 45}, 2, 0},
        {2, {75, 20, 95, 30}, {5, 5, 71, 45}, 1, 1}, {3, {40, 35, 60, 45}, {5, 5, 95, 31}, 2, 2},
        {4, {40, 20, 60, 30}, {5, 5, 95, 45}, 2, 1}, {5, {5, 5, 95, 45}, {5, 5, 95, 45}, 2, 1},
    };
    for (const Case& c : cases) {
        // The arguments are button width and height, picture width and height, layout code, margin
        // and spacing.
        const ButtonContent b = LayOutFadeButton(100, 50, 20, 10, c.layout, 5, 4);
        EXPECT_EQ(b.picture, c.picture) << c.layout;
        EXPECT_EQ(b.caption, c.caption) << c.layout;
        EXPECT_EQ(b.alignment, c.alignment) << c.layout;
        EXPECT_EQ(b.layout, c.vertical) << c.layout;
    }
    // Without a picture no spacing is added.
    const ButtonContent none = LayOutFadeButton(100, 50, 0, 0, 0, 5, 4);
    // A 0 x 0 picture yields an empty picture rect, and the caption keeps the full 5..95 x 5..45
    // content area.
    EXPECT_TRUE(none.picture.Empty());
    EXPECT_EQ(none.caption, (Rect{5, 5, 95, 45}));
}

} // namespace
} // namespace orv::gfx::drawn
