/*
 * Checks Figure row spans against its per-pixel Contains test for boxes, ellipses, rounded boxes
 * and polygons at several sizes, insets and offsets. It also checks pixel maps drawn by hand, the
 * clamping of DrawnSize, AlphaImage opacity and BlendColorOnly. Row returns a single half-open
 * span [x0, x1) per row, and Contains is the reference it must match pixel by pixel.
 */
#include "gfx/drawn.h"

#include "compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::gfx::drawn {
namespace {

// The rows drawn from spans against the pixel-by-pixel test, over a frame
// a little larger than the figure so that spans reaching out are seen.
void ExpectRowsMatchPixels(const Figure& f, const Rect& frame, const std::string& what) {
    // Each row's span is tested against Contains for every column of the frame, including columns
    // outside the figure.
    for (int y = frame.top; y < frame.bottom; ++y) {
        const Span s = f.Row(y);
        for (int x = frame.left; x < frame.right; ++x) {
            const bool byRow = x >= s.x0 && x < s.x1;
            ASSERT_EQ(byRow, f.Contains(x, y)) << what << " at (" << x << ", " << y << ")";
        }
        // A non-empty span must lie on a row within the half-open range Top..Bottom.
        if (!s.Empty()) {
            ASSERT_GE(y, f.Top()) << what;
            ASSERT_LT(y, f.Bottom()) << what;
        }
    }
}

TEST(Figure, RowsAgreeWithThePixelTestAtOddSizesAndInsets) {
    // Odd and very small sizes are included so that insets of up to 5 leave nothing at all on some
    // figures.
    const int sizes[][2] = {{1, 1}, {2, 2}, {3, 3}, {5, 5}, {7, 4}, {4, 9}, {31, 17}, {40, 63}};
    for (const auto& sz : sizes) {
        const int w = sz[0], h = sz[1];
        // The rect starts at (1, 2) rather than the origin, so offset errors show up.
        const Rect r{1, 2, 1 + w, 2 + h};
        // Polygons take a flat list of x, y pairs followed by the point count; the two triangles
        // have the same points in opposite order, which covers both windings.
        const std::vector<std::pair<std::string, Figure>> figures = {
            {"box", Figure::Box(r)},
            {"ellipse", Figure::Ellipse(r)},
            {"round box 6", Figure::RoundBox(r, 6, 6)},
            {"round box 5x3", Figure::RoundBox(r, 5, 3)},
            {"diamond",
             Figure::Polygon({1, 2 + h / 2, 1 + w / 2, 2, w, 2 + h / 2, 1 + w / 2, 1 + h}, 4)},
            {"triangle", Figure::Polygon({1, 2, w, 2 + h / 3, 1 + w / 3, 1 + h}, 3)},
            {"reversed triangle", Figure::Polygon({1 + w / 3, 1 + h, w, 2 + h / 3, 1, 2}, 3)},
        };
        for (const auto& [name, f] : figures)
            for (int inset : {0, 1, 2, 3, 5})
                ExpectRowsMatchPixels(f.Inset(inset).Moved(3, -1), Rect{-2, -4, w + 8, h + 8},
                                      name + " " + std::to_string(w) + "x" + std::to_string(h) +
                                          " inset " + std::to_string(inset));
    }
}

// Figures whose pixels are known by hand.
TEST(Figure, KnownPixels) {
    // Draws one line per row, '#' where Contains holds and '.' elsewhere.
    auto map = [](const Figure& f, int w, int h) {
        std::string s;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                s += f.Contains(x, y) ? '#' : '.';
            s += '\n';
        }
        return s;
    };
    // In a 7 x 5 ellipse only the four corner pixels fall outside.
    EXPECT_EQ(map(Figure::Ellipse(Rect{0, 0, 7, 5}), 7, 5), ".#####.\n"
                                                            "#######\n"
                                                            "#######\n"
                                                            "#######\n"
                                                            ".#####.\n");
    // A 4 x 4 corner on a 6 x 4 box drops just one pixel in each corner.
    EXPECT_EQ(map(Figure::RoundBox(Rect{0, 0, 6, 4}, 4, 4), 6, 4), ".####.\n"
                                                                   "######\n"
                                                                   "######\n"
                                                                   ".####.\n");
    // A diamond through the pixel centres, and the part two pixels inside
    // its edges.
    const Figure diamond = Figure::Polygon({0, 4, 4, 0, 8, 4, 4, 8}, 4);
    // Vertices lie on pixel centres, so each row holds 2k + 1 pixels, where k is the distance to
    // row 0 or row 8, whichever is nearer.
    EXPECT_EQ(map(diamond, 9, 9), "....#....\n"
                                  "...###...\n"
                                  "..#####..\n"
                                  ".#######.\n"
                                  "#########\n"
                                  ".#######.\n"
                                  "..#####..\n"
                                  "...###...\n"
                                  "....#....\n");
    // (4, 3) lies 3 / sqrt 2, about 2.12, from the edge x + y = 4, so it stays; (3, 3) lies only 2
    // / sqrt 2, about 1.41, away, so it goes. What is left is a plus shape.
    EXPECT_EQ(map(diamond.Inset(2), 9, 9), ".........\n"
                                           ".........\n"
                                           ".........\n"
                                           "....#....\n"
                                           "...###...\n"
                                           "....#....\n"
                                           ".........\n"
                                           ".........\n"
                                           ".........\n");
    // Points on one line make no polygon.
    EXPECT_EQ(map(Figure::Polygon({0, 0, 2, 2, 4, 4}, 3), 5, 5),
              std::string(5, '.') + "\n" + std::string(5, '.') + "\n" + std::string(5, '.') + "\n" +
                  std::string(5, '.') + "\n" + std::string(5, '.') + "\n");
}

// Any non-positive side gives 0 x 0. Each side is capped at kMaxSide, and the area limit lowers
// the height and keeps the width: 3000 x 8000 becomes 3000 x 2764.
TEST(DrawnSize, NothingBelowOnePixelAndAtMostTheLimit) {
    struct Case {
        int w, h;
        Size want;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},
        {-5, 10, {0, 0}},
        {10, 0, {0, 0}},
        {1, 1, {1, 1}},
        {1920, 1080, {1920, 1080}},
        {3840, 2160, {3840, 2160}},
        {100000, 10, {kMaxSide, 10}},
        {2147483647, 2147483647, {static_cast<int>(kMaxArea / kMaxSide), kMaxSide}},
        {3000, 8000, {3000, 2764}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawnSize(c.w, c.h), c.want) << c.w << "x" << c.h;
        const Size s = DrawnSize(c.w, c.h);
        // The product is taken in int64 so that a clamped size near the limit cannot overflow
        // while it is checked.
        EXPECT_LE(int64_t{s.width} * s.height, kMaxArea);
    }
}

TEST(AlphaImage, OpacityScalesOnlyTheAlpha) {
    AlphaImage a;
    Image src = MakeImage(2, 1, 0);
    src.At(0, 0) = 0xFF102030;
    src.At(1, 0) = 0x80405060;
    a.SetSource(src);
    EXPECT_EQ(a.Shown().At(0, 0), 0xFF102030u);
    // SetOpacity reports whether the value changed; the repeat call with 50 reports false.
    EXPECT_TRUE(a.SetOpacity(50));
    EXPECT_FALSE(a.SetOpacity(50));
    // Alpha is scaled and truncated: 255 x 50 / 100 = 127 (0x7F) and 128 x 50 / 100 = 64 (0x40),
    // while the colour bytes stay the same.
    EXPECT_EQ(a.Shown().At(0, 0), 0x7F102030u);
    EXPECT_EQ(a.Shown().At(1, 0), 0x40405060u);
    EXPECT_EQ(a.Source().At(1, 0), 0x80405060u);
    // Values beyond 0..100 are applied clamped.
    EXPECT_TRUE(a.SetOpacity(250));
    EXPECT_EQ(a.Opacity(), 100);
    EXPECT_EQ(a.Shown().At(1, 0), 0x80405060u);
    a.SetOpacity(-3);
    EXPECT_EQ(a.Shown().At(0, 0), 0x00102030u);
    // A redrawn source is shown at the opacity in force.
    a.SetOpacity(10);
    a.Source().At(0, 0) = 0xFFFFFFFF;
    a.Refresh();
    // Refresh recomputes Shown from the edited Source at opacity 10: 255 x 10 / 100 = 25 (0x19).
    EXPECT_EQ(a.Shown().At(0, 0), 0x19FFFFFFu);
}

// Only the target colour is blended; the target keeps its alpha, so a fully transparent target
// pixel stays 0. At pixel 2, alpha 0x80 mixes red in: red becomes 255 x 128 / 255 = 0x80 and blue
// 255 - 128 = 0x7F.
TEST(BlendColorOnly, TextShowsOnlyWhereTheDrawingIs) {
    Image target = MakeImage(3, 1, 0);
    target.At(1, 0) = 0x40000000; // black, faint
    target.At(2, 0) = 0xFF0000FF; // blue
    Image layer = MakeImage(3, 1, 0xFFFF0000);
    layer.At(2, 0) = 0x80FF0000;
    BlendColorOnly(target, 0, 0, layer);
    EXPECT_EQ(target.At(0, 0), 0u);
    EXPECT_EQ(target.At(1, 0), 0x40FF0000u);
    EXPECT_EQ(target.At(2, 0), 0xFF80007Fu);
    // A layer placed partly outside is clipped.
    BlendColorOnly(target, -2, 0, MakeImage(3, 3, 0xFF00FF00));
    EXPECT_EQ(target.At(0, 0), 0u);
    EXPECT_EQ(target.At(2, 0), 0xFF80007Fu);
}

} // namespace
} // namespace orv::gfx::drawn
