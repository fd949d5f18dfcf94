/*
 * Disables the thread's other top-level windows while an OtherWindowsDisabled lives, and enables
 * them again when it is destroyed.
 */
#include "player/modal.h"

namespace orv::player {

OtherWindowsDisabled::OtherWindowsDisabled(HWND except) : except_(except) {
    EnumThreadWindows(GetCurrentThreadId(), &OtherWindowsDisabled::Disable,
                      reinterpret_cast<LPARAM>(this));
}

OtherWindowsDisabled::~OtherWindowsDisabled() {
    for (HWND w : disabled_)
        if (IsWindow(w))
            EnableWindow(w, TRUE);
}

BOOL CALLBACK OtherWindowsDisabled::Disable(HWND w, LPARAM self) {
    auto* me = reinterpret_cast<OtherWindowsDisabled*>(self);
    // Only windows this call disables are recorded, so windows that were already hidden or
    // disabled are left as they were afterwards.
    if (w != me->except_ && IsWindowVisible(w) && IsWindowEnabled(w)) {
        EnableWindow(w, FALSE);
        me->disabled_.push_back(w);
    }
    return TRUE;
}

} // namespace orv::player
