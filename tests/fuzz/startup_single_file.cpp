// Feeds arbitrary bytes as a single-file menu to the search for its packed
// folder, and unpacks what it accepts into a scratch folder (emptied after
// every input): an accepted packed folder lies in front of its trailer, and
// the unpacker never finds it damaged (a name it refuses, or a file it
// cannot create, may still stop it).
#include "base/fsys.h"
#include "base/packfolder.h"
#include "base/stream.h"
#include "startup/startup.h"

#include "check.h"

#include <string>
#include <unistd.h>

namespace {
class Recorder : public orv::Reporter {
public:
    int Show(const std::string& text, const std::string&, uint32_t flags) override {
        damaged = damaged || text == orv::kPackedDataDamagedText;
        return orv::DefaultAnswer(flags);
    }
    bool damaged = false;
};

const std::string& Scratch() {
    static std::string dir = [] {
        std::string d =
            orv::fsys::TempFolder() + "/orvexa-fuzz-single-file-" + std::to_string(getpid());
        orv::fsys::CreateDir(d);
        return d;
    }();
    return dir;
}

void Empty(const std::string& dir) {
    std::vector<std::string> names;
    orv::fsys::ListDir(dir, true, names);
    for (const auto& n : names)
        orv::DeleteFolderTree(orv::fsys::Join(dir, n));
    orv::fsys::ListDir(dir, false, names);
    for (const auto& n : names)
        orv::fsys::RemoveFile(orv::fsys::Join(dir, n));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int64_t n = static_cast<int64_t>(size);
    orv::ViewStream s(data, size);
    std::optional<orv::PackedFolderPlace> place;
    try {
        place = orv::FindPackedFolder(s, n);
    } catch (const orv::StreamError&) {
        orv::fuzz::Check(false, "the search reads only inside the file");
    }
    if (!place)
        return 0;
    orv::fuzz::Check(place->offset >= 0 && place->size >= 8 && place->offset + place->size + 4 <= n,
                     "the packed folder and its trailer lie inside the file");
    orv::SubStream packed(s, place->offset, place->size);
    Recorder r;
    orv::UnpackFolder(packed, Scratch(), r);
    orv::fuzz::Check(!r.damaged, "an accepted packed folder is not damaged");
    Empty(Scratch());
    return 0;
}
