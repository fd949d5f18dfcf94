/*
 * Lists template groups and their files in case-insensitive order, builds the path of a chosen
 * template, and writes a page as a new numbered template of a group. TemplateGroups and
 * TemplateFiles both go through SortedEntries, which turns a missing or unlistable folder into an
 * empty list. AddPageTemplate picks a free name first, builds the whole file in a memory stream,
 * and only then hands the bytes to SaveTemplateBytes.
 */
#include "editor/templates/template_files.h"

#include "base/fsys.h"
#include "base/stream.h"
#include "model/object_template.h"
#include "model/page_template.h"

#include <algorithm>

namespace orv::editor {

namespace {

// Folds only ASCII capitals; any other byte, including each byte of a UTF-8 sequence, compares as
// it is.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::vector<std::string> SortedEntries(const std::string& folder, bool dirs) {
    std::vector<std::string> names;
    // An empty folder name is refused before the file system is touched, and a listing that fails
    // gives an empty list rather than a partial one.
    if (folder.empty() || !fsys::DirectoryExists(folder) || !fsys::ListDir(folder, dirs, names))
        return {};
    SortNamesNoCase(names);
    return names;
}

} // namespace

void SortNamesNoCase(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Folded bytes are compared as unsigned, so bytes above 0x7F sort after ASCII. Example:
        // "abc" against "ABD" first differs at index 2, where 'c' < 'd', so "abc" comes first.
        size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            char x = Lower(a[i]), y = Lower(b[i]);
            if (x != y)
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        }
        // When one name is a prefix of the other after folding, the shorter comes first: "Ab"
        // before "abc".
        if (a.size() != b.size())
            return a.size() < b.size();
        // Names equal after folding, such as "A" and "a", fall back to plain byte order ("A"
        // first), so the order is strict and fixed.
        return a < b;
    });
}

std::vector<std::string> TemplateGroups(const std::string& root) {
    return SortedEntries(root, true);
}

std::vector<std::string> TemplateFiles(const std::string& groupFolder) {
    return SortedEntries(groupFolder, false);
}

std::string ChosenTemplatePath(const std::string& root, const std::string& group,
                               const std::string& item) {
    if (group.empty() || item.empty())
        return {};
    return fsys::Join(fsys::Join(root, group), item);
}

std::string NextPageTemplateName(const std::string& groupFolder) {
    // A name counts as taken when a file or a folder of that name is in the group folder, so the
    // new template never lands on an existing entry.
    return model::NextTemplateName("", [&](const std::string& name) {
        std::string path = fsys::Join(groupFolder, name);
        return fsys::FileExists(path) || fsys::DirectoryExists(path);
    });
}

bool AddPageTemplate(const std::string& groupFolder, const std::vector<uint8_t>& record,
                     const gfx::Image& preview, Reporter& r, std::string& name) {
    // name is set before writing, so the caller has it even when the write fails.
    name = NextPageTemplateName(groupFolder);
    std::string file = fsys::Join(groupFolder, name);
    MemoryStream m;
    bool written = model::WriteTemplate(
        m, model::kPageTemplateMagic,
        [&](Stream& body) {
            body.WriteBytes(record);
            return true;
        },
        preview, model::code::kWritePageTemplate, file, r);
    if (!written) {
        // Only a missing preview fails without a report of its own.
        if (preview.Empty())
            r.ReportFileError(model::code::kWritePageTemplate, file);
        return false;
    }
    // Written beside the file and moved over it when complete, so a failure
    // leaves nothing under the template's name.
    return model::SaveTemplateBytes(file, m.Data(), model::code::kWritePageTemplate, r);
}

} // namespace orv::editor
