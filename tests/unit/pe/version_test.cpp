/*
 * Checks the editors and readers of a PE executable's version strings, plus the code-page 1252
 * conversion they rely on. Each test writes a fixture image (one built in memory, or a launcher
 * built by the platform's compiler) into a temporary directory. It applies SetVersionStrings,
 * RewriteVersionStrings or RebuildVersionResource, then reads the strings back with
 * ReadVersionString and, when installed, with python pefile or 7z. Failure cases damage chosen
 * header or resource bytes, then expect a numbered ResourceUpdateError message and an unchanged
 * file. The small helpers convert byte vectors to strings, find the resource section's file offset
 * and turn a thrown error into comparable text.
 */
#include "base/fsys.h"
#include "base/stream.h"
#include "pe/codepage.h"
#include "pe/icons.h"
#include "pe/pe_error.h"
#include "pe/version_info.h"
#include "support/tempdir.h"
#include "unit/pe/independent.h"
#include "unit/pe/pe_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv {
namespace {

using test::Bytes;

// Copies the bytes one for one into a std::string, the form test::WriteFile takes and
// test::ReadFile returns, so images can be compared directly.
std::string Str(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// File offset of the fixture's resource section.
uint32_t RsrcOffset(const Bytes& b) {
    // Parses the headers with the library's own reader. A header fault is a non-fatal failure
    // here, so execution goes on, and at(1) throws if fewer than two sections were read.
    ViewStream s(b.data(), b.size());
    pe::Headers h;
    EXPECT_EQ(pe::ReadHeaders(s, h, true), pe::HeaderFault::None);
    // Section index 1 is taken as the resource section, which is where the fixture builder places
    // it.
    return h.sections.at(1).rawOffset;
}

// Returns the ResourceUpdateError text, or "(no error)" when nothing is thrown, so a wrong outcome
// shows up as a readable mismatch; exceptions of any other type propagate out of the test.
std::string ExpectResourceError(const std::string& file,
                                const std::vector<pe::VersionEdit>& edits) {
    try {
        pe::SetVersionStrings(file, edits);
    } catch (const pe::ResourceUpdateError& e) {
        return e.what();
    }
    return "(no error)";
}

// FileDescription gets exactly 100 characters, so it fits the stored value without cutting; the
// file length must stay the same and no other key may move.
TEST(SetVersionStrings, PadsInPlaceAndKeepsEveryOtherByte) {
    test::TempDir dir;
    bool checked = false;
    for (test::PeFormat format : test::kPeFormats) {
        SCOPED_TRACE(test::FormatName(format));
        std::string file = dir / "a.exe";
        Bytes before = test::LauncherPe(format);
        ASSERT_TRUE(test::WriteFile(file, Str(before)));

        pe::SetVersionStrings(file,
                              {{"FileDescription", u"Hello" + std::u16string(95, u' '), false}});

        // ReadFile returns a std::string while before is a byte vector, hence the cast to uint8_t
        // in the comparison below.
        std::string after = test::ReadFile(file);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(pe::ReadVersionString(file, "FileDescription"), "Hello" + std::string(95, ' '));
        // Only the characters of the old value changed.
        size_t first = 0, last = 0, count = 0;
        for (size_t i = 0; i < after.size(); ++i)
            if (static_cast<uint8_t>(after[i]) != before[i]) {
                if (!count++)
                    first = i;
                last = i;
            }
        EXPECT_GT(count, 0u);
        // 100 UTF-16 characters occupy 200 bytes. A distance of 200 or more between the first and
        // last changed byte would therefore mean bytes beyond that one value were written.
        EXPECT_LT(last - first, 200u) << "changes reach outside one 100-character value";
        // CompanyName was not edited and must still read as its full 100-character padded value.
        EXPECT_EQ(pe::ReadVersionString(file, "CompanyName"), "Orvexa" + std::string(94, ' '));

        std::string listing;
        int status = 0;
        // False means python pefile could not be run. That format then skips only the independent
        // listing checks; the in-process checks above have already run.
        if (!test::PefileListing(file, listing, status))
            continue;
        checked = true;
        ASSERT_EQ(status, 0) << listing;
        EXPECT_NE(listing.find("string FileDescription=Hello" + std::string(95, ' ') + "\n"),
                  std::string::npos)
            << listing;
        // The unedited OriginalFilename must still list with its four trailing blanks, which shows
        // that the edit did not shift the neighbouring strings.
        EXPECT_NE(listing.find("string OriginalFilename=Orvexa.exe    \n"), std::string::npos)
            << listing;
    }
    // The test is skipped only when no format could be checked independently; one successful
    // listing is enough to count.
    if (!checked)
        GTEST_SKIP() << "python3-pefile is not installed: independent check skipped";
}

// The stored value decides the room. OriginalFilename holds 14 characters, ProductName 6 and
// FileVersion 7, and each edit below is traced against those lengths.
TEST(SetVersionStrings, WritesAtMostTheStoredCharacters) {
    test::TempDir dir;
    std::string file = dir / "a.exe";
    ASSERT_TRUE(test::WriteFile(file, Str(test::LauncherPe())));

    // 15 blanks into a 14-character value: 14 blanks, which start-up trims
    // to an empty recorded name.
    pe::SetVersionStrings(file, {{"OriginalFilename", std::string(15, ' ')}});
    EXPECT_EQ(pe::ReadVersionString(file, "OriginalFilename"), std::string(14, ' '));

    // A short text leaves the rest of the old value; padding replaces it.
    pe::SetVersionStrings(file, {{"ProductName", "Ab"}});
    // Only the first two characters are replaced, so "Ab" over the six stored characters gives
    // "Abvexa".
    EXPECT_EQ(pe::ReadVersionString(file, "ProductName"), "Abvexa");
    // The lower-case key still finds OriginalFilename. With the third field true, the 11
    // characters of "autorun.exe" are followed by 3 blanks to fill all 14, instead of keeping the
    // old tail.
    pe::SetVersionStrings(file, {{"originalfilename", u"autorun.exe", true}});
    EXPECT_EQ(pe::ReadVersionString(file, "OriginalFilename"), "autorun.exe   ");
    // Longer texts are cut.
    pe::SetVersionStrings(file, {{"FileVersion", "9.9.9.9.9.9"}});
    EXPECT_EQ(pe::ReadVersionString(file, "FileVersion"), "9.9.9.9");
}

// The byte 0xE9 becomes U+00E9 and 0x80 becomes the euro sign U+20AC in the stored UTF-16.
// ReadVersionString converts both back to the same bytes. Only six characters are compared because
// the rest of the old 100-character value stays.
TEST(SetVersionStrings, ConvertsFromTheLatin1CodePage) {
    test::TempDir dir;
    std::string file = dir / "a.exe";
    ASSERT_TRUE(test::WriteFile(file, Str(test::LauncherPe())));
    pe::SetVersionStrings(file, {{"CompanyName", "Caf\xE9 \x80"}});
    std::u16string v;
    ASSERT_TRUE(pe::ReadVersionStringUtf16(file, "CompanyName", v));
    EXPECT_EQ(v.substr(0, 6), u"Caf\u00E9 \u20AC");
    EXPECT_EQ(pe::ReadVersionString(file, "CompanyName").substr(0, 6), "Caf\xE9 \x80");
}

// The first edit is valid but Comments is not in the resource. Every key is looked up before
// anything is written, so the refusal leaves the bytes exactly as before.
TEST(SetVersionStrings, ALaterMissingKeyLeavesTheFileUntouched) {
    test::TempDir dir;
    std::string file = dir / "a.exe";
    std::string before = Str(test::LauncherPe());
    ASSERT_TRUE(test::WriteFile(file, before));
    EXPECT_EQ(ExpectResourceError(file, {{"CompanyName", u"X", false}, {"Comments", u"Y", false}}),
              "Resource update error: Unexpected version resource format (1)");
    EXPECT_EQ(test::ReadFile(file), before);
}

// A damaged or unsuitable executable fails with its message before
// anything is written; each case on both kinds of image.
TEST(SetVersionStrings, RefusesDamagedExecutablesWithTheirMessages) {
    // Builds the launcher's resource tree, erases the unnamed type entries whose id equals type,
    // and builds a fresh image of the requested format from what remains.
    auto without = [](uint32_t type, test::PeFormat format) {
        pe::IconFile icon = test::IconOf({test::IconImageOf(16, 16, 4, 1)});
        pe::ResourceTree t =
            test::LauncherResources(icon, test::VersionResource(test::LauncherStrings()));
        for (size_t i = 0; i < t.types.size(); ++i)
            if (!t.types[i].name.named && t.types[i].name.id == type)
                t.types.erase(t.types.begin() + static_cast<ptrdiff_t>(i));
        test::PeOptions opt;
        opt.format = format;
        return test::BuildPe(t, opt);
    };
    // The version resource's data entry is the last one before the names;
    // find it through our own reader of the fixture's layout.
    auto versionDataEntry = [](Bytes& b) -> uint8_t* {
        // The directory reader works on a copy of the section's bytes from its file offset; rva is
        // set to the address the fixture gives that section.
        uint32_t at = RsrcOffset(b);
        pe::ResourceSection sec;
        sec.rva = 0x2000;
        sec.bytes.assign(b.begin() + at, b.end());
        std::vector<pe::DirEntry> e;
        // The version type sorts after the other types, so the last root entry leads to the names;
        // then the first name, then the first language, whose target is the data entry's offset in
        // the section. The returned pointer is its RVA field, and +4 is its size field.
        pe::ReadDirectory(sec, 0, e);
        uint32_t names = e.back().target;
        pe::ReadDirectory(sec, names, e);
        pe::ReadDirectory(sec, e.front().target, e);
        return b.data() + at + e.front().target;
    };
    // The optional header's size in the file header, and its magic.
    auto header = [](uint16_t size, uint16_t magic) {
        return [size, magic](Bytes& b) {
            pe::PutU16(&b[test::PeLayout::kPeHeader + 20], size);
            pe::PutU16(&b[test::PeLayout::kOptional], magic);
        };
    };
    const uint32_t pe = test::PeLayout::kPeHeader;
    for (test::PeFormat format : test::kPeFormats) {
        SCOPED_TRACE(test::FormatName(format));
        const test::PeLayout layout{format};
        // In a section header, +16 is the raw-data size. In a data directory entry, +0 is the RVA
        // and +4 is the size, which is how the cases below address them.
        const uint32_t rsrcHeader = layout.SectionHeader(1);
        const uint32_t rsrcDir = layout.Directory(pe::kResourceDirectory);
        // Each case damages a copy of the good image, and offset 60 is the DOS header's pointer to
        // the PE header. The number in each message tells which check fired: a zero pointer gives
        // "PE file (1)", while a pointer past the end and a bad signature both give (2).
        struct Case {
            const char* name;
            // May patch bytes in place or replace the whole vector, as the case that rebuilds the
            // image without a version resource does.
            std::function<void(Bytes&)> damage;
            const char* message;
        } cases[] = {
            {"no MZ", [](Bytes& b) { b[0] = 'X'; }, "File isn't an EXE file (1)"},
            {"short file", [](Bytes& b) { b.resize(40); }, "File isn't an EXE file (1)"},
            {"zero PE offset", [](Bytes& b) { pe::PutU32(&b[60], 0); }, "File isn't a PE file (1)"},
            {"PE offset past the end", [](Bytes& b) { pe::PutU32(&b[60], 0xFFFFFFF0u); },
             "File isn't a PE file (2)"},
            {"bad signature", [&](Bytes& b) { b[pe + 2] = 1; }, "File isn't a PE file (2)"},
            // Only the complete headers of the two kinds are accepted: 224
            // bytes with the 32-bit magic, 240 bytes with the 64-bit one.
            {"optional header of 232 bytes", header(232, layout.Magic()),
             "File isn't a PE file (3)"},
            {"optional header of 96 bytes", header(96, 0x10B), "File isn't a PE file (3)"},
            {"32-bit magic on 240 bytes", header(240, 0x10B), "File isn't a PE file (3)"},
            {"64-bit magic on 224 bytes", header(224, 0x20B), "File isn't a PE file (4)"},
            {"ROM image magic", header(layout.OptionalSize(), 0x107), "File isn't a PE file (4)"},
            {"optional header past the end",
             [](Bytes& b) { b.resize(test::PeLayout::kOptional + 100); },
             "File isn't a PE file (3)"},
            {"no resource directory", [&](Bytes& b) { pe::PutU32(&b[rsrcDir + 4], 0); },
             "No resources (1)"},
            {"resources not at a section start", [&](Bytes& b) { pe::PutU32(&b[rsrcDir], 0x2010); },
             "No resources (2)"},
            {"resource section without raw data",
             [&](Bytes& b) { pe::PutU32(&b[rsrcHeader + 16], 0); }, "No resources (2)"},
            {"no version resource", [&](Bytes& b) { b = without(pe::kTypeVersion, format); },
             "Can't find resource (1)"},
            {"root directory outside the section",
             [&](Bytes& b) { pe::PutU32(&b[rsrcHeader + 16], 8); }, "Can't find resource (1)"},
            {"data before the section", [&](Bytes& b) { pe::PutU32(versionDataEntry(b), 0x1000); },
             "Invalid resource (1)"},
            {"data past the section",
             [&](Bytes& b) { pe::PutU32(versionDataEntry(b) + 4, 0x100000); },
             "Invalid resource (2)"},
            {"data size overflowing",
             [&](Bytes& b) { pe::PutU32(versionDataEntry(b) + 4, 0xFFFFFFF0u); },
             "Invalid resource (2)"},
            {"file cut inside the resources",
             [&](Bytes& b) { b.resize(RsrcOffset(b) + pe::GetU32(&b[rsrcDir + 4]) - 10); },
             "Invalid resource (2)"},
        };
        // Each case starts from its own copy of this image, so damage never builds up from one
        // case to the next.
        Bytes good = test::LauncherPe(format);
        test::TempDir dir;
        for (const Case& c : cases) {
            Bytes b = good;
            c.damage(b);
            std::string file = dir / "damaged.exe";
            ASSERT_TRUE(test::WriteFile(file, Str(b)));
            // A single valid edit is used, so any refusal comes from the damage alone.
            EXPECT_EQ(ExpectResourceError(file, {{"CompanyName", u"X", false}}),
                      std::string("Resource update error: ") + c.message)
                << c.name;
            // Refusals happen before any write, so the file must still hold exactly the damaged
            // bytes.
            EXPECT_EQ(test::ReadFile(file), Str(b)) << c.name;
        }
    }
}

// The lookup wants name id 1 under type 16. Here only name 2 exists, so the search stops at the
// name level with "Can't find resource (2)".
TEST(SetVersionStrings, VersionDirectoryWithoutNameOneOrData) {
    test::TempDir dir;
    std::string file = dir / "a.exe";
    Bytes version = test::VersionResource(test::LauncherStrings());
    pe::ResourceTree t;
    t.Put(pe::ResName::Id(pe::kTypeVersion), pe::ResName::Id(2), 1033, version);
    ASSERT_TRUE(test::WriteFile(file, Str(test::BuildPe(t))));
    EXPECT_EQ(ExpectResourceError(file, {{"CompanyName", u"X", false}}),
              "Resource update error: Can't find resource (2)");

    // Only named entries under type 16: they are skipped.
    t = {};
    // A type named "VERSION" is not the numeric type 16, and the string name "ONE" is not id 1, so
    // neither is taken.
    t.Put(pe::ResName::Name("VERSION"), pe::ResName::Id(1), 1033, version);
    t.Put(pe::ResName::Id(pe::kTypeVersion), pe::ResName::Name("ONE"), 1033, version);
    ASSERT_TRUE(test::WriteFile(file, Str(test::BuildPe(t))));
    EXPECT_EQ(ExpectResourceError(file, {{"CompanyName", u"X", false}}),
              "Resource update error: Can't find resource (2)");

    // Name 1 whose language directory is empty.
    t = {};
    t.Put(pe::ResName::Id(pe::kTypeVersion), pe::ResName::Id(1), 1033, version);
    // A resource directory is a 16-byte header plus 8 bytes per entry. The root and the type
    // directory with one entry each end at 24 + 24 = 48, and +14 into the next header is its count
    // of id entries. Zeroing that count leaves name 1 with no language.
    Bytes b = test::BuildPe(t);
    // Root (1 entry), type dir (1 entry), then the language directory.
    pe::PutU16(&b[RsrcOffset(b) + 24 + 24 + 14], 0);
    ASSERT_TRUE(test::WriteFile(file, Str(b)));
    EXPECT_EQ(ExpectResourceError(file, {{"CompanyName", u"X", false}}),
              "Resource update error: Can't find resource (3).");
}

TEST(SetVersionStrings, MissingFileGivesThePlatformText) {
    test::TempDir dir;
    // The message text comes from the platform, so only the prefix is checked, and that something
    // follows it.
    std::string message = ExpectResourceError(dir / "missing.exe", {{"CompanyName", u"X", false}});
    EXPECT_EQ(message.rfind("Resource update error: ", 0), 0u);
    EXPECT_GT(message.size(), std::string("Resource update error: ").size());
    EXPECT_NE(message, "(no error)");
}

// Start-up reads the recorded name with this reader: anything without the
// string gives an empty value (which makes it a single-file executable).
TEST(ReadVersionString, EmptyForEverythingWithoutTheString) {
    test::TempDir dir;
    ASSERT_TRUE(test::WriteFile(dir / "text.exe", "not a program"));
    ASSERT_TRUE(test::WriteFile(dir / "bare.exe", Str(test::BuildPe({}))));
    pe::ResourceTree otherTable;
    // The key is present, but in the 040704B0 string table rather than the launcher's 040904E4, so
    // the reader finds nothing.
    otherTable.Put(pe::ResName::Id(pe::kTypeVersion), pe::ResName::Id(1), 1033,
                   test::VersionResource({{"OriginalFilename", "x.exe"}}, "040704B0"));
    ASSERT_TRUE(test::WriteFile(dir / "german.exe", Str(test::BuildPe(otherTable))));
    ASSERT_TRUE(test::WriteFile(dir / "launcher.exe", Str(test::LauncherPe())));
    ASSERT_TRUE(
        test::WriteFile(dir / "launcher64.exe", Str(test::LauncherPe(test::PeFormat::Pe32Plus))));
    // A directory with an executable's name must also read as empty, not fail.
    ASSERT_TRUE(fsys::CreateDir(dir / "folder.exe"));
    for (const char* name : {"missing.exe", "text.exe", "bare.exe", "german.exe", "folder.exe"})
        EXPECT_EQ(pe::ReadVersionString(dir / name, "OriginalFilename"), "") << name;
    EXPECT_EQ(pe::ReadVersionString(dir / "launcher.exe", "Comments"), "");
    EXPECT_EQ(pe::ReadVersionString(dir / "launcher.exe", "OriginalFilename"), "Orvexa.exe    ");
    EXPECT_EQ(pe::ReadVersionString(dir / "launcher.exe", "FileVersion"), "1.0.0.1");
    EXPECT_EQ(pe::ReadVersionString(dir / "launcher64.exe", "OriginalFilename"), "Orvexa.exe    ");
}

// Calls FindVersionValue directly on the raw resource bytes. For FileVersion, room is its 7 stored
// characters.
TEST(VersionResource, DamagedTreesAreNotFollowed) {
    Bytes res = test::VersionResource(test::LauncherStrings());
    pe::VersionValue v;
    // The table name matches in either letter case: "040904e4" here, "040904E4" below.
    ASSERT_TRUE(pe::FindVersionValue(res.data(), res.size(), "040904e4", "FileVersion", v));
    EXPECT_EQ(v.room, 7u);
    EXPECT_FALSE(pe::FindVersionValue(res.data(), res.size(), "040704B0", "FileVersion", v));
    // A node length past its parent, a zero length and a key without its
    // terminating zero each end the walk.
    for (size_t cut : {res.size() - 1, size_t{40}, size_t{7}, size_t{0}})
        EXPECT_FALSE(pe::FindVersionValue(res.data(), cut, "040904E4", "ProductName", v)) << cut;
    Bytes zero = res;
    // A zero total length in the root node ends the walk at once.
    pe::PutU16(zero.data(), 0);
    EXPECT_FALSE(pe::FindVersionValue(zero.data(), zero.size(), "040904E4", "FileVersion", v));
}

// The launcher built by the platform's own resource compiler and linked
// as a 32- and a 64-bit program: the same layout as the program's version
// information.
TEST(SetVersionStrings, CompilerBuiltLauncherAndAnIndependentReader) {
    test::TempDir dir;
    bool checked = false;
    for (const test::BuiltLauncher& built : test::CompilerBuiltLaunchers()) {
        SCOPED_TRACE(built.name);
        std::string file = dir / "launcher.exe";
        ASSERT_TRUE(fsys::CopyFileTo(built.path, file, true));
        EXPECT_EQ(pe::ReadVersionString(file, "OriginalFilename"), "Orvexa.exe    ");
        std::string before = test::ReadFile(file);

        // Two edits in one call: a padded short file name and an exact 100-character description;
        // the file length must not change.
        pe::SetVersionStrings(file,
                              {{"OriginalFilename", u"autorun.exe", true},
                               {"FileDescription", u"Demo" + std::u16string(96, u' '), false}});
        EXPECT_EQ(test::ReadFile(file).size(), before.size());
        EXPECT_EQ(pe::ReadVersionString(file, "OriginalFilename"), "autorun.exe   ");

        std::string listing;
        int status = 0;
        if (!test::PefileListing(file, listing, status))
            continue;
        checked = true;
        ASSERT_EQ(status, 0) << listing;
        EXPECT_NE(listing.find("string OriginalFilename=autorun.exe   \n"), std::string::npos)
            << listing;
        EXPECT_NE(listing.find("string FileDescription=Demo" + std::string(96, ' ') + "\n"),
                  std::string::npos);
        EXPECT_NE(listing.find("string FileVersion=1.0.0.1\n"), std::string::npos);
    }
    if (!checked)
        GTEST_SKIP() << "python3-pefile is not installed: independent check skipped";
}

// 7-Zip's reading of a file's version resource (it lists it as
// .rsrc/version.txt, UTF-16 text); false when 7z is not installed.
bool SevenZipVersionText(const std::string& file, std::string& text) {
    std::string probe;
    if (test::RunCommand("command -v 7z >/dev/null 2>&1 && echo yes", probe) != 0 ||
        probe.find("yes") == std::string::npos)
        return false;
    test::RunCommand("7z e -so " + test::Quote(file) +
                         " .rsrc/version.txt 2>/dev/null | iconv -f UTF-16LE -t UTF-8",
                     text);
    return true;
}

// Every byte of two files outside [from, to).
void ExpectSameOutside(const std::string& a, const std::string& b, size_t from, size_t to) {
    ASSERT_EQ(a.size(), b.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if ((i < from || i >= to) && a[i] != b[i])
            ++differ;
    EXPECT_EQ(differ, 0u);
}

// The strings written whole, with nothing added: in the old resource's
// bytes when they fit (the file keeps its length), read back by the
// platform-independent reader here and by 7-Zip.
TEST(RewriteVersionStrings, WritesTheTextsExactlyInPlaceWhenTheyFit) {
    test::TempDir dir;
    bool checked = false;
    for (const test::BuiltLauncher& built : test::CompilerBuiltLaunchers()) {
        SCOPED_TRACE(built.name);
        std::string file = dir / "launcher.exe";
        ASSERT_TRUE(fsys::CopyFileTo(built.path, file, true));
        const std::string before = test::ReadFile(file);
        int64_t position = 0;
        size_t size = 0;
        {
            // The stream lives in its own scope so the file is closed before it is rewritten.
            // position receives the resource's file offset and size its length.
            FileStream f;
            ASSERT_TRUE(f.Open(file, FileStream::Mode::Read));
            size = pe::LocateVersionResource(f, position).size();
        }

        pe::RewriteVersionStrings(file, {{"FileDescription", u"Demo Menu"},
                                         {"ProductName", u"Demo Menu"},
                                         {"CompanyName", u""}});
        const std::string after = test::ReadFile(file);
        // Only bytes inside the old resource may change; everything else in the file, the icons
        // included, must be identical.
        ExpectSameOutside(before, after, size_t(position), size_t(position) + size);
        EXPECT_EQ(pe::ReadVersionString(file, "FileDescription"), "Demo Menu");
        EXPECT_EQ(pe::ReadVersionString(file, "ProductName"), "Demo Menu");
        EXPECT_EQ(pe::ReadVersionString(file, "CompanyName"), "");
        // The others as they were.
        EXPECT_EQ(pe::ReadVersionString(file, "FileVersion"), "1.0.0.1");
        EXPECT_EQ(pe::ReadVersionString(file, "OriginalFilename"), "Orvexa.exe    ");
        EXPECT_EQ(pe::ReadVersionString(file, "LegalCopyright"),
                  "Copyright (C) 2026 Orvexa" + std::string(75, ' '));
        EXPECT_EQ(pe::LoadMainIcon(file), pe::LoadMainIcon(built.path));

        std::string listing;
        if (!SevenZipVersionText(file, listing))
            continue;
        checked = true;
        EXPECT_NE(listing.find("VALUE \"FileDescription\",   \"Demo Menu\"\r\n"), std::string::npos)
            << listing;
        EXPECT_NE(listing.find("VALUE \"ProductName\",       \"Demo Menu\"\r\n"), std::string::npos)
            << listing;
        EXPECT_NE(listing.find("VALUE \"CompanyName\",       \"\"\r\n"), std::string::npos)
            << listing;
        EXPECT_NE(listing.find("VALUE \"FileVersion\",       \"1.0.0.1\"\r\n"), std::string::npos)
            << listing;
        // 0x409 with code page 1252 (0x04E4) is the same translation as the 040904E4 string table.
        EXPECT_NE(listing.find("VALUE \"Translation\", 0x409, 1252"), std::string::npos) << listing;
    }
    if (!checked)
        GTEST_SKIP() << "7z is not installed: independent check skipped";
}

// Texts longer than the whole old resource: the resource section is laid
// out again, and every resource is still found.
TEST(RewriteVersionStrings, ALongerResourceGoesIntoANewLayoutOfTheSection) {
    test::TempDir dir;
    bool checked = false;
    const std::u16string longText(600, u'L');
    for (const test::BuiltLauncher& built : test::CompilerBuiltLaunchers()) {
        SCOPED_TRACE(built.name);
        std::string file = dir / "launcher.exe";
        ASSERT_TRUE(fsys::CopyFileTo(built.path, file, true));
        // Comments is not in the resource, so the call throws and the file must still equal the
        // built original.
        EXPECT_THROW(
            pe::RewriteVersionStrings(file, {{"ProductName", longText}, {"Comments", u"x"}}),
            pe::ResourceUpdateError);
        EXPECT_EQ(test::ReadFile(file), test::ReadFile(built.path))
            << "a missing key writes nothing";

        pe::RewriteVersionStrings(file, {{"ProductName", longText}});
        EXPECT_EQ(pe::ReadVersionString(file, "ProductName"), std::string(600, 'L'));
        EXPECT_EQ(pe::ReadVersionString(file, "FileVersion"), "1.0.0.1");
        EXPECT_EQ(pe::LoadMainIcon(file), pe::LoadMainIcon(built.path));

        std::string listing;
        if (!SevenZipVersionText(file, listing))
            continue;
        checked = true;
        EXPECT_NE(
            listing.find("VALUE \"ProductName\",       \"" + std::string(600, 'L') + "\"\r\n"),
            std::string::npos)
            << listing;
    }
    if (!checked)
        GTEST_SKIP() << "7z is not installed: independent check skipped";
}

// Checks RebuildVersionResource directly on resource bytes: unknown keys and cut buffers give the
// same format error.
TEST(RebuildVersionResource, DamagedResourcesAndMissingKeysAreRefused) {
    Bytes res = test::VersionResource(test::LauncherStrings());
    // Turns a thrown ResourceUpdateError into its text, or "(no error)" when the rebuild succeeds.
    auto refused = [](const Bytes& r, const std::vector<pe::VersionText>& s) {
        try {
            pe::RebuildVersionResource(r.data(), r.size(), s);
        } catch (const pe::ResourceUpdateError& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    };
    const std::string format = "Resource update error: Unexpected version resource format (1)";
    EXPECT_EQ(refused(res, {{"NoSuchKey", u"x"}}), format);
    // Cuts of 0, 5 and 40 bytes leave the buffer too short for the resource's own stated lengths.
    for (size_t cut : {size_t{0}, size_t{5}, size_t{40}})
        EXPECT_EQ(
            refused(Bytes(res.begin(), res.begin() + ptrdiff_t(cut)), {{"ProductName", u"x"}}),
            format)
            << cut;
    // A text that its 16-bit lengths cannot hold.
    EXPECT_EQ(refused(res, {{"ProductName", std::u16string(40000, u'x')}}),
              "Resource update error: The version text is too long");
    // Unchanged strings keep their characters; the rebuilt resource reads
    // back with every key.
    Bytes out = pe::RebuildVersionResource(res.data(), res.size(), {{"ProductName", u"P"}});
    pe::VersionValue v;
    ASSERT_TRUE(pe::FindVersionValue(out.data(), out.size(), "040904E4", "ProductName", v));
    EXPECT_TRUE(pe::ReadVersionValue(out.data(), out.size(), v) == u"P");
    ASSERT_TRUE(pe::FindVersionValue(out.data(), out.size(), "040904E4", "FileVersion", v));
    EXPECT_TRUE(pe::ReadVersionValue(out.data(), out.size(), v) == u"1.0.0.1");
}

// Builds every byte from 1 to 255 and requires the conversion to bring each one back unchanged.
TEST(Cp1252, RoundTripsEveryMappedByte) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    std::u16string wide = pe::Cp1252ToUtf16(all);
    // The string starts at byte 1, so byte 0x80 sits at index 0x7F and must map to the euro sign.
    EXPECT_EQ(wide[0x80 - 1], u'\u20AC');
    EXPECT_EQ(pe::Utf16ToCp1252(wide), all);
    // A character with no code-page 1252 byte becomes '?'.
    EXPECT_EQ(pe::Utf16ToCp1252(u"\u4E2D"), "?");
}

} // namespace
} // namespace orv
