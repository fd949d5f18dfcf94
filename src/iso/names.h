// The names an entry gets on a disc image: the plain ISO 9660 name (upper
// case letters, digits and "_", at most eight characters and a three
// character extension, files ending in ";1") and the Joliet name (the
// original name in UCS-2, at most 64 characters, without a version: readers
// that show names as they are recorded would show the ";1"), each made
// unique within its directory.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orv::iso {

// The longest Joliet identifier in characters.
inline constexpr size_t kJolietMaxChars = 64;

// A name's characters as UTF-16 code units: natively the bytes are UTF-8
// (an invalid byte stands for itself, as in Latin-1), on Windows they are
// the ANSI code page's. Characters outside the basic plane are kept as
// pairs of surrogates; a surrogate without its partner becomes "_".
std::u16string NameToUtf16(const std::string& name);
// The same for the trees that hold UCS-2: characters outside the basic
// plane, which UCS-2 cannot hold, become "_".
std::u16string NameToUcs2(const std::string& name);

// The plain name of a file (with ";1") or a directory, before it is made
// unique: upper case, other characters than A-Z, 0-9 and "_" become "_",
// the name cut to 8 characters and the extension (after the last dot) to 3.
std::string PrimaryName(const std::string& name, bool dir);
// The Joliet name of a file or a directory (no version) before it is made
// unique: characters the Joliet set forbids (controls, * / : ; ? \) become
// "_", and the name is shortened to 64 characters keeping its extension.
std::u16string JolietName(const std::string& name, bool dir);

// The UDF name of a file or a directory before it is made unique: the
// whole name in UTF-16, NUL and "/" (which a file identifier cannot hold)
// as "_", shortened to the 255 bytes of a file identifier keeping its
// extension and never splitting a pair of surrogates.
std::u16string UdfName(const std::string& name, bool dir);

// The volume label of the primary descriptor (d-characters, at most 32)
// and of the Joliet descriptor (at most 16 characters).
std::string PrimaryLabel(const std::string& label);
std::u16string JolietLabel(const std::string& label);

// Makes the names of one directory unique, in place. Two names clash when
// they are equal once their case is folded (FoldCase): a disc is read
// where names ignore case. A later clashing name gets "_N" (plain names)
// or "~N" (Joliet and UDF names), N = 1, 2, ..., before its extension,
// shortened so that it keeps within the limits above. Names that are
// unique as they come are never changed.
void MakePrimaryNamesUnique(std::vector<std::string>& names, const std::vector<bool>& dirs);
void MakeJolietNamesUnique(std::vector<std::u16string>& names, const std::vector<bool>& dirs);
// UDF names: every name is checked against all others; a name that was
// kept whole (keep[i]) takes precedence over one that was shortened or had
// characters replaced, so a changed name never takes the name of a file
// that has it already.
void MakeUdfNamesUnique(std::vector<std::u16string>& names, const std::vector<bool>& dirs,
                        const std::vector<bool>& keep);

} // namespace orv::iso
