// UTF-8, the encoding of all text inside the program: stored strings,
// names, paths and messages. These helpers walk and check it and convert
// it to and from UTF-16 without the platform, so the portable layers and
// their tests can use them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// True when every byte is below 0x80 (the text is the same in every code
// page the program reads).
bool IsAscii(std::string_view s);

// True when s is well-formed UTF-8: shortest forms only, no surrogates,
// nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s);

// The character at s[i], advancing i past it. A byte that does not start
// a well-formed sequence gives U+FFFD and advances by one byte.
char32_t NextChar(std::string_view s, size_t& i);

// Appends the UTF-8 form of c (U+FFFD for surrogates and values above
// U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

// s with every ill-formed sequence replaced by U+FFFD; s itself when it is
// well-formed.
std::string ToValidUtf8(std::string_view s);

// Conversions to and from UTF-16. Ill-formed input becomes U+FFFD (an
// unpaired surrogate in UTF-16, an ill-formed sequence in UTF-8).
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// The number of characters (code points) in s.
size_t CountChars(std::string_view s);

} // namespace orv
