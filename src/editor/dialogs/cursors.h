// The cursors a page object can show, as the cursor dialog lists them: the
// platform's stock cursors (numbers 0 and below) and the program's own
// (1 to 15), each with the name the inspector shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::editor::dialogs {

struct CursorEntry {
    const char* name;
    int number;
};

// The two tabs' entries, in the order listed.
const std::vector<CursorEntry>& SystemCursors();
const std::vector<CursorEntry>& AdditionalCursors();

// The name of a cursor number: looked up among the program's cursors when
// positive, among the stock cursors otherwise; empty when none has it.
std::string CursorName(int number);

} // namespace orv::editor::dialogs
