// Whole numbers typed by the user into the editor's number fields (the
// inspector's number rows and the number boxes of its dialogs). A number
// never wraps on its way into a stored field: it is clamped where the field
// has limits, and refused like any other text that is no number where it
// has none.
#pragma once

#include <cstdint>
#include <string>

namespace orv::editor {

// A decimal integer with an optional sign and blanks around it; nothing
// else. Digits beyond what int64_t holds saturate at its bounds, so a
// caller still tells a number far too big from a text that is no number.
bool ParseWholeNumber(const std::string& text, int64_t& value);

// The text as a number clamped to lo..hi; false when it is no number.
bool ParseClamped(const std::string& text, int64_t lo, int64_t hi, int64_t& value);
bool ParseClamped(const std::string& text, int lo, int hi, int& value);

// The text as a number inside lo..hi; false when it is no number or lies
// outside them.
bool ParseInRange(const std::string& text, int64_t lo, int64_t hi, int64_t& value);

} // namespace orv::editor
