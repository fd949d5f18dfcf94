// What the parts of the design surface share: the live geometry of the
// page host's objects in design coordinates, and the bounds of a control.
#pragma once

#include "editor/design/surface_win32.h"
#include "objects/containers.h"
#include "player/autorunform.h"
#include "win/controls/control.h"

namespace orv::editor {

// The context menu's command that adds a sheet to the selected notebook.
inline constexpr UINT kNewTabSheet = 260;

inline design::Box BoundsOf(const win::Control& c) {
    return {c.Left(), c.Top(), c.Width(), c.Height()};
}

// The live geometry of the page host's objects, in design coordinates.
struct DesignSurface::Live : design::Layout {
    explicit Live(player::TAutoRunForm& host) : host_(host) {}
    design::Box DesignBox(const model::TAuObject& obj) const override {
        objects::TAuControl* c = objects::ControlOf(obj);
        if (!c)
            return {obj.Left, obj.Top, 0, 0};
        win::Control& ctl = c->Ctl();
        POINT o{ctl.Left(), ctl.Top()};
        if (win::WinControl* parent = ctl.Parent()) {
            POINT s = parent->ScrollOffset();
            o = parent->ClientToScreen(POINT{o.x - s.x, o.y - s.y});
        }
        POINT base = host_.PageArea().ClientToScreen(POINT{0, 0});
        return {o.x - base.x, o.y - base.y, ctl.Width(), ctl.Height()};
    }
    bool HiddenSheet(const model::TAuObject& obj) const override {
        if (obj.Kind() != model::TAuObjectKind::TabSheet)
            return false;
        auto* sheet = dynamic_cast<objects::TAuTabSheet*>(objects::ControlOf(obj));
        return !sheet || !sheet->Notebook() ||
               sheet->Notebook()->ActiveSheet() != sheet->PageIndex();
    }
    player::TAutoRunForm& host_;
};

} // namespace orv::editor
