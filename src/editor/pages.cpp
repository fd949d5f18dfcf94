/*
 * Page-list commands that edit the project's Pages vector and set Modified after each change they
 * make. AddPage builds a blank record sized like the main page and passes it to AppendPage.
 * AppendPage takes its name from FreePageName and stores the record in a new entry's cache before
 * appending that entry. DeletePage and MovePage check the index first and change nothing when it
 * is out of range.
 */
#include "editor/pages.h"

#include <utility>

namespace orv::editor {

std::string FreePageName(const model::TAuProject& project) {
    // The search is linear and stops at the first gap: with Page1 and Page3 taken it returns
    // Page2, and with Page1 to Page5 taken it calls FindPage six times.
    for (int n = 1; n <= 10000; ++n) {
        std::string name = "Page" + std::to_string(n);
        if (project.FindPage(name) < 0)
            return name;
    }
    return {};
}

int AppendPage(model::TAuProject& project, const model::TPageRecord& content, Reporter& r) {
    std::string name = FreePageName(project);
    if (name.empty())
        return -1;
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = name;
    // The entry joins the list only after its record is stored, so a storing failure leaves Pages
    // and Modified as they were.
    if (!model::StorePageInCache(*entry, content, r))
        return -1;
    project.Pages.push_back(std::move(entry));
    project.Modified = true;
    return static_cast<int>(project.Pages.size()) - 1;
}

int AddPage(model::TAuProject& project, Reporter& r, const std::string& projectFile) {
    std::string name = FreePageName(project);
    if (name.empty())
        return -1;
    auto page = model::MakeBlankPage(name);
    // A page switched to in place plays in the main page's window, which
    // keeps its size: a new page starts at that size.
    if (!project.Pages.empty()) {
        // The main page is always index 0; a project without pages keeps the blank page's default
        // size.
        model::TPageRecord main;
        RecordingReporter quiet; // a main page that cannot be read leaves the default size
        if (model::ReadProjectPage(project, 0, projectFile, main, quiet)) {
            page->Width = main.Width;
            page->Height = main.Height;
        }
    }
    return AppendPage(project, *page, r);
}

bool DeletePage(model::TAuProject& project, int index) {
    if (index < 0 || index >= static_cast<int>(project.Pages.size()))
        return false;
    project.Pages.erase(project.Pages.begin() + index);
    project.Modified = true;
    return true;
}

bool MovePage(model::TAuProject& project, int index, int step) {
    int to = index + step;
    int count = static_cast<int>(project.Pages.size());
    if ((step != 1 && step != -1) || index < 0 || index >= count || to < 0 || to >= count)
        return false;
    std::swap(project.Pages[static_cast<size_t>(index)], project.Pages[static_cast<size_t>(to)]);
    project.Modified = true;
    return true;
}

} // namespace orv::editor
