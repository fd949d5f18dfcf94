#include "startup/startup.h"

#include "base/fsys.h"
#include "base/packfolder.h"
#include "base/path.h"
#include "base/stream.h"
#include "base/text.h"
#include "sign/sign.h"

#include <algorithm>
#include <vector>

namespace orv {

RunMode DecideRunMode(const std::string& recordedName, const std::string& fileName) {
    if (recordedName != kProgramFileName)
        return recordedName.empty() ? RunMode::SingleFile : RunMode::Player;
    if (!SameTextAscii(fileName, kProgramFileName))
        return RunMode::Player;
    return RunMode::Editor;
}

std::string EditorProjectFolder(const std::string& settingsDefaultPath,
                                const std::vector<std::string>& args,
                                const std::string& personalFolder) {
    std::string folder = settingsDefaultPath;
    if (!args.empty()) {
        std::string remembered = folder;
        folder = args[0];
        if (!fsys::DirectoryExists(folder))
            folder = fsys::FileExists(folder) ? ExtractFileDir(folder) : std::string();
        if (folder.empty())
            folder = remembered;
    }
    if (folder.empty() && !personalFolder.empty()) {
        std::string projects = personalFolder + "\\Orvexa Projects\\CDROM";
#ifndef _WIN32
        projects = fsys::Join(fsys::Join(personalFolder, "Orvexa Projects"), "CDROM");
#endif
        if (fsys::DirectoryExists(projects))
            folder = projects;
    }
    if (!folder.empty() && !fsys::DirectoryExists(folder))
        folder.clear();
    return folder;
}

namespace {

// Smallest packed folder: its two counts.
constexpr int64_t kMinPackedFolder = 8;

uint32_t U32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Whether a packed folder can begin at offset and end at end: its counts
// fit in the bytes between, and a first name, if any, fits as well.
bool PackedFolderHeaderValid(Stream& f, int64_t offset, int64_t end) {
    uint8_t b[8];
    f.Seek(offset);
    f.ReadExact(b, sizeof b);
    int64_t dirs = static_cast<int32_t>(U32At(b));
    int64_t files = static_cast<int32_t>(U32At(b + 4));
    int64_t room = end - offset - 4;
    if (dirs < 0 || dirs > room / 12)
        return false;
    if (dirs > 0) // b + 4 is the first sub-folder's name length
        return files >= 0 && files <= room - 4;
    return files >= 0 && files <= (room - 4) / 8;
}

} // namespace

std::optional<PackedFolderPlace> FindPackedFolder(Stream& f, int64_t size) {
    // A signed file ends with its certificate table; the trailer then lies
    // in front of it, after up to 7 zero bytes that align the table.
    std::vector<uint8_t> head(static_cast<size_t>(std::min<int64_t>(size, 4096)));
    f.Seek(0);
    f.ReadExact(head.data(), head.size());
    int64_t end = size;
    if (auto table = sign::FindCertificateTable(head.data(), head.size(), size))
        end = table->offset;
    // The packed folder follows the launcher, so never lies in its headers.
    int64_t headersEnd = sign::ProgramHeadersEnd(head.data(), head.size()).value_or(0);
    for (int skipped = 0; skipped <= 7 && end - skipped >= 4; ++skipped) {
        if (skipped > 0) {
            uint8_t z = 0;
            f.Seek(end - skipped);
            f.ReadExact(&z, 1);
            if (z != 0)
                break; // only zeros pad the table
        }
        int64_t trailer = end - skipped - 4;
        uint8_t b[4];
        f.Seek(trailer);
        f.ReadExact(b, 4);
        int64_t offset = static_cast<int32_t>(U32At(b));
        if (offset >= headersEnd && offset <= trailer - kMinPackedFolder &&
            PackedFolderHeaderValid(f, offset, trailer))
            return PackedFolderPlace{offset, trailer - offset};
    }
    return std::nullopt;
}

std::string UnpackSingleFile(const std::string& exePath, const std::string& tempBase,
                             Reporter& reporter, std::string& createdFolder) {
    createdFolder.clear();
    std::string base = ExcludeTrailingBackslash(tempBase);
    std::string folder;
    for (int n = 0;; ++n) {
        folder = fsys::Join(base, kSingleFileFolderBase + std::to_string(n));
        if (!fsys::DirectoryExists(folder) && !fsys::FileExists(folder))
            break;
        if (n == 1 << 20) { // every name taken: give up rather than loop on
            reporter.ReportError(5507);
            return {};
        }
    }
    if (!fsys::CreateDir(folder)) {
        reporter.ReportError(5507);
        return {};
    }
    createdFolder = folder;
    std::string copy = fsys::Join(folder, "autorun.exe");
    if (!fsys::CopyFileTo(exePath, copy, true)) {
        reporter.ReportError(5508);
        return {};
    }
    fsys::ClearReadOnly(copy);
    FileStream f;
    if (!f.Open(copy, FileStream::Mode::Read)) {
        reporter.ReportFileError(103, copy);
        return {};
    }
    try {
        std::optional<PackedFolderPlace> place = FindPackedFolder(f, f.Size());
        if (!place)
            throw StreamError("no trailer");
        SubStream packed(f, place->offset, place->size);
        if (!UnpackFolder(packed, folder, reporter))
            return {};
    } catch (const std::exception&) {
        // What is appended to the program is short or inconsistent.
        reporter.ReportDamagedFile(103, copy);
        return {};
    }
    return folder;
}

} // namespace orv
