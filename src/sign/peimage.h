// Where the fields that a code signature leaves out lie in a program's
// headers, and the checksum of the optional header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orv::sign {

struct PeLayout {
    int64_t checksumOffset = 0; // the optional header's CheckSum (4 bytes)
    int64_t securityOffset = 0; // the security directory entry (8 bytes)
    int64_t headersEnd = 0;     // the end of the section table
    // The end of the sections' raw data in the file (at least headersEnd);
    // -1 when the section table does not lie within the bytes read.
    int64_t rawDataEnd = -1;
    uint32_t securityRva = 0;  // the entry's file offset of the table
    uint32_t securitySize = 0; // and its size
};

// Reads the layout from the file's first bytes; nothing when they do not
// begin a PE32 or PE32+ image whose optional header lies within them.
std::optional<PeLayout> ReadPeLayout(const uint8_t* head, size_t headSize);

// What the security directory entry describes in a file of fileSize bytes.
enum class CertificateEntry {
    None,  // both fields zero: the program is not signed
    Table, // a certificate table after the sections' raw data, at an offset
           // divisible by 8, that ends the file
    Stale, // a table like that which does not end the file: data appended
           // after a signed program (a launcher with its packed folder)
    Bad,   // anything else: inside the program, misaligned, past the end
};
CertificateEntry ClassifyCertificateEntry(const PeLayout& layout, int64_t fileSize);

// The optional header's checksum, computed in parts: 16-bit little-endian
// words summed with the carries folded back, plus the file's length. Every
// part but the last must have an even length; the CheckSum field itself is
// passed as zeros.
class PeChecksum {
public:
    void Add(const uint8_t* data, size_t size);
    uint32_t Finish(uint64_t fileSize) const;

private:
    uint64_t sum_ = 0;
};

} // namespace orv::sign
