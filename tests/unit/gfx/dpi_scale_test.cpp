#include "gfx/stretch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace orv::gfx {
namespace {

// 100 %, 125 %, 150 %, 175 %, 200 %, and two odd ones.
const int kDpis[] = {96, 120, 144, 168, 192, 110, 288};

TEST(DpiScale, EdgesRoundToNearestWithHalvesUp) {
    struct Case {
        int dpi;
        int32_t page, device;
    };
    const Case cases[] = {
        {96, 7, 7},     {96, -7, -7},    {120, 1, 1},     {120, 2, 3},   {120, 3, 4},
        {120, 4, 5},    {144, 1, 2},     {144, 2, 3},     {144, 3, 5},   {144, -1, -1},
        {144, -3, -4},  {168, 1, 2},     {168, 2, 4},     {168, 3, 5},   {192, 5, 10},
        {192, -5, -10}, {144, 100, 150}, {168, 100, 175}, {120, -2, -2}, {120, -6, -7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DpiScale{c.dpi}.ToDevice(c.page), c.device) << c.dpi << " dpi, " << c.page;
}

TEST(DpiScale, EveryEdgeIsTheNearestDevicePixel) {
    for (int dpi : kDpis) {
        const DpiScale s{dpi};
        for (int32_t p = -500; p <= 500; ++p) {
            const double exact = p * dpi / 96.0;
            const int32_t d = s.ToDevice(p);
            EXPECT_LE(std::abs(d - exact), 0.5) << dpi << " dpi, " << p;
            EXPECT_GE(d, s.ToDevice(p - 1)) << dpi << " dpi, " << p; // never goes back
        }
    }
}

TEST(DpiScale, AdjacentObjectsMeetWithoutGapOrOverlap) {
    // A row of objects, each starting where the previous one ends, with
    // widths that do not divide evenly at any of the scales. Converting
    // edges keeps them touching; their device widths sum to the row's.
    const std::vector<int32_t> widths = {1, 3, 5, 7, 2, 9, 11, 1, 1, 13, 6};
    for (int dpi : kDpis) {
        const DpiScale s{dpi};
        int32_t left = -17;
        int32_t deviceTotal = 0;
        Rect previous{};
        for (size_t i = 0; i < widths.size(); ++i) {
            const Rect page{left, 4, left + widths[i], 30};
            const Rect device = s.ToDevice(page);
            if (i > 0) {
                EXPECT_EQ(device.left, previous.right) << dpi << " dpi, object " << i;
            }
            EXPECT_GT(device.Width(), 0) << dpi << " dpi, object " << i;
            // Each width is the exact scaled width rounded one way or the other.
            const double exact = widths[i] * dpi / 96.0;
            EXPECT_LT(std::abs(device.Width() - exact), 1.0) << dpi << " dpi, object " << i;
            deviceTotal += device.Width();
            previous = device;
            left += widths[i];
        }
        EXPECT_EQ(deviceTotal, s.ToDevice(left) - s.ToDevice(-17)) << dpi << " dpi";
    }
}

TEST(DpiScale, ToPageUndoesToDeviceFromOneHundredPercentUp) {
    for (int dpi : kDpis) {
        const DpiScale s{dpi};
        for (int32_t p = -1000; p <= 1000; ++p)
            ASSERT_EQ(s.ToPage(s.ToDevice(p)), p) << dpi << " dpi";
        const Rect r{-3, 5, 641, 481};
        EXPECT_EQ(s.ToPage(s.ToDevice(r)), r) << dpi << " dpi";
    }
    // Every device pixel maps back to the page unit it lies in.
    const DpiScale s{144};
    EXPECT_EQ(s.ToPage(3), 2); // 3 / 1.5 = 2
    EXPECT_EQ(s.ToPage(4), 3); // 2.67 -> 3
    EXPECT_EQ(s.ToPage(-4), -3);
    // Between two scales: a device edge at 144 DPI seen at 192 DPI.
    EXPECT_EQ(DpiScale{192}.From(s, 150), 200);
}

TEST(DpiScale, LengthsKeepAtLeastOnePixel) {
    EXPECT_EQ(DpiScale{120}.Length(1), 1);
    EXPECT_EQ(DpiScale{72}.Length(1), 1); // 0.75 rounds to 1 anyway
    EXPECT_EQ(DpiScale{48}.Length(1), 1); // 0.5 would be 1; 48 dpi halves
    EXPECT_EQ(DpiScale{40}.Length(1), 1); // 0.42 would round to 0
    EXPECT_EQ(DpiScale{40}.Length(-1), -1);
    EXPECT_EQ(DpiScale{40}.Length(0), 0);
    EXPECT_EQ(DpiScale{144}.Length(2), 3);
    EXPECT_EQ(DpiScale{192}.Length(3), 6);
}

TEST(DpiScale, HugeValuesClampInsteadOfOverflowing) {
    const DpiScale s{192};
    EXPECT_EQ(s.ToDevice(INT32_MAX), INT32_MAX);
    EXPECT_EQ(s.ToDevice(INT32_MIN), INT32_MIN);
    EXPECT_EQ(s.ToDevice(INT32_MAX / 2), INT32_MAX - 1);
    EXPECT_EQ(DpiScale{96}.ToPage(INT32_MIN), INT32_MIN);
}

// ---- the bilinear filter that enlarges pictures for high-DPI displays

uint32_t Channel(uint32_t px, int shift) {
    return (px >> shift) & 0xFF;
}

TEST(Bilinear, InterpolatesBetweenPixelCentresAndRepeatsTheEdges) {
    Image ramp = MakeImage(2, 1);
    ramp.At(0, 0) = 0xFF000000;
    ramp.At(1, 0) = 0xFFFFFFFF;
    const Image out = Resize(ramp, 4, 1, StretchFilter::Bilinear);
    // Destination centres fall at source x -0.25, 0.25, 0.75 and 1.25.
    const int expected[] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x) {
        EXPECT_NEAR(static_cast<int>(Channel(out.At(x, 0), 16)), expected[x], 1) << x;
        EXPECT_EQ(Channel(out.At(x, 0), 24), 255u) << x;
    }
    // The box filter only repeats pixels at a whole factor.
    const Image box = Resize(ramp, 4, 1, StretchFilter::Smooth);
    EXPECT_EQ(box.At(1, 0), 0xFF000000u);
}

TEST(Bilinear, KeepsAFlatPictureFlatAndLendsNoColourFromTransparentPixels) {
    const Image flat = Resize(MakeImage(3, 3, 0xFF336699), 7, 5, StretchFilter::Bilinear);
    for (int y = 0; y < flat.height; ++y)
        for (int x = 0; x < flat.width; ++x)
            ASSERT_EQ(flat.At(x, y), 0xFF336699u) << x << "," << y;

    Image edge = MakeImage(2, 1);
    edge.At(0, 0) = 0xFFFF0000; // opaque red
    edge.At(1, 0) = 0x000000FF; // transparent blue
    const Image out = Resize(edge, 4, 1, StretchFilter::Bilinear);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(out.At(x, 0) & 0xFFFFFF, 0xFF0000u) << x; // still pure red
    }
    EXPECT_GT(Channel(out.At(1, 0), 24), Channel(out.At(2, 0), 24)); // fading out
    EXPECT_EQ(Channel(out.At(3, 0), 24), 0u);
}

} // namespace
} // namespace orv::gfx
