#include "gfx/fontcmap.h"

#include <algorithm>

namespace orv::gfx {

namespace {

// Big-endian reads inside [0, size); callers check the bounds first.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
uint32_t U32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

using RangeList = std::vector<std::pair<char32_t, char32_t>>;

void Add(RangeList& out, char32_t first, char32_t last) {
    if (!out.empty() && out.back().second + 1 >= first && out.back().first <= first) {
        out.back().second = std::max(out.back().second, last);
        return;
    }
    out.emplace_back(first, last);
}

void SortAndMerge(RangeList& r) {
    std::sort(r.begin(), r.end());
    RangeList merged;
    for (const auto& [a, b] : r) {
        if (!merged.empty() && merged.back().second + 1 >= a)
            merged.back().second = std::max(merged.back().second, b);
        else
            merged.emplace_back(a, b);
    }
    r = std::move(merged);
}

// Format 4: segments of the basic plane; a code point is covered when it
// maps to a glyph other than 0.
bool ReadFormat4(const uint8_t* t, size_t size, RangeList& out) {
    if (size < 14)
        return false;
    const size_t segCount = U16(t + 6) / 2;
    // endCode, reservedPad, startCode, idDelta, idRangeOffset.
    const size_t idRangeAt = 14 + 3 * 2 * segCount + 2;
    if (segCount == 0 || idRangeAt + 2 * segCount > size)
        return false;
    // Segments are sorted by their ends; a code point is read once, in the
    // first segment that holds it, so the work stays within the plane.
    uint32_t next = 0;
    for (size_t i = 0; i < segCount; ++i) {
        const uint32_t end = U16(t + 14 + 2 * i);
        const uint32_t start = std::max<uint32_t>(U16(t + 16 + 2 * segCount + 2 * i), next);
        const uint16_t delta = U16(t + 16 + 4 * segCount + 2 * i);
        const size_t rangeOffsetAt = idRangeAt + 2 * i;
        const uint16_t rangeOffset = U16(t + rangeOffsetAt);
        if (start > end)
            continue;
        next = end + 1;
        for (uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
            uint32_t glyph;
            if (rangeOffset == 0) {
                glyph = (c + delta) & 0xFFFF;
            } else {
                const size_t at = rangeOffsetAt + rangeOffset + 2 * static_cast<size_t>(c - start);
                if (at + 2 > size)
                    break;
                glyph = U16(t + at);
                if (glyph != 0)
                    glyph = (glyph + delta) & 0xFFFF;
            }
            if (glyph != 0)
                Add(out, c, c);
        }
    }
    SortAndMerge(out);
    return true;
}

// Format 12: groups of consecutive code points on consecutive glyphs.
bool ReadFormat12(const uint8_t* t, size_t size, RangeList& out) {
    if (size < 16)
        return false;
    const uint32_t groups = U32(t + 12);
    if (groups > (size - 16) / 12)
        return false;
    out.reserve(groups);
    for (uint32_t g = 0; g < groups; ++g) {
        const uint8_t* p = t + 16 + 12 * static_cast<size_t>(g);
        uint32_t first = U32(p);
        uint32_t last = std::min<uint32_t>(U32(p + 4), 0x10FFFF);
        if (U32(p + 8) == 0) // the first code point maps to the missing glyph
            ++first;
        if (first > last)
            continue;
        out.emplace_back(first, last);
    }
    SortAndMerge(out);
    return true;
}

} // namespace

bool CharCoverage::Read(const uint8_t* data, size_t size) {
    ranges_.clear();
    if (!data || size < 4)
        return false;
    const size_t tables = U16(data + 2);
    if (tables > (size - 4) / 8)
        return false;
    // The best Unicode subtable: all planes first, then the basic plane,
    // then a symbol font's private-use map.
    size_t full = 0, basic = 0, symbol = 0;
    for (size_t i = 0; i < tables; ++i) {
        const uint8_t* rec = data + 4 + 8 * i;
        const uint16_t platform = U16(rec), encoding = U16(rec + 2);
        const uint32_t offset = U32(rec + 4);
        if (offset > size - 2)
            continue;
        const uint16_t format = U16(data + offset);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (unicode && format == 12 && !full)
            full = offset;
        else if (unicode && format == 4 && !basic)
            basic = offset;
        else if (platform == 3 && encoding == 0 && format == 4 && !symbol)
            symbol = offset;
    }
    RangeList r;
    bool ok = false;
    if (full)
        ok = ReadFormat12(data + full, size - full, r);
    if (!ok && basic) {
        r.clear();
        ok = ReadFormat4(data + basic, size - basic, r);
    }
    if (!ok && symbol) {
        r.clear();
        ok = ReadFormat4(data + symbol, size - symbol, r);
        // The platform shows a symbol font's U+F0xx glyphs for the codes
        // 0x00..0xFF as well.
        if (ok) {
            RangeList low;
            for (const auto& [a, b] : r)
                if (b >= 0xF000 && a <= 0xF0FF)
                    low.emplace_back(std::max<char32_t>(a, 0xF000) - 0xF000,
                                     std::min<char32_t>(b, 0xF0FF) - 0xF000);
            r.insert(r.end(), low.begin(), low.end());
            SortAndMerge(r);
        }
    }
    if (!ok)
        return false;
    ranges_ = std::move(r);
    return true;
}

bool CharCoverage::Covers(char32_t cp) const {
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), cp,
                               [](char32_t v, const auto& r) { return v < r.first; });
    return it != ranges_.begin() && cp <= std::prev(it)->second;
}

} // namespace orv::gfx
