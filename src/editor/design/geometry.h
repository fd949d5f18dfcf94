// The design surface's arithmetic: where an object's eight handles are and
// what they hit, how a drag step is snapped, what a drag does to an
// object's bounds from its body or from each handle, keyboard steps, the
// rubber band, the grid, the align commands and the thumbnail fit. Plain
// integers in design coordinates (the page area's client pixels), so all
// of it is tested without a window.
#pragma once

#include <cstdint>

namespace orv::editor::design {

struct Pt {
    int32_t x = 0, y = 0;
    bool operator==(const Pt&) const = default;
};

// A rectangle as origin and size.
struct Box {
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t Right() const { return x + w; }
    int32_t Bottom() const { return y + h; }
    bool Empty() const { return w <= 0 || h <= 0; }
    bool operator==(const Box&) const = default;
};

inline constexpr int kHandleCount = 8;
// Half the side of a handle's drawn square and of its hit box.
inline constexpr int kHandleReach = 4;

// Handles are numbered 1..8 clockwise from the top-left corner; 0 stands
// for the object's body (a move).
Pt HandleDrawPoint(const Box& b, int handle);
// The hit centres of the right and bottom handles sit on the object's last
// pixel column and row, so they stay inside it.
Pt HandleHitPoint(const Box& b, int handle);
// The 8 x 8 square a handle is drawn as (right and bottom exclusive).
Box HandleSquare(const Box& b, int handle);
// The last handle (1..8) whose 9 x 9 hit box (edges included) holds p, or 0.
int HandleAt(const Box& b, Pt p);

enum class SizeCursor { Arrow, NwSe, NeSw, NS, WE };
SizeCursor HandleCursor(int handle);

// The part of a that lies in b.
Box Intersect(const Box& a, const Box& b);
// The smallest box holding both; an empty box adds nothing.
Box Union(const Box& a, const Box& b);
// p inside b, left and top edges included, right and bottom excluded.
bool Contains(const Box& b, Pt p);

// How far a drag moves for a mouse offset: with snap, nothing until a full
// grid step is reached on one axis, then whole steps (truncated toward
// zero); the caller keeps the remainder by advancing its origin only by
// the step taken.
struct DragStep {
    bool act = false;
    int32_t dx = 0, dy = 0;
};
DragStep SnapDrag(int32_t dx, int32_t dy, bool snap, int32_t gx, int32_t gy);

// Applies a drag of (dx, dy) by the body (0) or a handle (1..8) to an
// object's bounds in its parent, whose client size is pw x ph. A resize
// keeps at least one grid step of width and height; every drag keeps at
// least one grid step of the object inside its parent.
Box ApplyDrag(Box b, int handle, int32_t dx, int32_t dy, int32_t gx, int32_t gy, int32_t pw,
              int32_t ph);

// An arrow key: with ctrl a move, else with shift a resize, else nothing.
// A resize never takes the object below 1 x 1.
Box KeyStep(Box b, int32_t dx, int32_t dy, bool ctrl, bool shift);

// A coordinate rounded to the nearest grid line: g * ((v + g div 2) div g).
int32_t SnapToGrid(int32_t v, int32_t g);

// The band from its press point to the pointer, smaller coordinates first;
// its size counts the pixels between the two corners.
Box BandBox(Pt a, Pt b);
// Whether an object's pixels (x .. x + w - 1, y .. y + h - 1) meet the
// band's (both edges included).
bool BandMeets(const Box& object, const Box& band);

enum class AlignEdge { Left, CenterH, Right, Top, CenterV, Bottom };
// The object's new bounds when aligned to the reference.
Box AlignTo(const Box& ref, Box b, AlignEdge edge);

// The size and place of a w x h picture fitted without enlarging into a
// tw x th thumbnail, centred; fractions round to the nearest, halves to
// even.
Box FitThumbnail(int32_t w, int32_t h, int32_t tw, int32_t th);

} // namespace orv::editor::design
