// The RFC 3161 time-stamp request for a signature value, over plain HTTP.
#pragma once

#include "sign/der.h"

#include <string>

namespace orv::sign {

// Asks the server at url (http://host[:port]/path) to time-stamp the
// SHA-256 hash of signatureValue and returns its token (an encoded
// ContentInfo). False with a message for the user naming the address.
bool RequestTimestamp(const std::string& url, const der::Bytes& signatureValue, der::Bytes& token,
                      std::string& message);

// Whether a time-stamp token embedded in a signature still answers it: the
// token is whole, stamps the digest of signatureValue (made with the
// algorithm the token names), and its own signature verifies with the
// certificate it carries (at any time: the authority's certificate may have
// expired since). CannotTell when libcrypto cannot make that digest here,
// or when the token carries no certificate to check it with.
enum class TokenCheck { Fits, DoesNotFit, CannotTell };
TokenCheck CheckToken(const der::Bytes& token, const der::Bytes& signatureValue);

// The pieces of an http:// address; false when it is not one.
struct HttpAddress {
    std::string host;
    uint16_t port = 80;
    std::string path = "/";
};
bool ParseHttpAddress(const std::string& url, HttpAddress& out);

} // namespace orv::sign
