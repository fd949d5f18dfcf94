// UTF-8 helpers and the legacy code-page codec, natively (iconv).
#include "base/codepage.h"
#include "base/utf8.h"
#include "unit/base/codec_cases.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Utf8, WellFormedAndIllFormedSequences) {
    struct Case {
        const char* bytes;
        bool valid;
        size_t chars;
    } cases[] = {
        {"", true, 0},
        {"abc", true, 3},
        {"Zażółć", true, 6},
        {"日本", true, 2},
        {"😀x", true, 2},                // four bytes, outside the basic plane
        {"\xC3", false, 1},             // cut short
        {"\xC0\xAF", false, 2},         // overlong "/"
        {"\xED\xA0\x80", false, 3},     // a surrogate
        {"\xF4\x90\x80\x80", false, 4}, // above U+10FFFF
        {"\x80x", false, 2},            // a lone continuation byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
        EXPECT_EQ(CountChars(c.bytes), c.chars) << c.bytes;
        EXPECT_TRUE(IsValidUtf8(ToValidUtf8(c.bytes))) << c.bytes;
    }
    EXPECT_EQ(ToValidUtf8("a\xC3z"), "a\xEF\xBF\xBDz");
}

TEST(Utf8, Utf16RoundTripKeepsSurrogatePairs) {
    const std::string text = "Łódź 日本 😀";
    const std::u16string u16 = Utf8ToUtf16(text);
    ASSERT_EQ(u16.size(), 10u); // the emoji is a pair
    EXPECT_EQ(u16[8], 0xD83D);
    EXPECT_EQ(u16[9], 0xDE00);
    EXPECT_EQ(Utf16ToUtf8(u16), text);
    // An unpaired surrogate cannot be UTF-8.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xEF\xBF\xBD"
                                                                         "b");
}

TEST(LegacyCodePage, DecodesAndEncodesEachCodePageExactly) {
    for (const test::CodecCase& c : test::kCodecCases) {
        EXPECT_EQ(LegacyToUtf8(c.bytes, c.codePage), c.utf8) << c.codePage;
        std::string bytes;
        ASSERT_TRUE(Utf8ToLegacy(c.utf8, bytes, c.codePage)) << c.codePage;
        EXPECT_EQ(bytes, c.bytes) << c.codePage;
    }
}

TEST(LegacyCodePage, TextTheCodePageLacksDoesNotConvert) {
    for (const test::MisfitCase& c : test::kMisfitCases) {
        std::string out = "unchanged";
        EXPECT_FALSE(Utf8ToLegacy(c.utf8, out, c.codePage)) << c.codePage << " " << c.utf8;
        EXPECT_EQ(out, "unchanged");
    }
    std::string out;
    EXPECT_FALSE(Utf8ToLegacy("a\xC3", out, 1252)) << "ill-formed UTF-8 is no text";
}

TEST(LegacyCodePage, EverySingleByteStringReadsAndWritesBack) {
    // Unassigned bytes of 1252 (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the
    // control characters of that value, so no byte string is lost.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    for (int cp : {1252, 1251}) {
        std::string utf8 = LegacyToUtf8(all, cp);
        EXPECT_TRUE(IsValidUtf8(utf8));
        std::string back;
        ASSERT_TRUE(Utf8ToLegacy(utf8, back, cp)) << cp;
        EXPECT_EQ(back, all) << cp;
    }
    EXPECT_EQ(LegacyToUtf8("\x81", 1252), "\xC2\x81");
}

TEST(LegacyCodePage, BrokenDoubleByteTextReadsAsReplacementCharacters) {
    // A lead byte at the end, and a lead byte before a byte that cannot
    // follow it.
    EXPECT_EQ(LegacyToUtf8("ab\x82", 932), "ab\xEF\xBF\xBD");
    std::string text = LegacyToUtf8("\x82\x01x", 932);
    EXPECT_TRUE(IsValidUtf8(text));
    EXPECT_NE(text.find('x'), std::string::npos);
}

TEST(LegacyCodePage, ChosenCodePageIsTheDefaultOfTheConversions) {
    EXPECT_EQ(LegacyCodePage(), kNativeDefaultCodePage);
    ASSERT_TRUE(SetLegacyCodePage(1251));
    EXPECT_EQ(LegacyToUtf8("\xCF\xF0\xE8"), "При");
    std::string out;
    EXPECT_TRUE(Utf8ToLegacy("При", out));
    EXPECT_EQ(out, "\xCF\xF0\xE8");
    EXPECT_FALSE(SetLegacyCodePage(123456));
    EXPECT_EQ(LegacyCodePage(), 1251);
    ASSERT_TRUE(SetLegacyCodePage(0));
    EXPECT_EQ(LegacyCodePage(), kNativeDefaultCodePage);
    // The UTF-8 code page (a Windows option) takes well-formed text as is.
    std::string u;
    EXPECT_TRUE(Utf8ToLegacy("日本", u, kUtf8CodePage));
    EXPECT_EQ(u, "日本");
    EXPECT_EQ(LegacyToUtf8("\xE6\x97\xA5\xFF", kUtf8CodePage), "日\xEF\xBF\xBD");
}

} // namespace
} // namespace orv
