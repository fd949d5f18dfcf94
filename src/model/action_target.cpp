/*
 * Applies the changes an action left waiting on a fading control, then raises the text-shown
 * callback once if caption or lines changed.
 */
#include "model/action_target.h"

namespace orv::model {

void ApplyPendingChanges(ActionTarget& target) {
    // The pending set is taken out and cleared first, so a setter that queues new changes keeps
    // them for the next fade.
    ActionTarget::Pending p = std::move(target.pending);
    target.pending = {};
    if (p.caption)
        target.SetCaption(*p.caption);
    if (p.lines)
        target.SetLines(*p.lines);
    if (p.picture)
        target.SetPicture(*p.picture ? &**p.picture : nullptr);
    if (p.file)
        target.LoadFile(*p.file);
    if ((p.caption || p.lines) && target.pendingTextShown) {
        auto told = std::move(target.pendingTextShown);
        target.pendingTextShown = nullptr;
        told();
    }
}

} // namespace orv::model
