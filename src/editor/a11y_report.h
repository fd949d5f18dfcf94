// What a screen reader meets on every page of a project, and what the
// accessibility check warns about there: the editor's check window and the
// publish dialog's warning count are made from this.
#pragma once

#include "base/report.h"
#include "editor/objects.h"
#include "model/references.h"

#include <string>
#include <vector>

namespace orv::editor {

// One object as a screen reader meets it.
struct AccessibleRow {
    ObjectPlace place;  // where it stands on its page
    int depth = 0;      // 0 for the page's own objects, 1 for what they hold, ...
    std::string object; // its object name
    std::string name;   // what is read out
    std::string role;   // "push button", "text", ...
};

// One warning of the check, on an object.
struct AccessibleWarning {
    ObjectPlace place;
    std::string object;
    std::string text; // as the check lists it
};

struct PageAccessibility {
    int page = -1;
    std::string pageName;
    bool unread = false; // the page could not be read
    std::vector<AccessibleRow> rows;
    std::vector<AccessibleWarning> warnings;
};

struct AccessibilityReport {
    std::vector<PageAccessibility> pages;
    int WarningCount() const;
};

// The report of one page's record.
PageAccessibility CheckPageAccessibility(const model::TPageRecord& page, int index,
                                         const std::string& pageName);
// The report of every page of the project in order: the live page as it
// stands in the editor, the others read from their cache or the file. A
// page that cannot be read is listed as unread (and reported to r).
AccessibilityReport CheckProjectAccessibility(const model::ProjectPages& pages, Reporter& r);

// "Accessibility: no warnings", "Accessibility: 1 warning",
// "Accessibility: 3 warnings".
std::string WarningCountText(int count);

} // namespace orv::editor
