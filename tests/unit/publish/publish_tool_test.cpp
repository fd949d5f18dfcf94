// The command-line publisher, run as a program the way a build script
// would.
#include "base/fsys.h"
#include "base/stream.h"
#include "model/project.h"
#include "pe/icons.h"
#include "pe/version_info.h"
#include "unit/pe/independent.h"
#include "unit/publish/publish_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::Quote;

// The shell redirect merges standard error into output, so a message on either stream can be
// searched. The return value is the publisher's exit status.
int Publish(const std::string& args, std::string& output) {
    return test::RunCommand(Quote(ORVEXA_PUBLISH_TOOL) + " " + args + " 2>&1", output);
}

// Writes a default project with only its CD label set. ASSERT_TRUE inside a void helper returns
// only from this helper on failure; it does not end the calling test.
void WriteProject(const std::string& folder, const std::string& label) {
    model::TAuProject p;
    p.CDLabel = label;
    RecordingReporter r;
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

// Publishing from a 32-bit and from a 64-bit program.
TEST(PublishTool, RefreshesFileInformationAndBuildsASingleFile) {
    for (test::PeFormat format : test::kPeFormats) {
        SCOPED_TRACE(test::FormatName(format));
        test::PublishFixture fx(format);
        WriteProject(fx.projectFolder, "DEMO_CD");
        std::string out;
        std::string menu = fx.root / "menu.exe";
        // A single call refreshes the launcher from the program, sets the file information and the
        // icon, and builds the single file.
        ASSERT_EQ(Publish(Quote(fx.projectFolder) + " --launcher " + Quote(fx.program) +
                              " --file-info 'Demo menu' ACME '(c) 2026' --icon " +
                              Quote(test::DataFile("new.ico")) + " --single-file " + Quote(menu),
                          out),
                  0)
            << out;
        std::string launcher = fx.Project("autorun.exe");
        // Both OriginalFilename values are 14 characters long. Here it is "autorun.exe" padded
        // with three spaces; in the single file (checked below) it is all spaces.
        EXPECT_EQ(pe::ReadVersionString(launcher, "OriginalFilename"), "autorun.exe   ");
        EXPECT_EQ(pe::ReadVersionString(launcher, "FileDescription"), "Demo menu");
        EXPECT_EQ(pe::ReadVersionString(launcher, "CompanyName"), "ACME");
        pe::IconGroup group;
        ASSERT_TRUE(pe::ReadMainIconGroup(launcher, group));
        // new.ico yields 4 images and main.ico later yields 3, so the count shows which icon the
        // launcher carries.
        EXPECT_EQ(group.images.size(), 4u);
        // The inf is written with CRLF line ends and upper-case file names, and it takes LABEL
        // from the project's CD label.
        EXPECT_EQ(test::ReadFile(fx.Project("autorun.inf")),
                  "[autorun]\r\nOPEN=AUTORUN.EXE\r\nICON=AUTORUN.ICO\r\nLABEL=DEMO_CD\r\n");

        std::string file = test::ReadFile(menu);
        std::string launcherBytes = test::ReadFile(launcher);
        // The single file must be larger than the launcher plus a 4-byte trailer. The trailer read
        // as an int32 equals the launcher's byte size, the offset where the data after the
        // launcher begins. For example, a 5000-byte launcher gives a trailer of 5000.
        ASSERT_GT(file.size(), launcherBytes.size() + 4);
        MemoryStream tail(file.data() + file.size() - 4, 4);
        EXPECT_EQ(tail.ReadI32(), static_cast<int32_t>(launcherBytes.size()));
        EXPECT_EQ(pe::ReadVersionString(menu, "OriginalFilename"), std::string(14, ' '));
        EXPECT_EQ(pe::ReadVersionString(menu, "FileDescription"), "Demo menu");

        // Only an icon: the texts stay.
        ASSERT_EQ(
            Publish(Quote(fx.projectFolder) + " --icon " + Quote(test::DataFile("main.ico")), out),
            0)
            << out;
        // The second run gives only --icon and no --launcher. The existing autorun.exe is updated
        // in place: FileDescription from the first run remains, and the image count shows that
        // main.ico replaced new.ico.
        EXPECT_EQ(pe::ReadVersionString(launcher, "FileDescription"), "Demo menu");
        ASSERT_TRUE(pe::ReadMainIconGroup(launcher, group));
        EXPECT_EQ(group.images.size(), 3u);
    }
}

// Each case gives the arguments, the expected exit code and a text the output must contain.
// Argument problems give 2, and conditions found while publishing give 1.
TEST(PublishTool, RefusesWithMessagesAndExitCodes) {
    test::PublishFixture fx;
    WriteProject(fx.projectFolder, "X");
    // plain.exe is a PE built by BuildPe with an empty argument. The case below expects it to be
    // refused for having no "FileVersion".
    ASSERT_TRUE(test::WriteFile(fx.root / "plain.exe", test::Str(test::BuildPe({}))));
    struct Case {
        std::string args;
        int exit;
        std::string message;
    } cases[] = {
        {"", 2, "no project folder given"},
        {Quote(fx.projectFolder), 2, "nothing to do"},
        {Quote(fx.projectFolder) + " --bogus", 2, "unknown option --bogus"},
        {Quote(fx.projectFolder) + " --file-info a b", 2, "--file-info needs"},
        {Quote(fx.root / "none") + " --single-file x.exe", 1, "not found"},
        {Quote(fx.projectFolder) + " --launcher " + Quote(fx.root / "plain.exe"), 1,
         "has no \"FileVersion\""},
        {Quote(fx.projectFolder) + " --single-file " + Quote(fx.root / "m.exe"), 1,
         "has no \"autorun.exe\""},
        {Quote(fx.projectFolder) + " --launcher " + Quote(fx.program) + " --single-file " +
             Quote(fx.Project("sub/../m.exe")),
         1, "Selected folder can not be in the current project folder."},
        {Quote(fx.projectFolder) + " --launcher " + Quote(fx.program) + " --icon " +
             Quote(fx.root / "none.ico"),
         1, "does not exist"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Publish(c.args, out), c.exit) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n" << out;
    }
    // No case may leave m.exe behind, not even the one written through "sub/.." that resolves into
    // the project folder.
    EXPECT_FALSE(fsys::FileExists(fx.Project("m.exe")));

    // A damaged icon is refused with the resource message, launcher intact.
    std::string before = test::ReadFile(fx.Project("autorun.exe"));
    // The icon text at 190 is expected for this file, and the check at 191 confirms that a refused
    // icon leaves autorun.exe byte-identical.
    ASSERT_TRUE(test::WriteFile(fx.root / "bad.ico", "\0\0\1\0\1\0 junk"));
    std::string out;
    EXPECT_EQ(Publish(Quote(fx.projectFolder) + " --icon " + Quote(fx.root / "bad.ico"), out), 1);
    EXPECT_NE(out.find("Resource update error: Icon file is invalid"), std::string::npos) << out;
    EXPECT_EQ(test::ReadFile(fx.Project("autorun.exe")), before);
}

// The project's start actions name \setup.exe and \Sounds\Intro.WAV, and a button on page Main
// names \docs\readme.txt. Only the sound exists on disk, as sounds/intro.wav in other letter case.
TEST(PublishTool, WarnsOfFilesActionsNameThatAreMissing) {
    test::PublishFixture fx;
    model::TAuProject p;
    model::ResetProject(p, false);
    // Builds an action of the given kind whose first parameter is the file name.
    auto act = [](model::TAuActionKind kind, const std::string& file) {
        model::TAuAction a;
        a.Kind = static_cast<uint8_t>(kind);
        a.Param1 = file;
        return a;
    };
    using K = model::TAuActionKind;
    p.OnStart = {act(K::OpenRunFile, "\\setup.exe"), act(K::PlaySound, "\\Sounds\\Intro.WAV")};
    auto page = model::MakeBlankPage("Main");
    auto button = std::make_unique<model::TAuObject>(model::TAuObjectKind::Button);
    button->Name = "Button1";
    button->OnClick = {act(K::OpenRunFile, "\\docs\\readme.txt")};
    page->Root->AddChild(std::move(button));
    auto entry = std::make_unique<model::TFormData>();
    entry->Name = "Main";
    RecordingReporter r;
    // The page is stored in its entry's cache before the entry joins the project, so the written
    // project carries the button and its action.
    ASSERT_TRUE(model::StorePageInCache(*entry, *page, r));
    p.Pages.push_back(std::move(entry));
    ASSERT_TRUE(model::WriteProjectFile(p, fx.Project("autorun.aru"), "", r));
    // Found whatever the case of its name, as on the disc.
    fsys::CreateDir(fx.Project("sounds"));
    ASSERT_TRUE(test::WriteFile(fx.Project("sounds/intro.wav"), "RIFF"));

    std::string out;
    // Missing files produce warnings only; publishing the ISO still exits with 0.
    ASSERT_EQ(Publish(Quote(fx.projectFolder) + " --iso " + Quote(fx.root / "cd.iso"), out), 0)
        << out;
    // Each warning places the action: "(Project)" for the project's own actions, and "(page -
    // object)" for an object's actions, here "Main - Button1".
    EXPECT_NE(out.find("orvexa-publish: warning: \"\\setup.exe\" (Project) is named by an "
                       "action but is not in the project folder\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("orvexa-publish: warning: \"\\docs\\readme.txt\" (Main - Button1) is "
                       "named by an action but is not in the project folder\n"),
              std::string::npos)
        << out;
    // The absence of any mention of Intro.WAV shows it was matched without regard to letter case.
    EXPECT_EQ(out.find("Intro.WAV"), std::string::npos) << out;
    EXPECT_TRUE(fsys::FileExists(fx.root / "cd.iso"));
}

// The names of what 7-Zip lists in an image, through the handler given
// ("iso": the Joliet tree; "udf": the UDF tree).
std::vector<std::string> SevenZipNames(const std::string& image, const std::string& type) {
    // With -slt each listed entry has its own "Path = " line. Scanning starts at the first dashed
    // separator, so only lines after it are taken.
    std::string out;
    EXPECT_EQ(test::RunCommand("7z l -slt -t" + type + " " + Quote(image) + " 2>&1", out), 0)
        << out;
    std::vector<std::string> names;
    // If no separator is found, pos starts as npos and the list stays empty.
    for (size_t pos = out.find("----------"); pos != std::string::npos && pos < out.size();) {
        const size_t eol = out.find('\n', pos);
        const std::string line = out.substr(pos, eol - pos);
        if (line.rfind("Path = ", 0) == 0)
            names.push_back(line.substr(7));
        // For a last line without a newline, eol is npos, so substr takes the rest of the output
        // and the loop ends.
        pos = eol == std::string::npos ? eol : eol + 1;
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Folders named in several scripts, as the publisher's arguments and in the
// project: every target is written where its name says, the output names
// them exactly, and the disc image's names read back with isoinfo (Joliet
// names in the single-byte character sets it knows) and 7-Zip (both trees).
TEST(PublishTool, FoldersNamedInEveryScript) {
    // The test is skipped when either tool is absent. `command -v` relies on a POSIX shell.
    if (std::string found; test::RunCommand("command -v 7z && command -v isoinfo", found) != 0)
        GTEST_SKIP() << "7-Zip or isoinfo is missing";
    test::PublishFixture fx;
    // The project path, its label, its folders and its files mix Polish, Cyrillic, Greek, Japanese
    // and emoji, so each script passes through arguments, paths and the project.
    const std::string project = fx.root / "Paweł Menu 田中";
    ASSERT_TRUE(fsys::CreateDir(project));
    WriteProject(project, "Zażółć 田中");
    for (const char* dir : {"Zażółć", "Привет", "ファイル"})
        ASSERT_TRUE(fsys::CreateDir(fsys::Join(project, dir)));
    ASSERT_TRUE(test::WriteFile(fsys::Join(project, "Привет/Ελληνικά.txt"), "1"));
    ASSERT_TRUE(test::WriteFile(fsys::Join(project, "ファイル/😀 ☺.txt"), "22"));
    ASSERT_TRUE(test::WriteFile(fsys::Join(project, "Zażółć/łódź.txt"), "333"));
    const std::string outFolder = fx.root / "Wyjście Ελληνικά";
    ASSERT_TRUE(fsys::CreateDir(outFolder));
    const std::string menu = fsys::Join(outFolder, "меню 😀.exe");
    const std::string iso = fsys::Join(outFolder, "диск 日本.iso");

    std::string out;
    ASSERT_EQ(Publish(Quote(project) + " --launcher " + Quote(fx.program) +
                          " --file-info 'Opis Zażółć' 'Фирма' '© 田中' --single-file " +
                          Quote(menu) + " --iso " + Quote(iso),
                      out),
              0)
        << out;
    // On success the output is exactly the two written paths, single file first and ISO second,
    // each on its own line, with nothing else.
    EXPECT_EQ(out, menu + "\n" + iso + "\n");
    EXPECT_TRUE(fsys::FileExists(menu));
    EXPECT_TRUE(fsys::FileExists(fsys::Join(project, "autorun.exe")));
    std::u16string description;
    ASSERT_TRUE(pe::ReadVersionStringUtf16(menu, "FileDescription", description));
    // The description is read back as UTF-16, so the Polish letters are compared exactly rather
    // than as bytes.
    EXPECT_TRUE(description == u"Opis Zażółć");

    // Joliet holds UCS-2: a character outside the basic plane is "_"
    // there, and whole in the UDF tree.
    auto sorted = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(
        SevenZipNames(iso, "iso"),
        sorted({"Zażółć", "Zażółć/łódź.txt", "autorun.aru", "autorun.exe", "autorun.ico",
                "autorun.inf", "ファイル", "ファイル/_ ☺.txt", "Привет", "Привет/Ελληνικά.txt"}));
    EXPECT_EQ(
        SevenZipNames(iso, "udf"),
        sorted({"Zażółć", "Zażółć/łódź.txt", "autorun.aru", "autorun.exe", "autorun.ico",
                "autorun.inf", "ファイル", "ファイル/😀 ☺.txt", "Привет", "Привет/Ελληνικά.txt"}));
    // A target inside the project whose name differs only in the letter
    // case of its non-ASCII letters is inside it all the same.
    for (const char* inside : {"PAWEŁ MENU 田中/x.iso", "paweł menu 田中/ファイル/x.iso"}) {
        EXPECT_EQ(Publish(Quote(project) + " --iso " + Quote(fx.root / inside), out), 1) << inside;
        EXPECT_EQ(out, "orvexa-publish: The ISO file can not be in the project folder.\n")
            << inside;
    }
    // isoinfo writes Joliet names in the given charset and iconv turns them into UTF-8. Letters
    // the charset lacks come out as "_": in iso8859-7 the six Cyrillic letters of "Привет" become
    // "______".
    struct Charset {
        const char* name;
        const char* want; // a line of isoinfo's list, in UTF-8
    } charsets[] = {{"cp1250", "/Zażółć/łódź.txt"},
                    {"cp1251", "/Привет"},
                    {"iso8859-7", "/______/Ελληνικά.txt"}};
    for (const Charset& c : charsets) {
        std::string list;
        ASSERT_EQ(test::RunCommand(std::string("isoinfo -J -j ") + c.name + " -f -i " + Quote(iso) +
                                       " | iconv -f " + c.name + " -t UTF-8",
                                   list),
                  0);
        // The match requires the line end, so only a whole line counts, not a longer path that
        // starts the same way.
        EXPECT_NE(list.find(std::string(c.want) + "\n"), std::string::npos) << c.name << "\n"
                                                                            << list;
    }
}

} // namespace
} // namespace orv
