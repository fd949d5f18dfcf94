/*
 * Builds modal dialogs from plain Win32 windows. The constructor creates a popup window and routes
 * its messages to the Form through the window's user data. The Add helpers create child controls
 * with rising identifiers and keep one handler per identifier, which WM_COMMAND looks up. Arrange
 * hands a layout tree to the layout module. RunModal then runs a modal loop until Close, which for
 * OK asks OnOk first, sets done_. Static helpers read and write control text, combo entries and
 * check states, converting with Widen and Narrow.
 */
#include "editor/actions/form_win32.h"

#include "base/ansi.h"
#include "win/modal.h"

#include <algorithm>
#include <vector>

namespace orv::editor::actions {

namespace {
constexpr const wchar_t* kClass = L"OrvexaEditorDialog";

} // namespace

Form::Form(const std::string& caption, int width, int height, bool resizable)
    : resizable_(resizable) {
    win::layout::RegisterDialogClass(kClass, DefWindowProcW);
    DWORD style =
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | (resizable ? WS_THICKFRAME : 0);
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME);
    hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kClass,
                            Widen(caption).c_str(), style, 0, 0, r.right - r.left, r.bottom - r.top,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The user data is set before the procedure is swapped in, so Proc finds the Form on the first
    // message it sees. Messages sent during CreateWindowExW go to DefWindowProcW, the class's
    // procedure.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form::Proc));
    // The dialog font at the form's resolution, kept by its layout.
    win::layout::Prepare(hwnd_);
}

Form::~Form() {
    if (hwnd_) {
        // Clearing the user data first makes Proc pass the messages sent during DestroyWindow to
        // DefWindowProcW instead of to a Form being destroyed.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

HWND Form::Made(HWND control, Handler handler) {
    // A null handler leaves no entry. A handler for an identifier already in the map replaces the
    // old one.
    if (handler)
        handlers_[GetDlgCtrlID(control)] = std::move(handler);
    return control;
}

HWND Form::Add(const wchar_t* cls, const std::string& text, DWORD style, Handler handler,
               DWORD exStyle) {
    // nextId_++ gives each control its own identifier, which is the key of its handler.
    return Made(win::layout::MakeChild(hwnd_, cls, text, style, exStyle, nextId_++),
                std::move(handler));
}

HWND Form::Label(const std::string& text) {
    return Add(L"STATIC", text, SS_LEFT);
}

HWND Form::Group(const std::string& text) {
    HWND g = Add(L"BUTTON", text, BS_GROUPBOX, nullptr, WS_EX_TRANSPARENT);
    // Sent to the bottom of the z-order so controls placed over the box are drawn above it and get
    // the clicks.
    SetWindowPos(g, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return g;
}

HWND Form::Button(const std::string& text, std::function<void()> click, int id) {
    // Only a button given IDOK gets the default push style, which marks it as the Enter button.
    DWORD style = WS_TABSTOP | (id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND b = Add(L"BUTTON", text, style, [click](int code) {
        if (code == BN_CLICKED && click)
            click();
    });
    if (id != 0 && id != GetDlgCtrlID(b)) {
        // Enter and Escape reach OK and Cancel by their identifiers.
        int old = GetDlgCtrlID(b);
        SetWindowLongPtrW(b, GWLP_ID, id);
        // The click handler is moved to the new identifier so WM_COMMAND still finds it. A handler
        // already stored under id is overwritten.
        auto it = handlers_.find(old);
        if (it != handlers_.end()) {
            handlers_[id] = std::move(it->second);
            handlers_.erase(it);
        }
    }
    return b;
}

HWND Form::Edit(Handler handler, DWORD extra) {
    return Add(L"EDIT", "", WS_TABSTOP | extra, std::move(handler), WS_EX_CLIENTEDGE);
}

HWND Form::Check(const std::string& text, std::function<void()> click) {
    return Add(L"BUTTON", text, WS_TABSTOP | BS_AUTOCHECKBOX, [click](int code) {
        if (code == BN_CLICKED && click)
            click();
    });
}

HWND Form::Combo(Handler handler, bool withText, DWORD extra) {
    DWORD style = WS_TABSTOP | WS_VSCROLL |
                  (withText ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST) | extra;
    return Add(L"COMBOBOX", "", style, std::move(handler));
}

std::vector<HWND> Form::OkCancel() {
    // OK goes through Close(true), so a failing OnOk keeps the form open.
    HWND ok = Button(
        "&OK", [this] { Close(true); }, IDOK);
    HWND cancel = Button(
        "&Cancel", [this] { Close(false); }, IDCANCEL);
    return {ok, cancel};
}

void Form::Arrange(win::layout::Item root, win::layout::Options options) {
    // The form resizes if either the constructor or these options asked for it.
    options.resizable = options.resizable || resizable_;
    win::layout::Attach(hwnd_, std::move(root), std::move(options));
}

win::layout::Item Form::Room(const wchar_t* cls, DWORD style, const std::vector<std::string>& texts,
                             HWND shown) {
    // A container of a gap counts as shown, so the cell keeps its room
    // (and shown its place) while every control in it is hidden.
    std::vector<win::layout::Item> cell{win::layout::Stack({win::layout::Gap(0)})};
    if (shown)
        cell.push_back(win::layout::Item(shown).GrowX());
    // Only the texts near the widest in the form's font need a copy: the
    // widest at another resolution is among them. Fewer copies keep the
    // layout passes short.
    std::vector<int> widths;
    int widest = 0;
    {
        HDC dc = GetDC(hwnd_);
        HGDIOBJ old = SelectObject(dc, Font());
        for (const std::string& t : texts) {
            std::wstring w = Widen(t);
            SIZE e{};
            GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &e);
            widths.push_back(e.cx);
            widest = std::max<int>(widest, e.cx);
        }
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
    }
    std::vector<std::string> kept;
    for (size_t i = 0; i < texts.size(); ++i) {
        // A text under nine tenths of the widest is skipped, and so is a repeat. With widest 200,
        // a text of 179 is dropped (1790 < 1800) and one of 180 is kept.
        if (widths[i] * 10 < widest * 9 ||
            std::find(kept.begin(), kept.end(), texts[i]) != kept.end())
            continue;
        kept.push_back(texts[i]);
        HWND copy = win::layout::MakeChild(hwnd_, cls, texts[i], style);
        // Hidden and disabled, a copy only gives the stack its size and never shows or takes
        // focus.
        ShowWindow(copy, SW_HIDE);
        EnableWindow(copy, FALSE);
        cell.push_back(win::layout::Item(copy));
    }
    // The cell keeps its room but takes none that is left over.
    return win::layout::Stack(std::move(cell)).GrowX(0);
}

bool Form::RunModal(HWND owner, int left, int top) {
    if (owner)
        SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    // One zero coordinate is enough to centre, so left 0 with top 50 still centres on owner.
    if (left == 0 || top == 0)
        win::layout::CenterOn(hwnd_, owner);
    else
        SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Reset so a form closed once can run again.
    done_ = false;
    win::RunModalLoop(
        hwnd_, owner, [this] { return done_; },
        [this] {
            // Focus goes to the first control that takes it.
            if (HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE))
                SetFocus(first);
        });
    return ok_;
}

void Form::Close(bool ok) {
    // When OnOk refuses, nothing changes and the loop keeps running.
    if (ok && !OnOk())
        return;
    ok_ = ok;
    done_ = true;
    // Wakes the modal loop when the close came in a sent message.
    PostMessageW(hwnd_, WM_NULL, 0, 0);
}

bool Form::HandleOther(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

LRESULT CALLBACK Form::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // There is no Form before the constructor stores it or after the destructor clears it.
    if (!self)
        return DefWindowProcW(hwnd, msg, wp, lp);
    try {
        return self->Handle(msg, wp, lp);
    } catch (...) {
        // Nothing may cross back into the platform.
        return 0;
    }
}

LRESULT Form::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    // A subclass sees each message first. Returning true skips the handling below and returns its
    // result.
    if (HandleOther(msg, wp, lp, result))
        return result;
    switch (msg) {
    case WM_COMMAND: {
        int id = LOWORD(wp);
        auto it = handlers_.find(id);
        if (it != handlers_.end()) {
            Handler h = it->second; // the handler may rebuild the map
            h(HIWORD(wp));
        } else if (id == IDCANCEL) {
            Close(false);
        }
        return 0;
    }
    case WM_CLOSE:
        // The close box counts as Cancel, so OnOk is never asked.
        Close(false);
        return 0;
    case WM_PRINTCLIENT: {
        // Themed group boxes and check boxes draw the form's background
        // under themselves through this message.
        RECT r;
        GetClientRect(hwnd_, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_BTNFACE));
        return 0;
    }
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

std::string Form::Text(HWND h) {
    int n = GetWindowTextLengthW(h);
    // One more character for the terminator GetWindowTextW writes. The resize then drops it.
    std::wstring v(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(h, v.data(), n + 1);
    v.resize(static_cast<size_t>(n));
    return Narrow(v);
}

void Form::SetText(HWND h, const std::string& text) {
    SetWindowTextW(h, Widen(text).c_str());
}

void Form::Fill(HWND combo, const std::vector<std::string>& entries) {
    // Redraw stays off while the list is refilled. CB_RESETCONTENT drops the old entries and the
    // selection.
    SendMessageW(combo, WM_SETREDRAW, FALSE, 0);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& e : entries)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(e).c_str()));
    SendMessageW(combo, WM_SETREDRAW, TRUE, 0);
}

int Form::Selected(HWND combo) {
    // -1 (CB_ERR) when nothing is selected.
    return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

std::string Form::SelectedText(HWND combo) {
    int i = Selected(combo);
    if (i < 0)
        return "";
    int n = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0));
    // An empty entry or an error length gives an empty string.
    if (n <= 0)
        return "";
    std::wstring v(static_cast<size_t>(n) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(v.data()));
    v.resize(static_cast<size_t>(n));
    return Narrow(v);
}

void Form::Select(HWND combo, int index) {
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool Form::SelectText(HWND combo, const std::string& text) {
    int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    // Each entry is selected in turn and compared by its text, so the first match stays selected.
    for (int i = 0; i < n; ++i) {
        Select(combo, i);
        if (SelectedText(combo) == text)
            return true;
    }
    // With no match, the combo is left with nothing selected and false comes back.
    Select(combo, -1);
    return false;
}

bool Form::Checked(HWND check) {
    // An indeterminate check state counts as unchecked.
    return SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Form::SetChecked(HWND check, bool on) {
    SendMessageW(check, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

} // namespace orv::editor::actions
