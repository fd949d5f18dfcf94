// Paths are UTF-8 text in the program, while std::filesystem on Windows
// reads and writes narrow strings in the ANSI code page: every path made
// from text, or turned into text, goes through these two.
#pragma once

#include <filesystem>
#include <string>

namespace orv {

inline std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string TextOf(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

} // namespace orv
