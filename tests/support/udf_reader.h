// A reader of the UDF tree of disc images for tests, written from the
// published volume and file structure standards and kept apart from the
// writer: it lists the tree and checks every rule it knows, collecting
// each broken rule as a text in problems. It reads the image file in
// place, so images of several gigabytes (sparse files) can be checked.
//
// Checked: the extended area marks (BEA01, NSR02, TEA01) follow the ISO
// 9660 descriptors; the anchors at sector 256 and at the last sector
// point at a main and a reserve volume descriptor sequence of at least 16
// sectors, which both hold a primary volume, an implementation use, a
// partition, a logical volume and an unallocated space descriptor and end
// with a terminator; every descriptor's tag has the right identifier, its
// checksum, its CRC and its own location; the logical volume has 2048-byte
// blocks, the domain "*OSTA UDF Compliant" of revision 1.02, one type 1
// partition map and a closed integrity descriptor whose file and directory
// counts match the tree; fixed length strings carry their used length; the
// file set leads to the root; every file entry records as many bytes and
// blocks as its short allocation descriptors (each at most 2^30 - 1 bytes,
// all but the last a whole number of blocks, inside the partition); every
// directory starts with its parent's identifier and holds no two equal
// names, not even names that differ only in case (towupper of the C
// library's UTF-8 locale); names are compressed Unicode (8 or 16), where a
// surrogate comes only in a pair; link counts match; unique ids differ;
// no two recorded areas overlap; and the partition holds neither an anchor
// nor a volume descriptor. It also checks what UDF asks of the primary
// volume descriptor: interchange level 2 of at most 3, and a volume set
// identifier that starts with 16 hexadecimal digits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::test {

struct UdfEntry {
    std::string path; // "/"-separated, UTF-8
    bool dir = false;
    uint64_t size = 0;
    // The recorded extents: byte offsets in the image and lengths.
    std::vector<std::pair<uint64_t, uint32_t>> extents;
};

struct UdfVolume {
    bool readable = false;
    std::string file;
    std::string volumeLabel;       // the primary volume descriptor's identifier
    std::string logicalVolumeName; // the logical volume descriptor's
    std::string volumeSetId;       // UTF-8
    uint32_t partitionStart = 0, partitionLength = 0;
    // The suffixes of the entity identifiers, by where they were found
    // ("primary volume descriptor: implementation", ...): eight bytes.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> implementationIds, udfIds;
    std::vector<UdfEntry> entries;
    std::vector<std::string> problems;

    // A file's content (read from the image file; for small files).
    std::string Content(const UdfEntry& e) const;
    const UdfEntry* Find(const std::string& path) const;
};

UdfVolume ReadUdfImage(const std::string& path);

// The descriptor CRC: x^16 + x^12 + x^5 + 1, from 0, most significant bit
// first.
uint16_t UdfCrc(const uint8_t* p, size_t n);

} // namespace orv::test
