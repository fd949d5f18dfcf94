// The item editors of list boxes, drop-down lists, list views and tree
// views: one form over a tree control that shows the items (flat for the
// lists, nested for tree views) with their icons.
#include "editor/actions/edit_actions.h"
#include "editor/actions/form_win32.h"
#include "editor/actions/items.h"
#include "editor/dialogs/dialogs.h"
#include "gfx/codecs.h"
#include "model/object.h"
#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/platform.h"

#include <commctrl.h>

#include <memory>

namespace orv::editor::actions {

namespace {

using model::TAuObjectKind;
using model::TListViewItem;

// Draws a picture stretched over rect on a white ground; false when it does
// not decode.
bool DrawPicture(HDC dc, const model::TPicture& pic, const RECT& rect) {
    if (pic.Empty())
        return false;
    gfx::Image img;
    if (!gfx::DecodePicture(model::PictureFormatOf(pic.Class), pic.Bytes.data(), pic.Bytes.size(),
                            &img, nullptr) ||
        img.Empty())
        return false;
    // The control shows no transparency, so each pixel is blended over white by its alpha and then
    // made opaque: with alpha 128, a black channel becomes (0*128 + 255*127)/255 = 127, a mid
    // grey.
    for (uint32_t& p : img.pixels) {
        uint32_t a = p >> 24, inv = 255 - a;
        uint32_t r = (((p >> 16) & 0xFF) * a + 255 * inv) / 255;
        uint32_t g = (((p >> 8) & 0xFF) * a + 255 * inv) / 255;
        uint32_t b = ((p & 0xFF) * a + 255 * inv) / 255;
        p = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    BITMAPINFO bi = win::TopDownBitmapInfo(img.width, img.height);
    // HALFTONE stretching averages source pixels, which keeps large pictures readable when they
    // are shrunk to icon size.
    SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0,
                  img.width, img.height, img.pixels.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
    return true;
}

// List serves list boxes and drop-down lists, ListView flat list view items with sub-items, and
// Tree nested tree view nodes; the mode decides which buttons and fields the form builds.
enum class Mode { List, ListView, Tree };

// One item of the working copy; for list boxes the selected flag rides
// along untouched.
struct Node {
    // The picture editor below reports a change by returning true: an empty picture draws nothing
    // here and the caller's background stays as it was.
    TListViewItem data;
    bool selected = false;
    // A list view item standing for a child node of the tree node being
    // edited: it cannot be deleted, only its icon and sub-items change.
    bool linked = false;
};

// Edits a working copy of the items held in Node objects; each tree item's lParam points at its
// Node, and after RunModal the caller reads the result back through Flat or Tree, using modified_
// to tell whether anything changed.
class ItemsForm : public Form {
public:
    ItemsForm(const ActionEditContext& ctx, Mode mode, const std::string& caption)
        : Form(caption, 0, 0, true), ctx_(ctx), mode_(mode) {
        // Lines and buttons show only in Tree mode; in the other modes every item is inserted at
        // the root, so the control acts as a flat list.
        tree_ = Add(WC_TREEVIEWW, "",
                    WS_TABSTOP | TVS_SHOWSELALWAYS |
                        (mode == Mode::Tree ? TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT : 0),
                    nullptr, WS_EX_CLIENTEDGE);
        // The icon side scales 16 pixels by the window's DPI: at 144 DPI it is MulDiv(16, 144, 96)
        // = 24.
        int side = MulDiv(16, win::WindowDpi(tree_), 96);
        // The list starts with room for 8 images and grows by 8; RebuildIcons refills it whenever
        // an icon may have changed.
        images_ = ImageList_Create(side, side, ILC_COLOR24, 8, 8);
        TreeView_SetImageList(tree_, images_, TVSIL_NORMAL);
        using namespace win::layout;
        add_ = Button("&Add Item", [this] { AddItem(false); });
        delete_ = Button("&Delete Item", [this] { DeleteItem(); });
        clear_ = Button("C&lear", [this] { ClearItems(); });
        Item second; // the second row of buttons
        if (mode == Mode::List) {
            up_ = Button("Move Up", [this] { Move(-1); });
            down_ = Button("Move Down", [this] { Move(1); });
            second = Row({up_, down_});
        } else if (mode == Mode::Tree) {
            second = Row({Button("Add Root Item", [this] { AddItem(true); })});
            associated_ = Button("Edit Items display in associated ListView Object...",
                                 [this] { EditChildrenList(); });
        }
        HWND box = Group("Item Properties");
        HWND captionLabel = Label("Caption:");
        // Everything pushed into controls_ is enabled and disabled together by FillFields.
        controls_.push_back(captionLabel);
        // Changes made by FillFields itself are skipped through filling_, so showing a node
        // neither rewrites it nor sets modified_; user typing updates both the Node and the tree
        // item's text.
        caption_ = Edit([this](int code) {
            if (code != EN_CHANGE || filling_)
                return;
            if (Node* n = Current()) {
                n->data.Caption = Text(caption_);
                SetItemText(TreeView_GetSelection(tree_), n->data.Caption);
                modified_ = true;
            }
        });
        controls_.push_back(caption_);
        HWND iconLabel = Label("Icon:");
        controls_.push_back(iconLabel);
        // Owner-drawn: WM_DRAWITEM in HandleOther paints the current item's icon, and a click
        // opens the same picker as Select.
        icon_ = Add(L"STATIC", "", SS_OWNERDRAW | SS_NOTIFY | WS_BORDER, [this](int code) {
            if (code == STN_CLICKED)
                PickIcon();
        });
        controls_.push_back(icon_);
        select_ = Button("&Select...", [this] { PickIcon(); });
        controls_.push_back(select_);
        // Only list view items get Default Icon, which empties the icon so the item goes back to
        // blank image 0.
        if (mode == Mode::ListView) {
            noIcon_ = Button("Default Icon", [this] {
                if (Node* n = Current()) {
                    n->data.Icon.Clear();
                    modified_ = true;
                    RebuildIcons();
                    FillFields();
                }
            });
            controls_.push_back(noIcon_);
        }
        HWND warning = Label("Please do not select too large image for the icon");
        controls_.push_back(warning);
        HWND listLabels[2];
        // Index 0 is the OnSelect action list and 1 the SelectActions list; the panel and its ...
        // button both open EditList with that index.
        for (int i = 0; i < 2; ++i) {
            listLabels[i] = Label(i == 0 ? "OnSelect:" : "SelectActions:");
            controls_.push_back(listLabels[i]);
            panels_[i] =
                Add(L"STATIC", "", SS_SUNKEN | SS_NOTIFY | SS_CENTERIMAGE, [this, i](int code) {
                    if (code == STN_CLICKED)
                        EditList(i);
                });
            controls_.push_back(panels_[i]);
            dots_[i] = Button("...", [this, i] { EditList(i); });
            controls_.push_back(dots_[i]);
        }
        HWND memoLabel = nullptr;
        if (mode == Mode::ListView) {
            memoLabel = Label("Sub Items for Report (one line for one item):");
            controls_.push_back(memoLabel);
            // Sub-items are stored with bare newlines: carriage returns the edit control inserts
            // are dropped here and put back by FillFields.
            memo_ = Edit(
                [this](int code) {
                    if (code != EN_CHANGE || filling_)
                        return;
                    if (Node* n = Current()) {
                        std::string t = Text(memo_), out;
                        for (char c : t)
                            if (c != '\r')
                                out += c;
                        n->data.SubItems = out;
                        modified_ = true;
                    }
                },
                ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL);
            controls_.push_back(memo_);
        }
        HWND ok = Button(
            "&OK", [this] { Close(true); }, IDOK);
        HWND cancel = Button(
            "&Cancel", [this] { Close(false); }, IDCANCEL);

        std::vector<Item> pictureRow{Item(icon_).Px(40, 40),
                                     Item(select_).AlignY(Item::Align::Start)};
        if (noIcon_)
            pictureRow.push_back(Item(noIcon_).AlignY(Item::Align::Start));
        std::vector<Pair> pairs{{captionLabel, Item(caption_).Chars(26).GrowX()},
                                {Item(iconLabel).AlignY(Item::Align::Start), Row(pictureRow)},
                                {Item(), warning}};
        for (int i = 0; i < 2; ++i)
            pairs.push_back({listLabels[i],
                             Row({Item(panels_[i]).Chars(22).GrowX(), Item(dots_[i]).Chars(4)})});
        std::vector<Item> inside{Pairs(pairs)};
        if (memo_)
            inside.insert(inside.end(), {Item(memoLabel), Item(memo_).Lines(6).Grow()});
        if (associated_)
            inside.push_back(associated_);
        inside.push_back(Stretch());
        std::vector<Item> right{Row({add_, delete_, clear_})};
        // Only List and Tree modes fill the second row of buttons, so ListView mode adds none.
        if (second.node())
            right.push_back(second);
        right.push_back(win::layout::Group(box, Column(inside)).GrowY());
        // The tree sits on the left, the button rows and the properties group on the right, and OK
        // and Cancel below.
        Arrange(Column({Row({Item(tree_).Chars(36).Lines(22).Grow(), Column(right)}).GrowY(),
                        Buttons({ok, cancel})}));
    }

    // The image list is freed with the form.
    ~ItemsForm() override { ImageList_Destroy(images_); }

    // Flat loading for List and ListView modes: each Node becomes a root item, icons are built
    // once for all, and only in List mode the first item starts selected so its fields show right
    // away.
    void Load(const std::vector<Node>& roots) {
        for (const Node& n : roots)
            Insert(n, TVI_ROOT, TVI_LAST);
        RebuildIcons();
        if (HTREEITEM first = TreeView_GetRoot(tree_); first && mode_ == Mode::List)
            TreeView_SelectItem(tree_, first);
        FillFields();
    }
    // The copy lives in store_ until the form goes away, even after its tree item is deleted, so
    // the raw pointer kept in lParam stays valid; the control copies the wide text during the
    // insert.
    HTREEITEM Insert(const Node& n, HTREEITEM parent, HTREEITEM after) {
        store_.push_back(std::make_unique<Node>(n));
        Node* p = store_.back().get();
        std::wstring text = Widen(p->data.Caption);
        TVINSERTSTRUCTW ins{};
        ins.hParent = parent;
        ins.hInsertAfter = after;
        ins.item.mask = TVIF_TEXT | TVIF_PARAM;
        ins.item.pszText = text.data();
        ins.item.lParam = reinterpret_cast<LPARAM>(p);
        return TreeView_InsertItem(tree_, &ins);
    }
    // Tree nodes keep their sub-nodes as tree items.
    void LoadTree(const std::vector<model::TTreeNode>& nodes, HTREEITEM parent) {
        // Depth first: each node is inserted, its children go under it, and it is then expanded so
        // the whole tree shows open.
        for (const model::TTreeNode& t : nodes) {
            Node n;
            n.data = t.Data;
            HTREEITEM h = Insert(n, parent, TVI_LAST);
            LoadTree(t.Nodes, h);
            TreeView_Expand(tree_, h, TVE_EXPAND);
        }
    }
    // Completes a LoadTree load with one icon rebuild and a field refresh, as Load does for flat
    // lists; no item is selected.
    void Finish() {
        RebuildIcons();
        FillFields();
    }

    // Reads only the root level in display order, which in List and ListView modes is every item;
    // moves and deletions show because the order comes from the control, not from store_.
    std::vector<Node> Flat() {
        std::vector<Node> out;
        for (HTREEITEM h = TreeView_GetRoot(tree_); h; h = TreeView_GetNextSibling(tree_, h))
            out.push_back(*NodeOf(h));
        return out;
    }
    // Rebuilds the nested structure from the control: with no parent it starts at the roots, and
    // each item's children become its Nodes.
    std::vector<model::TTreeNode> Tree(HTREEITEM parent = nullptr) {
        std::vector<model::TTreeNode> out;
        HTREEITEM h = parent ? TreeView_GetChild(tree_, parent) : TreeView_GetRoot(tree_);
        for (; h; h = TreeView_GetNextSibling(tree_, h)) {
            model::TTreeNode t;
            t.Data = NodeOf(h)->data;
            t.Nodes = Tree(h);
            out.push_back(std::move(t));
        }
        return out;
    }

    // Set by any edit, add, delete, move or nested editor that reports a change; callers keep the
    // original items when it is false.
    bool modified_ = false;

private:
    // Selection changes refresh the property fields; draw requests for the icon box paint a
    // window-coloured ground and, when an item is selected, its icon. Anything else is left to
    // Form.
    bool HandleOther(UINT msg, WPARAM, LPARAM lp, LRESULT& result) override {
        if (msg == WM_NOTIFY) {
            auto* h = reinterpret_cast<NMHDR*>(lp);
            if (h->hwndFrom == tree_ && h->code == TVN_SELCHANGEDW) {
                FillFields();
                return true;
            }
        }
        if (msg == WM_DRAWITEM) {
            auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            if (d->hwndItem != icon_)
                return false;
            FillRect(d->hDC, &d->rcItem, GetSysColorBrush(COLOR_WINDOW));
            if (Node* n = Current())
                DrawPicture(d->hDC, n->data.Icon, d->rcItem);
            result = TRUE;
            return true;
        }
        return false;
    }

    // Null for a null handle or when the control has no such item, otherwise the Node stored at
    // insert time.
    Node* NodeOf(HTREEITEM h) {
        TVITEMW it{};
        it.mask = TVIF_PARAM;
        it.hItem = h;
        if (!h || !TreeView_GetItem(tree_, &it))
            return nullptr;
        return reinterpret_cast<Node*>(it.lParam);
    }
    Node* Current() { return NodeOf(TreeView_GetSelection(tree_)); }

    void SetItemText(HTREEITEM h, const std::string& text) {
        std::wstring w = Widen(text);
        TVITEMW it{};
        it.mask = TVIF_TEXT;
        it.hItem = h;
        it.pszText = w.data();
        TreeView_SetItem(tree_, &it);
    }

    // Children(nullptr) lists the roots, so the same helper serves flat lists and any one level of
    // the tree.
    std::vector<HTREEITEM> Children(HTREEITEM parent) {
        std::vector<HTREEITEM> out;
        HTREEITEM h = parent ? TreeView_GetChild(tree_, parent) : TreeView_GetRoot(tree_);
        for (; h; h = TreeView_GetNextSibling(tree_, h))
            out.push_back(h);
        return out;
    }

    // Every item's icon drawn into the tree's image list (index 0 is blank).
    void RebuildIcons() {
        // All images are dropped and added afresh, so no index points at the icon of a deleted
        // item; each non-empty icon gets its own image, even when two items share a picture.
        ImageList_RemoveAll(images_);
        // Drawn at the list's own size, which follows the window's scale.
        int width = 16, height = 16;
        ImageList_GetIconSize(images_, &width, &height);
        // Each image is drawn into a fresh screen-compatible bitmap, which is deselected before
        // ImageList_Add copies it and is then deleted.
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        auto add = [&](const model::TPicture* pic) {
            HBITMAP bmp = CreateCompatibleBitmap(screen, width, height);
            HGDIOBJ old = SelectObject(dc, bmp);
            RECT r{0, 0, width, height};
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            if (pic)
                DrawPicture(dc, *pic, r);
            SelectObject(dc, old);
            int i = ImageList_Add(images_, bmp, nullptr);
            DeleteObject(bmp);
            return i;
        };
        // Image 0 is the blank white square used by every item without an icon.
        add(nullptr);
        // A stack visits every item at every depth; the visiting order does not matter because
        // each item gets its own image index.
        std::vector<HTREEITEM> pending = Children(nullptr);
        while (!pending.empty()) {
            HTREEITEM h = pending.back();
            pending.pop_back();
            for (HTREEITEM c : Children(h))
                pending.push_back(c);
            Node* n = NodeOf(h);
            TVITEMW it{};
            it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            it.hItem = h;
            it.iImage = it.iSelectedImage = n && !n->data.Icon.Empty() ? add(&n->data.Icon) : 0;
            TreeView_SetItem(tree_, &it);
        }
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }

    // In Tree mode the new node goes under the selection unless root is set or nothing is
    // selected; the other modes always append to the roots.
    void AddItem(bool root) {
        HTREEITEM parent = nullptr;
        if (mode_ == Mode::Tree && !root)
            parent = TreeView_GetSelection(tree_);
        std::vector<std::string> names, captions;
        // Only the names of the new item's future siblings go to FreshName, and the caption starts
        // as the chosen name.
        for (HTREEITEM h : Children(parent)) {
            names.push_back(NodeOf(h)->data.Name);
            captions.push_back(NodeOf(h)->data.Caption);
        }
        Node n;
        n.data.Name = FreshName(mode_ == Mode::Tree ? "TreeNode" : "ListItem", names);
        n.data.Caption = n.data.Name;
        if (parent)
            AddChildEntry(NodeOf(parent)->data, captions, n.data.Caption);
        HTREEITEM h = Insert(n, parent ? parent : TVI_ROOT, TVI_LAST);
        // The parent is expanded so the new child is visible before it is selected.
        if (parent)
            TreeView_Expand(tree_, parent, TVE_EXPAND);
        TreeView_SelectItem(tree_, h);
        modified_ = true;
        RebuildIcons();
        FillFields();
    }

    void DeleteItem() {
        HTREEITEM h = TreeView_GetSelection(tree_);
        if (!h)
            return;
        // Linked items stand for child nodes of a tree node and are refused with a message over
        // this form; the previous owner is restored afterwards.
        if (NodeOf(h)->linked) {
            win::Interaction& ui = win::UI();
            void* before = ui.Owner();
            ui.SetOwner(Handle());
            ui.Show("Can not delete the item that is associated with a TreeVeiw item.",
                    "Delete Item", MB_OK | MB_ICONINFORMATION);
            ui.SetOwner(before);
            return;
        }
        // For a nested item, its position among the siblings is found before deletion and passed
        // with the parent's data to RemoveChildEntry; deleting a tree item also drops its subtree
        // from the control.
        if (HTREEITEM parent = TreeView_GetParent(tree_, h)) {
            auto siblings = Children(parent);
            for (size_t i = 0; i < siblings.size(); ++i)
                if (siblings[i] == h)
                    RemoveChildEntry(NodeOf(parent)->data, i);
        }
        TreeView_DeleteItem(tree_, h);
        modified_ = true;
        FillFields();
    }

    void ClearItems() {
        // Items that stand for tree nodes stay.
        auto items = Children(nullptr);
        // In Tree mode only roots are listed, and deleting a root takes its whole subtree with it.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (!NodeOf(*it)->linked)
                TreeView_DeleteItem(tree_, *it);
        modified_ = true;
        FillFields();
    }

    void Move(int by) {
        HTREEITEM h = TreeView_GetSelection(tree_);
        auto items = Children(nullptr);
        size_t i = 0;
        while (i < items.size() && items[i] != h)
            ++i;
        // size_t wraps when the first item moves up (0 + -1), so j is then out of range and, like
        // a move past the end or no selection, nothing changes.
        size_t j = i + by;
        if (i >= items.size() || j >= items.size())
            return;
        // Re-inserted at its new place; the selection follows it.
        Node n = *NodeOf(h);
        // A copy is inserted after the item that will precede it: with A, B, C and C selected,
        // moving up gives j = 1 and inserts after A; moving A down gives j = 1 and inserts after
        // B; reaching the top uses TVI_FIRST.
        HTREEITEM after = by < 0 ? (j == 0 ? TVI_FIRST : items[j - 1]) : items[j];
        HTREEITEM moved = Insert(n, TVI_ROOT, after);
        TreeView_DeleteItem(tree_, h);
        TreeView_SelectItem(tree_, moved);
        modified_ = true;
        RebuildIcons();
        FillFields();
    }

    void PickIcon() {
        Node* n = Current();
        if (!n)
            return;
        // The picture editor: load, save or clear the item's icon.
        if (!dialogs::EditPicture(Handle(), n->data.Icon))
            return;
        modified_ = true;
        // Icons are rebuilt so both the tree and the icon box show the new picture.
        RebuildIcons();
        FillFields();
    }

    // which 0 edits OnSelect and 1 SelectActions; the action editor opens 40 pixels right of and
    // below this form's corner, and the panels refresh only when it reports a change.
    void EditList(int which) {
        Node* n = Current();
        if (!n)
            return;
        model::TAuActions& list =
            which == 0 ? n->data.Actions.OnSelect : n->data.Actions.SelectActions;
        RECT r;
        GetWindowRect(Handle(), &r);
        if (EditActions(Handle(), ctx_, list,
                        which == 0 ? "Actions (OnSelected)" : "Actions (Selected)", r.left + 40,
                        r.top + 40)) {
            modified_ = true;
            FillFields();
        }
    }

    // filling_ stays set while the fields are written, so their change notifications are ignored.
    // Without a selection the controls_ group is disabled and blank; a linked item keeps only its
    // icon, select, default icon and sub-item controls.
    void FillFields() {
        filling_ = true;
        Node* n = Current();
        bool on = n != nullptr;
        for (HWND h : controls_)
            Enable(h, on && !n->linked);
        if (on && n->linked)
            for (HWND h : {icon_, select_, noIcon_, memo_})
                if (h)
                    Enable(h, true);
        // Default Icon is hidden rather than disabled when nothing is selected.
        if (noIcon_)
            Show(noIcon_, on);
        if (associated_)
            Enable(associated_, on);
        Enable(delete_, on);
        Enable(clear_, TreeView_GetCount(tree_) > 0);
        // Move Up is off for the first item and Move Down for the last; with one item both are
        // off.
        if (mode_ == Mode::List) {
            auto items = Children(nullptr);
            HTREEITEM h = TreeView_GetSelection(tree_);
            bool two = items.size() >= 2;
            Enable(up_, two && on && items.front() != h);
            Enable(down_, two && on && items.back() != h);
        }
        SetText(caption_, on ? n->data.Caption : "");
        for (int i = 0; i < 2; ++i) {
            const model::TAuActions* l =
                on ? (i == 0 ? &n->data.Actions.OnSelect : &n->data.Actions.SelectActions)
                   : nullptr;
            // Shows [None] for an empty action list, [Actions] otherwise, and nothing without a
            // selection.
            SetText(panels_[i], l ? (l->empty() ? "[None]" : "[Actions]") : "");
        }
        if (memo_) {
            std::string t;
            if (on)
                for (char c : n->data.SubItems) {
                    if (c == '\n')
                        t += '\r';
                    t += c;
                }
            SetText(memo_, t);
        }
        // The icon box repaints through WM_DRAWITEM with the new selection's icon.
        InvalidateRect(icon_, nullptr, TRUE);
        filling_ = false;
    }

    // Held by reference, so the context must outlive the form; it is passed on to the action
    // editor and to nested forms.
    const ActionEditContext& ctx_;
    Mode mode_;
    bool filling_ = false;
    // Owns every Node ever inserted; tree items point into it, and nothing is freed before the
    // form.
    std::vector<std::unique_ptr<Node>> store_;
    HIMAGELIST images_ = nullptr;
    // up_, down_, noIcon_ and memo_ exist only in some modes and stay null otherwise.
    HWND tree_, add_, delete_, clear_, up_ = nullptr, down_ = nullptr, caption_, icon_, select_,
                                       noIcon_ = nullptr, memo_ = nullptr;
    HWND panels_[2]{}, dots_[2]{};
    HWND associated_ = nullptr;

public:
    // The tree view whose nodes are edited, for its associated list view.
    const model::TreeViewProps* treeProps_ = nullptr;

private:
    // The children list of the selected node in a nested list view editor,
    // its first entries linked to the node's child nodes.
    void EditChildrenList() {
        HTREEITEM h = TreeView_GetSelection(tree_);
        Node* n = NodeOf(h);
        if (!n)
            return;
        // The associated list view is searched by name anywhere below the page root; a missing
        // one, or an object of another kind, only brings up a notice, and editing carries on.
        const model::TAuObject* lv = nullptr;
        if (treeProps_ && ctx_.pageRoot)
            lv = FindByName(*ctx_.pageRoot, treeProps_->AssociatedListView);
        if (!lv || lv->Kind() != TAuObjectKind::ListView) {
            win::Interaction& ui = win::UI();
            void* before = ui.Owner();
            ui.SetOwner(Handle());
            ui.Show("The TreeView has no Associated ListView, you can set the AssociatedListView "
                    "property of the TreeView.",
                    "Associated ListView", MB_OK | MB_ICONINFORMATION);
            ui.SetOwner(before);
        }
        // The first childCount entries of the node's Items are marked linked, one per child tree
        // node, so the nested form refuses to delete them and locks their captions: with 2
        // children and 5 items, entries 0 and 1 are linked.
        const size_t childCount = Children(h).size();
        std::vector<Node> entries;
        for (size_t i = 0; i < n->data.Items.size(); ++i)
            entries.push_back(Node{n->data.Items[i], false, i < childCount});
        // The nested form runs modally; its items replace the node's Items only after OK with a
        // change, and this form's tree control is not touched.
        ItemsForm nested(ctx_, Mode::ListView, "ListView Item Editor");
        nested.Load(entries);
        RECT r;
        GetWindowRect(Handle(), &r);
        if (!nested.RunModal(Handle(), r.left + 40, r.top + 40) || !nested.modified_)
            return;
        n->data.Items.clear();
        for (const Node& e : nested.Flat())
            n->data.Items.push_back(e.data);
        modified_ = true;
    }

    // Depth first in child order, returning the first match; the root's own name is not compared.
    static const model::TAuObject* FindByName(const model::TAuObject& root,
                                              const std::string& name) {
        for (const auto& c : root.Children()) {
            if (c->Name == name)
                return c.get();
            if (const model::TAuObject* f = FindByName(*c, name))
                return f;
        }
        return nullptr;
    }
    // The property controls FillFields enables as one group; the mode-specific buttons outside it
    // are handled one by one.
    std::vector<HWND> controls_;
};

} // namespace

// List boxes and drop-down lists share TListBoxItem; Name, Caption, Icon and Actions go into each
// Node's data, and Selected is carried in Node::selected.
bool EditListItems(HWND owner, const ActionEditContext& ctx, model::TAuObject& object) {
    std::vector<model::TListBoxItem>* items = nullptr;
    if (auto* p = object.If<model::ListBoxProps>())
        items = &p->Items;
    else if (auto* q = object.If<model::DropDownListProps>())
        items = &q->Items;
    // Any other kind of object is left alone and reported as unchanged.
    if (!items)
        return false;
    ItemsForm f(ctx, Mode::List, "List Item Editor");
    std::vector<Node> nodes;
    for (const model::TListBoxItem& i : *items) {
        Node n;
        n.data.Name = i.Name;
        n.data.Caption = i.Caption;
        n.data.Icon = i.Icon;
        n.data.Actions = i.Actions;
        n.selected = i.Selected;
        nodes.push_back(std::move(n));
    }
    f.Load(nodes);
    // Cancel or no change leaves the items as they were and returns false; otherwise the whole
    // list is replaced in the form's order.
    if (!f.RunModal(owner) || !f.modified_)
        return false;
    std::vector<model::TListBoxItem> out;
    for (const Node& n : f.Flat()) {
        model::TListBoxItem i;
        i.Name = n.data.Name;
        i.Caption = n.data.Caption;
        i.Icon = n.data.Icon;
        i.Actions = n.data.Actions;
        i.Selected = n.selected;
        out.push_back(std::move(i));
    }
    *items = std::move(out);
    return true;
}

// List views load flat with no linked items; tree views load nested, with treeProps_ set so the
// associated list view can be found.
bool EditViewItems(HWND owner, const ActionEditContext& ctx, model::TAuObject& object) {
    if (auto* lv = object.If<model::ListViewProps>()) {
        ItemsForm f(ctx, Mode::ListView, "ListView Item Editor");
        std::vector<Node> nodes;
        for (const TListViewItem& i : lv->Items)
            nodes.push_back(Node{i, false, false});
        f.Load(nodes);
        if (!f.RunModal(owner) || !f.modified_)
            return false;
        std::vector<TListViewItem> out;
        for (const Node& n : f.Flat())
            out.push_back(n.data);
        lv->Items = std::move(out);
        return true;
    }
    if (auto* tv = object.If<model::TreeViewProps>()) {
        ItemsForm f(ctx, Mode::Tree, "TreeView Item Editor");
        f.treeProps_ = tv;
        // Load handles only flat roots, so trees use LoadTree followed by Finish.
        f.LoadTree(tv->Items, TVI_ROOT);
        f.Finish();
        if (!f.RunModal(owner) || !f.modified_)
            return false;
        // The whole node tree is rebuilt from the control, so order, nesting and edited nested
        // Items all come back.
        tv->Items = f.Tree();
        return true;
    }
    return false;
}

} // namespace orv::editor::actions
