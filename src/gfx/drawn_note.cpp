/*
 * Draws a note: a rounded body with an optional arrow triangle, an optional drop shadow, shaded
 * rims, text and an optional picture along the top. NoteLayerOf builds four nested layers of body
 * and arrow, each one step further in. DrawNote fills those layers outermost first, once for the
 * shadow and once for the face, then paints text into the area from NoteTextArea. BinderPicture
 * and ClipPicture build their pictures from distance functions sampled by Coverage and stacked
 * with Over, and DrawNote keeps the last result per thread. The side predicates decide which body
 * edges take the wider inset and which text edges move in.
 */
#include "gfx/drawn.h"

#include <algorithm>
#include <cmath>

namespace orv::gfx::drawn {

namespace {

// A note's parts at 1.0: the body lies 5 pixels in from the edge, 22 on a
// side with an arrow (or at the top, for the binder and the clip); the
// text keeps 17 more pixels off such a side; the shadow is 4 pixels down
// and right.
constexpr int kInset = 5, kArrowInset = 22, kTextInset = 17, kShadow = 4;

int GraphicOf(int graphic) {
    // Unknown codes fall back to kNone, so the side tests only ever see valid graphics.
    return graphic >= 0 && graphic <= note::kPad ? graphic : note::kNone;
}

bool HasArrow(int g) {
    return g >= note::kArrowLeftBottomCorner && g <= note::kArrowBottomLeft;
}
// The side tests are ranges over the arrow constants, so they depend on their order. A corner
// arrow falls in the ranges of both its sides, e.g. kArrowLeftTopCorner counts as both left and
// top.
bool LeftSide(int g) {
    return g >= note::kArrowLeftBottomCorner && g <= note::kArrowLeftTopCorner;
}
// kBind and kPad also count as top, so the body starts lower, just as it does with a top arrow.
bool TopSide(int g) {
    return (g >= note::kArrowLeftTopCorner && g <= note::kArrowTopRightCorner) ||
           g == note::kBind || g == note::kPad;
}
bool TopArrow(int g) {
    return g >= note::kArrowLeftTopCorner && g <= note::kArrowTopRightCorner;
}
bool RightSide(int g) {
    return g >= note::kArrowTopRightCorner && g <= note::kArrowRightBottomCorner;
}
bool BottomSide(int g) {
    return g == note::kArrowLeftBottomCorner ||
           (g >= note::kArrowRightBottomCorner && g <= note::kArrowBottomLeft);
}

// The arrow's triangle of layer 0 (tip first) and its step per layer.
struct Arrow {
    std::array<int, 6> xy{};
    int dx = 0, dy = 0;
};

Arrow ArrowOf(int g, int w, int h, double scale) {
    // p is half the shorter side and sizes the arrow; r places the corner arrows' base points.
    // Example at scale 1 on 200 x 100: p = 50, q = 49, r = (50 - 7) * 50 / 100 + 15 = 36. There,
    // kArrowLeftTop gives tip (5, 15) and base (54, 15), (54, 64).
    const int p = std::min(w / 2, h / 2), q = p - 1;
    const int s5 = Scaled(5, scale), s8 = Scaled(8, scale), s15 = Scaled(15, scale);
    const int r = (p - Scaled(7, scale)) * 50 / 100 + s15;
    switch (g) {
    case note::kArrowLeftBottomCorner:
        // The step points from the tip toward the body, so each inner layer's arrow moves inward
        // along with its shrinking body.
        return {{s15, h - s15, r, h - p - s8, p + s8, h - r}, 2, -2};
    case note::kArrowLeftBottom:
        return {{s5, h - s15, q + s5, h - s15, q + s5, h - s15 - q}, 2, -1};
    case note::kArrowLeftTop:
        return {{s5, s15, q + s5, s15, q + s5, s15 + q}, 2, 1};
    case note::kArrowLeftTopCorner:
        return {{s15, s15, p + s8, r, r, p + s8}, 2, 2};
    case note::kArrowTopLeft:
        return {{s15, s5, s15, q + s5, s15 + q, q + s5}, 1, 2};
    case note::kArrowTopRight:
        return {{w - s15, s5, w - s15, q + s5, w - s15 - q, q + s5}, -1, 2};
    case note::kArrowTopRightCorner:
        return {{w - s15, s15, w - p - s8, r, w - r, p + s8}, -2, 2};
    case note::kArrowRightTop:
        return {{w - s5, s15, w - s5 - q, s15, w - s5 - q, s15 + q}, -2, 1};
    case note::kArrowRightBottom:
        return {{w - s5, h - s15, w - s5 - q, h - s15, w - s5 - q, h - s15 - q}, -2, -1};
    case note::kArrowRightBottomCorner:
        return {{w - s15, h - s15, w - r, h - p - s8, w - p - s8, h - r}, -2, -2};
    case note::kArrowBottomRight:
        return {{w - s15, h - s5, w - s15, h - s5 - q, w - s15 - q, h - s5 - q}, -1, -2};
    default: // kArrowBottomLeft
        return {{s15, h - s5, s15, h - s5 - q, s15 + q, h - s5 - q}, 1, -2};
    }
}

void FillLayer(Image& out, const NoteLayer& layer, int offset, uint32_t argb) {
    // The offset moves both parts right and down by the same amount; the shadow pass uses it.
    FillFigure(out, layer.body.Moved(offset, offset), argb);
    FillFigure(out, layer.arrow.Moved(offset, offset), argb);
}

// Anti-aliased coverage of a shape given by a signed distance (negative
// inside), from 4 x 4 samples of each pixel.
template <class Dist> Image Coverage(int w, int h, uint32_t rgb, Dist dist) {
    // Samples sit at quarter-pixel centres, and alpha is the covered fraction: 8 of 16 samples
    // give 8 * 255 / 16 = 127. Uncovered pixels stay fully transparent.
    Image img = MakeImage(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int n = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    n += dist(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) <= 0 ? 1 : 0;
            if (n)
                img.At(x, y) = (rgb & 0xFFFFFFu) | static_cast<uint32_t>(n * 255 / 16) << 24;
        }
    return img;
}

// Puts b over a, both straight alpha.
void Over(Image& a, const Image& b) {
    // b must have at least as many pixels as a. Every call here passes two Coverage images of the
    // same size.
    for (size_t i = 0; i < a.pixels.size(); ++i)
        a.pixels[i] = BlendPixel(a.pixels[i], b.pixels[i]);
}

double Ellipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    // Scales the normalised radius by the smaller semi-axis, giving a pixel distance that is exact
    // on circles and approximate otherwise.
    return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
}

// The distance from (x, y) to a capsule's outline: the segment (x0, y) ..
// (x1, y) widened by r.
double CapsuleOutline(double x, double y, double x0, double x1, double cy, double r) {
    // Takes the nearest point on the segment, then the absolute distance to the circle of radius r
    // around it. The value is zero on the outline and grows both inward and outward.
    const double nx = std::clamp(x, x0, x1);
    return std::abs(std::hypot(x - nx, y - cy) - r);
}

} // namespace

ColorRef Shade(ColorRef c, int factor) {
    auto ch = [&](uint32_t v) {
        // factor is the percent of the distance to 255 added to each channel: 100 with factor 50
        // gives 177, and 200 with factor -10 gives 195.
        const int n = static_cast<int>(v) + factor * (255 - static_cast<int>(v)) / 100;
        return static_cast<uint32_t>(std::clamp(n, 0, 255));
    };
    return MakeColorRef(ch(RedOf(c)), ch(GreenOf(c)), ch(BlueOf(c)));
}

int NoteShadowOffset(double scale) {
    return Scaled(kShadow, scale);
}

NoteLayer NoteLayerOf(const NoteStyle& style, int width, int height, double scale, int k) {
    const int g = GraphicOf(style.graphic);
    // Sides carrying an arrow or a top picture use the wider inset, and layer k then lies ks
    // further in on every side.
    const int in = Scaled(kInset, scale), arrowIn = Scaled(kArrowInset, scale);
    const int left = LeftSide(g) ? arrowIn : in, top = TopSide(g) ? arrowIn : in;
    const int right = RightSide(g) ? arrowIn : in, bottom = BottomSide(g) ? arrowIn : in;
    const int ks = Scaled(k, scale);
    // Negative rounding counts as 0. RoundBox clamps it further to the body, and 0 leaves a plain
    // box.
    const int round = std::clamp(Scaled(std::max(style.round, 0), scale), 0, 2 * kMaxSide);
    NoteLayer layer;
    layer.body = Figure::RoundBox(
        Rect{left + ks, top + ks, width - right - ks, height - bottom - ks}, round, round);
    if (HasArrow(g)) {
        const Arrow a = ArrowOf(g, width, height, scale);
        layer.arrow = Figure::Polygon({a.xy[0], a.xy[1], a.xy[2], a.xy[3], a.xy[4], a.xy[5]}, 3)
                          .Moved(a.dx * ks, a.dy * ks);
    }
    return layer;
}

Rect NoteTextArea(const NoteStyle& style, int width, int height, double scale) {
    const int g = GraphicOf(style.graphic);
    // Starts from the note minus the margin, then moves in by the text inset on each side flagged
    // for an arrow or a picture.
    const int m = std::clamp(style.margin, -kCoordLimit, kCoordLimit);
    const int t = Scaled(kTextInset, scale);
    Rect r = RectOfSize(m, m, width - 2 * m, height - 2 * m);
    if (g == note::kBind || g == note::kPad || TopArrow(g))
        r.top += t;
    if (LeftSide(g))
        r.left += t;
    if (RightSide(g))
        r.right -= t;
    if (BottomSide(g))
        r.bottom -= t;
    return r;
}

Image BinderPicture(double scale) {
    const int w = std::max(1, Scaled(60, scale)), h = std::max(1, Scaled(37, scale));
    // s is the width actually obtained over the design width, so the shapes still fit after Scaled
    // rounds.
    const double s = static_cast<double>(w) / 60;
    // Five rings, each a loop of wire standing on a punched hole.
    Image holes = Coverage(w, h, ToArgb(MakeColorRef(40, 40, 48)), [&](double x, double y) {
        double d = 1e9;
        for (int i = 0; i < 5; ++i)
            d = std::min(d, Ellipse(x, y, (12 * i + 6) * s, 30 * s, 3.5 * s, 2.5 * s));
        return d;
    });
    Image rings = Coverage(w, h, ToArgb(MakeColorRef(150, 152, 165)), [&](double x, double y) {
        double d = 1e9;
        for (int i = 0; i < 5; ++i) {
            const double cx = (12 * i + 6) * s;
            // Only points above the holes' centre line belong to a ring.
            if (y > 30 * s)
                continue;
            d = std::min(d, std::abs(Ellipse(x, y, cx, 17 * s, 4 * s, 13 * s)) - 1.4 * s);
        }
        return d;
    });
    // A light streak down the front of each ring.
    Image shine = Coverage(w, h, ToArgb(MakeColorRef(235, 238, 245)), [&](double x, double y) {
        double d = 1e9;
        for (int i = 0; i < 5; ++i) {
            const double cx = (12 * i + 6) * s;
            if (y > 28 * s || y < 6 * s)
                continue;
            d = std::min(d, std::abs(Ellipse(x, y, cx, 17 * s, 4 * s, 13 * s)) - 0.5 * s);
        }
        return d + (x < 0 ? 0 : 0);
    });
    // The shine's alpha is cut to half the smaller of its own and the ring's, so it shows only
    // where a ring is drawn.
    for (size_t i = 0; i < shine.pixels.size(); ++i) {
        const uint32_t a = shine.pixels[i] >> 24, ra = rings.pixels[i] >> 24;
        shine.pixels[i] = (shine.pixels[i] & 0xFFFFFFu) | std::min(a, ra) / 2 << 24;
    }
    Over(holes, rings);
    Over(holes, shine);
    return holes;
}

Image ClipPicture(double scale) {
    const int w = std::max(1, Scaled(70, scale)), h = std::max(1, Scaled(33, scale));
    const double s = static_cast<double>(w) / 70;
    const double wire = 1.3 * s;
    // A clip bent from one wire: an outer loop and an inner one, seen from
    // above, lying across the note's top edge.
    auto dist = [&](double x, double y, double grow) {
        const double outer = CapsuleOutline(x, y, 14 * s, 56 * s, 16 * s, 11 * s);
        const double inner = CapsuleOutline(x, y, 22 * s, 50 * s, 18.5 * s, 6 * s);
        return std::min(outer, inner) - wire - grow;
    };
    // Sampling at (x - s, y - s) shifts the shape right and down by s.
    Image shadow = Coverage(w, h, 0, [&](double x, double y) { return dist(x - s, y - s, 0); });
    // Drops the colour and keeps a third of the coverage alpha, which leaves a faint black shadow.
    for (uint32_t& p : shadow.pixels)
        p = (p >> 24) / 3 << 24;
    Image metal = Coverage(w, h, ToArgb(MakeColorRef(170, 172, 182)),
                           [&](double x, double y) { return dist(x, y, 0); });
    // Shifted up and left by 0.4 s; a negative grow narrows the band to 0.4 of the wire's half
    // width.
    Image shine = Coverage(w, h, ToArgb(MakeColorRef(245, 246, 250)), [&](double x, double y) {
        return dist(x + 0.4 * s, y + 0.4 * s, -wire * 0.6);
    });
    Over(shadow, metal);
    Over(shadow, shine);
    return shadow;
}

void DrawNote(Image& out, int width, int height, const NoteStyle& style, double scale,
              const TextPainter& text) {
    const Size size = DrawnSize(width, height);
    // Pixels that no layer touches stay fully transparent.
    out = MakeImage(size.width, size.height, 0);
    if (out.Empty())
        return;
    const int w = out.width, h = out.height;
    std::array<NoteLayer, 4> layers;
    // Layer 0 is outermost, and layer k lies Scaled(k) further in.
    for (int k = 0; k < 4; ++k)
        layers[static_cast<size_t>(k)] = NoteLayerOf(style, w, h, scale, k);
    // The shadow: black at rising alpha, each layer over the one before.
    if (style.shadow) {
        const int off = NoteShadowOffset(scale);
        // FillFigure overwrites, so each smaller layer replaces the alpha under it: the rim ends
        // at 32 and the middle at 128.
        for (int k = 0; k < 4; ++k)
            FillLayer(out, layers[static_cast<size_t>(k)], off,
                      static_cast<uint32_t>(32 * (k + 1)) << 24);
    }
    // The face: a dark outer ring, two light ones, then the colour itself.
    if (style.flat) {
        // A flat note fills only the outermost layer, with the plain colour.
        FillLayer(out, layers[0], 0, ToArgb(style.back));
    } else {
        // These factors feed Shade: -10 darkens slightly, while 50 and 25 lighten. Layer 3 then
        // covers the middle with the unshaded colour.
        const int factors[3] = {-10, 50, 25};
        for (int k = 0; k < 3; ++k)
            FillLayer(out, layers[static_cast<size_t>(k)], 0,
                      ToArgb(Shade(style.back, factors[k])));
        FillLayer(out, layers[3], 0, ToArgb(style.back));
    }
    // Text goes in before the picture, so the picture covers it. PaintText recolours only pixels
    // the note already covers.
    PaintText(out, NoteTextArea(style, w, h, scale), text);
    const int g = GraphicOf(style.graphic);
    if (g == note::kBind || g == note::kPad) {
        // The pictures are drawn once per scale and thread, and kept.
        struct Kept {
            double scale = 0;
            Image image;
        };
        thread_local Kept binder, clip;
        Kept& kept = g == note::kBind ? binder : clip;
        // Scales are compared exactly, so any change redraws the picture.
        if (kept.image.Empty() || kept.scale != scale) {
            kept.image = g == note::kBind ? BinderPicture(scale) : ClipPicture(scale);
            kept.scale = scale;
        }
        const Image& pic = kept.image;
        // The picture is centred horizontally on the top edge and clipped to the image.
        const int x0 = (w - pic.width) / 2;
        const Rect r = Intersect(RectOfSize(x0, 0, pic.width, pic.height), Bounds(out));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const uint32_t p = pic.At(x - x0, y), d = out.At(x, y);
                // The result keeps the stronger alpha. Over a transparent note pixel, the
                // picture's colour is taken as is; elsewhere the picture is blended onto an opaque
                // copy of the note pixel.
                const uint32_t a = std::max(p >> 24, d >> 24);
                const uint32_t rgb = (d >> 24) == 0 ? p : BlendPixel(d | 0xFF000000u, p);
                out.At(x, y) = (rgb & 0xFFFFFFu) | a << 24;
            }
    }
}

} // namespace orv::gfx::drawn
