// Version strings of arbitrary executables: the reader of start-up and the
// locating step of the in-place patch, then a patch of the found value in
// memory, and the resource laid out again with new strings. Nothing may be
// read or written outside the input.
#include "base/stream.h"
#include "fuzz/check.h"
#include "pe/pe_error.h"
#include "pe/version_info.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orv;
    {
        ViewStream s(data, size);
        std::u16string value;
        pe::ReadVersionStringFrom(s, "OriginalFilename", value);
    }
    try {
        ViewStream s(data, size);
        int64_t position = 0;
        std::vector<uint8_t> res = pe::LocateVersionResource(s, position);
        fuzz::Check(position >= 0 && static_cast<uint64_t>(position) + res.size() <= size,
                    "the version resource lies inside the file");
        pe::VersionValue v;
        if (pe::FindVersionValue(res.data(), res.size(), pe::kVersionTable, "FileDescription", v))
            pe::WriteVersionValue(res.data(), res.size(), v, std::u16string(120, u'x'));
    } catch (const pe::ResourceUpdateError&) {
    } catch (const StreamError&) {
    }
    // The input taken as a version resource itself.
    std::vector<uint8_t> copy(data, data + size);
    pe::VersionValue v;
    if (pe::FindVersionValue(copy.data(), copy.size(), "040904E4", "CompanyName", v)) {
        pe::ReadVersionValue(copy.data(), copy.size(), v);
        pe::WriteVersionValue(copy.data(), copy.size(), v, u"Replaced company name");
    }
    // Laid out again with new strings: what comes out reads back with them.
    try {
        const bool had = pe::FindVersionValue(data, size, pe::kVersionTable, "ProductName", v);
        std::vector<uint8_t> out = pe::RebuildVersionResource(
            data, size, {{"CompanyName", u""}, {"ProductName", u"Fuzzed product"}});
        fuzz::Check(!had || (pe::FindVersionValue(out.data(), out.size(), pe::kVersionTable,
                                                  "ProductName", v) &&
                             pe::ReadVersionValue(out.data(), out.size(), v) == u"Fuzzed product"),
                    "a rebuilt resource holds the new text");
    } catch (const pe::ResourceUpdateError&) {
    }
    return 0;
}
