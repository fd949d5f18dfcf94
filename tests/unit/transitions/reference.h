// Slow, literal versions of the transition effects, written straight from
// their geometry: every frame starts as the old frame, copies are done
// pixel by pixel from the source point under each destination pixel's
// centre, and the clipping effects test each pixel centre against their
// shapes (rectangles, rounded rectangles, polygons) one by one. The fast
// effects are compared with them pixel for pixel.
//
// Pixel rules shared with the fast code: a pixel belongs to a shape when its
// centre lies inside; a centre exactly on a polygon's edge belongs to it on
// the left and top edges and not on the right and bottom ones; a destination
// whose left edge lies right of its right edge is drawn mirrored over the
// pixels strictly between the two.
#pragma once

#include "base/random.h"
#include "gfx/codecs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

namespace orv::transitions::ref {

using gfx::Image;

// a * b / c rounded to the nearest integer, halves away from zero.
inline int MulDiv(int64_t a, int64_t b, int64_t c) {
    // The product is formed in 64 bits before the division, so w * p cannot overflow int. For
    // example, MulDiv(7, 50, 100) is 3.5 rounded to 4, and MulDiv(-7, 50, 100) is -4.
    return static_cast<int>(std::llround(static_cast<double>(a * b) / static_cast<double>(c)));
}

// What a frame is drawn from: the picture's size, the extents X and Y
// (proportional to the progress P, from the longer side) and the grain K.
struct Q {
    int W, H, X, Y, K, P;
};

// The longer side is scaled by p / 100 and the other side is derived from it, keeping the aspect;
// a square takes the width branch. For w = 200, h = 100, step 9, p = 50: X = 100, Y = 100 * 100 /
// 200 = 50, K = 200 * 9 / 90 = 20.
inline Q Derive(int w, int h, int step, int p) {
    Q q{w, h, 0, 0, 0, p};
    if (w >= h) {
        q.X = MulDiv(w, p, 100);
        q.Y = MulDiv(q.X, h, w);
    } else {
        q.Y = MulDiv(h, p, 100);
        q.X = MulDiv(q.Y, w, h);
    }
    q.K = MulDiv(std::max(w, h), step, 90);
    return q;
}

// A rectangle: left, top, right, bottom; right and bottom exclusive.
struct Box {
    int l, t, r, b;
};

// Cols is a full-height span of columns [a, b) and Rows a full-width span of rows. Either may
// reach past the picture, since Copy only draws what lands on the screen.
inline Box Cols(const Q& q, int a, int b) {
    return Box{a, 0, b, q.H};
}
inline Box Rows(const Q& q, int a, int b) {
    return Box{0, a, q.W, b};
}
inline Box Whole(const Q& q) {
    return Box{0, 0, q.W, q.H};
}

// ---- Copies --------------------------------------------------------------

// The source index that destination pixel i samples on a destination span
// from a to b (mirrored when a > b) and a source span [sa, sb), if any.
inline std::optional<int> Sample(int i, int a, int b, int sa, int sb) {
    // The centre of pixel i is mapped linearly onto the source span and floored. For a = 0, b = 4
    // and source [0, 2), pixel 3 has centre 3.5 and samples floor(1.75) = 1. An empty destination
    // (a == b) takes the first branch and returns nothing, so there is no division by zero.
    const int slen = sb - sa;
    if (slen <= 0)
        return std::nullopt;
    const double centre = i + 0.5;
    double u;
    if (a <= b) {
        if (i < a || i >= b)
            return std::nullopt;
        u = sa + (centre - a) * slen / (b - a);
    } else {
        // Mirrored: the pixels strictly between b and a, read from a.
        const int span = a - b - 1;
        // Mirrored with a = 5, b = 0, the span is the 4 pixels 1..4. With source [0, 4), pixel 4
        // (centre 4.5) reads 0 and pixel 1 reads 3, so the source runs from a towards b. A span of
        // 0 or less means a and b are adjacent or equal and nothing lies between them.
        if (span <= 0 || i <= b || i >= a)
            return std::nullopt;
        u = sa + (a - centre) * slen / span;
    }
    return static_cast<int>(std::floor(u));
}

// Scales area s of source onto area d of screen.
inline void Copy(Image& screen, const Image& source, Box d, Box s) {
    // Every screen pixel is visited, so a destination box reaching past the screen keeps its full
    // scale and only its visible part is drawn. A pixel whose sample falls outside either span or
    // outside the source keeps what it had.
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            const auto sx = Sample(x, d.l, d.r, s.l, s.r);
            const auto sy = Sample(y, d.t, d.b, s.t, s.b);
            if (sx && sy && *sx >= 0 && *sx < source.width && *sy >= 0 && *sy < source.height)
                screen.At(x, y) = source.At(*sx, *sy);
        }
}

// ---- Shapes ---------------------------------------------------------------

using Shape = std::function<bool(int x, int y)>;

// Half-open on both axes, matching Box.
inline bool InBox(const Box& b, int x, int y) {
    return x >= b.l && x < b.r && y >= b.t && y < b.b;
}

inline bool InAnyBox(const std::vector<Box>& boxes, int x, int y) {
    for (const Box& b : boxes)
        if (InBox(b, x, y))
            return true;
    return false;
}

// A rectangle with quarter-elliptic corners of full width ew and height eh
// (each at most the rectangle's size). Exact: in doubled coordinates the
// pixel centre and the ellipse centres are whole numbers.
inline bool InRoundRect(const Box& r, int ew, int eh, int x, int y) {
    // Corner sizes are clamped to the rectangle's size, and a zero corner leaves a plain
    // rectangle.
    if (!InBox(r, x, y))
        return false;
    const int64_t a = std::min<int64_t>(std::max(ew, 0), int64_t{r.r} - r.l); // doubled semi-axis
    const int64_t b = std::min<int64_t>(std::max(eh, 0), int64_t{r.b} - r.t);
    if (a <= 0 || b <= 0)
        return true;
    // In doubled coordinates pixel (x, y) has centre (2x + 1, 2y + 1), and the corner ellipse
    // centres sit a and b in from the edges. Because a is at most the width, the left and right
    // corner zones cannot overlap. A centre in the middle band of either axis is inside without
    // the ellipse test.
    const int64_t cx = 2 * int64_t{x} + 1, cy = 2 * int64_t{y} + 1;
    int64_t ex, ey;
    if (cx < 2 * int64_t{r.l} + a)
        ex = 2 * int64_t{r.l} + a;
    else if (cx > 2 * int64_t{r.r} - a)
        ex = 2 * int64_t{r.r} - a;
    else
        return true;
    if (cy < 2 * int64_t{r.t} + b)
        ey = 2 * int64_t{r.t} + b;
    else if (cy > 2 * int64_t{r.b} - b)
        ey = 2 * int64_t{r.b} - b;
    else
        return true;
    // The ellipse test with semi-axes a and b. For r = {0, 0, 10, 10} and ew = eh = 4, pixel (0,
    // 0) has dx = dy = -3, and 9 * 16 * 2 = 288 > 256, so it is outside. Pixel (1, 1) has dx = dy
    // = -1, and 32 <= 256, so it is inside.
    const int64_t dx = cx - ex, dy = cy - ey;
    return dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
}

struct Pt {
    int x, y;
};

// Non-zero winding at the pixel centre, counting the edges crossed left of
// or at the centre (so a centre on a left edge is inside).
inline bool InPolygon(const std::vector<Pt>& poly, int x, int y) {
    // Doubled coordinates make the centre whole, so every test is exact integer arithmetic. Centre
    // rows come out odd and vertex rows even, so a centre never lies level with a vertex. The
    // closing edge joins the last point to the first.
    const int64_t cx = 2 * int64_t{x} + 1, cy = 2 * int64_t{y} + 1;
    int winding = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Pt& p = poly[i];
        const Pt& n = poly[(i + 1) % poly.size()];
        const int64_t ax = 2 * int64_t{p.x}, ay = 2 * int64_t{p.y};
        const int64_t bx = 2 * int64_t{n.x}, by = 2 * int64_t{n.y};
        // A horizontal edge never crosses a centre's row and is skipped.
        if (ay == by)
            continue;
        if (!((ay <= cy && cy < by) || (by <= cy && cy < ay)))
            continue;
        // (edge x at cy - cx) * (by - ay)
        const int64_t num = (ax - cx) * (by - ay) + (cy - ay) * (bx - ax);
        // num has the sign of (edge x at cy - cx) times (by - ay). For an edge with increasing y,
        // num <= 0 means the edge lies at or left of the centre; for a decreasing edge the sign
        // flips. Increasing edges add 1 and decreasing ones subtract 1.
        const bool leftOfCentre = by > ay ? num <= 0 : num >= 0;
        if (leftOfCentre)
            winding += by > ay ? 1 : -1;
    }
    // Fewer than three points cover nothing.
    return poly.size() >= 3 && winding != 0;
}

// The new picture wherever the shape covers the pixel.
inline void Clip(Image& screen, const Image& picture, const Shape& covered) {
    // The picture is read at the screen's own coordinates, so it must be at least the screen's
    // size.
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (covered(x, y))
                screen.At(x, y) = picture.At(x, y);
}

// ---- Bars ----------------------------------------------------------------

// Kinds named for horizontal bars; for vertical ones "right" is the bottom
// and "left" the top.
enum class BarKind { FromRight, FromLeft, LeftThenRight, RightThenLeft, BothSides };

// Horizontal bars are bands of rows 5 high in two interleaved sets, shown
// over spans of columns; vertical bars the same turned.
inline bool InBars(const Q& q, bool horizontal, BarKind kind, int e, int gap, int x, int y) {
    // Across the bars, a position whose distance mod 10 is 0..4 belongs to the first set and 5..9
    // to the second, within the extent the loop reaches.
    const int len = horizontal ? q.W : q.H;       // along the bars
    const int acrossLen = horizontal ? q.H : q.W; // across them
    const int along = horizontal ? x : y;
    const int across = horizontal ? y : x;
    bool first = false, second = false;
    for (int i = 0; i < acrossLen + 5; i += 10) {
        first = first || (across >= i && across < i + 5);
        second = second || (across >= i + 5 && across < i + 10);
    }
    auto span = [&](int a, int b) { return along >= a && along < b; };
    // While e is at most len, the first set grows along the bars from its side; BothSides also
    // grows the second set from the other side. Once len - e is below gap, the extent snaps to
    // len. With len = 100 and gap 10, e = 95 already shows the full length.
    if (e <= len) {
        if (len < e + gap)
            e = len;
        switch (kind) {
        case BarKind::FromRight:
        case BarKind::RightThenLeft:
            return first && span(len - e, len);
        case BarKind::FromLeft:
        case BarKind::LeftThenRight:
            return first && span(0, e);
        case BarKind::BothSides:
            return (first && span(len - e, len)) || (second && span(0, e));
        }
    }
    // Past len the first set is full and the second set grows by e - len from its own side.
    // Callers pass 2 * X, so for len = 100 and X = 70, FromRight shows the second set over
    // 60..100.
    if (first)
        return true;
    switch (kind) {
    case BarKind::FromRight:
    case BarKind::LeftThenRight:
        return second && span(2 * len - e, len);
    case BarKind::FromLeft:
    case BarKind::RightThenLeft:
        return second && span(0, e - len);
    case BarKind::BothSides:
        return false;
    }
    return false;
}

// ---- Shreds ----------------------------------------------------------------

// Kinds named for horizontal shreds; vertically "right" is the bottom.
enum class ShredKind { FromRight, FromLeft, OutFromMiddle, InToMiddle };

inline int Jitter(int c) {
    // Each call takes two numbers from Random and returns the first minus the second. How many
    // times it is called, and in what order, therefore decides every later rectangle, so the calls
    // below must keep their order.
    const int first = static_cast<int>(Random::Next(static_cast<uint32_t>(c)));
    const int second = static_cast<int>(Random::Next(static_cast<uint32_t>(c)));
    return first - second;
}

// The rectangles of one shred part, drawing its jitter as it goes.
inline void AddShred(std::vector<Box>& out, const Q& q, bool horizontal, ShredKind kind) {
    if (horizontal) {
        // The jitter scale is a seventh of the width until the extent reaches it, then 0. Every
        // band starts on a multiple of 5 and is 5 + H % 5 high. With H = 12 the bands are rows
        // 0..7, 5..12 and 10..17, which together reach the bottom.
        const int c = q.X < q.W ? q.W / 7 : 0;
        for (int t = 0; t < q.H; t += 5) {
            const int top = t, bottom = t + 5 + q.H % 5;
            auto cols = [&](int a, int b) { out.push_back(Box{a, top, b, bottom}); };
            if (kind == ShredKind::FromRight) {
                cols(q.W - q.X + Jitter(c), q.W);
            } else if (kind == ShredKind::FromLeft) {
                cols(0, q.X + Jitter(c));
            } else if (kind == ShredKind::OutFromMiddle) {
                // The two halves of a middle shred each draw their own jitter, the first-named
                // edge's half first.
                const int j = Jitter(c);
                cols((q.W - q.X + j) / 2, q.W / 2);
                const int j2 = Jitter(c);
                cols(q.W / 2, (q.W + q.X + j2) / 2);
            } else {
                const int j = Jitter(c);
                cols(q.W - (q.X + j) / 2, q.W);
                const int j2 = Jitter(c);
                cols(0, (q.X + j2) / 2);
            }
        }
    } else {
        // The vertical shreds are the same with rows and columns swapped: bands of columns 5 + W %
        // 5 wide and a jitter scale of a seventh of the height.
        const int c = q.Y < q.H ? q.H / 7 : 0;
        for (int t = 0; t < q.W; t += 5) {
            const int left = t, right = t + 5 + q.W % 5;
            auto rows = [&](int a, int b) { out.push_back(Box{left, a, right, b}); };
            if (kind == ShredKind::FromRight) {
                rows(q.H - q.Y + Jitter(c), q.H);
            } else if (kind == ShredKind::FromLeft) {
                rows(0, q.Y + Jitter(c));
            } else if (kind == ShredKind::OutFromMiddle) {
                const int j = Jitter(c);
                rows((q.H - q.Y + j) / 2, q.H / 2);
                const int j2 = Jitter(c);
                rows(q.H / 2, (q.H + q.Y + j2) / 2);
            } else {
                const int j = Jitter(c);
                rows(q.H - (q.Y + j) / 2, q.H);
                const int j2 = Jitter(c);
                rows(0, (q.Y + j2) / 2);
            }
        }
    }
}

// ---- Speckles --------------------------------------------------------------

inline void AddSpeckle(std::vector<Box>& out, const Q& q, bool horizontal, bool fromFar) {
    const int len = horizontal ? q.W : q.H;
    const int ext = horizontal ? q.X : q.Y;
    const int acrossLen = horizontal ? q.H : q.W;
    // e is a tenth of the length until the extent reaches it, f is the speckle size (at least 2)
    // and n is the number of speckle places beyond the solid edge. For len = 400 and ext = 200: e
    // = 40, f = 2, n = 20. At the full extent e = 0, so n = 0 and only the solid strip is added.
    const int e = ext < len ? len / 10 : 0;
    const int f = std::max(2, e / 20);
    const int n = e / f;
    // a span [a, b) along the strip over the band [t, t + f) across it
    auto add = [&](int t, int a, int b) {
        out.push_back(horizontal ? Box{a, t, b, t + f} : Box{t, a, t + f, b});
    };
    // Bands step by f / 2, so each overlaps the next by half; f being at least 2 keeps the step
    // above 0.
    for (int t = 0; t < acrossLen; t += f / 2) {
        if (fromFar)
            add(t, len - ext, len);
        else
            add(t, 0, ext);
        // Places are drawn from the farthest (i = n) to the nearest (i = 1), one random number
        // each. The nearer places, up to three quarters of e / f (15 in the example), show when
        // the number is 0 or 1; the farther ones show only when it is 0.
        for (int i = n; i >= 1; --i) {
            const uint32_t r = Random::Next(static_cast<uint32_t>(i));
            const bool shown = i <= ((3 * e) / f) / 4 ? r <= 1 : r == 0;
            if (!shown)
                continue;
            if (fromFar)
                add(t, len - ext - i * f, len - ext - i * f + f);
            else
                add(t, ext + (i - 1) * f, ext + i * f);
        }
    }
}

// ---- The frame of every effect ---------------------------------------------

// The frame of effect `style` for the progress p (1..99), or nothing where
// the effect's frame is left open (a grain or period of 0).
inline std::optional<Image> Frame(int style, const Image& old, const Image& pic, int step, int p) {
    // The size comes from the old frame, and Clip reads pic at the same coordinates, so pic must
    // be at least as large. copy scales area s of pic onto d, whole squeezes all of pic into d,
    // inPlace reveals d where it stands, and clip shows pic wherever a shape holds.
    const Q q = Derive(old.width, old.height, step, p);
    const int W = q.W, H = q.H, X = q.X, Y = q.Y, K = q.K, P = q.P;
    Image out = old;
    auto copy = [&](Box d, Box s) { Copy(out, pic, d, s); };
    auto whole = [&](Box d) { Copy(out, pic, d, Whole(q)); };
    auto inPlace = [&](Box d) { Copy(out, pic, d, d); };
    auto clip = [&](const Shape& s) { Clip(out, pic, s); };
    auto clipBoxes = [&](const std::vector<Box>& boxes) {
        clip([&](int x, int y) { return InAnyBox(boxes, x, y); });
    };
    auto roundRect = [&](Box r, int ew, int eh) {
        clip([=](int x, int y) { return InRoundRect(r, ew, eh, x, y); });
    };
    auto polygons = [&](const std::vector<std::vector<Pt>>& polys) {
        clip([&](int x, int y) {
            for (const auto& poly : polys)
                if (InPolygon(poly, x, y))
                    return true;
            return false;
        });
    };
    auto bars = [&](BarKind h, int eh, BarKind v, int ev, int gap) {
        clip([=](int x, int y) {
            return InBars(q, true, h, eh, gap, x, y) || InBars(q, false, v, ev, gap, x, y);
        });
    };
    auto hbars = [&](BarKind h, int e, int gap) {
        clip([=](int x, int y) { return InBars(q, true, h, e, gap, x, y); });
    };
    auto vbars = [&](BarKind v, int e, int gap) {
        clip([=](int x, int y) { return InBars(q, false, v, e, gap, x, y); });
    };
    // Vertical part first, then the horizontal one.
    auto shreds = [&](std::optional<ShredKind> v, std::optional<ShredKind> h) {
        std::vector<Box> boxes;
        if (v)
            AddShred(boxes, q, false, *v);
        if (h)
            AddShred(boxes, q, true, *h);
        clipBoxes(boxes);
    };
    // C is an X by Y box centred in the picture.
    const Box C{(W - X) / 2, (H - Y) / 2, (W + X) / 2, (H + Y) / 2};
    using BK = BarKind;
    using SK = ShredKind;
    switch (style) {
    // ---- copies along the width
    case 1:
        // The whole picture squeezed into the right X columns; style 2 does the same from the
        // left.
        whole(Cols(q, W - X, W));
        break;
    case 2:
        whole(Cols(q, 0, X));
        break;
    case 3:
        // A W-wide destination starting at W - X slides the unscaled picture in from the right,
        // with only its first X columns on screen; style 4 slides it in from the left.
        whole(Cols(q, W - X, 2 * W - X));
        break;
    case 4:
        whole(Cols(q, X - W, X));
        break;
    case 5:
        // Styles 5 and 6 reveal the picture where it stands, from the left and from the right.
        inPlace(Cols(q, 0, X));
        break;
    case 6:
        inPlace(Cols(q, W - X, W));
        break;
    case 7:
        // The picture's first X columns are stretched over 2W - X columns, of which the screen
        // shows the first W; at X = W this is the plain picture.
        copy(Cols(q, 0, 2 * W - X), Cols(q, 0, X));
        break;
    case 8:
        copy(Cols(q, X - W, W), Cols(q, W - X, W));
        break;
    case 9:
        copy(Cols(q, X - W, 2 * W - X), Cols(q, (W - X) / 2, (W + X) / 2));
        break;
    case 10:
        whole(Cols(q, (W - X) / 2, (W + X) / 2));
        break;
    case 11:
        inPlace(Cols(q, (W - X) / 2, (W + X) / 2));
        break;
    case 12:
        // Each side takes X / 2 + 1 columns, so at X = W the two sides overlap by a column and
        // leave no gap.
        inPlace(Cols(q, 0, X / 2 + 1));
        inPlace(Cols(q, W - X / 2 - 1, W));
        break;
    case 13:
        // The picture's left half (plus a column) is squeezed into the left X / 2 + 1 columns, and
        // its right half into the right ones.
        copy(Cols(q, 0, X / 2 + 1), Cols(q, 0, W / 2 + 1));
        copy(Cols(q, W - X / 2 - 1, W), Cols(q, W / 2, W));
        break;
    // ---- rolls
    case 14:
    case 31: {
        const bool h = style == 14;
        const int len = h ? W : H, e = h ? X : Y;
        // r is the roll's width: half the extent near the start, half what is left near the end, a
        // tenth of the length between. The curl is drawn mirrored over columns e..e + r from
        // picture columns [e + r, e + 2r), clipped to the length. For W = 100 and X = 50: r = 10,
        // pixel 50 reads picture column 69 and pixel 60 reads 60, while columns 0..49 show the
        // picture in place.
        int r;
        if (e < len / 5)
            r = e / 2;
        else if (len < e + len / 5)
            r = (len - e) / 2;
        else
            r = len / 10;
        const int s0 = std::min(e + r, len), s1 = std::min(e + 2 * r, len);
        if (h) {
            copy(Cols(q, e + r + 1, e - 1), Cols(q, s0, s1));
            inPlace(Cols(q, 0, e));
        } else {
            copy(Rows(q, e + r + 1, e - 1), Rows(q, s0, s1));
            inPlace(Rows(q, 0, e));
        }
        break;
    }
    case 15:
    case 32: {
        const bool h = style == 15;
        const int len = h ? W : H, e = h ? X : Y;
        // The same roll from the far edge, where l is where the curl ends and r is chosen as in
        // 14. For W = 100 and X = 50: l = 40, and columns 40..50 show picture columns 30..39
        // mirrored. The in-place copy drawn last then covers column 50, which both touch.
        int l;
        if (e < len / 5)
            l = (len - e) - e / 2;
        else if (len - e < len / 5)
            l = (len - e) - (len - e) / 2;
        else
            l = (len - e) - len / 10;
        const int s0 = std::max(2 * l - (len - e), 0), s1 = std::max(l, 0);
        if (h) {
            copy(Cols(q, W - X + 1, l - 1), Cols(q, s0, s1));
            inPlace(Cols(q, W - X, W));
        } else {
            copy(Rows(q, H - Y + 1, l - 1), Rows(q, s0, s1));
            inPlace(Rows(q, H - Y, H));
        }
        break;
    }
    // ---- build-ups
    case 16:
        // The revealed columns stay in place while everything not yet reached is stretched from
        // the next W / K picture columns. For W = 100, K = 10, X = 30, columns 30..99 show picture
        // columns 30..39. With no grain, or a slice of 0 columns, the frame is left open.
        if (K == 0 || W / K == 0)
            return std::nullopt;
        inPlace(Cols(q, 0, X));
        copy(Cols(q, X, W), Cols(q, X, std::min(X + W / K, W)));
        break;
    case 17:
        if (K == 0 || W / K == 0)
            return std::nullopt;
        inPlace(Cols(q, W - X, W));
        copy(Cols(q, 0, W - X), Cols(q, std::max(W - X - W / K, 0), W - X));
        break;
    case 33:
        if (K == 0 || H / K == 0)
            return std::nullopt;
        inPlace(Rows(q, 0, Y));
        copy(Rows(q, Y, H), Rows(q, Y, std::min(Y + H / K, H)));
        break;
    case 34:
        if (K == 0 || H / K == 0)
            return std::nullopt;
        inPlace(Rows(q, H - Y, H));
        copy(Rows(q, 0, H - Y), Rows(q, std::max(H - Y - H / K, 0), H - Y));
        break;
    // ---- copies along the height
    case 18:
        // Styles 18 to 30 repeat 1 to 13 with rows in place of columns.
        whole(Rows(q, H - Y, H));
        break;
    case 19:
        whole(Rows(q, 0, Y));
        break;
    case 20:
        whole(Rows(q, H - Y, 2 * H - Y));
        break;
    case 21:
        whole(Rows(q, Y - H, Y));
        break;
    case 22:
        inPlace(Rows(q, 0, Y));
        break;
    case 23:
        inPlace(Rows(q, H - Y, H));
        break;
    case 24:
        copy(Rows(q, 0, 2 * H - Y), Rows(q, 0, Y));
        break;
    case 25:
        copy(Rows(q, Y - H, H), Rows(q, H - Y, H));
        break;
    case 26:
        copy(Rows(q, Y - H, 2 * H - Y), Rows(q, (H - Y) / 2, (H + Y) / 2));
        break;
    case 27:
        whole(Rows(q, (H - Y) / 2, (H + Y) / 2));
        break;
    case 28:
        inPlace(Rows(q, (H - Y) / 2, (H + Y) / 2));
        break;
    case 29:
        inPlace(Rows(q, 0, Y / 2 + 1));
        inPlace(Rows(q, H - Y / 2 - 1, H));
        break;
    case 30:
        copy(Rows(q, 0, Y / 2 + 1), Rows(q, 0, H / 2 + 1));
        copy(Rows(q, H - Y / 2 - 1, H), Rows(q, H / 2, H));
        break;
    // ---- corners and centre
    case 35:
        // Styles 35 to 38 squeeze the whole picture into an X by Y corner box, 39 to 42 slide it
        // in unscaled from a corner, and 43 to 46 reveal it in place from a corner.
        whole(Box{W - X, H - Y, W, H});
        break;
    case 36:
        whole(Box{W - X, 0, W, Y});
        break;
    case 37:
        whole(Box{0, 0, X, Y});
        break;
    case 38:
        whole(Box{0, H - Y, X, H});
        break;
    case 39:
        whole(Box{W - X, H - Y, 2 * W - X, 2 * H - Y});
        break;
    case 40:
        whole(Box{W - X, Y - H, 2 * W - X, Y});
        break;
    case 41:
        whole(Box{X - W, Y - H, X, Y});
        break;
    case 42:
        whole(Box{X - W, H - Y, X, 2 * H - Y});
        break;
    case 43:
        inPlace(Box{0, 0, X, Y});
        break;
    case 44:
        inPlace(Box{0, H - Y, X, H});
        break;
    case 45:
        inPlace(Box{W - X, H - Y, W, H});
        break;
    case 46:
        inPlace(Box{W - X, 0, W, Y});
        break;
    case 47:
        // Styles 47 to 50 zoom from a corner: the picture's X by Y corner area is stretched over a
        // box reaching 2W - X and 2H - Y, shrinking to the plain picture at full extent. Style 51
        // does the same about the centre.
        copy(Box{0, 0, 2 * W - X, 2 * H - Y}, Box{0, 0, X, Y});
        break;
    case 48:
        copy(Box{0, Y - H, 2 * W - X, H}, Box{0, H - Y, X, H});
        break;
    case 49:
        copy(Box{X - W, Y - H, W, H}, Box{W - X, H - Y, W, H});
        break;
    case 50:
        copy(Box{X - W, 0, W, 2 * H - Y}, Box{W - X, 0, W, Y});
        break;
    case 51:
        copy(Box{X - W, Y - H, 2 * W - X, 2 * H - Y}, C);
        break;
    case 52:
        whole(C);
        break;
    case 53:
        inPlace(C);
        break;
    case 54:
        // Reveals from all four edges at once, half the extent from each.
        inPlace(Rows(q, 0, Y / 2));
        inPlace(Rows(q, H - Y / 2, H));
        inPlace(Cols(q, 0, X / 2));
        inPlace(Cols(q, W - X / 2, W));
        break;
    case 55:
        // Each corner box takes an extra pixel each way, as in 12, so the boxes meet at full
        // extent.
        inPlace(Box{0, 0, X / 2 + 1, Y / 2 + 1});
        inPlace(Box{0, H - Y / 2 - 1, X / 2 + 1, H});
        inPlace(Box{W - X / 2 - 1, H - Y / 2 - 1, W, H});
        inPlace(Box{W - X / 2 - 1, 0, W, Y / 2 + 1});
        break;
    case 56:
        // Each quarter of the picture is squeezed into its corner box.
        copy(Box{0, 0, X / 2 + 1, Y / 2 + 1}, Box{0, 0, W / 2 + 1, H / 2 + 1});
        copy(Box{0, H - Y / 2, X / 2 + 1, H}, Box{0, H / 2 + 1, W / 2 + 1, H});
        copy(Box{W - X / 2, H - Y / 2, W, H}, Box{W / 2 + 1, H / 2 + 1, W, H});
        copy(Box{W - X / 2, 0, W, Y / 2 + 1}, Box{W / 2 + 1, 0, W, H / 2 + 1});
        break;
    case 57:
        // Each quarter slides in at about its own size: top-left from the left, top-right from the
        // top, bottom-right from the right and bottom-left from the bottom.
        copy(Box{(X - W) / 2, 0, X / 2 + 1, H / 2 + 1}, Box{0, 0, W / 2 + 1, H / 2 + 1});
        copy(Box{W / 2 - 1, (Y - H) / 2, W, Y / 2 + 1}, Box{W / 2 - 1, 0, W, H / 2 + 1});
        copy(Box{W - X / 2, H / 2 - 1, W + (W - X) / 2, H}, Box{W / 2 + 1, H / 2 - 1, W, H});
        copy(Box{0, H - Y / 2, W / 2 + 1, H + (H - Y) / 2}, Box{0, H / 2 + 1, W / 2 + 1, H});
        break;
    // ---- rounded rectangles
    case 58:
        // These rounded rectangles reach well past the picture, so only one curved edge or corner
        // crosses it, and the 5-pixel margins keep the straight sides off screen. InRoundRect
        // clamps each corner ellipse to its box.
        roundRect(Box{-2 * W, -5, 2 * X, H + 5}, 2 * W, 2 * W);
        break;
    case 59:
        roundRect(Box{W - 2 * X, -5, 3 * W, H + 5}, 2 * W, 2 * W);
        break;
    case 69:
        roundRect(Box{-5, -2 * H, W + 5, 2 * Y}, 2 * H, 2 * H);
        break;
    case 70:
        roundRect(Box{-5, H - 2 * Y, W + 5, 3 * H}, 2 * H, 2 * H);
        break;
    case 80:
        roundRect(Box{-2 * W, -2 * H, 2 * X, 2 * Y}, 2 * W, 2 * H);
        break;
    case 81:
        roundRect(Box{W - 2 * X, -2 * H, 3 * W, 2 * Y}, 2 * W, 2 * H);
        break;
    case 82:
        roundRect(Box{-2 * W, H - 2 * Y, 2 * X, 3 * H}, 2 * W, 2 * H);
        break;
    case 83:
        roundRect(Box{W - 2 * X, H - 2 * Y, 3 * W, 3 * H}, 2 * H, 2 * H);
        break;
    case 84:
        // A rounded rectangle twice X by Y about the centre, with corners nine fifths of X and Y,
        // grows until its straight sides leave the picture.
        roundRect(Box{W / 2 - X, H / 2 - Y, W / 2 + X, H / 2 + Y}, 9 * X / 5, 9 * Y / 5);
        break;
    case 85: {
        // The picture shows outside a rounded rectangle that shrinks to nothing. At X = W the box
        // is empty, so every pixel is covered.
        const Box r{X - W / 2, Y - H / 2, 3 * W / 2 - X, 3 * H / 2 - Y};
        const int ew = 9 * (W - X) / 5, eh = 9 * (H - Y) / 5;
        clip([=](int x, int y) { return !InRoundRect(r, ew, eh, x, y); });
        break;
    }
    // ---- bars
    case 60:
        // Callers pass 2X so the first set of bars fills in the first half of the transition and
        // the second set in the second half. BothSides (64, 75) instead grows both sets at once
        // from opposite sides over X.
        hbars(BK::FromRight, 2 * X, K);
        break;
    case 61:
        hbars(BK::FromLeft, 2 * X, K);
        break;
    case 62:
        hbars(BK::LeftThenRight, 2 * X, K);
        break;
    case 63:
        hbars(BK::RightThenLeft, 2 * X, K);
        break;
    case 64:
        hbars(BK::BothSides, X, 0);
        break;
    case 71:
        vbars(BK::FromRight, 2 * Y, K);
        break; // from bottom
    case 72:
        vbars(BK::FromLeft, 2 * Y, K);
        break; // from top
    case 73:
        vbars(BK::LeftThenRight, 2 * Y, K);
        break; // top then bottom
    case 74:
        vbars(BK::RightThenLeft, 2 * Y, K);
        break; // bottom then top
    case 75:
        vbars(BK::BothSides, Y, 0);
        break;
    case 86:
        // Styles 86 to 98 join a horizontal and a vertical bar pattern.
        bars(BK::FromRight, 2 * X, BK::FromRight, 2 * Y, K);
        break;
    case 87:
        bars(BK::FromRight, 2 * X, BK::FromLeft, 2 * Y, K);
        break;
    case 88:
        bars(BK::FromLeft, 2 * X, BK::FromRight, 2 * Y, K);
        break;
    case 89:
        bars(BK::FromLeft, 2 * X, BK::FromLeft, 2 * Y, K);
        break;
    case 90:
        bars(BK::LeftThenRight, 2 * X, BK::LeftThenRight, 2 * Y, K);
        break;
    case 91:
        bars(BK::LeftThenRight, 2 * X, BK::RightThenLeft, 2 * Y, K);
        break;
    case 92:
        bars(BK::RightThenLeft, 2 * X, BK::LeftThenRight, 2 * Y, K);
        break;
    case 93:
        bars(BK::RightThenLeft, 2 * X, BK::RightThenLeft, 2 * Y, K);
        break;
    case 94:
        bars(BK::FromRight, X, BK::BothSides, Y, K);
        break;
    case 95:
        bars(BK::FromLeft, X, BK::BothSides, Y, K);
        break;
    case 96:
        bars(BK::BothSides, X, BK::FromRight, Y, K);
        break;
    case 97:
        bars(BK::BothSides, X, BK::FromLeft, Y, K);
        break;
    case 98:
        bars(BK::BothSides, X, BK::BothSides, Y, 0);
        break;
    case 99:
        clip([=](int x, int y) {
            // Shows only where both the 86 and the 89 patterns are shown.
            const bool of86 = InBars(q, true, BK::FromRight, 2 * X, K, x, y) ||
                              InBars(q, false, BK::FromRight, 2 * Y, K, x, y);
            const bool of89 = InBars(q, true, BK::FromLeft, 2 * X, K, x, y) ||
                              InBars(q, false, BK::FromLeft, 2 * Y, K, x, y);
            return of86 && of89;
        });
        break;
    // ---- shreds
    case 65:
        // Styles 65 to 68 shred horizontally, 76 to 79 vertically and 100 to 109 both ways.
        shreds(std::nullopt, SK::FromRight);
        break;
    case 66:
        shreds(std::nullopt, SK::FromLeft);
        break;
    case 67:
        shreds(std::nullopt, SK::OutFromMiddle);
        break;
    case 68:
        shreds(std::nullopt, SK::InToMiddle);
        break;
    case 76:
        shreds(SK::FromRight, std::nullopt);
        break; // from bottom
    case 77:
        shreds(SK::FromLeft, std::nullopt);
        break; // from top
    case 78:
        shreds(SK::OutFromMiddle, std::nullopt);
        break;
    case 79:
        shreds(SK::InToMiddle, std::nullopt);
        break;
    case 100:
        shreds(SK::FromRight, SK::FromRight);
        break;
    case 101:
        shreds(SK::FromLeft, SK::FromRight);
        break;
    case 102:
        shreds(SK::FromRight, SK::FromLeft);
        break;
    case 103:
        shreds(SK::FromLeft, SK::FromLeft);
        break;
    case 104:
        shreds(SK::OutFromMiddle, SK::FromRight);
        break;
    case 105:
        shreds(SK::OutFromMiddle, SK::FromLeft);
        break;
    case 106:
        shreds(SK::FromRight, SK::OutFromMiddle);
        break;
    case 107:
        shreds(SK::FromLeft, SK::OutFromMiddle);
        break;
    case 108:
        shreds(SK::OutFromMiddle, SK::OutFromMiddle);
        break;
    case 109:
        shreds(SK::InToMiddle, SK::InToMiddle);
        break;
    // ---- triangles and fans
    case 110:
        // A triangle with legs 2X and 2Y from the top-left corner. Its long side passes through
        // (X, Y), so at X = W, Y = H it covers the whole picture. Styles 111 to 113 start from the
        // other corners.
        polygons({{{0, 0}, {2 * X, 0}, {0, 2 * Y}}});
        break;
    case 111:
        polygons({{{W, 0}, {W - 2 * X, 0}, {W, 2 * Y}}});
        break;
    case 112:
        polygons({{{0, H}, {2 * X, H}, {0, H - 2 * Y}}});
        break;
    case 113:
        polygons({{{W, H}, {W - 2 * X, H}, {W, H - 2 * Y}}});
        break;
    case 114:
        // Styles 114 and 115 grow two triangles from opposite corners, and 116 grows four from the
        // centre towards the edges.
        polygons({{{0, H}, {0, 0}, {X, H}}, {{W, H}, {W, 0}, {W - X, 0}}});
        break;
    case 115:
        polygons({{{W, 0}, {0, 0}, {W, Y}}, {{W, H}, {0, H}, {0, H - Y}}});
        break;
    case 116: {
        const Pt M{W / 2, H / 2};
        polygons({{M, {0, H}, {0, H - Y}},
                  {{0, 0}, {X, 0}, M},
                  {{W - X, H}, M, {W, H}},
                  {M, {W, 0}, {W, Y}}});
        break;
    }
    case 117: {
        if (K == 0)
            return std::nullopt;
        // A grid of (G + 1) by (G + 1) corner points, with G half the grain (1 when the grain is
        // 1). Each point grows a triangle with legs 2 * (X / G) and 2 * (Y / G).
        const int G = K > 1 ? K / 2 : K;
        const int x1 = X / G, y1 = Y / G, w1 = W / G, h1 = H / G;
        std::vector<std::vector<Pt>> tris;
        for (int r = G; r >= 0; --r)
            for (int c = G; c >= 0; --c)
                tris.push_back({{c * w1 - x1, r * h1 - y1},
                                {c * w1 + x1, r * h1 - y1},
                                {c * w1 - x1, r * h1 + y1}});
        polygons(tris);
        break;
    }
    // ---- pixels
    case 118:
        // A cross-fade per colour channel, weighted by P and truncated, keeping the old alpha.
        // With old 0, new 255 and P = 50, the channel is 12750 / 100 = 127.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint32_t o = old.At(x, y), n = pic.At(x, y);
                uint32_t v = o & 0xFF000000u;
                for (int shift : {0, 8, 16}) {
                    const uint32_t a = (o >> shift) & 0xFF, b = (n >> shift) & 0xFF;
                    v |= (((100 - P) * a + P * b) / 100) << shift;
                }
                out.At(x, y) = v;
            }
        break;
    case 119:
    case 120:
    case 121:
    case 122: {
        const double pi = std::numbers::pi;
        int px, py;
        double angle;
        // The picture turns about a pivot just outside one corner, by a quarter turn at P = 0
        // falling to none at P = 100. Sines and cosines are 16.16 fixed point, truncated toward
        // zero.
        if (style == 119)
            px = -1, py = -1, angle = (100 - P) * pi / 200;
        else if (style == 120)
            px = -1, py = H, angle = (P - 100) * pi / 200;
        else if (style == 121)
            px = W, py = -1, angle = (P - 100) * pi / 200;
        else
            px = W, py = H, angle = (100 - P) * pi / 200;
        const int64_t s = static_cast<int64_t>(std::trunc(std::sin(-angle) * 65536));
        const int64_t c = static_cast<int64_t>(std::trunc(std::cos(-angle) * 65536));
        // An arithmetic shift by 16, then the low 16 bits as a signed value.
        auto shift16 = [](int64_t v) {
            // t is v divided by 65536, rounded toward minus infinity, then wrapped to 16 bits. v =
            // -1 gives -1, and v = 40000 * 65536 gives 40000 - 65536 = -25536.
            const int64_t t = v >= 0 ? v / 65536 : -((-v + 65535) / 65536);
            int64_t low = ((t % 65536) + 65536) % 65536;
            return static_cast<int>(low >= 32768 ? low - 65536 : low);
        };
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Rows are flipped to count from the bottom for the rotation and flipped back to
                // read pic; a source outside the picture leaves the old pixel.
                const int yUp = H - 1 - y; // rows counted from the bottom
                const int64_t dx = x + 1 - px, dy = yUp + 1 - py;
                const int sx = shift16(dx * c - dy * s) + px;
                const int sy = shift16(dx * s + dy * c) + py;
                if (sx >= 0 && sx < W && sy >= 0 && sy < H)
                    out.At(x, y) = pic.At(sx, H - 1 - sy);
            }
        break;
    }
    // ---- speckles and random squares
    case 123:
    case 124:
    case 125:
    case 126: {
        std::vector<Box> boxes;
        // Styles 123 and 124 speckle horizontally and 125 and 126 vertically; 123 and 125 start
        // from the far edge.
        AddSpeckle(boxes, q, style <= 124, style == 123 || style == 125);
        clipBoxes(boxes);
        break;
    }
    case 127: {
        if (K == 0)
            return std::nullopt;
        // Seeding with W * H every frame replays the same numbers. Each cell takes exactly one
        // draw whether shown or not, so a cell's draw never changes and the shown cells only grow
        // as P rises. Boxes are 2G wide around points G apart, so neighbours overlap.
        Random::Seed(static_cast<uint32_t>(W) * static_cast<uint32_t>(H));
        const int G = K > 1 ? K / 2 : K;
        std::vector<Box> boxes;
        for (int x = 0; x < W; x += G)
            for (int y = 0; y < H; y += G)
                if (Random::Next(100) < static_cast<uint32_t>(P))
                    boxes.push_back(Box{x - G, y - G, x + G, y + G});
        clipBoxes(boxes);
        break;
    }
    // ---- pushes: the old frame moves (or is squeezed) out, the picture in
    case 128:
        // The old frame is read from old, not out, so the pushed copy and the incoming picture do
        // not disturb each other. Styles 128, 129, 132 and 133 move the old frame at its own size;
        // 130, 131, 134 and 135 squeeze all of it into what is left.
        Copy(out, old, Cols(q, X, W), Cols(q, 0, W - X));
        copy(Cols(q, 0, X), Cols(q, W - X, W));
        break;
    case 129:
        Copy(out, old, Cols(q, 0, W - X), Cols(q, X, W));
        copy(Cols(q, W - X, W), Cols(q, 0, X));
        break;
    case 130:
        Copy(out, old, Cols(q, X, W), Whole(q));
        copy(Cols(q, 0, X), Cols(q, W - X, W));
        break;
    case 131:
        Copy(out, old, Cols(q, 0, W - X), Whole(q));
        copy(Cols(q, W - X, W), Cols(q, 0, X));
        break;
    case 132:
        Copy(out, old, Rows(q, Y, H), Rows(q, 0, H - Y));
        copy(Rows(q, 0, Y), Rows(q, H - Y, H));
        break;
    case 133:
        Copy(out, old, Rows(q, 0, H - Y), Rows(q, Y, H));
        copy(Rows(q, H - Y, H), Rows(q, 0, Y));
        break;
    case 134:
        Copy(out, old, Rows(q, Y, H), Whole(q));
        copy(Rows(q, 0, Y), Rows(q, H - Y, H));
        break;
    case 135:
        Copy(out, old, Rows(q, 0, H - Y), Whole(q));
        copy(Rows(q, H - Y, H), Rows(q, 0, Y));
        break;
    // ---- blinds: a strip at the start of every period, periods counted from
    // the named edge (a pixel's distance from that edge, modulo the period)
    case 136:
    case 137:
    case 138:
    case 139:
    case 140:
    case 141:
    case 145:
    case 146:
    case 147:
    case 148: {
        const bool bandsOfRows = style == 145 || style == 146;
        const bool bandsOfCols = style == 147 || style == 148;
        int blind = style;
        // Styles 145 to 148 are 138 to 141 with bands added across the other axis: bands of rows
        // for 145 and 146, bands of columns for 147 and 148.
        if (style >= 145)
            blind = 138 + (style - 145);
        const bool columns = blind == 136 || blind == 138 || blind == 139;
        const bool fromFar = blind == 139 || blind == 141;
        int period, s;
        // Styles 136 and 137 keep a fixed period of the length over the grain and grow the strip
        // inside it; 138 to 141 use the extent itself as the period. With period 20 and P = 50 the
        // strip is 10, so a pixel shows when its distance from the edge mod 20 is below 10.
        if (blind == 136 || blind == 137) {
            if (K == 0 || (columns ? W : H) / K == 0)
                return std::nullopt;
            period = (columns ? W : H) / K;
            s = P * period / 100;
        } else {
            period = columns ? X : Y;
            if (period == 0)
                return std::nullopt;
            s = P * period / 100;
        }
        int bandPeriod = 0;
        if (bandsOfRows || bandsOfCols) {
            if (K == 0 || (bandsOfRows ? H : W) / K == 0)
                return std::nullopt;
            bandPeriod = (bandsOfRows ? H : W) / K;
        }
        clip([=](int x, int y) {
            const int len = columns ? W : H;
            const int pos = columns ? x : y;
            const int fromEdge = fromFar ? len - 1 - pos : pos;
            if (fromEdge % period < s)
                return true;
            if (bandPeriod == 0)
                return false;
            const int bandLen = bandsOfRows ? H : W;
            const int bandPos = bandsOfRows ? y : x;
            // Each band is centred in its band period and is P percent of it wide, so at P = 100
            // the bands fill every period; the search stops once a band would start past the
            // picture.
            const int half = P * bandPeriod / 200;
            for (int k = 0;; ++k) {
                const int centre = bandPeriod / 2 + k * bandPeriod;
                if (centre - half >= bandLen)
                    return false;
                if (bandPos >= centre - half && bandPos < centre + half)
                    return true;
            }
        });
        break;
    }
    case 142: {
        if (K == 0)
            return std::nullopt;
        // Boxes 2 * (X / K) by 2 * (Y / K) grow about a grid of points W / G and H / G apart, with
        // G half the grain (1 when the grain is 1).
        const int x1 = X / K, y1 = Y / K;
        const int G = K > 1 ? K / 2 : K;
        const int w1 = W / G, h1 = H / G;
        std::vector<Box> boxes;
        for (int r = G; r >= 0; --r)
            for (int c = G; c >= 0; --c)
                boxes.push_back(Box{c * w1 - x1, r * h1 - y1, c * w1 + x1, r * h1 + y1});
        clipBoxes(boxes);
        break;
    }
    case 143:
    case 144: {
        const Pt M{W / 2, H / 2};
        // The fan starts straight up from the centre and adds one point per percent of progress,
        // each pi / 50 further on, so 100 points would close the circle. The points sit at a
        // radius reaching the corners; 143 turns clockwise on screen and 144 the other way. At P =
        // 1 the fan has two points and covers nothing.
        const double radius =
            std::ceil(std::sqrt(static_cast<double>(M.x) * M.x + static_cast<double>(M.y) * M.y));
        const double turn = (style == 143 ? 1 : -1) * std::numbers::pi / 50;
        std::vector<Pt> fan{M};
        for (int k = 0; k < P; ++k) {
            const double a = -std::numbers::pi / 2 + k * turn;
            fan.push_back({M.x + static_cast<int>(std::lround(radius * std::cos(a))),
                           M.y + static_cast<int>(std::lround(radius * std::sin(a)))});
        }
        polygons({fan});
        break;
    }
    case 149:
    case 150: {
        const Pt M{W / 2, H / 2};
        std::vector<Pt> d;
        if (style == 149)
            d = {{-(X / 2), -(Y / 2)}, {X / 2, -(Y / 2)}, {X / 2, Y / 2}, {-(X / 2), Y / 2}};
        else
            d = {{-2 * X, 0}, {-(X / 2), -(Y / 2)}, {0, -2 * Y}, {X / 2, -(Y / 2)},
                 {2 * X, 0},  {X / 2, Y / 2},       {0, 2 * Y},  {-(X / 2), Y / 2}};
        // A square X by Y (149), or an eight-pointed star whose points reach 2X and 2Y (150),
        // turned about the centre by P * pi / 50, a full turn at P = 100. Each product is rounded
        // on its own before the vertex is summed.
        const double a = P * std::numbers::pi / 50;
        std::vector<Pt> poly;
        for (const Pt& v : d)
            poly.push_back({M.x + static_cast<int>(std::lrint(std::cos(a) * v.x)) -
                                static_cast<int>(std::lrint(std::sin(a) * v.y)),
                            M.y + static_cast<int>(std::lrint(std::sin(a) * v.x)) +
                                static_cast<int>(std::lrint(std::cos(a) * v.y))});
        polygons({poly});
        break;
    }
    default:
        // Any other style has no frame.
        return std::nullopt;
    }
    return out;
}

} // namespace orv::transitions::ref
