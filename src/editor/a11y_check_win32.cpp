/*
 * Shows an accessibility report in a modal, resizable window holding two report-style list views:
 * one lists each page followed by its objects, indented by depth, and the other lists each warning
 * with its page name. Every inserted row stores, as its item parameter, an index into one shared
 * vector of page-and-place targets, so any row of either list maps back to where it leads.
 * Choosing a row by double click, Enter or the Go To button records that target and ends the modal
 * loop. The goTo callback runs only after the window has been destroyed.
 */
#include "editor/a11y_check_win32.h"

#include "win/interact.h"
#include "win/layout.h"
#include "win/modal.h"
#include "win/snapshot.h"
#include "win/window_self.h"

#include <commctrl.h>

#include <optional>

namespace orv::editor {

namespace {

constexpr const wchar_t* kClass = L"OrvexaAccessibilityCheck";
// kIdCount and kIdWarnings follow kIdObjects, so they are 101 and 102; the WM_NOTIFY handler
// filters on kIdObjects and kIdWarnings.
enum : int { kIdObjects = 100, kIdCount, kIdWarnings };

// Where a list row leads.
struct Target {
    // Stays -1 only for a default-constructed target; every row Fill adds takes a page index from
    // the report.
    int page = -1;
    ObjectPlace place;
};

class CheckWindow {
public:
    // Keeps report by reference and goTo by copy, so the report must stay alive until Run returns.
    CheckWindow(const AccessibilityReport& report,
                const std::function<void(int, const ObjectPlace&)>& goTo)
        : report_(report), goTo_(goTo) {}

    void Run(HWND owner) {
        HINSTANCE inst = GetModuleHandleW(nullptr);
        win::layout::RegisterDialogClass(kClass, Proc);
        // this is passed as the creation parameter so WindowSelf in Proc can recover the instance;
        // position and size are left at zero here, and Build and CenterOn run afterwards.
        hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kClass,
                                win::Widen(kAccessibilityCaption).c_str(),
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 0, 0,
                                owner, nullptr, inst, this);
        // If creation fails, Run returns without calling goTo.
        if (!hwnd_)
            return;
        Build();
        win::layout::CenterOn(hwnd_, owner);
        // The loop ends once done_ turns true, which WM_CLOSE, Cancel and a successful Choose set.
        win::RunModalLoop(
            hwnd_, owner, [this] { return done_; },
            [this] {
                SetFocus(objects_);
                UpdateWindow(hwnd_);
                win::WriteWindowSnapshot(hwnd_, "accessibility-check.png");
            });
        DestroyWindow(hwnd_);
        // The editor takes the selection once this window no longer holds
        // its input.
        if (chosen_ && goTo_)
            goTo_(chosen_->page, chosen_->place);
    }

private:
    // Messages that arrive before WindowSelf can yield the instance go straight to DefWindowProcW.
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        auto* self = win::WindowSelf<CheckWindow>(hwnd, msg, lp);
        if (self) {
            switch (msg) {
            case WM_COMMAND:
                self->Command(LOWORD(wp));
                return 0;
            case WM_NOTIFY: {
                const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
                // Notifications from any control other than the two lists are answered with 0 and
                // get no default processing.
                if (hdr->idFrom != kIdObjects && hdr->idFrom != kIdWarnings)
                    return 0;
                // Remembering the list that took focus lets Enter and Go To act on that list's
                // selection rather than always on the objects list.
                if (hdr->code == NM_SETFOCUS)
                    self->lastList_ = hdr->hwndFrom;
                else if (hdr->code == NM_DBLCLK)
                    self->Choose(hdr->hwndFrom);
                return 0;
            }
            // Hides rather than destroys; Run destroys the window once the loop has ended.
            case WM_CLOSE:
                self->done_ = true;
                ShowWindow(hwnd, SW_HIDE);
                return 0;
            default:
                break;
            }
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }

    // Creates a single-selection, report-style list with full-row selection; every column starts
    // 100 wide until FitColumns resizes it.
    HWND MakeList(int id, std::initializer_list<const char*> columns) {
        HWND list = win::layout::MakeChild(
            hwnd_, WC_LISTVIEWW, "",
            WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, id);
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
        int i = 0;
        for (const char* c : columns) {
            std::wstring text = win::Widen(c);
            LVCOLUMNW col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            // pszText points into text, which lives until the insert call for this column returns.
            col.pszText = text.data();
            col.cx = 100;
            ListView_InsertColumn(list, i++, &col);
        }
        return list;
    }

    // Adds a row with texts in its columns; returns its index.
    int AddRow(HWND list, const std::vector<std::string>& texts, int indent, Target target) {
        // With no texts the row gets an empty first column.
        std::wstring first = win::Widen(texts.empty() ? std::string() : texts[0]);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_INDENT;
        // The row is always appended at the end of the list.
        item.iItem = ListView_GetItemCount(list);
        item.pszText = first.data();
        item.iIndent = indent;
        // The parameter is the target's index in targets_, which both lists share, so indexes
        // never repeat across lists; for a first page with two objects and one warning, the object
        // list rows get 0, 1, 2 and the warning row gets 3.
        item.lParam = static_cast<LPARAM>(targets_.size());
        targets_.push_back(std::move(target));
        int row = ListView_InsertItem(list, &item);
        // Columns after the first are set by index on the row just inserted.
        for (size_t c = 1; c < texts.size(); ++c) {
            std::wstring t = win::Widen(texts[c]);
            ListView_SetItemText(list, row, static_cast<int>(c), t.data());
        }
        return row;
    }

    // Creates the controls in tab order, fills both lists, then lays them out; the layout's change
    // callback keeps the column widths fitted.
    void Build() {
        namespace lay = win::layout;
        lay::Prepare(hwnd_);
        HWND intro = lay::MakeChild(
            hwnd_, L"STATIC", "What a screen reader meets, page by page:", SS_LEFT | SS_NOPREFIX);
        objects_ = MakeList(kIdObjects, {"Object", "Name", "Role"});
        HWND count = lay::MakeChild(hwnd_, L"STATIC", WarningCountText(report_.WarningCount()),
                                    SS_LEFT | SS_NOPREFIX, 0, kIdCount);
        warnings_ = MakeList(kIdWarnings, {"Page", "Warning"});
        std::vector<HWND> buttons;
        // Without goTo the window only shows: there is no Go To button, Close becomes the default
        // button, and Choose returns at once.
        if (goTo_)
            buttons.push_back(lay::MakeChild(hwnd_, L"BUTTON", "Go To",
                                             WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, IDOK));
        buttons.push_back(lay::MakeChild(hwnd_, L"BUTTON", "Close",
                                         WS_TABSTOP | (goTo_ ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON), 0,
                                         IDCANCEL));
        Fill();
        lay::Item root =
            lay::Column({intro, lay::Item(objects_).Chars(80).Lines(16).Grow(), count,
                         lay::Item(warnings_).Chars(80).Lines(6).GrowX(), lay::Buttons(buttons)},
                        4);
        lay::Options options;
        options.resizable = true;
        // Refits the column widths each time the layout reports new metrics.
        options.changed = [this](const lay::Metrics&) { FitColumns(); };
        lay::Attach(hwnd_, root, options);
    }

    void Fill() {
        // A page's own row sits at indent 0 with an empty place; its objects follow at depth + 1,
        // so a depth-0 object is indented once under its page.
        for (const PageAccessibility& p : report_.pages) {
            AddRow(objects_, {p.pageName, "", p.unread ? "page (could not be read)" : "page"}, 0,
                   {p.page, {}});
            for (const AccessibleRow& r : p.rows)
                AddRow(objects_, {r.object, r.name, r.role}, r.depth + 1, {p.page, r.place});
            for (const AccessibleWarning& w : p.warnings)
                AddRow(warnings_, {p.pageName, w.text}, 0, {p.page, w.place});
        }
        // Selecting and focusing row 0 of each list gives Enter a row to choose before the user
        // clicks; on an empty list Choose finds no selection and does nothing.
        for (HWND list : {objects_, warnings_})
            ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
    }

    // The columns share the list's width: the object's and the name's
    // the most.
    void FitColumns() {
        // Shares the client width, less one vertical scrollbar's width, among the columns in
        // proportion to shares; for a width of 900 and shares 3, 4, 2 (total 9) the columns become
        // 300, 400 and 200.
        auto fit = [](HWND list, std::initializer_list<int> shares) {
            RECT rc{};
            GetClientRect(list, &rc);
            // The scrollbar width is always subtracted, so the columns still fit when a vertical
            // scrollbar appears.
            int width = rc.right - GetSystemMetrics(SM_CXVSCROLL);
            int total = 0;
            for (int s : shares)
                total += s;
            int i = 0;
            for (int s : shares)
                ListView_SetColumnWidth(list, i++, MulDiv(width, s, total));
        };
        fit(objects_, {3, 4, 2});
        fit(warnings_, {1, 4});
    }

    // Acts on the list's selected row, not on the row under the pointer, and leaves the window
    // open when there is no goTo, no selection, or a parameter outside targets_.
    void Choose(HWND list) {
        if (!goTo_)
            return;
        int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
        if (row < 0)
            return;
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        ListView_GetItem(list, &item);
        if (item.lParam < 0 || static_cast<size_t>(item.lParam) >= targets_.size())
            return;
        // Storing the target, setting done_ and hiding the window end the modal loop; goTo_ runs
        // later in Run.
        chosen_ = targets_[static_cast<size_t>(item.lParam)];
        done_ = true;
        ShowWindow(hwnd_, SW_HIDE);
    }

    // IDOK falls back to the objects list until one of the lists has taken focus; IDCANCEL closes
    // without choosing, as WM_CLOSE does.
    void Command(int id) {
        if (id == IDOK) {
            // Enter, or the button: the row of the list that has (or last
            // had) the focus.
            Choose(lastList_ ? lastList_ : objects_);
        } else if (id == IDCANCEL) {
            done_ = true;
            ShowWindow(hwnd_, SW_HIDE);
        }
    }

    const AccessibilityReport& report_;
    std::function<void(int, const ObjectPlace&)> goTo_;
    // Indexed by the lParam of every row in both lists.
    std::vector<Target> targets_;
    // Empty unless a row was chosen; Run calls goTo_ only when it holds a target.
    std::optional<Target> chosen_;
    // lastList_ stays null until one of the lists receives focus.
    HWND hwnd_ = nullptr, objects_ = nullptr, warnings_ = nullptr, lastList_ = nullptr;
    bool done_ = false;
};

} // namespace

// Blocks until the window closes; the window and its targets live on this stack frame.
void RunAccessibilityCheck(HWND owner, const AccessibilityReport& report,
                           const std::function<void(int page, const ObjectPlace& place)>& goTo) {
    CheckWindow window(report, goTo);
    window.Run(owner);
}

} // namespace orv::editor
