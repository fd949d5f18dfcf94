#include "iso/image.h"

#include "base/fsys.h"
#include "base/path.h"
#include "iso/names.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace orv::iso {
namespace {

constexpr int64_t kSystemSectors = 16;
constexpr uint32_t kFirstTableSector = 19; // after the two descriptors and the terminator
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

struct Civil {
    int year, month, day, hour, minute, second;
};

// Seconds since 1970 (UTC) as a calendar date, without the C library's
// time zone.
Civil ToCivil(int64_t t) {
    int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    int64_t secs = t - days * 86400;
    int64_t z = days + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    Civil c;
    c.day = int(doy - (153 * mp + 2) / 5 + 1);
    c.month = int(mp < 10 ? mp + 3 : mp - 9);
    c.year = int(yoe + era * 400 + (c.month <= 2 ? 1 : 0));
    c.hour = int(secs / 3600);
    c.minute = int(secs / 60 % 60);
    c.second = int(secs % 60);
    return c;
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
    std::vector<Node*> pDirs, jDirs, files; // files with data, by extent
    uint32_t pPathSize = 0, jPathSize = 0;
    uint32_t pL = 0, pM = 0, jL = 0, jM = 0;
    uint32_t total = 0;
    std::vector<uint8_t> meta; // every sector before the first file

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
        if (n->size > kMaxFileSize) {
            error = "\"" + source + "\" is 4 GiB or larger; a disc image cannot hold it";
            return nullptr;
        }
        n->mtime = fsys::FileAge(source);
        return n;
    }

    std::unique_ptr<Node> FolderNode(const std::string& source, const std::string& name,
                                     std::string& error) {
        std::vector<std::string> dirs, names;
        if (!fsys::ListDir(source, true, dirs) || !fsys::ListDir(source, false, names)) {
            error = "The folder \"" + source + "\" cannot be read";
            return nullptr;
        }
        auto n = std::make_unique<Node>();
        n->name = name;
        n->dir = true;
        n->mtime = fsys::FileAge(source);
        for (const auto& d : dirs) {
            auto c = FolderNode(fsys::Join(source, d), d, error);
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
            c.inPrimary = d.inPrimary && c.level <= kMaxPrimaryLevels;
            if (d.inPrimary && !c.inPrimary)
                warnings.push_back("\"" + DiscPath(&c) + "\" is deeper than " +
                                   std::to_string(kMaxPrimaryLevels) +
                                   " levels: it is left out of the ISO 9660 names and kept "
                                   "in the Joliet names");
            if (c.inPrimary)
                d.pOrder.push_back(&c);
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
        warnings.clear();
        root.level = 1;
        root.inPrimary = true;
        Name(root);
        pDirs = Levels(false);
        jDirs = Levels(true);
        for (size_t i = 0; i < pDirs.size(); ++i)
            pDirs[i]->pNumber = uint16_t(i + 1);
        for (size_t i = 0; i < jDirs.size(); ++i)
            jDirs[i]->jNumber = uint16_t(i + 1);
        pPathSize = PathTableSize(pDirs, false);
        jPathSize = PathTableSize(jDirs, true);

        uint32_t sector = kFirstTableSector;
        auto take = [&](int64_t bytes) {
            uint32_t at = sector;
            sector += uint32_t(Blocks(bytes));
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
        uint32_t dataStart = sector;
        files.clear();
        PlaceFiles(root, take);
        total = sector;
        BuildMeta(dataStart);
        laidOut = true;
    }

    template <class Take> void PlaceFiles(Node& d, Take& take) {
        for (Node* c : d.jOrder) {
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
    auto n = impl_->FolderNode(source, "", error);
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
    impl_->Invalidate();
    return true;
}

bool Image::AddFolderContent(const std::string& source, std::string& error) {
    std::vector<std::string> dirs, names;
    if (!fsys::ListDir(source, true, dirs) || !fsys::ListDir(source, false, names)) {
        error = "The folder \"" + source + "\" cannot be read";
        return false;
    }
    for (const auto& d : dirs)
        if (!AddFolder(fsys::Join(source, d), "\\" + d, error))
            return false;
    for (const auto& f : names)
        if (!AddFile(fsys::Join(source, f), "\\" + f, error))
            return false;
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

bool IsInsideFolder(const std::string& folder, const std::string& path) {
    return !folder.empty() && !MakeRelativePath(ExcludeTrailingBackslash(folder), path).empty();
}

} // namespace orv::iso
