#include "sign/timestamp.h"

#include "sign/net.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <openssl/ts.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace orv::sign {

namespace {

constexpr auto kTimeout = std::chrono::seconds(15);
// A time-stamp reply is a few kilobytes; stop reading far beyond that.
constexpr size_t kMaxReply = 1 << 20;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The value of a header line ("name: value") in the header block, or
// nothing.
bool HeaderValue(const std::string& headers, const std::string& name, std::string& value) {
    std::string lower = Lower(headers);
    std::string key = "\r\n" + name + ":";
    size_t at = lower.find(key);
    if (at == std::string::npos)
        return false;
    size_t start = at + key.size();
    size_t end = headers.find("\r\n", start);
    value = headers.substr(start, end == std::string::npos ? std::string::npos : end - start);
    value.erase(0, value.find_first_not_of(" \t"));
    value.erase(value.find_last_not_of(" \t") + 1);
    return true;
}

// Joins the pieces of a chunked body; false when they are malformed.
bool Unchunk(const std::string& in, std::string& out) {
    size_t p = 0;
    for (;;) {
        size_t eol = in.find("\r\n", p);
        if (eol == std::string::npos)
            return false;
        char* end = nullptr;
        std::string sizeText = in.substr(p, eol - p);
        unsigned long n = std::strtoul(sizeText.c_str(), &end, 16);
        if (end == sizeText.c_str())
            return false;
        p = eol + 2;
        if (n == 0)
            return true;
        if (n > in.size() - p)
            return false;
        out.append(in, p, n);
        p += n + 2;
        if (p > in.size())
            return false;
    }
}

// The token of a granted TimeStampResp.
bool TokenOf(const std::string& body, der::Bytes& token) {
    der::Reader top(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    auto resp = top.Next(der::kSequence);
    if (!resp)
        return false;
    der::Reader r(*resp);
    auto statusInfo = r.Next(der::kSequence);
    if (!statusInfo)
        return false;
    der::Reader s(*statusInfo);
    auto status = s.Next(der::kInteger);
    // granted (0) or granted with modifications (1)
    if (!status || status->size != 1 || status->Contents()[0] > 1)
        return false;
    auto contentInfo = r.Next(der::kSequence);
    if (!contentInfo)
        return false;
    der::Reader c(*contentInfo);
    auto type = c.Next(der::kOid);
    if (!type || !der::IsOid(*type, "1.2.840.113549.1.7.2"))
        return false;
    token = contentInfo->Encoded();
    return true;
}

// Checks a time-stamp token against what a request asked for: version 1,
// the message imprint (and the nonce when the request has one), and a token
// signature that verifies with the certificate of the time-stamp authority
// that the token carries (its signing-certificate attribute names it, and
// it is meant for time stamping). Which authorities to trust is the
// verifier's business, so the token's own certificates serve as the trust
// anchors: this catches a token for other data, a forged or damaged one, and
// one that is not signed at all. anyTime leaves the certificates' validity
// out, for a token checked long after it was made.
bool TokenAnswers(const der::Bytes& request, PKCS7* token, bool anyTime) {
    struct Objects {
        TS_REQ* req = nullptr;
        TS_VERIFY_CTX* ctx = nullptr;
        ~Objects() {
            TS_VERIFY_CTX_free(ctx);
            TS_REQ_free(req);
            ERR_clear_error();
        }
    } o;
    const unsigned char* q = request.data();
    o.req = d2i_TS_REQ(nullptr, &q, static_cast<long>(request.size()));
    if (!o.req || !token || !PKCS7_type_is_signed(token) || !token->d.sign)
        return false;
    o.ctx = TS_REQ_to_TS_VERIFY_CTX(o.req, nullptr);
    if (!o.ctx)
        return false;
    X509_STORE* store = X509_STORE_new();
    if (!store)
        return false;
    TS_VERIFY_CTX_set_store(o.ctx, store); // the context frees it
    STACK_OF(X509)* carried = token->d.sign->cert;
    for (int i = 0; i < sk_X509_num(carried); ++i)
        if (X509_STORE_add_cert(store, sk_X509_value(carried, i)) != 1)
            return false;
    unsigned long flags = X509_V_FLAG_PARTIAL_CHAIN | (anyTime ? X509_V_FLAG_NO_CHECK_TIME : 0);
    if (X509_STORE_set_flags(store, flags) != 1)
        return false;
    TS_VERIFY_CTX_add_flags(o.ctx, TS_VFY_SIGNATURE);
    return TS_RESP_verify_token(o.ctx, token) == 1;
}

// Whether the time-stamp reply answers the request (see TokenAnswers) and
// its status is granted.
bool ReplyAnswers(const der::Bytes& request, const std::string& body) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(body.data());
    TS_RESP* resp = d2i_TS_RESP(nullptr, &p, static_cast<long>(body.size()));
    if (!resp) {
        ERR_clear_error();
        return false;
    }
    bool ok = TokenAnswers(request, TS_RESP_get_token(resp), false);
    TS_RESP_free(resp);
    return ok;
}

// The request for a time stamp of signatureValue's SHA-256 hash, with its
// nonce. False when the digest cannot be made.
bool TimestampRequest(const der::Bytes& signatureValue, const der::Bytes& nonce,
                      der::Bytes& request) {
    der::Bytes hash(SHA256_DIGEST_LENGTH);
    if (!SHA256(signatureValue.data(), signatureValue.size(), hash.data())) {
        ERR_clear_error();
        return false;
    }
    der::Bytes imprint = der::Sequence(
        {der::Sequence({der::Oid("2.16.840.1.101.3.4.2.1"), der::Null()}), der::OctetString(hash)});
    // certReq: the token carries the server's certificate.
    der::Bytes certReq{der::kBoolean, 1, 0xFF};
    request = der::Sequence({der::Integer(1), imprint, der::Tlv(der::kInteger, nonce), certReq});
    return true;
}

} // namespace

TokenCheck CheckToken(const der::Bytes& token, const der::Bytes& signatureValue) {
    const unsigned char* p = token.data();
    PKCS7* t = d2i_PKCS7(nullptr, &p, static_cast<long>(token.size()));
    TS_TST_INFO* info = t && PKCS7_type_is_signed(t) ? PKCS7_to_TS_TST_INFO(t) : nullptr;
    // The request the token answers if it stamps this signature: the
    // signature's digest made with the token's own algorithm.
    const X509_ALGOR* alg =
        info ? TS_MSG_IMPRINT_get_algo(TS_TST_INFO_get_msg_imprint(info)) : nullptr;
    const ASN1_OBJECT* algorithm = nullptr;
    if (alg)
        X509_ALGOR_get0(&algorithm, nullptr, nullptr, alg);
    const EVP_MD* md = algorithm ? EVP_get_digestbyobj(algorithm) : nullptr;
    unsigned char* algDer = nullptr;
    const int algSize = alg ? i2d_X509_ALGOR(alg, &algDer) : -1;
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned hashSize = 0;
    TokenCheck result = TokenCheck::DoesNotFit;
    // The token is the whole attribute value, nothing after it.
    if (!t || p != token.data() + token.size() || !info || algSize <= 0) {
        result = TokenCheck::DoesNotFit;
    } else if (!t->d.sign || sk_X509_num(t->d.sign->cert) <= 0) {
        // A token that carries no certificate cannot be checked on its own.
        result = TokenCheck::CannotTell;
    } else if (!md || EVP_Digest(signatureValue.data(), signatureValue.size(), hash, &hashSize, md,
                                 nullptr) != 1) {
        result = TokenCheck::CannotTell;
    } else {
        der::Bytes request = der::Sequence({
            der::Integer(1),
            der::Sequence({der::Bytes(algDer, algDer + algSize),
                           der::OctetString(der::Bytes(hash, hash + hashSize))}),
        });
        result = TokenAnswers(request, t, true) ? TokenCheck::Fits : TokenCheck::DoesNotFit;
    }
    OPENSSL_free(algDer);
    TS_TST_INFO_free(info);
    PKCS7_free(t);
    ERR_clear_error();
    return result;
}

bool ParseHttpAddress(const std::string& url, HttpAddress& out) {
    const std::string scheme = "http://";
    if (Lower(url.substr(0, scheme.size())) != scheme)
        return false;
    std::string rest = url.substr(scheme.size());
    size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    out.path = slash == std::string::npos ? "/" : rest.substr(slash);
    std::string portText;
    if (!authority.empty() && authority[0] == '[') { // [v6 address]:port
        size_t close = authority.find(']');
        if (close == std::string::npos)
            return false;
        out.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':')
                return false;
            portText = authority.substr(close + 2);
        }
    } else {
        size_t colon = authority.find(':');
        out.host = authority.substr(0, colon);
        if (colon != std::string::npos)
            portText = authority.substr(colon + 1);
    }
    if (out.host.empty() || out.host.find_first_of(" \t\r\n@") != std::string::npos ||
        out.path.find_first_of(" \t\r\n") != std::string::npos)
        return false;
    out.port = 80;
    if (!portText.empty()) {
        if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos)
            return false;
        unsigned long p = std::strtoul(portText.c_str(), nullptr, 10);
        if (p == 0 || p > 65535)
            return false;
        out.port = static_cast<uint16_t>(p);
    }
    return true;
}

bool RequestTimestamp(const std::string& url, const der::Bytes& signatureValue, der::Bytes& token,
                      std::string& message) {
    HttpAddress a;
    if (!ParseHttpAddress(url, a)) {
        message = "The time-stamp address \"" + url + "\" is not an http:// address.";
        return false;
    }
    uint8_t nonceBytes[8];
    if (RAND_bytes(nonceBytes, sizeof nonceBytes) != 1) {
        ERR_clear_error();
        message = "The time-stamp request to \"" + url +
                  "\" cannot be made: libcrypto cannot make its digest or nonce.";
        return false;
    }
    // A positive INTEGER in its shortest form (servers refuse any other).
    nonceBytes[0] = static_cast<uint8_t>((nonceBytes[0] & 0x7F) | 0x40);
    der::Bytes nonce(nonceBytes, nonceBytes + sizeof nonceBytes);
    der::Bytes request;
    if (!TimestampRequest(signatureValue, nonce, request)) {
        message = "The time-stamp request to \"" + url +
                  "\" cannot be made: libcrypto cannot make its digest or nonce.";
        return false;
    }

    std::string hostHeader = a.host.find(':') != std::string::npos ? "[" + a.host + "]" : a.host;
    if (a.port != 80)
        hostHeader += ":" + std::to_string(a.port);
    std::string head = "POST " + a.path + " HTTP/1.1\r\nHost: " + hostHeader +
                       "\r\nContent-Type: application/timestamp-query\r\n"
                       "Accept: application/timestamp-reply\r\nContent-Length: " +
                       std::to_string(request.size()) + "\r\nConnection: close\r\n\r\n";
    der::Bytes wire(head.begin(), head.end());
    wire.insert(wire.end(), request.begin(), request.end());

    auto deadline = net::Clock::now() + kTimeout;
    auto fail = [&](const std::string& why) {
        message = "The time-stamp server \"" + url + "\" " + why + ".";
        return false;
    };
    net::Connection c;
    std::string why;
    if (!c.Open(a.host, a.port, deadline, why))
        return fail(why);
    if (!c.SendAll(wire.data(), wire.size(), deadline))
        return fail("did not accept the request");
    std::string reply;
    uint8_t buf[16384];
    for (;;) {
        long n = c.Receive(buf, sizeof buf, deadline);
        if (n < 0)
            return fail(net::Clock::now() >= deadline ? "did not answer in time"
                                                      : "broke the connection");
        if (n == 0)
            break;
        reply.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
        if (reply.size() > kMaxReply)
            return fail("sent no time stamp");
        // Stop once a body of the announced length is complete.
        size_t end = reply.find("\r\n\r\n");
        std::string length;
        if (end != std::string::npos &&
            HeaderValue(reply.substr(0, end + 2), "content-length", length) &&
            reply.size() - (end + 4) >= std::strtoul(length.c_str(), nullptr, 10))
            break;
    }
    size_t end = reply.find("\r\n\r\n");
    if (end == std::string::npos || reply.compare(0, 5, "HTTP/") != 0)
        return fail("sent no time stamp");
    size_t sp = reply.find(' ');
    if (sp == std::string::npos || reply.compare(sp + 1, 3, "200") != 0)
        return fail("refused the request");
    std::string headers = reply.substr(0, end + 2);
    std::string body = reply.substr(end + 4);
    std::string value;
    if (HeaderValue(headers, "transfer-encoding", value) && Lower(value) == "chunked") {
        std::string joined;
        if (!Unchunk(body, joined))
            return fail("sent no time stamp");
        body.swap(joined);
    } else if (HeaderValue(headers, "content-length", value)) {
        size_t n = std::strtoul(value.c_str(), nullptr, 10);
        if (n > body.size())
            return fail("sent no time stamp");
        body.resize(n);
    }
    if (!TokenOf(body, token))
        return fail("sent no time stamp");
    if (!ReplyAnswers(request, body)) {
        token.clear();
        return fail("sent a time stamp that is not valid for this signature");
    }
    return true;
}

} // namespace orv::sign
