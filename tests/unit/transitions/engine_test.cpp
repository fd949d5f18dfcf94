/*
 * Exercises the transition engine's pure helpers with hand-worked numbers: the progress sequence
 * and the step clamp, the wait left in a frame across a wrapping 32-bit tick count, and where a
 * picture is placed, fitted and mapped into the window. It also covers the four background modes,
 * drawing a frame over its background, and reading the old frame back out of the display.
 */
#include "gfx/raster.h"
#include "transitions/engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv::transitions {
namespace {

// Collects every value NextProgress yields from 0 (or 100 when reversed) until ProgressAtEnd
// holds. The start value itself is not in the list, so a step of 30 gives 30, 60, 90 and then 100,
// the last step cut short.
std::vector<int> ProgressRun(int step, bool reverse) {
    std::vector<int> seq;
    int p = reverse ? 100 : 0;
    while (!ProgressAtEnd(p, reverse)) {
        p = NextProgress(p, step, reverse);
        seq.push_back(p);
    }
    return seq;
}

TEST(TransitionProgress, Sequences) {
    const std::vector<int> four = ProgressRun(4, false);
    // A step of 4 lands on 100 exactly after 25 steps, so no value past 100 appears.
    ASSERT_EQ(four.size(), 25u);
    EXPECT_EQ(four.front(), 4);
    EXPECT_EQ(four[23], 96);
    EXPECT_EQ(four.back(), 100);
    EXPECT_EQ(ProgressRun(30, false), (std::vector<int>{30, 60, 90, 100}));
    EXPECT_EQ(ProgressRun(30, true), (std::vector<int>{70, 40, 10, 0}));
    // A step of 0 still advances, giving the 100 values a step of 1 would; a step of 250 reaches
    // the end in one.
    EXPECT_EQ(ProgressRun(0, false).size(), 100u);
    EXPECT_EQ(ProgressRun(250, false), (std::vector<int>{100}));
    EXPECT_EQ(ClampStep(0), 1);
    EXPECT_EQ(ClampStep(250), 100);
    EXPECT_EQ(ClampStep(7), 7);
}

TEST(TransitionProgress, FrameWaitAcrossTheTickCountWrap) {
    // FrameWaitMs(frame length, frame start, now) returns what is left of the frame, or 0 once it
    // has run out.
    EXPECT_EQ(FrameWaitMs(40, 1000, 1000), 40u);
    EXPECT_EQ(FrameWaitMs(40, 1000, 1015), 25u);
    EXPECT_EQ(FrameWaitMs(40, 1000, 1040), 0u);
    EXPECT_EQ(FrameWaitMs(40, 1000, 5000), 0u);
    EXPECT_EQ(FrameWaitMs(0, 1000, 1000), 0u);
    // The 32-bit tick count wraps during the frame: 21 ms have passed.
    EXPECT_EQ(FrameWaitMs(40, 0xFFFFFFF0u, 0x00000005u), 19u);
    EXPECT_EQ(FrameWaitMs(40, 0xFFFFFFF0u, 0x00000020u), 0u);
    // From 0xFFFFFF00 to 0x100 is 256 + 256 = 512 ms, which leaves 9999 - 512.
    EXPECT_EQ(FrameWaitMs(9999, 0xFFFFFF00u, 0x00000100u), 9999u - 512u);
}

TEST(TransitionLayout, PlacementFitAndWindowMapping) {
    // Rects are left, top, right, bottom. 200 x 100 scaled by 1.5 to fill 300 wide is 150 high,
    // centred at rows 75..225.
    EXPECT_EQ(AspectFit(200, 100, gfx::Rect{0, 0, 300, 300}), (gfx::Rect{0, 75, 300, 225}));
    EXPECT_EQ(AspectFit(100, 200, gfx::Rect{0, 0, 300, 300}), (gfx::Rect{75, 0, 225, 300}));

    // Window 300 x 200, picture 100 x 50, centred: left (300 - 100) / 2 = 100, top (200 - 50) / 2
    // = 75.
    Layout centred{300, 200, 100, 50, true, false, false};
    EXPECT_EQ(centred.Placement(), (gfx::Rect{100, 75, 200, 125}));
    // Invalidation is clipped to the placement rectangle.
    EXPECT_EQ(centred.MapToWindow(gfx::Rect{0, 0, 100, 50}), (gfx::Rect{100, 75, 200, 125}));
    // Offset by (100, 75) the rect spans columns 80..600 and rows 85..95; clipping to the
    // placement keeps columns 100..200.
    EXPECT_EQ(centred.MapToWindow(gfx::Rect{-20, 10, 500, 20}), (gfx::Rect{100, 85, 200, 95}));

    // Stretched with the aspect kept, 200 x 100 scales by 1.5 to 300 x 150, centred at rows
    // 75..225. A picture point maps to x * 1.5 and y * 1.5 + 75, so (100, 50) goes to (150, 150).
    Layout fine{300, 300, 200, 100, false, true, true};
    EXPECT_EQ(fine.FrameArea(), (gfx::Rect{0, 75, 300, 225}));
    EXPECT_EQ(fine.MapToWindow(gfx::Rect{0, 0, 200, 100}), (gfx::Rect{0, 75, 300, 225}));
    EXPECT_EQ(fine.MapToWindow(gfx::Rect{100, 50, 200, 100}), (gfx::Rect{150, 150, 300, 225}));

    // Stretched without the aspect, x scales by 300 / 200 = 1.5 and y by 300 / 100 = 3.
    Layout stretched{300, 300, 200, 100, false, true, false};
    EXPECT_EQ(stretched.FrameArea(), (gfx::Rect{0, 0, 300, 300}));
    EXPECT_EQ(stretched.MapToWindow(gfx::Rect{0, 0, 100, 50}), (gfx::Rect{0, 0, 150, 150}));
}

TEST(TransitionBackground, Modes) {
    // A blue 64 x 64 tile with a red top-left pixel, drawn over a green fill, so each mode's
    // placement shows in where the red pixels land.
    gfx::Image tile = gfx::MakeImage(64, 64, 0xFF0000FF);
    tile.At(0, 0) = 0xFFFF0000;
    gfx::Image target = gfx::MakeImage(100, 100);
    DrawBackground(target, gfx::Rect{0, 0, 100, 100}, 0xFF00FF00, tile, BackgroundMode::Tiled);
    // 2 x 2 tiles, at 0 and 64.
    for (int y : {0, 64})
        for (int x : {0, 64})
            EXPECT_EQ(target.At(x, y), 0xFFFF0000u) << x << "," << y;
    EXPECT_EQ(target.At(99, 99), 0xFF0000FFu);

    // Centred, the tile starts at (100 - 64) / 2 = 18 and covers 18..81. Pixels 17 and 82 keep the
    // fill, which also shows that the fill repaints what the tiled pass left.
    DrawBackground(target, gfx::Rect{0, 0, 100, 100}, 0xFF00FF00, tile, BackgroundMode::Centered);
    EXPECT_EQ(target.At(18, 18), 0xFFFF0000u);
    EXPECT_EQ(target.At(17, 17), 0xFF00FF00u);
    EXPECT_EQ(target.At(81, 81), 0xFF0000FFu);
    EXPECT_EQ(target.At(82, 82), 0xFF00FF00u);

    DrawBackground(target, gfx::Rect{0, 0, 100, 100}, 0xFF00FF00, tile, BackgroundMode::None);
    EXPECT_EQ(target.At(0, 0), 0xFF00FF00u);

    // Stretched to 100 x 100, the red pixel grows to about 1.56 pixels, so (2, 2) is already tile
    // blue.
    DrawBackground(target, gfx::Rect{0, 0, 100, 100}, 0xFF00FF00, tile, BackgroundMode::Stretched);
    EXPECT_EQ(target.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(target.At(2, 2), 0xFF0000FFu);
    EXPECT_EQ(target.At(99, 99), 0xFF0000FFu);
}

TEST(TransitionDisplay, FrameOverBackgroundAndOldFrameFromIt) {
    gfx::Image frame = gfx::MakeImage(100, 50, 0xFF112233);
    frame.At(0, 0) = 0xFFABCDEF;
    gfx::Image display;
    const Layout centred{300, 200, 100, 50, true, false, false};
    // With an empty background image, the area outside the placement is the brush colour.
    RenderDisplay(display, centred, 0xFF000000, gfx::Image{}, BackgroundMode::Tiled, frame);
    ASSERT_EQ(display.width, 300);
    EXPECT_EQ(display.At(100, 75), 0xFFABCDEFu);
    EXPECT_EQ(display.At(199, 124), 0xFF112233u);
    EXPECT_EQ(display.At(99, 75), 0xFF000000u);
    EXPECT_EQ(display.At(200, 124), 0xFF000000u);

    // The old frame of the next transition is what the placement showed.
    const gfx::Image old = TakeOldFrame(display, centred.Placement(), 100, 50, 0xFF444444);
    EXPECT_EQ(old.pixels, frame.pixels);
    // Areas beyond the display keep the brush colour.
    const gfx::Image edge = TakeOldFrame(display, gfx::Rect{250, 0, 350, 50}, 100, 50, 0xFF444444);
    EXPECT_EQ(edge.At(0, 0), 0xFF000000u);
    EXPECT_EQ(edge.At(99, 0), 0xFF444444u);

    // Stretched with the aspect kept: 100 x 50 in 300 x 300 fills rows 75..225.
    const Layout fine{300, 300, 100, 50, false, true, true};
    RenderDisplay(display, fine, 0xFF000000, gfx::Image{}, BackgroundMode::Tiled, frame);
    // Each frame pixel becomes a 3 x 3 block: (0, 0) covers columns 0..2 and rows 75..77, and (3,
    // 78) starts the next block.
    EXPECT_EQ(display.At(0, 75), 0xFFABCDEFu);
    EXPECT_EQ(display.At(2, 77), 0xFFABCDEFu);
    EXPECT_EQ(display.At(3, 78), 0xFF112233u);
    EXPECT_EQ(display.At(299, 224), 0xFF112233u);
    EXPECT_EQ(display.At(0, 74), 0xFF000000u);
    EXPECT_EQ(display.At(0, 225), 0xFF000000u);
}

} // namespace
} // namespace orv::transitions
