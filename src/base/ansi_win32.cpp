// The one place where the program meets the platform's code pages. Text
// inside the program is UTF-8 and goes to the wide functions as UTF-16
// (CP_UTF8 both ways). The machine's ANSI code page (GetACP) is used only
// for the legacy form of stored text (base/codepage.h): older project
// files, object files, templates and clipboard data. No other file calls an
// ANSI ("...A") text function or converts with CP_ACP; scripts/check-text
// keeps it so.
#include "base/ansi.h"
#include "base/codepage.h"
#include "base/utf8.h"

#include <windows.h>

namespace orv {

namespace {

std::wstring ToWide(UINT codePage, std::string_view text) {
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, out.data(), n);
    return out;
}

} // namespace

std::wstring Widen(std::string_view text) {
    return ToWide(CP_UTF8, text);
}

std::string Narrow(std::wstring_view text) {
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), n, nullptr, nullptr);
    return out;
}

namespace detail {

int MachineCodePage() {
    return static_cast<int>(GetACP());
}

bool PlatformKnowsCodePage(int codePage) {
    return codePage > 0 && IsValidCodePage(static_cast<UINT>(codePage));
}

std::string PlatformDecode(std::string_view bytes, int codePage) {
    const std::wstring wide = ToWide(static_cast<UINT>(codePage), bytes);
    return Utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

bool PlatformEncode(std::string_view utf8, std::string& out, int codePage) {
    const std::u16string u16 = Utf8ToUtf16(utf8);
    const auto* w = reinterpret_cast<const wchar_t*>(u16.data());
    const int length = static_cast<int>(u16.size());
    const UINT cp = static_cast<UINT>(codePage);
    // No best-fit replacements: a character the code page lacks is a
    // failure, not a look-alike.
    BOOL usedDefault = FALSE;
    const int n =
        WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, w, length, nullptr, 0, nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return false;
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, w, length, bytes.data(), n, nullptr,
                        &usedDefault);
    if (usedDefault)
        return false;
    out = std::move(bytes);
    return true;
}

} // namespace detail

} // namespace orv
