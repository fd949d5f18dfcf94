// Feeds arbitrary bytes to the reader of pasted objects, inside a Panel.
// Whatever it accepts must write back as a block that reads to the same
// objects.
#include "editor/objects.h"
#include "fuzz/check.h"

using namespace orv;
using namespace orv::editor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    model::TAuObject container(model::TAuObjectKind::Panel);
    std::vector<std::unique_ptr<model::TAuObject>> read;
    RecordingReporter r;
    bool ok = ReadObjectsPayload(data, size, &container, read, r);
    fuzz::Check(ok ? r.entries.empty() : r.entries.size() == 1, "one report for each failure");
    std::vector<const model::TAuObject*> objects;
    for (const auto& o : read)
        objects.push_back(o.get());
    std::vector<uint8_t> block;
    fuzz::Check(WriteObjectsPayload(objects, block, r), "read objects can be written");
    std::vector<std::unique_ptr<model::TAuObject>> again;
    fuzz::Check(ReadObjectsPayload(block.data(), block.size(), &container, again, r),
                "a written block reads");
    fuzz::Check(again.size() == read.size(), "same count");
    for (size_t i = 0; i < read.size(); ++i)
        fuzz::Check(again[i]->SameContent(*read[i]), "same content");
    return 0;
}
