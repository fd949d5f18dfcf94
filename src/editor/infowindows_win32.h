// The editor's two small information windows: What's New (the tips file
// shown in a rich text box) and the About box.
#pragma once

#include <windows.h>

#include <string>

namespace orv::editor {

// Shows the rich text file rtfPath in the modal "What's New?" window, with
// the "Show this on startup" check box (checked) when offerCheckBox.
// Returns whether the box was checked when the window closed.
bool ShowWhatsNewWindow(HWND owner, const std::string& rtfPath, bool offerCheckBox);

// The modal About box: the product's mark and name, its version and what
// it is for.
void ShowAboutBox(HWND owner, const std::string& version);

} // namespace orv::editor
