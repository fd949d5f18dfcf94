#include "base/fsys.h"
#include "sign/identity.h"

#include <openssl/asn1.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace orv::sign {

namespace {

// A PFX file is a few kilobytes; anything far larger is not one.
constexpr int64_t kMaxPfxSize = 16 * 1024 * 1024;

std::string Fill(const char* format, const std::string& a, const std::string& b = {}) {
    std::string out;
    int n = 0;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += n++ == 0 ? a : b;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string DateText(const ASN1_TIME* t) {
    struct tm tm {};
    if (!t || !ASN1_TIME_to_tm(t, &tm))
        return "?";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

PfxResult Refuse(PfxError e, std::string message) {
    PfxResult r;
    r.error = e;
    r.message = std::move(message);
    return r;
}

} // namespace

Identity::~Identity() {
    X509_free(certificate);
    EVP_PKEY_free(key);
    for (X509* c : chain)
        X509_free(c);
}

void IdentityDeleter::operator()(Identity* id) const {
    delete id;
}

std::string CertificateName(X509* cert) {
    X509_NAME* name = X509_get_subject_name(cert);
    if (!name)
        return {};
    int i = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (i >= 0) {
        ASN1_STRING* s = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, i));
        unsigned char* utf8 = nullptr;
        int n = ASN1_STRING_to_UTF8(&utf8, s);
        if (n >= 0) {
            std::string out(reinterpret_cast<char*>(utf8), static_cast<size_t>(n));
            OPENSSL_free(utf8);
            return out;
        }
    }
    char buf[512];
    X509_NAME_oneline(name, buf, sizeof buf);
    return buf;
}

std::string PfxErrorText(PfxError e, const std::string& fileName, const std::string& subject,
                         const std::string& date) {
    switch (e) {
    case PfxError::None:
        return {};
    case PfxError::Unreadable:
        return Fill("The certificate file \"%s\" cannot be read.", fileName);
    case PfxError::Damaged:
        return Fill("The certificate file \"%s\" is damaged or is not a PFX file.", fileName);
    case PfxError::WrongPassword:
        return Fill("The password of the certificate file \"%s\" is wrong.", fileName);
    case PfxError::NoKey:
        return Fill("The certificate file \"%s\" holds no private key.", fileName);
    case PfxError::NotCodeSigning:
        return Fill("The certificate \"%s\" may not be used for code signing.", subject);
    case PfxError::NoDigitalSignature:
        return Fill("The certificate \"%s\" may not be used for digital signatures.", subject);
    case PfxError::Expired:
        return Fill("The certificate \"%s\" expired on %s.", subject, date);
    case PfxError::NotYetValid:
        return Fill("The certificate \"%s\" is not valid before %s.", subject, date);
    }
    return {};
}

PfxResult LoadPfx(const std::string& path, const std::string& password) {
    std::string name = path;
    int64_t size = 0;
    if (!fsys::FileExists(path) || !fsys::FileSize(path, size))
        return Refuse(PfxError::Unreadable, PfxErrorText(PfxError::Unreadable, name, {}, {}));
    if (size > kMaxPfxSize)
        return Refuse(PfxError::Damaged, PfxErrorText(PfxError::Damaged, name, {}, {}));
    std::vector<uint8_t> bytes;
    if (!fsys::ReadFileBytes(path, kMaxPfxSize, bytes))
        return Refuse(PfxError::Unreadable, PfxErrorText(PfxError::Unreadable, name, {}, {}));
    return LoadPfxBytes(std::string(bytes.begin(), bytes.end()), password, name);
}

namespace {

// Older exporters protect a PFX file's certificates with RC2, which
// libcrypto keeps in its legacy provider. Loading a provider by name ends
// the automatic use of the default one, so both are loaded, default first.
OSSL_PROVIDER* defaultProvider = nullptr;
OSSL_PROVIDER* legacyProvider = nullptr;

void LoadLegacyAlgorithms() {
    static std::once_flag once;
    std::call_once(once, [] {
        defaultProvider = OSSL_PROVIDER_load(nullptr, "default");
        legacyProvider = OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
        // Given back before libcrypto's own clean-up at exit, which was
        // registered earlier and so runs later.
        std::atexit([] {
            if (legacyProvider)
                OSSL_PROVIDER_unload(legacyProvider);
            if (defaultProvider)
                OSSL_PROVIDER_unload(defaultProvider);
        });
    });
}

} // namespace

PfxResult LoadPfxBytes(const std::string& bytes, const std::string& password,
                       const std::string& fileName) {
    LoadLegacyAlgorithms();
    auto refuse = [&](PfxError e, const std::string& subject = {}, const std::string& date = {}) {
        return Refuse(e, PfxErrorText(e, fileName, subject, date));
    };
    if (bytes.empty() || bytes.size() > static_cast<size_t>(kMaxPfxSize))
        return refuse(PfxError::Damaged);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size()));
    if (!p12)
        return refuse(PfxError::Damaged);
    struct Free {
        PKCS12* p;
        ~Free() { PKCS12_free(p); }
    } freeP12{p12};

    // An empty password may have been stored as no password at all.
    const char* pass = password.c_str();
    int passLen = static_cast<int>(password.size());
    const bool hasMac = PKCS12_mac_present(p12);
    if (hasMac) {
        if (!PKCS12_verify_mac(p12, pass, passLen)) {
            if (!password.empty() || !PKCS12_verify_mac(p12, nullptr, 0))
                return refuse(PfxError::WrongPassword);
            pass = nullptr;
        }
    } else if (!password.empty()) {
        // libcrypto's parser takes a password only together with a MAC to
        // check it against. A file without one is guarded by the
        // encryption of its contents alone: a MAC made here with the same
        // password lets the parser go on, and a wrong password shows when
        // the contents do not decrypt.
        if (PKCS12_set_mac(p12, pass, passLen, nullptr, 0, 1, nullptr) != 1) {
            ERR_clear_error();
            return refuse(PfxError::Damaged);
        }
    }
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* ca = nullptr;
    if (!PKCS12_parse(p12, pass, &key, &cert, &ca)) {
        ERR_clear_error();
        // Without a MAC, contents that do not decrypt are the only sign of
        // a wrong password.
        return refuse(hasMac ? PfxError::Damaged : PfxError::WrongPassword);
    }
    IdentityPtr id(new Identity);
    id->certificate = cert;
    id->key = key;
    for (int i = 0; ca && i < sk_X509_num(ca); ++i)
        id->chain.push_back(sk_X509_value(ca, i));
    sk_X509_free(ca); // the certificates now belong to the identity
    ERR_clear_error();

    if (!key)
        return refuse(PfxError::NoKey);
    if (!cert)
        return refuse(PfxError::Damaged);
    if (X509_check_private_key(cert, key) != 1) {
        ERR_clear_error();
        return refuse(PfxError::NoKey);
    }
    std::string subject = CertificateName(cert);
    if ((X509_get_extension_flags(cert) & EXFLAG_XKUSAGE) &&
        !(X509_get_extended_key_usage(cert) & XKU_CODE_SIGN))
        return refuse(PfxError::NotCodeSigning, subject);
    if ((X509_get_extension_flags(cert) & EXFLAG_KUSAGE) &&
        !(X509_get_key_usage(cert) & KU_DIGITAL_SIGNATURE))
        return refuse(PfxError::NoDigitalSignature, subject);
    const ASN1_TIME* notAfter = X509_get0_notAfter(cert);
    const ASN1_TIME* notBefore = X509_get0_notBefore(cert);
    if (X509_cmp_current_time(notAfter) < 0)
        return refuse(PfxError::Expired, subject, DateText(notAfter));
    if (X509_cmp_current_time(notBefore) > 0)
        return refuse(PfxError::NotYetValid, subject, DateText(notBefore));

    PfxResult r;
    r.identity = std::move(id);
    return r;
}

std::string IdentityName(const Identity& identity) {
    return CertificateName(identity.certificate);
}

} // namespace orv::sign
