/*
 * Decodes and encodes UTF-8 by hand. SequenceLength alone decides whether the bytes at a position
 * form a well-formed character, so IsValidUtf8, NextChar and everything built on NextChar share
 * its idea of ill-formed input. AppendUtf8 is the one encoder, used by ToValidUtf8 and
 * Utf16ToUtf8. No state is kept between calls.
 */
#include "base/utf8.h"

#include <cstdint>
#include <cstring>

namespace orv {

namespace {

// Length of a well-formed sequence starting at s[i], or 0.
size_t SequenceLength(std::string_view s, size_t i, char32_t& c) {
    // b reads without bounds checks, so callers must keep i below s.size(). cont tests k < left
    // before reading each continuation byte, so a sequence cut off at the end of s returns 0
    // instead of reading past it.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char b0 = b(0);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    const size_t left = s.size() - i;
    const auto cont = [&](size_t k) { return k < left && (b(k) & 0xC0) == 0x80; };
    // Leads 0xC0 and 0xC1 fall through to return 0, since they could only give overlong forms of
    // ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (!cont(1))
            return 0;
        c = (char32_t(b0 & 0x1F) << 6) | (b(1) & 0x3F);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        c = (char32_t(b0 & 0x0F) << 12) | (char32_t(b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        // Overlong forms and surrogates are not characters.
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
            return 0;
        return 3;
    }
    // The range check below still rejects some 0xF4 sequences: F4 90 80 80 decodes to 0x110000.
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        c = (char32_t(b0 & 0x07) << 18) | (char32_t(b(1) & 0x3F) << 12) |
            (char32_t(b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        if (c < 0x10000 || c > 0x10FFFF)
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

bool IsAscii(std::string_view s) {
    // Eight bytes at a time: most stored texts are plain ASCII.
    size_t i = 0;
    // A byte at 0x80 or above sets its top bit, and the mask catches that in any lane, whatever
    // the load's byte order.
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ull)
            return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t c;
        size_t n = SequenceLength(s, i, c);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

char32_t NextChar(std::string_view s, size_t& i) {
    char32_t c;
    size_t n = SequenceLength(s, i, c);
    // Advancing one byte rather than the would-be length lets a lead byte inside a broken sequence
    // start over. E2 82 41 gives U+FFFD, U+FFFD, 'A'.
    if (n == 0) {
        ++i;
        return kReplacementChar;
    }
    i += n;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = kReplacementChar;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string ToValidUtf8(std::string_view s) {
    if (IsValidUtf8(s))
        return std::string(s);
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size();)
        AppendUtf8(out, NextChar(s, i));
    return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    // UTF-16 never needs more units than the UTF-8 had bytes.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t c = NextChar(s, i);
        // U+1F600 less 0x10000 is 0xF600, giving high 0xD800+0x3D = 0xD83D and low 0xDC00+0x200 =
        // 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // Only high followed by low pairs up, so a low then a high surrogate gives two U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, c); // an unpaired surrogate becomes U+FFFD
    }
    return out;
}

size_t CountChars(std::string_view s) {
    size_t n = 0;
    // Each ill-formed byte counts as one character, as NextChar steps over it.
    for (size_t i = 0; i < s.size(); ++n)
        NextChar(s, i);
    return n;
}

} // namespace orv
