// The editor window's commands for starting and finishing a project: the
// project wizard, the page templates and the publish dialog.
#include "base/fsys.h"
#include "editor/mainform_impl.h"

#include "base/path.h"
#include "base/stream.h"
#include "burn/burn.h"
#include "editor/a11y_check_win32.h"
#include "editor/dialogs/dialogs.h"
#include "editor/page_thumbnail_win32.h"
#include "editor/publishdlg/publish_dialog.h"
#include "editor/wizard/wizard_dialog.h"
#include "model/page_template.h"
#include "win/interact.h"

namespace orv::editor {

void MainForm::Impl::PublishCommand() {
    if (!CommitPendingEdit() || ep_.folder.empty())
        return;
    PublishHooks hooks;
    hooks.launcher = {ep_.folder, env_.programPath, env_.ownVersion, ep_.project.CDLabel,
                      ep_.project.ApplicationTitle};
    hooks.projectTitle = ep_.project.ApplicationTitle;
    hooks.save = [this] { return Save(); };
    hooks.settingsFile = SettingsPath();
    hooks.setCDLabel = [this](const std::string& label) {
        ep_.project.CDLabel = label;
        SetProjectModified();
    };
    hooks.burn = [](void* owner, const std::string& folder, const std::string& label) {
        return burn::ShowBurnWindow(static_cast<HWND>(owner), folder, label);
    };
    hooks.editFileInformation = [launcher = hooks.launcher](void* owner) {
        return dialogs::EditFileInformation(static_cast<HWND>(owner), launcher);
    };
    hooks.accessibilityWarnings = CheckAccessibility().WarningCount();
    // Over the publish dialog the check only shows: the editor behind it
    // takes no selection until publishing is done.
    hooks.showAccessibility = [this](void* owner) {
        RunAccessibilityCheck(static_cast<HWND>(owner), CheckAccessibility(), nullptr);
    };
    ShowPublishDialog(frame_, hooks);
}

AccessibilityReport MainForm::Impl::CheckAccessibility() {
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    AccessibilityReport report = CheckProjectAccessibility(ReferencePages(), win::UI());
    SetCursor(old);
    return report;
}

void MainForm::Impl::AccessibilityCommand() {
    RunAccessibilityCheck(frame_, CheckAccessibility(),
                          [this](int page, const ObjectPlace& place) { SelectPlace(page, place); });
}

void MainForm::Impl::WizardCommand() {
    if (!CommitPendingEdit() || (!IsUntouchedNewProject(ep_) && !ConfirmLeave()))
        return;
    WizardResult answers;
    // The wizard has no page of the editor to add as a template.
    if (!RunProjectWizard(frame_, ep_.folder, PageTemplateRoot(), TemplateHooks(false), answers))
        return;
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    ep_.folder = ExcludeTrailingBackslash(answers.folder);
    ep_.unreadFile = false;
    // A project file the wizard was allowed to overwrite is kept as a copy
    // before the first save replaces it, as New Project keeps one.
    const std::string projectFile = ep_.ProjectFile();
    ep_.replacedFile = fsys::FileExists(projectFile) ? projectFile : std::string();
    BuildWizardProject(
        ep_.project, answers,
        [](const std::string& file, model::TPageRecord& page) {
            return model::LoadPageTemplate(file, page, win::UI());
        },
        win::UI());
    AfterProjectChange();
    SetCursor(old);
}

PageTemplateHooks MainForm::Impl::TemplateHooks(bool withPage) {
    PageTemplateHooks hooks;
    hooks.context = &ep_.context;
    // The page host holds the selected node's page only when a page or one
    // of its objects is selected.
    const NodeInfo* sel = Selected();
    if (withPage && sel && sel->level >= 1 && sel->page == ep_.loadedPage && ep_.loadedPage >= 0)
        hooks.currentPage = [this](std::vector<uint8_t>& record, gfx::Image& thumbnail) {
            MemoryStream page;
            if (!host_->WritePage(page))
                return false;
            record = page.Data();
            thumbnail = PageThumbnail(*host_);
            return true;
        };
    return hooks;
}

// Tools > Page Templates: browse, preview and add templates; nothing is
// chosen.
void MainForm::Impl::PageTemplatesCommand() {
    if (!CommitPendingEdit() || ep_.folder.empty())
        return;
    ShowPageTemplates(frame_, true, 0, PageTemplateRoot(), TemplateHooks(true));
}

// Load Template on the selected page: a template chosen in the page
// template window replaces the page's content; the page keeps its caption.
void MainForm::Impl::LoadTemplateCommand() {
    const NodeInfo* sel = Selected();
    if (!CommitPendingEdit() || !sel || sel->level < 1)
        return;
    int page = sel->page;
    if (page < 0 || page >= static_cast<int>(ep_.project.Pages.size()))
        return;
    std::string path =
        ShowPageTemplates(frame_, false, 0, PageTemplateRoot(), TemplateHooks(false));
    if (path.empty())
        return;
    if (page == ep_.loadedPage && ep_.pageModified && !StoreLoadedPage())
        return;
    model::TPageRecord record;
    if (!model::ReadProjectPage(ep_.project, page, ep_.ProjectFile(), record, win::UI()) ||
        !model::LoadPageTemplate(path, record, win::UI()) ||
        !model::StorePageInCache(*ep_.project.Pages[static_cast<size_t>(page)], record, win::UI()))
        return;
    surface_->ForgetHistory();
    ReloadPageNode(page);
}

} // namespace orv::editor
