// When the What's New window shows and what closing it records: it is
// shown at start-up once per program version (SYSTEM/Version in
// Orvexa.ini), unless the user keeps "Show this on startup" checked, and
// never without Tips.rtf.
#pragma once

#include <string>

namespace orv::editor {

struct WhatsNewPlan {
    bool show = false;
    // The "Show this on startup" check box: offered only while the version
    // recorded is not this program's.
    bool offerCheckBox = false;
};

// forced: opened from the Help menu rather than at start-up.
WhatsNewPlan PlanWhatsNew(bool forced, bool tipsExist, const std::string& recordedVersion,
                          const std::string& ownVersion);

// Whether closing the window records the own version (so it is not shown
// at the next start): the check box was offered and left unchecked.
inline bool RecordsVersion(const WhatsNewPlan& plan, bool showOnStartup) {
    return plan.show && plan.offerCheckBox && !showOnStartup;
}

} // namespace orv::editor
