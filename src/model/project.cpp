/*
 * Loads and saves the project file and serves each page's record bytes. Reading checks the magic
 * and file version, unscrambles the header text to get the password and asks for it, then reads
 * settings, page table and, if asked, summaries into a temporary project that replaces the
 * caller's only on success. Writing first builds everything before the page records in memory
 * (PrepareFile), re-encoding records whose form differs so that final positions are known. It then
 * appends cached or converted records and copies unchanged ones from the old file in contiguous
 * runs. Saving writes a temporary file, syncs it, moves it over the target and only then commits
 * the new spans to the page table.
 */
#include "model/project.h"

#include "base/fsys.h"
#include "base/random.h"
#include "model/codes.h"
#include "model/io.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>

namespace orv::model {

using detail::Nest;
using detail::Reader;
using detail::Reported;
using detail::Writer;
namespace minsize = detail::minsize;

int TAuProject::FindPage(const std::string& name) const {
    // Linear scan, so with duplicate names the lowest index wins.
    for (size_t i = 0; i < Pages.size(); ++i)
        if (Pages[i]->Name == name)
            return static_cast<int>(i);
    return -1;
}

void ResetProject(TAuProject& project, bool withFirstPage) {
    // Assigning a fresh project drops every page entry and its cache.
    project = TAuProject{};
    if (!withFirstPage)
        return;
    auto entry = std::make_unique<TFormData>();
    entry->Name = "Page1";
    entry->Summary.Name = "Unknown";
    auto page = MakeBlankPage(entry->Name);
    RecordingReporter quiet; // writing a blank page into memory cannot fail
    StorePageInCache(*entry, *page, quiet);
    project.Pages.push_back(std::move(entry));
    // A new first page exists only in memory, so the project counts as unsaved.
    project.Modified = true;
}

RecordDigest DigestOf(const uint8_t* data, size_t size) {
    // Eight bytes at a time, each step a one-to-one mix of the state, so
    // that a change in one word always changes the result.
    uint64_t h = 0x6A09E667F3BCC909ull ^ size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
    }
    // The 0 to 7 bytes left over are zero-padded into one word, e.g. size 13: one full word (bytes
    // 0 to 7), then a tail of 5 bytes; with a multiple of 8 the tail is 0 and is still mixed.
    uint64_t tail = 0;
    if (i < size)
        std::memcpy(&tail, data + i, size - i);
    h = (h ^ tail) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return {h, static_cast<int64_t>(size)};
}

// ----------------------------------------------------------- summaries

TObjectInfo MakeObjectInfo(const TAuObject& root) {
    // Depth-first copy of names and kinds in child order; the recursion is as deep as the object
    // tree.
    TObjectInfo info;
    info.Name = root.Name;
    info.Kind = static_cast<uint8_t>(root.Kind());
    for (const auto& c : root.Children())
        info.Children.push_back(MakeObjectInfo(*c));
    return info;
}

void RefreshPageSummary(TFormData& page, const TAuObject& root) {
    // The new summary no longer equals SummaryWritten->Info, so the next save encodes it again
    // instead of copying its old bytes.
    page.Summary = MakeObjectInfo(root);
}

namespace {

// A read-only view of a file that knows its size and reads through its own
// buffer, so the many small reads of a page table and the bounds checks
// before every stored count cost no system call each.
class FileReadView : public Stream {
public:
    // The size is taken once here, and the logical position starts at the file's current one;
    // filePos_ tracks where the real file is so that repeated seeks are skipped.
    explicit FileReadView(FileStream& f)
        : f_(f), size_(f.Size()), pos_(f.Position()), filePos_(pos_) {}
    size_t Read(void* buf, size_t n) override {
        auto* out = static_cast<uint8_t*>(buf);
        size_t done = 0;
        while (done < n) {
            // A hit needs pos_ inside [bufStart_, bufStart_ + bufLen_); with bufLen_ still 0 the
            // first read always misses.
            if (pos_ >= bufStart_ && pos_ < bufStart_ + static_cast<int64_t>(bufLen_)) {
                size_t off = static_cast<size_t>(pos_ - bufStart_);
                size_t k = std::min(n - done, bufLen_ - off);
                std::memcpy(out + done, buf_.data() + off, k);
                done += k;
                pos_ += static_cast<int64_t>(k);
                continue;
            }
            size_t want = n - done;
            // Only a miss touches the file, and SeekFile seeks only when the file is not already
            // at pos_.
            SeekFile(pos_);
            // Large reads leave the buffer as it was; a short read means end of file, so the
            // partial count is returned.
            if (want >= kChunk) { // large reads go straight to the caller
                size_t k = f_.Read(out + done, want);
                filePos_ += static_cast<int64_t>(k);
                pos_ += static_cast<int64_t>(k);
                done += k;
                if (k < want)
                    break;
                continue;
            }
            // Refill from pos_ and loop back to copy, e.g. a 10-byte read at 100 fills bytes 100
            // onwards and the next pass copies ten of them; 0 bytes read means end of file.
            buf_.resize(kChunk);
            bufLen_ = f_.Read(buf_.data(), kChunk);
            bufStart_ = pos_;
            filePos_ += static_cast<int64_t>(bufLen_);
            if (bufLen_ == 0)
                break;
        }
        return done;
    }
    // Read-only: writes report zero bytes written.
    size_t Write(const void*, size_t) override { return 0; }
    int64_t Position() const override { return pos_; }
    // Only the logical position moves; a seek past the end is allowed and the next Read returns 0.
    void Seek(int64_t pos) override {
        if (pos < 0)
            throw StreamError("seek before start");
        pos_ = pos;
    }
    int64_t Size() const override { return size_; }
    void SetSize(int64_t) override { throw StreamError("read-only"); }

private:
    void SeekFile(int64_t p) {
        if (filePos_ != p) {
            f_.Seek(p);
            filePos_ = p;
        }
    }
    static constexpr size_t kChunk = 64 * 1024;
    FileStream& f_;
    int64_t size_;
    int64_t pos_;
    int64_t filePos_;
    std::vector<uint8_t> buf_;
    int64_t bufStart_ = 0;
    size_t bufLen_ = 0;
};

template <class IO> void SummaryNode(IO& io, TObjectInfo& n) {
    // One template for both Reader and Writer, so the read and write layouts cannot drift apart;
    // each child recurses through the same record.
    io.Record(code::kWriteSummary, code::kReadSummary, [&] {
        Nest nest(io.objectDepth);
        io.Version();
        io.Str("Name", n.Name);
        io.U8("Kind", n.Kind);
        io.List("Children", n.Children, minsize::kSummary,
                [&](TObjectInfo& c) { SummaryNode(io, c); });
    });
}

template <class IO> void PageEntry(IO& io, std::string& name, int32_t& position, int32_t& length) {
    // The field order is the entry layout in both directions; PrepareFile relies on an entry's
    // byte length depending only on its name when it rewrites the table.
    io.Record(code::kWritePageEntry, code::kReadPageEntry, [&] {
        io.Version();
        io.Str("Name", name);
        io.I32("Position", position);
        io.I32("Length", length);
    });
}

template <class IO> void Settings(IO& io, TAuProject& p) {
    // The field order here is the settings layout, read and written by the same code.
    io.Version();
    io.Str("ApplicationTitle", p.ApplicationTitle);
    io.U8("Reserved1", p.Reserved1);
    io.F64("ReservedDate", p.ReservedDate);
    io.I32("Reserved2", p.Reserved2);
    io.Str("Reserved3", p.Reserved3);
    io.U8("Reserved4", p.Reserved4);
    io.Str("LauncherName", p.LauncherName);
    io.Str("IconName", p.IconName);
    io.Str("CDLabel", p.CDLabel);
    io.Str("ReservedText", p.ReservedText);
    io.Str("DataFileName", p.DataFileName);
    io.Actions("OnStart", p.OnStart);
    io.Actions("OnExit", p.OnExit);
    io.Actions("ReservedList", p.ReservedList);
}

// Separator of the header text's fields; the writer appends three after the password.
constexpr char kSep = '\x01';

// The password field of the header text: the text before the first
// separator; with no separator at all it is empty.
std::string PasswordField(const std::string& text) {
    // E.g. "abc" followed by three separators gives "abc".
    size_t p = text.find(kSep);
    return p == std::string::npos ? std::string() : text.substr(0, p);
}

uint32_t ClockSeed() {
    // Nanoseconds with the high half folded into the low 32 bits, used as the header seed when no
    // seed option is given.
    auto t = std::chrono::system_clock::now().time_since_epoch();
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t).count();
    return static_cast<uint32_t>(ns ^ (ns >> 32));
}

} // namespace

// ---------------------------------------------------------------- load

bool ReadProjectStream(TAuProject& project, Stream& s, const std::string& name, Reporter& r,
                       const ProjectReadOptions& options) {
    // The project is reset before any check, so every failing return leaves it at defaults; tmp
    // collects the content and is moved in only at the end.
    ResetProject(project, false);
    TAuProject tmp;
    Reader io(s, r);
    std::string password;
    try {
        // Magic first, then the file version, which must be 0.
        if (s.ReadI32() != kProjectMagic) {
            r.Show(msg::kBadMagic, msg::kBadMagicCaption, mb::kIconInformation | mb::kOk);
            return false;
        }
        if (s.ReadI32() != 0) {
            r.Show(msg::kTooNew, msg::kTooNewCaption, mb::kIconInformation | mb::kOk);
            return false;
        }
        // io.Run returns false when a guarded step failed, and the read then stops.
        bool ok = io.Run([&] {
            io.Guard(code::kReadHeader, [&] {
                // k is both the scramble key and the number of filler words; Require checks that
                // 4*k bytes remain before any of them is read.
                int32_t k = s.ReadI32();
                if (k < 1 || k > 50)
                    throw StreamError("damaged header block");
                s.Require(4LL * k);
                for (int32_t i = 0; i < k; ++i)
                    tmp.HeaderFill.push_back(s.ReadI32());
                std::string text;
                io.Guard(code::kReadStr, [&] { text = s.ReadString(); });
                // Unscrambled by XOR with the key's low byte, e.g. k = 7 turns each byte b into b
                // ^ 7.
                for (char& c : text)
                    c = static_cast<char>(c ^ (k & 0xFF));
                tmp.HeaderKey = k;
                // The header text is in the form of the file, which the
                // settings' version (after the flag byte) tells; a file cut
                // short there fails on its next read.
                bool legacy = true;
                // Peek at the flag byte and the settings version, then seek back; with fewer than
                // 5 bytes left the legacy form is assumed and the settings read fails later.
                if (s.Remaining() >= 5) {
                    const int64_t at = s.Position();
                    s.ReadU8();
                    legacy = s.ReadI32() == RecordVersion(TextForm::Legacy);
                    s.Seek(at);
                }
                Reader header(s, r, legacy ? TextForm::Legacy : TextForm::Unicode);
                // The raw password bytes are decoded from the file's form into the project's
                // string form.
                password = header.Decode(PasswordField(text));
            });
        });
        if (!ok)
            return false;
        // Asked only when a password is set and a prompt exists; a cancelled prompt gives an empty
        // answer, which never equals a non-empty password.
        if (!password.empty() && options.askPassword) {
            std::string answer;
            if (!options.askPassword(msg::kPasswordTitle, msg::kPasswordPrompt, answer))
                answer.clear();
            if (answer != password) {
                r.Show(msg::kBadPassword, msg::kBadPasswordCaption, mb::kIconInformation | mb::kOk);
                return false;
            }
        }
        // The flag byte sits between header and settings and is read outside any record.
        s.ReadU8(); // reserved flag, ignored
        int32_t count = 0;
        ok = io.Run([&] {
            io.Guard(code::kReadSettings, [&] {
                Settings(io, tmp);
                count = s.ReadI32();
                if (count < 0)
                    throw StreamError("negative page count");
                // The 64-bit product cannot overflow, and it stops a damaged count from creating
                // millions of entries the remaining bytes could not hold.
                s.Require(static_cast<int64_t>(count) * minsize::kPageEntry);
            });
            // Entries are created first, then all table entries, then all summaries, which is the
            // order they lie in the file.
            for (int32_t i = 0; i < count; ++i)
                tmp.Pages.push_back(std::make_unique<TFormData>());
            for (auto& e : tmp.Pages)
                PageEntry(io, e->Name, e->Position, e->Length);
            if (options.readSummaries) {
                for (auto& e : tmp.Pages)
                    SummaryNode(io, e->Summary);
            }
        });
        if (!ok)
            return false;
    } catch (const std::exception&) {
        r.ReportDamagedFile(code::kLoadFile, name);
        return false;
    } catch (const Reported&) {
        return false;
    }
    tmp.ProjectPassword = password;
    tmp.Modified = false;
    // The form the reader settled on from the versions it met.
    tmp.Form = io.form();
    project = std::move(tmp);
    return true;
}

bool ReadProjectFile(TAuProject& project, const std::string& file, Reporter& r,
                     const ProjectReadOptions& options) {
    FileStream f;
    if (!f.Open(file, FileStream::Mode::Read)) {
        // The read contract resets the project even when the file cannot be opened.
        ResetProject(project, false);
        r.ReportFileError(code::kLoadFile, file);
        return false;
    }
    // Reads go through the buffered view, whose size also bounds the page spans checked below.
    FileReadView view(f);
    if (!ReadProjectStream(project, view, file, r, options))
        return false;
    // Pages whose record lies beyond the end still load; one message names them all and the read
    // still counts as a success.
    std::vector<int> outside = PagesOutsideFile(project, view.Size());
    if (!outside.empty())
        r.ShowErrorText(IncompleteProjectText(project, outside, file));
    return true;
}

std::vector<int> PagesOutsideFile(const TAuProject& project, int64_t fileSize) {
    std::vector<int> outside;
    for (size_t i = 0; i < project.Pages.size(); ++i) {
        const TFormData& e = *project.Pages[i];
        // A cached page has its record in memory, so its stored span does not matter.
        if (e.Cache)
            continue;
        // Summing in 64 bits keeps e.g. Position 2000000000 plus Length 2000000000 from wrapping
        // to a value inside the file.
        if (e.Position < 0 || e.Length < 0 ||
            static_cast<int64_t>(e.Position) + e.Length > fileSize)
            outside.push_back(static_cast<int>(i));
    }
    return outside;
}

std::string IncompleteProjectText(const TAuProject& project, const std::vector<int>& pages,
                                  const std::string& file) {
    std::string names;
    // E.g. pages {0, 2} named A and C give "A", "C" in quotes and the plural "pages ".
    for (int i : pages) {
        if (!names.empty())
            names += ", ";
        names += "\"" + project.Pages[static_cast<size_t>(i)]->Name + "\"";
    }
    return "The project file \"" + file + "\" is incomplete: the " +
           (pages.size() == 1 ? "page " : "pages ") + names + " cannot be read from it.";
}

// ---------------------------------------------------------------- save

namespace {

// The form a page record's bytes are in, from its first version.
std::optional<TextForm> RecordForm(const std::vector<uint8_t>& bytes) {
    // The first four bytes are read as a little-endian version; fewer bytes or an unknown version
    // give no form.
    if (bytes.size() < 4)
        return std::nullopt;
    const int32_t v = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                           static_cast<uint32_t>(bytes[3]) << 24);
    if (v == RecordVersion(TextForm::Legacy))
        return TextForm::Legacy;
    if (v == RecordVersion(TextForm::Unicode))
        return TextForm::Unicode;
    return std::nullopt;
}

// The bytes of a page record that is not in the form being written,
// written again in that form; nothing when the record is to be copied as
// it is (already in the form, or too damaged to read: its own versions
// then say how to read it). trial: a legacy text that does not fit is
// thrown (TextDoesNotFit) rather than reported, and so is a record that
// cannot be put into the legacy form.
std::optional<std::vector<uint8_t>> PageInForm(const TFormData& e, TextForm fileForm,
                                               Stream* oldStream, TextForm form, bool trial,
                                               Reporter& r) {
    std::vector<uint8_t> bytes;
    if (e.Cache) {
        // A cache in an unknown form counts as already in the target form and is copied as it is.
        if (RecordForm(e.Cache->Data()).value_or(form) == form)
            return std::nullopt;
        bytes = e.Cache->Data();
    } else {
        // Records copied from the old file are in its form; without an old
        // file, or outside it, the copy reports the failure.
        if (fileForm == form || !oldStream || e.Position < 0 || e.Length < 0 ||
            static_cast<int64_t>(e.Position) + e.Length > oldStream->Size())
            return std::nullopt;
        // The record's bytes are read from the old file at the entry's span.
        oldStream->Seek(e.Position);
        bytes.resize(static_cast<size_t>(e.Length));
        oldStream->ReadExact(bytes.data(), bytes.size());
    }
    TPageRecord page;
    RecordingReporter quiet;
    MemoryStream in(std::move(bytes));
    // Parsed with a quiet reporter; an unreadable record is copied as it is, except that a legacy
    // trial throws so the whole file is retried in Unicode.
    if (!ReadPageRecord(in, page, quiet)) {
        if (trial && form == TextForm::Legacy)
            throw detail::TextDoesNotFit();
        return std::nullopt;
    }
    MemoryStream out;
    // Re-encoded in the target form; in a trial passNoFit makes a text that does not fit throw
    // TextDoesNotFit instead of being reported.
    Writer io(out, r, form);
    io.passNoFit = trial;
    if (!io.Run([&] { detail::PageRecord(io, page); }))
        throw Reported{};
    return std::move(out.Data());
}

// The page records in the form being written (see PageInForm) and
// everything before them: magic, version, header, flag, settings, page
// table with the final positions, summaries.
struct PreparedFile {
    // head holds everything before the page records; pages has one slot per entry, and an empty
    // slot means the bytes come from the cache or the old file.
    MemoryStream head;
    std::vector<std::optional<std::vector<uint8_t>>> pages;
};

bool PrepareFile(TAuProject& p, Stream& out, Stream* oldStream, const ProjectWriteOptions& options,
                 TextForm form, bool trial, Reporter& r, PreparedFile& file,
                 std::vector<PageSpan>& spans) {
    MemoryStream& head = file.head;
    Writer io(head, r, form);
    io.passNoFit = trial;
    // CheckedCount guards the size_t-to-int32 narrowing of the page count.
    const int32_t count = detail::CheckedCount(p.Pages.size());
    return io.Run([&] {
        io.Guard(code::kCopyPageRecord, [&] {
            // Pages are converted before anything else so their lengths are known when positions
            // are computed.
            file.pages.clear();
            for (const auto& e : p.Pages)
                file.pages.push_back(PageInForm(*e, p.Form, oldStream, form, trial, r));
        });
        head.WriteI32(kProjectMagic);
        head.WriteI32(0);
        io.Guard(code::kWriteHeader, [&] {
            int32_t k;
            std::vector<int32_t> fill;
            // The read header is reused only when its key is in the accepted 1..50 range and the
            // filler has exactly key words; otherwise a fresh key and filler are drawn.
            if (options.reuseHeader && p.HeaderKey >= 1 && p.HeaderKey <= 50 &&
                p.HeaderFill.size() == static_cast<size_t>(p.HeaderKey)) {
                k = p.HeaderKey;
                fill = p.HeaderFill;
            } else {
                Random::Seed(options.seed ? *options.seed : ClockSeed());
                k = static_cast<int32_t>(Random::Next(50)) + 1;
                for (int32_t i = 0; i < k; ++i)
                    fill.push_back(static_cast<int32_t>(Random::Next(2147483647u)));
            }
            head.WriteI32(k);
            for (int32_t v : fill)
                head.WriteI32(v);
            std::string text;
            // Mirror of the read: encoded password, three separators, then XOR with the key's low
            // byte.
            io.Encode(p.ProjectPassword, text);
            text += std::string(3, kSep);
            for (char& c : text)
                c = static_cast<char>(c ^ (k & 0xFF));
            head.WriteString(text);
        });
        head.WriteU8(1); // reserved flag
        io.Guard(code::kWriteSettings, [&] {
            Settings(io, p);
            head.WriteI32(count);
        });
        // The first table pass writes the old positions as placeholders, and tablePos marks where
        // to overwrite them.
        const int64_t tablePos = head.Position();
        for (auto& e : p.Pages)
            PageEntry(io, e->Name, e->Position, e->Length);
        for (auto& e : p.Pages) {
            auto& written = e->SummaryWritten;
            // Bytes are reused only when both the form and the summary match what was last
            // written; otherwise the summary is encoded and its bytes kept for the next save.
            if (written && written->Form == form && written->Info == e->Summary) {
                head.WriteBytes(written->Bytes);
                continue;
            }
            const int64_t start = head.Position();
            SummaryNode(io, e->Summary);
            const auto& data = head.Data();
            written = std::make_unique<TFormData::WrittenSummary>(TFormData::WrittenSummary{
                e->Summary, form,
                std::vector<uint8_t>(data.begin() + start, data.begin() + head.Position())});
        }
        // The records' positions follow from the lengths known beforehand,
        // so the table is written once, with its final positions, in one
        // piece.
        int64_t pos = out.Position() + head.Size();
        // Records start right after head, offset by what out already holds, e.g. out at 0, head of
        // 1000 bytes, lengths 300 and 200 give positions 1000 and 1300.
        for (int32_t k = 0; k < count; ++k) {
            const TFormData& e = *p.Pages[static_cast<size_t>(k)];
            const auto& converted = file.pages[static_cast<size_t>(k)];
            // Length comes from the converted bytes, else the cache, else the entry's stored
            // length, with a negative length counted as 0.
            int64_t len = converted ? static_cast<int64_t>(converted->size())
                          : e.Cache ? e.Cache->Size()
                                    : std::max<int32_t>(e.Length, 0);
            // Positions and lengths are stored as int32, so either one above its maximum fails the
            // save.
            if (pos > std::numeric_limits<int32_t>::max() ||
                len > std::numeric_limits<int32_t>::max())
                throw StreamError("project file too large");
            // Bytes in memory are hashed; a copied record keeps its file digest, which is unknown
            // unless it was recorded at this same span.
            RecordDigest digest = converted ? DigestOf(*converted)
                                  : e.Cache ? DigestOf(e.Cache->Data())
                                            : e.FileDigest();
            spans[static_cast<size_t>(k)] = {static_cast<int32_t>(pos), static_cast<int32_t>(len),
                                             digest};
            pos += len;
        }
        // The names are unchanged, so the entries overwrite the first copy
        // exactly.
        head.Seek(tablePos);
        for (int32_t k = 0; k < count; ++k) {
            PageSpan& sp = spans[static_cast<size_t>(k)];
            // Overwriting leaves head's size unchanged, so the positions computed from head.Size()
            // above stay correct.
            PageEntry(io, p.Pages[static_cast<size_t>(k)]->Name, sp.Position, sp.Length);
        }
    });
}

} // namespace

bool WriteProjectStream(const TAuProject& project, Stream& out, Stream* oldStream,
                        const std::string& name, Reporter& r, const ProjectWriteOptions& options,
                        std::vector<PageSpan>& spans, TextForm* writtenForm) {
    // PrepareFile updates each entry's SummaryWritten, hence the non-const view.
    TAuProject& p = const_cast<TAuProject&>(project); // the walkers take non-const records
    bool progressShown = false;
    // closeProgress runs at most once per shown dialog, because it clears progressShown.
    auto closeProgress = [&] {
        if (progressShown && options.progress.close)
            options.progress.close();
        progressShown = false;
    };
    // One span per page, filled in by PrepareFile.
    spans.assign(p.Pages.size(), PageSpan{});
    try {
        // Everything before the page records is built in memory first, and
        // so is every page record that changes form. A legacy project is
        // first tried in its own form; a text that does not fit it makes
        // the file Unicode.
        TextForm form = options.form.value_or(p.Form);
        PreparedFile file;
        bool ok;
        // Only a legacy project not forced by options gets a trial; a forced legacy form fails on
        // a text that does not fit.
        if (form == TextForm::Legacy && !options.form) {
            try {
                ok = PrepareFile(p, out, oldStream, options, form, true, r, file, spans);
            } catch (const detail::TextDoesNotFit&) {
                form = TextForm::Unicode;
                // The trial may have filled head and pages partly, so the retry starts from an
                // empty PreparedFile.
                file = PreparedFile{};
                ok = PrepareFile(p, out, oldStream, options, form, false, r, file, spans);
            }
        } else {
            ok = PrepareFile(p, out, oldStream, options, form, false, r, file, spans);
        }
        if (!ok)
            return false;
        // Everything before the records goes out in one write.
        out.WriteBytes(file.head.Data());

        const int32_t count = detail::CheckedCount(p.Pages.size());
        if (options.progress.show) {
            options.progress.show(msg::kSaveProgressTitle, count);
            progressShown = true;
        }
        // copier is used for its Run and Guard handling of copy failures.
        Writer copier(out, r);
        ok = copier.Run([&] {
            // Records copied from the old file that lie one after another
            // there are copied in one piece.
            int64_t runStart = 0, runLength = 0;
            // Flushes the pending run of contiguous old-file records with one seek and one copy.
            auto copyRun = [&] {
                if (runLength == 0)
                    return;
                copier.Guard(code::kCopyPageRecord, [&] {
                    oldStream->Seek(runStart);
                    out.CopyFrom(*oldStream, runLength);
                });
                runLength = 0;
            };
            for (int32_t k = 0; k < count; ++k) {
                if (options.progress.step)
                    options.progress.step(k);
                TFormData& e = *p.Pages[static_cast<size_t>(k)];
                const auto& converted = file.pages[static_cast<size_t>(k)];
                // A page with neither converted bytes, a cache nor an old file has no source for
                // its record.
                if (!converted && !e.Cache && !oldStream) {
                    r.Show(msg::kNoSource, msg::kErrorCaption, mb::kIconError | mb::kOk);
                    throw Reported{};
                }
                // A record from memory ends the current run, which is flushed first so the output
                // order stays the page order.
                if (converted || e.Cache) {
                    copyRun();
                    copier.Guard(code::kCopyPageRecord,
                                 [&] { out.WriteBytes(converted ? *converted : e.Cache->Data()); });
                    continue;
                }
                copier.Guard(code::kCopyPageRecord, [&] {
                    // The entry must lie inside the old file.
                    if (e.Position < 0 || e.Length < 0 ||
                        static_cast<int64_t>(e.Position) + e.Length > oldStream->Size())
                        throw StreamError("page record outside the old file");
                });
                // E.g. entries at 1000 with length 300 and at 1300 with length 200 become one copy
                // of 500 bytes from 1000.
                if (runLength > 0 && runStart + runLength == e.Position) {
                    runLength += e.Length;
                } else {
                    copyRun();
                    runStart = e.Position;
                    runLength = e.Length;
                }
            }
            // The last run is flushed after the loop.
            copyRun();
        });
        closeProgress();
        // The form is passed out only when the whole write succeeded.
        if (ok && writtenForm)
            *writtenForm = form;
        return ok;
    } catch (const std::exception&) {
        closeProgress();
        // Any stream error while preparing or copying is reported as a save failure of name.
        r.ReportFileError(code::kSaveFile, name);
        return false;
    }
}

void CommitPageSpans(TAuProject& project, const std::vector<PageSpan>& spans) {
    // Spans are applied only when their count matches the pages; the project is marked unmodified
    // either way.
    if (spans.size() == project.Pages.size())
        for (size_t i = 0; i < spans.size(); ++i) {
            TFormData& e = *project.Pages[i];
            e.Position = spans[i].Position;
            e.Length = spans[i].Length;
            e.StoredDigest = spans[i].Digest;
            // DigestPosition records where StoredDigest is valid, so FileDigest drops it once the
            // entry moves.
            e.DigestPosition = spans[i].Position;
        }
    project.Modified = false;
}

std::string SaveTempPath(const std::string& projectFile) {
    // The temporary file lives beside the target, e.g. autorun.aru.saving.
    return projectFile + ".saving";
}

bool WriteProjectFile(TAuProject& project, const std::string& file, const std::string& oldFile,
                      Reporter& r, const ProjectWriteOptions& options, std::vector<PageSpan>* spans,
                      TextForm* form) {
    // Truncating the file the pages are copied from would lose them.
    if (!oldFile.empty() && file == oldFile) {
        // Same file: SaveProjectFile commits the entries, so the spans reported are the committed
        // ones.
        if (!SaveProjectFile(project, file, r, options))
            return false;
        if (spans) {
            spans->clear();
            for (const auto& e : project.Pages)
                spans->push_back({e->Position, e->Length, e->FileDigest()});
        }
        if (form)
            *form = project.Form;
        return true;
    }
    FileStream old;
    std::unique_ptr<FileReadView> oldView;
    // The old file is opened before the output is created, so a missing source fails without
    // creating file.
    if (!oldFile.empty()) {
        if (!old.Open(oldFile, FileStream::Mode::Read)) {
            r.ReportFileError(code::kSaveFile, oldFile);
            return false;
        }
        oldView = std::make_unique<FileReadView>(old);
    }
    FileStream out;
    if (!out.Open(file, FileStream::Mode::Create)) {
        r.ReportFileError(code::kSaveFile, file);
        return false;
    }
    std::vector<PageSpan> newSpans;
    // Starts as the project's form, since WriteProjectStream sets it only on success.
    TextForm written = project.Form;
    if (!WriteProjectStream(project, out, oldView.get(), file, r, options, newSpans, &written))
        return false;
    // The write is complete only when it has reached the device.
    if (!out.Sync() || !out.Close()) {
        r.ReportFileError(code::kSaveFile, file);
        return false;
    }
    if (form)
        *form = written;
    // With spans requested the caller commits later; otherwise the entries and form change here,
    // after the sync and close.
    if (spans) {
        *spans = std::move(newSpans);
    } else {
        CommitPageSpans(project, newSpans);
        project.Form = written;
    }
    return true;
}

bool SaveProjectFile(TAuProject& project, const std::string& projectFile, Reporter& r,
                     const ProjectWriteOptions& options) {
    // With no existing target there is no old file, so every page then needs a cache or the write
    // fails.
    std::string tmp = SaveTempPath(projectFile);
    std::string old = fsys::FileExists(projectFile) ? projectFile : std::string();
    std::vector<PageSpan> spans;
    TextForm form = project.Form;
    // Any failure removes the temporary file and leaves the target untouched.
    if (!WriteProjectFile(project, tmp, old, r, options, &spans, &form)) {
        fsys::RemoveFile(tmp);
        return false;
    }
    // The page table is committed only after the move succeeded, so a failed move keeps the old
    // positions, which still match the old file.
    if (!fsys::MoveReplace(tmp, projectFile)) {
        r.ReportFileError(code::kSaveFile, projectFile);
        fsys::RemoveFile(tmp);
        return false;
    }
    CommitPageSpans(project, spans);
    project.Form = form;
    return true;
}

void ReleasePageCaches(TAuProject& project) {
    // Afterwards every page is read from the file, so this belongs only after the file holds the
    // records.
    for (auto& e : project.Pages)
        e->Cache.reset();
}

// --------------------------------------------------------- page access

bool LoadPageBytes(const TAuProject& project, int index, const std::string& projectFile,
                   std::vector<uint8_t>& bytes, Reporter& r) {
    // An index out of range fails without any report.
    if (index < 0 || static_cast<size_t>(index) >= project.Pages.size())
        return false;
    const TFormData& e = *project.Pages[static_cast<size_t>(index)];
    if (e.Cache) {
        bytes = e.Cache->Data();
        return true;
    }
    // The file is opened anew on each call; PageBytesReader keeps one open.
    FileStream f;
    if (!f.Open(projectFile, FileStream::Mode::Read)) {
        r.ReportFileError(code::kPageFile, projectFile);
        return false;
    }
    // An entry outside the file is the file's fault, not the platform's.
    if (e.Position < 0 || e.Length < 0 || static_cast<int64_t>(e.Position) + e.Length > f.Size()) {
        r.ReportDamagedFile(code::kPageFile, projectFile);
        return false;
    }
    // Seek or read failures are reported as file errors, not as a damaged file.
    try {
        f.Seek(e.Position);
        std::vector<uint8_t> b(static_cast<size_t>(e.Length));
        f.ReadExact(b.data(), b.size());
        bytes = std::move(b);
        return true;
    } catch (const std::exception&) {
        r.ReportFileError(code::kPageFile, projectFile);
        return false;
    }
}

bool PageBytesReader::Load(int index, std::vector<uint8_t>& bytes, Reporter& r) {
    if (index < 0 || static_cast<size_t>(index) >= project_.Pages.size())
        return false;
    const TFormData& e = *project_.Pages[static_cast<size_t>(index)];
    if (e.Cache) {
        bytes = e.Cache->Data();
        return true;
    }
    // The file is opened on first need and kept open; a failed open is tried again on the next
    // call.
    if (!f_.IsOpen() && !f_.Open(file_, FileStream::Mode::Read)) {
        r.ReportFileError(code::kPageFile, file_);
        return false;
    }
    // Checked against the open file's size, with the same 64-bit sum as LoadPageBytes.
    if (e.Position < 0 || e.Length < 0 || static_cast<int64_t>(e.Position) + e.Length > f_.Size()) {
        r.ReportDamagedFile(code::kPageFile, file_);
        return false;
    }
    try {
        f_.Seek(e.Position);
        std::vector<uint8_t> b(static_cast<size_t>(e.Length));
        f_.ReadExact(b.data(), b.size());
        bytes = std::move(b);
        return true;
    } catch (const std::exception&) {
        r.ReportFileError(code::kPageFile, file_);
        return false;
    }
}

bool ReadProjectPage(const TAuProject& project, int index, const std::string& projectFile,
                     TPageRecord& page, Reporter& r) {
    std::vector<uint8_t> bytes;
    // Load failures are already reported; parse failures of the bytes go to r through
    // ReadPageRecord.
    if (!LoadPageBytes(project, index, projectFile, bytes, r))
        return false;
    MemoryStream m(std::move(bytes));
    return ReadPageRecord(m, page, r);
}

bool StorePageInCache(TFormData& entry, const TPageRecord& page, Reporter& r) {
    auto m = std::make_unique<MemoryStream>();
    // On failure the entry keeps its previous cache and summary.
    if (!WritePageRecord(*m, page, r))
        return false;
    // Rewound so that later reads of the cache start at the record's first byte.
    m->Seek(0);
    entry.Cache = std::move(m);
    // page.Root is dereferenced, so the record must have a root object.
    RefreshPageSummary(entry, *page.Root);
    return true;
}

} // namespace orv::model
