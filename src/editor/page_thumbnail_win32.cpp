#include "editor/page_thumbnail_win32.h"

#include "model/object_template.h"
#include "model/page_template.h"
#include "objects/containers.h"
#include "player/autorunform.h"

#include <algorithm>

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

gfx::Image ObjectThumbnail(player::TAutoRunForm& host, model::TAuObject& obj,
                           const design::Box& box) {
    gfx::Image out;
    out.width = model::kTemplatePreviewWidth;
    out.height = model::kTemplatePreviewHeight;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0xFFFFFFFFu);
    objects::TAuControl* tc = objects::ControlOf(obj);
    if (!tc)
        return out;
    gfx::Image shot;
    if (tc->Ctl().IsWindowed()) {
        shot = static_cast<win::WinControl&>(tc->Ctl()).Snapshot();
    } else {
        // A windowless object is cut out of its host's picture.
        gfx::Image page = host.PageArea().Snapshot();
        shot.width = std::max(1, box.w);
        shot.height = std::max(1, box.h);
        shot.pixels.assign(static_cast<size_t>(shot.width) * shot.height, 0xFFFFFFFFu);
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                int sx = box.x + x, sy = box.y + y;
                if (sx >= 0 && sy >= 0 && sx < page.width && sy < page.height)
                    shot.At(x, y) = page.At(sx, sy);
            }
    }
    if (shot.Empty())
        return out;
    design::Box fit = design::FitThumbnail(shot.width, shot.height, out.width, out.height);
    // Nearest-pixel scaling into the fitted box.
    for (int y = 0; y < fit.h; ++y)
        for (int x = 0; x < fit.w; ++x)
            out.At(fit.x + x, fit.y + y) =
                shot.At(x * shot.width / fit.w, y * shot.height / fit.h) | 0xFF000000u;
    return out;
}

} // namespace orv::editor
