// The Windows half of VykLoader: reports, the private folder and file that
// receive the engine library, and the parts of the engine's command line
// that come from the loader's own file.
#pragma once

#include "loader/cmdline.h"
#include "loader/peimage.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace vyk {

// Formats a report (UTF-8 texts, cut to the report buffer, ending in a line
// feed), writes it to the debugger output and shows it in a message box
// captioned "VYK Loader" with the error icon and the service-notification
// flag; when VYK_MESSAGE_LOG names a file, a UTF-8 line is appended there
// instead of the box.
void Report(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The system's wide characters are UTF-16 code units.
inline std::u16string_view AsUtf16(std::wstring_view s) {
    return {reinterpret_cast<const char16_t*>(s.data()), s.size()};
}
inline std::wstring_view AsWide(std::u16string_view s) {
    return {reinterpret_cast<const wchar_t*>(s.data()), s.size()};
}

// UTF-16 of the system to the UTF-8 of the reports, and back.
std::string ToUtf8(std::wstring_view s);
std::wstring FromUtf8(std::string_view s);

// The system's ANSI code page, which the engine reads its command line in,
// with the short forms of existing paths (Encode: ansi_win32.cpp, the
// loader's only use of that code page).
class SystemCodePage : public EngineCodePage {
public:
    bool Encode(std::u16string_view text, std::string& out) const override;
    bool ShortPath(std::u16string_view path, std::u16string& out) const override;
};

// Text of the ANSI code page (an ANSI argument trailer) to UTF-16.
std::wstring AnsiToWide(std::string_view s);

// The "Arguments" string of the file's version block; empty when there is
// none.
std::wstring ReadArgumentsString(const std::wstring& path);
// The text of the argument trailer at the end of the file (an ANSI trailer
// read in the ANSI code page); empty when there is none.
std::wstring ReadTrailerText(const std::wstring& path);

// The engine library on disk. It is written into a freshly made folder with
// a random name that only the current user may open, and the file stays
// open without write or delete sharing until it has been loaded. Remove()
// (also run by the destructor) deletes what was made, and nothing else.
class EngineFile {
public:
    EngineFile() = default;
    ~EngineFile() { Remove(); }
    EngineFile(const EngineFile&) = delete;
    EngineFile& operator=(const EngineFile&) = delete;

    // Unpacks the engine from the stub section of loaderPath into
    // <tempDir><private folder>\<fileName>; returns the unpacking result.
    DWORD Extract(const std::wstring& tempDir, const std::wstring& fileName,
                  const std::wstring& loaderPath, const StubLocation& stub);
    // The library path (the intended one when the folder could not be made).
    const std::wstring& Path() const { return path_; }
    // Closes the handle that guarded the file until it was loaded.
    void ReleaseHold();
    // Deletes the file (retrying while it is still locked) and the folder.
    void Remove();

private:
    DWORD CreatePrivateFolder(const std::wstring& tempDir);

    std::wstring folder_;
    std::wstring path_;
    HANDLE folderHandle_ = INVALID_HANDLE_VALUE;
    HANDLE hold_ = INVALID_HANDLE_VALUE;
    bool fileCreated_ = false;
};

} // namespace vyk
