// Every effect against its slow, literal reference (reference.h), pixel for
// pixel, at odd sizes, several grains and progress values; and the whole
// table of display names.
#include "base/random.h"
#include "gfx/raster.h"
#include "reference.h"
#include "transitions/effects.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orv::transitions {
namespace {

using gfx::Image;

// Distinct pixels that tell the two pictures and every position apart.
Image Pattern(int w, int h, bool isNew) {
    // Each pixel packs a fixed alpha and marker byte, the column in bits 8 to 15 and the row in
    // the low byte. For example, (3, 5) in the new picture is 0xFF800305 and in the old one
    // 0xFF000305. With sides of at most 120 in kSizes, x and y each fit in a byte, so no two
    // pixels in one picture match, and bit 23 tells the pictures apart.
    Image img = gfx::MakeImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.At(x, y) = (isNew ? 0xFF800000u : 0xFF000000u) | static_cast<uint32_t>(x) << 8 |
                           static_cast<uint32_t>(y);
    return img;
}

struct Size {
    int w, h;
};

// Landscape, portrait and square pictures with odd sides, thin ones each
// way and a tiny one: the extents come from the longer side, and bands,
// periods and grids fall differently on each.
constexpr Size kSizes[] = {{61, 47}, {37, 53}, {45, 45}, {101, 13},
                           {14, 97}, {7, 5},   {1, 120}, {120, 1}};
// Steps are the grain handed to both ComposeFrame and the reference. With three steps, nine
// progress values and eight sizes, each effect has 216 frames to compare.
constexpr int kSteps[] = {4, 7, 30};
// Progress values run strictly between 0 and 100 and are spread unevenly, so bands and periods
// land at different offsets from frame to frame.
constexpr int kProgress[] = {1, 9, 26, 37, 50, 63, 74, 88, 99};

// Where the frame differs from the reference: the count and the first place.
std::string Difference(const Image& got, const Image& want) {
    // fx and fy stay at -1 only when nothing differs, and in that case they are never printed.
    int count = 0, fx = -1, fy = -1;
    // The scan bounds come from want, so the expected frame fixes the area compared, row by row,
    // top to bottom.
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (got.At(x, y) != want.At(x, y)) {
                // The post-increment tests the old count, so only the first mismatch in row-major
                // order records its place. Later ones just add to the count.
                if (count++ == 0)
                    fx = x, fy = y;
            }
    // An empty string means the frames match, and the callers test for exactly that.
    if (count == 0)
        return {};
    std::ostringstream s;
    // std::hex applies to both pixel values after it, so got and want print in the same base and
    // can be compared digit by digit.
    s << count << " pixels differ, first at (" << fx << ", " << fy << "): got " << std::hex
      << got.At(fx, fy) << ", want " << want.At(fx, fy);
    return s.str();
}

// The reference and ComposeFrame draw each frame from the same inputs and the same generator
// state. The test keeps one message per effect and reports them only after every combination has
// run, so a broken effect yields one failure, not up to 216.
TEST(EffectReferences, EveryEffectDrawsItsReferenceFrame) {
    // std::map keeps styles in ascending order, so failures are reported from the lowest effect
    // number up.
    std::map<int, std::string> failures; // the first failure of each effect
    // This counts only frames the reference actually defined, so the check after the loops can
    // tell an effect that was compared from one the reference mostly skipped.
    std::map<int, int> compared;
    for (const Size& size : kSizes) {
        // Both pictures are built once per size and shared by every effect, step and progress
        // value at that size.
        const Image old = Pattern(size.w, size.h, false), pic = Pattern(size.w, size.h, true);
        // Styles are numbered from 1 through kEffectCount, matching EffectName and the name table
        // below.
        for (int style = 1; style <= kEffectCount; ++style)
            for (int step : kSteps)
                for (int p : kProgress) {
                    // The seed depends on style and progress only, not on step or size. For
                    // example, style 65 at P 37 always seeds 65037, so the shreds and speckles get
                    // repeatable states.
                    Random::Seed(static_cast<uint32_t>(style * 1000 + p));
                    // The reference returns an optional frame; an empty one means the reference
                    // sets no rule for that frame.
                    const auto want = ref::Frame(style, old, pic, step, p);
                    if (!want)
                        continue; // a frame the effect may draw as it likes
                    // The generator is reseeded to the same value so ComposeFrame draws the same
                    // random sequence the reference just used. Without this, the effects that use
                    // the generator would differ from their reference on almost every frame.
                    Random::Seed(static_cast<uint32_t>(style * 1000 + p));
                    Image got;
                    // ComposeFrame writes the frame into got, which starts out empty.
                    ComposeFrame(style, old, pic, step, p, got);
                    // The count rises only once the reference has produced a frame, so skipped
                    // frames do not inflate it.
                    ++compared[style];
                    const std::string diff = Difference(got, *want);
                    // Only the first failure per style is kept. Later mismatches for the same
                    // effect are dropped, even at other sizes.
                    if (!diff.empty() && !failures.count(style)) {
                        // The message records size, step and progress, so one failing frame can be
                        // reproduced directly.
                        std::ostringstream s;
                        s << size.w << "x" << size.h << " step " << step << " P " << p << ": "
                          << diff;
                        failures[style] = s.str();
                    }
                }
    }
    // The effect's display name is added to each report, so a failure can be matched to the table
    // below.
    for (const auto& [style, what] : failures)
        ADD_FAILURE() << "effect " << style << " (" << EffectName(style) << "): " << what;
    // Every effect was compared, at nearly every size, step and progress.
    for (int style = 1; style <= kEffectCount; ++style)
        EXPECT_GE(compared[style], 100) << "effect " << style;
}

// Styles 119 to 122 are checked with step 4 at progress 3, 50 and 97. Sides summing to 15999,
// 16002 and 16005 fall on either side of the 16000 threshold.
TEST(EffectReferences, PivotsMatchOnLargePictures) {
    // The pivots work out each row's run of pixels inside the picture and
    // walk the frame in tiles; a picture whose sides add up to 16000 or
    // more tests every pixel instead. Both ways, and full HD, against the
    // reference.
    const Size sizes[] = {{1920, 1080}, {15997, 2}, {16000, 2}, {2, 16003}};
    for (const Size& size : sizes) {
        // At these sizes x and y no longer fit in a byte, so pixel values can repeat within a
        // picture. Each mismatch is still an exact inequality.
        const Image old = Pattern(size.w, size.h, false), pic = Pattern(size.w, size.h, true);
        for (int style = 119; style <= 122; ++style)
            for (int p : {3, 50, 97}) {
                // No seed is set before drawing, so these frames are compared without any matching
                // generator state.
                const auto want = ref::Frame(style, old, pic, 4, p);
                // The reference must define every pivot frame here, and ASSERT_TRUE ends the test
                // at the first one it does not.
                ASSERT_TRUE(want.has_value());
                Image got;
                ComposeFrame(style, old, pic, 4, p, got);
                // Comparing with "" passes only when Difference found no mismatched pixel, and a
                // failure prints the count and first place.
                EXPECT_EQ(Difference(got, *want), "")
                    << size.w << "x" << size.h << " effect " << style << " P " << p;
            }
    }
}

// This checks both directions for the listed styles. The same seed must reproduce the frame
// exactly, and a different seed must change it, which shows the frame really depends on the
// generator.
TEST(EffectReferences, ShredsAndSpecklesFollowTheGenerator) {
    // The shreds and speckles draw from the generator: a different state
    // gives a different frame, the same state the same one.
    const Image old = Pattern(61, 47, false), pic = Pattern(61, 47, true);
    // Each listed style is run once at 61x47, with step 4 and progress 50.
    for (int style : {65, 66, 67, 68, 76, 77, 78, 79, 100, 105, 109, 123, 124, 125, 126}) {
        // Fresh images for each style keep frames from one effect from leaking into the next
        // comparison.
        Image a, b, c;
        Random::Seed(1);
        // Frames a and b are drawn right after the same seed, so any difference between them means
        // the effect uses some state beyond the generator.
        ComposeFrame(style, old, pic, 4, 50, a);
        Random::Seed(1);
        ComposeFrame(style, old, pic, 4, 50, b);
        // Seed 2 must give a frame that differs in at least one pixel from seed 1 at this size and
        // progress.
        Random::Seed(2);
        ComposeFrame(style, old, pic, 4, 50, c);
        // The whole pixel buffers are compared, so a single changed pixel decides the result.
        EXPECT_EQ(a.pixels, b.pixels) << style;
        EXPECT_NE(a.pixels, c.pixels) << style;
    }
}

// The display names, letter for letter, misspellings included.
constexpr std::array<const char*, kEffectCount> kNames = {
    "Expand from right",                                       // 1
    "Expand from left",                                        // 2
    "Slide in from right",                                     // 3
    "Slide in from left",                                      // 4
    "Reveal from left",                                        // 5
    "Reveal from right",                                       // 6
    "Expand in from right",                                    // 7
    "Expand in from left",                                     // 8
    "Expand in to middle",                                     // 9
    "Expand out from middle",                                  // 10
    "Reveal out from middle",                                  // 11
    "Reveal in from sides",                                    // 12
    "Expand in from sides",                                    // 13
    "Unroll from left",                                        // 14
    "Unroll from right",                                       // 15
    "Build up from right",                                     // 16
    "Build up from left",                                      // 17
    "Expand from bottom",                                      // 18
    "Expand from top",                                         // 19
    "Slide in from bottom",                                    // 20
    "Slide in from top",                                       // 21
    "Reveal from top",                                         // 22
    "Reveal from bottom",                                      // 23
    "Expand in from bottom",                                   // 24
    "Expand in from top",                                      // 25
    "Expand in to middle (horiz)",                             // 26
    "Expand out from middle (horiz)",                          // 27
    "Reveal from middle (horiz)",                              // 28
    "Slide in from top / bottom",                              // 29
    "Expand in from top / bottom",                             // 30
    "Unroll from top",                                         // 31
    "Unroll from bottom",                                      // 32
    "Expand from bottom",                                      // 33
    "Expand in from top",                                      // 34
    "Expand from bottom right",                                // 35
    "Expand from top right",                                   // 36
    "Expand from top left",                                    // 37
    "Expand from bottom left",                                 // 38
    "Slide in from bottom right",                              // 39
    "Slide in from top right",                                 // 40
    "Slide in from top left",                                  // 41
    "Slide in from bottom left",                               // 42
    "Reveal from top left",                                    // 43
    "Reveal from bottom left",                                 // 44
    "Reveal from bottom right",                                // 45
    "Reveal from top right",                                   // 46
    "Appear and Contract to top left",                         // 47
    "Appear and Contract to bottom left",                      // 48
    "Appear and Contract to bottom right",                     // 49
    "Appear and Contract to top right",                        // 50
    "Appear and Contract to middle",                           // 51
    "Expand out from centre",                                  // 52
    "Reveal out from centre",                                  // 53
    "Reveal in to centre",                                     // 54
    "Quarters Reveal in to middle",                            // 55
    "Quarters Expand to middle",                               // 56
    "Quarters Slide in to middle",                             // 57
    "Curved Reveal from left",                                 // 58
    "Curved Reveal from right",                                // 59
    "Bars in from right",                                      // 60
    "Bars in from left",                                       // 61
    "Bars left then right",                                    // 62
    "Bars right then left",                                    // 63
    "Bars from both sides",                                    // 64
    "Uneven shred from right",                                 // 65
    "Uneven shred from left",                                  // 66
    "Uneven shred out from middle (horiz)",                    // 67
    "Uneven shred in to middle (horiz)",                       // 68
    "Curved Reveal from top",                                  // 69
    "Curved Reveal from bottom",                               // 70
    "Bars from bottom",                                        // 71
    "Bars from top",                                           // 72
    "Bars top then bottom",                                    // 73
    "Bars bottom then top",                                    // 74
    "Bars from top and bottom",                                // 75
    "Unven shred from bottom",                                 // 76
    "Uneven shred from top",                                   // 77
    "Uneven shred from horizon",                               // 78
    "Uneven shred in to horizon",                              // 79
    "Curved reveal from top left",                             // 80
    "Curved reveal from top right",                            // 81
    "Curved reveal from bottom left",                          // 82
    "Curved reveal from bottom right",                         // 83
    "Circular reveal from centre",                             // 84
    "Circular reveal to centre",                               // 85
    "Criss Cross reveal from bottom right",                    // 86
    "Criss Cross reveal from top right",                       // 87
    "Criss Cross reveal from bottom left",                     // 88
    "Criss Cross reveal from top left",                        // 89
    "Criss Cross reveal bounce from top left",                 // 90
    "Criss Cross reveal bounce from bottom left",              // 91
    "Criss Cross reveal bounce from top right",                // 92
    "Criss Cross reveal bounce from bottom right",             // 93
    "Criss Cross reveal from right top and bottom",            // 94
    "Criss Cross reveal from left top and bottom",             // 95
    "Criss Cross reveal from left right and bottom",           // 96
    "Criss Cross reveal from left right and top",              // 97
    "Criss Cross reveal from top left right and bottom",       // 98
    "Criss Cross reveal from bottom left top right",           // 99
    "Uneven shred from bottom and right",                      // 100
    "Uneven shred from top and right",                         // 101
    "Uneven shred from bottom and left",                       // 102
    "Uneven shred from top and left",                          // 103
    "Uneven shred from horiz and right",                       // 104
    "Uneven shred from horiz and left",                        // 105
    "Uneven shred from bottom and vert middle",                // 106
    "Uneven shred from top and vert middle",                   // 107
    "Uneven shred from centre",                                // 108
    "Uneven shred to centre",                                  // 109
    "Reveal diagonal from top left",                           // 110
    "Reveal diagonal from top right",                          // 111
    "Reveal diagonal from bottom left",                        // 112
    "Reveal diagonal from bottom right",                       // 113
    "Diagonal sweep from top left bottom right anticlockwise", // 114
    "Diagonal sweep from top left bottom right clockwise",     // 115
    "Starburst clockwise from center",                         // 116
    "Triangular shred to top left",                            // 117
    "Fade",                                                    // 118
    "Pivot from top left",                                     // 119
    "Pivot from bottom left",                                  // 120
    "Pivot from top right",                                    // 121
    "Pivot from bottom right",                                 // 122
    "Speckle appear from right",                               // 123
    "Speckle appear from left",                                // 124
    "Speckle appear from bottom",                              // 125
    "Speckle appear from top",                                 // 126
    "Random squares appear",                                   // 127
    "Push right",                                              // 128
    "Push left",                                               // 129
    "Push and squeeze right",                                  // 130
    "Push and squeeze left",                                   // 131
    "Push down",                                               // 132
    "Push up",                                                 // 133
    "Push and sqeeze down",                                    // 134
    "Push and sqeeze up",                                      // 135
    "Blind vertically",                                        // 136
    "Blind horizontally",                                      // 137
    "Uneven blind from left",                                  // 138
    "Uneven blind from right",                                 // 139
    "Uneven blind from top",                                   // 140
    "Uneven blind from bottom",                                // 141
    "Rectangular shred",                                       // 142
    "Sweep clockwise",                                         // 143
    "Sweep anticlockwise",                                     // 144
    "Rectangles apear from left and disapear to right",        // 145
    "Rectangles apear from right and disapear to left",        // 146
    "Rectangles apear from up and disapear to bottom",         // 147
    "Rectangles apear from bottom and disapear to up",         // 148
    "Rotational rectangle",                                    // 149
    "Rotational star",                                         // 150
};

// Each style from 1 through kEffectCount must return the text in the table, with its spelling
// exactly as written.
TEST(EffectNames, EveryNameOfTheTable) {
    // The table is zero-based while styles start at 1, so style 1 reads entry 0 and style 150
    // reads entry 149.
    for (int style = 1; style <= kEffectCount; ++style)
        EXPECT_EQ(EffectName(style), kNames[static_cast<size_t>(style - 1)]) << style;
}

} // namespace
} // namespace orv::transitions
