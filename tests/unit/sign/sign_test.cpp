// Signing real programs with certificates made by the openssl command, each
// signature checked by osslsigncode (an independent verifier) as well as by
// CheckSignature; the PFX refusals with their messages; the single file's
// packed folder found in front of a signature.
// The random generator's failure is brought about through libcrypto's
// replaceable generator methods, which it keeps for such uses.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "sign/sign.h"

#include "base/fsys.h"
#include "base/packfolder.h"
#include "base/stream.h"
#include "sign/der.h"
#include "sign/net.h"
#include "sign/timestamp.h"
#include "startup/startup.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// A resolver that does not answer, for one name: the program's calls of
// getaddrinfo come here (a definition in the program comes before the C
// library's), and every other name goes on to the C library.
namespace {
constexpr const char* kSlowHost = "slow-resolver.orvexa.test";
std::mutex slowMutex;
std::condition_variable slowCv;
bool slowReleased = false;
} // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** res) {
    if (node && std::string(node) == kSlowHost) {
        std::unique_lock<std::mutex> lock(slowMutex);
        slowCv.wait_for(lock, std::chrono::seconds(20), [] { return slowReleased; });
        return EAI_AGAIN;
    }
    using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real ? real(node, service, hints, res) : EAI_FAIL;
}

namespace orv::sign {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

const std::string kData = ORVEXA_TEST_DATA;

// Runs a shell command; its exit code (output in out when given).
int Shell(const std::string& cmd, std::string* out = nullptr) {
    std::string full = cmd + " 2>&1";
    FILE* p = popen(full.c_str(), "r");
    if (!p)
        return -1;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        text.append(buf, n);
    int status = pclose(p);
    if (out)
        *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8) |
           (static_cast<uint8_t>(b[at + 2]) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}

// Offset of the security directory entry, worked out from the headers by
// hand: e_lfanew + signature + file header, then 128 (PE32) or 144 (PE32+).
size_t SecurityEntry(const std::string& pe) {
    size_t opt = U32(pe, 0x3C) + 24;
    return opt + (pe[opt] == 0x0B && pe[opt + 1] == 0x02 ? 144 : 128);
}

// Certificates and PFX files made once for all tests.
class Certs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        const std::string d = dir_->path();
        std::string script = R"(set -e
cd ")" + d + R"("
cat > ca.cnf <<'X'
[ca]
default_ca = own
[own]
dir = .
database = index.txt
new_certs_dir = .
serial = serial
default_md = sha256
policy = any
unique_subject = no
[any]
commonName = supplied
[code]
extendedKeyUsage = codeSigning
X
touch index.txt
echo 1000 > serial
printf 'extendedKeyUsage=codeSigning\n' > code.ext
printf 'extendedKeyUsage=serverAuth\n' > server.ext
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 3650 -subj "/CN=Orvexa Test CA" -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
mk() { # name subject keyalg
  if [ "$3" = ec ]; then
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout $1.key -out $1.csr -subj "/CN=$2"
  else
    openssl req -newkey rsa:2048 -nodes -keyout $1.key -out $1.csr -subj "/CN=$2"
  fi
}
mk signer "Orvexa Test Signer" rsa
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 365 -extfile code.ext -out signer.pem
mk ecsigner "Orvexa EC Signer" ec
openssl x509 -req -in ecsigner.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 365 -extfile code.ext -out ecsigner.pem
mk server "Orvexa Test Server" rsa
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 365 -extfile server.ext -out server.pem
mk old "Orvexa Old Signer" rsa
openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -in old.csr -out old.pem -startdate 20200101000000Z -enddate 20210101000000Z -extensions code -notext
mk future "Orvexa Future Signer" rsa
openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -in future.csr -out future.pem -startdate 20400101000000Z -enddate 20410101000000Z -extensions code -notext
for n in signer ecsigner server old future; do
  openssl pkcs12 -export -in $n.pem -inkey $n.key -certfile ca.pem -out $n.pfx -passout pass:secret
done
openssl pkcs12 -export -nokeys -in signer.pem -out nokey.pfx -passout pass:secret
# Without a MAC: only the password that encrypts its contents guards it.
openssl pkcs12 -export -nomac -in signer.pem -inkey signer.key -certfile ca.pem -out nomac.pfx -passout pass:secret
# A key usage without digitalSignature.
printf 'extendedKeyUsage=codeSigning\nkeyUsage=critical,keyEncipherment\n' > encipher.ext
mk encipher "Orvexa Encipher Only" rsa
openssl x509 -req -in encipher.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 365 -extfile encipher.ext -out encipher.pem
openssl pkcs12 -export -in encipher.pem -inkey encipher.key -certfile ca.pem -out encipher.pfx -passout pass:secret
# A chain of three: the test authority, an intermediate one, the signer.
printf 'basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n' > ca.ext
mk inter "Orvexa Intermediate CA" rsa
openssl x509 -req -in inter.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 365 -extfile ca.ext -out inter.pem
printf 'extendedKeyUsage=codeSigning\nkeyUsage=critical,digitalSignature\n' > leaf.ext
mk chained "Orvexa Chained Signer" rsa
openssl x509 -req -in chained.csr -CA inter.pem -CAkey inter.key -CAcreateserial -days 365 -extfile leaf.ext -out chained.pem
openssl pkcs12 -export -in chained.pem -inkey chained.key -certfile inter.pem -out chained.pfx -passout pass:secret
# An intermediate authority with an ordinary full name (203 bytes of name):
# the signer's issuer and serial number quote it, so the signature holds
# lengths of 128 to 255 bytes, written with their 0x81 prefix.
openssl req -newkey rsa:2048 -nodes -keyout fullca.key -out fullca.csr -subj "/C=DE/ST=Nordrhein-Westfalen/L=Moenchengladbach/O=Orvexa Test Authority GmbH/OU=Code Signing Certificates Department/CN=Orvexa Test Code Signing Authority 2026"
openssl x509 -req -in fullca.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 365 -extfile ca.ext -out fullca.pem
mk fullname "Orvexa Full Name Signer" rsa
openssl x509 -req -in fullname.csr -CA fullca.pem -CAkey fullca.key -CAcreateserial -days 365 -extfile leaf.ext -out fullname.pem
openssl pkcs12 -export -in fullname.pem -inkey fullname.key -certfile fullca.pem -out fullname.pfx -passout pass:secret
# As older exporters write them: certificates under RC2, the key under 3DES.
openssl pkcs12 -export -legacy -in signer.pem -inkey signer.key -out legacy.pfx -passout pass:secret
head -c 700 signer.pfx > truncated.pfx
printf 'not a certificate file\n' > text.pfx
printf 'extendedKeyUsage=critical,timeStamping\n' > tsa.ext
mk tsa "Orvexa Test Time Stamps" rsa
openssl x509 -req -in tsa.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 365 -extfile tsa.ext -out tsa.pem
cat > ts.cnf <<'X'
[tsa]
default_tsa = own
[own]
serial = tsaserial
signer_cert = tsa.pem
signer_key = tsa.key
certs = ca.pem
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
ess_cert_id_alg = sha256
X
)";
        ASSERT_TRUE(WriteFile(d + "/make.sh", script));
        std::string out;
        ASSERT_EQ(Shell("sh '" + d + "/make.sh'", &out), 0) << out;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    static std::string Path(const std::string& name) { return *dir_ / name; }

    static IdentityPtr Load(const std::string& pfx) {
        PfxResult r = LoadPfx(Path(pfx), "secret");
        EXPECT_EQ(r.message, "");
        return std::move(r.identity);
    }

    // osslsigncode's verdict on the file against the test authority.
    static bool Verified(const std::string& file, std::string* out = nullptr) {
        return Shell("osslsigncode verify -CAfile '" + Path("ca.pem") + "' -in '" + file + "'",
                     out) == 0;
    }

    static TempDir* dir_;
};

TempDir* Certs::dir_ = nullptr;

TEST_F(Certs, PfxRefusalsHaveTheirMessages) {
    struct Case {
        const char* file;
        const char* password;
        PfxError error;
        std::string message;
    } cases[] = {
        {"missing.pfx", "secret", PfxError::Unreadable,
         "The certificate file \"" + Path("missing.pfx") + "\" cannot be read."},
        {"truncated.pfx", "secret", PfxError::Damaged,
         "The certificate file \"" + Path("truncated.pfx") + "\" is damaged or is not a PFX file."},
        {"text.pfx", "secret", PfxError::Damaged,
         "The certificate file \"" + Path("text.pfx") + "\" is damaged or is not a PFX file."},
        {"signer.pfx", "Secret", PfxError::WrongPassword,
         "The password of the certificate file \"" + Path("signer.pfx") + "\" is wrong."},
        {"signer.pfx", "", PfxError::WrongPassword,
         "The password of the certificate file \"" + Path("signer.pfx") + "\" is wrong."},
        {"nokey.pfx", "secret", PfxError::NoKey,
         "The certificate file \"" + Path("nokey.pfx") + "\" holds no private key."},
        {"server.pfx", "secret", PfxError::NotCodeSigning,
         "The certificate \"Orvexa Test Server\" may not be used for code signing."},
        {"encipher.pfx", "secret", PfxError::NoDigitalSignature,
         "The certificate \"Orvexa Encipher Only\" may not be used for digital signatures."},
        {"nomac.pfx", "Secret", PfxError::WrongPassword,
         "The password of the certificate file \"" + Path("nomac.pfx") + "\" is wrong."},
        {"old.pfx", "secret", PfxError::Expired,
         "The certificate \"Orvexa Old Signer\" expired on 2021-01-01."},
        {"future.pfx", "secret", PfxError::NotYetValid,
         "The certificate \"Orvexa Future Signer\" is not valid before 2040-01-01."},
    };
    for (const Case& c : cases) {
        PfxResult r = LoadPfx(Path(c.file), c.password);
        EXPECT_EQ(r.error, c.error) << c.file;
        EXPECT_EQ(r.message, c.message) << c.file;
        EXPECT_FALSE(r.identity) << c.file;
    }
    for (const char* file : {"signer.pfx", "legacy.pfx", "nomac.pfx"}) {
        PfxResult good = LoadPfx(Path(file), "secret");
        ASSERT_TRUE(good.identity) << file << ": " << good.message;
        EXPECT_EQ(good.error, PfxError::None);
        EXPECT_EQ(IdentityName(*good.identity), "Orvexa Test Signer");
    }
}

TEST_F(Certs, SignedProgramsVerifyAndOneChangedByteBreaksThem) {
    struct Case {
        const char* program;
        const char* pfx;
    } cases[] = {
        {"launcher.exe", "signer.pfx"},
        {"launcher64.exe", "signer.pfx"},
        {"launcher.exe", "ecsigner.pfx"},
        {"launcher64.exe", "ecsigner.pfx"},
        // Issued by an intermediate authority that only the PFX file
        // holds: the verifier is given the test authority alone.
        {"launcher.exe", "chained.pfx"},
        // Issued by an authority with a full name of 203 bytes.
        {"launcher64.exe", "fullname.pfx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " / " + c.pfx);
        TempDir t;
        std::string exe = t / "prog.exe";
        std::string original = ReadFile(kData + "/pe/" + c.program);
        ASSERT_TRUE(WriteFile(exe, original));
        EXPECT_EQ(CheckSignature(exe), SignatureState::Unsigned);
        IdentityPtr id = Load(c.pfx);
        ASSERT_TRUE(id);
        std::string message;
        ASSERT_TRUE(SignFile(exe, *id, {}, message)) << message;
        EXPECT_EQ(message, "");

        std::string out;
        EXPECT_TRUE(Verified(exe, &out)) << out;
        // osslsigncode computes the checksum itself and names both values
        // only when they differ.
        EXPECT_NE(out.find("PE checksum   : "), std::string::npos) << out;
        EXPECT_EQ(out.find("Calculated PE checksum"), std::string::npos) << out;
        EXPECT_EQ(CheckSignature(exe), SignatureState::Valid);

        // The table follows the original bytes padded to 8 and ends the file.
        std::string signed_ = ReadFile(exe);
        size_t entry = SecurityEntry(signed_);
        uint32_t offset = U32(signed_, entry), size = U32(signed_, entry + 4);
        EXPECT_EQ(offset, (original.size() + 7) / 8 * 8);
        EXPECT_EQ(offset + size, signed_.size());
        EXPECT_EQ(size % 8, 0u);
        EXPECT_EQ(U32(signed_, offset) & 0xFFFF, U32(signed_, offset)); // dwLength
        EXPECT_EQ(U32(signed_, offset + 4), 0x00020200u);               // revision 2.0, PKCS#7

        // One flipped byte in a section.
        std::string changed = signed_;
        changed[original.size() / 2] ^= 0x01;
        ASSERT_TRUE(WriteFile(exe, changed));
        EXPECT_FALSE(Verified(exe));
        EXPECT_EQ(CheckSignature(exe), SignatureState::Mismatch);

        // A byte of the signature value (the table's last DER bytes before
        // its padding), then a table cut short.
        changed = signed_;
        changed[offset + U32(signed_, offset) - 1] ^= 0x01;
        ASSERT_TRUE(WriteFile(exe, changed));
        EXPECT_EQ(CheckSignature(exe), SignatureState::Mismatch);
        ASSERT_TRUE(WriteFile(exe, signed_.substr(0, signed_.size() - 8)));
        EXPECT_EQ(CheckSignature(exe), SignatureState::Damaged);
    }
}

TEST_F(Certs, ResigningLeavesOneSignature) {
    TempDir t;
    std::string exe = t / "prog.exe";
    // An odd length, so the file is padded before its table.
    std::string original = ReadFile(kData + "/pe/launcher.exe") + "tail";
    ASSERT_TRUE(WriteFile(exe, original));
    IdentityPtr rsa = Load("signer.pfx"), ec = Load("ecsigner.pfx");
    ASSERT_TRUE(rsa && ec);
    std::string message;
    ASSERT_TRUE(SignFile(exe, *rsa, {}, message)) << message;
    std::string first = ReadFile(exe);
    ASSERT_TRUE(SignFile(exe, *ec, {}, message)) << message;
    std::string second = ReadFile(exe);
    std::string out;
    EXPECT_TRUE(Verified(exe, &out)) << out;
    EXPECT_NE(out.find("Orvexa EC Signer"), std::string::npos) << out;
    EXPECT_EQ(out.find("Orvexa Test Signer"), std::string::npos) << out;
    // The bytes before the table are those of the first signing.
    size_t entry = SecurityEntry(second);
    uint32_t offset = U32(second, entry);
    EXPECT_EQ(offset, U32(first, entry));
    EXPECT_EQ(offset + U32(second, entry + 4), second.size());
    EXPECT_EQ(second.compare(entry + 8, offset - entry - 8, first, entry + 8, offset - entry - 8),
              0);
    EXPECT_EQ(second.substr(original.size(), offset - original.size()), std::string(4, '\0'));
    EXPECT_EQ(CheckSignature(exe), SignatureState::Valid);
}

TEST_F(Certs, FailuresLeaveTheFileAsItWas) {
    IdentityPtr id = Load("signer.pfx");
    ASSERT_TRUE(id);
    // A port that nothing listens on.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&a), &len), 0);
    close(s);
    std::string closed = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/tsa";

    struct Case {
        std::string content;
        std::string timestamp;
        std::string message; // with FILE for the file's path
    } cases[] = {
        {ReadFile(kData + "/pe/launcher.exe"), closed,
         "The time-stamp server \"" + closed + "\" cannot be reached."},
        {ReadFile(kData + "/pe/launcher64.exe"), "http://orvexa-nowhere.invalid/",
         "The time-stamp server \"http://orvexa-nowhere.invalid/\" cannot be resolved."},
        {ReadFile(kData + "/pe/launcher.exe"), "https://127.0.0.1/",
         "The time-stamp address \"https://127.0.0.1/\" is not an http:// address."},
        {"MZ but nothing more", "", "The file \"FILE\" is not a Windows program."},
    };
    for (const Case& c : cases) {
        TempDir t;
        std::string exe = t / "prog.exe";
        ASSERT_TRUE(WriteFile(exe, c.content));
        SignOptions o;
        o.timestampUrl = c.timestamp;
        std::string message;
        EXPECT_FALSE(SignFile(exe, *id, o, message));
        std::string want = c.message;
        if (size_t at = want.find("FILE"); at != std::string::npos)
            want.replace(at, 4, exe);
        EXPECT_EQ(message, want);
        EXPECT_EQ(ReadFile(exe), c.content);
        std::vector<std::string> names;
        fsys::ListDir(t.path(), false, names);
        EXPECT_EQ(names, std::vector<std::string>{"prog.exe"}) << "nothing else is left";
    }
}

// A time-stamp server on a local port for one request: it answers with a
// real token made by the openssl command for the request it received, or
// for that request changed, or with a token that is not one.
class TimeStampServer {
public:
    enum class Reply {
        Length,     // the token in a body of announced length
        Chunked,    // the same in two chunks
        Refused,    // an HTTP error
        Garbage,    // a body that is no reply at all
        OtherData,  // a real token for another message imprint
        OtherNonce, // a real token for another nonce
        Forged,     // a real token with a byte of its signature changed
        Unsigned,   // granted, with a bare SEQUENCE{signedData} as its token
    };

    TimeStampServer(const std::string& dir, Reply reply) : dir_(dir), reply_(reply) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener_, 1);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TimeStampServer() {
        thread_.join();
        close(listener_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/tsa"; }
    std::string request; // the head of the request as received
    std::string log;     // what the openssl command said

private:
    void Serve() {
        int c = accept(listener_, nullptr, nullptr);
        if (c < 0)
            return;
        std::string in;
        char buf[4096];
        size_t end;
        while ((end = in.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            in.append(buf, static_cast<size_t>(n));
        }
        request = in.substr(0, end);
        size_t at = in.find("Content-Length: ");
        size_t length = at == std::string::npos ? 0 : std::stoul(in.substr(at + 16));
        while (in.size() < end + 4 + length) {
            ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            in.append(buf, static_cast<size_t>(n));
        }
        std::string query = in.substr(end + 4);
        // The request is SEQUENCE{1, SEQUENCE{sha256, OCTET STRING(32)},
        // INTEGER nonce (8 bytes), certReq}: change a byte of either.
        size_t hash = query.find(std::string("\x05\x00\x04\x20", 4));
        size_t nonce = hash == std::string::npos ? hash : query.find("\x02\x08", hash + 36);
        if (reply_ == Reply::OtherData && hash != std::string::npos)
            query[hash + 4] ^= 0x01;
        if (reply_ == Reply::OtherNonce && nonce != std::string::npos)
            query[nonce + 9] ^= 0x01;
        WriteFile(dir_ + "/req.tsq", query);
        Shell("cd '" + dir_ +
                  "' && openssl ts -reply -config ts.cnf -queryfile req.tsq -out resp.tsr",
              &log);
        std::string token = ReadFile(dir_ + "/resp.tsr");
        if (reply_ == Reply::Forged && !token.empty())
            token.back() ^= 0x01; // the last byte of the signature value
        if (reply_ == Reply::Unsigned)
            token = std::string("\x30\x12\x30\x03\x02\x01\x00"
                                "\x30\x0b\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x07\x02",
                                20);
        std::string reply;
        switch (reply_) {
        case Reply::OtherData:
        case Reply::OtherNonce:
        case Reply::Forged:
        case Reply::Unsigned:
        case Reply::Length:
            reply = "HTTP/1.1 200 OK\r\nContent-Type: application/timestamp-reply\r\n"
                    "Content-Length: " +
                    std::to_string(token.size()) + "\r\n\r\n" + token;
            break;
        case Reply::Chunked: {
            char size[16];
            std::snprintf(size, sizeof size, "%zx", token.size() - 10);
            reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\na\r\n" +
                    token.substr(0, 10) + "\r\n" + size + "\r\n" + token.substr(10) +
                    "\r\n0\r\n\r\n";
            break;
        }
        case Reply::Refused:
            reply = "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n";
            break;
        case Reply::Garbage:
            reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";
            break;
        }
        send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(c);
    }

    std::string dir_;
    Reply reply_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(Certs, TimeStampTokenIsRequestedAndEmbedded) {
    IdentityPtr id = Load("signer.pfx");
    ASSERT_TRUE(id);
    const std::string original = ReadFile(kData + "/pe/launcher.exe");
    const char* kNotValid = "sent a time stamp that is not valid for this signature.";
    struct Case {
        TimeStampServer::Reply reply;
        const char* failure; // the end of the message, or nothing when it works
    } cases[] = {
        {TimeStampServer::Reply::Length, nullptr},
        {TimeStampServer::Reply::Chunked, nullptr},
        {TimeStampServer::Reply::Refused, "refused the request."},
        {TimeStampServer::Reply::Garbage, "sent no time stamp."},
        {TimeStampServer::Reply::OtherData, kNotValid},
        {TimeStampServer::Reply::OtherNonce, kNotValid},
        {TimeStampServer::Reply::Forged, kNotValid},
        {TimeStampServer::Reply::Unsigned, kNotValid},
    };
    for (const Case& c : cases) {
        TempDir t;
        std::string exe = t / "prog.exe";
        ASSERT_TRUE(WriteFile(exe, original));
        TimeStampServer server(dir_->path(), c.reply);
        SignOptions o;
        o.timestampUrl = server.Url();
        std::string message;
        bool ok = SignFile(exe, *id, o, message);
        EXPECT_NE(server.request.find("POST /tsa HTTP/1.1\r\n"), std::string::npos);
        EXPECT_NE(server.request.find("\r\nContent-Type: application/timestamp-query"),
                  std::string::npos);
        if (!c.failure) {
            ASSERT_TRUE(ok) << message << "\n" << server.log;
            std::string out;
            EXPECT_EQ(Shell("osslsigncode verify -CAfile '" + Path("ca.pem") + "' -TSA-CAfile '" +
                                Path("ca.pem") + "' -in '" + exe + "'",
                            &out),
                      0)
                << out;
            EXPECT_NE(out.find("Orvexa Test Time Stamps"), std::string::npos) << out;
            EXPECT_NE(out.find("Timestamp Server Signature verification: ok"), std::string::npos)
                << out;
            EXPECT_EQ(CheckSignature(exe), SignatureState::Valid);
            // The token lies outside what the signer signed: a byte changed
            // in it (its authority's signature, or the time it stamps) must
            // still be seen by the check.
            const std::string signedBytes = ReadFile(exe);
            const std::string reply = ReadFile(dir_->path() + "/resp.tsr");
            ASSERT_GT(reply.size(), 200u);
            size_t signatureEnd = signedBytes.find(reply.substr(reply.size() - 32));
            ASSERT_NE(signatureEnd, std::string::npos)
                << "the token ends the reply and is embedded";
            const std::string genTime = "\x18\x0f" + reply.substr(reply.find("\x18\x0f") + 2, 4);
            size_t timeAt = signedBytes.find(genTime);
            ASSERT_NE(timeAt, std::string::npos) << "the stamped time is embedded";
            for (size_t at : {signatureEnd + 31, timeAt + 5}) {
                std::string changed = signedBytes;
                changed[at] ^= 0x01;
                ASSERT_TRUE(WriteFile(exe, changed));
                EXPECT_EQ(CheckSignature(exe), SignatureState::Mismatch) << "byte " << at;
            }
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(message, "The time-stamp server \"" + server.Url() + "\" " + c.failure)
                << server.log;
            EXPECT_TRUE(ReadFile(exe) == original) << "the file is as it was";
            std::vector<std::string> names;
            fsys::ListDir(t.path(), false, names);
            EXPECT_EQ(names, std::vector<std::string>{"prog.exe"}) << "nothing else is left";
        }
    }
}

// A time stamp made for another signer, over the signature's SHA-384 or
// SHA-512 digest, is checked with that digest; a byte changed in it is seen.
TEST_F(Certs, TimeStampsOverOtherDigestsAreCheckedWithTheirOwn) {
    const std::string program = kData + "/pe/launcher.exe";
    for (const char* hash : {"sha384", "sha512"}) {
        SCOPED_TRACE(hash);
        TempDir t;
        std::string exe = t / "stamped.exe", out;
        {
            TimeStampServer server(dir_->path(), TimeStampServer::Reply::Length);
            ASSERT_EQ(Shell("osslsigncode sign -pkcs12 '" + Path("signer.pfx") +
                                "' -pass secret -h " + hash + " -ts " + server.Url() + " -in '" +
                                program + "' -out '" + exe + "'",
                            &out),
                      0)
                << out << server.log;
        }
        EXPECT_EQ(CheckSignature(exe), SignatureState::Valid);
        const std::string stamped = ReadFile(exe);
        const std::string reply = ReadFile(dir_->path() + "/resp.tsr");
        ASSERT_GT(reply.size(), 200u);
        size_t end = stamped.find(reply.substr(reply.size() - 32));
        ASSERT_NE(end, std::string::npos) << "the token is embedded";
        std::string changed = stamped;
        changed[end + 31] ^= 0x01;
        ASSERT_TRUE(WriteFile(exe, changed));
        EXPECT_EQ(CheckSignature(exe), SignatureState::Mismatch);
    }
}

// A single-file menu: the launcher, a packed folder, and the trailer.
std::string SingleFile(const std::string& launcher, const std::string& folder) {
    MemoryStream s;
    s.WriteExact(launcher.data(), launcher.size());
    EXPECT_TRUE(PackFolder(s, folder, false));
    s.WriteI32(static_cast<int32_t>(launcher.size()));
    return std::string(s.Data().begin(), s.Data().end());
}

class NullReporter : public Reporter {
public:
    int Show(const std::string& text, const std::string&, uint32_t flags) override {
        shown.push_back(text);
        return DefaultAnswer(flags);
    }
    std::vector<std::string> shown;
};

TEST_F(Certs, SignedSingleFileStillUnpacksForEveryPadding) {
    IdentityPtr id = Load("signer.pfx");
    ASSERT_TRUE(id);
    std::string launcher = ReadFile(kData + "/pe/launcher.exe");
    ASSERT_EQ(launcher.size() % 8, 0u);
    std::vector<bool> seen(8);
    for (int extra = 0; extra < 8; ++extra) {
        TempDir project, out, tmp;
        // The packed folder's length decides the padding in front of the
        // table: 8 bytes of counts, 4 + 10 of name, 4 of size, then the data.
        std::string data(static_cast<size_t>(40 + extra), '\0'); // zeros: the worst case
        ASSERT_TRUE(WriteFile(project / "autorun.aru", data));
        std::string exe = out / "menu.exe";
        std::string single = SingleFile(launcher, project.path());
        ASSERT_TRUE(WriteFile(exe, single));
        std::string message;
        ASSERT_TRUE(SignFile(exe, *id, {}, message)) << message;
        EXPECT_TRUE(Verified(exe)) << extra;
        std::string signed_ = ReadFile(exe);
        size_t padding = U32(signed_, SecurityEntry(signed_)) - single.size();
        seen[padding] = true;

        NullReporter r;
        std::string created;
        std::string folder = UnpackSingleFile(exe, tmp.path(), r, created);
        EXPECT_EQ(r.shown, std::vector<std::string>{}) << "padding " << padding;
        ASSERT_NE(folder, "") << "padding " << padding;
        EXPECT_EQ(ReadFile(fsys::Join(folder, "autorun.aru")), data) << "padding " << padding;

        // The packed folder after the last section is covered as well.
        signed_[single.size() - 5] ^= 0x20;
        ASSERT_TRUE(WriteFile(exe, signed_));
        EXPECT_FALSE(Verified(exe)) << "padding " << padding;
        EXPECT_EQ(CheckSignature(exe), SignatureState::Mismatch) << "padding " << padding;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 8);
}

TEST_F(Certs, SingleFileBuiltFromASignedLauncherCanBeSigned) {
    // The launcher's own table then lies inside the file, before the packed
    // folder; it is kept as data and the entry points to the new table.
    IdentityPtr id = Load("signer.pfx");
    ASSERT_TRUE(id);
    TempDir project, out, tmp;
    std::string launcher = out / "autorun.exe";
    ASSERT_TRUE(WriteFile(launcher, ReadFile(kData + "/pe/launcher64.exe")));
    std::string message;
    ASSERT_TRUE(SignFile(launcher, *id, {}, message)) << message;
    ASSERT_TRUE(WriteFile(project / "autorun.aru", "project bytes"));
    std::string exe = out / "menu.exe";
    std::string single = SingleFile(ReadFile(launcher), project.path());
    ASSERT_TRUE(WriteFile(exe, single));
    EXPECT_EQ(CheckSignature(exe), SignatureState::Damaged);

    NullReporter r;
    std::string created;
    ASSERT_NE(UnpackSingleFile(exe, tmp.path(), r, created), "") << "unsigned";
    ASSERT_TRUE(SignFile(exe, *id, {}, message)) << message;
    std::string out_;
    EXPECT_TRUE(Verified(exe, &out_)) << out_;
    EXPECT_EQ(CheckSignature(exe), SignatureState::Valid);
    EXPECT_EQ(ReadFile(exe).substr(0, single.size()).substr(SecurityEntry(single) + 8),
              single.substr(SecurityEntry(single) + 8));
    TempDir tmp2;
    std::string folder = UnpackSingleFile(exe, tmp2.path(), r, created);
    EXPECT_EQ(r.shown, std::vector<std::string>{});
    EXPECT_EQ(ReadFile(fsys::Join(folder, "autorun.aru")), "project bytes");
}

// Lengths on each side of the one-, two- and three-byte forms, against the
// bytes DER prescribes, and read back.
TEST(Der, LengthsTakeTheirShortestForm) {
    const struct {
        size_t size;
        der::Bytes header;
    } cases[] = {
        {0, {0x04, 0x00}},
        {127, {0x04, 0x7F}},
        {128, {0x04, 0x81, 0x80}},
        {255, {0x04, 0x81, 0xFF}},
        {256, {0x04, 0x82, 0x01, 0x00}},
        {65535, {0x04, 0x82, 0xFF, 0xFF}},
        {65536, {0x04, 0x83, 0x01, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const der::Bytes contents(c.size, 0xA5);
        const der::Bytes encoded = der::Tlv(der::kOctetString, contents);
        ASSERT_EQ(encoded.size(), c.header.size() + c.size);
        EXPECT_EQ(der::Bytes(encoded.begin(), encoded.begin() + c.header.size()), c.header);
        der::Reader reader(encoded.data(), encoded.size());
        std::optional<der::Node> node = reader.Next(der::kOctetString);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->headerSize, c.header.size());
        EXPECT_EQ(node->size, c.size);
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(FindCertificateTable, OnlyATableThatEndsTheFileCounts) {
    std::string pe = ReadFile(kData + "/pe/launcher.exe");
    ASSERT_EQ(pe.size(), 9728u);
    const int64_t size = static_cast<int64_t>(pe.size()) + 16;
    const size_t entry = SecurityEntry(pe);
    struct Case {
        const char* what;
        uint32_t offset, length;
        bool found;
    } cases[] = {
        {"ends the file", static_cast<uint32_t>(pe.size()), 16, true},
        {"none", 0, 0, false},
        {"short of the end", static_cast<uint32_t>(pe.size()), 8, false},
        {"past the end", static_cast<uint32_t>(pe.size()), 0xFFFFFFF0u, false},
        {"inside the headers", 0x40, static_cast<uint32_t>(size - 0x40), false},
        // objdump -h: the last section (.reloc) starts at 0x2400, and its
        // raw data ends the file at 9,728 bytes.
        {"inside the last section", 0x2400, static_cast<uint32_t>(size - 0x2400), false},
        {"not at a multiple of 8", static_cast<uint32_t>(pe.size() + 4), 12, false},
        {"too small", static_cast<uint32_t>(size - 4), 4, false},
    };
    for (const Case& c : cases) {
        std::string head = pe.substr(0, 4096);
        for (int i = 0; i < 4; ++i) {
            head[entry + i] = static_cast<char>(c.offset >> (8 * i));
            head[entry + 4 + i] = static_cast<char>(c.length >> (8 * i));
        }
        auto t =
            FindCertificateTable(reinterpret_cast<const uint8_t*>(head.data()), head.size(), size);
        EXPECT_EQ(t.has_value(), c.found) << c.what;
        if (t && c.found) {
            EXPECT_EQ(t->offset, c.offset) << c.what;
            EXPECT_EQ(t->size, c.length) << c.what;
        }
    }
    // Heads too short to hold the headers.
    for (size_t n : {size_t{0}, size_t{2}, size_t{0x40}, entry})
        EXPECT_FALSE(FindCertificateTable(reinterpret_cast<const uint8_t*>(pe.data()), n, size));
}

// The command-line signer: the password from a file or standard input, and
// refusals that leave the program untouched.
TEST_F(Certs, ToolSignsChecksAndRefuses) {
    TempDir t;
    std::string a = t / "a.exe", b = t / "b.exe";
    std::string original = ReadFile(kData + "/pe/launcher.exe");
    ASSERT_TRUE(WriteFile(a, original));
    ASSERT_TRUE(WriteFile(b, ReadFile(kData + "/pe/launcher64.exe")));
    ASSERT_TRUE(WriteFile(t / "pw.txt", "secret\r\nsecond line\n"));
    const std::string tool = ORVEXA_SIGN_TOOL;
    std::string out;

    EXPECT_EQ(Shell("'" + tool + "' --check '" + a + "'", &out), 1);
    EXPECT_EQ(out, a + ": Unsigned\n");
    EXPECT_EQ(Shell("'" + tool + "' '" + a + "' --sign '" + Path("signer.pfx") +
                        "' --sign-password-file '" + (t / "pw.txt") + "'",
                    &out),
              0)
        << out;
    EXPECT_EQ(
        Shell("echo secret | '" + tool + "' '" + b + "' --sign '" + Path("signer.pfx") + "'", &out),
        0)
        << out;
    EXPECT_TRUE(Verified(a));
    EXPECT_TRUE(Verified(b));
    EXPECT_EQ(Shell("'" + tool + "' --check '" + a + "' '" + b + "'", &out), 0);
    EXPECT_EQ(out, a + ": Valid\n" + b + ": Valid\n");

    ASSERT_TRUE(WriteFile(a, original));
    struct Case {
        std::string pfx, password, message;
    } cases[] = {
        {"signer.pfx", "wrong",
         "The password of the certificate file \"" + Path("signer.pfx") + "\" is wrong."},
        {"server.pfx", "secret",
         "The certificate \"Orvexa Test Server\" may not be used for code signing."},
        {"old.pfx", "secret", "The certificate \"Orvexa Old Signer\" expired on 2021-01-01."},
        {"truncated.pfx", "secret",
         "The certificate file \"" + Path("truncated.pfx") + "\" is damaged or is not a PFX file."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shell("echo '" + c.password + "' | '" + tool + "' '" + a + "' --sign '" +
                            Path(c.pfx) + "'",
                        &out),
                  1);
        EXPECT_EQ(out, "orvexa-sign: " + c.message + "\n");
        EXPECT_EQ(ReadFile(a), original) << c.pfx;
    }
}

// A port on this machine that nothing listens on.
std::string ClosedPortUrl() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/tsa";
}

// A security directory entry that describes no table at the end of the
// file is refused before anything is written: inside the program it would
// otherwise have the program cut there.
TEST_F(Certs, EntriesThatDescribeNoTableAtTheEndAreRefused) {
    IdentityPtr id = Load("signer.pfx");
    ASSERT_TRUE(id);
    const std::string pe = ReadFile(kData + "/pe/launcher.exe");
    ASSERT_EQ(pe.size(), 9728u); // objdump -h: .reloc's raw data 0x2400-0x2600 ends it
    const uint32_t n = static_cast<uint32_t>(pe.size());
    struct Case {
        const char* what;
        std::string tail; // bytes appended to the program
        uint32_t offset, length;
    } cases[] = {
        {"inside the last section", "", 0x2400, n - 0x2400},
        {"inside the headers", "", 0x40, n - 0x40},
        {"not at a multiple of 8", std::string(16, '\0'), n + 4, 12},
        {"past the end", std::string(16, '\0'), n, 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir t;
        std::string exe = t / "prog.exe";
        std::string content = pe + c.tail;
        size_t entry = SecurityEntry(content);
        for (int i = 0; i < 4; ++i) {
            content[entry + i] = static_cast<char>(c.offset >> (8 * i));
            content[entry + 4 + i] = static_cast<char>(c.length >> (8 * i));
        }
        ASSERT_TRUE(WriteFile(exe, content));
        std::string message;
        EXPECT_FALSE(SignFile(exe, *id, {}, message));
        EXPECT_EQ(message, "The certificate table entry of the file \"" + exe +
                               "\" is damaged; the file is left as it was.");
        EXPECT_TRUE(ReadFile(exe) == content) << "the file is as it was";
        EXPECT_EQ(CheckSignature(exe), SignatureState::Damaged);
        std::vector<std::string> names;
        fsys::ListDir(t.path(), false, names);
        EXPECT_EQ(names, std::vector<std::string>{"prog.exe"});
    }
}

// The copy that is signed takes a new name of its own: a file or a link
// that already has the name the copy used to take is neither overwritten,
// nor followed, nor removed.
TEST_F(Certs, TheSignedCopyTakesANewNameBesideTheFile) {
    IdentityPtr id = Load("signer.pfx");
    ASSERT_TRUE(id);
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a file");
        TempDir t;
        std::string exe = t / "prog.exe", taken = t / "prog.exe.signing", other = t / "other";
        ASSERT_TRUE(WriteFile(exe, ReadFile(kData + "/pe/launcher.exe")));
        ASSERT_TRUE(WriteFile(other, "someone else's file"));
        if (link)
            ASSERT_EQ(symlink(other.c_str(), taken.c_str()), 0);
        else
            ASSERT_TRUE(WriteFile(taken, "someone's own file"));
        std::string message;
        ASSERT_TRUE(SignFile(exe, *id, {}, message)) << message;
        EXPECT_TRUE(Verified(exe));
        EXPECT_EQ(ReadFile(other), "someone else's file");
        struct stat st;
        ASSERT_EQ(lstat(taken.c_str(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), link);
        if (link) {
            char target[4096] = {};
            ASSERT_GT(readlink(taken.c_str(), target, sizeof target - 1), 0);
            EXPECT_EQ(std::string(target), other);
        } else {
            EXPECT_EQ(ReadFile(taken), "someone's own file");
        }
        // Nothing else is left beside them.
        std::vector<std::string> names;
        fsys::ListDir(t.path(), false, names);
        std::sort(names.begin(), names.end());
        std::vector<std::string> want{"other", "prog.exe"};
        if (!link) // a link is not listed
            want.push_back("prog.exe.signing");
        EXPECT_EQ(names, want);
    }
}

// Signatures made by osslsigncode with each of its digest algorithms:
// those checked here verify, the older ones are refused rather than taken
// for SHA-256. And our own signature with only its signer information's
// algorithm changed no longer verifies.
TEST_F(Certs, CheckHonoursTheSignaturesDigestAlgorithms) {
    const std::string program = kData + "/pe/launcher64.exe";
    struct Case {
        const char* hash;
        SignatureState state;
    } cases[] = {
        {"sha256", SignatureState::Valid},    {"sha384", SignatureState::Valid},
        {"sha512", SignatureState::Valid},    {"sha1", SignatureState::Unsupported},
        {"md5", SignatureState::Unsupported},
    };
    TempDir t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hash);
        std::string exe = t / (std::string(c.hash) + ".exe"), out;
        ASSERT_EQ(Shell("osslsigncode sign -pkcs12 '" + Path("signer.pfx") + "' -pass secret -h " +
                            c.hash + " -in '" + program + "' -out '" + exe + "'",
                        &out),
                  0)
            << out;
        EXPECT_TRUE(Verified(exe, &out)) << out;
        EXPECT_EQ(CheckSignature(exe), c.state);
    }

    IdentityPtr id = Load("signer.pfx");
    ASSERT_TRUE(id);
    std::string exe = t / "changed.exe", message;
    ASSERT_TRUE(WriteFile(exe, ReadFile(program)));
    ASSERT_TRUE(SignFile(exe, *id, {}, message)) << message;
    std::string bytes = ReadFile(exe);
    uint32_t offset = U32(bytes, SecurityEntry(bytes));
    // SHA-256's identifier is in the digest algorithms of the signed data,
    // in the image digest, and (the last) in the signer information.
    const std::string sha256("\x06\x09\x60\x86\x48\x01\x65\x03\x04\x02\x01", 11);
    std::vector<size_t> at;
    for (size_t p = bytes.find(sha256, offset); p != std::string::npos;
         p = bytes.find(sha256, p + 1))
        at.push_back(p);
    ASSERT_EQ(at.size(), 3u);
    bytes[at[2] + 10] = 0x02; // SHA-384
    ASSERT_TRUE(WriteFile(exe, bytes));
    EXPECT_FALSE(Verified(exe));
    EXPECT_EQ(CheckSignature(exe), SignatureState::Mismatch);
}

// When libcrypto cannot make a digest (here: no provider offers one with
// the properties asked for), the check says so instead of a mismatch, and
// signing stops with its message, leaving the file as it was.
TEST_F(Certs, DigestsThatCannotBeMadeAreNoMismatch) {
    IdentityPtr id = Load("signer.pfx");
    ASSERT_TRUE(id);
    TempDir t;
    std::string signed_ = t / "signed.exe", plain = t / "plain.exe", message;
    const std::string original = ReadFile(kData + "/pe/launcher.exe");
    ASSERT_TRUE(WriteFile(signed_, original));
    ASSERT_TRUE(WriteFile(plain, original));
    ASSERT_TRUE(SignFile(signed_, *id, {}, message)) << message;

    ASSERT_EQ(EVP_set_default_properties(nullptr, "fips=yes"), 1);
    SignatureState state = CheckSignature(signed_);
    bool ok = SignFile(plain, *id, {}, message);
    ASSERT_EQ(EVP_set_default_properties(nullptr, ""), 1);

    EXPECT_EQ(state, SignatureState::Unsupported);
    EXPECT_FALSE(ok);
    EXPECT_EQ(message,
              "The program \"" + plain + "\" cannot be signed: its digest cannot be computed.");
    EXPECT_TRUE(ReadFile(plain) == original) << "the file is as it was";
    EXPECT_EQ(CheckSignature(signed_), SignatureState::Valid);
}

// Without random numbers there is no nonce: no request is sent.
TEST(TimeStampRequest, NoRandomNumbersNoRequest) {
    static RAND_METHOD failing{};
    failing.bytes = [](unsigned char*, int) { return 0; };
    failing.pseudorand = [](unsigned char*, int) { return 0; };
    failing.status = [] { return 0; };
    std::string url = ClosedPortUrl(), message;
    der::Bytes token;
    ASSERT_EQ(RAND_set_rand_method(&failing), 1);
    bool ok = RequestTimestamp(url, der::Bytes(256, 0x5A), token, message);
    ASSERT_EQ(RAND_set_rand_method(RAND_OpenSSL()), 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, "The time-stamp request to \"" + url +
                           "\" cannot be made: libcrypto cannot make its digest or nonce.");
}

// A resolver that does not answer holds the connection no longer than its
// deadline.
TEST(NameResolution, AResolverThatDoesNotAnswerIsLeftAtTheDeadline) {
    net::Connection c;
    std::string why;
    auto start = net::Clock::now();
    bool ok = c.Open(kSlowHost, 80, start + std::chrono::seconds(1), why);
    double seconds = std::chrono::duration<double>(net::Clock::now() - start).count();
    {
        std::lock_guard<std::mutex> lock(slowMutex);
        slowReleased = true;
    }
    slowCv.notify_all();
    EXPECT_FALSE(ok);
    EXPECT_EQ(why, "did not answer in time");
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 3.0);
    // Names that resolve still do.
    EXPECT_FALSE(c.Open("localhost", 9, net::Clock::now() + std::chrono::seconds(5), why));
    EXPECT_EQ(why, "cannot be reached");
}

// The tool at a terminal: it asks for the password and does not echo what
// is typed.
TEST_F(Certs, ToolDoesNotEchoAPasswordTypedAtATerminal) {
    TempDir t;
    std::string exe = t / "prog.exe";
    ASSERT_TRUE(WriteFile(exe, ReadFile(kData + "/pe/launcher.exe")));
    const std::string tool = ORVEXA_SIGN_TOOL, pfx = Path("signer.pfx");
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(tool.c_str(), tool.c_str(), exe.c_str(), "--sign", pfx.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Everything the terminal shows, until the tool has ended.
    std::string shown;
    auto readFor = [&](int ms, const char* until) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!(until && shown.find(until) != std::string::npos)) {
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            end - std::chrono::steady_clock::now())
                                            .count());
            pollfd p{master, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, left) <= 0)
                return;
            char buf[256];
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0)
                return; // the tool has ended
            shown.append(buf, static_cast<size_t>(n));
        }
    };
    readFor(10000, "Password: ");
    EXPECT_EQ(shown, "Password: ");
    ASSERT_EQ(write(master, "secret\n", 7), 7);
    readFor(30000, nullptr);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) != pid; ++i)
        usleep(50000);
    if (kill(pid, 0) == 0) { // still waiting for a line: the test has failed
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_EQ(shown.find("secret"), std::string::npos) << shown;
    EXPECT_TRUE(Verified(exe));
}

} // namespace
} // namespace orv::sign
