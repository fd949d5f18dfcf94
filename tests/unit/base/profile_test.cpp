/*
 * Tests IniFile, the profile text: Parse or Load fills it, the Read functions look up sections and
 * keys ignoring case, and WriteString replaces a value in place or appends a key. Text and Save
 * give the whole profile with CRLF line ends. Writes keep every other section, key and comment and
 * the first spelling of an existing name. Load treats a missing file as an empty profile, reads a
 * file that is not UTF-8 in the legacy code page chosen by SetLegacyCodePage, and Save writes
 * UTF-8 and keeps a byte-order mark.
 */
#include "base/codepage.h"
#include "base/profile.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(IniFile, NamesMatchIgnoringCaseAndFirstSpellingIsKept) {
    IniFile ini;
    ini.Parse("[Recent]\r\nFolder0=C:\\A\r\nname0=First\r\n");
    EXPECT_EQ(ini.ReadString("RECENT", "FOLDER0", ""), "C:\\A");
    EXPECT_EQ(ini.ReadString("recent", "Name0", ""), "First");
    ini.WriteString("RECENT", "FOLDER0", "C:\\B");
    ini.WriteString("RECENT", "FOLDER1", "C:\\C");
    // The replaced key keeps the file's spelling "Folder0", while the new key is appended with the
    // caller's spelling "FOLDER1".
    EXPECT_EQ(ini.Text(), "[Recent]\r\nFolder0=C:\\B\r\nname0=First\r\nFOLDER1=C:\\C\r\n");
}

TEST(IniFile, WritingKeepsOtherSectionsKeysAndComments) {
    IniFile ini;
    ini.Parse("; made by hand\n[autorun]\nopen=old.exe\nshell\\x=keep\n\n[Other]\nA=1\n");
    ini.WriteString("AUTORUN", "OPEN", "autorun.exe");
    ini.WriteString("autorun", "LABEL", "CDROM");
    ini.WriteString("New", "K", "v");
    // The LF input comes back with CRLF ends. The new key goes after the last key of its section,
    // before the blank line. The new section is added at the end after a blank line.
    EXPECT_EQ(ini.Text(), "; made by hand\r\n[autorun]\r\nopen=autorun.exe\r\nshell\\x=keep\r\n"
                          "LABEL=CDROM\r\n\r\n[Other]\r\nA=1\r\n\r\n[New]\r\nK=v\r\n");
}

TEST(IniFile, ReadsTypedValuesWithDefaults) {
    IniFile ini;
    ini.Parse("[S]\nI= 42 \nH=0x10\nNeg=-7\nBad=12abc\nB=1\nZ=0\nQ=\"quoted text\"\n");
    struct Case {
        const char* key;
        int want;
    } cases[] = {{"I", 42}, {"H", 16}, {"Neg", -7}, {"Bad", 5}, {"Missing", 5}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadInteger("S", c.key, 5), c.want) << c.key;
    EXPECT_TRUE(ini.ReadBool("S", "B", false));
    EXPECT_FALSE(ini.ReadBool("S", "Z", true));
    EXPECT_TRUE(ini.ReadBool("S", "Missing", true));
    // The surrounding quotes are removed from the value.
    EXPECT_EQ(ini.ReadString("S", "Q", ""), "quoted text");
    EXPECT_FALSE(ini.HasSection("T"));
    EXPECT_TRUE(ini.HasKey("s", "i"));
}

TEST(IniFile, SaveAndLoadRoundTrip) {
    test::TempDir d;
    std::string path = d / "Orvexa.ini";
    IniFile a;
    ASSERT_TRUE(a.Load(path)); // missing file is an empty profile
    a.WriteString("START", "DefaultPath", "C:\\Projects\\Menu");
    a.WriteBool("SETTINGS", "DISPLAYGRID", false);
    ASSERT_TRUE(a.Save(path));
    IniFile b;
    ASSERT_TRUE(b.Load(path));
    EXPECT_EQ(b.ReadString("start", "defaultpath", ""), "C:\\Projects\\Menu");
    EXPECT_FALSE(b.ReadBool("Settings", "DisplayGrid", true));
    // After Save, no ".tmp" file is left beside the profile.
    EXPECT_FALSE(fsys::FileExists(path + ".tmp"));
}

// Any text keeps every character: the file is UTF-8. One written by an
// older version in the machine's code page is read in that code page, and
// a byte-order mark stays.
TEST(IniFile, KeepsAnyTextAndReadsOlderCodePageFiles) {
    test::TempDir d;
    const std::string path = d / "Orvexa.ini";
    const std::string folder = "C:\\Users\\Łukasz\\田中 Menü 😀";
    IniFile a;
    a.WriteString("RECENT", "Folder0", folder);
    a.WriteString("RECENT", "NAME0", "Zażółć Привет");
    ASSERT_TRUE(a.Save(path));
    EXPECT_EQ(test::ReadFile(path),
              "[RECENT]\r\nFolder0=" + folder + "\r\nNAME0=Zażółć Привет\r\n");
    IniFile b;
    ASSERT_TRUE(b.Load(path));
    EXPECT_EQ(b.ReadString("RECENT", "Folder0", ""), folder);

    // The code page must be set while Load runs, because that is when the bytes are decoded. It is
    // reset to 0 before the read so that later tests see the default, and the value read is still
    // the Cyrillic text because it was decoded into UTF-8 at load time.
    ASSERT_TRUE(SetLegacyCodePage(1251));
    ASSERT_TRUE(test::WriteFile(path, "[START]\r\nDefaultPath=C:\\\xCF\xF0\xE8\xE2\xE5\xF2\r\n"));
    IniFile legacy;
    ASSERT_TRUE(legacy.Load(path));
    SetLegacyCodePage(0);
    EXPECT_EQ(legacy.ReadString("START", "DefaultPath", ""), "C:\\Привет");
    legacy.WriteString("START", "X", "1");
    ASSERT_TRUE(legacy.Save(path));
    // Saving writes the legacy file back as UTF-8, not in code page 1251.
    EXPECT_EQ(test::ReadFile(path), "[START]\r\nDefaultPath=C:\\Привет\r\nX=1\r\n");

    ASSERT_TRUE(test::WriteFile(path, "\xEF\xBB\xBF[S]\r\nK=Ωmega\r\n"));
    IniFile bom;
    ASSERT_TRUE(bom.Load(path));
    EXPECT_EQ(bom.ReadString("S", "K", ""), "Ωmega");
    ASSERT_TRUE(bom.Save(path));
    // The byte-order mark read from the file is written out again.
    EXPECT_EQ(test::ReadFile(path), "\xEF\xBB\xBF[S]\r\nK=Ωmega\r\n");
}

} // namespace
} // namespace orv
