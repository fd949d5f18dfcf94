#include "editor/settings.h"
#include "editor/whatsnew.h"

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
