/*
 * Rewrites the resource section of an executable in memory and, through EditImageFile, on disk.
 * EditResourcesInImage checks the headers, parses the resource section into a ResourceTree, lets
 * the caller edit the tree and rebuilds the section bytes. It then chooses where the bytes go: in
 * place, by growing the last section, or in a new section appended after the others. Each of those
 * fills a NewResources that UpdateHeaders writes into the optional header. All changes are made to
 * a copy, so the caller's bytes are replaced only after every step has succeeded.
 */
#include "pe/icon_replace.h"

#include "base/fsys.h"
#include "base/stream.h"
#include "pe/pe_error.h"
#include "pe/pe_image.h"
#include "pe/resource_tree.h"

#include <algorithm>
#include <set>

namespace orv::pe {

// Reads an executable into memory, lets edit change it, and writes it
// beside the old file, which it replaces only when complete.
void EditImageFile(const std::string& exeFile,
                   const std::function<void(std::vector<uint8_t>&)>& edit);

namespace {

// Executables larger than this are not read into memory for an icon change.
constexpr int64_t kMaxExecutableSize = 512LL << 20;
constexpr uint32_t kResourceSectionFlags = 0x40000040; // initialised data, readable

bool PowerOfTwo(uint32_t v) {
    return v != 0 && (v & (v - 1)) == 0;
}
// Example: AlignUp(0x1234, 0x200) gives 0x1400. A zero alignment would divide by zero, so
// alignments are checked in ReadRewritableHeaders first.
uint64_t AlignUp(uint64_t v, uint32_t a) {
    return (v + a - 1) / a * a;
}

// Trailing dots, spaces and control characters are trimmed from the system text. An empty text
// falls back to the error number.
std::string FileErrorText() {
    int e = fsys::LastErrorNumber();
    std::string t = fsys::ErrorText(e);
    while (!t.empty() && (t.back() == '.' || static_cast<unsigned char>(t.back()) <= ' '))
        t.pop_back();
    return t.empty() ? "File I/O error " + std::to_string(e) : t;
}

// Replaces exe[at, at + oldSize) with bytes, moving what follows.
void Splice(std::vector<uint8_t>& exe, uint64_t at, uint64_t oldSize,
            const std::vector<uint8_t>& bytes) {
    // Requires at + oldSize to be no more than exe.size(). Example: replacing 0x200 bytes with
    // 0x600 bytes makes the vector 0x400 longer, and everything after the range moves by that
    // much.
    auto first = exe.begin() + static_cast<ptrdiff_t>(at);
    exe.erase(first, first + static_cast<ptrdiff_t>(oldSize));
    exe.insert(exe.begin() + static_cast<ptrdiff_t>(at), bytes.begin(), bytes.end());
}

// PeError becomes ResourceUpdateError, so callers of this file catch a single type.
std::vector<uint8_t> BuildSection(const ResourceTree& tree, uint32_t rva) {
    try {
        return BuildResourceSection(tree, rva);
    } catch (const PeError& e) {
        throw ResourceUpdateError(e.what());
    }
}

// The headers of an executable whose resource section can be rewritten,
// with the index of the section that holds the resource directory.
Headers ReadRewritableHeaders(const std::vector<uint8_t>& exe, int& index) {
    Headers h;
    ViewStream s(exe.data(), exe.size());
    switch (ReadHeaders(s, h, false)) {
    case HeaderFault::None:
        break;
    case HeaderFault::NotMz:
        throw ResourceUpdateError("File isn't an EXE file (1)");
    default:
        throw ResourceUpdateError("File isn't a PE file");
    }
    // An empty resource directory entry leaves nothing to rewrite.
    if (h.resourceRva == 0 || h.resourceSize == 0)
        throw ResourceUpdateError("No resources (1)");
    index = FindSectionHolding(h, h.resourceRva);
    if (index < 0)
        throw ResourceUpdateError("No resources (2)");
    // Both alignments must be non-zero powers of two before AlignUp uses them.
    if (!PowerOfTwo(h.fileAlignment) || !PowerOfTwo(h.sectionAlignment))
        throw ResourceUpdateError("The executable's section alignment is invalid");
    // Sections that share image addresses or file bytes would make the
    // rewrite damage one of them; the platform's loader refuses them too.
    for (size_t i = 0; i < h.sections.size(); ++i)
        for (size_t j = i + 1; j < h.sections.size(); ++j) {
            const Section& a = h.sections[i];
            const Section& b = h.sections[j];
            // Ranges are half-open. Example: [0x1000,0x2000) and [0x2000,0x3000) don't overlap.
            bool imageOverlap =
                a.virtualAddress < b.VirtualEnd() && b.virtualAddress < a.VirtualEnd();
            // Sections without raw data take no file bytes. Sums are widened to 64 bits so that
            // offset plus size can't wrap.
            bool fileOverlap = a.rawSize && b.rawSize &&
                               a.rawOffset < uint64_t{b.rawOffset} + b.rawSize &&
                               b.rawOffset < uint64_t{a.rawOffset} + a.rawSize;
            if (imageOverlap || fileOverlap)
                throw ResourceUpdateError("The executable's sections overlap");
        }
    const Section& sec = h.sections[static_cast<size_t>(index)];
    // The whole raw range of the section must lie inside the file, because ReadSectionTree copies
    // it unchecked.
    if (!InRange(sec.rawOffset, sec.rawSize, exe.size()))
        throw ResourceUpdateError("Invalid resource (2)");
    return h;
}

// Expects headers from ReadRewritableHeaders, which checked the raw range. Example: section VA
// 0x5000 and resource RVA 0x5200 give rootOffset 0x200. ResourceUpdateError passes through
// unchanged; any other PeError is converted.
ResourceTree ReadSectionTree(const std::vector<uint8_t>& exe, const Headers& h,
                             const Section& sec) {
    ResourceSection rs;
    rs.rva = sec.virtualAddress;
    rs.rootOffset = h.resourceRva - sec.virtualAddress;
    rs.bytes.assign(exe.begin() + sec.rawOffset, exe.begin() + sec.rawOffset + sec.rawSize);
    try {
        return ParseResourceTree(rs);
    } catch (const ResourceUpdateError&) {
        throw;
    } catch (const PeError& e) {
        throw ResourceUpdateError(e.what());
    }
}

// Where the new resource bytes went, and what the headers must say about it.
struct NewResources {
    std::vector<uint8_t> bytes;
    // The image address the built bytes were laid out for. It ends up in the resource directory
    // entry.
    uint32_t rva = 0;
    // Starts as the old SizeOfImage and is raised or reset by the chosen placement.
    uint64_t sizeOfImage = 0;
    // Signed because a regrown last section can shrink.
    int64_t initialisedDelta = 0;
    int64_t shift = 0; // how far the file data after the old raw end moved
};

// In place: the old section has room.
void WriteInPlace(std::vector<uint8_t>& out, const Headers& h, const Section& sec,
                  NewResources& r) {
    // The rest of the old raw range is zero-filled, so no old resource bytes remain. The file
    // layout is unchanged, so shift stays 0.
    std::vector<uint8_t> padded = r.bytes;
    padded.resize(sec.rawSize, 0);
    std::copy(padded.begin(), padded.end(), out.begin() + sec.rawOffset);
    // Offset 8 in a section header is its virtual size.
    PutU32(out.data() + sec.headerOffset + 8, static_cast<uint32_t>(r.bytes.size()));
    // The section may now reach further into the image than before.
    r.sizeOfImage = std::max<uint64_t>(
        r.sizeOfImage, AlignUp(uint64_t{sec.virtualAddress} + r.bytes.size(), h.sectionAlignment));
}

// The last section grows; what follows it in the file moves along.
void GrowLastSection(std::vector<uint8_t>& out, const Headers& h, const Section& sec,
                     NewResources& r) {
    // Example: 0x1300 new bytes with file alignment 0x200 give newRaw 0x1400. With an old raw size
    // of 0x1000, shift is 0x400.
    uint64_t newRaw = AlignUp(r.bytes.size(), h.fileAlignment);
    std::vector<uint8_t> padded = r.bytes;
    padded.resize(newRaw, 0);
    // Data after the section, such as an overlay, moves by shift.
    Splice(out, sec.rawOffset, sec.rawSize, padded);
    r.shift = static_cast<int64_t>(newRaw) - static_cast<int64_t>(sec.rawSize);
    // The change in raw size counts as a change in initialised data.
    r.initialisedDelta = r.shift;
    PutU32(out.data() + sec.headerOffset + 8, static_cast<uint32_t>(r.bytes.size()));
    // Offset 16 is the raw size; the raw offset stays the same.
    PutU32(out.data() + sec.headerOffset + 16, static_cast<uint32_t>(newRaw));
    // The section is last in the image, so its end sets the image size outright.
    r.sizeOfImage = AlignUp(uint64_t{sec.virtualAddress} + r.bytes.size(), h.sectionAlignment);
}

// A new section after all others; the old one stays, unused.
void AppendSection(std::vector<uint8_t>& out, const Headers& h, const Section& sec,
                   const ResourceTree& tree, NewResources& r) {
    const uint64_t rawEnd = h.RawEnd();
    // The end of the section table once it holds one more header.
    uint64_t tableEnd =
        uint64_t{h.sectionTableOffset} + kSectionHeaderSize * (h.sections.size() + 1);
    // The earliest raw data in the file. The new header must end before it, or it would overwrite
    // section bytes.
    uint64_t firstRaw = h.sizeOfHeaders;
    for (const Section& s : h.sections)
        if (s.rawSize != 0)
            firstRaw = std::min<uint64_t>(firstRaw, s.rawOffset);
    if (tableEnd > firstRaw || h.sections.size() >= kMaxSections || rawEnd > out.size())
        throw ResourceUpdateError("No room for a new resource section in the executable");
    uint64_t imageEnd = 0;
    for (const Section& s : h.sections)
        imageEnd = std::max(imageEnd, AlignUp(s.VirtualEnd(), h.sectionAlignment));
    // The new section starts after every existing section and after the stated image size.
    imageEnd = std::max<uint64_t>(imageEnd, h.sizeOfImage);
    if (imageEnd > 0xFFFFFFFFu)
        throw ResourceUpdateError("The executable's image is too large");
    r.rva = static_cast<uint32_t>(imageEnd);
    // Built again for the new address, because the layout depends on the section's RVA.
    r.bytes = BuildSection(tree, r.rva);
    // Example: rawEnd 0x3100 and alignment 0x200 give rawAt 0x3200. Then 0x250 bytes give newRaw
    // 0x400, and the block and shift are 0x100 + 0x400 = 0x500.
    uint64_t rawAt = AlignUp(rawEnd, h.fileAlignment);
    uint64_t newRaw = AlignUp(r.bytes.size(), h.fileAlignment);
    std::vector<uint8_t> block(rawAt - rawEnd, 0);
    block.insert(block.end(), r.bytes.begin(), r.bytes.end());
    block.resize(rawAt - rawEnd + newRaw, 0);
    // Inserted at rawEnd, so any data after the sections stays after them.
    out.insert(out.begin() + static_cast<ptrdiff_t>(rawEnd), block.begin(), block.end());
    r.shift = static_cast<int64_t>(block.size());
    r.initialisedDelta = static_cast<int64_t>(newRaw);
    r.sizeOfImage = AlignUp(uint64_t{r.rva} + r.bytes.size(), h.sectionAlignment);
    if (r.sizeOfImage > 0xFFFFFFFFu || rawAt + newRaw > 0xFFFFFFFFu)
        throw ResourceUpdateError("The executable's image is too large");
    // The slot right after the last header. The tableEnd check ensured it lies before any section
    // data.
    uint8_t* hdr = out.data() + tableEnd - kSectionHeaderSize;
    std::fill(hdr, hdr + kSectionHeaderSize, 0);
    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    std::copy(name, name + 8, hdr);
    // Virtual size, RVA, raw size and raw offset go at header offsets 8, 12, 16 and 20; the flags
    // go at 36.
    PutU32(hdr + 8, static_cast<uint32_t>(r.bytes.size()));
    PutU32(hdr + 12, r.rva);
    PutU32(hdr + 16, static_cast<uint32_t>(newRaw));
    PutU32(hdr + 20, static_cast<uint32_t>(rawAt));
    PutU32(hdr + 36, kResourceSectionFlags);
    // Offset 6 from the PE signature is the section count.
    PutU16(out.data() + h.peOffset + 6, static_cast<uint16_t>(h.sections.size() + 1));
    // The old section keeps its bytes but no longer holds the resources.
    const char oldName[8] = {'.', 'o', 'r', 's', 'r', 'c', 0, 0};
    std::copy(oldName, oldName + 8, out.data() + sec.headerOffset);
}

// Points the optional header at the new resources: directory entry, image
// and initialised-data sizes, the certificate table when file data moved,
// and the checksum when the executable carries one.
void UpdateHeaders(std::vector<uint8_t>& out, const Headers& h, const NewResources& r) {
    PutU32(out.data() + h.DirectoryEntryOffset(kResourceDirectory), r.rva);
    PutU32(out.data() + h.DirectoryEntryOffset(kResourceDirectory) + 4,
           static_cast<uint32_t>(r.bytes.size()));
    if (r.sizeOfImage > 0xFFFFFFFFu)
        throw ResourceUpdateError("The executable's image is too large");
    PutU32(out.data() + h.SizeOfImageOffset(), static_cast<uint32_t>(r.sizeOfImage));
    // The delta is added as a signed value and stored in 32 bits.
    uint32_t initialised = GetU32(out.data() + h.SizeOfInitializedDataOffset());
    PutU32(out.data() + h.SizeOfInitializedDataOffset(),
           static_cast<uint32_t>(static_cast<int64_t>(initialised) + r.initialisedDelta));
    // A certificate table is addressed by file offset; keep it pointing at
    // its bytes when they moved.
    if (r.shift != 0 && h.directoryCount > kSecurityDirectory) {
        uint8_t* dir = out.data() + h.DirectoryEntryOffset(kSecurityDirectory);
        uint32_t at = GetU32(dir);
        if (at != 0 && at >= h.RawEnd())
            PutU32(dir, static_cast<uint32_t>(static_cast<int64_t>(at) + r.shift));
    }
    // Runs last, because the checksum covers every other change. A zero checksum is left as zero.
    if (h.checkSum != 0)
        PutU32(out.data() + h.CheckSumOffset(), ComputeCheckSum(out, h.CheckSumOffset()));
}

} // namespace

void ReplaceMainIconInTree(ResourceTree& tree, const IconFile& icon) {
    const ResName groupType = ResName::Id(kTypeGroupIcon);
    const ResName groupName = ResName::Name(kMainIconName);
    ResItem* item = tree.FindItem(groupType, groupName);
    if (!item || item->leaves.empty())
        throw ResourceUpdateError("Can't find the icon group \"MAINICON\"");
    // The platform lists languages in ascending order; the first is used.
    const ResLeaf* first = &item->leaves.front();
    // The smallest language number is taken, whatever the order of the leaves.
    for (const ResLeaf& l : item->leaves)
        if (l.language < first->language)
            first = &l;
    uint32_t language = first->language;
    IconGroup old;
    if (!ParseIconGroup(first->data.data(), first->data.size(), old))
        throw ResourceUpdateError("The icon group \"MAINICON\" is damaged");

    tree.Remove(groupType, groupName, language);
    // An icon named twice in the old group is removed only once.
    std::set<uint16_t> removed;
    for (const GroupImage& g : old.images) {
        if (!removed.insert(g.id).second)
            continue;
        ResItem* ic = tree.FindItem(ResName::Id(kTypeIcon), ResName::Id(g.id));
        if (!ic || ic->leaves.empty())
            continue; // the old group named an icon that is not there
        // Each old icon loses only its lowest-numbered language.
        uint32_t lang = ic->leaves.front().language;
        for (const ResLeaf& l : ic->leaves)
            lang = std::min(lang, l.language);
        tree.Remove(ResName::Id(kTypeIcon), ResName::Id(g.id), lang);
    }
    // The new icons are numbered 1..N in icon file order.
    for (size_t i = 0; i < icon.images.size(); ++i)
        tree.Put(ResName::Id(kTypeIcon), ResName::Id(static_cast<uint32_t>(i + 1)),
                 kLanguageUsEnglish, icon.images[i].data);
    // The group is built to name icons from 1, matching the ids just added.
    tree.Put(groupType, groupName, kLanguageUsEnglish,
             MakeIconGroup(old.reserved, old.type, icon, 1));
}

void ReplaceMainIconInImage(std::vector<uint8_t>& exe, const IconFile& icon) {
    // Icon ids and the group's entry count are 16-bit fields, so more than 0xFFFF images can't be
    // named.
    if (icon.images.empty() || icon.images.size() > 0xFFFF)
        throw ResourceUpdateError("Icon file is invalid");
    EditResourcesInImage(exe, [&](ResourceTree& tree) { ReplaceMainIconInTree(tree, icon); });
}

void EditResourcesInImage(std::vector<uint8_t>& exe,
                          const std::function<void(ResourceTree&)>& edit) {
    int index = -1;
    const Headers h = ReadRewritableHeaders(exe, index);
    const Section sec = h.sections[static_cast<size_t>(index)];
    ResourceTree tree = ReadSectionTree(exe, h, sec);
    edit(tree);

    // The lowest section start above the resource section. UINT64_MAX means none follows it.
    uint64_t nextVa = UINT64_MAX;
    for (const Section& s : h.sections)
        if (s.virtualAddress > sec.virtualAddress)
            nextVa = std::min<uint64_t>(nextVa, s.virtualAddress);
    const uint64_t rawEnd = h.RawEnd();
    // In-place and growth placements are only tried when the directory starts its section.
    const bool startsSection = h.resourceRva == sec.virtualAddress;
    const bool lastInImage = nextVa == UINT64_MAX;
    // The section's raw data ends where the last section data ends, and that end lies inside the
    // file.
    const bool lastInFile = uint64_t{sec.rawOffset} + sec.rawSize == rawEnd && rawEnd <= exe.size();

    NewResources r;
    r.bytes = BuildSection(tree, sec.virtualAddress);
    r.rva = sec.virtualAddress;
    r.sizeOfImage = h.sizeOfImage;
    // Work goes into a copy, so exe is untouched when any later step throws.
    std::vector<uint8_t> out = exe;
    // Example: a section at 0x6000 followed by one at 0x8000, with section alignment 0x1000 and
    // raw size 0x2000, takes 0x1800 new bytes in place: 0x6000 + 0x2000 is not past 0x8000.
    if (startsSection && r.bytes.size() <= sec.rawSize &&
        (lastInImage || sec.virtualAddress + AlignUp(r.bytes.size(), h.sectionAlignment) <= nextVa))
        WriteInPlace(out, h, sec, r);
    else if (startsSection && lastInImage && lastInFile)
        GrowLastSection(out, h, sec, r);
    else
        AppendSection(out, h, sec, tree, r);
    UpdateHeaders(out, h, r);
    exe = std::move(out);
}

void ReplaceMainIconInFile(const std::string& exeFile, const std::string& iconFile) {
    // The icon is read before the executable is opened.
    IconFile icon = ReadIconFile(iconFile);
    EditImageFile(exeFile, [&](std::vector<uint8_t>& exe) { ReplaceMainIconInImage(exe, icon); });
}

void EditResourcesInFile(const std::string& exeFile,
                         const std::function<void(ResourceTree&)>& edit) {
    EditImageFile(exeFile, [&](std::vector<uint8_t>& exe) { EditResourcesInImage(exe, edit); });
}

void EditImageFile(const std::string& exeFile,
                   const std::function<void(std::vector<uint8_t>&)>& edit) {
    std::vector<uint8_t> exe;
    {
        FileStream f;
        if (!f.Open(exeFile, FileStream::Mode::Read))
            throw ResourceUpdateError(FileErrorText());
        try {
            // The size is checked before any bytes are read.
            if (f.Size() > kMaxExecutableSize)
                throw ResourceUpdateError("The executable file is too large");
            exe = f.ReadBytes(f.Size());
        } catch (const StreamError&) {
            throw ResourceUpdateError(FileErrorText());
        }
    }
    // If edit throws, the file on disk is untouched.
    edit(exe);

    // A copy first, so the temporary file has the executable's permissions.
    std::string tmp = exeFile + ".tmp";
    bool ok = fsys::CopyFileTo(exeFile, tmp, true);
    if (ok) {
        FileStream out;
        ok = out.Open(tmp, FileStream::Mode::Create) &&
             out.Write(exe.data(), exe.size()) == exe.size() && out.Sync();
        // Close runs even after a failed write or sync.
        ok = out.Close() && ok;
    }
    if (!ok || !fsys::MoveReplace(tmp, exeFile)) {
        // The error text is taken before RemoveFile, which could change the last error.
        std::string reason = FileErrorText();
        fsys::RemoveFile(tmp);
        throw ResourceUpdateError(reason);
    }
}

} // namespace orv::pe
