// Characters of UTF-8 text as a reader sees them: code points decoded from
// the bytes, grouped into characters (a base with the combining marks,
// variation selectors, emoji modifiers and joined code points that belong
// to it), and the columns each character takes (two for the wide
// characters of East Asian scripts and for emoji, one otherwise).
// Measuring, wrapping and drawing work on these, so a character is never
// split between two pieces of a line or two runs of a font.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv::gfx {

// One code point decoded at a byte offset: its value and how many bytes it
// takes. A byte that does not start a well-formed sequence decodes as
// U+FFFD of one byte, so decoding always moves on.
struct CodePoint {
    char32_t value = 0;
    size_t length = 1;
};
CodePoint DecodeUtf8(std::string_view text, size_t at);

// Whether a code point belongs to the character before it rather than
// starting one of its own: combining marks, enclosing marks, variation
// selectors, emoji modifiers, tags, the zero-width joiner, the vowel and
// final jamo of Hangul syllables written out.
bool ExtendsCharacter(char32_t cp);

// Whether a character starting with this code point is shown twice as wide
// as a Latin letter: CJK ideographs, kana, Hangul, full-width forms and
// emoji.
bool IsWideChar(char32_t cp);

// The byte offset where the character that starts at `at` ends (the next
// character boundary); text.size() at most.
size_t NextCharBoundary(std::string_view text, size_t at);

// How many characters text holds.
size_t CountChars(std::string_view text);

// The columns text takes: two for every wide character, one for any other.
size_t CountColumns(std::string_view text);

// The longest start of text, ending on a character boundary, that takes at
// most `columns` columns.
std::string_view PrefixOfColumns(std::string_view text, size_t columns);

// UTF-8 to UTF-16 and back, for drawing through UTF-16 interfaces and for
// tests. Ill-formed bytes become U+FFFD; an unpaired surrogate becomes
// U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

// The code points of UTF-16 text, one at each offset that does not hold the
// second half of a pair; `length` counts UTF-16 units.
struct Utf16Point {
    char32_t value = 0;
    size_t length = 1;
};
Utf16Point DecodeUtf16(std::u16string_view text, size_t at);

} // namespace orv::gfx
