/*
 * Joins and splits backslash-separated paths and checks names against the platform's rules.
 * MakeRelativePath matches the folder through FileTextPrefix, so letter case is ignored, and it
 * checks that the match ends at a folder boundary; IsInsideFolder builds on it. The other
 * functions are independent string operations on single paths.
 */
#include "base/path.h"

#include "base/text.h"

namespace orv {

namespace {
bool IsSep(char c) {
    return c == '\\' || c == '/';
}
} // namespace

std::string MakeProjectPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || name.empty())
        return {};
    std::string f = folder;
    // Only one trailing backslash is dropped, so folder "C:\P\" and name "a" give "C:\P\a"; a
    // trailing forward slash is kept.
    if (f.back() == '\\')
        f.pop_back();
    // A name that already begins with a backslash supplies the separator itself, so it is not
    // doubled.
    if (name.front() == '\\')
        return f + name;
    return f + '\\' + name;
}

std::string MakeRelativePath(const std::string& folder, const std::string& path) {
    if (folder.empty())
        return {};
    // The count is in bytes of path, not of folder, so rest is cut at the right place even when
    // the two spell the matched characters differently.
    const size_t matched = FileTextPrefix(path, folder);
    if (matched == std::string_view::npos)
        return {};
    std::string rest = path.substr(matched);
    // The prefix must end at a folder boundary. A folder given with its
    // trailing backslash has already consumed the separator.
    bool folderEndsInSep = IsSep(folder.back());
    // Example: folder "C:\P" against "C:\P2\a.mp3" leaves "2\a.mp3", which does not begin with a
    // separator, so the path is rejected.
    if (!rest.empty() && !folderEndsInSep && !IsSep(rest.front()))
        return {};
    // A path equal to the folder gives "\", so a match never returns an empty string;
    // IsInsideFolder relies on this.
    if (rest.empty())
        return "\\";
    if (folderEndsInSep)
        return "\\" + rest;
    return rest;
}

bool IsInsideFolder(const std::string& folder, const std::string& path) {
    // The folder's trailing separator is dropped first (a drive root keeps its own), and any
    // non-empty relative name counts as inside.
    return !folder.empty() && !MakeRelativePath(ExcludeTrailingBackslash(folder), path).empty();
}

std::string ExcludeTrailingBackslash(const std::string& path) {
    // A three-byte path with a colon second is a drive root such as "C:\" and stays whole; a lone
    // "\" is kept by the size check.
    if (path.size() > 1 && IsSep(path.back()) && !(path.size() == 3 && path[1] == ':'))
        return path.substr(0, path.size() - 1);
    return path;
}

std::string ExtractFileName(const std::string& path) {
    // The colon also ends the directory part, so "C:a.txt" gives "a.txt".
    size_t p = path.find_last_of("\\/:");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtractFileDir(const std::string& path) {
    size_t p = path.find_last_of("\\/");
    if (p == std::string::npos)
        return {};
    // A root separator is kept, so "\a" gives "\" and "C:\a" gives "C:\"; "C:a" has no separator
    // and gives an empty string.
    if (p == 0)
        return path.substr(0, 1);
    if (p == 2 && path[1] == ':')
        return path.substr(0, 3);
    return path.substr(0, p);
}

bool IsAbsolutePath(const std::string& path) {
    if (path.size() >= 3 && path[1] == ':' && IsSep(path[2]))
        return true;
    if (path.size() >= 2 && IsSep(path[0]) && IsSep(path[1]))
        return true;
#ifndef _WIN32
    // Only outside Windows does a single leading slash make a path absolute.
    if (!path.empty() && path[0] == '/')
        return true;
#endif
    return false;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
            c == '<' || c == '>' || c == '|')
            return false;
    }
    if (name.back() == '.' || name.back() == ' ')
        return false;
    // Device names are reserved with any extension ("con.txt").
    std::string base = UpperAscii(name.substr(0, name.find('.')));
    static const char* const kDevices[] = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    for (const char* d : kDevices)
        if (base == d)
            return false;
    return true;
}

} // namespace orv
