// TreeView: a tree view whose nodes carry their own OnSelect and
// SelectActions lists and the items their associated ListView shows.
#include "objects/lists.h"
#include "win/interact.h"

namespace orv::objects {

// The control's colour starts from the record's BackColor. The nodes are loaded only once a window
// exists, in HandleCreated.
TAuTreeView::TAuTreeView(TAuObject& record) : TAuViewControl(record) {
    SetColor(Props().BackColor);
}

TAuTreeView::~TAuTreeView() {
    // Deleting the nodes while the control goes must run no actions.
    attached_ = false;
    // The window goes first, so the image list it draws from is freed only after nothing uses it.
    DestroyHandle();
    if (images_)
        ImageList_Destroy(images_);
}

// Each boolean property maps to one style bit. TVS_SHOWSELALWAYS keeps the selected node visible
// when focus leaves the control.
void TAuTreeView::FillCreateArgs(win::CreateArgs& args) {
    const model::TreeViewProps& p = Props();
    args.className = WC_TREEVIEWW;
    args.style |= TVS_SHOWSELALWAYS | (p.ShowLines ? TVS_HASLINES : 0) |
                  (p.ShowRoot ? TVS_LINESATROOT : 0) | (p.ShowButtons ? TVS_HASBUTTONS : 0) |
                  (p.HotTrack ? TVS_TRACKSELECT : 0) | (p.TabStop ? WS_TABSTOP : 0);
    args.exStyle |= p.Border ? WS_EX_CLIENTEDGE : 0;
}

// Nodes need a window, so they are loaded as soon as one exists. Fill returns early when there is
// none.
void TAuTreeView::HandleCreated() {
    Fill();
}

// Loads the nodes in tree order (a node before its children), each with an
// icon cell of its own at its position in that order, then expands the
// levels above ExpandLevels and collapses the rest.
void TAuTreeView::Fill() {
    HWND h = Handle();
    if (!h)
        return;
    model::TreeViewProps& p = Props();
    // Clearing and inserting nodes can change the selection, and those changes must not reach
    // SelectionChanged. The previous state is restored at the end, so a Fill called while quiet
    // stays quiet.
    const bool was = attached_;
    attached_ = false;
    ApplyFont(p.Font);
    TreeView_SetBkColor(h, win::ResolveColor(p.BackColor));
    TreeView_SetTextColor(h, win::FontColor(p.Font));
    // Redraw stays off during the rebuild and is turned back on, with a full invalidate, at the
    // end.
    SendMessageW(h, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(h);
    const IconCell size =
        IconCellFor(PageScale().Length(p.IconWidth), PageScale().Length(p.IconHeight));
    const int w = size.width, ih = size.height;
    if (images_) {
        // The old list is detached from the control before it is freed, so the control never
        // refers to a freed list.
        TreeView_SetImageList(h, nullptr, TVSIL_NORMAL);
        ImageList_Destroy(images_);
    }
    images_ = ImageList_Create(w, ih, ILC_COLOR32, 8, 8);
    // One running index shared by every level of the recursion: the nth node inserted gets image
    // n, which is the nth cell added to images_.
    int order = 0;
    struct Walk {
        TAuTreeView& tree;
        HWND h;
        int w, ih, expandLevels;
        int32_t back;
        int& order;
        void Add(HTREEITEM parent, const std::vector<model::TTreeNode>& nodes, int level) {
            for (const model::TTreeNode& node : nodes) {
                // If ImageList_Create failed, no cells are added, but image indices are still
                // counted.
                if (tree.images_)
                    AddIconCell(tree.images_, w, ih, back,
                                node.Data.Icon.Empty() ? nullptr : &node.Data.Icon, 1,
                                tree.PageScale());
                std::wstring text = win::Widen(node.Data.Caption);
                TVINSERTSTRUCTW ins{};
                ins.hParent = parent;
                ins.hInsertAfter = TVI_LAST;
                ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
                ins.item.pszText = text.data();
                // The item keeps a pointer into Props().Items. NodeRecord reads it back, so it is
                // valid only until the items change, and PropertiesChanged then refills.
                ins.item.lParam = reinterpret_cast<LPARAM>(&node);
                // Example: the first root node gets image 0, its first child 1, its second child
                // 2, and the next root node 3.
                ins.item.iImage = ins.item.iSelectedImage = order++;
                auto item = reinterpret_cast<HTREEITEM>(
                    SendMessageW(h, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
                // A failed insert skips the node's whole subtree. Its cell and index were already
                // used, so later nodes still match their cells.
                if (!item)
                    continue;
                // Children go in before the parent is expanded. Example: with ExpandLevels 1, root
                // nodes (level 0) expand, while nodes at level 1 and deeper collapse.
                Add(item, node.Nodes, level + 1);
                if (!node.Nodes.empty())
                    TreeView_Expand(h, item, level < expandLevels ? TVE_EXPAND : TVE_COLLAPSE);
            }
        }
    } walk{*this, h, w, ih, p.ExpandLevels, p.BackColor, order};
    walk.Add(TVI_ROOT, p.Items, 0);
    // The list is attached only after every cell is in it.
    TreeView_SetImageList(h, images_, TVSIL_NORMAL);
    SendMessageW(h, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(h, nullptr, TRUE);
    attached_ = was;
}

// Every property change rebuilds the whole tree. The selection is lost, and nothing here selects a
// node again.
void TAuTreeView::PropertiesChanged() {
    SetColor(Props().BackColor);
    Fill();
}

// The first node is selected quietly: no list fill, no actions.
void TAuTreeView::PageBuilt() {
    // Only the first root node is selected. An empty tree is left with no selection.
    if (HWND h = Handle())
        if (HTREEITEM first = TreeView_GetRoot(h))
            SelectQuietly(first);
}

// Reads back the lParam stored by Fill. Returns null when there is no window, when the handle is
// null, or when TVM_GETITEM fails.
const model::TTreeNode* TAuTreeView::NodeRecord(HTREEITEM node) const {
    if (!Handle() || !node)
        return nullptr;
    TVITEMW item{};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = node;
    if (!SendMessageW(Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<const model::TTreeNode*>(item.lParam);
}

HTREEITEM TAuTreeView::Selected() const {
    return Handle() ? TreeView_GetSelection(Handle()) : nullptr;
}

void TAuTreeView::SelectNode(HTREEITEM node) {
    if (Handle() && node)
        TreeView_SelectItem(Handle(), node);
}

// HandleNotify drops the selection notification while attached_ is false. Restoring the previous
// value, rather than setting true, keeps nested quiet calls quiet.
void TAuTreeView::SelectQuietly(HTREEITEM node) {
    const bool was = attached_;
    attached_ = false;
    SelectNode(node);
    attached_ = was;
}

// The associated ListView shows copies of the node's items, each linked to
// the node's child of the same index; then the node's OnSelect list runs,
// once the window has been shown.
void TAuTreeView::SelectionChanged(HTREEITEM node) {
    // In the designer, a selection neither fills the list nor runs actions.
    if (DesignView())
        return;
    TAuPageHost* sink = SinkOf(*this);
    const model::TTreeNode* rec = NodeRecord(node);
    const std::string& path = Props().AssociatedListView;
    // With an empty path, only the list part is skipped. Without a page host, nothing at all
    // happens.
    if (sink && !path.empty()) {
        TAuObject* target = sink->FindPageObject(path);
        // Only a ListView object that has a live control is refilled. A path naming any other kind
        // is ignored.
        TAuControl* c =
            target && target->Kind() == TAuObjectKind::ListView ? ControlOf(*target) : nullptr;
        if (auto* list = dynamic_cast<TAuListView*>(c)) {
            // links[i] is the ith child of the node, so list item i can select child i. Example: a
            // node with three children and three items links them in pairs.
            std::vector<HTREEITEM> links;
            if (rec)
                for (HTREEITEM child = TreeView_GetChild(Handle(), node); child;
                     child = TreeView_GetNextSibling(Handle(), child))
                    links.push_back(child);
            // Without a record, the list is emptied and gets no links.
            list->Refill(rec ? rec->Data.Items : std::vector<model::TListViewItem>{}, this, links);
        }
    }
    // A selection made before the window is shown fills the list but runs no OnSelect actions.
    if (!rec || !sink || !sink->WindowShown())
        return;
    // Copied by value into the deferred call, so the actions stay valid even if a Fill replaces
    // the node records first.
    const model::TAuActions list = rec->Data.Actions.OnSelect;
    // The host is looked up again when the deferred call runs.
    Defer([this, list] {
        if (TAuPageHost* s = SinkOf(*this))
            s->ObjectSelectActions(*this, list);
    });
}

// The notification is claimed even while attached_ is false, so a quiet selection is consumed
// without reaching SelectionChanged.
bool TAuTreeView::HandleNotify(const NMHDR& hdr, LRESULT& result) {
    if (hdr.code == static_cast<UINT>(TVN_SELCHANGEDW) ||
        hdr.code == static_cast<UINT>(TVN_SELCHANGEDA)) {
        const auto& nm = reinterpret_cast<const NMTREEVIEWW&>(hdr);
        if (attached_)
            SelectionChanged(nm.itemNew.hItem);
        result = 0;
        return true;
    }
    return false;
}

// At most one list: the selected node's SelectActions. Empty when nothing is selected or there is
// no window.
std::vector<model::TAuActions> TAuTreeView::SelectedActionLists() const {
    if (const model::TTreeNode* rec = NodeRecord(Selected()))
        return {rec->Data.Actions.SelectActions};
    return {};
}

// No refill is needed. The text colour comes from the font, so it is set too.
void TAuTreeView::SetFont(const model::TFont& font) {
    Props().Font = font;
    ApplyFont(font);
    if (Handle())
        TreeView_SetTextColor(Handle(), win::FontColor(font));
}

void TAuTreeView::SetBackColor(int32_t color) {
    Props().BackColor = color;
    SetColor(color);
    if (HWND h = Handle()) {
        TreeView_SetBkColor(h, win::ResolveColor(color));
        // The icon cells carry the colour: rebuild them in tree order.
        if (images_) {
            ImageList_RemoveAll(images_);
            // The cell size is read from the existing list, so the cells keep the size Fill chose.
            const IconCell cell = IconCellOf(images_);
            // Same depth-first order as Fill, without inserting, so cell n again belongs to the
            // node whose image is n.
            struct Walk {
                HIMAGELIST list;
                int w, h;
                int32_t back;
                win::Scale scale;
                void Add(const std::vector<model::TTreeNode>& nodes) {
                    for (const model::TTreeNode& n : nodes) {
                        AddIconCell(list, w, h, back, n.Data.Icon.Empty() ? nullptr : &n.Data.Icon,
                                    1, scale);
                        Add(n.Nodes);
                    }
                }
            } walk{images_, cell.width, cell.height, color, PageScale()};
            walk.Add(Props().Items);
        }
        ::InvalidateRect(h, nullptr, TRUE);
    }
}

} // namespace orv::objects
