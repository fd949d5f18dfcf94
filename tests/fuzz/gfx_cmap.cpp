// A font's character map as the platform hands it out: whatever the bytes,
// reading stays inside them, ends in bounded time, and what it reports is
// a sorted list of disjoint ranges of code points.
#include "fuzz/check.h"
#include "gfx/fontcmap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orv::gfx::CharCoverage coverage;
    const bool ok = coverage.Read(data, size);
    orv::fuzz::Check(ok || coverage.Empty(), "a refused map covers nothing");
    char32_t after = 0;
    bool first = true;
    for (const auto& [a, b] : coverage.Ranges()) {
        orv::fuzz::Check(a <= b && b <= 0x10FFFF, "every range is a range of code points");
        orv::fuzz::Check(first || a > after, "ranges are sorted and disjoint");
        orv::fuzz::Check(coverage.Covers(a) && coverage.Covers(b), "a range's ends are covered");
        after = b + 1;
        first = false;
    }
    return 0;
}
