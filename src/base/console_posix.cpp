#include "base/console.h"

#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace orv {

namespace {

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

} // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void WriteText(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

std::string ReadPasswordLine() {
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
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
    std::string line;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (terminal) {
        if (echoOff)
            tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        echoOff = 0;
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        std::fputs("\n", stderr); // the line end that was not echoed
    }
    return line;
}

} // namespace orv
