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

// ------------------------------------------------------------ grid size

bool EditGridSize(HWND owner, int& x, int& y) {
    constexpr int kX = 101, kY = 102, kSpinX = 103, kSpinY = 104;
    Modal m("Grid Size", 200, 100);
    m.Add(L"STATIC", "Grid Size X:", 0, 12, 14, 80, 18, -1);
    m.Add(L"STATIC", "Grid Size Y:", 0, 12, 42, 80, 18, -1);
    m.Add(L"EDIT", std::to_string(x), WS_TABSTOP | ES_NUMBER, 100, 12, 60, 22, kX,
          WS_EX_CLIENTEDGE);
    m.Add(L"EDIT", std::to_string(y), WS_TABSTOP | ES_NUMBER, 100, 40, 60, 22, kY,
          WS_EX_CLIENTEDGE);
    for (auto [spin, buddy] : {std::pair{kSpinX, kX}, std::pair{kSpinY, kY}}) {
        HWND s = m.Add(UPDOWN_CLASSW, "", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 0,
                       0, spin);
        SendMessageW(s, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m.Item(buddy)), 0);
        SendMessageW(s, UDM_SETRANGE32, 2, 99);
        SendMessageW(s, UDM_SETPOS32, 0, buddy == kX ? x : y);
    }
    m.Add(L"BUTTON", "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 30, 70, 75, 24, IDOK);
    m.Add(L"BUTTON", "&Cancel", WS_TABSTOP, 112, 70, 75, 24, IDCANCEL);
    int nx = x, ny = y;
    bool ok = m.Run(owner, [&](UINT msg, WPARAM wp, LPARAM, bool& handled) -> LRESULT {
        if (msg == WM_COMMAND && LOWORD(wp) == IDOK) {
            // A typed number beyond the limits is clamped to them; a box
            // holding no number keeps the spin's position.
            auto read = [&](int box, int spin) {
                int v = 0;
                if (ParseClamped(m.Text(box), 2, 99, v))
                    return v;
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
    if (!ok || (nx == x && ny == y))
        return false;
    x = nx;
    y = ny;
    return true;
}

// ------------------------------------------------------------ cursors

bool PickCursor(HWND owner, int& cursor) {
    constexpr int kTabs = 201, kSystem = 202, kAdditional = 203, kTest = 204;
    Modal m("Select Cursor", 390, 330);
    HWND tabs = m.Add(WC_TABCONTROLW, "", WS_TABSTOP, 8, 8, 280, 314, kTabs);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    std::wstring names[2] = {L"System Cursors", L"Additional Cursors"};
    for (int i = 0; i < 2; ++i) {
        item.pszText = names[i].data();
        TabCtrl_InsertItem(tabs, i, &item);
    }
    HWND lists[2] = {m.Add(L"LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, 16, 36, 264, 278,
                           kSystem, WS_EX_CLIENTEDGE),
                     m.Add(L"LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, 16, 36, 264, 278,
                           kAdditional, WS_EX_CLIENTEDGE)};
    const std::vector<CursorEntry>* entries[2] = {&SystemCursors(), &AdditionalCursors()};
    int active = 0;
    for (int t = 0; t < 2; ++t) {
        for (const auto& e : *entries[t])
            SendMessageW(lists[t], LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(win::Widen(e.name).c_str()));
        SendMessageW(lists[t], LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    // The current cursor is selected, the system tab searched first.
    bool found = false;
    for (int t = 0; t < 2 && !found; ++t)
        for (size_t i = 0; i < entries[t]->size(); ++i)
            if ((*entries[t])[i].number == cursor) {
                SendMessageW(lists[t], LB_SETCURSEL, i, 0);
                active = t;
                found = true;
                break;
            }
    auto showTab = [&](int t) {
        active = t;
        TabCtrl_SetCurSel(tabs, t);
        ShowWindow(lists[0], t == 0 ? SW_SHOW : SW_HIDE);
        ShowWindow(lists[1], t == 1 ? SW_SHOW : SW_HIDE);
    };
    showTab(active);
    SetWindowPos(lists[0], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(lists[1], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND test = m.Add(L"STATIC", "Test Here", SS_CENTER | SS_CENTERIMAGE | SS_NOTIFY, 296, 36, 86,
                      120, kTest, WS_EX_CLIENTEDGE);
    m.Add(L"BUTTON", "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 300, 260, 80, 24, IDOK);
    m.Add(L"BUTTON", "&Cancel", WS_TABSTOP, 300, 292, 80, 24, IDCANCEL);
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
    int chosen = selected();
    if (!ok || chosen == INT32_MIN || chosen == cursor)
        return false;
    cursor = chosen;
    return true;
}

// ------------------------------------------------------------ file information

bool EditFileInformation(HWND owner, const publish::LauncherContext& launcher) {
    constexpr int kIcon = 301, kDescription = 302, kCompany = 303, kLegal = 304, kSelect = 305;
    std::string exe = fsys::Join(launcher.projectFolder, publish::kLauncherFile);
    auto read = [&](const char* key) {
        std::string v = win::ReadVersionString(exe, key);
        while (!v.empty() && v.back() == ' ')
            v.pop_back();
        return v;
    };
    Modal m("Executable File Information", 400, 200);
    m.Add(L"STATIC", "File Icon:", 0, 12, 14, 110, 18, -1);
    HWND icon = m.Add(L"STATIC", "", SS_ICON, 130, 8, 32, 32, kIcon);
    HICON exeIcon = ExtractIconW(GetModuleHandleW(nullptr), win::Widen(exe).c_str(), 0);
    if (exeIcon && exeIcon != reinterpret_cast<HICON>(1))
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(exeIcon), 0);
    m.Add(L"BUTTON", "Select Icon File...", WS_TABSTOP, 180, 12, 130, 24, kSelect);
    const char* labels[3] = {"File Description:", "Company Name:", "Legal Copyright:"};
    const char* keys[3] = {"FileDescription", "CompanyName", "LegalCopyright"};
    int ids[3] = {kDescription, kCompany, kLegal};
    for (int i = 0; i < 3; ++i) {
        m.Add(L"STATIC", labels[i], 0, 12, 54 + i * 30, 110, 18, -1);
        m.Add(L"EDIT", read(keys[i]), WS_TABSTOP | ES_AUTOHSCROLL, 130, 50 + i * 30, 258, 22,
              ids[i], WS_EX_CLIENTEDGE);
        SendMessageW(m.Item(ids[i]), EM_LIMITTEXT, publish::kFileInfoLength, 0);
    }
    m.Add(L"BUTTON", "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 226, 166, 75, 24, IDOK);
    m.Add(L"BUTTON", "&Cancel", WS_TABSTOP, 313, 166, 75, 24, IDCANCEL);
    bool modified = false, filling = false;
    std::string iconFile;
    bool updated = false;
    m.Run(owner, [&](UINT msg, WPARAM wp, LPARAM, bool& handled) -> LRESULT {
        if (msg != WM_COMMAND)
            return 0;
        int id = LOWORD(wp), code = HIWORD(wp);
        if ((id == kDescription || id == kCompany || id == kLegal) && code == EN_CHANGE &&
            !filling) {
            modified = true;
        } else if (id == kSelect) {
            std::string file = fsys::Join(launcher.projectFolder, publish::kCDIconFile);
            if (win::UI().PickFile(false, "Icons (*.ico)|*.ico", "", file)) {
                HICON h = ExtractIconW(GetModuleHandleW(nullptr), win::Widen(file).c_str(), 0);
                if (h && h != reinterpret_cast<HICON>(1))
                    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(h), 0);
                iconFile = file;
                modified = true;
            }
            handled = true;
        } else if (id == IDOK) {
            handled = true;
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
    return updated;
}

} // namespace orv::editor::dialogs
