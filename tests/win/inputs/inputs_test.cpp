// The document and input kinds under Wine: what the action engine does to
// them, the login check on live controls, clicks and the OnSelect lists of
// check boxes and radio buttons, the automatic move between full Edits,
// rich text loading and what the controls look like.
#include "objects/inputs.h"

#include "base/fsys.h"
#include "player/actions.h"
#include "support/action_fakes.h"
#include "support/tempdir.h"
#include "win/controls/drawing.h"
#include "win/controls/page.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace orv::objects {
namespace {

using K = TAuObjectKind;
using model::TAuAction;
using model::TAuActionKind;
using test::Pump;

// Logs the seven events, the popup menu and the OnSelect hand-over, which
// names the first action's text of the list it got.
class Sink : public TAuPageHost {
public:
    // Each entry reads "<record name> <event>", so an event raised by a sub-window is logged under
    // the name of the record it belongs to.
    std::vector<std::string> lines;
    void ObjectClick(TAuControl& c) override { Add(c, "click"); }
    void ObjectDblClick(TAuControl& c) override { Add(c, "dblclick"); }
    void ObjectMouseEnter(TAuControl& c) override { Add(c, "enter"); }
    void ObjectMouseLeave(TAuControl& c) override { Add(c, "leave"); }
    void ObjectMouseDown(TAuControl& c, const win::MouseArgs&) override { Add(c, "down"); }
    // Moves are dropped so pointer tests see only enter and leave, not one line per WM_MOUSEMOVE.
    void ObjectMouseMove(TAuControl&, const win::MouseArgs&) override {}
    void ObjectMouseUp(TAuControl& c, const win::MouseArgs&) override { Add(c, "up"); }
    void ObjectPopupMenu(TAuControl& c, POINT) override { Add(c, "menu"); }
    // Logs the first action's Param1, or "(none)" for an empty list, which is enough to tell which
    // OnSelect list was handed over.
    void ObjectSelectActions(TAuControl& c, const model::TAuActions& list) override {
        Add(c, "select " + (list.empty() ? std::string("(none)") : list[0].Param1));
    }
    // Joins the lines with ", " and clears them, so each check sees only the events since the
    // previous Take.
    std::string Take() {
        std::string s;
        for (auto& l : lines)
            s += (s.empty() ? "" : ", ") + l;
        lines.clear();
        return s;
    }

private:
    // Uses the record's Name rather than the window, which is why both edits of a UserPassword log
    // as "Login".
    void Add(TAuControl& c, const std::string& what) {
        lines.push_back(c.Record()->Name + " " + what);
    }
};

// A test page of 420 x 320 whose events go to the logging sink above.
class Page : public test::TestPage {
public:
    // Defaults to 420 x 320 in run view; the design-view flag is passed on to TestPage unchanged.
    explicit Page(int width = 420, int height = 320, bool designView = false)
        : TestPage(width, height, designView) {}
    // The controls go before the sink their events are bound to.
    ~Page() { DestroyKindControl(*root); }

    using TestPage::Add;
    // Places the object directly on the page's root record.
    TAuObject& Add(K kind, const std::string& name, int left, int top, int width, int height) {
        return Add(*root, kind, name, left, top, width, height);
    }
    // Creates the controls for the records added so far and binds their events to the sink; tests
    // set record properties before calling it.
    void Build() { TestPage::Build(events); }
    // Assumes the record's control is a WinControl and returns its window handle for sending
    // messages.
    HWND Hwnd(const TAuObject& rec) {
        return static_cast<win::WinControl&>(ControlOf(rec)->Ctl()).Handle();
    }

    // The sink that every control built by Build reports to.
    Sink events;
};

// The engine's window for a page: objects by path, controls as targets.
class PageHost : public test::NullActionHost {
public:
    PageHost(player::PlayerContext& context, TAuObject& root) : NullActionHost(context, &root) {}
    // A control that is not an ActionTarget gives null through the dynamic_cast, so the engine
    // gets no target for it.
    player::ActionTarget* TargetOf(TAuObject& record) override {
        return dynamic_cast<player::ActionTarget*>(ControlOf(record));
    }
};

class EngineTest : public ::testing::Test {
protected:
    // Messages shown by actions land in platform.ui.entries, and the project folder is the temp
    // dir into which the tests write the files they load by a leading backslash.
    void SetUp() override {
        player::SetActionPlatform(&platform);
        ctx.projectFolder = dir.path();
    }
    // Clears the global platform pointer, since the platform is a fixture member that dies with
    // the test.
    void TearDown() override { player::SetActionPlatform(nullptr); }
    // A fresh host per list, then the queue is pumped so messages posted by the actions are
    // handled before the checks.
    void Run(const std::vector<TAuAction>& list) {
        PageHost host(ctx, *page.root);
        player::RunActionList(host, list);
        Pump(10);
    }
    // Formats each entry as "caption: text" and clears them, so each call returns only the new
    // messages.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (auto& e : platform.ui.entries)
            out.push_back(e.caption + ": " + e.text);
        platform.ui.entries.clear();
        return out;
    }
    test::RecordingPlatform platform;
    player::PlayerContext ctx;
    test::TempDir dir;
    // Declared last, so the page and its controls are destroyed before the temp dir, context and
    // platform.
    Page page;
};

// Kind is stored as its uint8_t value; Param2 and Number default to empty and 0.
TAuAction Act(TAuActionKind kind, const std::string& p1, const std::string& p2 = {},
              int32_t number = 0) {
    TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = p1;
    a.Param2 = p2;
    a.Number = number;
    return a;
}

// Types text into a window as the keyboard would, one character at a time.
void Type(HWND h, const std::string& text) {
    // The unsigned char cast keeps bytes above 127 from sign-extending into a huge WPARAM; lParam
    // 1 is a repeat count of one.
    for (char c : text)
        SendMessageW(h, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
    Pump(5);
}

// Down then up at the same client point, then the queue is pumped so the click's follow-up
// messages run.
void ClickAt(HWND h, int x, int y) {
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    Pump(10);
}

// Parsed, this shows "Hello bold"; the raw text contains "{\rtf1", which lets the tests tell
// parsed from raw loading.
const char kRtf[] = "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Arial;}\\f0\\pard Hello {\\b bold}\\par}";

// ------------------------------------------------------- actions on kinds

TEST_F(EngineTest, ShowTextLoadFileFontAndColourReachTheControls) {
    TAuObject& doc = page.Add(K::TextBox, "Doc", 10, 10, 150, 80);
    TAuObject& rich = page.Add(K::RichText, "Rich", 170, 10, 150, 80);
    TAuObject& name = page.Add(K::Edit, "Name", 10, 100, 120, 21);
    TAuObject& agree = page.Add(K::CheckBox, "Agree", 10, 130, 120, 17);
    TAuObject& login = page.Add(K::UserPassword, "Login", 170, 100, 193, 49);
    page.Build();
    // The file mixes a \n and a lone \r break to test that both are normalised.
    ASSERT_TRUE(test::WriteFile(dir / "notes.txt", std::string("first\nsecond\rthird")));
    ASSERT_TRUE(test::WriteFile(dir / "doc.rtf",
                                "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Arial;}\\f0 Loaded\\par}"));

    model::TFont big = model::ArialFont(16);
    // The target is named in Param2; the font travels in the action through SetFont, not in the
    // parameters.
    TAuAction font = Act(TAuActionKind::SetObjectFont, "", "Login");
    font.SetFont(big);
    // For ObjectShowText and ObjectLoadFile, Param1 holds the text or file and Param2 the target's
    // name.
    Run({Act(TAuActionKind::ObjectShowText, "one\ntwo", "Doc"),
         Act(TAuActionKind::ObjectShowText, "typed by an action", "Name"),
         Act(TAuActionKind::ObjectShowText, "I agree", "Agree"),
         Act(TAuActionKind::ObjectLoadFile, "\\doc.rtf", "Rich"),
         Act(TAuActionKind::SetObjectBackColor, "", "Login", 0x0000FF), font});

    auto& textBox = page.Ctl<TAuTextBox>(doc);
    // A stored "\n" is shown with the Windows "\r\n" break.
    EXPECT_EQ(textBox.ShownText(), "one\r\ntwo");
    EXPECT_EQ(page.Ctl<TAuEdit>(name).EnteredText(), "typed by an action");
    // On a check box, ShowText sets the caption, read back from the window itself.
    EXPECT_EQ(input::TextOf(page.Hwnd(agree)), "I agree");
    const std::string shown = page.Ctl<TAuRichText>(rich).ShownText();
    EXPECT_NE(shown.find("Loaded"), std::string::npos) << shown;
    // The file was parsed as RTF, not shown as its source.
    EXPECT_EQ(shown.find("rtf1"), std::string::npos) << shown;
    auto& up = page.Ctl<TAuUserPassword>(login);
    // On a UserPassword the back colour action's Number lands in EditorColor, the colour of its
    // edits.
    EXPECT_EQ(up.Props().EditorColor, 0x0000FF);
    EXPECT_EQ(up.Props().Font, big);
    // The edits follow the bigger font, one at the top, one at the bottom.
    EXPECT_GT(up.UserEdit().Height(), 21);
    EXPECT_EQ(up.UserEdit().Top(), 0);
    EXPECT_EQ(up.PasswordEdit().Top() + up.PasswordEdit().Height(), up.Height());

    // A text file's lines, whatever its line breaks; a missing file changes
    // nothing.
    Run({Act(TAuActionKind::ObjectLoadFile, "\\notes.txt", "Doc")});
    EXPECT_EQ(textBox.ShownText(), "first\r\nsecond\r\nthird");
    // The record's Text follows the load as well as the window.
    EXPECT_EQ(doc.As<model::TextBoxProps>().Text, "first\r\nsecond\r\nthird");
    Run({Act(TAuActionKind::ObjectLoadFile, "\\missing.txt", "Doc")});
    // Both the window and, by the earlier check, the record keep the last loaded lines.
    EXPECT_EQ(textBox.ShownText(), "first\r\nsecond\r\nthird");
    // A RichText is cleared even when the file is missing.
    Run({Act(TAuActionKind::ObjectLoadFile, "\\missing.rtf", "Rich")});
    // Unlike the TextBox, the RichText shows nothing after a failed load.
    EXPECT_EQ(page.Ctl<TAuRichText>(rich).ShownText(), "");
}

TEST_F(EngineTest, SelectUnselectConditionsAndSelectActionsOfBoxes) {
    TAuObject& agree = page.Add(K::CheckBox, "Agree", 10, 10, 120, 17);
    TAuObject& r1 = page.Add(K::RadioButton, "R1", 10, 40, 120, 17);
    TAuObject& r2 = page.Add(K::RadioButton, "R2", 10, 60, 120, 17);
    TAuObject& box = page.Add(K::Panel, "Box", 200, 10, 150, 100);
    // R3 sits inside the panel, so it belongs to a different radio group than R1 and R2.
    TAuObject& r3 = page.Add(box, K::RadioButton, "R3", 10, 10, 120, 17);
    TAuObject& out = page.Add(K::Edit, "Out", 10, 100, 150, 21);
    r1.As<model::RadioButtonProps>().Checked = true;
    // Both start checked, each in its own parent.
    r3.As<model::RadioButtonProps>().Checked = true;
    agree.As<model::CheckBoxProps>().Actions.SelectActions = {
        Act(TAuActionKind::ObjectShowText, "agree selected", "Out")};
    page.Build();
    auto& outEdit = page.Ctl<TAuEdit>(out);
    // Reads the window's check state, not the record, so the tests see what the user sees.
    auto checked = [&](TAuObject& r) {
        return SendMessageW(page.Hwnd(r), BM_GETCHECK, 0, 0) == BST_CHECKED;
    };

    // Selecting R2 unchecks R1 of the same parent, not R3 of the panel.
    Run({Act(TAuActionKind::SelectObjectOrItem, "", "R2")});
    EXPECT_TRUE(checked(r2));
    EXPECT_FALSE(checked(r1));
    EXPECT_TRUE(checked(r3));
    // Unchecking the sibling also writes through to its record.
    EXPECT_FALSE(r1.As<model::RadioButtonProps>().Checked);

    // DoSelectActions runs nothing while unchecked, the SelectActions once checked.
    Run({Act(TAuActionKind::DoSelectActions, "Agree")});
    // For DoSelectActions the object name is in Param1, not Param2.
    EXPECT_EQ(outEdit.EnteredText(), "");
    Run({Act(TAuActionKind::SelectObjectOrItem, "", "Agree"),
         Act(TAuActionKind::DoSelectActions, "Agree")});
    EXPECT_TRUE(checked(agree));
    EXPECT_EQ(outEdit.EnteredText(), "agree selected");

    // Conditions 9 and 10 read the live state.
    TAuAction ifChecked = Act(TAuActionKind::IfThenElse, "Agree", "0", 9);
    ifChecked.ThenActions = {Act(TAuActionKind::ObjectShowText, "then", "Out")};
    ifChecked.ElseActions = {Act(TAuActionKind::ObjectShowText, "else", "Out")};
    Run({ifChecked});
    EXPECT_EQ(outEdit.EnteredText(), "then");
    // The same condition now takes the Else list because the unselect came first in the list.
    Run({Act(TAuActionKind::UnselectObjectOrItem, "", "Agree"), ifChecked});
    EXPECT_FALSE(checked(agree));
    EXPECT_EQ(outEdit.EnteredText(), "else");
    // No events are raised by actions.
    EXPECT_EQ(page.events.Take(), "");
}

// ------------------------------------------------------------ login check

TEST_F(EngineTest, LoginCheckReadsWhatTheUserEntered) {
    TAuObject& answer = page.Add(K::Edit, "Answer", 10, 10, 120, 21);
    TAuObject& agree = page.Add(K::CheckBox, "Agree", 10, 40, 120, 17);
    TAuObject& login = page.Add(K::UserPassword, "Login", 10, 70, 193, 49);
    // The blank lines around "yes" must not let an empty answer pass; only the exact "yes" does.
    answer.As<model::EditProps>().NeedInputText = "\r\nyes\r\n";
    // Traced below: with 2 retries, the first two failures return 1 with "please retry" and the
    // third returns 2 with "can not retry".
    answer.As<model::EditProps>().AllowRetry = 2;
    // One "user,password" pair per CRLF-separated line.
    login.As<model::UserPasswordProps>().UserList = "anna,secret\r\nbob,pw";
    page.Build();
    auto& up = page.Ctl<TAuUserPassword>(login);
    PageHost host(ctx, *page.root);

    // Exact and case-sensitive; an empty text never passes blank lines.
    EXPECT_EQ(player::ValidateLogin(host, *page.root), 1);
    Type(page.Hwnd(answer), "Yes");
    EXPECT_EQ(player::ValidateLogin(host, *page.root), 1);
    // Third failure in a row: empty text, then "Yes", then "Yes" again, which exceeds AllowRetry
    // 2.
    EXPECT_EQ(player::ValidateLogin(host, *page.root), 2);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Invalid: Invalid text, please retry.",
                                                    "Invalid: Invalid text, please retry.",
                                                    "Invalid: Invalid text, can not retry."}));
    // Type appends, so the field is emptied before the right answer is typed.
    SendMessageW(page.Hwnd(answer), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    Type(page.Hwnd(answer), "yes");

    // The check box left at its defaults must be checked.
    EXPECT_EQ(player::ValidateLogin(host, *page.root), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid: Please select the check box."});
    // BM_CLICK toggles the box as a real click would, before the login is tried.
    SendMessageW(page.Hwnd(agree), BM_CLICK, 0, 0);
    Pump(10);

    Type(up.UserEdit().Handle(), "anna");
    Type(up.PasswordEdit().Handle(), "wrong");
    // A known user with a wrong password fails with the combined message and a retry result.
    EXPECT_EQ(player::ValidateLogin(host, *page.root), 1);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Invalid: Invalid Username or Password, please retry."});
    SendMessageW(up.PasswordEdit().Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    Type(up.PasswordEdit().Handle(), "secret");
    EXPECT_EQ(up.EnteredUser(), "anna");
    EXPECT_EQ(up.EnteredPassword(), "secret");
    // All three checks pass: no result code but 0 and no message at all.
    EXPECT_EQ(player::ValidateLogin(host, *page.root), 0);
    EXPECT_TRUE(Messages().empty());
    // The password is shown masked.
    EXPECT_EQ(SendMessageW(up.PasswordEdit().Handle(), EM_GETPASSWORDCHAR, 0, 0), L'*');
    EXPECT_EQ(SendMessageW(up.UserEdit().Handle(), EM_GETPASSWORDCHAR, 0, 0), 0);
}

// ---------------------------------------------------------------- clicks

TEST(InputClicks, CheckBoxRunsOnSelectBeforeOnClickOnlyWhenLeftChecked) {
    Page page;
    TAuObject& agree = page.Add(K::CheckBox, "Agree", 10, 10, 120, 17);
    TAuObject& r1 = page.Add(K::RadioButton, "R1", 10, 40, 120, 17);
    TAuObject& r2 = page.Add(K::RadioButton, "R2", 10, 60, 120, 17);
    agree.As<model::CheckBoxProps>().Actions.OnSelect = {
        Act(TAuActionKind::ShowMessage, "agree on")};
    r2.As<model::RadioButtonProps>().Actions.OnSelect = {Act(TAuActionKind::ShowMessage, "r2 on")};
    r1.As<model::RadioButtonProps>().Checked = true;
    page.Build();
    auto& box = page.Ctl<TAuCheckBox>(agree);

    // The point (5, 8) lies on the box of a 17 pixel high control; OnSelect's hand-over comes
    // before the click event, both between down and up.
    ClickAt(page.Hwnd(agree), 5, 8);
    EXPECT_EQ(page.events.Take(), "Agree down, Agree select agree on, Agree click, Agree up");
    EXPECT_TRUE(box.Checked());
    // The record's Checked follows the window.
    EXPECT_TRUE(agree.As<model::CheckBoxProps>().Checked);
    ClickAt(page.Hwnd(agree), 5, 8);
    // Unchecking raises no select line, only the mouse events and the click.
    EXPECT_EQ(page.events.Take(), "Agree down, Agree click, Agree up");
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(SendMessageW(page.Hwnd(agree), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // The space bar clicks a focused box as well.
    SetFocus(page.Hwnd(agree));
    // lParam 0xC0000001 sets the previous-state and transition bits a real key release carries,
    // with a repeat count of one.
    SendMessageW(page.Hwnd(agree), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(page.Hwnd(agree), WM_KEYUP, VK_SPACE, 0xC0000001);
    Pump(10);
    // A keyboard click raises select and click but no down or up, as no mouse button was used.
    EXPECT_EQ(page.events.Take(), "Agree select agree on, Agree click");

    // A radio button's click checks it and unchecks its siblings; clicking
    // it again keeps it checked and runs its OnSelect again.
    ClickAt(page.Hwnd(r2), 5, 8);
    EXPECT_EQ(page.events.Take(), "R2 down, R2 select r2 on, R2 click, R2 up");
    EXPECT_EQ(SendMessageW(page.Hwnd(r1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(page.Hwnd(r2), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Already checked, the radio button stays checked and still hands over its OnSelect list.
    ClickAt(page.Hwnd(r2), 5, 8);
    EXPECT_EQ(page.events.Take(), "R2 down, R2 select r2 on, R2 click, R2 up");
    EXPECT_TRUE(page.Ctl<TAuCheckBox>(r2).Checked());
    // SelectActions of a checked box: a copy of its own list.
    r2.As<model::RadioButtonProps>().Actions.SelectActions = {Act(TAuActionKind::Exit, "x")};
    // One list per checked box; an unchecked one gives none.
    auto lists = page.Ctl<TAuCheckBox>(r2).SelectedActionLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], r2.As<model::RadioButtonProps>().Actions.SelectActions);
    // R1 was unchecked by R2's click, so it returns an empty vector.
    EXPECT_TRUE(page.Ctl<TAuCheckBox>(r1).SelectedActionLists().empty());
}

TEST(InputClicks, RadioButtonsStoredCheckedTogetherKeepTheLastOne) {
    Page page;
    TAuObject& r1 = page.Add(K::RadioButton, "R1", 10, 10, 120, 17);
    TAuObject& r2 = page.Add(K::RadioButton, "R2", 10, 30, 120, 17);
    TAuObject& r3 = page.Add(K::RadioButton, "R3", 10, 50, 120, 17);
    TAuObject& box = page.Add(K::GroupBox, "Box", 200, 10, 180, 100);
    TAuObject& r4 = page.Add(box, K::RadioButton, "R4", 10, 20, 120, 17);
    // R1 and R3 share the root as parent; R4 is in the group box.
    for (TAuObject* r : {&r1, &r3, &r4})
        r->As<model::RadioButtonProps>().Checked = true;
    page.Build();
    // Also checks that the record's Checked matches the window for each button.
    auto shown = [&](TAuObject& r) {
        const bool on = SendMessageW(page.Hwnd(r), BM_GETCHECK, 0, 0) == BST_CHECKED;
        EXPECT_EQ(on, r.As<model::RadioButtonProps>().Checked) << r.Name;
        return on ? '1' : '0';
    };
    auto all = [&] { return std::string{shown(r1), shown(r2), shown(r3), shown(r4)}; };
    // The group box holds a group of its own.
    EXPECT_EQ(all(), "0011");
    ClickAt(page.Hwnd(r1), 5, 8);
    // Clicking R1 unchecks R3 only, as R4 is in another group.
    EXPECT_EQ(all(), "1001");
}

TEST(InputClicks, EditsAndUserPasswordRaiseTheObjectsEvents) {
    Page page;
    TAuObject& name = page.Add(K::Edit, "Name", 10, 10, 120, 21);
    TAuObject& doc = page.Add(K::TextBox, "Doc", 10, 40, 120, 60);
    TAuObject& login = page.Add(K::UserPassword, "Login", 150, 10, 193, 49);
    login.Hint = "Your name and password";
    // The cursor value is passed through unchanged to both edits, checked below.
    login.Cursor = -21;
    login.PopupMenu.resize(1);
    login.PopupMenu[0].Caption = "Help";
    page.Build();
    auto& up = page.Ctl<TAuUserPassword>(login);

    ClickAt(page.Hwnd(name), 5, 5);
    EXPECT_EQ(page.events.Take(), "Name down, Name click, Name up");
    ClickAt(page.Hwnd(doc), 5, 5);
    EXPECT_EQ(page.events.Take(), "Doc down, Doc click, Doc up");
    // Each edit is clicked separately; both report under the record's name.
    ClickAt(up.UserEdit().Handle(), 5, 5);
    ClickAt(up.PasswordEdit().Handle(), 5, 5);
    EXPECT_EQ(page.events.Take(),
              "Login down, Login click, Login up, Login down, Login click, Login up");
    // Hint, cursor and popup menu of the record are both edits'.
    for (win::WinControl* e : {&up.UserEdit(), &up.PasswordEdit()}) {
        EXPECT_EQ(e->Hint(), "Your name and password");
        EXPECT_EQ(e->Cursor(), -21);
        // WM_CONTEXTMENU carries screen coordinates, so the client point is converted first.
        POINT p = e->ClientToScreen(POINT{3, 3});
        SendMessageW(e->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(e->Handle()),
                     MAKELPARAM(p.x, p.y));
    }
    // One popup event per edit, both for the record.
    EXPECT_EQ(page.events.Take(), "Login menu, Login menu");
}

TEST(InputClicks, PointerEnteringAndLeavingThePlatformControls) {
    Page page;
    page.Add(K::Edit, "Name", 10, 10, 120, 21);
    page.Add(K::CheckBox, "Agree", 10, 50, 120, 17);
    TAuObject& login = page.Add(K::UserPassword, "Login", 150, 10, 193, 49);
    page.Build();
    auto& root = page.Ctl<win::WinControl>(*page.root);
    auto& up = page.Ctl<TAuUserPassword>(login);
    // The page's own enter and leave (it is a container) are not of interest.
    auto objectEvents = [&] {
        std::string s;
        for (const std::string& l : page.events.lines)
            if (l.rfind("Page ", 0) != 0)
                s += (s.empty() ? "" : ", ") + l;
        page.events.lines.clear();
        return s;
    };
    // Starts from a point on no object and discards whatever that move raised.
    test::MovePointer(root, 300, 200);
    page.events.Take();
    // (20, 20) lies in Name (10..130 by 10..31) and (20, 55) in Agree (10..130 by 50..67); the
    // final move leaves both.
    test::MovePointer(root, 20, 20);
    test::MovePointer(root, 20, 55);
    test::MovePointer(root, 300, 200);
    EXPECT_EQ(objectEvents(), "Name enter, Name leave, Agree enter, Agree leave");
    // The box raises enter and leave for its edits, as containers do for
    // their children.
    test::MovePointer(up.UserEdit(), 5, 5);
    test::MovePointer(up.PasswordEdit(), 5, 5);
    test::MovePointer(root, 300, 200);
    EXPECT_EQ(objectEvents(), "Login enter, Login leave, Login enter, Login leave");
}

TEST(InputClicks, PropertiesChangedRemakesAnEditsFixedStylesInPlace) {
    Page page;
    TAuObject& doc = page.Add(K::TextBox, "Doc", 10, 10, 150, 80);
    page.Add(K::Edit, "After", 10, 100, 120, 21);
    doc.As<model::TextBoxProps>().Text = "kept";
    page.Build();
    auto& tb = page.Ctl<TAuTextBox>(doc);
    auto& root = page.Ctl<win::WinControl>(*page.root);
    // The child index is kept to check that the remade window takes the same place among its
    // siblings.
    const int index = root.IndexOf(&tb);
    HWND before = tb.Handle();
    // A word-wrapping text box is made without ES_AUTOHSCROLL.
    EXPECT_EQ(GetWindowLongW(before, GWL_STYLE) & ES_AUTOHSCROLL, 0);

    doc.As<model::TextBoxProps>().WordWrap = false;
    // With ScrollBar 3 the test expects the horizontal scroll bar style on the remade window.
    doc.As<model::TextBoxProps>().ScrollBar = 3;
    // These styles are fixed at window creation, so PropertiesChanged destroys the old window and
    // makes a new one; the checks below show that parent, child index, text and the control object
    // are kept.
    tb.PropertiesChanged();
    Pump(10);
    const LONG style = GetWindowLongW(tb.Handle(), GWL_STYLE);
    EXPECT_NE(style & ES_AUTOHSCROLL, 0);
    EXPECT_NE(style & WS_HSCROLL, 0);
    EXPECT_FALSE(IsWindow(before));
    EXPECT_EQ(GetParent(tb.Handle()), root.Handle());
    EXPECT_EQ(root.IndexOf(&tb), index);
    EXPECT_EQ(tb.ShownText(), "kept");
    // ControlOf still maps the record to the same control object, only its window changed.
    EXPECT_EQ(ControlOf(doc), static_cast<TAuControl*>(&tb));
    // Events stay bound to the same control.
    ClickAt(tb.Handle(), 5, 5);
    EXPECT_EQ(page.events.Take(), "Doc down, Doc click, Doc up");
}

// --------------------------------------------------------- typing an Edit

TEST(EditTyping, CaseMaskAndLengthLimit) {
    Page page;
    TAuObject& upper = page.Add(K::Edit, "Upper", 10, 10, 120, 21);
    TAuObject& lower = page.Add(K::Edit, "Lower", 10, 40, 120, 21);
    TAuObject& secret = page.Add(K::Edit, "Secret", 10, 70, 120, 21);
    // CharCase 1 upper-cases and 2 lower-cases what is typed.
    upper.As<model::EditProps>().CharCase = 1;
    // With MaxLength 4, "abcdef" is cut to four characters, giving "ABCD".
    upper.As<model::EditProps>().MaxLength = 4;
    lower.As<model::EditProps>().CharCase = 2;
    // The record holds '#', yet the window reports '*' below.
    secret.As<model::EditProps>().PasswordChar = '#';
    page.Build();
    Type(page.Hwnd(upper), "abcdef");
    Type(page.Hwnd(lower), "MiXeD");
    Type(page.Hwnd(secret), "pw");
    EXPECT_EQ(page.Ctl<TAuEdit>(upper).EnteredText(), "ABCD");
    EXPECT_EQ(page.Ctl<TAuEdit>(lower).EnteredText(), "mixed");
    EXPECT_EQ(page.Ctl<TAuEdit>(secret).EnteredText(), "pw");
    EXPECT_EQ(SendMessageW(page.Hwnd(secret), EM_GETPASSWORDCHAR, 0, 0), L'*');
    EXPECT_EQ(SendMessageW(page.Hwnd(upper), EM_GETPASSWORDCHAR, 0, 0), 0);
}

TEST(EditTyping, AutoHeightFollowsTheFont) {
    Page page;
    // Asked for 50 pixels high; AutoHeight, on by default, resizes to the font.
    TAuObject& autoH = page.Add(K::Edit, "Auto", 10, 10, 120, 50);
    TAuObject& big = page.Add(K::Edit, "Big", 10, 80, 120, 50);
    TAuObject& fixed = page.Add(K::Edit, "Fixed", 10, 150, 120, 50);
    big.As<model::EditProps>().Font = model::ArialFont(20);
    fixed.As<model::EditProps>().AutoHeight = false;
    page.Build();
    const int small = page.Ctl<TAuEdit>(autoH).Height();
    // The height matches EditHeightFor with the default font and the auto flag true.
    EXPECT_EQ(small, input::EditHeightFor(win::FontHandle(model::TFont{}), true));
    EXPECT_LT(small, 50);
    EXPECT_GT(page.Ctl<TAuEdit>(big).Height(), small);
    // With AutoHeight off, the requested 50 pixels stand.
    EXPECT_EQ(page.Ctl<TAuEdit>(fixed).Height(), 50);
    // A font set by an action resizes it too.
    page.Ctl<TAuEdit>(autoH).SetFont(model::ArialFont(20));
    EXPECT_EQ(page.Ctl<TAuEdit>(autoH).Height(), page.Ctl<TAuEdit>(big).Height());
}

TEST(EditTyping, AFullEditHandsTheFocusToTheNextEditOnly) {
    // The page's windowed objects in child order; the first types.
    struct Case {
        const char* name;
        std::vector<K> kinds;
        int typer;      // index of the Edit typed into (MaxLength 4)
        int disabled;   // index of a disabled object, or -1
        int focusAfter; // index holding the focus after the fourth character
    };
    // Traced from the cases: focus moves only to a later enabled Edit; with a check box next or no
    // later Edit it stays on the typer, and disabled Edits and TextBoxes are passed over.
    const Case cases[] = {
        {"next edit", {K::Edit, K::Edit}, 0, -1, 1},
        {"a check box is next", {K::Edit, K::CheckBox, K::Edit}, 0, -1, 0},
        {"wrapping to a lower number", {K::Edit, K::Edit}, 1, -1, 1},
        {"disabled edit skipped", {K::Edit, K::Edit, K::Edit}, 0, 1, 2},
        {"a text box takes no tab stop", {K::Edit, K::TextBox, K::Edit}, 0, -1, 2},
    };
    for (const Case& c : cases) {
        Page page;
        std::vector<TAuObject*> recs;
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            // Each object is 30 high and 40 below the previous one, named O0, O1 and so on.
            recs.push_back(&page.Add(c.kinds[i], "O" + std::to_string(i), 10,
                                     10 + 40 * static_cast<int>(i), 120, 30));
            // Disabled before Build so the window is made disabled.
            if (static_cast<int>(i) == c.disabled)
                recs.back()->Enabled = false;
        }
        // Each case puts its typer on an Edit, so its record holds EditProps.
        recs[static_cast<size_t>(c.typer)]->As<model::EditProps>().MaxLength = 4;
        page.Build();
        HWND typer = page.Hwnd(*recs[static_cast<size_t>(c.typer)]);
        // Focus must start on the typer for the hand-over to be tested.
        SetFocus(typer);
        Type(typer, "abc");
        // Three of four characters do not fill the edit, so the focus must not move yet.
        EXPECT_EQ(GetFocus(), typer) << c.name << ": three characters";
        Type(typer, "d");
        EXPECT_EQ(GetFocus(), page.Hwnd(*recs[static_cast<size_t>(c.focusAfter)])) << c.name;
    }
}

TEST(EditTyping, AnActionFillingAnEditLeavesTheFocusAlone) {
    Page page;
    TAuObject& a = page.Add(K::Edit, "A", 10, 10, 120, 21);
    TAuObject& b = page.Add(K::Edit, "B", 10, 40, 120, 21);
    page.Add(K::Edit, "C", 10, 70, 120, 21);
    b.As<model::EditProps>().MaxLength = 2;
    page.Build();
    SetFocus(page.Hwnd(a));
    // The four character text exceeds B's MaxLength of 2, yet setting it from code leaves the
    // focus on A.
    page.Ctl<TAuEdit>(b).SetCaption("full");
    EXPECT_EQ(GetFocus(), page.Hwnd(a));
}

// -------------------------------------------------------------- documents

TEST(Documents, RichTextReadsStoredBytesAsRtfWhateverThePlainTextFlag) {
    test::TempDir dir;
    ASSERT_TRUE(test::WriteFile(dir / "more.rtf", kRtf));
    // Both values of the flag must show the stored RTF parsed.
    for (bool plain : {false, true}) {
        Page page;
        TAuObject& rich = page.Add(K::RichText, "Rich", 10, 10, 200, 100);
        auto& p = rich.As<model::RichTextProps>();
        p.RichText = kRtf;
        p.PlainText = plain;
        page.Build();
        auto& ctl = page.Ctl<TAuRichText>(rich);
        // Checked after Build; without the rich edit library the checks below would mean nothing.
        ASSERT_TRUE(TAuRichText::Available());
        EXPECT_EQ(ctl.ShownText().rfind("Hello bold", 0), 0u) << ctl.ShownText();
        // A file loaded later is read as plain text when the flag is on.
        ctl.LoadFile(dir / "more.rtf");
        const std::string shown = ctl.ShownText();
        EXPECT_EQ(shown.find("{\\rtf1") != std::string::npos, plain) << shown;
        EXPECT_NE(shown.find("Hello"), std::string::npos) << shown;
    }
}

TEST(Documents, DesignViewKeepsTheRichTextAndNewObjectsTakeTheArrowCursor) {
    test::TempDir dir;
    ASSERT_TRUE(test::WriteFile(dir / "other.rtf", "{\\rtf1 Other\\par}"));
    // The third argument turns on design view.
    Page page(300, 200, true);
    TAuObject& rich = page.Add(K::RichText, "Rich", 10, 10, 200, 100);
    rich.As<model::RichTextProps>().RichText = kRtf;
    page.Build();
    // In design view the load leaves the stored RTF on show.
    page.Ctl<TAuRichText>(rich).LoadFile(dir / "other.rtf");
    EXPECT_EQ(page.Ctl<TAuRichText>(rich).ShownText().rfind("Hello", 0), 0u);

    // Created by the editor without a stream: the record takes the control's
    // own cursor (the arrow) and size.
    for (K kind : {K::TextBox, K::RichText}) {
        // Zero size, so the size checked below comes from the control itself.
        TAuObject& rec = page.Add(kind, "New", 0, 0, 0, 0);
        // Made directly, outside Build, on the root's window with the same sink.
        TAuControl* c = CreateKindControl(rec, page.Ctl<win::WinControl>(*page.root), page.events);
        ASSERT_NE(c, nullptr);
        // After this the record holds the control's cursor and the control is 193 by 193.
        ApplySharedProperties(*c, false);
        EXPECT_EQ(rec.Cursor, -2);
        EXPECT_EQ(c->Ctl().Width(), 193);
        EXPECT_EQ(c->Ctl().Height(), 193);
        // Destroyed inside the loop before the next kind is made.
        DestroyKindControl(rec);
    }
}

TEST(Documents, TextBoxFileWithNulBytesAndLineBreaksShowsWhole) {
    test::TempDir dir;
    // The explicit length of 12 keeps the embedded NUL, which a C string would end at.
    ASSERT_TRUE(test::WriteFile(dir / "zeros.txt", std::string("ab\0cd\r\n\r\nend", 12)));
    Page page;
    TAuObject& doc = page.Add(K::TextBox, "Doc", 10, 10, 200, 100);
    // As with loaded files, stored "\n" breaks are shown as "\r\n".
    doc.As<model::TextBoxProps>().Text = "stored\nlines";
    page.Build();
    auto& tb = page.Ctl<TAuTextBox>(doc);
    EXPECT_EQ(tb.ShownText(), "stored\r\nlines");
    tb.LoadFile(dir / "zeros.txt");
    // The NUL shows as a space and the rest of the file still follows.
    EXPECT_EQ(tb.ShownText(), "ab cd\r\n\r\nend");
}

// ------------------------------------------------------------ appearance

TEST(Appearance, ColoursOfTheInputKinds) {
    Page page(420, 260);
    TAuObject& doc = page.Add(K::TextBox, "Doc", 10, 10, 190, 90);
    TAuObject& rich = page.Add(K::RichText, "Rich", 210, 10, 190, 90);
    TAuObject& name = page.Add(K::Edit, "Name", 10, 110, 120, 21);
    TAuObject& agree = page.Add(K::CheckBox, "Agree", 10, 140, 150, 17);
    TAuObject& radio = page.Add(K::RadioButton, "Radio", 10, 165, 150, 17);
    TAuObject& login = page.Add(K::UserPassword, "Login", 210, 110, 193, 49);
    doc.As<model::TextBoxProps>().Text = "TextBox line one\r\nline two";
    // Rgb(255, 255, 200) is read back below as 0xFFFFC8, since 200 is 0xC8.
    doc.As<model::TextBoxProps>().BackColor = model::color::Rgb(255, 255, 200);
    rich.As<model::RichTextProps>().RichText = kRtf;
    rich.As<model::RichTextProps>().BackColor = model::color::Rgb(200, 255, 255);
    name.As<model::EditProps>().Text = "Edit text";
    name.As<model::EditProps>().BackColor = model::color::Rgb(255, 220, 220);
    auto& cb = agree.As<model::CheckBoxProps>();
    cb.Caption = "Check box";
    cb.Checked = true;
    cb.BackColor = model::color::Rgb(200, 255, 200);
    cb.Font.Color = model::color::Rgb(0, 0, 255);
    radio.As<model::RadioButtonProps>().Caption = "Radio button";
    radio.As<model::RadioButtonProps>().Alignment = 0;
    auto& up = login.As<model::UserPasswordProps>();
    up.BackColor = model::color::Rgb(0, 0, 128);
    up.EditorColor = model::color::Rgb(255, 255, 0);
    page.Build();
    auto& upCtl = page.Ctl<TAuUserPassword>(login);
    // Text set straight on the windows, bypassing the record, so the edits are not empty in the
    // shot.
    SetWindowTextW(upCtl.UserEdit().Handle(), L"anna");
    SetWindowTextW(upCtl.PasswordEdit().Handle(), L"secret");
    // Longer pump so every control has painted before the snapshot.
    Pump(30);

    // Snapshot of the whole page; KeepShot keeps it under the name "inputs".
    gfx::Image shot = page.Ctl<win::WinControl>(*page.root).Snapshot();
    test::KeepShot(shot, "inputs");
    // Converts a point inside a control to page coordinates by the control's left and top.
    auto at = [&](const TAuObject& r, int x, int y) {
        const win::Control& c = ControlOf(r)->Ctl();
        return test::Rgb(shot, c.Left() + x, c.Top() + y);
    };
    // Inside the frames, right of and below the texts.
    EXPECT_EQ(at(doc, 150, 80), 0xFFFFC8u);
    EXPECT_EQ(at(rich, 180, 80), 0xC8FFFFu);
    EXPECT_EQ(at(name, 115, 16), 0xFFDCDCu);
    EXPECT_EQ(at(agree, 145, 8), 0xC8FFC8u);
    // The box shows between the two edits, the edits in the editor colour.
    const int gap = upCtl.UserEdit().Height() + 2;
    EXPECT_EQ(at(login, 100, gap), 0x000080u);
    // y 10 is inside the user edit and y 39, ten above the bottom of the 49 pixel box, inside the
    // password edit.
    EXPECT_EQ(at(login, 185, 10), 0xFFFF00u);
    EXPECT_EQ(at(login, 185, 49 - 10), 0xFFFF00u);
    // The check box's caption is drawn in its font colour.
    bool blue = false;
    // Scans the caption area right of the check mark, x 15 to 99 over the full 17 pixel height.
    for (int y = 0; y < 17; ++y)
        for (int x = 15; x < 100; ++x)
            blue |= at(agree, x, y) == 0x0000FFu;
    EXPECT_TRUE(blue);
}

} // namespace
} // namespace orv::objects
