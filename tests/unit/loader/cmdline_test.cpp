/*
 * Checks, case by case, the loader helpers that name the extracted library after the process
 * identifier, drop the program name from a command line, build the engine's command line and
 * encode it for a code page, find and write the text trailer at the end of the executable, and
 * format error reports, message log lines and GUIDs. FakeCodePage stands in for EngineCodePage so
 * that EncodeForEngine runs without the platform, and its lookups count shows whether short names
 * were asked for. The round-trip test chains EncodeTrailer, TrailerMapOffset and FindTrailer: a
 * trailer appended to a file must be found in a mapping that starts at the computed offset.
 */
#include "loader/cmdline.h"
#include "loader/stubwriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vyk {
namespace {

// The four upper-case hex digits are the XOR of the identifier's high and low 16 bits,
// zero-padded: 0x12345 gives 0x0001 ^ 0x2345 = 0x2344, and 0xABCDABCD folds to 0000.
TEST(LibraryFileName, FoldsTheProcessIdentifier) {
    struct Case {
        uint32_t pid;
        const char* want;
    } cases[] = {
        {0x12345, "Vyk-2344.dll"},    {0, "Vyk-0000.dll"},          {0xABCD, "Vyk-ABCD.dll"},
        {0xFFFF0000, "Vyk-FFFF.dll"}, {0xABCDABCD, "Vyk-0000.dll"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LibraryFileName(c.pid), c.want) << std::hex << c.pid;
}

// A quoted name ends at its closing quote even with no space after it, and an unquoted one ends at
// the first space. The spaces between the name and the rest are dropped, trailing ones are kept,
// and an unclosed quote or a tab-separated line leaves nothing.
TEST(OwnArguments, SkipsTheProgramName) {
    struct Case {
        const char *line, *want;
    } cases[] = {
        {"\"C:\\Program Files\\My App\\setup.exe\" /q", "/q"},
        {"setup.exe  /a  /b ", "/a  /b "},
        {"   setup.exe", ""},
        {"\"C:\\a b\\setup.exe\"", ""},
        {"\"C:\\a b\\setup.exe\"/q", "/q"},
        {"\"unterminated /q", ""},
        {"", ""},
        {"setup.exe\t/q", ""}, // only spaces separate
    };
    for (const auto& c : cases)
        EXPECT_EQ(OwnArguments(c.line), c.want) << c.line;
}

// The same rules hold on UTF-16 lines, and characters outside ASCII in the name or the rest pass
// through unchanged.
TEST(OwnArguments, SkipsTheProgramNameOfTheWideCommandLine) {
    EXPECT_EQ(OwnArguments(std::u16string_view(u"\"C:\\Users\\田中\\setup.exe\" /q \"Paweł\"")),
              u"/q \"Paweł\"");
    EXPECT_EQ(OwnArguments(std::u16string_view(u"setup.exe")), u"");
}

// Each of the three parts is followed by one space even when it is empty, then comes /d: with the
// quoted loader path, so three empty parts give three leading spaces. The last case shows that a
// part is cut at an embedded NUL: "/a\0/b" contributes only "/a".
TEST(BuildEngineCommandLine, JoinsThePartsWithTheLoaderPath) {
    EXPECT_EQ(BuildEngineCommandLine(u"", u"", u"", u"C:\\x\\setup.exe"),
              u"   /d:\"C:\\x\\setup.exe\"");
    EXPECT_EQ(BuildEngineCommandLine(u"/lang:de", u"/log", u"/q", u"C:\\a b\\s.exe"),
              u"/lang:de /log /q /d:\"C:\\a b\\s.exe\"");
    EXPECT_EQ(BuildEngineCommandLine(u"", u"", u"/q", u"C:\\田中\\s.exe"),
              u"  /q /d:\"C:\\田中\\s.exe\"");
    EXPECT_EQ(BuildEngineCommandLine(std::u16string_view(u"/a\0/b", 5), u"", u"", u"s.exe"),
              u"/a   /d:\"s.exe\"");
}

// A code page of the characters up to U+00FF (as Windows-1252 for these
// cases) over a few existing paths with short names.
class FakeCodePage : public EngineCodePage {
public:
    // Maps each UTF-16 unit to the byte of the same value and refuses the whole text at the first
    // unit above 0xFF.
    bool Encode(std::u16string_view text, std::string& out) const override {
        out.clear();
        for (char16_t c : text) {
            if (c > 0xFF)
                return false;
            out += char(c);
        }
        return true;
    }
    // Answers only for paths listed exactly in paths, and counts every call, found or not, in
    // lookups.
    bool ShortPath(std::u16string_view path, std::u16string& out) const override {
        ++lookups;
        for (const auto& [longName, shortName] : paths)
            if (path == longName) {
                out = shortName;
                return true;
            }
        return false;
    }
    std::vector<std::pair<std::u16string, std::u16string>> paths = {
        {u"C:\\Users\\田中", u"C:\\Users\\__~1"},
        {u"C:\\Users\\田中\\setup.exe", u"C:\\Users\\__~1\\SETUP.EXE"},
        {u"C:\\Users\\Paweł Menu", u"C:\\Users\\PAWEME~1"},
        {u"C:\\Users\\Paweł Menu\\a b.txt", u"C:\\Users\\PAWEME~1\\AB~1.TXT"},
        // 8.3 names switched off: the short form is the long one.
        {u"D:\\Łódź", u"D:\\Łódź"},
    };
    // Mutable because ShortPath is const.
    mutable int lookups = 0;
};

// The cases show that the line is split at spaces outside quotes, that a part that does not encode
// has its existing path prefix replaced by the short form while the rest of the part must encode
// as it is, and that on refusal failed holds the part that could not be encoded.
TEST(EncodeForEngine, GivesPathsThatDoNotFitByTheirShortNames) {
    struct Case {
        const char16_t* line;
        const char* want;     // nullptr: refused
        const char16_t* part; // the part refused
    } cases[] = {
        {u"/q café", "/q caf\xE9", u""},
        {u"  /d:\"C:\\Users\\田中\\setup.exe\"", "  /d:\"C:\\Users\\__~1\\SETUP.EXE\"", u""},
        {u"C:\\Users\\田中\\setup.exe\t/x", "C:\\Users\\__~1\\SETUP.EXE\t/x", u""},
        // A file to come, in an existing folder.
        {u"/log=C:\\Users\\田中\\new.log", "/log=C:\\Users\\__~1\\new.log", u""},
        {u"-o:\"C:\\Users\\田中\\sub\\new.log\" /q", "-o:\"C:\\Users\\__~1\\sub\\new.log\" /q",
         u""},
        // Spaces inside quotes keep one part.
        {u"\"C:\\Users\\Paweł Menu\\a b.txt\" /é", "\"C:\\Users\\PAWEME~1\\AB~1.TXT\" /\xE9", u""},
        {u"\"C:\\Users\\Paweł Menu\\new file.txt\"", "\"C:\\Users\\PAWEME~1\\new file.txt\"", u""},
        // No existing path behind the text, or no short form that fits.
        {u"/q /title:Zażółć", nullptr, u"/title:Zażółć"},
        {u"/q \"C:\\Users\\佐藤\\x.log\"", nullptr, u"\"C:\\Users\\佐藤\\x.log\""},
        {u"D:\\Łódź\\a.txt", nullptr, u"D:\\Łódź\\a.txt"},
        // A name that fits after a folder that does not.
        {u"C:\\Users\\田中\\日本.txt", nullptr, u"C:\\Users\\田中\\日本.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.want ? c.want : "(refused)")));
        FakeCodePage cp;
        // The placeholder proves that a refused line leaves out untouched.
        std::string out = "unchanged";
        std::u16string failed;
        const bool ok = EncodeForEngine(c.line, cp, out, failed);
        EXPECT_EQ(ok, c.want != nullptr);
        if (c.want) {
            EXPECT_EQ(out, c.want);
        } else {
            EXPECT_EQ(out, "unchanged");
            EXPECT_TRUE(failed == c.part);
        }
    }
    // A line that fits asks for no short name at all.
    FakeCodePage cp;
    std::string out;
    std::u16string failed;
    // Every character here is at most U+00FF, so the line encodes directly and ShortPath is never
    // called.
    EXPECT_TRUE(EncodeForEngine(u"  /d:\"C:\\x y\\s.exe\"", cp, out, failed));
    EXPECT_EQ(cp.lookups, 0);
}

// Copies the bytes into an exactly sized vector, so that reading past the end is caught.
std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// The cases show three frames: plain <|text|> for ANSI, the same after the bytes EF BB BF for
// UTF-8, and UTF-16 little-endian <|...|>, which is also found when the file size is odd. The last
// opening before the closing wins, the text stops at a NUL, and the final case puts the UTF-16
// opening an odd number of bytes before the closing, which is refused.
TEST(FindTrailer, ReadsTheThreeFrames) {
    const std::string u16 = std::string("<\0|\0a\0\xE9\0|\0>\0", 12);
    struct Case {
        const char* name;
        std::string file;
        TrailerEncoding encoding;
        std::string text;
    } cases[] = {
        {"ANSI", "MZ....<|/a \xE9|>", TrailerEncoding::Ansi, "/a \xE9"},
        {"UTF-8", "MZ....\xEF\xBB\xBF<|/a \xC3\xA9|>", TrailerEncoding::Utf8, "/a \xC3\xA9"},
        {"UTF-16", "MZ....\0\0" + u16, TrailerEncoding::Utf16, std::string("a\0\xE9\0", 4)},
        {"UTF-16 on an odd size", "MZ...." + std::string("\0", 1) + u16, TrailerEncoding::Utf16,
         std::string("a\0\xE9\0", 4)},
        {"empty text", "MZ....<||>", TrailerEncoding::Ansi, ""},
        {"last opening wins", "MZ..<|a<|b|>", TrailerEncoding::Ansi, "b"},
        {"cut at NUL", std::string("MZ..<|/a\0/b|>", 13), TrailerEncoding::Ansi, "/a"},
        {"no frame", "MZ....<|/a", TrailerEncoding::None, ""},
        {"closing only", "MZ....|>", TrailerEncoding::None, ""},
        {"shared bar is no frame", "MZ....<|>", TrailerEncoding::None, ""},
        {"opening too near the start", "M<|a|>", TrailerEncoding::None, ""},
        {"mark cut by the mapping start", "\xBB\xBF<|a|>", TrailerEncoding::Ansi, "a"},
        {"UTF-16 opening off the character grid",
         std::string("MZ.....<\0|\0a|\0>", 15) + std::string("\0", 1), TrailerEncoding::None, ""},
    };
    for (const auto& c : cases) {
        // Exactly sized buffers so that the sanitizer sees any overrun.
        std::vector<uint8_t> file = Bytes(c.file);
        const Trailer t = FindTrailer(file.data(), file.size());
        EXPECT_EQ(t.encoding, c.encoding) << c.name;
        EXPECT_EQ(std::string(t.text), c.text) << c.name;
    }
}

// EncodeTrailer turns the UTF-8 text into the chosen encoding: the ANSI form has E9 for é and 80
// for €, and the UTF-16 form ends with AC 20 for €.
TEST(FindTrailer, RoundTripsWhatThePackerWrites) {
    const std::string text = "/lang:fr caf\xC3\xA9 \xE2\x82\xAC"; // café €
    struct Case {
        TrailerEncoding encoding;
        std::string want;
    } cases[] = {
        {TrailerEncoding::Ansi, "/lang:fr caf\xE9 \x80"},
        {TrailerEncoding::Utf8, text},
        {TrailerEncoding::Utf16,
         std::string("/\0l\0a\0n\0g\0:\0f\0r\0 \0c\0a\0f\0\xE9\0 \0\xAC\x20", 30)},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file(70000, 'x');
        std::vector<uint8_t> trailer;
        std::string error;
        ASSERT_TRUE(EncodeTrailer(text, c.encoding, trailer, error)) << error;
        file.insert(file.end(), trailer.begin(), trailer.end());
        // For a file of a little over 70 000 bytes the offset is 0, so the whole file is mapped.
        const size_t offset = size_t(TrailerMapOffset(file.size()));
        const Trailer t = FindTrailer(file.data() + offset, file.size() - offset);
        EXPECT_EQ(t.encoding, c.encoding);
        EXPECT_EQ(std::string(t.text), c.want);
    }
    std::vector<uint8_t> out;
    std::string error;
    // A character outside code page 1252 cannot be written as ANSI, and the lone lead byte C3 is
    // not valid UTF-8, so both calls fail.
    EXPECT_FALSE(EncodeTrailer("\xE4\xB8\xAD", TrailerEncoding::Ansi, out, error)); // not in 1252
    EXPECT_FALSE(EncodeTrailer("\xC3", TrailerEncoding::Utf8, out, error));
}

// The offset is the largest multiple of 65536 that still leaves at least the last 64 KiB in the
// mapping: 131071 gives 0, while 200000 gives 131072, which leaves 68928 bytes.
TEST(TrailerMapOffset, StartsOnA64KiBBoundary) {
    EXPECT_EQ(TrailerMapOffset(100), 0u);
    EXPECT_EQ(TrailerMapOffset(65536), 0u);
    EXPECT_EQ(TrailerMapOffset(131071), 0u);
    EXPECT_EQ(TrailerMapOffset(131072), 65536u);
    EXPECT_EQ(TrailerMapOffset(200000), 131072u);
}

// The returned length leaves out the NUL: the 54 bytes of text plus the line feed make 55. The '#'
// fill after the buffer must survive, so that a write past kReportBufferSize is caught.
TEST(FormatReport, EndsWithALineFeedAndNeverOverflows) {
    char buf[kReportBufferSize + 16];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(FormatReport(buf, msg::kExtracting, 30u, "C:\\T\\Vyk-2344.dll"), 55u);
    EXPECT_STREQ(buf, "Error 30 while extracting VYK.DLL to C:\\T\\Vyk-2344.dll\n");

    std::memset(buf, '#', sizeof buf);
    const std::string longPath(5000, 'p');
    const size_t n = FormatReport(buf, msg::kLoading, 193u, longPath.c_str());
    // An overlong path is cut so that the text, the line feed and the NUL fill the buffer exactly.
    EXPECT_EQ(n, kReportBufferSize - 1);
    EXPECT_EQ(buf[n - 1], '\n');
    EXPECT_EQ(buf[n], '\0');
    EXPECT_EQ(std::string(buf, 35), "Error 193 while loading VYK.DLL ppp");
    for (size_t i = kReportBufferSize; i < sizeof buf; ++i)
        ASSERT_EQ(buf[i], '#') << "overflow at " << i;
}

TEST(FormatReport, CutsBetweenCharacters) {
    char buf[kReportBufferSize];
    // "Error 193 while loading VYK.DLL " is 32 bytes; each 田 is 3 bytes.
    std::string path;
    for (int i = 0; i < 400; ++i)
        path += "\xE7\x94\xB0";
    const size_t n = FormatReport(buf, msg::kLoading, 193u, path.c_str());
    // 1030 bytes of text would fit; 32 + 3 * 332 = 1028 keeps whole characters.
    EXPECT_EQ(n, 1029u);
    // The 996 path bytes sit between the 32-byte prefix and the final line feed: 1029 - 33 = 996.
    EXPECT_EQ(std::string(buf + 32, n - 33), path.substr(0, 996));
    EXPECT_EQ(buf[n - 1], '\n');

    // Returns the length of the longest prefix that ends on a whole UTF-8 character, so a cut two-
    // or four-byte sequence is dropped.
    EXPECT_EQ(WholeUtf8Length("ab\xC5\x81"), 4u);
    EXPECT_EQ(WholeUtf8Length("ab\xC5"), 2u);
    EXPECT_EQ(WholeUtf8Length("a\xF0\x9F\x98"), 1u);
    EXPECT_EQ(WholeUtf8Length("a\xF0\x9F\x98\x80"), 5u);
    EXPECT_EQ(WholeUtf8Length(""), 0u);
}

// Tab-separated fields follow the word MessageBox, and a backslash, tab, CR or LF inside a field
// is written as a backslash escape.
TEST(MessageLogLine, EscapesControlCharacters) {
    EXPECT_EQ(MessageLogLine("VYK Loader", "a\\b\tc\r\n", "MB_OK"),
              "MessageBox\tVYK Loader\ta\\\\b\\tc\\r\\n\tMB_OK\n");
}

// The first three fields are stored low byte first and the last eight bytes in order. Parsing
// accepts lower-case digits but needs the braces, hyphens and hex digits, so an empty string is
// refused.
TEST(Guid, FormatsAndParsesInPlatformOrder) {
    const Guid g = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE,
                    0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(FormatGuid(g), "{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    Guid back{};
    ASSERT_TRUE(ParseGuid("{12345678-9abc-def0-0123-456789abcdef}", back));
    EXPECT_EQ(back, g);
    for (const char* bad :
         {"12345678-9ABC-DEF0-0123-456789ABCDEF", "{12345678-9ABC-DEF0-0123-456789ABCDEG}",
          "{12345678+9ABC-DEF0-0123-456789ABCDEF}", ""})
        EXPECT_FALSE(ParseGuid(bad, back)) << bad;
}

} // namespace
} // namespace vyk
