// The editor window: creation, menus, shortcuts, layout and the command
// dispatch.
#include "editor/mainform_impl.h"
#include "editor/pickers.h"

#include "base/fsys.h"
#include "base/path.h"
#include "editor/actions/edit_actions.h"
#include "editor/icons_win32.h"
#include "editor/infowindows_win32.h"
#include "editor/whatsnew.h"
#include "win/controls/drawing.h"
#include "win/interact.h"
#include "win/platform.h"
#include "win/services.h"
#include "win/window_self.h"

#include <shellapi.h>
#include <windowsx.h>

namespace orv::editor {

namespace {

// Appends a string item whose caption may be followed by a tab and the shortcut text, which the
// menu shows right-aligned. The text only labels the item; the keys themselves come from
// BuildAccelerators, so the two must be kept in step by hand.
void AddItem(HMENU menu, UINT id, const char* caption, const char* keys = nullptr) {
    std::string text = caption;
    if (keys)
        text += std::string("\t") + keys;
    AppendMenuW(menu, MF_STRING, id, win::Widen(text).c_str());
}

void AddSeparator(HMENU menu) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

// The commands that first end an edit in progress in the inspector, and do
// nothing while it refuses its value: those that change or leave the
// current state.
bool Guarded(UINT id) {
    // Returns false for the ids listed here. Every other id, including the reopen range and the
    // commands passed on to the design surface, returns true, and Command then calls
    // CommitPendingEdit before running it.
    switch (id) {
    case kSaveObject:
    case kLoadObject:
    case kAlignGrid:
    case kAlignLeft:
    case kAlignCenterH:
    case kAlignRight:
    case kAlignTop:
    case kAlignCenterV:
    case kAlignBottom:
    case kBackground:
    case kHelpDoc:
    case kSupport:
    case kHomePage:
    case kWhatsNew:
    case kAbout:
        return false;
    default:
        return true;
    }
}

// Sets an item's state by command id; greyed items are also refused by Command, not just drawn
// grey.
void Enable(HMENU menu, UINT id, bool on) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

// The design area's colour as laid out: the tooltip background.
int32_t DefaultDesignColor() {
    // Returns the colour that GetSysColor gives now, so the default follows the system colour at
    // the moment settings are loaded.
    return static_cast<int32_t>(GetSysColor(COLOR_INFOBK));
}

} // namespace

// ------------------------------------------------------------ creation

void MainForm::Impl::Create() {
    // Both window classes are registered from one WNDCLASSW; the second reuses the instance and
    // cursor and changes only the procedure, brush, name and icon.
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFrameClass;
    wc.hIcon = LoadIconW(inst, L"MAINICON");
    RegisterClassW(&wc);
    // The design class has no background brush because DesignProc fills its whole client area in
    // WM_PAINT and swallows WM_ERASEBKGND.
    wc.lpfnWndProc = DesignProc;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kDesignClass;
    wc.hIcon = nullptr;
    RegisterClassW(&wc);

    // Registers the clipboard format for copied objects; InitMenu enables Paste only while this
    // format is on the clipboard.
    clipFormat_ = RegisterClipboardFormatW(L"OrvexaObjects");
    settings_ = LoadEditorSettings(SettingsPath());
    // Forgets any folders remembered by the pickers, so a new editor window starts where its
    // project is.
    ForgetPickedFolders(); // a new editor window starts where its project is
    // The default design colour is used only when the settings carry none of their own.
    if (!settings_.hasBackgroundColor)
        settings_.backgroundColor = DefaultDesignColor();
    // A stored inspector width of zero or less keeps the built-in treeWidth_; any other value is
    // raised to at least 40 units.
    if (settings_.inspectorWidth > 0)
        treeWidth_ = std::max(40, settings_.inspectorWidth);

    // Menus and accelerators must exist before the frame, because menu_ is passed to
    // CreateWindowExW below.
    BuildMenus();
    BuildAccelerators();
    // If SPI_GETWORKAREA fails, the window falls back to a 1024 by 768 rectangle at the origin.
    RECT work{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Passing this as the creation parameter lets FrameProc bind the window to this Impl on
    // WM_NCCREATE, before any other message is handled.
    frame_ = CreateWindowExW(0, kFrameClass, L"Orvexa", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             work.left, work.top, work.right - work.left, work.bottom - work.top,
                             nullptr, menu_, inst, this);
    // The DPI is read once the frame exists, because every Scale call below depends on it.
    dpi_ = win::WindowDpi(frame_);
    win::UI().SetOwner(frame_);

    // The tree, toolbar, inspector, design area and status bar start at dummy sizes;
    // MakeScaledParts and Layout size them once all exist.
    tree_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                                TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP,
                            0, 0, 10, 10, frame_, nullptr, inst, nullptr);
    BuildToolbar();
    CreateInspector();
    design_ = CreateWindowExW(WS_EX_CLIENTEDGE, kDesignClass, L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10, 10, frame_,
                              nullptr, inst, this);
    status_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame_,
                              nullptr, inst, nullptr);
    // The product logo at the status bar's right end.
    logo_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 0, 0,
                            status_, nullptr, inst, nullptr);
    // Takes the keyboard when the design area is clicked, so the keys of
    // the design surface reach the editor and not a page object.
    keySink_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, -200, -200, 10, 10, frame_,
                               nullptr, inst, nullptr);
    // Limits the hidden edit control to one character, so keys typed while it has the focus cannot
    // build up text in it.
    SendMessageW(keySink_, EM_LIMITTEXT, 1, 0);

    // The page host: a player window that is never seen (its controls must
    // stay on screen to paint); the design area shows pictures of it.
    host_ = std::make_unique<player::TAutoRunForm>(ep_.context);
    // The host window is parented to the frame before the design surface is made, because the
    // surface works on the host's pages.
    host_->MakeDesignHost(frame_);
    surface_ = std::make_unique<DesignSurface>(*this);
    surface_->Create();
    // Scaled parts come after the surface and inspector exist, so both receive the DPI and the new
    // font in this first pass.
    MakeScaledParts();

    // The check marks reflect the loaded settings; the kDisplayGrid and kSnapGrid commands flip
    // them later.
    CheckMenuItem(toolsMenu_, kDisplayGrid, settings_.displayGrid ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(toolsMenu_, kSnapGrid, settings_.snapToGrid ? MF_CHECKED : MF_UNCHECKED);
    // Layout runs before the window is shown so the first paint already has the panes in place.
    Layout();
    ShowWindow(frame_, SW_SHOW);
    UpdateStatus();
    // The tree is filled after ShowWindow; its selection-change notifications are ignored while
    // building_ is set.
    BuildTree();
    UpdateWindow(frame_);
    // Start-up ends once the window has painted: the design view is drawn
    // again and the What's New window may show.
    SetTimer(frame_, kStartupTimer, 100, nullptr);
}

void MainForm::Impl::BuildMenus() {
    // Builds the bar and its popups; toolsMenu_, fileMenu_, editMenu_ and pageMenu_ are kept
    // because InitMenu and Command identify a popup by comparing handles.
    menu_ = CreateMenu();
    fileMenu_ = CreatePopupMenu();
    AddItem(fileMenu_, kNewProject, "&New Project...");
    AddItem(fileMenu_, kWizard, "Project &Wizard...");
    AddSeparator(fileMenu_);
    AddItem(fileMenu_, kOpen, "&Open...", "Ctrl+O");
    // The Reopen submenu starts empty; InitMenu refills it from the recent folders each time the
    // File menu opens.
    reopenMenu_ = CreatePopupMenu();
    AppendMenuW(fileMenu_, MF_POPUP, reinterpret_cast<UINT_PTR>(reopenMenu_), L"&Reopen");
    AddSeparator(fileMenu_);
    AddItem(fileMenu_, kSave, "&Save", "Ctrl+S");
    AddItem(fileMenu_, kSaveAs, "Save &As...");
    AddSeparator(fileMenu_);
    AddItem(fileMenu_, kSaveTest, "Save and &Test...", "Ctrl+T");
    AddItem(fileMenu_, kSavePublish, "Save and &Publish...");
    AddSeparator(fileMenu_);
    AddItem(fileMenu_, kSaveObject, "Save O&bject to File...");
    AddItem(fileMenu_, kLoadObject, "&Load Object from File...");
    AddSeparator(fileMenu_);
    AddItem(fileMenu_, kExit, "E&xit", "Ctrl+Alt+E");

    editMenu_ = CreatePopupMenu();
    AddItem(editMenu_, kUndo, "&Undo", "Ctrl+Z");
    AddItem(editMenu_, kRedo, "&Redo", "Ctrl+Y");
    AddSeparator(editMenu_);
    AddItem(editMenu_, kCut, "Cu&t", "Ctrl+X");
    AddItem(editMenu_, kCopy, "&Copy", "Ctrl+C");
    AddItem(editMenu_, kPaste, "&Paste", "Ctrl+V");
    AddItem(editMenu_, kDelete, "&Delete", "Ctrl+Del");
    AddSeparator(editMenu_);
    // The Align popup is not kept in a member; its items are reached by command id through menu_
    // or editMenu_, which both search submenus.
    HMENU align = CreatePopupMenu();
    AddItem(align, kAlignGrid, "Align to &Grid");
    AddSeparator(align);
    AddItem(align, kAlignLeft, "Align &Left");
    AddItem(align, kAlignCenterH, "Align &Center");
    AddItem(align, kAlignRight, "Align &Right");
    AddSeparator(align);
    AddItem(align, kAlignTop, "Align &Top");
    AddItem(align, kAlignCenterV, "Align Ce&nter");
    AddItem(align, kAlignBottom, "Align &Bottom");
    AppendMenuW(editMenu_, MF_POPUP, reinterpret_cast<UINT_PTR>(align), L"A&lign");
    AddSeparator(editMenu_);
    AddItem(editMenu_, kBringFront, "Bring to &Front");
    AddItem(editMenu_, kSendBack, "Send to &Back");

    pageMenu_ = CreatePopupMenu();
    AddItem(pageMenu_, kAddPage, "&Add Page", "Ctrl+Alt+P");
    AddItem(pageMenu_, kDuplicatePage, "D&uplicate Page");
    AddItem(pageMenu_, kLoadTemplate, "&Load Template...");
    AddItem(pageMenu_, kDeletePage, "&Delete Page");
    AddSeparator(pageMenu_);
    AddItem(pageMenu_, kPreview, "&Preview Page...");
    AddSeparator(pageMenu_);
    AddItem(pageMenu_, kMoveUp, "Move &Up");
    AddItem(pageMenu_, kMoveDown, "Move Do&wn");

    toolsMenu_ = CreatePopupMenu();
    AddItem(toolsMenu_, kDisplayGrid, "&Display Grid");
    AddItem(toolsMenu_, kSnapGrid, "&Snap to Grid");
    AddSeparator(toolsMenu_);
    AddItem(toolsMenu_, kPageTemplates, "&Page Templates...");
    AddItem(toolsMenu_, kAddToTemplates, "Add &Object to Templates...");
    AddSeparator(toolsMenu_);
    AddItem(toolsMenu_, kGridSize, "&Grid Size...");
    AddItem(toolsMenu_, kBackground, "&Background Color...");
    AddSeparator(toolsMenu_);
    AddItem(toolsMenu_, kAccessibility, "A&ccessibility");

    // The Help popup is not kept in a member, so Command finds no owner menu for its ids and runs
    // them without a state check.
    HMENU help = CreatePopupMenu();
    AddItem(help, kHelpDoc, "&Help Document...", "F1");
    AddItem(help, kSupport, "Technical &Support...");
    AddItem(help, kHomePage, "&Visit Home Page...");
    AddSeparator(help);
    AddItem(help, kWhatsNew, "What's &New...");
    AddSeparator(help);
    AddItem(help, kAbout, "&About...");

    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(fileMenu_), L"&File");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(editMenu_), L"&Edit");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(pageMenu_), L"&Page");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(toolsMenu_), L"&Tools");
    AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
}

void MainForm::Impl::BuildAccelerators() {
    // Each entry maps a key to a menu command id; WM_COMMAND from an accelerator has lp zero and
    // goes through Command like a menu click.
    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'O', kOpen},
        {FCONTROL | FVIRTKEY, 'S', kSave},
        {FCONTROL | FVIRTKEY, 'T', kSaveTest},
        {FCONTROL | FALT | FVIRTKEY, 'E', kExit},
        {FCONTROL | FVIRTKEY, 'Z', kUndo},
        {FCONTROL | FVIRTKEY, 'Y', kRedo},
        {FCONTROL | FVIRTKEY, 'X', kCut},
        {FCONTROL | FVIRTKEY, 'C', kCopy},
        {FCONTROL | FVIRTKEY, 'V', kPaste},
        {FCONTROL | FVIRTKEY, VK_DELETE, kDelete},
        {FCONTROL | FALT | FVIRTKEY, 'P', kAddPage},
        {FVIRTKEY, VK_F1, kHelpDoc},
    };
    // The table is freed in Destroy.
    accel_ = CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

void MainForm::Impl::UpdateTitle() {
    // UpdateTitle may be called before the frame exists, and then does nothing.
    if (!frame_)
        return;
    // The title is the application title, otherwise the project folder's last name, otherwise just
    // "Orvexa". For example, folder "C:\Work\Quiz" with no title and unsaved changes gives "Orvexa
    // - Quiz*".
    std::string name = ep_.project.ApplicationTitle;
    if (name.empty())
        name = ExtractFileName(ep_.folder);
    std::string title = name.empty() ? "Orvexa" : "Orvexa - " + name;
    if (IsProjectModified(ep_))
        title += "*";
    const std::wstring w = win::Widen(title);
    wchar_t now[512] = {};
    // The window text is set only when it differs, so repeated calls with an unchanged title cause
    // no repaint of the caption.
    GetWindowTextW(frame_, now, static_cast<int>(std::size(now)));
    if (w != now)
        SetWindowTextW(frame_, w.c_str());
}

namespace {

// Describes one toolbar button; a zero id marks a separator, whose glyph and hint are unused.
struct ToolButton {
    UINT id;
    Glyph glyph;
    const char* hint;
};
// The main toolbar's buttons in order; a zero id is a separator.
constexpr ToolButton kToolButtons[] = {
    {kWizard, Glyph::Wizard, "Project Wizard"},
    {kOpen, Glyph::Open, "Open"},
    {kSave, Glyph::Save, "Save"},
    {kSaveTest, Glyph::SaveTest, "Save and Test"},
    {kSavePublish, Glyph::Publish, "Save and Publish"},
    {0, Glyph::Mark, nullptr},
    {kCopy, Glyph::Copy, "Copy"},
    {kPaste, Glyph::Paste, "Paste"},
    {0, Glyph::Mark, nullptr},
    {kAddPage, Glyph::AddPage, "Add Page"},
    {kLoadTemplate, Glyph::LoadTemplate, "Load Template"},
    {kPreview, Glyph::Preview, "Preview Page"},
    {0, Glyph::Mark, nullptr},
};

} // namespace

void MainForm::Impl::WhatsNew(bool forced) {
    // Tips.rtf is looked for in the program folder; PlanWhatsNew is told whether it exists.
    std::string tips = fsys::Join(env_.programFolder, "Tips.rtf");
    IniFile ini;
    ini.Load(SettingsPath());
    // The decision comes from PlanWhatsNew, given whether the user asked, whether the tips file
    // exists, and the version last recorded in the settings against the running one.
    WhatsNewPlan plan = PlanWhatsNew(forced, fsys::FileExists(tips),
                                     ini.ReadString("SYSTEM", "Version", ""), env_.ownVersion);
    if (!plan.show)
        return;
    bool keepShowing = ShowWhatsNewWindow(frame_, tips, plan.offerCheckBox);
    // The running version is written back only when RecordsVersion accepts the plan and the user's
    // choice in the window.
    if (RecordsVersion(plan, keepShowing))
        WriteSettingsKey([&](IniFile& i) { i.WriteString("SYSTEM", "Version", env_.ownVersion); });
}

void MainForm::Impl::OpenAddress(const std::string& address) {
    // Hands the address to the shell's "open" verb, which works for both the mailto and the web
    // addresses passed by Command.
    ShellExecuteW(frame_, L"open", win::Widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void MainForm::Impl::BuildToolbar() {
    // The toolbar is created empty; FillToolbar adds its images and buttons at the current DPI.
    toolbar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                   CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN,
                               0, 0, 0, 0, frame_, nullptr, GetModuleHandleW(nullptr), nullptr);
    // TB_BUTTONSTRUCTSIZE must be sent before any buttons are added.
    SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
}

// The buttons are added again at each resolution: a separator's width is
// given only when it is added.
void MainForm::Impl::FillToolbar() {
    // Deletes the first button until none is left, so a refill never duplicates buttons.
    while (SendMessageW(toolbar_, TB_BUTTONCOUNT, 0, 0) > 0)
        SendMessageW(toolbar_, TB_DELETEBUTTON, 0, 0);
    HIMAGELIST old = toolImages_;
    // The glyph list must follow the non-separator order of kToolButtons, because the loop below
    // gives each button the next image index. There are ten glyphs for the ten buttons.
    toolImages_ = MakeGlyphImages({Glyph::Wizard, Glyph::Open, Glyph::Save, Glyph::SaveTest,
                                   Glyph::Publish, Glyph::Copy, Glyph::Paste, Glyph::AddPage,
                                   Glyph::LoadTemplate, Glyph::Preview},
                                  Scale(24));
    // The new image list is installed before the old one is destroyed, so the toolbar never points
    // at a freed list.
    SendMessageW(toolbar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(toolImages_));
    if (old)
        ImageList_Destroy(old);
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (const auto& b : kToolButtons) {
        TBBUTTON tb{};
        if (b.id == 0) {
            tb.fsStyle = BTNS_SEP;
            // For a separator iBitmap holds its width in pixels, not an image index.
            tb.iBitmap = Scale(6);
        } else {
            tb.iBitmap = image++;
            tb.idCommand = static_cast<int>(b.id);
            tb.fsState = TBSTATE_ENABLED;
            tb.fsStyle = BTNS_BUTTON;
        }
        buttons.push_back(tb);
    }
    SendMessageW(toolbar_, TB_ADDBUTTONSW, buttons.size(),
                 reinterpret_cast<LPARAM>(buttons.data()));
    // Button size is set after the buttons are added, then TB_AUTOSIZE recomputes the toolbar's
    // height to fit it.
    SendMessageW(toolbar_, TB_SETBUTTONSIZE, 0, MAKELPARAM(Scale(31), Scale(30)));
    SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
    // A refilled toolbar starts with all buttons enabled, so the states are read again from the
    // menus.
    UpdateToolbar();
}

// Everything drawn or measured for the window's resolution: the pictures
// are drawn at the size they show at, never stretched from smaller ones.
void MainForm::Impl::MakeScaledParts() {
    // Tree indent and images are remade at the new size; the old image list is destroyed only
    // after the tree holds the new one.
    TreeView_SetIndent(tree_, Scale(19));
    HIMAGELIST oldTree = treeImages_;
    treeImages_ = MakeTreeImages(Scale(16));
    TreeView_SetImageList(tree_, treeImages_, TVSIL_NORMAL);
    if (oldTree)
        ImageList_Destroy(oldTree);
    FillToolbar();
    // The message font for this DPI is created before the old font is released, because the status
    // bar and the surface still use the old one until they are given the new.
    LOGFONTW lf = inspector::MessageFontAt(dpi_);
    HFONT oldFont = uiFont_;
    uiFont_ = CreateFontIndirectW(&lf);
    SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont_), TRUE);
    HBITMAP oldLogo = logoBitmap_;
    // The logo is drawn on the button face colour at the current scale.
    logoBitmap_ = MakeLogoBitmap(Scale(16), GetSysColor(COLOR_BTNFACE));
    SendMessageW(logo_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logoBitmap_));
    if (oldLogo)
        DeleteObject(oldLogo);
    // The inspector and surface are null during the first call from Create only if not yet made;
    // each later call passes them the new DPI and font.
    if (inspector_)
        inspector_->SetDpi(dpi_);
    if (surface_)
        surface_->ApplyDpi(uiFont_);
    // The old font is deleted last, once the status bar and the surface have switched to uiFont_.
    if (oldFont)
        DeleteObject(oldFont);
}

void MainForm::Impl::ApplyDpi(int dpi) {
    // A zero or negative DPI and an unchanged one are ignored, so nothing is rebuilt needlessly.
    if (dpi <= 0 || dpi == dpi_)
        return;
    dpi_ = dpi;
    MakeScaledParts();
}

const char* MainForm::Impl::ToolHint(UINT id) {
    // Returns the hint of the button with this command id, or nullptr for separators and ids not
    // on the toolbar.
    for (const auto& b : kToolButtons)
        if (b.id == id && b.hint)
            return b.hint;
    return nullptr;
}

// The toolbar's buttons follow their menu items' state.
void MainForm::Impl::UpdateToolbar() {
    if (!toolbar_)
        return;
    // The menus' states are computed now, because they are only set when a menu opens and a
    // toolbar button can be clicked without that.
    for (HMENU m : {fileMenu_, editMenu_, pageMenu_})
        InitMenu(m);
    for (const auto& b : kToolButtons) {
        if (!b.id)
            continue;
        // GetMenuState on menu_ searches every popup by id and returns -1 when the id is in none;
        // such a button is disabled.
        UINT state = GetMenuState(menu_, b.id, MF_BYCOMMAND);
        bool on = state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
        SendMessageW(toolbar_, TB_ENABLEBUTTON, b.id, MAKELPARAM(on ? TRUE : FALSE, 0));
    }
}

void MainForm::Impl::Destroy() {
    // Frees the handles and resets each pointer to null, so they are not released twice.
    if (accel_)
        DestroyAcceleratorTable(accel_);
    accel_ = nullptr;
    // The surface is reset before the host window, the inspector and the frame.
    surface_.reset();
    if (treeImages_)
        ImageList_Destroy(treeImages_);
    if (toolImages_)
        ImageList_Destroy(toolImages_);
    if (logoBitmap_)
        DeleteObject(logoBitmap_);
    treeImages_ = toolImages_ = nullptr;
    logoBitmap_ = nullptr;
    host_.reset();
    inspector_.reset();
    // The frame is destroyed only if it still exists, since WM_CLOSE may already have destroyed
    // it.
    if (frame_ && IsWindow(frame_))
        DestroyWindow(frame_);
    frame_ = nullptr;
    // The font is freed after the frame and its status bar are gone, because the status bar was
    // drawing with it.
    if (uiFont_)
        DeleteObject(uiFont_);
    uiFont_ = nullptr;
}

MainForm::Impl::Panes MainForm::Impl::ComputePanes() const {
    Panes p;
    RECT rc;
    GetClientRect(frame_, &rc);
    // The top band is as tall as the toolbar or the surface's palette, whichever is taller.
    int top = 0;
    if (toolbar_) {
        RECT tr;
        GetWindowRect(toolbar_, &tr);
        top = tr.bottom - tr.top;
    }
    if (surface_)
        top = std::max(top, surface_->PaletteHeight());
    RECT sr{};
    if (status_)
        GetWindowRect(status_, &sr);
    // Bottom is the client height minus the status bar, never above top, so no pane gets a
    // negative height.
    int bottom = std::max(top, static_cast<int>(rc.bottom - (sr.bottom - sr.top)));
    int width = static_cast<int>(rc.right);
    p.toolbar = {0, 0, width, top};
    // The left column keeps at least a little of the design area visible,
    // and the tree and the inspector at least a row each.
    int colW = std::clamp(Scale(treeWidth_), Scale(40), std::max(Scale(40), width - Scale(80)));
    int colSplit = Scale(kSplitter);
    p.columnSplit = {colW, top, colW + colSplit, bottom};
    // The tree's height is limited the same way, leaving Scale(60) below it for the splitter and
    // the inspector.
    int treeH =
        std::clamp(Scale(treeHeight_), Scale(40), std::max(Scale(40), bottom - top - Scale(60)));
    p.tree = {0, top, colW, top + treeH};
    // The tree splitter lies right under the tree, and the inspector fills the column from there
    // to bottom.
    p.treeSplit = {0, top + treeH, colW, top + treeH + Scale(kColumnSplitter)};
    p.inspector = {0, p.treeSplit.bottom, colW, bottom};
    int right = colW + colSplit;
    // The templates pane sits at the bottom of the right side, at least Scale(30) high, with its
    // splitter above it and the design area filling the rest.
    int tplH = std::clamp(Scale(templatesHeight_), Scale(30),
                          std::max(Scale(30), bottom - top - Scale(60)));
    p.templates = {right, bottom - tplH, width, bottom};
    p.templatesSplit = {right, bottom - tplH - Scale(kSplitter), width, bottom - tplH};
    p.design = {right, top, width, p.templatesSplit.top};
    return p;
}

namespace {
// Moves a window only if it exists, with width and height at least zero.
void Place(HWND w, const RECT& r) {
    if (w)
        MoveWindow(w, r.left, r.top, std::max(0L, r.right - r.left), std::max(0L, r.bottom - r.top),
                   TRUE);
}
} // namespace

void MainForm::Impl::Layout() {
    // Sending WM_SIZE makes the status bar size itself to the frame before its height is measured.
    SendMessageW(status_, WM_SIZE, 0, 0);
    if (toolbar_) {
        RECT rc;
        GetClientRect(frame_, &rc);
        // As wide as its buttons: the object palette follows on its right.
        DWORD size = static_cast<DWORD>(SendMessageW(toolbar_, TB_GETBUTTONSIZE, 0, 0));
        RECT last{};
        int count = static_cast<int>(SendMessageW(toolbar_, TB_BUTTONCOUNT, 0, 0));
        // The last button's rectangle gives the toolbar's width; the window is capped at the
        // client width.
        SendMessageW(toolbar_, TB_GETITEMRECT, static_cast<WPARAM>(count - 1),
                     reinterpret_cast<LPARAM>(&last));
        MoveWindow(toolbar_, 0, 0,
                   std::min(static_cast<int>(rc.right), static_cast<int>(last.right)),
                   HIWORD(size) + Scale(4), TRUE);
    }
    PlaceLogo();
    Panes p = ComputePanes();
    Place(tree_, p.tree);
    Place(inspector_ ? inspector_->Handle() : nullptr, p.inspector);
    Place(design_, p.design);
    if (surface_) {
        RECT tr{};
        if (toolbar_)
            GetWindowRect(toolbar_, &tr);
        // The surface is given the top band, the toolbar's actual width, so its palette starts
        // after it, and the templates rectangle.
        surface_->Place(p.toolbar, static_cast<int>(tr.right - tr.left), p.templates);
    }
    // Every part is painted again: moving a window copies what it showed,
    // and its children would keep pieces of their old places.
    RedrawWindow(frame_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The logo sits 3 pixels from the status bar's right end, centred
// vertically.
void MainForm::Impl::PlaceLogo() {
    // Does nothing before the logo window and its bitmap both exist.
    if (!logo_ || !logoBitmap_)
        return;
    BITMAP bm{};
    GetObjectW(logoBitmap_, sizeof bm, &bm);
    RECT sr;
    GetClientRect(status_, &sr);
    // Keeps Scale(3) plus a vertical scroll bar's width clear at the status bar's right end.
    MoveWindow(logo_, sr.right - bm.bmWidth - Scale(3) - GetSystemMetrics(SM_CXVSCROLL),
               (sr.bottom - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, TRUE);
}

int MainForm::Impl::SplitterAt(POINT pt) const {
    // Returns 1 for the column splitter, 2 for the tree splitter, 3 for the templates splitter and
    // 0 elsewhere; WM_SETCURSOR and DragSplitter use these numbers.
    Panes p = ComputePanes();
    if (PtInRect(&p.columnSplit, pt))
        return 1;
    if (PtInRect(&p.treeSplit, pt))
        return 2;
    if (PtInRect(&p.templatesSplit, pt))
        return 3;
    return 0;
}

void MainForm::Impl::DragSplitter(int which, POINT pt) {
    Panes p = ComputePanes();
    // Converts the mouse position back to 96-DPI units, the units treeWidth_ and the heights are
    // stored in. For example, at 120 DPI, x = 250 gives MulDiv(250, 96, 120) = 200. The y value is
    // measured from below the toolbar.
    int unitsX = MulDiv(pt.x, 96, dpi_), unitsY = MulDiv(pt.y - p.toolbar.bottom, 96, dpi_);
    if (which == 1)
        treeWidth_ = std::max(40, unitsX);
    else if (which == 2)
        treeHeight_ = std::max(40, unitsY);
    else if (which == 3)
        templatesHeight_ = std::max(30, MulDiv(p.templates.bottom - pt.y, 96, dpi_));
    Layout();
}

bool MainForm::Impl::CommitPendingEdit() {
    // Focus is moved to the hidden edit control, unless it or the tree already has it, before the
    // inspector's refusal is read.
    editAccepted_ = true;
    HWND focus = GetFocus();
    bool keep = focus == keySink_ || focus == tree_;
    if (!keep)
        SetFocus(keySink_);
    // Returns false when the inspector reports it refused its value; callers then drop the action.
    if (inspector_ && inspector_->Refused())
        editAccepted_ = false;
    return editAccepted_;
}

// ------------------------------------------------------------- messages

LRESULT CALLBACK MainForm::Impl::FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // WM_NCCREATE carries the Impl pointer passed to CreateWindowExW, so it is stored in the
    // window before any message is handled.
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<Impl*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->frame_ = hwnd;
    }
    auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages that come before WM_NCCREATE, or after Destroy has cleared frame_, go to
    // DefWindowProc.
    if (self && self->frame_ == hwnd)
        return self->Handle(msg, wp, lp);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT MainForm::Impl::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE:
        // WM_SIZE also comes during the frame's own creation, before the status bar exists; Layout
        // waits for it.
        if (status_)
            Layout();
        return 0;
    case WM_DPICHANGED: {
        // Moved to a monitor of another scale: the parts are made again at
        // its resolution and the window takes the rectangle the system
        // suggests for it.
        ApplyDpi(LOWORD(wp));
        const RECT* r = reinterpret_cast<const RECT*>(lp);
        SetWindowPos(frame_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        Layout();
        return 0;
    }
    case WM_TIMER:
        if (wp == kStartupTimer) {
            // The timer is killed first so start-up runs only once.
            KillTimer(frame_, kStartupTimer);
            RepaintDesignView();
            WhatsNew(false);
        }
        return 0;
    case WM_SETCURSOR:
        // Only when the cursor is over the frame's own client area, which is where the splitter
        // gaps between child windows are, is the cursor set here.
        if (reinterpret_cast<HWND>(wp) == frame_ && LOWORD(lp) == HTCLIENT) {
            POINT pt;
            GetCursorPos(&pt);
            ScreenToClient(frame_, &pt);
            if (int which = SplitterAt(pt)) {
                SetCursor(LoadCursorW(nullptr, which == 1 ? IDC_SIZEWE : IDC_SIZENS));
                // Returning TRUE stops the default processing from resetting the cursor to the
                // class arrow.
                return TRUE;
            }
        }
        break;
    case WM_LBUTTONDOWN: {
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // Remembers which splitter was hit, or 0, and captures the mouse so the drag follows it
        // outside the frame.
        if ((dragging_ = SplitterAt(pt)) != 0)
            SetCapture(frame_);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (dragging_ && GetCapture() == frame_)
            DragSplitter(dragging_, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        const int dragged = dragging_;
        // dragging_ is cleared before ReleaseCapture, because releasing the capture sends
        // WM_CAPTURECHANGED again; that nested call then sees 0 and does nothing.
        dragging_ = 0;
        if (dragged && GetCapture() == frame_)
            ReleaseCapture();
        // The column's width is kept for the next start.
        if (dragged == 1)
            WriteSettingsKey(
                [&](IniFile& ini) { ini.WriteInteger("SETTINGS", "INSPECTORWIDTH", treeWidth_); });
        return 0;
    }
    case WM_INITMENUPOPUP:
        // States are computed just before each popup is shown.
        InitMenu(reinterpret_cast<HMENU>(wp));
        return 0;
    case WM_COMMAND:
        // lp is zero for menus and accelerators; the toolbar sends its own handle. Other controls'
        // notifications go to the default handling.
        if (lp == 0 || reinterpret_cast<HWND>(lp) == toolbar_) {
            Command(LOWORD(wp));
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        if (hdr->code == TTN_GETDISPINFOW) {
            auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lp);
            if (const char* hint = ToolHint(static_cast<UINT>(hdr->idFrom))) {
                // The text is held in the member tipText_ so the pointer stays valid after this
                // message returns.
                tipText_ = win::Widen(hint);
                tip->lpszText = tipText_.data();
            }
            return 0;
        }
        // Another node is not selected while the inspector refuses its value.
        if (hdr->hwndFrom == tree_ && hdr->code == TVN_SELCHANGINGW && !building_)
            return CommitPendingEdit() ? FALSE : TRUE;
        if (hdr->hwndFrom == tree_ && hdr->code == TVN_SELCHANGEDW && !building_)
            SelectionChanged();
        if (hdr->hwndFrom == tree_ && hdr->code == TVN_ITEMEXPANDINGW)
            FillPageNode(reinterpret_cast<NMTREEVIEWW*>(lp)->itemNew.hItem);
        break;
    }
    case kRefillInspector:
        // Refills the inspector when this private message arrives.
        RefreshInspector();
        return 0;
    case WM_CLOSE:
        // Returning without DefWindowProc cancels the close, either when the inspector refuses its
        // value or when ConfirmLeave does not agree.
        if (!CommitPendingEdit() || !ConfirmLeave())
            return 0;
        DestroyWindow(frame_);
        return 0;
    case WM_DESTROY: {
        // The recent project list is saved while the window is going away.
        SaveRecentProjects(SettingsPath(), settings_);
        // closed_ ends the loop in RunEditor, which does not wait for WM_QUIT.
        closed_ = true;
        win::UI().SetOwner(nullptr);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(frame_, msg, wp, lp);
}

LRESULT CALLBACK MainForm::Impl::DesignProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Messages for which WindowSelf gives no Impl go straight to DefWindowProc.
    auto* self = win::WindowSelf<Impl>(hwnd, msg, lp);
    if (!self)
        return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_ERASEBKGND:
        // Background erasing is skipped because WM_PAINT fills the whole client area, which avoids
        // a flash of another colour.
        return 1;
    case WM_LBUTTONDOWN:
        // A click on the empty design area takes the keyboard away from any page object.
        SetFocus(self->keySink_);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        // A system colour ("Button Face") is painted as the system has it now.
        COLORREF bg = win::ResolveColor(self->settings_.backgroundColor);
        HBRUSH brush = CreateSolidBrush(bg);
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

void MainForm::Impl::InitMenu(HMENU menu) {
    const NodeInfo* sel = Selected();
    // Level 1 and deeper means a page or something inside it is selected; level 2 with an object
    // means an object is.
    bool onPage = sel && sel->level >= 1;
    bool onObject = sel && sel->level >= 2 && sel->object;
    if (menu == fileMenu_) {
        // The Reopen list is rebuilt each time the File menu opens, with ids kReopenFirst plus
        // each item's index in the recent folders, which Command uses to find the folder.
        while (GetMenuItemCount(reopenMenu_) > 0)
            DeleteMenu(reopenMenu_, 0, MF_BYPOSITION);
        auto items =
            ReopenItems(settings_, [](const std::string& f) { return fsys::DirectoryExists(f); });
        for (const auto& item : items)
            AppendMenuW(reopenMenu_, MF_STRING, kReopenFirst + static_cast<UINT>(item.index),
                        win::Widen(item.caption).c_str());
        if (items.empty())
            AppendMenuW(reopenMenu_, MF_STRING | MF_GRAYED, kReopenEmpty, L"(Empty)");
        Enable(fileMenu_, kSaveObject, onObject);
        Enable(fileMenu_, kLoadObject, onObject);
        Enable(fileMenu_, kWizard, true);
        // Publishing needs a project folder.
        Enable(fileMenu_, kSavePublish, !ep_.folder.empty());
    } else if (menu == editMenu_) {
        for (UINT id : {kCut, kCopy, kDelete})
            Enable(editMenu_, id, onObject);
        // Paste needs a page and the editor's own clipboard format.
        Enable(editMenu_, kPaste, onPage && IsClipboardFormatAvailable(clipFormat_));
        for (UINT id : {kUndo, kRedo, kAlignGrid, kAlignLeft, kAlignCenterH, kAlignRight, kAlignTop,
                        kAlignCenterV, kAlignBottom, kBringFront, kSendBack}) {
            bool on = false;
            surface_->ItemState(id, on);
            // These states come from the surface. They are set through menu_, because the align
            // items sit in a submenu that EnableMenuItem finds by searching by id.
            EnableMenuItem(menu_, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
        }
    } else if (menu == pageMenu_) {
        Enable(pageMenu_, kDuplicatePage, onPage);
        Enable(pageMenu_, kDeletePage, onPage);
        // Preview needs a selected page and a loaded page index of zero or more.
        Enable(pageMenu_, kPreview, onPage && ep_.loadedPage >= 0);
        Enable(pageMenu_, kLoadTemplate, onPage);
        // Moving is offered only on page nodes themselves, not on objects.
        Enable(pageMenu_, kMoveUp, sel && sel->level == 1);
        Enable(pageMenu_, kMoveDown, sel && sel->level == 1);
    } else if (menu == toolsMenu_) {
        Enable(toolsMenu_, kPageTemplates, !ep_.folder.empty());
        bool on = false;
        // Whether an object can be added to the templates is decided by the surface.
        surface_->ItemState(kAddToTemplates, on);
        Enable(toolsMenu_, kAddToTemplates, on);
    }
}

void MainForm::Impl::Command(UINT id) {
    // A greyed item is refused as the menu itself refuses it (shortcuts
    // reach here without the menu opening, so the state is computed).
    HMENU owner = nullptr;
    // Finds the popup that holds this id; GetMenuState returns -1 for a popup that does not.
    for (HMENU m : {fileMenu_, editMenu_, pageMenu_, toolsMenu_})
        if (GetMenuState(m, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
            owner = m;
            break;
        }
    if (owner) {
        // The owner's states are computed now, so a shortcut for a greyed item is dropped just as
        // a click on it would be.
        InitMenu(owner);
        if (GetMenuState(owner, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED))
            return;
    }
    // A guarded command is dropped when the inspector refuses its value.
    if (Guarded(id) && !CommitPendingEdit())
        return;
    // Reopen ids are checked against the list size and the folder's existence again, because the
    // list or the disk may have changed since the menu was built.
    if (id >= kReopenFirst && id < kReopenFirst + kRecentCount) {
        size_t i = id - kReopenFirst;
        if (i < settings_.recentFolders.size()) {
            std::string folder = settings_.recentFolders[i];
            if (!folder.empty() && fsys::DirectoryExists(folder) && ConfirmLeave())
                Open(folder);
        }
        return;
    }
    switch (id) {
    case kNewProject:
        NewProject();
        break;
    case kOpen:
        OpenCommand();
        break;
    case kSave:
        Save();
        break;
    case kSaveAs:
        SaveAs();
        break;
    case kSaveTest:
        SaveAndTest();
        break;
    case kSavePublish:
        PublishCommand();
        break;
    case kWizard:
        WizardCommand();
        break;
    case kLoadTemplate:
        LoadTemplateCommand();
        break;
    case kPageTemplates:
        PageTemplatesCommand();
        break;
    case kSaveObject:
        SaveObjectToFile();
        break;
    case kLoadObject:
        LoadObjectFromFile();
        break;
    case kExit:
        // Exit posts WM_CLOSE so it goes through the same refusal and ConfirmLeave checks as
        // closing the window.
        PostMessageW(frame_, WM_CLOSE, 0, 0);
        break;
    case kCut:
        // Cut deletes only after the copy succeeded, so a failed copy loses nothing.
        if (CopyObjects())
            DeleteObjects();
        break;
    case kCopy:
        CopyObjects();
        break;
    case kPaste:
        PasteObjects();
        break;
    case kDelete:
        DeleteObjects();
        break;
    case kAddPage:
        AddPageCommand(false);
        break;
    case kDuplicatePage:
        AddPageCommand(true);
        break;
    case kDeletePage:
        DeletePageCommand();
        break;
    case kMoveUp:
        MovePageCommand(-1);
        break;
    case kMoveDown:
        MovePageCommand(+1);
        break;
    case kDisplayGrid:
        // Grid display is flipped, its check mark updated, saved, then the surface told to redraw.
        settings_.displayGrid = !settings_.displayGrid;
        CheckMenuItem(toolsMenu_, kDisplayGrid, settings_.displayGrid ? MF_CHECKED : MF_UNCHECKED);
        WriteSettingsKey([&](IniFile& ini) { WriteGridSettings(ini, settings_); });
        surface_->Command(kDisplayGrid);
        break;
    case kSnapGrid:
        // Snap is flipped and saved but not passed to the surface.
        settings_.snapToGrid = !settings_.snapToGrid;
        CheckMenuItem(toolsMenu_, kSnapGrid, settings_.snapToGrid ? MF_CHECKED : MF_UNCHECKED);
        WriteSettingsKey([&](IniFile& ini) { WriteGridSettings(ini, settings_); });
        break;
    case kGridSize:
        GridSizeCommand();
        break;
    case kBackground:
        // When a colour is picked, the design area is invalidated to repaint with the new
        // background, and the setting is saved.
        if (actions::PickColor(frame_, settings_.backgroundColor)) {
            InvalidateRect(design_, nullptr, FALSE);
            WriteSettingsKey([&](IniFile& ini) { WriteGridSettings(ini, settings_); });
            WriteWindowSnapshot();
        }
        break;
    case kHelpDoc: {
        std::string guide = fsys::Join(env_.programFolder, "Help\\index.html");
        // A missing guide is reported in a message box instead of asking the shell to open a file
        // that is not there.
        if (!fsys::FileExists(guide))
            win::UI().Show("The user guide is missing: \"" + guide + "\".", "Help",
                           mb::kOk | mb::kIconInformation);
        else
            ShellExecuteW(frame_, L"open", win::Widen(guide).c_str(), nullptr, nullptr,
                          SW_SHOWNORMAL);
        break;
    }
    case kWhatsNew:
        WhatsNew(true);
        break;
    case kAbout:
        ShowAboutBox(frame_, env_.ownVersion);
        break;
    case kSupport:
        // The mail subject carries "Orvexa" and the running version, with the space written as %20
        // so the address stays valid.
        OpenAddress("mailto:" + std::string(kSupportAddress) + "?subject=Orvexa%20" +
                    env_.ownVersion);
        break;
    case kHomePage:
        OpenAddress(kHomePageAddress);
        break;
    case kPreview:
        PreviewPage();
        break;
    case kAccessibility:
        AccessibilityCommand();
        break;
    default:
        // Every id not handled above goes to the design surface.
        surface_->Command(id);
        break;
    }
    // The toolbar's states are refreshed after the command, unless the frame no longer exists.
    if (frame_ && IsWindow(frame_))
        UpdateToolbar();
}

// ---------------------------------------------------------------- public

MainForm::MainForm(EditorProject& ep, const EditorEnvironment& env)
    : impl_(std::make_unique<Impl>(ep, env)) {
    // The whole window is built in the constructor; the destructor releases it through Destroy.
    impl_->Create();
}

MainForm::~MainForm() {
    impl_->Destroy();
}

HWND MainForm::Handle() const {
    return impl_->frame_;
}

bool MainForm::PreTranslate(MSG& msg) {
    // When this returns true the message loop neither translates nor dispatches the message.
    return impl_->PreTranslate(msg);
}

bool MainForm::Closed() const {
    return impl_->closed_;
}

void RunEditor(EditorProject& ep, const EditorEnvironment& env) {
    MainForm form(ep, env);
    MSG msg;
    // The loop ends when the frame is destroyed and sets closed_, or when GetMessageW returns 0
    // for WM_QUIT or -1 on error.
    while (!form.Closed() && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (form.PreTranslate(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace orv::editor
