/*
 * Provides the integer geometry behind the drawn images: size and scale limits, text compositing,
 * and Figure, a shape that answers per-row spans and per-pixel containment. Boxes, ellipses and
 * rounded boxes keep a rectangle. Polygons keep vertices in doubled coordinates, where pixel (x,
 * y) has its centre at (2x + 1, 2y + 1), so every test stays in exact integer arithmetic.
 * FillFigure walks rows from Top to Bottom and fills the span Row gives for each, so it relies on
 * those bounds covering every nonempty row. AlphaImage keeps a source image and a shown image,
 * regenerated whenever the source or the opacity changes.
 */
#include "gfx/drawn.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::gfx::drawn {

namespace {

// Rounds toward negative infinity where C++ division truncates. For -7 / 2, q = -3 with a nonzero
// remainder and mixed signs, so the result is -4. b must not be zero.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Ceiling through the floor of the negation: CeilDiv(7, 2) = -FloorDiv(-7, 2) = 4.
int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

// The largest r with r * r <= v (v >= 0).
int64_t ISqrt(int64_t v) {
    if (v <= 0)
        return 0;
    // The double estimate can be off by one for large v, so the two loops correct it in either
    // direction.
    int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v)
        --r;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

// The smallest r with r * r >= v (v >= 0).
int64_t ISqrtCeil(int64_t v) {
    const int64_t r = ISqrt(v);
    // e.g. v = 10: ISqrt gives 3, 9 != 10, so 4.
    return r * r == v ? r : r + 1;
}

// Narrows 64-bit results back to the coordinate range, so spans and rows of far-off shapes
// saturate instead of wrapping.
int ClampInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -kCoordLimit, kCoordLimit));
}

// The row of an ellipse inscribed in r.
Span EllipseRow(const Rect& r, int y) {
    // Works in doubled units: a and b are the full width and height, dy is twice the offset of the
    // row's pixel centres from the ellipse's centre, and xmax is the largest doubled horizontal
    // offset still inside. Example r = {0, 0, 4, 4}, y = 0: dy = -3, num = 16 * 7 = 112, 112 / 16
    // = 7, xmax = 2, sum = 3, giving columns 1 to 3.
    const int64_t a = int64_t{r.right} - r.left, b = int64_t{r.bottom} - r.top;
    if (a <= 0 || b <= 0 || y < r.top || y >= r.bottom)
        return {};
    const int64_t dy = 2 * int64_t{y} + 1 - r.top - r.bottom;
    const int64_t num = a * a * (b * b - dy * dy);
    if (num < 0)
        return {};
    const int64_t xmax = ISqrt(num / (b * b));
    // A doubled offset d maps back to column (d + sum) / 2. Both ends are rounded inward, so only
    // columns whose centres lie inside are kept, and the end is exclusive.
    const int64_t sum = int64_t{r.left} + r.right - 1;
    return {ClampInt(CeilDiv(sum - xmax, 2)), ClampInt(FloorDiv(sum + xmax, 2) + 1)};
}

bool EllipseContains(const Rect& r, int x, int y) {
    const int64_t a = int64_t{r.right} - r.left, b = int64_t{r.bottom} - r.top;
    if (a <= 0 || b <= 0)
        return false;
    // This is the same doubled-centre inequality that EllipseRow solves for x, so both accept the
    // same pixels within the clamped range.
    const int64_t dx = 2 * int64_t{x} + 1 - r.left - r.right;
    const int64_t dy = 2 * int64_t{y} + 1 - r.top - r.bottom;
    return dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
}

Rect Shrunk(const Rect& r, int by) {
    return Rect{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

} // namespace

// ------------------------------------------------------------------ sizes

Size DrawnSize(int width, int height) {
    // Nonpositive sides give an empty size. Each side is capped at kMaxSide. When the capped area
    // still exceeds kMaxArea, the longer side is cut to the largest length the area allows,
    // keeping the shorter one.
    if (width < 1 || height < 1)
        return {};
    int64_t w = std::min(width, kMaxSide), h = std::min(height, kMaxSide);
    if (w * h > kMaxArea) {
        if (w >= h)
            w = kMaxArea / h;
        else
            h = kMaxArea / w;
    }
    return {static_cast<int>(w), static_cast<int>(h)};
}

int Scaled(int value, double scale) {
    // Zero, negative, NaN and infinite scales all fall back to 1.
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1.0;
    // std::round rounds halves away from zero: Scaled(5, 1.5) is 8, and Scaled(-5, 1.5) is -8.
    const double v = std::round(static_cast<double>(value) * scale);
    return static_cast<int>(std::clamp(v, double{-kCoordLimit}, double{kCoordLimit}));
}

// ------------------------------------------------------------------- text

void BlendColorOnly(Image& target, int x, int y, const Image& layer) {
    // Mixes the layer's colour into the target by the layer's alpha over their overlap, keeping
    // the target's alpha. Pixels where either alpha is zero are left alone.
    const Rect r = Intersect(RectOfSize(x, y, layer.width, layer.height), Bounds(target));
    for (int ty = r.top; ty < r.bottom; ++ty) {
        uint32_t* d = target.Row(ty);
        const uint32_t* s = layer.Row(ty - y);
        for (int tx = r.left; tx < r.right; ++tx) {
            const uint32_t t = d[tx], l = s[tx - x];
            const uint32_t la = l >> 24;
            if ((t >> 24) == 0 || la == 0)
                continue;
            auto mix = [&](int shift) {
                // Weighted mean, with +127 for rounding: a layer alpha of 255 gives exactly the
                // layer's channel.
                const uint32_t v =
                    ((l >> shift) & 0xFF) * la + ((t >> shift) & 0xFF) * (255 - la) + 127;
                return (v / 255) << shift;
            };
            d[tx] = (t & 0xFF000000u) | mix(16) | mix(8) | mix(0);
        }
    }
}

void PaintText(Image& target, const Rect& box, const TextPainter& painter) {
    if (!painter || box.Empty())
        return;
    // The box is clamped to the coordinate range before clipping to the image. A box wholly
    // outside the image returns without calling the painter.
    const Rect visible = Intersect(ClampRect(box), Bounds(target));
    if (visible.Empty())
        return;
    // The painter composites onto an opaque copy of the drawing; only the
    // colours of pixels the drawing covers are taken back.
    Image layer = MakeImage(visible.Width(), visible.Height(), 0);
    for (int y = 0; y < layer.height; ++y) {
        const uint32_t* s = target.Row(visible.top + y) + visible.left;
        uint32_t* d = layer.Row(y);
        for (int x = 0; x < layer.width; ++x)
            d[x] = s[x] | 0xFF000000u;
    }
    // The box is shifted into layer coordinates, so any part of it outside the visible area falls
    // at negative or past-the-edge positions of the layer.
    painter(layer, Offset(ClampRect(box), -visible.left, -visible.top));
    for (int y = 0; y < layer.height; ++y) {
        uint32_t* d = target.Row(visible.top + y) + visible.left;
        const uint32_t* s = layer.Row(y);
        for (int x = 0; x < layer.width; ++x)
            if (d[x] >> 24)
                d[x] = (d[x] & 0xFF000000u) | (s[x] & 0xFFFFFFu);
    }
}

// ----------------------------------------------------------------- figure

Figure Figure::Box(const Rect& r) {
    Figure f;
    // An empty rectangle gives Kind::None, though rect_ is still stored.
    f.kind_ = r.Empty() ? Kind::None : Kind::Box;
    f.rect_ = r;
    return f;
}

Figure Figure::Ellipse(const Rect& r) {
    Figure f = Box(r);
    if (f.kind_ == Kind::Box)
        f.kind_ = Kind::Ellipse;
    return f;
}

Figure Figure::RoundBox(const Rect& r, int cornerWidth, int cornerHeight) {
    Figure f = Box(r);
    if (f.kind_ != Kind::Box)
        return f;
    // Corner sizes are the full width and height of a corner ellipse, clamped to the box. If
    // either ends up zero, the figure stays a plain Box.
    f.cw_ = std::clamp(cornerWidth, 0, r.Width());
    f.ch_ = std::clamp(cornerHeight, 0, r.Height());
    if (f.cw_ > 0 && f.ch_ > 0)
        f.kind_ = Kind::RoundBox;
    return f;
}

// Accepts 3 or 4 vertices; any other count yields an empty figure. Vertices are stored as doubled
// pixel centres, e.g. (3, 5) becomes (7, 11).
Figure Figure::Polygon(const std::array<int, 8>& xy, int count) {
    Figure f;
    if (count < 3 || count > 4)
        return f;
    f.n_ = count;
    int64_t area = 0;
    for (int i = 0; i < count; ++i) {
        f.p_[2 * i] = 2 * int64_t{xy[2 * i]} + 1;
        f.p_[2 * i + 1] = 2 * int64_t{xy[2 * i + 1]} + 1;
    }
    // Twice the shoelace area in doubled units. Zero means the vertices are collinear, so the
    // figure is dropped.
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        area += f.p_[2 * i] * f.p_[2 * j + 1] - f.p_[2 * j] * f.p_[2 * i + 1];
    }
    if (area == 0)
        return Figure{};
    // A negative area means the opposite winding. Reversing the vertices makes the inside lie
    // where every edge's cross product is non-negative, which Row and Contains test against.
    if (area < 0)
        for (int i = 0, j = count - 1; i < j; ++i, --j) {
            std::swap(f.p_[2 * i], f.p_[2 * j]);
            std::swap(f.p_[2 * i + 1], f.p_[2 * j + 1]);
        }
    f.kind_ = Kind::Polygon;
    return f;
}

// Points move by twice the offset in doubled units. The inset limits depend only on edge vectors,
// which translation leaves alone, so they carry over unchanged.
Figure Figure::Moved(int dx, int dy) const {
    Figure f = *this;
    f.rect_ = Offset(rect_, dx, dy);
    for (int i = 0; i < n_; ++i) {
        f.p_[2 * i] += 2 * int64_t{dx};
        f.p_[2 * i + 1] += 2 * int64_t{dy};
    }
    return f;
}

// Boxes and ellipses shrink their rectangle by by on each side. Rounded boxes also cut both corner
// sizes by 2 * by, since those are full diameters. Polygons keep their vertices and raise a
// per-edge threshold instead.
Figure Figure::Inset(int by) const {
    if (by <= 0)
        return *this;
    switch (kind_) {
    case Kind::None:
        return *this;
    case Kind::Box:
        return Box(Shrunk(rect_, by));
    case Kind::Ellipse:
        return Ellipse(Shrunk(rect_, by));
    case Kind::RoundBox:
        return RoundBox(Shrunk(rect_, by), std::max(0, cw_ - 2 * by), std::max(0, ch_ - 2 * by));
    case Kind::Polygon: {
        Figure f = *this;
        // inset_ accumulates over repeated calls and saturates at kCoordLimit.
        f.inset_ = static_cast<int>(std::min<int64_t>(int64_t{inset_} + by, kCoordLimit));
        // The doubled distance 2 * inset times the edge's length: the cross
        // product a pixel centre needs to lie that far inside the edge.
        for (int i = 0; i < n_; ++i) {
            const int j = (i + 1) % n_;
            const int64_t ex = p_[2 * j] - p_[2 * i], ey = p_[2 * j + 1] - p_[2 * i + 1];
            const double need =
                2.0 * f.inset_ * std::sqrt(static_cast<double>(ex) * ex + double(ey) * ey);
            // limit = ceil(2 * inset * |e|), taken exactly as the ceiling square root of its
            // square. For example, inset 1 and an edge of doubled length 20 give 40. Above 2^30,
            // that square is not computed in int64, and the fixed value 2^62 is stored instead.
            f.limit_[static_cast<size_t>(i)] =
                need > 1073741824.0
                    ? int64_t{1} << 62
                    : ISqrtCeil(4 * int64_t{f.inset_} * f.inset_ * (ex * ex + ey * ey));
        }
        return f;
    }
    }
    return *this;
}

Span Figure::Row(int y) const {
    switch (kind_) {
    case Kind::None:
        return {};
    case Kind::Box:
        return y >= rect_.top && y < rect_.bottom ? Span{rect_.left, rect_.right} : Span{};
    case Kind::Ellipse:
        return EllipseRow(rect_, y);
    case Kind::RoundBox: {
        if (y < rect_.top || y >= rect_.bottom)
            return {};
        // Rows in the middle band span the whole width. Rows within half a corner height of the
        // top or bottom take their ends from the left and right corner ellipses. Example: rect {0,
        // 0, 10, 10} with 4 x 4 corners, y = 0: the left ellipse row is 1..3 and the right is
        // 7..9, so the span is 1 to 9.
        const int hw = cw_ / 2, hh = ch_ / 2;
        int top = 0;
        if (y < rect_.top + hh)
            top = rect_.top;
        else if (y >= rect_.bottom - hh)
            top = rect_.bottom - ch_;
        else
            return {rect_.left, rect_.right};
        const Span l = EllipseRow(Rect{rect_.left, top, rect_.left + cw_, top + ch_}, y);
        const Span r = EllipseRow(Rect{rect_.right - cw_, top, rect_.right, top + ch_}, y);
        // An empty corner row falls back to that corner ellipse's centre column.
        return {l.Empty() ? rect_.left + hw : l.x0, r.Empty() ? rect_.right - hw : r.x1};
    }
    case Kind::Polygon: {
        // Each edge bounds the doubled x of pixel centres from one side. Edges with ey < 0 raise
        // lo and edges with ey > 0 lower hi. Horizontal edges either admit the whole row or reject
        // it.
        const int64_t py = 2 * int64_t{y} + 1;
        // Starting at a quarter of the int64 range leaves room for lo - 1 and the halving below.
        int64_t lo = std::numeric_limits<int64_t>::min() / 4;
        int64_t hi = std::numeric_limits<int64_t>::max() / 4;
        for (int i = 0; i < n_; ++i) {
            const int j = (i + 1) % n_;
            const int64_t ax = p_[2 * i], ay = p_[2 * i + 1];
            const int64_t ex = p_[2 * j] - ax, ey = p_[2 * j + 1] - ay;
            // ex * (py - ay) - ey * (px - ax) >= limit, solved for px.
            const int64_t c = limit_[static_cast<size_t>(i)] - ex * (py - ay) - ey * ax;
            if (ey == 0) {
                if (0 < c)
                    return {};
            } else if (ey < 0) {
                lo = std::max(lo, CeilDiv(c, -ey));
            } else {
                hi = std::min(hi, FloorDiv(-c, ey));
            }
        }
        // Back to columns: x0 is the smallest x with 2x + 1 >= lo, and x1 is one past the largest
        // x with 2x + 1 <= hi.
        const int64_t x0 = CeilDiv(lo - 1, 2), x1 = FloorDiv(hi - 1, 2) + 1;
        if (x1 <= x0)
            return {};
        return {ClampInt(x0), ClampInt(x1)};
    }
    }
    return {};
}

bool Figure::Contains(int x, int y) const {
    switch (kind_) {
    case Kind::None:
        return false;
    case Kind::Box:
        return x >= rect_.left && x < rect_.right && y >= rect_.top && y < rect_.bottom;
    case Kind::Ellipse:
        return EllipseContains(rect_, x, y);
    case Kind::RoundBox: {
        if (x < rect_.left || x >= rect_.right || y < rect_.top || y >= rect_.bottom)
            return false;
        // Only the four corner zones, each half a corner in size, need the ellipse test; anywhere
        // else inside the rectangle counts as inside.
        const int hw = cw_ / 2, hh = ch_ / 2;
        const bool left = x < rect_.left + hw, right = x >= rect_.right - hw;
        const bool top = y < rect_.top + hh, bottom = y >= rect_.bottom - hh;
        if (!(left || right) || !(top || bottom))
            return true;
        const int l = left ? rect_.left : rect_.right - cw_;
        const int t = top ? rect_.top : rect_.bottom - ch_;
        return EllipseContains(Rect{l, t, l + cw_, t + ch_}, x, y);
    }
    case Kind::Polygon: {
        const int64_t px = 2 * int64_t{x} + 1, py = 2 * int64_t{y} + 1;
        for (int i = 0; i < n_; ++i) {
            const int j = (i + 1) % n_;
            const int64_t ax = p_[2 * i], ay = p_[2 * i + 1];
            // The same per-edge inequality that Row solves for x.
            const int64_t cross = (p_[2 * j] - ax) * (py - ay) - (p_[2 * j + 1] - ay) * (px - ax);
            if (cross < limit_[static_cast<size_t>(i)])
                return false;
        }
        return true;
    }
    }
    return false;
}

int Figure::Top() const {
    if (kind_ == Kind::None)
        return 0;
    if (kind_ != Kind::Polygon)
        return rect_.top;
    // Top is the row holding the highest vertex: doubled y 7 gives (7 - 1) / 2 = 3. Bottom is one
    // past the lowest vertex's row.
    int64_t m = p_[1];
    for (int i = 1; i < n_; ++i)
        m = std::min(m, p_[2 * i + 1]);
    return ClampInt(FloorDiv(m - 1, 2));
}

int Figure::Bottom() const {
    if (kind_ == Kind::None)
        return 0;
    if (kind_ != Kind::Polygon)
        return rect_.bottom;
    int64_t m = p_[1];
    for (int i = 1; i < n_; ++i)
        m = std::max(m, p_[2 * i + 1]);
    return ClampInt(FloorDiv(m - 1, 2) + 1);
}

void FillFigure(Image& image, const Figure& figure, uint32_t argb) {
    // Overwrites pixels with argb without blending. Rows and columns outside the image are
    // skipped.
    const int top = std::max(0, figure.Top()), bottom = std::min(image.height, figure.Bottom());
    for (int y = top; y < bottom; ++y) {
        const Span s = figure.Row(y);
        const int x0 = std::max(0, s.x0), x1 = std::min(image.width, s.x1);
        if (x0 < x1)
            std::fill(image.Row(y) + x0, image.Row(y) + x1, argb);
    }
}

// ------------------------------------------------------------ alpha image

void AlphaImage::SetSource(Image source) {
    source_ = std::move(source);
    Refresh();
}

void AlphaImage::Refresh() {
    // shown_ starts as a copy of source_ and is then handed to ScaleAlpha as its output.
    shown_ = source_;
    ApplyOpacity();
}

// Returns whether the opacity changed; a clamped value equal to the current one does no work.
bool AlphaImage::SetOpacity(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == opacity_)
        return false;
    opacity_ = percent;
    ApplyOpacity();
    return true;
}

void AlphaImage::ApplyOpacity() {
    ScaleAlpha(source_, opacity_, shown_);
}

} // namespace orv::gfx::drawn
