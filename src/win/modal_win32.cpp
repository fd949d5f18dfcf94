#include "win/modal.h"

namespace orv::win {

namespace {
// The modal loops running on this thread, each a frame on the stack of the
// call that runs it, linked from the innermost outwards.
struct ModalFrame {
    HWND window;
    ModalFrame* outer;
};
thread_local ModalFrame* g_innermost = nullptr;
} // namespace

HWND InnermostModal() {
    for (ModalFrame* f = g_innermost; f; f = f->outer)
        if (IsWindow(f->window) && IsWindowVisible(f->window))
            return f->window;
    return nullptr;
}

HWND DialogOwner(HWND wanted) {
    HWND modal = InnermostModal();
    if (!modal)
        return wanted;
    for (HWND w = wanted; w; w = GetWindow(w, GW_OWNER))
        if (w == modal)
            return wanted;
    return modal;
}

void RunModalLoop(HWND window, HWND owner, const std::function<bool()>& done,
                  const std::function<void()>& shown) {
    owner = DialogOwner(owner);
    if (owner && GetWindow(window, GW_OWNER) != owner)
        SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    ModalFrame frame{window, g_innermost};
    g_innermost = &frame;
    // An owner disabled already belongs to a modal window further out,
    // which enables it again itself.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    ShowWindow(window, SW_SHOW);
    if (shown)
        shown();
    MSG m{};
    bool quit = false;
    while (IsWindow(window) && !done()) {
        if (GetMessageW(&m, nullptr, 0, 0) <= 0) {
            quit = m.message == WM_QUIT;
            break;
        }
        if (!IsDialogMessageW(window, &m)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    g_innermost = frame.outer;
    if (quit)
        PostQuitMessage(static_cast<int>(m.wParam));
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (IsWindow(window))
        ShowWindow(window, SW_HIDE);
    if (owner)
        SetActiveWindow(owner);
}

} // namespace orv::win
