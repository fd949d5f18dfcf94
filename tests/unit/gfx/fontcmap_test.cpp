#include "gfx/fontcmap.h"

#include <gtest/gtest.h>

#include <array>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orv::gfx {
namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}

struct Segment {
    uint16_t start, end, delta, rangeOffset;
};

// A format 4 subtable; glyphs are appended after the segment arrays.
Bytes Format4(const std::vector<Segment>& segs, const std::vector<uint16_t>& glyphs = {}) {
    Bytes t;
    Put16(t, 4);
    Put16(t, 0); // length (not relied on)
    Put16(t, 0);
    Put16(t, static_cast<uint32_t>(segs.size() * 2));
    Put16(t, 0);
    Put16(t, 0);
    Put16(t, 0);
    for (const Segment& s : segs)
        Put16(t, s.end);
    Put16(t, 0);
    for (const Segment& s : segs)
        Put16(t, s.start);
    for (const Segment& s : segs)
        Put16(t, s.delta);
    for (const Segment& s : segs)
        Put16(t, s.rangeOffset);
    for (uint16_t g : glyphs)
        Put16(t, g);
    return t;
}

Bytes Format12(const std::vector<std::array<uint32_t, 3>>& groups) {
    Bytes t;
    Put16(t, 12);
    Put16(t, 0);
    Put32(t, static_cast<uint32_t>(16 + 12 * groups.size()));
    Put32(t, 0);
    Put32(t, static_cast<uint32_t>(groups.size()));
    for (const auto& g : groups)
        for (uint32_t v : g)
            Put32(t, v);
    return t;
}

struct Sub {
    uint16_t platform, encoding;
    Bytes table;
};

Bytes Cmap(const std::vector<Sub>& subs) {
    Bytes b;
    Put16(b, 0);
    Put16(b, static_cast<uint32_t>(subs.size()));
    uint32_t offset = static_cast<uint32_t>(4 + 8 * subs.size());
    for (const Sub& s : subs) {
        Put16(b, s.platform);
        Put16(b, s.encoding);
        Put32(b, offset);
        offset += static_cast<uint32_t>(s.table.size());
    }
    for (const Sub& s : subs)
        b.insert(b.end(), s.table.begin(), s.table.end());
    return b;
}

TEST(CharCoverage, ReadsTheBasicPlaneMapWithDeltasAndGlyphArrays) {
    // A..C by delta (glyphs 1..3); a..c through the glyph array where "b"
    // maps to glyph 0 (missing); the closing segment 0xFFFF.
    // idRangeOffset of segment 1 (at byte 14 + 6*3 + 2 + 2*1 = 36) points
    // at the glyph array right after the offsets (byte 40): 4 bytes on.
    const Bytes cmap = Cmap({{3, 1,
                              Format4({{0x41, 0x43, static_cast<uint16_t>(1 - 0x41), 0},
                                       {0x61, 0x63, 0, 4},
                                       {0xFFFF, 0xFFFF, 1, 0}},
                                      {7, 0, 9})}});
    CharCoverage c;
    ASSERT_TRUE(c.Read(cmap.data(), cmap.size()));
    EXPECT_TRUE(c.Covers('A'));
    EXPECT_TRUE(c.Covers('C'));
    EXPECT_FALSE(c.Covers('D'));
    EXPECT_TRUE(c.Covers('a'));
    EXPECT_FALSE(c.Covers('b'));
    EXPECT_TRUE(c.Covers('c'));
    EXPECT_FALSE(c.Covers(0xFFFF));
}

TEST(CharCoverage, PrefersTheMapOfAllPlanes) {
    // The basic-plane map lacks the emoji; the full map has it, and its
    // first group starts on the missing glyph.
    const Bytes cmap = Cmap(
        {{3, 1, Format4({{0x20, 0x7E, 0, 0}, {0xFFFF, 0xFFFF, 1, 0}})},
         {3, 10, Format12({{0x20, 0x7E, 0}, {0x4E00, 0x4E0F, 200}, {0x1F600, 0x1F64F, 500}})}});
    CharCoverage c;
    ASSERT_TRUE(c.Read(cmap.data(), cmap.size()));
    EXPECT_FALSE(c.Covers(0x20)); // glyph 0
    EXPECT_TRUE(c.Covers(0x21));
    EXPECT_TRUE(c.Covers(0x4E0F));
    EXPECT_FALSE(c.Covers(0x4E10));
    EXPECT_TRUE(c.Covers(0x1F600));
    EXPECT_FALSE(c.Covers(0x1F650));
}

TEST(CharCoverage, ASymbolFontAlsoCoversTheCodesOfItsPrivateUseMap) {
    const Bytes cmap =
        Cmap({{3, 0, Format4({{0xF020, 0xF0FF, 0x1000, 0}, {0xFFFF, 0xFFFF, 1, 0}})}});
    CharCoverage c;
    ASSERT_TRUE(c.Read(cmap.data(), cmap.size()));
    EXPECT_TRUE(c.Covers(0xF04A));
    EXPECT_TRUE(c.Covers('J'));
    EXPECT_FALSE(c.Covers(0x10));
}

TEST(CharCoverage, DamagedMapsAreRefusedWithoutReadingPastTheBytes) {
    CharCoverage c;
    Bytes good = Cmap({{3, 10, Format12({{0x41, 0x5A, 1}})}});
    // Every cut of a good map is read safely; the cut ones cover nothing.
    for (size_t n = 0; n < good.size(); ++n) {
        const Bytes cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_FALSE(c.Read(cut.data(), cut.size())) << n;
        EXPECT_TRUE(c.Empty());
    }
    // A group count far beyond the bytes is refused before anything is
    // reserved for it.
    Bytes huge = good;
    huge[4 + 8 + 12] = 0x7F;
    EXPECT_FALSE(c.Read(huge.data(), huge.size()));
    // A subtable offset beyond the end.
    Bytes far = good;
    far[8] = 0x7F;
    EXPECT_FALSE(c.Read(far.data(), far.size()));
    EXPECT_TRUE(c.Read(good.data(), good.size()));
    EXPECT_TRUE(c.Covers('Q'));
}

// A real font's map against fontconfig's reading of the same font: the
// 'cmap' table of DejaVu Sans 2.37 and the character set fc-query lists for
// that font file (tests/data/fonts), which must be the same code points.
TEST(CharCoverage, AgreesWithFontconfigOnARealFont) {
    const std::string dir = std::string(ORVEXA_TEST_DATA) + "/fonts/";
    std::ifstream cmapFile(dir + "dejavu-sans.cmap", std::ios::binary);
    const Bytes cmap((std::istreambuf_iterator<char>(cmapFile)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(cmap.empty());
    CharCoverage c;
    ASSERT_TRUE(c.Read(cmap.data(), cmap.size()));
    std::ifstream listed(dir + "dejavu-sans.fc-charset");
    std::vector<std::pair<char32_t, char32_t>> expected;
    std::string range;
    while (listed >> range) {
        const size_t dash = range.find('-');
        const auto a = static_cast<char32_t>(std::stoul(range.substr(0, dash), nullptr, 16));
        const auto b = dash == std::string::npos
                           ? a
                           : static_cast<char32_t>(std::stoul(range.substr(dash + 1), nullptr, 16));
        // fontconfig lists neighbours separately now and then: merge them.
        if (!expected.empty() && expected.back().second + 1 == a)
            expected.back().second = b;
        else
            expected.emplace_back(a, b);
    }
    ASSERT_GT(expected.size(), 100u);
    EXPECT_EQ(c.Ranges(), expected);
    // Its map of the basic plane alone (the two subtables of all planes
    // made unknown) gives the same code points below U+10000.
    Bytes basic = cmap;
    basic[4 + 8 * 1 + 1] = 7;  // (0, 4) -> (7, 4)
    basic[4 + 8 * 4 + 3] = 99; // (3, 10) -> (3, 99)
    CharCoverage b;
    ASSERT_TRUE(b.Read(basic.data(), basic.size()));
    std::vector<std::pair<char32_t, char32_t>> below;
    for (const auto& [first, last] : expected)
        if (first < 0x10000)
            below.emplace_back(first, std::min<char32_t>(last, 0xFFFF));
    EXPECT_EQ(b.Ranges(), below);
    // Spot checks: the emoji of the script table, and what the font lacks.
    EXPECT_TRUE(c.Covers(0x1F600));
    EXPECT_FALSE(c.Covers(0x1F44D));
    EXPECT_TRUE(c.Covers(0x05D0));
    EXPECT_FALSE(c.Covers(0x65E5));
}

} // namespace
} // namespace orv::gfx
