// VykLoader's one meeting with the ANSI code page: the installer engine's
// entry takes its command line as ANSI text, and an ANSI argument trailer is
// read in it. Everything else in the loader is UTF-16 for the system and
// UTF-8 for the reports (scripts/check-text keeps it so).
#include "loader/win/loader_win32.h"

namespace vyk {

bool SystemCodePage::Encode(std::u16string_view text, std::string& out) const {
    out.clear();
    if (text.empty())
        return true;
    const std::wstring_view w = AsWide(text);
    const UINT cp = GetACP();
    if (cp == CP_UTF8) {
        // Every character has a form; the flags below are refused for UTF-8.
        const int n =
            WideCharToMultiByte(cp, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
        if (n <= 0)
            return false;
        out.resize(size_t(n));
        WideCharToMultiByte(cp, 0, w.data(), int(w.size()), out.data(), n, nullptr, nullptr);
        return true;
    }
    // No best-fit look-alikes ("Łukasz" is not "Lukasz"), no default character.
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, w.data(), int(w.size()), nullptr, 0,
                                      nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return false;
    out.resize(size_t(n));
    WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, w.data(), int(w.size()), out.data(), n, nullptr,
                        &usedDefault);
    return !usedDefault;
}

std::wstring AnsiToWide(std::string_view s) {
    if (s.empty())
        return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, s.data(), int(s.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.data(), int(s.size()), wide.data(), n);
    return wide;
}

} // namespace vyk
