// Small text helpers: names compared as the platform compares them (in
// ASCII, or ignoring the case of every script for file names), blanks
// trimmed as the platform's Trim does (every byte up to and including the
// space).
#pragma once

#include <string>
#include <string_view>

namespace orv {

std::string UpperAscii(std::string_view s);
bool SameTextAscii(std::string_view a, std::string_view b);
// A character's case folded as names are compared: letters of every
// script that has case (Latin, Greek, Cyrillic, Armenian, Georgian, ...)
// to one form, so that "П" and "п" are the same letter. It also joins the
// letters that a comparison by upper case joins (dotless i and i, long s
// and s). Surrogates and characters outside the basic plane stand for
// themselves, as in the platform's file names.
char16_t FoldCase(char16_t c);
std::u16string FoldCase(const std::u16string& s);
// Names and paths compared as the platform's file system does: character
// by character (UTF-8), ignoring case (FoldCase).
bool SameFileText(std::string_view a, std::string_view b);
// The number of bytes of s that prefix matches as SameFileText matches
// (the two may differ in length: "ſ" and "s"); npos when s does not start
// with prefix.
size_t FileTextPrefix(std::string_view s, std::string_view prefix);
std::string Trim(std::string_view s);
std::string TrimRight(std::string_view s);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
// Decimal text of a signed number, as written in messages.
std::string IntToStr(long long v);

} // namespace orv
