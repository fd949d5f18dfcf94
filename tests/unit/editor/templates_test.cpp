#include "editor/templates/template_files.h"

#include "base/fsys.h"
#include "base/stream.h"
#include "model/page_template.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace orv::editor {
namespace {

using test::TempDir;

gfx::Image Thumbnail() {
    gfx::Image img;
    img.width = model::kPagePreviewWidth;
    img.height = model::kPagePreviewHeight;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0xFF336699u);
    return img;
}

std::vector<uint8_t> PageBytes(const std::string& caption, int width) {
    auto page = model::MakeBlankPage(caption);
    page->Width = width;
    MemoryStream m;
    RecordingReporter r;
    EXPECT_TRUE(model::WritePageRecord(m, *page, r));
    return m.Data();
}

TEST(TemplateFiles, GroupsAndFilesAreSortedWithoutRegardToCase) {
    std::vector<std::string> names = {"b", "A2", "a10", "C", "a1", "B"};
    SortNamesNoCase(names);
    EXPECT_EQ(names, (std::vector<std::string>{"a1", "a10", "A2", "B", "b", "C"}));

    TempDir root;
    for (const char* g : {"splash", "Main", "agreement"})
        ASSERT_TRUE(fsys::CreateDir(root / g));
    ASSERT_TRUE(test::WriteFile(root / "loose file", "x")); // not a group
    EXPECT_EQ(TemplateGroups(root.path()),
              (std::vector<std::string>{"agreement", "Main", "splash"}));
    for (const char* f : {"002", "Zeta", "001", "alpha"})
        ASSERT_TRUE(test::WriteFile(fsys::Join(root / "Main", f), "x"));
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(root / "Main", "sub"))); // not a template
    EXPECT_EQ(TemplateFiles(root / "Main"),
              (std::vector<std::string>{"001", "002", "alpha", "Zeta"}));
    // A root or group that is missing (or vanished) lists nothing.
    EXPECT_TRUE(TemplateGroups(root / "missing").empty());
    EXPECT_TRUE(TemplateFiles(root / "missing").empty());
    EXPECT_TRUE(TemplateFiles("").empty());
}

TEST(TemplateFiles, ChosenPathNeedsAGroupAndAnItem) {
    EXPECT_EQ(ChosenTemplatePath("root", "Main", "001"),
              fsys::Join(fsys::Join("root", "Main"), "001"));
    EXPECT_EQ(ChosenTemplatePath("root", "", "001"), "");
    EXPECT_EQ(ChosenTemplatePath("root", "Main", ""), "");
}

TEST(TemplateFiles, AddedTemplatesTakeTheFirstFreeNumberAndReadBack) {
    TempDir group;
    RecordingReporter r;
    std::string name;
    ASSERT_TRUE(AddPageTemplate(group.path(), PageBytes("First", 500), Thumbnail(), r, name));
    EXPECT_EQ(name, "001");
    ASSERT_TRUE(AddPageTemplate(group.path(), PageBytes("Second", 600), Thumbnail(), r, name));
    EXPECT_EQ(name, "002");
    // A gap is filled first; a folder of a number's name counts as taken.
    ASSERT_TRUE(fsys::RemoveFile(group / "001"));
    ASSERT_TRUE(fsys::CreateDir(group / "003"));
    EXPECT_EQ(NextPageTemplateName(group.path()), "001");
    ASSERT_TRUE(AddPageTemplate(group.path(), PageBytes("Third", 700), Thumbnail(), r, name));
    EXPECT_EQ(name, "001");
    EXPECT_EQ(NextPageTemplateName(group.path()), "004");
    EXPECT_TRUE(r.entries.empty());

    // The file is a page template: its preview and its page read back, and
    // the page loaded keeps the caption of the page it is loaded into.
    gfx::Image preview;
    ASSERT_TRUE(model::LoadPageTemplatePreview(group / "002", preview));
    EXPECT_EQ(preview.width, model::kPagePreviewWidth);
    EXPECT_EQ(preview.height, model::kPagePreviewHeight);
    EXPECT_EQ(preview.At(5, 5) & 0xFFFFFFu, 0x336699u);
    auto page = model::MakeBlankPage("Kept");
    ASSERT_TRUE(model::LoadPageTemplate(group / "002", *page, r));
    EXPECT_EQ(page->Width, 600);
    EXPECT_EQ(page->Caption, "Kept");
}

TEST(TemplateFiles, AddThatCannotWriteReportsOnceAndLeavesNoFile) {
    TempDir group;
    RecordingReporter r;
    std::string name;
    // The file is written beside its name first; a folder in that place
    // makes the write fail.
    ASSERT_TRUE(fsys::CreateDir(group / "001.tmp"));
    EXPECT_FALSE(AddPageTemplate(group.path(), PageBytes("P", 400), Thumbnail(), r, name));
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_NE(r.entries[0].text.find("/109)"), std::string::npos) << r.entries[0].text;
    EXPECT_FALSE(fsys::FileExists(group / "001"));
    EXPECT_EQ(TemplateFiles(group.path()), std::vector<std::string>{});

    // Without a thumbnail nothing is written either.
    RecordingReporter r2;
    EXPECT_FALSE(AddPageTemplate(group.path(), PageBytes("P", 400), gfx::Image(), r2, name));
    EXPECT_EQ(r2.entries.size(), 1u);
    EXPECT_FALSE(fsys::FileExists(group / "001"));
}

} // namespace
} // namespace orv::editor
