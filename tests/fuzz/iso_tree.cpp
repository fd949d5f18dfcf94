// Builds disc images of random folders (names made of pieces that clash
// once mangled, folded or shortened: letters of several scripts in both
// cases, characters outside the basic plane, stray bytes, characters the
// Joliet names forbid, long runs) with random sizes and depths, and reads
// every image back with the test readers. Each tree of the image (UDF,
// Joliet, and the primary one down to its eighth level) must be free of
// problems, hold no two names that differ only in case, and hold every
// file with its size and bytes at its place in the folder's shape.
#include "fuzz/check.h"
#include "iso/image.h"
#include "support/iso_reader.h"
#include "support/udf_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using orv::fuzz::Check;

const char* const kPieces[] = {
    "a",
    "A",
    "b",
    ".",
    ".txt",
    "_",
    "~1",
    "\\",
    "?",
    ";1",
    " ",
    "-",
    "\xc3\xa9",         // é
    "\xc3\x89",         // É
    "\xe9",             // a stray byte: reads as é
    "\xd0\xbf",         // п
    "\xd0\x9f",         // П
    "\xcf\x83",         // σ
    "\xce\xa3",         // Σ
    "\xcf\x82",         // ς
    "\xc4\xb1",         // dotless ı
    "\xc5\xbf",         // long s
    "\xc3\x9f",         // ß
    "\xe2\x84\xaa",     // Kelvin sign
    "\xf0\x9f\x8e\xb5", // outside the basic plane
    "\xf0\x9f\x8e\xb6",
    "\xe6\x97\xa5", // an ideograph
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
    // fourteen ideographs
    ("\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5"
     "\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5"),
};
constexpr size_t kPieceCount = sizeof kPieces / sizeof kPieces[0];

class Input {
public:
    Input(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool More() const { return n_ > 0; }
    uint8_t Next() {
        if (n_ == 0)
            return 0;
        --n_;
        return *p_++;
    }

private:
    const uint8_t* p_;
    size_t n_;
};

uint64_t Fnv(const std::string& bytes) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char b : bytes)
        h = (h ^ b) * 0x100000001B3ull;
    return h;
}

// A folder's shape: its files by size and bytes, its folders by shape,
// whatever their names.
struct Shape {
    bool dir = true;
    std::string content;
    std::map<std::string, Shape> kids;
};

// The shape as text, children sorted; folders below maxLevel (the root is
// level 1) are left out.
std::string Canon(const Shape& s, int level, int maxLevel) {
    if (!s.dir)
        return "F" + std::to_string(s.content.size()) + ":" + std::to_string(Fnv(s.content));
    std::vector<std::string> parts;
    for (const auto& [name, k] : s.kids)
        if (!k.dir || level + 1 <= maxLevel)
            parts.push_back(Canon(k, level + 1, maxLevel));
    std::sort(parts.begin(), parts.end());
    std::string out = "D(";
    for (const auto& p : parts)
        out += p + ",";
    return out + ")";
}

// Places an entry of a reader's tree ("/"-separated path) in a shape.
void Insert(Shape& root, const std::string& path, bool dir, std::string content) {
    Shape* at = &root;
    size_t start = 1;
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
        at = &at->kids[path.substr(start, slash - start)];
    Shape& leaf = at->kids[path.substr(start)];
    leaf.dir = dir;
    leaf.content = std::move(content);
}

void CheckNoProblems(const std::vector<std::string>& problems, const char* what) {
    for (const auto& p : problems)
        std::fprintf(stderr, "%s: %s\n", what, p.c_str());
    Check(problems.empty(), what);
}

template <class Entries> void CheckUniquePaths(const Entries& entries, const char* what) {
    std::set<std::string> paths;
    for (const auto& e : entries)
        Check(paths.insert(e.path).second, what);
}

// The scratch folder, in memory where the machine has a memory file system:
// writing an image ends with a flush to the disc, which would take most
// of every run's time.
const std::string& Scratch() {
    // Never destroyed: it is removed at exit, after the statics are gone.
    static const std::string& dir = *new std::string([] {
        std::error_code ec;
        const std::string base = std::filesystem::is_directory("/dev/shm", ec)
                                     ? std::string("/dev/shm")
                                     : std::filesystem::temp_directory_path().string();
        std::string d = base + "/orvexa-fuzz-iso-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return d;
    }());
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string src = Scratch() + "/src", image = Scratch() + "/out.iso";
    std::error_code ec;
    std::filesystem::remove_all(src, ec);
    std::filesystem::create_directory(src, ec);
    Input in(data, size);

    std::string label;
    for (int i = in.Next() % 4; i > 0; --i)
        label += kPieces[in.Next() % kPieceCount];

    Shape shape;
    std::vector<std::string> folders = {src};
    std::vector<Shape*> shapes = {&shape};
    for (int entry = 0; entry < 48 && in.More(); ++entry) {
        const uint8_t op = in.Next();
        if (op % 4 == 2) {
            if (folders.size() > 1) {
                folders.pop_back();
                shapes.pop_back();
            }
            continue;
        }
        std::string name;
        for (int pieces = 1 + in.Next() % 6; pieces > 0; --pieces) {
            std::string piece = kPieces[in.Next() % kPieceCount];
            if (name.size() + piece.size() > 255)
                break;
            name += piece;
        }
        if (name.empty() || name == "." || name == "..")
            continue;
        const std::string path = folders.back() + "/" + name;
        if (op % 4 == 1) {
            if (folders.size() >= 12 || !std::filesystem::create_directory(path, ec))
                continue;
            Shape& d = shapes.back()->kids[name];
            folders.push_back(path);
            shapes.push_back(&d);
        } else {
            if (std::filesystem::exists(path, ec))
                continue;
            const size_t bytes = size_t(in.Next()) * 37 + (op >> 2) % 3;
            std::string content(bytes, '\0');
            for (size_t i = 0; i < bytes; ++i)
                content[i] = char(entry * 31 + i * 7 + i / 253);
            std::FILE* f = std::fopen(path.c_str(), "wb");
            Check(f != nullptr, "the fuzzer writes its file");
            Check(std::fwrite(content.data(), 1, bytes, f) == bytes, "the fuzzer writes its bytes");
            std::fclose(f);
            Shape& s = shapes.back()->kids[name];
            s.dir = false;
            s.content = content;
        }
    }

    orv::iso::Image img;
    img.SetLabel(label);
    img.SetFixedTime(1767225600);
    std::string error;
    if (!img.AddFolderContent(src, error))
        std::fprintf(stderr, "%s\n", error.c_str());
    Check(error.empty(), "every folder and file is taken");
    Check(img.WriteFile(image).ok(), "the image is written");

    const int kAll = 1 << 20;
    const std::string want = Canon(shape, 1, kAll);

    orv::test::UdfVolume udf = orv::test::ReadUdfImage(image);
    Check(udf.readable, "the UDF tree is readable");
    CheckNoProblems(udf.problems, "the UDF reader finds a problem");
    CheckUniquePaths(udf.entries, "a UDF path is there twice");
    Shape fromUdf;
    for (const auto& e : udf.entries)
        Insert(fromUdf, e.path, e.dir, e.dir ? "" : udf.Content(e));
    Check(Canon(fromUdf, 1, kAll) == want, "the UDF tree holds every file with its size and bytes");

    orv::test::IsoVolume iso = orv::test::ReadIsoImage(image);
    CheckNoProblems(iso.problems, "the ISO 9660 reader finds a problem");
    CheckUniquePaths(iso.joliet, "a Joliet path is there twice");
    CheckUniquePaths(iso.primary, "a primary path is there twice");
    Shape joliet, primary;
    for (const auto& e : iso.joliet)
        Insert(joliet, e.path, e.dir, e.dir ? "" : iso.Content(e));
    for (const auto& e : iso.primary)
        Insert(primary, e.path, e.dir, e.dir ? "" : iso.Content(e));
    Check(Canon(joliet, 1, kAll) == want,
          "the Joliet tree holds every file with its size and bytes");
    Check(Canon(primary, 1, 8) == Canon(shape, 1, 8),
          "the primary tree holds every file of its eight levels with its size and bytes");
    return 0;
}
