/*
 * Chooses the code page used for legacy stored text and converts between it and UTF-8. An atomic
 * holds the chosen page, with 0 meaning the machine's own. ASCII and the UTF-8 page are handled
 * here, and other pages go to the platform functions. An encoding only succeeds if it decodes back
 * to the same text.
 */
#include "base/codepage.h"

#include "base/utf8.h"

#include <atomic>

namespace orv {

namespace {
std::atomic<int> chosenCodePage{0};
} // namespace

int LegacyCodePage() {
    int cp = chosenCodePage.load(std::memory_order_relaxed);
    // Zero, the initial value, falls back to the machine's code page.
    return cp != 0 ? cp : detail::MachineCodePage();
}

bool SetLegacyCodePage(int codePage) {
    // Zero is accepted and restores the machine's page. An unknown page is rejected and keeps the
    // previous choice.
    if (codePage != 0 && !IsKnownCodePage(codePage))
        return false;
    chosenCodePage.store(codePage, std::memory_order_relaxed);
    return true;
}

bool IsKnownCodePage(int codePage) {
    return codePage == kUtf8CodePage || detail::PlatformKnowsCodePage(codePage);
}

std::string LegacyToUtf8(std::string_view bytes, int codePage) {
    // Every ANSI code page keeps ASCII as it is.
    if (IsAscii(bytes))
        return std::string(bytes);
    if (codePage == kUtf8CodePage)
        return ToValidUtf8(bytes);
    return detail::PlatformDecode(bytes, codePage);
}

std::string LegacyToUtf8(std::string_view bytes) {
    return LegacyToUtf8(bytes, LegacyCodePage());
}

bool Utf8ToLegacy(std::string_view utf8, std::string& out, int codePage) {
    // ASCII is copied unchanged for any codePage, before the text is checked or the page is looked
    // at.
    if (IsAscii(utf8)) {
        out.assign(utf8);
        return true;
    }
    // On every failure path out is left untouched; it is written only on success.
    if (!IsValidUtf8(utf8))
        return false;
    if (codePage == kUtf8CodePage) {
        out.assign(utf8);
        return true;
    }
    std::string bytes;
    if (!detail::PlatformEncode(utf8, bytes, codePage))
        return false;
    // What converts must read back as the same characters: a platform may
    // map several characters to one byte sequence.
    if (detail::PlatformDecode(bytes, codePage) != utf8)
        return false;
    out = std::move(bytes);
    return true;
}

bool Utf8ToLegacy(std::string_view utf8, std::string& out) {
    return Utf8ToLegacy(utf8, out, LegacyCodePage());
}

} // namespace orv
