/*
 * Keeps one remembered folder per PickerPurpose for the life of the process, always held without a
 * trailing backslash, and turns a project title into a proposed executable path beside the project
 * folder.
 */
#include "editor/pickers.h"

#include "base/fsys.h"
#include "base/path.h"

#include <array>

namespace orv::editor {

namespace {
// Indexed by the PickerPurpose value, so it needs one slot per enumerator (Open is 0,
// PublishTarget is 1).
std::array<std::string, 2> gLastFolders;
} // namespace

std::string LastPickedFolder(PickerPurpose purpose, const std::string& fallback) {
    const std::string& last = gLastFolders[static_cast<size_t>(purpose)];
    return last.empty() ? fallback : last;
}

void RememberPickedFolder(PickerPurpose purpose, const std::string& folder) {
    gLastFolders[static_cast<size_t>(purpose)] = ExcludeTrailingBackslash(folder);
}

void ForgetPickedFolders() {
    for (std::string& f : gLastFolders)
        f.clear();
}

std::string ProposedSingleFile(const std::string& projectFolder, const std::string& title) {
    std::string name;
    for (char c : title) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            continue;
        name += c;
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(name.begin());
    if (name.empty())
        name = "Menu";
    return fsys::Join(ExtractFileDir(ExcludeTrailingBackslash(projectFolder)), name + ".exe");
}

} // namespace orv::editor
