// TActionsForm: the list of actions with the settings area below it.
#include "base/messagelog.h"
#include "base/path.h"
#include "editor/actions/action_kinds.h"
#include "editor/actions/edit_actions.h"
#include "editor/actions/form_win32.h"
#include "editor/dialogs/dialogs.h"
#include "editor/project_file_win32.h"
#include "model/object.h"
#include "model/project.h"
#include "win/interact.h"
#include "win/platform.h"
#include "win/services.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace orv::editor::actions {

namespace {

// The colour of a kind's icon group, drawn as a small square: the kinds are
// told apart by group, as the list's icons group them.
COLORREF IconColor(int icon) {
    // Maps a kind's icon group to the colour of its square; 49 and any group not listed take the
    // brown default, so they look alike.
    switch (icon) {
    case 2:
        return RGB(40, 110, 200);
    case 24:
        return RGB(40, 160, 80);
    case 44:
        return RGB(200, 120, 30);
    case 45:
        return RGB(160, 60, 160);
    case 46:
        return RGB(200, 60, 60);
    case 47:
        return RGB(90, 90, 90);
    case 48:
        return RGB(20, 150, 150);
    default:
        return RGB(120, 100, 60);
    }
}

// The image list holds one picture per entry, in this order: slot i of the list is the square of
// group kIconGroups[i].
constexpr int kIconGroups[] = {2, 24, 44, 45, 46, 47, 48, 49};

// Finds the image-list slot of an icon group; a group not in the table gets slot 7, the last entry
// (group 49), whose colour is the same default brown.
int IconSlot(int icon) {
    for (int i = 0; i < 8; ++i)
        if (kIconGroups[i] == icon)
            return i;
    return 7;
}

// A kind's square in a size x size cell (16 at 96 DPI): a border of a
// sixteenth of the cell around it, its frame as thick.
void DrawKindIcon(HDC dc, int x, int y, int icon, int size = 16) {
    // The border and frame thickness t scale with the cell. At 16 px t is 1, so the square spans
    // 1..15 with a one-pixel grey frame. At 32 px t is 2, so it spans 2..30 and two nested frames
    // make a two-pixel edge.
    int t = std::max(1, size / 16);
    HBRUSH b = CreateSolidBrush(IconColor(icon));
    RECT r{x + t, y + t, x + size - t, y + size - t};
    FillRect(dc, &r, b);
    DeleteObject(b);
    for (int i = 0; i < t; ++i) {
        RECT f{r.left + i, r.top + i, r.right - i, r.bottom - i};
        FrameRect(dc, &f, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    }
}

// The kinds' pictures at size x size pixels, drawn at that size; one list
// per size, kept for the program's life.
HIMAGELIST KindImages(int size) {
    // Cache of image lists by pixel size. A list is made once per size and reused by every form
    // afterwards; none is destroyed.
    static std::vector<std::pair<int, HIMAGELIST>> made;
    for (const auto& [s, l] : made)
        if (s == size)
            return l;
    // 24-bit colour without mask, room for the eight groups, no growth.
    HIMAGELIST l = ImageList_Create(size, size, ILC_COLOR24, 8, 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    for (int icon : kIconGroups) {
        HBITMAP bmp = CreateCompatibleBitmap(screen, size, size);
        HGDIOBJ old = SelectObject(dc, bmp);
        RECT all{0, 0, size, size};
        // The white fill leaves the border around the square white in the list.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawKindIcon(dc, 0, 0, icon, size);
        // The bitmap is deselected before ImageList_Add takes it, and deleted afterwards, since
        // the image list keeps its own copy.
        SelectObject(dc, old);
        ImageList_Add(l, bmp, nullptr);
        DeleteObject(bmp);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    made.emplace_back(size, l);
    return l;
}

// The height of a row of the kind list: its icon or a line of the font.
int KindRowHeight(const win::layout::Metrics& m) {
    // Example at 96 DPI with a 13 px font: max(13, 16) + 2 = 18 px per row. Both the list view's
    // combo items and WM_MEASUREITEM use this.
    return std::max(m.charHeight, m.Px(16)) + m.Px(2);
}

// The font dialog over owner, through the interaction module (so that the
// message log sees it as everywhere else); the character set is kept.
bool PickFont(HWND owner, model::TFont& font) {
    // The interaction module's owner is swapped for the call and put back after, so the dialog
    // sits over this form without changing the owner other callers see.
    win::Interaction& ui = win::UI();
    void* before = ui.Owner();
    ui.SetOwner(owner);
    // The charset goes into the choice and is copied back, so a font keeps its character set
    // across the dialog.
    win::Interaction::FontChoice c{font.Name, font.Size, font.Style, font.Color, font.Charset};
    bool ok = ui.PickFont(c);
    ui.SetOwner(before);
    if (!ok)
        return false;
    font.Name = c.face;
    font.Size = c.size;
    font.Style = static_cast<uint8_t>(c.style);
    font.Color = c.color;
    font.Charset = static_cast<uint8_t>(c.charset);
    return true;
}

// The modal editor of one action list. It works on rows_, a working copy made by LoadRows, and
// hands that back only through Result.
class ActionsForm : public Form {
public:
    ActionsForm(const ActionEditContext& ctx, const std::string& caption, TAuActions& caller);

    bool Modified() const { return modified_; }
    // The edited rows turned back into a list, with unreadable rows as the records they were.
    TAuActions Result() const { return CommitRows(rows_); }
    const std::vector<int>& Unreadable() const { return unreadable_; }

private:
    // The four controls of a settings row plus its button. The edit, combo and display lie in one
    // place, and LayoutArea shows one of them.
    struct RowControls {
        HWND label, edit, combo, display, button;
    };

    bool HandleOther(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    void AddAction();
    void DeleteAction();
    void KindChosen();
    void LayoutArea();
    // Sizes what the form draws itself and the font it shows to its
    // resolution.
    void Rescaled(const win::layout::Metrics& m);
    // Sizes the list's columns to its resolution and width.
    void Placed(const win::layout::Metrics& m);
    void LayoutRow(int i, const RowLayout& row, const TAuAction& a);
    void RowEdited(int i);
    void RowChosen(int i);
    void RowButton(int i);
    void Nested(TAuActions& list, const char* caption);
    void Changed();
    void RefreshRow(int index);
    int Current() const;
    TAuAction* CurrentAction();
    std::string DisplayText(const RowLayout& row, const TAuAction& a) const;
    const model::TAuObject* FindPageObject(const std::string& path) const;

    // Held by reference, so the context must outlive the form; nested editors get the same
    // context.
    const ActionEditContext& ctx_;
    std::vector<ActionRow> rows_;
    std::vector<int> unreadable_;
    bool modified_ = false;
    // True while the form itself writes into controls. Change handlers then return at once, so
    // filling a control never writes back into the action or marks the list modified.
    bool filling_ = false;
    // -2 is never returned by Current, which gives -1 with no selection, so the first selection
    // change always lays the area out.
    int shown_ = -2; // the row the settings area shows
    HWND list_ = nullptr, kind_ = nullptr, kindLabel_ = nullptr, check_ = nullptr;
    HWND extra_ = nullptr;
    RowControls row_[3]{};
    // RowChosen maps a combo index back to text through these, so they must match what was filled
    // into each combo.
    std::vector<std::string> choices_[3]; // the entries of each row's list
    // Owned by the form. It is replaced each time a font row is laid out and deleted on
    // WM_NCDESTROY.
    HFONT displayFont_ = nullptr;
    // Owned brush of the colour display, remade on each WM_CTLCOLORSTATIC and deleted on
    // WM_NCDESTROY.
    HBRUSH colorBrush_ = nullptr;
    int dpi_ = 0;       // the resolution the list's columns are sized for
    int listWidth_ = 0; // the list's width the settings column fills
};

ActionsForm::ActionsForm(const ActionEditContext& ctx, const std::string& caption,
                         TAuActions& caller)
    : Form(caption, 0, 0, true), ctx_(ctx) {
    namespace lo = win::layout;
    // The rows are copied before any control exists, so the virtual list's item count can be set
    // right after the columns.
    rows_ = LoadRows(caller, &unreadable_);

    // LVS_OWNERDATA: the list stores no text. Each cell is asked for through LVN_GETDISPINFOW and
    // answered from rows_.
    list_ = Add(WC_LISTVIEWW, "",
                WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                nullptr, WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT);
    // The kind squares are drawn for the list's own DPI. Example: at 144 DPI, MulDiv(16, 144, 96)
    // gives 24 px pictures.
    ListView_SetImageList(list_, KindImages(MulDiv(16, win::WindowDpi(list_), 96)), LVSIL_SMALL);
    ListView_SetBkColor(list_, RGB(255, 255, 255));
    const wchar_t* headers[] = {L"Action Type", L"Settings"};
    for (int c = 0; c < 2; ++c) {
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = const_cast<wchar_t*>(headers[c]);
        // Starting widths only; Placed later makes column 0 120 px at the current resolution and
        // lets column 1 fill the rest.
        col.cx = Metrics().Px(c == 0 ? 120 : 290);
        ListView_InsertColumn(list_, c, &col);
    }
    ListView_SetItemCountEx(list_, static_cast<int>(rows_.size()), 0);

    const std::vector<HWND> okCancel = OkCancel();
    HWND ok = okCancel[0], cancel = okCancel[1];
    HWND add = Button("&Add...", [this] { AddAction(); });
    HWND del = Button("&Delete", [this] { DeleteAction(); });

    kindLabel_ = Label("Action Type:");
    // Owner-drawn so each kind shows its square; CBS_HASSTRINGS keeps the names in the combo while
    // WM_DRAWITEM paints them.
    kind_ = Combo(
        [this](int code) {
            if (code == CBN_SELCHANGE)
                KindChosen();
        },
        false, CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    std::vector<std::string> names;
    for (uint8_t k : OfferedKinds(ctx_.projectLevel))
        names.push_back(model::ActionKindName(k));
    Fill(kind_, names);

    // All three rows get every control kind up front; LayoutArea and LayoutRow only show, hide,
    // enable and fill them per kind.
    for (int i = 0; i < 3; ++i) {
        RowControls& r = row_[i];
        r.label = Label("");
        r.edit = Edit([this, i](int code) {
            if (code == EN_CHANGE)
                RowEdited(i);
        });
        r.combo = Combo([this, i](int code) {
            if (code == CBN_SELCHANGE)
                RowChosen(i);
        });
        // SS_NOTIFY makes a click on the display box act like the row's button, through RowButton.
        r.display = Add(L"STATIC", "", SS_NOTIFY | SS_SUNKEN | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE,
                        [this, i](int code) {
                            if (code == STN_CLICKED)
                                RowButton(i);
                        });
        r.button = Button("Select...", [this, i] { RowButton(i); });
    }
    // The check box writes Flag directly; during filling_ a programmatic check change is ignored.
    check_ = Check(kCheckCaption, [this] {
        if (filling_)
            return;
        if (TAuAction* a = CurrentAction()) {
            a->Flag = Checked(check_);
            Changed();
        }
    });
    // ShowMessage's second nested list is kept in ElseActions; the caption for its nested editor
    // comes from the kind layout.
    extra_ = Button("NO Actions...", [this] {
        if (TAuAction* a = CurrentAction())
            Nested(a->ElseActions, LayoutOf(a->Kind).extraCaption);
    });

    // The captions the labels, the buttons and the check box of the area
    // take for every kind: the area is laid out once for the widest, so it
    // does not move as actions of other kinds are chosen.
    std::vector<std::string> labels{"Action Type:", kRow2Caption, kRow3Caption, kRow4Caption};
    // Every button caption that can appear, collected so that each reserved button slot fits the
    // widest of them.
    std::vector<std::string> buttons{"Select...", "NO Actions..."};
    std::vector<std::string> checks{kCheckCaption};
    // Only kinds this context offers are measured, so project-level and page-level forms may
    // differ in width.
    for (uint8_t k : OfferedKinds(ctx_.projectLevel)) {
        const KindLayout& layout = LayoutOf(k);
        for (const RowLayout& row : layout.rows) {
            if (row.caption)
                labels.push_back(row.caption);
            if (row.button != Tool::None && row.buttonCaption)
                buttons.push_back(row.buttonCaption);
        }
        if (layout.checkCaption)
            checks.push_back(layout.checkCaption);
        if (layout.extraButton)
            buttons.push_back(layout.extraButton);
    }
    const DWORD buttonStyle = WS_TABSTOP | BS_PUSHBUTTON;
    std::vector<lo::Pair> area;
    // Room reserves a cell sized for the widest of the given texts and places the given control in
    // it.
    area.push_back({Room(L"STATIC", SS_LEFT, labels, kindLabel_),
                    lo::Row({lo::Item(kind_).GrowX(), Room(L"BUTTON", buttonStyle, buttons)})});
    // Each settings row stacks its edit, combo and display in one cell, so switching kinds swaps
    // which one is visible without moving anything.
    for (RowControls& r : row_)
        area.push_back({lo::Item(r.label).GrowX(),
                        lo::Row({lo::Stack({lo::Item(r.edit).GrowX(), lo::Item(r.combo).GrowX(),
                                            lo::Item(r.display).Grow()})
                                     .GrowX()
                                     .GrowY(0),
                                 Room(L"BUTTON", buttonStyle, buttons, r.button)})});
    area.push_back(
        {lo::Item(),
         lo::Row({Room(L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, checks, check_),
                  lo::Stretch().GrowY(0), Room(L"BUTTON", buttonStyle, buttons, extra_)})});

    lo::Item root = lo::Column({
        lo::Row({lo::Item(list_).Chars(60).Lines(10).Grow(),
                 lo::Column({Room(L"BUTTON", buttonStyle, buttons, ok), lo::Item(cancel).GrowX(),
                             lo::Gap(6), lo::Item(add).GrowX(), lo::Item(del).GrowX()})
                     .GrowX(0)})
            .Grow(),
        lo::Pairs(std::move(area)),
    });
    lo::Options options;
    // The client size the form opens with; the rescale and changed callbacks then keep the
    // pictures, heights and columns in step with the resolution.
    options.openClient = SIZE{528, 372};
    options.rescale = [this](const lo::Metrics& m) { Rescaled(m); };
    options.changed = [this](const lo::Metrics& m) { Placed(m); };
    Arrange(std::move(root), std::move(options));
    // Nothing is selected yet, so this leaves the settings area neutral and disabled.
    LayoutArea();
}

void ActionsForm::Rescaled(const win::layout::Metrics& m) {
    // The list's kind pictures, drawn at the new size.
    ListView_SetImageList(list_, KindImages(MulDiv(16, m.dpi, 96)), LVSIL_SMALL);
    // Height -1 is the selection field and 0 the list items of an owner-drawn fixed combo; both
    // are set only when the height really differs.
    const int item = KindRowHeight(m);
    if (SendMessageW(kind_, CB_GETITEMHEIGHT, 0, 0) != item) {
        SendMessageW(kind_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
        SendMessageW(kind_, CB_SETITEMHEIGHT, 0, item);
    }
    // A font shown in its own face is made again at the new resolution.
    if (const TAuAction* a = CurrentAction()) {
        const KindLayout& layout = LayoutOf(a->Kind);
        for (int i = 0; i < 3; ++i)
            if (layout.rows[i].show == Show::FontName) {
                // Only the font row is laid out again, which recreates displayFont_ with the new
                // DPI; filling_ keeps that from counting as an edit.
                filling_ = true;
                LayoutRow(i, layout.rows[i], *a);
                filling_ = false;
            }
    }
}

void ActionsForm::Placed(const win::layout::Metrics& m) {
    // The settings column takes what the list has left across.
    if (dpi_ != m.dpi) {
        // A new resolution clears listWidth_ so the settings column is refitted below even if the
        // pixel width happens to stay the same.
        dpi_ = m.dpi;
        listWidth_ = 0;
        ListView_SetColumnWidth(list_, 0, m.Px(120));
    }
    RECT inside{};
    GetClientRect(list_, &inside);
    if (inside.right != listWidth_) {
        listWidth_ = inside.right;
        // On the last column LVSCW_AUTOSIZE_USEHEADER makes the column fill the list's remaining
        // width.
        ListView_SetColumnWidth(list_, 1, LVSCW_AUTOSIZE_USEHEADER);
    }
}

bool ActionsForm::HandleOther(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(lp);
        if (h->hwndFrom != list_)
            return false;
        // A request for a cell of the virtual list; an index outside rows_ is answered with
        // nothing.
        if (h->code == LVN_GETDISPINFOW) {
            auto* di = reinterpret_cast<NMLVDISPINFOW*>(lp);
            int i = di->item.iItem;
            if (i < 0 || i >= static_cast<int>(rows_.size()))
                return true;
            const ActionRow& row = rows_[i];
            if (di->item.mask & LVIF_TEXT) {
                std::string t;
                if (di->item.iSubItem == 0) {
                    t = model::ActionKindName(row.action.Kind);
                } else {
                    // The cell is one line, so line breaks, tabs and the 0x01 field separators of
                    // parameter strings are shown as spaces.
                    t = row.unreadable ? "(could not be read; kept as it was)"
                                       : SettingsText(row.action);
                    for (char& c : t)
                        if (c == '\r' || c == '\n' || c == '\t' || c == '\x01')
                            c = ' ';
                }
                std::wstring w = Widen(t);
                // lstrcpynW cuts the text to the buffer the list provides.
                lstrcpynW(di->item.pszText, w.c_str(), di->item.cchTextMax);
            }
            if (di->item.mask & LVIF_IMAGE)
                di->item.iImage = IconSlot(KindIcon(row.action.Kind));
            result = 0;
            return true;
        }
        if (h->code == LVN_ITEMCHANGED) {
            // Item changes fire for focus and state as well; the area is laid out again only when
            // the selected row is not the one shown.
            if (Current() != shown_)
                LayoutArea();
            return true;
        }
        return false;
    }
    case WM_MEASUREITEM: {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        if (m->CtlType != ODT_COMBOBOX)
            return false;
        // The combo's items are measured with the same height Rescaled later applies.
        m->itemHeight = static_cast<UINT>(KindRowHeight(Metrics()));
        result = TRUE;
        return true;
    }
    case WM_DRAWITEM: {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        if (d->hwndItem != kind_)
            return false;
        RECT r = d->rcItem;
        bool selected = (d->itemState & ODS_SELECTED) != 0;
        FillRect(d->hDC, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // itemID is -1 when the combo has no item to draw; then only the background and focus are
        // painted.
        if (d->itemID != static_cast<UINT>(-1)) {
            const auto& kinds = OfferedKinds(ctx_.projectLevel);
            // The owner-drawn index is mapped through the same offered-kinds list the combo was
            // filled from; an index past it draws kind 0.
            uint8_t code = d->itemID < kinds.size() ? kinds[d->itemID] : 0;
            const win::layout::Metrics m = Metrics();
            const int icon = m.Px(16);
            // The icon strip stays white even on a selected item, like the list view's pictures on
            // white.
            RECT strip{r.left, r.top, r.left + icon + m.Px(3), r.bottom};
            FillRect(d->hDC, &strip, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            DrawKindIcon(d->hDC, r.left + m.Px(2), r.top + (r.bottom - r.top - icon) / 2,
                         KindIcon(code), icon);
            SetBkMode(d->hDC, TRANSPARENT);
            SetTextColor(d->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            HGDIOBJ old = SelectObject(d->hDC, m.font);
            std::wstring name = Widen(model::ActionKindName(code));
            RECT text{strip.right + m.Px(1), r.top, r.right, r.bottom};
            DrawTextW(d->hDC, name.c_str(), static_cast<int>(name.size()), &text,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            SelectObject(d->hDC, old);
        }
        if (d->itemState & ODS_FOCUS)
            DrawFocusRect(d->hDC, &r);
        result = TRUE;
        return true;
    }
    case WM_CTLCOLORSTATIC: {
        // The BackColor display shows the colour itself.
        HWND c = reinterpret_cast<HWND>(lp);
        const TAuAction* a = CurrentAction();
        // Only the first display box of SetObjectBackColor gets its own colours; every other
        // static is painted as usual.
        if (!a || a->Kind != static_cast<uint8_t>(model::TAuActionKind::SetObjectBackColor) ||
            c != row_[0].display)
            return false;
        // A non-negative Number is an RGB value. A negative one names a system colour by its low
        // byte, so 0x80000005 shows GetSysColor(5).
        COLORREF rgb = static_cast<COLORREF>(a->Number) & 0xFFFFFF;
        if (a->Number < 0)
            rgb = GetSysColor(a->Number & 0xFF);
        if (colorBrush_)
            DeleteObject(colorBrush_);
        colorBrush_ = CreateSolidBrush(rgb);
        HDC dc = reinterpret_cast<HDC>(wp);
        SetBkColor(dc, rgb);
        // Weighted brightness picks a readable text colour. Example: RGB(200, 60, 60) gives (600 +
        // 360 + 60) / 10 = 102, below 128, so the text is white.
        int lum = (GetRValue(rgb) * 3 + GetGValue(rgb) * 6 + GetBValue(rgb)) / 10;
        SetTextColor(dc, lum < 128 ? RGB(255, 255, 255) : RGB(0, 0, 0));
        result = reinterpret_cast<LRESULT>(colorBrush_);
        return true;
    }
    case WM_NCDESTROY:
        if (displayFont_)
            DeleteObject(displayFont_);
        if (colorBrush_)
            DeleteObject(colorBrush_);
        // Returning false lets the base form go on handling the window's destruction.
        return false;
    }
    return false;
}

int ActionsForm::Current() const {
    // The first selected item from the start, or -1 when none; the list is single-selection.
    return static_cast<int>(
        SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

TAuAction* ActionsForm::CurrentAction() {
    int i = Current();
    // An unreadable row gives null, so none of the handlers can change it, and the area stays
    // disabled for it.
    if (i < 0 || i >= static_cast<int>(rows_.size()) || rows_[i].unreadable)
        return nullptr;
    return &rows_[i].action;
}

void ActionsForm::Changed() {
    modified_ = true;
    // The list stores no text, so the current row is redrawn to fetch its new settings text.
    RefreshRow(Current());
}

void ActionsForm::RefreshRow(int index) {
    if (index >= 0)
        ListView_RedrawItems(list_, index, index);
}

void ActionsForm::AddAction() {
    ActionRow row;
    // A new row starts as a fresh action of kind code 0.
    row.action = FreshAction(0);
    rows_.push_back(std::move(row));
    int n = static_cast<int>(rows_.size());
    // The count grows first, so the new last index exists before it is selected; LVSICF_NOSCROLL
    // keeps the list from scrolling on its own.
    ListView_SetItemCountEx(list_, n, LVSICF_NOSCROLL);
    // Index -1 clears every row's selection, so exactly the new row ends up selected.
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(list_, n - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list_, n - 1, FALSE);
    SetFocus(list_);
    modified_ = true;
    // Called directly so the area shows the new row even if the change notification has already
    // been handled.
    LayoutArea();
}

void ActionsForm::DeleteAction() {
    int i = Current();
    if (i < 0)
        return;
    rows_.erase(rows_.begin() + i);
    // The selection is cleared before the count shrinks, so no selected index can point past the
    // end; the area then goes neutral.
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemCountEx(list_, static_cast<int>(rows_.size()), 0);
    InvalidateRect(list_, nullptr, TRUE);
    modified_ = true;
    LayoutArea();
}

// A kind change replaces the whole action with the fresh defaults of the new kind, so every
// earlier setting of the row is dropped.
void ActionsForm::KindChosen() {
    if (filling_)
        return;
    TAuAction* a = CurrentAction();
    int sel = Selected(kind_);
    const auto& kinds = OfferedKinds(ctx_.projectLevel);
    if (!a || sel < 0 || sel >= static_cast<int>(kinds.size()))
        return;
    *a = FreshAction(kinds[sel]);
    Changed();
    LayoutArea();
}

const model::TAuObject* ActionsForm::FindPageObject(const std::string& path) const {
    if (!ctx_.pageRoot || path.empty())
        return nullptr;
    // FindObject takes a non-const root, hence the cast; this lookup only reads it.
    return model::FindObject(const_cast<model::TAuObject&>(*ctx_.pageRoot), path);
}

std::string ActionsForm::DisplayText(const RowLayout& row, const TAuAction& a) const {
    // A Show choice wins over the box kind; only rows without one fall through to the nested-list
    // mark.
    switch (row.show) {
    case Show::PictureName:
        return model::PictureDisplayName(a.Picture);
    case Show::FontName:
        return a.Font.Name;
    case Show::ColorName:
        return ColorName(a.Number);
    case Show::SettingsMark:
        return a.Param1.empty() ? "[None]" : "[Settings]";
    case Show::Condition:
        return ConditionText(a.Number);
    default:
        break;
    }
    if (row.box == Box::Actions) {
        // Then rows show ThenActions; any other field reads ElseActions.
        const TAuActions& l = row.field == Field::Then ? a.ThenActions : a.ElseActions;
        return l.empty() ? "[None]" : "[Actions]";
    }
    return "";
}

void ActionsForm::LayoutArea() {
    // Everything below writes controls, so filling_ guards the change handlers until the end.
    filling_ = true;
    shown_ = Current();
    // Everything neutral and disabled first.
    const char* neutral[3] = {kRow2Caption, kRow3Caption, kRow4Caption};
    for (int i = 0; i < 3; ++i) {
        RowControls& r = row_[i];
        // Each row goes back to its neutral caption, an empty visible edit and disabled controls;
        // a kind's layout then overrides only what it uses.
        SetText(r.label, neutral[i]);
        SetText(r.button, "Select...");
        SetText(r.edit, "");
        Show(r.edit, true);
        Show(r.combo, false);
        Show(r.display, false);
        for (HWND h : {r.label, r.edit, r.combo, r.display, r.button})
            Enable(h, false);
        choices_[i].clear();
    }
    SetText(check_, kCheckCaption);
    SetChecked(check_, false);
    Enable(check_, false);
    Show(extra_, false);
    Enable(kind_, false);
    Enable(kindLabel_, false);
    // With no selection, or an unreadable row, the kind selector stays cleared and disabled.
    Select(kind_, -1);

    const TAuAction* a = CurrentAction();
    if (a) {
        Enable(kind_, true);
        Enable(kindLabel_, true);
        const auto& kinds = OfferedKinds(ctx_.projectLevel);
        // The kind is selected by its position in the offered list; a kind not offered in this
        // context leaves the selector empty.
        for (size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k] == a->Kind)
                Select(kind_, static_cast<int>(k));
        const KindLayout& layout = LayoutOf(a->Kind);
        for (int i = 0; i < 3; ++i)
            LayoutRow(i, layout.rows[i], *a);
        // Flag is shown only when the kind has a check caption; otherwise the box is cleared and
        // stays disabled.
        SetChecked(check_, a->Flag);
        if (layout.checkCaption) {
            SetText(check_, layout.checkCaption);
            Enable(check_, layout.checkEnabled);
        } else {
            SetChecked(check_, false);
        }
        if (layout.extraButton) {
            SetText(extra_, layout.extraButton);
            Show(extra_, true);
            Enable(extra_, true);
        }
    }
    filling_ = false;
}

void ActionsForm::LayoutRow(int i, const RowLayout& row, const TAuAction& a) {
    RowControls& r = row_[i];
    // An unused row keeps the neutral, disabled state LayoutArea gave it.
    if (row.box == Box::None)
        return;
    if (row.caption)
        SetText(r.label, row.caption);
    // A Disabled row shows its caption greyed; its edit and button stay disabled by the default
    // case.
    Enable(r.label, row.box != Box::Disabled);
    if (row.button != Tool::None) {
        SetText(r.button, row.buttonCaption);
        Enable(r.button, true);
    }
    switch (row.box) {
    case Box::Text: {
        Enable(r.edit, true);
        std::string v = GetField(a, row.field);
        // A very long text is edited only through the text editor.
        if (!(a.Kind == static_cast<uint8_t>(model::TAuActionKind::ObjectShowText) &&
              v.size() >= 10000))
            SetText(r.edit, v);
        break;
    }
    case Box::List: {
        Show(r.edit, false);
        Show(r.combo, true);
        Enable(r.combo, true);
        std::vector<std::string>& entries = choices_[i];
        switch (row.choices) {
        // Pages are appended, so entries must be empty on entry, as LayoutArea and RowChosen leave
        // it.
        case Choices::Pages:
            if (ctx_.project)
                for (const auto& p : ctx_.project->Pages)
                    entries.push_back(p->Name);
            break;
        case Choices::Objects:
            entries = ObjectChoices(ctx_.pageRoot, row.objectKinds, row.statusPanels,
                                    ctx_.statusPanelCount);
            break;
        case Choices::ObjectItems: {
            // The items come from the object named by Param2. With no such object, or one without
            // an item list, the row is disabled.
            const model::TAuObject* obj = FindPageObject(a.Param2);
            entries = ObjectItemChoices(obj);
            Enable(r.combo, HasItemList(obj));
            Enable(r.label, HasItemList(obj));
            break;
        }
        default:
            entries = FixedChoices(row.choices);
            break;
        }
        Fill(r.combo, entries);
        if (row.choices == Choices::Pages || row.choices == Choices::Objects) {
            // Page and object rows select by stored text; a text not among the entries leaves the
            // combo unselected.
            SelectText(r.combo, GetField(a, row.field));
        } else if (row.choices == Choices::ObjectItems) {
            // Item rows select by Number when it is a valid index into the items, else nothing is
            // selected.
            Select(r.combo, a.Number >= 0 && a.Number < static_cast<int32_t>(entries.size())
                                ? a.Number
                                : -1);
        } else {
            Select(r.combo, FixedChoiceIndex(row.choices, a));
        }
        break;
    }
    case Box::Display:
    case Box::Actions: {
        Show(r.edit, false);
        Show(r.display, true);
        Enable(r.display, true);
        if (row.show == Show::FontName) {
            if (displayFont_)
                DeleteObject(displayFont_);
            // The point size becomes a negative character height in pixels. Example: 10 pt at 96
            // DPI gives -MulDiv(10, 96, 72) = -13.
            int h = -MulDiv(a.Font.Size, Metrics().dpi, 72);
            displayFont_ = CreateFontW(
                h, 0, 0, 0, (a.Font.Style & model::fontstyle::kBold) ? FW_BOLD : FW_NORMAL,
                (a.Font.Style & model::fontstyle::kItalic) ? 1 : 0, 0, 0, a.Font.Charset, 0, 0, 0,
                0, Widen(a.Font.Name).c_str());
            SendMessageW(r.display, WM_SETFONT, reinterpret_cast<WPARAM>(displayFont_), FALSE);
        } else {
            // Any other display box goes back to the form's font, since the display may still hold
            // the font of an earlier kind.
            SendMessageW(r.display, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
        }
        SetText(r.display, DisplayText(row, a));
        break;
    }
    default:
        Enable(r.label, false);
        break;
    }
}

void ActionsForm::RowEdited(int i) {
    if (filling_)
        return;
    TAuAction* a = CurrentAction();
    if (!a)
        return;
    // The row's field comes from the layout of the current kind, so the edit writes to whichever
    // field that kind gives this row.
    SetField(*a, LayoutOf(a->Kind).rows[i].field, Text(row_[i].edit));
    Changed();
}

void ActionsForm::RowChosen(int i) {
    if (filling_)
        return;
    TAuAction* a = CurrentAction();
    if (!a)
        return;
    const RowLayout& row = LayoutOf(a->Kind).rows[i];
    int sel = Selected(row_[i].combo);
    switch (row.choices) {
    case Choices::Pages:
    case Choices::Objects:
        // Page and object rows store the entry text, or an empty text when nothing is selected.
        SetField(*a, row.field, sel >= 0 ? choices_[i][sel] : "");
        break;
    case Choices::ObjectItems:
        // With no item selected, Number keeps its old value.
        if (sel >= 0)
            a->Number = sel;
        break;
    default:
        StoreFixedChoice(row.choices, sel, *a);
        break;
    }
    Changed();
    // The item list follows the chosen object.
    if (a->Kind == static_cast<uint8_t>(model::TAuActionKind::SelectObjectOrItem) && i == 0) {
        filling_ = true;
        choices_[1].clear();
        LayoutRow(1, LayoutOf(a->Kind).rows[1], *a);
        filling_ = false;
    }
}

void ActionsForm::Nested(TAuActions& list, const char* caption) {
    RECT r;
    GetWindowRect(Handle(), &r);
    const int offset = Metrics().Px(40);
    // The nested editor opens 40 px below and right of this form; it returns true only when its
    // list was accepted and changed.
    if (EditActions(Handle(), ctx_, list, caption ? caption : "Actions", r.left + offset,
                    r.top + offset)) {
        Changed();
        LayoutArea();
    }
}

void ActionsForm::RowButton(int i) {
    TAuAction* a = CurrentAction();
    if (!a)
        return;
    const RowLayout& row = LayoutOf(a->Kind).rows[i];
    bool changed = false;
    switch (row.button) {
    case Tool::ProjectFile: {
        std::string v = Text(row_[i].edit);
        // Choosing a file only sets the edit text; the resulting EN_CHANGE reaches RowEdited,
        // which stores it and marks the list modified.
        if (PickProjectFile(Handle(), ctx_.projectFolder, row.filter ? row.filter : "All (*.*)|*.*",
                            v))
            SetText(row_[i].edit, v); // the edit's change stores it
        return;
    }
    case Tool::ProjectFolder: {
        std::string v = Text(row_[i].edit);
        if (win::ChooseSubfolder(ctx_.projectFolder, v))
            SetText(row_[i].edit, v);
        return;
    }
    case Tool::ObjectPicker: {
        int cur = Selected(row_[i].combo);
        // Selecting an entry by code sends no CBN_SELCHANGE, so RowChosen is called directly when
        // the picker returns a different entry.
        int chosen = PickObject(Handle(), choices_[i], cur);
        if (chosen != cur && chosen >= 0) {
            Select(row_[i].combo, chosen);
            RowChosen(i);
        }
        return;
    }
    case Tool::TextEditor: {
        std::string t = a->Param1;
        if (EditText(Handle(), t)) {
            // A long text cannot go through the edit box, which LayoutRow leaves empty for such
            // text, so it is stored directly; a shorter one is set in the edit and stored by
            // RowEdited.
            if (t.size() >= 10000) {
                a->Param1 = t;
                Changed();
            } else {
                SetText(row_[i].edit, t);
            }
        }
        return;
    }
    case Tool::PictureEditor: {
        // The picture editor starts from an empty picture when the action has none; an empty
        // result removes the picture.
        model::TPicture p = a->HasPicture() ? a->Picture : model::TPicture{};
        if (dialogs::EditPicture(Handle(), p)) {
            if (p.Empty())
                a->ClearPicture();
            else
                a->SetPicture(std::move(p));
            changed = true;
        }
        break;
    }
    case Tool::FontDialog: {
        model::TFont f = a->Font;
        if (PickFont(Handle(), f)) {
            a->SetFont(f);
            changed = true;
        }
        break;
    }
    case Tool::ColorPicker: {
        int32_t c = a->Number;
        if (PickColor(Handle(), c)) {
            a->Number = c;
            changed = true;
        }
        break;
    }
    // These dialogs report whether they changed the action; only then is the row refreshed and the
    // area laid out again.
    case Tool::SlideShowSettings:
        changed = EditSlideShowSettings(Handle(), ctx_, a->Param1);
        break;
    case Tool::CopyFileSettings:
        changed = EditCopyFileSettings(Handle(), ctx_, a->Param1);
        break;
    case Tool::Condition:
        changed = EditCondition(Handle(), ctx_, *a);
        break;
    // Nested does its own refresh, so these cases return instead of using changed.
    case Tool::NestedThen:
        Nested(a->ThenActions, row.nestedCaption);
        return;
    case Tool::NestedElse:
        Nested(a->ElseActions, row.nestedCaption);
        return;
    default:
        return;
    }
    // Laying the area out again refreshes the display boxes, such as the picture, font and colour
    // names and the settings mark.
    if (changed) {
        Changed();
        LayoutArea();
    }
}

} // namespace

bool EditActions(HWND owner, const ActionEditContext& ctx, TAuActions& actions,
                 const std::string& caption, int left, int top) {
    // The form copies the list on construction, so unreadable records are known before the window
    // shows.
    ActionsForm form(ctx, caption, actions);
    if (!form.Unreadable().empty()) {
        win::Interaction& ui = win::UI();
        void* before = ui.Owner();
        ui.SetOwner(owner);
        // The warning names each unreadable position and kind, and appears before the editor
        // opens.
        ui.Show(UnreadableMessage(actions, form.Unreadable()), "Actions", MB_OK | MB_ICONWARNING);
        ui.SetOwner(before);
    }
    bool ok = form.RunModal(owner, left, top);
    // On Cancel, or when nothing was changed, the caller's list is left as it was and false is
    // returned.
    if (!ok || !form.Modified())
        return false;
    // Otherwise the whole list is replaced by the committed rows, unreadable records returning as
    // they came.
    actions = form.Result();
    return true;
}

} // namespace orv::editor::actions
