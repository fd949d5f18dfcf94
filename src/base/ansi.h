// Text at the Windows API boundary. Text inside the program is UTF-8; it
// becomes UTF-16 only for the wide functions, and what those return comes
// back as UTF-8, so every character and every file name survives.
// Windows only (ansi_win32.cpp, the one module where the program meets the
// platform's code pages): natively nothing defines these.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// UTF-8 to UTF-16. Every byte counts, NUL bytes included; an ill-formed
// sequence becomes U+FFFD. Empty for empty text.
std::wstring Widen(std::string_view text);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD. A view of a C
// string stops at its NUL; a string keeps its inner NULs. Empty for empty
// text.
std::string Narrow(std::wstring_view text);

} // namespace orv
