// The project the editor holds and the rules of its life cycle that need no
// window: which markers make it unsaved, opening a folder, starting a new
// project, saving, and where Save As may copy it.
#pragma once

#include "base/report.h"
#include "model/project.h"
#include "model/references.h"
#include "player/context.h"

#include <functional>
#include <string>
#include <vector>

namespace orv::editor {

struct EditorProject {
    EditorProject() { context.editorMode = true; }
    EditorProject(const EditorProject&) = delete;
    EditorProject& operator=(const EditorProject&) = delete;

    // The page host's context holds the project and its folder, so the
    // player's page loader reads the pages the editor edits.
    player::PlayerContext context;
    model::TAuProject& project = context.project;
    // The project folder without a trailing backslash; empty when none.
    std::string& folder = context.projectFolder;
    // The page loaded in the page host (-1 when none) and whether it holds
    // edits not yet copied back into its record.
    int loadedPage = -1;
    bool pageModified = false;
    // The folder's project file could not be read, so the project in memory
    // is a new one: the file is not replaced without asking.
    bool unreadFile = false;
    // The project file that New Project started to replace: the first save
    // that writes over it keeps a copy of it beside it (BackupFileFor).
    std::string replacedFile;
    // What each page's actions name, from the last check after a save: a
    // page whose record has not changed since is not read again.
    model::ActionCheckMemo actionChecks;

    std::string ProjectFile() const;
};

// Unsaved: the project-modified flag, a page cache, or an edited loaded page.
bool IsProjectModified(const EditorProject& ep);

// A new project that nobody has changed yet: no project file in its folder
// and exactly what a new project starts with (one blank "Page1", the
// default title, label and lists). Replacing it with a wizard's project
// loses nothing, so the wizard does not ask about saving it.
bool IsUntouchedNewProject(const EditorProject& ep);

// Messages of the project commands.
inline constexpr const char* kSaveChangesText = "Save changes to project?";
inline constexpr const char* kConfirmCaption = "Confirm";
inline constexpr const char* kCreateProjectText =
    "Project file does not exist, create a new project?";
inline constexpr const char* kInformationCaption = "Information";
inline constexpr const char* kFolderMissingText = "Project folder does not exist.";
inline constexpr const char* kProjectFolderCaption = "Project Folder";
inline constexpr const char* kProjectFileCaption = "Project File";
inline constexpr const char* kReplaceUnreadText =
    "The project file could not be read. Replace it with the new project?";
inline constexpr const char* kSaveAsCaption = "Save As";
inline constexpr const char* kSaveAsInsideText =
    "Selected folder can not be in the current project folder.";
inline constexpr const char* kSaveAsProjectText =
    "The selected folder is a project folder, the project files exist, overwrite it?";
inline constexpr const char* kSaveAsNotEmptyText = "The selected folder is not empty, continue?";
// Said once, when a project read in the older form is saved in the Unicode
// form because a text no longer fits the code page.
std::string UnicodeFormText(int codePage);
inline constexpr const char* kUnicodeFormCaption = "Project Saved in Unicode";

// The question before leaving an unsaved project: true when the command
// may go on (answered No, or Yes and the save succeeded, or nothing to
// ask); false on Cancel or a failed save.
// A project that replaced an unreadable file is asked about once more:
// replace the file (Yes), leave it and go on without saving (No, the
// default), or stay (Cancel).
bool ConfirmLeaveProject(EditorProject& ep, Reporter& r, const std::function<bool()>& saveProject);

// Opens folder (one trailing backslash dropped). A folder without a project
// file is offered a new project; declining leaves ep as it was and returns
// false. A file that fails to load leaves a new one-page project, marked so
// that the next save asks before replacing the file.
bool OpenProjectFolder(EditorProject& ep, const std::string& folder, Reporter& r,
                       const model::ProjectReadOptions& options = {});

// After the project file loaded: pages whose records lie beyond the end of
// the file (ReadProjectFile has reported them) get a blank page, so they
// open and save, and the file is marked so that the next save asks before
// replacing it. Returns whether any page was missing.
bool TakeInMissingPages(EditorProject& ep);

// New Project in folder: refuses a missing folder, asks before a project
// file already there is replaced (at the next save; nothing is written
// now). The question names the project and the backup, has the warning
// icon and No as its default. True when ep now holds a new one-page project
// in folder.
bool StartNewProject(EditorProject& ep, const std::string& folder, Reporter& r);

// The question of New Project over folder's project file: the project's
// title (empty when the file cannot be read) and the backup's file name.
std::string ReplaceProjectText(const std::string& folder, const std::string& title,
                               const std::string& backupName);

// Where a project file that New Project replaces is kept: "autorun.aru.bak"
// beside it, or when something of that name is there already (the user's
// own backup, say, which is never overwritten) "autorun.aru.bak2",
// "autorun.aru.bak3" and so on. Empty when every name up to 999 is taken.
std::string BackupFileFor(const std::string& projectFile);

// What Save needs besides the project.
struct SaveSteps {
    // Copies the loaded page into its record; false when that fails.
    std::function<bool()> storeLoadedPage;
    // Refreshes the launcher files; false after reporting a failure.
    std::function<bool()> refreshLauncher;
    // Remembers the saved folder (start folder and recent list).
    std::function<void()> remember;
    // Told when each stage of the save has finished ("store", "write",
    // "launcher", "remember", "check"), for the benchmarks' break-down.
    std::function<void(const char* stage)> stageDone;
};

// Saves an unsaved project through a temporary file that replaces the
// project file in one step, then refreshes the launcher files and
// remembers the folder (also when nothing was unsaved). A failed save
// leaves the file, the project and its markers as they were. The first save
// of a new project over the file New Project found copies that file to
// BackupFileFor first; no save happens when the copy fails. A project whose
// file changed from the older form to the Unicode form is told so.
bool SaveProject(EditorProject& ep, Reporter& r, const SaveSteps& steps);

// The files and folders that actions of the saved project name and that
// are missing from the project folder (the pages are read from the project
// file, so call it after a save). A page that cannot be read is reported.
std::vector<model::MissingFile> MissingActionFiles(EditorProject& ep, Reporter& r);
// Lists them in one warning, with the actions that name no file or page
// (they do nothing); nothing when there is neither. Save ends with it.
void WarnMissingFiles(EditorProject& ep, Reporter& r);

// Save As's checks of a chosen folder (one trailing backslash dropped):
// refused inside the project folder (at a folder boundary), asked about a
// folder holding a project or anything else. True when the copy may go on.
bool CheckSaveAsTarget(const std::string& projectFolder, const std::string& target, Reporter& r);

// Copies every file and folder below from into to (which exists),
// creating missing folders and overwriting files; stops at the first
// failure and returns false. When failed is given it receives what failed:
// the file or folder that could not be written or created, or the source
// that could not be read; errorNumber the platform's error of that failure.
bool CopyFolderTree(const std::string& from, const std::string& to, std::string* failed = nullptr,
                    int* errorNumber = nullptr);

// Copies the project folder into target for Save As and the folder
// publish. On failure it reports the system's reason for the file that
// failed, then "Copy files to the project folder ... failed!".
bool CopyProjectFolder(const std::string& projectFolder, const std::string& target, Reporter& r);

} // namespace orv::editor
