#include "editor/undo.h"

#include <gtest/gtest.h>

#include <memory>

namespace orv::editor {
namespace {

UndoStep Step(int page, uint8_t fill, size_t size = 4) {
    return PageStep(page, std::vector<uint8_t>(size, fill));
}

// A step notes the selected objects anywhere below the page and the one the
// tree shows, by their places: child indexes from the page down.
TEST(DesignUndo, AStepNotesTheSelectionByPlaces) {
    model::TAuObject root(model::TAuObjectKind::Panel);
    auto& a = root.AddChild(std::make_unique<model::TAuObject>(model::TAuObjectKind::Button));
    auto& panel = root.AddChild(std::make_unique<model::TAuObject>(model::TAuObjectKind::Panel));
    panel.AddChild(std::make_unique<model::TAuObject>(model::TAuObjectKind::Label));
    auto& c = panel.AddChild(std::make_unique<model::TAuObject>(model::TAuObjectKind::Label));
    a.Selected = true;
    c.Selected = true;
    UndoStep step = Step(0, 1);
    NoteSelection(step, root, &c);
    EXPECT_EQ(step.selected, (std::vector<std::vector<size_t>>{{0}, {1, 1}}));
    EXPECT_EQ(step.focus, (std::vector<size_t>{1, 1}));
    // Noted again with the page itself in the tree and nothing selected.
    a.Selected = c.Selected = false;
    NoteSelection(step, root, nullptr);
    EXPECT_TRUE(step.selected.empty());
    EXPECT_TRUE(step.focus.empty());
}

TEST(DesignUndo, UndoAndRedoWalkBackAndForthAndANewChangeDropsRedo) {
    UndoHistory h;
    EXPECT_FALSE(h.CanUndo());
    h.Record(Step(0, 1)); // state 1 before the change to state 2
    h.Record(Step(0, 2)); // state 2 before the change to state 3
    UndoStep back = h.Undo(Step(0, 3));
    EXPECT_EQ(back.record, Step(0, 2).record);
    EXPECT_TRUE(h.CanRedo());
    EXPECT_EQ(h.RedoPage(), 0);
    back = h.Undo(back);
    EXPECT_EQ(back.record, Step(0, 1).record);
    EXPECT_FALSE(h.CanUndo());
    UndoStep fwd = h.Redo(back);
    EXPECT_EQ(fwd.record, Step(0, 2).record);
    fwd = h.Redo(fwd);
    EXPECT_EQ(fwd.record, Step(0, 3).record);
    EXPECT_FALSE(h.CanRedo());
    // Undo once, then change: the redo line is gone.
    back = h.Undo(fwd);
    h.Record(back);
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.UndoCount(), 2u);
}

TEST(DesignUndo, BoundedByStepsAndBytesDroppingTheOldest) {
    UndoHistory bySteps(3, 1 << 20);
    for (uint8_t i = 0; i < 5; ++i)
        bySteps.Record(Step(i, i));
    EXPECT_EQ(bySteps.UndoCount(), 3u);
    EXPECT_EQ(bySteps.Bytes(), 12u);
    EXPECT_EQ(bySteps.Undo(Step(9, 9)).page, 4);
    EXPECT_EQ(bySteps.UndoCount() + bySteps.RedoCount(), 3u); // the redo step counts

    UndoHistory byBytes(100, 250);
    for (uint8_t i = 0; i < 5; ++i)
        byBytes.Record(Step(i, i, 100));
    EXPECT_EQ(byBytes.UndoCount(), 2u);
    EXPECT_EQ(byBytes.Bytes(), 200u);
    // A single step larger than the limit is still kept: the last change
    // can always be undone.
    byBytes.Record(Step(7, 7, 1000));
    EXPECT_EQ(byBytes.UndoCount(), 1u);
    EXPECT_EQ(byBytes.UndoPage(), 7);
    byBytes.Clear();
    EXPECT_EQ(byBytes.Bytes(), 0u);
    EXPECT_FALSE(byBytes.CanUndo() || byBytes.CanRedo());
}

TEST(DesignUndo, AStepOfThePageListCountsEveryPageItKeeps) {
    UndoStep list;
    list.pageList = true;
    list.pages.push_back({"Home", {}, std::vector<uint8_t>(300, 1)});
    list.pages.push_back({"Page1", {}, std::vector<uint8_t>(200, 2)});
    UndoHistory h(100, 1 << 20);
    h.Record(Step(0, 1, 50));
    h.Record(std::move(list));
    EXPECT_TRUE(h.UndoIsPageList());
    EXPECT_EQ(h.Bytes(), 50u + 300 + 200 + 4 + 5 + 2 * sizeof(PageCopy));
    UndoStep back = h.Undo(Step(0, 3, 10));
    ASSERT_TRUE(back.pageList);
    EXPECT_EQ(back.pages[1].name, "Page1");
    EXPECT_FALSE(h.UndoIsPageList());
    EXPECT_FALSE(h.RedoIsPageList()); // the state it replaced was a page's
}

} // namespace
} // namespace orv::editor
