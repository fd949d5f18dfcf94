// The project commands: save, open, new, Save As, Save and Test.
#include "editor/mainform_impl.h"
#include "editor/pickers.h"

#include "base/fsys.h"
#include "base/path.h"
#include "publish/publish.h"
#include "win/interact.h"

namespace orv::editor {

// Loads the settings file, lets write change it, then saves it; if the file cannot be loaded,
// write is never called and nothing is saved.
void MainForm::Impl::WriteSettingsKey(const std::function<void(IniFile&)>& write) {
    IniFile ini;
    if (!ini.Load(SettingsPath()))
        return;
    write(ini);
    ini.Save(SettingsPath());
}

// No loaded page, or an index outside the page list, counts as success so that callers go on; only
// a successful store clears pageModified.
bool MainForm::Impl::StoreLoadedPage() {
    if (ep_.loadedPage < 0 || ep_.loadedPage >= static_cast<int>(ep_.project.Pages.size()))
        return true;
    auto& entry = *ep_.project.Pages[static_cast<size_t>(ep_.loadedPage)];
    if (!model::StorePageInCache(entry, host_->Page(), win::UI()))
        return false;
    ep_.pageModified = false;
    ForgetPagePlaces();
    return true;
}

// SaveProject receives the page store, the launcher refresh and the settings update as callbacks
// and runs them as part of its save.
bool MainForm::Impl::Save() {
    SaveSteps steps;
    steps.storeLoadedPage = [this] { return StoreLoadedPage(); };
    steps.refreshLauncher = [this] {
        publish::LauncherContext ctx{ep_.folder, env_.programPath, env_.ownVersion,
                                     ep_.project.CDLabel, ep_.project.ApplicationTitle};
        return publish::RefreshLauncherFiles(ctx, win::UI());
    };
    // The saved folder becomes the START DefaultPath setting and is added to the recent projects
    // under the application title.
    steps.remember = [this] {
        WriteSettingsKey(
            [&](IniFile& ini) { ini.WriteString("START", "DefaultPath", ep_.folder); });
        AddRecentProject(settings_, ep_.project.ApplicationTitle, ep_.folder);
    };
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    bool ok = SaveProject(ep_, win::UI(), steps);
    SetCursor(old);
    // The tree's stars and marked pictures are refreshed whether or not the save succeeded.
    UpdateTreeIcons();
    return ok;
}

bool MainForm::Impl::ConfirmLeave() {
    // The user may be offered a save through Save; a false result cancels the command that asked.
    return ConfirmLeaveProject(ep_, win::UI(), [this] { return Save(); });
}

// The undo history and the built pages belong to the old project; BuildTree then selects the first
// page node, which loads it.
void MainForm::Impl::AfterProjectChange() {
    ep_.loadedPage = -1;
    ep_.pageModified = false;
    surface_->ForgetHistory();
    host_->ForgetBuiltPages();
    UpdateStatus();
    BuildTree();
}

void MainForm::Impl::NewProject() {
    if (!ConfirmLeave())
        return;
    std::string folder = ep_.folder;
    // A cancelled or empty folder choice leaves the current project open.
    if (!win::UI().BrowseForFolder("Select Project Folder", "", folder) || folder.empty())
        return;
    if (StartNewProject(ep_, folder, win::UI()))
        AfterProjectChange();
}

void MainForm::Impl::Open(const std::string& folder) {
    model::ProjectReadOptions options;
    // Summaries fill the page nodes of pages that are not loaded when those nodes are opened.
    options.readSummaries = true;
    options.askPassword = [](const std::string& title, const std::string& prompt,
                             std::string& answer) {
        return win::UI().InputText(title, prompt, answer, true);
    };
    if (OpenProjectFolder(ep_, folder, win::UI(), options))
        AfterProjectChange();
}

void MainForm::Impl::OpenCommand() {
    if (!ConfirmLeave())
        return;
    std::string folder = LastPickedFolder(PickerPurpose::Open, ep_.folder);
    if (win::UI().BrowseForFolder("Select Folder", "", folder) && !folder.empty()) {
        RememberPickedFolder(PickerPurpose::Open, folder);
        Open(folder);
    }
}

void MainForm::Impl::SaveAs() {
    std::string target = ep_.folder;
    if (!win::UI().BrowseForFolder("Select Folder", "", target) || target.empty())
        return;
    target = ExcludeTrailingBackslash(target);
    if (!CheckSaveAsTarget(ep_.folder, target, win::UI()))
        return;
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    bool copied = CopyProjectFolder(ep_.folder, target, win::UI());
    SetCursor(old);
    if (!copied)
        return;
    // The project moves to the new folder only after the copy worked, so the following Save writes
    // the current edits there.
    ep_.folder = target;
    UpdateStatus();
    Save();
}

void MainForm::Impl::SaveAndTest() {
    if (!Save())
        return;
    // The path is quoted so that spaces do not split the command line; CreateProcessW needs a
    // writable buffer, hence cmd.data().
    std::wstring cmd = L"\"" + win::Widen(fsys::Join(ep_.folder, "autorun.exe")) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       win::Widen(ep_.folder).c_str(), &si, &pi)) {
        // Both handles are closed at once: the editor does not wait for the test run, and a failed
        // start is not reported.
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

void MainForm::Impl::UpdateStatus() {
    SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(win::Widen(ep_.folder).c_str()));
}

} // namespace orv::editor
