// Feeds arbitrary bytes to the page template readers: the preview reader
// (which never reports) and the page reader. A failed read reports once and
// leaves the target page as it was; a read that succeeds keeps the target's
// caption and is written again with a preview and read back the same.
#include "fuzz/check.h"
#include "model/page_template.h"

using namespace orv;
using namespace orv::model;

namespace {

using fuzz::Check;

std::vector<uint8_t> Bytes(const TPageRecord& page) {
    MemoryStream m;
    RecordingReporter r;
    Check(WritePageRecord(m, page, r), "a page that was read can be written");
    return m.Data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::Image preview;
    if (ReadPageTemplatePreview(data, size, preview))
        Check(!preview.Empty() &&
                  preview.pixels.size() == static_cast<size_t>(preview.width) * preview.height,
              "a preview that reads has its pixels");

    auto target = MakeBlankPage("Target");
    target->Width = 321;
    const std::vector<uint8_t> before = Bytes(*target);
    RecordingReporter r;
    bool ok = ReadPageTemplate(data, size, *target, "fuzz", r);
    Check(ok ? r.entries.empty() : r.entries.size() == 1, "one report for each failure");
    if (!ok) {
        Check(Bytes(*target) == before, "a failed read leaves the target alone");
        return 0;
    }
    Check(target->Caption == "Target", "the target keeps its caption");
    gfx::Image img;
    img.width = kPagePreviewWidth;
    img.height = kPagePreviewHeight;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0xFFFFFFFFu);
    MemoryStream saved;
    Check(WritePageTemplate(saved, *target, img, "fuzz", r), "a read template can be written");
    auto copy = MakeBlankPage("Target");
    Check(ReadPageTemplate(saved.Data().data(), saved.Data().size(), *copy, "fuzz", r),
          "a written template reads back");
    Check(Bytes(*copy) == Bytes(*target), "the same page comes back");
    return 0;
}
