// Choosing a file that a project refers to. Every file a project names is
// stored relative to the project folder ("\sub\name"), so a published disc
// finds it; a file chosen outside the folder is copied into it first.
#pragma once

#include <windows.h>

#include <string>

namespace orv::editor {

// Shows the open dialog (with filter) in the project folder, preset to the
// current value when there is one. A file inside the folder gives its path
// relative to the folder. A file outside it is offered for copying into a
// subfolder the user chooses (asking before one of that name is
// overwritten) and gives the copy's relative path. On true relative holds
// the new value; false when the user cancelled or declined, or the copy
// failed. owner (when not null) owns the dialogs and questions.
bool PickProjectFile(HWND owner, const std::string& projectFolder, const std::string& filter,
                     std::string& relative);

} // namespace orv::editor
