// The editor's undo history. A step is the whole record of one page as the
// page writer wrote it just before a change, so undoing loads bytes that
// the ordinary page reader takes, and no second description of a page's
// data exists; only a step of objects moved or sized keeps just their
// bounds. A change to the page list keeps every page: its name, its
// object summary and its record. The history is bounded by a number of
// steps and by the bytes it holds; the oldest steps go first.
#pragma once

#include "model/project.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace orv::editor {

struct PageCopy {
    std::string name;
    model::TObjectInfo summary;
    std::vector<uint8_t> record;
};

// Where one object was (its place among its parents' children) and its
// bounds in page units.
struct BoundsCopy {
    std::vector<size_t> place;
    int left = 0, top = 0, width = 0, height = 0;
};

struct UndoStep {
    int page = -1;               // the page's index in the project
    std::vector<uint8_t> record; // its page record
    // A step that only moved or sized objects keeps their bounds alone
    // (record stays empty): bringing them back needs no page read again.
    std::vector<BoundsCopy> bounds;
    bool pageList = false; // a step of the page list: every page in pages
    std::vector<PageCopy> pages;
    // With the page list, the project's own lists: renaming a page changes
    // the actions in them as well.
    model::TAuActions onStart, onExit;
    // The objects selected when the step was taken, by their places, and
    // the one the page tree showed (empty: the page itself). Going back to
    // the step selects them again: the selection stays on what it changed.
    std::vector<std::vector<size_t>> selected;
    std::vector<size_t> focus;
    size_t Bytes() const;
};

// A step of one page.
inline UndoStep PageStep(int page, std::vector<uint8_t> record) {
    UndoStep s;
    s.page = page;
    s.record = std::move(record);
    return s;
}

// A step of objects of one page moved or sized.
inline UndoStep BoundsStep(int page, std::vector<BoundsCopy> bounds) {
    UndoStep s;
    s.page = page;
    s.bounds = std::move(bounds);
    return s;
}

// Notes in step the objects of the page under root that are selected, and
// focus (the object the page tree shows, null for the page itself).
void NoteSelection(UndoStep& step, const model::TAuObject& root, const model::TAuObject* focus);

class UndoHistory {
public:
    static constexpr size_t kMaxSteps = 100;
    static constexpr size_t kMaxBytes = 64u << 20;

    explicit UndoHistory(size_t maxSteps = kMaxSteps, size_t maxBytes = kMaxBytes)
        : maxSteps_(maxSteps), maxBytes_(maxBytes) {}

    // A change is about to be made; before is the state it leaves. Redo
    // steps are dropped: they belong to another line of changes.
    void Record(UndoStep before);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The page the next undo or redo changes, or -1.
    int UndoPage() const { return undo_.empty() ? -1 : undo_.back().page; }
    int RedoPage() const { return redo_.empty() ? -1 : redo_.back().page; }
    // Whether the next undo or redo changes the page list.
    bool UndoIsPageList() const { return !undo_.empty() && undo_.back().pageList; }
    bool RedoIsPageList() const { return !redo_.empty() && redo_.back().pageList; }
    // Whether the next undo or redo only moves or sizes objects, and the
    // step it takes (call only when it can).
    bool UndoIsBounds() const { return !undo_.empty() && !undo_.back().bounds.empty(); }
    bool RedoIsBounds() const { return !redo_.empty() && !redo_.back().bounds.empty(); }
    const UndoStep& NextUndo() const { return undo_.back(); }
    const UndoStep& NextRedo() const { return redo_.back(); }
    // Takes the state to go back to; current (the same page as it is now)
    // is kept for Redo. Call only when CanUndo.
    UndoStep Undo(UndoStep current);
    // The reverse of Undo. Call only when CanRedo.
    UndoStep Redo(UndoStep current);
    void Clear();

    size_t UndoCount() const { return undo_.size(); }
    size_t RedoCount() const { return redo_.size(); }
    // Bytes held by the steps of both directions.
    size_t Bytes() const { return bytes_; }

private:
    void Push(std::deque<UndoStep>& to, UndoStep step);
    UndoStep Pop(std::deque<UndoStep>& from);
    void Trim();

    size_t maxSteps_, maxBytes_;
    std::deque<UndoStep> undo_, redo_;
    size_t bytes_ = 0;
};

} // namespace orv::editor
