/*
 * Hit testing and selection rules over a tree of object records, with all geometry read through a
 * Layout. HitTest is the base: Press, ClickSelect and ContainerAt search the tree frontmost first
 * (last child first, children before their parent) and take the first object HitTest accepts.
 * Selection lives in each object's Selected flag, which these functions set and clear in place.
 */
#include "editor/design/selection.h"

namespace orv::editor::design {

int HitTest(const TAuObject& obj, Pt p, const Layout& layout) {
    Box box = layout.DesignBox(obj);
    // Handles are tried before clipping, so a selected object's handle lying outside what its
    // ancestors show still hits.
    if (obj.Selected)
        if (int h = HandleAt(box, p))
            return h;
    Box visible = box;
    // The loop stops below the page root, so the root's box never clips, and any hidden sheet on
    // the way hides the object.
    for (const TAuObject* a = obj.Parent(); a && a->Parent(); a = a->Parent()) {
        if (layout.HiddenSheet(*a))
            return -1;
        visible = Intersect(visible, layout.DesignBox(*a));
    }
    if (layout.HiddenSheet(obj))
        return -1;
    return Contains(visible, p) ? 0 : -1;
}

// The root itself is not visited.
void ForEachObject(TAuObject& root, const std::function<void(TAuObject&)>& f) {
    for (const auto& c : root.Children()) {
        f(*c);
        ForEachObject(*c, f);
    }
}

namespace {
// Returns at the first match, so an object in front shadows any behind it.
TAuObject* Frontmost(TAuObject& parent, const std::function<bool(TAuObject&)>& match) {
    const auto& kids = parent.Children();
    for (size_t i = kids.size(); i-- > 0;) {
        TAuObject& c = *kids[i];
        if (TAuObject* inner = Frontmost(c, match))
            return inner;
        if (match(c))
            return &c;
    }
    return nullptr;
}

// Every object in the frontmost-first order.
void ForEachFrontmost(TAuObject& parent, const std::function<void(TAuObject&)>& f) {
    const auto& kids = parent.Children();
    for (size_t i = kids.size(); i-- > 0;) {
        ForEachFrontmost(*kids[i], f);
        f(*kids[i]);
    }
}
} // namespace

TAuObject* FindFrontmost(TAuObject& root, const std::function<bool(TAuObject&)>& match) {
    return Frontmost(root, match);
}

void ClearSelection(TAuObject& root) {
    root.Selected = false;
    ForEachObject(root, [](TAuObject& o) { o.Selected = false; });
}

std::vector<TAuObject*> SelectedObjects(TAuObject& root) {
    std::vector<TAuObject*> out;
    ForEachObject(root, [&](TAuObject& o) {
        if (o.Selected)
            out.push_back(&o);
    });
    return out;
}

bool IsContainerKind(TAuObjectKind kind) {
    return kind == TAuObjectKind::Panel || kind == TAuObjectKind::TabSheet ||
           kind == TAuObjectKind::GroupBox || kind == TAuObjectKind::ScrollBox;
}

bool AcceptsChild(const TAuObject& container, TAuObjectKind kind) {
    if (!IsContainerKind(container.Kind()))
        return false;
    return kind != TAuObjectKind::Splitter || container.Kind() != TAuObjectKind::Panel;
}

namespace {
// Depth first from parent; a hidden sheet and what it holds are skipped.
TAuObject* ContainerSearch(TAuObject& parent, Pt p, const Layout& layout) {
    // Hidden sheets are skipped with everything inside them, and a deeper hit wins over its
    // ancestors.
    const auto& kids = parent.Children();
    for (size_t i = kids.size(); i-- > 0;) {
        TAuObject& c = *kids[i];
        if (layout.HiddenSheet(c))
            continue;
        if (TAuObject* inner = ContainerSearch(c, p, layout))
            return inner;
        int hit = HitTest(c, p, layout);
        if (hit == -1)
            continue;
        // A handle, or the body of a non-container, gives the object's parent: with p on a button
        // inside a Panel, the Panel is returned.
        if (hit > 0 || !IsContainerKind(c.Kind()))
            return c.Parent();
        return &c;
    }
    return nullptr;
}
} // namespace

TAuObject* ContainerAt(TAuObject& root, Pt p, const Layout& layout) {
    TAuObject* found = ContainerSearch(root, p, layout);
    // A TabSheet's handle gives its notebook, which holds only sheets: the
    // object goes to the container that holds the notebook.
    while (found && found != &root && !IsContainerKind(found->Kind()))
        found = found->Parent();
    return found ? found : &root;
}

PressResult Press(TAuObject& root, Pt p, const Layout& layout) {
    PressResult r;
    // Pass 1: a handle or the body of a selected object.
    TAuObject* first = FindFrontmost(
        root, [&](TAuObject& o) { return o.Selected && HitTest(o, p, layout) != -1; });
    if (first) {
        int hit = HitTest(*first, p, layout);
        if (hit > 0) {
            r.mode = 2;
            r.handle = hit;
            return r;
        }
        // Only a notebook pressed in its body gets here, since handles returned above.
        if (first->Kind() == TAuObjectKind::TabNotebook)
            r.notebook = first;
    }
    // Pass 2: the frontmost object under p.
    TAuObject* hitObj =
        FindFrontmost(root, [&](TAuObject& o) { return HitTest(o, p, layout) >= 0; });
    if (!hitObj)
        return r;
    // A selected object here can only be hit in its body, since pass 1 returned for handles, so
    // the press moves the selection as it stands.
    if (hitObj->Selected) {
        r.mode = 2;
        r.handle = HitTest(*hitObj, p, layout);
        return r;
    }
    hitObj->Selected = true;
    // Pass 3: the object just selected is the only one under p that stays
    // selected, and nothing away from p stays selected.
    bool kept = false;
    // Visited in the same order pass 2 searched, the first selected object under p is hitObj, so
    // it alone stays selected.
    ForEachFrontmost(root, [&](TAuObject& o) {
        if (HitTest(o, p, layout) == -1) {
            o.Selected = false;
        } else if (!kept && o.Selected) {
            kept = true;
        } else {
            o.Selected = false;
        }
    });
    r.mode = 2;
    r.handle = 0;
    return r;
}

TAuObject* ClickSelect(TAuObject& root, Pt p, bool ctrl, const Layout& layout) {
    TAuObject* hit = FindFrontmost(root, [&](TAuObject& o) { return HitTest(o, p, layout) >= 0; });
    if (!hit) {
        if (!ctrl)
            ClearSelection(root);
        return nullptr;
    }
    // With ctrl the hit object toggles and its selected siblings stay; without ctrl only it stays
    // selected. Objects under another parent are always deselected, so the selection never spans
    // two parents.
    hit->Selected = ctrl ? !hit->Selected : true;
    TAuObject* parent = hit->Parent();
    ForEachObject(root, [&](TAuObject& o) {
        if ((&o != hit && !ctrl) || o.Parent() != parent)
            o.Selected = false;
    });
    return hit;
}

// Only root's direct children are weighed against the band.
void BandSelect(TAuObject& root, const Box& band, bool ctrl, const Layout& layout) {
    for (const auto& c : root.Children()) {
        if (BandMeets(layout.DesignBox(*c), band))
            c->Selected = ctrl ? !c->Selected : true;
        else
            c->Selected = false;
    }
    // Deeper objects lose any selection they had.
    ForEachObject(root, [&](TAuObject& o) {
        if (o.Parent() != &root)
            o.Selected = false;
    });
}

std::vector<TAuObject*> SelectedChildren(TAuObject& parent) {
    std::vector<TAuObject*> out;
    for (const auto& c : parent.Children())
        if (c->Selected)
            out.push_back(c.get());
    return out;
}

} // namespace orv::editor::design
