#include "startup/app.h"

#include "base/fsys.h"
#include "base/packfolder.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/text.h"
#include "editor/mainform.h"
#include "editor/session.h"
#include "model/page.h"
#include "model/project.h"
#include "objects/generalform.h"
#include "player/actions.h"
#include "player/autorunform.h"
#include "player/context.h"
#include "startup/startup.h"
#include "startup/timeline.h"
#include "win/interact.h"
#include "win/services.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>

namespace orv {

namespace {

constexpr int kPersonalFolderIndex = 5;

// What start-up learns on its way: where the program runs from and how the
// project folder was found.
struct RunState {
    std::string programFolder;
    bool folderChosenByDialog = false;
    // The temporary folder a single-file run created (deleted at the end,
    // also when unpacking failed); empty otherwise.
    std::string singleFileFolder;
};

void ShowInformation(const std::string& text, const std::string& caption) {
    win::OffscreenOwner owner;
    win::UI().Show(text, caption, mb::kIconInformation | mb::kOk);
}

// Remembers the folder the first start settled on as the start folder, so
// the next start opens it even before anything is saved there.
void RememberStartFolder(const std::string& settingsPath, const std::string& folder) {
    IniFile ini;
    if (fsys::FileExists(settingsPath) && !ini.Load(settingsPath))
        return; // a file that cannot be read is left as it is
    ini.WriteString("START", "DefaultPath", folder);
    ini.Save(settingsPath);
}

// Fixes the project folder of the editor; false when the user chose to
// close the program instead (it then ends at once).
bool ChooseEditorFolder(RunState& st, std::string& projectFolder,
                        const std::vector<std::string>& args) {
    const std::string personalFolder =
        ExcludeTrailingBackslash(win::SpecialFolderPath(kPersonalFolderIndex));
    std::string settingsPath = EditorSettingsFile(st.programFolder);
    std::string defaultPath;
    if (fsys::FileExists(settingsPath)) {
        IniFile ini;
        ini.Load(settingsPath);
        defaultPath = ini.ReadString("START", "DefaultPath", "");
    }
    projectFolder = EditorProjectFolder(defaultPath, args, personalFolder);
    if (!projectFolder.empty())
        return true;
    // Nothing to open: name what is missing and offer a folder for the
    // projects in the documents folder, or one of the user's choice.
    const std::string projects = fsys::Join(personalFolder, kProjectsFolderName);
    int a;
    {
        win::OffscreenOwner owner;
        a = win::UI().Show(
            NoProjectFolderText(MissingStartFolder(defaultPath, personalFolder), projects),
            "Project Folder", mb::kIconQuestion | mb::kYesNoCancel);
    }
    std::string chosen;
    if (a == answer::kYes) {
        if (!fsys::DirectoryExists(projects) && !fsys::CreateDir(projects)) {
            win::OffscreenOwner owner;
            win::UI().Show("The folder \"" + projects +
                               "\" could not be made. Select a folder for your projects.",
                           "Project Folder", mb::kIconWarning | mb::kOk);
        } else {
            chosen = projects;
        }
    } else if (a != answer::kNo) {
        return false;
    }
    if (chosen.empty()) {
        std::string folder = personalFolder;
        bool ok;
        {
            win::OffscreenOwner owner;
            ok = win::UI().BrowseForFolder(kPickProjectsFolderTitle, "", folder);
        }
        if (!ok || folder.empty())
            return false;
        chosen = folder;
    }
    std::string project = ProjectInProjectsFolder(chosen);
    if (project.empty()) {
        win::OffscreenOwner owner;
        win::UI().Show("The folder \"" + fsys::Join(chosen, kFirstProjectName) +
                           "\" could not be made, so Orvexa closes. Start it again and select "
                           "a folder you can write to.",
                       "Project Folder", mb::kIconError | mb::kOk);
        return false;
    }
    RememberStartFolder(settingsPath, project);
    projectFolder = project;
    st.folderChosenByDialog = true;
    return true;
}

// Loads autorun.aru into the context's project; reports its own failures.
// The editor may ask for a password, the player never does.
bool LoadProject(player::PlayerContext& ctx, const std::string& file, Reporter& r) {
    model::ProjectReadOptions options;
    options.readSummaries = ctx.editorMode;
    if (ctx.editorMode)
        options.askPassword = [](const std::string& title, const std::string& prompt,
                                 std::string& answer) {
            return win::UI().InputText(title, prompt, answer, true);
        };
    return model::ReadProjectFile(ctx.project, file, r, options);
}

// Whether the player's first page can be read, checked before any window
// shows: a damaged page is reported once and the player ends, instead of
// leaving an empty window behind a second message. A page whose record
// lies past the end of the file was reported by the project reader already.
// The caller shows the off-screen owner of the message.
// The page read is kept for the player, which shows it without reading it
// (and checking its pictures) a second time.
bool FirstPageReads(const player::PlayerContext& ctx, const std::string& file, Reporter& r,
                    std::unique_ptr<model::TPageRecord>& page) {
    int64_t size = 0;
    if (fsys::FileSize(file, size)) {
        const std::vector<int> outside = model::PagesOutsideFile(ctx.project, size);
        if (std::find(outside.begin(), outside.end(), 0) != outside.end())
            return false;
    }
    page = std::make_unique<model::TPageRecord>();
    if (model::ReadProjectPage(ctx.project, 0, file, *page, r))
        return true;
    page.reset();
    return false;
}

// The editor over the chosen folder: its project is loaded (or a new one
// started when the folder has none) and the editor window runs until it is
// closed.
void RunEditorMode(const RunState& st, const std::string& folder, const std::string& exe) {
    editor::EditorProject ep;
    std::string file = fsys::Join(folder, model::kProjectFileName);
    if (fsys::FileExists(file)) {
        win::OffscreenOwner owner;
        ep.folder = folder;
        ep.context.projectFileTime = fsys::FileAge(file);
        if (!LoadProject(ep.context, file, win::UI())) {
            model::ResetProject(ep.project, true);
            ep.unreadFile = true;
        } else {
            editor::TakeInMissingPages(ep);
        }
    } else {
        if (!st.folderChosenByDialog)
            ShowInformation("AutoRun CD Data file does not exist.", "Information");
        ep.folder = folder;
        model::ResetProject(ep.project, true);
    }
    editor::EditorEnvironment env;
    env.programFolder = st.programFolder;
    env.programPath = exe;
    env.ownVersion = win::ReadVersionString(exe, "FileVersion");
    editor::RunEditor(ep, env);
}

} // namespace

int RunOrvexa(const ProgramArguments& args) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    startup::MarkStep("common controls");

    RunState st;
    player::PlayerContext ctx;
    std::string exe = fsys::ExecutablePath();
    st.programFolder = ExcludeTrailingBackslash(ExtractFileDir(exe));

    std::string recorded = Trim(win::ReadVersionString(exe, "OriginalFilename"));
    RunMode mode = DecideRunMode(recorded, Trim(ExtractFileName(exe)));
    ctx.editorMode = mode == RunMode::Editor;
    startup::MarkStep("run mode");

    win::LoadCustomCursors();
    startup::MarkStep("cursors");
    win::Interaction& ui = win::UI();

    switch (mode) {
    case RunMode::Editor:
        if (!ChooseEditorFolder(st, ctx.projectFolder, args()))
            return 0;
        break;
    case RunMode::SingleFile: {
        win::OffscreenOwner owner;
        ctx.projectFolder = UnpackSingleFile(exe, fsys::TempFolder(), ui, st.singleFileFolder);
        break;
    }
    case RunMode::Player:
        ctx.projectFolder = st.programFolder;
        break;
    }

    startup::MarkStep("project folder");
    objects::CreateGeneralForm();
    startup::MarkStep("shared form");
    if (mode == RunMode::Editor) {
        RunEditorMode(st, ExcludeTrailingBackslash(ctx.projectFolder), exe);
        objects::FreeGeneralForm();
        return 0;
    }
    ctx.projectFolder = ExcludeTrailingBackslash(ctx.projectFolder);
    std::string projectFile = ctx.projectFolder.empty()
                                  ? std::string()
                                  : fsys::Join(ctx.projectFolder, model::kProjectFileName);
    bool projectLoaded = false;
    std::unique_ptr<model::TPageRecord> firstPage;
    if (!projectFile.empty() && fsys::FileExists(projectFile)) {
        ctx.projectFileTime = fsys::FileAge(projectFile);
        win::OffscreenOwner owner;
        projectLoaded = LoadProject(ctx, projectFile, ui);
        startup::MarkStep("project read");
        if (projectLoaded && !ctx.project.Pages.empty() &&
            !FirstPageReads(ctx, projectFile, ui, firstPage))
            projectLoaded = false;
    } else if (!st.folderChosenByDialog) {
        ShowInformation("AutoRun CD Data file does not exist.", "Information");
    }

    startup::MarkStep("first page read");
    if (projectLoaded) {
        {
            win::OffscreenOwner owner;
            player::RunStartActions(ctx);
        }
        startup::MarkStep("start actions");
        if (!ctx.exitRequested) {
            if (ctx.project.Pages.empty()) {
                ShowInformation("There is no page in the AutoRun CD project.", "No page");
            } else {
                ctx.checkProjectFile = true;
                player::PlayProject(ctx, startup::MarkStep, std::move(firstPage));
            }
        }
    }

    // End of run: empty the project, and remove exactly the folder that a
    // single-file run created, also when unpacking failed.
    model::ResetProject(ctx.project, false);
    objects::FreeGeneralForm();
    if (!st.singleFileFolder.empty())
        DeleteFolderTree(st.singleFileFolder);
    return 0;
}

} // namespace orv
