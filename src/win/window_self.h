// The object behind a window created with it as its creation parameter:
// kept in the window's user data when the window is created, and read
// back from there for every later message.
#pragma once

#include <windows.h>

namespace orv::win {

template <class T> T* WindowSelf(HWND hwnd, UINT msg, LPARAM lp) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(
            hwnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

} // namespace orv::win
