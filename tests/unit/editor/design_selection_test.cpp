#include "editor/design/selection.h"

#include <gtest/gtest.h>

#include <map>

namespace orv::editor::design {
namespace {

// Design boxes from the records' bounds: a child's box is offset by its
// parent's design origin, the parent's client inset and minus the parent's
// scroll position, as the live controls place their children.
class TableLayout : public Layout {
public:
    std::map<const TAuObject*, Pt> scroll, inset;
    std::map<const TAuObject*, bool> hidden;
    Box DesignBox(const TAuObject& o) const override {
        Box b{o.Left, o.Top, o.Width, o.Height};
        for (const TAuObject* p = o.Parent(); p && p->Parent(); p = p->Parent()) {
            Pt s = Get(scroll, p), in = Get(inset, p);
            b.x += p->Left + in.x - s.x;
            b.y += p->Top + in.y - s.y;
        }
        return b;
    }
    bool HiddenSheet(const TAuObject& o) const override {
        auto it = hidden.find(&o);
        return it != hidden.end() && it->second;
    }

private:
    static Pt Get(const std::map<const TAuObject*, Pt>& m, const TAuObject* o) {
        auto it = m.find(o);
        return it == m.end() ? Pt{} : it->second;
    }
};

TAuObject& Add(TAuObject& parent, TAuObjectKind kind, const char* name, Box b) {
    TAuObject& o = parent.AddChild(std::make_unique<TAuObject>(kind));
    o.Name = name;
    o.Left = b.x;
    o.Top = b.y;
    o.Width = b.w;
    o.Height = b.h;
    return o;
}

// A page with a button, a scrolled group box holding an image and an
// edit, and a notebook of two sheets each holding a label.
struct Page {
    TAuObject root{TAuObjectKind::Panel};
    TableLayout lay;
    TAuObject *button, *group, *image, *edit, *book, *sheet1, *sheet2, *label1, *label2;
    Page() {
        root.Width = 600;
        root.Height = 400;
        button = &Add(root, TAuObjectKind::Button, "Button1", {10, 10, 80, 30});
        group = &Add(root, TAuObjectKind::GroupBox, "GroupBox1", {200, 100, 200, 150});
        image = &Add(*group, TAuObjectKind::Image, "Image1", {10, 40, 50, 50});
        edit = &Add(*group, TAuObjectKind::Edit, "Edit1", {150, 10, 100, 20});
        lay.inset[group] = {2, 15};
        lay.scroll[group] = {0, 20};
        book = &Add(root, TAuObjectKind::TabNotebook, "TabNotebook1", {10, 300, 150, 90});
        sheet1 = &Add(*book, TAuObjectKind::TabSheet, "TabSheet1", {4, 24, 142, 62});
        sheet2 = &Add(*book, TAuObjectKind::TabSheet, "TabSheet2", {4, 24, 142, 62});
        label1 = &Add(*sheet1, TAuObjectKind::Label, "Label1", {5, 5, 40, 20});
        label2 = &Add(*sheet2, TAuObjectKind::Label, "Label2", {5, 5, 40, 20});
        lay.hidden[sheet2] = true;
    }
};

TEST(DesignHitTest, NestedScrolledAndClippedObjects) {
    Page pg;
    // Image1 sits at 200 + 2 + 10, 100 + 15 - 20 + 40 in design space.
    EXPECT_EQ(pg.lay.DesignBox(*pg.image), (Box{212, 135, 50, 50}));
    struct Case {
        TAuObject* obj;
        Pt p;
        int want;
    } cases[] = {
        {pg.image, {212, 135}, 0},
        {pg.image, {261, 184}, 0}, // last pixel column and row
        {pg.image, {262, 184}, -1},
        {pg.image, {211, 135}, -1},
        // Edit1 reaches past the group's right edge: that part is hidden.
        {pg.edit, {395, 110}, 0},
        {pg.edit, {401, 110}, -1},
        {pg.label1, {20, 330}, 0},
        {pg.label2, {20, 330}, -1}, // on the hidden sheet
        {pg.sheet2, {20, 330}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitTest(*c.obj, c.p, pg.lay), c.want)
            << c.obj->Name << " " << c.p.x << "," << c.p.y;
    // A selected object answers its handles first, even just outside it.
    pg.button->Selected = true;
    EXPECT_EQ(HitTest(*pg.button, {92, 42}, pg.lay), 5);
    EXPECT_EQ(HitTest(*pg.button, {50, 10}, pg.lay), 2);
}

TEST(DesignSearch, FrontmostDeepestFirstAndContainersForNewObjects) {
    Page pg;
    auto at = [&](Pt p) {
        return FindFrontmost(pg.root, [&](TAuObject& o) { return HitTest(o, p, pg.lay) >= 0; });
    };
    EXPECT_EQ(at({220, 150}), pg.image);
    EXPECT_EQ(at({300, 200}), pg.group);
    EXPECT_EQ(at({20, 330}), pg.label1);
    EXPECT_EQ(at({550, 350}), nullptr);

    EXPECT_EQ(ContainerAt(pg.root, {300, 200}, pg.lay), pg.group);
    EXPECT_EQ(ContainerAt(pg.root, {220, 150}, pg.lay), pg.group);  // an image is no container
    EXPECT_EQ(ContainerAt(pg.root, {50, 20}, pg.lay), &pg.root);    // nor is a button
    EXPECT_EQ(ContainerAt(pg.root, {100, 370}, pg.lay), pg.sheet1); // the shown sheet
    EXPECT_EQ(ContainerAt(pg.root, {550, 350}, pg.lay), &pg.root);
    // On a selected container's handle the container's parent takes it.
    pg.group->Selected = true;
    EXPECT_EQ(ContainerAt(pg.root, {300, 101}, pg.lay), &pg.root);
}

TEST(DesignContainers, WhoTakesChildrenAndWhereASplitterMayGo) {
    TAuObject panel(TAuObjectKind::Panel), group(TAuObjectKind::GroupBox),
        sheet(TAuObjectKind::TabSheet), scroll(TAuObjectKind::ScrollBox),
        book(TAuObjectKind::TabNotebook), button(TAuObjectKind::Button);
    EXPECT_TRUE(AcceptsChild(panel, TAuObjectKind::Button));
    EXPECT_FALSE(AcceptsChild(panel, TAuObjectKind::Splitter));
    for (TAuObject* c : {&group, &sheet, &scroll})
        EXPECT_TRUE(AcceptsChild(*c, TAuObjectKind::Splitter));
    EXPECT_FALSE(AcceptsChild(book, TAuObjectKind::Button));
    EXPECT_FALSE(AcceptsChild(button, TAuObjectKind::Image));
}

TEST(DesignPress, PassesSelectMoveOrResize) {
    Page pg;
    // An unselected object: selected alone, and the press moves it.
    pg.edit->Selected = true;
    PressResult r = Press(pg.root, {50, 20}, pg.lay);
    EXPECT_EQ(r.mode, 2);
    EXPECT_EQ(r.handle, 0);
    EXPECT_TRUE(pg.button->Selected);
    EXPECT_FALSE(pg.edit->Selected);
    // Its handle: a resize, the selection kept.
    r = Press(pg.root, {89, 39}, pg.lay);
    EXPECT_EQ(r.mode, 2);
    EXPECT_EQ(r.handle, 5);
    EXPECT_TRUE(pg.button->Selected);
    // Empty page: a band, nothing changed yet.
    r = Press(pg.root, {550, 50}, pg.lay);
    EXPECT_EQ(r.mode, 0);
    EXPECT_TRUE(pg.button->Selected);
    // A selected notebook pressed on its tab strip is reported for the tab.
    ClearSelection(pg.root);
    pg.book->Selected = true;
    r = Press(pg.root, {30, 310}, pg.lay);
    EXPECT_EQ(r.notebook, pg.book);
    EXPECT_EQ(r.mode, 2);
    EXPECT_TRUE(pg.book->Selected);
}

TEST(DesignRelease, ClickKeepsSiblingsOnlyAndEmptyClickClears) {
    Page pg;
    pg.button->Selected = true;
    // Ctrl-click on an object in another container leaves only it.
    EXPECT_EQ(ClickSelect(pg.root, {220, 150}, true, pg.lay), pg.image);
    EXPECT_TRUE(pg.image->Selected);
    EXPECT_FALSE(pg.button->Selected);
    // Ctrl-click on a sibling adds it; again removes it.
    ClickSelect(pg.root, {390, 110}, true, pg.lay);
    EXPECT_TRUE(pg.edit->Selected && pg.image->Selected);
    ClickSelect(pg.root, {390, 110}, true, pg.lay);
    EXPECT_FALSE(pg.edit->Selected);
    // A click on the empty page clears everything.
    EXPECT_EQ(ClickSelect(pg.root, {550, 50}, false, pg.lay), nullptr);
    EXPECT_TRUE(SelectedObjects(pg.root).empty());
}

TEST(DesignRelease, BandSelectsTopLevelObjectsOnly) {
    Page pg;
    pg.image->Selected = true;
    BandSelect(pg.root, BandBox({0, 0}, {220, 120}), false, pg.lay);
    EXPECT_EQ(SelectedObjects(pg.root), (std::vector<TAuObject*>{pg.button, pg.group}));
    // With ctrl the band toggles.
    BandSelect(pg.root, BandBox({5, 5}, {20, 20}), true, pg.lay);
    EXPECT_EQ(SelectedObjects(pg.root), (std::vector<TAuObject*>{}));
    BandSelect(pg.root, BandBox({0, 290}, {20, 310}), true, pg.lay);
    EXPECT_EQ(SelectedObjects(pg.root), (std::vector<TAuObject*>{pg.book}));
}

} // namespace
} // namespace orv::editor::design
