// Feeds arbitrary bytes to the reader of a web folder's list of what
// publishing wrote: a folder is replaced only when everything in it is on
// that list, so the reader must take nothing that is not a whole line of
// the text after our own header.
#include "fuzz/check.h"
#include "webpub/webfolder.h"

#include <set>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::set<std::string> entries = {"left from before"};
    const bool ok = orv::webpub::ReadPublishedList(text, entries);
    orv::fuzz::Check(ok || entries.empty(), "a refused text gives no entries");
    orv::fuzz::Check(!ok || text.rfind("# Orvexa web page folder:", 0) == 0,
                     "a list starts with the header");
    for (const std::string& e : entries) {
        orv::fuzz::Check(!e.empty() && e[0] != '#', "no empty or comment entries");
        orv::fuzz::Check(e.find('\n') == std::string::npos, "an entry is one line");
        const size_t at = text.find("\n" + e);
        orv::fuzz::Check(at != std::string_view::npos, "an entry is a line of the text");
    }
    return 0;
}
