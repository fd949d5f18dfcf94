// What the command-line tools take in and print, in UTF-8 as every text
// inside the program is.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace orv {

// The program's arguments, its own name first, in UTF-8. On Windows they
// come from the wide command line: the narrow arguments hold only what the
// ANSI code page can spell, and a look-alike or "?" for every other
// character.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Writes text to standard output or standard error. A Windows console shows
// every character only when it is handed UTF-16 (its own code page has few
// of them), so a console gets UTF-16; a file or a pipe gets the UTF-8
// bytes, which is what scripts and other programs read.
void WriteText(std::FILE* stream, const std::string& text);

// A password from standard input: its first line without the line end, in
// UTF-8. When standard input is a terminal or a Windows console, "Password: "
// is shown on standard error and the characters typed are not echoed (read
// from a Windows console as UTF-16, so that every character survives).
std::string ReadPasswordLine();

} // namespace orv
