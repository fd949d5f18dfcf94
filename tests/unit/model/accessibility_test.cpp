// What a screen reader meets on a page: names, roles and default actions
// of objects, the reading order, WCAG 2 contrast worked out by hand, and
// the warnings of the accessibility check.
#include "model/accessibility.h"

#include <gtest/gtest.h>

#include <memory>

namespace orv::model {
namespace {

using K = TAuObjectKind;

TEST(ReadableName, ObjectNamesReadAsWords) {
    const struct {
        const char* name;
        const char* read;
    } cases[] = {
        {"ExitButton", "Exit Button"},  {"Button12", "Button 12"}, {"HTMLPage", "HTML Page"},
        {"exit_button", "exit button"}, {"Image", "Image"},        {"", ""},
        {"PlayCD2Now", "Play CD 2 Now"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadableName(c.name), c.read) << c.name;
}

TEST(Contrast, RatiosWorkedOutByHand) {
    // Black on white is the largest ratio, 21:1; a colour on itself 1:1.
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0x336699, 0x336699), 1.0, 1e-9);
    // #767676 on white is just above 4.5:1, #777777 just below:
    // L(0x76) = ((118/255 + 0.055) / 1.055)^2.4 = 0.18117, 1.05 / 0.23117.
    EXPECT_NEAR(ContrastRatio(0x767676, 0xFFFFFF), 4.542, 0.005);
    EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0x777777), 4.478, 0.005);
    // Pure red on white: L = 0.2126, 1.05 / 0.2626.
    EXPECT_NEAR(ContrastRatio(0xFF0000, 0xFFFFFF), 3.998, 0.005);
    // Stored colours are 0x00BBGGRR; system colours take their usual value.
    EXPECT_EQ(ResolveColor(0x0000FF), 0xFF0000u);
    EXPECT_EQ(ResolveColor(color::kWindow), 0xFFFFFFu);
    EXPECT_EQ(ResolveColor(color::kWindowText), 0x000000u);
}

std::unique_ptr<TAuObject> Make(K kind, const char* name) {
    auto o = std::make_unique<TAuObject>(kind);
    o->Name = name;
    return o;
}

TAuAction Click() {
    TAuAction a;
    a.Kind = 1;
    return a;
}

TEST(DescribeObject, NameRoleAndDefaultActionOfEachSortOfObject) {
    auto button = Make(K::Button, "ExitButton");
    button->As<ButtonProps>().Caption = "E&xit && close";
    auto logo = Make(K::Image, "LogoImage");
    logo->Hint = "Company logo";
    auto bare = Make(K::Image, "LogoImage");
    auto link = Make(K::Link, "SiteLink");
    link->As<LinkProps>().Caption = "Our site";
    auto check = Make(K::CheckBox, "AgreeBox");
    check->As<CheckBoxProps>().Caption = "I agree";
    auto label = Make(K::Label, "Title");
    label->As<LabelProps>().Caption = "Welcome\r\nto the disc";
    label->OnClick.push_back(Click());
    auto tree = Make(K::TreeView, "Folders");
    auto edit = Make(K::Edit, "NameBox");

    const struct {
        const TAuObject* o;
        const char* name;
        AccessibleRole role;
        const char* action;
    } cases[] = {
        {button.get(), "Exit & close", AccessibleRole::PushButton, "Press"},
        {logo.get(), "Company logo", AccessibleRole::Graphic, ""},
        {bare.get(), "Logo Image", AccessibleRole::Graphic, ""},
        {link.get(), "Our site", AccessibleRole::Link, "Jump"},
        {check.get(), "I agree", AccessibleRole::CheckButton, "Check"},
        {label.get(), "Welcome to the disc", AccessibleRole::PushButton, "Press"},
        {tree.get(), "Folders", AccessibleRole::Outline, ""},
        {edit.get(), "Name Box", AccessibleRole::EditText, ""},
    };
    for (const auto& c : cases) {
        AccessibleFacts f = DescribeObject(*c.o);
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.role, c.role) << c.name;
        EXPECT_EQ(f.defaultAction, c.action) << c.name;
    }
    EXPECT_TRUE(DescribeObject(*logo).pictureOnly);
    EXPECT_EQ(DescribeObject(*bare).source, AccessibleFacts::Source::ObjectName);
    EXPECT_TRUE(DescribeObject(*label).hasActions);
    EXPECT_FALSE(DescribeObject(*link).hasActions);
}

// What a screen reader says of an object that shows a text, a Hint or
// neither, with and without a click, written out by hand.
TEST(DescribeObject, WhatAnswersAClickIsAButtonNamedByTheTextItShows) {
    const struct {
        K kind;
        const char* text; // caption or text; null: the kind's default
        const char* hint;
        bool click;
        const char* name;
        AccessibleRole role;
        const char* action;
        const char* description;
    } cases[] = {
        // The demo's navigation tile: the caption it shows, the hint said
        // after it.
        {K::Panel, "Products >", "Our products on tabs", true, "Products >",
         AccessibleRole::PushButton, "Press", "Our products on tabs"},
        {K::Panel, "", "Our products on tabs", true, "Our products on tabs",
         AccessibleRole::PushButton, "Press", ""},
        {K::Panel, " \r\n", "", true, "Tile", AccessibleRole::PushButton, "Press", ""},
        // A panel draws an "&" as itself; a tooltip shows the hint so too.
        {K::Panel, "Q&A\r\nand more", "Terms & conditions", false, "Q&A and more",
         AccessibleRole::Pane, "", "Terms & conditions"},
        // A new panel shows its default caption.
        {K::Panel, nullptr, "", false, "Panel", AccessibleRole::Pane, "", ""},
        {K::Image, nullptr, "Plays a chime", true, "Plays a chime", AccessibleRole::PushButton,
         "Press", ""},
        {K::Image, nullptr, "Company logo", false, "Company logo", AccessibleRole::Graphic, "", ""},
        {K::Label, "Menus for CDs", "", false, "Menus for CDs", AccessibleRole::StaticText, "", ""},
        {K::SimpleText, "Next page", "Goes on", true, "Next page", AccessibleRole::PushButton,
         "Press", "Goes on"},
        {K::Button, "&About...", "Opens a sub page", true, "About...", AccessibleRole::PushButton,
         "Press", "Opens a sub page"},
        {K::Link, "Our site", "Opens the site", true, "Our site", AccessibleRole::Link, "Jump",
         "Opens the site"},
    };
    for (const auto& c : cases) {
        auto o = Make(c.kind, "Tile");
        o->Hint = c.hint;
        if (c.text) {
            if (auto* panel = o->If<PanelProps>())
                panel->Back.Caption = c.text;
            else if (auto* label = o->If<LabelProps>())
                label->Caption = c.text;
            else if (auto* simple = o->If<SimpleTextProps>())
                simple->Text = c.text;
            else if (auto* button = o->If<ButtonProps>())
                button->Caption = c.text;
            else
                o->As<LinkProps>().Caption = c.text;
        }
        if (c.click)
            o->OnClick.push_back(Click());
        const AccessibleFacts f = DescribeObject(*o);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(RoleText(f.role), std::string(RoleText(c.role)));
        EXPECT_EQ(f.defaultAction, c.action);
        EXPECT_EQ(f.description, c.description);
    }

    // Lighting up under the pointer is no reason to be pressed.
    auto hover = Make(K::Panel, "Tile");
    hover->OnMouseEnter.push_back(Click());
    EXPECT_EQ(DescribeObject(*hover).role, AccessibleRole::Pane);
    EXPECT_EQ(DescribeObject(*hover).defaultAction, "");
}

TEST(CheckAccessibility, WarnsOfUnnamedActionsPicturesWithoutHintAndFaintText) {
    TAuObject root(K::Panel);
    root.As<PanelProps>().BackColor = color::kWhite;
    // A picture button that does something but says nothing.
    auto& play = root.AddChild(Make(K::ImageButton, "PlayButton"));
    play.As<ImageButtonProps>().Caption = "";
    play.OnClick.push_back(Click());
    // Silver text on white: L(0xC0) = ((192/255 + 0.055) / 1.055)^2.4 =
    // 0.52712, so 1.05 / 0.57712 = 1.82:1.
    auto& faint = root.AddChild(Make(K::SimpleText, "Faint"));
    faint.As<SimpleTextProps>().Text = "Small print";
    faint.As<SimpleTextProps>().Font.Color = color::Rgb(0xC0, 0xC0, 0xC0);
    // Fine: black on white with a caption, a hidden object is not met.
    auto& ok = root.AddChild(Make(K::Button, "OkButton"));
    ok.As<ButtonProps>().Caption = "OK";
    ok.OnClick.push_back(Click());
    auto& dark = root.AddChild(Make(K::SimpleText, "Dark"));
    dark.As<SimpleTextProps>().Text = "Readable";
    dark.As<SimpleTextProps>().Font.Color = color::kBlack;
    auto& hidden = root.AddChild(Make(K::Image, "Hidden"));
    hidden.Visible = false;
    // A tile is named by its caption; one without a caption or a Hint
    // is not.
    auto& tile = root.AddChild(Make(K::Panel, "GoProducts"));
    tile.As<PanelProps>().Back.Caption = "Products >";
    tile.OnClick.push_back(Click());
    auto& bare = root.AddChild(Make(K::Panel, "GoNowhere"));
    bare.As<PanelProps>().Back.Caption = "";
    bare.OnClick.push_back(Click());

    auto w = CheckAccessibility(root);
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].object, &play);
    EXPECT_EQ(w[0].kind, AccessibilityWarning::Kind::NoName);
    EXPECT_EQ(w[1].object, &play);
    EXPECT_EQ(w[1].kind, AccessibilityWarning::Kind::PictureWithoutHint);
    EXPECT_EQ(w[2].object, &faint);
    EXPECT_EQ(w[2].kind, AccessibilityWarning::Kind::LowContrast);
    EXPECT_NEAR(w[2].contrast, 1.819, 0.005);
    EXPECT_EQ(WarningText(w[2]), "Faint: text contrast 1.8:1 is below 4.5:1");
    EXPECT_EQ(w[3].object, &bare);
    EXPECT_EQ(WarningText(w[3]), "GoNowhere: has actions but no text or Hint to be read out");

    // The reading order: depth first, hidden ones left out.
    auto order = AccessibleOrder(root);
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[0], &play);
    EXPECT_EQ(order[3], &dark);
}

TEST(UseSystemTextColors, OnlyFaintTextTakesTheSystemColourThatStandsOut) {
    TAuObject root(K::Panel);
    root.As<PanelProps>().BackColor = color::kWhite;
    auto& faint = root.AddChild(Make(K::Label, "Faint"));
    faint.As<LabelProps>().Font.Color = color::Rgb(0xC0, 0xC0, 0xC0);
    faint.As<LabelProps>().Effect.Gradual.Enabled = true;
    auto& dark = root.AddChild(Make(K::SimpleText, "Dark"));
    dark.As<SimpleTextProps>().Text = "Readable";
    dark.As<SimpleTextProps>().Font.Color = color::kBlack;
    // A dark note with dark text: the light system colour stands out.
    auto& note = root.AddChild(Make(K::Note, "DarkNote"));
    note.As<NoteProps>().BackColor = color::Rgb(0, 0, 0x40);
    note.As<NoteProps>().Font.Color = color::Rgb(0x20, 0x20, 0x20);

    // A high-contrast scheme of white text on black windows.
    EXPECT_EQ(UseSystemTextColors(root, 0xFFFFFF, 0x000000), 2);
    // Silver on white: white text would be 1:1, black 21:1.
    EXPECT_EQ(faint.As<LabelProps>().Font.Color, color::kBlack);
    EXPECT_FALSE(faint.As<LabelProps>().Effect.Gradual.Enabled);
    EXPECT_EQ(dark.As<SimpleTextProps>().Font.Color, color::kBlack); // untouched
    EXPECT_EQ(note.As<NoteProps>().Font.Color, color::kWhite);
    EXPECT_TRUE(CheckAccessibility(root).empty());
}

TEST(WithAccessKeys, EachCaptionGetsAFreeLetterAndMarkedOnesKeepTheirs) {
    const std::vector<std::string> in{"File", "&Edit", "Fonts", "-", "Help && Support",
                                      "Exit", "???"};
    const std::vector<std::string> want{"&File", "&Edit", "F&onts", "-", "&Help && Support",
                                        "E&xit", "???"};
    EXPECT_EQ(WithAccessKeys(in), want);
}

} // namespace
} // namespace orv::model
