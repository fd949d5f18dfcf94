// The grid size, cursor and file information dialogs.
#include "base/fsys.h"
#include "editor/dialogs/cursors.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/modal_win32.h"
#include "editor/numbers.h"
#include "win/interact.h"
#include "win/services.h"

#include <commctrl.h>
#include <shellapi.h>

namespace orv::editor::dialogs {

using win::layout::Buttons;
using win::layout::Column;
using win::layout::Gap;
using win::layout::Group;
using win::layout::MakeChild;
using win::layout::Pairs;
using win::layout::Row;
using win::layout::Stack;
using win::layout::Stretch;

// ------------------------------------------------------------ grid size

bool EditGridSize(HWND owner, int& x, int& y) {
    // Child ids for the two number boxes and their spin controls. They differ from IDOK and
    // IDCANCEL, so WM_COMMAND can tell them apart.
    constexpr int kX = 101, kY = 102, kSpinX = 103, kSpinY = 104;
    Modal m("Grid Size");
    HWND w = m.Handle();
    HWND labels[2] = {MakeChild(w, L"STATIC", "Grid Size X:", 0),
                      MakeChild(w, L"STATIC", "Grid Size Y:", 0)};
    // Each number with its arrows beside it, placed by the layout.
    win::layout::Item fields[2];
    for (int i = 0; i < 2; ++i) {
        const int box = i == 0 ? kX : kY, spin = i == 0 ? kSpinX : kSpinY;
        // ES_NUMBER allows only digits to be typed. The box starts with the current value.
        HWND e = MakeChild(w, L"EDIT", std::to_string(i == 0 ? x : y), WS_TABSTOP | ES_NUMBER,
                           WS_EX_CLIENTEDGE, box);
        // UDS_SETBUDDYINT makes the spin write its position as text into its buddy box, so
        // clicking the arrows changes the number shown.
        HWND s = MakeChild(w, UPDOWN_CLASSW, "", UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, spin);
        SendMessageW(s, UDM_SETBUDDY, reinterpret_cast<WPARAM>(e), 0);
        // The range 2 to 99 matches the clamp used when OK reads the values back.
        SendMessageW(s, UDM_SETRANGE32, 2, 99);
        SendMessageW(s, UDM_SETPOS32, 0, i == 0 ? x : y);
        fields[i] = Row({win::layout::Item(e).Chars(5), s}, 0);
    }
    HWND okButton = MakeChild(w, L"BUTTON", "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK);
    HWND cancel = MakeChild(w, L"BUTTON", "&Cancel", WS_TABSTOP, 0, IDCANCEL);
    m.Arrange(Column({Pairs({{labels[0], fields[0]}, {labels[1], fields[1]}}), Gap(4),
                      Buttons({okButton, cancel})}));
    // Start equal to the inputs, so a dialog closed without OK compares as unchanged.
    int nx = x, ny = y;
    // Only OK is handled here. Every other message returns 0 with handled left false.
    bool ok = m.Run(owner, [&](UINT msg, WPARAM wp, LPARAM, bool& handled) -> LRESULT {
        if (msg == WM_COMMAND && LOWORD(wp) == IDOK) {
            // A typed number beyond the limits is clamped to them; a box
            // holding no number keeps the spin's position.
            auto read = [&](int box, int spin) {
                int v = 0;
                if (ParseClamped(m.Text(box), 2, 99, v))
                    return v;
                // The spin's position is clamped again, so the result is always in 2..99 whatever
                // the control reports.
                BOOL bad = FALSE;
                v = static_cast<int>(
                    SendMessageW(m.Item(spin), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&bad)));
                return std::clamp(v, 2, 99);
            };
            nx = read(kX, kSpinX);
            ny = read(kY, kSpinY);
            m.End(true);
            handled = true;
        }
        return 0;
    });
    // Returns false both for cancel and for an unchanged size, so the caller acts only on a real
    // change. For example, x = 10 and y = 10 entered again as 10 and 10 gives false.
    if (!ok || (nx == x && ny == y))
        return false;
    x = nx;
    y = ny;
    return true;
}

// ------------------------------------------------------------ cursors

bool PickCursor(HWND owner, int& cursor) {
    // Child ids for the tab control, the two lists and the test area.
    constexpr int kTabs = 201, kSystem = 202, kAdditional = 203, kTest = 204;
    Modal m("Select Cursor");
    HWND w = m.Handle();
    HWND tabs = MakeChild(w, WC_TABCONTROLW, "", WS_TABSTOP, 0, kTabs);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    // Held in writable strings because pszText takes a non-const pointer.
    std::wstring names[2] = {L"System Cursors", L"Additional Cursors"};
    for (int i = 0; i < 2; ++i) {
        item.pszText = names[i].data();
        TabCtrl_InsertItem(tabs, i, &item);
    }
    HWND lists[2] = {MakeChild(w, L"LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY,
                               WS_EX_CLIENTEDGE, kSystem),
                     MakeChild(w, L"LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY,
                               WS_EX_CLIENTEDGE, kAdditional)};
    // entries[t] goes with lists[t]. Strings are added in order to lists without LBS_SORT, so list
    // index i is always entry i, which selected() relies on.
    const std::vector<CursorEntry>* entries[2] = {&SystemCursors(), &AdditionalCursors()};
    int active = 0;
    for (int t = 0; t < 2; ++t) {
        for (const auto& e : *entries[t])
            SendMessageW(lists[t], LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(win::Widen(e.name).c_str()));
        // Index -1 clears the selection, so a cursor that is not found leaves both lists with
        // nothing selected.
        SendMessageW(lists[t], LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    // The current cursor is selected, the system tab searched first.
    bool found = false;
    // The first match wins: break leaves the inner loop and found stops the outer one. If nothing
    // matches, active stays 0 and the system tab opens.
    for (int t = 0; t < 2 && !found; ++t)
        for (size_t i = 0; i < entries[t]->size(); ++i)
            if ((*entries[t])[i].number == cursor) {
                SendMessageW(lists[t], LB_SETCURSEL, i, 0);
                active = t;
                found = true;
                break;
            }
    // Keeps active, the tab's selection and the visible list in step. selected() always reads the
    // list that is showing.
    auto showTab = [&](int t) {
        active = t;
        TabCtrl_SetCurSel(tabs, t);
        ShowWindow(lists[0], t == 0 ? SW_SHOW : SW_HIDE);
        ShowWindow(lists[1], t == 1 ? SW_SHOW : SW_HIDE);
    };
    showTab(active);
    HWND test = MakeChild(w, L"STATIC", "Test Here", SS_CENTER | SS_CENTERIMAGE | SS_NOTIFY,
                          WS_EX_CLIENTEDGE, kTest);
    HWND okButton = MakeChild(w, L"BUTTON", "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK);
    HWND cancel = MakeChild(w, L"BUTTON", "&Cancel", WS_TABSTOP, 0, IDCANCEL);
    // The lists are the tab control's pages: the layout keeps room for them
    // in it, and they are then fitted to its display area.
    win::layout::Options options;
    // The tab's window rectangle is mapped from screen to dialog coordinates and shrunk to its
    // display area with TabCtrl_AdjustRect(FALSE). It is then inset by 2 scaled pixels, and both
    // lists get that same rectangle.
    options.changed = [w, tabs, lists](const win::layout::Metrics& mm) {
        RECT r{};
        GetWindowRect(tabs, &r);
        MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
        TabCtrl_AdjustRect(tabs, FALSE, &r);
        InflateRect(&r, -mm.Px(2), -mm.Px(2));
        for (HWND list : lists)
            SetWindowPos(list, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOACTIVATE);
    };
    m.Arrange(
        Row({Group(tabs, Column({Gap(4), Stack({win::layout::Item(lists[0]).Chars(40).Lines(17),
                                                lists[1]})},
                                0))
                 .GrowY(),
             Column({win::layout::Item(test).Px(86, 120), Stretch(),
                     win::layout::Item(okButton).GrowX(), win::layout::Item(cancel).GrowX()})}),
        options);
    // INT32_MIN marks that nothing is selected on the active tab.
    auto selected = [&]() -> int {
        int i = static_cast<int>(SendMessageW(lists[active], LB_GETCURSEL, 0, 0));
        return i >= 0 ? (*entries[active])[static_cast<size_t>(i)].number : INT32_MIN;
    };
    bool ok = m.Run(owner, [&](UINT msg, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
        if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->hwndFrom == tabs &&
            reinterpret_cast<NMHDR*>(lp)->code == TCN_SELCHANGE) {
            showTab(TabCtrl_GetCurSel(tabs));
            handled = true;
        } else if (msg == WM_SETCURSOR && reinterpret_cast<HWND>(wp) == test) {
            int n = selected();
            SetCursor(static_cast<HCURSOR>(win::CursorHandle(n == INT32_MIN ? 0 : n)));
            handled = true;
            return TRUE;
        } else if (msg == WM_COMMAND) {
            // OK and a double-click in either list are both treated as accepting.
            int id = LOWORD(wp), code = HIWORD(wp);
            bool accept =
                id == IDOK || ((id == kSystem || id == kAdditional) && code == LBN_DBLCLK);
            // OK closes only with an entry chosen on the active tab.
            if (accept && selected() != INT32_MIN) {
                m.End(true);
                handled = true;
            }
        }
        return 0;
    });
    // Read after the dialog has closed. Cancel, an empty selection or the unchanged cursor all
    // give false.
    int chosen = selected();
    if (!ok || chosen == INT32_MIN || chosen == cursor)
        return false;
    cursor = chosen;
    return true;
}

// ------------------------------------------------------------ file information

bool EditFileInformation(HWND owner, const publish::LauncherContext& launcher) {
    // Child ids for the icon, the three text boxes and the icon button.
    constexpr int kIcon = 301, kDescription = 302, kCompany = 303, kLegal = 304, kSelect = 305;
    // The launcher executable in the project folder. Its version strings fill the boxes, and its
    // icon is shown until another is chosen.
    std::string exe = fsys::Join(launcher.projectFolder, publish::kLauncherFile);
    // Trailing spaces are trimmed from each version string before it is shown.
    auto read = [&](const char* key) {
        std::string v = win::ReadVersionString(exe, key);
        while (!v.empty() && v.back() == ' ')
            v.pop_back();
        return v;
    };
    Modal m("Executable File Information");
    HWND w = m.Handle();
    HWND iconLabel = MakeChild(w, L"STATIC", "File Icon:", 0);
    HWND icon = MakeChild(w, L"STATIC", "", SS_ICON | SS_CENTERIMAGE, 0, kIcon);
    HWND select = MakeChild(w, L"BUTTON", "Select Icon File...", WS_TABSTOP, 0, kSelect);
    // The icon row comes first, followed by one label and text box pair for each version string.
    std::vector<win::layout::Pair> pairs{
        {iconLabel, Row({win::layout::Item(icon).Px(32, 32), select}, 8)}};
    const char* labels[3] = {"File Description:", "Company Name:", "Legal Copyright:"};
    const char* keys[3] = {"FileDescription", "CompanyName", "LegalCopyright"};
    int ids[3] = {kDescription, kCompany, kLegal};
    for (int i = 0; i < 3; ++i) {
        HWND label = MakeChild(w, L"STATIC", labels[i], 0);
        HWND edit = MakeChild(w, L"EDIT", read(keys[i]), WS_TABSTOP | ES_AUTOHSCROLL,
                              WS_EX_CLIENTEDGE, ids[i]);
        // Limits how many characters can be typed to publish::kFileInfoLength.
        SendMessageW(edit, EM_LIMITTEXT, publish::kFileInfoLength, 0);
        pairs.push_back({label, win::layout::Item(edit).Chars(44).GrowX()});
    }
    HWND okButton = MakeChild(w, L"BUTTON", "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK);
    HWND cancel = MakeChild(w, L"BUTTON", "&Cancel", WS_TABSTOP, 0, IDCANCEL);
    // The icon shown is drawn at the size the window's resolution needs;
    // iconFile, once chosen, replaces the launcher's.
    std::string iconFile;
    // Owned by this function: it is destroyed when replaced and after the window is gone.
    HICON shownIcon = nullptr;
    // PrivateExtractIconsW loads icon 0 at size x size and returns how many it extracted. If that
    // is not exactly one, the previous icon stays. The new icon is set on the control before the
    // old one is destroyed, so the control never shows a destroyed handle.
    auto showIcon = [&](int size) {
        const std::string& from = iconFile.empty() ? exe : iconFile;
        HICON h = nullptr;
        if (PrivateExtractIconsW(win::Widen(from).c_str(), 0, size, size, &h, nullptr, 1, 0) != 1 ||
            !h)
            return;
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(h), 0);
        if (shownIcon)
            DestroyIcon(shownIcon);
        shownIcon = h;
    };
    win::layout::Options options;
    // Starts at 0 so the first layout always loads the icon.
    int iconDpi = 0;
    // Reloads only when the DPI changes, so re-layouts at the same resolution do not extract the
    // icon again.
    options.changed = [&](const win::layout::Metrics& mm) {
        if (mm.dpi != iconDpi) {
            iconDpi = mm.dpi;
            showIcon(mm.Px(32));
        }
    };
    m.Arrange(Column({Pairs(std::move(pairs)), Gap(4), Buttons({okButton, cancel})}), options);
    bool modified = false, filling = false;
    bool updated = false;
    m.Run(owner, [&](UINT msg, WPARAM wp, LPARAM, bool& handled) -> LRESULT {
        if (msg != WM_COMMAND)
            return 0;
        int id = LOWORD(wp), code = HIWORD(wp);
        if ((id == kDescription || id == kCompany || id == kLegal) && code == EN_CHANGE &&
            !filling) {
            modified = true;
        } else if (id == kSelect) {
            // Starts the picker at the default icon file in the project folder. On success the
            // path is replaced by the chosen file.
            std::string file = fsys::Join(launcher.projectFolder, publish::kCDIconFile);
            if (win::UI().PickFile(false, "Icons (*.ico)|*.ico", "", file)) {
                iconFile = file;
                showIcon(m.Metrics().Px(32));
                modified = true;
            }
            handled = true;
        } else if (id == IDOK) {
            handled = true;
            // With no edits and no new icon, OK closes without writing anything, and the function
            // returns false.
            if (!modified) {
                m.End(false);
                return 0;
            }
            // A failed update has been reported; the dialog stays open.
            if (publish::UpdateLauncherInformation(launcher, iconFile, m.Text(kDescription),
                                                   m.Text(kCompany), m.Text(kLegal), win::UI())) {
                updated = true;
                m.End(true);
            }
        }
        return 0;
    });
    // The window goes before the icon it shows.
    DestroyWindow(w);
    if (shownIcon)
        DestroyIcon(shownIcon);
    // True only when UpdateLauncherInformation succeeded.
    return updated;
}

} // namespace orv::editor::dialogs
