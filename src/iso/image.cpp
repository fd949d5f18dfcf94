#include "iso/image.h"

#include "base/fsys.h"
#include "base/path.h"
#include "base/utf8.h"
#include "iso/names.h"
#include "iso/udf.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <random>
#include <set>

#ifndef _WIN32
#endif

namespace orv::iso {
namespace {

constexpr int64_t kSystemSectors = 16;
// Sectors 16 to 18 hold the ISO 9660 descriptors and their terminator,
// 19 to 21 the descriptors that announce the UDF tree. The UDF volume
// descriptors follow: the main sequence, its reserve copy (each given 16
// sectors) and the integrity sequence; then the path tables.
constexpr uint32_t kUdfMarks = 19;
constexpr uint32_t kMainSequence = 32;
constexpr uint32_t kReserveSequence = 48;
constexpr uint32_t kSequenceSectors = 16;
constexpr uint32_t kIntegritySequence = 64;
constexpr uint32_t kFirstTableSector = 66;
// The first anchor of the UDF tree is at this sector; the last sector of
// the image holds the second.
constexpr uint32_t kAnchorSector = 256;
// Bytes written at a time: a piece small enough to stay in the processor's
// cache between reading it from the files and handing it to the target
// (4 MiB pieces were measured twice as slow as 256 KiB ones).
constexpr size_t kPieceSize = 256 << 10;

int64_t Blocks(int64_t bytes) {
    return (bytes + kBlockSize - 1) / kBlockSize;
}

struct Node {
    std::string name; // the source name (ANSI bytes)
    bool dir = false;
    std::string source; // a file's path
    int64_t size = 0;
    int64_t mtime = -1;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    // The layout.
    std::string primary;
    std::u16string joliet;
    bool inPrimary = true;
    bool inIso = true; // in the ISO 9660 and Joliet trees: not too large
    std::u16string udf;
    uint32_t udfEntry = 0, udfIds = 0; // sectors of the file entry and of a directory's identifiers
    uint32_t udfIdBytes = 0;
    uint64_t uniqueId = 0;
    std::vector<Node*> udfOrder;
    int level = 1;
    uint32_t extent = 0;  // a file's data, a directory's primary records
    uint32_t jExtent = 0; // a directory's Joliet records
    uint32_t pBytes = 0, jBytes = 0;
    uint16_t pNumber = 0, jNumber = 0;
    std::vector<Node*> pOrder, jOrder; // children in record order

    // Names are compared exactly: a folder may hold names that differ only
    // in case, and the disc names tell them apart.
    Node* Find(const std::string& n) {
        for (auto& c : children)
            if (c->name == n)
                return c.get();
        return nullptr;
    }
};

// Record order: the name, then the extension (after the last dot; a
// directory has none), each compared as if padded with blanks. Every
// allowed character sorts above the blank, so comparing the parts plainly
// gives that order.
template <class S> std::pair<S, S> SortKey(const S& id, bool dir) {
    S rest = id;
    size_t semi = dir ? S::npos : rest.rfind(static_cast<typename S::value_type>(';'));
    if (semi != S::npos)
        rest.resize(semi);
    size_t dot = dir ? S::npos : rest.rfind(static_cast<typename S::value_type>('.'));
    if (dot == S::npos)
        return {rest, S()};
    return {rest.substr(0, dot), rest.substr(dot + 1)};
}

size_t RecordSize(size_t idBytes) {
    size_t n = 33 + idBytes;
    return n + (n & 1);
}

// Byte writers into the in-memory part of the image.
void Le16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Be16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
void Le32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void Be32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * (3 - i)));
}
void Both16(uint8_t* p, uint16_t v) {
    Le16(p, v);
    Be16(p + 2, v);
}
void Both32(uint8_t* p, uint32_t v) {
    Le32(p, v);
    Be32(p + 4, v);
}
void Ascii(uint8_t* p, size_t len, const std::string& s) {
    std::memset(p, ' ', len);
    std::memcpy(p, s.data(), std::min(len, s.size()));
}
void Ucs2(uint8_t* p, size_t len, const std::u16string& s) {
    for (size_t i = 0; i + 1 < len; i += 2)
        Be16(p + i, i / 2 < s.size() ? uint16_t(s[i / 2]) : uint16_t(' '));
    if (len & 1)
        p[len - 1] = 0;
}
std::vector<uint8_t> Ucs2Bytes(const std::u16string& s) {
    std::vector<uint8_t> b(s.size() * 2);
    Ucs2(b.data(), b.size(), s);
    return b;
}

// The 7-byte time of a directory record (years 1900 to 2155, UTC).
void RecordTime(uint8_t* p, int64_t t) {
    Civil c = ToCivil(t);
    int y = std::clamp(c.year, 1900, 2155);
    p[0] = uint8_t(y - 1900);
    p[1] = uint8_t(c.month);
    p[2] = uint8_t(c.day);
    p[3] = uint8_t(c.hour);
    p[4] = uint8_t(c.minute);
    p[5] = uint8_t(c.second);
    p[6] = 0;
}

// The 17-byte time of a volume descriptor: 16 digits and the zone, or
// "not specified" (all digits zero) for t < 0.
void VolumeTime(uint8_t* p, int64_t t) {
    char digits[17] = "0000000000000000";
    if (t >= 0) {
        Civil c = ToCivil(t);
        std::snprintf(digits, sizeof digits, "%04d%02d%02d%02d%02d%02d00",
                      std::clamp(c.year, 1, 9999), c.month, c.day, c.hour, c.minute, c.second);
    }
    std::memcpy(p, digits, 16);
    p[16] = 0;
}

void PutRecord(uint8_t* p, uint32_t extent, uint32_t length, bool dir, int64_t t, const uint8_t* id,
               size_t idLen) {
    size_t size = RecordSize(idLen);
    std::memset(p, 0, size);
    p[0] = uint8_t(size);
    Both32(p + 2, extent);
    Both32(p + 10, length);
    RecordTime(p + 18, t);
    p[25] = dir ? 2 : 0;
    Both16(p + 28, 1);
    p[32] = uint8_t(idLen);
    std::memcpy(p + 33, id, idLen);
}

} // namespace

struct Image::Impl {
    Node root;
    int dirCount = 1; // the root and every folder below it
    std::string label;
    std::optional<int64_t> fixedTime;
    int64_t createdAt = 0;

    bool laidOut = false;
    std::vector<std::string> warnings;
    std::vector<std::string> leftOut;       // the symbolic links left out, as warnings
    std::vector<Node*> pDirs, jDirs, files; // files with data, by extent
    uint32_t pPathSize = 0, jPathSize = 0;
    uint32_t pL = 0, pM = 0, jL = 0, jM = 0;
    uint32_t total = 0;
    std::vector<uint8_t> meta; // every sector before the first file
    // The UDF tree: its partition (from its first sector to the one before
    // the last anchor), the file set descriptor, the counts of the
    // integrity descriptor, and the two anchors, which are laid over the
    // bytes that ReadAt returns.
    uint32_t partitionStart = 0, partitionEnd = 0, fileSet = 0, lastAnchor = 0;
    uint64_t nextUniqueId = 0;
    uint32_t udfFiles = 0, udfDirs = 0;
    uint32_t setNumber = 0;
    bool setNumberDrawn = false;
    std::vector<uint8_t> anchors[2];

    // The file being read while writing.
    FileStream in;
    Node* inNode = nullptr;

    Impl() { root.dir = true; }

    int64_t TimeOf(const Node& n) const {
        if (fixedTime)
            return *fixedTime;
        return n.mtime >= 0 ? n.mtime : createdAt;
    }

    std::string DiscPath(const Node* n) const {
        std::string p;
        for (; n && n->parent; n = n->parent)
            p = "\\" + n->name + p;
        return p;
    }

    void Invalidate() {
        laidOut = false;
        CloseInput();
    }
    void CloseInput() {
        in.Close();
        inNode = nullptr;
    }

    // Finds or creates the directories of a disc path; the last component
    // is returned in leaf.
    // extraFolders more folders are to be added at the leaf.
    Node* DirFor(const std::string& discPath, std::string& leaf, std::string& error,
                 int extraFolders = 0) {
        std::vector<std::string> parts;
        std::string cur;
        for (char c : discPath + "\\") {
            if (c == '\\' || c == '/') {
                if (!cur.empty())
                    parts.push_back(cur);
                cur.clear();
            } else {
                cur += c;
            }
        }
        if (parts.empty()) {
            error = "No name given for \"" + discPath + "\"";
            return nullptr;
        }
        leaf = parts.back();
        parts.pop_back();
        // Checked before anything is created, so that a refused path
        // leaves no folders behind.
        Node* d = &root;
        size_t have = 0;
        for (; have < parts.size(); ++have) {
            Node* c = d->Find(parts[have]);
            if (!c)
                break;
            if (!c->dir) {
                error = "\"" + DiscPath(c) + "\" is a file, not a folder";
                return nullptr;
            }
            d = c;
        }
        if (have == parts.size() && d->Find(leaf)) {
            error = "\"" + DiscPath(d) + "\\" + leaf + "\" is already in the image";
            return nullptr;
        }
        std::string whole;
        for (const auto& p : parts)
            whole += "\\" + p;
        whole += "\\" + leaf;
        if (!RoomForFolders(int(parts.size() - have) + extraFolders, whole, error))
            return nullptr;
        for (; have < parts.size(); ++have) {
            ++dirCount;
            auto n = std::make_unique<Node>();
            n->name = parts[have];
            n->dir = true;
            n->parent = d;
            Node* c = n.get();
            d->children.push_back(std::move(n));
            d = c;
        }
        return d;
    }

    // The path tables number the directories in 16 bits.
    bool RoomForFolders(int more, const std::string& discPath, std::string& error) const {
        if (dirCount + more <= kMaxDirectories)
            return true;
        error = "\"" + discPath + "\" cannot be added: an image holds at most 65,535 folders";
        return false;
    }

    // The entries of a folder that are links, as warnings: the folder
    // listing leaves them out, so that the image never reaches outside the
    // folder, and the user learns that they are not on the disc.
    static void LinksIn(const std::string& folder, std::vector<std::string>& links) {
        std::vector<std::string> found;
        fsys::ListLinks(folder, found);
        for (const std::string& name : found)
#ifdef _WIN32
            links.push_back("\"" + fsys::Join(folder, name) +
                            "\" is a link (a symbolic link, junction or mount point): it is left "
                            "out of the image");
#else
            links.push_back("\"" + fsys::Join(folder, name) +
                            "\" is a symbolic link: it is left out of the image");
#endif
    }

    // Puts a folder or file node made from the source folder below the
    // root under its own name: a name is never split into folders, so a
    // "\\" in it is treated as at any other depth.
    bool AttachAtRoot(std::unique_ptr<Node> n, std::string& error) {
        if (root.Find(n->name)) {
            error = "\"\\" + n->name + "\" is already in the image";
            return false;
        }
        const int folders = CountFolders(*n);
        if (!RoomForFolders(folders, "\\" + n->name, error))
            return false;
        dirCount += folders;
        n->parent = &root;
        root.children.push_back(std::move(n));
        return true;
    }

    static int CountFolders(const Node& n) {
        int count = n.dir ? 1 : 0;
        for (const auto& c : n.children)
            count += CountFolders(*c);
        return count;
    }

    std::unique_ptr<Node> FileNode(const std::string& source, const std::string& name,
                                   std::string& error) {
        if (!fsys::FileExists(source)) {
            error = "\"" + source + "\" not found";
            return nullptr;
        }
        auto n = std::make_unique<Node>();
        n->name = name;
        n->source = source;
        if (!fsys::FileSize(source, n->size)) {
            error = "The size of \"" + source + "\" cannot be read";
            return nullptr;
        }
        if (n->size > kMaxUdfFileSize) {
            error = "\"" + source + "\" is larger than a disc image can hold";
            return nullptr;
        }
        n->mtime = fsys::FileAge(source);
        return n;
    }

    // A folder and everything below it; the symbolic links found on the
    // way, which are left out, are added to links.
    std::unique_ptr<Node> FolderNode(const std::string& source, const std::string& name,
                                     std::vector<std::string>& links, std::string& error) {
        std::vector<std::string> dirs, names;
        if (!fsys::ListDir(source, true, dirs) || !fsys::ListDir(source, false, names)) {
            error = "The folder \"" + source + "\" cannot be read";
            return nullptr;
        }
        LinksIn(source, links);
        auto n = std::make_unique<Node>();
        n->name = name;
        n->dir = true;
        n->mtime = fsys::FileAge(source);
        for (const auto& d : dirs) {
            auto c = FolderNode(fsys::Join(source, d), d, links, error);
            if (!c)
                return nullptr;
            c->parent = n.get();
            n->children.push_back(std::move(c));
        }
        for (const auto& f : names) {
            auto c = FileNode(fsys::Join(source, f), f, error);
            if (!c)
                return nullptr;
            c->parent = n.get();
            n->children.push_back(std::move(c));
        }
        return n;
    }

    // Names, levels and record order of a directory's children, and of
    // theirs.
    void Name(Node& d) {
        std::sort(d.children.begin(), d.children.end(),
                  [](const auto& a, const auto& b) { return a->name < b->name; });
        std::vector<std::string> pNames;
        std::vector<std::u16string> jNames;
        std::vector<bool> dirs;
        for (auto& c : d.children) {
            pNames.push_back(PrimaryName(c->name, c->dir));
            jNames.push_back(JolietName(c->name, c->dir));
            dirs.push_back(c->dir);
        }
        MakePrimaryNamesUnique(pNames, dirs);
        MakeJolietNamesUnique(jNames, dirs);
        d.pOrder.clear();
        d.jOrder.clear();
        for (size_t i = 0; i < d.children.size(); ++i) {
            Node& c = *d.children[i];
            c.primary = pNames[i];
            c.joliet = jNames[i];
            c.level = d.level + (c.dir ? 1 : 0);
            c.inIso = c.dir || c.size <= kMaxFileSize;
            if (!c.inIso)
                warnings.push_back("\"" + DiscPath(&c) +
                                   "\" is 4 GiB or larger: it is left out of the ISO 9660 and "
                                   "Joliet names and kept in the UDF names");
            c.inPrimary = d.inPrimary && c.inIso && c.level <= kMaxPrimaryLevels;
            if (d.inPrimary && c.inIso && !c.inPrimary)
                warnings.push_back("\"" + DiscPath(&c) + "\" is deeper than " +
                                   std::to_string(kMaxPrimaryLevels) +
                                   " levels: it is left out of the ISO 9660 names and kept "
                                   "in the Joliet names");
            if (c.inPrimary)
                d.pOrder.push_back(&c);
            if (c.inIso)
                d.jOrder.push_back(&c);
            if (c.dir)
                Name(c);
        }
        std::sort(d.pOrder.begin(), d.pOrder.end(), [](Node* a, Node* b) {
            return SortKey(a->primary, a->dir) < SortKey(b->primary, b->dir);
        });
        std::sort(d.jOrder.begin(), d.jOrder.end(), [](Node* a, Node* b) {
            return SortKey(a->joliet, a->dir) < SortKey(b->joliet, b->dir);
        });
        NameUdf(d);
    }

    // The UDF names: the whole name, unless it is longer than a file
    // identifier holds; then it is shortened keeping its extension. Every
    // name is then made unique within its directory.
    void NameUdf(Node& d) {
        std::vector<std::u16string> names;
        std::vector<bool> dirs, whole;
        d.udfOrder.clear();
        for (auto& c : d.children) {
            d.udfOrder.push_back(c.get());
            names.push_back(UdfName(c->name, c->dir));
            dirs.push_back(c->dir);
            whole.push_back(names.back() == NameToUtf16(c->name));
        }
        MakeUdfNamesUnique(names, dirs, whole);
        for (size_t i = 0; i < d.udfOrder.size(); ++i)
            d.udfOrder[i]->udf = names[i];
    }

    // Directories level by level, each level in the order of its parents'
    // numbers and then of the names: the path table's order.
    std::vector<Node*> Levels(bool joliet) {
        std::vector<Node*> out{&root};
        for (size_t i = 0; i < out.size(); ++i)
            for (Node* c : joliet ? out[i]->jOrder : out[i]->pOrder)
                if (c->dir)
                    out.push_back(c);
        return out;
    }

    size_t IdBytes(const Node& n, bool joliet) const {
        return joliet ? n.joliet.size() * 2 : n.primary.size();
    }

    // The bytes of a directory's records, each kept within one sector.
    uint32_t DirBytes(const Node& d, bool joliet) const {
        int64_t pos = 2 * RecordSize(1);
        for (Node* c : joliet ? d.jOrder : d.pOrder) {
            size_t r = RecordSize(IdBytes(*c, joliet));
            if (pos % kBlockSize + int64_t(r) > kBlockSize)
                pos = Blocks(pos) * kBlockSize;
            pos += r;
        }
        return uint32_t(Blocks(pos) * kBlockSize);
    }

    uint32_t PathTableSize(const std::vector<Node*>& dirs, bool joliet) const {
        uint32_t size = 0;
        for (Node* d : dirs) {
            size_t id = d == &root ? 1 : IdBytes(*d, joliet);
            size += uint32_t(8 + id + (id & 1));
        }
        return size;
    }

    void Layout() {
        if (laidOut)
            return;
        // The moment of the first layout stays, so that writing a disc and
        // saving a file from the same layout give the same bytes.
        if (fixedTime)
            createdAt = *fixedTime;
        else if (createdAt == 0)
            createdAt = int64_t(std::time(nullptr));
        warnings = leftOut;
        root.level = 1;
        root.inPrimary = true;
        Name(root);
        // The number that makes the volume set identifier unique: drawn once,
        // like the moment; with a fixed time it follows from the label and
        // the tree, so that the same folder still gives the same bytes.
        if (fixedTime) {
            uint64_t h = 0xCBF29CE484222325ull;
            auto mix = [&](const std::string& bytes) {
                for (unsigned char b : bytes)
                    h = (h ^ b) * 0x100000001B3ull;
                h = (h ^ 0xFF) * 0x100000001B3ull;
            };
            mix(label);
            MixTree(root, mix);
            setNumber = uint32_t(h ^ (h >> 32));
        } else if (!setNumberDrawn) {
            std::random_device random;
            setNumber =
                random() ^ uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
            setNumberDrawn = true;
        }
        pDirs = Levels(false);
        jDirs = Levels(true);
        for (size_t i = 0; i < pDirs.size(); ++i)
            pDirs[i]->pNumber = uint16_t(i + 1);
        for (size_t i = 0; i < jDirs.size(); ++i)
            jDirs[i]->jNumber = uint16_t(i + 1);
        pPathSize = PathTableSize(pDirs, false);
        jPathSize = PathTableSize(jDirs, true);

        uint32_t sector = kFirstTableSector;
        // Every extent is one run of sectors, so one that would cover the
        // anchor starts after it.
        auto take = [&](int64_t bytes) {
            const uint32_t n = uint32_t(Blocks(bytes));
            if (n > 0 && sector <= kAnchorSector && sector + n > kAnchorSector)
                sector = kAnchorSector + 1;
            uint32_t at = sector;
            sector += n;
            return at;
        };
        pL = take(pPathSize);
        pM = take(pPathSize);
        jL = take(jPathSize);
        jM = take(jPathSize);
        for (Node* d : pDirs) {
            d->pBytes = DirBytes(*d, false);
            d->extent = take(d->pBytes);
        }
        for (Node* d : jDirs) {
            d->jBytes = DirBytes(*d, true);
            d->jExtent = take(d->jBytes);
        }
        // The UDF partition holds the file set descriptor, the file entries,
        // the directories' identifiers and the files' contents. It starts
        // after the first anchor, so that no anchor and no descriptor lies
        // inside it; the sectors between the last directory and the anchor
        // stay empty.
        if (sector <= kAnchorSector)
            sector = kAnchorSector + 1;
        partitionStart = sector;
        fileSet = take(kBlockSize);
        nextUniqueId = 16; // 1 to 15 are kept free; the root is 0
        udfFiles = udfDirs = 0;
        PlaceUdf(root, take);
        uint32_t dataStart = sector;
        files.clear();
        PlaceFiles(root, take);
        partitionEnd = sector;
        lastAnchor = take(kBlockSize);
        total = sector;
        BuildMeta(dataStart);
        laidOut = true;
    }

    template <class Mix> static void MixTree(const Node& d, Mix& mix) {
        for (const auto& c : d.children) {
            mix(c->name);
            mix(c->dir ? "/" : std::to_string(c->size));
            if (c->dir)
                MixTree(*c, mix);
        }
    }

    static uint32_t IdentifierBytes(const std::vector<uint8_t>& name) {
        return uint32_t((38 + name.size() + 3) / 4 * 4);
    }

    template <class Take> void PlaceUdf(Node& d, Take& take) {
        d.udfEntry = take(kBlockSize);
        d.uniqueId = &d == &root ? 0 : nextUniqueId++;
        ++udfDirs;
        d.udfIdBytes = IdentifierBytes({}); // the parent's
        for (Node* c : d.udfOrder)
            d.udfIdBytes += IdentifierBytes(udf::Compressed(c->udf));
        d.udfIds = take(d.udfIdBytes);
        for (Node* c : d.udfOrder) {
            if (c->dir) {
                PlaceUdf(*c, take);
            } else {
                c->udfEntry = take(kBlockSize);
                c->uniqueId = nextUniqueId++;
                ++udfFiles;
            }
        }
    }

    template <class Take> void PlaceFiles(Node& d, Take& take) {
        for (Node* c : d.udfOrder) {
            if (c->dir) {
                PlaceFiles(*c, take);
            } else if (c->size == 0) {
                c->extent = 0; // an empty file has no data sectors
            } else {
                c->extent = take(c->size);
                files.push_back(c);
            }
        }
    }

    void WriteDirectory(const Node& d, bool joliet) {
        uint8_t* base = meta.data() + int64_t(joliet ? d.jExtent : d.extent) * kBlockSize;
        auto self = [&](const Node& n) { return joliet ? n.jExtent : n.extent; };
        auto length = [&](const Node& n) { return joliet ? n.jBytes : n.pBytes; };
        const Node& parent = d.parent ? *d.parent : d;
        const uint8_t dot = 0, dotdot = 1;
        int64_t pos = 0;
        PutRecord(base + pos, self(d), length(d), true, TimeOf(d), &dot, 1);
        pos += RecordSize(1);
        PutRecord(base + pos, self(parent), length(parent), true, TimeOf(parent), &dotdot, 1);
        pos += RecordSize(1);
        for (Node* c : joliet ? d.jOrder : d.pOrder) {
            std::vector<uint8_t> id =
                joliet ? Ucs2Bytes(c->joliet)
                       : std::vector<uint8_t>(c->primary.begin(), c->primary.end());
            size_t r = RecordSize(id.size());
            if (pos % kBlockSize + int64_t(r) > kBlockSize)
                pos = Blocks(pos) * kBlockSize;
            uint32_t extent = c->dir ? self(*c) : c->extent;
            uint32_t len = c->dir ? length(*c) : uint32_t(c->size);
            PutRecord(base + pos, extent, len, c->dir, TimeOf(*c), id.data(), id.size());
            pos += r;
        }
    }

    void WritePathTables(const std::vector<Node*>& dirs, bool joliet) {
        uint8_t* l = meta.data() + int64_t(joliet ? jL : pL) * kBlockSize;
        uint8_t* m = meta.data() + int64_t(joliet ? jM : pM) * kBlockSize;
        size_t pos = 0;
        for (Node* d : dirs) {
            std::vector<uint8_t> id;
            if (d == &root)
                id = {0};
            else if (joliet)
                id = Ucs2Bytes(d->joliet);
            else
                id.assign(d->primary.begin(), d->primary.end());
            uint32_t extent = joliet ? d->jExtent : d->extent;
            const Node* parent = d->parent ? d->parent : d;
            uint16_t parentNumber = joliet ? parent->jNumber : parent->pNumber;
            for (int order = 0; order < 2; ++order) {
                uint8_t* p = (order == 0 ? l : m) + pos;
                p[0] = uint8_t(id.size());
                p[1] = 0;
                if (order == 0) {
                    Le32(p + 2, extent);
                    Le16(p + 6, parentNumber);
                } else {
                    Be32(p + 2, extent);
                    Be16(p + 6, parentNumber);
                }
                std::memcpy(p + 8, id.data(), id.size());
            }
            pos += 8 + id.size() + (id.size() & 1);
        }
    }

    void WriteDescriptor(uint8_t* p, bool joliet) {
        p[0] = joliet ? 2 : 1;
        std::memcpy(p + 1, "CD001", 5);
        p[6] = 1;
        auto text = [&](size_t off, size_t len, const std::string& s) {
            if (joliet)
                Ucs2(p + off, len, NameToUcs2(s));
            else
                Ascii(p + off, len, s);
        };
        text(8, 32, "");
        if (joliet) {
            Ucs2(p + 40, 32, JolietLabel(label));
            std::memcpy(p + 88, "%/E", 3); // UCS-2 level 3
        } else {
            Ascii(p + 40, 32, PrimaryLabel(label));
        }
        Both32(p + 80, total);
        Both16(p + 120, 1);
        Both16(p + 124, 1);
        Both16(p + 128, kBlockSize);
        Both32(p + 132, joliet ? jPathSize : pPathSize);
        Le32(p + 140, joliet ? jL : pL);
        Be32(p + 148, joliet ? jM : pM);
        const uint8_t rootId = 0;
        PutRecord(p + 156, joliet ? root.jExtent : root.extent, joliet ? root.jBytes : root.pBytes,
                  true, TimeOf(root), &rootId, 1);
        text(190, 128, "");       // volume set
        text(318, 128, "");       // publisher
        text(446, 128, "");       // data preparer
        text(574, 128, "ORVEXA"); // application
        text(702, 37, "");        // copyright file
        text(739, 37, "");        // abstract file
        text(776, 37, "");        // bibliographic file
        VolumeTime(p + 813, createdAt);
        VolumeTime(p + 830, createdAt);
        VolumeTime(p + 847, -1); // never expires
        VolumeTime(p + 864, -1); // effective at once
        p[881] = 1;
    }

    void BuildMeta(uint32_t dataStart) {
        meta.assign(size_t(dataStart) * kBlockSize, 0);
        WriteDescriptor(meta.data() + kSystemSectors * kBlockSize, false);
        WriteDescriptor(meta.data() + (kSystemSectors + 1) * kBlockSize, true);
        uint8_t* term = meta.data() + (kSystemSectors + 2) * kBlockSize;
        term[0] = 255;
        std::memcpy(term + 1, "CD001", 5);
        term[6] = 1;
        WritePathTables(pDirs, false);
        WritePathTables(jDirs, true);
        for (Node* d : pDirs)
            WriteDirectory(*d, false);
        for (Node* d : jDirs)
            WriteDirectory(*d, true);
        WriteUdf();
    }

    // A sector of the in-memory part, cleared.
    uint8_t* Sector(uint32_t at) {
        uint8_t* p = meta.data() + int64_t(at) * kBlockSize;
        std::memset(p, 0, kBlockSize);
        return p;
    }
    uint32_t Logical(uint32_t sector) const {
        return sector - partitionStart;
    }

    // A long allocation descriptor: length, block in the partition,
    // partition 0, and the unique id in the implementation use bytes.
    void LongAd(uint8_t* p, uint32_t length, uint32_t sector, uint64_t uniqueId = 0) {
        Le32(p, length);
        Le32(p + 4, Logical(sector));
        Le16(p + 8, 0);
        Le16(p + 10, 0);
        Le32(p + 12, uint32_t(uniqueId));
    }

    void WriteUdf() {
        const std::u16string name = NameToUtf16(label);
        const int64_t now = createdAt;
        // The marks that announce the UDF tree.
        const char* marks[] = {"BEA01", "NSR02", "TEA01"};
        for (int i = 0; i < 3; ++i) {
            uint8_t* p = Sector(kUdfMarks + uint32_t(i));
            std::memcpy(p + 1, marks[i], 5);
            p[6] = 1;
        }
        for (uint32_t start : {kMainSequence, kReserveSequence})
            WriteVolumeSequence(start, name, now);

        // The integrity sequence: the volume is closed; its counts.
        uint8_t* lvid = Sector(kIntegritySequence);
        udf::Timestamp(lvid + 16, now);
        Le32(lvid + 28, 1); // closed
        Le32(lvid + 40, uint32_t(nextUniqueId));
        Le32(lvid + 44, uint32_t(nextUniqueId >> 32));
        Le32(lvid + 72, 1);  // partitions
        Le32(lvid + 76, 46); // implementation use bytes
        Le32(lvid + 80, 0);  // free blocks
        Le32(lvid + 84, partitionEnd - partitionStart);
        udf::Regid(lvid + 88, "*Orvexa", udf::ImplementationSuffix());
        Le32(lvid + 120, udfFiles);
        Le32(lvid + 124, udfDirs);
        for (int i = 0; i < 3; ++i)
            Le16(lvid + 128 + 2 * i, udf::kRevision);
        udf::Tag(lvid, udf::kIntegrity, kIntegritySequence, 134);
        udf::Tag(Sector(kIntegritySequence + 1), udf::kTerminating, kIntegritySequence + 1, 512);

        // The file set.
        uint8_t* fsd = Sector(fileSet);
        udf::Timestamp(fsd + 16, now);
        Le16(fsd + 28, 3);
        Le16(fsd + 30, 3);
        Le32(fsd + 32, 1);
        Le32(fsd + 36, 1);
        udf::Charspec(fsd + 48);
        udf::Dstring(fsd + 112, 128, name);
        udf::Charspec(fsd + 240);
        udf::Dstring(fsd + 304, 32, name);
        LongAd(fsd + 400, kBlockSize, root.udfEntry);
        udf::Regid(fsd + 416, "*OSTA UDF Compliant", udf::DomainSuffix());
        udf::Tag(fsd, udf::kFileSet, Logical(fileSet), 512);

        WriteUdfTree(root);

        for (int i = 0; i < 2; ++i) {
            const uint32_t at = i == 0 ? kAnchorSector : lastAnchor;
            anchors[i].assign(kBlockSize, 0);
            uint8_t* p = anchors[i].data();
            Le32(p + 16, kSequenceSectors * kBlockSize);
            Le32(p + 20, kMainSequence);
            Le32(p + 24, kSequenceSectors * kBlockSize);
            Le32(p + 28, kReserveSequence);
            udf::Tag(p, udf::kAnchor, at, 512);
            if (int64_t(at) * kBlockSize < int64_t(meta.size()))
                std::memcpy(meta.data() + int64_t(at) * kBlockSize, p, kBlockSize);
        }
    }

    void WriteVolumeSequence(uint32_t start, const std::u16string& name, int64_t now) {
        uint32_t at = start;
        uint32_t number = 0;
        // The primary volume descriptor.
        uint8_t* p = Sector(at);
        Le32(p + 16, number++);
        udf::Dstring(p + 24, 32, name);
        Le16(p + 56, 1);
        Le16(p + 58, 1);
        Le16(p + 60, 2); // interchange level: a single volume
        Le16(p + 62, 3); // the most it may become: no restrictions
        Le32(p + 64, 1);
        Le32(p + 68, 1);
        // The volume set identifier starts with 16 hexadecimal digits that
        // tell this volume set from every other: the moment of the layout
        // (32 bits), then a random number drawn at that moment.
        std::string set;
        for (int shift = 28; shift >= 0; shift -= 4)
            set += "0123456789ABCDEF"[(uint32_t(now) >> shift) & 15];
        for (int shift = 28; shift >= 0; shift -= 4)
            set += "0123456789ABCDEF"[(setNumber >> shift) & 15];
        std::u16string setId(set.begin(), set.end());
        if (!label.empty())
            setId += u" " + NameToUtf16(label);
        udf::Dstring(p + 72, 128, setId);
        udf::Charspec(p + 200);
        udf::Charspec(p + 264);
        udf::Regid(p + 344, "*Orvexa");
        udf::Timestamp(p + 376, now);
        udf::Regid(p + 388, "*Orvexa", udf::ImplementationSuffix());
        udf::Tag(p, udf::kPrimaryVolume, at, 512);
        ++at;

        // The implementation use descriptor with the volume's label.
        p = Sector(at);
        Le32(p + 16, number++);
        udf::Regid(p + 20, "*UDF LV Info", udf::UdfSuffix());
        udf::Charspec(p + 52);
        udf::Dstring(p + 116, 128, name);
        udf::Regid(p + 352, "*Orvexa", udf::ImplementationSuffix());
        udf::Tag(p, udf::kImplementationUse, at, 512);
        ++at;

        // The partition: read only.
        p = Sector(at);
        Le32(p + 16, number++);
        Le16(p + 20, 1); // allocated
        Le16(p + 22, 0); // partition number
        udf::Regid(p + 24, "+NSR02");
        Le32(p + 184, 1); // read only
        Le32(p + 188, partitionStart);
        Le32(p + 192, partitionEnd - partitionStart);
        udf::Regid(p + 196, "*Orvexa", udf::ImplementationSuffix());
        udf::Tag(p, udf::kPartition, at, 512);
        ++at;

        // The logical volume, with its file set and one partition map.
        p = Sector(at);
        Le32(p + 16, number++);
        udf::Charspec(p + 20);
        udf::Dstring(p + 84, 128, name);
        Le32(p + 212, kBlockSize);
        udf::Regid(p + 216, "*OSTA UDF Compliant", udf::DomainSuffix());
        LongAd(p + 248, kBlockSize, fileSet);
        Le32(p + 264, 6); // map table length
        Le32(p + 268, 1); // maps
        udf::Regid(p + 272, "*Orvexa", udf::ImplementationSuffix());
        Le32(p + 432, 2 * kBlockSize);
        Le32(p + 436, kIntegritySequence);
        p[440] = 1; // a type 1 map
        p[441] = 6;
        Le16(p + 442, 1); // volume sequence number
        Le16(p + 444, 0); // partition number
        udf::Tag(p, udf::kLogicalVolume, at, 446);
        ++at;

        // No unallocated space; the terminator.
        p = Sector(at);
        Le32(p + 16, number++);
        udf::Tag(p, udf::kUnallocatedSpace, at, 24);
        ++at;
        udf::Tag(Sector(at), udf::kTerminating, at, 512);
    }

    // A file entry at n.udfEntry recording length bytes in the extents
    // from sector start (none for an empty file).
    void WriteFileEntry(const Node& n, uint32_t start, int64_t length, uint16_t links) {
        uint8_t* p = Sector(n.udfEntry);
        // The ICB tag: strategy 4, one entry, the file type, short
        // allocation descriptors.
        Le16(p + 16 + 4, 4);
        Le16(p + 16 + 8, 1);
        p[16 + 11] = n.dir ? 4 : 5;
        Le16(p + 16 + 18, 0);
        Le32(p + 36, 0xFFFFFFFF); // no user
        Le32(p + 40, 0xFFFFFFFF); // no group
        // Everyone may read (and list or enter a directory).
        Le32(p + 44, n.dir ? 0x14A5 : 0x1084);
        Le16(p + 48, links);
        Le32(p + 56, uint32_t(length));
        Le32(p + 60, uint32_t(uint64_t(length) >> 32));
        const int64_t blocks = Blocks(length);
        Le32(p + 64, uint32_t(blocks));
        Le32(p + 68, uint32_t(uint64_t(blocks) >> 32));
        for (int off : {72, 84, 96})
            udf::Timestamp(p + off, TimeOf(n));
        Le32(p + 108, 1); // checkpoint
        udf::Regid(p + 128, "*Orvexa", udf::ImplementationSuffix());
        Le32(p + 160, uint32_t(n.uniqueId));
        Le32(p + 164, uint32_t(n.uniqueId >> 32));
        uint32_t ads = 0;
        uint32_t block = Logical(start);
        for (int64_t left = length; left > 0; left -= udf::kMaxExtent) {
            const int64_t piece = std::min(left, udf::kMaxExtent);
            Le32(p + 176 + ads, uint32_t(piece));
            Le32(p + 176 + ads + 4, block);
            block += uint32_t(piece / kBlockSize);
            ads += 8;
        }
        Le32(p + 172, ads);
        udf::Tag(p, udf::kFileEntry, Logical(n.udfEntry), 176 + ads);
    }

    // The directory's identifiers (the parent first) and the entries of
    // it and of everything below it.
    void WriteUdfTree(const Node& d) {
        uint16_t links = 1;
        for (const Node* c : d.udfOrder)
            links += c->dir ? 1 : 0;
        WriteFileEntry(d, d.udfIds, d.udfIdBytes, links);
        std::vector<uint8_t> ids(Blocks(d.udfIdBytes) * kBlockSize, 0);
        size_t pos = 0;
        auto put = [&](const Node& target, uint8_t characteristics,
                       const std::vector<uint8_t>& id) {
            uint8_t* p = ids.data() + pos;
            const uint32_t size = IdentifierBytes(id);
            Le16(p + 16, 1); // file version
            p[18] = characteristics;
            p[19] = uint8_t(id.size());
            LongAd(p + 20, kBlockSize, target.udfEntry, target.uniqueId);
            std::copy(id.begin(), id.end(), p + 38);
            udf::Tag(p, udf::kFileIdentifier, Logical(d.udfIds) + uint32_t(pos / kBlockSize), size);
            pos += size;
        };
        put(d.parent ? *d.parent : d, 0x0A, {}); // a directory; the parent
        for (const Node* c : d.udfOrder)
            put(*c, c->dir ? 0x02 : 0x00, udf::Compressed(c->udf));
        std::memcpy(meta.data() + int64_t(d.udfIds) * kBlockSize, ids.data(), ids.size());
        for (const Node* c : d.udfOrder) {
            if (c->dir)
                WriteUdfTree(*c);
            else
                WriteFileEntry(*c, c->extent, c->size, 1);
        }
    }

    WriteResult SourceError(const Node& f, const std::string& what, int code) {
        CloseInput();
        return {WriteError::SourceFile, code, "\"" + f.source + "\" " + what};
    }

    // Reads n bytes of a file's content from offset.
    WriteResult ReadFileBytes(Node& f, int64_t offset, uint8_t* out, size_t n) {
        if (inNode != &f) {
            CloseInput();
            if (!in.Open(f.source, FileStream::Mode::Read))
                return SourceError(f, "cannot be opened", fsys::LastErrorNumber());
            inNode = &f;
            if (in.Size() < f.size)
                return SourceError(f, "has become shorter since it was laid out", 0);
        }
        try {
            if (in.Position() != offset)
                in.Seek(offset);
            if (in.Read(out, n) != n)
                return SourceError(f, "cannot be read", fsys::LastErrorNumber());
        } catch (const StreamError&) {
            return SourceError(f, "cannot be read", fsys::LastErrorNumber());
        }
        if (offset + int64_t(n) == f.size)
            CloseInput();
        return {};
    }

    WriteResult ReadAt(int64_t pos, uint8_t* out, size_t n) {
        Layout();
        WriteResult r = ReadPlain(pos, out, n);
        if (!r.ok())
            return r;
        // The anchors, wherever they fall.
        for (int i = 0; i < 2; ++i) {
            const int64_t at = int64_t(i == 0 ? kAnchorSector : lastAnchor) * kBlockSize;
            const int64_t from = std::max(pos, at),
                          to = std::min(pos + int64_t(n), at + kBlockSize);
            if (from < to)
                std::memcpy(out + (from - pos), anchors[i].data() + (from - at), size_t(to - from));
        }
        return r;
    }

    WriteResult ReadPlain(int64_t pos, uint8_t* out, size_t n) {
        const int64_t end = int64_t(total) * kBlockSize;
        while (n > 0) {
            if (pos < int64_t(meta.size())) {
                size_t k = size_t(std::min<int64_t>(n, int64_t(meta.size()) - pos));
                std::memcpy(out, meta.data() + pos, k);
                pos += k, out += k, n -= k;
                continue;
            }
            if (pos >= end) {
                std::memset(out, 0, n);
                break;
            }
            // The last file that starts at or before pos.
            auto it = std::upper_bound(files.begin(), files.end(), pos, [](int64_t p, Node* f) {
                return p < int64_t(f->extent) * kBlockSize;
            });
            int64_t stop = it == files.end() ? end : int64_t((*it)->extent) * kBlockSize;
            size_t k;
            if (it != files.begin()) {
                Node& f = **(it - 1);
                int64_t start = int64_t(f.extent) * kBlockSize;
                if (pos < start + f.size) {
                    k = size_t(std::min<int64_t>(n, start + f.size - pos));
                    WriteResult r = ReadFileBytes(f, pos - start, out, k);
                    if (!r.ok())
                        return r;
                    pos += k, out += k, n -= k;
                    continue;
                }
            }
            // The padding after a file's last byte up to its sector's end.
            k = size_t(std::min<int64_t>(n, stop - pos));
            std::memset(out, 0, k);
            pos += k, out += k, n -= k;
        }
        return {};
    }
};

Image::Image() : impl_(std::make_unique<Impl>()) {}
Image::~Image() = default;

void Image::Reset() {
    impl_->root.children.clear();
    impl_->leftOut.clear();
    impl_->dirCount = 1;
    impl_->Invalidate();
}

void Image::SetLabel(const std::string& label) {
    if (label == impl_->label)
        return;
    impl_->label = label;
    impl_->Invalidate();
}

void Image::SetFixedTime(std::optional<int64_t> seconds) {
    impl_->fixedTime = seconds;
    impl_->Invalidate();
}

bool Image::AddFile(const std::string& source, const std::string& discPath, std::string& error) {
    std::string leaf;
    Node* d = impl_->DirFor(discPath, leaf, error);
    if (!d)
        return false;
    auto n = impl_->FileNode(source, leaf, error);
    if (!n)
        return false;
    n->parent = d;
    d->children.push_back(std::move(n));
    impl_->Invalidate();
    return true;
}

bool Image::AddFolder(const std::string& source, const std::string& discPath, std::string& error) {
    std::vector<std::string> links;
    auto n = impl_->FolderNode(source, "", links, error);
    if (!n)
        return false;
    std::string leaf;
    int folders = Impl::CountFolders(*n);
    Node* d = impl_->DirFor(discPath, leaf, error, folders);
    if (!d)
        return false;
    impl_->dirCount += folders;
    n->name = leaf;
    n->parent = d;
    d->children.push_back(std::move(n));
    impl_->leftOut.insert(impl_->leftOut.end(), links.begin(), links.end());
    impl_->Invalidate();
    return true;
}

bool Image::AddFolderContent(const std::string& source, std::string& error) {
    std::vector<std::string> dirs, names, links;
    if (!fsys::ListDir(source, true, dirs) || !fsys::ListDir(source, false, names)) {
        error = "The folder \"" + source + "\" cannot be read";
        return false;
    }
    Impl::LinksIn(source, links);
    impl_->Invalidate();
    for (const auto& d : dirs) {
        auto n = impl_->FolderNode(fsys::Join(source, d), d, links, error);
        if (!n || !impl_->AttachAtRoot(std::move(n), error))
            return false;
    }
    for (const auto& f : names) {
        auto n = impl_->FileNode(fsys::Join(source, f), f, error);
        if (!n || !impl_->AttachAtRoot(std::move(n), error))
            return false;
    }
    impl_->leftOut.insert(impl_->leftOut.end(), links.begin(), links.end());
    int64_t t = fsys::FileAge(source);
    impl_->root.mtime = t;
    return true;
}

int64_t Image::BlockCount() {
    impl_->Layout();
    return impl_->total;
}

const std::vector<std::string>& Image::Warnings() {
    impl_->Layout();
    return impl_->warnings;
}

WriteResult Image::ReadAt(int64_t pos, void* buf, size_t n) {
    return impl_->ReadAt(pos, static_cast<uint8_t*>(buf), n);
}

WriteResult Image::Write(Stream& out, const ProgressFn& progress) {
    const int64_t total = Size();
    std::vector<uint8_t> piece(kPieceSize);
    if (progress && !progress(0, total))
        return {WriteError::Cancelled, 0, "Cancelled"};
    for (int64_t pos = 0; pos < total;) {
        size_t n = size_t(std::min<int64_t>(kPieceSize, total - pos));
        WriteResult r = impl_->ReadAt(pos, piece.data(), n);
        if (!r.ok())
            return r;
        if (out.Write(piece.data(), n) != n) {
            int code = fsys::LastErrorNumber();
            impl_->CloseInput();
            return {WriteError::OutputFile, code,
                    "The image cannot be written: " + fsys::ErrorText(code)};
        }
        pos += int64_t(n);
        if (progress && !progress(pos, total)) {
            impl_->CloseInput();
            return {WriteError::Cancelled, 0, "Cancelled"};
        }
    }
    impl_->CloseInput();
    return {};
}

WriteResult Image::WriteFile(const std::string& path, const ProgressFn& progress) {
    impl_->Layout();
    FileStream out;
    if (!out.Open(path, FileStream::Mode::Create)) {
        int code = fsys::LastErrorNumber();
        return {WriteError::OutputFile, code,
                "\"" + path + "\" cannot be created: " + fsys::ErrorText(code)};
    }
    WriteResult r = Write(out, progress);
    if (r.ok() && !out.Close()) {
        int code = fsys::LastErrorNumber();
        r = {WriteError::OutputFile, code,
             "\"" + path + "\" cannot be written: " + fsys::ErrorText(code)};
    }
    if (!r.ok()) {
        out.Close();
        fsys::RemoveFile(path);
    }
    return r;
}

} // namespace orv::iso
