#include "editor/page_thumbnail_win32.h"

#include "model/object_template.h"
#include "model/page_template.h"
#include "objects/containers.h"
#include "player/autorunform.h"
#include "win/controls/drawing.h"
#include "win/controls/surface.h"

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

gfx::Image ObjectThumbnail(model::TAuObject& obj, int32_t backdrop) {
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
        // A windowless object paints itself alone on the backdrop: what
        // lies under it on the page (other objects, the page's colour, the
        // grid) stays out of its picture.
        win::Control& c = tc->Ctl();
        const int w = c.Width(), h = c.Height();
        win::Surface s;
        if (w > 0 && h > 0 && s.Resize(w, h)) {
            GdiFlush();
            const COLORREF back = win::ResolveColor(backdrop);
            std::fill(s.Bits(), s.Bits() + static_cast<size_t>(w) * h,
                      0xFF000000u | (uint32_t{GetRValue(back)} << 16) |
                          (uint32_t{GetGValue(back)} << 8) | GetBValue(back));
            win::Canvas canvas;
            canvas.dc = s.Dc();
            canvas.surface = &s;
            canvas.clip = RECT{0, 0, w, h};
            canvas.designView = c.DesignView();
            const int saved = SaveDC(canvas.dc);
            IntersectClipRect(canvas.dc, 0, 0, w, h);
            c.Paint(canvas);
            RestoreDC(canvas.dc, saved);
            shot = s.CopyOut(gfx::Rect{0, 0, w, h});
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
