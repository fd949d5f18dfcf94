// Text conversion at the Windows API boundary. Stored strings hold bytes of
// the ANSI code page and are never re-encoded; they become UTF-16 only for
// the wide functions, and what those return comes back the same way.
// Windows only (ansi_win32.cpp): natively nothing defines these.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// ANSI bytes to UTF-16. Every byte counts, NUL bytes included; empty for
// empty text or bytes the platform refuses.
std::wstring Widen(std::string_view text);
// UTF-16 to ANSI bytes; characters the code page lacks become its default
// character. A view of a C string stops at its NUL; a string keeps its
// inner NULs. Empty for empty text or text the platform refuses.
std::string Narrow(std::wstring_view text);

} // namespace orv
