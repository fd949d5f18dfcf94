/*
 * Encodes DER values by building each value's contents first and passing them to Tlv, which
 * prefixes the tag and a minimal length, so nested structures are put together from the inside
 * out. Reader does the reverse one value at a time: Next checks the tag form and the length
 * against the bytes left before it steps. A Node it returns points into the caller's buffer, so
 * that buffer must outlive the node.
 */
#include "sign/der.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orv::sign::der {

namespace {

// Lengths below 128 use the short form. Longer ones get 0x80 plus the count of big-endian length
// octets, with no leading zero octet, so 300 gives 0x82 0x01 0x2C.
void AppendLength(Bytes& out, size_t n) {
    if (n < 0x80) {
        out.push_back(static_cast<uint8_t>(n));
        return;
    }
    uint8_t tmp[sizeof(size_t)];
    int k = 0;
    while (n) {
        tmp[k++] = static_cast<uint8_t>(n & 0xFF);
        n >>= 8;
    }
    out.push_back(static_cast<uint8_t>(0x80 | k));
    while (k)
        out.push_back(tmp[--k]);
}

// Writes seven bits per octet, most significant group first, with the high bit set on every octet
// but the last: 113549 gives 0x86 0xF7 0x0D. Ten groups cover all 64 bits.
void AppendBase128(Bytes& out, uint64_t v) {
    uint8_t tmp[10];
    int k = 0;
    do {
        tmp[k++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v);
    while (k > 1)
        out.push_back(static_cast<uint8_t>(tmp[--k] | 0x80));
    out.push_back(tmp[0]);
}

// Each decimal arc is read with strtoull. Fewer than two arcs give empty contents.
Bytes OidContents(const char* dotted) {
    std::vector<uint64_t> arcs;
    const char* p = dotted;
    while (*p) {
        char* end = nullptr;
        arcs.push_back(std::strtoull(p, &end, 10));
        p = *end == '.' ? end + 1 : end;
    }
    Bytes out;
    if (arcs.size() < 2)
        return out;
    // The first two arcs share one subidentifier, so 1.2 gives 1*40+2 = 42.
    AppendBase128(out, arcs[0] * 40 + arcs[1]);
    for (size_t i = 2; i < arcs.size(); ++i)
        AppendBase128(out, arcs[i]);
    return out;
}

} // namespace

Bytes Tlv(uint8_t tag, const Bytes& contents) {
    Bytes out;
    out.reserve(contents.size() + 6);
    out.push_back(tag);
    AppendLength(out, contents.size());
    out.insert(out.end(), contents.begin(), contents.end());
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& b : parts)
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

Bytes Wrap(uint8_t tag, std::initializer_list<Bytes> parts) {
    return Tlv(tag, Concat(parts));
}

Bytes Sequence(std::initializer_list<Bytes> parts) {
    return Wrap(kSequence, parts);
}

Bytes SetOf(std::vector<Bytes> elements) {
    // Compared as octet strings, the shorter padded with zeros at its end.
    std::sort(elements.begin(), elements.end(), [](const Bytes& a, const Bytes& b) {
        size_t n = std::max(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            uint8_t x = i < a.size() ? a[i] : 0;
            uint8_t y = i < b.size() ? b[i] : 0;
            if (x != y)
                return x < y;
        }
        return false;
    });
    Bytes contents;
    for (const Bytes& e : elements)
        contents.insert(contents.end(), e.begin(), e.end());
    return Tlv(kSet, contents);
}

Bytes Oid(const char* dotted) {
    return Tlv(kOid, OidContents(dotted));
}

// All eight big-endian octets of the two's complement value are written first and trimmed
// afterwards.
Bytes Integer(int64_t value) {
    Bytes c;
    uint64_t u = static_cast<uint64_t>(value);
    for (int i = 7; i >= 0; --i)
        c.push_back(static_cast<uint8_t>(u >> (i * 8)));
    // Minimal two's complement: drop leading octets that only repeat the sign.
    size_t skip = 0;
    // An octet is dropped only when the next one keeps the same sign bit: 128 stays 00 80, -129
    // stays FF 7F, and 5 shrinks to 05.
    while (skip + 1 < c.size() &&
           ((c[skip] == 0 && !(c[skip + 1] & 0x80)) || (c[skip] == 0xFF && (c[skip + 1] & 0x80))))
        ++skip;
    return Tlv(kInteger, Bytes(c.begin() + static_cast<std::ptrdiff_t>(skip), c.end()));
}

Bytes OctetString(const Bytes& contents) {
    return Tlv(kOctetString, contents);
}

Bytes Null() {
    return Bytes{kNull, 0};
}

// Every check below fails without moving p_, so a failed read leaves the reader where it was.
std::optional<Node> Reader::Next() {
    if (p_ >= end_)
        return std::nullopt;
    size_t avail = static_cast<size_t>(end_ - p_);
    if (avail < 2)
        return std::nullopt;
    uint8_t tag = p_[0];
    if ((tag & 0x1F) == 0x1F)
        return std::nullopt; // multi-octet tags are not used here
    size_t header = 2;
    size_t len = p_[1];
    if (len & 0x80) {
        size_t k = len & 0x7F;
        // At most four length octets are allowed, so the length is built from at most 32 bits
        // before it is compared with what remains.
        if (k == 0 || k > 4 || avail < 2 + k)
            return std::nullopt; // indefinite or absurd lengths
        len = 0;
        for (size_t i = 0; i < k; ++i)
            len = (len << 8) | p_[2 + i];
        header += k;
    }
    // avail - header cannot wrap, because both 2 and 2+k were already checked against avail.
    if (len > avail - header)
        return std::nullopt;
    Node n;
    n.tag = tag;
    n.start = p_;
    n.headerSize = header;
    n.size = len;
    p_ += header + len;
    return n;
}

std::optional<Node> Reader::Next(uint8_t tag) {
    if (PeekTag() != tag)
        return std::nullopt;
    return Next();
}

// Encodes the dotted text and compares it byte for byte with the node's contents, so the tag must
// be kOid and the lengths must match.
bool IsOid(const Node& n, const char* dotted) {
    if (n.tag != kOid)
        return false;
    Bytes want = OidContents(dotted);
    return want.size() == n.size && std::memcmp(want.data(), n.Contents(), n.size) == 0;
}

} // namespace orv::sign::der
