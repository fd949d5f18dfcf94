// The editor never replaces a project file it could not read, or read only
// in part, without asking, and asking does not swallow the command that
// led to it; the settings file it could not read is left as it is.
#include "base/fsys.h"
#include "base/profile.h"
#include "editor/pages.h"
#include "editor/session.h"
#include "editor/settings.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace orv::editor {
namespace {

using test::TempDir;

std::string Bytes(const std::string& path) {
    std::vector<uint8_t> b;
    if (!fsys::ReadFileBytes(path, 1 << 24, b))
        return "<unreadable>";
    return std::string(b.begin(), b.end());
}

// A saved project of three pages whose file is then cut inside the second
// page's record. Returns the file's bytes as cut.
std::string WriteCutProject(const std::string& folder) {
    EditorProject ep;
    RecordingReporter r;
    EXPECT_TRUE(StartNewProject(ep, folder, r));
    ep.project.Pages.clear();
    for (const char* name : {"Home", "About", "Exit"}) {
        int i = AddPage(ep.project, r);
        ep.project.Pages[static_cast<size_t>(i)]->Name = name;
    }
    EXPECT_TRUE(SaveProject(ep, r, {}));
    std::string whole = Bytes(ep.ProjectFile());
    std::string cut = whole.substr(0, static_cast<size_t>(ep.project.Pages[1]->Position) + 1);
    EXPECT_TRUE(test::WriteFile(ep.ProjectFile(), cut));
    return cut;
}

TEST(FileSafety, AProjectCutShortOpensWithBlankPagesAndIsNotSavedOverUnasked) {
    TempDir dir;
    const std::string cut = WriteCutProject(dir.path());
    EditorProject ep;
    RecordingReporter r;
    ASSERT_TRUE(OpenProjectFolder(ep, dir.path(), r));
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].text, "The project file \"" + ep.ProjectFile() +
                                     "\" is incomplete: the pages \"About\", \"Exit\" cannot be "
                                     "read from it.");
    EXPECT_TRUE(ep.unreadFile);
    EXPECT_TRUE(IsProjectModified(ep));
    // Every page opens: the missing ones blank, the first from the file.
    for (int i = 0; i < 3; ++i) {
        model::TPageRecord page;
        RecordingReporter quiet;
        EXPECT_TRUE(model::ReadProjectPage(ep.project, i, ep.ProjectFile(), page, quiet)) << i;
        EXPECT_TRUE(quiet.entries.empty()) << i;
        if (i > 0) {
            EXPECT_TRUE(page.Root->Children().empty());
        }
    }
    // Save asks; no answer takes the default, No, and the file stays.
    RecordingReporter ask;
    EXPECT_FALSE(SaveProject(ep, ask, {}));
    ASSERT_EQ(ask.entries.size(), 1u);
    EXPECT_EQ(ask.entries[0].text, kReplaceUnreadText);
    EXPECT_EQ(ask.entries[0].flags, mb::kYesNo | mb::kIconQuestion | mb::kDefaultButton2);
    EXPECT_EQ(Bytes(ep.ProjectFile()), cut);
    // Yes writes a whole file again.
    RecordingReporter yes;
    yes.answers = {answer::kYes};
    ASSERT_TRUE(SaveProject(ep, yes, {}));
    model::TAuProject saved;
    RecordingReporter check;
    ASSERT_TRUE(model::ReadProjectFile(saved, ep.ProjectFile(), check));
    ASSERT_EQ(saved.Pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        model::TPageRecord page;
        EXPECT_TRUE(model::ReadProjectPage(saved, i, ep.ProjectFile(), page, check)) << i;
    }
    EXPECT_TRUE(check.entries.empty());
}

TEST(FileSafety, LeavingAProjectOverAnUnreadFileAsksOnceMoreAndGoesOnUnlessCancelled) {
    struct Case {
        std::vector<int> answers; // to "Save changes?" and the replace question
        bool goesOn;
        bool replaced;
    } cases[] = {
        {{answer::kYes, answer::kNo}, true, false},
        {{answer::kYes}, true, false}, // the replace question's default: No
        {{answer::kYes, answer::kCancel}, false, false},
        {{answer::kYes, answer::kYes}, true, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string damaged = "not a project";
        ASSERT_TRUE(test::WriteFile(dir / "autorun.aru", damaged));
        EditorProject ep;
        RecordingReporter open;
        ASSERT_TRUE(OpenProjectFolder(ep, dir.path(), open));
        RecordingReporter r;
        r.answers = c.answers;
        int saves = 0;
        bool goesOn = ConfirmLeaveProject(ep, r, [&] {
            ++saves;
            return SaveProject(ep, r, {});
        });
        EXPECT_EQ(goesOn, c.goesOn) << c.answers.size() << "/" << c.answers.back();
        ASSERT_EQ(r.entries.size(), 2u); // asked once each, never twice
        EXPECT_EQ(r.entries[0].text, kSaveChangesText);
        EXPECT_EQ(r.entries[1].text, kReplaceUnreadText);
        EXPECT_EQ(r.entries[1].flags, mb::kYesNoCancel | mb::kIconQuestion | mb::kDefaultButton2);
        EXPECT_EQ(saves, c.replaced ? 1 : 0);
        EXPECT_EQ(Bytes(dir / "autorun.aru") == damaged, !c.replaced);
        EXPECT_EQ(ep.unreadFile, !c.replaced);
    }
}

TEST(FileSafety, RecentProjectsAreNotWrittenIntoASettingsFileThatWasNotRead) {
    TempDir dir;
    const std::string path = dir / "Orvexa.ini";
    const std::string text = "[SETTINGS]\r\nGRIDSIZEX=16\r\n[RECENT]\r\nFOLDER0=C:\\Kept\r\n";
    ASSERT_TRUE(test::WriteFile(path, text));
    EditorSettings s = LoadEditorSettings(path);
    ASSERT_TRUE(s.fileRead);
    EXPECT_EQ(s.gridSizeX, 16);
    AddRecentProject(s, "Menu", "C:\\New");
    s.fileRead = false; // as when the file could not be read at start
    EXPECT_FALSE(SaveRecentProjects(path, s));
    EXPECT_EQ(Bytes(path), text);
    s.fileRead = true;
    EXPECT_TRUE(SaveRecentProjects(path, s));
    IniFile after;
    ASSERT_TRUE(after.Load(path));
    EXPECT_EQ(after.ReadString("RECENT", "FOLDER0", ""), "C:\\New");
    EXPECT_EQ(after.ReadString("RECENT", "FOLDER1", ""), "C:\\Kept");
    EXPECT_EQ(after.ReadString("SETTINGS", "GRIDSIZEX", ""), "16");
}

} // namespace
} // namespace orv::editor
