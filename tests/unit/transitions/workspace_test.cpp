// What the effects share with the rest of the program and from frame to
// frame: the pseudo-random generator, which each thread draws from on its
// own, and the masks a transition reuses.
#include "base/random.h"
#include "gfx/raster.h"
#include "transitions/effects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace orv::transitions {
namespace {

using gfx::Image;

// The generator's arithmetic: step the state, then scale it to [0, n).
uint32_t NextOf(uint32_t& state, uint32_t n) {
    state = state * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(state) * n) >> 32);
}

Image Pattern(int w, int h, uint32_t base) {
    Image img = gfx::MakeImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.At(x, y) = base + static_cast<uint32_t>(x * 977 + y * 131);
    return img;
}

TEST(RandomGenerator, SequenceOfASeed) {
    Random::Seed(1);
    uint32_t s = 1;
    for (uint32_t n : {0u, 1u, 2u, 7u, 100u, 50u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        EXPECT_EQ(Random::Next(n), NextOf(s, n)) << n;
        EXPECT_EQ(Random::State(), s);
    }
    // From 0 the state steps to 1, then 134775814.
    Random::Seed(0);
    EXPECT_EQ(Random::Next(0), 0u);
    EXPECT_EQ(Random::State(), 1u);
    EXPECT_EQ(Random::Next(1000), static_cast<uint32_t>(134775814ull * 1000 >> 32));
}

TEST(RandomGenerator, EveryThreadDrawsItsOwnSequence) {
    // Transition workers reseed and draw (random squares on every frame,
    // shreds) while the interface thread draws for its own users: neither
    // may move the other's sequence.
    const Image old = Pattern(90, 70, 0xFF000000), pic = Pattern(90, 70, 0xFF800000);
    // What shreds draw after a seed, computed alone.
    Random::Seed(4242);
    Image alone;
    ComposeFrame(65, old, pic, 4, 40, alone);

    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 2; ++i)
        workers.emplace_back([&, i] {
            Image frame;
            while (!stop) {
                ComposeFrame(i == 0 ? 127 : 100, old, pic, 4, 50, frame);
                ++frames;
            }
        });
    bool sequenceKept = true;
    for (int round = 0; (round < 200 || frames < 100) && sequenceKept; ++round) {
        Random::Seed(static_cast<uint32_t>(round));
        uint32_t s = static_cast<uint32_t>(round);
        for (int i = 0; i < 2000; ++i)
            sequenceKept = sequenceKept && Random::Next(1000) == NextOf(s, 1000);
    }
    Random::Seed(4242);
    Image again;
    ComposeFrame(65, old, pic, 4, 40, again);
    stop = true;
    for (auto& w : workers)
        w.join();
    EXPECT_TRUE(sequenceKept);
    EXPECT_EQ(again.pixels, alone.pixels);

    // A new thread starts from the state 0, whatever this thread seeded.
    Random::Seed(99);
    uint32_t fresh = 1;
    std::thread([&] { fresh = Random::State(); }).join();
    EXPECT_EQ(fresh, 0u);
    EXPECT_EQ(Random::State(), 99u);
}

TEST(EffectWorkspace, MasksOnlyWhereNeededAndKeptForTheRun) {
    const int w = 61, h = 47;
    const Image old = Pattern(w, h, 0xFF000000), pic = Pattern(w, h, 0xFF800000);
    EffectWorkspace ws;
    Image frame;
    // Copies, the fade, the pivots and the pushes need no mask.
    for (int style : {1, 14, 16, 51, 57, 118, 119, 128, 135}) {
        ComposeFrame(style, old, pic, 4, 50, frame, &ws);
        EXPECT_EQ(ws.MaskBytes(), 0u) << style;
    }
    // The others draw through one (two for 85 and 99), kept from frame to
    // frame; every frame is the one drawn without a workspace.
    size_t bytes = 0;
    for (int style = 58; style <= 150; ++style)
        for (int p : {3, 50, 97}) {
            Random::Seed(11);
            ComposeFrame(style, old, pic, 4, p, frame, &ws);
            Random::Seed(11);
            Image plain;
            ComposeFrame(style, old, pic, 4, p, plain);
            ASSERT_EQ(frame.pixels, plain.pixels) << style << " at " << p;
            bytes = std::max(bytes, ws.MaskBytes());
        }
    EXPECT_GT(bytes, 0u);
    EXPECT_EQ(ws.MaskBytes(), bytes);
    ws.Release();
    EXPECT_EQ(ws.MaskBytes(), 0u);
}

} // namespace
} // namespace orv::transitions
