// The editor window's commands for starting and finishing a project: the
// project wizard and the publish dialog.
#include "editor/mainform_impl.h"

#include "base/path.h"
#include "editor/publishdlg/publish_dialog.h"
#include "editor/wizard/wizard_dialog.h"
#include "model/page_template.h"
#include "win/interact.h"

namespace orv::editor {

void MainForm::Impl::PublishCommand() {
    if (!CommitPendingEdit() || ep_.folder.empty())
        return;
    PublishHooks hooks;
    hooks.launcher = {ep_.folder, env_.programPath, env_.ownVersion, ep_.project.CDLabel};
    hooks.save = [this] { return Save(); };
    hooks.setCDLabel = [this](const std::string& label) {
        ep_.project.CDLabel = label;
        SetProjectModified();
    };
    hooks.burn = burnWindow_;
    ShowPublishDialog(frame_, hooks);
}

void MainForm::Impl::WizardCommand() {
    if (!CommitPendingEdit() || !ConfirmLeave())
        return;
    WizardResult answers;
    std::string templates = fsys::Join(env_.programFolder, "Templates\\Pages");
    if (!RunProjectWizard(frame_, ep_.folder, templates, answers))
        return;
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    ep_.folder = ExcludeTrailingBackslash(answers.folder);
    ep_.unreadFile = false;
    BuildWizardProject(
        ep_.project, answers,
        [](const std::string& file, model::TPageRecord& page) {
            return model::LoadPageTemplate(file, page, win::UI());
        },
        win::UI());
    AfterProjectChange();
    SetCursor(old);
}

} // namespace orv::editor
