/*
 * Table-driven checks of three path helpers: joining a project folder with a file name, making a
 * full path relative to a folder, and deciding whether a name is a plain file name that cannot
 * leave its folder.
 */
#include "base/path.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Whichever side carries the separator, exactly one backslash ends up between the parts, so
// "C:\P\" + "\a.txt" gives "C:\P\a.txt". An empty folder or an empty name gives an empty result
// rather than a half path.
TEST(MakeProjectPath, JoinsWithOneBackslash) {
    struct Case {
        const char *folder, *name, *want;
    } cases[] = {
        {"C:\\P\\", "a.txt", "C:\\P\\a.txt"},
        {"C:\\P", "\\a.txt", "C:\\P\\a.txt"},
        {"C:\\P", "a.txt", "C:\\P\\a.txt"},
        {"C:\\P\\", "\\a.txt", "C:\\P\\a.txt"},
        {"", "a.txt", ""},
        {"C:\\P", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeProjectPath(c.folder, c.name), c.want) << c.folder << " + " << c.name;
}

// The folder must match the start of the path ignoring case, also in Greek and Cyrillic, and the
// match must end there or at a backslash. So "C:\P" against "C:\P2\a.mp3" gives "", and the folder
// itself gives "\". Ł against L, or one ideograph against another, does not match.
TEST(MakeRelativePath, MatchesOnlyAtFolderBoundary) {
    struct Case {
        const char *folder, *path, *want;
    } cases[] = {
        {"C:\\P", "c:\\p", "\\"},
        {"C:\\P", "C:\\P\\a.mp3", "\\a.mp3"},
        {"C:\\P", "c:\\p\\Sub\\b.txt", "\\Sub\\b.txt"},
        {"C:\\P\\", "C:\\P\\a.mp3", "\\a.mp3"},
        {"C:\\P", "C:\\P2\\a.mp3", ""},
        {"C:\\P", "D:\\X", ""},
        {"C:\\P", "C:\\", ""},
        {"", "C:\\P", ""},
        // Names in other scripts, in the other case.
        {"C:\\Users\\Łukasz\\Menü", "c:\\users\\łukasz\\MENÜ\\a.mp3", "\\a.mp3"},
        {"C:\\Ωμέγα Меню", "c:\\ΩΜΈΓΑ МЕНЮ\\b.txt", "\\b.txt"},
        {"C:\\田中", "C:\\田中\\c.txt", "\\c.txt"},
        {"C:\\田中", "C:\\田村\\c.txt", ""},
        {"C:\\Łukasz", "C:\\Lukasz\\c.txt", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeRelativePath(c.folder, c.path), c.want) << c.folder << " / " << c.path;
}

TEST(IsPlainFileName, RejectsEverythingThatLeavesTheFolder) {
    // The literal "a\x01" "b" is split in two so the hex escape stops after 01 and does not take
    // the b in as a hex digit.
    for (const char* bad :
         {"", ".", "..", "a\\b", "a/b", "C:x", "..\\x", "con", "NUL.txt", "trail.", "trail ",
          "a\x01"
          "b"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    // "con1.txt" passes while "NUL.txt" fails, so only the exact device name is refused, with or
    // without an extension.
    for (const char* good : {"a.txt", "autorun.exe", "My Pictures", ".hidden", "con1.txt"})
        EXPECT_TRUE(IsPlainFileName(good)) << good;
}

} // namespace
} // namespace orv
