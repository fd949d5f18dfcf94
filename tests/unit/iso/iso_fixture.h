// Helpers of the image tests: folders built in code, 7-Zip as an outside
// reader of the images, and command output.
#pragma once

#include "base/fsys.h"
#include "support/iso_reader.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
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

} // namespace orv::test
