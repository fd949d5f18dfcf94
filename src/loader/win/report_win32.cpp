#include "loader/cmdline.h"
#include "loader/textcodec.h"
#include "loader/win/loader_win32.h"

#include <cstdarg>

namespace vyk {

namespace {

constexpr UINT kReportFlags = MB_OK | MB_ICONERROR | MB_SERVICE_NOTIFICATION;
constexpr const char* kReportFlagsText = "MB_OK|MB_ICONERROR|MB_SERVICE_NOTIFICATION";
constexpr DWORD kLogPathMax = 1024;

// Appends the report to the test message log; false when there is none.
bool WriteMessageLog(const char* text) {
    wchar_t path[kLogPathMax];
    const DWORD n = GetEnvironmentVariableW(L"VYK_MESSAGE_LOG", path, kLogPathMax);
    if (n == 0 || n >= kLogPathMax)
        return false;
    const std::string line = MessageLogLine(msg::kCaption, text, kReportFlagsText);
    HANDLE f = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return true; // asked for a log: never fall back to a box nobody answers
    DWORD written = 0;
    WriteFile(f, line.data(), DWORD(line.size()), &written, nullptr);
    CloseHandle(f);
    return true;
}

} // namespace

void Report(const char* format, ...) {
    char text[kReportBufferSize];
    va_list ap;
    va_start(ap, format);
    FormatReportV(text, format, ap);
    va_end(ap);
    const std::wstring wide = FromUtf8(text);
    OutputDebugStringW(wide.c_str());
    if (WriteMessageLog(text))
        return;
    MessageBoxW(nullptr, wide.c_str(), FromUtf8(msg::kCaption).c_str(), kReportFlags);
}

std::string ToUtf8(std::wstring_view s) {
    return Utf16ToUtf8(AsUtf16(s));
}

std::wstring FromUtf8(std::string_view s) {
    std::u16string u;
    if (!Utf8ToUtf16(s, u)) {
        // Not well-formed: keep what can be read, one character per byte.
        u.clear();
        for (unsigned char c : s)
            u += c < 0x80 ? char16_t(c) : u'\uFFFD';
    }
    return std::wstring(AsWide(u));
}

} // namespace vyk
