// The menu editor, and the status bar panel and list view column editors.
#include "editor/actions/edit_actions.h"
#include "editor/actions/form_win32.h"
#include "editor/actions/items.h"
#include "editor/dialogs/dialogs.h"
#include "editor/numbers.h"
#include "model/codes.h"
#include "model/kinds.h"
#include "win/interact.h"

#include <commctrl.h>

#include <memory>

namespace orv::editor::actions {

namespace {

// ------------------------------------------------------------ menu editor

class MenuEditorForm : public Form {
public:
    // The whole tree is loaded from items here, before RunModal, so EditMenuItems can read
    // damaged_ and report it first.
    MenuEditorForm(const ActionEditContext& ctx, const std::vector<model::TMenuItem>& items)
        : Form("Menu Editor", 0, 0, true), ctx_(ctx) {
        tree_ =
            Add(WC_TREEVIEWW, "",
                WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                nullptr, WS_EX_CLIENTEDGE);
        addRoot_ = Button("Add Root Item", [this] { AddItem(nullptr); });
        addSub_ = Button("Add Sub Item", [this] {
            // Add Sub Item does nothing while no tree item is selected; FillFields also keeps the
            // button disabled then.
            if (HTREEITEM sel = TreeView_GetSelection(tree_))
                AddItem(sel);
        });
        delete_ = Button("Delete Item", [this] { DeleteItem(); });
        HWND box = Group("Menu Item Properties");
        labels_.push_back(Label("Caption:"));
        caption_ = Edit([this](int code) {
            // filling_ is set while FillFields writes a record's values into the fields, so those
            // writes are not taken for user edits that would copy text back and set modified_.
            if (code != EN_CHANGE || filling_)
                return;
            if (MenuRecord* r = Current()) {
                r->caption = Text(caption_);
                TVITEMW it{};
                it.mask = TVIF_TEXT;
                // Only the selected item's label is renamed, because Current() is the record of
                // that same selected item.
                it.hItem = TreeView_GetSelection(tree_);
                std::wstring w = Widen(r->caption);
                // w must outlive TreeView_SetItem, which reads pszText during the call.
                it.pszText = w.data();
                TreeView_SetItem(tree_, &it);
                modified_ = true;
            }
        });
        labels_.push_back(Label("Shot Cut:"));
        shortcut_ = Combo(
            [this](int code) {
                // Both typing in the combo's edit box and picking an entry from its list change
                // the shortcut.
                if (filling_ || (code != CBN_EDITCHANGE && code != CBN_SELCHANGE))
                    return;
                if (MenuRecord* r = Current()) {
                    std::string t =
                        code == CBN_SELCHANGE ? SelectedText(shortcut_) : Text(shortcut_);
                    r->shortCut = TextToShortcut(t);
                    modified_ = true;
                }
            },
            true);
        Fill(shortcut_, ShortcutTexts());
        labels_.push_back(Label("Image:"));
        image_ = Add(L"STATIC", "", SS_SUNKEN | SS_NOTIFY | SS_CENTER | SS_CENTERIMAGE,
                     [this](int code) {
                         if (code == STN_CLICKED)
                             PickImage();
                     });
        imageButton_ = Button("Select...", [this] { PickImage(); });
        // The order of these names is the order of the fields in Checked() and FillFields: index i
        // must name the same flag in all three.
        const char* names[6] = {"Enabled",   "Visible", "Checked",
                                "AutoCheck", "Default", "RadioItem"};
        for (int i = 0; i < 6; ++i)
            checks_[i] = Check(names[i], [this, i] { Checked(i); });
        labels_.push_back(Label("GroupIndex:"));
        group_ = Edit(
            [this](int code) {
                if (code != EN_CHANGE || filling_)
                    return;
                if (MenuRecord* r = Current()) {
                    // An empty box is group 0; a number beyond a byte is clamped.
                    int v = 0;
                    ParseClamped(Text(group_), 0, 255, v);
                    // The clamp keeps v within 0..255, so the cast to a byte keeps its value.
                    r->groupIndex = static_cast<uint8_t>(v);
                    modified_ = true;
                }
            },
            ES_NUMBER);
        labels_.push_back(Label("OnClick:"));
        actions_ = Add(L"STATIC", "", SS_SUNKEN | SS_NOTIFY | SS_CENTERIMAGE, [this](int code) {
            if (code == STN_CLICKED)
                EditOnClick();
        });
        actionsButton_ = Button("...", [this] { EditOnClick(); });
        // OK and Cancel only close the form; every field handler has already written its edit into
        // the selected record, so nothing is collected from the fields on closing.
        HWND ok = Button(
            "&OK", [this] { Close(true); }, IDOK);
        HWND cancel = Button(
            "&Cancel", [this] { Close(false); }, IDCANCEL);
        using namespace win::layout;
        // The flags in three columns of two.
        auto flags = Row({Column({checks_[0], checks_[3]}), Column({checks_[1], checks_[4]}),
                          Column({checks_[2], checks_[5]})},
                         8);
        // Each pair is a label and its field; the empty Item() leaves the label column blank
        // beside the flag grid.
        auto fields =
            Pairs({{labels_[0], Item(caption_).Chars(30).GrowX()},
                   {labels_[1], Item(shortcut_).Chars(30).GrowX()},
                   {labels_[2], Row({Item(image_).Px(120, 40), imageButton_})},
                   {Item(), flags},
                   {labels_[3], Item(group_).Chars(6)},
                   {labels_[4], Row({Item(actions_).Chars(22), Item(actionsButton_).Chars(4)})}});
        // The tree and the group take the extra height when the form is resized; Stretch() below
        // the fields keeps them at the top of the group.
        Arrange(
            Column({Row({Item(tree_).Chars(32).Lines(20).Grow(),
                         Column({Row({addRoot_, addSub_, delete_}),
                                 win::layout::Group(box, Column({fields, Stretch()})).GrowY()})})
                        .GrowY(),
                    Buttons({ok, cancel})}));

        // MenuToRecords counts the items whose action list could not be read; EditMenuItems
        // reports them once, before the form is shown.
        int damaged = 0;
        auto records = MenuToRecords(items, &damaged);
        damaged_ = damaged;
        // filling_ covers the insertion so no handler treats the new tree as an edit.
        filling_ = true;
        Insert(records, TVI_ROOT);
        filling_ = false;
        FillFields();
    }

    // Read by EditMenuItems: when still false after OK, the menu is not rebuilt and the caller's
    // items stay as they were.
    bool modified_ = false;
    int damaged_ = 0; // items whose action list could not be read from the hint

    // The tree as records, in tree order.
    std::vector<MenuRecord> Records(HTREEITEM parent = TVI_ROOT) {
        std::vector<MenuRecord> out;
        HTREEITEM child =
            parent == TVI_ROOT ? TreeView_GetRoot(tree_) : TreeView_GetChild(tree_, parent);
        for (; child; child = TreeView_GetNextSibling(tree_, child)) {
            MenuRecord r = *Record(child);
            r.items = Records(child);
            out.push_back(std::move(r));
        }
        return out;
    }

private:
    bool HandleOther(UINT msg, WPARAM, LPARAM lp, LRESULT&) override {
        switch (msg) {
        case WM_NOTIFY: {
            auto* h = reinterpret_cast<NMHDR*>(lp);
            if (h->hwndFrom != tree_)
                return false;
            // A new selection, including none, refills and enables or disables the fields.
            if (h->code == TVN_SELCHANGEDW) {
                FillFields();
                return true;
            }
            // The dragged item is remembered and the mouse captured to the form, so the button-up
            // reaches the form wherever the mouse is released.
            if (h->code == TVN_BEGINDRAGW) {
                dragged_ = reinterpret_cast<NMTREEVIEWW*>(lp)->itemNew.hItem;
                SetCapture(Handle());
                return true;
            }
            return false;
        }
        case WM_LBUTTONUP:
            if (dragged_) {
                // lParam holds the form's client coordinates as signed 16-bit values, negative
                // left of or above the form; they are mapped into the tree's coordinates for the
                // hit test. A release outside any item gives a null target, which Drop ignores.
                POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
                MapWindowPoints(Handle(), tree_, &p, 1);
                HTREEITEM from = dragged_;
                dragged_ = nullptr;
                ReleaseCapture();
                TVHITTESTINFO hit{};
                hit.pt = p;
                HTREEITEM target = TreeView_HitTest(tree_, &hit);
                Drop(from, target);
                return true;
            }
            return false;
        // Losing capture ends the drag. ReleaseCapture above also sends this, after dragged_ is
        // already cleared. Returning false leaves the message to default handling.
        case WM_CAPTURECHANGED:
            dragged_ = nullptr;
            return false;
        }
        return false;
    }

    // The tree item's lParam is the pointer to its record in store_; null for a null item or when
    // the item cannot be read.
    MenuRecord* Record(HTREEITEM item) {
        TVITEMW it{};
        it.mask = TVIF_PARAM;
        it.hItem = item;
        if (!item || !TreeView_GetItem(tree_, &it))
            return nullptr;
        return reinterpret_cast<MenuRecord*>(it.lParam);
    }
    MenuRecord* Current() { return Record(TreeView_GetSelection(tree_)); }

    // Inserts records (and their sub-items) as the last children of parent.
    HTREEITEM InsertOne(const MenuRecord& rec, HTREEITEM parent, HTREEITEM after) {
        // store_ owns a heap copy for as long as the form lives. The tree keeps only the pointer,
        // so a deleted tree item leaves its record alive and any pointer to it still valid.
        store_.push_back(std::make_unique<MenuRecord>(rec));
        MenuRecord* r = store_.back().get();
        // The sub-items move out of the stored record and become child tree items; the stored
        // record's items stay empty.
        std::vector<MenuRecord> children = std::move(r->items);
        r->items.clear();
        std::wstring text = Widen(r->caption);
        TVINSERTSTRUCTW ins{};
        ins.hParent = parent;
        ins.hInsertAfter = after;
        ins.item.mask = TVIF_TEXT | TVIF_PARAM;
        ins.item.pszText = text.data();
        ins.item.lParam = reinterpret_cast<LPARAM>(r);
        HTREEITEM h = TreeView_InsertItem(tree_, &ins);
        Insert(children, h);
        return h;
    }
    void Insert(const std::vector<MenuRecord>& records, HTREEITEM parent) {
        for (const MenuRecord& rec : records)
            InsertOne(rec, parent, TVI_LAST);
        if (parent != TVI_ROOT)
            TreeView_Expand(tree_, parent, TVE_EXPAND);
    }

    // Copies of the records on one level (the top level when parent is null), handed to
    // NewMenuRecord for the new item.
    std::vector<MenuRecord> Siblings(HTREEITEM parent) {
        std::vector<MenuRecord> out;
        HTREEITEM c = parent ? TreeView_GetChild(tree_, parent) : TreeView_GetRoot(tree_);
        for (; c; c = TreeView_GetNextSibling(tree_, c))
            out.push_back(*Record(c));
        return out;
    }

    void AddItem(HTREEITEM parent) {
        MenuRecord r = NewMenuRecord(Siblings(parent));
        // A null parent means a new top-level item; it is selected at once so the fields show it.
        HTREEITEM h = InsertOne(r, parent ? parent : TVI_ROOT, TVI_LAST);
        if (parent)
            TreeView_Expand(tree_, parent, TVE_EXPAND);
        TreeView_SelectItem(tree_, h);
        modified_ = true;
        FillFields();
    }

    void DeleteItem() {
        HTREEITEM sel = TreeView_GetSelection(tree_);
        if (!sel)
            return;
        // Deleting removes the item's whole sub-tree from the tree. Its records stay in store_ and
        // are left out of Records().
        TreeView_DeleteItem(tree_, sel);
        modified_ = true;
        FillFields();
    }

    // An item counts as within itself, so dropping an item on itself is caught too.
    bool IsWithin(HTREEITEM item, HTREEITEM ancestor) {
        for (HTREEITEM p = item; p; p = TreeView_GetParent(tree_, p))
            if (p == ancestor)
                return true;
        return false;
    }

    // Moves from, with its sub-tree, in front of target as its sibling.
    void Drop(HTREEITEM from, HTREEITEM target) {
        // Dropping an item onto its own descendant is refused, since deleting from would also
        // delete the place it was moved to.
        if (!from || !target || target == from || IsWithin(target, from))
            return;
        // The record and its sub-tree are copied before from is deleted, because deletion also
        // removes all of from's children.
        MenuRecord rec = *Record(from);
        rec.items = Records(from);
        HTREEITEM parent = TreeView_GetParent(tree_, target);
        // For target B with siblings A, B, C, before is A and the copy goes after A, so ahead of
        // B. When the target is the first child, TVI_FIRST puts it at the front.
        HTREEITEM before = TreeView_GetPrevSibling(tree_, target);
        // The insert and delete change the selection; filling_ keeps the field handlers from
        // acting on those changes.
        filling_ = true;
        HTREEITEM moved = InsertOne(rec, parent ? parent : TVI_ROOT, before ? before : TVI_FIRST);
        TreeView_DeleteItem(tree_, from);
        filling_ = false;
        TreeView_SelectItem(tree_, moved);
        modified_ = true;
        FillFields();
    }

    void Checked(int i) {
        if (filling_)
            return;
        MenuRecord* r = Current();
        if (!r)
            return;
        // Qualified because this class's Checked(int) hides the static helper of Form.
        bool on = Form::Checked(checks_[i]);
        bool* fields[6] = {&r->enabled,   &r->visible,   &r->checked,
                           &r->autoCheck, &r->isDefault, &r->radioItem};
        *fields[i] = on;
        modified_ = true;
    }

    void PickImage() {
        MenuRecord* r = Current();
        if (!r)
            return;
        // The picture editor: load, save or clear the item's image.
        if (!dialogs::EditPicture(Handle(), r->bitmap))
            return;
        modified_ = true;
        FillFields();
    }

    void EditOnClick() {
        MenuRecord* r = Current();
        if (!r)
            return;
        RECT wr;
        GetWindowRect(Handle(), &wr);
        // The actions editor opens 40 pixels right of and below the form's top-left corner, in
        // screen coordinates.
        if (EditActions(Handle(), ctx_, r->onClick, "Actions (OnClick)", wr.left + 40,
                        wr.top + 40)) {
            // Once its actions are edited, the item no longer keeps the stored hint that was
            // reported as unreadable.
            r->hintDamaged = false;
            modified_ = true;
            FillFields();
        }
    }

    // Shows the selected record in the fields, or blanks and disables them when nothing is
    // selected. Add Root Item stays enabled either way.
    void FillFields() {
        filling_ = true;
        MenuRecord* r = Current();
        bool on = r != nullptr;
        for (HWND h : {addSub_, delete_, caption_, shortcut_, image_, imageButton_, group_,
                       actions_, actionsButton_})
            Enable(h, on);
        for (HWND h : labels_)
            Enable(h, on);
        for (HWND h : checks_)
            Enable(h, on);
        SetText(caption_, on ? r->caption : "");
        SetText(shortcut_, on ? ShortcutToText(r->shortCut) : "");
        // An item with an empty bitmap shows no picture name.
        SetText(image_, on && !r->bitmap.Empty() ? model::PictureDisplayName(r->bitmap) : "");
        bool values[6] = {};
        if (on) {
            bool v[6] = {r->enabled,   r->visible,   r->checked,
                         r->autoCheck, r->isDefault, r->radioItem};
            std::copy(v, v + 6, values);
        }
        for (int i = 0; i < 6; ++i)
            SetChecked(checks_[i], values[i]);
        SetText(group_, on ? std::to_string(r->groupIndex) : "");
        // The OnClick box shows only whether the item has actions, not the actions themselves.
        SetText(actions_, on ? (r->onClick.empty() ? "[None]" : "[Actions]") : "");
        filling_ = false;
    }

    const ActionEditContext& ctx_;
    // Owns every record inserted during the form's life, including deleted and moved ones, so the
    // pointers kept in the tree never dangle.
    std::vector<std::unique_ptr<MenuRecord>> store_;
    bool filling_ = false;
    HTREEITEM dragged_ = nullptr;
    HWND tree_, addRoot_, addSub_, delete_, caption_, shortcut_, image_, imageButton_, group_,
        actions_, actionsButton_;
    HWND checks_[6]{};
    std::vector<HWND> labels_;
};

// ------------------------------------------- status panels, list columns

struct ColumnRow {
    // All three are kept as the text shown in the list; width is turned into a number only after
    // OK, through WidthFromText.
    std::string caption, alignment, width;
    // The width before editing, given to WidthFromText along with the text; new rows use 100.
    int32_t oldWidth = 100;
    // Only EditListColumns reads source, to copy the settings this dialog does not show.
    int source = -1; // the caller's panel or column it came from
};

// 1 is Right, 2 is Center, any other value is Left. AlignmentOf maps back, with unknown text
// giving 0.
const char* AlignmentText(uint8_t a) {
    return a == 1 ? "Right" : a == 2 ? "Center" : "Left";
}
uint8_t AlignmentOf(const std::string& t) {
    return t == "Right" ? 1 : t == "Center" ? 2 : 0;
}

class ColumnsForm : public Form {
public:
    // firstWidth is the Caption column's width in layout units, turned into pixels by
    // Metrics().Px. clearAtOnce decides whether Clear starts enabled.
    ColumnsForm(const std::string& caption, const std::string& newCaption, int firstWidth,
                bool clearAtOnce, std::vector<ColumnRow> rows)
        : Form(caption, 0, 0, true), rows_(std::move(rows)), newCaption_(newCaption) {
        list_ = Add(WC_LISTVIEWW, "", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                    nullptr, WS_EX_CLIENTEDGE);
        ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT);
        const wchar_t* heads[] = {L"Caption", L"Alignment", L"Width"};
        int widths[] = {firstWidth, 90, 60};
        for (int c = 0; c < 3; ++c) {
            LVCOLUMNW col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.pszText = const_cast<wchar_t*>(heads[c]);
            col.cx = Metrics().Px(widths[c]);
            ListView_InsertColumn(list_, c, &col);
        }
        HWND add = Button("&Add", [this] {
            // A new row has source -1, so it starts from a default column rather than a copy of an
            // earlier one.
            rows_.push_back({newCaption_, "Left", "100", 100, -1});
            Reload(static_cast<int>(rows_.size()) - 1);
            modified_ = true;
        });
        delete_ = Button("&Delete", [this] {
            int i = Current();
            if (i < 0)
                return;
            rows_.erase(rows_.begin() + i);
            Reload(-1);
            modified_ = true;
        });
        clear_ = Button("C&lear", [this] {
            rows_.clear();
            Reload(-1);
            modified_ = true;
        });
        captionLabel_ = Label("Caption:");
        caption_ = Edit([this](int code) { Edited(code, 0); });
        alignLabel_ = Label("Alignment:");
        // The alignment combo has only a list, so just a selection change counts; it is passed on
        // as EN_CHANGE to get past the filter in Edited.
        align_ = Combo([this](int code) {
            if (code == CBN_SELCHANGE)
                Edited(EN_CHANGE, 1);
        });
        Fill(align_, {"Left", "Center", "Right"});
        widthLabel_ = Label("Width:");
        width_ = Edit([this](int code) { Edited(code, 2); }, ES_NUMBER);
        // The arrows sit beside the number, placed by the layout rather
        // than moved into the box.
        HWND spin = Add(UPDOWN_CLASSW, "", UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS);
        // The up-down control writes its number into width_ as text; that raises EN_CHANGE, so the
        // arrows edit the row through Edited.
        SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(width_), 0);
        // The arrows range from 1 to 9999; ES_NUMBER allows digits only when typing.
        SendMessageW(spin, UDM_SETRANGE32, 1, 9999);
        HWND ok = Button(
            "&OK", [this] { Close(true); }, IDOK);
        HWND cancel = Button(
            "&Cancel", [this] { Close(false); }, IDCANCEL);
        using namespace win::layout;
        Arrange(Column(
            {Row({Item(list_).Chars(56).Lines(10).Grow(), Column({add, delete_, clear_})}).GrowY(),
             Row({Pairs({{captionLabel_, Item(caption_).Chars(30).GrowX()},
                         {alignLabel_, Row({Item(align_).Chars(10), widthLabel_,
                                            Row({Item(width_).Chars(5), spin}, 0)})}})}),
             Buttons({ok, cancel})}));
        // Reload ends in FillFields, which enables Clear whenever rows exist; the else branch
        // below then disables it for the list column editor until the next FillFields.
        Reload(-1);
        if (clearAtOnce)
            Enable(clear_, !rows_.empty());
        else
            Enable(clear_, false); // until the selection first changes
    }

    std::vector<ColumnRow> rows_;
    bool modified_ = false;

private:
    bool HandleOther(UINT msg, WPARAM, LPARAM lp, LRESULT&) override {
        if (msg == WM_NOTIFY) {
            auto* h = reinterpret_cast<NMHDR*>(lp);
            // Selecting a row through Reload is ignored here; Reload calls FillFields itself once
            // it is done.
            if (h->hwndFrom == list_ && h->code == LVN_ITEMCHANGED && !filling_) {
                auto* n = reinterpret_cast<NMLISTVIEW*>(lp);
                // Only a change in the selected bit refills the fields, so a focus change alone
                // does not.
                if ((n->uChanged & LVIF_STATE) && ((n->uNewState ^ n->uOldState) & LVIS_SELECTED))
                    FillFields();
                return true;
            }
        }
        return false;
    }

    // The index of the first selected row, or -1 when none. The list is never sorted, so this is
    // also the index into rows_.
    int Current() const {
        return static_cast<int>(
            SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }

    void SetCell(int row, int col, const std::string& text) {
        std::wstring w = Widen(text);
        LVITEMW it{};
        it.iSubItem = col;
        it.pszText = w.data();
        SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&it));
    }

    // Rebuilds the whole list from rows_ and selects row select, or none when it is -1.
    void Reload(int select) {
        filling_ = true;
        ListView_DeleteAllItems(list_);
        for (size_t i = 0; i < rows_.size(); ++i) {
            LVITEMW it{};
            it.mask = LVIF_TEXT;
            it.iItem = static_cast<int>(i);
            std::wstring w = Widen(rows_[i].caption);
            it.pszText = w.data();
            ListView_InsertItem(list_, &it);
            SetCell(static_cast<int>(i), 1, rows_[i].alignment);
            SetCell(static_cast<int>(i), 2, rows_[i].width);
        }
        if (select >= 0)
            ListView_SetItemState(list_, select, LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
        filling_ = false;
        FillFields();
    }

    void FillFields() {
        filling_ = true;
        int i = Current();
        // Bounds-checked, so a list row with no matching entry in rows_ is treated as no
        // selection.
        bool on = i >= 0 && i < static_cast<int>(rows_.size());
        for (HWND h : {captionLabel_, caption_, alignLabel_, align_, widthLabel_, width_})
            Enable(h, on);
        SetText(caption_, on ? rows_[i].caption : "");
        // If the row's alignment is not one of the three entries, the combo is left with no
        // selection.
        if (on)
            SelectText(align_, rows_[i].alignment);
        else
            Select(align_, -1);
        SetText(width_, on ? rows_[i].width : "");
        Enable(delete_, on);
        Enable(clear_, !rows_.empty());
        filling_ = false;
    }

    // Writes the edited field into the selected row. All three cells are then rewritten; only the
    // changed one actually differs.
    void Edited(int code, int field) {
        if (code != EN_CHANGE || filling_)
            return;
        int i = Current();
        if (i < 0)
            return;
        ColumnRow& r = rows_[i];
        if (field == 0)
            r.caption = Text(caption_);
        else if (field == 1)
            r.alignment = SelectedText(align_);
        else
            r.width = Text(width_);
        SetCell(i, 0, r.caption);
        SetCell(i, 1, r.alignment);
        SetCell(i, 2, r.width);
        modified_ = true;
    }

    std::string newCaption_;
    bool filling_ = false;
    HWND list_, delete_, clear_, captionLabel_, caption_, alignLabel_, align_, widthLabel_, width_;
};

} // namespace

// The form is built, and its tree filled, before the unreadable items are reported, so damaged_ is
// known.
bool EditMenuItems(HWND owner, const ActionEditContext& ctx, std::vector<model::TMenuItem>& items) {
    MenuEditorForm f(ctx, items);
    if (f.damaged_ > 0) {
        // Those items keep their stored hint unless their actions are edited.
        win::Interaction& ui = win::UI();
        // The report is shown over owner, and the previous owner is set back afterwards.
        void* before = ui.Owner();
        ui.SetOwner(owner);
        ui.ReportDamaged(model::code::kReadMenuText);
        ui.SetOwner(before);
    }
    // Cancel, or OK with nothing changed, leaves items as they were and returns false.
    if (!f.RunModal(owner) || !f.modified_)
        return false;
    std::vector<model::TMenuItem> built;
    win::Interaction& ui = win::UI();
    // If RecordsToMenu fails, items stays unchanged.
    if (!RecordsToMenu(f.Records(), built, ui))
        return false;
    items = std::move(built);
    return true;
}

bool EditStatusPanels(HWND owner, std::vector<model::TStatusPanel>& panels) {
    std::vector<ColumnRow> rows;
    // Every row remembers its panel's index and width; the panel width is the fallback given to
    // WidthFromText.
    for (size_t i = 0; i < panels.size(); ++i)
        rows.push_back({panels[i].Text, AlignmentText(panels[i].Alignment),
                        std::to_string(panels[i].Width), panels[i].Width, static_cast<int>(i)});
    ColumnsForm f("Status Bar Panels Editor", "New Panel", 235, true, std::move(rows));
    if (!f.RunModal(owner) || !f.modified_)
        return false;
    std::vector<model::TStatusPanel> out;
    for (const ColumnRow& r : f.rows_) {
        model::TStatusPanel p;
        p.Text = r.caption;
        p.Alignment = AlignmentOf(r.alignment);
        // New rows have oldWidth 100, so that is their fallback width.
        p.Width = WidthFromText(r.width, r.oldWidth);
        out.push_back(p);
    }
    panels = std::move(out);
    return true;
}

bool EditListColumns(HWND owner, std::vector<model::TListColumn>& columns) {
    std::vector<ColumnRow> rows;
    for (size_t i = 0; i < columns.size(); ++i)
        rows.push_back({columns[i].Caption, AlignmentText(columns[i].Alignment),
                        std::to_string(columns[i].Width), columns[i].Width, static_cast<int>(i)});
    // The list column editor passes false for clearAtOnce, so Clear starts disabled here.
    ColumnsForm f("ListView Column Editor", "New Column", 180, false, std::move(rows));
    if (!f.RunModal(owner) || !f.modified_)
        return false;
    std::vector<model::TListColumn> out;
    for (const ColumnRow& r : f.rows_) {
        // A column that was there keeps the settings this dialog does not show.
        model::TListColumn c = r.source >= 0 ? columns[r.source] : model::TListColumn{};
        c.Caption = r.caption;
        c.Alignment = AlignmentOf(r.alignment);
        c.Width = WidthFromText(r.width, r.oldWidth);
        out.push_back(c);
    }
    columns = std::move(out);
    return true;
}

} // namespace orv::editor::actions
