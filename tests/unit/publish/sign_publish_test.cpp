// Signing what the command-line publisher publishes, checked with an
// independent verifier (osslsigncode) against a test authority made with
// the openssl command.
#include "base/fsys.h"
#include "base/stream.h"
#include "model/project.h"
#include "sign/sign.h"
#include "unit/pe/independent.h"
#include "unit/publish/publish_fixture.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::Quote;

constexpr const char* kPassword = "test-pass";

int Shell(const std::string& command, std::string& output) {
    return test::RunCommand(command + " 2>&1", output);
}

int Publish(const std::string& args, std::string& output) {
    return Shell(Quote(ORVEXA_PUBLISH_TOOL) + " " + args, output);
}

// The authority and its PFX files, made once for the program (making keys
// takes a while).
struct Certificates {
    test::TempDir dir;
    std::string ca = dir / "ca.pem";
    std::string signer = dir / "signer.pfx";
    std::string server = dir / "server.pfx";
    std::string truncated = dir / "truncated.pfx";
    std::string passwordFile = dir / "password.txt";
    bool made = false;

    Certificates() {
        std::string out;
        made = Shell(Quote(ORVEXA_TEST_CERTIFICATES) + " " + Quote(dir.path()) + " " + kPassword,
                     out) == 0;
        EXPECT_TRUE(made) << out;
        // The first line counts, without its line end.
        test::WriteFile(passwordFile, std::string(kPassword) + "\r\nnot this line\n");
    }
};

const Certificates& Pki() {
    static Certificates pki;
    return pki;
}

bool Verifies(const std::string& file, std::string& out) {
    return Shell("osslsigncode verify -CAfile " + Quote(Pki().ca) + " -in " + Quote(file), out) ==
           0;
}

void WriteProject(const std::string& folder) {
    model::TAuProject p;
    p.CDLabel = "SIGNED";
    RecordingReporter r;
    ASSERT_TRUE(model::WriteProjectFile(p, fsys::Join(folder, "autorun.aru"), "", r));
}

std::string SignArgs() {
    return " --sign " + Quote(Pki().signer) + " --sign-password-file " + Quote(Pki().passwordFile);
}

// The single file and the launcher both verify; one changed byte anywhere
// in what the signature covers fails.
TEST(PublishSigning, SignedSingleFileAndLauncherVerifyAndAFlippedByteFails) {
    ASSERT_TRUE(Pki().made);
    for (test::PeFormat format : test::kPeFormats) {
        SCOPED_TRACE(test::FormatName(format));
        test::PublishFixture fx(format);
        WriteProject(fx.projectFolder);
        ASSERT_TRUE(test::WriteFile(fx.Project("readme.txt"), "packed into the menu"));
        std::string menu = fx.root / "menu.exe", out;
        ASSERT_EQ(Publish(Quote(fx.projectFolder) + " --launcher " + Quote(fx.program) +
                              " --single-file " + Quote(menu) + SignArgs(),
                          out),
                  0)
            << out;
        EXPECT_TRUE(Verifies(menu, out)) << out;
        EXPECT_TRUE(Verifies(fx.Project("autorun.exe"), out)) << out;
        EXPECT_EQ(sign::CheckSignature(menu), sign::SignatureState::Valid);

        std::string bytes = test::ReadFile(menu);
        std::string launcherSize = std::to_string(test::ReadFile(fx.Project("autorun.exe")).size());
        // In the launcher's code and in the packed folder.
        for (size_t at : {size_t{0x200}, bytes.size() / 2 + 16}) {
            std::string flipped = bytes;
            flipped[at] = static_cast<char>(flipped[at] ^ 0x01);
            std::string copy = fx.root / "flipped.exe";
            ASSERT_TRUE(test::WriteFile(copy, flipped));
            EXPECT_FALSE(Verifies(copy, out)) << "byte " << at << " of " << launcherSize << "\n"
                                              << out;
            EXPECT_EQ(sign::CheckSignature(copy), sign::SignatureState::Mismatch) << at;
        }
    }
}

// The password from standard input; a launcher patched after signing is
// reported, signed again on request, and a single file built from it
// without signing carries no stale signature.
TEST(PublishSigning, PasswordFromInputStaleLauncherAndUnsignedSingleFile) {
    ASSERT_TRUE(Pki().made);
    test::PublishFixture fx;
    WriteProject(fx.projectFolder);
    std::string launcher = fx.Project("autorun.exe"), out;
    ASSERT_EQ(Shell("printf 'test-pass\\n' | " + Quote(ORVEXA_PUBLISH_TOOL) + " " +
                        Quote(fx.projectFolder) + " --launcher " + Quote(fx.program) + " --sign " +
                        Quote(Pki().signer),
                    out),
              0)
        << out;
    EXPECT_TRUE(Verifies(launcher, out)) << out;

    // Patching the file information breaks the signature: said by name.
    ASSERT_EQ(Publish(Quote(fx.projectFolder) + " --file-info Menu ACME 2026", out), 0) << out;
    EXPECT_NE(out.find("orvexa-publish: warning: The signature of \"" + launcher +
                       "\" no longer matches its contents; sign it again or publish without "
                       "signing.\n"),
              std::string::npos)
        << out;
    EXPECT_FALSE(Verifies(launcher, out));

    // Built without signing: the launcher's table is left out, so the file
    // ends with the offset of the packed folder and has no signature.
    std::optional<sign::CertificateTable> table;
    {
        std::string head = test::ReadFile(launcher);
        table = sign::FindCertificateTable(reinterpret_cast<const uint8_t*>(head.data()),
                                           std::min<size_t>(head.size(), 4096),
                                           static_cast<int64_t>(head.size()));
        ASSERT_TRUE(table.has_value());
    }
    std::string menu = fx.root / "menu.exe";
    ASSERT_EQ(Publish(Quote(fx.projectFolder) + " --single-file " + Quote(menu), out), 0) << out;
    std::string file = test::ReadFile(menu);
    MemoryStream tail(file.data() + file.size() - 4, 4);
    EXPECT_EQ(tail.ReadI32(), static_cast<int32_t>(table->offset));
    EXPECT_EQ(sign::CheckSignature(menu), sign::SignatureState::Unsigned);

    // Signed again alone: one valid signature, no warning any more.
    ASSERT_EQ(Publish(Quote(fx.projectFolder) + SignArgs(), out), 0) << out;
    EXPECT_TRUE(Verifies(launcher, out)) << out;
    EXPECT_NE(out.find("Number of verified signatures: 1\n"), std::string::npos) << out;
    ASSERT_EQ(Publish(Quote(fx.projectFolder) + SignArgs(), out), 0) << out;
    EXPECT_EQ(out.find("no longer matches"), std::string::npos) << out;
}

// A refused certificate stops before any step: no launcher files, no
// single file, the message says why.
TEST(PublishSigning, RefusedCertificateExitsOneAndWritesNothing) {
    ASSERT_TRUE(Pki().made);
    std::string wrongPassword = Pki().dir / "wrong.txt";
    ASSERT_TRUE(test::WriteFile(wrongPassword, "not-the-pass\n"));
    struct Case {
        std::string pfx, passwordFile, message;
    } cases[] = {
        {Pki().signer, wrongPassword, "The password of the certificate file"},
        {Pki().server, Pki().passwordFile, "may not be used for code signing"},
        {Pki().truncated, Pki().passwordFile, "is damaged or is not a PFX file"},
        {Pki().signer, Pki().dir / "none.txt", "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pfx + " " + c.passwordFile);
        test::PublishFixture fx;
        WriteProject(fx.projectFolder);
        std::string menu = fx.root / "menu.exe", iso = fx.root / "cd.iso", out;
        EXPECT_EQ(Publish(Quote(fx.projectFolder) + " --launcher " + Quote(fx.program) +
                              " --single-file " + Quote(menu) + " --iso " + Quote(iso) +
                              " --sign " + Quote(c.pfx) + " --sign-password-file " +
                              Quote(c.passwordFile),
                          out),
                  1);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        std::vector<std::string> files;
        fsys::ListDir(fx.projectFolder, false, files);
        EXPECT_EQ(files, std::vector<std::string>{"autorun.aru"});
        EXPECT_FALSE(fsys::FileExists(menu));
        EXPECT_FALSE(fsys::FileExists(iso));
    }
    // Signing that fails (the time-stamp server does not answer) leaves no
    // single file behind, not even a partial one.
    {
        test::PublishFixture fx;
        WriteProject(fx.projectFolder);
        std::string out, menu = fx.root / "menu.exe";
        ASSERT_EQ(Publish(Quote(fx.projectFolder) + " --launcher " + Quote(fx.program), out), 0)
            << out;
        EXPECT_EQ(Publish(Quote(fx.projectFolder) + " --single-file " + Quote(menu) + SignArgs() +
                              " --timestamp http://127.0.0.1:9/",
                          out),
                  1)
            << out;
        std::vector<std::string> files;
        fsys::ListDir(fx.root.path(), false, files);
        EXPECT_EQ(files, std::vector<std::string>{}) << out;
        EXPECT_EQ(sign::CheckSignature(fx.Project("autorun.exe")), sign::SignatureState::Unsigned);
    }
    std::string out;
    EXPECT_EQ(Publish("folder --iso cd.iso --timestamp http://127.0.0.1:9/", out), 2) << out;
    EXPECT_NE(out.find("need --sign"), std::string::npos) << out;
}

} // namespace
} // namespace orv
