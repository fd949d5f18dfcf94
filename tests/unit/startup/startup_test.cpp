#include "startup/startup.h"

#include "base/fsys.h"
#include "base/packfolder.h"
#include "model/project.h"
#include "publish/publish.h"
#include "sign/sign.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/wait.h>

namespace orv {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(DecideRunMode, RecordedNameDecidesThenFileName) {
    struct Case {
        const char *recorded, *file;
        RunMode want;
    } cases[] = {
        {"Orvexa.exe", "Orvexa.exe", RunMode::Editor},
        {"Orvexa.exe", "ORVEXA.EXE", RunMode::Editor},
        {"Orvexa.exe", "orvexa.exe", RunMode::Editor},
        {"Orvexa.exe", "autorun.exe", RunMode::Player},
        {"Orvexa.exe", "Menu.exe", RunMode::Player},
        {"autorun.exe", "Orvexa.exe", RunMode::Player},
        {"autorun.exe", "autorun.exe", RunMode::Player},
        {"orvexa.exe", "Orvexa.exe", RunMode::Player},
        {"ORVEXA.EXE", "Orvexa.exe", RunMode::Player},
        {"", "Orvexa.exe", RunMode::SingleFile},
        {"", "Menu.exe", RunMode::SingleFile},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideRunMode(c.recorded, c.file), c.want) << c.recorded << " / " << c.file;
}

TEST(EditorProjectFolder, CommandLineThenSettingsThenDocuments) {
    TempDir d;
    std::string settings = d / "FromSettings";
    std::string arg = d / "FromArg";
    std::string personal = d / "Docs";
    std::string docs = fsys::Join(fsys::Join(personal, "Orvexa Projects"), "CDROM");
    ASSERT_TRUE(fsys::CreateDir(settings));
    ASSERT_TRUE(fsys::CreateDir(arg));
    ASSERT_TRUE(fsys::CreateDir(personal));
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(personal, "Orvexa Projects")));
    ASSERT_TRUE(fsys::CreateDir(docs));
    ASSERT_TRUE(WriteFile(fsys::Join(arg, "autorun.aru"), "x"));

    struct Case {
        const char* what;
        std::string settings;
        std::vector<std::string> args;
        std::string want;
    } cases[] = {
        {"settings only", settings, {}, settings},
        {"argument folder wins", settings, {arg}, arg},
        {"argument file opens its folder", settings, {fsys::Join(arg, "autorun.aru")}, arg},
        {"missing argument falls back", settings, {d / "Missing"}, settings},
        {"nothing: documents folder", "", {}, docs},
        {"missing settings folder is not replaced", d / "Gone", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorProjectFolder(c.settings, c.args, personal), c.want) << c.what;
    EXPECT_EQ(EditorProjectFolder("", {}, d / "NoDocs"), "");
}

// A single-file executable: launcher bytes, packed folder, int32 offset.
std::string BuildSingleFile(const std::string& launcher, const std::string& folder) {
    MemoryStream s;
    s.WriteExact(launcher.data(), launcher.size());
    EXPECT_TRUE(PackFolder(s, folder, false));
    s.WriteI32(static_cast<int32_t>(launcher.size()));
    return std::string(s.Data().begin(), s.Data().end());
}

TEST(UnpackSingleFile, UsesNextFreeFolderAndUnpacksProject) {
    TempDir tmp, project, out;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(fsys::CreateDir(tmp / ("Orvexa" + std::to_string(i))));
    ASSERT_TRUE(WriteFile(project / "autorun.aru", "project bytes"));
    ASSERT_TRUE(fsys::CreateDir(project / "Media"));
    ASSERT_TRUE(WriteFile(fsys::Join(project / "Media", "a.txt"), "media"));
    std::string exe = out / "menu.exe";
    ASSERT_TRUE(WriteFile(exe, BuildSingleFile("MZ-launcher", project.path())));

    RecordingReporter r;
    std::string created;
    std::string folder = UnpackSingleFile(exe, tmp.path(), r, created);
    EXPECT_TRUE(r.entries.empty());
    EXPECT_EQ(folder, tmp / "Orvexa3");
    EXPECT_EQ(created, folder);
    EXPECT_EQ(ReadFile(fsys::Join(folder, "autorun.aru")), "project bytes");
    EXPECT_EQ(ReadFile(fsys::Join(fsys::Join(folder, "Media"), "a.txt")), "media");
    EXPECT_EQ(ReadFile(fsys::Join(folder, "autorun.exe")), ReadFile(exe));
}

TEST(UnpackSingleFile, BadTrailerIsReportedAndFolderStillKnown) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"too short", "MZ"},
        {"offset past end", std::string("MZ-launcher\xff\xff\x00\x00", 15)},
        {"negative offset", std::string("MZ-launcher\xf0\xff\xff\xff", 15)},
        {"no packed data", std::string("MZ-launcher\x0b\x00\x00\x00", 15)},
    };
    for (const auto& c : cases) {
        TempDir tmp, out;
        std::string exe = out / "menu.exe";
        ASSERT_TRUE(WriteFile(exe, c.bytes));
        RecordingReporter r;
        std::string created;
        EXPECT_EQ(UnpackSingleFile(exe, tmp.path(), r, created), "") << c.what;
        EXPECT_EQ(created, tmp / "Orvexa0") << c.what;
        ASSERT_EQ(r.entries.size(), 1u) << c.what;
        EXPECT_EQ(r.entries[0].caption, "Error") << c.what;
    }
}

TEST(UnpackSingleFile, TrailerIsNotReadAsPackedData) {
    // The packed folder's last file claims one more byte than it has; the
    // trailer must not be taken as that byte.
    TempDir tmp, out;
    MemoryStream s;
    s.WriteExact("MZ", 2);
    s.WriteI32(0);
    s.WriteI32(1);
    s.WriteString("a.txt");
    s.WriteI32(4);
    s.WriteExact("abc", 3);
    s.WriteI32(2);
    std::string exe = out / "menu.exe";
    ASSERT_TRUE(WriteFile(exe, std::string(s.Data().begin(), s.Data().end())));
    RecordingReporter r;
    std::string created;
    EXPECT_EQ(UnpackSingleFile(exe, tmp.path(), r, created), "");
    EXPECT_EQ(r.entries.size(), 1u);
}

// Finding the packed folder of hand-made single files: "MZ-launcher" (no
// program headers), a packed folder and the trailer, with what lies
// between them.
TEST(FindPackedFolder, TheWholePackedFolderMustWalkToTheTrailer) {
    // One sub-folder "Media" holding "a.txt" (2 bytes), and "autorun.aru"
    // (5 bytes): 4 + 9 + 8 + 9 + 4 + 2 + 4 + 15 + 4 + 5 = 64 bytes.
    auto packed = [](MemoryStream& s) {
        s.WriteI32(1);
        s.WriteString("Media");
        s.WriteI32(0);
        s.WriteI32(1);
        s.WriteString("a.txt");
        s.WriteI32(2);
        s.WriteExact("ab", 2);
        s.WriteI32(1);
        s.WriteString("autorun.aru");
        s.WriteI32(5);
        s.WriteExact("hello", 5);
    };
    struct Case {
        const char* what;
        std::function<void(MemoryStream&)> body; // written after the launcher
        int64_t size;                            // of the packed folder; -1: not found
    };
    const std::string zeros(16, '\0');
    Case cases[] = {
        // 11 + 64 + 4 = 79 bytes; 1 zero makes 80.
        {"ends at the trailer (built before padding)", packed, 64},
        {"padded with the zero that makes 80 bytes",
         [&](MemoryStream& s) {
             packed(s);
             s.WriteExact(zeros.data(), 1);
         },
         64},
        {"padding that is not zero",
         [&](MemoryStream& s) {
             packed(s);
             s.WriteU8(1);
         },
         -1},
        {"more padding than a multiple of 8 needs",
         [&](MemoryStream& s) {
             packed(s);
             s.WriteExact(zeros.data(), 9);
         },
         -1},
        {"zeros that do not end the file on a multiple of 8",
         [&](MemoryStream& s) {
             packed(s);
             s.WriteExact(zeros.data(), 2);
         },
         -1},
        {"a packed folder that ends short of the trailer",
         [&](MemoryStream& s) {
             packed(s);
             s.WriteExact("junk!", 5);
         },
         -1},
        {"empty counts in front of other bytes", // what a misaligned offset found
         [&](MemoryStream& s) {
             s.WriteI32(0);
             s.WriteI32(0);
             s.WriteExact("some more bytes", 15);
         },
         -1},
        {"two billion sub-folders",
         [&](MemoryStream& s) {
             s.WriteI32(0x7FFFFFFF);
             s.WriteExact(zeros.data(), 16);
         },
         -1},
        {"a file larger than the bytes left",
         [&](MemoryStream& s) {
             s.WriteI32(0);
             s.WriteI32(1);
             s.WriteString("a");
             s.WriteI32(0x7FFFFFF0);
             s.WriteExact("data", 4);
         },
         -1},
        {"a file without a name",
         [&](MemoryStream& s) {
             s.WriteI32(0);
             s.WriteI32(1);
             s.WriteString("");
             s.WriteI32(0);
         },
         -1},
        {"folders nested 64 deep",
         [&](MemoryStream& s) {
             for (int i = 0; i < kMaxPackDepth; ++i) {
                 s.WriteI32(1);
                 s.WriteString("d");
             }
             s.WriteI32(0);
             for (int i = 0; i <= kMaxPackDepth; ++i)
                 s.WriteI32(0);
         },
         (4 + 5) * 64 + 4 + 65 * 4},
        {"folders nested 65 deep",
         [&](MemoryStream& s) {
             for (int i = 0; i <= kMaxPackDepth; ++i) {
                 s.WriteI32(1);
                 s.WriteString("d");
             }
             s.WriteI32(0);
             for (int i = 0; i <= kMaxPackDepth + 1; ++i)
                 s.WriteI32(0);
         },
         -1},
    };
    for (const Case& c : cases) {
        MemoryStream s;
        s.WriteExact("MZ-launcher", 11);
        c.body(s);
        s.WriteI32(11);
        auto place = FindPackedFolder(s, s.Size());
        ASSERT_EQ(place.has_value(), c.size >= 0) << c.what;
        if (place) {
            EXPECT_EQ(place->offset, 11) << c.what;
            EXPECT_EQ(place->size, c.size) << c.what;
        }
    }
}

// Runs a shell command; its exit code, with its output in out.
int Shell(const std::string& command, std::string& out) {
    out.clear();
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

const std::string kData = ORVEXA_TEST_DATA;

// A test authority's code-signing certificate, made once with the openssl
// command (making keys takes a while).
struct TestSigner {
    TempDir dir;
    sign::IdentityPtr identity;
    TestSigner() {
        std::string out;
        if (Shell("sh " + Quote(kData + "/../unit/publish/make-test-certificates.sh") + " " +
                      Quote(dir.path()) + " test-pass",
                  out) != 0) {
            ADD_FAILURE() << out;
            return;
        }
        sign::PfxResult r = sign::LoadPfx(dir / "signer.pfx", "test-pass");
        EXPECT_EQ(r.error, sign::PfxError::None) << r.message;
        identity = std::move(r.identity);
    }
};

const TestSigner& Signer() {
    static TestSigner signer;
    return signer;
}

uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8) |
           (static_cast<uint8_t>(b[at + 2]) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}

// Where the certificate table of a signed PE32 file starts, read from its
// security directory entry by hand: e_lfanew + 24 + 128.
uint32_t TableOffset(const std::string& pe) {
    return U32(pe, U32(pe, 0x3C) + 24 + 128);
}

// A program of about 200 KB: a real 32-bit program (9,728 bytes, its section
// table ending at 0x2B8 and its headers padded with zeros to 0x400) with
// 200 KB + extra bytes of data appended. Its length lands the misreadings
// of the trailer, the offset shifted by a byte, in that zero padding.
std::string Launcher(int extra) {
    std::string pe = ReadFile(kData + "/pe/launcher.exe");
    EXPECT_EQ(pe.size(), 9728u);
    std::string data(static_cast<size_t>(200 * 1024 + extra), '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 131 + 7);
    return pe + data;
}

// A project folder with a project file, a sub-folder and a file of odd
// length.
void WriteProject(const std::string& folder) {
    model::TAuProject p;
    p.ApplicationTitle = "Signed Menu";
    RecordingReporter r;
    model::ResetProject(p, true);
    model::ProjectWriteOptions options;
    options.seed = 1; // the same bytes every time
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r, options));
    ASSERT_TRUE(fsys::CreateDir(fsys::Join(folder, "Media")));
    ASSERT_TRUE(WriteFile(fsys::Join(fsys::Join(folder, "Media"), "a.txt"), "seven b"));
}

// Unpacks the single file and checks that the project came out whole.
void ExpectProjectUnpacks(const std::string& exe, const std::string& project,
                          const std::string& what) {
    TempDir tmp;
    RecordingReporter r;
    std::string created;
    std::string folder = UnpackSingleFile(exe, tmp.path(), r, created);
    EXPECT_TRUE(r.entries.empty()) << what << ": " << r.entries[0].text;
    ASSERT_NE(folder, "") << what;
    const std::string aru = fsys::Join(folder, "autorun.aru");
    ASSERT_TRUE(fsys::FileExists(aru)) << what << ": no autorun.aru came out";
    EXPECT_TRUE(ReadFile(aru) == ReadFile(fsys::Join(project, "autorun.aru"))) << what;
    EXPECT_EQ(ReadFile(fsys::Join(fsys::Join(folder, "Media"), "a.txt")), "seven b") << what;
}

// A signed single-file menu with a 200 KB launcher of each length modulo 8
// unpacks its project. Built now, the file is a multiple of 8 bytes long
// with the launcher's length as its last four, so signing adds no padding;
// built the older way (the trailer right after the packed folder) and then
// signed, the signature is padded with 0 to 7 zeros, and each padding is
// read right.
TEST(SignedSingleFile, A200KLauncherUnpacksAtEveryPadding) {
    const sign::Identity* id = Signer().identity.get();
    ASSERT_NE(id, nullptr);
    std::string out;
    const bool verifier = Shell("command -v osslsigncode", out) == 0;
    std::vector<bool> oldPaddings(8);
    for (int extra = 0; extra < 8; ++extra) {
        const std::string what = "launcher length mod 8 = " + std::to_string(extra);
        TempDir project, dir;
        WriteProject(project.path());
        const std::string launcher = Launcher(extra);
        ASSERT_EQ(launcher.size() % 8, static_cast<size_t>(extra));
        ASSERT_TRUE(WriteFile(project / "autorun.exe", launcher));

        // Built now, unsigned: the last four bytes are the launcher's length.
        RecordingReporter r;
        const std::string plain = dir / "plain.exe";
        ASSERT_TRUE(publish::BuildSingleFileTo(project.path(), plain, r));
        const std::string bytes = ReadFile(plain);
        EXPECT_EQ(bytes.size() % 8, 0u) << what;
        EXPECT_EQ(U32(bytes, bytes.size() - 4), launcher.size()) << what;
        ExpectProjectUnpacks(plain, project.path(), what + ", unsigned");

        // Built and signed: the table follows the trailer directly.
        const std::string menu = dir / "menu.exe";
        publish::Signing signing;
        signing.identity = id;
        ASSERT_TRUE(publish::BuildSingleFileTo(project.path(), menu, r, publish::kMaxSingleFileSize,
                                               signing));
        ASSERT_TRUE(r.entries.empty()) << r.entries[0].text;
        const std::string signedBytes = ReadFile(menu);
        EXPECT_EQ(TableOffset(signedBytes), bytes.size()) << what;
        EXPECT_EQ(signedBytes.substr(bytes.size() - 4, 4), bytes.substr(bytes.size() - 4)) << what;
        if (verifier) {
            EXPECT_EQ(Shell("osslsigncode verify -CAfile " + Quote(Signer().dir / "ca.pem") +
                                " -in " + Quote(menu),
                            out),
                      0)
                << what << "\n"
                << out;
        }
        ExpectProjectUnpacks(menu, project.path(), what + ", signed");

        // Built the older way, then signed.
        MemoryStream old;
        old.WriteExact(launcher.data(), launcher.size());
        ASSERT_TRUE(PackFolder(old, project.path(), false));
        old.WriteI32(static_cast<int32_t>(launcher.size()));
        const std::string oldMenu = dir / "old.exe";
        ASSERT_TRUE(WriteFile(oldMenu, std::string(old.Data().begin(), old.Data().end())));
        std::string message;
        ASSERT_TRUE(sign::SignFile(oldMenu, *id, {}, message)) << message;
        const size_t padding = TableOffset(ReadFile(oldMenu)) - old.Data().size();
        ASSERT_LT(padding, 8u);
        oldPaddings[padding] = true;
        ExpectProjectUnpacks(oldMenu, project.path(),
                             what + ", built before padding, signed with " +
                                 std::to_string(padding) + " zeros");
    }
    EXPECT_EQ(std::count(oldPaddings.begin(), oldPaddings.end(), true), 8);
    if (!verifier)
        GTEST_SKIP() << "osslsigncode is not installed: the independent check was skipped";
}

TEST(EditorSettings, DefaultsAndClampedGrid) {
    IniFile ini;
    ini.Parse("[Settings]\nGridSizeX=0\nGRIDSIZEY=500\nDisplayGrid=0\n[RECENT]\nFolder3=C:\\X\n"
              "NAME3=Menu\n[START]\nDefaultPath=C:\\P\n");
    EditorSettings s = ReadEditorSettings(ini);
    EXPECT_EQ(s.gridSizeX, kMinGridSize);
    EXPECT_EQ(s.gridSizeY, kMaxGridSize);
    EXPECT_FALSE(s.displayGrid);
    EXPECT_TRUE(s.snapToGrid);
    EXPECT_FALSE(s.hasBackgroundColor);
    EXPECT_EQ(s.recentFolders[3], "C:\\X");
    EXPECT_EQ(s.recentNames[3], "Menu");
    EXPECT_EQ(s.defaultPath, "C:\\P");

    // Written as FOLDERn, read back as Foldern: the same entry.
    WriteRecentProjects(ini, s);
    EXPECT_EQ(ini.ReadString("recent", "folder3", ""), "C:\\X");
    EXPECT_EQ(ReadEditorSettings(IniFile(ini)).recentFolders[3], "C:\\X");
    EXPECT_EQ(ini.Text().find("FOLDER3"), std::string::npos); // first spelling kept
}

} // namespace
} // namespace orv
