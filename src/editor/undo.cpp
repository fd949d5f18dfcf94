/*
 * Keeps bounded undo and redo stacks of UndoStep, each a deque whose back is the next step to
 * take. Steps enter and leave the stacks only through Push and Pop, apart from Trim and Clear, and
 * each of these adjusts bytes_ by the step's Bytes, so bytes_ matches what is held. Record, Undo
 * and Redo each move steps and then call Trim.
 */
#include "editor/undo.h"

#include "editor/objects.h"

#include <functional>
#include <utility>

namespace orv::editor {

void NoteSelection(UndoStep& step, const model::TAuObject& root, const model::TAuObject* focus) {
    step.selected.clear();
    // Held in a std::function so the lambda can call itself; it visits every descendant
    // depth-first, parents before children, and root itself is not checked.
    std::function<void(const model::TAuObject&)> walk = [&](const model::TAuObject& o) {
        for (const auto& c : o.Children()) {
            if (c->Selected)
                step.selected.push_back(PlaceOf(*c));
            walk(*c);
        }
    };
    walk(root);
    step.focus = focus ? PlaceOf(*focus) : std::vector<size_t>();
}

size_t UndoStep::Bytes() const {
    // An estimate: vector contents plus the fixed struct sizes; onStart and onExit are not
    // counted.
    size_t n = record.size() + focus.size() * sizeof(size_t);
    for (const auto& p : selected)
        n += p.size() * sizeof(size_t);
    for (const auto& b : bounds)
        n += sizeof(BoundsCopy) + b.place.size() * sizeof(size_t);
    for (const auto& p : pages)
        n += p.name.size() + p.record.size() + sizeof(PageCopy);
    return n;
}

void UndoHistory::Record(UndoStep before) {
    // Popping one by one through Pop keeps bytes_ in step; clearing the deque directly would leave
    // their bytes counted.
    while (!redo_.empty())
        Pop(redo_);
    Push(undo_, std::move(before));
    Trim();
}

UndoStep UndoHistory::Undo(UndoStep current) {
    UndoStep back = Pop(undo_);
    Push(redo_, std::move(current));
    Trim();
    return back;
}

UndoStep UndoHistory::Redo(UndoStep current) {
    UndoStep forward = Pop(redo_);
    Push(undo_, std::move(current));
    Trim();
    return forward;
}

void UndoHistory::Clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
}

void UndoHistory::Push(std::deque<UndoStep>& to, UndoStep step) {
    // Bytes counts sizes, not capacity, so this frees spare capacity that the count would not see.
    step.record.shrink_to_fit();
    bytes_ += step.Bytes();
    to.push_back(std::move(step));
}

UndoStep UndoHistory::Pop(std::deque<UndoStep>& from) {
    UndoStep s = std::move(from.back());
    from.pop_back();
    bytes_ -= s.Bytes();
    return s;
}

// Drops the oldest undo steps, then the farthest redo steps, until both
// limits hold; the newest step of each direction is always kept.
void UndoHistory::Trim() {
    auto over = [&] { return undo_.size() + redo_.size() > maxSteps_ || bytes_ > maxBytes_; };
    // The front of undo_ is its oldest step, and the front of redo_ is the step farthest from the
    // current state.
    while (over() && undo_.size() > 1) {
        bytes_ -= undo_.front().Bytes();
        undo_.pop_front();
    }
    while (over() && redo_.size() > 1) {
        bytes_ -= redo_.front().Bytes();
        redo_.pop_front();
    }
}

} // namespace orv::editor
