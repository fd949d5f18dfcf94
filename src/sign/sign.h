// Code signing of Windows programs (Authenticode with SHA-256): the signer's
// certificate and key read from a PFX file, the signature written into the
// program's certificate table, the check of a signature against the bytes
// it covers, and where the certificate table lies (the single-file menu's
// unpacker looks for its trailer in front of it).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orv::sign {

// A certificate with its private key and the other certificates of its
// chain as the PFX file holds them.
class Identity;

struct IdentityDeleter {
    void operator()(Identity*) const;
};
using IdentityPtr = std::unique_ptr<Identity, IdentityDeleter>;

// Why a PFX file was refused. Each has its own message (PfxErrorText).
enum class PfxError {
    None,
    Unreadable,         // "The certificate file \"%s\" cannot be read."
    Damaged,            // "The certificate file \"%s\" is damaged or is not a PFX file."
    WrongPassword,      // "The password of the certificate file \"%s\" is wrong."
    NoKey,              // "The certificate file \"%s\" holds no private key."
    NotCodeSigning,     // "The certificate \"%s\" may not be used for code signing."
    NoDigitalSignature, // "The certificate \"%s\" may not be used for digital signatures."
    Expired,            // "The certificate \"%s\" expired on %s."
    NotYetValid,        // "The certificate \"%s\" is not valid before %s."
};

struct PfxResult {
    IdentityPtr identity; // set when error is None
    PfxError error = PfxError::None;
    std::string message; // the message for the user; empty when none
};

// Reads a PFX (PKCS#12) file with its password and checks that its
// certificate may sign code now: it has a private key that belongs to it,
// its extended key usage (when it has one) allows code signing, its key
// usage (when it has one) allows digital signatures, and the present moment
// lies within its validity.
PfxResult LoadPfx(const std::string& path, const std::string& password);
// The same from bytes in memory (fileName is used in the messages only).
PfxResult LoadPfxBytes(const std::string& bytes, const std::string& password,
                       const std::string& fileName);

// The message of a refusal with its blanks filled: the file's name, the
// certificate's name (its subject's common name) and a date (2026-12-14).
std::string PfxErrorText(PfxError error, const std::string& fileName, const std::string& subject,
                         const std::string& date);

// The name of the identity's certificate (its subject's common name).
std::string IdentityName(const Identity& identity);

struct SignOptions {
    // An RFC 3161 time-stamp server's address; empty for none.
    std::string timestampUrl;
};

// Signs the program file: any signature it has is removed first, the file
// is padded to a multiple of 8 bytes, its image hash is signed, and the
// certificate table is appended and entered in the optional header, whose
// checksum is then brought up to date. The work is done on a copy beside the
// file that replaces it only when complete, so a failure leaves the file as
// it was. False with a message for the user on failure.
bool SignFile(const std::string& file, const Identity& identity, const SignOptions& options,
              std::string& message);

enum class SignatureState {
    Unsigned,    // no certificate table
    Valid,       // the signed digest equals the file's image hash and the
                 // signature over it verifies with the signer's key
    Mismatch,    // signed, but the bytes changed since
    Damaged,     // the certificate table or the signature cannot be read
    NotPe,       // not a Windows program
    Unsupported, // signed with a digest algorithm that is not checked here
                 // (SHA-256, SHA-384 and SHA-512 are), or one that libcrypto
                 // cannot compute
};

// Checks the file's signature against its bytes (not whether its signer is
// trusted).
SignatureState CheckSignature(const std::string& file);

// Where a program's certificate table lies, from its optional header's
// security directory: file offset and size. head holds the file's first
// bytes (at least its headers with the section table; 4096 are enough for
// any program of ours), fileSize is the length of the whole file. Nothing
// when the file has no table or the entry does not describe one that starts
// after the sections' raw data, at an offset divisible by 8, and ends the
// file.
struct CertificateTable {
    int64_t offset = 0;
    int64_t size = 0;
};
std::optional<CertificateTable> FindCertificateTable(const uint8_t* head, size_t headSize,
                                                     int64_t fileSize);

// Where a program's headers (up to the end of its section table) end, from
// its first bytes; nothing when they do not begin a Windows program.
std::optional<int64_t> ProgramHeadersEnd(const uint8_t* head, size_t headSize);

} // namespace orv::sign
