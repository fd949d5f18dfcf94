/*
 * Compares DrawShape with a slow reference that sorts each pixel into outside, pen band or fill,
 * then checks gradients, inputs that draw nothing, shapes with only a picture, picture and caption
 * clipping, scaling and huge values. Part combines InEllipse, InRoundBox and InDiamond per figure,
 * and ReferenceShape colours the pen band, the solid brush or the gradient from that result. The
 * later tests check pixels chosen by hand.
 */
#include "gfx/drawn.h"
#include "gfx/gradient.h"

#include "compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orv::gfx::drawn {
namespace {

using test::AlphaOf;
using test::SameImage;

// Pen, brush and gradient get distinct colours so that any mixup shows up in the pixels.
constexpr ColorRef kRed = MakeColorRef(255, 0, 0), kBlue = MakeColorRef(0, 0, 255),
                   kGreen = MakeColorRef(0, 160, 0);

// ---- the slow reference: every pixel tested on its own

bool InEllipse(int l, int t, int r, int b, int x, int y) {
    // Sides are widened to int64 because the test multiplies squared sides together.
    const int64_t a = r - l, bb = b - t;
    if (a <= 0 || bb <= 0)
        return false;
    // Coordinates are doubled to stay in integers: dx is twice the offset of the pixel centre from
    // the ellipse centre. For a 7 x 5 box, (0, 0) gives 36 x 25 + 16 x 49 = 1684, which is more
    // than 49 x 25 = 1225, so that pixel is outside.
    const int64_t dx = 2 * x + 1 - l - r, dy = 2 * y + 1 - t - b;
    return dx * dx * bb * bb + dy * dy * a * a <= a * a * bb * bb;
}

bool InRoundBox(int l, int t, int r, int b, int corner, int x, int y) {
    if (x < l || x >= r || y < t || y >= b)
        return false;
    // The corner size is clamped to 0..side; a zero corner makes a plain box.
    const int cw = std::min(std::max(corner, 0), r - l), ch = std::min(std::max(corner, 0), b - t);
    if (cw == 0 || ch == 0)
        return true;
    // Only pixels within half a corner size of two edges at once are tested against the corner
    // ellipse, a cw x ch box anchored in that corner.
    const bool left = x < l + cw / 2, right = x >= r - cw / 2;
    const bool top = y < t + ch / 2, bottom = y >= b - ch / 2;
    if (!(left || right) || !(top || bottom))
        return true;
    const int el = left ? l : r - cw, et = top ? t : b - ch;
    return InEllipse(el, et, el + cw, et + ch, x, y);
}

// A pixel's centre at least d from every edge of the diamond through the
// centres of (0, h/2), (w/2, 0), (w-1, h/2), (w/2, h-1).
bool InDiamond(int w, int h, int d, int x, int y) {
    // Vertices use integer halves, the same way the diamond in the figure test does.
    const double px[4] = {0, double(w / 2), double(w - 1), double(w / 2)};
    const double py[4] = {double(h / 2), 0, double(h / 2), double(h - 1)};
    // Shoelace formula, twice the signed area. Zero means a degenerate diamond, which contains
    // nothing, and the sign gives the winding.
    double area = 0;
    for (int i = 0; i < 4; ++i)
        area += px[i] * py[(i + 1) % 4] - px[(i + 1) % 4] * py[i];
    if (area == 0)
        return false;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double ex = px[j] - px[i], ey = py[j] - py[i];
        // The cross product over the edge length is the signed distance from the point to the
        // edge, flipped so that inside is positive whichever the winding; 1e-9 keeps points at
        // exactly distance d inside.
        const double cross = (ex * (y - py[i]) - ey * (x - px[i])) * (area > 0 ? 1 : -1);
        if (cross < d * std::sqrt(ex * ex + ey * ey) - 1e-9)
            return false;
    }
    return true;
}

// 0: outside, 1: the pen's band, 2: the fill.
int Part(const ShapeStyle& s, int w, int h, int x, int y) {
    // A negative pen counts as zero; p is half the pen, truncated.
    const int pen = std::max(s.penWidth, 0), p = pen / 2;
    switch (s.figure) {
    case shape::kRectangle:
        // Shapes lie in 1..w-1 x 1..h-1, which leaves a one-pixel empty margin, and the fill
        // starts pen pixels further in.
        if (!(x >= 1 && x < w - 1 && y >= 1 && y < h - 1))
            return 0;
        return x >= 1 + pen && x < w - 1 - pen && y >= 1 + pen && y < h - 1 - pen ? 2 : 1;
    case shape::kRoundRect:
        // The outer corner grows by 2p and the inner corner is pen x 2 smaller still: round 7 with
        // pen 4 gives 11 and 3, with pen 5 gives 11 and 1.
        if (!InRoundBox(1, 1, w - 1, h - 1, s.round + 2 * p, x, y))
            return 0;
        return InRoundBox(1 + pen, 1 + pen, w - 1 - pen, h - 1 - pen, s.round + 2 * p - 2 * pen, x,
                          y)
                   ? 2
                   : 1;
    case shape::kEllipse:
        if (!InEllipse(1, 1, w - 1, h - 1, x, y))
            return 0;
        return InEllipse(1 + pen, 1 + pen, w - 1 - pen, h - 1 - pen, x, y) ? 2 : 1;
    case shape::kDiamond:
        // The diamond spans the whole image and has no margin, unlike the other figures.
        if (!InDiamond(w, h, 0, x, y))
            return 0;
        return InDiamond(w, h, pen, x, y) ? 2 : 1;
    case shape::kHorizontalLine:
        // A line is pen rows starting at h / 2 - pen / 2: h 9 with pen 4 covers rows 2..5. Lines
        // have no fill part.
        return y >= h / 2 - pen / 2 && y < h / 2 - pen / 2 + pen ? 1 : 0;
    case shape::kVerticalLine:
        return x >= w / 2 - pen / 2 && x < w / 2 - pen / 2 + pen ? 1 : 0;
    }
    return 0;
}

Image ReferenceShape(const ShapeStyle& s, int w, int h) {
    Image out = MakeImage(w, h, 0);
    if (out.Empty())
        return out;
    // Brush codes 1 to 8 are gradients; any other code besides solid and clear leaves the whole
    // image empty, pen included.
    const bool gradient = s.brushStyle >= 1 && s.brushStyle <= 8;
    if (!gradient && s.brushStyle != shape::kSolid && s.brushStyle != shape::kClear)
        return out;
    Image colours = MakeImage(w, h, 0);
    if (gradient)
        FillGradient(colours, s.brushStyle, s.brush, Bounds(colours), s.gradient);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int part = Part(s, w, h, x, y);
            // The pen band always takes the pen colour; a clear brush leaves the fill transparent.
            if (part == 1)
                out.At(x, y) = ToArgb(s.pen);
            else if (part == 2 && s.brushStyle == shape::kSolid)
                out.At(x, y) = ToArgb(s.brush);
            else if (part == 2 && gradient)
                out.At(x, y) = colours.At(x, y) | 0xFF000000u;
        }
    return out;
}

TEST(DrawShape, EveryFigureMatchesThePixelReference) {
    const int figures[] = {shape::kRectangle, shape::kRoundRect,      shape::kEllipse,
                           shape::kDiamond,   shape::kHorizontalLine, shape::kVerticalLine};
    // The sizes include 0 x 0 and sizes too small to leave anything inside the margin.
    const int sizes[][2] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {6, 9}, {31, 17}, {64, 40}};
    const int pens[] = {0, 1, 4, 5, 9};
    const int brushes[] = {shape::kSolid, shape::kClear, 1, 6, 7, 8};
    for (int figure : figures)
        for (const auto& sz : sizes)
            for (int pen : pens)
                for (int brush : brushes) {
                    ShapeStyle s;
                    s.figure = figure;
                    s.penWidth = pen;
                    s.brushStyle = brush;
                    s.brush = kRed;
                    s.gradient = kBlue;
                    s.pen = kGreen;
                    // An odd corner size exercises the truncated halves in InRoundBox.
                    s.round = 7;
                    Image got;
                    DrawShape(got, sz[0], sz[1], s, 1.0, nullptr);
                    ASSERT_TRUE(SameImage(got, ReferenceShape(s, sz[0], sz[1])))
                        << "figure " << figure << " " << sz[0] << "x" << sz[1] << " pen " << pen
                        << " brush " << brush;
                }
}

TEST(DrawShape, GradientEllipseShowsTheGradientOnlyInside) {
    ShapeStyle s;
    s.figure = shape::kEllipse;
    s.brushStyle = gradient::kTopBottom;
    s.brush = kRed;
    s.gradient = kBlue;
    s.penWidth = 0;
    Image img;
    DrawShape(img, 41, 31, s, 1.0, nullptr);
    // The image corners and (3, 3) lie outside the ellipse.
    for (auto [x, y] : {std::pair{0, 0}, {40, 0}, {0, 30}, {40, 30}, {3, 3}})
        EXPECT_EQ(AlphaOf(img.At(x, y)), 0u) << x << "," << y;
    // Down the centre column the colour runs from red to blue.
    const uint32_t top = img.At(20, 1), bottom = img.At(20, 29);
    EXPECT_EQ(AlphaOf(top), 255u);
    EXPECT_EQ(AlphaOf(bottom), 255u);
    EXPECT_GT((top >> 16) & 0xFF, 220u);
    EXPECT_LT(top & 0xFF, 35u);
    EXPECT_LT((bottom >> 16) & 0xFF, 35u);
    EXPECT_GT(bottom & 0xFF, 220u);
    // The red channel never increases from one row to the next down the column.
    for (int y = 2; y < 30; ++y)
        EXPECT_LE((img.At(20, y) >> 16) & 0xFF, (img.At(20, y - 1) >> 16) & 0xFF) << y;
}

TEST(DrawShape, ValuesThatDrawNothing) {
    struct Case {
        const char* what;
        int figure, brush, pen;
    };
    const Case cases[] = {
        {"clear without a pen", shape::kEllipse, shape::kClear, 0},
        {"unknown figure", 7, shape::kSolid, 4},
        {"unknown brush", shape::kRectangle, 9, 4},
        {"line without a pen", shape::kHorizontalLine, shape::kSolid, 0},
        {"no figure, no picture", shape::kNone, shape::kSolid, 4},
    };
    for (const Case& c : cases) {
        ShapeStyle s;
        s.figure = c.figure;
        s.brushStyle = c.brush;
        s.penWidth = c.pen;
        Image img;
        // Each case still yields a full 20-wide image, just with every alpha at zero.
        DrawShape(img, 20, 14, s, 1.0, nullptr);
        ASSERT_EQ(img.width, 20) << c.what;
        for (uint32_t p : img.pixels)
            ASSERT_EQ(AlphaOf(p), 0u) << c.what;
    }
}

TEST(DrawShape, AShapeWithoutFigureTakesItsPicturesTransparency) {
    Image pic = MakeImage(2, 2, 0xFF00FF00);
    // The picture's right column is fully transparent.
    pic.At(1, 0) = 0x0000FF00;
    pic.At(1, 1) = 0x0000FF00;
    ShapeStyle s;
    s.figure = shape::kNone;
    s.picture = &pic;
    // With no figure and a PNG picture, the picture's own transparency decides which pixels show.
    s.pictureIsPng = true;
    Image img;
    DrawShape(img, 8, 4, s, 1.0, nullptr);
    EXPECT_EQ(img.At(1, 1), 0xFF00FF00u);
    EXPECT_EQ(AlphaOf(img.At(6, 2)), 0u);
    // Any other picture gives an opaque rectangle showing it.
    s.pictureIsPng = false;
    DrawShape(img, 8, 4, s, 1.0, nullptr);
    EXPECT_EQ(img.At(1, 1), 0xFF00FF00u);
    EXPECT_EQ(img.At(6, 2), ToArgb(s.brush));
}

TEST(DrawShape, PictureAndCaptionShowOnlyWhereTheShapeIs) {
    const Image pic = MakeImage(3, 3, 0xFF0000FF);
    ShapeStyle s;
    s.figure = shape::kRectangle;
    s.brushStyle = shape::kClear;
    s.penWidth = 4;
    s.margin = 0;
    Rect asked;
    // The painter receives the layer and the content box, records the box and paints the box red.
    auto painter = [&](Image& layer, const Rect& box) {
        asked = box;
        FillRect(layer, box, 0xFFFF0000);
    };
    Image img;
    DrawShape(img, 30, 20, s, 1.0, painter);
    // With margin 0 the box is the whole image.
    EXPECT_EQ(asked, (Rect{0, 0, 30, 20}));
    // Painter output is kept only where the shape is drawn: the band covers columns 1..4, while
    // the clear fill and the margin pixel (0, 0) stay transparent.
    EXPECT_EQ(img.At(2, 10), 0xFFFF0000u); // on the band
    EXPECT_EQ(img.At(15, 10), 0u);         // the clear inside
    EXPECT_EQ(img.At(0, 0), 0u);
    s.picture = &pic;
    DrawShape(img, 30, 20, s, 1.0, nullptr);
    // A picture in place of the painter is clipped to the band in the same way.
    EXPECT_EQ(img.At(2, 10), 0xFF0000FFu);
    EXPECT_EQ(img.At(15, 10), 0u);
}

TEST(DrawShape, ScaleWidensThePenAndTheCorners) {
    ShapeStyle s;
    s.figure = shape::kRoundRect;
    s.penWidth = 3;
    s.round = 10;
    Image scaled, wide;
    // Scale 2 doubles both the pen and the corner, so 3 and 10 at scale 2 must equal 6 and 20 at
    // scale 1.
    DrawShape(scaled, 60, 44, s, 2.0, nullptr);
    s.penWidth = 6;
    s.round = 20;
    DrawShape(wide, 60, 44, s, 1.0, nullptr);
    EXPECT_TRUE(SameImage(scaled, wide));
}

TEST(DrawShape, HugeValuesStayInsideTheImage) {
    ShapeStyle s;
    s.penWidth = 2147483647;
    s.round = 2147483647;
    // Extreme pen, corner and margin values; each figure must still produce exactly 9 x 7 = 63
    // pixels.
    s.margin = -2147483647 - 1;
    for (int figure : {shape::kRectangle, shape::kRoundRect, shape::kEllipse, shape::kDiamond,
                       shape::kHorizontalLine, shape::kVerticalLine}) {
        s.figure = figure;
        Image img;
        DrawShape(img, 9, 7, s, 1.0,
                  [](Image& layer, const Rect& box) { FillRect(layer, box, 0xFF000000); });
        ASSERT_EQ(img.pixels.size(), 63u);
    }
}

} // namespace
} // namespace orv::gfx::drawn
