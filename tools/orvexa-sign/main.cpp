// orvexa-sign FILE... --sign CERT.pfx [--sign-password-file FILE] [--timestamp URL]
// orvexa-sign --check FILE...
// Signs each program with the certificate of the PFX file, or prints each
// program's signature state. The password comes from the first line of the
// password file, or from standard input when no file is named; never from
// the command line. Typed at a terminal it is not shown.
#include "base/fsys.h"
#include "sign/sign.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <termios.h>
#include <unistd.h>
#endif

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

#ifndef _WIN32
// The terminal's settings while echo is off, given back should the program
// be stopped at the prompt.
termios savedTerminal;
volatile std::sig_atomic_t echoOff = 0;

void RestoreAndStop(int sig) {
    if (echoOff)
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
#endif

// The password from standard input: its first line. When that is a
// terminal (or a Windows console), a prompt goes to standard error and the
// characters typed are not echoed.
std::string ReadPassword() {
#ifdef _WIN32
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    bool console = in != INVALID_HANDLE_VALUE && GetConsoleMode(in, &mode);
    if (console) {
        std::fputs("Password: ", stderr);
        SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    }
#else
    bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    if (terminal) {
        std::signal(SIGINT, RestoreAndStop);
        std::signal(SIGTERM, RestoreAndStop);
        std::signal(SIGHUP, RestoreAndStop);
        // Echo off before the prompt: what is typed once it shows is not
        // shown, nor thrown away.
        termios quiet = savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        echoOff = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
        std::fputs("Password: ", stderr);
    }
#endif
    std::string line;
    std::getline(std::cin, line);
#ifdef _WIN32
    if (console) {
        SetConsoleMode(in, mode);
        std::fputs("\n", stderr); // the line end that was not echoed
    }
#else
    if (terminal) {
        if (echoOff)
            tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        echoOff = 0;
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        std::fputs("\n", stderr);
    }
#endif
    return FirstLine(line);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string pfx, passwordFile, timestamp;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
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
            std::printf("%s: %s\n", f.c_str(), StateText(s));
            if (s != orv::sign::SignatureState::Valid)
                rc = 1;
        }
        return rc;
    }

    std::string password;
    if (!passwordFile.empty()) {
        std::vector<uint8_t> bytes;
        if (!orv::fsys::ReadFileBytes(passwordFile, 1 << 16, bytes)) {
            std::fprintf(stderr, "orvexa-sign: the password file \"%s\" cannot be read.\n",
                         passwordFile.c_str());
            return 1;
        }
        password = FirstLine(std::string(bytes.begin(), bytes.end()));
    } else {
        password = ReadPassword();
    }
    orv::sign::PfxResult id = orv::sign::LoadPfx(pfx, password);
    if (!id.identity) {
        std::fprintf(stderr, "orvexa-sign: %s\n", id.message.c_str());
        return 1;
    }
    orv::sign::SignOptions options;
    options.timestampUrl = timestamp;
    int rc = 0;
    for (const std::string& f : files) {
        std::string message;
        if (!orv::sign::SignFile(f, *id.identity, options, message)) {
            std::fprintf(stderr, "orvexa-sign: %s\n", message.c_str());
            rc = 1;
        }
    }
    return rc;
}
