// Menus that act: Orvexa.exe plays projects built here, with its messages
// written to the message log and answered from the answer list.
#include "../startup/scenario.h"

#include "model/project.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using model::TAuAction;
using model::TAuActionKind;
using model::TAuActions;
using K = model::TAuActionKind;

// Builds an action of the given kind, with the number defaulting to 1.
TAuAction Act(K kind, std::string p1 = "", std::string p2 = "", int32_t number = 1) {
    TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = std::move(p1);
    a.Param2 = std::move(p2);
    a.Number = number;
    return a;
}

// A plain message with the caption "Menu" and option 1; the tests compare only its text.
TAuAction Message(const std::string& text) {
    return Act(K::ShowMessage, text, "Menu", 1);
}

struct PageSpec {
    std::string name;
    TAuActions onShow;
    // An Edit that a login page checks: its accepted lines and retries.
    std::string needInput;
    int allowRetry = 0;
    // Adds the page's objects.
    std::function<void(model::TPageRecord&)> fill;
};

PageSpec Page(std::string name, TAuActions onShow, std::string needInput = "", int allowRetry = 0) {
    PageSpec p;
    p.name = std::move(name);
    p.onShow = std::move(onShow);
    p.needInput = std::move(needInput);
    p.allowRetry = allowRetry;
    return p;
}

// Stores each page in its cache entry and writes the project as autorun.aru; a failed ASSERT here
// returns only from this helper, and the reporter must stay empty.
void WriteProject(const std::string& folder, const TAuActions& onStart,
                  const std::vector<PageSpec>& pages) {
    model::TAuProject p;
    p.OnStart = onStart;
    RecordingReporter r;
    for (const auto& pageDef : pages) {
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = pageDef.name;
        auto page = model::MakeBlankPage(pageDef.name);
        page->Fade = false;
        page->Width = 300;
        page->Height = 200;
        page->OnShow = pageDef.onShow;
        if (pageDef.fill)
            pageDef.fill(*page);
        if (!pageDef.needInput.empty()) {
            auto edit = std::make_unique<model::TAuObject>(model::TAuObjectKind::Edit);
            // The retry and failure texts are what the log shows after each rejected submit.
            edit->Name = "Code";
            auto& e = edit->As<model::EditProps>();
            e.NeedInputText = pageDef.needInput;
            e.AllowRetry = pageDef.allowRetry;
            e.RetryMessage = "Try again.";
            e.FailedMessage = "Access denied.";
            page->Root->AddChild(std::move(edit));
        }
        ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
        p.Pages.push_back(std::move(entry));
    }
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
    ASSERT_TRUE(r.entries.empty());
}

// Plays a copy of the player named autorun.exe inside the project folder; the snapshot folder is
// set only when one is given and is always cleared afterwards, so later runs take no snapshots.
test::RunResult Play(const test::TempDir& folder, const std::string& answers,
                     const std::string& shots = "") {
    std::string exe = folder / "autorun.exe";
    EXPECT_TRUE(test::WriteAll(exe, test::ReadAll(test::OrvexaExe())));
    if (!shots.empty())
        SetEnvironmentVariableA("ORVEXA_SNAPSHOT_DIR", shots.c_str());
    auto r = test::RunProgram(exe, "", folder / "messages.log", answers, "");
    SetEnvironmentVariableA("ORVEXA_SNAPSHOT_DIR", nullptr);
    return r;
}

// Log texts in the order the player wrote them.
std::vector<std::string> Texts(const test::RunResult& r) {
    std::vector<std::string> t;
    for (const auto& l : r.log)
        t.push_back(l.text);
    return t;
}

// Exit stops the start list before "two" and before any page opens, so the snapshot folder stays
// empty.
TEST(Scenario, StartListEndsAtExitAndNoWindowIsShown) {
    test::TempDir folder, shots;
    WriteProject(folder.path(), {Message("one"), Act(K::Exit), Message("two")},
                 {Page("Main", {Message("page shown")})});
    auto r = Play(folder, "", shots.path());
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(Texts(r), std::vector<std::string>{"one"});
    std::vector<std::string> names;
    fsys::ListDir(shots.path(), false, names);
    EXPECT_TRUE(names.empty()) << "a page was shown";
}

// With the single answer "Cancel", the question runs neither list; the literal-path condition logs
// nothing; condition 1 on win.ini runs its else list; three empty submits against "secret" with 2
// retries give two retry texts, the failure text, then the login's else list.
TEST(Scenario, AnswersBranchesAndTheLoginPage) {
    test::TempDir folder;
    TAuAction ask = Act(K::ShowMessage, "Proceed?", "Question", 4);
    ask.ThenActions = {Message("yes")};
    ask.ElseActions = {Message("no")};
    TAuAction literal = Act(K::IfThenElse, "C:\\", "win.ini", 0);
    literal.ThenActions = {Message("literal then")};
    literal.ElseActions = {Message("literal else")};
    TAuAction missing = Act(K::IfThenElse, "[Windows]", "win.ini", 1);
    missing.ThenActions = {Message("no win.ini")};
    missing.ElseActions = {Message("win.ini there")};
    TAuAction login = Act(K::ShowLoginPage, "Login");
    login.ThenActions = {Message("passed")};
    login.ElseActions = {Message("failed")};
    // One submit more than the retries allowed.
    TAuActions submit3{Act(K::SubmitLoginPage), Act(K::SubmitLoginPage), Act(K::SubmitLoginPage)};
    WriteProject(folder.path(), {},
                 {Page("Main", {ask, literal, missing, login, Act(K::Exit)}),
                  Page("Login", submit3, "secret", 2)});
    auto r = Play(folder, "Cancel");
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(Texts(r), (std::vector<std::string>{"Proceed?", "win.ini there", "Try again.",
                                                  "Try again.", "Access denied.", "failed"}));
    ASSERT_FALSE(r.log.empty());
    EXPECT_EQ(r.log[0].detail, "Question,YesNoCancel");
}

// The login in the start list fails and its else list exits, so the main page's message never
// appears.
TEST(Scenario, LoginPageBeforeTheMenuEndsThePlayerWhenItFails) {
    test::TempDir folder;
    TAuAction login = Act(K::ShowLoginPage, "Login");
    login.ElseActions = {Act(K::Exit)};
    TAuActions submit3{Act(K::SubmitLoginPage), Act(K::SubmitLoginPage), Act(K::SubmitLoginPage)};
    WriteProject(folder.path(), {login},
                 {Page("Main", {Message("main shown")}), Page("Login", submit3, "secret", 2)});
    auto r = Play(folder, "");
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(Texts(r), (std::vector<std::string>{"Try again.", "Try again.", "Access denied."}));
}

// With no current item (-1), DoSelectActions runs the select actions of the stored selections B
// and D, in list order.
TEST(Scenario, AMultiSelectListKeepsItsStoredSelectionWithNoCurrentItem) {
    test::TempDir folder;
    PageSpec main = Page("Main", {Act(K::DoSelectActions, "List"), Act(K::Exit)});
    main.fill = [](model::TPageRecord& page) {
        auto list = std::make_unique<model::TAuObject>(model::TAuObjectKind::ListBox);
        list->Name = "List";
        list->Width = list->Height = 120;
        auto& p = list->As<model::ListBoxProps>();
        p.MultiSelect = true;
        p.SelectedIndex = -1;
        for (const char* caption : {"A", "B", "C", "D"}) {
            model::TListBoxItem item;
            item.Name = item.Caption = caption;
            item.Selected = caption[0] == 'B' || caption[0] == 'D';
            item.Actions.SelectActions = {Message(std::string(caption) + " selected")};
            p.Items.push_back(std::move(item));
        }
        page.Root->AddChild(std::move(list));
    };
    WriteProject(folder.path(), {}, {main});
    auto r = Play(folder, "");
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(Texts(r), (std::vector<std::string>{"B selected", "D selected"}));
}

TEST(Scenario, ExitBetweenTwoProgramsStartsBothBeforeThePlayerCloses) {
    test::TempDir folder;
    // The test binary is copied under two names so that each child leaves a marker of its own.
    std::string child = test::ReadAll(fsys::ExecutablePath());
    ASSERT_TRUE(test::WriteAll(folder / "a.exe", child));
    ASSERT_TRUE(test::WriteAll(folder / "b.exe", child));
    const std::string filter = "--gtest_filter=ChildProcess.WritesMarkerAfterADelay";
    // One file with a leading backslash and one without; both start, since both markers are
    // expected.
    TAuAction a = Act(K::OpenRunFile, "\\a.exe", filter);
    TAuAction b = Act(K::OpenRunFile, "b.exe", filter);
    a.Number = b.Number = 0; // hidden
    WriteProject(folder.path(), {}, {Page("Main", {a, Act(K::Exit), b})});
    std::string marker = folder / "marker";
    SetEnvironmentVariableA("ORVEXA_ACTIONS_CHILD_MARKER", marker.c_str());
    SetEnvironmentVariableA("ORVEXA_ACTIONS_CHILD_NAMED", "1");
    auto r = Play(folder, "");
    SetEnvironmentVariableA("ORVEXA_ACTIONS_CHILD_MARKER", nullptr);
    SetEnvironmentVariableA("ORVEXA_ACTIONS_CHILD_NAMED", nullptr);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0u);
    // Neither start reports a message.
    EXPECT_TRUE(r.log.empty());
    // Waits up to 200 × 50 ms = 10 s for both markers, since the children keep running for 700 ms
    // after the player closes.
    for (int i = 0;
         i < 200 && !(fsys::FileExists(marker + "-a.exe") && fsys::FileExists(marker + "-b.exe"));
         ++i)
        Sleep(50);
    EXPECT_TRUE(fsys::FileExists(marker + "-a.exe"));
    EXPECT_TRUE(fsys::FileExists(marker + "-b.exe"));
}

} // namespace
} // namespace orv
