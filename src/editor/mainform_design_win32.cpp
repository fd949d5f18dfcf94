// The design surface: creating its windows, the object palette, the objects
// made, aligned and reordered on the page, undo and redo, and the template
// palette. The frame, the picture and the gestures have files of their own
// (design/frame_win32.cpp, design/picture_win32.cpp, design/gestures_win32.cpp).
#include "editor/design/surface_live_win32.h"
#include "editor/design/surface_win32.h"

#include "base/fsys.h"
#include "base/stream.h"
#include "editor/mainform_impl.h"

#include "editor/icons_win32.h"
#include "editor/page_thumbnail_win32.h"
#include "editor/templates/template_files.h"
#include "gfx/stretch.h"
#include "model/object_template.h"
#include "objects/containers.h"
#include "player/placement.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/platform.h"
#include "win/services.h"
#include "win/window_self.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>

namespace orv::editor {

using design::Box;
using design::Pt;
using model::TAuObject;
using model::TAuObjectKind;

namespace {

// A step of the loaded page with what the page tree and the design view
// have selected now.
UndoStep SelectedPageStep(int page, std::vector<uint8_t> bytes, const TAuObject* root,
                          const NodeInfo* sel) {
    // The step brings the page back from bytes written before a change; with a page root loaded,
    // the current selection is noted on it so that undo and redo can select the same objects
    // again.
    UndoStep step = PageStep(page, std::move(bytes));
    // Nodes at level 2 and deeper are objects. A page or project node passes null, so no object is
    // named as the focus.
    if (root)
        NoteSelection(step, *root, sel && sel->level >= 2 ? sel->object : nullptr);
    return step;
}

// These names are registered in Create. The design window's class also asks for double-click
// messages.
constexpr const wchar_t* kDesignWindowClass = L"OrvexaDesignWindow";
constexpr const wchar_t* kPaletteClass = L"OrvexaObjectPalette";
constexpr const wchar_t* kTemplatesClass = L"OrvexaTemplatePalette";
// A kind's button gets this base plus its kind code, so the id maps straight back to the kind. A
// kind with code 5 gets 1005, and Select gets 999.
constexpr UINT kPaletteFirst = 1000; // + kind code; the Select button is kPaletteFirst - 1
// How far one press on an arrow of the object palette's scroller moves it.
constexpr int kPaletteScrollStep = 31;

// Pairs a palette button's kind with the text its tooltip shows. PaletteProc looks the text up by
// command id.
struct PaletteButton {
    TAuObjectKind kind;
    const char* hint;
};
// The palette's buttons after Select, in their order on the bar.
constexpr PaletteButton kPalette[] = {
    {TAuObjectKind::ScrollBox, "Add ScrollBox (Container)"},
    {TAuObjectKind::Panel, "Add Panel (Container)"},
    {TAuObjectKind::TabNotebook, "Add TabNotebook (Container)"},
    {TAuObjectKind::GroupBox, "Add GroupBox (Container)"},
    {TAuObjectKind::Button, "Add Button (Window)"},
    {TAuObjectKind::ImageButton, "Add ImageButton"},
    {TAuObjectKind::Image, "Add Image"},
    {TAuObjectKind::Bevel, "Add Bevel"},
    {TAuObjectKind::SimpleText, "Add SimpleText"},
    {TAuObjectKind::ScrollText, "Add ScrollText"},
    {TAuObjectKind::Link, "Add Link"},
    {TAuObjectKind::Splitter, "Add Splitter"},
    {TAuObjectKind::FadeButton, "Add FadeButton (Alpha and Fade)"},
    {TAuObjectKind::Label, "Add Label (Alpha and Fade)"},
    {TAuObjectKind::Text, "Add Text (Alpha and Fade)"},
    {TAuObjectKind::Shape, "Add Shape (Alpha and Fade)"},
    {TAuObjectKind::Balloon, "Add Balloon (Alpha and Fade)"},
    {TAuObjectKind::Note, "Add Note (Alpha and Fade)"},
    {TAuObjectKind::ListBox, "Add ListBox (Window)"},
    {TAuObjectKind::DropDownList, "Add DropDownList (Window)"},
    {TAuObjectKind::ListView, "Add ListView (Window)"},
    {TAuObjectKind::TreeView, "Add TreeView (Window)"},
    {TAuObjectKind::ShellListView, "Add ShellListView (Window)"},
    {TAuObjectKind::ShellTreeView, "Add ShellTreeView (Window)"},
    {TAuObjectKind::TextBox, "Add TextBox (Window)"},
    {TAuObjectKind::RichText, "Add RichText (Window)"},
    {TAuObjectKind::Browser, "Add Browser (Window)"},
    {TAuObjectKind::MediaPlayer, "Add MediaPlayer (Window)"},
    {TAuObjectKind::FlashPlayer, "Add FlashPlayer (Window)"},
    {TAuObjectKind::SlideShow, "Add SlideShow (Window)"},
    {TAuObjectKind::Edit, "Add Edit (Window)"},
    {TAuObjectKind::UserPassword, "Add UserPassword (Window)"},
    {TAuObjectKind::CheckBox, "Add CheckBox (Window)"},
    {TAuObjectKind::RadioButton, "Add RadioButton (Window)"},
};

// The Splitter message is shared with the surface class, so CreateAt and InsertTemplate show the
// same text.
constexpr const char* kSplitterText = DesignSurface::kSplitterText;
constexpr const char* kSplitterCaption = DesignSurface::kSplitterCaption;
constexpr const char* kAddTemplatesText =
    "Add selected object(s) to current object template group, continue?";
constexpr const char* kPageIconText = "The page icon changed.";
constexpr const char* kTemplateHint = "You can drag and drop the item to the page";

// Kinds whose new objects show their name as their caption or text.
bool ShowsName(TAuObjectKind k) {
    using K = TAuObjectKind;
    // CreateAt uses this to give a new object its name as caption, or as its one line of text.
    // TabSheet is listed, although it has no palette button.
    switch (k) {
    case K::Panel:
    case K::TabSheet:
    case K::GroupBox:
    case K::Button:
    case K::ImageButton:
    case K::SimpleText:
    case K::ScrollText:
    case K::Link:
    case K::Label:
    case K::Text:
    case K::Shape:
    case K::Balloon:
    case K::Note:
    case K::TextBox:
    case K::RichText:
    case K::Edit:
    case K::CheckBox:
    case K::RadioButton:
    case K::FadeButton:
        return true;
    default:
        return false;
    }
}

// Windowless kinds before the windowed ones among a container's children,
// each group in its order: windowed objects always cover drawn ones, so
// the stored order says so too.
void Partition(TAuObject& parent) {
    // Every child is taken out, then put back in two passes, windowless kinds first, each keeping
    // its relative order. For example, [Button A, Label B, Edit C, Image D] becomes [Label B,
    // Image D, Button A, Edit C].
    std::vector<std::unique_ptr<TAuObject>> all;
    while (parent.ChildCount() > 0)
        all.push_back(parent.TakeChild(0));
    // A child moved back in the first pass leaves a null pointer behind, so the `c &&` test makes
    // the second pass skip it.
    for (bool windowless : {true, false})
        for (auto& c : all)
            if (c && model::FactsOf(c->Kind()).windowless == windowless)
                parent.AddChild(std::move(c));
}

} // namespace

// The surface reads and changes the main form's state (host, tree, settings, project) directly
// through this reference.
DesignSurface::DesignSurface(MainForm::Impl& form) : f_(form) {}

// Undoes the two subclasses that Create installed, with the same ids 1 and 2. The surface owns
// both image lists.
DesignSurface::~DesignSurface() {
    if (f_.keySink_)
        RemoveWindowSubclass(f_.keySink_, KeySinkProc, 1);
    if (f_.design_)
        RemoveWindowSubclass(f_.design_, AreaProc, 2);
    if (paletteImages_)
        ImageList_Destroy(paletteImages_);
    if (thumbs_)
        ImageList_Destroy(thumbs_);
}

// ------------------------------------------------------------ creation

void DesignSurface::Create() {
    // One WNDCLASSW is filled once and changed field by field for the three classes. The brush set
    // for the palette also stays in place for the template class.
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpfnWndProc = WindowProc;
    wc.lpszClassName = kDesignWindowClass;
    wc.style = CS_DBLCLKS;
    RegisterClassW(&wc);
    // Only the design window asks for double clicks, so the style is cleared before the other two
    // classes are registered.
    wc.style = 0;
    wc.lpfnWndProc = PaletteProc;
    wc.lpszClassName = kPaletteClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&wc);
    wc.lpfnWndProc = TemplatesProc;
    wc.lpszClassName = kTemplatesClass;
    RegisterClassW(&wc);

    // The live view is built over the page host before the windows that use it are created.
    live_ = std::make_unique<Live>(*f_.host_);
    // Passing this as the creation parameter lets WindowSelf find the surface from the window
    // procedures. The real size comes later.
    window_ = CreateWindowExW(0, kDesignWindowClass, L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU, 8,
                              8, 100, 100, f_.design_, nullptr, inst, this);
    // The palette and the template window are children of the main frame. Place gives them their
    // real bounds.
    palette_ = CreateWindowExW(0, kPaletteClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               10, 10, f_.frame_, nullptr, inst, this);
    // BuildPalette needs palette_ as its parent, so it runs only after that window exists.
    BuildPalette();
    templates_ = CreateWindowExW(0, kTemplatesClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                 0, 0, 10, 10, f_.frame_, nullptr, inst, this);
    // The tab control and the list are children of templates_, so their notifications reach
    // TemplatesProc.
    tabs_ = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                            10, 10, templates_, nullptr, inst, nullptr);
    // The list starts hidden. BuildTemplateGroups shows it only when there is at least one group.
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                            WS_CHILD | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 10, 10,
                            templates_, nullptr, inst, nullptr);
    // The ids 1 and 2 must match the ones the destructor removes. The surface pointer is the
    // reference data the subclass procedures receive.
    SetWindowSubclass(f_.keySink_, KeySinkProc, 1, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(f_.design_, AreaProc, 2, reinterpret_cast<DWORD_PTR>(this));
    // Runs last, because it fills tabs_ and list_ and attaches the hint to them.
    BuildTemplateGroups();
}

void DesignSurface::BuildPalette() {
    // The bar sits in a page scroller: where the row is narrower than its
    // buttons, arrows at its ends scroll it a step at a time.
    HINSTANCE inst = GetModuleHandleW(nullptr);
    // The page scroller class has to be registered through InitCommonControlsEx before a window of
    // it can be created.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PAGESCROLLER_CLASS};
    InitCommonControlsEx(&icc);
    paletteScroller_ = CreateWindowExW(0, WC_PAGESCROLLERW, L"", WS_CHILD | WS_VISIBLE | PGS_HORZ,
                                       0, 0, 10, 10, palette_, nullptr, inst, nullptr);
    // CCS_NORESIZE and CCS_NOPARENTALIGN stop the toolbar from sizing and placing itself. The
    // scroller positions it instead.
    paletteBar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                                  WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                      CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN,
                                  0, 0, 10, 10, paletteScroller_, nullptr, inst, nullptr);
    // Hints and clicks are answered by the palette window.
    SendMessageW(paletteBar_, TB_SETPARENT, reinterpret_cast<WPARAM>(palette_), 0);
    // Must come before TB_ADDBUTTONSW, so the toolbar reads the TBBUTTON array with the right
    // size.
    SendMessageW(paletteBar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    std::vector<TBBUTTON> buttons;
    // Select uses image 0 and starts checked.
    TBBUTTON select{};
    select.iBitmap = 0;
    select.idCommand = static_cast<int>(kPaletteFirst - 1);
    select.fsState = TBSTATE_ENABLED | TBSTATE_CHECKED;
    // All buttons share BTNS_CHECKGROUP, so checking one unchecks the rest. ResetPalette and
    // PaletteKind depend on this.
    select.fsStyle = BTNS_CHECKGROUP;
    buttons.push_back(select);
    for (size_t i = 0; i < std::size(kPalette); ++i) {
        TBBUTTON b{};
        // Image indexes start at 1 because image 0 is the Select glyph. ApplyDpi adds the icons in
        // this same order.
        b.iBitmap = static_cast<int>(i + 1);
        b.idCommand = static_cast<int>(kPaletteFirst + static_cast<UINT>(kPalette[i].kind));
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = BTNS_CHECKGROUP;
        buttons.push_back(b);
    }
    SendMessageW(paletteBar_, TB_ADDBUTTONSW, buttons.size(),
                 reinterpret_cast<LPARAM>(buttons.data()));
    // Hands the bar to the scroller, which then asks PaletteProc for the bar's width through
    // PGN_CALCSIZE.
    SendMessageW(paletteScroller_, PGM_SETCHILD, 0, reinterpret_cast<LPARAM>(paletteBar_));
}

// Called again whenever the scale changes. Both image lists are rebuilt at the scaled size.
void DesignSurface::ApplyDpi(HFONT font) {
    SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The palette's pictures, drawn at the size they show at.
    int size = f_.Scale(16);
    // The old list is destroyed only after the toolbar holds the new one, so the toolbar never
    // points at a freed list.
    HIMAGELIST old = paletteImages_;
    paletteImages_ = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 40, 4);
    // Icons given to add are destroyed after adding, since the image list keeps its own copy.
    auto add = [&](HICON icon) {
        if (icon) {
            ImageList_AddIcon(paletteImages_, icon);
            DestroyIcon(icon);
        }
    };
    add(IconOf(GlyphPicture(Glyph::Select, size)));
    for (const auto& b : kPalette)
        add(KindIcon(b.kind, size));
    // The button size is the picture plus 7 by plus 6: a 16-pixel picture gives 23 by 22, and a
    // 24-pixel one gives 31 by 30.
    SendMessageW(paletteBar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(paletteImages_));
    // Buttons as large as at 96 DPI around the larger pictures.
    SendMessageW(paletteBar_, TB_SETBUTTONSIZE, 0, MAKELPARAM(size + 7, size + 6));
    // The bar's width changes with the button size, so the scroller re-queries it.
    SendMessageW(paletteScroller_, PGM_RECALCSIZE, 0, 0);
    if (old)
        ImageList_Destroy(old);
    // The template thumbnails: the stored previews enlarged to the cells.
    old = thumbs_;
    // Thumbnail cells are the stored preview size scaled. FillTemplates stretches previews to
    // exactly this size.
    thumbs_ = ImageList_Create(f_.Scale(model::kTemplatePreviewWidth),
                               f_.Scale(model::kTemplatePreviewHeight), ILC_COLOR32, 8, 8);
    ListView_SetImageList(list_, thumbs_, LVSIL_NORMAL);
    if (old)
        ImageList_Destroy(old);
    // The new list starts empty, so the current group's thumbnails are loaded again. Before any
    // group is built, this is skipped.
    if (!groups_.empty())
        FillTemplates();
}

// The whole bar's width: the page scroller shows a part of it.
int DesignSurface::PaletteWidth() const {
    // The right edge of the last button, in bar coordinates, is the full width of the bar. No
    // buttons, or a failed rect query, gives 0.
    int count = static_cast<int>(SendMessageW(paletteBar_, TB_BUTTONCOUNT, 0, 0));
    RECT last{};
    if (count <= 0 || !SendMessageW(paletteBar_, TB_GETITEMRECT, static_cast<WPARAM>(count - 1),
                                    reinterpret_cast<LPARAM>(&last)))
        return 0;
    return static_cast<int>(last.right);
}

int DesignSurface::PaletteHeight() const {
    if (!paletteBar_)
        return 0;
    // TB_GETBUTTONSIZE packs the width into the low word and the height into the high word.
    DWORD size = static_cast<DWORD>(SendMessageW(paletteBar_, TB_GETBUTTONSIZE, 0, 0));
    // The bar keeps a margin above its buttons: the whole of them shows.
    RECT first{};
    SendMessageW(paletteBar_, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    // The taller of the button height and the first button's bottom, plus 2. A height of 22 with a
    // bottom of 24 gives 26.
    return std::max(static_cast<int>(HIWORD(size)), static_cast<int>(first.bottom)) + 2;
}

void DesignSurface::Place(const RECT& row, int toolbarWidth, const RECT& templates) {
    int h = PaletteHeight();
    // The palette starts where the row's toolbar ends and takes the rest of the row. Its width is
    // clamped at 0 when the toolbar is wider.
    int left = static_cast<int>(row.left) + toolbarWidth;
    MoveWindow(palette_, left, static_cast<int>(row.top),
               std::max(0, static_cast<int>(row.right) - left), h, TRUE);
    // The scroller sits 1 pixel below the palette's top and is 1 pixel shorter, so it stays inside
    // the palette.
    MoveWindow(paletteScroller_, 0, 1, std::max(0, static_cast<int>(row.right) - left), h - 1,
               TRUE);
    SendMessageW(paletteScroller_, PGM_RECALCSIZE, 0, 0);
    // The scroller decides which arrows to show when its position is set;
    // a step forward and back again makes it do so for the new width.
    auto pos = static_cast<int>(SendMessageW(paletteScroller_, PGM_GETPOS, 0, 0));
    // The net position is unchanged. Only the arrows are recomputed.
    SendMessageW(paletteScroller_, PGM_SETPOS, 0, pos + 1);
    SendMessageW(paletteScroller_, PGM_SETPOS, 0, pos);
    // The template window, the tab control and the list are laid out from the given rectangle.
    int tw = static_cast<int>(templates.right - templates.left);
    int th = static_cast<int>(templates.bottom - templates.top);
    MoveWindow(templates_, templates.left, templates.top, tw, th, TRUE);
    MoveWindow(tabs_, 0, 0, tw, th, TRUE);
    RECT inner{0, 0, tw, th};
    // With FALSE, the call turns the tab control's whole rectangle into its display area below the
    // tabs, and the list fills that area.
    TabCtrl_AdjustRect(tabs_, FALSE, &inner);
    MoveWindow(list_, inner.left, inner.top, std::max(0L, inner.right - inner.left),
               std::max(0L, inner.bottom - inner.top), TRUE);
    // The list and the tab control are siblings. Raising the list keeps the tab control from
    // painting over it.
    SetWindowPos(list_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Scans in palette order and returns the code of the checked kind. With Select checked, it returns
// -1.
int DesignSurface::PaletteKind() const {
    for (const auto& b : kPalette) {
        UINT id = kPaletteFirst + static_cast<UINT>(b.kind);
        if (SendMessageW(paletteBar_, TB_ISBUTTONCHECKED, id, 0))
            return static_cast<int>(b.kind);
    }
    return -1;
}

void DesignSurface::ResetPalette() {
    // Because all buttons are one check group, checking Select unchecks any kind button. After one
    // object is made, the palette goes back to selecting.
    SendMessageW(paletteBar_, TB_CHECKBUTTON, kPaletteFirst - 1, TRUE);
}

// ------------------------------------------------------------ objects

void DesignSurface::StoreBoundsOf(TAuObject& obj) {
    // Copies the control's current bounds into the record. An object without a control keeps its
    // stored bounds.
    if (objects::TAuControl* c = objects::ControlOf(obj))
        objects::StoreBounds(*c);
}

TAuObject* DesignSurface::TreeObject() const {
    const NodeInfo* sel = f_.Selected();
    // Gives an object only for a node of the loaded page at object level. Page and project nodes,
    // and nodes of other pages, give null, which disables the object commands.
    return sel && sel->level >= 2 && sel->page == f_.ep_.loadedPage ? sel->object : nullptr;
}

// The selected children of the tree object's parent. It is empty when no object is chosen or the
// chosen one is the root.
std::vector<TAuObject*> DesignSurface::SelectedSiblings() const {
    TAuObject* t = TreeObject();
    if (!t || !t->Parent())
        return {};
    return design::SelectedChildren(*t->Parent());
}

bool DesignSurface::CreateAt(TAuObjectKind kind, TAuObject& container, Pt p) {
    // A refused kind returns before anything is recorded or added.
    if (!design::AcceptsChild(container, kind)) {
        // The container search gives a container, so only a Splitter on a
        // Panel or the page lands here.
        if (kind == TAuObjectKind::Splitter)
            win::UI().Show(kSplitterText, kSplitterCaption, mb::kOk | mb::kIconInformation);
        return false;
    }
    // New children go into the window the container's control gives for them. Without that window
    // nothing is made and no undo step is taken.
    objects::TAuControl* parentCtl = objects::ControlOf(container);
    win::WinControl* into = parentCtl ? parentCtl->ChildParent() : nullptr;
    if (!into)
        return false;
    // The snapshot is taken before any change, so undo brings back the page without the new
    // object.
    BeforeChange();
    // The position becomes relative to the container's design box. A click at (130, 90) in a Panel
    // whose box starts at (100, 60) gives Left 30 and Top 20.
    Box cb = live_->DesignBox(container);
    // The page root has no parent, so its origin is (0, 0) and the point is used as given.
    if (!container.Parent())
        cb = {0, 0, 0, 0};
    int x = p.x - cb.x, y = p.y - cb.y;
    if (f_.settings_.snapToGrid) {
        x = design::SnapToGrid(x, f_.settings_.gridSizeX);
        y = design::SnapToGrid(y, f_.settings_.gridSizeY);
    }
    auto fresh = std::make_unique<TAuObject>(kind);
    fresh->Name = model::NewObjectName(&container, kind);
    fresh->Left = x;
    fresh->Top = y;
    TAuObject& rec = container.AddChild(std::move(fresh));
    objects::TAuControl* ctl = objects::CreateKindControl(rec, *into, *f_.host_);
    // The record was just appended, so removing the last child takes out exactly that record
    // again.
    if (!ctl) {
        container.TakeChild(container.ChildCount() - 1);
        ResetPalette();
        return false;
    }
    objects::ApplySharedProperties(*ctl, false);
    // TextBox and RichText take the name as their single line. The other kinds listed in ShowsName
    // take it as their caption.
    if (ShowsName(kind))
        if (model::ActionTarget* t = f_.host_->TargetOf(rec)) {
            if (kind == TAuObjectKind::TextBox || kind == TAuObjectKind::RichText)
                t->SetLines({rec.Name});
            else
                t->SetCaption(rec.Name);
        }
    // Reads the bounds the control actually took back into the record, after shared properties and
    // caption were applied.
    StoreBoundsOf(rec);
    // Keeps windowless kinds before windowed ones. A new windowless object may move ahead of
    // windowed siblings.
    Partition(container);
    ResetPalette();
    // The new object becomes the only selected one.
    design::ClearSelection(*Root());
    rec.Selected = true;
    f_.SetPageModified();
    // RefreshTree gives the record its TreeNode. The record's node is selected only after that.
    f_.RefreshTree();
    if (rec.TreeNode)
        TreeView_SelectItem(f_.tree_, static_cast<HTREEITEM>(rec.TreeNode));
    Repaint();
    return true;
}

void DesignSurface::CreateTabSheet() {
    // Works with either the TabNotebook or one of its TabSheets chosen in the tree. A sheet leads
    // to its parent notebook.
    TAuObject* t = TreeObject();
    if (!t)
        return;
    TAuObject* book = t->Kind() == TAuObjectKind::TabSheet ? t->Parent() : t;
    if (!book || book->Kind() != TAuObjectKind::TabNotebook)
        return;
    objects::TAuControl* bc = objects::ControlOf(*book);
    if (!bc)
        return;
    BeforeChange();
    auto fresh = std::make_unique<TAuObject>(TAuObjectKind::TabSheet);
    fresh->Name = model::NewObjectName(book, TAuObjectKind::TabSheet);
    TAuObject& rec = book->AddChild(std::move(fresh));
    // Sheets live in the notebook's own window, so that control must be a WinControl. Otherwise
    // the record is taken out again.
    auto* bookWindow = dynamic_cast<win::WinControl*>(&bc->Ctl());
    objects::TAuControl* ctl =
        bookWindow ? objects::CreateKindControl(rec, *bookWindow, *f_.host_) : nullptr;
    if (!ctl) {
        book->TakeChild(book->ChildCount() - 1);
        return;
    }
    objects::ApplySharedProperties(*ctl, false);
    if (model::ActionTarget* at = f_.host_->TargetOf(rec))
        at->SetCaption(rec.Name);
    // The notebook's icons are rebuilt so the new sheet gets its place among them.
    if (auto* nb = dynamic_cast<objects::TAuTabNotebook*>(bc))
        nb->RebuildIcons();
    design::ClearSelection(*Root());
    rec.Selected = true;
    f_.SetPageModified();
    f_.RefreshTree();
    if (rec.TreeNode)
        TreeView_SelectItem(f_.tree_, static_cast<HTREEITEM>(rec.TreeNode));
    Repaint();
}

// Moves the tree's selection to follow the objects selected on the page,
// without the tree's change handler clearing that selection.
void DesignSurface::SyncTree() {
    TAuObject* root = Root();
    if (!root)
        return;
    TAuObject* current = TreeObject();
    // Stale means the tree still shows an object that is no longer selected on the page.
    bool stale = current && !current->Selected;
    TAuObject* first = nullptr;
    // The callback always returns false, so the walk never stops early. first keeps the first
    // selected object in the walk's order.
    design::FindFrontmost(*root, [&](TAuObject& o) {
        if (o.Selected && !first)
            first = &o;
        return false;
    });
    // The tree keeps its current object while that object is still selected. Otherwise it moves to
    // the first selected one.
    TAuObject* target = first;
    if (current && !stale)
        target = current;
    HTREEITEM item = nullptr;
    // With nothing selected, the page node is found by position. The root's children are the pages
    // in order, so a loaded page 2 is the third child.
    if (!first) {
        // Nothing selected: the page node.
        HTREEITEM rootNode = TreeView_GetRoot(f_.tree_);
        item = TreeView_GetChild(f_.tree_, rootNode);
        for (int i = 0; item && i < f_.ep_.loadedPage; ++i)
            item = TreeView_GetNextSibling(f_.tree_, item);
    } else if (target) {
        item = static_cast<HTREEITEM>(target->TreeNode);
    }
    // Selecting the item already shown is skipped.
    if (!item || item == TreeView_GetSelection(f_.tree_))
        return;
    // While building_ is set, the tree's change handler ignores the selection. The previous value
    // is restored, not cleared, because this may run during a build.
    bool was = f_.building_;
    f_.building_ = true;
    TreeView_SelectItem(f_.tree_, item);
    f_.building_ = was;
}

void DesignSurface::Align(design::AlignEdge edge) {
    // The tree object is the reference, and the others follow its bounds.
    TAuObject* ref = TreeObject();
    if (!ref || !objects::ControlOf(*ref))
        return;
    Box rb = BoundsOf(objects::ControlOf(*ref)->Ctl());
    // Only selected siblings that have a control are moved.
    std::vector<TAuObject*> others;
    for (TAuObject* o : SelectedSiblings())
        if (o != ref && objects::ControlOf(*o))
            others.push_back(o);
    // When nothing would move, no undo step is recorded.
    if (others.empty())
        return;
    // One snapshot covers all the aligned objects, so one undo puts them all back.
    BeforeChange();
    for (TAuObject* o : others) {
        win::Control& c = objects::ControlOf(*o)->Ctl();
        Box b = design::AlignTo(rb, BoundsOf(c), edge);
        c.SetBounds(b.x, b.y, b.w, b.h);
        StoreBoundsOf(*o);
    }
    f_.SetPageModified();
    Repaint();
}

void DesignSurface::AlignToGrid() {
    // A Left or Top still being typed in the inspector lands first, so the
    // snap starts from it and is not undone by it afterwards.
    if (!f_.CommitPendingEdit())
        return;
    // The snapshot is taken once, before any object moves.
    std::vector<TAuObject*> sel = SelectedSiblings();
    std::vector<uint8_t> before = PageBytes();
    bool changed = false;
    for (TAuObject* o : sel) {
        objects::TAuControl* tc = objects::ControlOf(*o);
        if (!tc)
            continue;
        win::Control& c = tc->Ctl();
        int x = design::SnapToGrid(c.Left(), f_.settings_.gridSizeX);
        int y = design::SnapToGrid(c.Top(), f_.settings_.gridSizeY);
        // Objects already on the grid are skipped. A step is recorded only when the first object
        // actually moves, so a snap that changes nothing leaves the history as it was.
        if (x == c.Left() && y == c.Top())
            continue;
        if (!changed)
            history_.Record(
                SelectedPageStep(f_.ep_.loadedPage, std::move(before), Root(), f_.Selected()));
        // The changed flag also guards the move of before, which is consumed only once.
        changed = true;
        c.SetPosition(x, y);
        StoreBoundsOf(*o);
    }
    if (changed) {
        f_.SetPageModified();
        Repaint();
    }
}

void DesignSurface::ZOrder(bool front) {
    TAuObject* t = TreeObject();
    // TabSheets are not reordered here. ItemState disables both commands for them.
    if (!t || !t->Parent() || t->Kind() == TAuObjectKind::TabSheet)
        return;
    TAuObject* parent = t->Parent();
    int i = parent->IndexOf(t);
    int last = static_cast<int>(parent->ChildCount()) - 1;
    // An object already at the front or the back needs no change.
    if ((front && i == last) || (!front && i == 0))
        return;
    // The parent is found in the copy by its place, not its name: two
    // siblings may share a name in a stored project.
    ObjectPlace parentPlace = PlaceOf(*parent), movedPlace;
    // The page is written, reordered and read back, so the controls are
    // built again in the new order.
    bool done = f_.EditPage([&](model::TPageRecord& page) {
        // The place was taken from the live page and is resolved in the record that EditPage
        // passes in. The index i is checked against that record's own child count.
        TAuObject* p = MainForm::Impl::Resolve(page, parentPlace);
        if (!p || i >= static_cast<int>(p->ChildCount()))
            return false;
        // The reference is taken before the move, so its new place can be read after it.
        TAuObject& child = p->Child(static_cast<size_t>(i));
        // Front moves the child to the end of the list and back moves it to the start. Later
        // children cover earlier ones.
        ReorderChild(*p, i, front ? static_cast<int>(p->ChildCount()) - 1 : 0);
        movedPlace = PlaceOf(child);
        return true;
    });
    // The page has been loaded again, so the moved object is found by its new place in the new
    // root.
    TAuObject* moved = done && Root() ? ObjectAt(*Root(), movedPlace) : nullptr;
    if (moved)
        moved->Selected = true;
    // RefreshTree builds nodes for the new objects. The selection is then set with building_
    // raised so the handler does not clear it.
    f_.RefreshTree();
    if (moved && moved->TreeNode) {
        bool was = f_.building_;
        f_.building_ = true;
        TreeView_SelectItem(f_.tree_, static_cast<HTREEITEM>(moved->TreeNode));
        f_.building_ = was;
    }
    // The page's controls are new, so the design frame is rebuilt over them.
    RebuildFrame();
}

// ------------------------------------------------------------ commands

bool DesignSurface::ItemState(UINT id, bool& enabled) const {
    // Returns true only for ids of the design surface and sets enabled only then. Any other id
    // returns false for the caller to handle.
    TAuObject* t = TreeObject();
    switch (id) {
    case kUndo:
        enabled = history_.CanUndo();
        return true;
    case kRedo:
        enabled = history_.CanRedo();
        return true;
    case kAlignGrid:
        enabled = t != nullptr;
        return true;
    case kAlignLeft:
    case kAlignCenterH:
    case kAlignRight:
    case kAlignTop:
    case kAlignCenterV:
    case kAlignBottom:
        // Aligning needs a reference and at least one more selected sibling.
        enabled = t && SelectedSiblings().size() > 1;
        return true;
    case kBringFront:
    case kSendBack:
        enabled = t && t->Kind() != TAuObjectKind::TabSheet;
        return true;
    case kAddToTemplates:
        // The current group's folder must exist, because new templates are saved there.
        enabled = t && !GroupFolder().empty();
        return true;
    default:
        return false;
    }
}

bool DesignSurface::Command(UINT id) {
    // Returns true for every id handled here and false for others, so the main form can try its
    // own commands.
    switch (id) {
    case kUndo:
        Restore(true);
        return true;
    case kRedo:
        Restore(false);
        return true;
    case kAlignGrid:
        AlignToGrid();
        return true;
    case kAlignLeft:
        Align(design::AlignEdge::Left);
        return true;
    case kAlignCenterH:
        Align(design::AlignEdge::CenterH);
        return true;
    case kAlignRight:
        Align(design::AlignEdge::Right);
        return true;
    case kAlignTop:
        Align(design::AlignEdge::Top);
        return true;
    case kAlignCenterV:
        Align(design::AlignEdge::CenterV);
        return true;
    case kAlignBottom:
        Align(design::AlignEdge::Bottom);
        return true;
    case kBringFront:
        ZOrder(true);
        return true;
    case kSendBack:
        ZOrder(false);
        return true;
    case kAddToTemplates:
        AddToTemplates();
        return true;
    case kDisplayGrid:
        GridChanged();
        Repaint();
        return true;
    default:
        return false;
    }
}

// A click on the menu strip opens the menu editor on the page's menu bar,
// one below the page area the status panel editor on its status bar. True
// when the click was on one of them.
bool DesignSurface::EditFrameParts(Pt p) {
    if (!Root())
        return false;
    win::WinControl& area = f_.host_->PageArea();
    // Design points are relative to the page area. The menu strip lies just above it, in the
    // stripHeight_ pixels above 0: with a height of 20, y = -5 is on the strip and y = -25 is on
    // neither part.
    bool strip = p.y < 0 && p.y >= -stripHeight_;
    // Any point at or below the page area's height is taken as the status bar.
    bool status = p.y >= area.Height();
    if (!strip && !status)
        return false;
    actions::ActionEditContext ctx;
    ctx.project = &f_.ep_.project;
    ctx.projectFolder = f_.ep_.folder;
    model::TPageRecord& page = f_.host_->Page();
    ctx.pageRoot = page.Root.get();
    ctx.statusPanelCount = static_cast<int>(page.StatusBarPanels.size());
    // The snapshot is taken before the dialog, which edits the host's page record in place. It is
    // recorded only when the dialog reports a change.
    std::vector<uint8_t> before = PageBytes();
    bool changed = strip ? actions::EditMenuItems(window_, ctx, page.MenuBarItems)
                         : actions::EditStatusPanels(window_, page.StatusBarPanels);
    if (!changed)
        return true;
    if (!before.empty())
        history_.Record(
            SelectedPageStep(f_.ep_.loadedPage, std::move(before), Root(), f_.Selected()));
    // The page read again builds its menu bar and status bar from the
    // edited record (the status bar shows when it has panels).
    MemoryStream m(PageBytes());
    // The page is loaded again from the bytes just written, so the host builds its menu bar and
    // status bar from the edited lists.
    f_.host_->LoadPage(m, 0);
    f_.host_->ApplyPlacement();
    f_.MatchLiveNodes();
    f_.SetPageModified();
    f_.RefreshTree();
    RebuildFrame();
    return true;
}

// ------------------------------------------------------------ undo

std::vector<BoundsCopy> DesignSurface::CopyBounds(const std::vector<TAuObject*>& objects) {
    std::vector<BoundsCopy> copies;
    copies.reserve(objects.size());
    for (TAuObject* o : objects) {
        // Bounds are stored first, so each copy holds what the control shows now and not an older
        // record value.
        StoreBoundsOf(*o);
        copies.push_back({PlaceOf(*o), o->Left, o->Top, o->Width, o->Height});
    }
    return copies;
}

// Undoes or redoes a step of objects moved or sized: the objects take the
// step's bounds, and only their old and new places are painted again.
void DesignSurface::RestoreBounds(bool undo) {
    TAuObject* root = Root();
    if (!root)
        return;
    // The next step is read first to learn which objects it concerns. Their current bounds become
    // the step that undoes this one.
    const UndoStep& next = undo ? history_.NextUndo() : history_.NextRedo();
    std::vector<TAuObject*> objects;
    Box before;
    for (const BoundsCopy& b : next.bounds) {
        TAuObject* o = ObjectAt(*root, b.place);
        if (!o)
            continue;
        objects.push_back(o);
        // The union of the objects' old design boxes lets RepaintMoved clear the places they
        // leave.
        before = design::Union(before, live_->DesignBox(*o));
    }
    // The current bounds go onto the opposite list, and the step taken off is the one applied
    // below.
    UndoStep now = BoundsStep(f_.ep_.loadedPage, CopyBounds(objects));
    UndoStep step = undo ? history_.Undo(std::move(now)) : history_.Redo(std::move(now));
    std::vector<TAuObject*> moved;
    // Objects the step names that are no longer on the page, or that have no control, are skipped.
    for (const BoundsCopy& b : step.bounds) {
        TAuObject* o = ObjectAt(*root, b.place);
        objects::TAuControl* c = o ? objects::ControlOf(*o) : nullptr;
        if (!c)
            continue;
        o->Left = b.left;
        o->Top = b.top;
        o->Width = b.width;
        o->Height = b.height;
        // Record and control are set together, in page coordinates, so the inspector and the view
        // agree.
        c->Ctl().SetPageBounds(b.left, b.top, b.width, b.height);
        moved.push_back(o);
    }
    // SetPageModified runs only when the page is not yet marked.
    if (!f_.ep_.pageModified)
        f_.SetPageModified();
    RepaintMoved(moved, before);
    f_.RefreshInspectorValues();
}

std::vector<uint8_t> DesignSurface::PageBytes() {
    MemoryStream m;
    // With no page loaded, or when writing fails, the result is empty. Callers treat empty as
    // nothing to record.
    if (f_.ep_.loadedPage < 0 || !f_.host_->WritePage(m))
        return {};
    return std::move(m.Data());
}

void DesignSurface::BeforeChange() {
    if (f_.ep_.loadedPage < 0)
        return;
    // An empty write records nothing, so no step could restore an empty page.
    std::vector<uint8_t> bytes = PageBytes();
    if (!bytes.empty())
        history_.Record(
            SelectedPageStep(f_.ep_.loadedPage, std::move(bytes), Root(), f_.Selected()));
}

UndoStep DesignSurface::PageListState() {
    UndoStep s;
    const auto& pages = f_.ep_.project.Pages;
    // Every page is copied. The loaded page comes from its live objects, which may hold unsaved
    // edits, and the others come through LoadPageBytes.
    for (size_t i = 0; i < pages.size(); ++i) {
        PageCopy copy;
        copy.name = pages[i]->Name;
        // Only the loaded page's summary is rebuilt from its objects. Other pages keep their
        // stored summary.
        if (static_cast<int>(i) == f_.ep_.loadedPage && Root()) {
            copy.record = PageBytes();
            copy.summary = model::MakeObjectInfo(*Root());
        } else {
            copy.summary = pages[i]->Summary;
            // A page that cannot be read, or reads as empty, gives a default step whose pageList
            // is false. Callers check that flag.
            if (!model::LoadPageBytes(f_.ep_.project, static_cast<int>(i), f_.ep_.ProjectFile(),
                                      copy.record, win::UI()))
                return {};
        }
        if (copy.record.empty())
            return {};
        s.pages.push_back(std::move(copy));
    }
    // The project's start and exit actions are kept with the list and brought back with it.
    s.onStart = f_.ep_.project.OnStart;
    s.onExit = f_.ep_.project.OnExit;
    s.pageList = true;
    return s;
}

void DesignSurface::RecordPageBytes(std::vector<uint8_t> before) {
    // This is for callers that wrote the bytes themselves before a change. Nothing is recorded
    // without a loaded page or bytes.
    if (f_.ep_.loadedPage >= 0 && !before.empty())
        history_.Record(
            SelectedPageStep(f_.ep_.loadedPage, std::move(before), Root(), f_.Selected()));
}

void DesignSurface::BeforePageListChange() {
    // A list that cannot be fully copied clears the whole history instead of recording a partial
    // state.
    UndoStep s = PageListState();
    if (s.pageList)
        history_.Record(std::move(s));
    else
        history_.Clear(); // a page that cannot be read cannot be brought back
}

void DesignSurface::RestorePageList(bool undo) {
    // The present list becomes the opposite step. If it cannot be copied, nothing is undone.
    UndoStep now = PageListState();
    if (!now.pageList)
        return;
    // The step taken off the history is the one applied below.
    UndoStep step = undo ? history_.Undo(std::move(now)) : history_.Redo(std::move(now));
    // The tree's nodes of the loaded page's records go with them.
    f_.building_ = true;
    // Selecting the root while building_ is set leaves no node on the records that are about to be
    // freed.
    TreeView_SelectItem(f_.tree_, TreeView_GetRoot(f_.tree_));
    f_.building_ = false;
    auto& pages = f_.ep_.project.Pages;
    // Every page record is replaced by the step's copy, each held in memory as its Cache stream.
    pages.clear();
    for (auto& copy : step.pages) {
        auto entry = std::make_unique<model::TFormData>();
        entry->Name = copy.name;
        entry->Summary = std::move(copy.summary);
        entry->Cache = std::make_unique<MemoryStream>(std::move(copy.record));
        pages.push_back(std::move(entry));
    }
    f_.ep_.project.OnStart = std::move(step.onStart);
    f_.ep_.project.OnExit = std::move(step.onExit);
    // No page is loaded after the swap. Selecting one in the rebuilt tree loads it from its cache.
    f_.ep_.loadedPage = -1;
    f_.ep_.pageModified = false;
    f_.SetProjectModified();
    // The tree is rebuilt over the new list.
    f_.BuildTree();
}

void DesignSurface::Restore(bool undo) {
    // Page-list steps are checked first. They carry no single page.
    if (undo ? history_.UndoIsPageList() : history_.RedoIsPageList()) {
        RestorePageList(undo);
        return;
    }
    // A step whose page index no longer exists in the project is left alone.
    int page = undo ? history_.UndoPage() : history_.RedoPage();
    if (page < 0 || page >= static_cast<int>(f_.ep_.project.Pages.size()))
        return;
    // Objects of the loaded page moved back keep the selection as it is:
    // the records stay, only their bounds change.
    if (page == f_.ep_.loadedPage && (undo ? history_.UndoIsBounds() : history_.RedoIsBounds())) {
        RestoreBounds(undo);
        return;
    }
    // The step's page is selected (and so loaded) first; its nodes then
    // follow the restored records.
    HTREEITEM pageNode = f_.PageNode(page);
    // Selecting the page node loads the step's page through the tree's change handler.
    if (page != f_.ep_.loadedPage || TreeView_GetSelection(f_.tree_) != pageNode)
        TreeView_SelectItem(f_.tree_, pageNode);
    // If the page is still not the loaded one after the selection, nothing is restored.
    if (page != f_.ep_.loadedPage)
        return;
    // A bounds step on a page that was just loaded is handled the same way as one on the page
    // already loaded.
    if (undo ? history_.UndoIsBounds() : history_.RedoIsBounds()) {
        RestoreBounds(undo);
        return;
    }
    // Both directions select what the step changed.
    UndoStep now = PageStep(page, PageBytes());
    const UndoStep& next = undo ? history_.NextUndo() : history_.NextRedo();
    // The current state carries the next step's selection and focus, so undo followed by redo
    // selects the same objects.
    now.selected = next.selected;
    now.focus = next.focus;
    UndoStep step = undo ? history_.Undo(std::move(now)) : history_.Redo(std::move(now));
    // The host reads the step's record as a whole page, and its controls are built again.
    MemoryStream m(std::move(step.record));
    f_.host_->LoadPage(m, 0);
    f_.host_->ApplyPlacement();
    f_.SetPageModified();
    // The tree and the inspector follow the restored objects, with the step's selection and focus.
    f_.AfterPageEdit(step.selected, step.focus);
    RebuildFrame();
}

// ------------------------------------------------------------ object palette

LRESULT CALLBACK DesignSurface::PaletteProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // WindowSelf finds the surface through the creation parameter passed in Create. Before that it
    // gives null, and the default procedure answers.
    auto* self = win::WindowSelf<DesignSurface>(hwnd, msg, lp);
    if (self && msg == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        // The scroller asks for its child's width. The answer is the whole bar, so the arrows show
        // when the palette is narrower.
        if (hdr->hwndFrom == self->paletteScroller_ && hdr->code == PGN_CALCSIZE) {
            auto* calc = reinterpret_cast<NMPGCALCSIZE*>(lp);
            if (calc->dwFlag == PGF_CALCWIDTH)
                calc->iWidth = self->PaletteWidth();
            return 0;
        }
        if (hdr->hwndFrom == self->paletteScroller_ && hdr->code == PGN_SCROLL) {
            // One arrow press scrolls 31 pixels at the unscaled size, scaled with the rest of the
            // window.
            reinterpret_cast<NMPGSCROLL*>(lp)->iScroll = self->f_.Scale(kPaletteScrollStep);
            return 0;
        }
        // The toolbar's tooltips send this here, because TB_SETPARENT made the palette the bar's
        // parent for notifications.
        if (hdr->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
            UINT id = static_cast<UINT>(hdr->idFrom);
            // The string is static, so the pointer given to the tooltip stays valid after the
            // procedure returns.
            static std::wstring text;
            // Select has a fixed text. An id that matches no button gets empty text.
            text = id == kPaletteFirst - 1 ? L"Select" : L"";
            for (const auto& b : kPalette)
                if (id == kPaletteFirst + static_cast<UINT>(b.kind))
                    text = win::Widen(b.hint);
            info->lpszText = text.data();
            return 0;
        }
    }
    // Clicks only change which button is checked. PaletteKind reads that state when the design
    // view needs it.
    if (self && msg == WM_COMMAND)
        return 0; // the buttons keep their own checked state
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ------------------------------------------------------------ template palette

std::string DesignSurface::GroupFolder() const {
    // The current tab's folder under the program's Templates\Objects folder. With no tab, or a
    // folder that no longer exists, the result is empty.
    int tab = tabs_ ? TabCtrl_GetCurSel(tabs_) : -1;
    if (tab < 0 || tab >= static_cast<int>(groups_.size()))
        return {};
    // The group name is joined as a subfolder. The tab order matches groups_, so the tab index
    // selects the group.
    std::string folder = fsys::Join(fsys::Join(f_.env_.programFolder, "Templates\\Objects"),
                                    groups_[static_cast<size_t>(tab)]);
    return fsys::DirectoryExists(folder) ? folder : std::string();
}

// Templates are dragged onto the page (or double-clicked); the list says
// so in its hint, and the status bar shows it while the hint is up.
void DesignSurface::AddTemplateHint() {
    // The hint is made once. Later calls to BuildTemplateGroups keep the existing tooltip.
    if (templateTip_)
        return;
    // A topmost popup tooltip owned by the template window shows even when the main window is not
    // active.
    templateTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   templates_, nullptr, GetModuleHandleW(nullptr), nullptr);
    std::wstring text = win::Widen(kTemplateHint); // the tool keeps a copy
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // With TTF_IDISHWND, uId is the list's handle. TTF_SUBCLASS lets the tooltip watch the list's
    // mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    // TTN_SHOW and TTN_POP go to this window, so TemplatesProc can copy the hint to the status
    // bar.
    tool.hwnd = templates_;
    tool.uId = reinterpret_cast<UINT_PTR>(list_);
    tool.lpszText = text.data();
    SendMessageW(templateTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void DesignSurface::BuildTemplateGroups() {
    // Refilling the groups removes all tabs first, so a rebuild never doubles them.
    AddTemplateHint();
    groups_.clear();
    TabCtrl_DeleteAllItems(tabs_);
    std::string root = fsys::Join(f_.env_.programFolder, "Templates\\Objects");
    // Each group is a folder below the root, and the tabs are made in the order TemplateGroups
    // returns.
    groups_ = TemplateGroups(root);
    for (size_t i = 0; i < groups_.size(); ++i) {
        std::wstring caption = win::Widen(groups_[i]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        TabCtrl_InsertItem(tabs_, static_cast<int>(i), &item);
    }
    // SW_SHOWNA shows the list without activating it.
    ShowWindow(list_, groups_.empty() ? SW_HIDE : SW_SHOWNA);
    if (!groups_.empty()) {
        TabCtrl_SetCurSel(tabs_, 0);
        FillTemplates();
    }
}

void DesignSurface::FillTemplates() {
    // The wait cursor covers reading the files. The old cursor is restored at the end.
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    ListView_DeleteAllItems(list_);
    // Items and thumbnails are cleared together, so item image indexes match the list's images
    // again.
    ImageList_RemoveAll(thumbs_);
    std::string folder = GroupFolder();
    std::vector<std::string> files;
    if (!folder.empty())
        files = TemplateFiles(folder);
    for (const auto& name : files) {
        gfx::Image preview;
        // A file whose preview cannot be read is left out of the list.
        if (!model::LoadObjectTemplatePreview(fsys::Join(folder, name), preview))
            continue;
        int w = f_.Scale(model::kTemplatePreviewWidth), h = f_.Scale(model::kTemplatePreviewHeight);
        // A preview whose size differs from the scaled cell is stretched with bilinear filtering,
        // so every thumbnail fills its cell.
        if (preview.width != w || preview.height != h) {
            gfx::Image scaled = gfx::MakeImage(w, h);
            gfx::StretchDraw(scaled, {0, 0, w, h}, preview, {0, 0, preview.width, preview.height},
                             gfx::StretchFilter::Bilinear, false);
            preview = std::move(scaled);
        }
        AddTemplateItem(list_, thumbs_, name, preview, w, h);
    }
    SetCursor(old);
}

LRESULT CALLBACK DesignSurface::TemplatesProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = win::WindowSelf<DesignSurface>(hwnd, msg, lp);
    // Messages before the surface pointer is known go to the default procedure.
    if (!self)
        return DefWindowProcW(hwnd, msg, wp, lp);
    // No exception leaves the window procedure. Any exception ends the message with 0.
    try {
        switch (msg) {
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lp);
            if (hdr->hwndFrom == self->tabs_ && hdr->code == TCN_SELCHANGE) {
                self->FillTemplates();
                return 0;
            }
            if (hdr->hwndFrom == self->list_ && hdr->code == NM_DBLCLK) {
                auto* act = reinterpret_cast<NMITEMACTIVATE*>(lp);
                LVHITTESTINFO hit{};
                hit.pt = act->ptAction;
                // When the notification carries no item, the list is hit-tested at the click's
                // point.
                int item = act->iItem >= 0 ? act->iItem : ListView_HitTest(self->list_, &hit);
                if (item >= 0) {
                    wchar_t text[260] = {};
                    // The item text is the template's file name, which ReadTemplate joins to the
                    // group folder.
                    ListView_GetItemText(self->list_, item, 0, text, 260);
                    self->InsertTemplateAtFreeSpot(win::Narrow(text));
                }
                return 0;
            }
            // While the list's hint is up, the status bar says it too.
            if (hdr->hwndFrom == self->templateTip_ &&
                (hdr->code == TTN_SHOW || hdr->code == TTN_POP)) {
                bool show = hdr->code == TTN_SHOW;
                // SB_SIMPLE switches the status bar to one plain part while the hint shows.
                // TTN_POP switches it back to its panels.
                SendMessageW(self->f_.status_, SB_SIMPLE, show ? TRUE : FALSE, 0);
                if (show) {
                    std::wstring text = win::Widen(kTemplateHint);
                    SendMessageW(self->f_.status_, SB_SETTEXTW, SB_SIMPLEID,
                                 reinterpret_cast<LPARAM>(text.c_str()));
                }
                return 0;
            }
            // A drag keeps the item's file name and captures the mouse on the template window, so
            // moves and the release come here even over the design window.
            if (hdr->hwndFrom == self->list_ && hdr->code == LVN_BEGINDRAG) {
                auto* nm = reinterpret_cast<NMLISTVIEW*>(lp);
                wchar_t text[260] = {};
                ListView_GetItemText(self->list_, nm->iItem, 0, text, 260);
                self->dragTemplate_ = win::Narrow(text);
                self->draggingTemplate_ = true;
                SetCapture(hwnd);
                return 0;
            }
            break;
        }
        case WM_MOUSEMOVE:
            if (self->draggingTemplate_) {
                POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
                ClientToScreen(hwnd, &pt);
                // The cursor shows an arrow only while the window under the pointer is the design
                // window itself.
                HWND over = WindowFromPoint(pt);
                SetCursor(LoadCursorW(nullptr, over == self->window_ ? IDC_ARROW : IDC_NO));
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (self->draggingTemplate_) {
                // Releasing capture sends WM_CAPTURECHANGED, which clears the flag again.
                self->draggingTemplate_ = false;
                ReleaseCapture();
                POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
                ClientToScreen(hwnd, &pt);
                // Only the design window takes a template.
                RECT wr;
                GetClientRect(self->window_, &wr);
                POINT c = pt;
                ScreenToClient(self->window_, &c);
                // A drop counts only when the design window is visible and the point lies in its
                // client area. ToDesign then turns the client point into design coordinates.
                if (IsWindowVisible(self->window_) && PtInRect(&wr, c))
                    self->DropTemplate(self->ToDesign(MAKELPARAM(c.x, c.y)));
                return 0;
            }
            break;
        // Losing capture any other way ends the drag without a drop.
        case WM_CAPTURECHANGED:
            self->draggingTemplate_ = false;
            return 0;
        default:
            break;
        }
    } catch (...) {
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void DesignSurface::DropTemplate(Pt p) {
    TAuObject* root = Root();
    // Text still being typed in the inspector is applied before the page changes.
    if (!root || dragTemplate_.empty() || !f_.CommitPendingEdit())
        return;
    // The container is searched under the drop point, and the template is read for that container.
    TAuObject* container = design::ContainerAt(*root, p, *live_);
    std::unique_ptr<TAuObject> fresh = ReadTemplate(dragTemplate_, *container);
    if (!fresh)
        return;
    // As in CreateAt, the page root's origin is (0, 0).
    Box cb = container->Parent() ? live_->DesignBox(*container) : Box{};
    int x = p.x - cb.x, y = p.y - cb.y;
    if (f_.settings_.snapToGrid) {
        int gx = f_.settings_.gridSizeX, gy = f_.settings_.gridSizeY;
        // This snap rounds to the nearest grid point. With a grid of 8 and cb.x 0, x 103 gives
        // (103 + 4) / 8 * 8 = 104, and x 99 gives 96.
        x = (p.x + gx / 2 - cb.x) / gx * gx;
        y = (p.y + gy / 2 - cb.y) / gy * gy;
    }
    InsertTemplate(*container, std::move(fresh), x, y);
}

// The template is read into a fresh record first; nothing on the page
// changes unless the whole file was read.
std::unique_ptr<TAuObject> DesignSurface::ReadTemplate(const std::string& name,
                                                       TAuObject& container) {
    std::string folder = GroupFolder();
    // Without a group folder or a name, nothing is read.
    if (folder.empty() || name.empty())
        return nullptr;
    auto fresh = std::make_unique<TAuObject>();
    // A failed read returns null, so the caller changes nothing on the page.
    if (!model::LoadObjectTemplate(fsys::Join(folder, name), *fresh, &container, win::UI()))
        return nullptr;
    return fresh;
}

// A double-clicked template goes into the selected container (the page,
// or the selected object when it holds others, else that object's
// parent), at the first grid point where it covers none of the children.
void DesignSurface::InsertTemplateAtFreeSpot(const std::string& name) {
    TAuObject* root = Root();
    const NodeInfo* sel = f_.Selected();
    // Needs a page node or an object node of the loaded page, and the inspector's pending text
    // must land first.
    if (!root || !sel || sel->level < 1 || sel->page != f_.ep_.loadedPage ||
        !f_.CommitPendingEdit())
        return;
    // A page node has no object, so the template goes into the page root.
    TAuObject* container = sel->object ? PasteContainer(*sel->object) : root;
    objects::TAuControl* ctl = objects::ControlOf(*container);
    win::WinControl* into = ctl ? ctl->ChildParent() : nullptr;
    if (!into)
        return;
    std::unique_ptr<TAuObject> fresh = ReadTemplate(name, *container);
    if (!fresh)
        return;
    std::vector<Bounds> taken;
    // The children's occupied rectangles come from their controls' page bounds, or from the stored
    // fields when a child has no control.
    for (const auto& c : container->Children()) {
        objects::TAuControl* cc = objects::ControlOf(*c);
        RECT b = cc ? cc->Ctl().PageBounds()
                    : RECT{c->Left, c->Top, c->Left + c->Width, c->Top + c->Height};
        taken.push_back({b.left, b.top, b.right - b.left, b.bottom - b.top});
    }
    // The free area is the container's client area in page units.
    RECT area = into->PageScale().ToPage(into->ClientArea());
    Spot spot =
        FreeGridSpot(taken, fresh->Width, fresh->Height, area.right - area.left,
                     area.bottom - area.top, f_.settings_.gridSizeX, f_.settings_.gridSizeY);
    // The spot is relative to the container, like the positions given by DropTemplate.
    InsertTemplate(*container, std::move(fresh), spot.left, spot.top);
}

// Puts a template's record read for container on the page at (x, y) in
// the container; a background picture or a page icon is taken by the page
// instead.
void DesignSurface::InsertTemplate(TAuObject& target, std::unique_ptr<TAuObject> fresh, int x,
                                   int y) {
    // The group is read from the current tab, because two group names change what an image
    // template does.
    TAuObject* container = &target;
    int tab = TabCtrl_GetCurSel(tabs_);
    if (tab < 0 || tab >= static_cast<int>(groups_.size()))
        return;
    std::string group = groups_[static_cast<size_t>(tab)];
    // The part after the first underscore, or the whole name without one: "03_Background" and
    // "Background" both give "Background".
    std::string special =
        group.substr(group.find('_') == std::string::npos ? 0 : group.find('_') + 1);
    if (auto* image = fresh->If<model::ImageProps>()) {
        // An image template from a Background group dropped on a Panel becomes the panel's
        // background picture. No object is added.
        if (special == "Background" && container->Kind() == TAuObjectKind::Panel) {
            ObjectPlace place = PlaceOf(*container);
            model::ImageProps props = *image;
            f_.EditPage([&](model::TPageRecord& page) {
                TAuObject* c = MainForm::Impl::Resolve(page, place);
                auto* panel = c ? c->If<model::PanelProps>() : nullptr;
                if (!panel)
                    return false;
                // Background styles: Normal, Center, Stretch, Tile.
                panel->Back.BackImage = props.Image;
                // AutoSize is checked first, then Stretch, then Center. AutoSize off with Stretch
                // on gives 2 (Stretch), and all three off gives 0 (Normal).
                panel->Back.BackImageStyle = props.AutoSize  ? 3
                                             : props.Stretch ? 2
                                             : props.Center  ? 1
                                                             : 0;
                return true;
            });
            f_.RefreshTree();
            RebuildFrame();
            return;
        }
        // An icon from a PageIcons group becomes the page icon. The page is loaded again so the
        // frame shows it.
        if (special == "PageIcons" && image->Image.Class == model::PictureClass::Icon) {
            BeforeChange();
            f_.host_->Page().PageIcon = image->Image;
            std::vector<uint8_t> bytes = PageBytes();
            MemoryStream m(std::move(bytes));
            f_.host_->LoadPage(m, 0);
            f_.host_->ApplyPlacement();
            f_.SetPageModified();
            f_.RefreshTree();
            RebuildFrame();
            win::UI().Show(kPageIconText, "Page Icon", mb::kOk | mb::kIconInformation);
            return;
        }
        // Any other image template is added stretched to its stored bounds instead of sizing
        // itself.
        image->AutoSize = false;
        image->Stretch = true;
    }
    // If the container refuses the kind, nothing is inserted. A Splitter is told why.
    if (!design::AcceptsChild(*container, fresh->Kind())) {
        if (fresh->Kind() == TAuObjectKind::Splitter)
            win::UI().Show(kSplitterText, kSplitterCaption, mb::kOk | mb::kIconInformation);
        return;
    }
    fresh->Left = x;
    fresh->Top = y;
    // Places are taken before EditPage, because the page is rebuilt and the records are found by
    // place afterwards.
    ObjectPlace containerPlace = PlaceOf(*container);
    ObjectPlace addedPlace;
    bool done = f_.EditPage([&](model::TPageRecord& page) {
        TAuObject* c = MainForm::Impl::Resolve(page, containerPlace);
        if (!c)
            return false;
        TAuObject& added = c->AddChild(std::move(fresh));
        // Names are made unique and the children reordered before the added record's place is
        // read, so that place points at the record where it ends up.
        MakeNamesUnique(added);
        Partition(*c);
        addedPlace = PlaceOf(added);
        return true;
    });
    // The added object is looked up in the reloaded page and becomes selected.
    TAuObject* added = done && Root() ? ObjectAt(*Root(), addedPlace) : nullptr;
    if (added)
        added->Selected = true;
    f_.RefreshTree();
    if (added && added->TreeNode) {
        bool was = f_.building_;
        f_.building_ = true;
        TreeView_SelectItem(f_.tree_, static_cast<HTREEITEM>(added->TreeNode));
        f_.building_ = was;
    }
    // The inspector was filled before the new object's node was selected.
    f_.RefreshInspector();
    // The frame is rebuilt over the new controls, and keyboard focus returns to the key sink so
    // the design shortcuts work.
    RebuildFrame();
    SetFocus(f_.keySink_);
}

gfx::Image DesignSurface::Thumbnail(TAuObject& obj) {
    return ObjectThumbnail(obj);
}

void DesignSurface::AddToTemplates() {
    // Saving needs an existing group folder and a chosen object that has a parent.
    std::string folder = GroupFolder();
    TAuObject* t = TreeObject();
    if (folder.empty() || !t || !t->Parent())
        return;
    // Nothing is saved unless the user answers Yes.
    if (win::UI().Show(kAddTemplatesText, "Confirm", mb::kYesNo | mb::kIconQuestion) !=
        answer::kYes)
        return;
    // Every selected sibling except Splitters and TabSheets becomes its own template file.
    for (TAuObject* o : design::SelectedChildren(*t->Parent())) {
        if (o->Kind() == TAuObjectKind::Splitter || o->Kind() == TAuObjectKind::TabSheet)
            continue;
        // Bounds are stored first, so the template and its thumbnail use the control's current
        // bounds.
        StoreBoundsOf(*o);
        gfx::Image thumb = Thumbnail(*o);
        std::string name =
            model::NextTemplateName(model::KindName(o->Kind()), [&](const std::string& n) {
                return fsys::FileExists(fsys::Join(folder, n));
            });
        model::SaveObjectTemplate(fsys::Join(folder, name), *o, thumb, win::UI());
    }
    // The list is refilled so the new templates appear in the current group.
    FillTemplates();
}

} // namespace orv::editor
