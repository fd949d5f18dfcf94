// Page-list commands on the project: add, duplicate, delete and move.
#pragma once

#include "base/report.h"
#include "model/project.h"

#include <string>

namespace orv::editor {

// "Page" followed by the smallest number from 1 that no page uses (names
// compared exactly: "page1" leaves "Page1" free); empty when 1..10000 are
// all taken.
std::string FreePageName(const model::TAuProject& project);

// Appends a page under the next free name whose record is content (its
// caption left as given), stored in the entry's cache. Returns the new
// index, or -1 when no name is free or the record cannot be stored.
int AppendPage(model::TAuProject& project, const model::TPageRecord& content, Reporter& r);
// Add Page: a blank page captioned with its name, of the main page's size
// (the main page read from its cache or from projectFile).
int AddPage(model::TAuProject& project, Reporter& r, const std::string& projectFile = {});

// Removes page index (later pages move up); false when there is none.
bool DeletePage(model::TAuProject& project, int index);

// Moves page index one place up (-1) or down (+1); false at either end.
bool MovePage(model::TAuProject& project, int index, int step);

} // namespace orv::editor
