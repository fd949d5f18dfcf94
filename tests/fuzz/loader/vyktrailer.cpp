// The argument trailer search over the mapped end of an executable, and the
// command line built from it.
#include "fuzz/check.h"
#include "loader/cmdline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vyk::Trailer t = vyk::FindTrailer(data, size);
    const auto* begin = reinterpret_cast<const char*>(data);
    orv::fuzz::Check(t.text.empty() ||
                         (t.text.data() >= begin && t.text.data() + t.text.size() <= begin + size),
                     "the trailer lies inside the bytes");
    // The bytes as characters below U+0100, as the loader's line is put
    // together in UTF-16.
    auto wide = [](std::string_view bytes) {
        std::u16string w;
        for (char c : bytes)
            w += static_cast<char16_t>(static_cast<unsigned char>(c));
        return w;
    };
    const std::u16string text16 = wide(t.text), all = wide(std::string_view(begin, size));
    const std::u16string line =
        vyk::BuildEngineCommandLine(text16, text16, vyk::OwnArguments(all), u"C:\\setup.exe");
    orv::fuzz::Check(line.size() >= 4 && line.find(u'\0') == std::u16string::npos,
                     "a command line without NUL characters");
    // Converted for the engine through a code page of the characters below
    // U+0080, where only "C:\\setup.exe" has a short form.
    struct AsciiCodePage : vyk::EngineCodePage {
        bool Encode(std::u16string_view text, std::string& out) const override {
            std::string s;
            for (char16_t c : text) {
                if (c >= 0x80)
                    return false;
                s += static_cast<char>(c);
            }
            out = s;
            return true;
        }
        bool ShortPath(std::u16string_view path, std::u16string& out) const override {
            if (path != u"C:\\setup.exe")
                return false;
            out = u"C:\\SETUP.EXE";
            return true;
        }
    } codePage;
    std::string encoded;
    std::u16string failed;
    if (vyk::EncodeForEngine(line, codePage, encoded, failed))
        orv::fuzz::Check(encoded.size() <= line.size() && encoded.find('\0') == std::string::npos,
                         "an encoded line no longer than the line, without NUL bytes");
    else
        orv::fuzz::Check(!failed.empty() && line.find(failed) != std::u16string::npos,
                         "the part refused is a part of the line");
    char report[vyk::kReportBufferSize];
    const std::string text(t.text);
    vyk::FormatReport(report, vyk::msg::kExtracting, 13u, text.c_str());
    return 0;
}
