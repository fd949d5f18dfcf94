#include "editor/page_thumbnail_win32.h"

#include "model/page_template.h"
#include "objects/containers.h"
#include "player/autorunform.h"

namespace orv::editor {

gfx::Image PageThumbnail(player::TAutoRunForm& host) {
    // The grid belongs to the editor, not to the page: it is switched off
    // for the picture and back on afterwards.
    objects::TAuPanel* root = nullptr;
    if (model::TAuObject* record = host.PageRoot())
        root = dynamic_cast<objects::TAuPanel*>(objects::ControlOf(*record));
    bool grid = root && root->Back().GridShown();
    if (grid)
        root->Back().SetGrid(false, root->Back().GridX(), root->Back().GridY());
    gfx::Image page = host.PageArea().Snapshot();
    if (grid) {
        root->Back().SetGrid(true, root->Back().GridX(), root->Back().GridY());
        root->Invalidate();
    }
    return model::ComposePageThumbnail(page);
}

} // namespace orv::editor
