// New Project on a folder that already holds a project, driven through the
// editor's real File menu and Ctrl+S: the question that names the project,
// and the old project file kept beside the new one once that is saved.
#include "base/fsys.h"
#include "base/messagelog.h"
#include "model/project.h"
#include "support/editor_app.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>

namespace orv::editor {
namespace {

using test::TempDir;

// A saved project titled title with the named blank pages.
void WriteProject(const std::string& folder, const std::string& title,
                  std::initializer_list<const char*> pages) {
    model::TAuProject p;
    p.ApplicationTitle = title;
    RecordingReporter r;
    for (const char* name : pages) {
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = name;
        ASSERT_TRUE(model::StorePageInCache(*entry, *model::MakeBlankPage(name), r));
        p.Pages.push_back(std::move(entry));
    }
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

std::vector<std::string> SavedPages(const std::string& folder) {
    model::TAuProject p;
    RecordingReporter r;
    if (!model::ReadProjectFile(p, fsys::Join(folder, "autorun.aru"), r))
        return {"<unreadable>"};
    std::vector<std::string> names;
    for (const auto& page : p.Pages)
        names.push_back(page->Name);
    return names;
}

class NewProjectTest : public test::EditorApp {};

TEST_F(NewProjectTest, OverAProjectAsksByNameAndKeepsTheReplacedFileAsABackup) {
    struct Case {
        const char* what;
        const char* answer; // to the question; empty: none, the default
        bool userBackup;    // the folder already holds an autorun.aru.bak
        const char* backup; // the name the question and the save use
        bool replaced;
    } cases[] = {
        {"the default answer", "", false, "autorun.aru.bak", false},
        {"No", "No", false, "autorun.aru.bak", false},
        {"Yes", "Yes", false, "autorun.aru.bak", true},
        {"Yes, with a backup of the user's own", "Yes", true, "autorun.aru.bak2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir here, there;
        WriteProject(here.path(), "Current", {"Start"});
        WriteProject(there.path(), "Spring Brochure", {"Home", "Products", "Contact"});
        const std::string file = there / "autorun.aru";
        const std::string old = test::ReadFile(file);
        if (c.userBackup) {
            ASSERT_TRUE(test::WriteFile(there / "autorun.aru.bak", "the user's own backup"));
        }

        std::string answers = there.path();
        if (*c.answer)
            answers += std::string("|") + c.answer;
        OpenEditor(here.path(), answers);
        ASSERT_TRUE(Menu({"File", "New Project..."}));
        auto log = Log();
        ASSERT_EQ(log.size(), 2u) << Messages();
        EXPECT_EQ(log[0].kind, "folder");
        EXPECT_EQ(log[1].kind, "message");
        EXPECT_EQ(log[1].caption, "Project File");
        EXPECT_EQ(log[1].text, "The folder \"" + there.path() +
                                   "\" already holds the project \"Spring Brochure\". Replace it "
                                   "with a new project?\n\nThe project file is replaced when the "
                                   "new project is saved; the old file is then kept as \"" +
                                   c.backup + "\".");
        EXPECT_EQ(log[1].detail, "Warning,YesNo");
        // Nothing on disk is touched by the question.
        EXPECT_TRUE(test::ReadFile(file) == old) << "the project file was written";
        EXPECT_FALSE(fsys::FileExists(there / c.backup));
        EXPECT_EQ(ep_->folder, c.replaced ? there.path() : here.path());

        Key('S', test::kCtrl);
        EXPECT_EQ(Log().size(), 2u) << Messages();
        if (!c.replaced) {
            EXPECT_TRUE(test::ReadFile(file) == old) << "the project file was written";
            EXPECT_FALSE(fsys::FileExists(there / "autorun.aru.bak"));
        } else {
            EXPECT_EQ(SavedPages(there.path()), std::vector<std::string>{"Page1"});
            EXPECT_TRUE(test::ReadFile(there / c.backup) == old) << "no backup of the old file";
            if (c.userBackup) {
                EXPECT_EQ(test::ReadFile(there / "autorun.aru.bak"), "the user's own backup");
            }
            // A later save writes over the new project only: no second copy.
            Key('P', test::kCtrl | test::kAlt); // Add Page
            Key('S', test::kCtrl);
            EXPECT_EQ(SavedPages(there.path()), (std::vector<std::string>{"Page1", "Page2"}));
            EXPECT_TRUE(test::ReadFile(there / c.backup) == old) << "the backup changed";
            EXPECT_FALSE(
                fsys::FileExists(there / (c.userBackup ? "autorun.aru.bak3" : "autorun.aru.bak2")));
        }
        TearDown();
        fsys::RemoveFile(logs_ / "log.txt");
    }
}

} // namespace
} // namespace orv::editor
