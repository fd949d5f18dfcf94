// The browser transitions that stand for the player's effects: each one,
// half way through, shows the same pixels as the effect it stands for.
#include "transitions/effects.h"
#include "webpub/webslides.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orv {
namespace {

constexpr int kW = 100, kH = 60;

// Every pixel names its picture (the top byte of its colour) and its
// place, so a frame shows where each of its pixels came from.
gfx::Image Numbered(uint32_t which) {
    gfx::Image img;
    img.width = kW;
    img.height = kH;
    img.pixels.resize(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            img.At(x, y) = 0xFF000000u | which << 16 | static_cast<uint32_t>(x) << 8 |
                           static_cast<uint32_t>(y);
    return img;
}

// The pixel a browser shows at (x, y) half way through a transition,
// worked out from what the motion does: a wipe uncovers the new picture
// in place from the edge it names; a slide moves the new one in from its
// edge over the old one standing still; a push moves the old one out on
// the far side as well.
uint32_t HalfWay(const std::string& motion, int x, int y, const gfx::Image& o,
                 const gfx::Image& n) {
    const int hw = kW / 2, hh = kH / 2;
    if (motion == "wipe-left")
        return x < hw ? n.At(x, y) : o.At(x, y);
    if (motion == "wipe-right")
        return x >= hw ? n.At(x, y) : o.At(x, y);
    if (motion == "wipe-top")
        return y < hh ? n.At(x, y) : o.At(x, y);
    if (motion == "wipe-bottom")
        return y >= hh ? n.At(x, y) : o.At(x, y);
    if (motion == "slide-right")
        return x >= hw ? n.At(x - hw, y) : o.At(x, y);
    if (motion == "slide-left")
        return x < hw ? n.At(x + hw, y) : o.At(x, y);
    if (motion == "slide-bottom")
        return y >= hh ? n.At(x, y - hh) : o.At(x, y);
    if (motion == "slide-top")
        return y < hh ? n.At(x, y + hh) : o.At(x, y);
    if (motion == "push-right")
        return x >= hw ? n.At(x - hw, y) : o.At(x + hw, y);
    if (motion == "push-left")
        return x < hw ? n.At(x + hw, y) : o.At(x - hw, y);
    if (motion == "push-bottom")
        return y >= hh ? n.At(x, y - hh) : o.At(x, y + hh);
    if (motion == "push-top")
        return y < hh ? n.At(x, y + hh) : o.At(x, y - hh);
    ADD_FAILURE() << "no reference for " << motion;
    return 0;
}

TEST(WebSlides, EachBrowserTransitionShowsWhatItsEffectShowsHalfWay) {
    const gfx::Image before = Numbered(0x11), after = Numbered(0x77);
    int mapped = 0;
    for (int style = 1; style <= transitions::kEffectCount; ++style) {
        const std::string motion = webpub::WebTransition(style);
        if (motion.empty())
            continue;
        ++mapped;
        SCOPED_TRACE(std::string(transitions::EffectName(style)) + " as " + motion);
        gfx::Image frame;
        transitions::ComposeFrame(style, before, after, 4, 50, frame);
        ASSERT_EQ(frame.width, kW);
        if (motion == "fade") {
            // Half of each: the picture byte half way between.
            EXPECT_EQ((frame.At(10, 10) >> 16) & 0xFF, (0x11u + 0x77u) / 2);
            continue;
        }
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                wrong += frame.At(x, y) != HalfWay(motion, x, y, before, after);
        EXPECT_EQ(wrong, 0);
    }
    // Fade, four wipes, four slides and four pushes.
    EXPECT_EQ(mapped, 13);
}

TEST(WebSlides, TransitionTimeIsOneDelayPerStep) {
    struct Case {
        int step, delay, ms;
    } cases[] = {
        {4, 50, 1250},      // 25 steps
        {3, 10, 340},       // 34 steps, the last one short
        {100, 0, 0},        // at once
        {0, 20, 2000},      // a step of 0 counts as 1
        {250, 20, 20},      // above 100 counts as 100
        {65536 + 10, 5, 50} // only the low 16 bits are handed over
    };
    for (const Case& c : cases)
        EXPECT_EQ(webpub::TransitionMs(c.step, c.delay), c.ms) << c.step << " " << c.delay;
}

} // namespace
} // namespace orv
