// What a loaded PFX file holds: the signer's certificate and private key and
// the other certificates of its chain (libcrypto objects, owned here).
#pragma once

#include "sign/sign.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

namespace orv::sign {

class Identity {
public:
    Identity() = default;
    Identity(const Identity&) = delete;
    Identity& operator=(const Identity&) = delete;
    ~Identity();

    X509* certificate = nullptr;
    EVP_PKEY* key = nullptr;
    std::vector<X509*> chain; // without the signer's own certificate
};

// The common name of a certificate's subject, or its whole subject line
// when it has none.
std::string CertificateName(X509* cert);

} // namespace orv::sign
