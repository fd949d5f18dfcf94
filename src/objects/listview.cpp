// ListView: a list view whose items carry their own OnSelect and
// SelectActions lists; a TreeView can fill it with a node's items.
#include "objects/lists.h"
#include "win/interact.h"

#include <algorithm>

namespace orv::objects {

namespace {

constexpr COLORREF kSilver = RGB(0xC0, 0xC0, 0xC0);

// Splits text into lines at CR, LF or CRLF. Blank lines between breaks are kept, but a final break
// adds no empty entry, and empty text gives no lines. For example, "a\r\nb\n\nc" gives "a", "b",
// "", "c", while "a\n" gives only "a".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find_first_of("\r\n", i);
        if (j == std::string::npos)
            j = text.size();
        out.push_back(text.substr(i, j - i));
        // A CR directly followed by LF is stepped over as one break, so CRLF does not yield an
        // empty line.
        if (j < text.size() && text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n')
            ++j;
        i = j + 1;
    }
    return out;
}

// A report column's width within its limits.
constexpr int kMaxColumnWidth = 10000;
// The maximum is applied before the minimum, so the minimum wins when both apply. The result is
// then kept within 0..10000, which also caps a MinWidth above that. For example, MinWidth 50 with
// MaxWidth 30 ignores the maximum, and a width of 20 becomes 50.
int ColumnWidthWithin(const model::TListColumn& c, int width) {
    // 0 sets no limit; a maximum below the minimum is none either.
    if (c.MaxWidth > 0 && c.MaxWidth >= c.MinWidth)
        width = std::min(width, c.MaxWidth);
    if (c.MinWidth > 0)
        width = std::max(width, c.MinWidth);
    return std::clamp(width, 0, kMaxColumnWidth);
}

// Counts the columns the control really has, read from its header; 0 when there is no header.
int ColumnCount(HWND list) {
    HWND header = ListView_GetHeader(list);
    return header ? Header_GetItemCount(header) : 0;
}

// Posted to a list view to lay its columns out again.
UINT LayoutMessage() {
    // Registered once per process through the static, so every list view posts and recognises the
    // same message id.
    static const UINT message = RegisterWindowMessageW(L"OrvexaLayOutColumns");
    return message;
}

} // namespace

// One cell of an image list: the background colour with the icon stretched
// over it, or a silver outline when there is no icon. inset leaves that
// many pixels of background around the icon or outline.
void AddIconCell(HIMAGELIST list, int width, int height, int32_t back, const model::TPicture* icon,
                 int inset, const win::Scale& scale) {
    // Only inset is converted by the scale; width and height are already in device pixels.
    inset = scale.ToDevice(inset);
    win::Surface cell;
    // When the surface cannot be sized, no cell is added at all.
    if (!cell.Resize(width, height))
        return;
    HDC dc = cell.Dc();
    const RECT all{0, 0, width, height};
    // The DC brush holds the background colour. It fills the whole cell here and, still selected
    // at 459, also fills the outline's interior.
    SetDCBrushColor(dc, win::ResolveColor(back));
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    const RECT inner{inset, inset, width - inset, height - inset};
    win::Picture pic;
    if (icon && pic.Assign(*icon)) {
        pic.Draw(dc, inner, scale);
    } else {
        HPEN pen = CreatePen(PS_SOLID, 1, kSilver);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
        Rectangle(dc, inner.left, inner.top, inner.right, inner.bottom);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        // The pen is deleted only after the old pen is selected back in, since a selected pen must
        // not be deleted.
        DeleteObject(pen);
    }
    win::ImageBitmap bmp;
    // ImageList_Add copies the bitmap, so bmp may be freed when this returns. No mask is given;
    // the list is created with ILC_COLOR32.
    if (bmp.Assign(cell.CopyOut(gfx::Rect{0, 0, width, height})))
        ImageList_Add(list, bmp.Bitmap(), nullptr);
}

// The record's items are copied now; the control itself shows them only once its handle exists and
// Fill runs.
TAuListView::TAuListView(TAuObject& record) : TAuViewControl(record) {
    SetColor(Props().BackColor);
    items_ = Props().Items;
}

TAuListView::~TAuListView() {
    // Deleting the items while the control goes must run no actions.
    attached_ = false;
    DestroyHandle();
    // The image list is destroyed here because LVS_SHAREIMAGELISTS stops the control from
    // destroying it. Destroying it after the handle means the control never holds a freed list.
    if (images_)
        ImageList_Destroy(images_);
}

void TAuListView::FillCreateArgs(win::CreateArgs& args) {
    const model::ListViewProps& p = Props();
    // ViewStyle 0..3 maps to icon, small icon, list and report. 3 is the report view that
    // LayOutColumns checks for, and any value from 4 up falls back to the icon view.
    static const DWORD kViews[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    args.className = WC_LISTVIEWW;
    args.style |= kViews[p.ViewStyle < 4 ? p.ViewStyle : 0] | LVS_AUTOARRANGE |
                  LVS_SHAREIMAGELISTS | LVS_NOSORTHEADER |
                  (p.HideSelection ? 0 : LVS_SHOWSELALWAYS) | (p.TabStop ? WS_TABSTOP : 0);
    args.exStyle |= p.Border ? WS_EX_CLIENTEDGE : 0;
}

void TAuListView::HandleCreated() {
    Fill();
}

// Applies styles, font and colours, rebuilds the columns, then re-adds every item through
// BuildIcons. It does nothing before the handle exists, so HandleCreated repeats it.
void TAuListView::Fill() {
    HWND h = Handle();
    if (!h)
        return;
    const model::ListViewProps& p = Props();
    DWORD ex = LVS_EX_INFOTIP;
    if (p.ReportGridLines)
        ex |= LVS_EX_GRIDLINES;
    if (p.ReportRowSelect)
        ex |= LVS_EX_FULLROWSELECT;
    if (p.HotTrack) {
        ex |= LVS_EX_TRACKSELECT;
        if (p.HotTrackStyles & model::hottrack::kHandPoint)
            ex |= LVS_EX_ONECLICKACTIVATE;
        if (p.HotTrackStyles & model::hottrack::kUnderlineCold)
            ex |= LVS_EX_UNDERLINECOLD;
        if (p.HotTrackStyles & model::hottrack::kUnderlineHot)
            ex |= LVS_EX_UNDERLINEHOT;
    }
    // This replaces the whole extended style, so a style switched off in the record is cleared as
    // well.
    ListView_SetExtendedListViewStyle(h, ex);
    ApplyFont(p.Font);
    ListView_SetBkColor(h, win::ResolveColor(p.BackColor));
    ListView_SetTextBkColor(h, win::ResolveColor(p.BackColor));
    ListView_SetTextColor(h, win::FontColor(p.Font));
    // The report columns.
    while (ListView_DeleteColumn(h, 0)) {
    }
    for (size_t i = 0; i < p.ReportColumns.size(); ++i) {
        const model::TListColumn& c = p.ReportColumns[i];
        std::wstring text = win::Widen(c.Caption);
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        // Alignment 1 is right, 2 is centre, and every other value is left.
        col.fmt = c.Alignment == 1 ? LVCFMT_RIGHT : c.Alignment == 2 ? LVCFMT_CENTER : LVCFMT_LEFT;
        col.cx = ColumnWidthWithin(c, c.Width);
        col.pszText = text.data();
        // The header shows the image list's cell at the column's index.
        if (c.ImageIndex >= 0) {
            col.mask |= LVCF_IMAGE;
            col.fmt |= LVCFMT_IMAGE;
            col.iImage = c.ImageIndex;
        }
        SendMessageW(h, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&col));
    }
    // The record's own items stand for no tree node, so every link starts empty.
    links_.assign(items_.size(), Link{});
    BuildIcons();
    LayOutColumns();
    // Clearing the remembered item lets the next selection of any item run its OnSelect.
    remembered_ = -1;
}

// Keeps every report column within its minimum and maximum width, and
// shares the client width that the other columns leave between the
// AutoSize columns.
void TAuListView::LayOutColumns() {
    HWND h = Handle();
    const std::vector<model::TListColumn>& cols = Props().ReportColumns;
    // layingOut_ stops re-entry: setting widths makes the header send change notifications, which
    // reach HandleMessage while this still runs.
    if (!h || layingOut_ || Props().ViewStyle != 3 || cols.empty())
        return;
    layingOut_ = true;
    RECT rc{};
    GetClientRect(h, &rc);
    // Only columns present in both the record and the control are laid out.
    const int count = std::min<int>(static_cast<int>(cols.size()), ColumnCount(h));
    int fixed = 0, autoCount = 0;
    for (int i = 0; i < count; ++i) {
        const model::TListColumn& c = cols[static_cast<size_t>(i)];
        if (c.AutoSize) {
            ++autoCount;
            continue;
        }
        const int w = ColumnWidthWithin(c, ListView_GetColumnWidth(h, i));
        if (w != ListView_GetColumnWidth(h, i))
            ListView_SetColumnWidth(h, i, w);
        fixed += w;
    }
    // For example, a client 400 wide with 150 fixed leaves 250 for two AutoSize columns, and each
    // gets 125. If the first has MinWidth 200, it takes 200 and the second gets the remaining 50.
    int rest = std::max(0, static_cast<int>(rc.right - rc.left) - fixed);
    for (int i = 0; i < count && autoCount > 0; ++i) {
        const model::TListColumn& c = cols[static_cast<size_t>(i)];
        if (!c.AutoSize)
            continue;
        const int w = ColumnWidthWithin(c, rest / autoCount);
        if (w != ListView_GetColumnWidth(h, i))
            ListView_SetColumnWidth(h, i, w);
        rest = std::max(0, rest - w);
        --autoCount;
    }
    layingOut_ = false;
}

void TAuListView::Resized() {
    TAuViewControl::Resized();
    LayOutColumns();
}

// Detaches so that deleting the items runs no OnSelect. It then restores the earlier flag rather
// than true, keeping a detachment already in force (as in the destructor).
void TAuListView::PropertiesChanged() {
    SetColor(Props().BackColor);
    items_ = Props().Items;
    links_.clear();
    const bool was = attached_;
    attached_ = false;
    if (Handle())
        ListView_DeleteAllItems(Handle());
    Fill();
    attached_ = was;
}

// Gives the Data record of the node that item index stands for. Null when the item has no link,
// the tree is gone (its life token expired, checked before the tree is used) or the node has no
// record.
const model::TListViewItem* TAuListView::LinkedRecord(size_t index) const {
    if (index >= links_.size())
        return nullptr;
    const Link& l = links_[index];
    if (!l.tree || !l.node || l.life.expired())
        return nullptr;
    const model::TTreeNode* node = l.tree->NodeRecord(l.node);
    return node ? &node->Data : nullptr;
}

// Empties the image list and the control and adds every item again with
// an icon cell of its own: the item's icon, else the icon of the node it
// stands for, else a silver outline.
void TAuListView::BuildIcons() {
    HWND h = Handle();
    if (!h)
        return;
    const model::ListViewProps& p = Props();
    // IconWidth and IconHeight are page lengths, scaled to device pixels before clamping.
    const IconCell size =
        IconCellFor(PageScale().Length(p.IconWidth), PageScale().Length(p.IconHeight));
    const int w = size.width, ih = size.height;
    // The image list is only recreated when the cell size changed. It is detached from both views
    // first so the control never holds a destroyed list.
    if (images_ && IconCellOf(images_) != size) {
        ListView_SetImageList(h, nullptr, LVSIL_NORMAL);
        ListView_SetImageList(h, nullptr, LVSIL_SMALL);
        ImageList_Destroy(images_);
        images_ = nullptr;
    }
    if (!images_)
        images_ = ImageList_Create(w, ih, ILC_COLOR32, static_cast<int>(items_.size()), 4);
    if (!images_)
        return;
    // Item i uses cell i, so the cells are rebuilt from empty in item order, one per item.
    ImageList_RemoveAll(images_);
    ListView_SetImageList(h, images_, LVSIL_NORMAL);
    ListView_SetImageList(h, images_, LVSIL_SMALL);
    const bool was = attached_;
    attached_ = false;
    // Redraw stays off while every item is deleted and re-added, then one repaint follows.
    SendMessageW(h, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(h);
    for (size_t i = 0; i < items_.size(); ++i) {
        const model::TListViewItem& item = items_[i];
        const model::TPicture* icon = nullptr;
        if (!item.Icon.Empty())
            icon = &item.Icon;
        else if (const model::TListViewItem* linked = LinkedRecord(i);
                 linked && !linked->Icon.Empty())
            icon = &linked->Icon;
        AddIconCell(images_, w, ih, p.BackColor, icon, 0, PageScale());
        std::wstring text = win::Widen(item.Caption);
        LVITEMW lv{};
        lv.mask = LVIF_TEXT | LVIF_IMAGE;
        lv.iItem = static_cast<int>(i);
        lv.iImage = static_cast<int>(i);
        lv.pszText = text.data();
        const int at =
            static_cast<int>(SendMessageW(h, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lv)));
        // An item the control refused gets no sub-item texts.
        if (at < 0)
            continue;
        // Each line of SubItems fills the next report column, starting at column 1.
        const std::vector<std::string> subs = Lines(item.SubItems);
        for (size_t s = 0; s < subs.size(); ++s) {
            std::wstring sub = win::Widen(subs[s]);
            LVITEMW si{};
            si.iSubItem = static_cast<int>(s + 1);
            si.pszText = sub.data();
            SendMessageW(h, LVM_SETITEMTEXTW, static_cast<WPARAM>(at),
                         reinterpret_cast<LPARAM>(&si));
        }
    }
    SendMessageW(h, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(h, nullptr, TRUE);
    attached_ = was;
}

// Replaces the shown items with no OnSelect running. The report columns are left as they are, and
// the links are rebuilt in step with the copied items.
void TAuListView::Refill(const std::vector<model::TListViewItem>& items, TAuTreeView* tree,
                         const std::vector<HTREEITEM>& links) {
    const bool was = attached_;
    attached_ = false;
    if (Handle())
        ListView_DeleteAllItems(Handle());
    items_.clear();
    links_.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        // A copy that cannot be made ends the refill, keeping what is there.
        try {
            items_.push_back(items[i]);
        } catch (const std::bad_alloc&) {
            break;
        }
        Link l;
        // A link is only made when a tree is given and links holds a non-null node at the same
        // index.
        if (tree && i < links.size() && links[i]) {
            l.tree = tree;
            // The life token lets LinkedRecord and SelectLinkedNode tell later whether the tree
            // still exists.
            l.life = tree->LifeToken();
            l.node = links[i];
        }
        links_.push_back(l);
    }
    BuildIcons();
    remembered_ = -1;
    attached_ = was;
}

void TAuListView::SelectLinkedNode() {
    HWND h = Handle();
    if (!h)
        return;
    const int sel = ListView_GetNextItem(h, -1, LVNI_SELECTED);
    if (sel < 0 || static_cast<size_t>(sel) >= links_.size())
        return;
    // Copied, not referenced: SelectNode refills this list, which clears links_ while the call
    // still needs tree and node.
    const Link l = links_[static_cast<size_t>(sel)];
    if (l.tree && l.node && !l.life.expired())
        l.tree->SelectNode(l.node); // refills this list
}

void TAuListView::ItemChanged(const NMLISTVIEW& nm) {
    HWND h = Handle();
    if (!attached_ || !h)
        return;
    // With nothing selected the remembered item is cleared, so selecting the same item again later
    // runs its OnSelect again.
    if (ListView_GetSelectedCount(h) == 0) {
        remembered_ = -1;
        return;
    }
    // Only a change that newly selects an item other than the remembered one, and within items_,
    // runs that item's OnSelect.
    if (!(nm.uChanged & LVIF_STATE) || !(nm.uNewState & LVIS_SELECTED) || nm.iItem < 0 ||
        nm.iItem == remembered_ || static_cast<size_t>(nm.iItem) >= items_.size())
        return;
    remembered_ = nm.iItem;
    // The list is handed over while the control may still be changing the
    // item's state: run it once the control is done.
    const model::TAuActions list = items_[static_cast<size_t>(nm.iItem)].Actions.OnSelect;
    Defer([this, list] {
        if (TAuPageHost* sink = SinkOf(*this))
            sink->ObjectSelectActions(*this, list);
    });
}

// Only LVN_ITEMCHANGED is handled; any other notification returns false and is left to the caller.
bool TAuListView::HandleNotify(const NMHDR& hdr, LRESULT& result) {
    if (hdr.code == static_cast<UINT>(LVN_ITEMCHANGED)) {
        ItemChanged(reinterpret_cast<const NMLISTVIEW&>(hdr));
        result = 0;
        return true;
    }
    return false;
}

void TAuListView::DoDblClick() {
    // Taken before the base call, whose double-click handling may run actions that destroy this
    // control. The linked node is only selected if the control still exists.
    std::weak_ptr<char> life = LifeToken();
    TAuViewControl::DoDblClick();
    if (!life.expired())
        Defer([this] { SelectLinkedNode(); });
}

LRESULT TAuListView::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Enter or Space opens the linked node like a double click does, deferred so that it runs
    // after the key is handled.
    if (msg == WM_CHAR && (wp == VK_RETURN || wp == VK_SPACE))
        Defer([this] { SelectLinkedNode(); });
    // For header notifications that end a sizing or change an item, the base handles the message
    // first. A layout is then posted, unless LayOutColumns itself caused the change, so it runs
    // after the header has finished.
    if (msg == WM_NOTIFY && lp && Handle() &&
        reinterpret_cast<const NMHDR*>(lp)->hwndFrom == ListView_GetHeader(Handle())) {
        // A column the user sized goes back within its limits, and the
        // AutoSize columns take up what is left, once the header is done.
        const UINT code = reinterpret_cast<const NMHDR*>(lp)->code;
        if (code == HDN_ENDTRACKW || code == HDN_ENDTRACKA || code == HDN_ITEMCHANGEDW ||
            code == HDN_ITEMCHANGEDA) {
            const LRESULT r = TAuViewControl::HandleMessage(msg, wp, lp);
            if (!layingOut_)
                PostMessageW(Handle(), LayoutMessage(), 0, 0);
            return r;
        }
    }
    if (msg == LayoutMessage()) {
        LayOutColumns();
        return 0;
    }
    return TAuViewControl::HandleMessage(msg, wp, lp);
}

int TAuListView::ItemCount() const {
    // Before the handle exists, this is the count of items held.
    return Handle() ? ListView_GetItemCount(Handle()) : static_cast<int>(items_.size());
}

bool TAuListView::ItemSelected(int index) const {
    if (!Handle() || index < 0 || index >= ItemCount())
        return false;
    return (ListView_GetItemState(Handle(), index, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void TAuListView::SelectItem(int index) {
    if (!Handle() || index < 0 || index >= ItemCount())
        return;
    // Selecting an item sends LVN_ITEMCHANGED, so while attached this can run the item's OnSelect.
    // Indices outside the items are ignored.
    ListView_SetItemState(Handle(), index, LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(Handle(), index, FALSE);
}

void TAuListView::ClearSelection() {
    if (Handle())
        ListView_SetItemState(Handle(), -1, 0, LVIS_SELECTED);
}

std::vector<model::TAuActions> TAuListView::SelectedActionLists() const {
    std::vector<model::TAuActions> out;
    // Only indices present in both the control and items_ count; the lists come out in index
    // order.
    const int n = std::min<int>(ItemCount(), static_cast<int>(items_.size()));
    for (int i = 0; i < n; ++i)
        if (ItemSelected(i))
            out.push_back(items_[static_cast<size_t>(i)].Actions.SelectActions);
    return out;
}

void TAuListView::SetFont(const model::TFont& font) {
    // Stored in the record too, so a later Fill applies the same font.
    Props().Font = font;
    ApplyFont(font);
    if (Handle()) {
        ListView_SetTextColor(Handle(), win::FontColor(font));
        ::InvalidateRect(Handle(), nullptr, TRUE);
    }
}

void TAuListView::SetBackColor(int32_t color) {
    Props().BackColor = color;
    SetColor(color);
    if (HWND h = Handle()) {
        ListView_SetBkColor(h, win::ResolveColor(color));
        ListView_SetTextBkColor(h, win::ResolveColor(color));
        // The icon cells carry the colour too.
        const bool was = attached_;
        attached_ = false;
        // BuildIcons deletes and re-adds every item, so each item's selection and focus are saved
        // first. They are restored while still detached, so no OnSelect runs again.
        std::vector<UINT> states;
        for (int i = 0; i < ListView_GetItemCount(h); ++i)
            states.push_back(ListView_GetItemState(h, i, LVIS_SELECTED | LVIS_FOCUSED));
        BuildIcons();
        // Bounded by the new item count as well, in case fewer items came back.
        for (int i = 0; i < static_cast<int>(states.size()) && i < ListView_GetItemCount(h); ++i)
            if (states[static_cast<size_t>(i)])
                ListView_SetItemState(h, i, states[static_cast<size_t>(i)],
                                      LVIS_SELECTED | LVIS_FOCUSED);
        attached_ = was;
        ::InvalidateRect(h, nullptr, TRUE);
    }
}

} // namespace orv::objects
