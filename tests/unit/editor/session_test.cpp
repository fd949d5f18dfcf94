/*
 * Tests of the editor's project session: opening a folder, saving, leaving with unsaved changes,
 * starting a new project over an existing file, checking a Save As target, and the page commands.
 * Each test drives the session functions with a RecordingReporter, which records every message
 * shown (text, caption, flags) and supplies the answers queued in its answers list. The tests
 * check both the return value and the exact messages. Work happens in temporary folders, and two
 * helpers read a file back as raw bytes or as saved page names, so a test can tell whether a save
 * changed the disk. EditorProject carries the state the tests inspect: folder, project, loaded
 * page, the page-modified flag and unreadFile.
 */
#include "base/fsys.h"
#include "editor/pages.h"
#include "editor/session.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace orv::editor {
namespace {

using test::TempDir;

// Reads up to 16 MiB (1 << 24 bytes) of the file into a string. A failed read yields
// "<unreadable>", so a missing file never compares equal to expected content, even empty content.
std::string ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!fsys::ReadFileBytes(path, 1 << 24, bytes))
        return "<unreadable>";
    return std::string(bytes.begin(), bytes.end());
}

// Parses the project file in folder through the model reader and returns the page names in stored
// order. An unreadable file gives the single entry "<unreadable>", which matches no expected list.
std::vector<std::string> SavedPageNames(const std::string& folder) {
    model::TAuProject p;
    RecordingReporter r;
    if (!model::ReadProjectFile(p, fsys::Join(folder, model::kProjectFileName), r))
        return {"<unreadable>"};
    std::vector<std::string> names;
    for (const auto& page : p.Pages)
        names.push_back(page->Name);
    return names;
}

// A saved project of the named pages in folder.
void WriteProject(const std::string& folder, std::initializer_list<const char*> pages) {
    // StartNewProject seeds its own page, so the pages are cleared and added again; the file then
    // holds exactly the given names in that order. An ASSERT failing here returns only from this
    // helper, not from the calling test.
    EditorProject ep;
    RecordingReporter r;
    ASSERT_TRUE(StartNewProject(ep, folder, r));
    ep.project.Pages.clear();
    for (const char* name : pages) {
        int i = AddPage(ep.project, r);
        ASSERT_GE(i, 0);
        ep.project.Pages[static_cast<size_t>(i)]->Name = name;
    }
    ASSERT_TRUE(SaveProject(ep, r, {}));
}

// A project read in the older form is saved in it while its text fits, and
// in the Unicode form, said once, when it no longer does.
TEST(EditorProject, SavingALegacyProjectInUnicodeSaysSoOnce) {
    TempDir folder;
    const std::string file = fsys::Join(folder.path(), model::kProjectFileName);
    {
        model::TAuProject p;
        model::ResetProject(p, true);
        p.ApplicationTitle = "Grüße";
        RecordingReporter r;
        model::ProjectWriteOptions legacy;
        legacy.form = model::TextForm::Legacy;
        ASSERT_TRUE(model::WriteProjectFile(p, file, "", r, legacy));
    }
    EditorProject ep;
    RecordingReporter r;
    ASSERT_TRUE(OpenProjectFolder(ep, folder.path(), r));
    ASSERT_EQ(ep.project.Form, model::TextForm::Legacy);
    // "Größe" still fits code page 1252, so this save keeps the legacy form and shows nothing.
    ep.project.ApplicationTitle = "Größe";
    ep.project.Modified = true;
    ASSERT_TRUE(SaveProject(ep, r, {}));
    EXPECT_TRUE(r.entries.empty()) << "1252 holds the text: no word";
    EXPECT_EQ(ep.project.Form, model::TextForm::Legacy);

    // These titles do not fit 1252. The first save switches the form to Unicode and reports it;
    // the second is already Unicode and stays silent. Because r is reused, one entry in total
    // proves the notice came once.
    for (const char* title : {"Zażółć", "Zażółć 2"}) {
        ep.project.ApplicationTitle = title;
        ep.project.Modified = true;
        ASSERT_TRUE(SaveProject(ep, r, {}));
    }
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].caption, "Project Saved in Unicode");
    // The expected text is built from the code page the project was held in.
    EXPECT_EQ(r.entries[0].text, UnicodeFormText(1252));
    EXPECT_EQ(r.entries[0].flags, mb::kOk | mb::kIconInformation);
    model::TAuProject back;
    ASSERT_TRUE(model::ReadProjectFile(back, file, r));
    EXPECT_EQ(back.Form, model::TextForm::Unicode);
    EXPECT_EQ(back.ApplicationTitle, "Zażółć 2");
}

// A copy that cannot write a file names that file, in the folder it was
// copying to, not the source it read.
TEST(EditorProject, AFailedCopyNamesTheFileItCouldNotWrite) {
    TempDir from, to;
    ASSERT_TRUE(test::WriteFile(fsys::Join(from.path(), "Zażółć.txt"), "text"));
    const std::string blocked = fsys::Join(to.path(), "Zażółć.txt");
    // A directory standing at the target file's name makes that one file write fail.
    ASSERT_TRUE(fsys::CreateDir(blocked)); // a folder where the file should go
    RecordingReporter r;
    EXPECT_FALSE(CopyProjectFolder(from.path(), to.path(), r));
    // Two messages: first the file that failed, then the failure of the copy as a whole.
    ASSERT_EQ(r.entries.size(), 2u);
    const std::string& reason = r.entries[0].text;
    // Everything after the first CRLF must be the quoted destination path, not the source path.
    EXPECT_EQ(reason.substr(reason.find("\r\n")), "\r\n\"" + blocked + "\"") << reason;
    // The reason shown comes from the platform's error, not the fallback text.
    EXPECT_EQ(reason.find(kNoReasonText), std::string::npos) << "the platform's reason";
    EXPECT_EQ(r.entries[1].text, "Copy files to the project folder \"" + to.path() + "\" failed!");
}

TEST(EditorProject, AnyOfTheThreeMarkersMakesItUnsaved) {
    EditorProject ep;
    model::ResetProject(ep.project, true);
    // Three markers count as unsaved: project.Modified, a page cache (ResetProject leaves one for
    // the first page), and pageModified, but only while a page is loaded.
    EXPECT_TRUE(IsProjectModified(ep)); // flag and the first page's cache
    ep.project.Modified = false;
    EXPECT_TRUE(IsProjectModified(ep)); // the cache alone
    model::ReleasePageCaches(ep.project);
    EXPECT_FALSE(IsProjectModified(ep));
    ep.pageModified = true;
    // pageModified alone is ignored until loadedPage names a page.
    EXPECT_FALSE(IsProjectModified(ep)); // no page loaded: the flag is stale
    ep.loadedPage = 0;
    EXPECT_TRUE(IsProjectModified(ep));
}

TEST(EditorProject, LeavingAnUnsavedProjectAsksFirst) {
    EditorProject ep;
    // A folder must be set, because the question is only asked when there is one (see the end of
    // this test).
    ep.folder = "C:\\CD";
    model::ResetProject(ep.project, true);
    struct Case {
        int answer;
        bool saveResult;
        bool goesOn;
        int saves;
    } cases[] = {
        {answer::kYes, true, true, 1},
        {answer::kYes, false, false, 1},
        {answer::kNo, true, true, 0},
        {answer::kCancel, true, false, 0},
    };
    // Yes runs the save callback and goes on only if it succeeded, No goes on without saving, and
    // Cancel stops. Each case asks exactly once.
    for (const Case& c : cases) {
        RecordingReporter r;
        r.answers = {c.answer};
        int saves = 0;
        EXPECT_EQ(ConfirmLeaveProject(ep, r,
                                      [&] {
                                          ++saves;
                                          return c.saveResult;
                                      }),
                  c.goesOn)
            << c.answer;
        EXPECT_EQ(saves, c.saves) << c.answer;
        ASSERT_EQ(r.entries.size(), 1u);
        EXPECT_EQ(r.entries[0].text, kSaveChangesText);
        EXPECT_EQ(r.entries[0].flags, mb::kYesNoCancel | mb::kIconQuestion);
    }
    // Nothing unsaved, or no folder: nothing asked.
    RecordingReporter quiet;
    // With the cache released and the flag cleared, nothing is unsaved. The callback returns false
    // yet the result is true, which shows the callback is not consulted.
    model::ReleasePageCaches(ep.project);
    ep.project.Modified = false;
    EXPECT_TRUE(ConfirmLeaveProject(ep, quiet, [] { return false; }));
    EXPECT_TRUE(quiet.entries.empty());
}

TEST(EditorProject, SaveOfAnUnmodifiedProjectStillRefreshesAndRemembers) {
    TempDir dir;
    WriteProject(dir.path(), {"Main"});
    std::string before = ReadAll(dir / "autorun.aru");
    EditorProject ep;
    RecordingReporter r;
    // The trailing separator is given on purpose so that its removal from ep.folder can be
    // checked.
    ASSERT_TRUE(OpenProjectFolder(ep, dir.path() + "/", r));
    EXPECT_EQ(ep.folder, dir.path()); // one trailing separator dropped
    EXPECT_FALSE(IsProjectModified(ep));
    int refreshed = 0, remembered = 0;
    // SaveSteps in order: storeLoadedPage (none here), the launcher refresh, whose false fails the
    // save, the remember step, and a fourth left empty. The refresh and remember steps still run
    // when nothing is modified.
    SaveSteps steps{nullptr, [&] { return ++refreshed > 0; }, [&] { ++remembered; }, {}};
    EXPECT_TRUE(SaveProject(ep, r, steps));
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(remembered, 1);
    // The file's bytes are unchanged by a save of an unmodified project.
    EXPECT_EQ(ReadAll(dir / "autorun.aru"), before);
    // A failed launcher refresh fails the save and skips remembering.
    EXPECT_FALSE(SaveProject(ep, r, {nullptr, [] { return false; }, [&] { ++remembered; }, {}}));
    EXPECT_EQ(remembered, 1);
    EXPECT_TRUE(r.entries.empty());
}

TEST(EditorProject, SaveStoresTheEditedPageWritesInPlaceAndClearsMarkers) {
    TempDir dir;
    EditorProject ep;
    RecordingReporter r;
    // The empty folder makes OpenProjectFolder ask whether to create a project; Yes is queued for
    // that question.
    r.answers = {answer::kYes};
    ASSERT_TRUE(OpenProjectFolder(ep, dir.path(), r)); // no file: a new project
    // Marking page 0 as loaded and edited forces the save to call storeLoadedPage before it
    // writes.
    ep.loadedPage = 0;
    ep.pageModified = true;
    int stored = 0;
    SaveSteps steps;
    steps.storeLoadedPage = [&] { return ++stored > 0; };
    ASSERT_TRUE(SaveProject(ep, r, steps));
    EXPECT_EQ(stored, 1);
    EXPECT_FALSE(IsProjectModified(ep));
    EXPECT_EQ(SavedPageNames(dir.path()), std::vector<std::string>{"Page1"});
    // The temporary file used while saving is gone after a successful save.
    EXPECT_FALSE(fsys::FileExists(model::SaveTempPath(dir / "autorun.aru")));
    // A page that cannot be stored fails the save with the markers kept.
    ep.pageModified = true;
    // When the page cannot be stored the save fails, and every marker stays set so the changes are
    // not taken as saved.
    steps.storeLoadedPage = [] { return false; };
    EXPECT_FALSE(SaveProject(ep, r, steps));
    EXPECT_TRUE(IsProjectModified(ep));
}

TEST(EditorProject, SaveIntoAMissingFolderReportsIt) {
    TempDir dir;
    EditorProject ep;
    model::ResetProject(ep.project, true);
    // A folder that does not exist: the save reports it by name and writes nothing.
    ep.folder = dir / "gone";
    RecordingReporter r;
    EXPECT_FALSE(SaveProject(ep, r, {}));
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].text, "Directory \"" + ep.folder + "\" not found");
    EXPECT_TRUE(IsProjectModified(ep));
}

TEST(EditorProject, AFileThatFailedToLoadIsReplacedOnlyWhenTheUserAgrees) {
    TempDir dir;
    const std::string damaged = "not a project file at all";
    ASSERT_TRUE(test::WriteFile(dir / "autorun.aru", damaged));
    EditorProject ep;
    RecordingReporter r;
    ASSERT_TRUE(OpenProjectFolder(ep, dir.path(), r));
    EXPECT_FALSE(r.entries.empty()); // the load failure was reported
    EXPECT_TRUE(ep.unreadFile);
    // A failed load still leaves a fresh one-page project to edit, flagged unreadFile.
    ASSERT_EQ(ep.project.Pages.size(), 1u);

    // Both No and Cancel decline. The question is Yes/No with No as default, and after each
    // refusal the damaged bytes are intact.
    for (int declined : {answer::kNo, answer::kCancel}) {
        RecordingReporter ask;
        ask.answers = {declined};
        EXPECT_FALSE(SaveProject(ep, ask, {}));
        ASSERT_EQ(ask.entries.size(), 1u);
        EXPECT_EQ(ask.entries[0].text, kReplaceUnreadText);
        EXPECT_EQ(ask.entries[0].flags, mb::kYesNo | mb::kIconQuestion | mb::kDefaultButton2);
        EXPECT_EQ(ReadAll(dir / "autorun.aru"), damaged);
        EXPECT_TRUE(IsProjectModified(ep));
    }
    RecordingReporter yes;
    yes.answers = {answer::kYes};
    // Only Yes overwrites. The new file holds the single default page, and unreadFile is cleared.
    EXPECT_TRUE(SaveProject(ep, yes, {}));
    EXPECT_EQ(SavedPageNames(dir.path()), std::vector<std::string>{"Page1"});
    EXPECT_FALSE(ep.unreadFile);
}

TEST(EditorProject, OpeningAFolderWithoutProjectOffersANewOne) {
    TempDir dir;
    WriteProject(dir.path(), {"Kept"});
    EditorProject ep;
    RecordingReporter r;
    ASSERT_TRUE(OpenProjectFolder(ep, dir.path(), r));
    TempDir empty;
    RecordingReporter no;
    no.answers = {answer::kNo};
    // Refusing to create a project leaves the open project, its folder and pages, untouched.
    EXPECT_FALSE(OpenProjectFolder(ep, empty.path(), no));
    EXPECT_EQ(no.entries.at(0).text, kCreateProjectText);
    EXPECT_EQ(ep.folder, dir.path());
    EXPECT_EQ(ep.project.Pages.at(0)->Name, "Kept");
    RecordingReporter yes;
    yes.answers = {answer::kYes};
    // Agreeing replaces the session with a new default project in the empty folder.
    EXPECT_TRUE(OpenProjectFolder(ep, empty.path(), yes));
    EXPECT_EQ(ep.folder, empty.path());
    EXPECT_EQ(ep.project.Pages.at(0)->Name, "Page1");
    EXPECT_FALSE(ep.unreadFile);
}

TEST(EditorProject, NewProjectOverAnExistingFileReplacesItOnlyAtTheNextSave) {
    TempDir dir;
    WriteProject(dir.path(), {"Old", "Older"});
    std::string before = ReadAll(dir / "autorun.aru");
    EditorProject ep;
    RecordingReporter r;
    ASSERT_TRUE(OpenProjectFolder(ep, dir.path(), r));

    RecordingReporter no;
    no.answers = {answer::kNo};
    // Declining the warning keeps both the open project and the file on disk.
    EXPECT_FALSE(StartNewProject(ep, dir.path(), no));
    EXPECT_EQ(no.entries.at(0).text,
              "The folder \"" + dir.path() +
                  "\" already holds the project \"AutoRun CD\". Replace it with a new "
                  "project?\n\nThe project file is replaced when the new project is saved; the "
                  "old file is then kept as \"autorun.aru.bak\".");
    EXPECT_EQ(no.entries.at(0).flags, mb::kYesNo | mb::kIconWarning | mb::kDefaultButton2);
    EXPECT_EQ(ep.project.Pages.size(), 2u); // the open project stays

    RecordingReporter yes;
    yes.answers = {answer::kYes};
    // Agreeing starts the new project in memory only. The old file stays byte for byte and no
    // backup exists yet.
    ASSERT_TRUE(StartNewProject(ep, dir.path(), yes));
    EXPECT_EQ(ReadAll(dir / "autorun.aru"), before);
    EXPECT_FALSE(fsys::FileExists(dir / "autorun.aru.bak"));
    ASSERT_TRUE(SaveProject(ep, yes, {}));
    // The single entry is StartNewProject's question; the save does not ask again.
    EXPECT_EQ(yes.entries.size(), 1u); // agreed once, not asked again
    EXPECT_EQ(SavedPageNames(dir.path()), std::vector<std::string>{"Page1"});
    // The save first renames the old file to autorun.aru.bak and then writes the new one.
    EXPECT_EQ(ReadAll(dir / "autorun.aru.bak"), before);

    RecordingReporter missing;
    EXPECT_FALSE(StartNewProject(ep, dir / "nowhere", missing));
    EXPECT_EQ(missing.entries.at(0).text, kFolderMissingText);
}

// With every backup name taken the old file cannot be kept: the save is
// refused and writes nothing.
TEST(EditorProject, NewProjectIsNotSavedOverAFileThatCannotBeKept) {
    TempDir dir;
    WriteProject(dir.path(), {"Old"});
    const std::string before = ReadAll(dir / "autorun.aru");
    // A directory at ".bak" and files ".bak2" to ".bak999" leave no free backup name.
    ASSERT_TRUE(fsys::CreateDir(dir / "autorun.aru.bak"));
    for (int n = 2; n <= 999; ++n)
        ASSERT_TRUE(test::WriteFile(dir / ("autorun.aru.bak" + std::to_string(n)), "kept"));
    EditorProject ep;
    RecordingReporter r;
    r.answers = {answer::kYes};
    ASSERT_TRUE(StartNewProject(ep, dir.path(), r));
    EXPECT_FALSE(SaveProject(ep, r, {}));
    // The first entry is StartNewProject's question; the second is the refusal to save.
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[1].text, "The project file \"" + (dir / "autorun.aru") +
                                     "\" could not be kept as \"" + (dir / "autorun.aru.bak") +
                                     "\", so the new project was not saved over it.");
    EXPECT_EQ(ReadAll(dir / "autorun.aru"), before);
    // Existing backups are not touched when the save is refused.
    EXPECT_EQ(ReadAll(dir / "autorun.aru.bak999"), "kept");
    EXPECT_TRUE(IsProjectModified(ep));
}

TEST(EditorProject, SaveAsRefusesTheProjectFolderAndBelowButNotASibling) {
    TempDir root;
    std::string cd = root / "CD";
    ASSERT_TRUE(fsys::CreateDir(cd));
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(cd, "sub")));
    ASSERT_TRUE(fsys::CreateDir(root / "CD2"));
    ASSERT_TRUE(fsys::CreateDir(root / "Full"));
    ASSERT_TRUE(test::WriteFile(fsys::Join(root / "Full", "x.txt"), "x"));
    ASSERT_TRUE(fsys::CreateDir(root / "Other"));
    ASSERT_TRUE(test::WriteFile(fsys::Join(root / "Other", "autorun.aru"), "x"));
    struct Case {
        std::string target;
        std::vector<int> answers;
        bool accepted;
        const char* asked; // the one message shown, or null
    } cases[] = {
        {cd, {}, false, kSaveAsInsideText},
        {cd + "/", {}, false, kSaveAsInsideText},
        {fsys::Join(cd, "sub"), {}, false, kSaveAsInsideText},
        {root / "CD2", {}, true, nullptr},
        {root / "Full", {answer::kNo}, false, kSaveAsNotEmptyText},
        {root / "Full", {answer::kYes}, true, kSaveAsNotEmptyText},
        {root / "Other", {answer::kNo}, false, kSaveAsProjectText},
        {root / "Other", {answer::kYes}, true, kSaveAsProjectText},
    };
    // The project folder itself, with or without a trailing separator, and anything below it, are
    // refused without asking. "CD2" shares the text prefix "CD" but is a sibling, so it is
    // accepted silently. A non-empty folder and a folder holding a project file each ask their own
    // question.
    for (const Case& c : cases) {
        RecordingReporter r;
        r.answers = c.answers;
        EXPECT_EQ(CheckSaveAsTarget(cd, c.target, r), c.accepted) << c.target;
        ASSERT_EQ(r.entries.size(), c.asked ? 1u : 0u) << c.target;
        if (c.asked) {
            EXPECT_EQ(r.entries[0].text, c.asked);
            EXPECT_EQ(r.entries[0].caption, kSaveAsCaption);
        }
    }
    // Windows-style paths: the same boundary, letter case ignored.
    RecordingReporter r;
    // Backslash paths that differ only in letter case are still seen as inside the project folder.
    EXPECT_FALSE(CheckSaveAsTarget("C:\\CD", "c:\\cd\\Sub", r));
    EXPECT_EQ(r.entries.size(), 1u);
}

TEST(PageCommands, SavedPageOrderFollowsAddMoveAndDelete) {
    TempDir dir;
    EditorProject ep;
    RecordingReporter r;
    ASSERT_TRUE(StartNewProject(ep, dir.path(), r));
    // AddPage returns the new page's index: 1 and 2 after the initial page 0.
    ASSERT_EQ(AddPage(ep.project, r), 1);
    ASSERT_EQ(AddPage(ep.project, r), 2);
    ASSERT_TRUE(SaveProject(ep, r, {}));
    EXPECT_EQ(SavedPageNames(dir.path()), (std::vector<std::string>{"Page1", "Page2", "Page3"}));

    // Trace: [P1,P2,P3] up at 1 gives [P2,P1,P3], then down at 1 gives [P2,P3,P1]. A move past
    // either end returns false.
    EXPECT_TRUE(MovePage(ep.project, 1, -1));
    EXPECT_TRUE(MovePage(ep.project, 1, +1));
    EXPECT_FALSE(MovePage(ep.project, 0, -1));
    EXPECT_FALSE(MovePage(ep.project, 2, +1));
    EXPECT_TRUE(IsProjectModified(ep));
    ASSERT_TRUE(SaveProject(ep, r, {}));
    EXPECT_EQ(SavedPageNames(dir.path()), (std::vector<std::string>{"Page2", "Page3", "Page1"}));

    // Deleting index 0 gives [P3,P1]; index 5 is out of range and returns false.
    EXPECT_TRUE(DeletePage(ep.project, 0));
    EXPECT_FALSE(DeletePage(ep.project, 5));
    ASSERT_TRUE(SaveProject(ep, r, {}));
    EXPECT_EQ(SavedPageNames(dir.path()), (std::vector<std::string>{"Page3", "Page1"}));
    // The moved pages keep their own records.
    model::TPageRecord page;
    // Page 0's record still has caption "Page3", so each record moved with its entry.
    ASSERT_TRUE(model::ReadProjectPage(ep.project, 0, ep.ProjectFile(), page, r));
    EXPECT_EQ(page.Caption, "Page3");
    // The smallest free number, names compared exactly.
    EXPECT_EQ(FreePageName(ep.project), "Page2");
    // "page1" differs from "Page1" in exact comparison, so number 1 becomes free again and wins.
    ep.project.Pages[1]->Name = "page1";
    EXPECT_EQ(FreePageName(ep.project), "Page1");
    EXPECT_TRUE(r.entries.empty());
}

TEST(PageCommands, DuplicateKeepsTheContentAndCaptionUnderAFreeName) {
    model::TAuProject project;
    model::ResetProject(project, true);
    // Renaming the only page to "Page2" makes "Page1" the free name the appended page must take.
    project.Pages[0]->Name = "Page2";
    auto loaded = model::MakeBlankPage("Welcome");
    loaded->Root->AddChild(std::make_unique<model::TAuObject>(model::TAuObjectKind::Button)).Name =
        "Go";
    RecordingReporter r;
    // AppendPage adds a copy of the loaded page under a free name and returns its index.
    int i = AppendPage(project, *loaded, r);
    ASSERT_EQ(i, 1);
    EXPECT_EQ(project.Pages[1]->Name, "Page1");
    model::TPageRecord copy;
    // The record reads back with an empty file path, keeping the loaded page's caption and its one
    // child.
    ASSERT_TRUE(model::ReadProjectPage(project, i, "", copy, r));
    EXPECT_EQ(copy.Caption, "Welcome");
    ASSERT_EQ(copy.Root->ChildCount(), 1u);
    EXPECT_EQ(copy.Root->Child(0).Name, "Go");
    // The page's summary also lists the copied child.
    EXPECT_EQ(project.Pages[1]->Summary.Children.at(0).Name, "Go");
}

} // namespace
} // namespace orv::editor
