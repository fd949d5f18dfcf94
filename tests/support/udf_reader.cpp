/*
 * Checks a UDF disc image file against the rules below and reports what it finds in a UdfVolume.
 * ReadUdfImage hands the volume to a Reader, whose Run opens the file and works in a fixed order:
 * the volume marks after the ISO 9660 descriptors, the two anchors, the main and reserve
 * descriptor sequences, the file set and the directory tree below it, the integrity descriptor,
 * and last the byte areas every structure was marked with. Each check records a readable problem
 * and most go on, so one run can report many faults. The entries collected on the way let a test
 * find a file by path and read its contents back through its recorded extents.
 */
#include "support/udf_reader.h"

#include "support/iso_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <map>
#include <set>
#include <tuple>
#include <wctype.h>

namespace orv::test {
namespace {

// Every sector and logical block in this reader is this size; the logical volume descriptor must
// give the same block size.
constexpr uint32_t kSector = 2048;

// Fields are little-endian: bytes 0x34 0x12 give 0x1234.
uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// Two little-endian 32-bit halves, the low half first.
uint64_t U64(const uint8_t* p) {
    return uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32;
}

// Holds a reference to the caller's volume and fills it in as Run goes; the image file stays open
// from Run until the reader is destroyed.
class Reader {
public:
    explicit Reader(UdfVolume& v) : v_(v) {}
    ~Reader() {
        if (f_)
            std::fclose(f_);
    }

    // Must run once: later steps rely on fields set by earlier ones, such as partitionStart, which
    // Block adds to every block number.
    void Run() {
        f_ = std::fopen(v_.file.c_str(), "rb");
        if (!f_ || fseeko(f_, 0, SEEK_END) != 0)
            return;
        const uint64_t bytes = uint64_t(ftello(f_));
        // Set as soon as the size is known, so a caller can tell an unreadable file from one that
        // is readable but wrong.
        v_.readable = true;
        // Sector 256 must exist, along with the last sector that holds the second anchor: 258
        // sectors of 2048 bytes, 528384 bytes, is the least accepted.
        if (bytes % kSector != 0 || bytes < 258 * uint64_t(kSector))
            return Problem("the image is not a whole number of sectors past sector 257");
        sectors_ = uint32_t(bytes / kSector);
        // Problems found in the volume marks are recorded, but the checks go on.
        Marks();
        std::vector<uint8_t> first = Sector(256), last = Sector(sectors_ - 1);
        uint32_t mainAt = 0, mainLen = 0, reserveAt = 0, reserveLen = 0;
        // Each anchor that passes its tag check overwrites the four values, so the last sector's
        // anchor wins when both are good, and a zero stays when neither is.
        for (auto* a : {&first, &last}) {
            uint32_t at = a == &first ? 256 : sectors_ - 1;
            if (!CheckTag(a->data(), 2, at, "anchor at sector " + std::to_string(at)))
                continue;
            mainLen = U32(a->data() + 16);
            mainAt = U32(a->data() + 20);
            reserveLen = U32(a->data() + 24);
            reserveAt = U32(a->data() + 28);
        }
        // Compares the lengths and locations of both sequences, 16 bytes from offset 16, even in
        // an anchor whose tag failed.
        if (std::memcmp(first.data() + 16, last.data() + 16, 16) != 0)
            Problem("the two anchors point at different sequences");
        if (mainLen < 16 * kSector || reserveLen < 16 * kSector)
            Problem("a volume descriptor sequence is shorter than 16 sectors");
        if (mainAt == reserveAt)
            Problem("the reserve sequence is the main sequence");
        Sequence main = ReadSequence(mainAt, mainLen, "main");
        Sequence reserve = ReadSequence(reserveAt, reserveLen, "reserve");
        // The summary holds only the label, partition range and logical volume fields, so only
        // those have to agree.
        if (main.summary != reserve.summary)
            Problem("the reserve sequence differs from the main one");
        // Without a terminated sequence holding every descriptor there is no partition or file set
        // to follow; the problems found so far stay.
        if (!main.complete)
            return;
        // Set before any Block or MarkBlock call, since both measure from the partition start.
        v_.partitionStart = main.partStart;
        v_.partitionLength = main.partLength;
        if (uint64_t(main.partStart) + main.partLength > sectors_)
            Problem("the partition leaves the image");
        Mark(mainAt, mainLen, "main sequence");
        Mark(reserveAt, reserveLen, "reserve sequence");
        Mark(256, kSector, "anchor");
        Mark(sectors_ - 1, kSector, "anchor");
        // Nothing of the volume's own structure lies in the partition.
        auto inPartition = [&](uint64_t from, uint64_t sectors) {
            return from < uint64_t(main.partStart) + main.partLength &&
                   from + sectors > main.partStart;
        };
        const struct {
            uint64_t at, sectors;
            const char* what;
        } outside[] = {
            {256, 1, "the anchor at sector 256"},
            {sectors_ - 1, 1, "the anchor in the last sector"},
            {mainAt, mainLen / kSector, "the main sequence"},
            {reserveAt, reserveLen / kSector, "the reserve sequence"},
            {main.integrityAt, main.integrityLen / kSector, "the integrity sequence"},
        };
        // Half-open ranges: with the partition at sector 300 for 100 sectors, a sequence at sector
        // 32 of 16 sectors ends at 48, not past 300, so it lies outside.
        for (const auto& o : outside)
            if (inPartition(o.at, o.sectors))
                Problem(std::string("the partition holds ") + o.what);

        // The file set and the tree.
        if (main.fsdPartition != 0)
            Problem("the file set is not in partition 0");
        // fsdBlock counts from the partition start, unlike the sector numbers above.
        std::vector<uint8_t> fsd = Block(main.fsdBlock);
        MarkBlock(main.fsdBlock, kSector, "file set");
        if (!CheckTag(fsd.data(), 256, main.fsdBlock, "file set descriptor"))
            return;
        CheckDomain(fsd.data() + 416, "the file set");
        CheckDstring(fsd.data() + 112, 128, "the file set's volume name");
        CheckDstring(fsd.data() + 304, 32, "the file set identifier");
        // Offset 400 holds the root's location: its block at +4, its partition at +8.
        if (U16(fsd.data() + 400 + 8) != 0)
            Problem("the root is not in partition 0");
        uint32_t rootBlock = U32(fsd.data() + 400 + 4);
        // The root passes itself as its own parent, so its first identifier must point back at its
        // own block.
        ReadDirectory(rootBlock, rootBlock, "", 0);

        // The integrity sequence.
        std::vector<uint8_t> lvid = Sector(main.integrityAt);
        Mark(main.integrityAt, main.integrityLen, "integrity sequence");
        // Read after the tree walk, because its counts and its next unique id are compared with
        // what the walk found.
        if (CheckTag(lvid.data(), 9, main.integrityAt, "integrity descriptor")) {
            if (U32(lvid.data() + 28) != 1)
                Problem("the logical volume is not closed");
            uint64_t nextId = U64(lvid.data() + 40);
            // ids_ is ordered, so its last element is the largest id in use; an empty tree skips
            // this check.
            if (!ids_.empty() && nextId <= *ids_.rbegin())
                Problem("the next unique id is not above every id in use");
            uint32_t impl = U32(lvid.data() + 76), parts = U32(lvid.data() + 72);
            // The implementation-use part follows one 4-byte field per partition after each of the
            // two 4-byte tables; with one partition it starts at offset 88.
            const uint8_t* use = lvid.data() + 80 + 8 * parts;
            if (parts == 1)
                Suffix(v_.implementationIds, use, "integrity descriptor");
            // With a single partition and at least 46 bytes of implementation use, the partition
            // size, file and directory counts and read revision are compared.
            if (parts != 1 || impl < 46)
                Problem("the integrity descriptor has no counts");
            else {
                if (U32(lvid.data() + 84) != main.partLength)
                    Problem("the integrity descriptor's partition size is wrong");
                // files_ and dirs_ count what the walk reached, the root included among the
                // directories.
                if (U32(use + 32) != files_ || U32(use + 36) != dirs_)
                    Problem("the integrity descriptor counts " + std::to_string(U32(use + 32)) +
                            " files and " + std::to_string(U32(use + 36)) +
                            " directories; the tree holds " + std::to_string(files_) + " and " +
                            std::to_string(dirs_));
                if (U16(use + 40) != 0x0102)
                    Problem("the integrity descriptor's minimum read revision is not 1.02");
            }
        }

        // Areas sort by their start byte, then their end and name.
        std::sort(areas_.begin(), areas_.end());
        // Each area is compared only with the one just before it: [0,2048) and [2048,4096) touch
        // but do not overlap.
        for (size_t i = 1; i < areas_.size(); ++i)
            if (std::get<0>(areas_[i]) < std::get<1>(areas_[i - 1]))
                Problem("\"" + std::get<2>(areas_[i - 1]) + "\" and \"" + std::get<2>(areas_[i]) +
                        "\" overlap");
    }

private:
    // What one descriptor sequence yields; complete is set only once a terminator follows every
    // descriptor it needs.
    struct Sequence {
        bool complete = false;
        // Built from the primary, partition and logical volume descriptors in the order read.
        std::string summary; // what both sequences must agree on
        uint32_t partStart = 0, partLength = 0;
        uint32_t fsdBlock = 0;
        uint16_t fsdPartition = 0;
        uint32_t integrityAt = 0, integrityLen = 0;
    };

    // Only the first 50 problems are kept, so a badly broken image gives a bounded list.
    void Problem(const std::string& p) {
        if (v_.problems.size() < 50)
            v_.problems.push_back(p);
    }

    // A short or failed read records a problem and still returns n bytes, zeros where nothing was
    // read, so callers may index the result freely.
    std::vector<uint8_t> Read(uint64_t at, size_t n) {
        std::vector<uint8_t> b(n, 0);
        if (fseeko(f_, off_t(at), SEEK_SET) != 0 || std::fread(b.data(), 1, n, f_) != n)
            Problem("bytes at " + std::to_string(at) + " cannot be read");
        return b;
    }
    std::vector<uint8_t> Sector(uint32_t s) { return Read(uint64_t(s) * kSector, kSector); }
    // A logical block maps to a sector by adding the partition start: block 2 of a partition at
    // sector 300 is sector 302, byte 618496.
    std::vector<uint8_t> Block(uint32_t b) { return Sector(v_.partitionStart + b); }

    // Areas are byte ranges, start inclusive and end exclusive, for the overlap check at the end
    // of Run.
    void Mark(uint64_t sector, uint64_t bytes, const std::string& what) {
        areas_.emplace_back(sector * kSector, sector * kSector + bytes, what);
    }
    // Rounds bytes up to whole blocks: 5000 bytes at block 10 need blocks 10 to 12, so the
    // partition must be at least 13 blocks long.
    void MarkBlock(uint32_t block, uint64_t bytes, const std::string& what) {
        if (uint64_t(block) + (bytes + kSector - 1) / kSector > v_.partitionLength)
            Problem("\"" + what + "\" leaves the partition");
        Mark(uint64_t(v_.partitionStart) + block, bytes, what);
    }

    // The tag's identifier, version, checksum, CRC and location.
    bool CheckTag(const uint8_t* p, uint16_t id, uint32_t location, const std::string& what) {
        // A wrong identifier ends the check at once; the other checks below all run and are all
        // reported.
        if (U16(p) != id) {
            Problem(what + ": tag " + std::to_string(U16(p)) + " where " + std::to_string(id) +
                    " belongs");
            return false;
        }
        bool ok = true;
        if (U16(p + 2) != 2)
            Problem(what + ": descriptor version is not 2"), ok = false;
        // The checksum is the byte sum, modulo 256, of the 16 tag bytes other than byte 4, where
        // it is stored.
        uint8_t sum = 0;
        for (int i = 0; i < 16; ++i)
            if (i != 4)
                sum = uint8_t(sum + p[i]);
        if (sum != p[4])
            Problem(what + ": wrong tag checksum"), ok = false;
        // The CRC covers the length recorded at offset 10, starting after the 16-byte tag; a
        // length that would run past the sector fails without computing it.
        uint16_t len = U16(p + 10);
        if (16u + len > kSector || UdfCrc(p + 16, len) != U16(p + 8))
            Problem(what + ": wrong descriptor CRC"), ok = false;
        // The tag must record the sector or block it was read from, so a descriptor copied to
        // another place is caught.
        if (U32(p + 12) != location)
            Problem(what + ": tag location " + std::to_string(U32(p + 12)) + " recorded at " +
                    std::to_string(location)),
                ok = false;
        return ok;
    }

    // The last byte holds the used length, the compression byte included.
    void CheckDstring(const uint8_t* p, size_t len, const std::string& what) {
        // With len 32 and used 6, bytes 6 to 30 must be zero, and byte 0 must be 8 or 16 since the
        // field is not empty.
        size_t used = p[len - 1];
        if (used >= len || (used > 0 && p[0] != 8 && p[0] != 16))
            Problem(what + " is no valid string field");
        for (size_t i = used; i + 1 < len; ++i)
            if (p[i] != 0) {
                Problem(what + " has bytes past its used length");
                break;
            }
    }

    void CheckDomain(const uint8_t* p, const std::string& where) {
        if (std::string(reinterpret_cast<const char*>(p + 1), 19) != "*OSTA UDF Compliant")
            Problem(where + " does not name the UDF domain");
        if (U16(p + 24) != 0x0102)
            Problem(where + " does not give revision 1.02");
    }

    // Scans from sector 16 while the ISO 9660 identifier repeats, then wants the three marks in
    // the sectors that follow.
    void Marks() {
        // The ISO 9660 descriptors, then BEA01, NSR02 and TEA01.
        uint32_t s = 16;
        for (; s < 256; ++s) {
            std::vector<uint8_t> d = Sector(s);
            if (std::string(reinterpret_cast<const char*>(d.data() + 1), 5) != "CD001")
                break;
        }
        const char* want[] = {"BEA01", "NSR02", "TEA01"};
        // If sectors 16 to 18 carry ISO 9660 descriptors, the scan stops at 19, and 19, 20 and 21
        // must be BEA01, NSR02 and TEA01 with version 1.
        for (int i = 0; i < 3; ++i, ++s) {
            std::vector<uint8_t> d = Sector(s);
            if (d[0] != 0 ||
                std::string(reinterpret_cast<const char*>(d.data() + 1), 5) != want[i] || d[6] != 1)
                Problem(std::string("sector ") + std::to_string(s) + " is not the " + want[i] +
                        " mark");
        }
    }

    // n counts the compression byte, which selects one byte per character (8) or big-endian pairs
    // (16); the result is UTF-8.
    std::string Name(const uint8_t* p, size_t n, const std::string& where) {
        if (n == 0)
            return "";
        std::u16string s;
        if (p[0] == 8) {
            for (size_t i = 1; i < n; ++i)
                s += char16_t(p[i]);
        } else if (p[0] == 16) {
            // An odd count of bytes after the compression byte drops the last byte of a 16-bit
            // name.
            if ((n - 1) % 2)
                Problem(where + ": a 16-bit name has an odd length");
            for (size_t i = 1; i + 1 < n; i += 2)
                s += char16_t(p[i] << 8 | p[i + 1]);
            // A high surrogate followed by a low one is a pair and is skipped as one; any other
            // surrogate is reported.
            for (size_t i = 0; i < s.size(); ++i) {
                const bool high = s[i] >= 0xD800 && s[i] <= 0xDBFF;
                const bool low = s[i] >= 0xDC00 && s[i] <= 0xDFFF;
                if (high && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
                    ++i;
                else if (high || low)
                    Problem(where + ": a surrogate without its pair");
            }
        } else {
            Problem(where + ": a name is not compressed Unicode 8 or 16");
        }
        return Utf8(s);
    }

    // Reads descriptors sector by sector from at, and stops early at an identifier outside 1 to 8
    // or a failed tag, returning an incomplete sequence.
    Sequence ReadSequence(uint32_t at, uint32_t len, const std::string& which) {
        Sequence q;
        std::set<uint16_t> seen;
        for (uint32_t s = at; s < at + len / kSector; ++s) {
            std::vector<uint8_t> b = Sector(s);
            uint16_t id = U16(b.data());
            std::string what = which + " sequence, sector " + std::to_string(s);
            // An unknown identifier returns without a problem of its own; CheckTag reports the
            // failures it finds.
            if (id < 1 || id > 8 || !CheckTag(b.data(), id, s, what))
                return q;
            seen.insert(id);
            const uint8_t* p = b.data();
            if (id == 8) {
                // Complete only when the terminator follows exactly the identifiers 1, 4, 5, 6, 7
                // and 8, each at least once.
                q.complete = seen == std::set<uint16_t>{1, 4, 5, 6, 7, 8};
                if (!q.complete)
                    Problem(which + " sequence lacks a descriptor");
                return q;
            }
            if (id == 1) {
                CheckDstring(p + 24, 32, "the volume identifier");
                CheckDstring(p + 72, 128, "the volume set identifier");
                // Both sequences write the label and set identifier; the reserve's, read second,
                // are the ones kept.
                v_.volumeLabel = Name(p + 24, p[24 + 31], what);
                v_.volumeSetId = Name(p + 72, p[72 + 127], what);
                if (U16(p + 60) != 2 || U16(p + 62) != 3)
                    Problem(what + ": interchange level " + std::to_string(U16(p + 60)) +
                            " of at most " + std::to_string(U16(p + 62)) + ", not 2 of 3");
                // find_first_not_of returning less than 16 means a character that is not
                // hexadecimal lies among the first 16.
                if (v_.volumeSetId.size() < 16 ||
                    v_.volumeSetId.find_first_not_of("0123456789ABCDEFabcdef") < 16)
                    Problem(what + ": the volume set identifier does not start with 16 "
                                   "hexadecimal digits");
                Suffix(v_.implementationIds, p + 388, "primary volume descriptor");
                // The label enters the summary, so main and reserve must carry the same one.
                q.summary += "pvd:" + v_.volumeLabel + ";";
            } else if (id == 4) {
                if (std::string(reinterpret_cast<const char*>(p + 21), 12) != "*UDF LV Info")
                    Problem(what + ": the implementation use descriptor is not \"*UDF LV Info\"");
                Suffix(v_.udfIds, p + 20, "implementation use descriptor");
                Suffix(v_.implementationIds, p + 352, "logical volume information");
                CheckDstring(p + 116, 128, "the logical volume information's name");
            } else if (id == 5) {
                if (std::string(reinterpret_cast<const char*>(p + 25), 6) != "+NSR02")
                    Problem(what + ": the partition does not hold +NSR02");
                if (U16(p + 22) != 0)
                    Problem(what + ": the partition number is not 0");
                Suffix(v_.implementationIds, p + 196, "partition descriptor");
                q.partStart = U32(p + 188);
                q.partLength = U32(p + 192);
                // The partition's start and length go into the summary, as in "pd:300+100;".
                q.summary +=
                    "pd:" + std::to_string(q.partStart) + "+" + std::to_string(q.partLength) + ";";
            } else if (id == 6) {
                if (U32(p + 212) != kSector)
                    Problem(what + ": the block size is not 2048");
                CheckDomain(p + 216, what);
                CheckDstring(p + 84, 128, "the logical volume identifier");
                v_.logicalVolumeName = Name(p + 84, p[84 + 127], what);
                Suffix(v_.implementationIds, p + 272, "logical volume descriptor");
                q.fsdBlock = U32(p + 248 + 4);
                q.fsdPartition = U16(p + 248 + 8);
                if (U32(p + 268) != 1 || p[440] != 1 || p[441] != 6 || U16(p + 444) != 0)
                    Problem(what + ": not one type 1 map of partition 0");
                q.integrityLen = U32(p + 432);
                q.integrityAt = U32(p + 436);
                q.summary += "lvd:" + v_.logicalVolumeName + "@" + std::to_string(q.fsdBlock) + ";";
            }
        }
        Problem(which + " sequence has no terminator");
        return q;
    }

    // A file entry at block; returns its information length and extents.
    struct Entry {
        // ok is set only after the tag passes and the allocation descriptors fit; callers test it
        // before trusting the other fields.
        bool ok = false;
        int type = 0;
        uint16_t links = 0;
        uint64_t length = 0, uniqueId = 0;
        std::vector<std::pair<uint64_t, uint32_t>> extents;
    };

    // Reads the entry at a partition-relative block, checks its structure and extents, and records
    // its unique id.
    Entry ReadEntry(uint32_t block, const std::string& path) {
        Entry e;
        std::vector<uint8_t> b = Block(block);
        const uint8_t* p = b.data();
        // A failed tag returns before marking, so the block is left out of the overlap check.
        if (!CheckTag(p, 261, block, "the file entry of \"" + path + "\""))
            return e;
        MarkBlock(block, kSector, "entry of " + path);
        e.type = p[16 + 11];
        if (U16(p + 16 + 4) != 4)
            Problem("\"" + path + "\": the entry's strategy is not 4");
        if ((U16(p + 16 + 18) & 7) != 0)
            Problem("\"" + path + "\": not short allocation descriptors");
        e.links = U16(p + 48);
        // The first entry read keeps its suffix; every later entry must match it.
        if (!entrySuffixSeen_) {
            Suffix(v_.implementationIds, p + 128, "file entry");
            entrySuffixSeen_ = true;
        } else if (std::memcmp(p + 128 + 24, v_.implementationIds.back().second.data(), 8) != 0) {
            Problem("\"" + path + "\": its implementation identifier differs from the others'");
        }
        e.length = U64(p + 56);
        e.uniqueId = U64(p + 160);
        uint32_t ea = U32(p + 168), ads = U32(p + 172);
        // Both areas must fit in the sector after the 176 fixed bytes, in 8-byte descriptors.
        if (176 + ea + ads > kSector || ads % 8)
            return Problem("\"" + path + "\": the allocation descriptors do not fit"), e;
        // The CRC covers the whole entry, its allocation descriptors too.
        if (U16(p + 10) != 176 + ea + ads - 16)
            Problem("\"" + path + "\": the CRC does not cover the whole entry");
        uint64_t total = 0, blocks = 0;
        for (uint32_t i = 0; i < ads; i += 8) {
            const uint8_t* ad = p + 176 + ea + i;
            // The top two bits hold the extent's kind, which must be zero; the low 30 bits hold
            // its length in bytes.
            uint32_t len = U32(ad) & 0x3FFFFFFF;
            if (U32(ad) >> 30 != 0)
                Problem("\"" + path + "\": an extent is not recorded");
            if (len == 0)
                Problem("\"" + path + "\": an extent of no bytes");
            // Only the last extent may end partway through a block.
            if (i + 8 < ads && len % kSector)
                Problem("\"" + path + "\": an extent before the last is not whole blocks");
            uint32_t at = U32(ad + 4);
            MarkBlock(at, len, "contents of " + path);
            // Stored as an absolute byte offset into the image, which Content seeks to directly.
            e.extents.emplace_back((uint64_t(v_.partitionStart) + at) * kSector, len);
            total += len;
            blocks += (len + kSector - 1) / kSector;
        }
        // The bytes of all extents must sum to the recorded length, and their rounded-up blocks to
        // the recorded block count.
        if (total != e.length)
            Problem("\"" + path + "\": the extents hold " + std::to_string(total) +
                    " bytes, the entry records " + std::to_string(e.length));
        if (U64(p + 64) != blocks)
            Problem("\"" + path + "\": the blocks recorded are wrong");
        // A duplicate id is reported but the entry is still usable.
        if (!ids_.insert(e.uniqueId).second)
            Problem("\"" + path + "\": its unique id is taken");
        e.ok = true;
        return e;
    }

    // Counts the directory and walks its identifiers, recursing into subdirectories; past 64
    // levels it stops.
    void ReadDirectory(uint32_t block, uint32_t parentBlock, const std::string& path, int depth) {
        if (depth > 64)
            return Problem("the tree is too deep: a loop?");
        // Counted before the entry is read, so a directory whose entry fails still counts.
        ++dirs_;
        Entry d = ReadEntry(block, path.empty() ? "/" : path);
        if (!d.ok)
            return;
        if (d.type != 4)
            Problem("\"" + path + "\" is not a directory entry");
        std::vector<uint8_t> ids;
        // Lets each identifier's tag location be checked: byte 2100 of an extent at block 20 lies
        // in block 21.
        std::vector<uint32_t> blockOf; // the block of each byte's sector
        for (auto [at, len] : d.extents) {
            std::vector<uint8_t> part = Read(at, len);
            ids.insert(ids.end(), part.begin(), part.end());
            for (uint32_t i = 0; i < len; ++i)
                blockOf.push_back(uint32_t(at / kSector - v_.partitionStart + i / kSector));
        }
        std::set<std::string> names, folded;
        uint16_t subdirs = 0;
        bool first = true;
        // Stops when fewer than 38 bytes remain, so zero padding at the end is not read as an
        // identifier.
        for (size_t pos = 0; pos + 38 <= ids.size();) {
            const uint8_t* p = ids.data() + pos;
            size_t nameLen = p[19], impl = U16(p + 36);
            // Each identifier is padded to a multiple of four: 38 fixed bytes, no implementation
            // use and a 9-byte name give 47, padded to 48.
            size_t size = (38 + impl + nameLen + 3) / 4 * 4;
            if (pos + size > ids.size())
                return Problem("\"" + path + "\": an identifier runs past the directory");
            std::vector<uint8_t> copy(p, p + size);
            std::string where = "an identifier of \"" + path + "\"";
            // A copy of exactly size bytes goes to CheckTag; a bad identifier ends the walk of
            // this directory.
            if (!CheckTag(copy.data(), 257, blockOf[pos], where))
                return;
            if (U16(p + 10) != size - 16)
                Problem(where + ": the CRC does not cover the whole descriptor");
            uint8_t ch = p[18];
            uint32_t target = U32(p + 20 + 4);
            // The first identifier must be the parent's: its characteristics equal 0x0A, it has no
            // name, and it points at parentBlock.
            if (first) {
                if (ch != 0x0A || nameLen != 0 || target != parentBlock)
                    Problem("\"" + path + "\": the first identifier is not the parent's");
                first = false;
                pos += size;
                continue;
            }
            if (ch & 0x08)
                Problem("\"" + path + "\": a second parent identifier");
            std::string name = Name(p + 38 + impl, nameLen, where);
            if (name.empty() || name.find('/') != std::string::npos)
                Problem("\"" + path + "\": an empty name or one with \"/\"");
            // Case folding is checked only for names that are not exact duplicates, so one name
            // gives at most one of these problems.
            if (!names.insert(name).second)
                Problem("\"" + path + "\": the name \"" + name + "\" is there twice");
            else if (!folded.insert(UpperKey(name)).second)
                Problem("\"" + path + "\": the name \"" + name +
                        "\" differs from another only in case");
            std::string child = path + "/" + name;
            // Directories are recorded before their own contents, so entries list a directory
            // ahead of what it holds.
            if (ch & 0x02) {
                ++subdirs;
                UdfEntry e;
                e.path = child;
                e.dir = true;
                v_.entries.push_back(e);
                ReadDirectory(target, block, child, depth + 1);
            } else {
                ++files_;
                Entry f = ReadEntry(target, child);
                if (f.ok && f.type != 5)
                    Problem("\"" + child + "\" is not a file entry");
                if (f.ok && f.links != 1)
                    Problem("\"" + child + "\": its link count is not 1");
                UdfEntry e;
                e.path = child;
                e.size = f.length;
                e.extents = f.extents;
                v_.entries.push_back(e);
            }
            pos += size;
        }
        if (first)
            Problem("\"" + path + "\" has no parent identifier");
        // A directory is linked from its parent and from each subdirectory's parent identifier:
        // two subdirectories want 3.
        if (d.links != 1 + subdirs)
            Problem("\"" + path + "\": link count " + std::to_string(d.links) + ", want " +
                    std::to_string(1 + subdirs));
    }

    // The eight suffix bytes of an entity identifier, kept by where it is
    // (each sequence is read twice; the first is kept).
    static void Suffix(std::vector<std::pair<std::string, std::vector<uint8_t>>>& into,
                       const uint8_t* regid, const std::string& where) {
        // Only the first suffix recorded for each place is kept, so the reserve sequence adds
        // nothing new.
        for (const auto& [w, bytes] : into)
            if (w == where)
                return;
        into.emplace_back(where, std::vector<uint8_t>(regid + 24, regid + 32));
    }

    // A name with every letter in upper case, as the C library's UTF-8
    // locale has it: the key of names that differ only in case.
    static std::string UpperKey(const std::string& utf8) {
        // Made once and shared by every call; if the locale cannot be made, code points are kept
        // as they are.
        static locale_t utf8Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        std::string out;
        const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
        for (size_t i = 0; i < utf8.size();) {
            // The reader's own names are well-formed UTF-8 (Utf8).
            size_t n = s[i] < 0x80 ? 1 : s[i] < 0xE0 ? 2 : s[i] < 0xF0 ? 3 : 4;
            // The lead byte keeps its payload bits: for C3 A9, n is 2 and the lead gives 0x03,
            // then 0x03 << 6 | 0x29 is 0xE9.
            uint32_t c = n == 1 ? s[i] : s[i] & (0x7F >> n);
            for (size_t k = 1; k < n && i + k < utf8.size(); ++k)
                c = c << 6 | (s[i + k] & 0x3F);
            i += n;
            if (utf8Locale)
                c = uint32_t(towupper_l(wint_t(c), utf8Locale));
            // Code points become decimal numbers separated by semicolons: 0xE9 folds to 0xC9,
            // giving "201;".
            out += std::to_string(c) + ";";
        }
        return out;
    }

    // The volume being filled in; it must outlive the reader.
    UdfVolume& v_;
    bool entrySuffixSeen_ = false;
    std::FILE* f_ = nullptr;
    uint32_t sectors_ = 0;
    uint32_t files_ = 0, dirs_ = 0;
    // Every unique id from the file entries, ordered so the largest is last.
    std::set<uint64_t> ids_;
    // Start byte, end byte and name of each marked structure, for the overlap check at the end of
    // Run.
    std::vector<std::tuple<uint64_t, uint64_t, std::string>> areas_;
};

} // namespace

// CRC-16 with the polynomial 0x1021 and a starting value of zero, fed one bit at a time, most
// significant bit first.
uint16_t UdfCrc(const uint8_t* p, size_t n) {
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i)
        for (int bit = 7; bit >= 0; --bit) {
            bool top = (crc & 0x8000) != 0;
            crc = (crc << 1 | ((p[i] >> bit) & 1)) & 0xFFFF;
            if (top)
                crc ^= 0x1021;
        }
    // Sixteen zero bits flush the register (the message times x^16).
    for (int bit = 0; bit < 16; ++bit) {
        bool top = (crc & 0x8000) != 0;
        crc = (crc << 1) & 0xFFFF;
        if (top)
            crc ^= 0x1021;
    }
    return uint16_t(crc);
}

// Reads each extent at its absolute offset and joins them; an extent that cannot be read is left
// out, and an unopened image gives "".
std::string UdfVolume::Content(const UdfEntry& e) const {
    std::string out;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return out;
    for (auto [at, len] : e.extents) {
        std::string part(len, '\0');
        if (fseeko(f, off_t(at), SEEK_SET) == 0 && std::fread(part.data(), 1, len, f) == len)
            out += part;
    }
    std::fclose(f);
    return out;
}

// Exact, case-sensitive match on the stored path, such as "/dir/file"; the pointer stays valid
// only while entries is not changed.
const UdfEntry* UdfVolume::Find(const std::string& path) const {
    for (const auto& e : entries)
        if (e.path == path)
            return &e;
    return nullptr;
}

// file must be set before Run, which opens it; the problems and entries gathered stay in the
// returned volume.
UdfVolume ReadUdfImage(const std::string& path) {
    UdfVolume v;
    v.file = path;
    Reader r(v);
    r.Run();
    return v;
}

} // namespace orv::test
