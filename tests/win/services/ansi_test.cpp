// The conversions at the platform boundary: UTF-8 in the program, UTF-16
// for the wide functions, the same on every machine whatever its ANSI code
// page. The expected UTF-16 is the compiler's own.
#include "base/ansi.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

TEST(AnsiText, EmptyStaysEmpty) {
    EXPECT_EQ(Widen(""), L"");
    EXPECT_EQ(Widen(std::string_view()), L"");
    EXPECT_EQ(Narrow(L""), "");
    EXPECT_EQ(Narrow(std::wstring_view()), "");
}

TEST(AnsiText, TextOutsideAsciiAndNulsConvertBothWays) {
    using namespace std::string_literals;
    const struct {
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"café", L"caf\u00E9"},
        {"€ œ ÿ", L"\u20AC \u0153 \u00FF"},
        {"Привет 日本 😀", L"\u041F\u0440\u0438\u0432\u0435\u0442 \u65E5\u672C \U0001F600"},
        {"a\0b\0"s, L"a\0b\0"s}, // inner and trailing NULs are text too
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Widen(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(Narrow(c.wide), c.utf8) << c.utf8;
    }
}

TEST(AnsiText, EveryCharacterOfTheBasicPlaneRoundTrips) {
    std::wstring all;
    for (wchar_t c = 1; c < 0xFFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            all.push_back(c);
    EXPECT_EQ(Widen(Narrow(all)), all);
}

TEST(AnsiText, CStringStopsAtItsNulAndBrokenTextBecomesTheReplacementCharacter) {
    const wchar_t buffer[] = L"ab\0cd";
    EXPECT_EQ(Narrow(buffer), "ab");
    EXPECT_EQ(Narrow(std::wstring_view(buffer, 5)), std::string("ab\0cd", 5));
    EXPECT_EQ(Narrow(std::wstring{L'x', wchar_t(0xD800), L'y'}), "x\xEF\xBF\xBDy");
    EXPECT_EQ(Widen("x\xFFy"), L"x\uFFFDy");
}

} // namespace
} // namespace orv
