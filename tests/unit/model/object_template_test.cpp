/*
 * Checks the object template format from end to end. WriteObjectTemplate is expected to write a
 * magic number, then an offset, then the object's record exactly as WriteObjectRecord writes it,
 * then a preview bitmap at that offset. ReadObjectTemplatePreview only answers yes or no.
 * ReadObjectTemplate reports through the reporter and must leave its target untouched when it
 * fails. The last test covers NextTemplateName's numbering and the save and load wrappers for
 * files.
 */
#include "base/stream.h"
#include "fixtures.h"
#include "model/object_template.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace orv::model {
namespace {

// Fills a preview of the template size with one colour and sets a single different pixel at (1,
// 2), so the read-back checks the pixels and not only the size.
gfx::Image Preview(uint32_t colour) {
    gfx::Image img;
    img.width = kTemplatePreviewWidth;
    img.height = kTemplatePreviewHeight;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, colour);
    img.At(1, 2) = 0xFF102030;
    return img;
}

// A group box holding one button gives a record with a nested child, so the round trip checks
// children as well as the top object's own fields.
std::unique_ptr<TAuObject> GroupWithChild() {
    auto g = std::make_unique<TAuObject>(TAuObjectKind::GroupBox);
    g->Name = "GroupBox1";
    g->Width = 200;
    auto& b = g->AddChild(std::make_unique<TAuObject>(TAuObjectKind::Button));
    b.Name = "Button1";
    b.Left = 12;
    return g;
}

// Decodes the 32-bit value at byte offset at the same way MemoryStream::ReadI32 does, so the test
// agrees with the writer on byte order.
int32_t I32At(const std::vector<uint8_t>& v, size_t at) {
    MemoryStream m(v.data() + at, 4);
    return m.ReadI32();
}

TEST(ObjectTemplate, WritesMagicRecordAndPreviewAtTheOffsetItNames) {
    auto obj = GroupWithChild();
    RecordingReporter r;
    MemoryStream s;
    ASSERT_TRUE(WriteObjectTemplate(s, *obj, Preview(0xFFFFFFFF), "t", r));
    MemoryStream rec;
    ASSERT_TRUE(WriteObjectRecord(rec, *obj, r));
    const auto& bytes = s.Data();
    EXPECT_EQ(I32At(bytes, 0), kObjectTemplateMagic);
    int32_t p = I32At(bytes, 4);
    // The preview offset must point just past the 8-byte header and the record: a 300-byte record
    // would put it at 308.
    EXPECT_EQ(p, static_cast<int32_t>(8 + rec.Size()));
    EXPECT_TRUE(std::equal(rec.Data().begin(), rec.Data().end(), bytes.begin() + 8));
    // 'B' then 'M' is the signature of a BMP file, so the preview is stored as a bitmap file image
    // that starts at the offset.
    EXPECT_EQ(bytes[static_cast<size_t>(p)], 'B');
    EXPECT_EQ(bytes[static_cast<size_t>(p) + 1], 'M');

    gfx::Image back;
    ASSERT_TRUE(ReadObjectTemplatePreview(bytes.data(), bytes.size(), back));
    // These are the preview sizes the test expects of kTemplatePreviewWidth and
    // kTemplatePreviewHeight.
    EXPECT_EQ(back.width, 64);
    EXPECT_EQ(back.height, 48);
    EXPECT_EQ(back.At(1, 2), 0xFF102030u);

    // Rewinds so the object read starts at the magic, not at the end where the writer left the
    // stream.
    s.Seek(0);
    TAuObject read;
    ASSERT_TRUE(ReadObjectTemplate(s, read, nullptr, "t", r));
    EXPECT_TRUE(read.SameContent(*obj));
    // A successful read adds nothing to the reporter.
    EXPECT_TRUE(r.entries.empty());
    // Nothing is written without a preview.
    MemoryStream none;
    EXPECT_FALSE(WriteObjectTemplate(none, *obj, gfx::Image(), "t", r));
}

TEST(ObjectTemplate, DamagedFilesAreRefusedAndLeaveTheTargetAlone) {
    auto obj = GroupWithChild();
    RecordingReporter r;
    MemoryStream s;
    ASSERT_TRUE(WriteObjectTemplate(s, *obj, Preview(0xFF00FF00), "t", r));
    std::vector<uint8_t> good = s.Data();
    int32_t p = I32At(good, 4);

    // Previews: never a message, just not listed.
    gfx::Image img;
    // Takes the bytes by value so each call can pass its own cut or patched copy of the file.
    auto preview = [&](std::vector<uint8_t> v) {
        return ReadObjectTemplatePreview(v.data(), v.size(), img);
    };
    // Seven bytes are one short of the 8-byte header of magic and offset.
    EXPECT_FALSE(preview({good.begin(), good.begin() + 7}));
    std::vector<uint8_t> v = good;
    // Flipping the low bit of the first byte breaks the magic while the offset and bitmap stay
    // valid.
    v[0] ^= 1;
    EXPECT_FALSE(preview(v));
    // Each value puts the preview somewhere it cannot start: 0 and 7 are inside the header,
    // good.size() is at the end and -5 is before the start, and p + 1 is one byte past the
    // bitmap's signature.
    for (int32_t bad : {0, 7, static_cast<int32_t>(good.size()), -5, p + 1}) {
        v = good;
        MemoryStream w;
        w.WriteI32(bad);
        // Overwrites only the offset field at bytes 4 to 7 and leaves the magic and the record as
        // they are.
        std::copy(w.Data().begin(), w.Data().end(), v.begin() + 4);
        EXPECT_FALSE(preview(v)) << bad;
    }
    // Dropping the last ten bytes cuts into the bitmap itself, so the preview is refused even
    // though its offset and signature are still right.
    EXPECT_FALSE(preview({good.begin(), good.end() - 10}));

    // The object: a wrong magic shows the format message; a cut record is
    // reported by the record reader; the target keeps its content.
    TAuObject target(TAuObjectKind::Label);
    target.Name = "Keep";
    v = good;
    // The object read is tested with a flip in the magic's second byte, where the preview checks
    // flipped the first.
    v[1] ^= 1;
    MemoryStream m1(v);
    EXPECT_FALSE(ReadObjectTemplate(m1, target, nullptr, "t", r));
    // Each failed read adds exactly one entry: this one for the wrong magic, and the cut record
    // below adds the second.
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].text, "File format error.");
    EXPECT_EQ(r.entries[0].caption, "Error");
    // Cutting at 40 bytes keeps the magic and offset but ends inside the record, so the record
    // reader raises the second report.
    MemoryStream m2(std::vector<uint8_t>(good.begin(), good.begin() + 40));
    EXPECT_FALSE(ReadObjectTemplate(m2, target, nullptr, "t", r));
    EXPECT_EQ(r.entries.size(), 2u);
    // Neither failure may half-fill the target, so its name and kind stay as they were set before
    // the reads.
    EXPECT_EQ(target.Name, "Keep");
    EXPECT_EQ(target.Kind(), TAuObjectKind::Label);
}

TEST(ObjectTemplate, FilesAndTheirNames) {
    orv::test::TempDir dir;
    std::set<std::string> taken = {"Button001"};
    auto exists = [&](const std::string& n) { return taken.count(n) > 0; };
    // Names are the base plus a three-digit number, starting at 001, and the first name that
    // exists rejects is used: Button001 is taken, so Button002 is chosen.
    EXPECT_EQ(NextTemplateName("Button", exists), "Button002");
    taken.insert("Button002");
    EXPECT_EQ(NextTemplateName("Button", exists), "Button003");
    EXPECT_EQ(NextTemplateName("Image", exists), "Image001");
    // With Bevel001 to Bevel999 all taken, the number grows to four digits, giving Bevel1000,
    // instead of failing.
    for (int i = 1; i <= 999; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "Bevel%03d", i);
        taken.insert(n);
    }
    EXPECT_EQ(NextTemplateName("Bevel", exists), "Bevel1000");

    auto obj = GroupWithChild();
    RecordingReporter r;
    std::string file = dir / "GroupBox001";
    ASSERT_TRUE(SaveObjectTemplate(file, *obj, Preview(0xFFFFFFFF), r));
    gfx::Image img;
    EXPECT_TRUE(LoadObjectTemplatePreview(file, img));
    TAuObject read;
    ASSERT_TRUE(LoadObjectTemplate(file, read, nullptr, r));
    EXPECT_TRUE(read.SameContent(*obj));
    // A missing file makes the preview load fail without a reporter to tell. The object load
    // reports it, and the test expects code 107.
    EXPECT_FALSE(LoadObjectTemplatePreview(dir / "missing", img));
    EXPECT_FALSE(LoadObjectTemplate(dir / "missing", read, nullptr, r));
    EXPECT_EQ(test::ReportedCode(r), 107);
}

} // namespace
} // namespace orv::model
