// Legacy code pages natively, through iconv. The platform's tables of the
// single-byte code pages leave a few bytes unassigned (0x81 in 1252); those
// read as the control characters of the same value, as on Windows, so that
// any byte string of such a code page reads and writes back unchanged.
#ifndef _WIN32
#include "base/codepage.h"

#include "base/utf8.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <string>

namespace orv::detail {

namespace {

bool IsDoubleByte(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

// One pair of converters per code page and thread (a converter keeps state).
struct Converters {
    iconv_t decode = reinterpret_cast<iconv_t>(-1);
    iconv_t encode = reinterpret_cast<iconv_t>(-1);
    ~Converters() {
        if (decode != reinterpret_cast<iconv_t>(-1))
            iconv_close(decode);
        if (encode != reinterpret_cast<iconv_t>(-1))
            iconv_close(encode);
    }
    bool Ok() const {
        return decode != reinterpret_cast<iconv_t>(-1) && encode != reinterpret_cast<iconv_t>(-1);
    }
};

Converters* For(int codePage) {
    thread_local std::map<int, Converters> all;
    auto it = all.find(codePage);
    if (it == all.end()) {
        Converters& c = all[codePage];
        const std::string name = "CP" + std::to_string(codePage);
        c.decode = iconv_open("UTF-32LE", name.c_str());
        c.encode = iconv_open(name.c_str(), "UTF-32LE");
        it = all.find(codePage);
    }
    return it->second.Ok() ? &it->second : nullptr;
}

// Converts one piece; returns the bytes consumed from in (0 when iconv
// refuses the first unit).
size_t Convert(iconv_t cd, const char* in, size_t inLen, std::string& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    size_t left = inLen;
    while (left > 0) {
        char buf[256];
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r == static_cast<size_t>(-1) && errno != E2BIG)
            break;
    }
    // Flush any shift state (code pages that compose characters).
    char buf[64];
    char* dst = buf;
    size_t room = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buf, static_cast<size_t>(dst - buf));
    return inLen - left;
}

void AppendUtf32(std::string& utf8, const std::string& utf32) {
    for (size_t i = 0; i + 4 <= utf32.size(); i += 4) {
        const auto* p = reinterpret_cast<const unsigned char*>(utf32.data() + i);
        AppendUtf8(utf8, char32_t(p[0]) | char32_t(p[1]) << 8 | char32_t(p[2]) << 16 |
                             char32_t(p[3]) << 24);
    }
}

} // namespace

int MachineCodePage() {
    return kNativeDefaultCodePage;
}

bool PlatformKnowsCodePage(int codePage) {
    return codePage > 0 && For(codePage) != nullptr;
}

std::string PlatformDecode(std::string_view bytes, int codePage) {
    Converters* c = For(codePage);
    std::string utf8;
    if (!c) {
        for (size_t i = 0; i < bytes.size(); ++i)
            AppendUtf8(utf8, static_cast<unsigned char>(bytes[i]) < 0x80
                                 ? char32_t(static_cast<unsigned char>(bytes[i]))
                                 : kReplacementChar);
        return utf8;
    }
    size_t pos = 0;
    while (pos < bytes.size()) {
        std::string utf32;
        pos += Convert(c->decode, bytes.data() + pos, bytes.size() - pos, utf32);
        AppendUtf32(utf8, utf32);
        if (pos >= bytes.size())
            break;
        // A byte the code page does not assign.
        const unsigned char b = static_cast<unsigned char>(bytes[pos]);
        AppendUtf8(utf8, !IsDoubleByte(codePage) && b >= 0x80 && b <= 0x9F ? char32_t(b)
                                                                           : kReplacementChar);
        ++pos;
    }
    return utf8;
}

bool PlatformEncode(std::string_view utf8, std::string& out, int codePage) {
    Converters* c = For(codePage);
    if (!c)
        return false;
    std::string utf32;
    for (size_t i = 0; i < utf8.size();) {
        char32_t ch = NextChar(utf8, i);
        for (int k = 0; k < 4; ++k)
            utf32 += static_cast<char>((ch >> (8 * k)) & 0xFF);
    }
    std::string bytes;
    size_t pos = 0;
    while (pos < utf32.size()) {
        pos += Convert(c->encode, utf32.data() + pos, utf32.size() - pos, bytes);
        if (pos >= utf32.size())
            break;
        // A control character of 0x80..0x9F stands for the unassigned byte of
        // that value in a single-byte code page.
        const auto* p = reinterpret_cast<const unsigned char*>(utf32.data() + pos);
        const char32_t ch =
            char32_t(p[0]) | char32_t(p[1]) << 8 | char32_t(p[2]) << 16 | char32_t(p[3]) << 24;
        if (IsDoubleByte(codePage) || ch < 0x80 || ch > 0x9F)
            return false;
        const char b = static_cast<char>(ch);
        std::string expect;
        AppendUtf8(expect, ch);
        if (PlatformDecode(std::string_view(&b, 1), codePage) != expect)
            return false;
        bytes += b;
        pos += 4;
    }
    out = std::move(bytes);
    return true;
}

} // namespace orv::detail
#endif
