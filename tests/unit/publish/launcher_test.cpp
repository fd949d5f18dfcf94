/*
 * Tests of the publish step that keeps a project's launcher files current. The program is copied
 * to autorun.exe with version texts written into it, the default icon to autorun.ico, and
 * autorun.inf is written or updated. Further tests cover the user's launcher texts and icon,
 * IsInsideFolder and ChooseCDIcon. Each test builds a fresh PublishFixture and a RecordingReporter
 * and calls one publish function. It then reads back files, the launcher's version strings or
 * icon, and the reporter's entries. Several tests loop over test::kPeFormats, so every program
 * format goes through the same checks.
 */
#include "base/fsys.h"
#include "base/path.h"
#include "pe/icons.h"
#include "pe/version_info.h"
#include "publish/publish.h"
#include "unit/publish/publish_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace orv {
namespace {

using test::Bytes;
using test::Str;

// Sorted, so the comparison does not depend on the order the file system lists entries.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> files;
    fsys::ListDir(folder, false, files);
    std::sort(files.begin(), files.end());
    return files;
}

// The running program may be a 32-bit or a 64-bit build; its copy is the
// launcher either way.
TEST(RefreshLauncherFiles, FillsANewProjectFolder) {
    for (test::PeFormat format : test::kPeFormats) {
        // SCOPED_TRACE adds the format name to any failure inside this iteration.
        SCOPED_TRACE(test::FormatName(format));
        test::PublishFixture fx(format);
        RecordingReporter r;
        publish::LauncherContext ctx = fx.Context();
        ctx.title = "Demo Menu";
        ASSERT_TRUE(publish::RefreshLauncherFiles(ctx, r));
        EXPECT_TRUE(r.entries.empty());

        std::string launcher = fx.Project("autorun.exe");
        // The expected OriginalFilename includes its trailing spaces exactly.
        EXPECT_EQ(pe::ReadVersionString(launcher, "OriginalFilename"), "autorun.exe   ");
        EXPECT_EQ(pe::ReadVersionString(launcher, "FileVersion"), "1.0.0.1");
        // Until the user gives it file information the launcher presents
        // the project, not the editor: its title, exactly, and no company.
        EXPECT_EQ(pe::ReadVersionString(launcher, "FileDescription"), "Demo Menu");
        EXPECT_EQ(pe::ReadVersionString(launcher, "ProductName"), "Demo Menu");
        EXPECT_EQ(pe::ReadVersionString(launcher, "CompanyName"), "");
        // Writing the version texts must leave the launcher the same size as the program it was
        // copied from.
        EXPECT_EQ(test::ReadFile(launcher).size(), test::ReadFile(fx.program).size());
        EXPECT_EQ(test::ReadFile(fx.Project("autorun.ico")), "default icon bytes");
        EXPECT_EQ(test::ReadFile(fx.Project("autorun.inf")),
                  "[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=AUTORUN.ICO\r\nLABEL=MYCD\r\n");
        // No temporary file is left behind.
        EXPECT_EQ(
            Entries(fx.projectFolder),
            (std::vector<std::string>{"autorun.aru", "autorun.exe", "autorun.ico", "autorun.inf"}));
    }
}

TEST(RefreshLauncherFiles, KeepsALauncherOfTheSameVersion) {
    test::PublishFixture fx;
    RecordingReporter r;
    // The launcher carries the user's strings; the program changed in other
    // ways but not in version.
    Bytes custom = test::LauncherPe("1.0.0.1");
    // The changed byte makes the file differ from a fresh copy, so a replacement would show in the
    // comparison below.
    custom[0x210] = 0x42;
    ASSERT_TRUE(test::WriteFile(fx.Project("autorun.exe"), Str(custom)));
    ASSERT_TRUE(test::WriteFile(fx.Project("autorun.ico"), "my own icon"));
    ASSERT_TRUE(publish::RefreshLauncherFiles(fx.Context(), r));
    EXPECT_EQ(test::ReadFile(fx.Project("autorun.exe")), Str(custom));
    EXPECT_EQ(test::ReadFile(fx.Project("autorun.ico")), "my own icon");

    // Another version is replaced.
    ASSERT_TRUE(test::WriteFile(fx.Project("autorun.exe"), Str(test::LauncherPe("0.9.0.0"))));
    ASSERT_TRUE(publish::RefreshLauncherFiles(fx.Context(), r));
    EXPECT_EQ(pe::ReadVersionString(fx.Project("autorun.exe"), "FileVersion"), "1.0.0.1");
    EXPECT_EQ(pe::ReadVersionString(fx.Project("autorun.exe"), "OriginalFilename"),
              "autorun.exe   ");
    EXPECT_TRUE(r.entries.empty());
}

// Keys are matched without regard to letter case: "open" and "label" keep their spelling and get
// new values. The comment, "action" and the [Content] section stay as they were. The missing ICON
// key is added at the end of the [AutoRun] section, before its blank line.
TEST(RefreshLauncherFiles, ExistingAutorunInfKeepsItsOtherKeys) {
    test::PublishFixture fx;
    ASSERT_TRUE(test::WriteFile(fx.Project("autorun.inf"),
                                "; made by hand\r\n[AutoRun]\r\nopen=old.exe\r\naction=Play\r\n"
                                "label=OLD\r\n\r\n[Content]\r\nMusicFiles=true\r\n"));
    RecordingReporter r;
    ASSERT_TRUE(publish::RefreshLauncherFiles(fx.Context(), r));
    std::string inf = test::ReadFile(fx.Project("autorun.inf"));
    EXPECT_EQ(inf, "; made by hand\r\n[AutoRun]\r\nopen=AUTORUN.EXE\r\naction=Play\r\n"
                   "label=MYCD\r\nICON=AUTORUN.ICO\r\n\r\n[Content]\r\nMusicFiles=true\r\n");
}

// The bytes of a UTF-16 little-endian file with its mark, as the compiler
// spells the text.
std::string Utf16File(std::u16string_view text) {
    // Starts with the FF FE mark, then writes each UTF-16 code unit low byte first. A character
    // outside the basic plane arrives as two units from the u"" literal and is written as both.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// A label in any script reaches every machine's AutoRun: the platform's
// profile functions read UTF-16 with its mark on every code page, so any
// text beyond ASCII is written that way; an ASCII file stays as it was.
TEST(RefreshLauncherFiles, AutorunInfOfALabelInAnyScriptIsUtf16) {
    struct Case {
        const char* label;
        std::u16string_view label16;
    } cases[] = {{"Paweł Menu", u"Paweł Menu"},
                 {"田中のCD", u"田中のCD"},
                 {"Привет", u"Привет"},
                 {"Café 😀", u"Café 😀"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::PublishFixture fx;
        publish::LauncherContext ctx = fx.Context();
        ctx.cdLabel = c.label;
        RecordingReporter r;
        ASSERT_TRUE(publish::RefreshLauncherFiles(ctx, r));
        EXPECT_EQ(test::ReadFile(fx.Project("autorun.inf")),
                  Utf16File(u"[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=AUTORUN.ICO\r\nLABEL=" +
                            std::u16string(c.label16) + u"\r\n"));
        // Back to ASCII: a UTF-16 file stays UTF-16.
        ctx.cdLabel = "MYCD";
        ASSERT_TRUE(publish::RefreshLauncherFiles(ctx, r));
        EXPECT_EQ(
            test::ReadFile(fx.Project("autorun.inf")),
            Utf16File(u"[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=AUTORUN.ICO\r\nLABEL=MYCD\r\n"));
        EXPECT_TRUE(r.entries.empty());
    }
}

// The other keys of an existing file survive in whichever form it was
// written: UTF-16 in either byte order, UTF-8 with or without its mark, or
// the code page of an older version (Windows-1252 in these tests).
TEST(RefreshLauncherFiles, AutorunInfInEveryFormKeepsItsOtherKeys) {
    // Whatever form the file had, the result is UTF-16 little-endian because the label is not
    // ASCII. The existing "[AutoRun]" and "open" spellings stay, and the new keys are inserted
    // before [Content]. "Über" must survive the decoding of each form.
    const std::u16string want = u"[AutoRun]\r\nopen=AUTORUN.EXE\r\nICON=AUTORUN.ICO\r\n"
                                u"LABEL=Zażółć\r\n[Content]\r\nTitel=Über\r\n";
    // The same text as the little-endian case, with the FE FF mark and each unit high byte first.
    std::string be = "\xFE\xFF";
    for (char16_t c :
         std::u16string_view(u"[AutoRun]\r\nopen=x.exe\r\n[Content]\r\nTitel=Über\r\n")) {
        be += static_cast<char>(c >> 8);
        be += static_cast<char>(c & 0xFF);
    }
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-16 LE", Utf16File(u"[AutoRun]\r\nopen=x.exe\r\n[Content]\r\nTitel=Über\r\n")},
        {"UTF-16 BE", be},
        {"UTF-8 with mark", "\xEF\xBB\xBF[AutoRun]\r\nopen=x.exe\r\n[Content]\r\nTitel=\xC3\x9C"
                            "ber\r\n"},
        {"UTF-8", "[AutoRun]\r\nopen=x.exe\r\n[Content]\r\nTitel=\xC3\x9C"
                  "ber\r\n"},
        {"Windows-1252", "[AutoRun]\r\nopen=x.exe\r\n[Content]\r\nTitel=\xDC"
                         "ber\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PublishFixture fx;
        ASSERT_TRUE(test::WriteFile(fx.Project("autorun.inf"), c.bytes));
        publish::LauncherContext ctx = fx.Context();
        ctx.cdLabel = "Zażółć";
        RecordingReporter r;
        ASSERT_TRUE(publish::RefreshLauncherFiles(ctx, r));
        EXPECT_EQ(test::ReadFile(fx.Project("autorun.inf")), Utf16File(want));
    }
}

// Missing Default.ico is not an error: autorun.ico is not created, but autorun.inf still names it.
TEST(RefreshLauncherFiles, WithoutDefaultIconTheInfStillNamesOne) {
    test::PublishFixture fx;
    fsys::RemoveFile(fsys::Join(fx.programFolder, "Default.ico"));
    RecordingReporter r;
    ASSERT_TRUE(publish::RefreshLauncherFiles(fx.Context(), r));
    EXPECT_FALSE(fsys::FileExists(fx.Project("autorun.ico")));
    EXPECT_NE(test::ReadFile(fx.Project("autorun.inf")).find("ICON=AUTORUN.ICO\r\n"),
              std::string::npos);
}

// Each failure is reported once with its code and leaves the existing
// launcher as it was.
TEST(RefreshLauncherFiles, ReportsFailuresAndKeepsTheOldLauncher) {
    struct Case {
        const char* name;
        std::function<void(test::PublishFixture&, publish::LauncherContext&)> setup;
        std::string text;
        const char* caption;
    } cases[] = {
        {"program missing",
         [](test::PublishFixture&, publish::LauncherContext& c) { c.programPath += ".gone"; },
         "/5101).", "Error"},
        {"launcher copy blocked",
         [](test::PublishFixture& f, publish::LauncherContext&) {
             // A directory at the temporary name stops the copy from being written.
             fsys::CreateDir(f.Project("autorun.exe.tmp"));
         },
         "/5101).", "Error"},
        {"program without version information",
         [](test::PublishFixture& f, publish::LauncherContext&) {
             // BuildPe({}) gives a program with no resources, so the version texts cannot be
             // written into the copy.
             test::WriteFile(f.program, Str(test::BuildPe({})));
         },
         "Resource update error: Can't find resource (1)", "Error"},
        {"default icon copy blocked",
         [](test::PublishFixture& f, publish::LauncherContext& c) {
             c.ownFileVersion = "0.9.0.0";
             fsys::CreateDir(f.Project("autorun.ico.tmp"));
         },
         "/5102).", "Error"},
        {"autorun.inf not writable",
         [](test::PublishFixture& f, publish::LauncherContext& c) {
             c.ownFileVersion = "0.9.0.0";
             // A directory named autorun.inf makes saving the file fail.
             fsys::CreateDir(f.Project("autorun.inf"));
         },
         "Save \"autorun.inf\" file failed.", "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PublishFixture fx;
        std::string old = Str(test::LauncherPe("0.9.0.0"));
        ASSERT_TRUE(test::WriteFile(fx.Project("autorun.exe"), old));
        publish::LauncherContext ctx = fx.Context();
        c.setup(fx, ctx);
        RecordingReporter r;
        // The reporter adds errorNumber to its reports, as the expected texts show.
        r.errorNumber = 2;
        EXPECT_FALSE(publish::RefreshLauncherFiles(ctx, r));
        ASSERT_EQ(r.entries.size(), 1u);
        EXPECT_NE(r.entries[0].text.find(c.text), std::string::npos) << r.entries[0].text;
        EXPECT_EQ(r.entries[0].caption, c.caption);
        EXPECT_EQ(r.entries[0].flags, mb::kIconError | mb::kOk);
        // Only cases that keep the context's own version must leave the old launcher's bytes
        // untouched.
        if (ctx.ownFileVersion == "1.0.0.1") {
            EXPECT_EQ(test::ReadFile(fx.Project("autorun.exe")), old);
        }
        EXPECT_FALSE(fsys::FileExists(fx.Project("autorun.exe.tmp")));
    }
}

TEST(RefreshLauncherFiles, MissingProjectFolder) {
    test::PublishFixture fx;
    publish::LauncherContext ctx = fx.Context();
    // The message quotes the folder exactly as given in the context.
    ctx.projectFolder = fx.root / "nowhere";
    RecordingReporter r;
    EXPECT_FALSE(publish::RefreshLauncherFiles(ctx, r));
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].text, "Directory \"" + ctx.projectFolder + "\" not found");
}

// There is no launcher yet, so it is copied from the program first. The chosen icon has a 32×32
// and a 16×16 image, but the launcher's main icon is expected to hold only the 32×32 one. A
// 120-character company name is stored cut to 100.
TEST(UpdateLauncherInformation, WritesTextsWithoutPaddingAndReplacesTheIcon) {
    for (test::PeFormat format : test::kPeFormats) {
        SCOPED_TRACE(test::FormatName(format));
        test::PublishFixture fx(format);
        RecordingReporter r;
        ASSERT_TRUE(test::WriteFile(
            fx.root / "mine.ico",
            Str(pe::MakeIconFile(test::IconOf(
                {test::IconImageOf(32, 32, 8, 0x77), test::IconImageOf(16, 16, 8, 0x78)})))));
        // No launcher yet: it is copied from the program first.
        ASSERT_TRUE(publish::UpdateLauncherInformation(fx.Context(), fx.root / "mine.ico", "Demo",
                                                       std::string(120, 'C'), "(c) Me", r));
        EXPECT_TRUE(r.entries.empty());
        std::string launcher = fx.Project("autorun.exe");
        EXPECT_EQ(pe::ReadVersionString(launcher, "OriginalFilename"), "autorun.exe   ");
        EXPECT_EQ(pe::ReadVersionString(launcher, "FileDescription"), "Demo");
        EXPECT_EQ(pe::ReadVersionString(launcher, "CompanyName"), std::string(100, 'C'));
        EXPECT_EQ(pe::ReadVersionString(launcher, "LegalCopyright"), "(c) Me");
        Bytes shown = pe::LoadMainIcon(launcher);
        EXPECT_EQ(shown, pe::MakeIconFile(test::IconOf({test::IconImageOf(32, 32, 8, 0x77)})));

        // A current launcher keeps its icon when none is chosen.
        ASSERT_TRUE(publish::UpdateLauncherInformation(fx.Context(), "", "Other", "", "", r));
        EXPECT_EQ(pe::LoadMainIcon(launcher), shown);
        EXPECT_EQ(pe::ReadVersionString(launcher, "FileDescription"), "Other");
        EXPECT_EQ(pe::ReadVersionString(launcher, "CompanyName"), "");
    }
}

// The texts are UTF-8 and stored as UTF-16; a cut at 100 units never splits
// a character outside the basic plane.
TEST(UpdateLauncherInformation, TextsInAnyScriptAreStoredWhole) {
    test::PublishFixture fx;
    RecordingReporter r;
    const std::string emoji99 = std::string(99, 'x') + "😀";
    ASSERT_TRUE(publish::UpdateLauncherInformation(fx.Context(), "", "Zażółć Привет 田中 😀",
                                                   emoji99, "© Łukasz", r));
    EXPECT_TRUE(r.entries.empty());
    const std::string launcher = fx.Project("autorun.exe");
    std::u16string value;
    ASSERT_TRUE(pe::ReadVersionStringUtf16(launcher, "FileDescription", value));
    EXPECT_TRUE(value == u"Zażółć Привет 田中 😀");
    ASSERT_TRUE(pe::ReadVersionStringUtf16(launcher, "CompanyName", value));
    EXPECT_TRUE(value == std::u16string(99, u'x'));
    ASSERT_TRUE(pe::ReadVersionStringUtf16(launcher, "LegalCopyright", value));
    EXPECT_TRUE(value == u"© Łukasz");
}

TEST(UpdateLauncherInformation, FailuresLeaveTheLauncherAsItWas) {
    test::PublishFixture fx;
    RecordingReporter r;
    ASSERT_TRUE(publish::RefreshLauncherFiles(fx.Context(), r));
    std::string launcher = fx.Project("autorun.exe");
    // The launcher bytes before each failing call, compared after it to show nothing was written.
    std::string before = test::ReadFile(launcher);

    Bytes bad = pe::MakeIconFile(test::IconOf({test::IconImageOf(32, 32, 4, 1)}));
    // Overwrites a 32-bit field of the icon file with a large value so the file is rejected as
    // invalid.
    pe::PutU32(&bad[6 + 12], 0xFFFFFFF0u);
    ASSERT_TRUE(test::WriteFile(fx.root / "bad.ico", Str(bad)));
    EXPECT_FALSE(
        publish::UpdateLauncherInformation(fx.Context(), fx.root / "bad.ico", "Demo", "", "", r));
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].text, "Resource update error: Icon file is invalid");
    EXPECT_EQ(test::ReadFile(launcher), before);

    // The copy cannot be made: the user is told the launcher may be running.
    r.entries.clear();
    // The copy is blocked by a directory at launcher + ".tmp", and the reported platform error
    // number appears in the message text.
    r.errorNumber = 32;
    fsys::CreateDir(launcher + ".tmp");
    EXPECT_FALSE(publish::UpdateLauncherInformation(fx.Context(), "", "Demo", "", "", r));
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(
        r.entries[0].text,
        "Platform error 32. If the \"autorun.exe\" is running, please terminate it and try again.");
    EXPECT_EQ(r.entries[0].caption, "Update File Infomation Failed");
    EXPECT_EQ(test::ReadFile(launcher), before);
}

// A folder inside the project whatever the letter case of its name, in any
// script, as the platform's file system finds it.
TEST(IsInsideFolder, LetterCaseIsIgnoredInEveryScript) {
    struct Case {
        const char *folder, *path;
        bool inside;
    } cases[] = {
        {"C:\\Users\\Łukasz\\Menu", "C:\\Users\\łukasz\\menu\\out", true},
        {"C:\\Users\\łukasz\\menu\\", "C:\\USERS\\ŁUKASZ\\MENU", true},
        {"D:\\Меню", "d:\\меню\\Копия", true},
        {"D:\\Μενού", "D:\\ΜΕΝΟΎ\\x.exe", true},
        {"D:\\Меню", "D:\\Меню2\\x.exe", false},
        {"D:\\田中", "D:\\田中\\😀\\x.exe", true},
        {"D:\\田中", "D:\\田中です\\x.exe", false},
        {"D:\\😀", "D:\\😁\\x.exe", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInsideFolder(c.folder, c.path), c.inside) << c.folder << " " << c.path;
}

// ScriptedUi hands out ui.picks one per dialog and records each dialog's text; an empty picks list
// acts as a cancelled dialog. Choosing the project's own autorun.ico, in any letter case, copies
// nothing and returns false.
TEST(ChooseCDIcon, CopiesAnotherIconOnly) {
    test::PublishFixture fx;
    ASSERT_TRUE(test::WriteFile(fx.root / "cd.ico", "cd icon"));
    ASSERT_TRUE(test::WriteFile(fx.Project("autorun.ico"), "old icon"));
    test::ScriptedUi ui;

    EXPECT_FALSE(publish::ChooseCDIcon(fx.Context(), ui)); // cancelled
    ASSERT_EQ(ui.dialogs.size(), 1u);
    EXPECT_EQ(ui.dialogs[0],
              "open Select Icon File Icons (*.ico)|*.ico " + fx.Project("autorun.ico"));

    std::string same = fx.Project("AUTORUN.ICO");
    // The two picks are used by the next two calls in turn: the first picks autorun.ico itself,
    // the second picks cd.ico.
    ui.picks = {same, fx.root / "cd.ico"};
    EXPECT_FALSE(publish::ChooseCDIcon(fx.Context(), ui));
    EXPECT_EQ(test::ReadFile(fx.Project("autorun.ico")), "old icon");
    EXPECT_TRUE(publish::ChooseCDIcon(fx.Context(), ui));
    EXPECT_EQ(test::ReadFile(fx.Project("autorun.ico")), "cd icon");

    ui.picks = {fx.root / "missing.ico"};
    // A missing source file is reported once, with the reporter's error number. The icon already
    // in place stays as it was.
    ui.reporter.errorNumber = 2;
    EXPECT_FALSE(publish::ChooseCDIcon(fx.Context(), ui));
    ASSERT_EQ(ui.reporter.entries.size(), 1u);
    EXPECT_EQ(ui.reporter.entries[0].text, "Platform error 2 (Error Code: 2/5100).");
    EXPECT_EQ(test::ReadFile(fx.Project("autorun.ico")), "cd icon");
}

} // namespace
} // namespace orv
