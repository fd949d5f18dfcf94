/*
 * Reads the two parts of the engine's command line that are kept in the loader's own file: the
 * "Arguments" string of its version block, and an argument trailer at the file's end that is
 * decoded from ANSI, UTF-8 or UTF-16 into UTF-16. It also gives SystemCodePage its short-path
 * lookup. Every reader returns an empty string on any failure, so a missing part and an unreadable
 * part look the same to the caller. Handle closes the file and mapping handles on each return of
 * ReadTrailerText.
 */
#include "loader/cmdline.h"
#include "loader/win/loader_win32.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace vyk {

namespace {

// The first call asks only for the length in UTF-16 units and the second fills a buffer of exactly
// that size; a length of zero or less gives an empty string.
std::wstring Utf8ToWide(std::string_view s) {
    if (s.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), wide.data(), n);
    return wide;
}

// An odd trailing byte is dropped, because the length is halved before the copy.
std::wstring Utf16BytesToWide(std::string_view bytes) {
    // The mapping gives no alignment guarantee for the text: copy it.
    std::wstring wide(bytes.size() / 2, L'\0');
    std::memcpy(wide.data(), bytes.data(), wide.size() * 2);
    return wide;
}

// Owns one HANDLE and closes it when it goes out of scope. Both null and INVALID_HANDLE_VALUE
// count as no handle, because CreateFileW and CreateFileMappingW report failure with different
// ones.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ && h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool ok() const { return h_ && h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

} // namespace

bool SystemCodePage::ShortPath(std::u16string_view path, std::u16string& out) const {
    const std::wstring p(AsWide(path));
    // With no buffer, the count returned includes the terminating null; zero means the path does
    // not exist or has no short form.
    const DWORD n = GetShortPathNameW(p.c_str(), nullptr, 0);
    if (n == 0)
        return false;
    std::wstring buf(size_t(n), L'\0');
    const DWORD got = GetShortPathNameW(p.c_str(), buf.data(), n);
    // On success the count excludes the null, so a count that is not below n means the buffer was
    // too small, as when the path changed between the two calls.
    if (got == 0 || got >= n)
        return false;
    buf.resize(got);
    out.assign(AsUtf16(buf));
    return true;
}

std::wstring ReadArgumentsString(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return {};
    void* p = nullptr;
    UINT len = 0;
    // Only the first language and code-page pair is used, and its two WORDs must both be present.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &p, &len) || len < 4)
        return {};
    const WORD* pair = static_cast<const WORD*>(p);
    wchar_t key[64];
    // The key is built from that pair, for example 0409 and 04b0 give
    // \StringFileInfo\040904b0\Arguments.
    std::swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\Arguments", unsigned(pair[0]),
                  unsigned(pair[1]));
    if (!VerQueryValueW(block.data(), key, &p, &len) || len == 0)
        return {};
    const wchar_t* value = static_cast<const wchar_t*>(p);
    // The value stops at the first null within len characters, so a stored terminator is not
    // copied.
    return std::wstring(value, wcsnlen(value, len));
}

std::wstring ReadTrailerText(const std::wstring& path) {
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok())
        return {};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0)
        return {};
    Handle mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping.ok())
        return {};
    // Only the part from this offset to the end of the file is mapped and searched for the
    // trailer.
    const uint64_t offset = TrailerMapOffset(uint64_t(size.QuadPart));
    const size_t length = size_t(uint64_t(size.QuadPart) - offset);
    const void* view =
        MapViewOfFile(mapping.get(), FILE_MAP_READ, DWORD(offset >> 32), DWORD(offset), length);
    if (!view)
        return {};
    std::wstring text;
    const Trailer t = FindTrailer(static_cast<const uint8_t*>(view), length);
    switch (t.encoding) {
    case TrailerEncoding::Ansi:
        text = AnsiToWide(t.text);
        break;
    case TrailerEncoding::Utf8:
        text = Utf8ToWide(t.text);
        break;
    case TrailerEncoding::Utf16:
        text = Utf16BytesToWide(t.text);
        break;
    case TrailerEncoding::None:
        break;
    }
    // The decoded text is an owned copy, so the view can be unmapped before returning it.
    UnmapViewOfFile(view);
    return text;
}

} // namespace vyk
