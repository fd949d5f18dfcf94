/*
 * Reads the PE header fields that a code signature leaves out of its digest. ReadPeLayout
 * bounds-checks the DOS and PE headers within the bytes read and records where the CheckSum field
 * and the security directory entry lie and where the section table ends. ClassifyCertificateEntry
 * then judges that entry against the file's size. PeChecksum sums the file in parts fed to it in
 * order and is finished with the file's length.
 */
#include "sign/peimage.h"

#include "sign/sign.h"

#include <algorithm>

namespace orv::sign {

namespace {

// Little-endian reads, as PE fields are stored.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// This is the security entry's index in the data directory; each entry takes 8 bytes, an address
// followed by a size.
constexpr int kSecurityDirectory = 4;

} // namespace

std::optional<PeLayout> ReadPeLayout(const uint8_t* head, size_t headSize) {
    if (!head || headSize < 0x40 || head[0] != 'M' || head[1] != 'Z')
        return std::nullopt;
    uint64_t pe = U32(head + 0x3C);
    // Signature (4), file header (20), then at least the optional header's
    // magic.
    if (pe > headSize || headSize - pe < 24 + 2)
        return std::nullopt;
    const uint8_t* p = head + pe;
    if (p[0] != 'P' || p[1] != 'E' || p[2] != 0 || p[3] != 0)
        return std::nullopt;
    // NumberOfSections and SizeOfOptionalHeader lie 2 and 16 bytes into the file header, which
    // follows the 4-byte signature.
    uint16_t sections = U16(p + 4 + 2);
    uint16_t optSize = U16(p + 4 + 16);
    uint64_t opt = pe + 24;
    if (opt + optSize > headSize)
        return std::nullopt;
    uint16_t magic = U16(head + opt);
    uint64_t dirs; // offset of NumberOfRvaAndSizes in the optional header
    // The directory count sits 92 bytes into a PE32 optional header and 108 into a PE32+ one. The
    // security entry then lies 4 + 8*4 bytes further on, at 128 or 144.
    if (magic == 0x10B)
        dirs = 92;
    else if (magic == 0x20B)
        dirs = 108;
    else
        return std::nullopt;
    if (optSize < dirs + 4)
        return std::nullopt;
    uint32_t count = U32(head + opt + dirs);
    uint64_t entry = dirs + 4 + 8 * kSecurityDirectory;
    // The count must reach index 4, and the 8-byte entry must lie within the optional header.
    if (count <= kSecurityDirectory || optSize < entry + 8)
        return std::nullopt;
    PeLayout l;
    // CheckSum is 64 bytes into the optional header in both formats.
    l.checksumOffset = static_cast<int64_t>(opt + 64);
    l.securityOffset = static_cast<int64_t>(opt + entry);
    l.headersEnd = static_cast<int64_t>(opt + optSize + 40ull * sections);
    l.securityRva = U32(head + opt + entry);
    l.securitySize = U32(head + opt + entry + 4);
    // Section headers are read only when the whole table lies within the bytes read. Otherwise
    // rawDataEnd stays -1, which ClassifyCertificateEntry reports as Bad.
    if (static_cast<uint64_t>(l.headersEnd) <= headSize) {
        l.rawDataEnd = l.headersEnd;
        for (uint16_t i = 0; i < sections; ++i) {
            const uint8_t* s = head + opt + optSize + 40ull * i;
            uint32_t rawSize = U32(s + 16);
            uint32_t rawOffset = U32(s + 20);
            if (rawSize > 0)
                l.rawDataEnd = std::max<int64_t>(l.rawDataEnd, int64_t{rawOffset} + rawSize);
        }
    }
    return l;
}

CertificateEntry ClassifyCertificateEntry(const PeLayout& l, int64_t fileSize) {
    if (l.securityRva == 0 && l.securitySize == 0)
        return CertificateEntry::None;
    int64_t offset = l.securityRva;
    int64_t end = offset + l.securitySize;
    // With raw data ending at 0x1000, an entry at offset 0x1000 with size 0x200 is Table in a
    // 0x1200-byte file and Stale in a 0x1500-byte one.
    if (l.rawDataEnd < 0 || offset < l.rawDataEnd || offset % 8 != 0 || l.securitySize < 8 ||
        end > fileSize)
        return CertificateEntry::Bad;
    return end == fileSize ? CertificateEntry::Table : CertificateEntry::Stale;
}

void PeChecksum::Add(const uint8_t* data, size_t size) {
    size_t i = 0;
    uint64_t s = sum_;
    for (; i + 1 < size; i += 2)
        s += U16(data + i);
    if (i < size)
        s += data[i]; // a last odd byte counts as a word with a zero high byte
    // Fold now and then so the sum never overflows.
    sum_ = (s & 0xFFFFFFFF) + (s >> 32);
}

uint32_t PeChecksum::Finish(uint64_t fileSize) const {
    uint64_t s = sum_;
    // Carries are folded until 16 bits remain: 0x1_0002 becomes 0x0003.
    while (s >> 16)
        s = (s & 0xFFFF) + (s >> 16);
    return static_cast<uint32_t>(s + fileSize);
}

std::optional<int64_t> ProgramHeadersEnd(const uint8_t* head, size_t headSize) {
    if (auto l = ReadPeLayout(head, headSize))
        return l->headersEnd;
    return std::nullopt;
}

std::optional<CertificateTable> FindCertificateTable(const uint8_t* head, size_t headSize,
                                                     int64_t fileSize) {
    std::optional<PeLayout> l = ReadPeLayout(head, headSize);
    if (!l || ClassifyCertificateEntry(*l, fileSize) != CertificateEntry::Table)
        return std::nullopt;
    return CertificateTable{l->securityRva, l->securitySize};
}

} // namespace orv::sign
