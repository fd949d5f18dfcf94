#include "gfx/drawn.h"

#include "compare.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv::gfx::drawn {
namespace {

using test::AlphaOf;

// Colours of a balloon with face F = (200, 120, 40) and border (10, 20,
// 30), worked out by hand from the palette's rules: darker entries take 2 x
// i from each channel, lighter ones add (i - 64) halved (F's red is 192 or
// more), 128 and up are the border.
constexpr ColorRef kFace = MakeColorRef(200, 120, 40);
constexpr ColorRef kBorder = MakeColorRef(10, 20, 30);
constexpr uint32_t F = 0xFFC87828;    // entry 64, the face
constexpr uint32_t E143 = 0xFF0A141E; // the border
constexpr uint32_t E125 = 0xFFE69646; // F + 30
constexpr uint32_t E112 = 0xFFE09040; // F + 24
constexpr uint32_t E92 = 0xFFD68636;  // F + 14
constexpr uint32_t E70 = 0xFFCB7B2B;  // F + 3
constexpr uint32_t E2 = 0xFFC47424;   // F - 4
constexpr uint32_t E6 = 0xFFBC6C1C;   // F - 12
constexpr uint32_t E19 = 0xFFA25202;  // F - 38
constexpr uint32_t E38 = 0xFF7C2C00;  // F - 76, blue at 0

Image Balloon(int arrow, int w = 120, int h = 100) {
    BalloonStyle s;
    s.arrow = arrow;
    s.back = kFace;
    s.border = kBorder;
    Image img;
    DrawBalloon(img, w, h, s, 1.0, nullptr);
    return img;
}

struct Px {
    int x, y;
    uint32_t want;
};

// A 120 x 100 balloon without a tail: the body is L = 0, T = 0, R = 119,
// B = 99; opaque rows and columns 1 .. B - 2 and 1 .. R - 2; the rim lines
// T + 1 .. T + 5 in entries 143, 125, 112, 92, 70 and B - 6 .. B - 2 in 2,
// 6, 19, 38, 143 (the same across); the corner squares of 12 at (L, T),
// (R - 12, T), (R - 12, B - 12) and (L, B - 12).
TEST(DrawBalloon, RimLinesAndCornersAtHandWorkedPixels) {
    const Image img = Balloon(balloon::kNone);
    const Px pixels[] = {
        // Down the middle column, clear of the corners.
        {60, 0, 0},
        {60, 1, E143},
        {60, 2, E125},
        {60, 3, E112},
        {60, 4, E92},
        {60, 5, E70},
        {60, 6, F},
        {60, 50, F},
        {60, 92, F},
        {60, 93, E2},
        {60, 94, E6},
        {60, 95, E19},
        {60, 96, E38},
        {60, 97, E143},
        {60, 98, 0},
        {60, 99, 0},
        // Across the middle row.
        {0, 50, 0},
        {1, 50, E143},
        {2, 50, E125},
        {5, 50, E70},
        {6, 50, F},
        {113, 50, E2},
        {116, 50, E38},
        {117, 50, E143},
        {118, 50, 0},
        {119, 50, 0},
        // Just beside the corner squares the straight rim runs on.
        {12, 1, E143},
        {12, 2, E125},
        {1, 12, E143},
        {106, 1, E143},
        {106, 2, E125},
        {117, 12, E143},
        {12, 97, E143},
        {106, 96, E38},
        {1, 86, E143},
        {117, 86, E143},
        // The outermost corner pixels and the ones rounded off next to them.
        {0, 0, 0},
        {1, 1, 0},
        {119, 0, 0},
        {117, 1, 0},
        {119, 99, 0},
        {117, 97, 0},
        {0, 99, 0},
        {1, 97, 0},
        // The innermost pixel of each corner square is the plain face.
        {11, 11, F},
        {107, 11, F},
        {107, 87, F},
        {11, 87, F},
    };
    for (const Px& p : pixels)
        EXPECT_EQ(test::Hex(img.At(p.x, p.y)), test::Hex(p.want)) << p.x << ", " << p.y;
    // Where the curve crosses the diagonal of the top-left square (about 11
    // pixels from its inner corner): the border colour, partly covered.
    const uint32_t curve = img.At(4, 4);
    EXPECT_EQ(curve & 0xFFFFFFu, E143 & 0xFFFFFFu);
    EXPECT_GT(AlphaOf(curve), 0u);
    EXPECT_LT(AlphaOf(curve), 255u);
}

// The eight tails of a 120 x 100 balloon, placed by the table: the body is
// pulled in by 18 on the tail's side; a bottom tail covers rows B - 6 ..
// B + 15 and columns R - 30 .. R - 13 (right) or L + 12 .. L + 29 (left),
// the side tails the same turned. The tip, the last row's one pixel, is at
// the end of the straight outer side, in the border colour, with nothing
// beyond it; the tail's five rows inside the body carry the face over the
// body's rim line (checked in the tail's middle).
TEST(DrawBalloon, EachTailsTipAndJoinAtHandWorkedPixels) {
    struct Case {
        int arrow;
        Px tip, beyond, join, rimBeside;
    };
    const Case cases[] = {
        // L = 18: rows B - 30 .. B - 13 = 69 .. 86, columns 2 .. 23.
        {balloon::kLeftDown, {2, 86, E143}, {1, 86, 0}, {19, 78, F}, {19, 60, E143}},
        // L = 18: rows T + 12 .. T + 29 = 12 .. 29.
        {balloon::kLeftUp, {2, 12, E143}, {1, 12, 0}, {19, 20, F}, {19, 40, E143}},
        // T = 18: rows 2 .. 23, columns L + 12 .. L + 29 = 12 .. 29.
        {balloon::kTopLeft, {12, 2, E143}, {12, 1, 0}, {20, 19, F}, {40, 19, E143}},
        // T = 18: columns R - 30 .. R - 13 = 89 .. 106.
        {balloon::kTopRight, {106, 2, E143}, {106, 1, 0}, {98, 19, F}, {70, 19, E143}},
        // R = 101: columns R - 6 .. R + 15 = 95 .. 116, rows 12 .. 29; the
        // rim column R - 2 = 99.
        {balloon::kRightUp, {116, 12, E143}, {117, 12, 0}, {99, 20, F}, {99, 40, E143}},
        {balloon::kRightDown, {116, 86, E143}, {117, 86, 0}, {99, 78, F}, {99, 60, E143}},
        // B = 81: rows B - 6 .. B + 15 = 75 .. 96; the rim row B - 2 = 79.
        {balloon::kBottomRight, {106, 96, E143}, {106, 97, 0}, {98, 79, F}, {70, 79, E143}},
        {balloon::kBottomLeft, {12, 96, E143}, {12, 97, 0}, {20, 79, F}, {40, 79, E143}},
    };
    for (const Case& c : cases) {
        const Image img = Balloon(c.arrow);
        for (const Px& p : {c.tip, c.beyond, c.join, c.rimBeside})
            EXPECT_EQ(test::Hex(img.At(p.x, p.y)), test::Hex(p.want))
                << "arrow " << c.arrow << " at " << p.x << ", " << p.y;
    }
    // The bottom-right tail row by row: its first row below the body's
    // opaque rows (row B - 1 = 80) is 17 pixels, rim, face, rim, from column
    // 90 to 106; its last (row 96) one pixel at 106.
    const Image img = Balloon(balloon::kBottomRight);
    // Its first row is B - 6 = 75, where the body's rim line is entry 2.
    EXPECT_EQ(img.At(70, 75), E2);
    EXPECT_EQ(img.At(98, 75), F);
    EXPECT_EQ(img.At(90, 80), E143);
    EXPECT_EQ(img.At(91, 80), F);
    EXPECT_EQ(img.At(105, 80), F);
    EXPECT_EQ(img.At(106, 80), E143);
    EXPECT_EQ(img.At(107, 80), 0u);
    EXPECT_EQ(img.At(107, 90), 0u);
    EXPECT_EQ(img.At(104, 96), 0u);
}

// Tiny sizes, unknown tails and twice the scale draw an image of the
// object's size and nothing outside it (the sanitizers watch the writes).
TEST(DrawBalloon, AnySizeAndTailDrawsAnImageOfItsSize) {
    const int sizes[][2] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {23, 90}, {40, 40}, {41, 57}};
    for (int arrow = -1; arrow <= 9; ++arrow)
        for (const auto& sz : sizes)
            for (double scale : {1.0, 2.0}) {
                BalloonStyle s;
                s.arrow = arrow;
                Image img;
                DrawBalloon(img, sz[0], sz[1], s, scale, nullptr);
                EXPECT_EQ(img.width, sz[0]);
                EXPECT_EQ(img.height, sz[1]);
            }
    // An unknown tail is none: the body keeps the whole size.
    EXPECT_EQ(Balloon(9).pixels, Balloon(balloon::kNone).pixels);
    // At twice the scale the rim lines are two pixels thick.
    BalloonStyle s;
    s.arrow = balloon::kNone;
    s.back = kFace;
    s.border = kBorder;
    Image img;
    DrawBalloon(img, 120, 100, s, 2.0, nullptr);
    EXPECT_EQ(img.At(60, 1), E143);
    EXPECT_EQ(img.At(60, 2), E143);
    EXPECT_EQ(img.At(60, 3), E125);
    EXPECT_EQ(img.At(60, 4), E125);
}

TEST(DrawBalloon, TheTailShortensTheBodyAndItsCaption) {
    BalloonStyle s;
    s.arrow = balloon::kNone;
    BalloonGeometry g = BalloonGeometryOf(s, 193, 65, 1.0);
    EXPECT_EQ((Rect{g.left, g.top, g.right, g.bottom}), (Rect{0, 0, 192, 64}));
    EXPECT_EQ(g.caption, (Rect{12, 12, 181, 53}));
    s.arrow = balloon::kBottomRight;
    g = BalloonGeometryOf(s, 40, 40, 1.0);
    EXPECT_EQ(g.bottom, 39 - 18);
    EXPECT_EQ(g.caption, (Rect{12, 12, 28, 10}));
    s.arrow = balloon::kLeftUp;
    g = BalloonGeometryOf(s, 193, 65, 1.0);
    EXPECT_EQ(g.left, 18);
    EXPECT_EQ(g.caption, (Rect{30, 12, 181, 53}));
    s.arrow = balloon::kTopRight;
    g = BalloonGeometryOf(s, 193, 65, 1.0);
    EXPECT_EQ(g.caption, (Rect{12, 30, 181, 53}));
    // The body's face and its rim, away from the corners.
    Image img;
    s.arrow = balloon::kNone;
    DrawBalloon(img, 193, 65, s, 1.0, nullptr);
    EXPECT_EQ(img.At(96, 30), ToArgb(s.back));
    EXPECT_EQ(img.At(96, 1), ToArgb(s.border));
    EXPECT_EQ(img.At(96, 62), ToArgb(s.border));
    EXPECT_EQ(AlphaOf(img.At(96, 0)), 0u);
    EXPECT_EQ(AlphaOf(img.At(96, 63)), 0u);
    EXPECT_EQ(AlphaOf(img.At(0, 0)), 0u);
    EXPECT_EQ(AlphaOf(img.At(1, 1)), 0u); // rounded off
}

TEST(BalloonPalette, ShadesOfTheFaceAndTheBorder) {
    const ColorRef mid = MakeColorRef(100, 50, 250);
    auto p = BalloonPalette(mid, MakeColorRef(1, 2, 3));
    EXPECT_EQ(p[0], ToArgb(mid));
    EXPECT_EQ(p[10], ToArgb(MakeColorRef(80, 30, 230)));
    EXPECT_EQ(p[63], ToArgb(MakeColorRef(0, 0, 124)));
    EXPECT_EQ(p[64], ToArgb(mid));
    EXPECT_EQ(p[74], ToArgb(MakeColorRef(110, 60, 255)));
    EXPECT_EQ(p[200], ToArgb(MakeColorRef(1, 2, 3)));
    // A dark red channel doubles the lightening, a light one halves it.
    EXPECT_EQ(BalloonPalette(MakeColorRef(10, 10, 10), 0)[74], ToArgb(MakeColorRef(30, 30, 30)));
    EXPECT_EQ(BalloonPalette(MakeColorRef(200, 10, 10), 0)[75], ToArgb(MakeColorRef(205, 15, 15)));
}

} // namespace
} // namespace orv::gfx::drawn
