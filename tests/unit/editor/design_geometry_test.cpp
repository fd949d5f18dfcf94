/*
 * Checks the pure geometry behind the design surface, using Box as x, y, width, height. Handles
 * are numbered 1 to 8 clockwise from the top-left corner, and 0 stands for moving the whole box.
 * Each handle has a draw point, a hit point, a cursor, an 8 x 8 square and a 9 x 9 hit area. Drags
 * are snapped to the grid and then applied by handle, keeping at least one grid step of size and
 * staying within the parent. The rest covers arrow-key steps, grid rounding, the rubber band,
 * repaint unions, alignment and thumbnail fitting.
 */
#include "editor/design/geometry.h"

#include <gtest/gtest.h>

namespace orv::editor::design {
namespace {

TEST(DesignHandles, DrawAndHitPointsOfEachHandle) {
    // The right and bottom draw points lie at x+w and y+h (111, 71), while the hit points lie one
    // pixel inside (110, 70). The middle handles use integer halves, for example 10 + 101/2 = 60
    // and 20 + 51/2 = 45.
    Box b{10, 20, 101, 51};
    struct Case {
        int handle;
        Pt draw, hit;
        SizeCursor cursor;
    } cases[] = {
        {1, {10, 20}, {10, 20}, SizeCursor::NwSe},   {2, {60, 20}, {60, 20}, SizeCursor::NS},
        {3, {111, 20}, {110, 20}, SizeCursor::NeSw}, {4, {111, 45}, {110, 45}, SizeCursor::WE},
        {5, {111, 71}, {110, 70}, SizeCursor::NwSe}, {6, {60, 71}, {60, 70}, SizeCursor::NS},
        {7, {10, 71}, {10, 70}, SizeCursor::NeSw},   {8, {10, 45}, {10, 45}, SizeCursor::WE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handle);
        EXPECT_EQ(HandleDrawPoint(b, c.handle), c.draw);
        EXPECT_EQ(HandleHitPoint(b, c.handle), c.hit);
        EXPECT_EQ(HandleCursor(c.handle), c.cursor);
        EXPECT_EQ(HandleSquare(b, c.handle), (Box{c.draw.x - 4, c.draw.y - 4, 8, 8}));
        // The 9 x 9 hit box: its corners hit, one pixel beyond does not.
        EXPECT_EQ(HandleAt(b, {c.hit.x - 4, c.hit.y + 4}), c.handle);
        EXPECT_EQ(HandleAt(b, {c.hit.x + 4, c.hit.y - 4}), c.handle);
        EXPECT_NE(HandleAt(b, {c.hit.x + 5, c.hit.y}), c.handle);
        EXPECT_NE(HandleAt(b, {c.hit.x, c.hit.y - 5}), c.handle);
    }
    // A point well inside the box and far from every handle returns 0.
    EXPECT_EQ(HandleAt(b, {40, 40}), 0);
}

TEST(DesignHandles, OnASmallObjectTheLastHandleWins) {
    // All eight boxes overlap on a 4 x 4 object; the search runs 1..8.
    Box b{0, 0, 4, 4};
    // On a 4 x 4 box every hit area covers these points, and because later handles override
    // earlier ones, handle 8 is the result.
    EXPECT_EQ(HandleAt(b, {1, 1}), 8);
    EXPECT_EQ(HandleAt(b, {3, 3}), 8);
    // At (7, 0), handles 3, 4 and 5 (hit x = 3) reach, but handles 6, 7 and 8 (hit x of 2 or 0)
    // are more than 4 pixels away, so 5 is the last match.
    EXPECT_EQ(HandleAt(b, {7, 0}), 5); // beyond the reach of 6, 7 and 8
}

TEST(DesignDrag, SnapKeepsNothingUntilAFullStepAndTruncatesTowardZero) {
    struct Case {
        int dx, dy;
        bool snap;
        DragStep want;
    } cases[] = {
        {7, 0, true, {false, 0, 0}},   {-7, 7, true, {false, 0, 0}},   {13, 0, true, {true, 8, 0}},
        {-13, 3, true, {true, -8, 0}}, {17, -9, true, {true, 16, -8}}, {7, 3, false, {true, 7, 3}},
    };
    for (const auto& c : cases) {
        // With snap on, a delta under a full step gives act false, and larger ones truncate toward
        // zero: 13 gives 8, -13 gives -8, and -9 gives -8. With snap off, the deltas pass through
        // unchanged with act true.
        DragStep s = SnapDrag(c.dx, c.dy, c.snap, 8, 8);
        EXPECT_EQ(s.act, c.want.act) << c.dx << "," << c.dy;
        EXPECT_EQ(s.dx, c.want.dx) << c.dx << "," << c.dy;
        EXPECT_EQ(s.dy, c.want.dy) << c.dx << "," << c.dy;
    }
}

// Handle 0 shifts the box without resizing it. A corner handle moves its two edges, so handle 1
// with +8,+8 gives 108,108 at 72 x 32, and an edge handle moves only its own edge.
TEST(DesignDrag, EachHandleMovesItsEdgesAndKeepsAGridStep) {
    const Box b{100, 100, 80, 40};
    struct Case {
        int handle, dx, dy;
        Box want;
    } cases[] = {
        {0, 16, -8, {116, 92, 80, 40}},
        {1, 8, 8, {108, 108, 72, 32}},
        {2, 8, 8, {100, 108, 80, 32}},
        {3, 8, 8, {100, 108, 88, 32}},
        {4, 8, 8, {100, 100, 88, 40}},
        {5, -8, 16, {100, 100, 72, 56}},
        {6, 8, 8, {100, 100, 80, 48}},
        {7, 8, 8, {108, 100, 72, 48}},
        {8, -16, 8, {84, 100, 96, 40}},
        // Past the opposite edge: a grid step of width and height remains.
        {1, 200, 200, {300, 300, 8, 8}},
        {5, -200, -200, {100, 100, 8, 8}},
        {4, -80, 0, {100, 100, 8, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handle);
        EXPECT_EQ(ApplyDrag(b, c.handle, c.dx, c.dy, 8, 8, 400, 400), c.want);
    }
}

TEST(DesignDrag, AGridStepOfTheObjectStaysInsideItsParent) {
    // gx 8, W 100, PW 400: L between -92 and 392.
    EXPECT_EQ(ApplyDrag({0, 0, 100, 50}, 0, -500, -500, 8, 8, 400, 300), (Box{-92, -42, 100, 50}));
    EXPECT_EQ(ApplyDrag({0, 0, 100, 50}, 0, 500, 500, 8, 8, 400, 300), (Box{392, 292, 100, 50}));
    // The resize clamps too (the left edge dragged far right of the parent).
    EXPECT_EQ(ApplyDrag({300, 0, 50, 50}, 8, 500, 0, 8, 8, 400, 300).x, 392);
}

TEST(DesignKeys, ArrowStepsMoveOrResizeAndNeverGoBelowOnePixel) {
    const Box b{10, 10, 2, 1};
    // With ctrl the arrow moves the box; with shift alone it changes width or height by the step;
    // with neither the box is unchanged.
    EXPECT_EQ(KeyStep(b, -1, 0, true, false), (Box{9, 10, 2, 1}));
    EXPECT_EQ(KeyStep(b, 0, 1, true, true), (Box{10, 11, 2, 1})); // ctrl wins
    EXPECT_EQ(KeyStep(b, -1, 0, false, true), (Box{10, 10, 1, 1}));
    // Width 2 minus 1 gives 1, and a second shrink stays at 1; height 1 with -1 also stays at 1.
    EXPECT_EQ(KeyStep(KeyStep(b, -1, 0, false, true), -1, 0, false, true), (Box{10, 10, 1, 1}));
    EXPECT_EQ(KeyStep(b, 0, -1, false, true), (Box{10, 10, 2, 1}));
    EXPECT_EQ(KeyStep(b, 1, 0, false, false), b);
}

TEST(DesignGrid, SnapRoundsToTheNearestLine) {
    struct Case {
        int v, g, want;
    } cases[] = {{0, 8, 0},      {3, 8, 0},  {4, 8, 8}, {12, 8, 16}, {11, 8, 8},
                 {100, 10, 100}, {-3, 8, 0}, {7, 1, 7}, {5, 0, 5}};
    // Values round to the nearest line, with halfway rounding up (4 on 8 gives 8) and -3 giving 0.
    // Grids of 1 or 0 leave the value as it is.
    for (const auto& c : cases)
        EXPECT_EQ(SnapToGrid(c.v, c.g), c.want) << c.v << " on " << c.g;
}

TEST(DesignBand, BandIsNormalisedAndMeetsObjectsEdgesIncluded) {
    // Corners (50,40) and (10,20) give an inclusive band from 10 to 50, so the width is 41 and the
    // height 21.
    Box band = BandBox({50, 40}, {10, 20});
    EXPECT_EQ(band, (Box{10, 20, 41, 21}));
    EXPECT_TRUE(BandMeets({50, 40, 10, 10}, band));  // corner pixel shared
    EXPECT_FALSE(BandMeets({51, 40, 10, 10}, band)); // one pixel right of it
    EXPECT_TRUE(BandMeets({0, 0, 11, 21}, band));    // last pixel (10, 20)
    EXPECT_FALSE(BandMeets({0, 0, 10, 21}, band));
}

// The area a drag repaints: where the objects were and where they are.
TEST(DesignBox, UnionHoldsBothAndIgnoresEmptyBoxes) {
    // The result spans from the smallest x and y to the largest right and bottom edges: 10..45 by
    // 5..60 gives 35 x 55.
    EXPECT_EQ(Union({10, 20, 30, 40}, {35, 5, 10, 10}), (Box{10, 5, 35, 55}));
    EXPECT_EQ(Union({-5, -5, 2, 2}, {0, 0, 1, 1}), (Box{-5, -5, 6, 6}));
    // A default box and a box of zero width are both skipped, so the other box comes back as it
    // is.
    EXPECT_EQ(Union({}, {7, 8, 9, 10}), (Box{7, 8, 9, 10}));
    EXPECT_EQ(Union({7, 8, 9, 10}, {100, 100, 0, 5}), (Box{7, 8, 9, 10}));
}

TEST(DesignAlign, SixEdgesAgainstTheReference) {
    Box ref{100, 50, 81, 41}, b{0, 0, 20, 10};
    // With reference 100,50,81,41: CenterH is 100 + (81-20)/2 = 130, Right is 100+81-20 = 161,
    // CenterV is 50 + 31/2 = 65, and Bottom is 50+41-10 = 81.
    EXPECT_EQ(AlignTo(ref, b, AlignEdge::Left), (Box{100, 0, 20, 10}));
    EXPECT_EQ(AlignTo(ref, b, AlignEdge::CenterH), (Box{130, 0, 20, 10}));
    EXPECT_EQ(AlignTo(ref, b, AlignEdge::Right), (Box{161, 0, 20, 10}));
    EXPECT_EQ(AlignTo(ref, b, AlignEdge::Top), (Box{0, 50, 20, 10}));
    EXPECT_EQ(AlignTo(ref, b, AlignEdge::CenterV), (Box{0, 65, 20, 10}));
    EXPECT_EQ(AlignTo(ref, b, AlignEdge::Bottom), (Box{0, 81, 20, 10}));
}

TEST(DesignThumbnail, FitsWithoutEnlargingCentredAndRoundsHalvesToEven) {
    struct Case {
        int w, h;
        Box want;
    } cases[] = {
        {200, 100, {0, 8, 64, 32}},
        {30, 20, {17, 14, 30, 20}},
        {100, 200, {20, 0, 24, 48}},
        {64, 100, {16, 0, 31, 48}}, // 30.72 rounds up
        {100, 40, {0, 11, 64, 26}}, // 25.6
        {0, 0, {31, 23, 1, 1}},
        // Page thumbnails use the same rule into 123 x 91.
        {640, 480, {1, 0, 121, 91}},
        {800, 400, {0, 14, 123, 62}}, // 61.5 -> 62
    };
    for (const auto& c : cases) {
        // An expected width above 64 marks the page cases, which fit into 123 x 91. The others fit
        // into 64 x 48, for example 64 x 100 scales to 30.72 -> 31 by 48, centred at (64-31)/2 =
        // 16, and 0 x 0 becomes 1 x 1.
        Box tw = c.want.w > 64 ? FitThumbnail(c.w, c.h, 123, 91) : FitThumbnail(c.w, c.h, 64, 48);
        EXPECT_EQ(tw, c.want) << c.w << "x" << c.h;
    }
}

} // namespace
} // namespace orv::editor::design
