// The action list editor's tables checked against the action model: kinds
// offered, the settings column, the per-kind layout, the working copy and
// the two parameter strings.
#include "editor/actions/action_kinds.h"
#include "model/object.h"

#include <gtest/gtest.h>

#include <set>

namespace orv::editor::actions {
namespace {

using K = model::TAuActionKind;
// Turns a kind enumerator into the uint8_t code that the editor functions take, so the tables can
// name kinds while the calls use raw codes.
constexpr uint8_t C(K k) {
    return static_cast<uint8_t>(k);
}

// An action of a kind with every field holding something distinct.
TAuAction Filled(uint8_t kind) {
    // The record starts from the kind's defaults and then gets values that differ by kind: Param1
    // carries the kind number, and Number is 7 plus the kind, so no two records are equal.
    TAuAction a = FreshAction(kind);
    a.Param1 = "p1-" + std::to_string(kind);
    a.Param2 = "p2";
    a.Param3 = "p3";
    // Alternating the flag by parity means both bool values go through the round trip.
    a.Flag = kind % 2 == 0;
    a.Number = 7 + kind;
    TAuAction inner = FreshAction(C(K::GoToPage));
    inner.Param1 = "Products";
    // The Then list holds one nested action and the Else list two, so lists of different lengths
    // must come back in place.
    a.ThenActions = {inner};
    a.ElseActions = {inner, inner};
    if (kind == C(K::SetObjectFont))
        a.SetFont(model::ArialFont(12, model::fontstyle::kBold));
    return a;
}

TEST(ActionKinds, OfferedListsAreTheKindsInTheirOrderAndProjectListsHoldNoPageKinds) {
    const auto& all = OfferedKinds(false);
    // A length of 48 together with 48 distinct values shows that the full list has no repeated
    // kind.
    ASSERT_EQ(all.size(), 48u);
    EXPECT_EQ(std::set<uint8_t>(all.begin(), all.end()).size(), 48u);
    EXPECT_EQ(all[8], C(K::ClosePage)); // after the sound kinds
    EXPECT_EQ(all.back(), C(K::IfThenElse));

    const auto& project = OfferedKinds(true);
    EXPECT_EQ(project.size(), 18u);
    // These 30 codes are the page and object kinds. None may appear in the project list, and each
    // offered one must also pass KindForProject.
    const std::set<uint8_t> pageOrObject = {5,  11, 12, 13, 14, 15, 17, 18, 19, 20,
                                            21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                            31, 32, 34, 35, 36, 37, 38, 45, 46, 47};
    for (uint8_t k : project) {
        EXPECT_EQ(pageOrObject.count(k), 0u) << model::ActionKindName(k);
        EXPECT_TRUE(KindForProject(k));
    }
    EXPECT_FALSE(KindForProject(C(K::GoToPage)));

    for (int c = 0; c < model::kActionKindCount; ++c)
        EXPECT_EQ(KindCodeFromName(model::ActionKindName(static_cast<uint8_t>(c))), c);
    EXPECT_EQ(KindCodeFromName("gotopage"), -1); // exact comparison
}

TEST(ActionKinds, SettingsTextPerKind) {
    struct Case {
        K kind;
        std::string p1, p2;
        bool flag;
        int32_t number;
        std::string want;
    };
    // Each case fills only Param1, Param2, Flag and Number. PlaySound puts the player before the
    // file, and object kinds put the object in brackets before the value. A missing image reads
    // None, and a colour with no name reads Custom. SetWindowState 3 gives no text, while
    // LaunchSlideShow and CopyFile always read Settings. IfThenElse 0 reads "File exists", and 11
    // gives empty condition text followed by both parameters.
    const Case cases[] = {
        {K::OpenRunFile, "\\setup.exe", "", false, 1, "\\setup.exe"},
        {K::ClosePage, "x", "y", false, 1, ""},
        {K::PlaySound, "\\a.wav", "[DefaultPlayer2]", false, 1, "[DefaultPlayer2] \\a.wav"},
        {K::StopSound, "x", "[DefaultPlayer1]", false, 1, "[DefaultPlayer1]"},
        {K::GoToPage, "Products", "", false, 1, "Products"},
        {K::ObjectShowText, "Hello", "Label1", false, 1, "[Label1] Hello"},
        {K::ObjectShowImage, "", "Image1", false, 1, "[Image1] None"},
        {K::SetObjectBackColor, "", "Panel1", false, 0xFFFFFF, "[Panel1] White"},
        {K::SetObjectBackColor, "", "Panel1", false, 0x123456, "[Panel1] Custom"},
        {K::SetObjectEnable, "", "Button1", true, 1, "[Button1] True"},
        {K::SetObjectVisible, "", "Button1", false, 1, "[Button1] False"},
        {K::SetObjectAlpha, "", "Image1", false, 40, "[Image1] 40"},
        {K::SetWindowState, "", "", false, 2, "Maximized"},
        {K::SetWindowState, "", "", false, 3, ""},
        {K::LaunchSlideShow, "a\x01", "", false, 1, "Settings"},
        {K::CopyFile, "", "", false, 1, "Settings"},
        {K::ShowMessage, "Done", "Info", false, 1, "[Info] Done"},
        {K::IfThenElse, "[Windows]", "x.dll", false, 0, "File exists [Windows] x.dll"},
        {K::IfThenElse, "a", "b", false, 11, " a b"},
        {K::SelectObjectOrItem, "", "ListBox1", false, 2, "[ListBox1]"},
        {K::Play, "MediaPlayer1", "", false, 1, "MediaPlayer1"},
    };
    for (const Case& c : cases) {
        TAuAction a = FreshAction(C(c.kind));
        a.Param1 = c.p1;
        a.Param2 = c.p2;
        a.Flag = c.flag;
        a.Number = c.number;
        EXPECT_EQ(SettingsText(a), c.want) << model::ActionKindName(C(c.kind));
    }
    TAuAction font = FreshAction(C(K::SetObjectFont));
    font.Param2 = "Label1";
    font.SetFont(model::ArialFont(10));
    // For the font kind, the text shows the font's name taken from the attached font after the
    // bracketed object.
    EXPECT_EQ(SettingsText(font), "[Label1] Arial");
}

TEST(ColorPalette, FrameColoursPickNothingAndTheInsideGivesColours) {
    // Columns 0, 1 and width-1 and row height-2 are frame, while inside colours start at 2 and end
    // at width-3 and height-3.
    EXPECT_TRUE(IsPaletteFrame(PaletteColor(0, 50)));
    EXPECT_TRUE(IsPaletteFrame(PaletteColor(1, 50)));
    EXPECT_TRUE(IsPaletteFrame(PaletteColor(kPaletteWidth - 1, 3)));
    EXPECT_TRUE(IsPaletteFrame(PaletteColor(50, kPaletteHeight - 2)));
    EXPECT_EQ(PaletteColor(2, 2), 0x0000FF);                           // red, top left
    EXPECT_EQ(PaletteColor(kPaletteWidth - 3, 2), 0xFFFFFF);           // grey strip, top
    EXPECT_EQ(PaletteColor(kPaletteWidth - 3, kPaletteHeight - 3), 0); // black, bottom
    // The inside is sampled every 5 columns and 7 rows, and no sample may return the frame value.
    for (int y = 2; y < kPaletteHeight - 2; y += 7)
        for (int x = 2; x < kPaletteWidth - 2; x += 5)
            EXPECT_FALSE(IsPaletteFrame(PaletteColor(x, y))) << x << "," << y;
}

TEST(ActionKinds, LayoutOfEachKindEditsTheFieldsItsKindUses) {
    // Caption and field of rows 2, 3 and 4 ("" = unused), and whether the
    // check box is live.
    struct Row {
        const char* caption;
        Field field;
    };
    struct Case {
        K kind;
        Row rows[3];
        bool check;
    };
    const Row none{"", Field::None};
    // ObjectShowImage and IfThenElse have a captioned first row bound to no field.
    // ShowFullScreenBackground shares ShowSubPage's rows but not its live check box, and
    // SelectObjectOrItem puts Param2 before Number.
    const Case cases[] = {
        {K::OpenRunFile,
         {{"File Name:", Field::Param1},
          {"Parameter:", Field::Param2},
          {"Default Directory:", Field::Param3}},
         true},
        {K::VisitWebsite, {{"Website URL:", Field::Param1}, none, none}, false},
        {K::PlaySound, {{"File Name:", Field::Param1}, {"Player:", Field::Param2}, none}, true},
        {K::StopSound, {none, {"Player:", Field::Param2}, none}, false},
        {K::ShowSubPage,
         {{"Page Name:", Field::Param1}, {"Close after (ms):", Field::Number}, none},
         true},
        {K::ShowFullScreenBackground,
         {{"Page Name:", Field::Param1}, {"Close after (ms):", Field::Number}, none},
         false},
        {K::GoToPage, {{"Page Name:", Field::Param1}, none, none}, false},
        {K::ShowLoginPage,
         {{"Page Name:", Field::Param1},
          {"Passed Actions:", Field::Then},
          {"Failed Actions:", Field::Else}},
         false},
        {K::ObjectShowText,
         {{"Text:", Field::Param1}, {"Text Object:", Field::Param2}, none},
         false},
        {K::ObjectShowImage,
         {{"Image:", Field::None}, {"Image Object:", Field::Param2}, none},
         false},
        {K::SetObjectEnable, {{"Value:", Field::Flag}, {"Object:", Field::Param2}, none}, false},
        {K::SetObjectAlpha,
         {{"AlphaValue:", Field::Number}, {"Object:", Field::Param2}, none},
         false},
        {K::Stop, {{"Object:", Field::Param1}, none, none}, false},
        {K::SubmitLogin,
         {{"Container:", Field::Param1},
          {"Passed Actions:", Field::Then},
          {"Failed Actions:", Field::Else}},
         false},
        {K::SetWindowState, {{"Window State:", Field::Number}, none, none}, false},
        {K::ShowMessage,
         {{"Message:", Field::Param1},
          {"Caption:", Field::Param2},
          {"Icon and Buttons:", Field::Number}},
         false},
        {K::IfThenElse,
         {{"If:", Field::None}, {"Then Actions:", Field::Then}, {"Else Actions:", Field::Else}},
         false},
        {K::SelectObjectOrItem,
         {{"Object:", Field::Param2}, {"ItemIndex:", Field::Number}, none},
         false},
        {K::Exit, {none, none, none}, false},
    };
    for (const Case& c : cases) {
        const KindLayout& l = LayoutOf(C(c.kind));
        for (int i = 0; i < 3; ++i) {
            // A null caption counts as empty; row i of the layout is row i+2 of the editor.
            EXPECT_EQ(std::string(l.rows[i].caption ? l.rows[i].caption : ""), c.rows[i].caption)
                << model::ActionKindName(C(c.kind)) << " row " << i + 2;
            EXPECT_EQ(l.rows[i].field, c.rows[i].field)
                << model::ActionKindName(C(c.kind)) << " row " << i + 2;
        }
        // The check box counts as live only when it has a caption and is enabled.
        EXPECT_EQ(l.checkCaption != nullptr && l.checkEnabled, c.check)
            << model::ActionKindName(C(c.kind));
    }
    // Every text box and list of every kind edits a field the record has,
    // and every nested row names its caption.
    for (int k = 0; k < model::kActionKindCount; ++k) {
        for (const RowLayout& r : LayoutOf(static_cast<uint8_t>(k)).rows) {
            // Every text box and list, for every kind, must bind a field, and every nested actions
            // row must have a caption.
            if (r.box == Box::Text || r.box == Box::List) {
                EXPECT_NE(r.field, Field::None) << k;
            }
            if (r.box == Box::Actions) {
                EXPECT_NE(r.nestedCaption, nullptr) << k;
            }
        }
    }
    EXPECT_STREQ(LayoutOf(C(K::ShowMessage)).extraCaption, "Actions (Message NO)");
}

TEST(ActionKinds, FixedListsShowAndStoreTheirValues) {
    TAuAction sub = FreshAction(C(K::ShowSubPage));
    EXPECT_EQ(sub.Number, 1);
    // A fresh ShowSubPage holds 1, which the close-after list shows as Never.
    EXPECT_EQ(FixedChoices(Choices::CloseAfter)[FixedChoiceIndex(Choices::CloseAfter, sub)],
              "Never");
    sub.Number = 1500;
    EXPECT_EQ(FixedChoiceIndex(Choices::CloseAfter, sub), 4);
    sub.Number = 1234; // no entry shows it
    // A value that no entry holds gives -1 instead of the nearest entry.
    EXPECT_EQ(FixedChoiceIndex(Choices::CloseAfter, sub), -1);
    StoreFixedChoice(Choices::CloseAfter, 0, sub);
    EXPECT_EQ(sub.Number, 1);
    // Storing an entry writes its value back: index 0 writes 1 and index 18 writes 300000.
    StoreFixedChoice(Choices::CloseAfter, 18, sub);
    EXPECT_EQ(sub.Number, 300000);

    TAuAction msg = FreshAction(C(K::ShowMessage));
    StoreFixedChoice(Choices::MessageIcons, 3, msg);
    EXPECT_EQ(msg.Number, 3);
    // The message list stores both the entry number and its text in Param3.
    EXPECT_EQ(msg.Param3, "QUESTION\t[YES,NO]");

    TAuAction sound = FreshAction(C(K::PlaySound));
    EXPECT_EQ(sound.Param2, "[DefaultPlayer1]");
    sound.Param2 = "elsewhere";
    // An unknown player shows as entry 0, but only storing writes Param2.
    EXPECT_EQ(FixedChoiceIndex(Choices::Players, sound), 0);
    EXPECT_EQ(sound.Param2, "elsewhere"); // showing does not store
}

TEST(ActionKinds, ChangingTheKindResetsTheActionToTheNewKindsDefaults) {
    TAuAction a = FreshAction(C(K::SetObjectFont));
    EXPECT_TRUE(a.HasFont());
    // A kind change is an assignment of a fresh action, so the font goes and the new kind's
    // defaults apply: 0xFFFFFF here and 0 for SetWindowState.
    a = FreshAction(C(K::SetObjectBackColor));
    EXPECT_FALSE(a.HasFont());
    EXPECT_EQ(a.Number, 0xFFFFFF);
    EXPECT_EQ(FreshAction(C(K::SetWindowState)).Number, 0);
    TAuAction added = FreshAction(0);
    // Kind 0 with its defaults equals a default-constructed action.
    EXPECT_EQ(added, TAuAction{}); // OpenRunFile, Number 1, empty strings
}

TEST(ActionKinds, ObjectListsFollowTheKindsAndPaths) {
    model::TAuObject root(model::TAuObjectKind::Panel);
    auto add = [](model::TAuObject& parent, model::TAuObjectKind k,
                  const char* name) -> model::TAuObject& {
        auto& o = parent.AddChild(std::make_unique<model::TAuObject>(k));
        o.Name = name;
        return o;
    };
    auto& panel = add(root, model::TAuObjectKind::Panel, "Panel1");
    add(panel, model::TAuObjectKind::Image, "Image1");
    auto& list = add(root, model::TAuObjectKind::ListBox, "ListBox1");
    list.As<model::ListBoxProps>().Items.resize(2);
    list.As<model::ListBoxProps>().Items[1].Caption = "Second";
    const KindLayout& img = LayoutOf(C(K::ObjectShowImage));
    // Nested objects are listed as their path joined by " - ". The image row offers only Image1,
    // not Panel1 or ListBox1.
    EXPECT_EQ(ObjectChoices(&root, img.rows[1].objectKinds, false, 0),
              std::vector<std::string>{"Panel1 - Image1"});
    const KindLayout& text = LayoutOf(C(K::ObjectShowText));
    // With statusPanels on and a count of 2, two status bar entries follow the objects.
    EXPECT_EQ(ObjectChoices(&root, text.rows[1].objectKinds, text.rows[1].statusPanels, 2),
              (std::vector<std::string>{"Panel1", "StatusBar - Panel[0]", "StatusBar - Panel[1]"}));
    // Items read "index - caption", so an empty caption leaves just "0 - ".
    EXPECT_EQ(ObjectItemChoices(&list), (std::vector<std::string>{"0 - ", "1 - Second"}));
    EXPECT_FALSE(HasItemList(&panel));
}

TEST(ActionWorkingCopy, EveryKindComesBackUnchangedWhenNothingIsEdited) {
    TAuActions list;
    for (int k = 0; k < model::kActionKindCount; ++k)
        list.push_back(Filled(static_cast<uint8_t>(k)));
    std::vector<int> unreadable;
    // Every kind, filled on every field, must load with no unreadable rows and commit back equal
    // to the original list.
    auto rows = LoadRows(list, &unreadable);
    EXPECT_TRUE(unreadable.empty());
    ASSERT_EQ(rows.size(), list.size());
    EXPECT_EQ(CommitRows(rows), list);
}

TEST(ActionWorkingCopy, ARecordThatDoesNotReadBackIsKeptAsItWasAndNamed) {
    TAuActions list = {Filled(C(K::GoToPage)), Filled(C(K::ObjectShowImage)), Filled(C(K::Exit))};
    // A picture whose bytes do not decode is written but refused on reading.
    model::TPicture broken;
    broken.Class = model::PictureClass::Png;
    broken.Bytes = {1, 2, 3, 4};
    list[1].SetPicture(broken);
    std::vector<int> unreadable;
    auto rows = LoadRows(list, &unreadable);
    // Index 1 is zero-based; the message names it as 2 along with the kind.
    EXPECT_EQ(unreadable, std::vector<int>{1});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[1].unreadable);
    EXPECT_FALSE(rows[2].unreadable); // loading goes on after it
    // The unreadable row commits its original record, so the list still comes back equal.
    EXPECT_EQ(CommitRows(rows), list);
    rows.erase(rows.begin()); // the user deletes the first action
    // After a deletion the kept records follow in order, the unreadable one included.
    EXPECT_EQ(CommitRows(rows), (TAuActions{list[1], list[2]}));
    EXPECT_EQ(UnreadableMessage(list, unreadable),
              "These actions could not be read and are kept as they were: 2 (ObjectShowImage).");
}

TEST(SlideShowSettings, FormatsTheNineFieldsAndReadsThemBack) {
    SlideShowSettings s;
    s.folder = "\\Photos";
    // The fields are folder, loop, style, imageStyle, step, stepDelay, interval and backColor,
    // each ending in 0x01, and a ninth field stays empty. Only the folder differs from the
    // defaults.
    const std::string want = "\\Photos\x01Y\x01"
                             "0\x01"
                             "3\x01"
                             "4\x01"
                             "50\x01"
                             "2\x01"
                             "0\x01\x01";
    EXPECT_EQ(FormatSlideShow(s), want);
    std::vector<std::string> reset;
    SlideShowSettings back = ParseSlideShow(want, &reset);
    EXPECT_TRUE(reset.empty());
    EXPECT_EQ(FormatSlideShow(back), want);
}

TEST(SlideShowSettings, BadNumbersFallBackToDefaultsAndMissingFieldsKeepThem) {
    std::vector<std::string> reset;
    // The loop field " " reads false because it is not Y. "abc" and 99999 fall back to 4 and 50
    // and are reported by their labels in order, while missing trailing fields keep their defaults
    // silently.
    SlideShowSettings s = ParseSlideShow("\\P\x01 \x01"
                                         "12\x01"
                                         "1\x01"
                                         "abc\x01"
                                         "99999\x01"
                                         "5\x01",
                                         &reset);
    EXPECT_EQ(s.folder, "\\P");
    EXPECT_FALSE(s.loop);
    EXPECT_EQ(s.style, 12);
    EXPECT_EQ(s.imageStyle, 1);
    EXPECT_EQ(s.step, 4);       // "abc"
    EXPECT_EQ(s.stepDelay, 50); // out of range
    EXPECT_EQ(s.interval, 5);
    EXPECT_EQ(s.backColor, 0); // not present: default, not reported
    EXPECT_EQ(reset, (std::vector<std::string>{"Step (%)", "StepDelay (ms)"}));
    // A trailing field without its separator is not read.
    EXPECT_EQ(ParseSlideShow("\\A\x01Y\x01"
                             "7",
                             nullptr)
                  .style,
              0);
}

TEST(CopyFileSettings, MessageTypeIsMappedExplicitlyAndUnknownValuesAreKept) {
    // The flag field reads Y as true. Text fields lose their surrounding spaces (" Hi " becomes
    // Hi), while the lone-space field comes back as it is.
    const std::string stored = " \\Setup \x01[ProgramFiles]\x01Y\x01 \x01 Hi \x01Go?\x01"
                               "3\x01run.exe\x01-q\x01\\\x01";
    CopyFileSettings s = ParseCopyFile(stored);
    EXPECT_EQ(s.messageType, "3");
    // "3" matches no message entry, yet it is kept as text and written back unchanged.
    EXPECT_EQ(MessageTypeEntry(s.messageType), -1);
    EXPECT_EQ(MessageTypeEntry("0"), 0);
    EXPECT_EQ(MessageTypeEntry("1"), 1);
    EXPECT_TRUE(s.overwrite);
    EXPECT_FALSE(s.showMessage);
    EXPECT_EQ(FormatCopyFile(s), "\\Setup\x01[ProgramFiles]\x01Y\x01 \x01Hi\x01Go?\x01"
                                 "3\x01run.exe\x01-q\x01\\\x01");
    // Empty input yields the defaults: message type "1", the caption "Copy File" and the start
    // directory "\".
    CopyFileSettings fresh = ParseCopyFile("");
    EXPECT_EQ(fresh.messageType, "1");
    EXPECT_EQ(fresh.caption, "Copy File");
    EXPECT_EQ(fresh.startDirectory, "\\");
}

} // namespace
} // namespace orv::editor::actions
