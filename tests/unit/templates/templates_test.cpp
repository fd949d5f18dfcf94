// The starter templates committed in src/app/templates: every file reads
// back with its record and preview, the records are exactly what the
// generator builds now, and the groups hold what the wizard and the palette
// expect of them.
#include "base/fsys.h"
#include "model/object_template.h"
#include "model/page_template.h"
#include "starter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

namespace orv::templates {
namespace {

using namespace orv::model;
namespace fs = std::filesystem;

const fs::path kRoot = ORVEXA_TEMPLATES_DIR;

std::vector<uint8_t> ReadAll(const fs::path& file) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadTemplateFile(file.string(), bytes)) << file;
    return bytes;
}

// Pixels of a preview that are neither white nor the page thumbnail's
// light grey outline.
size_t DrawnPixels(const gfx::Image& img) {
    return static_cast<size_t>(std::count_if(img.pixels.begin(), img.pixels.end(), [](uint32_t p) {
        uint32_t rgb = p & 0xFFFFFFu;
        return rgb != 0xFFFFFFu && rgb != 0xE6E6E6u;
    }));
}

// Every file below folder, as "group/name".
std::set<std::string> FilesBelow(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            out.insert(e.path().parent_path().filename().string() + "/" +
                       e.path().filename().string());
    return out;
}

void ForEachObject(const TAuObject& o, const std::function<void(const TAuObject&)>& f) {
    f(o);
    for (const auto& c : o.Children())
        ForEachObject(*c, f);
}

TEST(StarterTemplates, PagesReadBackAndMatchTheGenerator) {
    RecordingReporter r;
    std::set<std::string> made;
    for (const PageTemplate& t : StarterPages()) {
        SCOPED_TRACE(t.group + "/" + t.name);
        made.insert(t.group + "/" + t.name);
        std::vector<uint8_t> file = ReadAll(kRoot / kPagesFolder / t.group / t.name);
        ASSERT_FALSE(file.empty());

        size_t begin = 0, end = 0;
        ASSERT_TRUE(FindPageTemplateRecord(file.data(), file.size(), t.name, r, begin, end));
        std::vector<uint8_t> expected;
        ASSERT_TRUE(PageRecordBytes(*t.page, expected, r));
        EXPECT_TRUE(std::equal(file.begin() + static_cast<ptrdiff_t>(begin),
                               file.begin() + static_cast<ptrdiff_t>(end), expected.begin(),
                               expected.end()))
            << "the committed record differs from the generator's: run scripts/make-templates";

        TPageRecord page;
        page.Caption = "Kept";
        ASSERT_TRUE(ReadPageTemplate(file.data(), file.size(), page, t.name, r));
        EXPECT_EQ(page.Caption, "Kept");
        EXPECT_EQ(page.Root->Children().size(), t.page->Root->Children().size());

        gfx::Image preview;
        ASSERT_TRUE(ReadPageTemplatePreview(file.data(), file.size(), preview));
        EXPECT_EQ(preview.width, kPagePreviewWidth);
        EXPECT_EQ(preview.height, kPagePreviewHeight);
        // The page fills most of the thumbnail.
        EXPECT_GT(DrawnPixels(preview), preview.pixels.size() / 4);
    }
    EXPECT_TRUE(r.entries.empty()) << r.entries[0].text;
    EXPECT_EQ(FilesBelow(kRoot / kPagesFolder), made) << "files the generator does not make";
}

TEST(StarterTemplates, ObjectsReadBackAndMatchTheGenerator) {
    RecordingReporter r;
    std::set<std::string> made;
    for (const ObjectTemplate& t : StarterObjects()) {
        SCOPED_TRACE(t.group + "/" + t.name);
        made.insert(t.group + "/" + t.name);
        std::vector<uint8_t> file = ReadAll(kRoot / kObjectsFolder / t.group / t.name);
        ASSERT_GE(file.size(), 8u);

        int32_t magic = 0, p = 0;
        std::memcpy(&magic, file.data(), 4);
        std::memcpy(&p, file.data() + 4, 4);
        EXPECT_EQ(magic, kObjectTemplateMagic);
        ASSERT_GE(p, 8);
        ASSERT_LE(static_cast<size_t>(p), file.size());
        std::vector<uint8_t> expected;
        ASSERT_TRUE(ObjectRecordBytes(*t.object, expected, r));
        EXPECT_TRUE(
            std::equal(file.begin() + 8, file.begin() + p, expected.begin(), expected.end()))
            << "the committed record differs from the generator's: run scripts/make-templates";

        TAuObject parent(TAuObjectKind::Panel);
        TAuObject read;
        MemoryStream s(file);
        ASSERT_TRUE(ReadObjectTemplate(s, read, &parent, t.name, r));
        EXPECT_EQ(read.Kind(), t.object->Kind());
        EXPECT_EQ(read.Name, t.object->Name);

        gfx::Image preview;
        ASSERT_TRUE(ReadObjectTemplatePreview(file.data(), file.size(), preview));
        EXPECT_EQ(preview.width, kTemplatePreviewWidth);
        EXPECT_EQ(preview.height, kTemplatePreviewHeight);
        EXPECT_GT(DrawnPixels(preview), 0u) << "a blank thumbnail";
    }
    EXPECT_TRUE(r.entries.empty()) << r.entries[0].text;
    EXPECT_EQ(FilesBelow(kRoot / kObjectsFolder), made) << "files the generator does not make";
}

// The wizard opens the template dialog on a group by its index among the
// sorted group folders: main page, splash, background, agreement and
// security, exit page.
TEST(StarterTemplates, PageGroupsSortIntoTheWizardsOrder) {
    std::vector<std::string> groups;
    for (const PageTemplate& t : StarterPages())
        if (std::find(groups.begin(), groups.end(), t.group) == groups.end())
            groups.push_back(t.group);
    std::vector<std::string> sorted = groups;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, groups);
    EXPECT_EQ(groups, (std::vector<std::string>{kMainPages, kSplashScreens, kBackgrounds,
                                                kAgreementLogin, kExitPages}));
}

// Each agreement or login page has something the login check tests, a
// button that submits the page and one that closes it.
TEST(StarterTemplates, LoginPagesSubmitAndCloseAndCheckSomething) {
    for (const PageTemplate& t : StarterPages()) {
        if (t.group != kAgreementLogin)
            continue;
        SCOPED_TRACE(t.name);
        bool submits = false, closes = false, checks = false;
        ForEachObject(*t.page->Root, [&](const TAuObject& o) {
            for (const TAuAction& a : o.OnClick) {
                submits |= a.Kind == static_cast<uint8_t>(TAuActionKind::SubmitLoginPage);
                closes |= a.Kind == static_cast<uint8_t>(TAuActionKind::ClosePage);
            }
            if (auto* c = o.If<CheckBoxProps>())
                checks |= c->NeedCheck;
            if (auto* u = o.If<UserPasswordProps>())
                checks |= !u->UserList.empty();
            if (auto* e = o.If<EditProps>())
                checks |= !e->NeedInputText.empty();
        });
        EXPECT_TRUE(submits);
        EXPECT_TRUE(closes);
        EXPECT_TRUE(checks);
    }
}

// A drop from the Background group sets the page background and one from
// PageIcons the page icon, but only for an Image holding a picture (an icon
// for PageIcons); anything else would land on the page as an object.
TEST(StarterTemplates, BackgroundAndIconGroupsHoldImagesTheDropTakes) {
    int backgrounds = 0, icons = 0;
    for (const ObjectTemplate& t : StarterObjects()) {
        SCOPED_TRACE(t.name);
        std::string special = t.group.substr(t.group.find('_') + 1);
        if (special != "Background" && special != "PageIcons")
            continue;
        const ImageProps* image = t.object->If<ImageProps>();
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->Image.Bytes.empty());
        if (special == "PageIcons") {
            EXPECT_EQ(image->Image.Class, PictureClass::Icon);
            ++icons;
        } else {
            EXPECT_NE(image->Image.Class, PictureClass::Icon);
            ++backgrounds;
        }
    }
    EXPECT_GT(backgrounds, 0);
    EXPECT_GT(icons, 0);
}

} // namespace
} // namespace orv::templates
