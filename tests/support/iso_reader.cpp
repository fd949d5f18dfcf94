/*
 * Reads an ISO 9660 image with a Joliet tree into an IsoVolume and records every rule it finds
 * broken as a text in problems. ReadIsoImage loads the bytes and hands them to Reader, whose Run
 * checks the system area and the descriptors. It then walks the primary and Joliet directory trees
 * through ReadTree and checks each tree's path tables against that walk. While doing so it gathers
 * every laid-out byte range in ranges_, so that overlaps and areas past the end can be found once
 * both trees are read. Utf8, Content and Find are helpers that tests use on the result.
 */
#include "support/iso_reader.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#ifdef _WIN32
#include <windows.h>
#else
#include <locale.h>
#include <wctype.h>
#endif

namespace orv::test {
namespace {

constexpr uint32_t kSector = 2048;

// A character in upper case as the platform has it: the C library's UTF-8
// locale, or Windows itself.
char16_t Upper(char16_t c) {
    // A lone surrogate half has no case of its own, so it is returned as it is rather than passed
    // to the platform.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
#ifdef _WIN32
    // CharUpperW, given a pointer value whose high word is zero, upper-cases that one character in
    // place of a string and returns it in the low word.
    return char16_t(
        reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t(c)))));
#else
    // The locale is created once and kept. If newlocale cannot find C.UTF-8 it yields 0, and
    // characters then come back unchanged.
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return utf8 ? char16_t(towupper_l(wint_t(c), utf8)) : c;
#endif
}

// A half-open byte interval [start, end) of the image, with a label that names it in overlap and
// out-of-volume problems.
struct Range {
    uint64_t start, end; // bytes
    std::string what;
};

// One directory found by the walk. id is compared byte for byte with path table entries, key
// orders siblings there, and level and parentIndex give the numbering.
struct Dir {
    uint32_t extent, size;
    std::string path;
    std::vector<uint8_t> id; // identifier bytes as recorded
    std::u16string key;      // the identifier's characters
    int level;
    int parentIndex; // index into the list of directories, -1 for the root
};

class Reader {
public:
    explicit Reader(IsoVolume& v) : v_(v) {}

    // Checks run in order and stop early only when later reads would index past the bytes: a short
    // image, or a missing primary or Joliet descriptor.
    void Run() {
        const auto& b = v_.bytes;
        if (b.size() % kSector != 0)
            Problem("the image is not a whole number of 2048-byte sectors");
        // Sixteen system-area sectors plus primary, Joliet and terminator descriptors make 19.
        // Everything below reads at least this far without a further size check.
        if (b.size() < 19 * kSector) {
            Problem("the image is shorter than the system area and three descriptors");
            return;
        }
        for (size_t i = 0; i < 16 * kSector; ++i)
            if (b[i] != 0) {
                Problem("the system area is not empty");
                break;
            }
        const uint8_t* pvd = nullptr;
        const uint8_t* svd = nullptr;
        bool terminated = false;
        // The scan starts at sector 16 and stops at the first sector without the standard
        // identifier and version, or at a terminator of type 255.
        for (uint32_t s = 16; s * kSector + kSector <= b.size(); ++s) {
            const uint8_t* d = &b[s * kSector];
            if (std::string(reinterpret_cast<const char*>(d + 1), 5) != "CD001" || d[6] != 1) {
                Problem("sector " + std::to_string(s) + " is not a volume descriptor");
                break;
            }
            Add(s * uint64_t(kSector), (s + 1) * uint64_t(kSector), "descriptor");
            if (d[0] == 255) {
                terminated = true;
                break;
            }
            // Only the first type-1 descriptor is taken; any later one is only recorded as a
            // range.
            if (d[0] == 1 && !pvd) {
                if (s != 16)
                    Problem("the primary descriptor is not the first");
                pvd = d;
            } else if (d[0] == 2) {
                std::string esc(reinterpret_cast<const char*>(d + 88), 3);
                if (esc == "%/@" || esc == "%/C" || esc == "%/E")
                    svd = d;
            }
        }
        if (!terminated)
            Problem("no terminator after the descriptors");
        if (!pvd || !svd) {
            Problem(!pvd ? "no primary descriptor" : "no Joliet descriptor");
            return;
        }
        // blocks keeps the little-endian half even when Both32 reports that the halves differ.
        v_.blocks = Both32(pvd + 80, "volume size");
        if (uint64_t(v_.blocks) * kSector != b.size())
            Problem("the volume size " + std::to_string(v_.blocks) +
                    " does not match the image's sectors");
        if (Both32(svd + 80, "Joliet volume size") != v_.blocks)
            Problem("the two descriptors give different volume sizes");
        for (const uint8_t* d : {pvd, svd}) {
            if (Both16(d + 120, "volume set size") != 1 || Both16(d + 124, "sequence") != 1)
                Problem("volume set size or sequence number is not 1");
            if (Both16(d + 128, "block size") != kSector)
                Problem("the logical block size is not 2048");
            if (d[881] != 1)
                Problem("the file structure version is not 1");
            // These four 17-byte time fields are checked only in their first 16 characters, which
            // must all be digits.
            for (int off : {813, 830, 847, 864})
                for (int k = 0; k < 16; ++k)
                    if (d[off + k] < '0' || d[off + k] > '9')
                        Problem("a descriptor time holds a non-digit");
        }
        v_.primaryLabel = std::string(reinterpret_cast<const char*>(pvd + 40), 32);
        for (char c : v_.primaryLabel)
            if (!(c == ' ' || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
                Problem("the primary volume label holds a character outside the d-characters");
        // The primary label is cut at trailing blanks only. The Joliet label below is also cut at
        // trailing NUL units.
        while (!v_.primaryLabel.empty() && v_.primaryLabel.back() == ' ')
            v_.primaryLabel.pop_back();
        std::u16string jl = Ucs2(svd + 40, 32);
        while (!jl.empty() && (jl.back() == u' ' || jl.back() == 0))
            jl.pop_back();
        v_.jolietLabel = Utf8(jl);

        ReadTree(pvd, false, v_.primary);
        ReadTree(svd, true, v_.joliet);

        // After sorting by start, only neighbours are compared, so an overlap is reported for
        // adjacent pairs.
        std::sort(ranges_.begin(), ranges_.end(),
                  [](const Range& a, const Range& c) { return a.start < c.start; });
        for (size_t i = 0; i + 1 < ranges_.size(); ++i)
            if (ranges_[i].end > ranges_[i + 1].start &&
                !(ranges_[i].start == ranges_[i + 1].start &&
                  ranges_[i].end == ranges_[i + 1].end && ranges_[i].what == "file" &&
                  ranges_[i + 1].what == "file"))
                Problem(ranges_[i].what + " and " + ranges_[i + 1].what + " overlap");
        for (const auto& r : ranges_)
            if (r.end > b.size())
                Problem(r.what + " lies beyond the end of the volume");
    }

private:
    IsoVolume& v_;
    std::vector<Range> ranges_;
    std::set<std::pair<uint64_t, uint64_t>> fileRanges_;

    // Each message is stored once, so a rule broken many times (say by every record of a
    // directory) shows up as a single text.
    void Problem(const std::string& p) {
        if (std::find(v_.problems.begin(), v_.problems.end(), p) == v_.problems.end())
            v_.problems.push_back(p);
    }
    // Empty ranges, such as a zero-length directory, are dropped so they cannot count as
    // overlapping.
    void Add(uint64_t start, uint64_t end, const std::string& what) {
        if (end > start)
            ranges_.push_back({start, end, what});
    }

    static uint32_t Le32(const uint8_t* p) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    static uint32_t Be32(const uint8_t* p) {
        return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
    }
    static uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
    static uint16_t Be16(const uint8_t* p) { return uint16_t(p[1] | p[0] << 8); }
    // Both-endian fields hold the value little-endian and then big-endian. The little-endian half
    // is returned even on mismatch, so callers go on with that value.
    uint32_t Both32(const uint8_t* p, const char* what) {
        if (Le32(p) != Be32(p + 4))
            Problem(std::string("the two byte orders of the ") + what + " differ");
        return Le32(p);
    }
    uint16_t Both16(const uint8_t* p, const char* what) {
        if (Le16(p) != Be16(p + 2))
            Problem(std::string("the two byte orders of the ") + what + " differ");
        return Le16(p);
    }
    // Joliet text is big-endian UCS-2: bytes 0x00 0x41 give u'A'. A trailing odd byte is ignored.
    static std::u16string Ucs2(const uint8_t* p, size_t bytes) {
        std::u16string s;
        for (size_t i = 0; i + 1 < bytes; i += 2)
            s += char16_t(p[i] << 8 | p[i + 1]);
        return s;
    }

    static bool DChar(uint8_t c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }

    // The sort key of an identifier: the name, then the extension, each
    // padded with blanks, then the version (higher first; all are ;1 here).
    static std::pair<std::u16string, std::u16string> Key(const std::u16string& id, bool dir) {
        // Directory identifiers are never split. For a file, "A.B.C;1" loses ";1" and splits at
        // the last dot into {"A.B", "C"}, so the version never affects the order.
        std::u16string rest = id;
        size_t semi = dir ? std::u16string::npos : rest.rfind(u';');
        if (semi != std::u16string::npos)
            rest.resize(semi);
        size_t dot = dir ? std::u16string::npos : rest.rfind(u'.');
        if (dot == std::u16string::npos)
            return {rest, u""};
        return {rest.substr(0, dot), rest.substr(dot + 1)};
    }
    // The shorter string is treated as padded with blanks. So "AB" and "AB " compare equal, and
    // "A" sorts before "A-" because the blank, 0x20, is below '-', 0x2D.
    static bool PaddedLess(const std::u16string& a, const std::u16string& b) {
        size_t n = std::max(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            char16_t x = i < a.size() ? a[i] : u' ';
            char16_t y = i < b.size() ? b[i] : u' ';
            if (x != y)
                return x < y;
        }
        return false;
    }
    // The name decides first; the extension only breaks ties.
    static bool IdLess(const std::u16string& a, bool aDir, const std::u16string& b, bool bDir) {
        auto ka = Key(a, aDir), kb = Key(b, bDir);
        if (ka.first != kb.first)
            return PaddedLess(ka.first, kb.first);
        return PaddedLess(ka.second, kb.second);
    }

    // Problems are prefixed with the record's path. Directories need 1 to 31 d-characters. Files
    // need a '.' before the first ';', version "1", and at most 30 characters of name plus
    // extension.
    void CheckPrimaryName(const std::string& id, bool dir, const std::string& where) {
        auto bad = [&](const std::string& why) { Problem("\"" + where + "\": " + why); };
        if (dir) {
            if (id.empty() || id.size() > 31)
                bad("a directory identifier must hold 1 to 31 characters");
            for (char c : id)
                if (!DChar(uint8_t(c)))
                    bad("a directory identifier holds a character outside the d-characters");
            return;
        }
        // find takes the first '.', so for "A.B.TXT;1" the extension is "B.TXT". The later check
        // then reports the second dot as outside the d-characters.
        size_t dot = id.find('.'), semi = id.find(';');
        if (dot == std::string::npos || semi == std::string::npos || semi < dot)
            return bad("a file identifier needs a \".\" and a \";\"");
        if (id.substr(semi + 1) != "1")
            bad("the file version is not 1");
        std::string name = id.substr(0, dot), ext = id.substr(dot + 1, semi - dot - 1);
        if (name.empty() && ext.empty())
            bad("a file identifier has neither a name nor an extension");
        if (name.size() + ext.size() > 30)
            bad("a file identifier is longer than 30 characters");
        for (char c : name + ext)
            if (!DChar(uint8_t(c)))
                bad("a file identifier holds a character outside the d-characters");
    }

    // The length limit counts UTF-16 units, so a surrogate pair counts as two.
    void CheckJolietName(const std::u16string& id, const std::string& where) {
        if (id.size() > 64)
            Problem("\"" + where + "\": a Joliet identifier is longer than 64 characters");
        // Joliet names carry no version: a ";" is as forbidden as in any
        // other place of the name.
        for (char16_t c : id)
            if (c < 0x20 || c == u'*' || c == u'/' || c == u':' || c == u';' || c == u'?' ||
                c == u'\\')
                Problem("\"" + where + "\": a Joliet identifier holds a forbidden character");
    }

    // A primary name is returned as its raw bytes, including the ";1"; a Joliet name is converted
    // to UTF-8.
    std::string Name(const uint8_t* id, size_t len, bool joliet) {
        if (joliet) {
            if (len & 1)
                Problem("a Joliet identifier has an odd number of bytes");
            return Utf8(Ucs2(id, len));
        }
        return std::string(reinterpret_cast<const char*>(id), len);
    }

    void ReadTree(const uint8_t* desc, bool joliet, std::vector<IsoEntry>& out) {
        const auto& b = v_.bytes;
        const uint8_t* root = desc + 156;
        // The root record in the descriptor must be 34 bytes long, carry a one-byte identifier of
        // 0 and have the directory flag set.
        if (root[0] != 34 || root[32] != 1 || root[33] != 0 || !(root[25] & 2))
            Problem("the root directory record is malformed");
        // dirs serves as a breadth-first queue: children are appended while it is walked, so it
        // ends as the list of all directories, level by level.
        std::vector<Dir> dirs;
        dirs.push_back({Both32(root + 2, "root extent"),
                        Both32(root + 10, "root length"),
                        "",
                        {0},
                        u"",
                        1,
                        -1});
        std::set<uint32_t> seen;
        std::string tree = joliet ? "Joliet" : "primary";
        // Directories are visited level by level, children in record
        // order: the order the path table must have.
        for (size_t di = 0; di < dirs.size(); ++di) {
            // A copy is taken because appending children below can reallocate dirs and would leave
            // a reference dangling.
            Dir d = dirs[di];
            // Keying on the extent stops a loop or a shared directory from being walked twice.
            if (!seen.insert(d.extent).second) {
                Problem("a directory is reached twice in the " + tree + " tree");
                continue;
            }
            if (d.size % kSector != 0)
                Problem("a directory's length is not whole sectors");
            if (uint64_t(d.extent) * kSector + d.size > b.size()) {
                Problem("a directory lies beyond the end of the volume");
                continue;
            }
            Add(uint64_t(d.extent) * kSector, uint64_t(d.extent) * kSector + d.size,
                tree + " directory \"" + d.path + "\"");
            if (!joliet && d.level > 8)
                Problem("the primary tree is deeper than eight levels at \"" + d.path + "\"");
            // From here each record is read: its length, then the checks, then an entry, and for a
            // subdirectory a new queue item.
            const uint8_t* data = &b[d.extent * uint64_t(kSector)];
            std::u16string last;
            bool lastDir = false;
            std::set<std::u16string> names;
            int index = 0;
            for (uint32_t p = 0; p < d.size;) {
                uint8_t len = data[p];
                // A zero length byte means the rest of the sector is padding. p jumps to the next
                // sector start, for example from 100 to 2048.
                if (len == 0) {
                    p = (p / kSector + 1) * kSector;
                    continue;
                }
                const uint8_t* r = data + p;
                // Records must be at least 34 bytes, even in length and inside the directory's
                // data.
                if (len < 34 || (len & 1) || p + len > d.size) {
                    Problem("a directory record has a bad length in \"" + d.path + "\"");
                    break;
                }
                if (p % kSector + len > kSector)
                    Problem("a directory record crosses a sector boundary in \"" + d.path + "\"");
                // The identifier starts at byte 33, so the record must hold 33 + identifier length
                // bytes.
                if (len < 33 + r[32]) {
                    Problem("a directory record runs past its directory");
                    break;
                }
                if (r[1] != 0)
                    Problem("a record has an extended attribute record");
                uint32_t extent = Both32(r + 2, "extent"), size = Both32(r + 10, "data length");
                Both16(r + 28, "volume sequence number");
                bool isDir = r[25] & 2;
                const uint8_t* id = r + 33;
                size_t idLen = r[32];
                // The first two records must have the one-byte identifiers 0 (".") and 1 ("..").
                // They are skipped as entries whether or not they pass.
                if (index == 0 || index == 1) {
                    uint8_t want = uint8_t(index);
                    if (idLen != 1 || id[0] != want)
                        Problem("\".\" and \"..\" are not the first records");
                    else if (index == 0 && (extent != d.extent || size != d.size))
                        Problem("\".\" does not point at its directory");
                    else if (index == 1) {
                        // The root has no parent, so its ".." must point back at the root itself.
                        const Dir& parent = d.parentIndex < 0 ? d : dirs[d.parentIndex];
                        if (extent != parent.extent || size != parent.size)
                            Problem("\"..\" does not point at the parent directory");
                    }
                    ++index;
                    p += len;
                    continue;
                }
                ++index;
                std::string name = Name(id, idLen, joliet);
                // Primary bytes are widened one by one to char16_t so that both trees share the
                // ordering and folding code.
                std::u16string key = joliet ? Ucs2(id, idLen) : std::u16string(id, id + idLen);
                std::string path = d.path + "/" + name;
                if (joliet)
                    CheckJolietName(key, path);
                else
                    CheckPrimaryName(name, isDir, path);
                // Order is checked only against the previous record of the same directory.
                if (!last.empty() && IdLess(key, isDir, last, lastDir))
                    Problem("records of \"" + d.path + "\" are not in identifier order");
                last = key;
                lastDir = isDir;
                std::u16string folded = key;
                // Primary file names lose ";1" before folding, so "A.TXT;1" and "a.txt" fold to
                // the same key and clash.
                if (!joliet && folded.size() >= 2 && folded.substr(folded.size() - 2) == u";1")
                    folded.resize(folded.size() - 2);
                // Names that differ only in case clash.
                for (auto& c : folded)
                    c = Upper(c);
                if (!names.insert(folded).second)
                    Problem("two names clash in \"" + d.path + "\": \"" + name + "\"");
                IsoEntry e;
                e.path = path;
                e.dir = isDir;
                e.extent = extent;
                e.size = size;
                // A file takes its directory's level and a subdirectory one more, so the root's
                // subdirectories are level 2.
                e.level = d.level + (isDir ? 1 : 0);
                out.push_back(e);
                if (isDir) {
                    dirs.push_back({extent, size, path, std::vector<uint8_t>(id, id + idLen), key,
                                    d.level + 1, int(di)});
                } else if (size > 0) {
                    uint64_t start = uint64_t(extent) * kSector;
                    // Contents take whole sectors: a 5000-byte file at extent 10 covers bytes
                    // 20480 to 26624, three sectors.
                    uint64_t end = start + (uint64_t(size) + kSector - 1) / kSector * kSector;
                    // The two trees share a file's content: add it once.
                    if (fileRanges_.insert({start, end}).second)
                        Add(start, end, "file " + path);
                }
                p += len;
            }
        }
        // The path tables can only be checked once every directory of the tree is in dirs.
        CheckPathTables(desc, dirs, tree);
    }

    void CheckPathTables(const uint8_t* desc, const std::vector<Dir>& dirs,
                         const std::string& tree) {
        const auto& b = v_.bytes;
        uint32_t size = Both32(desc + 132, "path table size");
        // The L table's location is read little-endian and the M table's big-endian, each from its
        // own field.
        uint32_t where[2] = {Le32(desc + 140), Be32(desc + 148)};
        // Expected order: by level, then the parent's number, then the
        // identifier (the list is level by level already; sort within).
        std::vector<int> number(dirs.size(), 0);
        // Numbers follow the order, which depends on the parents' numbers:
        // sort level by level.
        std::vector<size_t> sorted;
        // Numbers are assigned level by level because a directory sorts by its parent's number,
        // which must already exist. The root gets 1 and its subdirectories follow from 2.
        for (int level = 1;; ++level) {
            std::vector<size_t> at;
            for (size_t i = 0; i < dirs.size(); ++i)
                if (dirs[i].level == level)
                    at.push_back(i);
            if (at.empty())
                break;
            // The sort is stable, so keys that compare equal keep walk order. The root's parent
            // counts as 0 in the sort, though its table entry must list parent 1.
            std::stable_sort(at.begin(), at.end(), [&](size_t a, size_t c) {
                int pa = dirs[a].parentIndex < 0 ? 0 : number[dirs[a].parentIndex];
                int pc = dirs[c].parentIndex < 0 ? 0 : number[dirs[c].parentIndex];
                if (pa != pc)
                    return pa < pc;
                return PaddedLess(dirs[a].key, dirs[c].key);
            });
            for (size_t i : at) {
                sorted.push_back(i);
                number[i] = int(sorted.size());
            }
        }
        for (int t = 0; t < 2; ++t) {
            std::string which = tree + (t == 0 ? " L path table" : " M path table");
            uint64_t start = uint64_t(where[t]) * kSector;
            if (start + size > b.size()) {
                Problem(which + " lies beyond the volume");
                continue;
            }
            Add(start, start + (size + kSector - 1) / kSector * kSector, which);
            const uint8_t* p = &b[start];
            size_t pos = 0, k = 0;
            while (pos < size) {
                uint8_t len = p[pos];
                // Each entry has an 8-byte header before its identifier. A zero identifier length,
                // or an entry running past the table size, ends the reading of that table.
                if (len == 0 || pos + 8 + len > size) {
                    Problem(which + " has a malformed record");
                    break;
                }
                uint32_t extent = t == 0 ? Le32(p + pos + 2) : Be32(p + pos + 2);
                uint16_t parent = t == 0 ? Le16(p + pos + 6) : Be16(p + pos + 6);
                std::vector<uint8_t> id(p + pos + 8, p + pos + 8 + len);
                if (k >= sorted.size()) {
                    Problem(which + " lists more directories than the tree holds");
                    break;
                }
                const Dir& d = dirs[sorted[k]];
                int wantParent = d.parentIndex < 0 ? 1 : number[d.parentIndex];
                if (extent != d.extent || id != d.id || parent != wantParent)
                    Problem(which + " entry " + std::to_string(k + 1) + " does not match \"" +
                            d.path + "\"");
                // Odd identifiers are padded by a byte: an identifier of 5 bytes advances pos by
                // 14.
                pos += 8 + len + (len & 1);
                ++k;
            }
            // Reports a table that ends before listing every directory the walk found.
            if (k != sorted.size())
                Problem(which + " lists " + std::to_string(k) + " directories of " +
                        std::to_string(sorted.size()));
        }
    }
};

} // namespace

// Encodes each UTF-16 unit as UTF-8; for example U+00E9 becomes 0xC3 0xA9. An unpaired surrogate
// is written as a three-byte sequence, like any other unit.
std::string Utf8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            // A pair of surrogates: one character outside the basic plane.
            const uint32_t cp = 0x10000 + (uint32_t(c - 0xD800) << 10) + (s[++i] - 0xDC00);
            out += char(0xF0 | cp >> 18);
            out += char(0x80 | (cp >> 12 & 0x3F));
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Returns exactly size bytes from the extent's start, not the whole padded sectors. A size of 0
// gives an empty string even when the extent lies outside the image.
std::string IsoVolume::Content(const IsoEntry& e) const {
    uint64_t start = uint64_t(e.extent) * kSector;
    if (e.size == 0)
        return {};
    if (start + e.size > bytes.size())
        return "<beyond the volume>";
    return std::string(bytes.begin() + start, bytes.begin() + start + e.size);
}

// A linear search that returns the first matching entry. The pointer stays valid only while the
// tree vector is unchanged.
const IsoEntry* IsoVolume::Find(const std::vector<IsoEntry>& tree, const std::string& path) const {
    for (const auto& e : tree)
        if (e.path == path)
            return &e;
    return nullptr;
}

// Never fails by throwing: a file that cannot be opened gives a volume with readable false and one
// problem. An empty file still reaches Run.
IsoVolume ReadIsoImage(const std::string& path) {
    IsoVolume v;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        v.problems.push_back("cannot open " + path);
        return v;
    }
    // The image is read in 64 KiB chunks until fread returns 0.
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        v.bytes.insert(v.bytes.end(), buf, buf + n);
    std::fclose(f);
    v.readable = true;
    Reader(v).Run();
    return v;
}

} // namespace orv::test
