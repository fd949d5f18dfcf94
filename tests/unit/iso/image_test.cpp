// Images of folders built in code, read back by the test reader (every
// rule of the format it knows) and by 7-Zip (listing and extraction).
#include "base/path.h"
#include "iso/disc_space.h"
#include "iso/image.h"
#include "support/udf_reader.h"
#include "unit/iso/iso_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <unistd.h>

namespace orv {
namespace {

using test::IsoVolume;
using test::Quote;

constexpr int64_t kFixedTime = 1767225600; // 2026-01-01 00:00:00 UTC

std::string Bytes(size_t n, char seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char(seed + i * 7 + i / 251);
    return s;
}

struct Layout {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> emptyDirs;
    // Source path -> Joliet path where they differ.
    std::map<std::string, std::string> jolietNames;
    // Every primary path (files with ";1"), when the case pins them.
    std::vector<std::string> primary;
    size_t warnings = 0;
    // Source path -> UDF path where they differ (names that clash).
    std::map<std::string, std::string> udfNames = {};
};

std::vector<Layout> Layouts() {
    std::vector<Layout> l;
    l.push_back({"empty folder", {}, {}, {}, {}});
    l.push_back({"zero-byte file", {{"empty.txt", ""}}, {}, {}, {"/EMPTY.TXT;1"}});
    l.push_back({"one sector and one byte more",
                 {{"block.bin", Bytes(2048, 1)}, {"more.bin", Bytes(2049, 2)}},
                 {},
                 {},
                 {"/BLOCK.BIN;1", "/MORE.BIN;1"}});
    // Lengths above 16 bits: the big-endian halves of the records' lengths
    // (checked by the reader against the little-endian ones) and below.
    Layout large{
        "a file of more than 1 MiB", {{"video/large.bin", Bytes((1 << 20) + 3, 9)}}, {}, {}, {}};
    large.primary = {"/VIDEO", "/VIDEO/LARGE.BIN;1"};
    l.push_back(large);
    Layout many{"directory of several sectors", {}, {"many/empty dir"}, {}, {}};
    for (int i = 0; i < 150; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "many/file number %03d.txt", i);
        many.files[name] = Bytes(size_t(i * 13), char(i));
    }
    l.push_back(many);
    Layout deep{"nine levels deep", {}, {}, {}, {}, 1};
    std::string path;
    for (int i = 1; i <= 9; ++i) {
        path += "d" + std::to_string(i) + "/";
        deep.files[path + "at" + std::to_string(i) + ".txt"] = "level " + std::to_string(i);
    }
    // The root is level 1, so d1 .. d7 are levels 2 .. 8; d8 and below
    // are only in the Joliet tree.
    std::string p;
    for (int i = 1; i <= 7; ++i) {
        p += "/D" + std::to_string(i);
        deep.primary.push_back(p);
        deep.primary.push_back(p + "/AT" + std::to_string(i) + ".TXT;1");
    }
    l.push_back(deep);
    l.push_back(
        {"names that clash after mangling",
         {{"long name one.txt", "1"},
          {"long name two.txt", "2"},
          {"a.b.c", "3"},
          {"a_b.c", "4"},
          {"data.htm", "5"},
          {"data.html", "6"},
          {"noext", "7"},
          {".hidden", "8"},
          {"dir.with.dots/inner", "9"}},
         {},
         {},
         {"/A_B.C;1", "/A_B_1.C;1", "/DATA.HTM;1", "/DATA_1.HTM;1", "/DIR_WITH",
          "/DIR_WITH/INNER.;1", "/LONG_NAM.TXT;1", "/LONG_N_1.TXT;1", "/NOEXT.;1", "/.HID;1"}});
    l.push_back({"names that differ only in case",
                 {{"Readme.txt", "upper"}, {"readme.txt", "lower"}},
                 {},
                 {{"readme.txt", "readme~1.txt"}},
                 {"/README.TXT;1", "/README_1.TXT;1"},
                 0,
                 {{"readme.txt", "readme~1.txt"}}});
    // Characters outside the basic plane are whole in the UDF tree and "_"
    // in the Joliet tree; letters of any script differ only in case; a "\"
    // is part of a name at the root as below it ("_" in the Joliet tree).
    const std::string note = "\xf0\x9f\x8e\xb5", notes = "\xf0\x9f\x8e\xb6";
    const std::string upper = "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"; // Привет
    const std::string lower = "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"; // привет
    l.push_back({"names that clash once mangled or folded",
                 {{note + ".mp3", "note"},
                  {notes + ".mp3", "notes"},
                  {"_.mp3", "underscore"},
                  {upper + ".txt", "upper"},
                  {lower + ".txt", "lower"},
                  {"a\\b.txt", "at the root"},
                  {"sub/a\\b.txt", "below"}},
                 {},
                 {{note + ".mp3", "_~1.mp3"},
                  {notes + ".mp3", "_~2.mp3"},
                  {lower + ".txt", lower + "~1.txt"},
                  {"a\\b.txt", "a_b.txt"},
                  {"sub/a\\b.txt", "sub/a_b.txt"}},
                 {},
                 0,
                 {{lower + ".txt", lower + "~1.txt"}}});
    const std::string longName(70, 'x');
    l.push_back({"long, lowercase and other scripts' names",
                 {{longName + ".pdf", "long"},
                  {"lowercase.txt", "lc"},
                  {"caf\xc3\xa9 men\xc3\xbc.txt", "latin"},
                  {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt", "japanese"},
                  {"\xf0\x9f\x8e\xb5.mp3", "outside the basic plane"},
                  {"what?.txt", "forbidden"}},
                 {},
                 {{longName + ".pdf", std::string(60, 'x') + ".pdf"},
                  {"\xf0\x9f\x8e\xb5.mp3", "_.mp3"},
                  {"what?.txt", "what_.txt"}},
                 {"/CAF__MEN.TXT;1", "/LOWERCAS.TXT;1", "/WHAT_.TXT;1", "/XXXXXXXX.PDF;1",
                  "/_.MP3;1", "/___.TXT;1"}});
    return l;
}

// The paths the Joliet tree should list (every folder and file of the
// layout, without a version on files), or with source names those of the
// UDF tree, which 7-Zip reads first.
std::set<std::string> ExpectedPaths(const Layout& c, bool sourceNames) {
    std::set<std::string> out;
    auto addDirs = [&](const std::string& rel) {
        for (size_t slash = rel.find('/'); slash != std::string::npos;
             slash = rel.find('/', slash + 1))
            out.insert("/" + rel.substr(0, slash));
    };
    for (const auto& [rel, bytes] : c.files) {
        addDirs(rel);
        const auto& names = sourceNames ? c.udfNames : c.jolietNames;
        auto renamed = names.find(rel);
        out.insert("/" + (renamed == names.end() ? rel : renamed->second));
    }
    for (const auto& d : c.emptyDirs) {
        addDirs(d + "/");
    }
    return out;
}

IsoVolume WriteAndRead(const std::string& folder, const std::string& image,
                       std::vector<std::string>* warnings = nullptr) {
    iso::Image img;
    img.SetLabel("Orvexa Test");
    img.SetFixedTime(kFixedTime);
    std::string error;
    EXPECT_TRUE(img.AddFolderContent(folder, error)) << error;
    iso::WriteResult r = img.WriteFile(image);
    EXPECT_TRUE(r.ok()) << r.message;
    if (warnings)
        *warnings = img.Warnings();
    return test::ReadIsoImage(image);
}

TEST(IsoImage, EveryLayoutIsReadBackByBothReaders) {
    bool sevenZip = test::HaveSevenZip();
    if (!sevenZip)
        std::fprintf(stderr, "7z is not installed: the 7-Zip checks are skipped "
                             "(scripts/bootstrap installs p7zip-full)\n");
    for (const Layout& c : Layouts()) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::string folder = dir / "project";
        fsys::CreateDir(folder);
        test::MakeTree(folder, c.files, c.emptyDirs);
        std::string image = dir / "out.iso";
        std::vector<std::string> warnings;
        IsoVolume v = WriteAndRead(folder, image, &warnings);
        ASSERT_TRUE(v.readable);
        EXPECT_EQ(v.problems, std::vector<std::string>{});
        EXPECT_EQ(warnings.size(), c.warnings);
        EXPECT_EQ(v.primaryLabel, "ORVEXA_TEST");
        EXPECT_EQ(v.jolietLabel, "Orvexa Test");

        std::set<std::string> joliet;
        for (const auto& e : v.joliet)
            joliet.insert(e.path);
        EXPECT_EQ(joliet, ExpectedPaths(c, false));
        if (!c.primary.empty()) {
            std::set<std::string> primary;
            for (const auto& e : v.primary)
                primary.insert(e.path);
            EXPECT_EQ(primary, std::set<std::string>(c.primary.begin(), c.primary.end()));
        }
        // Both trees point at the same bytes, equal to the source's.
        for (const auto& [rel, bytes] : c.files) {
            auto renamed = c.jolietNames.find(rel);
            std::string name = renamed == c.jolietNames.end() ? rel : renamed->second;
            const test::IsoEntry* e = v.Find(v.joliet, "/" + name);
            ASSERT_NE(e, nullptr) << rel;
            EXPECT_EQ(v.Content(*e), bytes) << rel;
        }
        // The UDF tree holds every name as it is, and the same bytes.
        test::UdfVolume u = test::ReadUdfImage(image);
        EXPECT_EQ(u.problems, std::vector<std::string>{});
        std::set<std::string> udf;
        for (const auto& e : u.entries)
            udf.insert(e.path);
        EXPECT_EQ(udf, ExpectedPaths(c, true));
        std::map<std::string, std::string> udfFiles;
        for (const auto& [rel, bytes] : c.files) {
            auto renamed = c.udfNames.find(rel);
            udfFiles["/" + (renamed == c.udfNames.end() ? rel : renamed->second)] = bytes;
        }
        std::set<std::string> udfDirs;
        for (const std::string& path : ExpectedPaths(c, true))
            if (!udfFiles.count(path))
                udfDirs.insert(path);
        for (const auto& [path, bytes] : udfFiles) {
            const test::UdfEntry* e = u.Find(path);
            ASSERT_NE(e, nullptr) << path;
            EXPECT_EQ(u.Content(*e), bytes) << path;
        }
        // libudfread reads the same tree, and udfinfo the same volume.
        test::ExpectOutsideUdfReaders(image, udfFiles, udfDirs);
        if (!sevenZip)
            continue;
        std::map<std::string, std::string> listed = test::SevenZipList(image);
        std::set<std::string> names;
        for (const auto& [path, size] : listed)
            names.insert("/" + path);
        EXPECT_EQ(names, ExpectedPaths(c, true));
        std::string out, extracted = dir / "x";
        ASSERT_EQ(
            test::RunCommand("7z x -y -o" + Quote(extracted) + " " + Quote(image) + " 2>&1", out),
            0)
            << out;
        for (const auto& [rel, bytes] : c.files) {
            auto renamed = c.udfNames.find(rel);
            std::string name = renamed == c.udfNames.end() ? rel : renamed->second;
            EXPECT_EQ(test::ReadFile(fsys::Join(extracted, name)), bytes) << rel;
        }
    }
}

TEST(IsoImage, DirectoryRecordsFillSeveralSectorsWithoutCrossingThem) {
    test::TempDir dir;
    std::map<std::string, std::string> files;
    for (int i = 0; i < 150; ++i)
        files["file number " + std::to_string(1000 + i) + ".txt"] = "x";
    test::MakeTree(dir.path(), files);
    IsoVolume v = WriteAndRead(dir.path(), dir / "../many.iso");
    std::filesystem::remove(dir / "../many.iso");
    EXPECT_EQ(v.problems, std::vector<std::string>{});
    // The root's records take several sectors in both trees (the reader
    // checked that none crosses a boundary).
    ASSERT_FALSE(v.joliet.empty());
    const uint8_t* pvd = &v.bytes[16 * 2048];
    uint32_t rootLength = uint32_t(pvd[156 + 10] | pvd[156 + 11] << 8 | pvd[156 + 12] << 16);
    EXPECT_GE(rootLength, 3u * 2048);
    const uint8_t* svd = &v.bytes[17 * 2048];
    uint32_t jolietRootLength = uint32_t(svd[156 + 10] | svd[156 + 11] << 8 | svd[156 + 12] << 16);
    EXPECT_GE(jolietRootLength, 6u * 2048);
}

// The same folder and time stamp give the same bytes; this small image is
// pinned by its hash, so any change of the layout shows.
TEST(IsoImage, FixedTimeMakesTheImageReproducible) {
    test::TempDir dir;
    std::string folder = dir / "p";
    fsys::CreateDir(folder);
    test::MakeTree(folder, {{"autorun.inf", "[autorun]\r\nOPEN=AUTORUN.EXE\r\n"},
                            {"Pictures/Sunset at sea.jpg", Bytes(3000, 5)},
                            {"Docs/read me.txt", "hello"}});
    iso::Image a, b;
    std::string error;
    for (iso::Image* img : {&a, &b}) {
        img->SetLabel("DEMO_CD");
        img->SetFixedTime(kFixedTime);
        ASSERT_TRUE(img->AddFolderContent(folder, error)) << error;
    }
    ASSERT_TRUE(a.WriteFile(dir / "a.iso").ok());
    // Later file times must not matter.
    std::filesystem::last_write_time(folder + "/Docs/read me.txt",
                                     std::filesystem::file_time_type::clock::now() +
                                         std::chrono::hours(5));
    ASSERT_TRUE(b.WriteFile(dir / "b.iso").ok());
    std::string ia = test::ReadFile(dir / "a.iso");
    EXPECT_EQ(ia, test::ReadFile(dir / "b.iso"));
    // Sectors 0 to 65, four path tables, three directories in each of the
    // two trees (70 to 75); the anchor at 256; the UDF partition after it:
    // the file set, the entries and identifiers of the UDF tree (257 to
    // 266) and the files (267 to 270); the last anchor at 271.
    EXPECT_EQ(ia.size(), 272u * 2048);
    std::string out;
    ASSERT_EQ(test::RunCommand("sha256sum " + Quote(dir / "a.iso"), out), 0);
    EXPECT_EQ(out.substr(0, 64),
              "64f11a35002293642c1db26721f15cbf73fd2174b414a43a96f83ab7abeb9f12");
}

TEST(IsoImage, LabelsInBothDescriptors) {
    struct Case {
        std::string label, primary, joliet;
    } cases[] = {
        {"DEMO_CD", "DEMO_CD", "DEMO_CD"},
        {"My Menu 2026", "MY_MENU_2026", "My Menu 2026"},
        {"A label longer than thirty-two characters", "A_LABEL_LONGER_THAN_THIRTY_TWO_C",
         "A label longer t"},
        {"", "", ""},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        iso::Image img;
        img.SetLabel(c.label);
        img.SetFixedTime(kFixedTime);
        ASSERT_TRUE(img.WriteFile(dir / "l.iso").ok());
        IsoVolume v = test::ReadIsoImage(dir / "l.iso");
        EXPECT_EQ(v.problems, std::vector<std::string>{});
        EXPECT_EQ(v.primaryLabel, c.primary);
        EXPECT_EQ(v.jolietLabel, c.joliet);
    }
}

// A sparse file of 4 GiB has no place in the ISO 9660 and Joliet trees:
// it is laid out for the UDF tree alone, with a warning; one byte less is
// in every tree. Only a file larger than a file entry can record is
// refused.
TEST(IsoImage, FilesOfFourGibibytesAreOnlyInTheUdfTree) {
    test::TempDir dir;
    std::string big = dir / "big.bin", fits = dir / "fits.bin", huge = dir / "huge.bin";
    for (const auto& [path, size] :
         {std::pair{big, int64_t(1) << 32}, std::pair{fits, (int64_t(1) << 32) - 1},
          std::pair{huge, iso::kMaxUdfFileSize + 1}}) {
        ASSERT_TRUE(test::WriteFile(path, ""));
        std::filesystem::resize_file(path, uintmax_t(size));
    }
    iso::Image img;
    std::string error;
    // Empty: sectors 0 to 65 (system area, descriptors, marks, the UDF
    // sequences), four path tables, two root directories; the anchor at
    // 256, then the partition: the file set, the root's entry and its
    // identifiers (257 to 259); the last anchor after it.
    EXPECT_EQ(img.BlockCount(), 261);
    ASSERT_TRUE(img.AddFile(fits, "\\fits.bin", error)) << error;
    EXPECT_TRUE(img.Warnings().empty());
    // The file's entry at 260, its 2,097,152 sectors from 261.
    EXPECT_EQ(img.BlockCount(), 261 + 2097152 + 1);
    ASSERT_TRUE(img.AddFile(big, "\\big.bin", error)) << error;
    ASSERT_EQ(img.Warnings().size(), 1u);
    EXPECT_NE(img.Warnings()[0].find("\\big.bin\" is 4 GiB or larger"), std::string::npos)
        << img.Warnings()[0];
    EXPECT_EQ(img.BlockCount(), 262 + 2 * 2097152 + 1);
    // The root directories of the primary and Joliet trees (their
    // descriptors at sectors 16 and 17 give where) name only fits.bin.
    auto rootRecords = [&](int descriptor) {
        uint8_t d[2048];
        EXPECT_TRUE(img.ReadAt(int64_t(descriptor) * 2048, d, sizeof d).ok());
        uint32_t extent = uint32_t(d[158] | d[159] << 8 | d[160] << 16 | d[161] << 24);
        std::string records(2048, '\0');
        EXPECT_TRUE(img.ReadAt(int64_t(extent) * 2048, records.data(), records.size()).ok());
        return records;
    };
    const std::string primary = rootRecords(16), joliet = rootRecords(17);
    EXPECT_NE(primary.find("FITS.BIN;1"), std::string::npos);
    EXPECT_EQ(primary.find("BIG.BIN"), std::string::npos);
    EXPECT_NE(joliet.find(std::string("\0f\0i\0t\0s", 8)), std::string::npos);
    EXPECT_EQ(joliet.find(std::string("\0b\0i\0g", 6)), std::string::npos);
    EXPECT_FALSE(img.AddFile(huge, "\\huge.bin", error));
    EXPECT_NE(error.find("huge.bin\" is larger than a disc image can hold"), std::string::npos)
        << error;
    EXPECT_FALSE(img.AddFile(fits, "\\fits.bin", error)) << "the name is taken";
    EXPECT_FALSE(img.AddFile(dir / "missing", "\\missing", error));
}

// Any window of the image read on its own equals the same bytes of the
// whole image (the disc drive reads the image this way).
TEST(IsoImage, ReadAtAnyPositionMatchesTheWholeImage) {
    test::TempDir dir;
    test::MakeTree(
        dir.path(),
        {{"a.bin", Bytes(5000, 1)}, {"b/c.bin", Bytes(1, 2)}, {"d.bin", Bytes(4096, 3)}});
    iso::Image img;
    std::string error;
    ASSERT_TRUE(img.AddFolderContent(dir.path(), error));
    MemoryStream whole;
    ASSERT_TRUE(img.Write(whole).ok());
    ASSERT_EQ(int64_t(whole.Data().size()), img.Size());
    const int64_t size = img.Size();
    for (int64_t start :
         {int64_t(0), int64_t(2047), int64_t(30 * 2048 - 3), size - 4100, size - 5000, size - 1}) {
        for (size_t n : {size_t(1), size_t(2048), size_t(6000)}) {
            std::vector<uint8_t> piece(n);
            ASSERT_TRUE(img.ReadAt(start, piece.data(), n).ok());
            for (size_t i = 0; i < n; ++i) {
                uint8_t want = start + int64_t(i) < size ? whole.Data()[size_t(start) + i] : 0;
                ASSERT_EQ(piece[i], want) << "at " << start + int64_t(i);
            }
        }
    }
}

TEST(IsoImage, ProgressCancelAndVanishedSources) {
    test::TempDir dir;
    std::string folder = dir / "p";
    fsys::CreateDir(folder);
    test::MakeTree(folder, {{"a.bin", Bytes(9 << 20, 1)}, {"b.bin", Bytes(100, 2)}});
    iso::Image img;
    std::string error;
    ASSERT_TRUE(img.AddFolderContent(folder, error));
    std::vector<int64_t> seen;
    ASSERT_TRUE(img.WriteFile(dir / "ok.iso",
                              [&](int64_t done, int64_t total) {
                                  EXPECT_EQ(total, img.Size());
                                  seen.push_back(done);
                                  return true;
                              })
                    .ok());
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), img.Size());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    // Cancelled half-way: the partial file is removed.
    iso::WriteResult r =
        img.WriteFile(dir / "cancel.iso", [](int64_t done, int64_t) { return done < (1 << 20); });
    EXPECT_EQ(r.error, iso::WriteError::Cancelled);
    EXPECT_FALSE(fsys::FileExists(dir / "cancel.iso"));

    // A laid-out file that became shorter, then one that is gone.
    ASSERT_TRUE(test::WriteFile(folder + "/a.bin", "short"));
    r = img.WriteFile(dir / "short.iso");
    EXPECT_EQ(r.error, iso::WriteError::SourceFile);
    EXPECT_NE(r.message.find("a.bin"), std::string::npos) << r.message;
    EXPECT_FALSE(fsys::FileExists(dir / "short.iso"));
    ASSERT_TRUE(fsys::RemoveFile(folder + "/b.bin"));
    ASSERT_TRUE(test::WriteFile(folder + "/a.bin", Bytes(9 << 20, 1)));
    r = img.WriteFile(dir / "gone.iso");
    EXPECT_EQ(r.error, iso::WriteError::SourceFile);
    EXPECT_NE(r.message.find("b.bin"), std::string::npos) << r.message;

    r = img.WriteFile(dir / "no-such-folder/x.iso");
    EXPECT_EQ(r.error, iso::WriteError::OutputFile);
}

TEST(IsoImage, TargetsInsideTheProjectFolder) {
    struct Case {
        const char *folder, *target;
        bool inside;
    } cases[] = {
        {"/p/Menu", "/p/Menu/out.iso", true},    {"/p/Menu/", "/p/Menu/sub/out.iso", true},
        {"/p/Menu", "/p/MENU/out.iso", true},    {"/p/Menu", "/p/Menu2/out.iso", false},
        {"/p/Menu", "/p/out.iso", false},        {"C:\\Menu", "C:\\Menu\\x.iso", true},
        {"C:\\Menu", "C:\\Menus\\x.iso", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInsideFolder(c.folder, c.target), c.inside) << c.folder << " " << c.target;
}

// Free space of DVDs does not fit 32 bits; the texts show megabytes with
// two decimals.
TEST(DiscSpace, SixtyFourBitArithmeticAndTexts) {
    struct Case {
        int64_t blocks;
        const char* text;
        int64_t bytes;
    } cases[] = {
        {359847, "702.83 MB", 736966656},       // 80-minute CD
        {2295104, "4482.63 MB", 4700372992},    // DVD
        {4173824, "8152.00 MB", 8547991552},    // dual-layer DVD
        {12219392, "23866.00 MB", 25025314816}, // single-layer BD
        {0, "0.00 MB", 0},
    };
    for (const Case& c : cases) {
        int64_t bytes = iso::FreeBytes(c.blocks, 2048);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(iso::Megabytes(bytes), c.text);
    }
    EXPECT_EQ(iso::NoRoomText(4700372992, 4700375040),
              "Free space on the loaded disc is 4482.63 MB.\r\n"
              "This data image requires 4482.63 MB of free space!");
}

// The path tables number directories in 16 bits: with the root, 65,535
// directories fit, whether added by a real folder or by files' paths.
// Building the layout in memory (disc paths of one small file) reaches the
// limit quickly; a real folder that would pass it is refused whole.
TEST(IsoImage, MoreThan65535DirectoriesAreRefused) {
    test::TempDir dir;
    ASSERT_TRUE(test::WriteFile(dir / "f.txt", "x"));
    iso::Image img;
    std::string error;
    // A real tree first: "tree" with ten sub-folders, eleven in all.
    ASSERT_TRUE(fsys::CreateDir(dir / "tree"));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(fsys::CreateDir(dir / ("tree/s" + std::to_string(i))));
    ASSERT_TRUE(img.AddFolder(dir / "tree", "\\tree", error)) << error;
    // Then folders "a" with sub-folders "a\b" up to 65,534 below the root.
    int added = 11;
    for (int a = 0; a < 256 && added < 65534; ++a) {
        ++added; // the folder "a" itself
        for (int b = 0; b < 255 && added < 65534; ++b, ++added) {
            std::string path = "\\" + std::to_string(a) + "\\" + std::to_string(b) + "\\f.txt";
            ASSERT_TRUE(img.AddFile(dir / "f.txt", path, error)) << path << ": " << error;
        }
    }
    ASSERT_EQ(added, 65534);
    // One more folder, by a file's path or by a real folder, is refused
    // with a message that names the limit; a file in a folder that exists
    // still fits.
    EXPECT_FALSE(img.AddFile(dir / "f.txt", "\\new\\f.txt", error));
    EXPECT_NE(error.find("65,535 folders"), std::string::npos) << error;
    EXPECT_NE(error.find("new"), std::string::npos) << error;
    fsys::CreateDir(dir / "real");
    fsys::CreateDir(dir / "real/inner");
    error.clear();
    EXPECT_FALSE(img.AddFolder(dir / "real", "\\real", error));
    EXPECT_NE(error.find("65,535 folders"), std::string::npos) << error;
    EXPECT_TRUE(img.AddFile(dir / "f.txt", "\\0\\g.txt", error)) << error;
    EXPECT_TRUE(img.AddFile(dir / "f.txt", "\\tree\\s9\\g.txt", error)) << error;
    // The refused folder left nothing behind.
    EXPECT_TRUE(img.AddFile(dir / "f.txt", "\\real", error)) << error;
}

// Symbolic links in the folder, at the root and below, to a file, to a
// folder and to nothing, are left out, and each is named in a warning.
TEST(IsoImage, SymbolicLinksAreReportedAndLeftOut) {
    test::TempDir dir;
    std::string folder = dir / "p";
    fsys::CreateDir(folder);
    test::MakeTree(folder, {{"real.txt", "real"}, {"sub/inner.txt", "inner"}});
    ASSERT_EQ(symlink("real.txt", (folder + "/link.txt").c_str()), 0);
    ASSERT_EQ(symlink("sub", (folder + "/linked folder").c_str()), 0);
    ASSERT_EQ(symlink("/nowhere/at/all", (folder + "/sub/dangling").c_str()), 0);
    const std::vector<std::string> want = {
        "\"" + folder + "/link.txt\" is a symbolic link: it is left out of the image",
        "\"" + folder + "/linked folder\" is a symbolic link: it is left out of the image",
        "\"" + folder + "/sub/dangling\" is a symbolic link: it is left out of the image",
    };
    std::vector<std::string> warnings;
    IsoVolume v = WriteAndRead(folder, dir / "links.iso", &warnings);
    EXPECT_EQ(warnings, want);
    EXPECT_EQ(v.problems, std::vector<std::string>{});
    std::set<std::string> joliet;
    for (const auto& e : v.joliet)
        joliet.insert(e.path);
    EXPECT_EQ(joliet, (std::set<std::string>{"/real.txt", "/sub", "/sub/inner.txt"}));
    test::ExpectOutsideUdfReaders(dir / "links.iso",
                                  {{"/real.txt", "real"}, {"/sub/inner.txt", "inner"}}, {"/sub"});

    // A folder added on its own (as the burning window adds each) reports
    // its links too; a reset forgets them.
    iso::Image img;
    std::string error;
    ASSERT_TRUE(img.AddFolder(folder + "/sub", "\\sub", error)) << error;
    EXPECT_EQ(img.Warnings(), std::vector<std::string>{want[2]});
    img.Reset();
    EXPECT_EQ(img.Warnings(), std::vector<std::string>{});
}

} // namespace
} // namespace orv
