// File-system calls on UTF-8 path strings. On Windows they go to the wide
// functions (any name works); natively they use POSIX calls, so the
// portable layers can be tested on Linux.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orv::fsys {

// The separator of the platform's paths.
#ifdef _WIN32
inline constexpr char kSep = '\\';
#else
inline constexpr char kSep = '/';
#endif

// folder + separator + name (no doubled separator).
std::string Join(const std::string& folder, const std::string& name);

std::FILE* OpenFile(const std::string& path, const char* mode);
bool FileExists(const std::string& path);      // a file, not a folder
bool DirectoryExists(const std::string& path); // a folder
bool CreateDir(const std::string& path);       // false when it exists or fails
bool RemoveFile(const std::string& path);
bool RemoveDir(const std::string& path); // only an empty folder
// Names of the entries of a folder in the platform's order, skipping "."
// and "..": sub-folders when dirs is true, otherwise files. Links (symbolic
// links; on Windows also junctions and mount points) are left out, since
// what they point to is never followed, so packing and deleting never leave
// the tree. Other reparse points on Windows (cloud placeholders,
// deduplicated files) are ordinary files and folders to the user and are
// listed.
bool ListDir(const std::string& folder, bool dirs, std::vector<std::string>& names);
// The names of the entries ListDir leaves out as links, sorted.
bool ListLinks(const std::string& folder, std::vector<std::string>& names);
// True when the path is a link in ListDir's sense.
bool IsLink(const std::string& path);
// Whether a Windows folder entry with these attributes and reparse tag is a
// link in ListDir's sense: a reparse point whose tag names another place
// (symbolic links, junctions and mount points have the tag's name-surrogate
// bit), or one whose tag is not told (Wine reports its links to folders so),
// which is not followed either.
constexpr bool IsLinkReparsePoint(uint32_t attributes, uint32_t reparseTag) {
    constexpr uint32_t kReparsePoint = 0x400, kNameSurrogate = 0x20000000;
    return (attributes & kReparsePoint) && (reparseTag == 0 || (reparseTag & kNameSurrogate));
}
bool CopyFileTo(const std::string& from, const std::string& to, bool overwrite);
// Replaces `to` with `from` in one step (both on the same volume).
bool MoveReplace(const std::string& from, const std::string& to);
bool ClearReadOnly(const std::string& path);
bool FileSize(const std::string& path, int64_t& size);
// The whole content of a file of at most maxSize bytes. False when the file
// is missing, larger, or cannot be read to its end; out is then untouched.
bool ReadFileBytes(const std::string& path, int64_t maxSize, std::vector<uint8_t>& out);
// Modification time as seconds since 1970, or -1.
int64_t FileAge(const std::string& path);
// The temporary folder, without a trailing separator.
std::string TempFolder();
// Full path of the running executable.
std::string ExecutablePath();
// An environment variable as UTF-8 (on Windows read through the wide
// environment, so a path in it may hold any character); false when unset.
bool GetEnv(const char* name, std::string& value);

// The platform's error number of the last failed call and its text.
int LastErrorNumber();
std::string ErrorText(int number);

} // namespace orv::fsys
