/*
 * Implements the value encodings. One table ties each picture class to its stored name and codec
 * format, and the class lookups scan it. The Reader and Writer members stream strings, fonts,
 * pictures, text effects and fade settings, each inside a Guard carrying its operation code. The
 * public Read/Write pairs run one value through a fresh Reader or Writer. Strings follow the
 * stream's text form, which Reader::Version takes from the first record's version and then holds
 * for every later record of the stream.
 */
#include "model/values.h"

#include "base/codepage.h"
#include "base/fsys.h"
#include "base/text.h"
#include "base/utf8.h"
#include "model/codes.h"
#include "model/io.h"

#include <limits>

namespace orv::model {

using detail::Reader;
using detail::Writer;

TFont ArialFont(int32_t size, uint8_t style, int32_t color) {
    TFont f;
    f.Name = "Arial";
    f.Size = size;
    f.Style = style;
    f.Color = color;
    return f;
}

namespace {
// One row of kClasses; every lookup below scans the table from the top and takes the first match.
struct ClassEntry {
    PictureClass cls;
    const char* name;
    gfx::PictureFormat format;
};
constexpr ClassEntry kClasses[] = {
    {PictureClass::Bitmap, "TBitmap", gfx::PictureFormat::Bitmap},
    {PictureClass::Icon, "TIcon", gfx::PictureFormat::Icon},
    {PictureClass::Metafile, "TMetafile", gfx::PictureFormat::Metafile},
    {PictureClass::Jpeg, "TJPEGImage", gfx::PictureFormat::Jpeg},
    {PictureClass::Gif, "TGIFImage", gfx::PictureFormat::Gif},
    {PictureClass::Png, "TPNGObject", gfx::PictureFormat::Png},
};
} // namespace

const char* PictureClassName(PictureClass c) {
    for (const auto& e : kClasses)
        if (e.cls == c)
            return e.name;
    // None has no row, so it gets the empty name, which is also what the reader takes as "no
    // picture".
    return "";
}

PictureClass PictureClassFromName(const std::string& name) {
    for (const auto& e : kClasses)
        if (SameTextAscii(name, e.name))
            return e.cls;
    return PictureClass::None;
}

std::string PictureDisplayName(const TPicture& p) {
    if (p.Empty())
        return "None";
    if (p.Class == PictureClass::Png)
        return "PNGImage";
    // Empty() is false here, so Class is not None and the name has a leading "T" to skip:
    // "TJPEGImage" shows as "JPEGImage".
    return std::string(PictureClassName(p.Class) + 1);
}

gfx::PictureFormat PictureFormatOf(PictureClass c) {
    for (const auto& e : kClasses)
        if (e.cls == c)
            return e.format;
    // None has no row and falls back to Bitmap.
    return gfx::PictureFormat::Bitmap;
}

PictureClass PictureClassOf(gfx::PictureFormat f) {
    for (const auto& e : kClasses)
        if (e.format == f)
            return e.cls;
    return PictureClass::None;
}

bool PictureFromFileBytes(std::vector<uint8_t> bytes, TPicture& out, std::string* error) {
    gfx::PictureFormat f;
    // The class comes from the bytes, not from a file extension.
    if (!gfx::SniffPictureFormat(bytes.data(), bytes.size(), f)) {
        if (error)
            *error = "unknown picture format";
        return false;
    }
    // A full decode with its output thrown away, so bytes that cannot be drawn are refused; out is
    // untouched on either failure.
    if (!gfx::DecodePicture(f, bytes.data(), bytes.size(), nullptr, error))
        return false;
    out.Class = PictureClassOf(f);
    out.Bytes = std::move(bytes);
    return true;
}

// ------------------------------------------------------------- walkers

namespace detail {

// Counts are stored as int32; a size above INT32_MAX throws instead of wrapping to a negative
// count.
int32_t CheckedCount(size_t n) {
    if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw StreamError("too many entries to store");
    return static_cast<int32_t>(n);
}

// The message is shown here, and Reported then unwinds to the run, marking the failure as already
// shown.
void Reader::Fail(const char* text, const char* caption, uint32_t flags) {
    r_.Show(text, caption, flags);
    throw Reported{};
}

TextDoesNotFit::TextDoesNotFit()
    : StreamError("A text holds characters that code page " + std::to_string(LegacyCodePage()) +
                  " cannot store") {}

// Reads one record's version and fixes the stream's form. Version 0 then 0 passes; 0 then 1 fails
// as a mixed stream; 7 fails as unknown, even though the form line maps it to Unicode.
void Reader::Version() {
    const int32_t v = s_.ReadI32();
    const bool known =
        v == RecordVersion(TextForm::Legacy) || v == RecordVersion(TextForm::Unicode);
    const TextForm form =
        v == RecordVersion(TextForm::Legacy) ? TextForm::Legacy : TextForm::Unicode;
    // One stream, one form.
    if (!known || (versionSeen_ && form != form_)) {
        r_.ReportDataVersionError();
        throw Reported{};
    }
    form_ = form;
    versionSeen_ = true;
}

// Legacy ASCII is returned as it stands, because those bytes are the same in UTF-8.
std::string Reader::Decode(std::string bytes) const {
    if (form_ == TextForm::Legacy)
        return IsAscii(bytes) ? bytes : LegacyToUtf8(bytes);
    // The writer never stores anything but UTF-8: other bytes are damage.
    if (!IsValidUtf8(bytes))
        throw StreamError("text is not UTF-8");
    return bytes;
}

void Reader::Str(const char*, std::string& v) {
    Guard(code::kReadStr, [&] { v = Decode(s_.ReadString()); });
}

// Legacy text that Utf8ToLegacy cannot map throws TextDoesNotFit, whose message names the code
// page.
void Writer::Encode(const std::string& text, std::string& bytes) const {
    if (form_ == TextForm::Unicode) {
        bytes = ToValidUtf8(text);
        return;
    }
    if (!Utf8ToLegacy(text, bytes))
        throw TextDoesNotFit();
}

void Writer::Str(const char*, const std::string& v) {
    Guard(code::kWriteStr, [&] {
        // Plain ASCII is the same bytes in both forms.
        if (IsAscii(v)) {
            s_.WriteString(v);
            return;
        }
        std::string bytes;
        Encode(v, bytes);
        s_.WriteString(bytes);
    });
}

// Field order is name, colour (int32), size (int32), charset (u8), style (u8), and Writer::Font
// mirrors it. v is assigned only after all five are read.
void Reader::Font(const char*, TFont& v) {
    Guard(code::kReadFont, [&] {
        TFont f;
        Str("Name", f.Name);
        f.Color = s_.ReadI32();
        f.Size = s_.ReadI32();
        f.Charset = s_.ReadU8();
        f.Style = s_.ReadU8();
        v = std::move(f);
    });
}

void Writer::Font(const char*, const TFont& v) {
    Guard(code::kWriteFont, [&] {
        Str("Name", v.Name);
        s_.WriteI32(v.Color);
        s_.WriteI32(v.Size);
        s_.WriteU8(v.Charset);
        s_.WriteU8(v.Style);
    });
}

void Reader::Picture(const char*, TPicture& v) {
    Guard(code::kReadPicture, [&] {
        v.Clear();
        std::string name;
        Str("Class", name);
        // An empty class name means no picture, and no length or bytes follow it.
        if (name.empty())
            return;
        PictureClass cls = PictureClassFromName(name);
        if (cls == PictureClass::None)
            throw StreamError("unknown picture class");
        // Only a known class gets this far.
        int32_t n = s_.ReadI32();
        std::vector<uint8_t> bytes = s_.ReadBytes(n);
        // A picture of no bytes is an empty picture of its class.
        if (bytes.empty())
            return;
        std::string why;
        // Stored bytes are decoded once here, so a damaged picture fails the read instead of
        // failing later where it is drawn.
        if (!gfx::DecodePicture(PictureFormatOf(cls), bytes.data(), bytes.size(), nullptr, &why))
            throw StreamError("picture does not decode: " + why);
        v.Class = cls;
        v.Bytes = std::move(bytes);
    });
}

void Writer::Picture(const char*, const TPicture& v) {
    Guard(code::kWritePicture, [&] {
        // Writes only the empty class name, which matches the reader's early return. A picture
        // with a class but no bytes therefore comes back as None.
        if (v.Empty()) {
            Str("Class", "");
            return;
        }
        Str("Class", PictureClassName(v.Class));
        s_.WriteI32(CheckedCount(v.Bytes.size()));
        s_.WriteBytes(v.Bytes);
    });
}

void Reader::Effect(const char*, TFxEffect& v) {
    Guard(code::kReadTextEffect, [&] {
        TFxEffect e;
        DescribeEffect(*this, e);
        v = std::move(e);
    });
}

void Writer::Effect(const char*, const TFxEffect& v) {
    // DescribeEffect takes the effect by non-const reference for both directions, hence the cast.
    Guard(code::kWriteTextEffect, [&] { DescribeEffect(*this, const_cast<TFxEffect&>(v)); });
}

void Reader::Fade(const char*, TFadeSettings& v) {
    Guard(code::kReadFadeSettings, [&] {
        TFadeSettings f;
        f.Alpha = s_.ReadI32();
        f.MouseAlphaEnabled = s_.ReadBool();
        f.MouseOverAlpha = s_.ReadI32();
        f.Fade = s_.ReadBool();
        f.FadeInStep = s_.ReadI32();
        // The int32 after FadeInStep tells the form apart. A negative value is the marker of the
        // 26-byte form, and MouseDownAlpha and FadeOutStep follow it. A value of 0 or more is the
        // FadeOutStep that ends the 18-byte form: 10 gives FadeOutStep 10, MouseDownAlpha 50 and
        // ShortForm.
        int32_t next = s_.ReadI32();
        if (next < 0) {
            f.Marker = next;
            f.MouseDownAlpha = s_.ReadI32();
            f.FadeOutStep = s_.ReadI32();
        } else {
            // The older form ends with FadeOutStep.
            f.FadeOutStep = next;
            f.MouseDownAlpha = 50;
            f.ShortForm = true;
        }
        v = f;
    });
}

void Writer::Fade(const char*, const TFadeSettings& v) {
    Guard(code::kWriteFadeSettings, [&] {
        s_.WriteI32(v.Alpha);
        s_.WriteBool(v.MouseAlphaEnabled);
        s_.WriteI32(v.MouseOverAlpha);
        s_.WriteBool(v.Fade);
        s_.WriteI32(v.FadeInStep);
        // The short form cannot store MouseDownAlpha, and the reader would set it to 50. A
        // negative FadeOutStep would be read back as a marker. For example, FadeOutStep -5 falls
        // to the long form.
        bool shortForm = v.ShortForm && v.MouseDownAlpha == 50 && v.FadeOutStep >= 0;
        if (shortForm) {
            s_.WriteI32(v.FadeOutStep);
            return;
        }
        // Keeps the stored marker when it is negative; otherwise writes -1, so the reader still
        // sees a negative value.
        s_.WriteI32(v.Marker < 0 ? v.Marker : -1);
        s_.WriteI32(v.MouseDownAlpha);
        s_.WriteI32(v.FadeOutStep);
    });
}

} // namespace detail

// --------------------------------------------------------- public pairs

namespace {
// Reads into a default tmp, so a failed read leaves v as it was.
template <class T, class F>
bool ReadValue(Stream& s, T& v, Reporter& r, F&& f, TextForm form = TextForm::Unicode) {
    Reader io(s, r, form);
    T tmp{};
    if (!io.Run([&] { f(io, tmp); }))
        return false;
    v = std::move(tmp);
    return true;
}
template <class F>
bool WriteValue(Stream& s, Reporter& r, F&& f, TextForm form = TextForm::Unicode) {
    Writer io(s, r, form);
    return io.Run([&] { f(io); });
}
} // namespace

bool WriteStr(Stream& s, const std::string& v, Reporter& r, TextForm form) {
    return WriteValue(
        s, r, [&](Writer& io) { io.Str("", v); }, form);
}
bool ReadStr(Stream& s, std::string& v, Reporter& r, TextForm form) {
    return ReadValue(
        s, v, r, [](Reader& io, std::string& t) { io.Str("", t); }, form);
}
bool WriteFont(Stream& s, const TFont& v, Reporter& r, TextForm form) {
    return WriteValue(
        s, r, [&](Writer& io) { io.Font("", v); }, form);
}
bool ReadFont(Stream& s, TFont& v, Reporter& r, TextForm form) {
    return ReadValue(
        s, v, r, [](Reader& io, TFont& t) { io.Font("", t); }, form);
}
bool WritePicture(Stream& s, const TPicture& v, Reporter& r) {
    return WriteValue(s, r, [&](Writer& io) { io.Picture("", v); });
}
bool ReadPicture(Stream& s, TPicture& v, Reporter& r) {
    v.Clear();
    return ReadValue(s, v, r, [](Reader& io, TPicture& t) { io.Picture("", t); });
}
bool WriteTextEffect(Stream& s, const TFxEffect& v, Reporter& r) {
    return WriteValue(s, r, [&](Writer& io) { io.Effect("", v); });
}
bool ReadTextEffect(Stream& s, TFxEffect& v, Reporter& r) {
    return ReadValue(s, v, r, [](Reader& io, TFxEffect& t) { io.Effect("", t); });
}
bool WriteFadeSettings(Stream& s, const TFadeSettings& v, Reporter& r) {
    return WriteValue(s, r, [&](Writer& io) { io.Fade("", v); });
}
bool ReadFadeSettings(Stream& s, TFadeSettings& v, Reporter& r) {
    return ReadValue(s, v, r, [](Reader& io, TFadeSettings& t) { io.Fade("", t); });
}

bool ReadPictureFile(const std::string& path, TPicture& out) {
    // Files over 256 MiB, or files that cannot be read, fail before decoding. The && short-circuit
    // leaves out untouched.
    constexpr int64_t kMaxPictureFile = 256LL * 1024 * 1024;
    std::vector<uint8_t> bytes;
    return fsys::ReadFileBytes(path, kMaxPictureFile, bytes) &&
           PictureFromFileBytes(std::move(bytes), out);
}

} // namespace orv::model
