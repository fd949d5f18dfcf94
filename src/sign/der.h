// A small DER writer and reader for the structures of a code signature.
// The writer builds values bottom-up from their encoded contents; the reader
// walks definite-length encodings and never reads outside its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace orv::sign::der {

using Bytes = std::vector<uint8_t>;

// Tag octets used here.
inline constexpr uint8_t kBoolean = 0x01;
inline constexpr uint8_t kInteger = 0x02;
inline constexpr uint8_t kBitString = 0x03;
inline constexpr uint8_t kOctetString = 0x04;
inline constexpr uint8_t kNull = 0x05;
inline constexpr uint8_t kOid = 0x06;
inline constexpr uint8_t kSequence = 0x30;
inline constexpr uint8_t kSet = 0x31;
// Context-specific constructed [n] and primitive [n].
constexpr uint8_t Context(int n) {
    return static_cast<uint8_t>(0xA0 | n);
}
constexpr uint8_t ContextPrimitive(int n) {
    return static_cast<uint8_t>(0x80 | n);
}

// tag, length, contents.
Bytes Tlv(uint8_t tag, const Bytes& contents);
// tag around the concatenation of parts.
Bytes Wrap(uint8_t tag, std::initializer_list<Bytes> parts);
Bytes Sequence(std::initializer_list<Bytes> parts);
// A SET OF in DER order: the elements sorted by their encodings.
Bytes SetOf(std::vector<Bytes> elements);
// An object identifier from its dotted text ("1.2.840.113549.1.7.2").
Bytes Oid(const char* dotted);
Bytes Integer(int64_t value);
Bytes OctetString(const Bytes& contents);
Bytes Null();
Bytes Concat(std::initializer_list<Bytes> parts);

// One encoded value inside a buffer.
struct Node {
    uint8_t tag = 0;
    const uint8_t* start = nullptr; // the tag octet
    size_t headerSize = 0;          // tag and length octets
    size_t size = 0;                // contents length
    const uint8_t* Contents() const { return start + headerSize; }
    size_t TotalSize() const { return headerSize + size; }
    Bytes Encoded() const { return Bytes(start, start + TotalSize()); }
    Bytes ContentBytes() const { return Bytes(Contents(), Contents() + size); }
};

// Reads the values that follow each other in a run of bytes.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    explicit Reader(const Node& n) : p_(n.Contents()), end_(n.Contents() + n.size) {}
    bool AtEnd() const { return p_ == end_; }
    // The next value; nothing when the bytes do not hold one.
    std::optional<Node> Next();
    // The next value when it has the tag; nothing (and no step) otherwise.
    std::optional<Node> Next(uint8_t tag);
    // Looks at the next value's tag without stepping; 0 at the end.
    uint8_t PeekTag() const { return p_ < end_ ? *p_ : 0; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// The encoded object identifier's contents equal the dotted one's.
bool IsOid(const Node& n, const char* dotted);

} // namespace orv::sign::der
