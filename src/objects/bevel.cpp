// Bevel: a windowless 3D box, frame or line.
#include "objects/buttons.h"

#include "gfx/border.h"
#include "gfx/stretch.h"

namespace orv::objects {

namespace {

constexpr int kDefaultSize = 193;

} // namespace

TAuBevel::TAuBevel(TAuObject& record) : TAuKind(record) {
    SetSize(kDefaultSize, kDefaultSize);
}

void TAuBevel::StoreNewObjectDefaults(TAuObject& record) {
    record.Width = Width();
    record.Height = Height();
}

void TAuBevel::PropertiesChanged() {
    Invalidate();
}

void TAuBevel::Paint(const win::Canvas& canvas) {
    if (!Record())
        return;
    const model::BevelProps& p = Props();
    const RECT client = ClientRect();
    const bool spacer = p.Shape == static_cast<uint8_t>(gfx::BevelShape::Spacer);
    if (!spacer) {
        const gfx::ColorRef light = win::ResolveColor(p.Highlight);
        const gfx::ColorRef dark = win::ResolveColor(p.Shadow);
        const win::Scale& scale = PageScale();
        canvas.EditPixels(client, [&](gfx::Image& pixels, const gfx::Rect& r) {
            if (scale.Identity()) {
                gfx::DrawBevel(pixels, r, p.Shape, p.Style, light, dark);
                return;
            }
            // Above 100 % the bevel is drawn at its page size and each of
            // its lines widened to the pixels its page pixel covers.
            const RECT pb = PageBounds();
            gfx::Image page = gfx::MakeImage(pb.right - pb.left, pb.bottom - pb.top, 0);
            if (page.Empty())
                return;
            gfx::DrawBevel(page, gfx::Bounds(page), p.Shape, p.Style, light, dark);
            gfx::StretchDraw(pixels, r, page, gfx::Bounds(page), gfx::StretchFilter::Nearest, true);
        });
    } else if (canvas.designView) {
        win::DrawDesignOutline(canvas.dc, client);
    }
}

} // namespace orv::objects
