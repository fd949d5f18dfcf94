// Where the editor's folder and file pickers start: in the folder last
// picked for the same purpose during this run, and a single-file menu is
// proposed under the project's title beside the project folder.
#pragma once

#include <string>

namespace orv::editor {

enum class PickerPurpose { Open, PublishTarget };

// The folder last picked for purpose, or fallback when none was yet.
std::string LastPickedFolder(PickerPurpose purpose, const std::string& fallback);
void RememberPickedFolder(PickerPurpose purpose, const std::string& folder);
// Forgets every folder picked so far.
void ForgetPickedFolders();

// The file a single-file menu is proposed as: the title made a file name
// (characters a file name cannot hold left out; "Menu" when nothing is
// left) with ".exe", in the folder that holds the project folder.
std::string ProposedSingleFile(const std::string& projectFolder, const std::string& title);

} // namespace orv::editor
