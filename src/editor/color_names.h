// The names the editor gives colours, one table for every place that shows
// or lists them: the inspector's colour cells, the action editor's colour
// row and its colour lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::editor {

struct NamedColor {
    const char* name;
    int32_t value;
};

// The named colours in list order: the 16 standard colours, the 4 extended
// ones, then the system colours by number (0 to 24 and 26 to 30; the
// platform has no system colour 25).
const std::vector<NamedColor>& NamedColors();

// The name of a colour in that table, or "Custom" for any other value.
std::string ColorName(int32_t color);

} // namespace orv::editor
