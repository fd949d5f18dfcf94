/*
 * Carries out the modal interactions of Interaction on Win32. Every method first asks the message
 * log: when it is active, the request is appended there and the next answer stands in for the
 * user, so nothing is shown; otherwise a platform dialog is opened, owned by OwnerWindow. The
 * input box is a window class of its own: its procedure finds the caller's InputState through
 * GWLP_USERDATA, and it runs in RunModalLoop until it destroys itself. The folder browser disables
 * the thread's other windows while it is open. OffscreenOwner makes a 1x1 off-screen window UI()'s
 * owner for its lifetime and then restores the owner it replaced.
 */
#include "win/interact.h"

#include "base/fsys.h"
#include "base/messagelog.h"
#include "win/layout.h"
#include "win/modal.h"

#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <vector>

namespace orv::win {

// A function-local static, made on the first call: one Interaction shared by all callers.
Interaction& UI() {
    static Interaction ui;
    return ui;
}

namespace {
// The window set as owner (or the active one), unless a modal window is
// open above it: then that modal window, so the dialog keeps it disabled
// and gives it the focus back when it closes.
HWND OwnerWindow(void* owner) {
    return DialogOwner(owner ? static_cast<HWND>(owner) : GetActiveWindow());
}
} // namespace

int Interaction::Show(const std::string& text, const std::string& caption, uint32_t flags) {
    MessageLog& log = MessageLog::Instance();
    if (log.Active())
        return log.AskMessage(text, caption, flags);
    // MB_TASKMODAL is added to any flags the caller gives, so the thread's top-level windows are
    // disabled even when no owner window is found.
    return MessageBoxW(OwnerWindow(owner_), Widen(text).c_str(), Widen(caption).c_str(),
                       flags | MB_TASKMODAL);
}

// ------------------------------------------------------------- input box

namespace {

// Lives on InputText's stack and is shared with InputProc through the create parameter. The
// strings go in as wide text and value comes back edited; ok is set only by the OK button.
struct InputState {
    std::wstring caption, prompt, value;
    bool password;
    bool ok = false;
};

constexpr int kIdEdit = 100;
constexpr int kIdPrompt = 101;

LRESULT CALLBACK InputProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Null until WM_CREATE stores it; only WM_CREATE and WM_COMMAND use it.
    auto* st = reinterpret_cast<InputState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_CREATE: {
        st = static_cast<InputState*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(st));
        // Must come before MakeChild so that the children are made in the dialog font.
        layout::Prepare(hwnd);
        HWND prompt = layout::MakeChild(hwnd, L"STATIC", Narrow(st->prompt), 0, 0, kIdPrompt);
        HWND edit =
            layout::MakeChild(hwnd, L"EDIT", Narrow(st->value),
                              WS_TABSTOP | ES_AUTOHSCROLL | (st->password ? ES_PASSWORD : 0),
                              WS_EX_CLIENTEDGE, kIdEdit);
        HWND ok = layout::MakeChild(hwnd, L"BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK);
        HWND cancel = layout::MakeChild(hwnd, L"BUTTON", "Cancel", WS_TABSTOP, 0, IDCANCEL);
        // The prompt wraps at 55 characters and the edit is 55 characters wide, taking any extra
        // width. Attach sizes the window to this, which is why CreateWindowExW is given no size.
        layout::Attach(hwnd, layout::Column({layout::Item(prompt).Wrap(55),
                                             layout::Item(edit).Chars(55).GrowX(),
                                             layout::Buttons({ok, cancel})}));
        SetFocus(edit);
        // Selecting 0 to -1 selects the whole pre-filled value, so typing replaces it.
        SendMessageW(edit, EM_SETSEL, 0, -1);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            HWND edit = GetDlgItem(hwnd, kIdEdit);
            int n = GetWindowTextLengthW(edit);
            // One more character for the NUL that GetWindowTextW writes, then trimmed off. For
            // "abc": n is 3, the buffer holds 4, and it is resized back to 3.
            std::wstring v(static_cast<size_t>(n) + 1, L'\0');
            GetWindowTextW(edit, v.data(), n + 1);
            v.resize(static_cast<size_t>(n));
            st->value = v;
            // Set before DestroyWindow so that InputText finds it once the modal loop returns.
            st->ok = true;
            DestroyWindow(hwnd);
        } else if (LOWORD(wp) == IDCANCEL) {
            DestroyWindow(hwnd);
        }
        return 0;
    // The close box acts as Cancel: ok stays false.
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

bool Interaction::InputText(const std::string& caption, const std::string& prompt,
                            std::string& value, bool password) {
    MessageLog& log = MessageLog::Instance();
    if (log.Active()) {
        log.Append("input", caption, prompt, password ? "password" : "text");
        auto a = log.NextAnswer();
        // Only a missing answer or "Cancel" cancels; an empty answer is taken as an empty value.
        if (!a || *a == "Cancel")
            return false;
        value = *a;
        return true;
    }
    // A repeated registration of the same class does nothing.
    layout::RegisterDialogClass(L"OrvexaInputBox", InputProc);
    InputState st{Widen(caption), Widen(prompt), Widen(value), password};
    HWND owner = OwnerWindow(owner_);
    // Laid out to its contents when it is made.
    HWND dlg = CreateWindowExW(WS_EX_DLGMODALFRAME, L"OrvexaInputBox", st.caption.c_str(),
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, owner, nullptr,
                               GetModuleHandleW(nullptr), &st);
    if (!dlg)
        return false;
    // Centred on the screen (null owner), not on the owner window.
    layout::CenterOn(dlg, nullptr);
    // The input box destroys itself on OK, Cancel and close.
    RunModalLoop(dlg, owner, [] { return false; });
    if (st.ok)
        value = Narrow(st.value);
    return st.ok;
}

// ---------------------------------------------------------- folder browser

namespace {
int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM, LPARAM data) {
    // data is bi.lParam: the wide pre-selection path, or 0 when there is none. TRUE tells the
    // browser that the selection is a path and not an ID list.
    if (msg == BFFM_INITIALIZED && data)
        SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

// Disables every enabled top-level window of this thread while alive.
class DisableOtherWindows {
public:
    DisableOtherWindows() {
        // The windows are collected before the browser exists, so the browser's own window is
        // never disabled. SEM_FAILCRITICALERRORS keeps critical-error boxes from appearing
        // meanwhile.
        EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(this));
        oldMode_ = SetErrorMode(SEM_FAILCRITICALERRORS);
    }
    ~DisableOtherWindows() {
        SetErrorMode(oldMode_);
        // Only the windows this object disabled are enabled again, skipping any destroyed in the
        // meantime.
        for (HWND h : windows_)
            if (IsWindow(h))
                EnableWindow(h, TRUE);
    }

private:
    static BOOL CALLBACK Collect(HWND h, LPARAM p) {
        // Hidden or already disabled windows are left alone, so the destructor never enables a
        // window that was disabled beforehand.
        if (IsWindowVisible(h) && IsWindowEnabled(h)) {
            reinterpret_cast<DisableOtherWindows*>(p)->windows_.push_back(h);
            EnableWindow(h, FALSE);
        }
        return TRUE;
    }

    std::vector<HWND> windows_;
    UINT oldMode_;
};
} // namespace

bool Interaction::BrowseForFolder(const std::string& title, const std::string& root,
                                  std::string& folder) {
    MessageLog& log = MessageLog::Instance();
    if (log.Active()) {
        log.Append("folder", title, folder, root);
        auto a = log.NextAnswer();
        // Here an empty answer counts as a cancel.
        if (!a || a->empty() || *a == "Cancel")
            return false;
        folder = *a;
        return true;
    }
    // A folder that does not exist is not pre-selected, and the caller's string is cleared too, so
    // a cancel leaves it empty.
    if (!fsys::DirectoryExists(folder))
        folder.clear();
    std::wstring wtitle = Widen(title), wfolder = Widen(folder);
    BROWSEINFOW bi{};
    bi.hwndOwner = OwnerWindow(owner_);
    bi.lpszTitle = wtitle.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    bi.lpfn = BrowseCallback;
    bi.lParam = wfolder.empty() ? 0 : reinterpret_cast<LPARAM>(wfolder.c_str());
    PIDLIST_ABSOLUTE rootPidl = nullptr;
    // When root cannot be parsed, pidlRoot stays null and the browser starts at its default root.
    if (!root.empty() &&
        SUCCEEDED(SHParseDisplayName(Widen(root).c_str(), nullptr, &rootPidl, 0, nullptr)))
        bi.pidlRoot = rootPidl;
    // The new dialog style needs OLE initialised on the calling thread.
    OleInitialize(nullptr);
    PIDLIST_ABSOLUTE result;
    {
        // The scope limits the disabled windows and the error mode to the time the browser is
        // open.
        DisableOtherWindows disabled;
        result = SHBrowseForFolderW(&bi);
    }
    bool ok = false;
    if (result) {
        wchar_t path[MAX_PATH];
        // A selection with no file-system path returns false.
        if (SHGetPathFromIDListW(result, path)) {
            folder = Narrow(path);
            ok = true;
        }
        // Both the result and the root ID list are freed with CoTaskMemFree.
        CoTaskMemFree(result);
    }
    if (rootPidl)
        CoTaskMemFree(rootPidl);
    return ok;
}

// ------------------------------------------------------- off-screen owner

OffscreenOwner::OffscreenOwner() {
    // Registered once per process; later owners reuse the class.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OrvexaOwner";
        RegisterClassW(&wc);
        registered = true;
    }
    // WS_EX_TOOLWINDOW keeps it off the taskbar, and at x -20 the 1x1 window lies wholly left of
    // the screen.
    HWND h = CreateWindowExW(WS_EX_TOOLWINDOW, L"OrvexaOwner", L"", WS_POPUP, -20, 0, 1, 1, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    if (h)
        ShowWindow(h, SW_SHOWNOACTIVATE);
    hwnd_ = h;
    // The previous owner is saved so that nested OffscreenOwners restore in reverse order.
    previous_ = UI().Owner();
    UI().SetOwner(h);
}

OffscreenOwner::~OffscreenOwner() {
    // The owner is restored before the window is destroyed, so UI() is not left pointing at it.
    UI().SetOwner(previous_);
    if (hwnd_)
        DestroyWindow(static_cast<HWND>(hwnd_));
}

} // namespace orv::win

namespace orv::win {

bool Interaction::PickFile(bool save, const std::string& filter,
                           const std::string& defaultExtension, std::string& path,
                           const std::string& title) {
    MessageLog& log = MessageLog::Instance();
    if (log.Active()) {
        log.AppendFileDialog(save ? "save" : "open", filter, path, defaultExtension, title);
        auto a = log.NextAnswer();
        if (!a || a->empty() || *a == "Cancel")
            return false;
        path = *a;
        return true;
    }
    // The filter's "|" separators become the dialog's NULs.
    std::wstring wfilter = Widen(filter);
    // "Orvexa Object (*.aeo)|*.aeo" becomes a description and a pattern separated by NULs; the
    // pushed NUL and the string's own terminator end the list with the double NUL the dialog
    // needs.
    for (auto& c : wfilter)
        if (c == L'|')
            c = L'\0';
    wfilter.push_back(L'\0');
    std::wstring ext = Widen(defaultExtension);
    std::wstring wtitle = Widen(title);
    std::wstring buffer = Widen(path);
    // The buffer holds at least 1024 characters, or the path plus its terminator; the path
    // pre-fills the file name box.
    buffer.resize(std::max<size_t>(buffer.size() + 1, 1024), L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = OwnerWindow(owner_);
    ofn.lpstrFilter = wfilter.c_str();
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
    ofn.lpstrTitle = wtitle.empty() ? nullptr : wtitle.c_str();
    // A save asks before overwriting; an open accepts only an existing file.
    ofn.Flags =
        OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    BOOL ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    if (!ok)
        return false;
    // c_str stops at the first NUL and drops the padding.
    path = Narrow(buffer.c_str());
    return true;
}

bool Interaction::PickColor(int32_t& color) {
    MessageLog& log = MessageLog::Instance();
    if (log.Active()) {
        log.Append("color", "Color", std::to_string(color), "");
        auto a = log.NextAnswer();
        if (!a || a->empty() || *a == "Cancel")
            return false;
        // A non-numeric answer parses as 0 and is still accepted.
        color = static_cast<int32_t>(std::strtol(a->c_str(), nullptr, 10));
        return true;
    }
    // Static, so the custom colours persist across calls.
    static COLORREF custom[16] = {};
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = OwnerWindow(owner_);
    // The high byte is masked off: 0x01FF0000 becomes 0x00FF0000.
    cc.rgbResult = static_cast<COLORREF>(color) & 0xFFFFFF;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorW(&cc))
        return false;
    color = static_cast<int32_t>(cc.rgbResult);
    return true;
}

namespace {
// Arial, size 10, style 3, colour 255 gives "Arial,10,3,255".
std::string FontText(const Interaction::FontChoice& f) {
    return f.face + "," + std::to_string(f.size) + "," + std::to_string(f.style) + "," +
           std::to_string(f.color);
}

// "face,size,style,colour"; the face may itself hold commas, the numbers
// are the last three fields.
bool ParseFontText(const std::string& text, Interaction::FontChoice& f) {
    // Searching back from the end lets the face keep commas: in "My, Font,12,1,0" the face is "My,
    // Font". A comma at position 0 leaves nothing before it to search.
    size_t c3 = text.rfind(',');
    if (c3 == std::string::npos || c3 == 0)
        return false;
    size_t c2 = text.rfind(',', c3 - 1);
    if (c2 == std::string::npos || c2 == 0)
        return false;
    size_t c1 = text.rfind(',', c2 - 1);
    if (c1 == std::string::npos)
        return false;
    f.face = text.substr(0, c1);
    f.size = std::atoi(text.substr(c1 + 1, c2 - c1 - 1).c_str());
    f.style = std::atoi(text.substr(c2 + 1, c3 - c2 - 1).c_str());
    f.color = static_cast<int32_t>(std::strtol(text.substr(c3 + 1).c_str(), nullptr, 10));
    // Non-numeric size or style fields parse as 0, and a size of 0 rejects the answer.
    return !f.face.empty() && f.size > 0;
}
} // namespace

bool Interaction::PickFont(FontChoice& font) {
    MessageLog& log = MessageLog::Instance();
    if (log.Active()) {
        log.Append("font", "Font", FontText(font), "");
        auto a = log.NextAnswer();
        if (!a || a->empty() || *a == "Cancel")
            return false;
        FontChoice chosen;
        chosen.charset = font.charset; // the answer names no character set
        if (!ParseFontText(*a, chosen))
            return false;
        font = chosen;
        return true;
    }
    HWND owner = OwnerWindow(owner_);
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    LOGFONTW lf{};
    // A negative height asks for the character height. At 96 DPI, 10 points gives -MulDiv(10, 96,
    // 72) = -13.
    lf.lfHeight = -MulDiv(font.size, dpi, 72);
    lf.lfWeight = (font.style & 1) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (font.style & 2) ? TRUE : FALSE;
    lf.lfUnderline = (font.style & 4) ? TRUE : FALSE;
    lf.lfStrikeOut = (font.style & 8) ? TRUE : FALSE;
    lf.lfCharSet = static_cast<BYTE>(font.charset);
    std::wstring face = Widen(font.face);
    // LF_FACESIZE counts the NUL; lf is zeroed, so the terminator is already there.
    face.resize(std::min<size_t>(face.size(), LF_FACESIZE - 1));
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    cf.rgbColors = static_cast<COLORREF>(font.color) & 0xFFFFFF;
    if (!ChooseFontW(&cf))
        return false;
    font.face = Narrow(lf.lfFaceName);
    // iPointSize is in tenths of a point, truncated: 105 gives 10.
    font.size = cf.iPointSize / 10;
    // Any weight from FW_BOLD (700) up sets the bold bit.
    font.style = (lf.lfWeight >= FW_BOLD ? 1 : 0) | (lf.lfItalic ? 2 : 0) |
                 (lf.lfUnderline ? 4 : 0) | (lf.lfStrikeOut ? 8 : 0);
    font.color = static_cast<int32_t>(cf.rgbColors);
    font.charset = lf.lfCharSet;
    return true;
}

} // namespace orv::win
