// Legacy stored text: bytes of a Windows ANSI code page, as older project
// files, object files, templates and clipboard data hold them. Everything
// inside the program is UTF-8; these conversions run only where that legacy
// form is read or written.
//
// The code page is the machine's: on Windows the process's ANSI code page
// (double-byte ones such as 932, 936, 949 and 950 included), natively 1252
// unless a test or tool chooses another.
#pragma once

#include <string>
#include <string_view>

namespace orv {

inline constexpr int kNativeDefaultCodePage = 1252;
inline constexpr int kUtf8CodePage = 65001;

// The code page legacy text is read and written in.
int LegacyCodePage();
// Chooses it (tests, tools); 0 goes back to the machine's. False, with
// nothing changed, for a code page this machine cannot convert.
bool SetLegacyCodePage(int codePage);
// Whether this machine can convert text of the code page.
bool IsKnownCodePage(int codePage);

// Legacy bytes to UTF-8. Never fails: bytes that are no character of the
// code page become U+FFFD (on Windows: the platform's default character).
std::string LegacyToUtf8(std::string_view bytes, int codePage);
std::string LegacyToUtf8(std::string_view bytes);

// UTF-8 to legacy bytes, exactly: false, with out unchanged, when a
// character has no form of its own in the code page (nothing is
// approximated, so text that converts reads back as the same characters).
bool Utf8ToLegacy(std::string_view utf8, std::string& out, int codePage);
bool Utf8ToLegacy(std::string_view utf8, std::string& out);

namespace detail {
// The platform halves (codepage_posix.cpp natively, ansi_win32.cpp on
// Windows), called with text that is not plain ASCII.
int MachineCodePage();
bool PlatformKnowsCodePage(int codePage);
std::string PlatformDecode(std::string_view bytes, int codePage);
bool PlatformEncode(std::string_view utf8, std::string& out, int codePage);
} // namespace detail

} // namespace orv
