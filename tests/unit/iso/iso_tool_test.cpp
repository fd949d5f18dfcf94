// orvexa-publish --iso, run as a build script would.
#include "unit/iso/iso_fixture.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::Quote;

// Runs the publish tool as a child process, the way a build script would, and checks what it
// leaves behind: a written image read back by the test ISO reader, labels taken from the option or
// the folder name, byte-identical output across runs when SOURCE_DATE_EPOCH is set, and refusals
// reported through exit codes and messages. Publish appends args unquoted, so callers must quote
// paths themselves, and 2>&1 merges standard error into output so messages can be searched.
int Publish(const std::string& args, std::string& output) {
    return test::RunCommand(Quote(ORVEXA_PUBLISH_TOOL) + " " + args + " 2>&1", output);
}

TEST(IsoTool, WritesTheFolderAsAnImage) {
    test::TempDir dir;
    std::string folder = dir / "My Menu";
    fsys::CreateDir(folder);
    test::MakeTree(folder,
                   {{"autorun.inf", "[autorun]"}, {"media/clip.avi", std::string(5000, 'c')}});
    std::string out, image = dir / "menu.iso";
    ASSERT_EQ(Publish(Quote(folder) + " --iso " + Quote(image) + " --label 'Spring Menu'", out), 0)
        << out;
    test::IsoVolume v = test::ReadIsoImage(image);
    EXPECT_EQ(v.problems, std::vector<std::string>{});
    EXPECT_EQ(v.jolietLabel, "Spring Menu");
    // The Joliet tree keeps the original lowercase path.
    const test::IsoEntry* clip = v.Find(v.joliet, "/media/clip.avi");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(v.Content(*clip), std::string(5000, 'c'));
    // The primary tree holds the uppercased name with the ";1" version suffix.
    EXPECT_NE(v.Find(v.primary, "/AUTORUN.INF;1"), nullptr);

    // Without a label or a project file the folder's name labels the disc;
    // SOURCE_DATE_EPOCH makes two runs give the same bytes.
    std::string again = dir / "again.iso";
    ASSERT_EQ(Publish(Quote(folder) + " --iso " + Quote(image), out), 0) << out;
    EXPECT_EQ(test::ReadIsoImage(image).jolietLabel, "My Menu");
    ASSERT_EQ(test::RunCommand("SOURCE_DATE_EPOCH=1767225600 " + Quote(ORVEXA_PUBLISH_TOOL) + " " +
                                   Quote(folder) + " --iso " + Quote(image) + " 2>&1",
                               out),
              0);
    // Touching autorun.inf changes its modification time before the second fixed-time run, so the
    // equality check below shows that file times do not alter the bytes.
    ASSERT_EQ(test::RunCommand("touch " + Quote(folder + "/autorun.inf") +
                                   " && SOURCE_DATE_EPOCH=1767225600 " +
                                   Quote(ORVEXA_PUBLISH_TOOL) + " " + Quote(folder) + " --iso " +
                                   Quote(again) + " 2>&1",
                               out),
              0);
    EXPECT_EQ(test::ReadFile(image), test::ReadFile(again));
}

TEST(IsoTool, RefusesWithMessagesAndExitCodes) {
    test::TempDir dir;
    std::string folder = dir / "p";
    fsys::CreateDir(folder);
    // Refusals about paths exit with 1, while a missing option value exits with 2.
    struct Case {
        std::string args;
        int code;
        std::string message;
    } cases[] = {
        {Quote(folder) + " --iso " + Quote(folder + "/sub/x.iso"), 1,
         "The ISO file can not be in the project folder."},
        {Quote(folder) + " --iso " + Quote(dir / "none/x.iso"), 1, "cannot be created"},
        {Quote(dir / "missing") + " --iso " + Quote(dir / "x.iso"), 1, "not found"},
        {Quote(folder) + " --iso", 2, "--iso needs a value"},
    };
    // Each case is checked for its exit code and for its message appearing anywhere in the merged
    // output.
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Publish(c.args, out), c.code) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n" << out;
    }
    // The refused run inside the project folder must not have written the image.
    EXPECT_FALSE(fsys::FileExists(folder + "/sub/x.iso"));
}

} // namespace
} // namespace orv
