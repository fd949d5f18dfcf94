/*
 * Checks the action engine that runs lists of menu actions against the fake host window, platform
 * and context from actions_fakes.h. Each test builds actions with Act and runs them through
 * RunActionList, RunStartActions, RunExitActions, RunMenuItem or a single-action entry point. It
 * then compares the fakes' log of window, sound and shell requests, and the message boxes recorded
 * in platform.ui.entries. Fixture state such as log, the host fields and the ctx flags stays for
 * the whole test, so the loops reset what each case depends on.
 */
#include "unit/player/actions_fakes.h"

#include <gtest/gtest.h>

namespace orv::player::test {
namespace {

using K = model::TAuActionKind;
using testing::ElementsAre;

// Exit does not stop the list: b.exe still starts, and closing the main window is logged only
// after both. The paths "\a.exe" and "b.exe" both resolve under C:\Menu.
TEST_F(EngineTest, ExitBetweenTwoProgramsStartsBothThenClosesTheMainWindow) {
    TAuActions list{Act(K::OpenRunFile, "\\a.exe"), Act(K::Exit), Act(K::OpenRunFile, "b.exe")};
    RunActionList(host, list);
    EXPECT_THAT(log, ElementsAre("shell=open|C:\\Menu\\a.exe|||nowait|1",
                                 "shell=open|C:\\Menu\\b.exe|||nowait|1", "closemain"));
    EXPECT_TRUE(ctx.exitRequested);
}

// With modal kind 1 or 3, or in preview, Exit closes the page itself; with neither, it closes the
// main window.
TEST_F(EngineTest, ExitClosesTheModalPageOrThePreviewItself) {
    struct Case {
        int modal;
        bool preview;
        const char* want;
    } cases[] = {
        {1, false, "close"}, {3, false, "close"}, {0, true, "close"}, {0, false, "closemain"}};
    for (const auto& c : cases) {
        log.clear();
        ctx.exitRequested = false;
        host.modalKind = c.modal;
        host.preview = c.preview;
        RunActionList(host, {Act(K::Exit)});
        EXPECT_THAT(log, ElementsAre(c.want)) << c.modal << c.preview;
    }
}

// Each token picks a channel: [DefaultPlayer7] plays on 0, [DefaultPlayer2] on 1 with looping from
// its true flag, and [DefaultPlayer3] on 2. The play with no file and the stop on [DefaultPlayer1]
// log nothing.
TEST_F(EngineTest, SoundChannelsByToken) {
    RunActionList(host, {Act(K::PlaySound, "s.wav", "[DefaultPlayer7]"),
                         Act(K::PlaySound, "s.wav", "[DefaultPlayer2]", 1, true),
                         Act(K::PlaySound, "s.wav", "[DefaultPlayer3]"),
                         Act(K::PlaySound, "", "[DefaultPlayer1]"),
                         Act(K::StopSound, "", "[DefaultPlayer7]"),
                         Act(K::StopSound, "", "[DefaultPlayer1]"),
                         Act(K::StopSound, "", "[DefaultPlayer3]")});
    EXPECT_THAT(log, ElementsAre("play0=C:\\Menu\\s.wav", "play1=C:\\Menu\\s.wav|loop",
                                 "play2=C:\\Menu\\s.wav", "stop0", "stop2"));
}

// The fake host has pages 0 to 2. A move that would leave that range, or that lands on the current
// page, logs nothing, and no action logs more than one switch.
TEST_F(EngineTest, PageNavigationStopsAtTheEndsOfThePageTable) {
    struct Case {
        K kind;
        int current;
        const char* want; // "" for nothing
    } cases[] = {
        {K::NextPage, 2, ""},     {K::NextPage, 1, "switch=2"},
        {K::PreviousPage, 0, ""}, {K::PreviousPage, 2, "switch=1"},
        {K::FirstPage, 0, ""},    {K::FirstPage, 2, "switch=0"},
        {K::LastPage, 2, ""},     {K::LastPage, 0, "switch=2"},
    };
    for (const auto& c : cases) {
        log.clear();
        host.page = c.current;
        RunActionList(host, {Act(c.kind)});
        std::string got = log.empty() ? "" : log[0];
        EXPECT_EQ(got, c.want) << int(c.kind) << " on page " << c.current;
        EXPECT_LE(log.size(), 1u);
    }
}

// Page names match case-sensitively, so "page1" is ignored. In editor mode, navigation and
// sub-page actions log nothing at all.
TEST_F(EngineTest, GoToPageByExactNameAndNotInTheEditor) {
    RunActionList(host, {Act(K::GoToPage, "page1"), Act(K::GoToPage, "Page1")});
    EXPECT_THAT(log, ElementsAre("switch=1"));
    log.clear();
    ctx.editorMode = true;
    RunActionList(host,
                  {Act(K::GoToPage, "Page1"), Act(K::ShowSubPage, "Page1"), Act(K::NextPage)});
    EXPECT_TRUE(log.empty());
}

// Showing an unknown page ("Nope") logs nothing, so five actions give four entries. The login
// page's result picks the branch: the fake's default result runs Else ("out"), and after
// subPageResult is set to true, Then runs.
TEST_F(EngineTest, SubPagesAndLoginPageBranches) {
    TAuAction sub = Act(K::ShowSubPage, "Page2", "", 500, true);
    TAuAction modal = Act(K::ShowSubPageModal, "Page1");
    TAuAction back = Act(K::ShowFullScreenBackground, "Page0");
    TAuAction login = Act(K::ShowLoginPage, "Page1");
    login.ThenActions = {Act(K::ShowMessage, "in", "", 1)};
    login.ElseActions = {Act(K::ShowMessage, "out", "", 1)};
    RunActionList(host, {sub, modal, back, Act(K::ShowSubPage, "Nope"), login});
    EXPECT_THAT(log, ElementsAre("subpage=2/0/1/500", "subpage=1/1/0/1", "subpage=0/2/0/1",
                                 "subpage=1/3/0/0"));
    ASSERT_EQ(platform.ui.entries.size(), 1u);
    EXPECT_EQ(platform.ui.entries[0].text, "out");
    host.subPageResult = true;
    RunActionList(host, {login});
    EXPECT_EQ(platform.ui.entries.back().text, "in");
}

// A message box pumps messages: timers of the window fire and events run
// other lists. Whatever happens meanwhile, the running list stays valid
// and the window's destructive steps wait for the list's end.
TEST_F(EngineTest, DestructiveStepsWaitForTheEndOfTheList) {
    auto& button = host.Add("Button", TAuObjectKind::Button);
    button.OnClick = {Act(K::GoToPage, "Page2"), Act(K::LoadObjectFromFile, "\\o.aeo", "Button"),
                      Act(K::ShowMessage, "wait", "", 1), Act(K::ClosePage),
                      Act(K::ShowMessage, "again", "", 1)};
    // Empties the clicked button's own list and asks for its storage to be freed while the runner
    // is walking it. The run must go on all the same.
    platform.ui.onShow = [&] {
        // The clicked object's own list is emptied under the runner.
        button.OnClick.clear();
        button.OnClick.shrink_to_fit();
        log.push_back("box");
    };
    RunActionList(host, button.OnClick);
    // The window closes, so the page switch held back is dropped.
    EXPECT_THAT(log, ElementsAre("box", "box", "loadobject=Button|C:\\Menu\\o.aeo", "close"));
    EXPECT_FALSE(host.ListsRunning());

    log.clear();
    platform.ui.onShow = [&] { log.push_back("box"); };
    // Two page switches are held back; after the list ends only the last one, to page 1, is
    // carried out.
    RunActionList(host, {Act(K::GoToPage, "Page2"), Act(K::ShowMessage, "x", "", 1),
                         Act(K::GoToPage, "Page1")});
    EXPECT_THAT(log, ElementsAre("box", "switch=1"));
}

// The nested list's ClosePage is held until the outer list ends, so the message after it still
// shows and "close" is the only log entry.
TEST_F(EngineTest, NestedListsOnOneWindowFlushOnlyAtTheOutermostEnd) {
    auto& list = host.Add("List", TAuObjectKind::ListBox);
    host.T(list).selectLists = {{Act(K::NextPage)}, {Act(K::ClosePage)}};
    RunActionList(host, {Act(K::DoSelectActions, "List"), Act(K::ShowMessage, "after", "", 1)});
    EXPECT_THAT(log, ElementsAre("close"));
    EXPECT_EQ(platform.ui.entries.size(), 1u);
}

// The fields are separated by \x01, and "abc" stands where the Style number belongs. The error
// ends every enclosing list: the branch's Exit and the later message never run.
TEST_F(EngineTest, MalformedSlideShowNumberEndsTheWholeListWithAMessage) {
    std::string bad = "\\Pics\x01Y\x01"
                      "abc\x01"
                      "3\x01"
                      "4\x01"
                      "50\x01"
                      "2\x01"
                      "0\x01\x01";
    TAuAction branch = Act(K::IfThenElse, "", "", 6);
    branch.ThenActions = {Act(K::LaunchSlideShow, bad), Act(K::Exit)};
    RunActionList(host, {branch, Act(K::ShowMessage, "never", "", 1)});
    ASSERT_EQ(platform.ui.entries.size(), 1u);
    EXPECT_EQ(platform.ui.entries[0].text,
              "The slide show setting \"Style\" is not a number: \"abc\".");
    EXPECT_EQ(platform.ui.entries[0].caption, "Error");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ctx.exitRequested);
}

// Well-formed texts are passed on unchanged. The slide show without settings and the copy with an
// empty text still log, and no error box appears.
TEST_F(EngineTest, FileActionsPassTheirTextOnWhenWellFormed) {
    std::string show = "\\Pics\x01 \x01"
                       "0\x01"
                       "3\x01"
                       "4\x01"
                       "50\x01"
                       "2\x01"
                       "-16777201\x01\x01";
    RunActionList(host, {Act(K::ShowImage, "\\a.png"), Act(K::LaunchSlideShow, show),
                         Act(K::LaunchSlideShow, "unconfigured"), Act(K::CopyFile, "")});
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "file39=\\a.png|C:\\Menu");
    EXPECT_TRUE(platform.ui.entries.empty());
}

// Exit ends the start list, so "two" never shows. The exit list runs on past GoToPage, which has
// no window to act on.
TEST_F(EngineTest, StartListStopsAtExitAndExitListRunsThrough) {
    ctx.project.OnStart = {Act(K::ShowMessage, "one", "", 1), Act(K::Exit),
                           Act(K::ShowMessage, "two", "", 1)};
    RunStartActions(ctx);
    ASSERT_EQ(platform.ui.entries.size(), 1u);
    EXPECT_EQ(platform.ui.entries[0].text, "one");

    ctx.project.OnExit = {Act(K::ShowMessage, "a", "", 1), Act(K::GoToPage, "Page1"),
                          Act(K::ShowMessage, "b", "", 1)};
    RunExitActions(ctx);
    EXPECT_EQ(platform.ui.entries.size(), 3u);
    EXPECT_TRUE(log.empty()); // window kinds do nothing without a window
}

// Options 0 to 4 choose the icon and buttons, and 9 falls back to a plain OK. The Then or Else
// list runs only for a Yes or No answer; Cancel runs neither.
TEST_F(EngineTest, ShowMessageIconsButtonsAndBranches) {
    struct Case {
        int option;
        int answer;
        uint32_t flags;
        const char* ran; // "" none
    } cases[] = {
        {0, answer::kOk, mb::kIconWarning, ""},
        {1, answer::kOk, mb::kIconInformation, ""},
        {2, answer::kOk, mb::kIconError, ""},
        {3, answer::kYes, mb::kIconQuestion | mb::kYesNo, "then"},
        {3, answer::kNo, mb::kIconQuestion | mb::kYesNo, "else"},
        {4, answer::kCancel, mb::kIconQuestion | mb::kYesNoCancel, ""},
        {4, answer::kNo, mb::kIconQuestion | mb::kYesNoCancel, "else"},
        {9, answer::kOk, mb::kOk, ""},
    };
    for (const auto& c : cases) {
        platform.ui.entries.clear();
        platform.ui.answers = {c.answer};
        TAuAction a = Act(K::ShowMessage, "Text", "Caption", c.option);
        a.ThenActions = {Act(K::ShowMessage, "then", "", 1)};
        a.ElseActions = {Act(K::ShowMessage, "else", "", 1)};
        RunActionList(host, {a});
        ASSERT_GE(platform.ui.entries.size(), 1u);
        EXPECT_EQ(platform.ui.entries[0].flags, c.flags) << c.option;
        EXPECT_EQ(platform.ui.entries[0].caption, "Caption");
        std::string ran = platform.ui.entries.size() > 1 ? platform.ui.entries[1].text : "";
        EXPECT_EQ(ran, c.ran) << c.option << "/" << c.answer;
    }
}

// The first action combines the working folder "\Sub" under C:\Menu, a wait from its flag and show
// value 3. Quotes in the address become %22, and the e-mail address gets a mailto: prefix. An
// empty Browse explores C:\Menu, and OpenRunFile with no file logs nothing, so seven actions give
// six entries.
TEST_F(EngineTest, ShellKindsAndTheirParameters) {
    TAuAction run = Act(K::OpenRunFile, "\\setup.exe", "/q \"x y\"");
    run.Param3 = "\\Sub";
    run.Flag = true;
    run.Number = 3;
    RunActionList(host, {run, Act(K::VisitWebsite, "http://x/?a=\"b\"", "", 1),
                         Act(K::SendEmail, "me@x.org", "", 1, true), Act(K::PrintDocument, "d.txt"),
                         Act(K::Browse), Act(K::Browse, "Docs"), Act(K::OpenRunFile)});
    EXPECT_THAT(log, ElementsAre("shell=open|C:\\Menu\\setup.exe|/q \"x y\"|C:\\Menu\\Sub|wait|3",
                                 "shell=open|http://x/?a=%22b%22|||nowait|1",
                                 "shell=open|mailto:me@x.org|||nowait|1",
                                 "shell=print|C:\\Menu\\d.txt|||nowait|1",
                                 "shell=explore|C:\\Menu|||nowait|1",
                                 "shell=explore|C:\\Menu\\Docs|||nowait|1"));
}

// Results above 32 count as success, so 33 passes while 32 reports a sharing violation. 193 and 11
// share one text, and unmapped results such as 42, 0 and 1223 give "Operation Error".
TEST_F(EngineTest, ShellResultJudgedByTheCallWithMappedTexts) {
    struct Case {
        uint32_t result;
        const char* text; // "" for success
    } cases[] = {
        {33, ""},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied access to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {32, "A sharing violation occurred."},
        {193, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)."},
        {11, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)."},
        {1156, "The DDE transaction failed."},
        {1155, "There is no application associated with the given filename extension."},
        {1157, "The specified dynamic-link library was not found."},
        {42, "Operation Error"},
        {0, "Operation Error"},
        {1223, "Operation Error"},
    };
    for (const auto& c : cases) {
        platform.ui.entries.clear();
        platform.shellResult = c.result;
        bool ok = ShellRun("open", "C:\\Menu\\setup.exe", "", false, 1, "");
        EXPECT_EQ(ok, c.text[0] == 0) << c.result;
        if (c.text[0] == 0) {
            EXPECT_TRUE(platform.ui.entries.empty());
            continue;
        }
        ASSERT_EQ(platform.ui.entries.size(), 1u) << c.result;
        // The reason first, then the file that could not be started.
        EXPECT_EQ(platform.ui.entries[0].text, std::string(c.text) + "\r\n\"C:\\Menu\\setup.exe\"");
        EXPECT_EQ(platform.ui.entries[0].caption, "Error");
        EXPECT_EQ(platform.ui.entries[0].flags, mb::kIconError);
    }
}

TEST_F(EngineTest, MenuItemRunsItsHintList) {
    model::TMenuItem item;
    RecordingReporter r;
    // The menu item stores its action list as text in Hint, so it runs whatever that text decodes
    // to.
    ASSERT_TRUE(model::ActionListToText("MenuItem1", {Act(K::NextPage)}, item.Hint, r));
    RunMenuItem(host, item);
    EXPECT_THAT(log, ElementsAre("switch=1"));
    item.Hint = "Broken\x01\x05";
    // The log still holds only the earlier switch.
    RunMenuItem(host, item); // damaged hint: reported, nothing runs
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(EngineTest, WindowKindsDoNothingWithoutAWindowAndUnknownCodesNothingAnywhere) {
    TAuAction unknown = Act(K::Exit);
    // Kind 48 matches no known action. Each entry point returns false for it, and also for a
    // window action with no window.
    unknown.Kind = 48;
    EXPECT_FALSE(RunWindowlessAction(ctx, Act(K::ClosePage), nullptr));
    EXPECT_FALSE(RunWindowlessAction(ctx, unknown, nullptr));
    EXPECT_FALSE(RunAction(host, unknown));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ctx.exitRequested);
}

} // namespace
} // namespace orv::player::test

namespace orv::player::test {
namespace {

// The list box's selection list calls DoSelectActions on the same list, so the calls nest until
// the depth limit. That ends the whole run, including the outer "after" message, and leaves no
// list marked as running.
TEST_F(EngineTest, ListsThatRunThemselvesEndWithAMessage) {
    auto& list = host.Add("List", model::TAuObjectKind::ListBox);
    TAuActions again{Act(model::TAuActionKind::DoSelectActions, "List")};
    host.T(list).selectLists = {again};
    RunActionList(host, {Act(model::TAuActionKind::DoSelectActions, "List"),
                         Act(model::TAuActionKind::ShowMessage, "after", "", 1)});
    ASSERT_EQ(platform.ui.entries.size(), 1u);
    EXPECT_EQ(platform.ui.entries[0].text,
              "The actions call each other too deeply; the list was ended.");
    EXPECT_FALSE(host.ListsRunning());
    // The next click runs normally.
    RunActionList(host, {Act(model::TAuActionKind::ShowMessage, "next", "", 1)});
    EXPECT_EQ(platform.ui.entries.back().text, "next");
}

} // namespace
} // namespace orv::player::test

namespace orv::player::test {
namespace {

// With no window, the login page goes to the platform. Its default false result runs Else, whose
// Exit ends the start list before either message. With subPageResult true, Then's "welcome" shows,
// and the list goes on to "menu".
TEST_F(EngineTest, StartListOpensALoginPageWithoutAWindow) {

    TAuAction login = Act(K::ShowLoginPage, "Page2");
    login.ElseActions = {Act(K::Exit)};
    login.ThenActions = {Act(K::ShowMessage, "welcome", "", 1)};
    ctx.project.OnStart = {login, Act(K::ShowMessage, "menu", "", 1)};
    RunStartActions(ctx);
    EXPECT_THAT(log, testing::ElementsAre("platform subpage=2/3"));
    EXPECT_TRUE(ctx.exitRequested);
    EXPECT_TRUE(platform.ui.entries.empty());

    log.clear();
    ctx.exitRequested = false;
    platform.subPageResult = true;
    RunStartActions(ctx);
    ASSERT_EQ(platform.ui.entries.size(), 2u);
    EXPECT_EQ(platform.ui.entries[0].text, "welcome");
    EXPECT_EQ(platform.ui.entries[1].text, "menu");
}

} // namespace
} // namespace orv::player::test
