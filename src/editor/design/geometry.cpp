/*
 * Pure integer arithmetic behind the design surface, with no window involved. The handle functions
 * share one numbering: HandleSquare is built on the drawn points, while HandleAt tests the hit
 * points, which sit one pixel further in on the right and bottom. A mouse drag goes first through
 * SnapDrag, which decides how far to move, and then through ApplyDrag, which turns that step into
 * new bounds. BandBox feeds BandMeets. FitThumbnail rounds through RoundRatio.
 */
#include "editor/design/geometry.h"

#include <algorithm>
#include <cstdlib>

namespace orv::editor::design {

// Corners sit on the exclusive right and bottom edges, and middles use the halved size truncated.
// For a box (10,10,21,11), handle 4 is drawn at (31,15).
Pt HandleDrawPoint(const Box& b, int handle) {
    switch (handle) {
    case 1:
        return {b.x, b.y};
    case 2:
        return {b.x + b.w / 2, b.y};
    case 3:
        return {b.x + b.w, b.y};
    case 4:
        return {b.x + b.w, b.y + b.h / 2};
    case 5:
        return {b.x + b.w, b.y + b.h};
    case 6:
        return {b.x + b.w / 2, b.y + b.h};
    case 7:
        return {b.x, b.y + b.h};
    case 8:
        return {b.x, b.y + b.h / 2};
    default:
        return {b.x, b.y};
    }
}

// For the same box (10,10,21,11), handle 4 is hit-tested at (30,15), one pixel in from where it is
// drawn.
Pt HandleHitPoint(const Box& b, int handle) {
    switch (handle) {
    case 1:
        return {b.x, b.y};
    case 2:
        return {b.x + b.w / 2, b.y};
    case 3:
        return {b.x + b.w - 1, b.y};
    case 4:
        return {b.x + b.w - 1, b.y + b.h / 2};
    case 5:
        return {b.x + b.w - 1, b.y + b.h - 1};
    case 6:
        return {b.x + b.w / 2, b.y + b.h - 1};
    case 7:
        return {b.x, b.y + b.h - 1};
    case 8:
        return {b.x, b.y + b.h / 2};
    default:
        return {b.x, b.y};
    }
}

// The square is centred on the drawn point: handle 1 of a box at (10,10) gives (6,6,8,8).
Box HandleSquare(const Box& b, int handle) {
    Pt c = HandleDrawPoint(b, handle);
    return {c.x - kHandleReach, c.y - kHandleReach, 2 * kHandleReach, 2 * kHandleReach};
}

int HandleAt(const Box& b, Pt p) {
    int hit = 0;
    // All eight handles are tried and a later one overrides an earlier one. On a 4 x 4 box at the
    // origin, the point (1,1) is within reach of every handle and gives 8.
    for (int h = 1; h <= kHandleCount; ++h) {
        Pt c = HandleHitPoint(b, h);
        if (std::abs(p.x - c.x) <= kHandleReach && std::abs(p.y - c.y) <= kHandleReach)
            hit = h;
    }
    return hit;
}

SizeCursor HandleCursor(int handle) {
    switch (handle) {
    case 1:
    case 5:
        return SizeCursor::NwSe;
    case 3:
    case 7:
        return SizeCursor::NeSw;
    case 2:
    case 6:
        return SizeCursor::NS;
    case 4:
    case 8:
        return SizeCursor::WE;
    default:
        return SizeCursor::Arrow;
    }
}

Box Intersect(const Box& a, const Box& b) {
    int32_t l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    int32_t r = std::min(a.Right(), b.Right()), bo = std::min(a.Bottom(), b.Bottom());
    // Boxes that do not overlap give a zero-size box at the larger corner, which Empty reports as
    // empty.
    if (r <= l || bo <= t)
        return {l, t, 0, 0};
    return {l, t, r - l, bo - t};
}

Box Union(const Box& a, const Box& b) {
    // Because empty boxes are skipped, a default Box{} can start an accumulation.
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    int32_t l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.Right(), b.Right()) - l, std::max(a.Bottom(), b.Bottom()) - t};
}

bool Contains(const Box& b, Pt p) {
    return p.x >= b.x && p.y >= b.y && p.x < b.Right() && p.y < b.Bottom();
}

DragStep SnapDrag(int32_t dx, int32_t dy, bool snap, int32_t gx, int32_t gy) {
    if (!snap)
        return {true, dx, dy};
    // A grid size below 1 is taken as 1, so the divisions below never divide by zero.
    gx = std::max(1, gx);
    gy = std::max(1, gy);
    // With a grid of 8, an offset of (5,3) does nothing yet. An offset of (-13,2) moves by (-8,0),
    // since division truncates toward zero.
    if (std::abs(dx) < gx && std::abs(dy) < gy)
        return {};
    return {true, dx / gx * gx, dy / gy * gy};
}

Box ApplyDrag(Box b, int handle, int32_t dx, int32_t dy, int32_t gx, int32_t gy, int32_t pw,
              int32_t ph) {
    // Which edges follow the pointer: left, top, right, bottom.
    static constexpr bool kEdges[9][4] = {
        {false, false, false, false}, // body: handled below
        {true, true, false, false},   {false, true, false, false}, {false, true, true, false},
        {false, false, true, false},  {false, false, true, true},  {false, false, false, true},
        {true, false, false, true},   {true, false, false, false},
    };
    // kEdges is indexed by handle number, so handle 3 moves the top and right edges. Moving the
    // left or top edge also changes the size, which keeps the opposite edge fixed.
    if (handle == 0) {
        b.x += dx;
        b.y += dy;
    } else if (handle >= 1 && handle <= kHandleCount) {
        const bool* e = kEdges[handle];
        if (e[0]) {
            b.x += dx;
            b.w -= dx;
        }
        if (e[1]) {
            b.y += dy;
            b.h -= dy;
        }
        if (e[2])
            b.w += dx;
        if (e[3])
            b.h += dy;
        // Too small a size becomes exactly one grid step. With a grid of 8, dragging the left
        // handle of a 10-wide box right by 5 gives a width of 8, and its right edge moves out by
        // 3.
        if (b.w <= gx)
            b.w = gx;
        if (b.h <= gy)
            b.h = gy;
    }
    // These clamps apply to every handle, including numbers outside 0..8. With pw 200, gx 8 and w
    // 50, x stays within -42..192.
    b.x = std::max(b.x, gx - b.w);
    b.y = std::max(b.y, gy - b.h);
    b.x = std::min(b.x, pw - gx);
    b.y = std::min(b.y, ph - gy);
    return b;
}

Box KeyStep(Box b, int32_t dx, int32_t dy, bool ctrl, bool shift) {
    // Ctrl takes precedence over shift, so ctrl+shift moves the object.
    if (ctrl) {
        b.x += dx;
        b.y += dy;
    } else if (shift) {
        b.w = std::max(1, b.w + dx);
        b.h = std::max(1, b.h + dy);
    }
    return b;
}

int32_t SnapToGrid(int32_t v, int32_t g) {
    if (g <= 0)
        return v;
    // With g = 8, 13 becomes (13 + 4) / 8 * 8 = 16 and 11 becomes 8. A grid of zero or below
    // leaves the value unchanged.
    return g * ((v + g / 2) / g);
}

Box BandBox(Pt a, Pt b) {
    // Both corners are counted: from (5,5) to (2,9) gives (2,5,4,5).
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x) + 1,
            std::abs(a.y - b.y) + 1};
}

bool BandMeets(const Box& o, const Box& band) {
    // Overlap of closed pixel ranges, so a single shared pixel is enough to count.
    return o.x <= band.Right() - 1 && band.x <= o.Right() - 1 && o.y <= band.Bottom() - 1 &&
           band.y <= o.Bottom() - 1;
}

Box AlignTo(const Box& ref, Box b, AlignEdge edge) {
    switch (edge) {
    case AlignEdge::Left:
        b.x = ref.x;
        break;
    case AlignEdge::CenterH:
        // Both halves are truncated: a reference 21 wide at x 0 and an object 10 wide give x = 10
        // - 5 = 5.
        b.x = ref.x + ref.w / 2 - b.w / 2;
        break;
    case AlignEdge::Right:
        b.x = ref.x + ref.w - b.w;
        break;
    case AlignEdge::Top:
        b.y = ref.y;
        break;
    case AlignEdge::CenterV:
        b.y = ref.y + ref.h / 2 - b.h / 2;
        break;
    case AlignEdge::Bottom:
        b.y = ref.y + ref.h - b.h;
        break;
    }
    return b;
}

namespace {
// num / den to the nearest integer, halves to the even neighbour; exact,
// so a ratio that is a half on paper is one here (den > 0, num >= 0).
int32_t RoundRatio(int64_t num, int64_t den) {
    // The sum is done in 64 bits. 5 / 2 stays at 2 because 2 is even, while 7 / 2 becomes 4
    // because 3 is odd.
    int64_t q = num / den, r = num % den;
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        ++q;
    return static_cast<int32_t>(q);
}
} // namespace

Box FitThumbnail(int32_t w, int32_t h, int32_t tw, int32_t th) {
    // A size of zero or below is taken as 1, which keeps the divisors in RoundRatio positive.
    w = std::max(1, w);
    h = std::max(1, h);
    int32_t fw = w, fh = h;
    // When both sides are too large, the height is fitted first and the width next if still too
    // wide. 400 x 300 into 100 x 100 gives 133 wide at first, then 100 x 75, placed at (0,12). A
    // picture of 50 x 20 keeps its size and sits at (25,40).
    if (w > tw && h > th) {
        fw = RoundRatio(int64_t{th} * w, h);
        fh = th;
        if (fw > tw) {
            fw = tw;
            fh = RoundRatio(int64_t{tw} * h, w);
        }
    } else if (h > th) {
        fh = th;
        fw = RoundRatio(int64_t{th} * w, h);
    } else if (w > tw) {
        fw = tw;
        fh = RoundRatio(int64_t{tw} * h, w);
    }
    return {(tw - fw) / 2, (th - fh) / 2, fw, fh};
}

} // namespace orv::editor::design
