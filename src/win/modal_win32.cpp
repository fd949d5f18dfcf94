#include "win/modal.h"

namespace orv::win {

void RunModalLoop(HWND window, HWND owner, const std::function<bool()>& done,
                  const std::function<void()>& shown) {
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
