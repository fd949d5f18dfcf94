// The autorun.inf that publishing finds in a project folder: read in any of
// its forms and written back with the three keys, keeping the others.
#include "base/profile.h"
#include "base/utf8.h"
#include "fuzz/check.h"
#include "publish/publish.h"

#include <string>
#include <string_view>

namespace {

// The label as the platform's profile functions read the file back.
std::string LabelOf(const std::string& bytes) {
    std::string text = bytes;
    if (text.size() >= 2 && text[0] == '\xFF' && text[1] == '\xFE') {
        std::u16string units;
        for (size_t i = 2; i + 1 < text.size(); i += 2)
            units += static_cast<char16_t>(static_cast<unsigned char>(text[i]) |
                                           static_cast<unsigned char>(text[i + 1]) << 8);
        text = orv::Utf16ToUtf8(units);
    }
    orv::IniFile ini;
    ini.Parse(text);
    return ini.ReadString("autorun", "LABEL", "(none)");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view old(reinterpret_cast<const char*>(data), size);
    for (const std::string label : {"MYCD", "Zażółć 田中 😀"}) {
        const std::string bytes = orv::publish::AutorunInfBytes(old, label);
        const bool utf16 = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
        orv::fuzz::Check(utf16 ? bytes.size() % 2 == 0 : orv::IsAscii(bytes),
                         "ASCII, or whole UTF-16 units after the mark");
        orv::fuzz::Check(utf16 || orv::IsAscii(label), "text beyond ASCII is UTF-16");
        orv::fuzz::Check(LabelOf(bytes) == label, "the label reads back");
    }
    return 0;
}
