#include "startup/startup.h"

#include "base/fsys.h"
#include "base/packfolder.h"
#include "base/path.h"
#include "base/stream.h"
#include "base/text.h"
#include "sign/sign.h"

#include <algorithm>
#include <optional>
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

std::string MissingStartFolder(const std::string& settingsDefaultPath,
                               const std::string& personalFolder) {
    if (!settingsDefaultPath.empty())
        return settingsDefaultPath;
    return fsys::Join(fsys::Join(personalFolder, kProjectsFolderName), "CDROM");
}

std::string NoProjectFolderText(const std::string& missingFolder,
                                const std::string& projectsFolder) {
    std::string make =
        fsys::DirectoryExists(projectsFolder)
            ? "Yes: keep your projects in \"" + projectsFolder + "\"."
            : "Yes: make the folder \"" + projectsFolder + "\" and keep your projects there.";
    return "The default project folder \"" + missingFolder + "\" does not exist.\n\n" + make +
           "\nNo: select another folder for your projects.\nCancel: close Orvexa.";
}

std::string ProjectInProjectsFolder(const std::string& projectsFolder) {
    std::string folder = ExcludeTrailingBackslash(projectsFolder);
    if (fsys::FileExists(fsys::Join(folder, "autorun.aru")))
        return folder;
    std::string project = fsys::Join(folder, kFirstProjectName);
    if (!fsys::DirectoryExists(project) && !fsys::CreateDir(project))
        return {};
    return project;
}

namespace {

// Smallest packed folder: its two counts.
constexpr int64_t kMinPackedFolder = 8;
// Smallest packed sub-folder and file: a name of one character with its
// length, then two counts or a size.
constexpr int64_t kMinPackedSubFolder = 4 + 1 + 8;
constexpr int64_t kMinPackedFile = 4 + 1 + 4;

uint32_t U32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Walks a packed folder over the bytes [begin, end) of a file without
// keeping anything: every count, name length and file size is checked
// against the bytes that are left before it is used.
class PackedFolderWalk {
public:
    PackedFolderWalk(Stream& f, int64_t begin, int64_t end) : f_(f), pos_(begin), end_(end) {
        f_.Seek(begin);
    }

    // Where the packed folder ends; nothing when it does not fit.
    std::optional<int64_t> End() {
        if (!Folder(0))
            return std::nullopt;
        return pos_;
    }

private:
    bool Folder(int depth) {
        if (depth > kMaxPackDepth)
            return false;
        int64_t dirs = 0;
        if (!Count(kMinPackedSubFolder, dirs))
            return false;
        for (int64_t i = 0; i < dirs; ++i)
            if (!Name() || !Folder(depth + 1))
                return false;
        int64_t files = 0;
        if (!Count(kMinPackedFile, files))
            return false;
        for (int64_t i = 0; i < files; ++i) {
            int64_t size = 0;
            if (!Name() || !I32(size) || size < 0 || !Skip(size))
                return false;
        }
        return true;
    }

    // A count of entries, each at least least bytes long.
    bool Count(int64_t least, int64_t& n) { return I32(n) && n >= 0 && n <= (end_ - pos_) / least; }

    bool Name() {
        int64_t length = 0;
        return I32(length) && length > 0 && Skip(length);
    }

    bool I32(int64_t& v) {
        if (end_ - pos_ < 4)
            return false;
        uint8_t b[4];
        f_.ReadExact(b, sizeof b);
        pos_ += 4;
        v = static_cast<int32_t>(U32At(b));
        return true;
    }

    // Short runs are read rather than sought over, which keeps the file's
    // read buffer.
    bool Skip(int64_t n) {
        if (n > end_ - pos_)
            return false;
        pos_ += n;
        if (n > 512) {
            f_.Seek(pos_);
        } else {
            uint8_t scratch[512];
            f_.ReadExact(scratch, static_cast<size_t>(n));
        }
        return true;
    }

    Stream& f_;
    int64_t pos_, end_;
};

// Whether the bytes [from, to) are all zero.
bool AllZero(Stream& f, int64_t from, int64_t to) {
    uint8_t b[8];
    if (to - from > static_cast<int64_t>(sizeof b))
        return false;
    f.Seek(from);
    f.ReadExact(b, static_cast<size_t>(to - from));
    return std::all_of(b, b + (to - from), [](uint8_t v) { return v == 0; });
}

} // namespace

std::optional<PackedFolderPlace> FindPackedFolder(Stream& f, int64_t size) {
    std::vector<uint8_t> head(static_cast<size_t>(std::min<int64_t>(size, 4096)));
    f.Seek(0);
    f.ReadExact(head.data(), head.size());
    int64_t end = size;
    if (auto table = sign::FindCertificateTable(head.data(), head.size(), size))
        end = table->offset;
    // The packed folder follows the launcher, so never lies in its headers.
    int64_t headersEnd = sign::ProgramHeadersEnd(head.data(), head.size()).value_or(0);
    // The builder pads the packed folder with zeros so that the file, its
    // trailer included, is a multiple of 8 bytes long: signing then adds no
    // padding, and the trailer is the last four bytes in front of the
    // certificate table or of the file. Files built before that end the
    // packed folder right at the trailer, and once signed may have up to 7
    // zero bytes between the trailer and the table; those positions are
    // tried after the first, and each only when the whole packed folder
    // walks from its offset to it.
    for (int skipped = 0; skipped <= 7 && end - skipped >= 4; ++skipped) {
        if (skipped > 0 && !AllZero(f, end - skipped, end - skipped + 1))
            break; // only zeros pad the table
        int64_t trailer = end - skipped - 4;
        uint8_t b[4];
        f.Seek(trailer);
        f.ReadExact(b, 4);
        int64_t offset = static_cast<int32_t>(U32At(b));
        if (offset < headersEnd || offset > trailer - kMinPackedFolder)
            continue;
        std::optional<int64_t> packedEnd = PackedFolderWalk(f, offset, trailer).End();
        if (!packedEnd)
            continue;
        bool exact = *packedEnd == trailer;
        // Padded: the fewest zeros that make the file a multiple of 8.
        bool padded = skipped == 0 && (trailer + 4) % 8 == 0 && trailer - *packedEnd < 8 &&
                      AllZero(f, *packedEnd, trailer);
        if (exact || padded)
            return PackedFolderPlace{offset, *packedEnd - offset};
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
