/*
 * Renders a button face into an ARGB image and, separately, works out where a button's picture and
 * caption go. DrawFadeButtonFace fills the background and paints a border one unit in from the
 * edges, with blended dots at the border's inner corners. It then rewrites only the alpha byte of
 * the outer ring and of the corner blocks, through SetAlpha. LayOutFadeButton draws nothing: it
 * returns picture and caption rectangles in the button's own coordinates.
 */
#include "gfx/drawn.h"

#include <algorithm>

namespace orv::gfx::drawn {

namespace {

// The alpha of a corner, by row and column from the corner: rounded off
// over three pixels.
constexpr uint8_t kCornerAlpha[3][3] = {{0, 45, 80}, {45, 150, 210}, {80, 210, 230}};
// Alpha of the outermost u-thick ring; the corner pass later overwrites it inside each 3u-by-3u
// corner block.
constexpr uint32_t kEdgeAlpha = 100;

uint32_t Average(ColorRef a, ColorRef b) {
    return ToArgb(MakeColorRef((RedOf(a) + RedOf(b)) / 2, (GreenOf(a) + GreenOf(b)) / 2,
                               (BlueOf(a) + BlueOf(b)) / 2));
}

// Changes only the top byte. Positions outside the image are ignored, so the ring and corner loops
// may run past the edges of tiny images.
void SetAlpha(Image& image, int x, int y, uint32_t alpha) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height)
        image.At(x, y) = (image.At(x, y) & 0xFFFFFFu) | alpha << 24;
}

} // namespace

void DrawFadeButtonFace(Image& out, int width, int height, const FadeButtonStyle& style,
                        double scale) {
    const Size size = DrawnSize(width, height);
    out = MakeImage(size.width, size.height, ToArgb(style.back));
    if (out.Empty())
        return;
    // u is the scaled unit, at least 1, so tiny scales still draw.
    const int w = out.width, h = out.height, u = std::max(1, Scaled(1, scale));
    // The border: one line (u thick) one line in from every edge.
    const uint32_t border = ToArgb(style.border);
    const Rect ring{u, u, w - u, h - u};
    FillRect(out, Intersect(Rect{u, u, w - u, 2 * u}, ring), border);
    FillRect(out, Intersect(Rect{u, h - 2 * u, w - u, h - u}, ring), border);
    FillRect(out, Intersect(Rect{u, u, 2 * u, h - u}, ring), border);
    FillRect(out, Intersect(Rect{w - 2 * u, u, w - u, h - u}, ring), border);
    // With u = 1 on a 10-wide image, the dots land at x 2 and 7.
    if (w > 4 * u && h > 4 * u) {
        const uint32_t mid = Average(style.back, style.border);
        FillRect(out, RectOfSize(2 * u, 2 * u, u, u), mid);
        FillRect(out, RectOfSize(w - 3 * u, 2 * u, u, u), mid);
        FillRect(out, RectOfSize(2 * u, h - 3 * u, u, u), mid);
        FillRect(out, RectOfSize(w - 3 * u, h - 3 * u, u, u), mid);
    }
    // The outer ring half transparent, then the four rounded corners.
    for (int x = 0; x < w; ++x)
        for (int k = 0; k < u; ++k) {
            SetAlpha(out, x, k, kEdgeAlpha);
            SetAlpha(out, x, h - 1 - k, kEdgeAlpha);
        }
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < u; ++k) {
            SetAlpha(out, k, y, kEdgeAlpha);
            SetAlpha(out, w - 1 - k, y, kEdgeAlpha);
        }
    // Each corner whole, in turn: on a button narrower than two corners the
    // later ones win.
    for (int corner = 0; corner < 4; ++corner)
        for (int r = 0; r < 3 * u; ++r)
            for (int c = 0; c < 3 * u; ++c) {
                const int x = (corner == 1 || corner == 3) ? w - 1 - c : c;
                const int y = corner >= 2 ? h - 1 - r : r;
                // r / u and c / u pick a table entry, so each entry covers a u-by-u block.
                SetAlpha(out, x, y, kCornerAlpha[r / u][c / u]);
            }
}

// Codes 0 to 3 put the picture against the left, top, right or bottom of the margin rectangle and
// move that caption edge past it by spacing. Code 5 stretches the picture over that rectangle, and
// any other code centres it. Example: 100 x 40, margin 4, a 16 x 16 picture, spacing 3, code 0 put
// the picture at (4, 12) and start the caption at x 23.
ButtonContent LayOutFadeButton(int width, int height, int pictureWidth, int pictureHeight,
                               int imageLayout, int margin, int spacing) {
    ButtonContent c;
    const int m = std::clamp(margin, -kCoordLimit, kCoordLimit);
    const int iw = std::clamp(pictureWidth, 0, kCoordLimit);
    const int ih = std::clamp(pictureHeight, 0, kCoordLimit);
    const bool has = iw > 0 && ih > 0;
    // Without a picture its size counts as 0 and no spacing is added.
    const int s = has ? std::clamp(spacing, -kCoordLimit, kCoordLimit) : 0;
    const int pw = has ? iw : 0, ph = has ? ih : 0;
    const Rect inner{m, m, width - m, height - m};
    c.caption = inner;
    switch (imageLayout) {
    case 0: // Left
        c.picture = RectOfSize(m, (height - ph) / 2, pw, ph);
        c.caption.left = m + pw + s;
        c.alignment = 0;
        break;
    case 1: // Top
        c.picture = RectOfSize((width - pw) / 2, m, pw, ph);
        c.caption.top = m + ph + s;
        c.layout = 0;
        break;
    case 2: // Right
        c.picture = RectOfSize(width - m - pw, (height - ph) / 2, pw, ph);
        c.caption.right = width - m - pw - s;
        c.alignment = 1;
        break;
    case 3: // Bottom
        c.picture = RectOfSize((width - pw) / 2, height - m - ph, pw, ph);
        c.caption.bottom = height - m - ph - s;
        c.layout = 2;
        break;
    case 5: // Stretch
        c.picture = has ? inner : Rect{};
        break;
    default: // Center
        c.picture = RectOfSize((width - pw) / 2, (height - ph) / 2, pw, ph);
        break;
    }
    // No picture always gives an empty rectangle, even where a case placed one.
    if (!has)
        c.picture = Rect{};
    return c;
}

} // namespace orv::gfx::drawn
