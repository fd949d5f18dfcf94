/*
 * Tests of the action engine on page objects. Each test builds an object tree in FakeHost, then
 * either runs an action list or calls EvaluateCondition or ValidateLogin directly. It then
 * compares the shared log, or the message boxes the platform recorded, with the expected sequence.
 * Every fake writes to one log, so ElementsAre checks both which calls were made and their order,
 * and any action the engine skips leaves nothing behind. LoginTest adds Edit controls carrying
 * login properties and reads back the texts of the boxes shown.
 */
#include "unit/player/actions_fakes.h"

#include <gtest/gtest.h>

namespace orv::player::test {
namespace {

using K = model::TAuActionKind;
using O = model::TAuObjectKind;
using testing::ElementsAre;

// "Box - Lines" reaches the TextBox below the GroupBox. With panels = 2, panel index 2 is out of
// range and "01" is not accepted as an index, so neither logs anything.
TEST_F(EngineTest, ShowTextByKindAndStatusPanels) {
    host.Add("Caption", O::Button);
    auto& box = host.Add("Box", O::GroupBox);
    host.Add("Lines", O::TextBox, &box);
    host.Add("Img", O::Image);
    // The engine finds this object but no control for it, so showing text on it is silently
    // skipped.
    host.Add("Bare", O::Label, nullptr, false); // no control yet
    host.panels = 2;
    RunActionList(host, {Act(K::ObjectShowText, "Hi", "Caption"),
                         Act(K::ObjectShowText, "a\r\nb\r\nc", "Box - Lines"),
                         Act(K::ObjectShowText, "x", "Img"), Act(K::ObjectShowText, "x", "Bare"),
                         Act(K::ObjectShowText, "first", "StatusBar - Panel[0]"),
                         Act(K::ObjectShowText, "none", "StatusBar - Panel[2]"),
                         Act(K::ObjectShowText, "none", "StatusBar - Panel[01]")});
    // The Image and the control-less label produce no entry, and the text box gets the text split
    // at each CRLF: three lines.
    EXPECT_THAT(log, ElementsAre("Caption:caption=Hi", "Lines:lines=3", "panel0=first"));
}

// While a target reports FadeActive, each change only starts a fade-out and is held.
// ApplyPendingChanges later applies the latest text per target ("two", not "one"), and all held
// changes of other kinds in their order.
TEST_F(EngineTest, FadingObjectsChangeAfterTheFadeOut) {
    auto& label = host.Add("Label", O::Label);
    auto& shape = host.Add("Shape", O::Shape);
    host.T(label).fading = true;
    host.T(shape).fading = true;
    TAuAction pic = Act(K::ObjectShowImage, "", "Shape");
    // Setting a default-constructed picture still makes the action carry one, so the target logs
    // "picture" rather than "picture=none".
    pic.SetPicture(model::TPicture{});
    RunActionList(host,
                  {Act(K::ObjectShowText, "one", "Label"), Act(K::ObjectShowText, "two", "Label"),
                   pic, Act(K::ObjectLoadFile, "p.png", "Shape")});
    EXPECT_THAT(log,
                ElementsAre("Label:fadeout", "Label:fadeout", "Shape:fadeout", "Shape:fadeout"));
    log.clear();
    ApplyPendingChanges(host.T(label));
    ApplyPendingChanges(host.T(shape));
    // The held changes were consumed by the previous call, so this one logs nothing.
    ApplyPendingChanges(host.T(shape)); // nothing left
    EXPECT_THAT(log,
                ElementsAre("Label:caption=two", "Shape:picture", "Shape:load=C:\\Menu\\p.png"));

    // Not fading: at once.
    log.clear();
    host.T(label).fading = false;
    RunActionList(host, {Act(K::ObjectShowText, "now", "Label")});
    EXPECT_THAT(log, ElementsAre("Label:caption=now"));
}

// Expected per kind: an Image name is joined to the project folder, and "Docs" becomes a full path
// because that folder exists. A URL passes unchanged, a SlideShow keeps "\\Pics" as given, and a
// Button or an empty value produces nothing.
TEST_F(EngineTest, LoadFileValuesByKind) {
    host.Add("Img", O::Image);
    host.Add("Web", O::Browser);
    host.Add("Show", O::SlideShow);
    host.Add("Btn", O::Button);
    // Without this entry the browser value would not be recognised as a folder below the project.
    platform.folders.insert("C:\\Menu\\Docs");
    RunActionList(host,
                  {Act(K::ObjectLoadFile, "a.png", "Img"), Act(K::ObjectLoadFile, "Docs", "Web"),
                   Act(K::ObjectLoadFile, "http://x.org", "Web"),
                   Act(K::ObjectLoadFile, "\\Pics", "Show"), Act(K::ObjectLoadFile, "a", "Btn"),
                   Act(K::ObjectLoadFile, "", "Img")});
    EXPECT_THAT(log, ElementsAre("Img:load=C:\\Menu\\a.png", "Web:load=C:\\Menu\\Docs",
                                 "Web:load=http://x.org", "Show:load=\\Pics"));
}

// Each object action is tried on one kind that accepts it and one that does not; only the accepted
// pairs reach the log. Note the media actions name their object in Param1, the others in Param2.
TEST_F(EngineTest, EligibleKindsOfTheObjectActions) {
    host.Add("Panel", O::Panel);
    host.Add("Sheetless", O::Image);
    host.Add("Media", O::MediaPlayer);
    host.Add("Note", O::Note);
    TAuAction font = Act(K::SetObjectFont, "", "Panel");
    RunActionList(
        host,
        {font, Act(K::SetObjectFont, "", "Sheetless"), Act(K::SetObjectBackColor, "", "Panel", 255),
         Act(K::SetObjectBackColor, "", "Media", 255), Act(K::SetObjectAlpha, "", "Note", 150),
         Act(K::SetObjectAlpha, "", "Panel", 50), Act(K::Pause, "Media"), Act(K::StepLast, "Media"),
         Act(K::Play, "Panel"), Act(K::SetObjectVisible, "", "Sheetless", 1, false),
         Act(K::SetObjectEnable, "", "Media", 1, true), Act(K::SetWindowState, "", "", 2),
         Act(K::SetWindowState, "", "", 3), Act(K::ApplicationMinimize),
         Act(K::ApplicationRestore)});
    // The expected list omits: font on the Image, back colour on the MediaPlayer, alpha on the
    // Panel, Play on the Panel, and window state 3. The Note's alpha of 150 arrives at the target
    // as 100.
    EXPECT_THAT(log, ElementsAre("Panel:font", "Panel:color=255", "Note:fadeto=100",
                                 "Media:media=1", "Media:media=6", "Sheetless:hidden",
                                 "Media:enabled", "state=2", "minimize", "restore"));
}

// A list's item index is set to the number given, whatever it is (the list
// takes one out of its range as no selection); a list view selects only an
// item it has.
TEST_F(EngineTest, SelectionSetsAListsIndexAndAViewsValidItem) {
    // count is 3, yet indexes 3 and -2 are still passed to the list, while the view refuses -1.
    // Unselect gives a list index -1, clears a view and unchecks a check box.
    auto& list = host.Add("List", O::ListBox);
    auto& view = host.Add("View", O::ListView);
    host.Add("Check", O::CheckBox);
    host.T(list).count = 3;
    host.T(view).count = 3;
    RunActionList(
        host,
        {Act(K::SelectObjectOrItem, "", "List", 3), Act(K::SelectObjectOrItem, "", "List", -2),
         Act(K::SelectObjectOrItem, "", "List", 2), Act(K::SelectObjectOrItem, "", "List", -1),
         Act(K::SelectObjectOrItem, "", "View", -1), Act(K::SelectObjectOrItem, "", "View", 1),
         Act(K::SelectObjectOrItem, "", "Check"), Act(K::UnselectObjectOrItem, "", "List"),
         Act(K::UnselectObjectOrItem, "", "View"), Act(K::UnselectObjectOrItem, "", "Check")});
    EXPECT_THAT(log, ElementsAre("List:index=3", "List:index=-2", "List:index=2", "List:index=-1",
                                 "View:select=1", "Check:checked", "List:index=-1", "View:clear",
                                 "Check:unchecked"));
}

// Number picks the condition and Param1/Param2 give its folder token and name; want -1 means
// EvaluateCondition returned false. In these cases 0/1 test a file, 2/3 a folder, 4/5 a file type
// with an open command, 6 to 8 the platform version. In each pair the second answers the opposite.
// "C:\\" and "[NoSuchFolder]" are not known tokens, so they are not evaluated.
TEST_F(EngineTest, ConditionsOnFilesViewersAndVersions) {
    platform.tokens["[Windows]"] = "C:\\Windows\\";
    platform.files.insert("C:\\Windows\\win.ini");
    platform.folders.insert("C:\\Windows\\system32");
    platform.registry[".pdf"] = "AcroExch.Document";
    platform.registry["AcroExch.Document\\shell\\open\\command"] = "acro.exe \"%1\"";
    platform.registry[".xyz"] = "Xyz.File";
    struct Case {
        int number;
        const char* p1;
        const char* p2;
        // The test collapses a false return into -1, so a condition that evaluated to false (0)
        // stays distinct from one that could not be evaluated.
        int want; // -1 not evaluated, else 0/1
    } cases[] = {
        {0, "C:\\", "win.ini", -1},
        {0, "[Windows]", "win.ini", 1},
        {0, "[Windows]", "\\win.ini", 1},
        {1, "[Windows]", "win.ini", 0},
        {0, "[Windows]", "none.ini", 0},
        {2, "[Windows]", "system32", 1},
        {3, "[Windows]", "system32", 0},
        {2, "[Windows]", "win.ini", 0},
        {0, "[NoSuchFolder]", "win.ini", -1},
        {4, ".pdf (Adobe Acrobat Document)", "", 1},
        {5, ".pdf (Adobe Acrobat Document)", "", 0},
        {4, ".xyz", "", 0}, // a type without an open command
        {4, ".abc", "", 0},
        {4, "pdf", "", -1},
        {6, "", "", 1},
        {7, "", "", 1},
        {8, "", "", 0},
        {9, "Missing", "0", -1}, // no window object
        {11, "", "", -1},
        {-1, "", "", -1},
    };
    for (const auto& c : cases) {
        TAuAction a = Act(K::IfThenElse, c.p1, c.p2, c.number);
        bool r = false;
        // ok is the evaluation status and r the result; r is only meaningful when ok is true.
        bool ok = EvaluateCondition(a, &host, r);
        EXPECT_EQ(ok ? int(r) : -1, c.want) << c.number << " " << c.p1 << " " << c.p2;
    }
    // The file-type condition needs no host. The first registry key asked is just the extension
    // before the space, ".pdf", not the whole text.
    platform.registryAsked.clear();
    bool r = false;
    EvaluateCondition(Act(K::IfThenElse, ".pdf (Adobe Acrobat Document)", "", 4), nullptr, r);
    EXPECT_EQ(platform.registryAsked.front(), ".pdf");

    // Expected results of conditions 6, 7 and 8 for each version: 5.0 satisfies only 6, 5.1
    // satisfies 6 and 7, and 6.0 satisfies all three.
    struct Version {
        int major, minor;
        bool w2000, xp, vista;
    } versions[] = {{4, 10, false, false, false},
                    {5, 0, true, false, false},
                    {5, 1, true, true, false},
                    {6, 0, true, true, true}};
    for (const auto& v : versions) {
        platform.major = v.major;
        platform.minor = v.minor;
        bool w = false, x = false, vi = false;
        EvaluateCondition(Act(K::IfThenElse, "", "", 6), nullptr, w);
        EvaluateCondition(Act(K::IfThenElse, "", "", 7), nullptr, x);
        EvaluateCondition(Act(K::IfThenElse, "", "", 8), nullptr, vi);
        EXPECT_EQ(w, v.w2000);
        EXPECT_EQ(x, v.xp);
        EXPECT_EQ(vi, v.vista) << v.major << "." << v.minor;
    }
}

// A condition that cannot be evaluated runs neither ThenActions nor ElseActions.
TEST_F(EngineTest, IfThenElseRunsNeitherListWhenNotEvaluated) {
    TAuAction a = Act(K::IfThenElse, "C:\\", "win.ini", 0);
    a.ThenActions = {Act(K::ShowMessage, "then", "", 1)};
    a.ElseActions = {Act(K::ShowMessage, "else", "", 1)};
    RunActionList(host, {a});
    EXPECT_TRUE(platform.ui.entries.empty());
    a.Number = 1;
    a.Param1 = "[Windows]";
    // platform.files is empty here, so with Number 1 and a known token the condition holds and
    // ThenActions runs.
    platform.tokens["[Windows]"] = "C:\\Windows";
    RunActionList(host, {a});
    ASSERT_EQ(platform.ui.entries.size(), 1u);
    EXPECT_EQ(platform.ui.entries[0].text, "then");
}

// Number 9 asks whether the item at index Param2 is current or selected, and 10 the opposite. An
// index outside the item range or not a number is not evaluated. A radio button answers from its
// checked state and ignores the index, and a Panel is not eligible.
TEST_F(EngineTest, SelectedConditionRanges) {
    auto& list = host.Add("List", O::DropDownList);
    auto& view = host.Add("View", O::ListView);
    auto& radio = host.Add("Radio", O::RadioButton);
    auto& box = host.Add("Box", O::ListBox);
    host.Add("Panel", O::Panel);
    host.T(list).count = 2;
    host.T(list).index = 1;
    host.T(box).count = 2;
    host.T(box).index = -1;
    host.T(view).count = 2;
    host.T(view).selected = {0};
    host.T(radio).checked = true;
    struct Case {
        int number;
        const char* path;
        const char* index;
        int want;
    } cases[] = {
        {9, "List", "1", 1},
        {9, "List", "0", 0},
        {10, "List", "0", 1},
        {9, "List", "2", -1},
        {9, "List", "-1", -1},
        {9, "List", "-2", -1},
        {9, "List", "x", -1},
        {9, "View", "0", 1},
        // Only an item the list has can be the current one: -1 is not
        // evaluated, even with no current item.
        {9, "Box", "-1", -1},
        {10, "Box", "-1", -1},
        {10, "Box", "0", 1},
        {9, "View", "1", 0},
        {9, "View", "-1", -1},
        {9, "Radio", "", 1},
        {10, "Radio", "", 0},
        {9, "Panel", "0", -1},
    };
    for (const auto& c : cases) {
        bool r = false;
        bool ok = EvaluateCondition(Act(K::IfThenElse, c.path, c.index, c.number), &host, r);
        EXPECT_EQ(ok ? int(r) : -1, c.want) << c.number << " " << c.path << " " << c.index;
    }
    bool r = false;
    // Without a host no object can be looked up, so the call fails even for a path that succeeds
    // above.
    EXPECT_FALSE(EvaluateCondition(Act(K::IfThenElse, "Radio", "", 9), nullptr, r));
}

class LoginTest : public EngineTest {
protected:
    // Each message carries the control's name, so Texts() shows which control spoke; the failed
    // caption is the same for all.
    TAuObject& Edit(const std::string& name, const std::string& need, int retry,
                    TAuObject* parent = nullptr) {
        TAuObject& e = host.Add(name, O::Edit, parent);
        auto& p = e.As<model::EditProps>();
        p.NeedInputText = need;
        p.AllowRetry = retry;
        p.RetryMessage = "retry " + name;
        p.FailedMessage = "failed " + name;
        p.FailedCaption = "Login Failed";
        return e;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> t;
        for (auto& e : platform.ui.entries)
            t.push_back(e.text);
        return t;
    }
};

TEST_F(LoginTest, RetriesThenFailsAndTheLoginPageRunsItsElseList) {
    // NeedInputText holds the accepted entries one per CRLF line, and AllowRetry 2 allows two
    // retries before the final failure.
    TAuObject& code = Edit("Code", "\r\nsecret\r\nother\r\n", 2);
    host.T(code).text = "wrong";
    // modalKind 3 makes the host a non-main window, so the final failure logs "close".
    host.modalKind = 3;
    std::vector<int> results;
    for (int i = 0; i < 3; ++i) {
        log.clear();
        RunActionList(host, {Act(K::SubmitLoginPage)});
        // 1 means the submission left the log empty (a retry), 2 that it logged something.
        results.push_back(log.empty() ? 1 : 2);
        if (i < 2) {
            EXPECT_TRUE(log.empty());
        }
    }
    EXPECT_EQ(results, (std::vector<int>{1, 1, 2}));
    EXPECT_THAT(log, ElementsAre("close"));
    EXPECT_THAT(Texts(), ElementsAre("retry Code", "retry Code", "failed Code"));
    EXPECT_EQ(platform.ui.entries[2].caption, "Login Failed");
    EXPECT_EQ(platform.ui.entries[2].flags, mb::kIconInformation);

    // A right entry passes; an empty line never matches.
    log.clear();
    host.T(code).text = "other";
    RunActionList(host, {Act(K::SubmitLoginPage)});
    // A passing entry logs "passed" before "close".
    EXPECT_THAT(log, ElementsAre("passed", "close"));
    host.T(code).text = "";
    // ValidateLogin returns 0 for a pass, 1 for a failure with retry left and 2 for a final one;
    // the empty entry gets 2.
    EXPECT_EQ(ValidateLogin(host, *host.root), 2);
}

// ValidateLogin walks the tree depth first: Group, then Check and User below it, then Later. The
// first failure ends the walk, so Check's message is the only one shown.
TEST_F(LoginTest, DepthFirstStopsAtTheFirstFailureAndSkipsItsChildren) {
    TAuObject& group = host.Add("Group", O::Panel);
    TAuObject& check = host.Add("Check", O::CheckBox, &group);
    check.As<model::CheckBoxProps>().NeedCheckMessage = "tick it";
    TAuObject& user = host.Add("User", O::UserPassword, &group);
    // Each CRLF line is a "user,password" pair; "bob" is accepted only with "pw2".
    user.As<model::UserPasswordProps>().UserList = "ann,pw1\r\nbob,pw2";
    user.As<model::UserPasswordProps>().RetryMessage = "bad user";
    Edit("Later", "x", 0);

    EXPECT_EQ(ValidateLogin(host, *host.root), 1);
    EXPECT_THAT(Texts(), ElementsAre("tick it"));

    host.T(check).checked = true;
    host.T(user).user = "bob";
    host.T(user).password = "pw1";
    // Starting at the group leaves Later outside the walk, so only Check and User are checked.
    EXPECT_EQ(ValidateLogin(host, group), 1);
    host.T(user).password = "pw2";
    EXPECT_EQ(ValidateLogin(host, group), 0);
    EXPECT_THAT(Texts(), ElementsAre("tick it", "bad user"));

    // SubmitLogin on the group: passed runs ThenActions.
    TAuAction submit = Act(K::SubmitLogin, "Group");
    submit.ThenActions = {Act(K::ShowMessage, "welcome", "", 1)};
    submit.ElseActions = {Act(K::ShowMessage, "denied", "", 1)};
    RunActionList(host, {submit});
    EXPECT_EQ(Texts().back(), "welcome");
    // The Edit outside the group fails the whole page (AllowRetry 0 never
    // gives up).
    EXPECT_EQ(ValidateLogin(host, *host.root), 1);
}

// Each Edit keeps its own failure count: B's first failure returns 1 even though A failed before.
// B's second failure exceeds AllowRetry 1 and returns 2.
TEST_F(LoginTest, FailureCountsArePerControl) {
    TAuObject& a = Edit("A", "ok", 1);
    TAuObject& b = Edit("B", "ok", 1);
    host.T(b).text = "ok";
    EXPECT_EQ(ValidateLogin(host, *host.root), 1); // A: 1
    host.T(a).text = "ok";
    host.T(b).text = "no";
    EXPECT_EQ(ValidateLogin(host, *host.root), 1); // B: 1
    EXPECT_EQ(ValidateLogin(host, *host.root), 2); // B: 2 > 1
    (void)a;
}

} // namespace
} // namespace orv::player::test
