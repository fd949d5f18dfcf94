// The message loop of a modal window: while it runs, the owner takes no
// input, and the dialog keys work in the window (Tab, Enter for the default
// button, Escape for Cancel).
#pragma once

#include <windows.h>

#include <functional>

namespace orv::win {

// Shows window and runs its messages until done() holds or the window is
// destroyed. An owner that was enabled is disabled meanwhile, then enabled
// again and made active; a window still there is hidden first, so that the
// owner gets the activation back. shown (when given) runs once the window
// shows, to place the focus. A quit request met on the way ends the loop
// and is posted again for the loop outside.
// The window is owned by the owner (see DialogOwner) while it runs.
void RunModalLoop(HWND window, HWND owner, const std::function<bool()>& done,
                  const std::function<void()>& shown = nullptr);

// The window of the innermost modal loop running on this thread, or null.
HWND InnermostModal();

// The window that owns a dialog (a modal window, message box, file, colour,
// font or folder dialog) opened now: wanted, unless a modal loop is running
// and wanted is neither its window nor a window that window owns; then the
// loop's window, the only one that takes input. A dialog owned by a window
// further out would enable that window again when it closes, and leave the
// modal window behind it.
HWND DialogOwner(HWND wanted);

} // namespace orv::win
