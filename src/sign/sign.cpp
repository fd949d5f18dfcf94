#include "sign/sign.h"

#include "base/fsys.h"
#include "sign/der.h"
#include "sign/identity.h"
#include "sign/peimage.h"
#include "sign/tempfile.h"
#include "sign/timestamp.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace orv::sign {

namespace {

using der::Bytes;

constexpr const char* kSignedDataOid = "1.2.840.113549.1.7.2";
constexpr const char* kSha256Oid = "2.16.840.1.101.3.4.2.1";
constexpr const char* kSha384Oid = "2.16.840.1.101.3.4.2.2";
constexpr const char* kSha512Oid = "2.16.840.1.101.3.4.2.3";
constexpr const char* kIndirectDataOid = "1.3.6.1.4.1.311.2.1.4";
constexpr const char* kPeImageDataOid = "1.3.6.1.4.1.311.2.1.15";
constexpr const char* kContentTypeOid = "1.2.840.113549.1.9.3";
constexpr const char* kMessageDigestOid = "1.2.840.113549.1.9.4";
constexpr const char* kOpusInfoOid = "1.3.6.1.4.1.311.2.1.12";
constexpr const char* kStatementTypeOid = "1.3.6.1.4.1.311.2.1.11";
constexpr const char* kIndividualCodeSigningOid = "1.3.6.1.4.1.311.2.1.21";
constexpr const char* kTimeStampTokenOid = "1.3.6.1.4.1.311.3.3.1";
constexpr const char* kRsaOid = "1.2.840.113549.1.1.1";
constexpr const char* kEcdsaSha256Oid = "1.2.840.10045.4.3.2";

constexpr uint16_t kCertRevision = 0x0200;
constexpr uint16_t kCertTypePkcsSignedData = 0x0002;

// Enough for the headers of any program (ours need far less).
constexpr size_t kHeadSize = 65536;
constexpr size_t kChunk = 1 << 20;

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct MdCtx {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~MdCtx() { EVP_MD_CTX_free(ctx); }
};

void PutU16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

Bytes Sha256Alg() {
    return der::Sequence({der::Oid(kSha256Oid), der::Null()});
}

// The digest of the bytes; empty when libcrypto could not make it.
Bytes Digest(const EVP_MD* md, const uint8_t* data, size_t n) {
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned len = 0;
    if (EVP_Digest(data, n, out.data(), &len, md, nullptr) != 1) {
        ERR_clear_error();
        return {};
    }
    out.resize(len);
    return out;
}

// The digest algorithm an AlgorithmIdentifier names, among those checked
// here; null for any other (SHA-1 and MD5 are not trusted).
const EVP_MD* DigestAlgorithm(const der::Node& algorithmId) {
    der::Reader r(algorithmId);
    auto oid = r.Next(der::kOid);
    if (!oid)
        return nullptr;
    if (der::IsOid(*oid, kSha256Oid))
        return EVP_sha256();
    if (der::IsOid(*oid, kSha384Oid))
        return EVP_sha384();
    if (der::IsOid(*oid, kSha512Oid))
        return EVP_sha512();
    return nullptr;
}

// Feeds the bytes at file position pos to the image hash, leaving out the
// checksum field and the security directory entry.
class ImageHasher {
public:
    ImageHasher(const PeLayout& l, const EVP_MD* md)
        : skip_{{l.checksumOffset, 4}, {l.securityOffset, 8}} {
        ok_ = md_.ctx && EVP_DigestInit_ex(md_.ctx, md, nullptr) == 1;
    }
    void Add(const uint8_t* data, size_t n, int64_t pos) {
        int64_t end = pos + static_cast<int64_t>(n);
        for (const Range& r : skip_) {
            if (r.offset >= end || r.offset + r.size <= pos)
                continue;
            // The part before the field, then go on after it.
            if (r.offset > pos)
                Update(data, static_cast<size_t>(r.offset - pos));
            int64_t next = std::min(end, r.offset + r.size);
            data += next - pos;
            pos = next;
        }
        if (end > pos)
            Update(data, static_cast<size_t>(end - pos));
    }
    // The image hash; empty when any step of making it failed.
    Bytes Finish() {
        Bytes out(EVP_MAX_MD_SIZE);
        unsigned len = 0;
        if (!ok_ || EVP_DigestFinal_ex(md_.ctx, out.data(), &len) != 1) {
            ERR_clear_error();
            return {};
        }
        out.resize(len);
        return out;
    }

private:
    void Update(const uint8_t* data, size_t n) {
        if (ok_)
            ok_ = EVP_DigestUpdate(md_.ctx, data, n) == 1;
    }

    struct Range {
        int64_t offset, size;
    };
    Range skip_[2]; // in file order: the checksum lies before the directories
    MdCtx md_;
    bool ok_ = false;
};

// The file's first bytes.
bool ReadHead(std::FILE* f, Bytes& head) {
    head.resize(kHeadSize);
    size_t n = std::fread(head.data(), 1, head.size(), f);
    head.resize(n);
    return !std::ferror(f);
}

int64_t SizeOf(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
#ifdef _WIN32
    int64_t n = _ftelli64(f);
#else
    int64_t n = ftello(f);
#endif
    std::rewind(f);
    return n;
}

bool SeekTo(std::FILE* f, int64_t pos) {
#ifdef _WIN32
    return _fseeki64(f, pos, SEEK_SET) == 0;
#else
    return fseeko(f, pos, SEEK_SET) == 0;
#endif
}

// The SpcIndirectDataContent for a PE image hash.
Bytes IndirectData(const Bytes& imageHash) {
    // SpcLink file: the text "<<<Obsolete>>>" as a BMPString.
    Bytes obsolete;
    for (char c : std::string("<<<Obsolete>>>")) {
        obsolete.push_back(0);
        obsolete.push_back(static_cast<uint8_t>(c));
    }
    Bytes link = der::Tlv(der::Context(2), der::Tlv(der::ContextPrimitive(0), obsolete));
    Bytes peImageData = der::Sequence({der::Bytes{der::kBitString, 1, 0}, // no flags
                                       der::Tlv(der::Context(0), link)});
    return der::Sequence({der::Sequence({der::Oid(kPeImageDataOid), peImageData}),
                          der::Sequence({Sha256Alg(), der::OctetString(imageHash)})});
}

Bytes Attribute(const char* oid, const Bytes& value) {
    return der::Sequence({der::Oid(oid), der::SetOf({value})});
}

Bytes I2d(X509* cert) {
    int n = i2d_X509(cert, nullptr);
    if (n <= 0)
        return {};
    Bytes out(static_cast<size_t>(n));
    unsigned char* p = out.data();
    i2d_X509(cert, &p);
    return out;
}

Bytes I2dName(X509_NAME* name) {
    int n = i2d_X509_NAME(name, nullptr);
    if (n <= 0)
        return {};
    Bytes out(static_cast<size_t>(n));
    unsigned char* p = out.data();
    i2d_X509_NAME(name, &p);
    return out;
}

Bytes I2dInteger(const ASN1_INTEGER* v) {
    int n = i2d_ASN1_INTEGER(v, nullptr);
    if (n <= 0)
        return {};
    Bytes out(static_cast<size_t>(n));
    unsigned char* p = out.data();
    i2d_ASN1_INTEGER(v, &p);
    return out;
}

bool SignBytes(EVP_PKEY* key, const Bytes& data, Bytes& signature) {
    MdCtx md;
    size_t len = 0;
    bool ok = EVP_DigestSignInit(md.ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
              EVP_DigestSign(md.ctx, nullptr, &len, data.data(), data.size()) == 1;
    if (ok) {
        signature.resize(len);
        ok = EVP_DigestSign(md.ctx, signature.data(), &len, data.data(), data.size()) == 1;
        signature.resize(len);
    }
    ERR_clear_error();
    return ok;
}

// The whole PKCS#7 SignedData (as a ContentInfo) for the image hash.
bool BuildSignature(const Identity& id, const Bytes& imageHash, const SignOptions& options,
                    Bytes& out, std::string& message, const std::string& file) {
    Bytes indirect = IndirectData(imageHash);
    der::Reader r(indirect.data(), indirect.size());
    der::Node spc = *r.Next();
    // The message digest covers the content's inner bytes only.
    Bytes contentDigest = Digest(EVP_sha256(), spc.Contents(), spc.size);
    if (contentDigest.empty()) {
        message = "The program \"" + file + "\" cannot be signed: its digest cannot be computed.";
        return false;
    }

    std::vector<Bytes> attrs{
        Attribute(kContentTypeOid, der::Oid(kIndirectDataOid)),
        Attribute(kMessageDigestOid, der::OctetString(contentDigest)),
        Attribute(kOpusInfoOid, der::Sequence({})),
        Attribute(kStatementTypeOid, der::Sequence({der::Oid(kIndividualCodeSigningOid)})),
    };
    Bytes attrSet = der::SetOf(attrs); // what is signed
    Bytes signature;
    int type = EVP_PKEY_base_id(id.key);
    Bytes sigAlg;
    if (type == EVP_PKEY_RSA)
        sigAlg = der::Sequence({der::Oid(kRsaOid), der::Null()});
    else if (type == EVP_PKEY_EC)
        sigAlg = der::Sequence({der::Oid(kEcdsaSha256Oid)});
    if (sigAlg.empty() || !SignBytes(id.key, attrSet, signature)) {
        message = "The program \"" + file + "\" cannot be signed with the certificate's key.";
        return false;
    }
    Bytes unsignedAttrs;
    if (!options.timestampUrl.empty()) {
        Bytes token;
        if (!RequestTimestamp(options.timestampUrl, signature, token, message))
            return false;
        unsignedAttrs = der::Tlv(der::Context(1), Attribute(kTimeStampTokenOid, token));
    }
    Bytes implicitAttrs = attrSet;
    implicitAttrs[0] = der::Context(0);

    Bytes signerInfo = der::Sequence({
        der::Integer(1),
        der::Sequence({I2dName(X509_get_issuer_name(id.certificate)),
                       I2dInteger(X509_get0_serialNumber(id.certificate))}),
        Sha256Alg(),
        implicitAttrs,
        sigAlg,
        der::OctetString(signature),
        unsignedAttrs,
    });
    Bytes certs = I2d(id.certificate);
    for (X509* c : id.chain) {
        Bytes b = I2d(c);
        certs.insert(certs.end(), b.begin(), b.end());
    }
    Bytes signedData = der::Sequence({
        der::Integer(1),
        der::SetOf({Sha256Alg()}),
        der::Sequence({der::Oid(kIndirectDataOid), der::Tlv(der::Context(0), indirect)}),
        der::Tlv(der::Context(0), certs),
        der::SetOf({signerInfo}),
    });
    out = der::Sequence({der::Oid(kSignedDataOid), der::Tlv(der::Context(0), signedData)});
    return true;
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

} // namespace

bool SignFile(const std::string& file, const Identity& identity, const SignOptions& options,
              std::string& message) {
    File in(fsys::OpenFile(file, "rb"));
    if (!in) {
        message = "The file " + Quoted(file) + " cannot be read.";
        return false;
    }
    int64_t size = SizeOf(in.get());
    Bytes head;
    if (size < 0 || !ReadHead(in.get(), head)) {
        message = "The file " + Quoted(file) + " cannot be read.";
        return false;
    }
    std::optional<PeLayout> layout = ReadPeLayout(head.data(), head.size());
    if (!layout) {
        message = "The file " + Quoted(file) + " is not a Windows program.";
        return false;
    }
    // An existing signature at the end is cut off. A table after the
    // sections that does not end the file (a signed launcher with a packed
    // folder appended) is only replaced: its bytes are signed as part of
    // the file. An entry that points anywhere else (into the program, or
    // past its end) is no table of ours to cut or keep.
    int64_t length = size;
    switch (ClassifyCertificateEntry(*layout, size)) {
    case CertificateEntry::Table:
        length = layout->securityRva;
        break;
    case CertificateEntry::None:
    case CertificateEntry::Stale:
        break;
    case CertificateEntry::Bad:
        message = "The certificate table entry of the file " + Quoted(file) +
                  " is damaged; the file is left as it was.";
        return false;
    }
    int64_t padded = (length + 7) & ~int64_t{7};
    // The whole program must be there: its headers and its sections.
    if (layout->rawDataEnd < 0 || length < layout->rawDataEnd || padded > 0xFFFF0000LL) {
        message = "The file " + Quoted(file) + " is not a Windows program.";
        return false;
    }

    // A new file of our own beside the program, never one that was there.
    std::string temp;
    File out(CreateFileBeside(file, temp));
    if (!out) {
        message = "The file " + Quoted(file) + " cannot be written.";
        return false;
    }
    bool ok = false;
    auto cleanup = [&] {
        out.reset();
        if (!ok)
            fsys::RemoveFile(temp);
    };
    auto writeFailed = [&] {
        message = "The file " + Quoted(file) + " cannot be written.";
        return false;
    };

    // One pass over the file: copy, hash and checksum.
    ImageHasher hasher(*layout, EVP_sha256());
    PeChecksum checksum;
    std::vector<uint8_t> buf(kChunk);
    if (!SeekTo(in.get(), 0)) {
        cleanup();
        message = "The file " + Quoted(file) + " cannot be read.";
        return false;
    }
    for (int64_t pos = 0; pos < length;) {
        size_t want = static_cast<size_t>(std::min<int64_t>(kChunk, length - pos));
        if (std::fread(buf.data(), 1, want, in.get()) != want) {
            cleanup();
            message = "The file " + Quoted(file) + " cannot be read.";
            return false;
        }
        if (pos == 0) {
            // The fields that the signature leaves out get their values at
            // the end; zeros meanwhile, so the checksum can take the chunk.
            std::memset(buf.data() + layout->checksumOffset, 0, 4);
            std::memset(buf.data() + layout->securityOffset, 0, 8);
        }
        hasher.Add(buf.data(), want, pos);
        checksum.Add(buf.data(), want);
        if (std::fwrite(buf.data(), 1, want, out.get()) != want) {
            cleanup();
            return writeFailed();
        }
        pos += static_cast<int64_t>(want);
    }
    in.reset();
    uint8_t zeros[8] = {};
    size_t padding = static_cast<size_t>(padded - length);
    hasher.Add(zeros, padding, length);
    if (std::fwrite(zeros, 1, padding, out.get()) != padding) {
        cleanup();
        return writeFailed();
    }

    Bytes imageHash = hasher.Finish();
    if (imageHash.empty()) {
        cleanup();
        message =
            "The program " + Quoted(file) + " cannot be signed: its digest cannot be computed.";
        return false;
    }
    Bytes pkcs7;
    if (!BuildSignature(identity, imageHash, options, pkcs7, message, file)) {
        cleanup();
        return false;
    }
    size_t tableSize = (8 + pkcs7.size() + 7) & ~size_t{7};
    Bytes table(tableSize, 0);
    PutU32(table.data(), static_cast<uint32_t>(8 + pkcs7.size()));
    PutU16(table.data() + 4, kCertRevision);
    PutU16(table.data() + 6, kCertTypePkcsSignedData);
    std::memcpy(table.data() + 8, pkcs7.data(), pkcs7.size());
    if (std::fwrite(table.data(), 1, table.size(), out.get()) != table.size()) {
        cleanup();
        return writeFailed();
    }
    checksum.Add(table.data(), table.size()); // starts at an offset divisible by 8

    uint8_t entry[8];
    PutU32(entry, static_cast<uint32_t>(padded));
    PutU32(entry + 4, static_cast<uint32_t>(tableSize));
    // The entry's bytes weigh by the parity of their offset in the file.
    {
        uint8_t aligned[10] = {};
        size_t shift = static_cast<size_t>(layout->securityOffset & 1);
        std::memcpy(aligned + shift, entry, 8);
        checksum.Add(aligned, sizeof aligned);
    }
    uint8_t sum[4];
    PutU32(sum, checksum.Finish(static_cast<uint64_t>(padded) + tableSize));
    if (!SeekTo(out.get(), layout->securityOffset) || std::fwrite(entry, 1, 8, out.get()) != 8 ||
        !SeekTo(out.get(), layout->checksumOffset) || std::fwrite(sum, 1, 4, out.get()) != 4 ||
        std::fflush(out.get()) != 0) {
        cleanup();
        return writeFailed();
    }
    if (std::fclose(out.release()) != 0) {
        cleanup();
        return writeFailed();
    }
#ifndef _WIN32
    struct stat st;
    if (stat(file.c_str(), &st) == 0)
        chmod(temp.c_str(), st.st_mode & 07777);
#endif
    if (!fsys::MoveReplace(temp, file)) {
        cleanup();
        return writeFailed();
    }
    ok = true;
    return true;
}

namespace {

// The parts of a signature that the check needs.
struct ParsedSignature {
    Bytes imageDigest;                   // from the SpcIndirectDataContent
    const EVP_MD* imageMd = nullptr;     // the algorithm it names
    Bytes content;                       // that content's inner bytes
    const EVP_MD* signerMd = nullptr;    // the signer information's digest algorithm
    Bytes signedDigest;                  // the messageDigest attribute
    Bytes attributes;                    // the authenticated attributes as a DER SET OF
    Bytes signature;                     // the signature value
    std::optional<Bytes> timestampToken; // an embedded time-stamp token, if any
    X509* signer = nullptr;

    ParsedSignature() = default;
    ParsedSignature(const ParsedSignature&) = delete;
    ParsedSignature& operator=(const ParsedSignature&) = delete;
    ~ParsedSignature() { X509_free(signer); }
};

enum class Parsed { Ok, Damaged, Unsupported };

// The first value of the last attribute named oid in a list of attributes
// (each a SEQUENCE of its OID and a SET of values); nothing when none is
// named so. False when the list cannot be read.
bool AttributeValue(const der::Node& list, const char* oid, std::optional<der::Node>& value) {
    value.reset();
    der::Reader r(list);
    while (!r.AtEnd()) {
        auto a = r.Next(der::kSequence);
        if (!a)
            return false;
        der::Reader at(*a);
        auto name = at.Next(der::kOid);
        auto values = at.Next(der::kSet);
        if (!name || !values)
            return false;
        if (der::IsOid(*name, oid)) {
            der::Reader vr(*values);
            value = vr.Next();
            if (!value)
                return false;
        }
    }
    return true;
}

Parsed ParseSignature(const uint8_t* data, size_t size, ParsedSignature& s) {
    using der::Reader;
    Reader top(data, size);
    auto ci = top.Next(der::kSequence);
    if (!ci)
        return Parsed::Damaged;
    Reader r(*ci);
    auto type = r.Next(der::kOid);
    auto explicitSd = r.Next(der::Context(0));
    if (!type || !der::IsOid(*type, kSignedDataOid) || !explicitSd)
        return Parsed::Damaged;
    Reader e(*explicitSd);
    auto sd = e.Next(der::kSequence);
    if (!sd)
        return Parsed::Damaged;
    Reader sr(*sd);
    if (!sr.Next(der::kInteger) || !sr.Next(der::kSet))
        return Parsed::Damaged;
    auto content = sr.Next(der::kSequence);
    if (!content)
        return Parsed::Damaged;
    {
        Reader cr(*content);
        auto ctype = cr.Next(der::kOid);
        auto wrapped = cr.Next(der::Context(0));
        if (!ctype || !der::IsOid(*ctype, kIndirectDataOid) || !wrapped)
            return Parsed::Damaged;
        Reader wr(*wrapped);
        auto spc = wr.Next(der::kSequence);
        if (!spc)
            return Parsed::Damaged;
        s.content = spc->ContentBytes();
        Reader pr(*spc);
        if (!pr.Next(der::kSequence))
            return Parsed::Damaged;
        auto digestInfo = pr.Next(der::kSequence);
        if (!digestInfo)
            return Parsed::Damaged;
        Reader dr(*digestInfo);
        auto alg = dr.Next(der::kSequence);
        auto digest = dr.Next(der::kOctetString);
        if (!alg || !digest)
            return Parsed::Damaged;
        s.imageMd = DigestAlgorithm(*alg);
        s.imageDigest = digest->ContentBytes();
    }
    std::vector<der::Node> certs;
    if (auto c = sr.Next(der::Context(0))) {
        Reader cr(*c);
        while (!cr.AtEnd()) {
            auto cert = cr.Next();
            if (!cert)
                return Parsed::Damaged;
            certs.push_back(*cert);
        }
    }
    sr.Next(der::Context(1)); // revocation lists, unused
    auto infos = sr.Next(der::kSet);
    if (!infos)
        return Parsed::Damaged;
    Reader ir(*infos);
    auto info = ir.Next(der::kSequence);
    if (!info)
        return Parsed::Damaged;
    Reader fr(*info);
    if (!fr.Next(der::kInteger))
        return Parsed::Damaged;
    auto issuerSerial = fr.Next(der::kSequence);
    auto digestAlg = fr.Next(der::kSequence);
    auto attrs = fr.Next(der::Context(0));
    auto sigAlg = fr.Next(der::kSequence);
    auto sig = fr.Next(der::kOctetString);
    if (!issuerSerial || !digestAlg || !attrs || !sigAlg || !sig)
        return Parsed::Damaged;
    s.attributes = attrs->Encoded();
    s.attributes[0] = der::kSet;
    s.signature = sig->ContentBytes();
    std::optional<der::Node> digest, token;
    if (!AttributeValue(*attrs, kMessageDigestOid, digest) ||
        (digest && digest->tag != der::kOctetString))
        return Parsed::Damaged;
    if (digest)
        s.signedDigest = digest->ContentBytes();
    if (auto unsignedAttrs = fr.Next(der::Context(1))) {
        if (!AttributeValue(*unsignedAttrs, kTimeStampTokenOid, token))
            return Parsed::Damaged;
        if (token)
            s.timestampToken = token->Encoded();
    }
    // The signer's certificate: the one whose issuer and serial number the
    // signer information names.
    Reader isr(*issuerSerial);
    auto issuer = isr.Next(der::kSequence);
    auto serial = isr.Next(der::kInteger);
    if (!issuer || !serial)
        return Parsed::Damaged;
    for (const der::Node& c : certs) {
        const unsigned char* p = c.start;
        X509* x = d2i_X509(nullptr, &p, static_cast<long>(c.TotalSize()));
        if (!x)
            continue;
        if (I2dName(X509_get_issuer_name(x)) == issuer->Encoded() &&
            I2dInteger(X509_get0_serialNumber(x)) == serial->Encoded()) {
            s.signer = x;
            break;
        }
        X509_free(x);
    }
    ERR_clear_error();
    if (!s.signer || s.signedDigest.empty())
        return Parsed::Damaged;
    // Both digests are made with the algorithms the signature names; one
    // not checked here is not taken for SHA-256.
    s.signerMd = DigestAlgorithm(*digestAlg);
    if (!s.imageMd || !s.signerMd)
        return Parsed::Unsupported;
    return Parsed::Ok;
}

bool Verifies(X509* cert, const EVP_MD* digest, const Bytes& data, const Bytes& signature) {
    EVP_PKEY* key = X509_get0_pubkey(cert);
    MdCtx md;
    bool ok =
        key && md.ctx && EVP_DigestVerifyInit(md.ctx, nullptr, digest, nullptr, key) == 1 &&
        EVP_DigestVerify(md.ctx, signature.data(), signature.size(), data.data(), data.size()) == 1;
    ERR_clear_error();
    return ok;
}

} // namespace

SignatureState CheckSignature(const std::string& file) {
    File in(fsys::OpenFile(file, "rb"));
    if (!in)
        return SignatureState::NotPe;
    int64_t size = SizeOf(in.get());
    Bytes head;
    if (size < 0 || !ReadHead(in.get(), head))
        return SignatureState::NotPe;
    std::optional<PeLayout> layout = ReadPeLayout(head.data(), head.size());
    if (!layout)
        return SignatureState::NotPe;
    switch (ClassifyCertificateEntry(*layout, size)) {
    case CertificateEntry::None:
        return SignatureState::Unsigned;
    case CertificateEntry::Table:
        break;
    case CertificateEntry::Stale:
    case CertificateEntry::Bad:
        return SignatureState::Damaged;
    }
    const int64_t tableOffset = layout->securityRva;
    // Our tables are small; a huge one is not ours to read into memory.
    if (layout->securitySize > (64 << 20))
        return SignatureState::Damaged;
    Bytes t(layout->securitySize);
    if (!SeekTo(in.get(), tableOffset) || std::fread(t.data(), 1, t.size(), in.get()) != t.size())
        return SignatureState::Damaged;
    uint32_t length = GetU32(t.data());
    if (length < 8 || length > t.size() || t[4] != (kCertRevision & 0xFF) ||
        t[5] != (kCertRevision >> 8) || t[6] != kCertTypePkcsSignedData || t[7] != 0)
        return SignatureState::Damaged;
    ParsedSignature s;
    switch (ParseSignature(t.data() + 8, length - 8, s)) {
    case Parsed::Ok:
        break;
    case Parsed::Damaged:
        return SignatureState::Damaged;
    case Parsed::Unsupported:
        return SignatureState::Unsupported;
    }

    ImageHasher hasher(*layout, s.imageMd);
    std::vector<uint8_t> buf(kChunk);
    if (!SeekTo(in.get(), 0))
        return SignatureState::Damaged;
    for (int64_t pos = 0; pos < tableOffset;) {
        size_t want = static_cast<size_t>(std::min<int64_t>(kChunk, tableOffset - pos));
        if (std::fread(buf.data(), 1, want, in.get()) != want)
            return SignatureState::Damaged;
        hasher.Add(buf.data(), want, pos);
        pos += static_cast<int64_t>(want);
    }
    // A digest that libcrypto cannot make here cannot be compared.
    Bytes imageDigest = hasher.Finish();
    Bytes contentDigest = Digest(s.signerMd, s.content.data(), s.content.size());
    if (imageDigest.empty() || contentDigest.empty())
        return SignatureState::Unsupported;
    if (imageDigest != s.imageDigest || contentDigest != s.signedDigest ||
        !Verifies(s.signer, s.signerMd, s.attributes, s.signature))
        return SignatureState::Mismatch;
    // The time stamp lies outside what the signer signed, so it is checked
    // on its own: one changed since, or taken from another signature, no
    // longer vouches for the time of this one.
    if (s.timestampToken) {
        switch (CheckToken(*s.timestampToken, s.signature)) {
        case TokenCheck::Fits:
            break;
        case TokenCheck::DoesNotFit:
            return SignatureState::Mismatch;
        case TokenCheck::CannotTell:
            return SignatureState::Unsupported;
        }
    }
    return SignatureState::Valid;
}

} // namespace orv::sign
