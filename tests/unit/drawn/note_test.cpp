#include "gfx/drawn.h"

#include "compare.h"

#include <gtest/gtest.h>

namespace orv::gfx::drawn {
namespace {

using test::AlphaOf;

constexpr ColorRef kBack = MakeColorRef(0, 62, 255);

// The face's shades of (0, 62, 255), worked out by hand with c + factor x
// (255 - c) div 100: -10 gives (0, 43, 255), +50 (127, 158, 255), +25
// (63, 110, 255).
constexpr uint32_t kRing0 = 0xFF002BFF, kRing1 = 0xFF7F9EFF, kRing2 = 0xFF3F6EFF;
constexpr uint32_t kFace = 0xFF003EFF;

struct Px {
    int x, y;
    uint32_t want;
};

// A 100 x 80 note without a graphic, square corners: layer k of the body
// covers columns 5 + k .. 94 - k and rows 5 + k .. 74 - k; the shadow is
// the four layers 4 pixels down and right, the outer one at gray 32 and
// each inner one 32 darker, black at that alpha where the face is not.
TEST(DrawNote, FaceRingsAndShadowAtHandWorkedPixels) {
    NoteStyle s;
    s.back = kBack;
    s.graphic = note::kNone;
    s.round = 0;
    s.shadow = true;
    Image img;
    DrawNote(img, 100, 80, s, 1.0, nullptr);
    const Px shaded[] = {
        {4, 40, 0},
        {5, 40, kRing0},
        {6, 40, kRing1},
        {7, 40, kRing2},
        {8, 40, kFace},
        {50, 5, kRing0},
        {50, 6, kRing1},
        {50, 7, kRing2},
        {50, 8, kFace},
        {91, 40, kFace},
        {92, 40, kRing2},
        {93, 40, kRing1},
        {94, 40, kRing0},
        // Right of the face the shadow: layers 0 .. 3 reach columns 98 ..
        // 95, the innermost drawn last.
        {95, 40, 0x80000000},
        {96, 40, 0x60000000},
        {97, 40, 0x40000000},
        {98, 40, 0x20000000},
        {99, 40, 0},
        {50, 75, 0x80000000},
        {50, 78, 0x20000000},
        {50, 79, 0},
        // At the shadow's corner: layers 0 and 1 reach (96, 77).
        {96, 77, 0x40000000},
        {98, 78, 0x20000000},
        // Above and left of the body the shadow does not reach.
        {8, 3, 0},
        {3, 8, 0},
        {4, 4, 0},
    };
    for (const Px& p : shaded)
        EXPECT_EQ(test::Hex(img.At(p.x, p.y)), test::Hex(p.want)) << p.x << ", " << p.y;

    // Flat: one face in the note's colour on the same shadow.
    s.flat = true;
    DrawNote(img, 100, 80, s, 1.0, nullptr);
    EXPECT_EQ(img.At(5, 40), kFace);
    EXPECT_EQ(img.At(6, 40), kFace);
    EXPECT_EQ(img.At(94, 40), kFace);
    EXPECT_EQ(img.At(95, 40), 0x80000000u);
    // Without a shadow nothing lies beyond the face.
    s.shadow = false;
    DrawNote(img, 100, 80, s, 1.0, nullptr);
    EXPECT_EQ(img.At(95, 40), 0u);
    EXPECT_EQ(img.At(50, 75), 0u);
}

// The tip of each arrow on a 200 x 160 note (P = 80, Q = 79), from the
// table: only layer 0 reaches it, so it has the outer ring's shade, and the
// next pixel outward is empty.
TEST(DrawNote, TheTwelveArrowTipsAtHandWorkedPixels) {
    struct Case {
        int tipX, tipY, outX, outY;
    };
    const Case cases[12] = {
        {15, 145, 14, 146},   // 0 left bottom corner: (15, H - 15)
        {5, 145, 4, 145},     // 1 left bottom: (5, H - 15)
        {5, 15, 4, 15},       // 2 left top
        {15, 15, 14, 14},     // 3 left top corner
        {15, 5, 15, 4},       // 4 top left
        {185, 5, 185, 4},     // 5 top right: (W - 15, 5)
        {185, 15, 186, 14},   // 6 top right corner
        {195, 15, 196, 15},   // 7 right top: (W - 5, 15)
        {195, 145, 196, 145}, // 8 right bottom
        {185, 145, 186, 146}, // 9 right bottom corner
        {185, 155, 185, 156}, // 10 bottom right: (W - 15, H - 5)
        {15, 155, 15, 156},   // 11 bottom left
    };
    for (int graphic = 0; graphic < 12; ++graphic) {
        NoteStyle s;
        s.back = kBack;
        s.graphic = graphic;
        s.shadow = false;
        Image img;
        DrawNote(img, 200, 160, s, 1.0, nullptr);
        const Case& c = cases[graphic];
        EXPECT_EQ(test::Hex(img.At(c.tipX, c.tipY)), test::Hex(kRing0)) << graphic;
        EXPECT_EQ(img.At(c.outX, c.outY), 0u) << graphic;
    }
    // A side arrow's base lies under the body, Q = 79 from its tip: on the
    // arrow's edge row of ArrowLeftBottom (row 145) the arrow runs from the
    // tip to column 5 + 79 = 84, inside the body (which starts at 22).
    NoteStyle s;
    s.back = kBack;
    s.graphic = note::kArrowLeftBottom;
    s.shadow = false;
    s.round = 0;
    Image img;
    DrawNote(img, 200, 160, s, 1.0, nullptr);
    EXPECT_EQ(img.At(12, 145), kRing0);
    EXPECT_EQ(img.At(21, 145), kRing0);
}

TEST(DrawNote, InsetsAndTextAreaFollowTheGraphic) {
    struct Case {
        int graphic;
        Rect body, text;
    };
    const Case cases[] = {
        {note::kNone, {5, 5, 195, 155}, {20, 20, 180, 140}},
        {note::kBind, {5, 22, 195, 155}, {20, 37, 180, 140}},
        {note::kPad, {5, 22, 195, 155}, {20, 37, 180, 140}},
        {note::kArrowLeftTopCorner, {22, 22, 195, 155}, {37, 37, 180, 140}},
        {note::kArrowRightBottomCorner, {5, 5, 178, 138}, {20, 20, 163, 123}},
        {note::kArrowBottomLeft, {5, 5, 195, 138}, {20, 20, 180, 123}},
        {99, {5, 5, 195, 155}, {20, 20, 180, 140}},
    };
    for (const Case& c : cases) {
        NoteStyle s;
        s.graphic = c.graphic;
        s.round = 0;
        EXPECT_EQ(NoteTextArea(s, 200, 160, 1.0), c.text) << c.graphic;
        const NoteLayer l = NoteLayerOf(s, 200, 160, 1.0, 0);
        EXPECT_TRUE(l.body.Contains(c.body.left, c.body.top)) << c.graphic;
        EXPECT_FALSE(l.body.Contains(c.body.left - 1, c.body.top)) << c.graphic;
        EXPECT_FALSE(l.body.Contains(c.body.left, c.body.top - 1)) << c.graphic;
        EXPECT_TRUE(l.body.Contains(c.body.right - 1, c.body.bottom - 1)) << c.graphic;
        EXPECT_FALSE(l.body.Contains(c.body.right, c.body.bottom - 1)) << c.graphic;
        EXPECT_FALSE(l.body.Contains(c.body.right - 1, c.body.bottom)) << c.graphic;
    }
}

TEST(DrawNote, AFlatFaceOnAFourStepShadow) {
    NoteStyle s;
    s.back = kBack;
    s.graphic = note::kNone;
    s.flat = true;
    s.shadow = true;
    s.round = 0;
    Image img;
    DrawNote(img, 100, 80, s, 1.0, nullptr);
    EXPECT_EQ(img.At(50, 40), ToArgb(kBack));
    EXPECT_EQ(img.At(5, 5), ToArgb(kBack));
    // Below the body's bottom edge (row 74) the shadow darkens in four
    // steps toward its inner layer.
    EXPECT_EQ(img.At(50, 75), 0x80000000u);
    EXPECT_EQ(img.At(50, 78), 0x20000000u);
    EXPECT_EQ(img.At(50, 77), 0x40000000u);
    EXPECT_EQ(img.At(50, 76), 0x60000000u);
    EXPECT_EQ(img.At(50, 79), 0u);
    EXPECT_EQ(img.At(3, 40), 0u);
    // A shaded face: the outer ring darker, then the light rings.
    s.flat = false;
    DrawNote(img, 100, 80, s, 1.0, nullptr);
    EXPECT_EQ(img.At(5, 40), ToArgb(Shade(kBack, -10)));
    EXPECT_EQ(img.At(6, 40), ToArgb(Shade(kBack, 50)));
    EXPECT_EQ(img.At(7, 40), ToArgb(Shade(kBack, 25)));
    EXPECT_EQ(img.At(8, 40), ToArgb(kBack));
    EXPECT_EQ(Shade(MakeColorRef(0, 100, 255), 50), MakeColorRef(127, 177, 255));
    EXPECT_EQ(Shade(MakeColorRef(0, 100, 255), -10), MakeColorRef(0, 85, 255));
}

TEST(DrawNote, TheBinderAndTheClipSitAtTheTopCentre) {
    for (int graphic : {note::kBind, note::kPad}) {
        NoteStyle s;
        s.graphic = graphic;
        s.shadow = false;
        const Image pic = graphic == note::kBind ? BinderPicture(1.0) : ClipPicture(1.0);
        EXPECT_EQ(pic.width, graphic == note::kBind ? 60 : 70);
        EXPECT_EQ(pic.height, graphic == note::kBind ? 37 : 33);
        Image plain, img;
        s.graphic = note::kNone;
        DrawNote(plain, 200, 100, s, 1.0, nullptr);
        s.graphic = graphic;
        DrawNote(img, 200, 100, s, 1.0, nullptr);
        const int x0 = (200 - pic.width) / 2;
        int shown = 0;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const uint32_t a = AlphaOf(pic.At(x, y));
                ASSERT_GE(AlphaOf(img.At(x0 + x, y)), a) << graphic;
                shown += a > 0 ? 1 : 0;
            }
        EXPECT_GT(shown, pic.width * pic.height / 8) << graphic;
        // Beside the picture, above the body, nothing.
        EXPECT_EQ(img.At(x0 - 2, 2), 0u) << graphic;
        EXPECT_EQ(img.At(10, 10), 0u) << graphic;
    }
    // A note narrower than its binder draws the part that fits.
    NoteStyle s;
    Image img;
    DrawNote(img, 7, 40, s, 1.0, nullptr);
    EXPECT_EQ(img.width, 7);
}

} // namespace
} // namespace orv::gfx::drawn
