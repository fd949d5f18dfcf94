// The action list editor and its settings dialogs opened through their
// public entries from a real owner window, as the inspector rows open them,
// and driven as a user drives them. What is checked is what the caller gets
// back, and for the project what a saved project file holds.
#include "base/fsys.h"
#include "base/messagelog.h"
#include "editor/actions/action_kinds.h"
#include "editor/actions/edit_actions.h"
#include "model/object.h"
#include "model/page.h"
#include "model/project.h"
#include "support/pump.h"
#include "support/tempdir.h"

#include "win/actions_editor/driver.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orv::editor::actions {
namespace {

using model::TAuActionKind;
using model::TAuObject;
using model::TAuObjectKind;
using test::Driver;
using test::DriveWhile;

// Action kinds are stored as a byte in Kind. This turns an enum value into that byte for
// assignments and comparisons.
uint8_t C(TAuActionKind k) {
    return static_cast<uint8_t>(k);
}

// Serializes a list into bytes so that two lists can be compared whole, nested lists included. A
// failed write is reported inside the helper, and whatever bytes were written are still returned.
std::vector<uint8_t> Bytes(const model::TAuActions& list) {
    MemoryStream m;
    RecordingReporter r;
    EXPECT_TRUE(model::WriteActionList(m, list, r));
    return m.Data();
}

class ActionsEditorTest : public ::testing::Test {
protected:
    // The owner is a plain shown top-level window. The dialogs are owned by a real window, as they
    // are when the inspector opens them.
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvexaTestOwner";
        // The result is not checked. A class already registered by an earlier test in the same
        // process stays in use.
        RegisterClassW(&wc);
        owner_ = CreateWindowExW(0, L"OrvexaTestOwner", L"Owner", WS_OVERLAPPEDWINDOW, 20, 20, 300,
                                 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(owner_, SW_SHOW);
        // The message log is pointed at a file in the test's own folder, and Log() reads it back.
        _putenv(("ORVEXA_MESSAGE_LOG=" + (dir_ / "log.txt")).c_str());
        // Assigning an empty value removes the variable. Dialogs that read prepared answers then
        // start without any, unless a test sets them and reloads.
        _putenv("ORVEXA_ANSWERS=");
        // The log only picks up the new settings after a reload.
        MessageLog::Reload();

        page_ = model::MakeBlankPage("Home");
        TAuObject& b = page_->Root->AddChild(std::make_unique<TAuObject>(TAuObjectKind::Button));
        b.Name = "Button1";
        TAuObject& l = page_->Root->AddChild(std::make_unique<TAuObject>(TAuObjectKind::ListBox));
        l.Name = "ListBox1";
        // Three pages are made so that a page choice has a position. "Products" is index 1, and
        // the GoToPage test expects that number in Number.
        for (const char* name : {"Home", "Products", "Contact"}) {
            auto e = std::make_unique<model::TFormData>();
            e->Name = name;
            project_.Pages.push_back(std::move(e));
        }
        ctx_.project = &project_;
        ctx_.projectFolder = dir_.path();
        ctx_.pageRoot = page_->Root.get();
    }
    void TearDown() override {
        DestroyWindow(owner_);
        _putenv("ORVEXA_MESSAGE_LOG=");
        MessageLog::Reload();
    }

    // Button1 is child 0 because it was added to the root first.
    TAuObject& Button1() { return page_->Root->Child(0); }

    bool Edit(model::TAuActions& list, const std::string& caption,
              const std::function<void(Driver&)>& script) {
        // EditActions is modal. DriveWhile runs it while the script drives its windows, then
        // returns the editor's result: true only when the list was changed and accepted.
        return DriveWhile<bool>([&] { return EditActions(owner_, ctx_, list, caption); }, script);
    }

    std::string Log() { return test::ReadFile(dir_ / "log.txt"); }

    test::TempDir dir_;
    HWND owner_ = nullptr;
    model::TAuProject project_;
    std::unique_ptr<model::TPageRecord> page_;
    ActionEditContext ctx_;
};

// The kind selector is the first visible drop-down of the dialog; the row
// lists follow it in row order.
HWND KindBox(Driver& d, HWND dlg) {
    // The index is 0 and the text is empty, so the first matching drop-down is taken whatever it
    // shows.
    return d.Child(dlg, L"ComboBox", "", 0);
}

TEST_F(ActionsEditorTest, GoToPageAddedToOnClickIsInTheSavedProject) {
    bool changed = Edit(Button1().OnClick, "Actions (OnClick)", [](Driver& d) {
        HWND dlg = d.Window("Actions (OnClick)");
        if (!dlg)
            return;
        d.Press(dlg, "&Add...");
        HWND list = d.Child(dlg, L"SysListView32");
        // A newly added row starts as OpenRunFile until its kind is chosen.
        EXPECT_EQ(d.Cell(list, 0, 0), "OpenRunFile");
        d.Choose(KindBox(d, dlg), "GoToPage");
        // The second drop-down is the row's page list, shown once GoToPage is the kind.
        d.Choose(d.Child(dlg, L"ComboBox", "", 1), "Products");
        EXPECT_EQ(d.Cell(list, 0, 0), "GoToPage");
        EXPECT_EQ(d.Cell(list, 0, 1), "Products");
        test::Shot(dlg, "actions-editor-gotopage");
        d.Press(dlg, "&OK");
    });
    ASSERT_TRUE(changed);
    ASSERT_EQ(Button1().OnClick.size(), 1u);
    EXPECT_EQ(Button1().OnClick[0].Kind, C(TAuActionKind::GoToPage));
    EXPECT_EQ(Button1().OnClick[0].Param1, "Products");
    // Number holds the page's position in project_.Pages, here 1 for "Products".
    EXPECT_EQ(Button1().OnClick[0].Number, 1);

    // Saved with the page and read back by the next program.
    RecordingReporter r;
    // Every page is put in the cache before the project file is written. Pages other than Home get
    // blank content.
    ASSERT_TRUE(model::StorePageInCache(*project_.Pages[0], *page_, r));
    for (size_t i = 1; i < project_.Pages.size(); ++i)
        ASSERT_TRUE(model::StorePageInCache(*project_.Pages[i], *model::MakeBlankPage("x"), r));
    const std::string file = dir_ / "autorun.aru";
    ASSERT_TRUE(model::WriteProjectFile(project_, file, "", r));
    model::TAuProject saved;
    ASSERT_TRUE(model::ReadProjectFile(saved, file, r));
    model::TPageRecord page;
    // Page 0 is read from the written file, so the check covers the whole store-and-read path.
    ASSERT_TRUE(model::ReadProjectPage(saved, 0, file, page, r));
    TAuObject* b = model::FindObject(*page.Root, "Button1");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Bytes(b->OnClick), Bytes(Button1().OnClick));
}

TEST_F(ActionsEditorTest, OkWithoutAChangeAndCancelAfterOneLeaveTheListAsItWas) {
    model::TAuActions list(2);
    list[0].Kind = C(TAuActionKind::ShowMessage);
    list[0].Param1 = "Hello";
    // The copy makes both rows share Param1, and only Kind tells them apart.
    list[1] = list[0];
    list[1].Kind = C(TAuActionKind::Exit);
    const auto before = Bytes(list);

    EXPECT_FALSE(Edit(list, "Actions (OnClick)", [](Driver& d) {
        HWND dlg = d.Window("Actions (OnClick)");
        if (!dlg)
            return;
        // Selecting a row must not count as a change, so Edit must return false.
        d.ClickRow(d.Child(dlg, L"SysListView32"), 0); // looking is no change
        d.Press(dlg, "&OK");
    }));
    EXPECT_EQ(Bytes(list), before);

    EXPECT_FALSE(Edit(list, "Actions (OnClick)", [](Driver& d) {
        HWND dlg = d.Window("Actions (OnClick)");
        if (!dlg)
            return;
        d.ClickRow(d.Child(dlg, L"SysListView32"), 0);
        // The delete happens inside the dialog's own copy. Cancel must discard it and leave the
        // caller's list byte-for-byte as before.
        d.Press(dlg, "&Delete");
        d.Press(dlg, "&Cancel");
    }));
    EXPECT_EQ(Bytes(list), before);
}

TEST_F(ActionsEditorTest, NestedElseListIsEditedInItsOwnDialog) {
    model::TAuActions list(1);
    list[0].Kind = C(TAuActionKind::IfThenElse);
    // Number 0 with Param1 "[Windows]" is the condition. The assertions after the dialog check
    // that both survive editing the Else list.
    list[0].Number = 0;
    list[0].Param1 = "[Windows]";
    list[0].ThenActions.resize(1);
    list[0].ThenActions[0].Kind = C(TAuActionKind::VisitWebsite);
    const auto then = Bytes(list[0].ThenActions);

    bool changed = Edit(list, "Actions (OnClick)", [](Driver& d) {
        HWND dlg = d.Window("Actions (OnClick)");
        if (!dlg)
            return;
        d.ClickRow(d.Child(dlg, L"SysListView32"), 0);
        EXPECT_EQ(Driver::TextOf(d.Child(dlg, L"Static", "Else Actions:")), "Else Actions:");
        // Rows 2, 3 and 4 each have a button; the third opens the Else list.
        d.ClickOpening(d.Child(dlg, L"Button", "Select...", 2));
        HWND nested = d.Window("Actions (Else Do)");
        if (!nested)
            return;
        d.Press(nested, "&Add...");
        d.Choose(KindBox(d, nested), "Exit");
        test::Shot(nested, "actions-editor-nested-else");
        // Pressing OK on the nested dialog must return control to the parent dialog before the
        // parent is driven again.
        d.PressClosing(nested, "&OK", dlg);
        // The parent shows the list is no longer empty.
        d.Child(dlg, L"Static", "[Actions]", 1);
        test::Shot(dlg, "actions-editor-ifthenelse");
        d.Press(dlg, "&OK");
    });
    ASSERT_TRUE(changed);
    ASSERT_EQ(list[0].ElseActions.size(), 1u);
    EXPECT_EQ(list[0].ElseActions[0].Kind, C(TAuActionKind::Exit));
    // Editing the Else list must leave the Then list and the condition untouched.
    EXPECT_EQ(Bytes(list[0].ThenActions), then);
    EXPECT_EQ(list[0].Param1, "[Windows]");
}

// The font row's button opens the same font dialog as the inspector: the
// message log sees it, and the action keeps its character set.
TEST_F(ActionsEditorTest, FontButtonGoesThroughTheFontDialogAndKeepsTheCharacterSet) {
    model::TAuActions list(1);
    list[0].Kind = C(TAuActionKind::SetObjectFont);
    list[0].Param2 = "Button1";
    model::TFont f = model::ArialFont(10);
    f.Charset = 238;
    list[0].SetFont(f);
    // Answers the font dialog with Tahoma, size 12, style 3 and colour 255. Style 3 must become
    // bold plus italic, as checked below.
    _putenv("ORVEXA_ANSWERS=Tahoma,12,3,255");
    MessageLog::Reload();
    EXPECT_TRUE(Edit(list, "Actions (OnClick)", [](Driver& d) {
        HWND dlg = d.Window("Actions (OnClick)");
        if (!dlg)
            return;
        d.ClickRow(d.Child(dlg, L"SysListView32"), 0);
        d.Press(dlg, "Select...");
        d.Press(dlg, "&OK");
    }));
    // The logged line shows the dialog opened with the action's current font: Arial, 10, no style
    // and the font's colour.
    EXPECT_NE(Log().find("font\tFont\tArial,10,0," + std::to_string(f.Color) + "\t"),
              std::string::npos)
        << Log();
    EXPECT_EQ(list[0].Font.Name, "Tahoma");
    EXPECT_EQ(list[0].Font.Size, 12);
    EXPECT_EQ(list[0].Font.Style, model::fontstyle::kBold | model::fontstyle::kItalic);
    EXPECT_EQ(list[0].Font.Color, 255);
    // The answer carries no character set, so 238 must come from the action's own font.
    EXPECT_EQ(list[0].Font.Charset, 238);
}

TEST_F(ActionsEditorTest, ProjectListsOfferOnlyProjectKinds) {
    // Project-level lists offer only project kinds.
    ctx_.projectLevel = true;
    model::TAuActions list;
    EXPECT_FALSE(Edit(list, "Actions (OnStart)", [](Driver& d) {
        HWND dlg = d.Window("Actions (OnStart)");
        if (!dlg)
            return;
        d.Press(dlg, "&Add...");
        HWND kind = KindBox(d, dlg);
        // The kind list holds 18 entries, and a page action such as GoToPage is not among them.
        EXPECT_EQ(SendMessageW(kind, CB_GETCOUNT, 0, 0), 18);
        EXPECT_EQ(SendMessageW(kind, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(L"GoToPage")),
                  CB_ERR);
        d.Press(dlg, "&Cancel");
    }));
    EXPECT_TRUE(list.empty());
}

TEST_F(ActionsEditorTest, ADamagedListKeepsItsUnreadableActions) {
    model::TAuActions list(3);
    list[0].Kind = C(TAuActionKind::GoToPage);
    list[0].Param1 = "Home";
    list[1].Kind = C(TAuActionKind::ObjectShowImage);
    list[1].Param2 = "Image1";
    model::TPicture broken;
    broken.Class = model::PictureClass::Png;
    // These bytes start like a PNG but cannot be read as a picture, so this row is treated as
    // damaged.
    broken.Bytes = {0x89, 'P', 'N', 'G', 0, 0};
    list[1].SetPicture(broken);
    list[2].Kind = C(TAuActionKind::Exit);
    const model::TAuAction damaged = list[1];

    bool changed = Edit(list, "Actions (OnClick)", [](Driver& d) {
        HWND dlg = d.Window("Actions (OnClick)");
        if (!dlg)
            return;
        HWND rows = d.Child(dlg, L"SysListView32");
        EXPECT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), 3);
        // The damaged row keeps its place. Its settings column says it is kept, and the rows after
        // it still read normally.
        EXPECT_EQ(d.Cell(rows, 1, 1), "(could not be read; kept as it was)");
        EXPECT_EQ(d.Cell(rows, 2, 0), "Exit");
        d.ClickRow(rows, 1); // nothing of it can be edited
        // While the damaged row is selected, the kind box is disabled, so the row cannot be
        // changed.
        EXPECT_FALSE(IsWindowEnabled(KindBox(d, dlg)));
        d.ClickRow(rows, 0);
        d.Choose(KindBox(d, dlg), "NextPage");
        test::Shot(dlg, "actions-editor-damaged");
        d.Press(dlg, "&OK");
    });
    ASSERT_TRUE(changed);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Kind, C(TAuActionKind::NextPage));
    // The damaged action must come back equal to the original in every field.
    EXPECT_EQ(list[1], damaged);
    EXPECT_EQ(list[2].Kind, C(TAuActionKind::Exit));
    // The log counts rows from 1, so the second row is reported as 2, with its kind.
    EXPECT_NE(Log().find("These actions could not be read and are kept as they were: 2 "
                         "(ObjectShowImage)."),
              std::string::npos)
        << Log();
}

TEST_F(ActionsEditorTest, SlideShowSettingsWithABadStoredNumberFallBackAndSaySo) {
    // The string is split after each \x01. A hex escape in C++ would otherwise swallow the digits
    // that follow it, and "\x010" would become one character.
    std::string settings = "\\Photos\x01Y\x01"
                           "0\x01"
                           "3\x01"
                           "x4\x01"
                           "50\x01"
                           "2\x01"
                           "0\x01\x01";
    bool changed = DriveWhile<bool>([&] { return EditSlideShowSettings(owner_, ctx_, settings); },
                                    [](Driver& d) {
                                        HWND dlg = d.Window("Launch slide show");
                                        if (!dlg)
                                            return;
                                        test::Shot(dlg, "actions-editor-slideshow");
                                        d.Press(dlg, "&OK");
                                    });
    // Edit returns true although nothing was touched, because the accepted settings differ from
    // the stored string.
    EXPECT_TRUE(changed);
    EXPECT_EQ(settings, "\\Photos\x01Y\x01"
                        "0\x01"
                        "3\x01"
                        "4\x01"
                        "50\x01"
                        "2\x01"
                        "0\x01\x01");
    EXPECT_NE(Log().find("set to their defaults: Step (%)."), std::string::npos) << Log();
}

TEST_F(ActionsEditorTest, CopyFileTypingCountsAsAChangeAndAnUnknownTypeIsKept) {
    std::string settings = "\\Setup\x01[ProgramFiles]\x01 \x01Y\x01"
                           "Copy\x01Go?\x01"
                           "3\x01\x01\x01\\\x01";
    bool changed = DriveWhile<bool>([&] { return EditCopyFileSettings(owner_, ctx_, settings); },
                                    [](Driver& d) {
                                        HWND dlg = d.Window("Copy file or files in a folder");
                                        if (!dlg)
                                            return;
                                        // The caption box is the fifth edit: source, file,
                                        // parameters, start directory, caption.
                                        HWND caption = d.Child(dlg, L"Edit", "Copy");
                                        // Typing appends to the existing text, so the caption
                                        // becomes "Copy now". Every other field, including "3",
                                        // comes back unchanged.
                                        d.Type(caption, " now");
                                        test::Shot(dlg, "actions-editor-copyfile");
                                        d.Press(dlg, "&OK");
                                    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(settings, "\\Setup\x01[ProgramFiles]\x01 \x01Y\x01"
                        "Copy now\x01Go?\x01"
                        "3\x01\x01\x01\\\x01");
}

TEST_F(ActionsEditorTest, ConditionKeepsAFolderTokenThatDoesNotResolveHere) {
    model::TAuAction a;
    a.Kind = C(TAuActionKind::IfThenElse);
    // The token does not resolve in this project folder, yet the folder box must show it as
    // stored, not drop it.
    a.Number = 2; // Directory exists
    a.Param1 = "[NoSuchFolder]";
    a.Param2 = "Data";
    bool changed = DriveWhile<bool>([&] { return EditCondition(owner_, ctx_, a); },
                                    [](Driver& d) {
                                        HWND dlg = d.Window("If");
                                        if (!dlg)
                                            return;
                                        HWND dirs = d.Child(dlg, L"ComboBox", "", 1);
                                        wchar_t shown[64] = {};
                                        GetWindowTextW(dirs, shown, 64);
                                        EXPECT_STREQ(shown, L"[NoSuchFolder]");
                                        // Typing "2" appends to the name box, so Param2 becomes
                                        // "Data2".
                                        d.Type(d.Child(dlg, L"Edit"), "2");
                                        d.Press(dlg, "&OK");
                                    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(a.Param1, "[NoSuchFolder]");
    EXPECT_EQ(a.Param2, "Data2");
    EXPECT_EQ(a.Number, 2);
}

TEST_F(ActionsEditorTest, ColourPickerTakesTheColourUnderAClickButNotTheFrame) {
    int32_t color = 0xFFFFFF;
    bool changed = DriveWhile<bool>(
        [&] { return PickColor(owner_, color); },
        [](Driver& d) {
            HWND dlg = d.Window("Select Color");
            if (!dlg)
                return;
            HWND palette = d.Child(dlg, L"Static", "", 0);
            // A click on the palette's frame must not pick a colour. The shown value stays at the
            // starting 00FFFFFF.
            d.ClickAt(palette, 0, 40); // the frame
            EXPECT_EQ(Driver::TextOf(d.Child(dlg, L"Static", "00FFFFFF")), "00FFFFFF");
            d.ClickAt(palette, 2, 2);
            EXPECT_NE(d.Child(dlg, L"Static", "000000FF"), nullptr);
            test::Shot(dlg, "actions-editor-color");
            d.Press(dlg, "&OK");
        });
    EXPECT_TRUE(changed);
    // The result must be the palette colour at the clicked point, as PaletteColor reports for 2,2.
    EXPECT_EQ(color, PaletteColor(2, 2));
}

TEST_F(ActionsEditorTest, ObjectPickerSelectsInTheRowsList) {
    model::TAuActions list(1);
    // DoSelectActions takes its object name from the picker opened by the row's first Select...
    // button.
    list[0].Kind = C(TAuActionKind::DoSelectActions);
    bool changed = Edit(list, "Actions (OnClick)", [](Driver& d) {
        HWND dlg = d.Window("Actions (OnClick)");
        if (!dlg)
            return;
        d.ClickRow(d.Child(dlg, L"SysListView32"), 0);
        d.ClickOpening(d.Child(dlg, L"Button", "Select...", 0));
        HWND picker = d.Window("Select Object");
        if (!picker)
            return;
        HWND names = d.Child(picker, L"ListBox");
        // The picker lists only ListBox1, not Button1.
        EXPECT_EQ(SendMessageW(names, LB_GETCOUNT, 0, 0), 1); // ListBox1 only
        // The click is posted rather than sent, so the picker's own loop handles it as it would a
        // user's click.
        d.PostClickAt(names, 10, 5);
        d.PressClosing(picker, "&OK", dlg);
        d.Press(dlg, "&OK");
    });
    ASSERT_TRUE(changed);
    // The name chosen in the picker is stored in Param1.
    EXPECT_EQ(list[0].Param1, "ListBox1");
}

} // namespace
} // namespace orv::editor::actions
