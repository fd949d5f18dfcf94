// Which characters a font has glyphs for, read from the character map
// ('cmap' table) of a TrueType or OpenType font as the platform hands it
// out. The text drawing uses it to find a font for the characters that the
// chosen font lacks (the font's own map is the only reliable answer for
// code points outside the basic plane).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orv::gfx {

class CharCoverage {
public:
    // Reads a 'cmap' table: the Unicode subtables of formats 4 (basic
    // plane) and 12 (all planes). False, with nothing covered, when the
    // bytes hold no such subtable or are damaged; every offset and count is
    // checked against the bytes there are.
    bool Read(const uint8_t* data, size_t size);

    bool Covers(char32_t cp) const;
    bool Empty() const { return ranges_.empty(); }
    // The covered code points as sorted, disjoint, inclusive ranges.
    const std::vector<std::pair<char32_t, char32_t>>& Ranges() const { return ranges_; }

private:
    std::vector<std::pair<char32_t, char32_t>> ranges_;
};

} // namespace orv::gfx
