#include "gfx/drawn.h"

#include "compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace orv::gfx::drawn {
namespace {

using test::AlphaOf;
using test::SameImage;

// The slow reference: every pixel from the rules on its own, the tail
// last, the corners before it (the last corner containing the pixel),
// the rim lines below them.
Image ReferenceBalloon(const BalloonStyle& style, int w, int h, double scale) {
    Image out = MakeImage(w, h, 0);
    if (out.Empty())
        return out;
    const BalloonGeometry g = BalloonGeometryOf(style, w, h, scale);
    const auto pal = BalloonPalette(style.back, style.border);
    const int u = g.unit;
    const bool body = g.right - g.left > 2 && g.bottom - g.top > 2;
    // The tail's pixels where they land (1 for a transparent one).
    Image tail = MakeImage(w, h, 0);
    if (style.arrow >= 1 && style.arrow <= 8)
        for (int j = 0; j < BalloonTailLength(g); ++j)
            for (int i = 0; i < BalloonTailWidth(g); ++i) {
                int tx = 0, ty = 0;
                uint32_t p = 0;
                BalloonTailPlace(g, style.arrow, i, j, tx, ty);
                if (tx >= 0 && ty >= 0 && tx < w && ty < h && BalloonTailPixel(g, pal, i, j, p))
                    tail.At(tx, ty) = p == 0 ? 1 : p;
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = 0;
            if (body && x >= g.left + 1 && x <= g.right - 2 && y >= g.top + 1 &&
                y <= g.bottom - 2) {
                const int dt = (y - g.top - 1) / u, dl = (x - g.left - 1) / u;
                const int db = (g.bottom - 2 - y) / u, dr = (g.right - 2 - x) / u;
                int e = 64;
                if (dt == 0 || dl == 0)
                    e = 143;
                else if (db < 5 || dr < 5)
                    e = kBalloonRimBottomRight[static_cast<size_t>(std::min(db, dr))];
                else if (dt < 5 || dl < 5)
                    e = kBalloonRimTopLeft[static_cast<size_t>(
                        std::max(dt < 5 ? dt : 0, dl < 5 ? dl : 0))];
                v = pal[static_cast<size_t>(e)];
            }
            if (body && x >= g.left && x <= g.right && y >= g.top && y <= g.bottom) {
                const int c = g.corner;
                const int xs[4] = {g.left, g.right - c, g.right - c, g.left};
                const int ys[4] = {g.top, g.top, g.bottom - c, g.bottom - c};
                for (int k = 0; k < 4; ++k)
                    if (x >= xs[k] && x < xs[k] + c && y >= ys[k] && y < ys[k] + c)
                        v = BalloonCornerPixel(g, pal, k, x, y);
            }
            if (tail.At(x, y) != 0)
                v = tail.At(x, y) == 1 ? 0 : tail.At(x, y);
            out.At(x, y) = v;
        }
    return out;
}

TEST(DrawBalloon, EveryTailAndSizeMatchesThePixelReference) {
    const int sizes[][2] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {23, 90}, {40, 40}, {41, 57}, {97, 65}};
    for (int arrow = 0; arrow <= 9; ++arrow)
        for (const auto& sz : sizes)
            for (double scale : {1.0, 2.0}) {
                BalloonStyle s;
                s.arrow = arrow;
                s.back = MakeColorRef(200, 120, 40);
                s.border = MakeColorRef(10, 20, 30);
                Image got;
                DrawBalloon(got, sz[0], sz[1], s, scale, nullptr);
                BalloonStyle ref = s;
                if (arrow > 8)
                    ref.arrow = 0; // an unknown tail is none
                ASSERT_TRUE(SameImage(got, ReferenceBalloon(ref, sz[0], sz[1], scale)))
                    << "arrow " << arrow << " " << sz[0] << "x" << sz[1] << " scale " << scale;
            }
}

// Where each tail's pixels land, at 1.0 on a 120 x 100 balloon: rows and
// columns relative to the body's edges L, T, R, B.
TEST(DrawBalloon, TheEightTailsSitBesideTheirEdges) {
    struct Case {
        int arrow;
        char xFrom, yFrom; // the edge each range counts from
        int x0, x1, y0, y1;
    };
    const Case cases[] = {
        {balloon::kBottomLeft, 'L', 'B', 12, 29, -6, 15},
        {balloon::kBottomRight, 'R', 'B', -30, -13, -6, 15},
        {balloon::kTopRight, 'R', 'T', -30, -13, -16, 5},
        {balloon::kTopLeft, 'L', 'T', 12, 29, -16, 5},
        {balloon::kLeftUp, 'L', 'T', -16, 5, 12, 29},
        {balloon::kLeftDown, 'L', 'B', -16, 5, -30, -13},
        {balloon::kRightUp, 'R', 'T', -6, 15, 12, 29},
        {balloon::kRightDown, 'R', 'B', -6, 15, -30, -13},
    };
    for (const Case& c : cases) {
        BalloonStyle s;
        s.arrow = c.arrow;
        const BalloonGeometry g = BalloonGeometryOf(s, 120, 100, 1.0);
        const int ex = c.xFrom == 'L' ? g.left : g.right;
        const int ey = c.yFrom == 'T' ? g.top : g.bottom;
        int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
        for (int j = 0; j < BalloonTailLength(g); ++j)
            for (int i = 0; i < BalloonTailWidth(g); ++i) {
                int x = 0, y = 0;
                BalloonTailPlace(g, c.arrow, i, j, x, y);
                x0 = std::min(x0, x - ex), x1 = std::max(x1, x - ex);
                y0 = std::min(y0, y - ey), y1 = std::max(y1, y - ey);
            }
        EXPECT_EQ(x0, c.x0) << c.arrow;
        EXPECT_EQ(x1, c.x1) << c.arrow;
        EXPECT_EQ(y0, c.y0) << c.arrow;
        EXPECT_EQ(y1, c.y1) << c.arrow;
        // The tip, the narrowest row's one pixel, is drawn in the rim colour
        // outside the body.
        Image img;
        DrawBalloon(img, 120, 100, s, 1.0, nullptr);
        int tx = 0, ty = 0;
        BalloonTailPlace(g, c.arrow, BalloonTailWidth(g) - 1, BalloonTailLength(g) - 1, tx, ty);
        EXPECT_EQ(img.At(tx, ty), 0xFF000000u) << c.arrow;
        EXPECT_TRUE(tx < g.left || tx > g.right || ty < g.top || ty > g.bottom) << c.arrow;
    }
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
