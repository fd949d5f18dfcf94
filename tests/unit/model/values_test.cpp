/*
 * Checks how single values are laid out as bytes. Strings are an int32 little-endian count
 * followed by bytes, in either the legacy code page form or the Unicode (UTF-8) form. Pictures are
 * a class name, an int32 size and the raw bytes, and fonts, text effects and fade settings have
 * fixed layouts. Most tests write a value through Written, compare the exact bytes, then read them
 * back. Damaged input must fail with one reported code: 5210 for strings, 5206 for pictures and
 * 5204 for text effects. Each test also checks what is left in the target: strings and fonts stay
 * untouched, while pictures are cleared.
 */
#include "fixtures.h"
#include "model/values.h"

#include <gtest/gtest.h>

namespace orv::model {
namespace {

using test::PutI32;
using test::PutStr;
using test::ReportedCode;
using test::SamplePicture;
using Bytes = std::vector<uint8_t>;

// Runs a write lambda on a fresh stream and reporter, expects success and no report, and returns
// the bytes. EXPECT rather than ASSERT lets the caller still compare them.
template <class F> Bytes Written(F&& write) {
    MemoryStream m;
    RecordingReporter r;
    EXPECT_TRUE(write(m, r));
    EXPECT_TRUE(r.entries.empty());
    return m.Data();
}

TEST(ValueEncodings, StringsAreCountAndBytes) {
    EXPECT_EQ(Written([](Stream& s, Reporter& r) { return WriteStr(s, "", r); }),
              (Bytes{0, 0, 0, 0}));
    // The count is little-endian: "abc" gives 3,0,0,0 and then the three bytes.
    EXPECT_EQ(Written([](Stream& s, Reporter& r) { return WriteStr(s, "abc", r); }),
              (Bytes{3, 0, 0, 0, 0x61, 0x62, 0x63}));

    // The field separator, line breaks and NUL survive in both forms; the
    // legacy form stores the code page's byte (1252 natively), the Unicode
    // form UTF-8.
    const std::string odd("a\x01\r\n\0ÿ", 7);
    // odd is 7 bytes because ÿ is C3 BF in UTF-8. The legacy form turns it into the single byte
    // 0xFF, giving a count of 6, while the Unicode form keeps all 7 bytes.
    struct Case {
        TextForm form;
        Bytes bytes;
    } cases[] = {{TextForm::Legacy, {6, 0, 0, 0, 'a', 1, '\r', '\n', 0, 0xFF}},
                 {TextForm::Unicode, {7, 0, 0, 0, 'a', 1, '\r', '\n', 0, 0xC3, 0xBF}}};
    for (const Case& c : cases) {
        Bytes stored = Written([&](Stream& s, Reporter& r) { return WriteStr(s, odd, r, c.form); });
        EXPECT_EQ(stored, c.bytes);
        MemoryStream m(stored);
        RecordingReporter r;
        std::string back;
        // Reading in the same form must return odd exactly; the explicit count keeps the NUL at
        // index 4.
        ASSERT_TRUE(ReadStr(m, back, r, c.form));
        EXPECT_EQ(back, odd);
    }
    // Bytes that are no UTF-8 are never stored as text: they become U+FFFD.
    EXPECT_EQ(Written([](Stream& s, Reporter& r) { return WriteStr(s, "a\xFF", r); }),
              (Bytes{4, 0, 0, 0, 'a', 0xEF, 0xBF, 0xBD}));
}

// ReadStr without a form reads the Unicode form, which the last case relies on: 0xC3 followed by
// 'a' is a cut UTF-8 sequence. The huge count 0x7FFFFFFF has only one byte behind it.
TEST(ValueEncodings, DamagedStringsFailWithTheirCodeAndKeepTheTarget) {
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"cut inside the count", {3, 0}},
        {"fewer bytes than the count", {3, 0, 0, 0, 'a', 'b'}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 'a'}},
        {"no UTF-8 in the Unicode form", {2, 0, 0, 0, 0xC3, 'a'}},
    };
    for (const auto& c : cases) {
        MemoryStream m(c.bytes);
        RecordingReporter r;
        std::string target = "kept";
        EXPECT_FALSE(ReadStr(m, target, r)) << c.what;
        // A failed read must leave the caller's string as it was.
        EXPECT_EQ(target, "kept") << c.what;
        ASSERT_EQ(r.entries.size(), 1u) << c.what;
        EXPECT_EQ(ReportedCode(r), 5210) << c.what;
        EXPECT_EQ(r.entries[0].caption, "Error");
    }
}

TEST(ValueEncodings, PictureSlotWithoutPictureIsFourZeroBytes) {
    TPicture none;
    EXPECT_EQ(Written([&](Stream& s, Reporter& r) { return WritePicture(s, none, r); }),
              (Bytes{0, 0, 0, 0}));
    // The trailing 0x2A checks that the reader consumes only the four-byte empty slot. Starting p
    // as a PNG checks that the read clears it.
    MemoryStream m(Bytes{0, 0, 0, 0, 0x2A});
    RecordingReporter r;
    TPicture p = SamplePicture(PictureClass::Png);
    ASSERT_TRUE(ReadPicture(m, p, r));
    EXPECT_TRUE(p.Empty());
    EXPECT_EQ(PictureDisplayName(p), "None");
    EXPECT_EQ(m.Position(), 4); // the next value follows at once
}

TEST(ValueEncodings, EveryPictureClassKeepsItsBytes) {
    const struct {
        PictureClass cls;
        const char* name;
        const char* display;
    } classes[] = {
        {PictureClass::Bitmap, "TBitmap", "Bitmap"},
        {PictureClass::Icon, "TIcon", "Icon"},
        {PictureClass::Metafile, "TMetafile", "Metafile"},
        {PictureClass::Jpeg, "TJPEGImage", "JPEGImage"},
        {PictureClass::Gif, "TGIFImage", "GIFImage"},
        {PictureClass::Png, "TPNGObject", "PNGImage"},
    };
    for (const auto& c : classes) {
        TPicture pic = SamplePicture(c.cls);
        Bytes want;
        // The expected layout is the class name as a string, then the int32 byte count, then the
        // picture's raw bytes.
        PutStr(want, c.name);
        PutI32(want, static_cast<int32_t>(pic.Bytes.size()));
        want.insert(want.end(), pic.Bytes.begin(), pic.Bytes.end());
        EXPECT_EQ(Written([&](Stream& s, Reporter& r) { return WritePicture(s, pic, r); }), want)
            << c.name;

        MemoryStream m(want);
        RecordingReporter r;
        TPicture back;
        ASSERT_TRUE(ReadPicture(m, back, r)) << c.name << ": " << r.entries.at(0).text;
        EXPECT_EQ(back, pic) << c.name;
        EXPECT_EQ(PictureDisplayName(back), c.display);
    }
}

TEST(ValueEncodings, PictureClassNamesIgnoreCaseAndAreWrittenCanonically) {
    TPicture jpeg = SamplePicture(PictureClass::Jpeg);
    Bytes stored;
    PutStr(stored, "tjpegimage");
    PutI32(stored, static_cast<int32_t>(jpeg.Bytes.size()));
    stored.insert(stored.end(), jpeg.Bytes.begin(), jpeg.Bytes.end());
    MemoryStream m(stored);
    RecordingReporter r;
    TPicture back;
    ASSERT_TRUE(ReadPicture(m, back, r));
    EXPECT_EQ(back.Class, PictureClass::Jpeg);
    Bytes again = Written([&](Stream& s, Reporter& rr) { return WritePicture(s, back, rr); });
    // Skipping the 4-byte count leaves the 10-character name: it was read in lower case and is
    // written in its canonical spelling.
    EXPECT_EQ(std::string(again.begin() + 4, again.begin() + 14), "TJPEGImage");
}

TEST(ValueEncodings, BadPicturesFailWithCode5206) {
    Bytes png = SamplePicture(PictureClass::Png).Bytes;
    Bytes broken = png;
    // Cutting the PNG to half its length leaves bytes that no longer decode.
    broken.resize(png.size() / 2);
    auto stored = [](const std::string& cls, const Bytes& data, int32_t count) {
        Bytes b;
        PutStr(b, cls);
        PutI32(b, count);
        b.insert(b.end(), data.begin(), data.end());
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"unknown class", stored("TWhatever", png, static_cast<int32_t>(png.size()))},
        {"bytes that do not decode",
         stored("TPNGObject", broken, static_cast<int32_t>(broken.size()))},
        {"wrong class for the bytes", stored("TJPEGImage", png, static_cast<int32_t>(png.size()))},
        {"size beyond the data", stored("TPNGObject", png, 0x7FFFFFF0)},
        {"negative size", stored("TPNGObject", png, -1)},
    };
    for (const auto& c : cases) {
        MemoryStream m(c.bytes);
        RecordingReporter r;
        // Unlike strings and fonts, a failed picture read does not keep the old value: this GIF
        // must end up empty.
        TPicture p = SamplePicture(PictureClass::Gif);
        EXPECT_FALSE(ReadPicture(m, p, r)) << c.what;
        EXPECT_TRUE(p.Empty()) << c.what; // reading clears the target first
        ASSERT_EQ(r.entries.size(), 1u) << c.what;
        EXPECT_EQ(ReportedCode(r), 5206) << c.what;
    }
}

TEST(ValueEncodings, FontWhoseNameCannotBeReadLeavesTargetUnchanged) {
    TFont f = ArialFont(12, fontstyle::kBold | fontstyle::kUnderline, 0x123456);
    Bytes want;
    PutStr(want, "Arial");
    // The layout is the name string, the colour 0x123456, the size 12, then two single bytes as
    // WriteFont emits them.
    PutI32(want, 0x123456);
    PutI32(want, 12);
    want.push_back(1);
    want.push_back(5);
    EXPECT_EQ(Written([&](Stream& s, Reporter& r) { return WriteFont(s, f, r); }), want);

    TFont target;
    RecordingReporter r;
    // The count says 9 but only "Ar" follows, so the name read fails and the font is left at its
    // defaults.
    MemoryStream cut(Bytes{9, 0, 0, 0, 'A', 'r'});
    EXPECT_FALSE(ReadFont(cut, target, r));
    EXPECT_EQ(target, TFont{});
    EXPECT_EQ(ReportedCode(r), 5210); // the name's own read reports

    MemoryStream whole(want);
    ASSERT_TRUE(ReadFont(whole, target, r));
    EXPECT_EQ(target, f);
}

TEST(ValueEncodings, TextEffectKeepsStoredValuesAndReadsNarrowValues) {
    TFxEffect e;
    Bytes b = Written([&](Stream& s, Reporter& r) { return WriteTextEffect(s, e, r); });
    // 12 int32 or colour fields, 8 booleans or bytes, and the empty picture.
    ASSERT_EQ(b.size(), 12u * 4 + 8 + 4);
    // Angle is the second field; store 0x0000FFFF there and an offset of 0xFE.
    b[4] = 0xFF;
    // Bytes 4..7 are the Angle field, little-endian; setting bytes 4 and 5 gives 0x0000FFFF as
    // long as bytes 6 and 7 stay zero.
    b[5] = 0xFF;
    // The field widths before Shadow.OffsetX add up to byte 46.
    size_t offsetX = 4 * 3 + 1 + 4 + 1 + 4 + 1 + 1 + 4 + 4 + 1 + 4 + 4 + 4 + 1;
    b[offsetX] = 0xFE;
    MemoryStream m(b);
    RecordingReporter r;
    TFxEffect back;
    ASSERT_TRUE(ReadTextEffect(m, back, r));
    EXPECT_EQ(back.Angle, 0x0000FFFF);
    // AngleValue reads the low 16 bits as signed, so 0xFFFF gives -1; likewise OffsetX 0xFE gives
    // -2.
    EXPECT_EQ(back.AngleValue(), -1);
    EXPECT_EQ(back.Shadow.OffsetX, 0xFE);
    EXPECT_EQ(back.Shadow.OffsetXValue(), -2);
    EXPECT_EQ(back.Shadow.Alpha, 70);
    // The raw stored values are written back unchanged, so the bytes match.
    EXPECT_EQ(Written([&](Stream& s, Reporter& rr) { return WriteTextEffect(s, back, rr); }), b);

    MemoryStream cut(Bytes(b.begin(), b.begin() + 20));
    EXPECT_FALSE(ReadTextEffect(cut, back, r));
    // ReportedCode(r, 0) takes the first reported entry.
    EXPECT_EQ(ReportedCode(r, 0), 5204);
}

TEST(ValueEncodings, FadeSettingsInBothForms) {
    TFadeSettings f;
    Bytes current;
    PutI32(current, 100);
    current.push_back(0);
    PutI32(current, 100);
    current.push_back(1);
    PutI32(current, 10);
    PutI32(current, -1);
    PutI32(current, 50);
    PutI32(current, 10);
    // 4+1+4+1+4*4 gives the 26 bytes of the current form.
    ASSERT_EQ(current.size(), static_cast<size_t>(kFadeSettingsSize));
    EXPECT_EQ(Written([&](Stream& s, Reporter& r) { return WriteFadeSettings(s, f, r); }), current);

    // The older form: five fields and FadeOutStep; the next value follows.
    Bytes old;
    PutI32(old, 60);
    old.push_back(1);
    PutI32(old, 90);
    old.push_back(0);
    PutI32(old, 7);
    PutI32(old, 12);
    // 4+1+4+1+4+4 gives the 18 bytes of the older form.
    ASSERT_EQ(old.size(), static_cast<size_t>(kFadeSettingsShortSize));
    Bytes withNext = old;
    PutI32(withNext, 0x11223344);
    MemoryStream m(withNext);
    RecordingReporter r;
    TFadeSettings back;
    ASSERT_TRUE(ReadFadeSettings(m, back, r));
    // The reader stops exactly at the end of the short form, so the next int32 is still there to
    // read.
    EXPECT_EQ(m.Position(), kFadeSettingsShortSize);
    EXPECT_EQ(m.ReadI32(), 0x11223344);
    EXPECT_EQ(back.Alpha, 60);
    EXPECT_TRUE(back.MouseAlphaEnabled);
    EXPECT_EQ(back.MouseOverAlpha, 90);
    EXPECT_FALSE(back.Fade);
    EXPECT_EQ(back.FadeInStep, 7);
    EXPECT_EQ(back.FadeOutStep, 12);
    // MouseDownAlpha is not in the short form's bytes; 50 is the value left in back after reading.
    EXPECT_EQ(back.MouseDownAlpha, 50);
    // Unchanged, it is written back in the form it was read in; once it holds
    // a value the older form cannot carry, in the current form.
    EXPECT_EQ(Written([&](Stream& s, Reporter& rr) { return WriteFadeSettings(s, back, rr); }),
              old);
    // A MouseDownAlpha other than 50 cannot be carried by the short form, so the writer switches
    // to the 26-byte form.
    back.MouseDownAlpha = 40;
    EXPECT_EQ(
        Written([&](Stream& s, Reporter& rr) { return WriteFadeSettings(s, back, rr); }).size(),
        static_cast<size_t>(kFadeSettingsSize));
}

TEST(ValueEncodings, PicturesFromFilesAreRecognisedByTheirBytes) {
    TPicture p;
    // The picture class comes from the file's bytes alone. Unrecognised bytes fail and fill in
    // why.
    ASSERT_TRUE(PictureFromFileBytes(SamplePicture(PictureClass::Gif).Bytes, p));
    EXPECT_EQ(p.Class, PictureClass::Gif);
    std::string why;
    EXPECT_FALSE(PictureFromFileBytes(Bytes{'n', 'o', 'p', 'e'}, p, &why));
    EXPECT_FALSE(why.empty());
}

} // namespace
} // namespace orv::model
