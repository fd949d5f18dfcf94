// Drawing primitives of the transition effects: scaled copies from the new
// picture into the frame (mirrored destinations included) and coverage
// masks built from rectangles, rounded rectangles and polygons, through
// which the whole new picture is drawn. Everything clips to the frame, and
// every coordinate is clamped before arithmetic, so rectangles that reach
// far outside the picture are harmless.
#pragma once

#include "gfx/codecs.h"
#include "gfx/raster.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv::transitions {

// a * b / c in 64 bits, rounded to the nearest integer with halves away
// from zero. A zero divisor gives -1, as on the platform.
int MulDiv(int64_t a, int64_t b, int64_t c);

// Scales the area src of picture onto the area dst of screen, each
// destination pixel taking the source pixel under its centre. A
// destination whose left is greater than its right (or top greater than
// bottom) is mirrored: it covers the pixels strictly between the two
// edges, as the platform's stretching copy does with exchanged edges.
// Source samples outside the picture leave the frame pixel as it was; an
// empty source draws nothing.
void CopyScaled(gfx::Image& screen, const gfx::Rect& dst, const gfx::Image& picture,
                const gfx::Rect& src);
// The area r of picture copied unscaled into the same place of screen.
void CopyInPlace(gfx::Image& screen, const gfx::Image& picture, const gfx::Rect& r);

struct Point {
    int x = 0;
    int y = 0;
};

// Which pixels of the frame take the new picture, as sorted runs of
// covered columns per row, so that building a region costs what its edges
// cost and drawing through it copies whole runs. A pixel is covered by a
// shape when its centre lies inside the shape.
class Mask {
public:
    Mask(int width, int height);

    // Resizes to width x height with every pixel uncovered, keeping the
    // memory of earlier frames.
    void Reset(int width, int height);
    size_t Bytes() const;

    int Width() const { return width_; }
    int Height() const { return height_; }

    void AddRect(const gfx::Rect& r);
    // The platform's rounded rectangle: corners are quarter ellipses of the
    // full width ew and height eh, each limited to the rectangle's size.
    void AddRoundRect(const gfx::Rect& r, int ew, int eh);
    // A polygon filled with the non-zero winding rule.
    void AddPolygon(const std::vector<Point>& points);

    // The runs of covered columns in one row.
    struct RowRun {
        int y, x0, x1; // [x0, x1)
    };
    // The runs a polygon covers in the rows [top, bottom), row by row and
    // left to right within a row, unclipped across. A polygon moved by
    // whole pixels covers the same runs moved by as much, so a shape drawn
    // many times needs them once.
    static void PolygonRuns(const std::vector<Point>& points, int top, int bottom,
                            std::vector<RowRun>& runs);
    // Covers [x0, x1) of row y, clipped to the mask.
    void AddRun(int y, int x0, int x1) { AddSpan(y, x0, x1); }

    // Keeps what both cover, or what exactly one of them covers.
    void IntersectWith(Mask& other);
    void XorWith(Mask& other);

    // Draws the new picture into screen wherever the mask is covered.
    void Apply(gfx::Image& screen, const gfx::Image& picture);

private:
    struct Span {
        int x0, x1; // [x0, x1)
    };
    using Row = std::vector<Span>;

    void AddSpan(int y, int x0, int x1);
    // Keeps, row by row, what both masks cover (or exactly one, exclusive).
    void CombineWith(Mask& other, bool exclusive);
    // Sorts every row's runs and joins those that overlap or touch.
    void Normalize();

    int width_;
    int height_;
    std::vector<Row> rows_; // at least height_ rows; the rest keep memory
    Row scratch_;
    std::vector<RowRun> polygonRuns_;
    bool normalized_ = true;
};

} // namespace orv::transitions
