// The UDF tree of the image, read back by the test's own UDF reader and by
// 7-Zip: whole long names, files of 4 GiB and more, and the rules the
// reader checks (tags, CRCs, sequences, counts, extents).
#include "iso/image.h"
#include "support/udf_reader.h"
#include "unit/iso/iso_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace orv {
namespace {

using test::Quote;
using test::UdfVolume;

constexpr int64_t kFixedTime = 1767225600; // 2026-01-01 00:00:00 UTC

// The reader's CRC against the worked example of the volume structure
// standard: the bytes 70 6A 77 (hexadecimal) give 3299.
TEST(UdfReader, CrcOfTheStandardsExample) {
    const uint8_t bytes[] = {0x70, 0x6A, 0x77};
    EXPECT_EQ(test::UdfCrc(bytes, 3), 0x3299);
    EXPECT_EQ(test::UdfCrc(bytes, 0), 0);
}

// The reader notices a changed byte in a volume descriptor, in an anchor
// and in a file's identifier (its name), by the descriptor's CRC.
TEST(UdfReader, NoticesChangedBytes) {
    test::TempDir dir;
    ASSERT_TRUE(test::WriteFile(dir / "unique-name.txt", "x"));
    iso::Image img;
    std::string error;
    ASSERT_TRUE(img.AddFile(dir / "unique-name.txt", "\\unique-name.txt", error));
    ASSERT_TRUE(img.WriteFile(dir / "good.iso").ok());
    const std::string good = test::ReadFile(dir / "good.iso");
    EXPECT_EQ(test::ReadUdfImage(dir / "good.iso").problems, std::vector<std::string>{});
    const size_t name = good.find("unique-name.txt");
    ASSERT_NE(name, std::string::npos);
    struct Case {
        const char* what;
        size_t at;
        const char* problem;
    } cases[] = {
        {"main sequence", 32 * 2048 + 30, "main sequence, sector 32: wrong descriptor CRC"},
        {"first anchor", 256 * 2048 + 20, "anchor at sector 256: wrong descriptor CRC"},
        {"file identifier", name + 3, "an identifier of \"\": wrong descriptor CRC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        bad[c.at] = char(bad[c.at] ^ 0x20);
        ASSERT_TRUE(test::WriteFile(dir / "bad.iso", bad));
        std::vector<std::string> problems = test::ReadUdfImage(dir / "bad.iso").problems;
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << ::testing::PrintToString(problems);
    }
}

// Writes the image to a file and returns what the UDF reader finds.
UdfVolume WriteAndReadUdf(iso::Image& img, const std::string& image) {
    iso::WriteResult r = img.WriteFile(image);
    EXPECT_TRUE(r.ok()) << r.message;
    return test::ReadUdfImage(image);
}

// Names as long as a UDF identifier holds (255 bytes: 254 characters
// below 256, or 127 others), which the Joliet tree cuts to 64 characters;
// a name of 255 characters is cut to 254 and does not take the name of
// a file that has those 254 already.
TEST(UdfImage, LongNamesAreWhole) {
    test::TempDir dir;
    std::string folder = dir / "p";
    fsys::CreateDir(folder);
    const std::string x250 = std::string(250, 'x') + ".txt";
    std::string eAcute; // 127 times "é": 254 bytes of UTF-8
    for (int i = 0; i < 127; ++i)
        eAcute += "\xc3\xa9";
    std::string cjk; // 85 ideographs: 255 bytes of UTF-8, 16-bit in UDF
    for (int i = 0; i < 85; ++i)
        cjk += "\xe6\x97\xa5";
    const std::string deepDir = std::string(200, 'd');
    struct Case {
        std::string source, udf;
    } cases[] = {
        {x250, x250},
        {eAcute, eAcute},
        {cjk, cjk},
        {std::string(254, 'y'), std::string(254, 'y')},
        {std::string(255, 'y'), std::string(252, 'y') + "~1"},
        {deepDir + "/" + x250, deepDir + "/" + x250},
        {"short.txt", "short.txt"},
    };
    std::map<std::string, std::string> files;
    for (const Case& c : cases)
        files[c.source] = "content of " + c.source.substr(0, 8) + std::to_string(c.source.size());
    test::MakeTree(folder, files);
    iso::Image img;
    img.SetLabel("Long Names");
    img.SetFixedTime(kFixedTime);
    std::string error;
    ASSERT_TRUE(img.AddFolderContent(folder, error)) << error;
    UdfVolume v = WriteAndReadUdf(img, dir / "long.iso");
    ASSERT_TRUE(v.readable);
    EXPECT_EQ(v.problems, std::vector<std::string>{});
    EXPECT_EQ(v.volumeLabel, "Long Names");
    EXPECT_EQ(v.logicalVolumeName, "Long Names");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.udf.substr(0, 20));
        const test::UdfEntry* e = v.Find("/" + c.udf);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(v.Content(*e), files[c.source]);
        EXPECT_EQ(e->size, files[c.source].size());
    }
    EXPECT_EQ(v.entries.size(), std::size(cases) + 1); // and the folder
    // The ISO 9660 reader still finds both older trees sound.
    test::IsoVolume iso = test::ReadIsoImage(dir / "long.iso");
    EXPECT_EQ(iso.problems, std::vector<std::string>{});

    std::map<std::string, std::string> udfFiles;
    std::set<std::string> udfDirs = {"/" + deepDir};
    for (const Case& c : cases)
        udfFiles["/" + c.udf] = files[c.source];
    test::ExpectOutsideUdfReaders(dir / "long.iso", udfFiles, udfDirs);

    if (!test::HaveSevenZip())
        return;
    std::string out, extracted = dir / "x";
    ASSERT_EQ(test::RunCommand(
                  "7z x -y -o" + Quote(extracted) + " " + Quote(dir / "long.iso") + " 2>&1", out),
              0)
        << out;
    for (const Case& c : cases)
        EXPECT_EQ(test::ReadFile(fsys::Join(extracted, c.udf)), files[c.source])
            << c.udf.substr(0, 20);
}

// A sparse file of 4 GiB and 5,000 bytes with some bytes at its start and
// end: left out of the ISO 9660 and Joliet trees with a warning, kept
// whole in the UDF tree in extents of at most 2^30 - 1 bytes.
TEST(UdfImage, FileOverFourGibibytesIsOnlyInTheUdfTree) {
    test::TempDir dir;
    std::string folder = dir / "p";
    fsys::CreateDir(folder);
    const int64_t size = (int64_t(1) << 32) + 5000;
    const std::string big = folder + "/movie.vob";
    {
        int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0);
        ASSERT_EQ(pwrite(fd, "head", 4, 0), 4);
        ASSERT_EQ(pwrite(fd, "tail", 4, size - 4), 4);
        close(fd);
    }
    ASSERT_TRUE(test::WriteFile(folder + "/small.txt", "small"));
    iso::Image img;
    img.SetFixedTime(kFixedTime);
    std::string error;
    ASSERT_TRUE(img.AddFolderContent(folder, error)) << error;
    ASSERT_EQ(img.Warnings().size(), 1u);
    EXPECT_NE(img.Warnings()[0].find("movie.vob"), std::string::npos);
    EXPECT_NE(img.Warnings()[0].find("4 GiB"), std::string::npos);
    EXPECT_GT(img.Size(), size);

    // The image's first and last 8 MiB, read as a disc drive reads it,
    // into a sparse file of the image's size: what lies between is the
    // middle of the sparse file, zeros, as in the image. (Writing the whole
    // image end to end is measured in the benchmark.)
    const std::string image = dir / "big.iso";
    {
        int fd = open(image.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, img.Size()), 0);
        std::vector<uint8_t> piece(8 << 20);
        for (int64_t at : {int64_t(0), img.Size() - int64_t(piece.size())}) {
            iso::WriteResult r = img.ReadAt(at, piece.data(), piece.size());
            ASSERT_TRUE(r.ok()) << r.message;
            ASSERT_EQ(pwrite(fd, piece.data(), piece.size(), at), ssize_t(piece.size()));
        }
        close(fd);
    }
    UdfVolume v = test::ReadUdfImage(image);
    ASSERT_TRUE(v.readable);
    EXPECT_EQ(v.problems, std::vector<std::string>{});
    const test::UdfEntry* e = v.Find("/movie.vob");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->size, uint64_t(size));
    // Four extents of 2^30 - 2048 bytes hold 4 GiB less 8,192 bytes; the
    // fifth holds the remaining 13,192.
    ASSERT_EQ(e->extents.size(), 5u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(e->extents[i].second, (1u << 30) - 2048);
    EXPECT_EQ(e->extents[4].second, 13192u);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(e->extents[i].first, e->extents[i - 1].first + e->extents[i - 1].second);
    std::string head(4, '\0'), tail(4, '\0');
    {
        std::FILE* f = std::fopen(image.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        fseeko(f, off_t(e->extents[0].first), SEEK_SET);
        EXPECT_EQ(std::fread(head.data(), 1, 4, f), 4u);
        fseeko(f, off_t(e->extents[4].first + 13192 - 4), SEEK_SET);
        EXPECT_EQ(std::fread(tail.data(), 1, 4, f), 4u);
        std::fclose(f);
    }
    EXPECT_EQ(head, "head");
    EXPECT_EQ(tail, "tail");
    const test::UdfEntry* small = v.Find("/small.txt");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(v.Content(*small), "small");

    test::ExpectUdfinfoContent(image);
    if (test::HaveSevenZip()) {
        std::map<std::string, std::string> listed = test::SevenZipList(image);
        EXPECT_EQ(listed["movie.vob"], std::to_string(size));
        EXPECT_EQ(listed["small.txt"], "5");
    }
}

// The identifiers of the implementation name the system that wrote the
// image (UNIX class 4, Linux 5, then six bytes of our own), those that UDF
// defines carry the revision 1.02 first; the volume set identifier starts
// with the moment of the layout (8 hexadecimal digits) and 8 more that
// differ between images made in the same second.
TEST(UdfImage, IdentifiersNameTheSystemAndSetsDiffer) {
    test::TempDir dir;
    ASSERT_TRUE(test::WriteFile(dir / "a.txt", "a"));
    const int64_t before = int64_t(std::time(nullptr));
    std::vector<UdfVolume> volumes;
    for (const char* name : {"one.iso", "two.iso"}) {
        iso::Image img;
        img.SetLabel("Ids");
        std::string error;
        ASSERT_TRUE(img.AddFile(dir / "a.txt", "\\a.txt", error)) << error;
        volumes.push_back(WriteAndReadUdf(img, dir / name));
    }
    const int64_t after = int64_t(std::time(nullptr));
    const std::vector<uint8_t> linux = {4, 5, 0, 0, 0, 0, 0, 0};
    for (const UdfVolume& v : volumes) {
        EXPECT_EQ(v.problems, std::vector<std::string>{});
        ASSERT_EQ(v.implementationIds.size(), 6u);
        for (const auto& [where, suffix] : v.implementationIds)
            EXPECT_EQ(suffix, linux) << where;
        ASSERT_EQ(v.udfIds.size(), 1u);
        EXPECT_EQ(v.udfIds[0].second, (std::vector<uint8_t>{0x02, 0x01, 4, 5, 0, 0, 0, 0}));
        ASSERT_EQ(v.volumeSetId.size(), 20u) << v.volumeSetId;
        const int64_t t = int64_t(std::stoul(v.volumeSetId.substr(0, 8), nullptr, 16));
        EXPECT_GE(t, before);
        EXPECT_LE(t, after);
        EXPECT_EQ(v.volumeSetId.substr(16), " Ids");
    }
    EXPECT_NE(volumes[0].volumeSetId.substr(0, 16), volumes[1].volumeSetId.substr(0, 16));
    // libudfread reads the same identifier: 8-bit characters after the
    // byte 08.
    test::UdfreadListing l = test::UdfreadList(dir / "one.iso");
    if (l.ran) {
        std::string hex = "08";
        for (unsigned char c : volumes[0].volumeSetId) {
            char b[3];
            std::snprintf(b, sizeof b, "%02x", c);
            hex += b;
        }
        EXPECT_EQ(l.setIdHex.substr(0, hex.size()), hex);
    }
    // With a fixed time the same folder gives the same identifier.
    std::string ids[2];
    for (std::string& id : ids) {
        iso::Image img;
        img.SetFixedTime(kFixedTime);
        std::string error;
        ASSERT_TRUE(img.AddFile(dir / "a.txt", "\\a.txt", error)) << error;
        id = WriteAndReadUdf(img, dir / "fixed.iso").volumeSetId;
    }
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(ids[0].substr(0, 8), "6955B900"); // 2026-01-01 00:00:00 UTC
}

} // namespace
} // namespace orv
