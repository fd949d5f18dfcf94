// orvexa-sign FILE... --sign CERT.pfx [--sign-password-file FILE] [--timestamp URL]
// orvexa-sign --check FILE...
// Signs each program with the certificate of the PFX file, or prints each
// program's signature state. The password comes from the first line of the
// password file, or from standard input when no file is named; never from
// the command line. Typed at a terminal or console it is not shown.
#include "base/console.h"
#include "base/fsys.h"
#include "sign/sign.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: orvexa-sign FILE... --sign CERT.pfx [--sign-password-file FILE] "
                         "[--timestamp URL]\n"
                         "       orvexa-sign --check FILE...\n");
    return 2;
}

const char* StateText(orv::sign::SignatureState s) {
    using orv::sign::SignatureState;
    switch (s) {
    case SignatureState::Unsigned:
        return "Unsigned";
    case SignatureState::Valid:
        return "Valid";
    case SignatureState::Mismatch:
        return "Mismatch";
    case SignatureState::Damaged:
        return "Damaged";
    case SignatureState::NotPe:
        return "NotPe";
    case SignatureState::Unsupported:
        return "Unsupported";
    }
    return "?";
}

// The first line of text without its line end.
std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

int main(int argc, char** argv) {
    // Names in any script: the arguments in UTF-8, whatever the code page.
    const std::vector<std::string> args = orv::CommandLineArguments(argc, argv);
    std::vector<std::string> files;
    std::string pfx, passwordFile, timestamp;
    bool check = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        if (a == "--check") {
            check = true;
        } else if (a == "--sign") {
            if (!value(pfx))
                return Usage();
        } else if (a == "--sign-password-file") {
            if (!value(passwordFile))
                return Usage();
        } else if (a == "--timestamp") {
            if (!value(timestamp))
                return Usage();
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return Usage();
        } else {
            files.push_back(a);
        }
    }
    if (files.empty() || check == !pfx.empty())
        return Usage();

    if (check) {
        int rc = 0;
        for (const std::string& f : files) {
            orv::sign::SignatureState s = orv::sign::CheckSignature(f);
            orv::WriteText(stdout, f + ": " + StateText(s) + "\n");
            if (s != orv::sign::SignatureState::Valid)
                rc = 1;
        }
        return rc;
    }

    std::string password;
    if (!passwordFile.empty()) {
        std::vector<uint8_t> bytes;
        if (!orv::fsys::ReadFileBytes(passwordFile, 1 << 16, bytes)) {
            orv::WriteText(stderr, "orvexa-sign: the password file \"" + passwordFile +
                                       "\" cannot be read.\n");
            return 1;
        }
        password = FirstLine(std::string(bytes.begin(), bytes.end()));
    } else {
        password = orv::ReadPasswordLine();
    }
    orv::sign::PfxResult id = orv::sign::LoadPfx(pfx, password);
    if (!id.identity) {
        orv::WriteText(stderr, "orvexa-sign: " + id.message + "\n");
        return 1;
    }
    orv::sign::SignOptions options;
    options.timestampUrl = timestamp;
    int rc = 0;
    for (const std::string& f : files) {
        std::string message;
        if (!orv::sign::SignFile(f, *id.identity, options, message)) {
            orv::WriteText(stderr, "orvexa-sign: " + message + "\n");
            rc = 1;
        }
    }
    return rc;
}
