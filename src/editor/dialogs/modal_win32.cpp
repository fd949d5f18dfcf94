/*
 * Backs each small editor with one popup window of a registered class, whose procedure finds its
 * Modal through the window's user data. Each message goes first to the handler given to Run, and
 * then to the close and Cancel defaults. Run blocks in a modal loop until End sets done_, and the
 * destructor detaches the object from the window before destroying the window.
 */
#include "editor/dialogs/modal_win32.h"

#include "win/interact.h"
#include "win/modal.h"

namespace orv::editor::dialogs {

namespace {
constexpr const wchar_t* kClass = L"OrvexaSmallEditor";
}

Modal::Modal(const std::string& caption, bool resizable) {
    win::layout::RegisterDialogClass(kClass, Proc);
    // Sized by the layout once its users have described it.
    hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kClass, win::Widen(caption).c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | (resizable ? WS_THICKFRAME : 0), 0,
                            0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Proc reads this back for every later message; messages that arrive before this line find no
    // object and get the default processing.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    win::layout::Prepare(hwnd_);
}

Modal::~Modal() {
    if (hwnd_ && IsWindow(hwnd_)) {
        // Cleared first, so messages sent while the window is destroyed take the default path
        // instead of reaching a handler whose captures may already be gone.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void Modal::Arrange(win::layout::Item root, win::layout::Options options) {
    win::layout::Attach(hwnd_, std::move(root), std::move(options));
}

std::string Modal::Text(int id) const {
    HWND c = Item(id);
    int n = GetWindowTextLengthW(c);
    // One extra character for the terminator GetWindowTextW writes; the resize then drops it, so
    // an empty control gives "".
    std::wstring t(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(c, t.data(), n + 1);
    t.resize(static_cast<size_t>(n));
    return win::Narrow(t);
}

void Modal::SetText(int id, const std::string& text) {
    SetWindowTextW(Item(id), win::Widen(text).c_str());
}

bool Modal::Run(HWND owner, Handler handler) {
    handler_ = std::move(handler);
    if (owner)
        SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    win::layout::CenterOn(hwnd_, owner);
    // Reset here so that an End from an earlier run does not stop this loop at once.
    done_ = false;
    win::RunModalLoop(hwnd_, owner, [this] { return done_; });
    return ok_;
}

void Modal::End(bool ok) {
    ok_ = ok;
    done_ = true;
    // Wakes the loop when ended from outside a message.
    PostMessageW(hwnd_, WM_NULL, 0, 0);
}

LRESULT CALLBACK Modal::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Modal*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, msg, wp, lp);
    try {
        if (self->handler_) {
            bool handled = false;
            // Setting handled lets the handler replace everything below, including the WM_CLOSE
            // and Cancel handling.
            LRESULT r = self->handler_(msg, wp, lp, handled);
            if (handled)
                return r;
        }
        // The close box and the Cancel button (or Escape, which sends IDCANCEL) both end the loop
        // with ok_ false.
        if (msg == WM_CLOSE) {
            self->End(false);
            return 0;
        }
        if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
            self->End(false);
            return 0;
        }
    } catch (...) {
        // An exception from the handler stops here and is not passed through the window procedure
        // into the system; the message counts as processed with result 0.
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace orv::editor::dialogs
