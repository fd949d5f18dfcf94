// Helpers of the image tests: folders built in code, the outside readers of
// the images (7-Zip, udfinfo of udftools, and a lister on libudfread), and
// command output.
#pragma once

#include "base/fsys.h"
#include "support/iso_reader.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace orv::test {

inline int RunCommand(const std::string& command, std::string& output) {
    output.clear();
    std::FILE* p = popen(command.c_str(), "r");
    if (!p)
        return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        output.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline bool HaveSevenZip() {
    std::string out;
    return RunCommand("command -v 7z", out) == 0;
}

// Writes files (relative paths with "/", parents created) into a folder.
inline void MakeTree(const std::string& root, const std::map<std::string, std::string>& files,
                     const std::vector<std::string>& emptyDirs = {}) {
    auto makeDirs = [&](const std::string& rel) {
        std::string cur = root;
        size_t start = 0;
        for (size_t slash; (slash = rel.find('/', start)) != std::string::npos; start = slash + 1) {
            cur = fsys::Join(cur, rel.substr(start, slash - start));
            fsys::CreateDir(cur);
        }
    };
    for (const auto& [rel, bytes] : files) {
        makeDirs(rel);
        ASSERT_TRUE(WriteFile(fsys::Join(root, rel), bytes)) << rel;
    }
    for (const auto& d : emptyDirs) {
        makeDirs(d + "/");
    }
}

// What 7-Zip lists of an image: path -> size ("" for folders' sizes).
inline std::map<std::string, std::string> SevenZipList(const std::string& image) {
    std::string out;
    EXPECT_EQ(RunCommand("7z l -slt " + Quote(image) + " 2>&1", out), 0) << out;
    std::map<std::string, std::string> entries;
    size_t listing = out.find("----------");
    std::string path;
    bool folder = false;
    for (size_t pos = listing == std::string::npos ? out.size() : listing; pos < out.size();) {
        size_t eol = out.find('\n', pos);
        std::string line =
            out.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
        pos = eol == std::string::npos ? out.size() : eol + 1;
        if (line.rfind("Path = ", 0) == 0)
            path = line.substr(7);
        else if (line.rfind("Folder = ", 0) == 0)
            folder = line.substr(9) == "+";
        else if (line.rfind("Size = ", 0) == 0 && !path.empty())
            entries[path] = folder ? "" : line.substr(7);
    }
    return entries;
}

// FNV-1a (64 bits) of bytes: what the libudfread lister prints of a file.
inline uint64_t Fnv64(const std::string& bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char b : bytes)
        h = (h ^ b) * 0x100000001B3ull;
    return h;
}

inline bool HaveUdfinfo() {
    std::string out;
    return RunCommand("command -v udfinfo", out) == 0;
}

// udfinfo reads the image's volume structures: it must accept them and
// say nothing of warnings, errors or overlaps.
inline void ExpectUdfinfoContent(const std::string& image) {
    if (!HaveUdfinfo()) {
        std::fprintf(stderr, "udfinfo is not installed: its checks are skipped "
                             "(scripts/bootstrap installs udftools)\n");
        return;
    }
    std::string out;
    EXPECT_EQ(RunCommand("udfinfo " + Quote(image) + " 2>&1", out), 0) << out;
    std::string lower;
    for (char c : out)
        lower += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    for (const char* bad : {"warning", "error", "overlap", "fail", "cannot", "invalid"})
        EXPECT_EQ(lower.find(bad), std::string::npos) << bad << " in:\n" << out;
}

// What the lister on libudfread read of an image.
struct UdfreadListing {
    bool ran = false;
    int exitCode = -1;
    std::string errors; // its standard error: the library's complaints
    std::string label;
    std::string setIdHex;                                       // the volume set identifier's bytes
    std::map<std::string, std::pair<uint64_t, uint64_t>> files; // path -> size, FNV-1a
    std::set<std::string> dirs;
};

inline UdfreadListing UdfreadList(const std::string& image) {
    UdfreadListing l;
#ifdef ORVEXA_UDFREAD_LIST
    const std::string errors = image + ".udfread-errors";
    std::string out;
    l.exitCode =
        RunCommand(Quote(ORVEXA_UDFREAD_LIST) + " " + Quote(image) + " 2>" + Quote(errors), out);
    l.errors = ReadFile(errors);
    std::remove(errors.c_str());
    l.ran = true;
    size_t pos = 0;
    while (pos < out.size()) {
        size_t eol = out.find('\n', pos);
        if (eol == std::string::npos)
            eol = out.size();
        std::string line = out.substr(pos, eol - pos);
        pos = eol + 1;
        std::vector<std::string> f;
        for (size_t start = 0;;) {
            size_t tab = line.find('\t', start);
            f.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        if (f[0] == "V" && f.size() == 2)
            l.label = f[1];
        else if (f[0] == "S" && f.size() == 2)
            l.setIdHex = f[1];
        else if (f[0] == "D" && f.size() == 2)
            l.dirs.insert(f[1]);
        else if (f[0] == "F" && f.size() == 4)
            l.files[f[1]] = {std::stoull(f[2]), std::stoull(f[3], nullptr, 16)};
        else
            l.errors += "unexpected line: " + line + "\n";
    }
#else
    (void)image;
#endif
    return l;
}

// The image's UDF tree as libudfread reads it holds exactly these folders
// and files ("/"-separated paths from the root), with these bytes, and
// the library complains of nothing; udfinfo accepts the volume.
inline void ExpectOutsideUdfReaders(const std::string& image,
                                    const std::map<std::string, std::string>& files,
                                    const std::set<std::string>& dirs) {
    ExpectUdfinfoContent(image);
    UdfreadListing l = UdfreadList(image);
    if (!l.ran) {
        std::fprintf(stderr, "libudfread is not installed: its checks are skipped "
                             "(scripts/bootstrap installs libudfread-dev)\n");
        return;
    }
    EXPECT_EQ(l.exitCode, 0);
    EXPECT_EQ(l.errors, "");
    EXPECT_EQ(l.dirs, dirs);
    std::map<std::string, std::pair<uint64_t, uint64_t>> want;
    for (const auto& [path, bytes] : files)
        want[path] = {bytes.size(), Fnv64(bytes)};
    EXPECT_EQ(l.files, want);
}

} // namespace orv::test
