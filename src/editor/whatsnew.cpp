/*
 * Decides from the recorded and the own version whether What's New opens and whether its check box
 * is offered.
 */
#include "editor/whatsnew.h"

namespace orv::editor {

WhatsNewPlan PlanWhatsNew(bool forced, bool tipsExist, const std::string& recordedVersion,
                          const std::string& ownVersion) {
    WhatsNewPlan plan;
    bool seen = recordedVersion == ownVersion;
    plan.show = tipsExist && (forced || !seen);
    plan.offerCheckBox = !seen;
    return plan;
}

} // namespace orv::editor
