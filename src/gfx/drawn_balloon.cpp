/*
 * Draws a speech balloon into an image of its own. BalloonGeometryOf turns the style and scale
 * into body edges, corner, rim-line and tail sizes. BalloonPalette supplies the 256 shades that
 * every pixel is taken from. DrawBalloon fills the body and lays its rim lines, then overwrites
 * the four corner squares with anti-aliased pixels from BalloonCornerPixel. It then stamps the
 * tail cell by cell, with BalloonTailPixel choosing the colour and BalloonTailPlace the position,
 * and paints the caption last.
 */
#include "gfx/drawn.h"

#include <algorithm>
#include <cmath>

namespace orv::gfx::drawn {

namespace {

// The balloon's parts at 1.0: the tail pulls the body in by 18 pixels,
// corners are 12 pixels square, and the tail is a triangle of 17 rows on 5
// rows that reach into the body.
constexpr int kTail = 18, kCorner = 12, kOverlap = 5, kLength = 17;

// Clips each write, since tail cells can land outside a small image, and an unknown arrow places
// them at (-1, -1).
void Put(Image& image, int x, int y, uint32_t argb) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height)
        image.At(x, y) = argb;
}

} // namespace

std::array<uint32_t, 256> BalloonPalette(ColorRef back, ColorRef border) {
    std::array<uint32_t, 256> p{};
    const int r = static_cast<int>(RedOf(back)), g = static_cast<int>(GreenOf(back)),
              b = static_cast<int>(BlueOf(back));
    auto make = [](int cr, int cg, int cb) {
        return ToArgb(MakeColorRef(static_cast<uint32_t>(std::clamp(cr, 0, 255)),
                                   static_cast<uint32_t>(std::clamp(cg, 0, 255)),
                                   static_cast<uint32_t>(std::clamp(cb, 0, 255))));
    };
    // Each darker entry steps 2 per channel, clamped at 0; with a red of 100, entry 10 has a red
    // of 80.
    for (int i = 0; i < 64; ++i)
        p[static_cast<size_t>(i)] = make(r - 2 * i, g - 2 * i, b - 2 * i);
    // The lighter ramp's rate depends on the red channel alone. With red below 64, entry 127 adds
    // 126 to each channel; with red of 192 or more it adds 31.
    for (int i = 64; i < 128; ++i) {
        int d = i - 64;
        // Dark faces brighten faster, light ones slower.
        if (r < 64)
            d *= 2;
        else if (r >= 192)
            d /= 2;
        p[static_cast<size_t>(i)] = make(r + d, g + d, b + d);
    }
    for (int i = 128; i < 256; ++i)
        p[static_cast<size_t>(i)] = ToArgb(border);
    return p;
}

// The tail and overlap may scale to 0, while corner, unit and length stay at least 1. right and
// bottom are inclusive. At scale 1.0, a 200 x 100 kBottomRight balloon gets right 199 and bottom
// 81, and its caption runs from (12, 12) to (188, 70).
BalloonGeometry BalloonGeometryOf(const BalloonStyle& style, int width, int height, double scale) {
    BalloonGeometry g;
    g.tail = Scaled(kTail, scale);
    g.corner = std::max(1, Scaled(kCorner, scale));
    g.unit = std::max(1, Scaled(1, scale));
    g.overlap = Scaled(kOverlap, scale);
    g.length = std::max(1, Scaled(kLength, scale));
    g.right = width - 1;
    g.bottom = height - 1;
    // The margin is clamped to the coordinate limit before it is doubled.
    const int m = std::clamp(style.margin, -kCoordLimit, kCoordLimit);
    Rect c = RectOfSize(m, m, width - 2 * m, height - 2 * m);
    switch (style.arrow) {
    case balloon::kLeftDown:
    case balloon::kLeftUp:
        g.left = g.tail;
        c.left += g.tail;
        break;
    case balloon::kTopLeft:
    case balloon::kTopRight:
        g.top = g.tail;
        c.top += g.tail;
        break;
    case balloon::kRightUp:
    case balloon::kRightDown:
        g.right -= g.tail;
        c.right -= g.tail;
        break;
    case balloon::kBottomRight:
    case balloon::kBottomLeft:
        g.bottom -= g.tail;
        c.bottom -= g.tail;
        break;
    default:
        break;
    }
    g.caption = c;
    return g;
}

// Coverage comes from the pixel centre's signed distance inside a circle of radius corner - 1,
// centred corner pixels in from both edges. With corner 12 and a centre distance of 11, edge is 0,
// cover is 0.5 and alpha is 128. Pixels with no coverage return 0, which cuts the corner out.
uint32_t BalloonCornerPixel(const BalloonGeometry& g, const std::array<uint32_t, 256>& palette,
                            int corner, int x, int y) {
    const double rr = g.corner - 1;
    const double cx = (corner == 0 || corner == 3) ? g.left + g.corner : g.right - g.corner;
    const double cy = (corner == 0 || corner == 1) ? g.top + g.corner : g.bottom - g.corner;
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    const double edge = rr - std::sqrt(dx * dx + dy * dy);
    const double cover = std::clamp(edge + 0.5, 0.0, 1.0);
    const uint32_t alpha = static_cast<uint32_t>(std::lround(cover * 255));
    if (alpha == 0)
        return 0;
    // k counts whole rim lines in from the arc, so the curve repeats the straight edges' shading
    // bands.
    const int k = std::max(0, static_cast<int>(std::floor(edge / g.unit)));
    // Which edge's shading the curve continues: the nearer straight side.
    const bool vertical = std::abs(dy) >= std::abs(dx);
    // Corner 1 shades along its top edge as top-left and along its right side as bottom-right.
    // Corner 3 does the mirror of that.
    bool topLeft = corner == 0;
    if (corner == 1)
        topLeft = vertical;
    else if (corner == 3)
        topLeft = !vertical;
    const auto& seq = topLeft ? kBalloonRimTopLeft : kBalloonRimBottomRight;
    const int entry = k < 5 ? seq[static_cast<size_t>(k)] : 64;
    return (palette[static_cast<size_t>(entry)] & 0xFFFFFFu) | alpha << 24;
}

int BalloonTailWidth(const BalloonGeometry& g) {
    return g.length + 1;
}

int BalloonTailLength(const BalloonGeometry& g) {
    return g.overlap + g.length;
}

// The straight side (i = tw - 1) always sits next to the corner square, so mirrored arrows count i
// backwards. In the 200 x 100 example the tail covers x 169..186 and y 75..96.
void BalloonTailPlace(const BalloonGeometry& g, int arrow, int i, int j, int& x, int& y) {
    const int tw = BalloonTailWidth(g), c = g.corner, ov = g.overlap;
    switch (arrow) {
    case balloon::kBottomRight:
        x = g.right - c - tw + i, y = g.bottom - ov - 1 + j;
        break;
    case balloon::kBottomLeft:
        x = g.left + c + (tw - 1 - i), y = g.bottom - ov - 1 + j;
        break;
    case balloon::kTopRight:
        x = g.right - c - tw + i, y = g.top + ov - j;
        break;
    case balloon::kTopLeft:
        x = g.left + c + (tw - 1 - i), y = g.top + ov - j;
        break;
    case balloon::kLeftUp:
        x = g.left + ov - j, y = g.top + c + (tw - 1 - i);
        break;
    case balloon::kLeftDown:
        x = g.left + ov - j, y = g.bottom - c - tw + i;
        break;
    case balloon::kRightUp:
        x = g.right - ov - 1 + j, y = g.top + c + (tw - 1 - i);
        break;
    case balloon::kRightDown:
        x = g.right - ov - 1 + j, y = g.bottom - c - tw + i;
        break;
    default:
        x = y = -1;
        break;
    }
}

// A tail 18 wide gives this on triangle row 0: column 1 and column 17 are rim, columns 2..16 are
// face, and column 0 is at alpha 96. The last row r = 16 is all rim at column 17.
bool BalloonTailPixel(const BalloonGeometry& g, const std::array<uint32_t, 256>& palette, int i,
                      int j, uint32_t& argb) {
    const int tw = BalloonTailWidth(g);
    const uint32_t face = palette[64], rim = palette[143];
    if (j < g.overlap) {
        // Inside the body: the face runs on into the tail, the body's rim
        // stays on both sides.
        if (i <= 0 || i >= tw - 1)
            return false;
        argb = face;
        return true;
    }
    // Row r of the triangle covers columns 1 + r .. tw - 1: its slanted
    // side first, the straight side last.
    const int r = j - g.overlap;
    if (i == 1 + r || i == tw - 1) {
        argb = rim;
        return true;
    }
    if (i > 1 + r && i < tw - 1) {
        argb = face;
        return true;
    }
    if (i == r) {
        // The step of the slanted side, half covered.
        argb = (rim & 0xFFFFFFu) | 96u << 24;
        return true;
    }
    return false;
}

void DrawBalloon(Image& out, int width, int height, const BalloonStyle& style, double scale,
                 const TextPainter& caption) {
    const Size size = DrawnSize(width, height);
    out = MakeImage(size.width, size.height, 0);
    if (out.Empty())
        return;
    // An arrow outside 1..8 becomes none, so the geometry and the tail loop agree that no tail is
    // drawn.
    const int arrow = style.arrow >= 1 && style.arrow <= 8 ? style.arrow : balloon::kNone;
    BalloonStyle st = style;
    st.arrow = arrow;
    const BalloonGeometry g = BalloonGeometryOf(st, out.width, out.height, scale);
    const auto palette = BalloonPalette(style.back, style.border);
    auto entry = [&](int e) { return palette[static_cast<size_t>(e)]; };
    const int u = g.unit;
    // The opaque body: rows top + 1 .. bottom - 2, columns left + 1 ..
    // right - 2.
    const Rect body{g.left + 1, g.top + 1, g.right - 1, g.bottom - 1};
    if (!body.Empty()) {
        FillRect(out, body, entry(64));
        auto row = [&](int y0, int e) {
            FillRect(out, Intersect(Rect{body.left, y0, body.right, y0 + u}, body), entry(e));
        };
        auto col = [&](int x0, int e) {
            FillRect(out, Intersect(Rect{x0, body.top, x0 + u, body.bottom}, body), entry(e));
        };
        for (int k = 1; k < 5; ++k) {
            row(body.top + k * u, kBalloonRimTopLeft[static_cast<size_t>(k)]);
            col(body.left + k * u, kBalloonRimTopLeft[static_cast<size_t>(k)]);
        }
        // The bottom and right lines are drawn from the innermost outward, so the outer lines win
        // where they overlap. The top and left outer lines (143) come last of all, so they win in
        // a body only a few lines thick.
        for (int k = 4; k >= 0; --k) {
            row(body.bottom - (k + 1) * u, kBalloonRimBottomRight[static_cast<size_t>(k)]);
            col(body.right - (k + 1) * u, kBalloonRimBottomRight[static_cast<size_t>(k)]);
        }
        row(body.top, 143);
        col(body.left, 143);
        // The four corners, each a square inside the body's edges.
        const Rect edges = Intersect(Rect{g.left, g.top, g.right + 1, g.bottom + 1}, Bounds(out));
        // Corner squares include the edge rows and columns outside the body's fill. Every pixel in
        // them is rewritten, including transparent ones.
        const int c = g.corner;
        const int xs[4] = {g.left, g.right - c, g.right - c, g.left};
        const int ys[4] = {g.top, g.top, g.bottom - c, g.bottom - c};
        for (int k = 0; k < 4; ++k) {
            const Rect sq = Intersect(RectOfSize(xs[k], ys[k], c, c), edges);
            for (int y = sq.top; y < sq.bottom; ++y)
                for (int x = sq.left; x < sq.right; ++x)
                    out.At(x, y) = BalloonCornerPixel(g, palette, k, x, y);
        }
    }
    // The tail is drawn after the body, so its face covers the rim where the two join. Skipped
    // cells keep the body's pixels.
    if (arrow != balloon::kNone) {
        const int tw = BalloonTailWidth(g), tl = BalloonTailLength(g);
        for (int j = 0; j < tl; ++j)
            for (int i = 0; i < tw; ++i) {
                uint32_t argb = 0;
                if (!BalloonTailPixel(g, palette, i, j, argb))
                    continue;
                int x = 0, y = 0;
                BalloonTailPlace(g, arrow, i, j, x, y);
                Put(out, x, y, argb);
            }
    }
    // Text comes last, so it only shows where the balloon's pixels are not transparent.
    PaintText(out, g.caption, caption);
}

} // namespace orv::gfx::drawn
