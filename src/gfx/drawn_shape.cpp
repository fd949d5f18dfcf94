/*
 * Renders a drawn shape into a freshly made image: a rectangle, rounded rectangle, ellipse,
 * diamond or a horizontal or vertical line, or with no figure just a picture, with a caption
 * painted last. ShapeFiguresOf turns the style into an outer figure and an inner figure inset by
 * the pen width. DrawShape walks each row, painting the outer span outside the inner span with the
 * pen and the inner span with the brush or gradient. It then lays the optional picture over the
 * figure and draws the caption inside the margin.
 */
#include "gfx/drawn.h"
#include "gfx/gradient.h"
#include "gfx/stretch.h"

#include <algorithm>

namespace orv::gfx::drawn {

namespace {

// Relies on the gradient styles being numbered contiguously from kTopBottom to kLeftRightMiddle.
bool IsGradient(int brushStyle) {
    return brushStyle >= gradient::kTopBottom && brushStyle <= gradient::kLeftRightMiddle;
}

// Any other brush style makes ShapeFiguresOf return empty figures, so nothing but the picture and
// caption is drawn.
bool KnownBrush(int brushStyle) {
    return brushStyle == shape::kSolid || brushStyle == shape::kClear || IsGradient(brushStyle);
}

// Forces alpha to 0xFF so pen and brush colours never come out translucent.
uint32_t Opaque(ColorRef c) {
    return 0xFF000000u | ToArgb(c);
}

// A pen wider than any drawing covers it all; the limit keeps the
// arithmetic of the figures in range.
int PenOf(int penWidth, double scale) {
    return std::clamp(Scaled(std::max(penWidth, 0), scale), 0, 2 * kMaxSide);
}

// The shape without a figure: a PNG picture gives its own alpha, any other
// picture an opaque rectangle; without a picture nothing shows.
void DrawPictureOnly(Image& out, const ShapeStyle& style) {
    if (!style.picture || style.picture->Empty())
        return;
    if (style.pictureIsPng) {
        out = Resize(*style.picture, out.width, out.height, StretchFilter::Smooth);
        return;
    }
    // A non-PNG picture is laid over an opaque brush-coloured fill, so the whole rectangle is
    // opaque.
    std::fill(out.pixels.begin(), out.pixels.end(), Opaque(style.brush));
    BlendColorOnly(out, 0, 0, Resize(*style.picture, out.width, out.height, StretchFilter::Smooth));
}

} // namespace

// Returns empty figures for a size below 1 or an unknown brush; line figures set line and leave
// inner empty.
ShapeFigures ShapeFiguresOf(const ShapeStyle& style, int width, int height, double scale) {
    ShapeFigures f;
    if (width < 1 || height < 1 || !KnownBrush(style.brushStyle))
        return f;
    // p is half the pen width; for example, a pen of 4 at scale 1 gives w = 4 and p = 2.
    const int w = PenOf(style.penWidth, scale), p = w / 2;
    // The pen runs inside the figure's box, one pixel in from the edge.
    const Rect box{1, 1, width - 1, height - 1};
    switch (style.figure) {
    case shape::kRectangle:
        f.outer = Figure::Box(box);
        break;
    case shape::kRoundRect: {
        const int corner = std::clamp(Scaled(std::max(style.round, 0), scale), 0, 2 * kMaxSide);
        // The pen width is added to the scaled corner; with round 10, scale 1 and pen 4, both
        // corner sizes become 14.
        f.outer = Figure::RoundBox(box, corner + 2 * p, corner + 2 * p);
        break;
    }
    case shape::kEllipse:
        f.outer = Figure::Ellipse(box);
        break;
    case shape::kDiamond:
        // The diamond's corners are the midpoints of the full drawing's sides, not of the inset
        // box.
        f.outer = Figure::Polygon(
            {0, height / 2, width / 2, 0, width - 1, height / 2, width / 2, height - 1}, 4);
        break;
    case shape::kHorizontalLine:
        if (w > 0)
            f.outer = Figure::Box(RectOfSize(0, height / 2 - w / 2, width, w));
        f.line = true;
        return f;
    case shape::kVerticalLine:
        if (w > 0)
            f.outer = Figure::Box(RectOfSize(width / 2 - w / 2, 0, w, height));
        f.line = true;
        return f;
    default:
        return f;
    }
    // The ring between outer and inner is where the pen is drawn.
    f.inner = f.outer.Inset(w);
    return f;
}

void DrawShape(Image& out, int width, int height, const ShapeStyle& style, double scale,
               const TextPainter& caption) {
    const Size size = DrawnSize(width, height);
    // Starts fully transparent, so whatever is not painted stays clear; for example, a clear brush
    // leaves the figure's inside transparent.
    out = MakeImage(size.width, size.height, 0);
    // An empty image gets neither the figure nor the caption.
    if (out.Empty())
        return;
    if (style.figure == shape::kNone) {
        DrawPictureOnly(out, style);
    } else {
        const ShapeFigures f = ShapeFiguresOf(style, out.width, out.height, scale);
        const bool gradient = IsGradient(style.brushStyle);
        if (gradient)
            FillGradient(out, style.brushStyle, style.brush, Bounds(out), style.gradient);
        const uint32_t pen = Opaque(style.pen);
        const uint32_t brush = Opaque(style.brush);
        for (int y = 0; y < out.height; ++y) {
            uint32_t* row = out.Row(y);
            const Span o = f.outer.Row(y);
            // o1 is clamped to at least o0, so an inverted span fills nothing.
            const int o0 = std::clamp(o.x0, 0, out.width), o1 = std::clamp(o.x1, o0, out.width);
            if (gradient) {
                // The gradient covers the drawing; outside the figure it is
                // cleared again.
                std::fill(row, row + o0, 0u);
                std::fill(row + o1, row + out.width, 0u);
            }
            if (f.line) {
                std::fill(row + o0, row + o1, pen);
                continue;
            }
            const Span in = f.inner.Row(y);
            // The inner span is clamped inside the outer one, so the brush never reaches past the
            // pen.
            int i0 = std::clamp(in.x0, o0, o1), i1 = std::clamp(in.x1, i0, o1);
            // Without an inner span the whole outer span is pen.
            if (in.Empty())
                i0 = i1 = o1;
            std::fill(row + o0, row + i0, pen);
            std::fill(row + i1, row + o1, pen);
            // Inside the inner span a gradient only has its alpha set to full, keeping the
            // gradient's colours.
            if (style.brushStyle == shape::kSolid)
                std::fill(row + i0, row + i1, brush);
            else if (gradient)
                for (int x = i0; x < i1; ++x)
                    row[x] |= 0xFF000000u;
        }
        if (style.picture && !style.picture->Empty())
            BlendColorOnly(out, 0, 0,
                           Resize(*style.picture, out.width, out.height, StretchFilter::Smooth));
    }
    // The margin is clamped so the caption rectangle stays in coordinate range; a negative margin
    // lets it reach past the image.
    const int m = std::clamp(style.margin, -kCoordLimit, kCoordLimit);
    PaintText(out, Rect{m, m, out.width - m, out.height - m}, caption);
}

} // namespace orv::gfx::drawn
