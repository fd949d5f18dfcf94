// What the drawn-object tests share: comparing two images pixel by pixel
// and reporting the first difference.
#pragma once

#include "gfx/raster.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace orv::gfx::drawn::test {

// Eight uppercase hex digits, so an ARGB pixel prints with alpha first; the 16-byte buffer holds
// them and the terminator.
inline std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", static_cast<unsigned>(v));
    return b;
}

inline ::testing::AssertionResult SameImage(const Image& got, const Image& want) {
    if (got.width != want.width || got.height != want.height)
        return ::testing::AssertionFailure() << "size " << got.width << "x" << got.height
                                             << ", want " << want.width << "x" << want.height;
    // Pixel storage is checked against width times height, with negative sides counted as zero, so
    // a malformed image is reported before At reads outside its buffer.
    if (got.pixels.size() != static_cast<size_t>(got.width > 0 ? got.width : 0) *
                                 static_cast<size_t>(got.height > 0 ? got.height : 0))
        return ::testing::AssertionFailure() << "pixel count " << got.pixels.size();
    // Reports only the first differing pixel, in row order.
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
            if (got.At(x, y) != want.At(x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << Hex(got.At(x, y)) << ", want "
                       << Hex(want.At(x, y));
    return ::testing::AssertionSuccess();
}

inline uint32_t AlphaOf(uint32_t p) {
    return p >> 24;
}

} // namespace orv::gfx::drawn::test
