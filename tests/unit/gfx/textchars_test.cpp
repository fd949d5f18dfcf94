#include "gfx/textchars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::gfx {
namespace {

std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const size_t end = NextCharBoundary(text, i);
        out.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

using Chars = std::vector<std::string>;

// Where one character ends and the next begins, worked out by hand for
// each script of the table the program must draw.
TEST(TextChars, CharactersKeepTheirMarksPairsAndJoinedSequences) {
    struct Case {
        const char* what;
        std::string text;
        Chars want;
    } cases[] = {
        {"Polish", "Zażółć", {"Z", "a", "ż", "ó", "ł", "ć"}},
        {"French, combining", "e\u0301te\u0301", {"e\u0301", "t", "e\u0301"}},
        {"two marks on one letter", "a\u0323\u0302b", {"a\u0323\u0302", "b"}},
        {"Hebrew with points", "\u05E9\u05C1\u05B8\u05DC", {"\u05E9\u05C1\u05B8", "\u05DC"}},
        {"Arabic with a vowel", "\u0628\u064E\u0627", {"\u0628\u064E", "\u0627"}},
        {"Devanagari vowel sign", "\u0915\u093F\u0924", {"\u0915\u093F", "\u0924"}},
        {"Japanese voiced mark", "\u304B\u3099\u3042", {"\u304B\u3099", "\u3042"}},
        {"Hangul jamo written out", "\u1100\u1161\u11A8\uD55C", {"\u1100\u1161\u11A8", "\uD55C"}},
        {"emoji outside the basic plane", "😀👍", {"😀", "👍"}},
        {"emoji with a skin tone", "👍\U0001F3FDx", {"👍\U0001F3FD", "x"}},
        {"joined emoji", "👩\u200D💻!", {"👩\u200D💻", "!"}},
        {"flags pair up", "🇵🇱🇩🇪", {"🇵🇱", "🇩🇪"}},
        {"variation selector", "\u2764\uFE0F.", {"\u2764\uFE0F", "."}},
        {"CR LF is one break", "a\r\nb", {"a", "\r\n", "b"}},
        // A mark after a control character does not join it.
        {"mark after a tab", "\t\u0301", {"\t", "\u0301"}},
        // Bytes that are no UTF-8 are one character each.
        {"stray bytes", "a\xC3\xFF", {"a", "\xC3", "\xFF"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Characters(c.text), c.want) << c.what;
}

TEST(TextChars, DecodesWellFormedUtf8AndRejectsTheRest) {
    struct Case {
        std::string bytes;
        char32_t value;
        size_t length;
    } cases[] = {
        {"A", U'A', 1},
        {"\xC5\x82", 0x142, 2},
        {"\xE6\x97\xA5", 0x65E5, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xC0\x80", 0xFFFD, 1},         // overlong
        {"\xE0\x80\x80", 0xFFFD, 1},     // overlong
        {"\xED\xA0\x80", 0xFFFD, 1},     // a surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1}, // above U+10FFFF
        {"\xE6\x97", 0xFFFD, 1},         // cut short
        {"\x80", 0xFFFD, 1},             // a continuation byte alone
    };
    for (const Case& c : cases) {
        const CodePoint cp = DecodeUtf8(c.bytes, 0);
        EXPECT_EQ(cp.value, c.value) << c.bytes.size();
        EXPECT_EQ(cp.length, c.length) << c.bytes.size();
    }
}

TEST(TextChars, ColumnsCountWideCharactersTwice) {
    EXPECT_EQ(CountColumns("Zażółć"), 6u);
    EXPECT_EQ(CountColumns("e\u0301te\u0301"), 3u);
    EXPECT_EQ(CountColumns("日本語"), 6u);
    EXPECT_EQ(CountColumns("한국어"), 6u);
    EXPECT_EQ(CountColumns("ab😀"), 4u);
    EXPECT_EQ(CountColumns("Привет"), 6u);
    EXPECT_EQ(CountChars("👩\u200D💻e\u0301"), 2u);
    // Prefixes end on character boundaries: never inside a pair or before
    // a mark.
    EXPECT_EQ(PrefixOfColumns("ab😀cd", 3), "ab");
    EXPECT_EQ(PrefixOfColumns("ab😀cd", 4), "ab😀");
    EXPECT_EQ(PrefixOfColumns("e\u0301e\u0301", 1), "e\u0301");
    EXPECT_EQ(PrefixOfColumns("日本", 1), "");
    EXPECT_EQ(PrefixOfColumns("abc", 10), "abc");
}

TEST(TextChars, Utf16RoundTripKeepsSurrogatePairs) {
    const std::string text = "Zażółć 日本 😀 e\u0301";
    const std::u16string wide = ToUtf16(text);
    EXPECT_EQ(wide, u"Zażółć 日本 😀 e\u0301");
    EXPECT_EQ(ToUtf8(wide), text);
    // 😀 is one pair of units.
    const std::u16string smile = ToUtf16("😀");
    ASSERT_EQ(smile.size(), 2u);
    EXPECT_EQ(smile[0], 0xD83D);
    EXPECT_EQ(smile[1], 0xDE00);
    EXPECT_EQ(DecodeUtf16(smile, 0).value, 0x1F600u);
    EXPECT_EQ(DecodeUtf16(smile, 0).length, 2u);
    // Halves alone are not characters.
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD83D')), "\uFFFD");
    EXPECT_EQ(ToUtf8(u"a\xDE00"), "a\uFFFD");
}

} // namespace
} // namespace orv::gfx
