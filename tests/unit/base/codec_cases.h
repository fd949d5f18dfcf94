// Text in legacy code pages and its bytes, worked out with Python's codecs
// (an independent implementation of the same tables), shared by the native
// codec test and the Windows one.
#pragma once

namespace orv::test {

struct CodecCase {
    int codePage;
    const char* utf8;
    const char* bytes;
};

inline constexpr CodecCase kCodecCases[] = {
    {1252, "Grüße, café – “quoted” €",
     "\x47\x72\xFC\xDF\x65\x2C\x20\x63\x61\x66\xE9\x20\x96\x20\x93\x71\x75\x6F\x74\x65\x64\x94"
     "\x20\x80"},
    {1251, "Привет, мир! Ёё №",
     "\xCF\xF0\xE8\xE2\xE5\xF2\x2C\x20\xEC\xE8\xF0\x21\x20\xA8\xB8\x20\xB9"},
    {1250, "Zażółć gęślą jaźń",
     "\x5A\x61\xBF\xF3\xB3\xE6\x20\x67\xEA\x9C\x6C\xB9\x20\x6A\x61\x9F\xF1"},
    {1253, "Καλημέρα", "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1"},
    // 表 and ソ end in 0x5C, the byte of the backslash: double-byte text is
    // read by characters, never byte by byte.
    {932, "日本語のテキスト ｶﾀｶﾅ ＡＢ 表示ソフト\\",
     "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\x20\xB6\xC0\xB6\xC5\x20"
     "\x82\x60\x82\x61\x20\x95\x5C\x8E\xA6\x83\x5C\x83\x74\x83\x67\x5C"},
    {936, "中文简体", "\xD6\xD0\xCE\xC4\xBC\xF2\xCC\xE5"},
    {949, "한국어 텍스트", "\xC7\xD1\xB1\xB9\xBE\xEE\x20\xC5\xD8\xBD\xBA\xC6\xAE"},
    {950, "中文繁體", "\xA4\xA4\xA4\xE5\xC1\x63\xC5\xE9"},
};

// Text that a code page cannot hold.
struct MisfitCase {
    int codePage;
    const char* utf8;
};

inline constexpr MisfitCase kMisfitCases[] = {
    {1252, "Zażółć"},    // Polish letters outside Western European
    {1251, "Grüße"},     // ü, ß
    {1252, "Привет"},    // Cyrillic
    {932, "한국어"},     // Hangul
    {1251, "emoji 😀"},   // outside the basic plane
    {1252, "e\xCC\x81"}, // e + combining acute: no precomposed byte for the pair
};

} // namespace orv::test
