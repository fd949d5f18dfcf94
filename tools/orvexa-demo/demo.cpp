/*
 * Builds a demo autorun project in memory and writes it, with its media files, into a folder.
 * Small helpers wrap the making of actions, objects and pictures. The page builders use them to
 * fill the root panel of a page made by MainPage (menu and status bar) or DialogPage (a bare
 * dialog frame). BuildDemoProject stores each built page into the project and turns any exception
 * from encoding or storing into a reported error. WriteDemoFolder creates the folder, builds the
 * project before writing anything, writes each DemoMedia file under a path made from its
 * backslash-separated stored name, and writes the project file last.
 */
#include "demo.h"

#include "base/fsys.h"
#include "pictures.h"

#include <filesystem>
#include <stdexcept>

namespace orv::demo {

using namespace orv::model;

namespace {

// Stored names of the media files.
constexpr const char* kBannerFile = "\\media\\banner.png";
// The tile is the one BMP here; the pages embed it through Bmp(TileImage()) as well. Every stored
// name starts with a backslash, and WriteDemoFolder depends on that because it starts splitting at
// index 1.
constexpr const char* kTileFile = "\\media\\tile.bmp";
constexpr const char* kLogoFile = "\\media\\logo.png";
constexpr const char* kPosterFile = "\\media\\poster.png";
constexpr const char* kChimeFile = "\\media\\chime.wav";
// The read-me sits at the top of the folder with no directory part, so writing it creates no
// subfolder; OpenReadMe opens the file under this same name.
constexpr const char* kReadMeFile = "\\readme.txt";

// Cursor value given to every nav tile, the welcome logo and the fade button, so all clickable
// objects show the same pointer.
constexpr int16_t kHandPoint = -21;

// Colours of the navigation tiles.
constexpr int32_t kTileColor = color::Rgb(0, 110, 200);
// Set on mouse enter by AddNavTile; kTileColor is put back on mouse leave, so it must equal the
// colour the tile starts with.
constexpr int32_t kTileHotColor = color::Rgb(0, 150, 250);
// End colour of each tile's left-to-right gradient.
constexpr int32_t kTileDeepColor = color::Rgb(0, 50, 110);

// Panel border kinds and styles.
enum : uint8_t { kNoBorder, kBox, kFrame, kLeftLine, kTopLine, kRightLine, kBottomLine };
// The values run 0, 1, 2 in this order, and GradientsPage relies on that by writing i % 3 straight
// into the border style.
enum : uint8_t { kFlat, kLowered, kRaised };
// Background picture styles.
enum : uint8_t { kNormal, kCenter, kStretch, kTile };
// Caption alignment and layout.
enum : uint8_t { kAlignLeft, kAlignRight, kAlignCenter };
// kLayoutCenter is the PanelStyle default; kLayoutBottom puts captions under the pictures in the
// gallery and on the picture panels.
enum : uint8_t { kLayoutTop, kLayoutCenter, kLayoutBottom };
// Object alignment.
enum : uint8_t { kAlignNone, kAlignTop, kAlignBottom, kAlignLeftEdge, kAlignRightEdge, kClient };

// Throws on failure so that, during page building, the error reaches BuildDemoProject's catch and
// is reported there.
std::vector<uint8_t> Png(const gfx::Image& img) {
    std::vector<uint8_t> out;
    if (!gfx::EncodePng(img, out))
        throw std::runtime_error("PNG encoding failed");
    return out;
}

// Same contract as Png, for the BMP encoder.
std::vector<uint8_t> Bmp(const gfx::Image& img) {
    std::vector<uint8_t> out;
    if (!gfx::EncodeBmp(img, out))
        throw std::runtime_error("BMP encoding failed");
    return out;
}

// Takes the bytes by value and moves them into the picture, so callers pass temporaries with no
// extra copy.
TPicture Picture(PictureClass c, std::vector<uint8_t> bytes) {
    TPicture p;
    p.Class = c;
    p.Bytes = std::move(bytes);
    return p;
}

// Encodes anew on every call, so the same image used on several pages is stored once per use.
TPicture PngPicture(const gfx::Image& img) {
    return Picture(PictureClass::Png, Png(img));
}

// ------------------------------------------------------------- actions

TAuAction Action(TAuActionKind kind, const std::string& param1 = {},
                 const std::string& param2 = {}) {
    // Kind is stored as the raw byte of the enum; unused parameters stay empty strings.
    TAuAction a;
    a.Kind = static_cast<uint8_t>(kind);
    a.Param1 = param1;
    a.Param2 = param2;
    return a;
}

// A message box: option 0 warning, 1 information, 2 stop, 3 Yes/No,
// 4 Yes/No/Cancel (Yes runs then, No runs otherwise).
TAuAction Message(const std::string& text, int32_t option, TAuActions then = {},
                  TAuActions otherwise = {}) {
    // Param2 carries the box caption, always "Orvexa Demo", and Number carries the option code;
    // empty Then/Else lists mean that answer does nothing.
    TAuAction a = Action(TAuActionKind::ShowMessage, text, "Orvexa Demo");
    a.Number = option;
    a.ThenActions = std::move(then);
    a.ElseActions = std::move(otherwise);
    return a;
}

// Opens the read-me when the machine has a viewer for text files, and says
// so when it has none.
TAuAction OpenReadMe() {
    // Param1 names the file type the condition tests; the Else branch uses option 1 (information)
    // rather than a warning.
    TAuAction a = Action(TAuActionKind::IfThenElse, ".txt (Text Document)");
    a.Number = 4; // There is viewer for file type
    a.ThenActions = {Action(TAuActionKind::OpenRunFile, kReadMeFile)};
    a.ElseActions = {Message("No program on this computer opens text files.", 1)};
    return a;
}

// Opens the login page; the members' page when it passes, a message when
// it fails.
TAuAction MembersLogin() {
    // Param1 names the page to show as the login dialog; success runs the Then list and opens the
    // members' page, failure runs the Else list with a stop message (option 2).
    TAuAction a = Action(TAuActionKind::ShowLoginPage, kLoginPage);
    a.ThenActions = {Action(TAuActionKind::GoToPage, kMembersPage)};
    a.ElseActions = {Message("The login failed: the members' area stays closed.", 2)};
    return a;
}

// Unlike most actions, the target object path goes in Param2 with Param1 left empty, and the
// colour rides in Number.
TAuAction BackColorAction(const std::string& path, int32_t colour) {
    TAuAction a = Action(TAuActionKind::SetObjectBackColor, {}, path);
    a.Number = colour;
    return a;
}

// A status panel text shown while the pointer is over an object.
TAuAction StatusText(const std::string& text) {
    // An empty text, as AddNavTile's mouse-leave list sends, clears the panel again.
    return Action(TAuActionKind::ObjectShowText, text, StatusPanelPath(1));
}

// ------------------------------------------------------------- objects

TAuObject& Add(TAuObject& parent, TAuObjectKind kind, const std::string& name, int left, int top,
               int width, int height) {
    // The parent takes ownership through AddChild, and the returned reference lets callers keep
    // setting props in place. Children keep the order of Add calls, which ProductsPage relies on
    // when it looks sheets up with book.Child(i).
    auto o = std::make_unique<TAuObject>(kind);
    o->Name = name;
    o->Left = left;
    o->Top = top;
    o->Width = width;
    o->Height = height;
    return parent.AddChild(std::move(o));
}

// Defaults give a plain button-face panel with no gradient and no border, with a bold Arial 10
// caption centred both ways; borderStyle only matters once border is set.
struct PanelStyle {
    std::string caption;
    int32_t color = color::kBtnFace;
    uint8_t gradient = 0;
    int32_t gradientColor = color::kBlack;
    uint8_t border = kNoBorder;
    uint8_t borderStyle = kLowered;
    TFont font = ArialFont(10, fontstyle::kBold);
    uint8_t alignment = kAlignCenter;
    uint8_t layout = kLayoutCenter;
};

// Copies every style field into the panel's props. Callers can therefore reuse or change one
// PanelStyle across several panels, as GradientsPage does with pic, without touching panels
// already made.
TAuObject& AddPanel(TAuObject& parent, const std::string& name, int left, int top, int width,
                    int height, const PanelStyle& s) {
    TAuObject& o = Add(parent, TAuObjectKind::Panel, name, left, top, width, height);
    PanelProps& p = o.As<PanelProps>();
    p.BackColor = s.color;
    p.Font = s.font;
    p.Back.Caption = s.caption;
    p.Back.GradientStyle = s.gradient;
    p.Back.GradientColor = s.gradientColor;
    p.Back.Border = s.border;
    p.Back.BorderStyle = s.borderStyle;
    p.Back.Alignment = s.alignment;
    p.Back.Layout = s.layout;
    return o;
}

// Style is one of kNormal, kCenter, kStretch or kTile; the picture is moved into the props.
void SetBackImage(TAuObject& panel, TPicture picture, uint8_t style) {
    PanelProps& p = panel.As<PanelProps>();
    p.Back.BackImage = std::move(picture);
    p.Back.BackImageStyle = style;
}

// A page's title bar: a left-to-right gradient across the top with the
// title in white.
void AddHeader(TAuObject& root, const std::string& name, const std::string& title, int32_t from,
               int32_t to) {
    // The panel is aligned to the top, so it keeps to the top edge whatever its 0,0 position; the
    // 712 x 48 size matches the welcome banner's width.
    PanelStyle header;
    header.caption = title;
    header.color = from;
    header.gradient = 3; // LeftRight
    header.gradientColor = to;
    header.font = ArialFont(16, fontstyle::kBold, color::kWhite);
    header.alignment = kAlignLeft;
    header.border = kBottomLine;
    header.borderStyle = kLowered;
    AddPanel(root, name, 0, 0, 712, 48, header).Align = kAlignTop;
}

// A clickable tile: a raised gradient panel that lights up under the
// pointer and explains itself in the status bar.
TAuObject& AddNavTile(TAuObject& parent, const std::string& name, int left, int top,
                      const std::string& caption, const std::string& help, TAuAction onClick) {
    // Tiles are always 160 x 44; the callers stack them 46 or 52 pixels apart.
    PanelStyle s;
    s.caption = caption;
    s.color = kTileColor;
    s.gradient = 3; // LeftRight
    s.gradientColor = kTileDeepColor;
    s.border = kBox;
    s.borderStyle = kRaised;
    s.font = ArialFont(11, fontstyle::kBold, color::kWhite);
    TAuObject& o = AddPanel(parent, name, left, top, 160, 44, s);
    o.Cursor = kHandPoint;
    o.Hint = help;
    o.OnClick.push_back(std::move(onClick));
    // The path is taken only after AddPanel has put the tile into the tree, because the hover
    // actions reach the tile through this path rather than by reference.
    std::string path = ObjectPath(o);
    // Enter lights the tile and shows its help in the status bar; leave restores kTileColor and
    // clears the text, so both lists must stay paired.
    o.OnMouseEnter = {BackColorAction(path, kTileHotColor), StatusText(help)};
    o.OnMouseLeave = {BackColorAction(path, kTileColor), StatusText("")};
    return o;
}

TAuObject& AddButton(TAuObject& parent, const std::string& name, int left, int top,
                     const std::string& caption, TAuAction onClick) {
    // Buttons are a fixed 110 x 28; the caller's '&' marks the accelerator letter.
    TAuObject& o = Add(parent, TAuObjectKind::Button, name, left, top, 110, 28);
    o.As<ButtonProps>().Caption = caption;
    o.OnClick.push_back(std::move(onClick));
    return o;
}

TAuObject& AddLabel(TAuObject& parent, const std::string& name, int left, int top, int width,
                    int height, const std::string& caption, TFont font) {
    // The text effect is derived from the font, so it is set after Font; callers that change it
    // later, such as TextsPage, start from this derived value.
    TAuObject& o = Add(parent, TAuObjectKind::Label, name, left, top, width, height);
    LabelProps& p = o.As<LabelProps>();
    p.Caption = caption;
    p.Font = font;
    p.Effect = KindTextEffect(font);
    return o;
}

// Always shows the logo, drawn square at size pixels and marked transparent; only the name and
// position vary.
TAuObject& AddImage(TAuObject& parent, const std::string& name, int left, int top, int size) {
    TAuObject& o = Add(parent, TAuObjectKind::Image, name, left, top, size, size);
    ImageProps& p = o.As<ImageProps>();
    p.Image = PngPicture(LogoImage(size));
    p.Transparent = true;
    return o;
}

// ------------------------------------------------------------- page frame

TMenuItem MenuItem(const std::string& caption, const std::string& name, TAuActions actions,
                   Reporter& r) {
    // The actions are not kept as a list. ActionListToText turns them, under the given name, into
    // text stored in Hint, and any failure throws so BuildDemoProject reports it.
    TMenuItem m;
    m.Caption = caption;
    if (!ActionListToText(name, actions, m.Hint, r))
        throw std::runtime_error("menu item text");
    return m;
}

// A caption of "-" marks the item as a separator line.
TMenuItem Separator() {
    TMenuItem m;
    m.Caption = "-";
    return m;
}

// The menu bar of the main window (a page switch keeps the first page's
// menu bar, so every main page carries the same one).
std::vector<TMenuItem> MainMenu(Reporter& r) {
    // Each page item jumps with GoToPage; Exit sits below a separator.
    TMenuItem pages;
    pages.Caption = "&Pages";
    pages.Items = {
        MenuItem("&Welcome", "MenuWelcome", {Action(TAuActionKind::GoToPage, kWelcomePage)}, r),
        MenuItem("&Products", "MenuProducts", {Action(TAuActionKind::GoToPage, kProductsPage)}, r),
        MenuItem("&Gradients", "MenuGradients", {Action(TAuActionKind::GoToPage, kGradientsPage)},
                 r),
        MenuItem("&Texts", "MenuTexts", {Action(TAuActionKind::GoToPage, kTextsPage)}, r),
        MenuItem("&Drawn", "MenuDrawn", {Action(TAuActionKind::GoToPage, kDrawnPage)}, r),
        Separator(),
        MenuItem("E&xit", "MenuExit", {Action(TAuActionKind::Exit)}, r),
    };
    // Help holds dialogs: the read-me check, the login flow and the About sub page.
    TMenuItem help;
    help.Caption = "&Help";
    help.Items = {
        MenuItem("&Read Me", "MenuReadMe", {OpenReadMe()}, r),
        MenuItem("&Members...", "MenuMembers", {MembersLogin()}, r),
        MenuItem("&About...", "MenuAbout", {Action(TAuActionKind::ShowSubPage, kAboutPage)}, r),
    };
    // Two top-level menus, Pages first.
    return {pages, help};
}

// Three panels: a fixed title 110 wide, an empty 420-wide panel, and the page name 120 wide. The
// first field is 2 only for the page-name panel.
std::vector<TStatusPanel> StatusPanels(const std::string& page) {
    TStatusPanel title{0, "Orvexa demo", 110};
    TStatusPanel help{0, "", 420};
    TStatusPanel where{2, page, 120};
    return {title, help, where};
}

// A main page: the shared window frame, menu bar and status bar.
std::unique_ptr<TPageRecord> MainPage(const std::string& name, Reporter& r) {
    // Every main page is 720 x 540 with a fixed frame, so the 712-wide headers and banners span
    // it.
    auto page = MakeBlankPage("Orvexa Demo - " + name);
    page->Width = 720;
    page->Height = 540;
    page->BorderStyle = 1; // Single: a fixed frame
    page->BorderIcons = bordericon::kSystemMenu | bordericon::kMinimize;
    // Fades out a little faster than it fades in; dialogs use 25 for both.
    page->FadeInStep = 20;
    page->FadeOutStep = 25;
    // The 32-pixel logo is encoded as an ICO for the window icon; DialogPage does the same.
    page->PageIcon = Picture(PictureClass::Icon, EncodeIco(LogoImage(32)));
    page->MenuBarItems = MainMenu(r);
    page->StatusBarHeight = 21;
    page->StatusBarFont = ArialFont(9);
    // The page name given to MainPage also fills the third status panel, for example "Products" on
    // the products page.
    page->StatusBarPanels = StatusPanels(name);
    // Main and dialog pages both name their root "PagePanel".
    page->Root->Name = "PagePanel";
    return page;
}

// Typed access to the root panel's props, used by each page to set its background.
PanelProps& Root(TPageRecord& page) {
    return page.Root->As<PanelProps>();
}

// ------------------------------------------------------------- pages

std::unique_ptr<TPageRecord> WelcomePage(Reporter& r) {
    // First page in the project, so, as the MainMenu comment notes, its menu bar is the one a page
    // switch keeps.
    auto page = MainPage(kWelcomePage, r);
    TAuObject& root = *page->Root;
    Root(*page).BackColor = color::Rgb(232, 238, 248);
    Root(*page).Back.GradientStyle = 1; // TopBottom
    Root(*page).Back.GradientColor = color::Rgb(150, 175, 215);

    // Kinds without a window of their own come first, as the editor keeps them.
    TAuObject& logo = AddImage(root, "Logo", 28, 112, 96);
    logo.Cursor = kHandPoint;
    logo.Hint = "Plays a chime";
    logo.OnClick.push_back(Action(TAuActionKind::PlaySound, kChimeFile));
    AddLabel(root, "Tagline", 140, 118, 520, 28, "Menus for CDs, DVDs and USB sticks",
             ArialFont(14, fontstyle::kBold, color::Rgb(20, 40, 90)));
    // A 4-pixel-high bevel drawn as a top line across the page, above the button row at 404.
    TAuObject& bevel = Add(root, TAuObjectKind::Bevel, "Rule", 24, 390, 664, 4);
    bevel.As<BevelProps>().Shape = 2; // TopLine

    PanelStyle banner;
    banner.caption = "Welcome to Orvexa";
    banner.font = ArialFont(22, fontstyle::kBold, color::kWhite);
    banner.border = kBottomLine;
    banner.borderStyle = kRaised;
    // Aligned to the top, with the banner picture stretched to fill the 712 x 96 panel.
    TAuObject& bannerPanel = AddPanel(root, "Banner", 0, 0, 712, 96, banner);
    bannerPanel.Align = kAlignTop;
    SetBackImage(bannerPanel, PngPicture(BannerImage()), kStretch);

    PanelStyle tiles;
    tiles.caption = "Pages hold panels with gradients, pictures, captions and borders.";
    tiles.font = ArialFont(10, fontstyle::kBold, color::Rgb(30, 30, 60));
    tiles.border = kBox;
    tiles.borderStyle = kLowered;
    // The BMP tile is repeated across the panel under its caption.
    TAuObject& tilePanel = AddPanel(root, "Tiles", 140, 160, 330, 210, tiles);
    SetBackImage(tilePanel, Picture(PictureClass::Bitmap, Bmp(TileImage())), kTile);

    // The tiles stack at x 500 from y 156 in steps of 46, which leaves 2 pixels between 44-high
    // tiles.
    AddNavTile(root, "GoProducts", 500, 156, "Products >", "Our products on tabs",
               Action(TAuActionKind::GoToPage, kProductsPage));
    AddNavTile(root, "GoGradients", 500, 202, "Gradients >", "Every gradient and border style",
               Action(TAuActionKind::GoToPage, kGradientsPage));
    AddNavTile(root, "GoAbout", 500, 248, "About...", "Opens a sub page",
               Action(TAuActionKind::ShowSubPage, kAboutPage));
    AddNavTile(root, "GoMembers", 500, 294, "Members...", "Log in to the members' area",
               MembersLogin());
    // Yes/No box (option 3): Yes exits, and No does nothing because the Else list is empty.
    AddNavTile(root, "GoExit", 500, 340, "Exit", "Asks, then closes the menu",
               Message("Do you want to leave the demo?", 3, {Action(TAuActionKind::Exit)}));

    AddButton(root, "ProductsButton", 24, 404, "&Products",
              Action(TAuActionKind::GoToPage, kProductsPage));
    AddButton(root, "AboutButton", 144, 404, "&About...",
              Action(TAuActionKind::ShowSubPage, kAboutPage));
    // Unlike the Exit tile, this button exits without asking.
    AddButton(root, "ExitButton", 578, 404, "E&xit", Action(TAuActionKind::Exit));
    return page;
}

std::unique_ptr<TPageRecord> ProductsPage(Reporter& r) {
    // Catalog with three tabs, plus two nav tiles below it.
    auto page = MainPage(kProductsPage, r);
    TAuObject& root = *page->Root;
    Root(*page).BackColor = color::Rgb(245, 245, 240);
    Root(*page).Back.GradientStyle = 2; // BottomTop
    Root(*page).Back.GradientColor = color::Rgb(200, 215, 205);

    AddHeader(root, "Header", "Products", color::Rgb(0, 90, 90), color::Rgb(120, 200, 190));

    // The notebook is 680 x 330 and each sheet fills it at 672 x 302.
    TAuObject& book = Add(root, TAuObjectKind::TabNotebook, "Catalog", 16, 60, 680, 330);
    book.As<TabNotebookProps>().Font = ArialFont(9, fontstyle::kBold);
    const char* sheets[] = {"Overview", "Gallery", "Layout"};
    // The sheets are made in order, so Child(0), Child(1) and Child(2) are Overview, Gallery and
    // Layout; each name is both object name and tab caption, with TabIconImage(i) as the icon.
    for (int i = 0; i < 3; ++i) {
        TAuObject& sheet = Add(book, TAuObjectKind::TabSheet, sheets[i], 0, 0, 672, 302);
        sheet.As<TabSheetProps>().Caption = sheets[i];
        sheet.As<TabSheetProps>().Icon = PngPicture(TabIconImage(i));
    }

    // Overview: two group boxes.
    TAuObject& overview = book.Child(0);
    TAuObject& highlights = Add(overview, TAuObjectKind::GroupBox, "Highlights", 8, 6, 320, 280);
    highlights.As<GroupBoxProps>().Caption = "Highlights";
    highlights.As<GroupBoxProps>().Font = ArialFont(9, fontstyle::kBold);
    struct Feature {
        const char* name;
        const char* caption;
        int32_t from, to;
        uint8_t gradient;
    } features[] = {
        {"Feature1", "35 object kinds", color::Rgb(255, 220, 150), color::Rgb(230, 140, 30), 5},
        {"Feature2", "150 transitions", color::Rgb(200, 230, 255), color::Rgb(60, 120, 220), 7},
        {"Feature3", "One-file menus", color::Rgb(210, 250, 210), color::Rgb(40, 150, 60), 1},
    };
    // Panels are 72 high and y steps by 82, giving tops at 24, 106 and 188; the last ends at 260,
    // inside the 280-high box.
    int y = 24;
    for (const Feature& f : features) {
        PanelStyle s;
        s.caption = f.caption;
        s.color = f.from;
        s.gradient = f.gradient;
        s.gradientColor = f.to;
        s.border = kFrame;
        s.borderStyle = kLowered;
        AddPanel(highlights, f.name, 12, y, 296, 72, s);
        y += 82;
    }
    TAuObject& editions = Add(overview, TAuObjectKind::GroupBox, "Editions", 340, 6, 320, 280);
    editions.As<GroupBoxProps>().Caption = "Editions";
    editions.As<GroupBoxProps>().Font = ArialFont(9, fontstyle::kBold);
    TAuObject& note = Add(editions, TAuObjectKind::Text, "EditionsText", 12, 24, 296, 60);
    note.As<TextProps>().Text = "Pick the edition that fits your disc.\r\nEvery edition plays "
                                "from CD, DVD and USB.";
    TAuObject& list = Add(editions, TAuObjectKind::ListBox, "EditionList", 12, 92, 296, 120);
    // Name and caption are the same string; selecting "Studio", for example, shows "The Studio
    // edition is chosen" in the status bar.
    for (const char* e : {"Standard", "Professional", "Studio"}) {
        TListBoxItem item;
        item.Name = e;
        item.Caption = e;
        item.Actions.OnSelect = {StatusText(std::string("The ") + e + " edition is chosen")};
        list.As<ListBoxProps>().Items.push_back(item);
    }
    TAuObject& check = Add(editions, TAuObjectKind::CheckBox, "Trial", 12, 226, 296, 24);
    check.As<CheckBoxProps>().Caption = "Include a trial version";
    // No check is required here; the login page's checkbox sets NeedCheck with its own message.
    check.As<CheckBoxProps>().NeedCheck = false;
    check.As<CheckBoxProps>().Actions.OnSelect = {StatusText("A trial version comes with it")};

    // Gallery: a scroll box with more than fits.
    TAuObject& gallery = book.Child(1);
    // Client alignment fills the Gallery sheet. The content is larger than the view: the logo
    // starts at x 1000, and the 360-high panels exceed the 302-pixel sheet height.
    TAuObject& scroll = Add(gallery, TAuObjectKind::ScrollBox, "GalleryScroll", 0, 0, 672, 302);
    scroll.Align = kClient;
    scroll.As<ScrollBoxProps>().BackColor = color::Rgb(40, 40, 48);
    AddImage(scroll, "GalleryLogo", 1000, 20, 96);
    PanelStyle poster;
    poster.caption = "Scroll to see more";
    poster.font = ArialFont(12, fontstyle::kBold, color::kWhite);
    poster.layout = kLayoutBottom;
    poster.border = kBox;
    poster.borderStyle = kRaised;
    SetBackImage(AddPanel(scroll, "Poster", 0, 0, 480, 360, poster), PngPicture(PosterImage()),
                 kStretch);
    // Copies the poster's font, layout and border and changes only the caption; this panel shows
    // the banner tiled instead of stretched.
    PanelStyle wall = poster;
    wall.caption = "Tiled banner";
    SetBackImage(AddPanel(scroll, "Wall", 490, 0, 480, 360, wall), PngPicture(BannerImage()),
                 kTile);

    // Layout: two panes and a splitter between them.
    TAuObject& layout = book.Child(2);
    // A 6-wide splitter at x 200 sits between the 200-wide left pane and the right pane that
    // starts at 206; MinSize 60 bounds how far it can be dragged.
    TAuObject& splitter = Add(layout, TAuObjectKind::Splitter, "PaneSplitter", 200, 0, 6, 302);
    splitter.Align = kAlignLeftEdge;
    splitter.Cursor = -14; // HSplit
    splitter.As<SplitterProps>().Beveled = true;
    splitter.As<SplitterProps>().MinSize = 60;
    PanelStyle left;
    left.caption = "Left pane";
    left.color = color::Rgb(220, 230, 250);
    left.gradient = 1;
    left.gradientColor = color::Rgb(120, 150, 210);
    TAuObject& leftPane = AddPanel(layout, "LeftPane", 0, 0, 200, 302, left);
    leftPane.Align = kAlignLeftEdge;
    PanelStyle right;
    right.caption = "Drag the splitter";
    right.color = color::Rgb(250, 245, 230);
    right.gradient = 8; // LeftRightMiddle
    right.gradientColor = color::Rgb(230, 200, 150);
    right.border = kLeftLine;
    right.borderStyle = kLowered;
    // Client alignment gives the right pane the rest of the sheet, 672 - 206 = 466 wide.
    AddPanel(layout, "RightPane", 206, 0, 466, 302, right).Align = kClient;

    // Tiles at y 398 sit just below the notebook, which ends at 60 + 330 = 390.
    AddNavTile(root, "BackHome", 16, 398, "< Welcome", "Back to the first page",
               Action(TAuActionKind::GoToPage, kWelcomePage));
    AddNavTile(root, "NextGradients", 536, 398, "Gradients >", "Every gradient and border style",
               Action(TAuActionKind::GoToPage, kGradientsPage));
    return page;
}

std::unique_ptr<TPageRecord> GradientsPage(Reporter& r) {
    // Root background is the BMP tile repeated, with no gradient.
    auto page = MainPage(kGradientsPage, r);
    TAuObject& root = *page->Root;
    Root(*page).BackColor = color::Rgb(250, 250, 250);
    Root(*page).Back.BackImage = Picture(PictureClass::Bitmap, Bmp(TileImage()));
    Root(*page).Back.BackImageStyle = kTile;

    // The eight gradient styles, each with a different border.
    const char* styles[] = {"TopBottom",       "BottomTop",       "LeftRight",
                            "RightLeft",       "MiddleTopBottom", "MiddleLeftRight",
                            "TopBottomMiddle", "LeftRightMiddle"};
    // Gradient runs 1..8 in the order of styles[]. Border is 1 + i % 6, so it cycles kBox to
    // kBottomLine and repeats box and frame for i = 6 and 7. Example i = 5: gradient 6, border 6
    // (kBottomLine), style 2 (kRaised), end colour Rgb(165, 90, 100), at column 1, row 1: x 188, y
    // 128.
    for (int i = 0; i < 8; ++i) {
        PanelStyle s;
        s.caption = styles[i];
        s.color = color::Rgb(255, 250, 220);
        s.gradient = static_cast<uint8_t>(i + 1);
        s.gradientColor = color::Rgb(40 + 25 * i, 90, 200 - 20 * i);
        s.border = static_cast<uint8_t>(1 + i % 6);
        s.borderStyle = static_cast<uint8_t>(i % 3);
        s.font = ArialFont(10, fontstyle::kBold, color::Rgb(20, 20, 20));
        AddPanel(root, "Gradient" + std::to_string(i + 1), 16 + (i % 4) * 172, 16 + (i / 4) * 112,
                 160, 100, s);
    }
    // The picture styles not shown elsewhere: Normal and Center.
    PanelStyle pic;
    pic.color = color::Rgb(60, 60, 70);
    pic.font = ArialFont(10, fontstyle::kBold, color::kWhite);
    pic.layout = kLayoutBottom;
    pic.border = kFrame;
    pic.borderStyle = kFlat;
    pic.caption = "Normal";
    SetBackImage(AddPanel(root, "PictureNormal", 16, 248, 160, 130, pic), PngPicture(LogoImage(96)),
                 kNormal);
    pic.caption = "Center";
    SetBackImage(AddPanel(root, "PictureCenter", 188, 248, 160, 130, pic),
                 PngPicture(LogoImage(96)), kCenter);
    // The poster is larger than the 160 x 130 panel, so centring shows only its middle.
    pic.caption = "Center, larger than the panel";
    SetBackImage(AddPanel(root, "PictureCrop", 360, 248, 160, 130, pic), PngPicture(PosterImage()),
                 kCenter);

    // The three tiles stand in a column at x 536, from y 248 in steps of 52.
    AddNavTile(root, "BackHome", 536, 248, "< Welcome", "Back to the first page",
               Action(TAuActionKind::GoToPage, kWelcomePage));
    AddNavTile(root, "BackProducts", 536, 300, "< Products", "Back to the products",
               Action(TAuActionKind::GoToPage, kProductsPage));
    AddNavTile(root, "ToTexts", 536, 352, "Texts >", "Labels, texts, links and scrolling text",
               Action(TAuActionKind::GoToPage, kTextsPage));
    return page;
}

// Effect texts: a title with a gradient, a wrapped text, an opaque text box,
// a label that fades in under the pointer, a link and a scrolling text.
std::unique_ptr<TPageRecord> TextsPage(Reporter& r) {
    // Labels and texts with effects, plus two nav tiles.
    auto page = MainPage(kTextsPage, r);
    TAuObject& root = *page->Root;
    Root(*page).BackColor = color::Rgb(236, 242, 250);

    TAuObject& title = AddLabel(root, "Title", 16, 12, 500, 44, "Effect texts",
                                ArialFont(24, fontstyle::kBold, color::Rgb(20, 60, 140)));
    LabelProps& tp = title.As<LabelProps>();
    // Gradual colouring runs from the font colour to a lighter blue, with texture switched off.
    tp.Effect.Gradual.Enabled = true;
    tp.Effect.Gradual.StartColor = color::Rgb(20, 60, 140);
    tp.Effect.Gradual.EndColor = color::Rgb(120, 180, 250);
    tp.Effect.Texture.Enabled = false;

    TAuObject& body = Add(root, TAuObjectKind::Text, "Body", 16, 64, 300, 150);
    TextProps& bp = body.As<TextProps>();
    bp.Text = "Labels, texts and links are drawn anti-aliased, with shadows, outlines, "
              "gradients and textures.\r\nLong lines wrap at the edge of their box; "
              "RowPitch spaces the rows.";
    bp.Font = ArialFont(11, 0, color::Rgb(30, 30, 40));
    // The effect is rebuilt from the font just set, and then shadow and texture are turned off.
    bp.Effect = KindTextEffect(bp.Font);
    bp.Effect.Shadow.Enabled = false;
    bp.Effect.Texture.Enabled = false;
    bp.RowPitch = 10;

    TAuObject& box = Add(root, TAuObjectKind::Text, "Box", 16, 224, 300, 64);
    TextProps& xp = box.As<TextProps>();
    xp.Text = "An opaque text keeps its own colour.";
    // With Transparent false the BackColor fills the box, and Margin 8 keeps the text off its
    // edges.
    xp.Transparent = false;
    xp.BackColor = color::Rgb(255, 244, 200);
    xp.Margin = 8;
    xp.Font = ArialFont(11, fontstyle::kItalic, color::Rgb(90, 60, 0));
    xp.Effect = KindTextEffect(xp.Font);
    xp.Effect.Texture.Enabled = false;

    TAuObject& hover = AddLabel(root, "Hover", 16, 300, 300, 28, "Point at me",
                                ArialFont(14, fontstyle::kBold, color::Rgb(160, 40, 40)));
    // Rests at alpha 35 and rises to 100 under the pointer and 60 while pressed; the mouse values
    // apply only because MouseAlphaEnabled is set.
    TFadeSettings& hf = hover.As<LabelProps>().Fade;
    hf.Alpha = 35;
    hf.MouseAlphaEnabled = true;
    hf.MouseOverAlpha = 100;
    hf.MouseDownAlpha = 60;

    TAuObject& link = Add(root, TAuObjectKind::Link, "Site", 16, 340, 300, 28);
    LinkProps& lp = link.As<LinkProps>();
    lp.Caption = "Visit example.com";
    // Both the normal and the hot background equal the page root's colour, so the link shows no
    // box either way.
    lp.BackColor = color::Rgb(236, 242, 250);
    lp.HotLink.BackColor = color::Rgb(236, 242, 250);
    lp.HotLink.URL = "https://example.com/";

    // The credits text runs in a 180 x 300 column beside the body text.
    TAuObject& credits = Add(root, TAuObjectKind::ScrollText, "Credits", 340, 64, 180, 300);
    ScrollTextProps& sp = credits.As<ScrollTextProps>();
    sp.Text = "Orvexa Demo\r\n\r\nPages\r\nPanels\r\nButtons\r\nLists\r\nEffect "
              "texts\r\nScrolling text\r\n\r\nThanks for watching";
    sp.Font = ArialFont(12, fontstyle::kBold, color::Rgb(20, 60, 140));
    sp.Effect = KindTextEffect(sp.Font);
    sp.Effect.Texture.Enabled = false;
    sp.BackColor = color::kWhite;
    // FadeHeight and the two delays set how the text fades at the edges and how it scrolls and
    // repeats.
    sp.FadeHeight = 30;
    sp.RepeatDelay = 1000;
    sp.ScrollDelay = 30;

    AddNavTile(root, "TextsHome", 536, 248, "< Welcome", "Back to the first page",
               Action(TAuActionKind::GoToPage, kWelcomePage));
    AddNavTile(root, "ToDrawn", 536, 300, "Drawn >", "Shapes, balloons, notes and a fade button",
               Action(TAuActionKind::GoToPage, kDrawnPage));
    return page;
}

// The drawn kinds: a gradient ellipse, a rounded card, a diamond outline,
// a rule, a picture's own outline, two balloons, a note on its binder with
// its shadow, a note with an arrow, and a fade button that changes a
// balloon's text (which fades out, changes and fades back in).
std::unique_ptr<TPageRecord> DrawnPage(Reporter& r) {
    // Shapes, balloons, notes and a fade button on a plain background.
    auto page = MainPage(kDrawnPage, r);
    TAuObject& root = *page->Root;
    Root(*page).BackColor = color::Rgb(250, 250, 250);
    // Shared white bold caption font for the two filled shapes.
    const TFont caption = ArialFont(11, fontstyle::kBold, color::kWhite);

    ShapeProps& oval = Add(root, TAuObjectKind::Shape, "Oval", 16, 12, 200, 130).As<ShapeProps>();
    oval.Shape = 2;      // Ellipse
    oval.BrushStyle = 1; // GradientTopBottom
    oval.BrushColor = color::Rgb(255, 200, 60);
    oval.GradientColor = color::Rgb(200, 40, 120);
    oval.PenWidth = 3;
    oval.PenColor = color::Rgb(120, 30, 80);
    oval.Text = "Gradient ellipse";
    oval.Font = caption;

    ShapeProps& card = Add(root, TAuObjectKind::Shape, "Card", 232, 12, 160, 90).As<ShapeProps>();
    card.Shape = 1; // RoundRect
    card.Round = 24;
    card.BrushColor = color::Rgb(120, 190, 255);
    card.PenWidth = 2;
    card.PenColor = color::Rgb(30, 90, 170);
    card.Text = "Round corners";
    card.Font = caption;

    ShapeProps& diamond =
        Add(root, TAuObjectKind::Shape, "Diamond", 408, 12, 110, 110).As<ShapeProps>();
    diamond.Shape = 3;         // Diamond
    diamond.BrushStyle = 1001; // Clear
    diamond.PenWidth = 4;
    diamond.PenColor = color::Rgb(40, 150, 90);
    // Drawn at alpha 60; mouse alpha is on, and the other fade fields keep the values the props
    // start with.
    diamond.Fade.Alpha = 60;
    diamond.Fade.MouseAlphaEnabled = true;

    ShapeProps& rule = Add(root, TAuObjectKind::Shape, "Rule", 16, 148, 500, 10).As<ShapeProps>();
    rule.Shape = 34; // HorizontalLine
    rule.PenWidth = 3;
    rule.PenColor = color::Rgb(160, 160, 170);

    // Only the picture is set; with no outline shape the logo's own outline is drawn.
    ShapeProps& logo = Add(root, TAuObjectKind::Shape, "Logo", 540, 16, 96, 96).As<ShapeProps>();
    logo.Shape = -1; // None: the picture's own outline
    logo.Image = PngPicture(LogoImage(96));

    // The fade button further down changes this balloon's text through its object path.
    TAuObject& hello = Add(root, TAuObjectKind::Balloon, "Hello", 16, 170, 230, 84);
    BalloonProps& hp = hello.As<BalloonProps>();
    hp.Text = "Hello! Press the fade button below.";
    hp.Arrow = 8; // BottomLeft
    hp.Font = ArialFont(10, fontstyle::kBold, color::Rgb(60, 40, 0));

    BalloonProps& aside =
        Add(root, TAuObjectKind::Balloon, "Aside", 262, 176, 190, 70).As<BalloonProps>();
    aside.Text = "A tail on the left";
    aside.Arrow = 2; // LeftUp
    aside.BackColor = color::Rgb(200, 240, 200);
    aside.BorderColor = color::Rgb(30, 110, 30);
    aside.Font = ArialFont(10, fontstyle::kBold, color::Rgb(20, 70, 20));

    // Only the text is set; every other note prop keeps its starting value.
    NoteProps& memo = Add(root, TAuObjectKind::Note, "Memo", 476, 140, 200, 190).As<NoteProps>();
    memo.Text = "Notes wrap their text and cast a soft shadow.\r\nThe rings hold them.";

    NoteProps& pointer =
        Add(root, TAuObjectKind::Note, "Pointer", 16, 268, 230, 130).As<NoteProps>();
    pointer.Text = "Arrows point from any side or corner.";
    pointer.Graphic = 3; // ArrowLeftTopCorner
    pointer.BackColor = color::Rgb(255, 214, 90);
    pointer.Font = ArialFont(10, fontstyle::kBold, color::Rgb(70, 50, 0));
    // The effect is derived from the font just assigned, then shadow and texture are switched off.
    pointer.Effect = KindTextEffect(pointer.Font);
    pointer.Effect.Shadow.Enabled = false;
    pointer.Effect.Texture.Enabled = false;

    TAuObject& fade = Add(root, TAuObjectKind::FadeButton, "Press", 280, 300, 180, 44);
    FadeButtonProps& fp = fade.As<FadeButtonProps>();
    fp.Caption = "Fade button";
    fp.Font = ArialFont(11, fontstyle::kBold, color::Rgb(20, 60, 140));
    fp.ImageLayout = 4; // Center
    fade.Cursor = kHandPoint;
    // The balloon was added before this line, so ObjectPath(hello) already names its place in the
    // tree.
    fade.OnClick.push_back(Action(TAuActionKind::ObjectShowText,
                                  "The text changed while the balloon was faded out.",
                                  ObjectPath(hello)));

    AddNavTile(root, "DrawnHome", 536, 352, "< Welcome", "Back to the first page",
               Action(TAuActionKind::GoToPage, kWelcomePage));
    return page;
}

// A small dialog page (About, Login).
std::unique_ptr<TPageRecord> DialogPage(const std::string& caption, int width, int height) {
    // Unlike MainPage, there is no menu bar and no status bar; the caller chooses the size.
    auto page = MakeBlankPage(caption);
    page->Width = width;
    page->Height = height;
    page->BorderStyle = 3; // dialog
    page->BorderIcons = bordericon::kSystemMenu;
    page->FadeInStep = 25;
    page->FadeOutStep = 25;
    page->PageIcon = Picture(PictureClass::Icon, EncodeIco(LogoImage(32)));
    page->Root->Name = "PagePanel";
    return page;
}

std::unique_ptr<TPageRecord> AboutPage() {
    // A 440 x 300 dialog with the logo, a text panel and a close tile.
    auto page = DialogPage("About Orvexa Demo", 440, 300);
    TAuObject& root = *page->Root;
    Root(*page).BackColor = color::Rgb(255, 255, 255);
    Root(*page).Back.GradientStyle = 7; // MiddleLeftRight
    Root(*page).Back.GradientColor = color::Rgb(190, 210, 240);

    AddImage(root, "AboutLogo", 20, 20, 64);
    PanelStyle text;
    text.caption = "Orvexa demo menu\r\n\r\nBuilt by orvexa-demo from the project model. "
                   "Every page here is an ordinary project page.";
    text.color = color::Rgb(250, 250, 255);
    text.font = ArialFont(10, 0, color::Rgb(20, 30, 60));
    text.alignment = kAlignLeft;
    text.layout = kLayoutTop;
    text.border = kFrame;
    text.borderStyle = kLowered;
    AddPanel(root, "AboutText", 100, 20, 310, 150, text);
    // ClosePage shuts this sub page and leaves the page that opened it.
    AddNavTile(root, "CloseAbout", 250, 190, "Close", "Closes this window",
               Action(TAuActionKind::ClosePage));
    return page;
}

// The login page: a user name and password pair checked against the
// demo's accounts; two wrong tries are answered with a retry message, the
// third closes the page as failed.
std::unique_ptr<TPageRecord> LoginPage() {
    // A 380 x 250 dialog that MembersLogin opens by name.
    auto page = DialogPage("Members' login", 380, 250);
    TAuObject& root = *page->Root;
    Root(*page).BackColor = color::Rgb(240, 244, 250);
    Root(*page).Back.GradientStyle = 1; // TopBottom
    Root(*page).Back.GradientColor = color::Rgb(205, 215, 235);

    TAuObject& hint = Add(root, TAuObjectKind::SimpleText, "LoginHint", 20, 16, 330, 40);
    SimpleTextProps& h = hint.As<SimpleTextProps>();
    h.Text = "Log in with the user name demo and the password orvexa.";
    h.Font = ArialFont(10, 0, color::Rgb(20, 30, 60));

    const char* labels[] = {"User name:", "Password:"};
    // Labels sit at y 67 and 95, beside the two rows of the 52-high account field at y 64.
    for (int i = 0; i < 2; ++i) {
        TAuObject& label = Add(root, TAuObjectKind::SimpleText,
                               i == 0 ? "UserLabel" : "PasswordLabel", 20, 67 + 28 * i, 90, 20);
        label.As<SimpleTextProps>().Text = labels[i];
        label.As<SimpleTextProps>().Font = ArialFont(10, fontstyle::kBold, color::Rgb(20, 30, 60));
    }
    TAuObject& account = Add(root, TAuObjectKind::UserPassword, "Account", 110, 64, 240, 52);
    UserPasswordProps& a = account.As<UserPasswordProps>();
    a.Font = ArialFont(11);
    a.BackColor = color::Rgb(226, 232, 244);
    // The field checks entries against kDemoAccounts.
    a.UserList = kDemoAccounts;
    a.AllowRetry = 2;
    account.Hint = "User name above, password below";

    TAuObject& remember = Add(root, TAuObjectKind::CheckBox, "Remember", 20, 128, 330, 22);
    CheckBoxProps& c = remember.As<CheckBoxProps>();
    c.Caption = "I accept the members' terms";
    c.BackColor = color::Rgb(222, 229, 242); // the page's gradient at that height
    // Logging in requires this box to be checked; otherwise NeedCheckMessage is shown under
    // NeedCheckCaption.
    c.NeedCheck = true;
    c.NeedCheckMessage = "Please accept the members' terms first.";
    c.NeedCheckCaption = "Members' terms";

    // Log in submits the page, so its result picks MembersLogin's Then or Else list; the Default
    // and Cancel flags mark the two buttons.
    AddButton(root, "LoginButton", 120, 168, "&Log in", Action(TAuActionKind::SubmitLoginPage))
        .As<ButtonProps>()
        .Default = true;
    AddButton(root, "CancelButton", 240, 168, "Cancel", Action(TAuActionKind::ClosePage))
        .As<ButtonProps>()
        .Cancel = true;
    return page;
}

// What the login opens: a main page with a question that branches.
std::unique_ptr<TPageRecord> MembersPage(Reporter& r) {
    // The page MembersLogin opens on success; it is built with the same frame and menu as the
    // other main pages.
    auto page = MainPage(kMembersPage, r);
    TAuObject& root = *page->Root;
    Root(*page).BackColor = color::Rgb(250, 246, 236);
    Root(*page).Back.GradientStyle = 6; // MiddleLeftRight
    Root(*page).Back.GradientColor = color::Rgb(230, 200, 140);

    AddHeader(root, "MembersHeader", "Members' area", color::Rgb(120, 70, 0),
              color::Rgb(230, 170, 60));

    PanelStyle text;
    text.caption = "You are logged in. The tiles below ask before they act, and the "
                   "answer decides what happens next.";
    text.color = color::Rgb(255, 252, 240);
    text.font = ArialFont(11, 0, color::Rgb(60, 40, 0));
    text.border = kFrame;
    text.borderStyle = kLowered;
    AddPanel(root, "MembersText", 24, 70, 664, 80, text);

    // Option 4 gives a Yes/No/Cancel box: Yes thanks the user, No answers with the second message.
    AddNavTile(root, "Newsletter", 24, 180, "Newsletter...", "A question with three answers",
               Message("Subscribe to the members' newsletter?", 4,
                       {Message("Thank you: the newsletter is on its way.", 1)},
                       {Message("No newsletter, then. You can change your mind later.", 1)}));
    AddNavTile(root, "ReadMe", 200, 180, "Read Me", "Opens the read-me when a viewer exists",
               OpenReadMe());
    // Yes returns to the welcome page; No does nothing because the Else list is empty.
    AddNavTile(root, "LogOut", 528, 180, "Log out", "Back to the first page",
               Message("Log out of the members' area?", 3,
                       {Action(TAuActionKind::GoToPage, kWelcomePage)}));
    return page;
}

// The page is stored through StorePageInCache into a new TFormData named name, which joins the
// project only when storing succeeds. The page record itself is a temporary of the caller and is
// freed after this call returns.
void AddPage(TAuProject& project, const std::string& name, const TPageRecord& page, Reporter& r) {
    auto entry = std::make_unique<TFormData>();
    entry->Name = name;
    if (!StorePageInCache(*entry, page, r))
        throw std::runtime_error("storing page " + name);
    project.Pages.push_back(std::move(entry));
}

// CRLF line endings throughout; the text lists the pages and the demo login.
std::string ReadMeText() {
    return "Orvexa demo menu\r\n"
           "================\r\n"
           "\r\n"
           "This folder is a complete menu: autorun.exe plays autorun.aru.\r\n"
           "Pages: Welcome, Products, Gradients, the About sub page, the\r\n"
           "Login page (user demo, password orvexa), the Members page, the\r\n"
           "Texts page and the Drawn page.\r\n"
           "The pictures in the media folder are also stored in the pages.\r\n";
}

// Writing an empty vector skips fwrite but still creates an empty file. The result of fclose is
// checked too, so a write error that only shows on flush counts as failure.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = fsys::OpenFile(path, "wb");
    if (!f)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

// Each image is encoded again here, separately from the copies inside the pages; the read-me
// string becomes raw bytes.
std::vector<MediaFile> DemoMedia() {
    std::string readme = ReadMeText();
    return {
        {kBannerFile, Png(BannerImage())},
        {kTileFile, Bmp(TileImage())},
        {kLogoFile, Png(LogoImage(96))},
        {kPosterFile, Png(PosterImage())},
        {kChimeFile, ChimeWave()},
        {kReadMeFile, std::vector<uint8_t>(readme.begin(), readme.end())},
    };
}

// ResetProject clears the project before any page is added. Page order is fixed here, with Welcome
// first. On an exception the error is reported and false returned, leaving the project partly
// filled and Modified unset.
bool BuildDemoProject(TAuProject& project, Reporter& r) {
    ResetProject(project, false);
    project.ApplicationTitle = "Orvexa Demo";
    project.CDLabel = "ORVEXADEMO";
    try {
        AddPage(project, kWelcomePage, *WelcomePage(r), r);
        AddPage(project, kProductsPage, *ProductsPage(r), r);
        AddPage(project, kGradientsPage, *GradientsPage(r), r);
        AddPage(project, kAboutPage, *AboutPage(), r);
        AddPage(project, kLoginPage, *LoginPage(), r);
        AddPage(project, kMembersPage, *MembersPage(r), r);
        AddPage(project, kTextsPage, *TextsPage(r), r);
        AddPage(project, kDrawnPage, *DrawnPage(r), r);
    } catch (const std::exception& e) {
        r.Show(std::string("Building the demo failed: ") + e.what(), "Error", mb::kIconError);
        return false;
    }
    project.Modified = true;
    return true;
}

bool WriteDemoFolder(const std::string& folder, Reporter& r) {
    std::error_code ec;
    // The error_code overload does not throw; success is judged by DirectoryExists, so a folder
    // that already exists passes.
    std::filesystem::create_directories(folder, ec);
    if (!fsys::DirectoryExists(folder)) {
        r.Show("Cannot create the folder \"" + folder + "\".", "Error", mb::kIconError);
        return false;
    }
    TAuProject project;
    // The project is built before any media file is written, so a failed build leaves only the
    // folder behind.
    if (!BuildDemoProject(project, r))
        return false;
    for (const MediaFile& m : DemoMedia()) {
        // Stored names are "\dir\file"; turn them into the platform's path.
        std::string path = folder;
        // Starting at 1 skips the leading backslash. For "\media\banner.png", "media" is joined
        // and created if missing, then start becomes 7 and "banner.png" is joined before the
        // break. For "\readme.txt" the first part is the whole name and no directory is made.
        size_t start = 1;
        while (start <= m.storedName.size()) {
            size_t end = m.storedName.find('\\', start);
            std::string part = m.storedName.substr(
                start, end == std::string::npos ? std::string::npos : end - start);
            path = fsys::Join(path, part);
            if (end == std::string::npos)
                break;
            // CreateDir's result is not checked; if it fails, the later WriteBytes fails and the
            // error is reported there.
            if (!fsys::DirectoryExists(path))
                fsys::CreateDir(path);
            start = end + 1;
        }
        // The first failed write stops the loop; files written before it stay in the folder.
        if (!WriteBytes(path, m.bytes)) {
            r.Show("Cannot write \"" + path + "\".", "Error", mb::kIconError);
            return false;
        }
    }
    ProjectWriteOptions options;
    options.seed = kHeaderSeed;
    // The project file is written last, at the top of the folder under kProjectFileName with the
    // kHeaderSeed option; its result is the function's result.
    return WriteProjectFile(project, fsys::Join(folder, kProjectFileName), "", r, options);
}

} // namespace orv::demo
