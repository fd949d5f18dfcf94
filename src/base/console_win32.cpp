/*
 * Windows console input and output for the command-line tools. Arguments come from the wide
 * command line, text for a console goes out as UTF-16 through WriteConsoleW, and a password typed
 * at a console is read as UTF-16 with echo off. Widen and Narrow convert in each direction. Files
 * and pipes take the same narrow C runtime path as the POSIX build.
 */
#include "base/console.h"

#include "base/ansi.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>

namespace orv {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    int count = 0;
    // When the wide command line cannot be split, the narrow argv is returned unchanged.
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        std::vector<std::string> args;
        for (int i = 0; i < count; ++i)
            args.push_back(Narrow(wide[i]));
        LocalFree(wide);
        return args;
    }
    return std::vector<std::string>(argv, argv + argc);
}

void WriteText(std::FILE* stream, const std::string& text) {
    // Flushes the C stream first, so that anything it buffered is written before text sent
    // straight to the handle.
    std::fflush(stream);
    HANDLE h = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (h && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode)) {
        const std::wstring wide = Widen(text);
        DWORD written = 0;
        WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

std::string ReadPasswordLine() {
    std::string line;
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (in && in != INVALID_HANDLE_VALUE && GetConsoleMode(in, &mode)) {
        std::fputs("Password: ", stderr);
        std::fflush(stderr);
        SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
        std::wstring wide;
        wchar_t c = 0;
        DWORD read = 0;
        while (ReadConsoleW(in, &c, 1, &read, nullptr) && read == 1 && c != L'\n')
            wide += c;
        SetConsoleMode(in, mode);
        std::fputs("\n", stderr); // the line end that was not echoed
        if (!wide.empty() && wide.back() == L'\r')
            wide.pop_back();
        line = Narrow(wide);
        std::fill(wide.begin(), wide.end(), L'\0');
        return line;
    }
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line += static_cast<char>(c);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace orv
