// Drives the orvexa-project tool that lands beside this test program.
#include "base/codepage.h"
#include "base/fsys.h"
#include "base/path.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace orv::model {
namespace {

// exitCode keeps -1 when the shell child did not exit normally; out and err hold the captured
// streams as raw bytes turned into text.
struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

// The tool is looked up in the directory of the running test executable, so it must be built into
// the same output folder.
std::string ToolPath() {
    return fsys::Join(ExtractFileDir(fsys::ExecutablePath()), "orvexa-project");
}

ToolRun RunTool(const test::TempDir& dir, const std::string& args) {
    std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
    // args is pasted in unquoted, so callers single-quote their own paths as the tests do; stdout
    // and stderr go to files in the temp dir and are overwritten on each run.
    std::string cmd = "'" + ToolPath() + "' " + args + " >'" + out + "' 2>'" + err + "'";
    int status = std::system(cmd.c_str());
    ToolRun r;
    // std::system returns a wait status on POSIX; only a normal exit is decoded into the tool's
    // exit code.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto text = [](const std::string& f) {
        std::vector<uint8_t> b = test::ReadAll(f);
        return std::string(b.begin(), b.end());
    };
    r.out = text(out);
    r.err = text(err);
    return r;
}

class ProjectTool : public ::testing::Test {
protected:
    // The tests are skipped when the tool is missing. Otherwise each test starts from a freshly
    // filled and saved project file.
    void SetUp() override {
        if (!fsys::FileExists(ToolPath()))
            GTEST_SKIP() << "orvexa-project is not built beside the tests";
        test::Mutator m;
        test::FillProject(project, m, 2);
        RecordingReporter r;
        ASSERT_TRUE(SaveProjectFile(project, file, r));
    }
    test::TempDir dir;
    // This initialiser uses dir, so dir must stay declared before file for it to be constructed
    // first.
    std::string file = dir.File("autorun.aru");
    TAuProject project;
};

TEST_F(ProjectTool, DumpsSettingsPagesObjectsAndActions) {
    // The dump command is given the temporary directory here, not the project file path.
    ToolRun run = RunTool(dir, "dump '" + dir.path() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const char* want :
         {"ApplicationTitle: \"Rich project\"", "Page [1] \"Page 2\"",
          "Object \"Panel1 - Image1\": Image", "Object \"TabNotebook1 - TabSheet1\": TabSheet",
          "Kind: 44 IfThenElse", "Hint.Actions", "TGIFImage, "})
        EXPECT_NE(run.out.find(want), std::string::npos) << want;
}

TEST_F(ProjectTool, RoundTripWritesTheSameBytes) {
    std::string out = dir.File("copy.aru");
    ToolRun run = RunTool(dir, "roundtrip '" + file + "' '" + out + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A round trip must reproduce the saved file byte for byte.
    EXPECT_EQ(test::ReadAll(out), test::ReadAll(file));
}

// A legacy project is read in the code page given, and written back in its
// own form byte for byte.
TEST_F(ProjectTool, ReadsLegacyTextInTheCodePageGiven) {
    // 1250 holds the fixture's é as well as the Polish letters.
    ASSERT_TRUE(SetLegacyCodePage(1250));
    project.ApplicationTitle = "Zażółć gęślą jaźń";
    RecordingReporter r;
    ProjectWriteOptions legacy;
    legacy.form = TextForm::Legacy;
    const bool written = WriteProjectFile(project, file, "", r, legacy);
    // The code page is reset before the assert so that a failed write does not leave 1250 set for
    // later tests.
    SetLegacyCodePage(0);
    ASSERT_TRUE(written);

    ToolRun run = RunTool(dir, "--codepage 1250 dump '" + file + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("TextForm: legacy, code page 1250"), std::string::npos);
    EXPECT_NE(run.out.find("ApplicationTitle: \"Zażółć gęślą jaźń\""), std::string::npos);
    std::string out = dir.File("copy.aru");
    run = RunTool(dir, "--codepage 1250 roundtrip '" + file + "' '" + out + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(test::ReadAll(out), test::ReadAll(file));
    // An unknown code page exits with 2, like the unknown command below, while a damaged file
    // exits with 1.
    EXPECT_EQ(RunTool(dir, "--codepage 77777 dump '" + file + "'").exitCode, 2);
}

TEST_F(ProjectTool, DamagedFileGivesItsMessageAndFails) {
    std::vector<uint8_t> b = test::ReadAll(file);
    // Flipping one bit of the first byte breaks the leading magic, which the tool reports as an
    // invalid file format.
    b[0] ^= 1;
    test::WriteAll(file, b);
    ToolRun run = RunTool(dir, "dump '" + file + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "File Format: Invalid file format.\n");
    EXPECT_EQ(RunTool(dir, "frobnicate").exitCode, 2);
}

} // namespace
} // namespace orv::model
