// Text at the Windows boundary: UTF-8 to and from the wide functions, the
// legacy code pages through the platform, files and folders of any name,
// the environment, and which ANSI code page the machine has.
#include "base/ansi.h"
#include "base/codepage.h"
#include "base/fsys.h"
#include "base/profile.h"
#include "support/tempdir.h"
#include "unit/base/codec_cases.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

namespace orv {
namespace {

struct Script {
    const char* utf8;
    const wchar_t* utf16;
};

// The wide literals are the compiler's own UTF-16, independent of Widen.
const Script kScripts[] = {
    {"Zażółć gęślą jaźń", L"Zażółć gęślą jaźń"},
    {"Größe Übermaß", L"Größe Übermaß"},
    {"Cafe\u0301 de\u0301ja\u0300 vu", L"Cafe\u0301 de\u0301ja\u0300 vu"},
    {"Καλημέρα", L"Καλημέρα"},
    {"Привет, мир", L"Привет, мир"},
    {"שלום עולם", L"שלום עולם"},
    {"مرحبا بالعالم", L"مرحبا بالعالم"},
    {"日本語 表示", L"日本語 表示"},
    {"中文简体 繁體", L"中文简体 繁體"},
    {"한국어", L"한국어"},
    {"emoji 😀", L"emoji 😀"},
};

TEST(TextBoundary, WidenAndNarrowAreUtf8) {
    for (const Script& s : kScripts) {
        EXPECT_EQ(Widen(s.utf8), std::wstring(s.utf16)) << s.utf8;
        EXPECT_EQ(Narrow(s.utf16), s.utf8) << s.utf8;
    }
    EXPECT_EQ(Widen("😀").size(), 2u); // a surrogate pair
    EXPECT_EQ(Narrow(std::wstring{L'a', wchar_t(0xD800)}), "a\xEF\xBF\xBD");
}

TEST(TextBoundary, LegacyCodePagesThroughThePlatform) {
    for (const test::CodecCase& c : test::kCodecCases) {
        ASSERT_TRUE(IsKnownCodePage(c.codePage)) << c.codePage;
        EXPECT_EQ(LegacyToUtf8(c.bytes, c.codePage), c.utf8) << c.codePage;
        std::string bytes;
        ASSERT_TRUE(Utf8ToLegacy(c.utf8, bytes, c.codePage)) << c.codePage;
        EXPECT_EQ(bytes, c.bytes) << c.codePage;
    }
    for (const test::MisfitCase& c : test::kMisfitCases) {
        std::string out = "unchanged";
        EXPECT_FALSE(Utf8ToLegacy(c.utf8, out, c.codePage)) << c.codePage << " " << c.utf8;
        EXPECT_EQ(out, "unchanged");
    }
    // The machine's code page is the platform's ANSI code page.
    EXPECT_EQ(LegacyCodePage(), static_cast<int>(GetACP()));
}

// With ORVEXA_EXPECT_ACP set (scripts/test runs this program under a
// Russian and a Japanese locale), the process's ANSI code page is that one.
TEST(TextBoundary, TheLocaleGivesTheExpectedAnsiCodePage) {
    const char* want = std::getenv("ORVEXA_EXPECT_ACP");
    if (!want)
        GTEST_SKIP() << "ORVEXA_EXPECT_ACP is not set";
    EXPECT_EQ(static_cast<int>(GetACP()), std::atoi(want));
    EXPECT_EQ(LegacyCodePage(), std::atoi(want));
}

TEST(TextBoundary, FilesAndFoldersOfAnyName) {
    test::TempDir root;
    for (const Script& s : kScripts) {
        const std::string folder = fsys::Join(root.path(), s.utf8);
        ASSERT_TRUE(fsys::CreateDir(folder)) << s.utf8;
        const std::string file = fsys::Join(folder, std::string(s.utf8) + ".txt");
        ASSERT_TRUE(test::WriteFile(file, s.utf8)) << s.utf8;
        // The platform sees the name as typed.
        const std::wstring wide =
            std::wstring(Widen(root.path())) + L"\\" + s.utf16 + L"\\" + s.utf16 + L".txt";
        EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES) << s.utf8;
        std::vector<std::string> names;
        ASSERT_TRUE(fsys::ListDir(folder, false, names));
        EXPECT_EQ(names, std::vector<std::string>{std::string(s.utf8) + ".txt"});
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(fsys::ReadFileBytes(file, 1024, bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), s.utf8);
    }
}

TEST(TextBoundary, EnvironmentAndSettingsKeepAnyText) {
    const std::wstring value = L"C:\\Users\\Łukasz\\田中 😀";
    ASSERT_EQ(_wputenv_s(L"ORVEXA_TEXT_TEST", value.c_str()), 0);
    std::string got;
    ASSERT_TRUE(fsys::GetEnv("ORVEXA_TEXT_TEST", got));
    EXPECT_EQ(Widen(got), value);
    _wputenv_s(L"ORVEXA_TEXT_TEST", L"");

    test::TempDir dir;
    const std::string ini = fsys::Join(dir.path(), "Orvexa.ini");
    IniFile a;
    a.WriteString("START", "DefaultPath", got);
    ASSERT_TRUE(a.Save(ini));
    IniFile b;
    ASSERT_TRUE(b.Load(ini));
    EXPECT_EQ(b.ReadString("START", "DefaultPath", ""), got);
}

} // namespace
} // namespace orv
