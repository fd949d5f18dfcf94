/*
 * Decodes and encodes UTF-8 and UTF-16 and splits text into characters as a reader sees them. Such
 * a character is a base code point with the marks, joined code points and flag pair that attach to
 * it, and CR LF counts as one. NextCharBoundary is the single step of this segmentation;
 * CountChars, CountColumns and PrefixOfColumns all iterate with it. Width in columns is judged by
 * each character's first code point against a table of wide ranges. Malformed input never stops a
 * loop: both decoders turn it into U+FFFD consuming one unit, so every call advances.
 */
#include "gfx/textchars.h"

#include <algorithm>
#include <iterator>

namespace orv::gfx {

namespace {

// Returned for every malformed or out-of-range position, always with length 1 so callers move
// forward.
constexpr char32_t kReplacement = 0xFFFD;

// Inclusive at both ends.
struct Range {
    char32_t first, last;
};

// upper_bound finds the first range starting after cp, so only the range before it can hold cp.
// For cp 0x0400 against {0x0300, 0x036F} and {0x0483, 0x0489}, it lands on the second range; the
// first ends below 0x0400, so the result is false.
bool InRanges(char32_t cp, const Range* begin, const Range* end) {
    // Ranges are sorted and do not overlap.
    const Range* it =
        std::upper_bound(begin, end, cp, [](char32_t v, const Range& r) { return v < r.first; });
    return it != begin && cp <= std::prev(it)->last;
}

// Marks and other code points that belong to the character before them,
// outside the Indic blocks (handled by their shared layout below).
constexpr Range kExtending[] = {
    {0x0300, 0x036F},   {0x0483, 0x0489},   {0x0591, 0x05BD},   {0x05BF, 0x05BF},
    {0x05C1, 0x05C2},   {0x05C4, 0x05C5},   {0x05C7, 0x05C7},   {0x0610, 0x061A},
    {0x064B, 0x065F},   {0x0670, 0x0670},   {0x06D6, 0x06DC},   {0x06DF, 0x06E4},
    {0x06E7, 0x06E8},   {0x06EA, 0x06ED},   {0x0711, 0x0711},   {0x0730, 0x074A},
    {0x07A6, 0x07B0},   {0x07EB, 0x07F3},   {0x07FD, 0x07FD},   {0x0816, 0x0819},
    {0x081B, 0x0823},   {0x0825, 0x0827},   {0x0829, 0x082D},   {0x0859, 0x085B},
    {0x0898, 0x089F},   {0x08CA, 0x08E1},   {0x08E3, 0x08FF},   {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E},   {0x0EB1, 0x0EB1},   {0x0EB4, 0x0EBC},
    {0x0EC8, 0x0ECE},   {0x0F18, 0x0F19},   {0x0F35, 0x0F35},   {0x0F37, 0x0F37},
    {0x0F39, 0x0F39},   {0x0F3E, 0x0F3F},   {0x0F71, 0x0F84},   {0x0F86, 0x0F87},
    {0x0F8D, 0x0FBC},   {0x0FC6, 0x0FC6},   {0x102B, 0x103E},   {0x1056, 0x1059},
    {0x105E, 0x1060},   {0x1062, 0x1064},   {0x1067, 0x106D},   {0x1071, 0x1074},
    {0x1082, 0x108D},   {0x108F, 0x108F},   {0x109A, 0x109D},   {0x1160, 0x11FF},
    {0x135D, 0x135F},   {0x1712, 0x1715},   {0x1732, 0x1734},   {0x1752, 0x1753},
    {0x1772, 0x1773},   {0x17B4, 0x17D3},   {0x17DD, 0x17DD},   {0x180B, 0x180F},
    {0x1885, 0x1886},   {0x18A9, 0x18A9},   {0x1920, 0x193B},   {0x1A17, 0x1A1B},
    {0x1A55, 0x1A7F},   {0x1AB0, 0x1AFF},   {0x1B00, 0x1B04},   {0x1B34, 0x1B44},
    {0x1B6B, 0x1B73},   {0x1B80, 0x1B82},   {0x1BA1, 0x1BAD},   {0x1BE6, 0x1BF3},
    {0x1C24, 0x1C37},   {0x1CD0, 0x1CD2},   {0x1CD4, 0x1CE8},   {0x1CED, 0x1CED},
    {0x1CF4, 0x1CF4},   {0x1CF7, 0x1CF9},   {0x1DC0, 0x1DFF},   {0x200D, 0x200D},
    {0x20D0, 0x20F0},   {0x2CEF, 0x2CF1},   {0x2D7F, 0x2D7F},   {0x2DE0, 0x2DFF},
    {0x302A, 0x302F},   {0x3099, 0x309A},   {0xA66F, 0xA672},   {0xA674, 0xA67D},
    {0xA69E, 0xA69F},   {0xA6F0, 0xA6F1},   {0xA802, 0xA802},   {0xA806, 0xA806},
    {0xA80B, 0xA80B},   {0xA823, 0xA827},   {0xA82C, 0xA82C},   {0xA880, 0xA881},
    {0xA8B4, 0xA8C5},   {0xA8E0, 0xA8F1},   {0xA8FF, 0xA8FF},   {0xA926, 0xA92D},
    {0xA947, 0xA953},   {0xA980, 0xA983},   {0xA9B3, 0xA9C0},   {0xAA29, 0xAA36},
    {0xAA43, 0xAA43},   {0xAA4C, 0xAA4D},   {0xAAEB, 0xAAEF},   {0xAAF5, 0xAAF6},
    {0xABE3, 0xABEA},   {0xABEC, 0xABED},   {0xD7B0, 0xD7FF},   {0xFB1E, 0xFB1E},
    {0xFE00, 0xFE0F},   {0xFE20, 0xFE2F},   {0xFF9E, 0xFF9F},   {0x1D165, 0x1D169},
    {0x1D16D, 0x1D172}, {0x1D17B, 0x1D182}, {0x1D185, 0x1D18B}, {0x1D1AA, 0x1D1AD},
    {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
};

// The Indic blocks from Devanagari to Malayalam share one layout: signs
// before the letters, the vowel signs and the virama after them.
bool IndicMark(char32_t cp) {
    // Checked first because the shared offset test below covers only the blocks up to 0x0D7F.
    if (cp >= 0x0D80 && cp <= 0x0DFF) { // Sinhala has its own
        return (cp >= 0x0D81 && cp <= 0x0D83) || cp == 0x0DCA || (cp >= 0x0DCF && cp <= 0x0DDF) ||
               cp == 0x0DF2 || cp == 0x0DF3;
    }
    if (cp < 0x0900 || cp > 0x0D7F)
        return false;
    // o is the offset inside a 128-code-point block: 0x094D gives 0x4D, inside 0x3E..0x4F, so it
    // is a mark; 0x0915 gives 0x15, so it is not.
    const unsigned o = static_cast<unsigned>(cp & 0x7F);
    return o <= 0x03 || (o >= 0x3A && o <= 0x3C) || (o >= 0x3E && o <= 0x4F) ||
           (o >= 0x51 && o <= 0x57) || o == 0x62 || o == 0x63;
}

// Sorted, disjoint ranges of code points that take two columns, searched by IsWideChar.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18CFF}, {0x1AFF0, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F265}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

bool IsRegionalIndicator(char32_t cp) {
    return cp >= 0x1F1E6 && cp <= 0x1F1FF;
}

// Covers both control blocks and DEL; a control is always a character of its own.
bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

// Standard UTF-8 lengths by value: U+00E9 gives 0xC3 then 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

// Returns the code point at byte at and how many bytes it used.
CodePoint DecodeUtf8(std::string_view text, size_t at) {
    if (at >= text.size())
        return {kReplacement, 1};
    const auto b0 = static_cast<unsigned char>(text[at]);
    if (b0 < 0x80)
        return {b0, 1};
    size_t length;
    char32_t value;
    char32_t least;
    // 0xC0 and 0xC1 are excluded because they could only start overlong forms, and lead bytes
    // above 0xF4 because they exceed U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        value = b0 & 0x1F;
        least = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        value = b0 & 0x0F;
        least = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        value = b0 & 0x07;
        least = 0x10000;
    } else {
        return {kReplacement, 1};
    }
    // A truncated sequence at the end of the text yields one replacement per byte.
    if (text.size() - at < length)
        return {kReplacement, 1};
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[at + k]);
        // A bad continuation byte rejects only the lead byte, so the next call resumes at the
        // following byte.
        if ((b & 0xC0) != 0x80)
            return {kReplacement, 1};
        // For E2 82 AC, value goes 0x02, then 0x82, then 0x20AC, with length 3.
        value = (value << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values above U+10FFFF are not
    // characters.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {kReplacement, 1};
    return {value, length};
}

bool ExtendsCharacter(char32_t cp) {
    // Fast path: no table entry or Indic mark lies below 0x0300.
    if (cp < 0x0300)
        return false;
    return IndicMark(cp) || InRanges(cp, std::begin(kExtending), std::end(kExtending));
}

bool IsWideChar(char32_t cp) {
    // Fast path: the smallest wide range starts at 0x1100.
    if (cp < 0x1100)
        return false;
    return InRanges(cp, std::begin(kWide), std::end(kWide));
}

// Returns the byte offset just past the character starting at at, or the text's size once at
// reaches the end.
size_t NextCharBoundary(std::string_view text, size_t at) {
    if (at >= text.size())
        return text.size();
    const CodePoint first = DecodeUtf8(text, at);
    size_t end = at + first.length;
    if (first.value == '\r') {
        // CR LF is one line break.
        return end < text.size() && text[end] == '\n' ? end + 1 : end;
    }
    // Marks after a control are not attached to it; they start their own characters.
    if (IsControl(first.value))
        return end;
    char32_t previous = first.value;
    // regional tracks flags: 1 after a first regional indicator and 2 once it is paired. Four
    // regional indicators in a row thus make two characters, because a third cannot join a
    // finished pair.
    int regional = IsRegionalIndicator(first.value) ? 1 : 0;
    while (end < text.size()) {
        const CodePoint next = DecodeUtf8(text, end);
        // A code point after U+200D joins the character unless it is a control; U+200D itself is
        // in the extending table.
        const bool joined = previous == 0x200D && !IsControl(next.value);
        const bool flagPair = regional == 1 && IsRegionalIndicator(next.value);
        if (!ExtendsCharacter(next.value) && !joined && !flagPair)
            break;
        if (flagPair)
            regional = 2;
        previous = next.value;
        end += next.length;
    }
    return end;
}

size_t CountChars(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i = NextCharBoundary(text, i))
        ++n;
    return n;
}

// Marks attached to a character add no columns; only its first code point decides between 1 and 2.
size_t CountColumns(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i = NextCharBoundary(text, i))
        n += IsWideChar(DecodeUtf8(text, i).value) ? 2 : 1;
    return n;
}

// Never splits a character; for columns 3 and the text "ab" followed by a wide character, it stops
// at "ab" because the wide one would make 4.
std::string_view PrefixOfColumns(std::string_view text, size_t columns) {
    size_t used = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t w = IsWideChar(DecodeUtf8(text, i).value) ? 2 : 1;
        if (used + w > columns)
            break;
        used += w;
        i = NextCharBoundary(text, i);
    }
    return text.substr(0, i);
}

// Each malformed byte becomes one U+FFFD, so the result never fails and the loop always advances.
std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const CodePoint cp = DecodeUtf8(utf8, i);
        // U+1F600 gives v = 0xF600, which yields the pair 0xD83D, 0xDE00.
        if (cp.value >= 0x10000) {
            const char32_t v = cp.value - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp.value));
        }
        i += cp.length;
    }
    return out;
}

// Only a high surrogate followed by a low one forms a pair, and that pair has length 2.
Utf16Point DecodeUtf16(std::u16string_view text, size_t at) {
    if (at >= text.size())
        return {kReplacement, 1};
    const char16_t u = text[at];
    if (u >= 0xD800 && u <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
        text[at + 1] <= 0xDFFF)
        return {0x10000 + ((static_cast<char32_t>(u - 0xD800) << 10) | (text[at + 1] - 0xDC00)), 2};
    // A lone or reversed surrogate becomes one replacement of length 1.
    if (u >= 0xD800 && u <= 0xDFFF)
        return {kReplacement, 1};
    return {u, 1};
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Each UTF-16 unit gives at least one byte, so its count is a lower bound for the reserve.
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size();) {
        const Utf16Point p = DecodeUtf16(utf16, i);
        AppendUtf8(out, p.value);
        i += p.length;
    }
    return out;
}

} // namespace orv::gfx
