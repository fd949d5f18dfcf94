// A data disc image in the ISO 9660 format with Joliet names and a UDF
// 1.02 tree over the same files: the layout of files and folders, and the
// image's bytes made from it on demand.
//
// The image holds the system area (16 empty sectors), the primary and the
// Joliet volume descriptors and the terminator, the marks that announce
// UDF, the UDF volume descriptors (a main and a reserve sequence and the
// integrity descriptor), then the path tables of both ISO 9660 trees in
// both byte orders, the directories of the primary tree and of the Joliet
// tree, and the UDF partition: the file set, the file entries and
// directories of the UDF tree and the files' contents, which all three
// trees share. UDF anchors sit at sector 256 and in the last sector, both
// outside the partition, which starts after the first anchor. The
// UDF tree holds every file with its whole name and size; the older trees
// leave out files of 4 GiB or more and keep their own name limits. Only
// the descriptors, tables and directories are kept in memory; file
// contents are read from their source files while the image is written,
// so an image of any size streams through a small buffer.
#pragma once

#include "base/stream.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::iso {

inline constexpr int kBlockSize = 2048;
// The deepest directory level of the primary tree (the root is level 1).
inline constexpr int kMaxPrimaryLevels = 8;
// Files in the ISO 9660 and Joliet trees must fit the 32-bit length of a
// directory record; larger ones are only in the UDF tree.
inline constexpr int64_t kMaxFileSize = 0xFFFFFFFFll;
// The largest file of the UDF tree: as many extents of almost 1 GiB as
// one file entry's sector holds.
inline constexpr int64_t kMaxUdfFileSize = int64_t(234) * ((int64_t(1) << 30) - 2048);
// The most directories an image holds, the root included: the path tables
// number them in 16 bits.
inline constexpr int kMaxDirectories = 65535;

// What went wrong while the image was written.
enum class WriteError {
    None,
    Cancelled,  // the progress function asked to stop
    SourceFile, // a laid-out file is gone, shorter or unreadable
    OutputFile, // the target did not take the bytes
};

struct WriteResult {
    WriteError error = WriteError::None;
    int code = 0;        // the platform's error number, when there is one
    std::string message; // what failed, with the file's path
    bool ok() const { return error == WriteError::None; }
};

// Called while writing with the bytes done and the image's size; returns
// false to cancel.
using ProgressFn = std::function<bool(int64_t done, int64_t total)>;

class Image {
public:
    Image();
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Forgets every entry.
    void Reset();
    // The volume label of both descriptors (ANSI bytes; the primary one in
    // upper case d-characters, at most 32, the Joliet one at most 16
    // characters).
    void SetLabel(const std::string& label);
    // Every time stamp of the image is this moment (seconds since 1970,
    // UTC) instead of the files' own times and the time of the first
    // layout, so the same folder gives the same bytes.
    void SetFixedTime(std::optional<int64_t> seconds);

    // Adds a file at discPath ("\name" or "dir\name"; "/" also separates),
    // creating the directories on the way. False with a reason when the
    // file is missing, a folder, larger than kMaxUdfFileSize, or the name
    // is taken. A file larger than kMaxFileSize is only in the UDF tree
    // (Warnings says so).
    bool AddFile(const std::string& source, const std::string& discPath, std::string& error);
    // Adds a folder and everything below it at discPath. Nothing is added
    // when any of its files is refused, or when the image would hold more
    // than kMaxDirectories directories; error names it.
    bool AddFolder(const std::string& source, const std::string& discPath, std::string& error);
    // Adds the content of a folder at the root: its folders, then its files,
    // each under its own name (a "\\" in a name, which a file name can hold
    // outside Windows, is no separator here, as at any depth below).
    bool AddFolderContent(const std::string& source, std::string& error);

    // The image's size in blocks and in bytes (laid out on first use).
    int64_t BlockCount();
    int64_t Size() { return BlockCount() * kBlockSize; }
    // Entries that have no place in the primary tree (still in the Joliet
    // and UDF trees) or in both ISO 9660 trees (still in the UDF tree), and
    // the links of the added folders, which are left out, one text each.
    const std::vector<std::string>& Warnings();

    // Copies n bytes of the image from byte pos into buf, reading the
    // files' contents as needed. Bytes past the end are zero.
    WriteResult ReadAt(int64_t pos, void* buf, size_t n);
    // Writes the whole image to out from its current position, calling
    // progress after every piece; stops at the first failure.
    WriteResult Write(Stream& out, const ProgressFn& progress = {});
    // Writes the image to a file, replacing it; a failed or cancelled
    // write removes the file.
    WriteResult WriteFile(const std::string& path, const ProgressFn& progress = {});

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orv::iso
