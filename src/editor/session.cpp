/*
 * Runs the editor project's life cycle without any window: opening a folder, starting a new
 * project, telling whether it is unsaved, asking before it is left, saving, checking actions and
 * copying for Save As. All functions work on one EditorProject. Its markers (loadedPage,
 * pageModified, unreadFile, replacedFile) are reset by EnterFolder, set by opening and New
 * Project, and cleared by a successful save. Every question and error goes through a Reporter, so
 * the caller decides how it is shown. SaveProject runs store, write, launcher, remember and check
 * in that order.
 */
#include "editor/session.h"

#include "base/codepage.h"
#include "base/fsys.h"
#include "base/path.h"
#include "model/page_fit.h"
#include "model/references.h"
#include "publish/publish.h"

#include <cstdio>

namespace orv::editor {

std::string EditorProject::ProjectFile() const {
    return fsys::Join(folder, model::kProjectFileName);
}

std::string UnicodeFormText(int codePage) {
    return "The project now holds text that its older file format (code page " +
           std::to_string(codePage) +
           ") cannot store, so it was saved in the Unicode format, which keeps every "
           "character. Versions of the program older than this one cannot open it.";
}

bool IsProjectModified(const EditorProject& ep) {
    if (ep.project.Modified)
        return true;
    // A page that still has a Cache counts as unsaved; SaveProject calls ReleasePageCaches after
    // each successful write.
    for (const auto& page : ep.project.Pages)
        if (page->Cache)
            return true;
    return ep.loadedPage >= 0 && ep.pageModified;
}

bool IsUntouchedNewProject(const EditorProject& ep) {
    const model::TAuProject& p = ep.project;
    // A folder that already has a project file, or whose file could not be read, is never an
    // untouched new project.
    if (ep.folder.empty() || ep.unreadFile || fsys::FileExists(ep.ProjectFile()))
        return false;
    if (ep.loadedPage >= 0 && ep.pageModified)
        return false;
    // A default-constructed project supplies the expected title and label; the page bytes come
    // from ResetProject further down.
    const model::TAuProject fresh;
    if (p.ApplicationTitle != fresh.ApplicationTitle || p.CDLabel != fresh.CDLabel ||
        !p.OnStart.empty() || !p.OnExit.empty() || !p.ProjectPassword.empty() ||
        p.Pages.size() != 1)
        return false;
    // The one page as a new project stores it, byte for byte.
    model::TAuProject blank;
    model::ResetProject(blank, true);
    const model::TFormData& page = *p.Pages[0];
    const model::TFormData& want = *blank.Pages[0];
    // Both pages must have a cache, so a page held only in the file never counts as the blank
    // page.
    return page.Name == want.Name && page.Cache && want.Cache &&
           page.Cache->Data() == want.Cache->Data();
}

namespace {
// The project in memory replaced a file that could not be read (or read
// only in part), and that file is still there.
bool WouldReplaceUnreadFile(const EditorProject& ep) {
    return ep.unreadFile && fsys::FileExists(ep.ProjectFile());
}
} // namespace

bool ConfirmLeaveProject(EditorProject& ep, Reporter& r, const std::function<bool()>& saveProject) {
    if (ep.folder.empty() || !IsProjectModified(ep))
        return true;
    int a = r.Show(kSaveChangesText, kConfirmCaption, mb::kYesNoCancel | mb::kIconQuestion);
    if (a == answer::kCancel)
        return false;
    // No goes on without saving; only Yes leads to a save.
    if (a != answer::kYes)
        return true;
    if (!WouldReplaceUnreadFile(ep))
        return saveProject();
    // Declining to replace the file keeps it and lets the command go on;
    // only Cancel stays with the project.
    int replace = r.Show(kReplaceUnreadText, kConfirmCaption,
                         mb::kYesNoCancel | mb::kIconQuestion | mb::kDefaultButton2);
    if (replace == answer::kCancel)
        return false;
    if (replace != answer::kYes)
        return true;
    ep.unreadFile = false; // answered: the save does not ask again
    if (saveProject())
        return true;
    // A failed save restores the marker, so the next save still asks before replacing the unread
    // file.
    ep.unreadFile = true;
    return false;
}

namespace {

// Forgets the loaded page and takes folder as the project folder.
void EnterFolder(EditorProject& ep, const std::string& folder) {
    // Only the markers are reset here; the caller fills ep.project afterwards.
    ep.folder = folder;
    ep.loadedPage = -1;
    ep.pageModified = false;
    ep.unreadFile = false;
    ep.replacedFile.clear();
}

// The title of the project in file, or empty when it cannot be read.
std::string ProjectTitle(const std::string& file) {
    model::TAuProject p;
    // A quiet reporter keeps read errors from being shown; an empty title makes ReplaceProjectText
    // say the file cannot be read.
    RecordingReporter quiet;
    return model::ReadProjectFile(p, file, quiet) ? p.ApplicationTitle : std::string();
}

} // namespace

bool OpenProjectFolder(EditorProject& ep, const std::string& folder, Reporter& r,
                       const model::ProjectReadOptions& options) {
    std::string dir = ExcludeTrailingBackslash(folder);
    std::string file = fsys::Join(dir, model::kProjectFileName);
    bool exists = fsys::FileExists(file);
    // The question comes before EnterFolder, so declining returns with ep untouched.
    if (!exists && r.Show(kCreateProjectText, kInformationCaption,
                          mb::kYesNo | mb::kIconQuestion) != answer::kYes)
        return false;
    EnterFolder(ep, dir);
    if (!exists) {
        model::ResetProject(ep.project, true);
        return true;
    }
    if (!model::ReadProjectFile(ep.project, file, r, options)) {
        model::ResetProject(ep.project, true);
        // Set after EnterFolder has cleared it, so the next save asks before writing over the
        // unread file.
        ep.unreadFile = true;
    } else {
        // Its result is not needed; it sets unreadFile itself when pages were missing.
        TakeInMissingPages(ep);
    }
    return true;
}

bool TakeInMissingPages(EditorProject& ep) {
    int64_t size = 0;
    // When the size cannot be read, nothing changes and false is returned.
    if (!fsys::FileSize(ep.ProjectFile(), size))
        return false;
    std::vector<int> missing = model::PagesOutsideFile(ep.project, size);
    for (int i : missing) {
        model::TFormData& entry = *ep.project.Pages[static_cast<size_t>(i)];
        RecordingReporter quiet; // a blank page is written into memory
        // Each missing page gets a blank page of the same name stored in its cache, which also
        // makes IsProjectModified true.
        model::StorePageInCache(entry, *model::MakeBlankPage(entry.Name), quiet);
    }
    if (!missing.empty())
        ep.unreadFile = true;
    return !missing.empty();
}

std::string ReplaceProjectText(const std::string& folder, const std::string& title,
                               const std::string& backupName) {
    std::string what =
        title.empty() ? "a project file that cannot be read" : "the project \"" + title + "\"";
    return "The folder \"" + folder + "\" already holds " + what +
           ". Replace it with a new project?\n\nThe project file is replaced when the new "
           "project is saved; the old file is then kept as \"" +
           backupName + "\".";
}

std::string BackupFileFor(const std::string& projectFile) {
    for (int n = 1; n <= 999; ++n) {
        std::string name = projectFile + ".bak" + (n == 1 ? std::string() : std::to_string(n));
        if (!fsys::FileExists(name) && !fsys::DirectoryExists(name) && !fsys::IsLink(name))
            return name;
    }
    return {};
}

bool StartNewProject(EditorProject& ep, const std::string& folder, Reporter& r) {
    std::string dir = ExcludeTrailingBackslash(folder);
    if (!fsys::DirectoryExists(dir)) {
        r.Show(kFolderMissingText, kProjectFolderCaption, mb::kOk | mb::kIconInformation);
        return false;
    }
    std::string file = fsys::Join(dir, model::kProjectFileName);
    bool exists = fsys::FileExists(file);
    if (exists) {
        std::string backup = BackupFileFor(file);
        std::string text = ReplaceProjectText(
            dir, ProjectTitle(file), backup.empty() ? "autorun.aru.bak" : ExtractFileName(backup));
        if (r.Show(text, kProjectFileCaption,
                   mb::kYesNo | mb::kIconWarning | mb::kDefaultButton2) != answer::kYes)
            return false;
    }
    EnterFolder(ep, dir);
    model::ResetProject(ep.project, true);
    // Nothing is written yet; the first save over this file keeps a copy through KeepReplacedFile.
    if (exists)
        ep.replacedFile = file;
    return true;
}

namespace {

// Before the first save over the file New Project replaces: a copy of it
// under a name nothing has. Empty when there is nothing to keep; false
// after reporting when the copy cannot be made.
bool KeepReplacedFile(EditorProject& ep, const std::string& file, Reporter& r,
                      std::string& backup) {
    backup.clear();
    // A copy is made only when this exact file was the one New Project replaced and it is still
    // there.
    if (ep.replacedFile != file || !fsys::FileExists(file))
        return true;
    backup = BackupFileFor(file);
    if (!backup.empty() && fsys::CopyFileTo(file, backup, false))
        return true;
    r.ShowErrorText("The project file \"" + file + "\" could not be kept as \"" +
                    (backup.empty() ? file + ".bak" : backup) +
                    "\", so the new project was not saved over it.");
    // The caller receives an empty backup whenever false is returned.
    backup.clear();
    return false;
}

} // namespace

bool SaveProject(EditorProject& ep, Reporter& r, const SaveSteps& steps) {
    if (!fsys::DirectoryExists(ep.folder)) {
        r.ReportFolderNotFound(ep.folder);
        return false;
    }
    std::string file = ep.ProjectFile();
    auto done = [&](const char* stage) {
        if (steps.stageDone)
            steps.stageDone(stage);
    };
    // An unchanged project skips the write, but the launcher refresh, remember and check still
    // run.
    if (IsProjectModified(ep)) {
        // The project in memory replaced one that could not be read; the
        // user may still want that file back (another password, a newer
        // program), so it is never overwritten unasked.
        if (WouldReplaceUnreadFile(ep) &&
            r.Show(kReplaceUnreadText, kConfirmCaption,
                   mb::kYesNo | mb::kIconQuestion | mb::kDefaultButton2) != answer::kYes)
            return false;
        // The loaded page is copied into its record before the write; a failure here stops before
        // any file is touched.
        if (ep.loadedPage >= 0 && ep.pageModified && steps.storeLoadedPage &&
            !steps.storeLoadedPage())
            return false;
        done("store");
        // The form before the write is kept so that a switch from Legacy to Unicode can be told
        // once after it.
        const model::TextForm before = ep.project.Form;
        std::string backup;
        if (!KeepReplacedFile(ep, file, r, backup))
            return false;
        if (!model::SaveProjectFile(ep.project, file, r)) {
            if (!backup.empty())
                fsys::RemoveFile(backup); // the file it copies is still there
            // replacedFile stays set, so the next save tries the copy again.
            return false;
        }
        // The markers are cleared only after the file was written, so a failed save leaves them as
        // they were.
        model::ReleasePageCaches(ep.project);
        ep.pageModified = false;
        ep.unreadFile = false;
        ep.replacedFile.clear();
        if (before == model::TextForm::Legacy && ep.project.Form == model::TextForm::Unicode)
            r.Show(UnicodeFormText(LegacyCodePage()), kUnicodeFormCaption,
                   mb::kOk | mb::kIconInformation);
        done("write");
    }
    // A launcher failure returns false even though the project file may already have been written.
    if (steps.refreshLauncher && !steps.refreshLauncher())
        return false;
    done("launcher");
    if (steps.remember)
        steps.remember();
    done("remember");
    WarnMissingFiles(ep, r);
    done("check");
    return true;
}

namespace {

// Whether a file or folder an action names is in the project.
std::function<bool(const std::string&)> InProject(const EditorProject& ep) {
    // The folder is captured by value, so the predicate stays valid after ep changes.
    return [folder = ep.folder](const std::string& name) {
        std::string path = MakeProjectPath(folder, name);
        return fsys::FileExists(path) || fsys::DirectoryExists(path);
    };
}

} // namespace

std::vector<model::MissingFile> MissingActionFiles(EditorProject& ep, Reporter& r) {
    model::ProjectPages pages{ep.project, ep.ProjectFile(), -1, nullptr};
    std::vector<model::MissingFile> missing;
    model::FindMissingFiles(pages, InProject(ep), missing, r);
    return missing;
}

void WarnMissingFiles(EditorProject& ep, Reporter& r) {
    // One reading of every page whose record changed since the last check,
    // for both lists.
    model::ProjectPages pages{ep.project, ep.ProjectFile(), -1, nullptr};
    std::vector<model::MissingFile> missing;
    std::vector<model::EmptyAction> empty;
    std::vector<model::PageTargets> targets;
    model::CheckActions(pages, InProject(ep), missing, empty, r, &ep.actionChecks, &targets);
    std::string text = model::ActionCheckText(missing, empty);
    // Then the pages larger than the window they are switched into, from
    // the same reading.
    const std::vector<model::PageLinks> links = model::LinksOf(targets, ep.project);
    const std::string cut = model::CutOffPagesText(links, model::FindCutOffPages(links));
    // The caption is chosen before the cut-off text is added: the missing-files caption whenever
    // there is action text, the cut-off caption only when that is the only text.
    const char* caption = text.empty() ? model::kCutOffPagesCaption : model::kMissingFilesCaption;
    if (!cut.empty())
        text += (text.empty() ? "" : "\n\n") + cut;
    if (!text.empty())
        r.Show(text, caption, mb::kOk | mb::kIconWarning);
}

bool CheckSaveAsTarget(const std::string& projectFolder, const std::string& target, Reporter& r) {
    std::string dir = ExcludeTrailingBackslash(target);
    if (IsInsideFolder(projectFolder, dir)) {
        r.Show(kSaveAsInsideText, kSaveAsCaption, mb::kOk | mb::kIconInformation);
        return false;
    }
    // A folder holding a project file gets only this question, not the not-empty one.
    if (fsys::FileExists(fsys::Join(dir, model::kProjectFileName)))
        return r.Show(kSaveAsProjectText, kSaveAsCaption, mb::kYesNo | mb::kIconQuestion) ==
               answer::kYes;
    std::vector<std::string> files, dirs;
    // The results of ListDir are not checked, so a folder that cannot be listed counts as empty
    // and needs no question.
    fsys::ListDir(dir, false, files);
    fsys::ListDir(dir, true, dirs);
    if (!files.empty() || !dirs.empty())
        return r.Show(kSaveAsNotEmptyText, kSaveAsCaption, mb::kYesNo | mb::kIconQuestion) ==
               answer::kYes;
    return true;
}

bool CopyFolderTree(const std::string& from, const std::string& to, std::string* failed,
                    int* errorNumber) {
    // The error is taken first: looking at the files may change it.
    auto fail = [&](const std::string& path) {
        const int error = fsys::LastErrorNumber();
        if (failed)
            *failed = path;
        if (errorNumber)
            *errorNumber = error;
        return false;
    };
    std::vector<std::string> files, dirs;
    if (!fsys::ListDir(from, false, files) || !fsys::ListDir(from, true, dirs))
        return fail(from);
    // Files are copied before subfolders, and each subfolder is copied completely before the next
    // one.
    for (const auto& f : files) {
        const std::string source = fsys::Join(from, f), target = fsys::Join(to, f);
        if (fsys::CopyFileTo(source, target, true))
            continue;
        const int error = fsys::LastErrorNumber();
        // The copy failed at the file it writes unless the source itself
        // cannot be read.
        std::FILE* in = fsys::OpenFile(source, "rb");
        if (in)
            std::fclose(in);
        if (failed)
            *failed = in ? target : source;
        if (errorNumber)
            *errorNumber = error;
        return false;
    }
    for (const auto& d : dirs) {
        std::string target = fsys::Join(to, d);
        if (!fsys::DirectoryExists(target) && !fsys::CreateDir(target))
            return fail(target);
        // The inner call has already filled failed and errorNumber, so only false is passed up.
        if (!CopyFolderTree(fsys::Join(from, d), target, failed, errorNumber))
            return false;
    }
    return true;
}

bool CopyProjectFolder(const std::string& projectFolder, const std::string& target, Reporter& r) {
    std::string failed;
    int error = 0;
    if (CopyFolderTree(projectFolder, target, &failed, &error))
        return true;
    // Two messages in order: the system's reason with the failed path, then the general copy
    // failure.
    r.Show(FormatFileMessage(r.ReasonText(error), failed), "Error", mb::kOk | mb::kIconError);
    r.Show("Copy files to the project folder \"" + target + "\" failed!", "Error",
           mb::kOk | mb::kIconError);
    return false;
}

} // namespace orv::editor
