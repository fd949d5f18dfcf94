/*
 * Tests the page template format: a magic, an offset, the page record exactly as WritePageRecord
 * writes it, then the preview at that offset. ReadPageTemplate loads the record into an existing
 * page but keeps that page's own caption. On damaged bytes it must leave the target unchanged and
 * file exactly one report. The file wrappers, FitPageThumbnail's box arithmetic and
 * ComposePageThumbnail's framing are checked against worked numbers.
 */
#include "base/stream.h"
#include "fixtures.h"
#include "model/page_template.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace orv::model {
namespace {

// A preview of the page template size, white except for one pixel at (5, 7) that the read-back
// compares.
gfx::Image Preview() {
    gfx::Image img;
    img.width = kPagePreviewWidth;
    img.height = kPagePreviewHeight;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0xFFFFFFFFu);
    img.At(5, 7) = 0xFF336699;
    return img;
}

// The page's record as WritePageRecord encodes it, which is the reference for the bytes between
// the header and the preview.
std::vector<uint8_t> PageBytes(const TPageRecord& page) {
    MemoryStream m;
    RecordingReporter r;
    EXPECT_TRUE(WritePageRecord(m, page, r));
    return m.Data();
}

// Decodes the 32-bit value at offset at through a 4-byte window over v.
int32_t I32At(const std::vector<uint8_t>& v, size_t at) {
    ViewStream m(v.data() + at, 4);
    return m.ReadI32();
}

// Writes x into v at offset at with test::PutI32's encoding, so a patched field decodes as x on
// reading.
void SetI32(std::vector<uint8_t>& v, size_t at, int32_t x) {
    std::vector<uint8_t> b;
    test::PutI32(b, x);
    std::copy(b.begin(), b.end(), v.begin() + static_cast<std::ptrdiff_t>(at));
}

TEST(PageTemplate, WrittenAndReadBackKeepingTheTargetsCaption) {
    test::Mutator mut;
    auto page = test::RichPage(mut);
    page->Caption = "Template Caption";
    RecordingReporter r;
    MemoryStream s;
    ASSERT_TRUE(WritePageTemplate(s, *page, Preview(), "t", r));
    const auto& bytes = s.Data();
    std::vector<uint8_t> record = PageBytes(*page);
    EXPECT_EQ(I32At(bytes, 0), kPageTemplateMagic);
    // ASSERT rather than EXPECT, because the record comparison on the next line relies on this
    // offset being right.
    ASSERT_EQ(I32At(bytes, 4), static_cast<int32_t>(8 + record.size()));
    EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + 8));

    gfx::Image back;
    ASSERT_TRUE(ReadPageTemplatePreview(bytes.data(), bytes.size(), back));
    // The page preview is expected to be 128 x 96, twice the object template's 64 x 48 in each
    // direction.
    EXPECT_EQ(back.width, 128);
    EXPECT_EQ(back.height, 96);
    EXPECT_EQ(back.At(5, 7), 0xFF336699u);

    // The target's caption, My Page, must survive the load, while everything else comes from the
    // template.
    auto target = MakeBlankPage("My Page");
    ASSERT_TRUE(ReadPageTemplate(bytes.data(), bytes.size(), *target, "t", r));
    EXPECT_EQ(target->Caption, "My Page");
    // Copying the template's caption back makes the target's record comparable byte for byte with
    // the original, which shows that everything except the caption was taken over.
    target->Caption = page->Caption;
    EXPECT_EQ(PageBytes(*target), record);
    EXPECT_TRUE(r.entries.empty());

    MemoryStream none;
    EXPECT_FALSE(WritePageTemplate(none, *page, gfx::Image(), "t", r));
    // An object template is no page template.
    std::vector<uint8_t> other = bytes;
    // Only the magic changes here, while the offset and preview stay valid, so the refusal rests
    // on the magic alone.
    SetI32(other, 0, 134568230);
    EXPECT_FALSE(ReadPageTemplatePreview(other.data(), other.size(), back));
}

TEST(PageTemplate, HostileFilesAreRefusedWithOneReportAndTheTargetUnchanged) {
    auto page = MakeBlankPage("Template");
    page->Width = 500;
    RecordingReporter ok;
    MemoryStream s;
    ASSERT_TRUE(WritePageTemplate(s, *page, Preview(), "t", ok));
    const std::vector<uint8_t> good = s.Data();
    const int32_t p = I32At(good, 4);
    const int32_t size = static_cast<int32_t>(good.size());

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message; // the format message, or null for a file error
    };
    // Copies the good file with its offset field replaced by x.
    auto withOffset = [&](int32_t x) {
        std::vector<uint8_t> v = good;
        SetI32(v, 4, x);
        return v;
    };
    std::vector<uint8_t> badMagic = good;
    // Flips one bit of the third magic byte. This is the only case expected to give the format
    // message.
    badMagic[2] ^= 0x40;
    // The offset cases surround the valid value p: 4 and 8 leave no room for a record before the
    // preview, p - 3 ends the record early, and p + 2 leaves two unread bytes between the record
    // and the preview.
    std::vector<Case> cases = {
        {"empty", {}, nullptr},
        {"header cut", {good.begin(), good.begin() + 6}, nullptr},
        {"wrong magic", badMagic, "File format error."},
        {"offset past the end", withOffset(size + 1), nullptr},
        {"offset far past the end", withOffset(0x7FFFFFFF), nullptr},
        {"negative offset", withOffset(-8), nullptr},
        {"offset inside the header", withOffset(4), nullptr},
        {"offset at the header's end", withOffset(8), nullptr},
        {"record cut by the offset", withOffset(p - 3), nullptr},
        {"offset past the record", withOffset(p + 2), nullptr},
        {"file cut inside the record", {good.begin(), good.begin() + p - 10}, nullptr},
    };
    // A new reporter and target for each case keep the single report and the unchanged width and
    // caption specific to that case.
    for (const Case& c : cases) {
        RecordingReporter r;
        auto target = MakeBlankPage("Keep");
        target->Width = 321;
        EXPECT_FALSE(ReadPageTemplate(c.bytes.data(), c.bytes.size(), *target, "bad", r)) << c.what;
        ASSERT_EQ(r.entries.size(), 1u) << c.what;
        if (c.message) {
            EXPECT_EQ(r.entries[0].text, c.message) << c.what;
        }
        EXPECT_EQ(target->Width, 321) << c.what;
        EXPECT_EQ(target->Caption, "Keep") << c.what;
    }
    // Previews are refused silently when the offset is not in the file.
    gfx::Image img;
    // 0 and 7 are inside the header, size and size + 100 are at or past the end, and -1 is before
    // the start. None of them may give a preview.
    for (int32_t x : {0, 7, size, size + 100, -1}) {
        std::vector<uint8_t> v = withOffset(x);
        EXPECT_FALSE(ReadPageTemplatePreview(v.data(), v.size(), img)) << x;
    }
}

TEST(PageTemplate, FilesOnDisk) {
    orv::test::TempDir dir;
    auto page = MakeBlankPage("Splash");
    page->Height = 300;
    RecordingReporter r;
    std::string file = dir / "001";
    ASSERT_TRUE(SavePageTemplate(file, *page, Preview(), r));
    gfx::Image img;
    EXPECT_TRUE(LoadPageTemplatePreview(file, img));
    auto target = MakeBlankPage("Main");
    ASSERT_TRUE(LoadPageTemplate(file, *target, r));
    // The height comes from the template and the caption stays the target's.
    EXPECT_EQ(target->Height, 300);
    EXPECT_EQ(target->Caption, "Main");
    std::vector<uint8_t> record;
    // LoadPageTemplateRecord returns only the record's bytes, which must equal the page's own
    // encoding.
    ASSERT_TRUE(LoadPageTemplateRecord(file, record, r));
    EXPECT_EQ(record, PageBytes(*page));
    EXPECT_TRUE(r.entries.empty());

    EXPECT_FALSE(LoadPageTemplatePreview(dir / "missing", img));
    EXPECT_FALSE(LoadPageTemplate(dir / "missing", *target, r));
    // 110 is the code the test expects when loading a missing template.
    EXPECT_EQ(test::ReportedCode(r), 110);
}

TEST(PageTemplate, ThumbnailPlacement) {
    // The cases follow this arithmetic: a page up to 123 x 91 keeps its size; a larger page is
    // scaled into that box keeping its ratio, with ties rounded to even; the result is centred in
    // 128 x 96 with halves dropped. For 640 x 480 the height limits the height to 91, the width
    // becomes 91 * 640 / 480 = 121.33, so 121, left is (128 - 121) / 2 = 3 and top is (96 - 91) /
    // 2 = 2. An empty page gives a 1 x 1 box at (63, 47).
    struct Case {
        int sw, sh;
        ThumbnailPlace want;
    } cases[] = {
        {640, 480, {3, 2, 121, 91}},  {800, 400, {2, 17, 123, 62}}, // 61.5 rounds to even
        {100, 60, {14, 18, 100, 60}}, {100, 200, {41, 2, 46, 91}},  // only taller
        {300, 50, {2, 38, 123, 20}},  {0, 0, {63, 47, 1, 1}},       // 20.5 to even
    };
    for (const Case& c : cases) {
        ThumbnailPlace got = FitPageThumbnail(c.sw, c.sh);
        EXPECT_EQ(got.left, c.want.left) << c.sw << "x" << c.sh;
        EXPECT_EQ(got.top, c.want.top) << c.sw << "x" << c.sh;
        EXPECT_EQ(got.width, c.want.width) << c.sw << "x" << c.sh;
        EXPECT_EQ(got.height, c.want.height) << c.sw << "x" << c.sh;
    }
}

// A 640 x 480 page of one colour with a black square in its top left
// quarter: the thumbnail is white with a light outline, and the page sits
// in its fitted box, scaled down with the square still in its corner.
TEST(PageTemplate, ThumbnailComposesThePageIntoItsBox) {
    gfx::Image page;
    page.width = 640;
    page.height = 480;
    page.pixels.assign(640u * 480u, 0xFF3366CCu);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            page.At(x, y) = 0xFF000000u;
    // The corners are the light outline and (1, 1) is white fill. The page fills the 121 x 91 box
    // at (3, 2) found in the placement test, so the black 320 x 240 quarter covers about the box's
    // first 60 x 45 pixels, and (73, 22) lies to the right of it.
    gfx::Image t = ComposePageThumbnail(page);
    ASSERT_EQ(t.width, kPagePreviewWidth);
    ASSERT_EQ(t.height, kPagePreviewHeight);
    EXPECT_EQ(t.At(0, 0), 0xFFE6E6E6u);
    EXPECT_EQ(t.At(127, 95), 0xFFE6E6E6u);
    EXPECT_EQ(t.At(1, 1), 0xFFFFFFFFu);           // inside the outline, left of the box
    EXPECT_EQ(t.At(3, 2), 0xFF000000u);           // the box's first pixel: the square
    EXPECT_EQ(t.At(123, 92), 0xFF3366CCu);        // the box's last pixel
    EXPECT_EQ(t.At(124, 93), 0xFFFFFFFFu);        // just past the box
    EXPECT_EQ(t.At(3 + 70, 2 + 20), 0xFF3366CCu); // right of the square
    // An empty page still gives a thumbnail of full size, white well inside the frame.
    gfx::Image blank = ComposePageThumbnail(gfx::Image{});
    EXPECT_EQ(blank.At(60, 40), 0xFFFFFFFFu);
}

} // namespace
} // namespace orv::model
