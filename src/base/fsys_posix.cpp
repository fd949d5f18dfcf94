// POSIX file-system calls for the native builds (tests, tools, fuzzers).
#ifndef _WIN32
#include "base/fsys.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::fsys {

// An empty folder gives the bare name, and a folder that already ends in '/' gets no second one,
// so Join("a/", "b") and Join("a", "b") both give "a/b".
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == kSep)
        return folder + name;
    return folder + kSep + name;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

// stat follows links, so a link to a regular file counts as a file here, while ListDir, which uses
// lstat, leaves it out.
bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& path) {
    // The 0777 mode is narrowed by the process's umask.
    return mkdir(path.c_str(), 0777) == 0;
}
bool RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0;
}
bool RemoveDir(const std::string& path) {
    return rmdir(path.c_str()) == 0;
}

bool IsLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// names is cleared first, so a folder that cannot be opened gives false and an empty list. Under
// lstat a symbolic link is neither S_ISDIR nor S_ISREG, so links are dropped, and an entry that
// vanishes between readdir and lstat is skipped.
bool ListDir(const std::string& folder, bool dirs, std::vector<std::string>& names) {
    names.clear();
    DIR* d = opendir(folder.c_str());
    if (!d)
        return false;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..")
            continue;
        struct stat st;
        if (lstat(Join(folder, n).c_str(), &st) != 0)
            continue;
        if (dirs ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
            names.push_back(n);
    }
    closedir(d);
    return true;
}

bool ListLinks(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    DIR* d = opendir(folder.c_str());
    if (!d)
        return false;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        struct stat st;
        if (n != "." && n != ".." && lstat(Join(folder, n).c_str(), &st) == 0 &&
            S_ISLNK(st.st_mode))
            names.push_back(n);
    }
    closedir(d);
    // Sorted here, while ListDir keeps readdir's order.
    std::sort(names.begin(), names.end());
    return true;
}

bool CopyFileTo(const std::string& from, const std::string& to, bool overwrite) {
    // EEXIST is set so that LastErrorNumber reports why the copy was refused.
    if (!overwrite && FileExists(to)) {
        errno = EEXIST;
        return false;
    }
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    std::vector<char> buf(1 << 16);
    bool ok = true;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0)
        if (std::fwrite(buf.data(), 1, n, out) != n) {
            ok = false;
            break;
        }
    // A read error ends the loop just as end of file does, so ferror tells the two apart. The
    // fclose of out is checked because buffered writes may fail only there.
    ok = ok && !std::ferror(in);
    std::fclose(in);
    ok = (std::fclose(out) == 0) && ok;
    struct stat st;
    // The source's permission bits are carried over only after a complete copy.
    if (ok && stat(from.c_str(), &st) == 0)
        chmod(to.c_str(), st.st_mode & 0777);
    return ok;
}

bool MoveReplace(const std::string& from, const std::string& to) {
    // rename replaces to in one step and fails across file systems.
    return rename(from.c_str(), to.c_str()) == 0;
}

bool ClearReadOnly(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return false;
    // Adds the owner's write bit and keeps the other permission bits.
    return chmod(path.c_str(), (st.st_mode & 0777) | S_IWUSR) == 0;
}

bool FileSize(const std::string& path, int64_t& size) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = st.st_size;
    return true;
}

int64_t FileAge(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return -1;
    return st.st_mtime;
}

std::string TempFolder() {
    const char* t = getenv("TMPDIR");
    std::string s = t && *t ? t : "/tmp";
    // Trailing slashes are trimmed, but a lone "/" is kept.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string ExecutablePath() {
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the count it returns sets the string's length. A
    // failure gives an empty string.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<size_t>(n));
}

bool GetEnv(const char* name, std::string& value) {
    const char* v = getenv(name);
    if (!v)
        return false;
    value = v;
    return true;
}

int LastErrorNumber() {
    return errno;
}
std::string ErrorText(int number) {
    return std::strerror(number);
}

} // namespace orv::fsys
#endif
