// The ANSI/UTF-16 conversions at the platform boundary. The expected
// characters are those of code page 1252, the code page these tests run
// under; elsewhere the cases that depend on it are skipped.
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

TEST(AnsiText, BytesAboveAsciiAndNulsConvertBothWays) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "code page " << GetACP();
    using namespace std::string_literals;
    const struct {
        std::string ansi;
        std::wstring wide;
    } cases[] = {
        {"caf\xE9", L"caf\u00E9"},
        {"\x80 \x9C \xFF", L"\u20AC \u0153 \u00FF"},
        {"a\0b\0"s, L"a\0b\0"s}, // inner and trailing NULs are text too
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Widen(c.ansi), c.wide) << c.ansi;
        EXPECT_EQ(Narrow(c.wide), c.ansi) << c.ansi;
    }
}

TEST(AnsiText, EveryByteRoundTrips) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "code page " << GetACP();
    std::string all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    const std::wstring wide = Widen(all);
    ASSERT_EQ(wide.size(), all.size());
    EXPECT_EQ(Narrow(wide), all);
}

TEST(AnsiText, CStringStopsAtItsNulAndUnknownCharactersBecomeTheDefault) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "code page " << GetACP();
    const wchar_t buffer[] = L"ab\0cd";
    EXPECT_EQ(Narrow(buffer), "ab");
    EXPECT_EQ(Narrow(std::wstring_view(buffer, 5)), std::string("ab\0cd", 5));
    EXPECT_EQ(Narrow(L"x\u4E2D\u0416y"), "x??y");
}

} // namespace
} // namespace orv
