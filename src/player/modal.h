// What a modal window of the player does to the others: while it is up,
// every other window of the player (the main window, modeless sub pages,
// the full-screen background) takes no input.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <vector>

namespace orv::player {

// Disables every visible, enabled top-level window of the thread except
// `except`, and enables them again when it goes (those that still exist).
class OtherWindowsDisabled {
public:
    explicit OtherWindowsDisabled(HWND except = nullptr);
    ~OtherWindowsDisabled();
    OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
    OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

private:
    static BOOL CALLBACK Disable(HWND window, LPARAM self);
    HWND except_;
    std::vector<HWND> disabled_;
};

} // namespace orv::player
#endif
