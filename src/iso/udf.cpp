/*
 * Fills UDF descriptor fields in place, and each writer overwrites its whole fixed-size field.
 * ToCivil gives the calendar fields that Timestamp records, Compressed encodes names that Dstring
 * cuts to fit, and Tag comes last on a descriptor because its CRC covers the bytes after the tag.
 */
#include "iso/udf.h"

#include <algorithm>
#include <cstring>

namespace orv::iso {

Civil ToCivil(int64_t t) {
    // Floors the day for negative times, so t = -1 is 23:59:59 on day -1. It then counts days from
    // 0000-03-01 in 400-year eras, so leap days fall at a year's end. For t = 0: z = 719468, era
    // 4, doe 135080, yoe 369, doy 306 and mp 10, which gives 1970-01-01.
    int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    int64_t secs = t - days * 86400;
    int64_t z = days + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    Civil c;
    c.day = int(doy - (153 * mp + 2) / 5 + 1);
    c.month = int(mp < 10 ? mp + 3 : mp - 9);
    c.year = int(yoe + era * 400 + (c.month <= 2 ? 1 : 0));
    c.hour = int(secs / 3600);
    c.minute = int(secs / 60 % 60);
    c.second = int(secs % 60);
    return c;
}

namespace udf {

uint16_t Crc(const uint8_t* p, size_t n) {
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        // Each byte enters the high byte, and a one shifted out of the top xors in 0x1021.
        crc = uint16_t(crc ^ (p[i] << 8));
        for (int b = 0; b < 8; ++b)
            crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

void Tag(uint8_t* p, uint16_t id, uint32_t location, size_t size) {
    const uint16_t crcLength = uint16_t(size - 16);
    const uint16_t crc = Crc(p + 16, crcLength);
    p[0] = uint8_t(id);
    p[1] = uint8_t(id >> 8);
    p[2] = 2; // descriptor version of this revision
    p[3] = 0;
    p[5] = 0;
    p[6] = 1; // serial number
    p[7] = 0;
    p[8] = uint8_t(crc);
    p[9] = uint8_t(crc >> 8);
    p[10] = uint8_t(crcLength);
    p[11] = uint8_t(crcLength >> 8);
    for (int i = 0; i < 4; ++i)
        p[12 + i] = uint8_t(location >> (8 * i));
    // The checksum sums the tag's other 15 bytes modulo 256, so it is taken after all of them are
    // written; byte 4 holds it and is skipped.
    uint8_t sum = 0;
    for (int i = 0; i < 16; ++i)
        if (i != 4)
            sum = uint8_t(sum + p[i]);
    p[4] = sum;
}

void Timestamp(uint8_t* p, int64_t t) {
    Civil c = ToCivil(t);
    // A year outside 1..9999 is pinned to the nearer end.
    int year = std::clamp(c.year, 1, 9999);
    p[0] = 0x00; // offset 0 minutes from UTC
    p[1] = 0x10; // type 1: local time (of the zone given)
    p[2] = uint8_t(year);
    p[3] = uint8_t(year >> 8);
    p[4] = uint8_t(c.month);
    p[5] = uint8_t(c.day);
    p[6] = uint8_t(c.hour);
    p[7] = uint8_t(c.minute);
    p[8] = uint8_t(c.second);
    p[9] = p[10] = p[11] = 0;
}

void Charspec(uint8_t* p) {
    std::memset(p, 0, 64);
    static const char kInfo[] = "OSTA Compressed Unicode";
    std::memcpy(p + 1, kInfo, sizeof kInfo - 1);
}

void Regid(uint8_t* p, const char* id, const std::vector<uint8_t>& suffix) {
    std::memset(p, 0, 32);
    // At most 23 identifier bytes go to bytes 1..23 and at most 8 suffix bytes to bytes 24..31;
    // the rest stay zero.
    std::memcpy(p + 1, id, std::min<size_t>(23, std::strlen(id)));
    std::copy_n(suffix.begin(), std::min<size_t>(8, suffix.size()), p + 24);
}

std::vector<uint8_t> DomainSuffix() {
    // The revision, then the domain flags: the volume is write protected.
    return {uint8_t(kRevision), uint8_t(kRevision >> 8), 0x03};
}

OsId ThisOs() {
#if defined(_WIN32)
    return {6, 0}; // Windows NT
#elif defined(__linux__)
    return {4, 5}; // UNIX: Linux
#else
    return {4, 0}; // UNIX: generic
#endif
}

std::vector<uint8_t> UdfSuffix() {
    const OsId os = ThisOs();
    return {uint8_t(kRevision), uint8_t(kRevision >> 8), os.osClass, os.id};
}

std::vector<uint8_t> ImplementationSuffix() {
    const OsId os = ThisOs();
    return {os.osClass, os.id, 0, 0, 0, 0, 0, 0};
}

std::vector<uint8_t> Compressed(const std::u16string& s) {
    std::vector<uint8_t> out;
    if (s.empty())
        return out;
    // One width serves the whole name: u"Aé" gives {8, 'A', 0xE9}, while u"A€" gives {16, 0, 'A',
    // 0x20, 0xAC}.
    bool narrow = std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x100; });
    out.push_back(narrow ? 8 : 16);
    for (char16_t c : s) {
        if (!narrow)
            out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c));
    }
    return out;
}

void Dstring(uint8_t* p, size_t len, const std::u16string& s) {
    std::memset(p, 0, len);
    std::u16string cut = s;
    std::vector<uint8_t> bytes = Compressed(cut);
    // The last byte holds the length, which leaves len - 1 bytes for the name. The name is
    // compressed again after each cut because dropping its only wide character nearly halves the
    // size. For len 32, a 40-character narrow name keeps 30 characters, which take 31 bytes.
    while (bytes.size() > len - 1) {
        cut.pop_back();
        if (!cut.empty() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF)
            cut.pop_back(); // the pair is one character
        bytes = Compressed(cut);
    }
    std::copy(bytes.begin(), bytes.end(), p);
    p[len - 1] = uint8_t(bytes.size());
}

size_t MaxNameChars(const std::u16string& s) {
    bool narrow = std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x100; });
    // A file identifier has 255 bytes; less the compression byte, that is 254 one-byte or 127
    // two-byte characters.
    return narrow ? 254 : 127;
}

} // namespace udf
} // namespace orv::iso
