// Windows file-system calls. Paths arrive as UTF-8 strings and go to the
// wide functions, so every name works. With the
// conversions (ansi_win32.cpp) these are the files of the portable layers
// that include <windows.h>: the stream and folder code above them stays
// platform-free.
#ifdef _WIN32
#include "base/fsys.h"

#include "base/ansi.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace orv::fsys {

namespace {
// Gives INVALID_FILE_ATTRIBUTES when the path is missing or cannot be queried, so callers check
// for it before testing any bit.
DWORD Attributes(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str());
}
} // namespace

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    // Either separator at the end of folder is accepted, since Windows takes both, but a separator
    // that is added is always a backslash.
    if (folder.back() == '\\' || folder.back() == '/')
        return folder + name;
    return folder + '\\' + name;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    // The mode is widened too, because _wfopen takes it as a wide string.
    return _wfopen(Widen(path).c_str(), Widen(mode).c_str());
}

bool FileExists(const std::string& path) {
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const std::string& path) {
    // The BOOL results become bool, and the reason for a failure is left for LastErrorNumber.
    return CreateDirectoryW(Widen(path).c_str(), nullptr);
}
bool RemoveFile(const std::string& path) {
    return DeleteFileW(Widen(path).c_str());
}
bool RemoveDir(const std::string& path) {
    return RemoveDirectoryW(Widen(path).c_str());
}

namespace {

// The find data carries a reparse point's tag.
bool IsLinkEntry(const WIN32_FIND_DATAW& fd) {
    // Checks at compile time that symbolic links and mount points, which include junctions, count
    // as links under the shared rule. For a reparse point, dwReserved0 holds the reparse tag.
    static_assert(IsLinkReparsePoint(FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK) &&
                  IsLinkReparsePoint(FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_MOUNT_POINT));
    return IsLinkReparsePoint(fd.dwFileAttributes, fd.dwReserved0);
}

// Calls each(find data) for the entries of a folder other than "." and "..".
template <typename Each> bool ForEachEntry(const std::string& folder, Each each) {
    WIN32_FIND_DATAW fd;
    // The pattern Join(folder, "*") matches every entry. ERROR_FILE_NOT_FOUND means nothing
    // matched and counts as success with nothing listed. Any other failure gives false.
    HANDLE h = FindFirstFileW(Widen(Join(folder, "*")).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        std::wstring n = fd.cFileName;
        if (n != L"." && n != L"..")
            each(fd);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return true;
}

} // namespace

bool IsLink(const std::string& path) {
    DWORD a = Attributes(path);
    // Only a reparse point can be a link, so a plain entry is settled from its attributes without
    // a find call.
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    // The tag comes with the find data of the path itself.
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(Widen(path).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return true; // a reparse point whose kind cannot be told is not followed
    FindClose(h);
    return IsLinkEntry(fd);
}

bool ListDir(const std::string& folder, bool dirs, std::vector<std::string>& names) {
    names.clear();
    return ForEachEntry(folder, [&](const WIN32_FIND_DATAW& fd) {
        // Links of either kind are dropped first, then isDir == dirs picks folders or files.
        bool isDir = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!IsLinkEntry(fd) && isDir == dirs)
            names.push_back(Narrow(fd.cFileName));
    });
}

bool ListLinks(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    bool ok = ForEachEntry(folder, [&](const WIN32_FIND_DATAW& fd) {
        if (IsLinkEntry(fd))
            names.push_back(Narrow(fd.cFileName));
    });
    // Sorted so that the result does not depend on the order in which the volume returns entries.
    std::sort(names.begin(), names.end());
    return ok;
}

bool CopyFileTo(const std::string& from, const std::string& to, bool overwrite) {
    // CopyFileW's third argument means fail-if-exists, the inverse of overwrite.
    return CopyFileW(Widen(from).c_str(), Widen(to).c_str(), overwrite ? FALSE : TRUE);
}

bool MoveReplace(const std::string& from, const std::string& to) {
    // MOVEFILE_WRITE_THROUGH makes the call return only after the move has been flushed to disk.
    return MoveFileExW(Widen(from).c_str(), Widen(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool ClearReadOnly(const std::string& path) {
    DWORD a = Attributes(path);
    if (a == INVALID_FILE_ATTRIBUTES)
        return false;
    // Clears only the read-only bit and keeps every other attribute.
    return SetFileAttributesW(Widen(path).c_str(),
                              a & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

bool FileSize(const std::string& path, int64_t& size) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &d) ||
        (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // The size arrives as two 32-bit halves: the high half is shifted up by 32 and joined with the
    // low half.
    size = (static_cast<int64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
    return true;
}

int64_t FileAge(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &d))
        return -1;
    ULARGE_INTEGER t;
    t.LowPart = d.ftLastWriteTime.dwLowDateTime;
    t.HighPart = d.ftLastWriteTime.dwHighDateTime;
    // 100 ns ticks since 1601 to seconds since 1970.
    return static_cast<int64_t>(t.QuadPart / 10000000ULL) - 11644473600LL;
}

std::string TempFolder() {
    wchar_t buf[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, buf);
    // GetTempPathW returns the length it needs when the buffer is too small, which is more than
    // MAX_PATH. That case and an outright failure both give an empty string.
    if (n == 0 || n > MAX_PATH)
        return {};
    std::string s = Narrow(buf);
    // Separators are trimmed only while more than three characters remain, so a drive root such as
    // "C:\" keeps its separator.
    while (s.size() > 3 && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    return s;
}

std::string ExecutablePath() {
    // 32768 wide characters hold the longest path Windows allows. When n equals the buffer size
    // the name was cut off, and an empty string is returned.
    std::wstring buf(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0 || n >= buf.size())
        return {};
    buf.resize(n);
    return Narrow(buf.c_str());
}

bool GetEnv(const char* name, std::string& value) {
    const wchar_t* v = _wgetenv(Widen(name).c_str());
    if (!v)
        return false;
    value = Narrow(v);
    return true;
}

int LastErrorNumber() {
    return static_cast<int>(GetLastError());
}

std::string ErrorText(int number) {
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates msg, which is why the pointer's
    // address is passed and the buffer is freed with LocalFree. A number with no message text
    // gives an empty string.
    wchar_t* msg = nullptr;
    DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(number), 0, reinterpret_cast<wchar_t*>(&msg), 0, nullptr);
    std::string s;
    if (n && msg)
        s = Narrow(msg);
    if (msg)
        LocalFree(msg);
    return s;
}

} // namespace orv::fsys
#endif
