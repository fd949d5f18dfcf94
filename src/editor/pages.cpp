#include "editor/pages.h"

#include <utility>

namespace orv::editor {

std::string FreePageName(const model::TAuProject& project) {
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
    if (!model::StorePageInCache(*entry, content, r))
        return -1;
    project.Pages.push_back(std::move(entry));
    project.Modified = true;
    return static_cast<int>(project.Pages.size()) - 1;
}

int AddPage(model::TAuProject& project, Reporter& r) {
    std::string name = FreePageName(project);
    if (name.empty())
        return -1;
    return AppendPage(project, *model::MakeBlankPage(name), r);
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
