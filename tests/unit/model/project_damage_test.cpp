// A damaged or cut-short project file as its reader reports it: damage is
// named as such (never with the platform's "Success"), and a file whose
// last page records are missing still opens, reported once with the pages.
#include "base/fsys.h"
#include "fixtures.h"
#include "model/project.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace orv::model {
namespace {

using test::PutI32;

TEST(ProjectDamage, AStringCutShortIsReportedAsDamage) {
    // Magic, version, a header block of one filler whose text claims 1000
    // bytes and holds three.
    std::vector<uint8_t> b;
    PutI32(b, kProjectMagic);
    PutI32(b, 0);
    PutI32(b, 1);
    PutI32(b, 7);
    PutI32(b, 1000);
    b.insert(b.end(), {'a', 'b', 'c'});
    MemoryStream m(b);
    TAuProject p;
    RecordingReporter r;
    EXPECT_FALSE(ReadProjectStream(p, m, "C:\\CD\\autorun.aru", r));
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].text, "The file is damaged or incomplete (Error Code: 0/5210).");
    EXPECT_EQ(r.entries[0].caption, "Error");
}

TEST(ProjectDamage, AFileEndingInsideItsHeadIsReportedWithItsName) {
    orv::test::TempDir dir;
    std::string file = dir / "autorun.aru";
    ASSERT_TRUE(orv::test::WriteFile(file, std::string("\x88\x53\0\0\0\0", 6)));
    TAuProject p;
    RecordingReporter r;
    EXPECT_FALSE(ReadProjectFile(p, file, r));
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].text,
              "\"" + file + "\", The file is damaged or incomplete (Error Code: 0/105).");
}

TEST(ProjectDamage, PagesBeyondTheEndOfAFileCutShortAreReportedOnce) {
    orv::test::TempDir dir;
    std::string file = dir / "autorun.aru";
    TAuProject p;
    RecordingReporter w;
    for (const char* name : {"Home", "About", "Exit"}) {
        auto entry = std::make_unique<TFormData>();
        entry->Name = name;
        ASSERT_TRUE(StorePageInCache(*entry, *MakeBlankPage(name), w));
        p.Pages.push_back(std::move(entry));
    }
    ASSERT_TRUE(WriteProjectFile(p, file, "", w));
    std::vector<uint8_t> whole;
    ASSERT_TRUE(fsys::ReadFileBytes(file, 1 << 24, whole));
    // The records follow each other to the end of the file.
    const size_t about = static_cast<size_t>(p.Pages[1]->Position);
    ASSERT_EQ(static_cast<size_t>(p.Pages[2]->Position + p.Pages[2]->Length), whole.size());

    struct Case {
        size_t size;
        std::vector<int> outside;
        const char* text;
    } cases[] = {
        {whole.size(), {}, nullptr},
        {whole.size() - 1, {2}, "the page \"Exit\" cannot be read from it."},
        {about + 1, {1, 2}, "the pages \"About\", \"Exit\" cannot be read from it."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(orv::test::WriteFile(
            file, std::string(whole.begin(), whole.begin() + static_cast<long>(c.size))));
        TAuProject read;
        RecordingReporter r;
        ASSERT_TRUE(ReadProjectFile(read, file, r)) << c.size;
        EXPECT_EQ(PagesOutsideFile(read, static_cast<int64_t>(c.size)), c.outside) << c.size;
        if (!c.text) {
            EXPECT_TRUE(r.entries.empty());
            continue;
        }
        ASSERT_EQ(r.entries.size(), 1u) << c.size;
        EXPECT_EQ(r.entries[0].text, "The project file \"" + file + "\" is incomplete: " + c.text);
        EXPECT_EQ(r.entries[0].caption, "Error");
        // A page kept in memory is not read from the file.
        read.Pages[2]->Cache = std::make_unique<MemoryStream>();
        EXPECT_EQ(PagesOutsideFile(read, static_cast<int64_t>(c.size)).size(),
                  c.outside.size() - 1);
    }
}

} // namespace
} // namespace orv::model
