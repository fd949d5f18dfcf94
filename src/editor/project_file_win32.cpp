// Choosing a file that a project refers to: started in the project folder,
// stored relative to it, copied into it when chosen outside.
#include "editor/project_file_win32.h"

#include "base/fsys.h"
#include "base/path.h"
#include "base/report.h"
#include "base/text.h"
#include "win/interact.h"
#include "win/services.h"

namespace orv::editor {

namespace {

// Runs the picking under whatever owner is set; relative changes only on a true return, and every
// refusal or failure returns false with it left as it was.
bool Pick(const std::string& projectFolder, const std::string& filter, std::string& relative) {
    std::string current = Trim(relative);
    // A lone backslash means the folder itself; any other value gets a leading backslash, so
    // "sub\a.png" opens the picker at projectFolder + "\sub\a.png".
    if (current == "\\")
        current.clear();
    std::string path;
    if (!current.empty()) {
        if (current.front() != '\\')
            current = "\\" + current;
        path = projectFolder + current;
    } else {
        path = fsys::Join(projectFolder, "");
    }
    if (!win::UI().PickFile(false, filter, "", path))
        return false;
    // An empty relative path marks a file outside the project folder, which leads to the copy
    // offer.
    std::string rel = MakeRelativePath(projectFolder, path);
    if (rel.empty()) {
        if (win::UI().Show("The file you selected is not in CD-ROM base folder, copy it?",
                           "Copy file", mb::kYesNo | mb::kIconQuestion) != answer::kYes)
            return false;
        std::string folder = current.empty() ? std::string() : ExtractFileDir(current);
        if (!win::ChooseSubfolder(projectFolder, folder,
                                  "Copy selected file to CD-ROM base folder"))
            return false;
        if (folder.empty()) // a folder outside the project
            return false;
        // The project folder itself is "\": the file is then "\name".
        std::string name = ExtractFileName(path);
        // Example: folder "\media" and file a.png give "\media\a.png"; folder "\" gives "\a.png".
        rel = (folder == "\\" ? std::string() : folder) + "\\" + name;
        std::string target = projectFolder + rel;
        if (fsys::FileExists(target) &&
            win::UI().Show("\"" + rel + "\" already exists, overwrite?", "File Exists",
                           mb::kYesNo | mb::kIconQuestion) != answer::kYes)
            return false;
        if (!fsys::CopyFileTo(path, target, true))
            return false;
    }
    relative = rel;
    return true;
}

} // namespace

bool PickProjectFile(HWND owner, const std::string& projectFolder, const std::string& filter,
                     std::string& relative) {
    win::Interaction& ui = win::UI();
    // The previous owner is restored after the dialogs, whether or not one was given, so the
    // shared interaction object keeps its owner for later callers.
    void* before = ui.Owner();
    if (owner)
        ui.SetOwner(owner);
    bool ok = Pick(projectFolder, filter, relative);
    ui.SetOwner(before);
    return ok;
}

} // namespace orv::editor
