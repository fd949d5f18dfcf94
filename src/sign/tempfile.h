// The file a program is signed into before it replaces the program.
#pragma once

#include <cstdio>
#include <string>

namespace orv::sign {

// Creates a new, empty file beside `target` (in its folder, named after it
// with a unique ending) and opens it for writing. The name is taken only
// when nothing has it: an existing file or link of that name is neither
// opened nor followed, and another name is tried. Null when no file could
// be created.
std::FILE* CreateFileBeside(const std::string& target, std::string& path);

} // namespace orv::sign
