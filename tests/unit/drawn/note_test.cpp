#include "gfx/drawn.h"

#include "compare.h"

#include <gtest/gtest.h>

namespace orv::gfx::drawn {
namespace {

using test::AlphaOf;
using test::SameImage;

constexpr ColorRef kBack = MakeColorRef(0, 62, 255);

// The slow reference: each pixel takes the topmost face layer containing
// it (opaque), else the topmost shadow layer (black at its gray), else
// nothing.
Image ReferenceNote(const NoteStyle& s, int w, int h, double scale) {
    Image out = MakeImage(w, h, 0);
    if (out.Empty())
        return out;
    NoteLayer layers[4];
    for (int k = 0; k < 4; ++k)
        layers[k] = NoteLayerOf(s, w, h, scale, k);
    const int off = NoteShadowOffset(scale);
    const ColorRef faces[4] = {Shade(s.back, -10), Shade(s.back, 50), Shade(s.back, 25), s.back};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = 0;
            bool face = false;
            for (int k = s.flat ? 0 : 3; k >= 0 && !face; --k)
                if (layers[k].body.Contains(x, y) || layers[k].arrow.Contains(x, y)) {
                    v = ToArgb(s.flat ? s.back : faces[k]);
                    face = true;
                }
            for (int k = 3; k >= 0 && !face && s.shadow; --k)
                if (layers[k].body.Contains(x - off, y - off) ||
                    layers[k].arrow.Contains(x - off, y - off)) {
                    v = static_cast<uint32_t>(32 * (k + 1)) << 24;
                    break;
                }
            out.At(x, y) = v;
        }
    return out;
}

TEST(DrawNote, EveryGraphicAndSizeMatchesThePixelReference) {
    const int sizes[][2] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {9, 30}, {44, 44}, {80, 61}};
    for (int graphic = 0; graphic <= 12; ++graphic)
        for (const auto& sz : sizes)
            for (int variant = 0; variant < 4; ++variant) {
                NoteStyle s;
                s.back = kBack;
                s.graphic = graphic;
                s.flat = variant & 1;
                s.shadow = variant & 2;
                s.round = 9;
                const double scale = variant == 3 ? 1.5 : 1.0;
                Image got;
                DrawNote(got, sz[0], sz[1], s, scale, nullptr);
                ASSERT_TRUE(SameImage(got, ReferenceNote(s, sz[0], sz[1], scale)))
                    << "graphic " << graphic << " " << sz[0] << "x" << sz[1] << " variant "
                    << variant;
            }
}

// The tip of each arrow on a 200 x 160 note: outside the body, drawn in
// the outer ring's shade.
TEST(DrawNote, TheTwelveArrowsPointOutOfTheBody) {
    const int tips[12][2] = {{15, 145}, {5, 145},  {5, 15},    {15, 15},   {15, 5},    {185, 5},
                             {185, 15}, {195, 15}, {195, 145}, {185, 145}, {185, 155}, {15, 155}};
    for (int graphic = 0; graphic < 12; ++graphic) {
        NoteStyle s;
        s.back = kBack;
        s.graphic = graphic;
        s.shadow = false;
        Image img;
        DrawNote(img, 200, 160, s, 1.0, nullptr);
        const int x = tips[graphic][0], y = tips[graphic][1];
        EXPECT_EQ(img.At(x, y), ToArgb(Shade(kBack, -10))) << graphic;
        const NoteLayer body = NoteLayerOf(s, 200, 160, 1.0, 0);
        EXPECT_FALSE(body.body.Contains(x, y)) << graphic;
        EXPECT_TRUE(body.arrow.Contains(x, y)) << graphic;
    }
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
