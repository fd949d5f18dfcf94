/*
 * Builds the editor's starter page and object templates in memory and turns them into record
 * bytes. Every object starts in Make, which sets kind, name and bounds; the caller then fills the
 * kind's properties through As<...Props>() using the shared palette and Arial fonts. Pages start
 * in Page, which sets the window and the root panel's colours, and then get their children through
 * Add. StarterPages and StarterObjects collect the finished pages and objects, each with a group
 * and a display name. PageRecordBytes and ObjectRecordBytes write one page or object into a memory
 * stream. Generated pictures go through Png or Icon, and a failed PNG encoding throws out of
 * whichever builder asked for it.
 */
#include "starter.h"

#include "art.h"
#include "base/stream.h"
#include "pictures.h"

#include <stdexcept>

namespace orv::templates {

using namespace orv::model;

namespace {

// ------------------------------------------------------------- palette

constexpr int32_t kNavy = color::Rgb(14, 42, 92);         // headers, dark pages
constexpr int32_t kBlue = color::Rgb(0, 112, 200);        // buttons
constexpr int32_t kSky = color::Rgb(120, 190, 245);       // highlights
constexpr int32_t kPaper = color::Rgb(246, 248, 252);     // light pages
constexpr int32_t kMist = color::Rgb(214, 226, 242);      // the light pages' gradient end
constexpr int32_t kInk = color::Rgb(28, 40, 64);          // text on light pages
constexpr int32_t kAmber = color::Rgb(240, 150, 30);      // the exit and the accents
constexpr int32_t kSoftWhite = color::Rgb(226, 236, 250); // text on dark pages

// Cursor value given to the clickable objects built here: fade buttons, text links and the round
// shape button. Push buttons keep their default cursor.
constexpr int16_t kHandPoint = -21;

// Stored values: a panel without border, the gradient directions, the
// stretched picture style, left-aligned text, an object aligned to the top
// edge, and the window frames.
enum : uint8_t { kNoBorder = 0 };
enum : uint8_t { kNoGradient, kTopBottom, kBottomTop, kLeftRight };
enum : uint8_t { kStretch = 2 };
enum : uint8_t { kAlignLeft = 0 };
enum : uint8_t { kAlignTop = 1 };
enum : uint8_t { kBorderNone, kBorderSingle };

// Wraps an in-memory image as a PNG picture. It throws std::runtime_error when encoding fails, so
// one bad image aborts the whole StarterPages or StarterObjects call rather than leaving an empty
// picture.
TPicture Png(const gfx::Image& img) {
    TPicture p;
    p.Class = PictureClass::Png;
    if (!gfx::EncodePng(img, p.Bytes))
        throw std::runtime_error("PNG encoding failed");
    return p;
}

// Unlike Png, this takes the ICO bytes as returned and checks nothing for failure.
TPicture Icon(const gfx::Image& img) {
    TPicture p;
    p.Class = PictureClass::Icon;
    p.Bytes = demo::EncodeIco(img);
    return p;
}

// Param1 defaults to empty. Actions such as Browse, Exit and ClosePage need no parameter.
TAuAction Action(TAuActionKind kind, const std::string& param1 = {}) {
    TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = param1;
    return a;
}

// ------------------------------------------------------------- objects

std::unique_ptr<TAuObject> Make(TAuObjectKind kind, const std::string& name, int left, int top,
                                int width, int height) {
    // The props block that As<T>() returns later depends on the kind passed here. Each Make*
    // caller asks only for the props type that matches the kind it built.
    auto o = std::make_unique<TAuObject>(kind);
    o->Name = name;
    o->Left = left;
    o->Top = top;
    o->Width = width;
    o->Height = height;
    return o;
}

// Returns a reference to the child now owned by the parent. AddHeader relies on this to nest its
// title inside the panel it just added.
TAuObject& Add(TAuObject& parent, std::unique_ptr<TAuObject> o) {
    return parent.AddChild(std::move(o));
}

// An effect text without the texture, so colours stay clean.
TFxEffect CleanEffect(const TFont& font, bool shadow) {
    TFxEffect e = KindTextEffect(font);
    e.Texture.Enabled = false;
    e.Shadow.Enabled = shadow;
    return e;
}

// Shadow is off and alignment is left unless a caller says otherwise. The effect is derived from
// the same font, so later font changes need the effect rebuilt, as TextMenuPage does for its exit
// link.
std::unique_ptr<TAuObject> MakeLabel(const std::string& name, int left, int top, int width,
                                     int height, const std::string& caption, TFont font,
                                     bool shadow = false, uint8_t alignment = kAlignLeft) {
    auto o = Make(TAuObjectKind::Label, name, left, top, width, height);
    LabelProps& p = o->As<LabelProps>();
    p.Caption = caption;
    p.Font = font;
    p.Effect = CleanEffect(font, shadow);
    p.Alignment = alignment;
    return o;
}

// A title whose letters run from one colour into another.
std::unique_ptr<TAuObject> MakeTitle(const std::string& name, int left, int top, int width,
                                     int height, const std::string& caption, int size, int32_t from,
                                     int32_t to) {
    // The font colour equals the gradient's start colour, and the shadow is on. The gradual fill
    // then runs the letters from 'from' to 'to'.
    auto o = MakeLabel(name, left, top, width, height, caption,
                       ArialFont(size, fontstyle::kBold, from), true);
    TFxEffect& e = o->As<LabelProps>().Effect;
    e.Gradual.Enabled = true;
    e.Gradual.StartColor = from;
    e.Gradual.EndColor = to;
    return o;
}

std::unique_ptr<TAuObject> MakeText(const std::string& name, int left, int top, int width,
                                    int height, const std::string& text, TFont font) {
    auto o = Make(TAuObjectKind::Text, name, left, top, width, height);
    TextProps& p = o->As<TextProps>();
    p.Text = text;
    p.Font = font;
    p.Effect = CleanEffect(font, false);
    // Extra spacing between rows of the multi-line text.
    p.RowPitch = 4;
    return o;
}

std::unique_ptr<TAuObject> MakeFadeButton(const std::string& name, int left, int top, int width,
                                          int height, const std::string& caption, int32_t colour,
                                          TAuAction onClick) {
    // Used for the coloured menu buttons. Only BackColor and the action change between callers;
    // the white bold 11-point caption and the soft-white border are fixed.
    auto o = Make(TAuObjectKind::FadeButton, name, left, top, width, height);
    FadeButtonProps& p = o->As<FadeButtonProps>();
    p.Caption = caption;
    p.Font = ArialFont(11, fontstyle::kBold, color::kWhite);
    p.BackColor = colour;
    p.BorderColor = kSoftWhite;
    p.ImageLayout = 4; // the caption centred
    p.Spacing = 0;
    // Nearly solid, and fully so under the pointer.
    p.Fade.Alpha = 85;
    p.Fade.MouseOverAlpha = 100;
    p.Fade.MouseDownAlpha = 70;
    o->Cursor = kHandPoint;
    o->OnClick.push_back(std::move(onClick));
    return o;
}

std::unique_ptr<TAuObject> MakeButton(const std::string& name, int left, int top, int width,
                                      const std::string& caption, TAuAction onClick) {
    // Height is fixed at 30, so callers pass only the width. AddDialogButtons places its pair with
    // this height in mind.
    auto o = Make(TAuObjectKind::Button, name, left, top, width, 30);
    ButtonProps& p = o->As<ButtonProps>();
    p.Caption = caption;
    p.Font = ArialFont(10);
    o->OnClick.push_back(std::move(onClick));
    return o;
}

// A navigation entry made of effect text: dimmed until the pointer is over it.
std::unique_ptr<TAuObject> MakeTextLink(const std::string& name, int left, int top,
                                        const std::string& caption, TAuAction onClick) {
    // The link box is always 280 by 40 with a white bold 18-point caption. Its colours assume a
    // dark page behind it, which is why its object template gets a navy backdrop.
    auto o = MakeLabel(name, left, top, 280, 40, caption,
                       ArialFont(18, fontstyle::kBold, color::kWhite), true);
    TFadeSettings& f = o->As<LabelProps>().Fade;
    // Alpha 70 is the resting level, 100 under the pointer and 50 while pressed, so a pressed link
    // dims below its resting level.
    f.Alpha = 70;
    f.MouseAlphaEnabled = true;
    f.MouseOverAlpha = 100;
    f.MouseDownAlpha = 50;
    o->Cursor = kHandPoint;
    o->OnClick.push_back(std::move(onClick));
    return o;
}

std::unique_ptr<TAuObject> MakePicture(const std::string& name, int left, int top, int width,
                                       int height) {
    auto o = Make(TAuObjectKind::Image, name, left, top, width, height);
    ImageProps& p = o->As<ImageProps>();
    // The landscape is rendered at the object's own size. Stretch keeps it filling the box if the
    // author resizes the object later.
    p.Image = Png(LandscapeImage(width, height));
    p.Stretch = true;
    return o;
}

std::unique_ptr<TAuObject> MakeEmblem(const std::string& name, int left, int top, int size) {
    auto o = Make(TAuObjectKind::Image, name, left, top, size, size);
    ImageProps& p = o->As<ImageProps>();
    // A square disc picture of the given side. Transparent lets the page colour show around the
    // disc.
    p.Image = Png(DiscImage(size));
    p.Transparent = true;
    return o;
}

std::unique_ptr<TAuObject> MakeBevel(const std::string& name, int left, int top, int width,
                                     int height, uint8_t shape) {
    auto o = Make(TAuObjectKind::Bevel, name, left, top, width, height);
    o->As<BevelProps>().Shape = shape;
    return o;
}

// A gradient bar across the top of a page holding its title.
TAuObject& AddHeader(TAuObject& root, int width, int height, const std::string& title) {
    // Align to the top edge makes the panel span the page width and sit at the top, whatever its
    // stored left and width.
    auto o = Make(TAuObjectKind::Panel, "Header", 0, 0, width, height);
    o->Align = kAlignTop;
    PanelProps& p = o->As<PanelProps>();
    p.BackColor = kNavy;
    p.Back.Caption = "";
    p.Back.GradientStyle = kLeftRight;
    p.Back.GradientColor = kBlue;
    p.Back.Border = kNoBorder;
    TAuObject& header = Add(root, std::move(o));
    // The title is inset 20 pixels on each side. For example, on a 640-wide page the label is 600
    // wide. Headers 60 or more tall get a 22-point font, so ButtonMenuPage's 72-high header gets
    // 22 and the 52-high dialog headers get 16.
    Add(header,
        MakeLabel("Title", 20, 0, width - 40, height, title,
                  ArialFont(height >= 60 ? 22 : 16, fontstyle::kBold, color::kWhite), true));
    return header;
}

// ------------------------------------------------------------- pages

// A page: window size, frame, and the root's colours.
std::unique_ptr<TPageRecord> Page(const std::string& caption, int width, int height,
                                  uint8_t borderStyle, int32_t from, int32_t to) {
    // Page also turns on the minimize button. The dialog pages later narrow BorderIcons back to
    // just the system menu.
    auto page = MakeBlankPage(caption);
    page->Width = width;
    page->Height = height;
    page->BorderStyle = borderStyle;
    page->BorderIcons = bordericon::kSystemMenu | bordericon::kMinimize;
    page->Position = 1; // centred on the screen
    page->FadeInStep = 20;
    page->FadeOutStep = 25;
    page->Root->Name = "PagePanel";
    PanelProps& root = page->Root->As<PanelProps>();
    root.BackColor = from;
    // Equal colours switch the gradient off. AgreementPage passes kPaper twice and gets a flat
    // page, while the others fade top to bottom.
    root.Back.GradientStyle = from == to ? kNoGradient : kTopBottom;
    root.Back.GradientColor = to;
    return page;
}

// The image can be smaller than the page, since the caller picks the style. The callers pass
// kStretch, so SplashPage's 240 by 150 waves fill 480 by 300 at twice the size.
void SetBackPicture(TPageRecord& page, const gfx::Image& image, uint8_t style) {
    PanelProps& root = page.Root->As<PanelProps>();
    root.Back.BackImage = Png(image);
    root.Back.BackImageStyle = style;
}

// Shared by both menu pages. The loops that use it count to 4 literally, so this array, those
// loops and MenuAction's cases must stay in step.
const char* const kMenuCaptions[] = {"Install", "Browse the Disc", "Read Me", "Visit the Website"};

// Index 0 runs the setup file, 1 browses, 2 opens the read-me file. Any other index, including 3
// and out-of-range values, falls through to the website action.
TAuAction MenuAction(int i) {
    switch (i) {
    case 0:
        return Action(TAuActionKind::OpenRunFile, "\\setup.exe");
    case 1:
        return Action(TAuActionKind::Browse);
    case 2:
        return Action(TAuActionKind::OpenRunFile, "\\readme.txt");
    default:
        return Action(TAuActionKind::VisitWebsite, "http://www.example.com");
    }
}

// A light page: a title bar, a picture with a few lines below it and a
// column of buttons.
std::unique_ptr<TPageRecord> ButtonMenuPage() {
    auto page = Page("Main Page", 640, 480, kBorderSingle, kPaper, kMist);
    TAuObject& root = *page->Root;
    // Windowless objects first, as the editor keeps them.
    Add(root, MakeBevel("PictureFrame", 22, 94, 304, 229, 0));
    Add(root, MakePicture("Picture", 24, 96, 300, 225));
    Add(root, MakeText("About", 24, 334, 300, 64,
                       "Tell your users what is on this disc: a line about the product and "
                       "what each button does.",
                       ArialFont(10, 0, kInk)));
    // Buttons step 58 pixels down from 96, to 96, 154, 212 and 270. Each is 44 high, which leaves
    // 14-pixel gaps.
    for (int i = 0; i < 4; ++i)
        Add(root, MakeFadeButton("Button" + std::to_string(i + 1), 366, 96 + i * 58, 236, 44,
                                 kMenuCaptions[i], kBlue, MenuAction(i)));
    Add(root, MakeFadeButton("ExitButton", 366, 354, 236, 44, "Exit", kAmber,
                             Action(TAuActionKind::Exit)));
    Add(root, MakeLabel("Footer", 24, 412, 420, 20, "Your company name", ArialFont(9, 0, kInk)));
    // Added after the other children, with a 72-high bar that gets the larger title font.
    AddHeader(root, 640, 72, "My Application");
    return page;
}

// A dark page: a gradient title, navigation in effect text, and a picture.
std::unique_ptr<TPageRecord> TextMenuPage() {
    // The dark page fades from navy down to a mid blue.
    auto page = Page("Main Page", 800, 600, kBorderSingle, kNavy, color::Rgb(24, 80, 150));
    TAuObject& root = *page->Root;
    Add(root, MakeEmblem("Emblem", 40, 28, 64));
    Add(root, MakeTitle("Title", 120, 30, 600, 60, "My Application", 30, color::kWhite, kSky));
    // A 4-pixel-high bevel used as a horizontal rule under the title.
    Add(root, MakeBevel("TitleRule", 40, 108, 712, 4, 2));
    // Links step 58 pixels from 150, to 150, 208, 266 and 324. The exit link below continues the
    // column at 150 + 4 * 58 = 382.
    for (int i = 0; i < 4; ++i)
        Add(root, MakeTextLink("Link" + std::to_string(i + 1), 48, 150 + i * 58, kMenuCaptions[i],
                               MenuAction(i)));
    auto exit = MakeTextLink("ExitLink", 48, 150 + 4 * 58, "Exit", Action(TAuActionKind::Exit));
    // The effect was built from the white font inside MakeTextLink. Rebuilding it from the amber
    // font keeps the effect text in step with the new colour, with the shadow still on.
    exit->As<LabelProps>().Font.Color = kAmber;
    exit->As<LabelProps>().Effect = CleanEffect(exit->As<LabelProps>().Font, true);
    Add(root, std::move(exit));
    // As on the light page, the frame is 2 pixels larger on each side than the 360 by 270 picture.
    Add(root, MakeBevel("PictureFrame", 378, 148, 364, 274, 1));
    Add(root, MakePicture("Picture", 380, 150, 360, 270));
    Add(root, MakeText("About", 380, 436, 360, 60,
                       "Tell your users what is on this disc. Point at an entry on the left "
                       "to light it up.",
                       ArialFont(11, 0, kSoftWhite)));
    return page;
}

// A borderless window with an emblem and the title on soft waves; a click
// closes it.
std::unique_ptr<TPageRecord> SplashPage() {
    // Equal colours give a flat navy root under the waves picture.
    auto page = Page("Splash Screen", 480, 300, kBorderNone, kNavy, kNavy);
    SetBackPicture(*page, WavesImage(240, 150), kStretch);
    // The exit page uses the same value.
    page->FormStyle = 3; // stays on top
    TAuObject& root = *page->Root;
    // The click action sits on the root panel itself, so clicking the page background closes the
    // splash.
    root.OnClick.push_back(Action(TAuActionKind::ClosePage));
    Add(root, MakeEmblem("Emblem", 36, 96, 108));
    Add(root, MakeTitle("Title", 164, 104, 300, 48, "My Application", 24, color::kWhite, kSky));
    Add(root, MakeLabel("Subtitle", 166, 154, 290, 24, "Loading, please wait...",
                        ArialFont(11, 0, kSoftWhite)));
    Add(root, MakeLabel("Version", 166, 250, 290, 20, "Version 1.0", ArialFont(9, 0, kSoftWhite)));
    return page;
}

// A full screen backdrop behind the menu: waves with the title in a corner.
std::unique_ptr<TPageRecord> BackgroundPage() {
    auto page = Page("Full Screen Background", 800, 600, kBorderNone, kNavy, kNavy);
    // The 320 by 240 waves stretch to 800 by 600, two and a half times their size.
    SetBackPicture(*page, WavesImage(320, 240), kStretch);
    TAuObject& root = *page->Root;
    Add(root, MakeEmblem("Emblem", 32, 28, 72));
    Add(root, MakeTitle("Title", 116, 36, 560, 56, "My Application", 28, color::kWhite, kSky));
    return page;
}

// The buttons at the foot of a dialog page: accept (the login passes when
// the page's checks pass) and refuse (closes the page: the login fails).
void AddDialogButtons(TAuObject& root, int right, int top, const std::string& accept,
                      const std::string& refuse) {
    // The two 110-wide buttons end at 'right' with a 10-pixel gap. With right = 610, accept spans
    // 380 to 490 and refuse spans 500 to 610.
    auto ok = MakeButton("AcceptButton", right - 230, top, 110, accept,
                         Action(TAuActionKind::SubmitLoginPage));
    // Default and Cancel tie the Enter and Escape keys to the accept and refuse buttons.
    ok->As<ButtonProps>().Default = true;
    Add(root, std::move(ok));
    auto cancel =
        MakeButton("RefuseButton", right - 110, top, 110, refuse, Action(TAuActionKind::ClosePage));
    cancel->As<ButtonProps>().Cancel = true;
    Add(root, std::move(cancel));
}

// Plain ASCII with CRLF line breaks, in keeping with the legacy text form that PageRecordBytes
// writes.
const char* const kLicenseText =
    "END USER LICENSE AGREEMENT\r\n"
    "\r\n"
    "Replace this text with your own license agreement.\r\n"
    "\r\n"
    "1. The software on this disc is licensed, not sold. You may install and use it on "
    "one computer.\r\n"
    "\r\n"
    "2. You may not copy, change or pass on the software except as this agreement "
    "allows.\r\n"
    "\r\n"
    "3. The software is provided as is, without warranty of any kind.\r\n"
    "\r\n"
    "By choosing I Agree you accept the terms of this agreement.";

std::unique_ptr<TPageRecord> AgreementPage() {
    auto page = Page("License Agreement", 640, 480, kBorderSingle, kPaper, kPaper);
    // Narrows Page's icons to the system menu alone, dropping minimize for this dialog.
    page->BorderIcons = bordericon::kSystemMenu;
    TAuObject& root = *page->Root;
    Add(root, MakeLabel("Intro", 24, 64, 580, 24,
                        "Please read the following license agreement carefully.",
                        ArialFont(10, fontstyle::kBold, kInk)));
    AddHeader(root, 640, 52, "License Agreement");
    // A TextBox holds the long license text, rather than the effect Text object used for short
    // notes.
    auto text = Make(TAuObjectKind::TextBox, "License", 24, 94, 586, 244);
    TextBoxProps& tp = text->As<TextBoxProps>();
    tp.Text = kLicenseText;
    tp.Font = ArialFont(10, 0, kInk);
    Add(root, std::move(text));
    auto accept = Make(TAuObjectKind::CheckBox, "AcceptCheck", 24, 350, 420, 24);
    CheckBoxProps& cp = accept->As<CheckBoxProps>();
    cp.Caption = "I accept the terms of the license agreement";
    cp.Font = ArialFont(10, 0, kInk);
    cp.BackColor = kPaper;
    // Makes the box one that the page's checks require ticked. The message and caption are what
    // those checks show when it is left clear.
    cp.NeedCheck = true;
    cp.NeedCheckMessage = "Please accept the license agreement to continue.";
    cp.NeedCheckCaption = "License Agreement";
    Add(root, std::move(accept));
    // The refuse button closes the page, while accept submits the login page.
    AddDialogButtons(root, 610, 392, "I &Agree", "I &Disagree");
    return page;
}

std::unique_ptr<TPageRecord> LoginPage() {
    auto page = Page("Login", 480, 320, kBorderSingle, kPaper, kMist);
    page->BorderIcons = bordericon::kSystemMenu;
    TAuObject& root = *page->Root;
    Add(root, MakeText("Intro", 24, 64, 420, 40,
                       "This area is for registered users. Enter your user name and "
                       "password.",
                       ArialFont(10, 0, kInk)));
    Add(root, MakeLabel("UserCaption", 24, 118, 120, 24,
                        "User name:", ArialFont(10, fontstyle::kBold, kInk)));
    Add(root, MakeLabel("PasswordCaption", 24, 148, 120, 24,
                        "Password:", ArialFont(10, fontstyle::kBold, kInk)));
    Add(root, MakeEmblem("Emblem", 370, 110, 72));
    AddHeader(root, 480, 52, "Members Login");
    // Holds both the user name and the password field. The caption labels at 118 and 148 line up
    // with its two rows.
    auto login = Make(TAuObjectKind::UserPassword, "Login", 150, 116, 200, 56);
    UserPasswordProps& up = login->As<UserPasswordProps>();
    up.Font = ArialFont(10);
    up.BackColor = kPaper;
    // The retry count and the account list are sample settings of the template. Authors replace
    // the list with their own.
    up.AllowRetry = 3;
    up.UserList = "user,password";
    Add(root, std::move(login));
    AddDialogButtons(root, 450, 226, "&Log In", "&Cancel");
    return page;
}

std::unique_ptr<TPageRecord> SerialPage() {
    auto page = Page("Serial Number", 480, 300, kBorderSingle, kPaper, kMist);
    page->BorderIcons = bordericon::kSystemMenu;
    TAuObject& root = *page->Root;
    Add(root, MakeText("Intro", 24, 64, 420, 40,
                       "Enter the serial number printed on the disc sleeve to continue.",
                       ArialFont(10, 0, kInk)));
    Add(root, MakeLabel("SerialCaption", 24, 122, 120, 24,
                        "Serial number:", ArialFont(10, fontstyle::kBold, kInk)));
    AddHeader(root, 480, 52, "Serial Number");
    // The entry box lines up with the caption label two pixels above it.
    auto serial = Make(TAuObjectKind::Edit, "Serial", 150, 120, 220, 24);
    EditProps& ep = serial->As<EditProps>();
    ep.Font = ArialFont(11);
    // Forcing upper case means a typed lower-case letter still matches an upper-case serial.
    ep.CharCase = 1; // upper case
    // 14 is the length of the expected entry: three groups of four digits and two dashes.
    ep.MaxLength = 14;
    ep.AllowRetry = 3;
    // The one accepted serial. Up to AllowRetry attempts show the retry message, and the failed
    // message follows after that.
    ep.NeedInputText = "1234-5678-9012";
    ep.RetryMessage = "The serial number is not valid, please try again.";
    ep.RetryCaption = "Serial Number";
    ep.FailedMessage = "The serial number is not valid.";
    ep.FailedCaption = "Serial Number";
    Add(root, std::move(serial));
    AddDialogButtons(root, 450, 206, "&OK", "&Cancel");
    return page;
}

std::unique_ptr<TPageRecord> ExitPage() {
    auto page = Page("Exit Page", 480, 300, kBorderNone, kNavy, color::Rgb(24, 80, 150));
    // A borderless stay-on-top window, as on the splash page, but it closes only through its Close
    // button.
    page->FormStyle = 3;
    TAuObject& root = *page->Root;
    Add(root, MakeEmblem("Emblem", 36, 40, 96));
    Add(root, MakeTitle("Title", 156, 44, 300, 48, "Thank you!", 26, color::kWhite, kSky));
    Add(root, MakeText("Message", 158, 100, 290, 80,
                       "Thank you for using this disc. Visit our website for news and "
                       "updates.",
                       ArialFont(11, 0, kSoftWhite)));
    Add(root, MakeFadeButton("CloseButton", 300, 220, 150, 40, "Close", kAmber,
                             Action(TAuActionKind::ClosePage)));
    return page;
}

// ------------------------------------------------------------- objects

std::unique_ptr<TAuObject> GradientShape(const std::string& name, int width, int height,
                                         int32_t shape, int32_t from, int32_t to,
                                         const std::string& text) {
    // The shape is placed at 0,0 like every object template. The shape code is passed through
    // unchanged, and callers use 0, 1 and 2.
    auto o = Make(TAuObjectKind::Shape, name, 0, 0, width, height);
    ShapeProps& p = o->As<ShapeProps>();
    p.Shape = shape;
    p.BrushStyle = 1; // top to bottom
    p.BrushColor = from;
    p.GradientColor = to;
    p.PenColor = kSoftWhite;
    p.PenWidth = 2;
    // Corner rounding radius, which also applies to the shapes that StarterObjects builds with
    // code 1.
    p.Round = 16;
    p.Text = text;
    p.Font = ArialFont(11, fontstyle::kBold, color::kWhite);
    return o;
}

// The object takes the image's own size. DiamondTileImage is used at whatever size that function
// returns.
std::unique_ptr<TAuObject> BackgroundImage(const std::string& name, const gfx::Image& image,
                                           bool tile) {
    auto o = Make(TAuObjectKind::Image, name, 0, 0, image.width, image.height);
    ImageProps& p = o->As<ImageProps>();
    p.Image = Png(image);
    // Dropped on a page, AutoSize tiles the picture and Stretch stretches it.
    p.AutoSize = tile;
    p.Stretch = !tile;
    return o;
}

// Page icons are stored as ICO rather than PNG, centred and transparent at the image's own size.
std::unique_ptr<TAuObject> IconImage(const std::string& name, const gfx::Image& image) {
    auto o = Make(TAuObjectKind::Image, name, 0, 0, image.width, image.height);
    ImageProps& p = o->As<ImageProps>();
    p.Image = Icon(image);
    p.Transparent = true;
    p.Center = true;
    return o;
}

} // namespace

std::vector<PageTemplate> StarterPages() {
    std::vector<PageTemplate> out;
    // Pushes onto 'out', which is captured by reference. Each group's templates are added next to
    // each other, in the order they show within that group.
    auto add = [&](const char* group, const char* name, std::unique_ptr<TPageRecord> page) {
        out.push_back({group, name, std::move(page)});
    };
    // Eight pages in all: two main pages, one splash, one background, three agreement and login
    // pages, and one exit page.
    add(kMainPages, "Button Menu", ButtonMenuPage());
    add(kMainPages, "Effect Text Menu", TextMenuPage());
    add(kSplashScreens, "Waves Splash", SplashPage());
    add(kBackgrounds, "Blue Waves", BackgroundPage());
    add(kAgreementLogin, "License Agreement", AgreementPage());
    add(kAgreementLogin, "Login", LoginPage());
    add(kAgreementLogin, "Serial Number", SerialPage());
    add(kExitPages, "Thank You", ExitPage());
    return out;
}

std::vector<ObjectTemplate> StarterObjects() {
    std::vector<ObjectTemplate> out;
    // The backdrop defaults to white. The text link and the white title pass kNavy so their light
    // text stays visible in the thumbnail.
    auto add = [&](const char* group, const char* name, std::unique_ptr<TAuObject> o,
                   int32_t backdrop = color::kWhite) {
        out.push_back({group, name, std::move(o), backdrop});
    };
    // An open-or-run action with an empty file parameter. It is copied into each button that has
    // no real target yet.
    const TAuAction none = Action(TAuActionKind::OpenRunFile);

    add(kButtons, "Blue Button",
        MakeFadeButton("BlueButton", 0, 0, 180, 40, "Button", kBlue, none));
    add(kButtons, "Amber Button",
        MakeFadeButton("AmberButton", 0, 0, 180, 40, "Button", kAmber, none));
    add(kButtons, "Exit Button",
        MakeFadeButton("ExitButton", 0, 0, 180, 40, "Exit", kAmber, Action(TAuActionKind::Exit)));
    // The round button is a shape, not a button kind. It gets the hand cursor here, since
    // GradientShape doesn't set one.
    auto round = GradientShape("RoundButton", 180, 44, 1, kSky, kBlue, "Button");
    round->Cursor = kHandPoint;
    add(kButtons, "Round Button", std::move(round));
    add(kButtons, "Push Button", MakeButton("PushButton", 0, 0, 110, "Button", none));
    add(kButtons, "Text Link", MakeTextLink("TextLink", 0, 0, "Menu Entry", none), kNavy);

    add(kLabels, "Title", MakeTitle("Title", 0, 0, 420, 56, "My Application", 30, kNavy, kBlue));
    add(kLabels, "White Title",
        MakeTitle("WhiteTitle", 0, 0, 420, 56, "My Application", 30, color::kWhite, kSky), kNavy);
    add(kLabels, "Heading",
        MakeLabel("Heading", 0, 0, 300, 30, "Heading", ArialFont(16, fontstyle::kBold, kInk)));
    add(kLabels, "Body Text",
        MakeText("BodyText", 0, 0, 300, 80,
                 "Write a few lines here about what this part of the disc holds.",
                 ArialFont(10, 0, kInk)));
    // The note's effect is rebuilt from its own white bold font with no shadow, the same way the
    // label helpers do it.
    auto note = Make(TAuObjectKind::Note, "Note", 0, 0, 220, 100);
    NoteProps& np = note->As<NoteProps>();
    np.Text = "A note for your readers.";
    np.BackColor = kBlue;
    np.Font = ArialFont(11, fontstyle::kBold, color::kWhite);
    np.Effect = CleanEffect(np.Font, false);
    add(kLabels, "Note", std::move(note));

    add(kShapes, "Blue Box", GradientShape("BlueBox", 200, 120, 1, kSky, kBlue, ""));
    add(kShapes, "Navy Panel", GradientShape("NavyPanel", 240, 160, 0, kBlue, kNavy, ""));
    add(kShapes, "Amber Circle",
        GradientShape("AmberCircle", 100, 100, 2, color::Rgb(255, 200, 90), kAmber, ""));
    // A callout balloon in pale amber with an amber border. It stays at the default white
    // backdrop.
    auto balloon = Make(TAuObjectKind::Balloon, "Callout", 0, 0, 200, 90);
    BalloonProps& bp = balloon->As<BalloonProps>();
    bp.Text = "Click here to start";
    bp.BackColor = color::Rgb(255, 226, 150);
    bp.BorderColor = kAmber;
    bp.Font = ArialFont(10, fontstyle::kBold, kInk);
    add(kShapes, "Callout", std::move(balloon));
    add(kShapes, "Divider", MakeBevel("Divider", 0, 0, 300, 4, 2));

    // Waves and the landscape stretch, while the diamond tile tiles. The group name makes dropping
    // one of them set the page background.
    add(kBackground, "Blue Waves", BackgroundImage("BlueWaves", WavesImage(160, 120), false));
    add(kBackground, "Diamond Tile", BackgroundImage("DiamondTile", DiamondTileImage(), true));
    add(kBackground, "Landscape", BackgroundImage("Landscape", LandscapeImage(200, 150), false));

    // Two 32-pixel icons. Dropping one sets the page icon.
    add(kPageIcons, "Disc", IconImage("DiscIcon", DiscImage(32)));
    add(kPageIcons, "Star", IconImage("StarIcon", StarImage(32)));
    return out;
}

// The starter templates keep the legacy form: their texts are plain ASCII,
// which reads the same in both forms and under every code page, so the
// committed files stay as they are.
bool PageRecordBytes(const TPageRecord& page, std::vector<uint8_t>& out, Reporter& r) {
    // Writes to memory first and copies the bytes only on success. When the write fails, 'out'
    // keeps whatever it held before, and the reporter has the details.
    MemoryStream s;
    if (!WritePageRecord(s, page, r, TextForm::Legacy))
        return false;
    out = s.Data();
    return true;
}

// Same pattern for a single object: legacy text form, with 'out' untouched unless the write
// succeeds.
bool ObjectRecordBytes(const TAuObject& obj, std::vector<uint8_t>& out, Reporter& r) {
    MemoryStream s;
    if (!WriteObjectRecord(s, obj, r, TextForm::Legacy))
        return false;
    out = s.Data();
    return true;
}

} // namespace orv::templates
