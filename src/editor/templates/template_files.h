// What the page template window decides without a window: which groups and
// templates it lists and in what order, the path it hands back, and adding
// a page as a new numbered template of a group.
#pragma once

#include "base/report.h"
#include "gfx/codecs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::editor {

// Names sorted without regard to ASCII case (the order Windows lists a
// folder in); names that differ only in case keep a fixed order.
void SortNamesNoCase(std::vector<std::string>& names);

// The template groups: the sub-folders of root, sorted by SortNamesNoCase.
// Empty when root is missing.
std::vector<std::string> TemplateGroups(const std::string& root);
// The files of a group folder, sorted likewise; empty when the folder is
// missing (it may vanish while the window is open).
std::vector<std::string> TemplateFiles(const std::string& groupFolder);

// The path of a chosen template: root, group and item joined; empty when
// there is no group or no item.
std::string ChosenTemplatePath(const std::string& root, const std::string& group,
                               const std::string& item);

// The name of the next template of a group folder: 001, 002, ..., the first
// for which neither a file nor a folder of that name exists.
std::string NextPageTemplateName(const std::string& groupFolder);

// Writes a page template into groupFolder under NextPageTemplateName:
// record is the page record as the page host writes it, preview its
// thumbnail. name gets the file's name. When writing fails the failure is
// reported once and no file of that name is left.
bool AddPageTemplate(const std::string& groupFolder, const std::vector<uint8_t>& record,
                     const gfx::Image& preview, Reporter& r, std::string& name);

} // namespace orv::editor
