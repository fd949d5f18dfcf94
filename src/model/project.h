// The project in memory and its file autorun.aru: settings, project action
// lists, the page table with each page record's position and length, the
// object summaries, and the page records themselves. Pages are not parsed at
// load; a window reads a page's record from the entry's cache or the file.
//
// The file comes in two forms (values.h): the legacy form, whose records
// have version 0 and whose texts are bytes of the machine's ANSI code page,
// and the Unicode form, whose records have version 1 and whose texts are
// UTF-8. Everything else is the same: magic 21384, file version 0, the
// header block (its scrambled text in the file's form), the settings, the
// page table, the summaries and the page records. A reader that knows only
// the legacy form stops at the settings version with "Invalid data, maybe
// software version problem.".
//
// Which form is written: a project read in the legacy form is written back
// in the legacy form while every text in it (settings, page names,
// summaries, every edited page) fits the code page; unchanged page records
// are then copied byte for byte, so an unchanged older project saves as it
// was. A new project, and a legacy one with a text the code page cannot
// hold, is written in the Unicode form, every page record converted; a
// page record too damaged to read is copied as it is (its own versions say
// how to read it).
#pragma once

#include "model/page.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::model {

inline constexpr int32_t kProjectMagic = 21384; // 0x5388
inline constexpr const char* kProjectFileName = "autorun.aru";

// Summary node of a page's object tree (names and kinds only).
struct TObjectInfo {
    std::string Name;
    uint8_t Kind = 0;
    std::vector<TObjectInfo> Children;
    bool operator==(const TObjectInfo&) const = default;
};

// A page record's bytes in short: their count and a 64-bit hash of them,
// to tell whether a record changed without keeping or comparing its bytes.
struct RecordDigest {
    uint64_t Hash = 0;
    int64_t Size = -1; // -1: not known
    bool Known() const { return Size >= 0; }
    bool operator==(const RecordDigest&) const = default;
};
RecordDigest DigestOf(const uint8_t* data, size_t size);
inline RecordDigest DigestOf(const std::vector<uint8_t>& bytes) {
    return DigestOf(bytes.data(), bytes.size());
}

// One page-table entry.
struct TFormData {
    std::string Name = "Unknown";
    int32_t Position = 0; // of the page record in the file last read or written
    int32_t Length = 0;
    TObjectInfo Summary;
    // The page record as last stored by the editor; supersedes the file copy.
    std::unique_ptr<MemoryStream> Cache;
    void* TreeNode = nullptr; // the editor's page tree node, not owned
    // The digest of the record stored at DigestPosition (with its length),
    // when known: it stands for the record in the file while Position and
    // Length still name that place (FileDigest).
    RecordDigest StoredDigest;
    int32_t DigestPosition = -1;
    // The summary as it was last written and its bytes in that form: an
    // unchanged summary is copied, not encoded again.
    struct WrittenSummary {
        TObjectInfo Info;
        TextForm Form = TextForm::Unicode;
        std::vector<uint8_t> Bytes;
    };
    std::unique_ptr<WrittenSummary> SummaryWritten;
    // The digest of the record in the file, or an unknown one.
    RecordDigest FileDigest() const {
        return DigestPosition == Position && StoredDigest.Size == Length ? StoredDigest
                                                                         : RecordDigest{};
    }
};

struct TAuProject {
    std::string ApplicationTitle = "AutoRun CD";
    uint8_t Reserved1 = 0;
    double ReservedDate = 0.0;
    int32_t Reserved2 = 0;
    std::string Reserved3;
    uint8_t Reserved4 = 0;
    std::string LauncherName = "autorun.exe";
    std::string IconName = "autorun.ico";
    std::string CDLabel = "CDROM";
    std::string ReservedText;
    std::string DataFileName = "autorun.aru";
    TAuActions OnStart, OnExit, ReservedList;
    std::vector<std::unique_ptr<TFormData>> Pages;
    std::string ProjectPassword;
    bool Modified = false;
    // The form of the file the project was read from or last saved to.
    TextForm Form = TextForm::Unicode;

    // The scramble key and filler of the header block last read, kept only
    // so a tool can write a file back with the same header (not stored).
    int32_t HeaderKey = 0;
    std::vector<int32_t> HeaderFill;

    // Index of the first page with exactly this name, or -1.
    int FindPage(const std::string& name) const;
};

// Empties the project to its defaults. With a first page it adds "Page1":
// a blank page stored in the entry's cache with its summary, and marks the
// project modified.
void ResetProject(TAuProject& project, bool withFirstPage);

// Asked for the project password; returns false when cancelled.
using PasswordPrompt =
    std::function<bool(const std::string& title, const std::string& prompt, std::string& answer)>;

struct ProjectReadOptions {
    // The editor reads the object summaries; the player does not.
    bool readSummaries = false;
    // The editor asks for a set password; with no prompt nobody is asked
    // (the player never asks).
    PasswordPrompt askPassword;
};

// Replaces the project with the file's content; the project is reset first,
// also when the read fails. A file cut short (a page's record beyond its
// end) still loads, and is reported once, naming the pages it lacks.
bool ReadProjectFile(TAuProject& project, const std::string& file, Reporter& r,
                     const ProjectReadOptions& options = {});
// The same over a stream (file failures are reported with the given name).
bool ReadProjectStream(TAuProject& project, Stream& s, const std::string& name, Reporter& r,
                       const ProjectReadOptions& options = {});

// The pages (by index) without a cache whose stored span does not lie
// inside a file of fileSize bytes: their records are missing.
std::vector<int> PagesOutsideFile(const TAuProject& project, int64_t fileSize);
// The report of those pages: the file and the pages' names in quotes.
std::string IncompleteProjectText(const TAuProject& project, const std::vector<int>& pages,
                                  const std::string& file);

// Progress while page records are written ("Save Project", one step a page).
struct SaveProgress {
    std::function<void(const std::string& title, int max)> show;
    std::function<void(int position)> step;
    std::function<void()> close;
};

// Where a page record went in a written file, and its digest when the
// writer knew it (a record written from memory, or copied from a place
// whose digest was known).
struct PageSpan {
    int32_t Position = 0;
    int32_t Length = 0;
    RecordDigest Digest;
};

struct ProjectWriteOptions {
    SaveProgress progress;
    // Seeds the header's random key and filler (otherwise the clock does).
    std::optional<uint32_t> seed;
    // Writes the header key and filler that were read (for tools that
    // compare a written file with its source).
    bool reuseHeader = false;
    // Writes this form whatever the project's (tests and tools); a text
    // that does not fit the legacy code page then fails the write.
    std::optional<TextForm> form;
};

// Writes the project to file. Page records come from their caches, or are
// copied from oldFile (the file the pages were last read from or saved to;
// empty when there is none) at their entries' positions. When spans is
// given the entries are left alone and the new positions go there, for the
// caller to apply once the file is in place (CommitPageSpans); otherwise
// they are applied after the file has been written and closed. A file equal
// to oldFile is saved through SaveProjectFile. The form written (see the
// top of this file) goes to form when given, and becomes the project's
// form when the entries are updated here.
bool WriteProjectFile(TAuProject& project, const std::string& file, const std::string& oldFile,
                      Reporter& r, const ProjectWriteOptions& options = {},
                      std::vector<PageSpan>* spans = nullptr, TextForm* form = nullptr);
// The same into a stream; oldStream may be null.
bool WriteProjectStream(const TAuProject& project, Stream& out, Stream* oldStream,
                        const std::string& name, Reporter& r, const ProjectWriteOptions& options,
                        std::vector<PageSpan>& spans, TextForm* form = nullptr);
// Applies the positions of a written file to the page table and marks the
// project unmodified.
void CommitPageSpans(TAuProject& project, const std::vector<PageSpan>& spans);

// Saves the project over projectFile safely: writes a temporary file beside
// it (copying unchanged page records from projectFile), flushes it to the
// device, and only then replaces projectFile and updates the page table and
// the project's form. A failed save leaves projectFile and the page table
// as they were.
bool SaveProjectFile(TAuProject& project, const std::string& projectFile, Reporter& r,
                     const ProjectWriteOptions& options = {});
// The temporary file SaveProjectFile writes beside projectFile.
std::string SaveTempPath(const std::string& projectFile);

// Frees every page cache (after a successful save the file holds them).
void ReleasePageCaches(TAuProject& project);

// Rebuilds a page's summary from its object tree.
void RefreshPageSummary(TFormData& page, const TAuObject& root);
TObjectInfo MakeObjectInfo(const TAuObject& root);

// The record bytes of a page: its cache when present, else length bytes at
// its position in projectFile. A file that cannot be opened or read, or an
// entry outside the file, is reported with code 102 and the file name.
bool LoadPageBytes(const TAuProject& project, int index, const std::string& projectFile,
                   std::vector<uint8_t>& bytes, Reporter& r);
// LoadPageBytes for many pages in a row, through one open file (opened
// when first needed, closed with the reader); the same reports.
class PageBytesReader {
public:
    PageBytesReader(const TAuProject& project, std::string projectFile)
        : project_(project), file_(std::move(projectFile)) {}
    bool Load(int index, std::vector<uint8_t>& bytes, Reporter& r);

private:
    const TAuProject& project_;
    std::string file_;
    FileStream f_;
};
// Reads a page's record (from cache or file) into page.
bool ReadProjectPage(const TAuProject& project, int index, const std::string& projectFile,
                     TPageRecord& page, Reporter& r);
// Writes a page record into the entry's cache (emptied first) and rebuilds
// its summary, as the editor does when it leaves a modified page.
bool StorePageInCache(TFormData& entry, const TPageRecord& page, Reporter& r);

} // namespace orv::model
