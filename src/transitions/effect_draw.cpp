/*
 * Draws transition frames into a screen image of 32-bit pixels. CopyScaled and CopyInPlace copy
 * rectangles of the new picture straight into the frame. Mask gathers the covered spans of each
 * row from rectangles, rounded rectangles and polygons, and it can combine with a second mask by
 * intersection or by exclusion. Apply then copies the picture through the covered spans. AddSpan
 * appends spans cheaply and only marks a row order it cannot keep, and Normalize sorts and joins
 * lazily before any combine or Apply. Reset keeps the row vectors' memory from frame to frame.
 */
#include "transitions/effect_draw.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace orv::transitions {

int MulDiv(int64_t a, int64_t b, int64_t c) {
    if (c == 0)
        return -1;
    const int64_t p = a * b;
    const bool negative = (p < 0) != (c < 0);
    const int64_t ap = p < 0 ? -p : p;
    const int64_t ac = c < 0 ? -c : c;
    // Rounds on magnitudes and restores the sign afterwards, so halves go away from zero. For 7 *
    // 1 / 2 the quotient is (14 + 2) / 4 = 4, and for -7 * 1 / 2 it is -4.
    const int64_t q = (2 * ap + ac) / (2 * ac);
    return gfx::SaturateToInt(negative ? -q : q);
}

namespace {

// For each destination index of [0, limit), the source index it samples,
// or -1 when it is outside the destination span or the sample falls
// outside the picture. from > to marks a mirrored span covering the
// indexes strictly between the two.
std::vector<int> SampleMap(int limit, int from, int to, int srcStart, int srcLength, int srcLimit) {
    // Every index starts at -1, so columns outside the span and samples that miss the picture
    // leave the frame pixel alone.
    std::vector<int> map(static_cast<size_t>(limit), -1);
    int64_t lo = from, hi = to;
    bool mirrored = false;
    // Exchanged edges cover the pixels strictly between them. For from = 5 and to = 1, lo is 2 and
    // hi is 5, which covers indexes 2 to 4 with a length of 3.
    if (from > to) {
        mirrored = true;
        lo = int64_t{to} + 1;
        hi = from;
    }
    const int64_t length = hi - lo;
    if (length <= 0 || srcLength <= 0)
        return map;
    // Only the part of the span inside [0, limit) is walked. Offsets still count from lo, so a
    // clipped span samples just as the whole span would.
    const int64_t first = std::max<int64_t>(lo, 0);
    const int64_t last = std::min<int64_t>(hi, limit);
    for (int64_t d = first; d < last; ++d) {
        int64_t offset = d - lo;
        // Mirrored offsets count from the far end, so the first destination pixel takes the last
        // source sample.
        if (mirrored)
            offset = length - 1 - offset;
        // Samples under the pixel centre: srcStart + floor((o + 0.5) * srcLength / length). With
        // length 4 and srcLength 2, offsets 0 to 3 map to 0, 0, 1, 1.
        const int64_t s = srcStart + (2 * offset + 1) * srcLength / (2 * length);
        if (s >= 0 && s < srcLimit)
            map[static_cast<size_t>(d)] = static_cast<int>(s);
    }
    return map;
}

} // namespace

void CopyScaled(gfx::Image& screen, const gfx::Rect& dst, const gfx::Image& picture,
                const gfx::Rect& src) {
    const gfx::Rect d = gfx::ClampRect(dst);
    const gfx::Rect s = gfx::ClampRect(src);
    if (s.Empty() || screen.Empty() || picture.Empty())
        return;
    const std::vector<int> cols =
        SampleMap(screen.width, d.left, d.right, s.left, s.Width(), picture.width);
    const std::vector<int> rows =
        SampleMap(screen.height, d.top, d.bottom, s.top, s.Height(), picture.height);
    // The sampled columns are one run: the map is monotonic, so samples
    // outside the picture lie at its ends only.
    int x0 = 0;
    while (x0 < screen.width && cols[static_cast<size_t>(x0)] < 0)
        ++x0;
    int x1 = x0;
    while (x1 < screen.width && cols[static_cast<size_t>(x1)] >= 0)
        ++x1;
    // No column samples inside the picture, so no row is touched.
    if (x0 >= x1)
        return;
    const size_t runBytes = static_cast<size_t>(x1 - x0) * sizeof(uint32_t);
    // Unscaled and not mirrored: whole runs are copied.
    const int shift = cols[static_cast<size_t>(x0)] - x0;
    // Equal offsets at both ends of the run mean every column steps by exactly one source column,
    // or that the run is a single column. In either case one memcpy from in + x0 + shift draws the
    // row.
    const bool straight = cols[static_cast<size_t>(x1 - 1)] - (x1 - 1) == shift;
    const int* map = cols.data();
    int lastY = -1, lastSource = -1;
    for (int y = 0; y < screen.height; ++y) {
        const int sy = rows[static_cast<size_t>(y)];
        if (sy < 0)
            continue;
        uint32_t* out = screen.Row(y);
        // An enlarged source repeats its rows. When the row just above was drawn in this call from
        // the same source row, it is copied within the screen instead of being sampled again. The
        // lastY test keeps skipped rows from being used.
        if (sy == lastSource && lastY == y - 1) {
            // A repeated source row: the row just drawn again.
            std::memcpy(out + x0, screen.Row(lastY) + x0, runBytes);
        } else {
            const uint32_t* in = picture.Row(sy);
            if (straight) {
                std::memcpy(out + x0, in + x0 + shift, runBytes);
            } else {
                for (int x = x0; x < x1; ++x)
                    out[x] = in[map[x]];
            }
        }
        lastY = y;
        lastSource = sy;
    }
}

void CopyInPlace(gfx::Image& screen, const gfx::Image& picture, const gfx::Rect& r) {
    // Clipping to the bounds of both images keeps the shared coordinates valid for each row of
    // both.
    const gfx::Rect c = gfx::Intersect(gfx::Intersect(gfx::ClampRect(r), gfx::Bounds(screen)),
                                       gfx::Bounds(picture));
    if (c.Empty())
        return;
    for (int y = c.top; y < c.bottom; ++y)
        std::memcpy(screen.Row(y) + c.left, picture.Row(y) + c.left,
                    static_cast<size_t>(c.Width()) * sizeof(uint32_t));
}

Mask::Mask(int width, int height) {
    Reset(width, height);
}

void Mask::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // rows_ only grows. A smaller height leaves the extra rows with their memory, and only the
    // first height_ rows are cleared.
    if (rows_.size() < static_cast<size_t>(height_))
        rows_.resize(static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
        rows_[static_cast<size_t>(y)].clear();
    normalized_ = true;
}

size_t Mask::Bytes() const {
    // Counts capacities rather than sizes, so the result includes the memory kept from earlier
    // frames and the rows past height_.
    size_t bytes = rows_.capacity() * sizeof(Row) + scratch_.capacity() * sizeof(Span);
    for (const Row& row : rows_)
        bytes += row.capacity() * sizeof(Span);
    return bytes;
}

void Mask::AddSpan(int y, int x0, int x1) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_);
    if (y < 0 || y >= height_ || x0 >= x1)
        return;
    Row& row = rows_[static_cast<size_t>(y)];
    // Runs added left to right stay sorted and may join at once.
    if (!row.empty() && row.back().x1 >= x0 && row.back().x0 <= x0) {
        row.back().x1 = std::max(row.back().x1, x1);
        return;
    }
    // A start left of the last span's start breaks the order. The span is still appended, and
    // Normalize sorts the row before it is read.
    if (!row.empty() && row.back().x0 > x0)
        normalized_ = false;
    row.push_back(Span{x0, x1});
}

void Mask::Normalize() {
    if (normalized_)
        return;
    for (int y = 0; y < height_; ++y) {
        Row& row = rows_[static_cast<size_t>(y)];
        if (row.size() < 2)
            continue;
        auto byStart = [](const Span& a, const Span& b) { return a.x0 < b.x0; };
        // Runs come in sorted groups (one shape after another): two groups
        // are merged, more are sorted.
        const auto firstEnd = std::is_sorted_until(row.begin(), row.end(), byStart);
        if (firstEnd != row.end()) {
            // For example, [0,2) [10,12) [1,4) [11,15) is two sorted groups. They are merged in
            // one pass into scratch_, and the swap hands the old row's buffer to scratch_.
            if (std::is_sorted(firstEnd, row.end(), byStart)) {
                scratch_.resize(row.size());
                std::merge(row.begin(), firstEnd, firstEnd, row.end(), scratch_.begin(), byStart);
                row.swap(scratch_);
            } else {
                std::sort(row.begin(), row.end(), byStart);
            }
        }
        // Joins in place, with out as the last span kept. The sorted row [0,2) [1,4) [10,12)
        // [11,15) becomes [0,4) [10,15). The row holds at least two spans here, so out + 1 is
        // valid.
        size_t out = 0;
        for (size_t i = 1; i < row.size(); ++i) {
            if (row[i].x0 <= row[out].x1)
                row[out].x1 = std::max(row[out].x1, row[i].x1);
            else
                row[++out] = row[i];
        }
        row.resize(out + 1);
    }
    normalized_ = true;
}

void Mask::AddRect(const gfx::Rect& r) {
    // Clipping first means the loop only visits rows the mask has.
    const gfx::Rect c = gfx::Intersect(gfx::ClampRect(r), gfx::Rect{0, 0, width_, height_});
    for (int y = c.top; y < c.bottom; ++y)
        AddSpan(y, c.left, c.right);
}

void Mask::AddRoundRect(const gfx::Rect& rect, int ew, int eh) {
    const gfx::Rect r = gfx::ClampRect(rect);
    if (r.Empty())
        return;
    // The radii are half the ellipse sizes, each limited to half the rectangle's side. A zero or
    // negative size gives square corners.
    const double rx = std::min<double>(std::max(ew, 0), r.Width()) / 2.0;
    const double ry = std::min<double>(std::max(eh, 0), r.Height()) / 2.0;
    const int y0 = std::max(r.top, 0);
    const int y1 = std::min(r.bottom, height_);
    for (int y = y0; y < y1; ++y) {
        const double cy = y + 0.5;
        double inset = 0;
        if (rx > 0 && ry > 0) {
            // Distance of the row centre beyond the straight part of the
            // sides, into the top or bottom corner ellipses.
            double beyond = 0;
            if (cy < r.top + ry)
                beyond = r.top + ry - cy;
            else if (cy > r.bottom - ry)
                beyond = cy - (r.bottom - ry);
            if (beyond > 0) {
                const double t = beyond / ry;
                // t >= 1 puts the row centre beyond the ellipse's height, so the whole row is left
                // uncovered.
                if (t >= 1)
                    continue;
                // From the ellipse equation: with t = 0.6 and rx = 10, the inset is 10 - 10 * 0.8
                // = 2.
                inset = rx - rx * std::sqrt(1 - t * t);
            }
        }
        // Pixels whose centres lie within [left + inset, right - inset].
        const double left = r.left + inset;
        const double right = r.right - inset;
        // Pixel x is covered when x + 0.5 lies in [left, right]. With left 2.3 and right 7.5, x0 =
        // ceil(1.8) = 2 and x1 = floor(7.0) + 1 = 8.
        const auto x0 = static_cast<int64_t>(std::ceil(left - 0.5));
        const auto x1 = static_cast<int64_t>(std::floor(right - 0.5)) + 1;
        // Values are clamped to one pixel beyond the mask before the narrowing cast, and AddSpan
        // clips the rest.
        AddSpan(y, static_cast<int>(std::clamp<int64_t>(x0, -1, width_ + 1)),
                static_cast<int>(std::clamp<int64_t>(x1, -1, width_ + 1)));
    }
}

void Mask::PolygonRuns(const std::vector<Point>& points, int top, int bottom,
                       std::vector<RowRun>& runs) {
    runs.clear();
    const size_t n = points.size();
    // Fewer than three points enclose nothing, and runs stays empty.
    if (n < 3)
        return;
    int ytop = points[0].y, ybottom = points[0].y;
    for (const Point& p : points) {
        ytop = std::min(ytop, p.y);
        ybottom = std::max(ybottom, p.y);
    }
    // Only rows between the polygon's lowest and highest y can cross an edge.
    top = std::max(top, ytop);
    bottom = std::min(bottom, ybottom);
    struct Crossing {
        double x;
        int winding;
    };
    std::vector<Crossing> crossings;
    // Far enough out to be clipped by any mask, near enough to convert.
    constexpr double kFar = 1 << 29;
    for (int y = top; y < bottom; ++y) {
        const double cy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < n; ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % n];
            // A horizontal edge meets no row centre, and skipping it avoids dividing by zero
            // below.
            if (a.y == b.y)
                continue;
            const bool down = b.y > a.y;
            const double ylo = down ? a.y : b.y;
            const double yhi = down ? b.y : a.y;
            // Row centres are half-integers and vertices are integers, so a centre never lands on
            // a vertex.
            if (cy < ylo || cy >= yhi)
                continue;
            const double x =
                a.x + (cy - a.y) * static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
            crossings.push_back({x, down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        // Non-zero rule: the stretch after crossing i is inside while the running sum is not zero.
        // A simple shape gives +1 and then -1, which is one run between the two crossings.
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].winding;
            if (winding == 0)
                continue;
            // Pixels whose centres lie in [x_i, x_i+1).
            const double from = std::ceil(crossings[i].x - 0.5);
            const double to = std::ceil(crossings[i + 1].x - 0.5);
            runs.push_back(RowRun{y, static_cast<int>(std::clamp(from, -kFar, kFar)),
                                  static_cast<int>(std::clamp(to, -kFar, kFar))});
        }
    }
}

void Mask::AddPolygon(const std::vector<Point>& points) {
    // Runs of one row come left to right and touch end to start, so AddSpan joins them as they
    // arrive.
    PolygonRuns(points, 0, height_, polygonRuns_);
    for (const RowRun& r : polygonRuns_)
        AddSpan(r.y, r.x0, r.x1);
}

void Mask::IntersectWith(Mask& other) {
    CombineWith(other, false);
}

void Mask::XorWith(Mask& other) {
    CombineWith(other, true);
}

void Mask::CombineWith(Mask& other, bool exclusive) {
    // Masks of different sizes leave this mask unchanged.
    if (other.width_ != width_ || other.height_ != height_)
        return;
    // The edge walk needs both rows sorted and joined.
    Normalize();
    other.Normalize();
    auto kept = [exclusive](bool inA, bool inB) { return exclusive ? inA != inB : inA && inB; };
    for (int y = 0; y < height_; ++y) {
        Row& a = rows_[static_cast<size_t>(y)];
        const Row& b = other.rows_[static_cast<size_t>(y)];
        scratch_.clear();
        // Walks the edges of both rows left to right, noting where the
        // combination starts and stops covering.
        size_t i = 0, j = 0;
        bool inA = false, inB = false;
        int start = 0;
        while (true) {
            // The next edge of a is the end of the current span while inside one, and otherwise
            // the start of the next span. It is INT_MAX once a is used up.
            const int ea = i < a.size() ? (inA ? a[i].x1 : a[i].x0) : INT_MAX;
            const int eb = j < b.size() ? (inB ? b[j].x1 : b[j].x0) : INT_MAX;
            const int x = std::min(ea, eb);
            if (x == INT_MAX)
                break;
            const bool before = kept(inA, inB);
            // When both rows have an edge at the same x, both toggle before the state after it is
            // taken. Under exclusion, a = [0,5) and b = [5,9) therefore give the single span
            // [0,9).
            if (ea == x) {
                if (inA)
                    ++i;
                inA = !inA;
            }
            if (eb == x) {
                if (inB)
                    ++j;
                inB = !inB;
            }
            const bool after = kept(inA, inB);
            if (!before && after)
                start = x;
            else if (before && !after && start < x)
                scratch_.push_back(Span{start, x});
        }
        // The result replaces this mask's row, and scratch_ takes the old buffer for the next row.
        // The other mask changes only through Normalize.
        a.swap(scratch_);
    }
}

void Mask::Apply(gfx::Image& screen, const gfx::Image& picture) {
    Normalize();
    // Only the area common to the mask, the screen and the picture is drawn. Span starts are never
    // below 0 because AddSpan clips them, and span ends are cut to w.
    const int w = std::min({width_, screen.width, picture.width});
    const int h = std::min({height_, screen.height, picture.height});
    for (int y = 0; y < h; ++y) {
        uint32_t* out = screen.Row(y);
        const uint32_t* in = picture.Row(y);
        for (const Span& s : rows_[static_cast<size_t>(y)]) {
            const int x1 = std::min(s.x1, w);
            if (s.x0 < x1)
                std::memcpy(out + s.x0, in + s.x0,
                            static_cast<size_t>(x1 - s.x0) * sizeof(uint32_t));
        }
    }
}

} // namespace orv::transitions
