// Feeds arbitrary bytes to the object template readers: the preview reader
// (which never reports) and the object reader, loading into a record that
// sits in a GroupBox. A failed read leaves the record as it was; a read
// that succeeds is written again with a preview and read back the same.
#include "fuzz/check.h"
#include "model/object_template.h"

using namespace orv;
using namespace orv::model;

namespace {

using fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::Image preview;
    if (ReadObjectTemplatePreview(data, size, preview))
        Check(!preview.Empty() &&
                  preview.pixels.size() == static_cast<size_t>(preview.width) * preview.height,
              "a preview that reads has its pixels");

    TAuObject parent(TAuObjectKind::GroupBox);
    TAuObject& target = parent.AddChild(std::make_unique<TAuObject>(TAuObjectKind::Label));
    target.Name = "Target";
    ViewStream in(data, size);
    RecordingReporter r;
    bool ok = ReadObjectTemplate(in, target, &parent, "fuzz", r);
    Check(ok ? r.entries.empty() : r.entries.size() == 1, "one report for each failure");
    if (!ok) {
        TAuObject fresh(TAuObjectKind::Label);
        fresh.Name = "Target";
        Check(target.SameContent(fresh), "a failed read leaves the target alone");
        return 0;
    }
    gfx::Image img;
    img.width = kTemplatePreviewWidth;
    img.height = kTemplatePreviewHeight;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0xFFFFFFFFu);
    MemoryStream saved;
    Check(WriteObjectTemplate(saved, target, img, "fuzz", r), "a read template can be written");
    saved.Seek(0);
    TAuObject& copy = parent.AddChild(std::make_unique<TAuObject>(TAuObjectKind::Label));
    Check(ReadObjectTemplate(saved, copy, &parent, "fuzz", r), "a written template reads back");
    Check(copy.SameContent(target), "the same object comes back");
    return 0;
}
