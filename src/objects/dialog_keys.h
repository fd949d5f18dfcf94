// The keys a dialog box handles, for every window that shows page objects:
// Tab and Shift+Tab move the focus through the windowed objects with a tab
// stop, Enter and Escape press the Default and Cancel buttons. The page
// windows run plain message loops (the player's, a modal page's, a message
// box's, a program wait's), so a thread message hook sees these keys just
// before they are dispatched, whichever loop runs.
#pragma once

#include <windows.h>

namespace orv::objects {

// Every page-object control holds the hook while it lives.
void HoldDialogKeys();
void ReleaseDialogKeys();

// Moves the focus from the window `from` to the next (backwards: the
// previous) windowed page object of the same top window that is shown,
// enabled and has a tab stop, in creation order (each control followed by
// its own children), wrapping around. False, touching nothing, when that
// top window has no such object.
bool MoveTabFocus(HWND from, bool backwards);

} // namespace orv::objects
