/*
 * Reads and writes template files that frame a body record with a magic number, the preview's
 * offset and a BMP preview placed after the body. Writing goes through WriteTemplate into a memory
 * stream, whose bytes SaveTemplateBytes then puts in place through a temporary file. Reading loads
 * the whole file with ReadTemplateFile and parses it from memory. The preview is read straight
 * from the raw bytes without touching the body, so a preview can be shown for a template whose
 * record would not read. Page templates use the same framing functions with their own magic and
 * body writer.
 */
#include "model/object_template.h"

#include "base/fsys.h"
#include "model/codes.h"

#include <cstdio>

namespace orv::model {

namespace {
// Previews are small; a bigger picture in a template is refused before it
// is decoded.
constexpr gfx::DecodeLimits kPreviewLimits{1024, 1024 * 1024};
// Template files are read whole; one larger than this is no template.
constexpr int64_t kMaxTemplateFile = 256LL << 20;
} // namespace

bool ReadTemplateFile(const std::string& file, std::vector<uint8_t>& bytes) {
    try {
        FileStream f;
        if (!f.Open(file, FileStream::Mode::Read))
            return false;
        // A negative size is refused here, and the cap keeps a stray large file from being read
        // into memory whole. Failures return false without a report; callers report with their own
        // code.
        int64_t size = f.Size();
        if (size < 0 || size > kMaxTemplateFile)
            return false;
        bytes.resize(static_cast<size_t>(size));
        f.ReadExact(bytes.data(), bytes.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool WriteObjectTemplate(Stream& s, const TAuObject& obj, const gfx::Image& preview,
                         const std::string& name, Reporter& r) {
    return WriteTemplate(
        s, kObjectTemplateMagic, [&](Stream& body) { return WriteObjectRecord(body, obj, r); },
        preview, code::kWriteObjectTemplate, name, r);
}

bool WriteTemplate(Stream& s, int32_t magic, const std::function<bool(Stream&)>& writeBody,
                   const gfx::Image& preview, int writeCode, const std::string& name, Reporter& r) {
    std::vector<uint8_t> bmp;
    // The preview is encoded before the stream is touched, so an empty or unencodable preview
    // leaves s as it was.
    if (preview.Empty() || !gfx::EncodeBmp(preview, bmp))
        return false;
    try {
        // Truncating first means no bytes of an older, longer content remain after the new end.
        s.Seek(0);
        s.SetSize(0);
        s.WriteI32(magic);
        // A placeholder for the preview offset, which is known only once the body has been
        // written; it is patched below after the BMP is written.
        s.WriteI32(0);
        if (!writeBody(s))
            return false;
        int64_t p = s.Position();
        s.WriteBytes(bmp);
        s.Seek(0);
        s.WriteI32(magic);
        s.WriteI32(static_cast<int32_t>(p));
        // Leaves the position at the end, as a plain sequential write would.
        s.Seek(s.Size());
        return true;
    } catch (const std::exception&) {
        r.ReportFileError(writeCode, name);
        return false;
    }
}

bool SaveObjectTemplate(const std::string& file, const TAuObject& obj, const gfx::Image& preview,
                        Reporter& r) {
    MemoryStream m;
    if (!WriteObjectTemplate(m, obj, preview, file, r))
        return false;
    return SaveTemplateBytes(file, m.Data(), code::kWriteObjectTemplate, r);
}

bool SaveTemplateBytes(const std::string& file, const std::vector<uint8_t>& bytes, int writeCode,
                       Reporter& r) {
    // The file is written under a name beside it and moved over it only after a successful write,
    // sync and close, so a failure never leaves a half-written template at file.
    std::string tmp = file + ".tmp";
    bool ok = false;
    {
        FileStream f;
        if (f.Open(tmp, FileStream::Mode::Create)) {
            try {
                f.WriteBytes(bytes);
                ok = f.Sync() && f.Close();
            } catch (const std::exception&) {
                ok = false;
            }
        }
    }
    if (ok)
        ok = fsys::MoveReplace(tmp, file);
    if (!ok) {
        // Removes whatever was written of the temporary file; the old file at file is left
        // untouched.
        fsys::RemoveFile(tmp);
        r.ReportFileError(writeCode, file);
    }
    return ok;
}

bool ReadObjectTemplate(Stream& s, TAuObject& obj, const TAuObject* parent, const std::string& name,
                        Reporter& r) {
    try {
        if (s.ReadI32() != kObjectTemplateMagic) {
            r.Show(msg::kObjectFileFormat, msg::kErrorCaption, mb::kIconError | mb::kOk);
            return false;
        }
        // The offset is skipped because the record follows the header directly and the preview is
        // not needed here.
        s.ReadI32(); // the preview's offset
    } catch (const std::exception&) {
        r.ReportDamagedFile(code::kReadObjectTemplate, name);
        return false;
    }
    // The record reader builds into a fresh record and reports its own
    // failures; obj is only replaced when all of it was read.
    return ReadObjectRecord(s, obj, parent, r);
}

bool LoadObjectTemplate(const std::string& file, TAuObject& obj, const TAuObject* parent,
                        Reporter& r) {
    std::vector<uint8_t> bytes;
    if (!ReadTemplateFile(file, bytes)) {
        r.ReportFileError(code::kReadObjectTemplate, file);
        return false;
    }
    MemoryStream m(std::move(bytes));
    return ReadObjectTemplate(m, obj, parent, file, r);
}

bool ReadObjectTemplatePreview(const uint8_t* data, size_t size, gfx::Image& preview) {
    return ReadTemplatePreview(kObjectTemplateMagic, data, size, preview);
}

bool ReadTemplatePreview(int32_t magic, const uint8_t* data, size_t size, gfx::Image& preview) {
    // Cleared first so that every false return leaves an empty preview.
    preview = gfx::Image();
    if (!data || size < 8)
        return false;
    // Reads a little-endian int32 at a byte offset; both calls stay inside the 8 bytes checked
    // above.
    auto i32 = [&](size_t at) {
        return static_cast<int32_t>(
            static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
            static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24);
    };
    if (i32(0) != magic)
        return false;
    int32_t p = i32(4);
    // The preview must start after the header and hold at least one byte; size - p is then its
    // length, running to the end of the data.
    if (p < 8 || static_cast<size_t>(p) >= size)
        return false;
    return gfx::DecodePicture(gfx::PictureFormat::Bitmap, data + p, size - static_cast<size_t>(p),
                              &preview, nullptr, kPreviewLimits);
}

bool LoadObjectTemplatePreview(const std::string& file, gfx::Image& preview) {
    std::vector<uint8_t> bytes;
    if (!ReadTemplateFile(file, bytes))
        return false;
    return ReadObjectTemplatePreview(bytes.data(), bytes.size(), preview);
}

std::string NextTemplateName(const std::string& base,
                             const std::function<bool(const std::string&)>& exists) {
    // For base "Shape" with Shape001 taken, Shape002 is returned; from 1000 on, %03d gives four
    // digits. The loop ends only when exists answers false.
    for (int n = 1;; ++n) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%03d", n);
        std::string name = base + digits;
        if (!exists(name))
            return name;
    }
}

} // namespace orv::model
