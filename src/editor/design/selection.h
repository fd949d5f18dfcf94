// The design surface's selection over a page's object records: hit
// testing through nested containers and tab sheets, the search for the
// object or container under the pointer, the three passes of a press, the
// selection a click or a rubber band leaves, and the container rules. The
// live geometry comes from a Layout, so the rules are tested natively with
// boxes given in a table.
#pragma once

#include "editor/design/geometry.h"
#include "model/object.h"

#include <functional>
#include <vector>

namespace orv::editor::design {

using model::TAuObject;
using model::TAuObjectKind;

// What the surface knows of the live objects.
class Layout {
public:
    virtual ~Layout() = default;
    // The object's design origin and size.
    virtual Box DesignBox(const TAuObject& obj) const = 0;
    // A TabSheet that is not the page its TabNotebook shows.
    virtual bool HiddenSheet(const TAuObject& obj) const = 0;
};

// -1 outside, 0 inside, 1..8 on a handle (selected objects only). Inside
// means in the part of the object its ancestors (below the page root) let
// show; nothing of an object on a hidden sheet shows.
int HitTest(const TAuObject& obj, Pt p, const Layout& layout);

// Every object below root, depth first, parents before children, in
// children order (the painting order).
void ForEachObject(TAuObject& root, const std::function<void(TAuObject&)>& f);
// The first object below root that match accepts, in the order of the
// frontmost first: children from last to first, each object's own
// children before itself.
TAuObject* FindFrontmost(TAuObject& root, const std::function<bool(TAuObject&)>& match);

void ClearSelection(TAuObject& root);
std::vector<TAuObject*> SelectedObjects(TAuObject& root);

// Where a press at p puts a new, dropped or pasted object: the container
// under p (only the shown sheet of a notebook is searched), or the parent
// of the object under p when that is no container or p is on a handle
// (the notebook's own container for a sheet's handle); the page root when
// nothing is under p.
TAuObject* ContainerAt(TAuObject& root, Pt p, const Layout& layout);

// Panel, TabSheet, GroupBox and ScrollBox take children.
bool IsContainerKind(TAuObjectKind kind);
// A Splitter needs a container that is not a Panel (the page root is one).
bool AcceptsChild(const TAuObject& container, TAuObjectKind kind);

// The press of a gesture (without Ctrl). mode: 0 rubber band or click,
// 2 move (handle 0) or resize (handle 1..8). notebook: a selected
// TabNotebook pressed inside, whose tab under p the caller may activate.
struct PressResult {
    int mode = 0;
    int handle = 0;
    TAuObject* notebook = nullptr;
};
PressResult Press(TAuObject& root, Pt p, const Layout& layout);

// The release of a press that did not move: selects (or with ctrl
// toggles) the frontmost object under p and keeps the selection among its
// siblings; without ctrl, clicking where no object is clears the whole
// selection. Returns the object clicked, or null.
TAuObject* ClickSelect(TAuObject& root, Pt p, bool ctrl, const Layout& layout);
// The release of a rubber band: top-level objects meeting the band are
// selected (with ctrl toggled), all others deselected, and nothing below
// the top level stays selected.
void BandSelect(TAuObject& root, const Box& band, bool ctrl, const Layout& layout);

// The selected children of parent, in children order.
std::vector<TAuObject*> SelectedChildren(TAuObject& parent);

} // namespace orv::editor::design
