#include "editor/settings.h"
#include "editor/whatsnew.h"

#include "base/fsys.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <set>

namespace orv {
namespace {

EditorSettings WithFolders(std::initializer_list<const char*> folders) {
    EditorSettings s;
    s.recentNames.assign(kRecentCount, "");
    s.recentFolders.assign(kRecentCount, "");
    size_t i = 0;
    for (const char* f : folders) {
        s.recentNames[i] = std::string("N") + f;
        s.recentFolders[i++] = f;
    }
    return s;
}

TEST(RecentProjects, MovesToFrontWithoutRepeatingAndKeepsTen) {
    struct Case {
        const char* what;
        EditorSettings before;
        const char* folder;
        std::vector<std::string> after;
    } cases[] = {
        {"a known folder moves to the front, letter case ignored",
         WithFolders({"A", "B", "C:\\Cd", "D"}),
         "c:\\CD",
         {"c:\\CD", "A", "B", "D", "", "", "", "", "", ""}},
        {"the head stays where it is",
         WithFolders({"A", "B"}),
         "a",
         {"a", "B", "", "", "", "", "", "", "", ""}},
        {"a new folder pushes the last entry out",
         WithFolders({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}),
         "new",
         {"new", "0", "1", "2", "3", "4", "5", "6", "7", "8"}},
        {"a known last entry moves to the front",
         WithFolders({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}),
         "9",
         {"9", "0", "1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    for (auto& c : cases) {
        AddRecentProject(c.before, "Title", c.folder);
        EXPECT_EQ(c.before.recentFolders, c.after) << c.what;
        ASSERT_EQ(c.before.recentNames.size(), size_t{kRecentCount}) << c.what;
        EXPECT_EQ(c.before.recentNames[0], "Title") << c.what;
        // Names travel with their folders.
        for (size_t i = 1; i < kRecentCount; ++i)
            if (!c.before.recentFolders[i].empty()) {
                EXPECT_EQ(c.before.recentNames[i], "N" + c.before.recentFolders[i]) << c.what;
            }
    }
}

TEST(RecentProjects, ReopenItemsAreNumberedByEntryAndSkipMissingFolders) {
    EditorSettings s = WithFolders({"C:\\One", "C:\\Gone", "C:\\Three", "", "C:\\Five"});
    std::set<std::string> present = {"C:\\One", "C:\\Three", "C:\\Five"};
    auto items = ReopenItems(s, [&](const std::string& f) { return present.count(f) > 0; });
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].index, 0);
    EXPECT_EQ(items[0].caption, "0 C:\\One");
    EXPECT_EQ(items[1].index, 2);
    EXPECT_EQ(items[1].caption, "2 C:\\Three");
    EXPECT_EQ(items[2].caption, "4 C:\\Five");
    EXPECT_TRUE(ReopenItems(WithFolders({}), [](const std::string&) { return true; }).empty());
}

TEST(EditorSettingsFile, GridSettingsWrittenTogetherAndReadBack) {
    IniFile ini;
    ini.Parse("[Settings]\nDisplayGrid=1\nOther=kept\n");
    EditorSettings s;
    s.displayGrid = false;
    s.snapToGrid = true;
    s.gridSizeX = 12;
    s.gridSizeY = 99;
    s.backgroundColor = 0x00FFEECC;
    WriteGridSettings(ini, s);
    EXPECT_EQ(ini.ReadString("SETTINGS", "DISPLAYGRID", ""), "0");
    EXPECT_EQ(ini.ReadString("SETTINGS", "SNAPTOGRID", ""), "1");
    EXPECT_EQ(ini.ReadString("SETTINGS", "Other", ""), "kept");
    EditorSettings back = ReadEditorSettings(ini);
    EXPECT_FALSE(back.displayGrid);
    EXPECT_TRUE(back.snapToGrid);
    EXPECT_EQ(back.gridSizeX, 12);
    EXPECT_EQ(back.gridSizeY, 99);
    EXPECT_TRUE(back.hasBackgroundColor);
    EXPECT_EQ(back.backgroundColor, 0x00FFEECC);
}

} // namespace
} // namespace orv

namespace orv::editor {
namespace {

// The What's New window: at start-up once per version, from the Help menu
// always, never without the tips file; the check box only while this
// version is not recorded, and closing records it only when cleared.
TEST(WhatsNew, ShownOncePerVersionAndRecordedWhenCleared) {
    struct Case {
        bool forced, tips;
        const char* recorded;
        bool show, offer;
    } cases[] = {
        {false, true, "", true, true},          {false, true, "0.9.0.0", true, true},
        {false, true, "1.0.0.0", false, false}, {true, true, "1.0.0.0", true, false},
        {true, false, "", false, true},         {false, false, "", false, true},
    };
    for (const auto& c : cases) {
        WhatsNewPlan plan = PlanWhatsNew(c.forced, c.tips, c.recorded, "1.0.0.0");
        EXPECT_EQ(plan.show, c.show) << c.forced << c.tips << c.recorded;
        EXPECT_EQ(plan.offerCheckBox, c.offer) << c.forced << c.tips << c.recorded;
        EXPECT_FALSE(RecordsVersion(plan, true));
        EXPECT_EQ(RecordsVersion(plan, false), c.show && c.offer);
    }
}

} // namespace
} // namespace orv::editor

namespace orv {
namespace {

// Where the settings file goes: beside the program while its folder can be
// written, else in the application data folder, which starts as a copy of
// the file beside the program and is kept once it exists.
TEST(EditorSettingsFile, KeptInTheApplicationDataFolderWhenTheProgramsCannotBeWritten) {
    struct Case {
        const char* what;
        bool writable;
        const char* beside; // the file beside the program (null: none)
        const char* own;    // the file already in the data folder (null: none)
        bool inData;        // the answer is the data folder's file
        const char* want;   // what that file holds afterwards
    } cases[] = {
        {"program folder writable", true, "[START]\nA=1\n", nullptr, false, "[START]\nA=1\n"},
        {"first time elsewhere", false, "[START]\nA=1\n", nullptr, true, "[START]\nA=1\n"},
        {"kept once it exists", false, "[START]\nA=1\n", "[START]\nA=2\n", true, "[START]\nA=2\n"},
        {"nothing anywhere", false, nullptr, nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir program, appData;
        if (c.beside) {
            ASSERT_TRUE(test::WriteFile(fsys::Join(program.path(), "Orvexa.ini"), c.beside));
        }
        const std::string folder = fsys::Join(appData.path(), "Orvexa");
        if (c.own) {
            ASSERT_TRUE(fsys::CreateDir(folder));
            ASSERT_TRUE(test::WriteFile(fsys::Join(folder, "Orvexa.ini"), c.own));
        }
        std::string asked;
        const std::string file =
            ChooseSettingsFile(program.path(), appData.path(), [&](const std::string& f) {
                asked = f;
                return c.writable;
            });
        EXPECT_EQ(asked, program.path());
        EXPECT_EQ(file, fsys::Join(c.inData ? folder : program.path(), "Orvexa.ini"));
        if (c.want)
            EXPECT_EQ(test::ReadFile(file), c.want);
        else
            EXPECT_FALSE(fsys::FileExists(file));
        // The file beside the program is never changed.
        if (c.beside) {
            EXPECT_EQ(test::ReadFile(fsys::Join(program.path(), "Orvexa.ini")), c.beside);
        }
    }
}

} // namespace
} // namespace orv
