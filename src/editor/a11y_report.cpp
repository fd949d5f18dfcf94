/*
 * Builds the accessibility report: for one page, its objects in the model's reading order with
 * depth, object name, read-out name and role, plus the warnings of the check; for a project, one
 * such entry per page in page order. The page being edited is taken from the live record, and the
 * others are read through ReadProjectPage, with pages that fail marked unread. Also sums the
 * warnings and phrases that count for display.
 */
#include "editor/a11y_report.h"

#include "model/accessibility.h"
#include "model/project.h"

namespace orv::editor {

// Sums warnings over all pages; unread pages contribute 0.
int AccessibilityReport::WarningCount() const {
    int n = 0;
    for (const auto& p : pages)
        n += static_cast<int>(p.warnings.size());
    return n;
}

PageAccessibility CheckPageAccessibility(const model::TPageRecord& page, int index,
                                         const std::string& pageName) {
    PageAccessibility out;
    out.page = index;
    out.pageName = pageName;
    // A record with no root yields an entry with no rows and no warnings that is not marked
    // unread.
    if (!page.Root)
        return out;
    for (const model::TAuObject* o : model::AccessibleOrder(*page.Root)) {
        model::AccessibleFacts f = model::DescribeObject(*o);
        // Every ancestor adds one, starting from -1, so an object with a single parent gets depth
        // 0 and one with two ancestors gets depth 1.
        int depth = -1;
        for (const model::TAuObject* p = o->Parent(); p; p = p->Parent())
            ++depth;
        out.rows.push_back({PlaceOf(*o), depth, o->Name, f.name, model::RoleText(f.role)});
    }
    for (const model::AccessibilityWarning& w : model::CheckAccessibility(*page.Root))
        out.warnings.push_back({PlaceOf(*w.object), w.object->Name, model::WarningText(w)});
    return out;
}

AccessibilityReport CheckProjectAccessibility(const model::ProjectPages& pages, Reporter& r) {
    AccessibilityReport report;
    for (size_t i = 0; i < pages.project.Pages.size(); ++i) {
        const int index = static_cast<int>(i);
        const std::string& name = pages.project.Pages[i]->Name;
        // The live record is used only when it exists; otherwise the live page is read like any
        // other.
        if (index == pages.livePage && pages.live) {
            report.pages.push_back(CheckPageAccessibility(*pages.live, index, name));
            continue;
        }
        model::TPageRecord page;
        // A failed read and a read that produces no root both give an unread entry, so the page
        // still appears in the report.
        if (!model::ReadProjectPage(pages.project, index, pages.projectFile, page, r) ||
            !page.Root) {
            PageAccessibility unread;
            unread.page = index;
            unread.pageName = name;
            unread.unread = true;
            report.pages.push_back(std::move(unread));
            continue;
        }
        report.pages.push_back(CheckPageAccessibility(page, index, name));
    }
    return report;
}

std::string WarningCountText(int count) {
    // Zero and negative counts both read as no warnings.
    if (count <= 0)
        return "Accessibility: no warnings";
    if (count == 1)
        return "Accessibility: 1 warning";
    return "Accessibility: " + std::to_string(count) + " warnings";
}

} // namespace orv::editor
