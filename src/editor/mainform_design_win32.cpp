// The design surface: the design window, its gestures and keys, the object
// palette, align and z-order, undo and redo, and the template palette.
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

constexpr const wchar_t* kDesignWindowClass = L"OrvexaDesignWindow";
constexpr const wchar_t* kPaletteClass = L"OrvexaObjectPalette";
constexpr const wchar_t* kTemplatesClass = L"OrvexaTemplatePalette";
constexpr UINT kPaletteFirst = 1000; // + kind code; the Select button is kPaletteFirst - 1
constexpr UINT kNewTabSheet = 260;
// How far one press on an arrow of the object palette's scroller moves it.
constexpr int kPaletteScrollStep = 31;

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

constexpr const char* kSplitterText = DesignSurface::kSplitterText;
constexpr const char* kSplitterCaption = DesignSurface::kSplitterCaption;
constexpr const char* kAddTemplatesText =
    "Add selected object(s) to current object template group, continue?";
constexpr const char* kPageIconText = "The page icon changed.";
constexpr const char* kTemplateHint = "You can drag and drop the item to the page";

// Kinds whose new objects show their name as their caption or text.
bool ShowsName(TAuObjectKind k) {
    using K = TAuObjectKind;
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

void DrawImage(HDC dc, const gfx::Image& img, int x, int y) {
    if (img.Empty())
        return;
    BITMAPINFO bi = win::TopDownBitmapInfo(img.width, img.height);
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(img.width), static_cast<DWORD>(img.height), 0, 0,
                      0, static_cast<UINT>(img.height), img.pixels.data(), &bi, DIB_RGB_COLORS);
}

gfx::Image ReadDc(HDC dc, HBITMAP bmp, int w, int h) {
    gfx::Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    BITMAPINFO bi = win::TopDownBitmapInfo(w, h);
    GetDIBits(dc, bmp, 0, static_cast<UINT>(h), img.pixels.data(), &bi, DIB_RGB_COLORS);
    for (auto& p : img.pixels)
        p |= 0xFF000000u;
    return img;
}

// Windowless kinds before the windowed ones among a container's children,
// each group in its order: windowed objects always cover drawn ones, so
// the stored order says so too.
void Partition(TAuObject& parent) {
    std::vector<std::unique_ptr<TAuObject>> all;
    while (parent.ChildCount() > 0)
        all.push_back(parent.TakeChild(0));
    for (bool windowless : {true, false})
        for (auto& c : all)
            if (c && model::FactsOf(c->Kind()).windowless == windowless)
                parent.AddChild(std::move(c));
}

Box BoundsOf(const win::Control& c) {
    return {c.Left(), c.Top(), c.Width(), c.Height()};
}

} // namespace

// The live geometry of the page host's objects, in design coordinates.
struct DesignSurface::Live : design::Layout {
    explicit Live(player::TAutoRunForm& host) : host_(host) {}
    Box DesignBox(const TAuObject& obj) const override {
        objects::TAuControl* c = objects::ControlOf(obj);
        if (!c)
            return {obj.Left, obj.Top, 0, 0};
        win::Control& ctl = c->Ctl();
        POINT o{ctl.Left(), ctl.Top()};
        if (win::WinControl* parent = ctl.Parent()) {
            POINT s = parent->ScrollOffset();
            o = parent->ClientToScreen(POINT{o.x - s.x, o.y - s.y});
        }
        POINT base = host_.PageArea().ClientToScreen(POINT{0, 0});
        return {o.x - base.x, o.y - base.y, ctl.Width(), ctl.Height()};
    }
    bool HiddenSheet(const TAuObject& obj) const override {
        if (obj.Kind() != TAuObjectKind::TabSheet)
            return false;
        auto* sheet = dynamic_cast<objects::TAuTabSheet*>(objects::ControlOf(obj));
        return !sheet || !sheet->Notebook() ||
               sheet->Notebook()->ActiveSheet() != sheet->PageIndex();
    }
    player::TAutoRunForm& host_;
};

DesignSurface::DesignSurface(MainForm::Impl& form) : f_(form) {}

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
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpfnWndProc = WindowProc;
    wc.lpszClassName = kDesignWindowClass;
    wc.style = CS_DBLCLKS;
    RegisterClassW(&wc);
    wc.style = 0;
    wc.lpfnWndProc = PaletteProc;
    wc.lpszClassName = kPaletteClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&wc);
    wc.lpfnWndProc = TemplatesProc;
    wc.lpszClassName = kTemplatesClass;
    RegisterClassW(&wc);

    live_ = std::make_unique<Live>(*f_.host_);
    window_ = CreateWindowExW(0, kDesignWindowClass, L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU, 8,
                              8, 100, 100, f_.design_, nullptr, inst, this);
    palette_ = CreateWindowExW(0, kPaletteClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               10, 10, f_.frame_, nullptr, inst, this);
    BuildPalette();
    templates_ = CreateWindowExW(0, kTemplatesClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                 0, 0, 10, 10, f_.frame_, nullptr, inst, this);
    tabs_ = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                            10, 10, templates_, nullptr, inst, nullptr);
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                            WS_CHILD | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 10, 10,
                            templates_, nullptr, inst, nullptr);
    SetWindowSubclass(f_.keySink_, KeySinkProc, 1, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(f_.design_, AreaProc, 2, reinterpret_cast<DWORD_PTR>(this));
    BuildTemplateGroups();
}

void DesignSurface::BuildPalette() {
    // The bar sits in a page scroller: where the row is narrower than its
    // buttons, arrows at its ends scroll it a step at a time.
    HINSTANCE inst = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PAGESCROLLER_CLASS};
    InitCommonControlsEx(&icc);
    paletteScroller_ = CreateWindowExW(0, WC_PAGESCROLLERW, L"", WS_CHILD | WS_VISIBLE | PGS_HORZ,
                                       0, 0, 10, 10, palette_, nullptr, inst, nullptr);
    paletteBar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"",
                                  WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                      CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN,
                                  0, 0, 10, 10, paletteScroller_, nullptr, inst, nullptr);
    // Hints and clicks are answered by the palette window.
    SendMessageW(paletteBar_, TB_SETPARENT, reinterpret_cast<WPARAM>(palette_), 0);
    SendMessageW(paletteBar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    std::vector<TBBUTTON> buttons;
    TBBUTTON select{};
    select.iBitmap = 0;
    select.idCommand = static_cast<int>(kPaletteFirst - 1);
    select.fsState = TBSTATE_ENABLED | TBSTATE_CHECKED;
    select.fsStyle = BTNS_CHECKGROUP;
    buttons.push_back(select);
    for (size_t i = 0; i < std::size(kPalette); ++i) {
        TBBUTTON b{};
        b.iBitmap = static_cast<int>(i + 1);
        b.idCommand = static_cast<int>(kPaletteFirst + static_cast<UINT>(kPalette[i].kind));
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = BTNS_CHECKGROUP;
        buttons.push_back(b);
    }
    SendMessageW(paletteBar_, TB_ADDBUTTONSW, buttons.size(),
                 reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(paletteScroller_, PGM_SETCHILD, 0, reinterpret_cast<LPARAM>(paletteBar_));
}

void DesignSurface::ApplyDpi(HFONT font) {
    SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The palette's pictures, drawn at the size they show at.
    int size = f_.Scale(16);
    HIMAGELIST old = paletteImages_;
    paletteImages_ = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 40, 4);
    auto add = [&](HICON icon) {
        if (icon) {
            ImageList_AddIcon(paletteImages_, icon);
            DestroyIcon(icon);
        }
    };
    add(IconOf(GlyphPicture(Glyph::Select, size)));
    for (const auto& b : kPalette)
        add(KindIcon(b.kind, size));
    SendMessageW(paletteBar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(paletteImages_));
    // Buttons as large as at 96 DPI around the larger pictures.
    SendMessageW(paletteBar_, TB_SETBUTTONSIZE, 0, MAKELPARAM(size + 7, size + 6));
    SendMessageW(paletteScroller_, PGM_RECALCSIZE, 0, 0);
    if (old)
        ImageList_Destroy(old);
    // The template thumbnails: the stored previews enlarged to the cells.
    old = thumbs_;
    thumbs_ = ImageList_Create(f_.Scale(model::kTemplatePreviewWidth),
                               f_.Scale(model::kTemplatePreviewHeight), ILC_COLOR32, 8, 8);
    ListView_SetImageList(list_, thumbs_, LVSIL_NORMAL);
    if (old)
        ImageList_Destroy(old);
    if (!groups_.empty())
        FillTemplates();
}

// The whole bar's width: the page scroller shows a part of it.
int DesignSurface::PaletteWidth() const {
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
    DWORD size = static_cast<DWORD>(SendMessageW(paletteBar_, TB_GETBUTTONSIZE, 0, 0));
    // The bar keeps a margin above its buttons: the whole of them shows.
    RECT first{};
    SendMessageW(paletteBar_, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    return std::max(static_cast<int>(HIWORD(size)), static_cast<int>(first.bottom)) + 2;
}

void DesignSurface::Place(const RECT& row, int toolbarWidth, const RECT& templates) {
    int h = PaletteHeight();
    int left = static_cast<int>(row.left) + toolbarWidth;
    MoveWindow(palette_, left, static_cast<int>(row.top),
               std::max(0, static_cast<int>(row.right) - left), h, TRUE);
    MoveWindow(paletteScroller_, 0, 1, std::max(0, static_cast<int>(row.right) - left), h - 1,
               TRUE);
    SendMessageW(paletteScroller_, PGM_RECALCSIZE, 0, 0);
    // The scroller decides which arrows to show when its position is set;
    // a step forward and back again makes it do so for the new width.
    auto pos = static_cast<int>(SendMessageW(paletteScroller_, PGM_GETPOS, 0, 0));
    SendMessageW(paletteScroller_, PGM_SETPOS, 0, pos + 1);
    SendMessageW(paletteScroller_, PGM_SETPOS, 0, pos);
    int tw = static_cast<int>(templates.right - templates.left);
    int th = static_cast<int>(templates.bottom - templates.top);
    MoveWindow(templates_, templates.left, templates.top, tw, th, TRUE);
    MoveWindow(tabs_, 0, 0, tw, th, TRUE);
    RECT inner{0, 0, tw, th};
    TabCtrl_AdjustRect(tabs_, FALSE, &inner);
    MoveWindow(list_, inner.left, inner.top, std::max(0L, inner.right - inner.left),
               std::max(0L, inner.bottom - inner.top), TRUE);
    SetWindowPos(list_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

int DesignSurface::PaletteKind() const {
    for (const auto& b : kPalette) {
        UINT id = kPaletteFirst + static_cast<UINT>(b.kind);
        if (SendMessageW(paletteBar_, TB_ISBUTTONCHECKED, id, 0))
            return static_cast<int>(b.kind);
    }
    return -1;
}

void DesignSurface::ResetPalette() {
    SendMessageW(paletteBar_, TB_CHECKBUTTON, kPaletteFirst - 1, TRUE);
}

// ------------------------------------------------------------ the mirror

void MainForm::Impl::RebuildDesignFrame() {
    surface_->RebuildFrame();
}

void MainForm::Impl::RepaintDesignView() {
    surface_->Repaint();
}

TAuObject* DesignSurface::Root() const {
    return f_.ep_.loadedPage >= 0 ? f_.host_->Page().Root.get() : nullptr;
}

POINT DesignSurface::PageOrigin() const {
    win::WinControl& area = f_.host_->PageArea();
    return {area.Left(), stripHeight_ + area.Top()};
}

Pt DesignSurface::ToDesign(LPARAM lp) const {
    POINT o = PageOrigin();
    return {GET_X_LPARAM(lp) - o.x, GET_Y_LPARAM(lp) - o.y};
}

void DesignSurface::GridChanged() {
    TAuObject* root = Root();
    if (!root)
        return;
    if (auto* panel = dynamic_cast<objects::TAuPanel*>(objects::ControlOf(*root))) {
        panel->Back().SetGrid(f_.settings_.displayGrid, f_.settings_.gridSizeX,
                              f_.settings_.gridSizeY);
        panel->Invalidate();
    }
}

void DesignSurface::RebuildFrame() {
    framedRoot_ = Root();
    rebuilding_ = true;
    bool shown = Root() != nullptr;
    ShowWindow(window_, shown ? SW_SHOWNA : SW_HIDE);
    if (shown) {
        HWND host = f_.host_->Handle();
        // The host's frame: its border, caption and icons, with the extended
        // styles that make a tool window's small caption or a dialog frame.
        const LONG frameBits = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX |
                               WS_MAXIMIZEBOX | WS_BORDER | WS_DLGFRAME;
        const LONG frameEx =
            WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP | WS_EX_WINDOWEDGE;
        LONG style = (GetWindowLongW(window_, GWL_STYLE) & ~frameBits) |
                     (GetWindowLongW(host, GWL_STYLE) & frameBits);
        LONG ex = (GetWindowLongW(window_, GWL_EXSTYLE) & ~frameEx) |
                  (GetWindowLongW(host, GWL_EXSTYLE) & frameEx);
        SetWindowLongW(window_, GWL_STYLE, style);
        SetWindowLongW(window_, GWL_EXSTYLE, ex);
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        wchar_t caption[512] = {};
        GetWindowTextW(host, caption, 512);
        SetWindowTextW(window_, caption);
        CopyIcons();
        // The host's menu bar is the part of its frame above the client
        // area that the design window's own frame lacks: that is the strip.
        RECT hw, hc, dw, dc;
        GetWindowRect(host, &hw);
        GetClientRect(host, &hc);
        GetWindowRect(window_, &dw);
        GetClientRect(window_, &dc);
        POINT ho{0, 0}, dorg{0, 0};
        ClientToScreen(host, &ho);
        ClientToScreen(window_, &dorg);
        HMENU menu = GetMenu(host);
        stripHeight_ = 0;
        if (menu && GetMenuItemCount(menu) > 0)
            stripHeight_ = std::max(0L, (ho.y - hw.top) - (dorg.y - dw.top));
        BuildStrip();
        // The page area keeps the host's client size under the strip.
        int frameW = (dw.right - dw.left) - dc.right, frameH = (dw.bottom - dw.top) - dc.bottom;
        SetWindowPos(window_, nullptr, 0, 0, hc.right + frameW, hc.bottom + stripHeight_ + frameH,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GridChanged();
    }
    rebuilding_ = false;
    dragMode_ = -1;
    PlaceInArea();
    Repaint();
}

// The page icon shows in the design window's caption as in the host's.
void DesignSurface::CopyIcons() {
    HWND host = f_.host_->Handle();
    for (WPARAM which : {static_cast<WPARAM>(ICON_BIG), static_cast<WPARAM>(ICON_SMALL)}) {
        auto icon = reinterpret_cast<HICON>(SendMessageW(host, WM_GETICON, which, 0));
        HICON copy = icon ? CopyIcon(icon) : nullptr;
        auto old = reinterpret_cast<HICON>(
            SendMessageW(window_, WM_SETICON, which, reinterpret_cast<LPARAM>(copy)));
        if (old)
            DestroyIcon(old);
    }
}

// The top-level items of the page's menu bar as the strip shows them:
// captions without their "&" and the items' bitmaps.
void DesignSurface::BuildStrip() {
    strip_.clear();
    if (stripHeight_ <= 0)
        return;
    for (const model::TMenuItem& item : f_.host_->Page().MenuBarItems) {
        if (!item.Visible)
            continue;
        StripItem s;
        for (char c : item.Caption)
            if (c != '&')
                s.caption += c;
        if (s.caption.empty())
            s.caption = " ";
        if (!item.Bitmap.Empty())
            gfx::DecodePicture(model::PictureFormatOf(item.Bitmap.Class), item.Bitmap.Bytes.data(),
                               item.Bitmap.Bytes.size(), &s.bitmap);
        strip_.push_back(std::move(s));
    }
}

void DesignSurface::Hide() {
    ShowWindow(window_, SW_HIDE);
    framedRoot_ = nullptr;
    PlaceInArea();
}

void DesignSurface::SizedByBorder() {
    HWND host = f_.host_->Handle();
    RECT dc, hw, hc;
    GetClientRect(window_, &dc);
    GetWindowRect(host, &hw);
    GetClientRect(host, &hc);
    // The host's client area takes the design window's less the strip; the
    // host's frame (its menu bar included) stays its own.
    int outerW = dc.right + (hw.right - hw.left) - hc.right;
    int outerH = std::max(0L, dc.bottom - stripHeight_) + (hw.bottom - hw.top) - hc.bottom;
    model::TPageRecord& page = f_.host_->Page();
    int w = MulDiv(outerW, 96, f_.dpi_), h = MulDiv(outerH, 96, f_.dpi_);
    if (w == page.Width && h == page.Height) {
        PlaceInArea();
        return;
    }
    BeforeChange();
    page.Width = w;
    page.Height = h;
    f_.host_->ApplyPageFrame();
    f_.SetPageModified();
    RebuildFrame();
    f_.RefreshInspector();
}

// ------------------------------------------------------------ the design area

namespace {
constexpr int kAreaMargin = 8; // around a page larger than the design area
constexpr int kScrollLine = 16;
} // namespace

void DesignSurface::PlaceInArea() {
    HWND area = f_.design_;
    if (!area || !window_ || placing_)
        return;
    placing_ = true;
    const bool shown = IsWindowVisible(window_) != FALSE;
    RECT wr{};
    GetWindowRect(window_, &wr);
    const int size[2] = {shown ? static_cast<int>(wr.right - wr.left) + 2 * kAreaMargin : 0,
                         shown ? static_cast<int>(wr.bottom - wr.top) + 2 * kAreaMargin : 0};
    // A scroll bar that comes or goes changes the other side's room: the
    // ranges are set until the client area stays as it is.
    RECT ac{};
    for (int pass = 0; pass < 3; ++pass) {
        GetClientRect(area, &ac);
        const int room[2] = {static_cast<int>(ac.right), static_cast<int>(ac.bottom)};
        for (int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_RANGE | SIF_PAGE;
            si.nMin = 0;
            si.nMax = std::max(0, size[bar] - 1);
            si.nPage = static_cast<UINT>(std::max(0, room[bar]));
            SetScrollInfo(area, bar, &si, TRUE);
        }
        RECT now{};
        GetClientRect(area, &now);
        if (EqualRect(&now, &ac))
            break;
    }
    GetClientRect(area, &ac);
    if (shown) {
        int at[2] = {};
        const int room[2] = {static_cast<int>(ac.right), static_cast<int>(ac.bottom)};
        for (int bar : {SB_HORZ, SB_VERT}) {
            if (size[bar] <= room[bar]) {
                at[bar] = (room[bar] - (size[bar] - 2 * kAreaMargin)) / 2;
            } else {
                SCROLLINFO si{};
                si.cbSize = sizeof si;
                si.fMask = SIF_POS;
                GetScrollInfo(area, bar, &si);
                at[bar] = kAreaMargin - si.nPos;
            }
        }
        SetWindowPos(window_, nullptr, at[0], at[1], 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    placing_ = false;
}

void DesignSurface::ScrollArea(int bar, int code) {
    const std::optional<int> target = win::ScrollTarget(f_.design_, bar, code, kScrollLine);
    if (!target)
        return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(f_.design_, bar, &si);
    const int page = static_cast<int>(si.nPage);
    int pos = *target;
    pos = std::clamp(pos, si.nMin, std::max(si.nMin, si.nMax - std::max(page, 1) + 1));
    if (pos == si.nPos)
        return;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(f_.design_, bar, &si, TRUE);
    PlaceInArea();
}

void DesignSurface::WheelArea(int delta, bool horizontal) {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const int bar = horizontal ? SB_HORZ : SB_VERT;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(f_.design_, bar, &si);
    const int step = -delta * static_cast<int>(std::max(1U, lines)) * kScrollLine / WHEEL_DELTA;
    const int last = std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage), 1) + 1);
    const int pos = std::clamp(si.nPos + step, si.nMin, last);
    if (pos == si.nPos)
        return;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(f_.design_, bar, &si, TRUE);
    PlaceInArea();
}

LRESULT CALLBACK DesignSurface::AreaProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                         DWORD_PTR data) {
    auto* self = reinterpret_cast<DesignSurface*>(data);
    try {
        switch (msg) {
        case WM_SIZE: {
            LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
            self->PlaceInArea();
            return r;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (lp == 0) {
                self->ScrollArea(msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wp));
                return 0;
            }
            break;
        case WM_MOUSEWHEEL:
            self->WheelArea(GET_WHEEL_DELTA_WPARAM(wp), (GET_KEYSTATE_WPARAM(wp) & MK_SHIFT) != 0);
            return 0;
        case WM_MOUSEHWHEEL:
            self->WheelArea(-GET_WHEEL_DELTA_WPARAM(wp), true);
            return 0;
        default:
            break;
        }
    } catch (...) {
        return 0;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

void DesignSurface::Repaint() {
    if (Root() != framedRoot_) {
        // Another page (or the same page read again): its frame first.
        framedRoot_ = Root();
        RebuildFrame();
        return;
    }
    picture_ = gfx::Image();
    if (Root()) {
        // The page host paints itself (frame included) off screen; its client
        // area is the picture.
        HWND host = f_.host_->Handle();
        RECT wr, cr;
        GetWindowRect(host, &wr);
        GetClientRect(host, &cr);
        POINT o{0, 0};
        ClientToScreen(host, &o);
        int ww = wr.right - wr.left, wh = wr.bottom - wr.top;
        win::Surface s;
        if (ww > 0 && wh > 0 && cr.right > 0 && cr.bottom > 0 && s.Resize(ww, wh)) {
            f_.host_->PaintTo(s.Dc(), 0, 0);
            HDC dc = CreateCompatibleDC(s.Dc());
            HBITMAP bmp = CreateCompatibleBitmap(s.Dc(), cr.right, cr.bottom);
            HGDIOBJ old = SelectObject(dc, bmp);
            BitBlt(dc, 0, 0, cr.right, cr.bottom, s.Dc(), o.x - wr.left, o.y - wr.top, SRCCOPY);
            SelectObject(dc, old);
            picture_ = ReadDc(dc, bmp, cr.right, cr.bottom);
            DeleteObject(bmp);
            DeleteDC(dc);
        }
    }
    band_ = {-1, -1, 0, 0};
    bandShown_ = false;
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    f_.WriteWindowSnapshot();
}

void DesignSurface::RepaintMarks() {
    if (Root() != framedRoot_ || !Root() || picture_.Empty()) {
        Repaint();
        return;
    }
    band_ = {-1, -1, 0, 0};
    bandShown_ = false;
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    f_.WriteWindowSnapshot();
}

design::Box DesignSurface::SelectedArea() const {
    Box area;
    if (TAuObject* root = Root())
        design::ForEachObject(*root, [&](TAuObject& o) {
            if (o.Selected)
                area = design::Union(area, live_->DesignBox(o));
        });
    return area;
}

void DesignSurface::RepaintArea(design::Box area) {
    HWND host = f_.host_->Handle();
    RECT wr, cr;
    GetWindowRect(host, &wr);
    GetClientRect(host, &cr);
    if (Root() != framedRoot_ || !Root() || picture_.width != cr.right ||
        picture_.height != cr.bottom) {
        Repaint();
        return;
    }
    // Page coordinates to the host's client area, a little wider for edges
    // drawn just outside an object's box.
    win::WinControl& pa = f_.host_->PageArea();
    RECT dirty{area.x + pa.Left() - 2, area.y + pa.Top() - 2, area.Right() + pa.Left() + 2,
               area.Bottom() + pa.Top() + 2};
    if (IntersectRect(&dirty, &dirty, &cr)) {
        POINT o{0, 0};
        ClientToScreen(host, &o);
        const int ox = o.x - wr.left, oy = o.y - wr.top;
        if (!paintSurface_)
            paintSurface_ = std::make_unique<win::Surface>();
        if (!paintSurface_->Resize(wr.right - wr.left, wr.bottom - wr.top)) {
            Repaint();
            return;
        }
        HDC dc = paintSurface_->Dc();
        int saved = SaveDC(dc);
        IntersectClipRect(dc, dirty.left + ox, dirty.top + oy, dirty.right + ox, dirty.bottom + oy);
        f_.host_->PaintTo(dc, 0, 0);
        RestoreDC(dc, saved);
        gfx::Image part = paintSurface_->CopyOut(
            {dirty.left + ox, dirty.top + oy, dirty.right + ox, dirty.bottom + oy});
        for (int y = 0; y < part.height; ++y)
            std::copy_n(&part.At(0, y), part.width, &picture_.At(dirty.left, dirty.top + y));
    }
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    f_.WriteWindowSnapshot();
}

void DesignSurface::Paint(HDC target) {
    RECT rc;
    GetClientRect(window_, &rc);
    win::Surface s;
    if (!s.Resize(std::max(1L, rc.right), std::max(1L, rc.bottom)))
        return;
    HDC dc = s.Dc();
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    if (stripHeight_ > 0) {
        // The menu strip: the page's top-level menu captions.
        RECT strip{0, 0, rc.right, stripHeight_};
        FillRect(dc, &strip, GetSysColorBrush(COLOR_MENU));
        RECT line{0, stripHeight_ - 1, rc.right, stripHeight_};
        FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        NONCLIENTMETRICSW ncm{};
        ncm.cbSize = sizeof ncm;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
        HFONT font = CreateFontIndirectW(&ncm.lfMenuFont);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        int x = 0;
        for (const StripItem& item : strip_) {
            if (!item.bitmap.Empty()) {
                // The item's bitmap, stretched to 16 x 16, before its caption.
                BITMAPINFO bi = win::TopDownBitmapInfo(item.bitmap.width, item.bitmap.height);
                SetStretchBltMode(dc, COLORONCOLOR);
                StretchDIBits(dc, x, (stripHeight_ - 16) / 2, 16, 16, 0, 0, item.bitmap.width,
                              item.bitmap.height, item.bitmap.pixels.data(), &bi, DIB_RGB_COLORS,
                              SRCCOPY);
                x += 16;
            }
            std::wstring t = win::Widen(item.caption);
            SIZE sz{};
            GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &sz);
            TextOutW(dc, x + 5, (stripHeight_ - sz.cy) / 2, t.c_str(), static_cast<int>(t.size()));
            x += sz.cx + 10;
        }
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    DrawImage(dc, picture_, 0, stripHeight_);
    POINT o = PageOrigin();
    DrawMarks(dc, o);
    if (bandShown_) {
        RECT r{o.x + band_.x, o.y + band_.y, o.x + band_.Right(), o.y + band_.Bottom()};
        DrawFocusRect(dc, &r);
    }
    BitBlt(target, 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
}

void DesignSurface::DrawMarks(HDC dc, POINT o) {
    TAuObject* root = Root();
    if (!root)
        return;
    const TAuObject* primary = TreeObject();
    design::ForEachObject(*root, [&](TAuObject& obj) {
        if (!obj.Selected)
            return;
        Box b = live_->DesignBox(obj);
        b.x += o.x;
        b.y += o.y;
        if (&obj == primary)
            for (int d = 3; d >= 0; --d) {
                RECT r{b.x - d, b.y - d, b.Right() + d, b.Bottom() + d};
                DrawFocusRect(dc, &r);
            }
        COLORREF fill = RGB(128, 128, 128), line = RGB(0, 0, 0);
        if (obj.Locked) {
            fill = RGB(255, 255, 255);
            line = RGB(128, 128, 128);
        } else if (obj.Align != 0) {
            fill = RGB(192, 192, 192);
            line = RGB(128, 128, 128);
        }
        HBRUSH brush = CreateSolidBrush(fill);
        HPEN pen = CreatePen(PS_SOLID, 1, line);
        HGDIOBJ ob = SelectObject(dc, brush), op = SelectObject(dc, pen);
        for (int h = 1; h <= design::kHandleCount; ++h) {
            Box sq = design::HandleSquare(b, h);
            Rectangle(dc, sq.x, sq.y, sq.Right(), sq.Bottom());
        }
        SelectObject(dc, ob);
        SelectObject(dc, op);
        DeleteObject(brush);
        DeleteObject(pen);
    });
}

// ------------------------------------------------------------ messages

LRESULT CALLBACK DesignSurface::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = win::WindowSelf<DesignSurface>(hwnd, msg, lp);
    if (!self || !self->window_)
        return DefWindowProcW(hwnd, msg, wp, lp);
    try {
        return self->Handle(msg, wp, lp);
    } catch (...) {
        return 0;
    }
}

LRESULT DesignSurface::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        Paint(dc);
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_SYSCOMMAND:
        // The page's own minimize, maximize and close do nothing here.
        switch (wp & 0xFFF0) {
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
        case SC_CLOSE:
            return 0;
        default:
            break;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (msg == WM_LBUTTONDOWN && EditFrameParts(ToDesign(lp)))
            return 0;
        MouseDown(ToDesign(lp), msg != WM_RBUTTONDOWN, (wp & MK_CONTROL) != 0);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(ToDesign(lp));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        Pt p = ToDesign(lp);
        MouseUp(p, msg == WM_LBUTTONUP, (wp & MK_CONTROL) != 0);
        if (msg == WM_RBUTTONUP) {
            POINT s{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            ClientToScreen(window_, &s);
            ShowContextMenu(s);
        }
        return 0;
    }
    case WM_EXITSIZEMOVE:
        // The user sized the page by the design window's border, or moved
        // it in the design area.
        if (!rebuilding_ && Root())
            SizedByBorder();
        return 0;
    case WM_SIZE:
        if (!rebuilding_)
            InvalidateRect(window_, nullptr, FALSE);
        break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // The design area scrolls.
        return SendMessageW(f_.design_, msg, wp, lp);
    case WM_CAPTURECHANGED:
        if (dragMode_ != -1 && reinterpret_cast<HWND>(lp) != window_) {
            dragMode_ = -1;
            Repaint();
        }
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT) {
            POINT pt;
            GetCursorPos(&pt);
            ScreenToClient(window_, &pt);
            POINT o = PageOrigin();
            SetHoverCursor({pt.x - o.x, pt.y - o.y});
            return TRUE;
        }
        break;
    case WM_COMMAND:
        // The context menu's items are the editor window's commands.
        if (LOWORD(wp) == kNewTabSheet)
            CreateTabSheet();
        else
            PostMessageW(f_.frame_, WM_COMMAND, LOWORD(wp), 0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, msg, wp, lp);
}

LRESULT CALLBACK DesignSurface::KeySinkProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                            DWORD_PTR data) {
    auto* self = reinterpret_cast<DesignSurface*>(data);
    try {
        if (msg == WM_KEYDOWN && self->KeyDown(wp))
            return 0;
        if (msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL) {
            // The wheel turned over the design area scrolls it, though the
            // key sink holds the focus.
            POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            RECT area;
            GetWindowRect(self->f_.design_, &area);
            if (PtInRect(&area, at))
                return SendMessageW(self->f_.design_, msg, wp, lp);
        }
        if (msg == WM_GETDLGCODE)
            return DLGC_WANTARROWS | DefSubclassProc(hwnd, msg, wp, lp);
    } catch (...) {
        return 0;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

// ------------------------------------------------------------ gestures

void DesignSurface::MouseDown(Pt p, bool left, bool ctrl) {
    TAuObject* root = Root();
    if (!root || !f_.CommitPendingEdit())
        return;
    SetFocus(f_.keySink_);
    int kind = left ? PaletteKind() : -1;
    if (kind >= 0) {
        TAuObject* container = design::ContainerAt(*root, p, *live_);
        CreateAt(static_cast<TAuObjectKind>(kind), *container, p);
        createdOnPress_ = true;
        return;
    }
    moved_ = false;
    dragMode_ = 0;
    recorded_ = false;
    bool sheetShown = false;
    if (!ctrl) {
        design::PressResult r = design::Press(*root, p, *live_);
        dragMode_ = r.mode;
        handle_ = r.handle;
        if (r.notebook) {
            // A press on a tab of the selected notebook shows that sheet.
            auto* nb = dynamic_cast<objects::TAuTabNotebook*>(objects::ControlOf(*r.notebook));
            if (nb && nb->TabHandle()) {
                Box b = live_->DesignBox(*r.notebook);
                TCHITTESTINFO hit{};
                hit.pt = {p.x - b.x, p.y - b.y};
                int tab = TabCtrl_HitTest(nb->TabHandle(), &hit);
                if (tab >= 0 && tab != nb->ActiveSheet()) {
                    TabCtrl_SetCurSel(nb->TabHandle(), tab);
                    nb->SetActiveSheet(tab);
                    sheetShown = true;
                }
            }
        }
        if (dragMode_ == 2)
            pending_ = PageBytes();
    }
    origin_ = p;
    pressAt_ = p;
    SetCapture(window_);
    // A press changes only the selection, unless it showed another sheet.
    if (sheetShown)
        Repaint();
    else
        RepaintMarks();
}

void DesignSurface::MouseMove(Pt p) {
    if (dragMode_ == 2) {
        design::DragStep step =
            design::SnapDrag(p.x - origin_.x, p.y - origin_.y, f_.settings_.snapToGrid,
                             f_.settings_.gridSizeX, f_.settings_.gridSizeY);
        if (!step.act)
            return;
        moved_ = true;
        // Only where the moved objects were and are now is painted again.
        Box before = SelectedArea();
        ApplyDrag(step.dx, step.dy);
        origin_.x += step.dx;
        origin_.y += step.dy;
        RepaintArea(design::Union(before, SelectedArea()));
    } else if (dragMode_ == 0) {
        moved_ = true;
        band_ = design::BandBox(pressAt_, p);
        bandShown_ = true;
        InvalidateRect(window_, nullptr, FALSE);
    } else if (dragMode_ == -1) {
        SetHoverCursor(p);
    }
}

void DesignSurface::ApplyDrag(int dx, int dy) {
    TAuObject* root = Root();
    if (!root)
        return;
    std::vector<TAuObject*> targets;
    design::ForEachObject(*root, [&](TAuObject& o) {
        if (o.Selected && !o.Locked && objects::ControlOf(o))
            targets.push_back(&o);
    });
    if (targets.empty())
        return;
    if (!recorded_) {
        history_.Record(PageStep(f_.ep_.loadedPage, std::move(pending_)));
        recorded_ = true;
    }
    int gx = f_.settings_.gridSizeX, gy = f_.settings_.gridSizeY;
    for (TAuObject* o : targets) {
        win::Control& c = objects::ControlOf(*o)->Ctl();
        RECT pc = c.Parent() ? c.Parent()->ClientArea() : RECT{0, 0, 0, 0};
        Box b = design::ApplyDrag(BoundsOf(c), handle_, dx, dy, gx, gy, pc.right, pc.bottom);
        c.SetBounds(b.x, b.y, b.w, b.h);
        StoreBoundsOf(*o);
    }
    f_.SetPageModified();
}

void DesignSurface::MouseUp(Pt p, bool left, bool ctrl) {
    if (createdOnPress_ && left) {
        createdOnPress_ = false;
        return;
    }
    if (GetCapture() == window_) {
        int mode = dragMode_;
        dragMode_ = -1; // the capture change that follows is expected
        ReleaseCapture();
        dragMode_ = mode;
    }
    TAuObject* root = Root();
    if (!root || dragMode_ == -1)
        return;
    // After a drag the page is painted whole once more; a click or a band
    // changes only the selection.
    const bool dragged = dragMode_ == 2 && moved_;
    if (dragMode_ != 2) {
        if (moved_)
            design::BandSelect(*root, design::BandBox(pressAt_, p), ctrl, *live_);
        else
            design::ClickSelect(*root, p, ctrl, *live_);
    }
    dragMode_ = -1;
    moved_ = false;
    pending_.clear();
    SyncTree();
    if (dragged)
        Repaint();
    else
        RepaintMarks();
    f_.RefreshInspector();
}

void DesignSurface::SetHoverCursor(Pt p) {
    LPCWSTR id = IDC_ARROW;
    if (TAuObject* root = Root()) {
        TAuObject* o = design::FindFrontmost(*root, [&](TAuObject& x) {
            return x.Selected && !x.Locked && design::HitTest(x, p, *live_) != -1;
        });
        int h = o ? design::HitTest(*o, p, *live_) : 0;
        switch (design::HandleCursor(h)) {
        case design::SizeCursor::NwSe:
            id = IDC_SIZENWSE;
            break;
        case design::SizeCursor::NeSw:
            id = IDC_SIZENESW;
            break;
        case design::SizeCursor::NS:
            id = IDC_SIZENS;
            break;
        case design::SizeCursor::WE:
            id = IDC_SIZEWE;
            break;
        case design::SizeCursor::Arrow:
            break;
        }
    }
    SetCursor(LoadCursorW(nullptr, id));
}

bool DesignSurface::KeyDown(WPARAM vk) {
    if (vk == VK_DELETE) {
        PostMessageW(f_.frame_, WM_COMMAND, kDelete, 0);
        return true;
    }
    int dx = 0, dy = 0;
    switch (vk) {
    case VK_LEFT:
        dx = -1;
        break;
    case VK_RIGHT:
        dx = 1;
        break;
    case VK_UP:
        dy = -1;
        break;
    case VK_DOWN:
        dy = 1;
        break;
    default:
        return false;
    }
    bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    std::vector<TAuObject*> sel = SelectedSiblings();
    if ((!ctrl && !shift) || sel.empty())
        return true;
    BeforeChange();
    for (TAuObject* o : sel) {
        objects::TAuControl* tc = objects::ControlOf(*o);
        if (!tc)
            continue;
        Box b = design::KeyStep(BoundsOf(tc->Ctl()), dx, dy, ctrl, shift);
        tc->Ctl().SetBounds(b.x, b.y, b.w, b.h);
        StoreBoundsOf(*o);
    }
    f_.SetPageModified();
    Repaint();
    f_.RefreshInspector();
    return true;
}

void DesignSurface::ShowContextMenu(POINT screen) {
    HMENU m = CreatePopupMenu();
    auto add = [&](UINT id, const wchar_t* text) { AppendMenuW(m, MF_STRING, id, text); };
    add(kNewTabSheet, L"New TabSheet");
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    add(kCut, L"Cut\tCtrl+X");
    add(kCopy, L"Copy\tCtrl+C");
    add(kPaste, L"Paste\tCtrl+V");
    add(kDelete, L"Delete\tCtrl+Del");
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    HMENU align = CreatePopupMenu();
    AppendMenuW(align, MF_STRING, kAlignGrid, L"Align to Grid");
    AppendMenuW(align, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(align, MF_STRING, kAlignLeft, L"Align Left");
    AppendMenuW(align, MF_STRING, kAlignCenterH, L"Align Center");
    AppendMenuW(align, MF_STRING, kAlignRight, L"Align Right");
    AppendMenuW(align, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(align, MF_STRING, kAlignTop, L"Align Top");
    AppendMenuW(align, MF_STRING, kAlignCenterV, L"Align Center");
    AppendMenuW(align, MF_STRING, kAlignBottom, L"Align Bottom");
    AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(align), L"Align");
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    add(kBringFront, L"Bring to Front");
    add(kSendBack, L"Send to Back");
    // The editor window's Edit menu decides what is available.
    f_.InitMenu(f_.editMenu_);
    for (UINT id : {kCut, kCopy, kPaste, kDelete, kAlignGrid, kAlignLeft, kAlignCenterH,
                    kAlignRight, kAlignTop, kAlignCenterV, kAlignBottom, kBringFront, kSendBack}) {
        UINT state = GetMenuState(f_.menu_, id, MF_BYCOMMAND);
        if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)))
            EnableMenuItem(m, id, MF_BYCOMMAND | MF_GRAYED);
    }
    TAuObject* t = TreeObject();
    bool book = t && (t->Kind() == TAuObjectKind::TabNotebook ||
                      (t->Kind() == TAuObjectKind::TabSheet && t->Parent()));
    if (!book)
        EnableMenuItem(m, kNewTabSheet, MF_BYCOMMAND | MF_GRAYED);
    TrackPopupMenu(m, TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_, nullptr);
    DestroyMenu(m);
}

// ------------------------------------------------------------ objects

void DesignSurface::StoreBoundsOf(TAuObject& obj) {
    if (objects::TAuControl* c = objects::ControlOf(obj))
        objects::StoreBounds(*c);
}

TAuObject* DesignSurface::TreeObject() const {
    const NodeInfo* sel = f_.Selected();
    return sel && sel->level >= 2 && sel->page == f_.ep_.loadedPage ? sel->object : nullptr;
}

std::vector<TAuObject*> DesignSurface::SelectedSiblings() const {
    TAuObject* t = TreeObject();
    if (!t || !t->Parent())
        return {};
    return design::SelectedChildren(*t->Parent());
}

bool DesignSurface::CreateAt(TAuObjectKind kind, TAuObject& container, Pt p) {
    if (!design::AcceptsChild(container, kind)) {
        // The container search gives a container, so only a Splitter on a
        // Panel or the page lands here.
        if (kind == TAuObjectKind::Splitter)
            win::UI().Show(kSplitterText, kSplitterCaption, mb::kOk | mb::kIconInformation);
        return false;
    }
    objects::TAuControl* parentCtl = objects::ControlOf(container);
    win::WinControl* into = parentCtl ? parentCtl->ChildParent() : nullptr;
    if (!into)
        return false;
    BeforeChange();
    Box cb = live_->DesignBox(container);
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
    if (!ctl) {
        container.TakeChild(container.ChildCount() - 1);
        ResetPalette();
        return false;
    }
    objects::ApplySharedProperties(*ctl, false);
    if (ShowsName(kind))
        if (model::ActionTarget* t = f_.host_->TargetOf(rec)) {
            if (kind == TAuObjectKind::TextBox || kind == TAuObjectKind::RichText)
                t->SetLines({rec.Name});
            else
                t->SetCaption(rec.Name);
        }
    StoreBoundsOf(rec);
    Partition(container);
    ResetPalette();
    design::ClearSelection(*Root());
    rec.Selected = true;
    f_.SetPageModified();
    f_.RefreshTree();
    if (rec.TreeNode)
        TreeView_SelectItem(f_.tree_, static_cast<HTREEITEM>(rec.TreeNode));
    Repaint();
    return true;
}

void DesignSurface::CreateTabSheet() {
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
    bool stale = current && !current->Selected;
    TAuObject* first = nullptr;
    design::FindFrontmost(*root, [&](TAuObject& o) {
        if (o.Selected && !first)
            first = &o;
        return false;
    });
    TAuObject* target = first;
    if (current && !stale)
        target = current;
    HTREEITEM item = nullptr;
    if (!first) {
        // Nothing selected: the page node.
        HTREEITEM rootNode = TreeView_GetRoot(f_.tree_);
        item = TreeView_GetChild(f_.tree_, rootNode);
        for (int i = 0; item && i < f_.ep_.loadedPage; ++i)
            item = TreeView_GetNextSibling(f_.tree_, item);
    } else if (target) {
        item = static_cast<HTREEITEM>(target->TreeNode);
    }
    if (!item || item == TreeView_GetSelection(f_.tree_))
        return;
    bool was = f_.building_;
    f_.building_ = true;
    TreeView_SelectItem(f_.tree_, item);
    f_.building_ = was;
}

void DesignSurface::Align(design::AlignEdge edge) {
    TAuObject* ref = TreeObject();
    if (!ref || !objects::ControlOf(*ref))
        return;
    Box rb = BoundsOf(objects::ControlOf(*ref)->Ctl());
    std::vector<TAuObject*> others;
    for (TAuObject* o : SelectedSiblings())
        if (o != ref && objects::ControlOf(*o))
            others.push_back(o);
    if (others.empty())
        return;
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
        if (x == c.Left() && y == c.Top())
            continue;
        if (!changed)
            history_.Record(PageStep(f_.ep_.loadedPage, std::move(before)));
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
    if (!t || !t->Parent() || t->Kind() == TAuObjectKind::TabSheet)
        return;
    TAuObject* parent = t->Parent();
    int i = parent->IndexOf(t);
    int last = static_cast<int>(parent->ChildCount()) - 1;
    if ((front && i == last) || (!front && i == 0))
        return;
    // The parent is found in the copy by its place, not its name: two
    // siblings may share a name in a stored project.
    ObjectPlace parentPlace = PlaceOf(*parent), movedPlace;
    // The page is written, reordered and read back, so the controls are
    // built again in the new order.
    bool done = f_.EditPage([&](model::TPageRecord& page) {
        TAuObject* p = MainForm::Impl::Resolve(page, parentPlace);
        if (!p || i >= static_cast<int>(p->ChildCount()))
            return false;
        TAuObject& child = p->Child(static_cast<size_t>(i));
        ReorderChild(*p, i, front ? static_cast<int>(p->ChildCount()) - 1 : 0);
        movedPlace = PlaceOf(child);
        return true;
    });
    TAuObject* moved = done && Root() ? ObjectAt(*Root(), movedPlace) : nullptr;
    if (moved)
        moved->Selected = true;
    f_.RefreshTree();
    if (moved && moved->TreeNode) {
        bool was = f_.building_;
        f_.building_ = true;
        TreeView_SelectItem(f_.tree_, static_cast<HTREEITEM>(moved->TreeNode));
        f_.building_ = was;
    }
    RebuildFrame();
}

// ------------------------------------------------------------ commands

bool DesignSurface::ItemState(UINT id, bool& enabled) const {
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
        enabled = t && SelectedSiblings().size() > 1;
        return true;
    case kBringFront:
    case kSendBack:
        enabled = t && t->Kind() != TAuObjectKind::TabSheet;
        return true;
    case kAddToTemplates:
        enabled = t && !GroupFolder().empty();
        return true;
    default:
        return false;
    }
}

bool DesignSurface::Command(UINT id) {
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
    bool strip = p.y < 0 && p.y >= -stripHeight_;
    bool status = p.y >= area.Height();
    if (!strip && !status)
        return false;
    actions::ActionEditContext ctx;
    ctx.project = &f_.ep_.project;
    ctx.projectFolder = f_.ep_.folder;
    model::TPageRecord& page = f_.host_->Page();
    ctx.pageRoot = page.Root.get();
    ctx.statusPanelCount = static_cast<int>(page.StatusBarPanels.size());
    std::vector<uint8_t> before = PageBytes();
    bool changed = strip ? actions::EditMenuItems(window_, ctx, page.MenuBarItems)
                         : actions::EditStatusPanels(window_, page.StatusBarPanels);
    if (!changed)
        return true;
    if (!before.empty())
        history_.Record(PageStep(f_.ep_.loadedPage, std::move(before)));
    // The page read again builds its menu bar and status bar from the
    // edited record (the status bar shows when it has panels).
    MemoryStream m(PageBytes());
    f_.host_->LoadPage(m, 0);
    f_.host_->ApplyPlacement();
    f_.MatchLiveNodes();
    f_.SetPageModified();
    f_.RefreshTree();
    RebuildFrame();
    return true;
}

// ------------------------------------------------------------ undo

std::vector<uint8_t> DesignSurface::PageBytes() {
    MemoryStream m;
    if (f_.ep_.loadedPage < 0 || !f_.host_->WritePage(m))
        return {};
    return std::move(m.Data());
}

void DesignSurface::BeforeChange() {
    if (f_.ep_.loadedPage < 0)
        return;
    std::vector<uint8_t> bytes = PageBytes();
    if (!bytes.empty())
        history_.Record(PageStep(f_.ep_.loadedPage, std::move(bytes)));
}

UndoStep DesignSurface::PageListState() {
    UndoStep s;
    const auto& pages = f_.ep_.project.Pages;
    for (size_t i = 0; i < pages.size(); ++i) {
        PageCopy copy;
        copy.name = pages[i]->Name;
        if (static_cast<int>(i) == f_.ep_.loadedPage && Root()) {
            copy.record = PageBytes();
            copy.summary = model::MakeObjectInfo(*Root());
        } else {
            copy.summary = pages[i]->Summary;
            if (!model::LoadPageBytes(f_.ep_.project, static_cast<int>(i), f_.ep_.ProjectFile(),
                                      copy.record, win::UI()))
                return {};
        }
        if (copy.record.empty())
            return {};
        s.pages.push_back(std::move(copy));
    }
    s.onStart = f_.ep_.project.OnStart;
    s.onExit = f_.ep_.project.OnExit;
    s.pageList = true;
    return s;
}

void DesignSurface::RecordPageBytes(std::vector<uint8_t> before) {
    if (f_.ep_.loadedPage >= 0 && !before.empty())
        history_.Record(PageStep(f_.ep_.loadedPage, std::move(before)));
}

void DesignSurface::BeforePageListChange() {
    UndoStep s = PageListState();
    if (s.pageList)
        history_.Record(std::move(s));
    else
        history_.Clear(); // a page that cannot be read cannot be brought back
}

void DesignSurface::RestorePageList(bool undo) {
    UndoStep now = PageListState();
    if (!now.pageList)
        return;
    UndoStep step = undo ? history_.Undo(std::move(now)) : history_.Redo(std::move(now));
    // The tree's nodes of the loaded page's records go with them.
    f_.building_ = true;
    TreeView_SelectItem(f_.tree_, TreeView_GetRoot(f_.tree_));
    f_.building_ = false;
    auto& pages = f_.ep_.project.Pages;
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
    f_.ep_.loadedPage = -1;
    f_.ep_.pageModified = false;
    f_.SetProjectModified();
    f_.BuildTree();
}

void DesignSurface::Restore(bool undo) {
    if (undo ? history_.UndoIsPageList() : history_.RedoIsPageList()) {
        RestorePageList(undo);
        return;
    }
    int page = undo ? history_.UndoPage() : history_.RedoPage();
    if (page < 0 || page >= static_cast<int>(f_.ep_.project.Pages.size()))
        return;
    // The step's page is selected (and so loaded) first; its nodes then
    // follow the restored records.
    HTREEITEM pageNode = f_.PageNode(page);
    if (page != f_.ep_.loadedPage || TreeView_GetSelection(f_.tree_) != pageNode)
        TreeView_SelectItem(f_.tree_, pageNode);
    if (page != f_.ep_.loadedPage)
        return;
    std::vector<uint8_t> now = PageBytes();
    UndoStep step = undo ? history_.Undo(PageStep(page, std::move(now)))
                         : history_.Redo(PageStep(page, std::move(now)));
    MemoryStream m(std::move(step.record));
    f_.host_->LoadPage(m, 0);
    f_.host_->ApplyPlacement();
    f_.SetPageModified();
    f_.RefreshTree();
    RebuildFrame();
}

// ------------------------------------------------------------ object palette

LRESULT CALLBACK DesignSurface::PaletteProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = win::WindowSelf<DesignSurface>(hwnd, msg, lp);
    if (self && msg == WM_NOTIFY) {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        if (hdr->hwndFrom == self->paletteScroller_ && hdr->code == PGN_CALCSIZE) {
            auto* calc = reinterpret_cast<NMPGCALCSIZE*>(lp);
            if (calc->dwFlag == PGF_CALCWIDTH)
                calc->iWidth = self->PaletteWidth();
            return 0;
        }
        if (hdr->hwndFrom == self->paletteScroller_ && hdr->code == PGN_SCROLL) {
            reinterpret_cast<NMPGSCROLL*>(lp)->iScroll = self->f_.Scale(kPaletteScrollStep);
            return 0;
        }
        if (hdr->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
            UINT id = static_cast<UINT>(hdr->idFrom);
            static std::wstring text;
            text = id == kPaletteFirst - 1 ? L"Select" : L"";
            for (const auto& b : kPalette)
                if (id == kPaletteFirst + static_cast<UINT>(b.kind))
                    text = win::Widen(b.hint);
            info->lpszText = text.data();
            return 0;
        }
    }
    if (self && msg == WM_COMMAND)
        return 0; // the buttons keep their own checked state
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ------------------------------------------------------------ template palette

std::string DesignSurface::GroupFolder() const {
    int tab = tabs_ ? TabCtrl_GetCurSel(tabs_) : -1;
    if (tab < 0 || tab >= static_cast<int>(groups_.size()))
        return {};
    std::string folder = fsys::Join(fsys::Join(f_.env_.programFolder, "Templates\\Objects"),
                                    groups_[static_cast<size_t>(tab)]);
    return fsys::DirectoryExists(folder) ? folder : std::string();
}

// Templates are dragged onto the page (or double-clicked); the list says
// so in its hint, and the status bar shows it while the hint is up.
void DesignSurface::AddTemplateHint() {
    if (templateTip_)
        return;
    templateTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   templates_, nullptr, GetModuleHandleW(nullptr), nullptr);
    std::wstring text = win::Widen(kTemplateHint); // the tool keeps a copy
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = templates_;
    tool.uId = reinterpret_cast<UINT_PTR>(list_);
    tool.lpszText = text.data();
    SendMessageW(templateTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void DesignSurface::BuildTemplateGroups() {
    AddTemplateHint();
    groups_.clear();
    TabCtrl_DeleteAllItems(tabs_);
    std::string root = fsys::Join(f_.env_.programFolder, "Templates\\Objects");
    groups_ = TemplateGroups(root);
    for (size_t i = 0; i < groups_.size(); ++i) {
        std::wstring caption = win::Widen(groups_[i]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        TabCtrl_InsertItem(tabs_, static_cast<int>(i), &item);
    }
    ShowWindow(list_, groups_.empty() ? SW_HIDE : SW_SHOWNA);
    if (!groups_.empty()) {
        TabCtrl_SetCurSel(tabs_, 0);
        FillTemplates();
    }
}

void DesignSurface::FillTemplates() {
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    ListView_DeleteAllItems(list_);
    ImageList_RemoveAll(thumbs_);
    std::string folder = GroupFolder();
    std::vector<std::string> files;
    if (!folder.empty())
        files = TemplateFiles(folder);
    for (const auto& name : files) {
        gfx::Image preview;
        if (!model::LoadObjectTemplatePreview(fsys::Join(folder, name), preview))
            continue;
        int w = f_.Scale(model::kTemplatePreviewWidth), h = f_.Scale(model::kTemplatePreviewHeight);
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
    if (!self)
        return DefWindowProcW(hwnd, msg, wp, lp);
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
                int item = act->iItem >= 0 ? act->iItem : ListView_HitTest(self->list_, &hit);
                if (item >= 0) {
                    wchar_t text[260] = {};
                    ListView_GetItemText(self->list_, item, 0, text, 260);
                    self->InsertTemplateAtFreeSpot(win::Narrow(text));
                }
                return 0;
            }
            // While the list's hint is up, the status bar says it too.
            if (hdr->hwndFrom == self->templateTip_ &&
                (hdr->code == TTN_SHOW || hdr->code == TTN_POP)) {
                bool show = hdr->code == TTN_SHOW;
                SendMessageW(self->f_.status_, SB_SIMPLE, show ? TRUE : FALSE, 0);
                if (show) {
                    std::wstring text = win::Widen(kTemplateHint);
                    SendMessageW(self->f_.status_, SB_SETTEXTW, SB_SIMPLEID,
                                 reinterpret_cast<LPARAM>(text.c_str()));
                }
                return 0;
            }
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
                HWND over = WindowFromPoint(pt);
                SetCursor(LoadCursorW(nullptr, over == self->window_ ? IDC_ARROW : IDC_NO));
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (self->draggingTemplate_) {
                self->draggingTemplate_ = false;
                ReleaseCapture();
                POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
                ClientToScreen(hwnd, &pt);
                // Only the design window takes a template.
                RECT wr;
                GetClientRect(self->window_, &wr);
                POINT c = pt;
                ScreenToClient(self->window_, &c);
                if (IsWindowVisible(self->window_) && PtInRect(&wr, c))
                    self->DropTemplate(self->ToDesign(MAKELPARAM(c.x, c.y)));
                return 0;
            }
            break;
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
    if (!root || dragTemplate_.empty() || !f_.CommitPendingEdit())
        return;
    TAuObject* container = design::ContainerAt(*root, p, *live_);
    std::unique_ptr<TAuObject> fresh = ReadTemplate(dragTemplate_, *container);
    if (!fresh)
        return;
    Box cb = container->Parent() ? live_->DesignBox(*container) : Box{};
    int x = p.x - cb.x, y = p.y - cb.y;
    if (f_.settings_.snapToGrid) {
        int gx = f_.settings_.gridSizeX, gy = f_.settings_.gridSizeY;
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
    if (folder.empty() || name.empty())
        return nullptr;
    auto fresh = std::make_unique<TAuObject>();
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
    if (!root || !sel || sel->level < 1 || sel->page != f_.ep_.loadedPage ||
        !f_.CommitPendingEdit())
        return;
    TAuObject* container = sel->object ? PasteContainer(*sel->object) : root;
    objects::TAuControl* ctl = objects::ControlOf(*container);
    win::WinControl* into = ctl ? ctl->ChildParent() : nullptr;
    if (!into)
        return;
    std::unique_ptr<TAuObject> fresh = ReadTemplate(name, *container);
    if (!fresh)
        return;
    std::vector<Bounds> taken;
    for (const auto& c : container->Children()) {
        objects::TAuControl* cc = objects::ControlOf(*c);
        RECT b = cc ? cc->Ctl().PageBounds()
                    : RECT{c->Left, c->Top, c->Left + c->Width, c->Top + c->Height};
        taken.push_back({b.left, b.top, b.right - b.left, b.bottom - b.top});
    }
    RECT area = into->PageScale().ToPage(into->ClientArea());
    Spot spot =
        FreeGridSpot(taken, fresh->Width, fresh->Height, area.right - area.left,
                     area.bottom - area.top, f_.settings_.gridSizeX, f_.settings_.gridSizeY);
    InsertTemplate(*container, std::move(fresh), spot.left, spot.top);
}

// Puts a template's record read for container on the page at (x, y) in
// the container; a background picture or a page icon is taken by the page
// instead.
void DesignSurface::InsertTemplate(TAuObject& target, std::unique_ptr<TAuObject> fresh, int x,
                                   int y) {
    TAuObject* container = &target;
    int tab = TabCtrl_GetCurSel(tabs_);
    if (tab < 0 || tab >= static_cast<int>(groups_.size()))
        return;
    std::string group = groups_[static_cast<size_t>(tab)];
    std::string special =
        group.substr(group.find('_') == std::string::npos ? 0 : group.find('_') + 1);
    if (auto* image = fresh->If<model::ImageProps>()) {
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
        image->AutoSize = false;
        image->Stretch = true;
    }
    if (!design::AcceptsChild(*container, fresh->Kind())) {
        if (fresh->Kind() == TAuObjectKind::Splitter)
            win::UI().Show(kSplitterText, kSplitterCaption, mb::kOk | mb::kIconInformation);
        return;
    }
    fresh->Left = x;
    fresh->Top = y;
    ObjectPlace containerPlace = PlaceOf(*container);
    ObjectPlace addedPlace;
    bool done = f_.EditPage([&](model::TPageRecord& page) {
        TAuObject* c = MainForm::Impl::Resolve(page, containerPlace);
        if (!c)
            return false;
        TAuObject& added = c->AddChild(std::move(fresh));
        MakeNamesUnique(added);
        Partition(*c);
        addedPlace = PlaceOf(added);
        return true;
    });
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
    RebuildFrame();
    SetFocus(f_.keySink_);
}

gfx::Image DesignSurface::Thumbnail(TAuObject& obj) {
    return ObjectThumbnail(*f_.host_, obj, live_->DesignBox(obj));
}

void DesignSurface::AddToTemplates() {
    std::string folder = GroupFolder();
    TAuObject* t = TreeObject();
    if (folder.empty() || !t || !t->Parent())
        return;
    if (win::UI().Show(kAddTemplatesText, "Confirm", mb::kYesNo | mb::kIconQuestion) !=
        answer::kYes)
        return;
    for (TAuObject* o : design::SelectedChildren(*t->Parent())) {
        if (o->Kind() == TAuObjectKind::Splitter || o->Kind() == TAuObjectKind::TabSheet)
            continue;
        StoreBoundsOf(*o);
        gfx::Image thumb = Thumbnail(*o);
        std::string name =
            model::NextTemplateName(model::KindName(o->Kind()), [&](const std::string& n) {
                return fsys::FileExists(fsys::Join(folder, n));
            });
        model::SaveObjectTemplate(fsys::Join(folder, name), *o, thumb, win::UI());
    }
    FillTemplates();
}

} // namespace orv::editor
