// Pieces of the UDF 1.02 tree of an image: descriptor tags with their
// checksum and CRC, the character fields (compressed Unicode names, fixed
// length strings, character set and entity identifiers) and time stamps.
// The image writer places the descriptors; these functions fill their
// bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orv::iso {

struct Civil {
    int year, month, day, hour, minute, second;
};

// Seconds since 1970 (UTC) as a calendar date, without the C library's
// time zone.
Civil ToCivil(int64_t t);

namespace udf {

// The revision written in the domain and implementation identifiers.
inline constexpr uint16_t kRevision = 0x0102;
// The longest extent one allocation descriptor can record, kept a whole
// number of blocks so that the next extent starts on a block.
inline constexpr int64_t kMaxExtent = (int64_t(1) << 30) - 2048;

// Descriptor tag identifiers.
enum TagId : uint16_t {
    kPrimaryVolume = 1,
    kAnchor = 2,
    kImplementationUse = 4,
    kPartition = 5,
    kLogicalVolume = 6,
    kUnallocatedSpace = 7,
    kTerminating = 8,
    kIntegrity = 9,
    kFileSet = 256,
    kFileIdentifier = 257,
    kFileEntry = 261,
};

// The CRC of the descriptors: polynomial x^16 + x^12 + x^5 + 1, starting
// at 0, most significant bit first.
uint16_t Crc(const uint8_t* p, size_t n);

// Fills the 16-byte tag at p of a descriptor of size bytes (tag included)
// recorded at location; the descriptor's other bytes must be final.
void Tag(uint8_t* p, uint16_t id, uint32_t location, size_t size);

// The 12-byte time stamp (UTC) of t, seconds since 1970.
void Timestamp(uint8_t* p, int64_t t);

// The 64-byte character set field: OSTA compressed Unicode.
void Charspec(uint8_t* p);

// A 32-byte entity identifier. suffix: the bytes after the identifier
// (at most 8).
void Regid(uint8_t* p, const char* id, const std::vector<uint8_t>& suffix = {});
// The operating system class and identifier that the image's identifiers
// name: Windows NT on Windows, Linux on Linux, UNIX elsewhere.
struct OsId {
    uint8_t osClass, id;
};
OsId ThisOs();

// The suffixes of the three kinds of entity identifier: the domain
// identifier's (the revision and the domain flags), the suffix of
// identifiers that UDF itself defines, such as "*UDF LV Info" (the
// revision, then the operating system), and the implementation
// identifier's (the operating system, then bytes of our own, zero).
std::vector<uint8_t> DomainSuffix();
std::vector<uint8_t> UdfSuffix();
std::vector<uint8_t> ImplementationSuffix();

// A name in compressed Unicode: 8 (one byte a character) when every
// character is below 256, else 16 (two bytes, high byte first), followed
// by the characters. Empty for an empty name.
std::vector<uint8_t> Compressed(const std::u16string& s);

// A fixed length string field of len bytes: the compressed name, cut to
// fit (never between two surrogates of a pair), zeros, and its used
// length in the last byte.
void Dstring(uint8_t* p, size_t len, const std::u16string& s);

// The longest name that fits a file identifier (255 bytes): 254 characters
// below 256, else 127.
size_t MaxNameChars(const std::u16string& s);

} // namespace udf
} // namespace orv::iso
