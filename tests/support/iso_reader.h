// A reader of ISO 9660 images with Joliet names for tests, written from the
// published format description and kept apart from the writer: it lists
// both trees and checks every rule it knows, collecting each broken rule as
// a text in problems.
//
// Checked: the system area is followed by a primary descriptor, a Joliet
// descriptor (escape sequence %/@, %/C or %/E) and a terminator; the
// both-endian fields of the descriptors and of every directory record carry
// the same value in both halves; the volume size matches the bytes; every
// directory record lies within one sector, "." and ".." come first and
// point at the directory and its parent, the records are in identifier
// order and no two names clash, not even by case (upper case of the C
// library's UTF-8 locale, or of Windows); primary names are d-characters with ";1"
// on files and the primary tree is at most eight levels deep; Joliet names
// are UCS-2 without the forbidden characters (";" included: they carry no
// version), at most 64 characters; the
// path tables in both byte orders list the directories of their tree in
// the required order with the right extents and parents; and no two laid
// out areas (descriptors, path tables, directories, file contents) overlap
// or leave the volume.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::test {

struct IsoEntry {
    std::string path; // "/"-separated; Joliet names as UTF-8, primary ones with ";1"
    bool dir = false;
    uint32_t extent = 0;
    uint32_t size = 0;
    int level = 1; // the root's children's directories are level 2
};

struct IsoVolume {
    bool readable = false; // the file could be read at all
    uint32_t blocks = 0;
    std::string primaryLabel; // blanks at the end removed
    std::string jolietLabel;  // UTF-8, blanks at the end removed
    std::vector<IsoEntry> primary, joliet;
    std::vector<std::string> problems;
    std::vector<uint8_t> bytes;

    // A file's content as recorded by its entry.
    std::string Content(const IsoEntry& e) const;
    // The entry of a path in a tree, or nullptr.
    const IsoEntry* Find(const std::vector<IsoEntry>& tree, const std::string& path) const;
};

IsoVolume ReadIsoImage(const std::string& path);

// UTF-16 code units as UTF-8 (a pair of surrogates as its character).
std::string Utf8(const std::u16string& s);

} // namespace orv::test
