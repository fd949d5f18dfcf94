// Texts typed by the user are in the platform's ANSI code page.
#include "base/ansi.h"
#include "publish/publish.h"

namespace orv::publish {

std::u16string AnsiToUtf16(const std::string& text) {
    const std::wstring w = Widen(text);
    return std::u16string(w.begin(), w.end());
}

} // namespace orv::publish
