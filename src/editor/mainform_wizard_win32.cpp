// The editor window's commands for starting and finishing a project: the
// publish dialog.
#include "editor/mainform_impl.h"

#include "editor/publishdlg/publish_dialog.h"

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

} // namespace orv::editor
