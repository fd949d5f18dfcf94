/*
 * Builds test data for the model: small encoded pictures of each picture class, a Mutator that
 * changes every kind of field, a rich page and project that hold every object and action kind, and
 * temporary folder and file helpers. The Mutator's counter n, and pictures_ for pictures, give
 * each change a new value, so that a round trip which loses or swaps a field shows up. RichPage
 * and FillProject take all their values from the one Mutator they are given, so the same calls in
 * the same order yield the same data. TempDir owns a fresh folder and removes it with everything
 * inside when it is destroyed.
 */
#include "fixtures.h"

#include "gfx/codecs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

namespace orv::model::test {

namespace {
// Encodes a 2×2 picture with the gfx codecs as PNG or BMP, throwing on failure so that a fixture
// never carries empty bytes.
std::vector<uint8_t> TinyImageBytes(bool png) {
    gfx::Image img;
    img.width = 2;
    img.height = 2;
    img.pixels = {0xFFFF0000u, 0xFF00FF00u, 0x800000FFu, 0xFFFFFFFFu};
    std::vector<uint8_t> out;
    bool ok = png ? gfx::EncodePng(img, out) : gfx::EncodeBmp(img, out);
    if (!ok)
        throw std::runtime_error("encoding a sample picture failed");
    return out;
}

// Writes the value low byte first.
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
} // namespace

// Writes four bytes, low byte first; a negative value goes through uint32_t, so its two's
// complement bytes are written.
void PutI32(std::vector<uint8_t>& v, int32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i)));
}

// A 32-bit length, then the raw bytes with no terminator.
void PutStr(std::vector<uint8_t>& v, const std::string& s) {
    PutI32(v, static_cast<int32_t>(s.size()));
    v.insert(v.end(), s.begin(), s.end());
}

// Compresses a 4×4 RGB picture into memory with libjpeg; every row is the same four pixels. The
// colour space must be set before jpeg_set_defaults, and the standard error manager ends the
// process on a libjpeg error.
std::vector<uint8_t> SampleJpegBytes() {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = 4;
    c.image_height = 4;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    unsigned char row[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row;
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // The bytes are copied out before the compressor is destroyed, and the buffer allocated by
    // jpeg_mem_dest is then freed with free.
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

// Returns a picture whose Bytes hold a small valid file of the requested class; None leaves Bytes
// empty.
TPicture SamplePicture(PictureClass c) {
    TPicture p;
    p.Class = c;
    switch (c) {
    case PictureClass::None:
        p.Class = PictureClass::None;
        break;
    case PictureClass::Bitmap:
        p.Bytes = TinyImageBytes(false);
        break;
    case PictureClass::Png:
        p.Bytes = TinyImageBytes(true);
        break;
    case PictureClass::Icon: {
        // An icon file holding one PNG image.
        std::vector<uint8_t> png = TinyImageBytes(true);
        std::vector<uint8_t>& v = p.Bytes;
        // Icon header: reserved 0, type 1, one image.
        Put16(v, 0);
        Put16(v, 1);
        Put16(v, 1);
        // Directory entry: 2×2, then colour count and reserved byte, one plane, 32 bits per pixel,
        // the PNG's size and its offset 22, which is the 6-byte header plus this 16-byte entry.
        v.push_back(2);
        v.push_back(2);
        v.push_back(0);
        v.push_back(0);
        Put16(v, 1);
        Put16(v, 32);
        PutI32(v, static_cast<int32_t>(png.size()));
        PutI32(v, 22);
        v.insert(v.end(), png.begin(), png.end());
        break;
    }
    case PictureClass::Metafile: {
        // An enhanced metafile: the header record and the end record.
        std::vector<uint8_t>& v = p.Bytes;
        PutI32(v, 1);  // EMR_HEADER
        PutI32(v, 88); // record size
        for (int i = 0; i < 8; ++i)
            PutI32(v, i < 4 ? 0 : 100); // bounds and frame
        PutI32(v, 0x464D4520);          // " EMF"
        PutI32(v, 0x10000);             // version
        // 108 is the 88-byte header record plus the 20-byte end record, and the 22 values written
        // for the header make its 88 bytes.
        PutI32(v, 108);                 // bytes in the file
        PutI32(v, 2);                   // records
        Put16(v, 1);                    // handles
        Put16(v, 0);
        for (int i = 0; i < 7; ++i)
            PutI32(v, i < 3 ? 0 : 100); // description, palette, device and mm sizes
        PutI32(v, 14);                  // EMR_EOF
        // The end record's size is repeated in its last field.
        PutI32(v, 20);
        PutI32(v, 0);
        PutI32(v, 16);
        PutI32(v, 20);
        break;
    }
    case PictureClass::Jpeg:
        p.Bytes = SampleJpegBytes();
        break;
    case PictureClass::Gif: {
        static const uint8_t kGif[] = {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01,
                                       0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
                                       0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                       0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
        // A fixed GIF byte sequence.
        p.Bytes.assign(std::begin(kGif), std::end(kGif));
        break;
    }
    }
    return p;
}

// Returns the number after the last '/' in the entry's text, which must end with ")."; a text
// ending in "/5)." gives 5, since atoi stops at the ')'. A missing entry or any other form gives
// 0.
int ReportedCode(const RecordingReporter& r, size_t index) {
    if (index >= r.entries.size())
        return 0;
    const std::string& t = r.entries[index].text;
    size_t slash = t.rfind('/');
    if (slash == std::string::npos || t.size() < 2 || t.compare(t.size() - 2, 2, ").") != 0)
        return 0;
    return std::atoi(t.c_str() + slash + 1);
}

// ------------------------------------------------------------ Mutator

void Mutator::Str(const char*, std::string& v) {
    // CR LF, the separator byte and a letter outside ASCII all have to
    // survive (é is in code page 1252, so the legacy form holds it too).
    v += "s" + std::to_string(n++) + "\r\n\x01é";
}

// Changes every field: the XOR flips bits, so the new value always differs from the old, and the
// size grows by 1 to 7 depending on n.
void Mutator::Font(const char*, TFont& f) {
    f.Name += "X" + std::to_string(n++);
    f.Color ^= 0x010203;
    f.Size += 1 + n % 7;
    f.Charset = static_cast<uint8_t>(f.Charset ^ 0x80);
    f.Style = static_cast<uint8_t>(f.Style ^ 0x0F);
}

// Cycles through the six classes other than None on a counter of its own, so consecutive pictures
// differ in class whatever n is.
void Mutator::Picture(const char*, TPicture& p) {
    static const PictureClass kCycle[] = {PictureClass::Bitmap,   PictureClass::Icon,
                                          PictureClass::Metafile, PictureClass::Jpeg,
                                          PictureClass::Gif,      PictureClass::Png};
    p = SamplePicture(kCycle[pictures_++ % 6]);
}

void Mutator::Fade(const char*, TFadeSettings& f) {
    f.Alpha += 1 + n++ % 50;
    f.MouseAlphaEnabled = !f.MouseAlphaEnabled;
    f.MouseOverAlpha -= 1 + n++ % 50;
    f.Fade = !f.Fade;
    f.FadeInStep += 3;
    // Marker becomes a value from -2 down to -6.
    f.Marker = -2 - n++ % 5;
    f.MouseDownAlpha += 7;
    f.FadeOutStep += 5;
}

// Params carry CR LF and the 0x01 byte to test escaping; every third kind also gets a picture and
// every even kind a font. Actions nest while depth is below 2, so depth 0 yields seven actions,
// depth 1 three, and nested kinds wrap modulo 48.
TAuAction Mutator::MakeAction(uint8_t kind, int depth) {
    TAuAction a;
    a.Kind = kind;
    a.Param1 = "p1-" + std::to_string(n++);
    a.Param2 = "p2\x01" + std::to_string(n++);
    a.Param3 = "p3\r\n";
    a.Flag = true;
    a.Number = kind * 7 + 3;
    if (kind % 3 == 0) {
        TPicture pic;
        Picture("Picture", pic);
        a.SetPicture(pic);
    }
    if (kind % 2 == 0) {
        TFont f;
        Font("Font", f);
        a.SetFont(f);
    }
    if (depth < 2) {
        a.ThenActions.push_back(MakeAction(static_cast<uint8_t>((kind + 1) % 48), depth + 1));
        a.ElseActions.push_back(MakeAction(static_cast<uint8_t>((kind + 2) % 48), depth + 1));
    }
    return a;
}

// Replaces the list with two actions, each with one nested level below it.
void Mutator::Actions(const char*, TAuActions& l) {
    l.clear();
    for (int i = 0; i < 2; ++i)
        l.push_back(MakeAction(static_cast<uint8_t>(n++ % kActionKindCount), 1));
}

// The Hint holds the text form of one action from ActionListToText, and a failure throws. Items
// nest while depth is below 2, so depth 0 yields seven items.
TMenuItem Mutator::MakeMenuItem(int depth) {
    TMenuItem m;
    m.Caption = "&Item" + std::to_string(n++);
    TAuActions acts{MakeAction(static_cast<uint8_t>(n++ % kActionKindCount), 1)};
    RecordingReporter quiet;
    if (!ActionListToText("MenuItem" + std::to_string(n), acts, m.Hint, quiet))
        throw std::runtime_error("menu text");
    m.ShortCut = static_cast<int16_t>(0x4000 | ('A' + n % 26));
    m.RadioItem = true;
    m.GroupIndex = 3;
    m.Enabled = false;
    m.Default = true;
    m.Checked = true;
    m.AutoCheck = true;
    m.Visible = false;
    Picture("Bitmap", m.Bitmap);
    if (depth < 2) {
        m.Items.push_back(MakeMenuItem(depth + 1));
        m.Items.push_back(MakeMenuItem(depth + 1));
    }
    return m;
}

// The two trees, from depths 0 and 1, make ten items in all.
void Mutator::MenuItems(const char*, std::vector<TMenuItem>& v) {
    v = {MakeMenuItem(0), MakeMenuItem(1)};
}

void Mutator::StatusPanel(TStatusPanel& p) {
    p.Alignment = 2;
    Str("Text", p.Text);
    p.Width = 77 + n++;
}

// Every shown field is set and all six event lists are filled under their names from
// kEventListNames; the kind's own properties then go through Block.
void Mutator::Object(TAuObject& o) {
    Str("Hint", o.Hint);
    o.Enabled = false;
    o.Visible = false;
    o.Align = 3;
    o.Locked = true;
    o.WindowTitleBar = true;
    o.Cursor = -21;
    o.Left = 11 + n++;
    o.Top = -5;
    o.Width = 321;
    o.Height = 123;
    for (int i = 0; i < 6; ++i)
        Actions(kEventListNames[i], o.EventList(i));
    MenuItems("PopupMenu", o.PopupMenu);
    Block(o.Props);
}

// One action per kind from 0 to kActionKindCount - 1, each with two nested levels below it.
TAuActions EveryActionKind(Mutator& m) {
    TAuActions l;
    for (int k = 0; k < kActionKindCount; ++k)
        l.push_back(m.MakeAction(static_cast<uint8_t>(k), 0));
    return l;
}

// Adds one object of each kind under the root except TabSheet, which is made only inside the
// TabNotebook, with two sheets. Each Panel gets an inner Image, so nested children are covered as
// well.
std::unique_ptr<TPageRecord> RichPage(Mutator& m) {
    auto page = MakeBlankPage("Rich page");
    TPageRecord& p = *page;
    p.BorderIcons = 0x0F;
    p.BorderStyle = 4;
    p.PositionBy = 1;
    p.PositionMargin = 12;
    p.Position = 8;
    p.WindowState = 2;
    p.FormStyle = 3;
    p.Transparent = true;
    p.TransparentColor = 0x00FF00FF;
    p.Alpha = 80;
    p.Fade = false;
    p.FadeInStep = 5;
    p.FadeOutStep = 0;
    m.Picture("PageIcon", p.PageIcon);
    p.OnShow = EveryActionKind(m);
    m.Actions("OnClose", p.OnClose);
    m.MenuItems("MenuBarItems", p.MenuBarItems);
    p.StatusBarHeight = 23;
    m.Font("StatusBarFont", p.StatusBarFont);
    p.StatusBarPanels.resize(3);
    for (auto& sp : p.StatusBarPanels)
        m.StatusPanel(sp);
    p.Left = 10;
    p.Top = 20;
    p.Width = 800;
    p.Height = 600;

    TAuObject& root = *p.Root;
    root.Name = "PagePanel";
    m.Block(root.Props);
    for (int k = 0; k < kKindCount; ++k) {
        auto kind = static_cast<TAuObjectKind>(k);
        if (kind == TAuObjectKind::TabSheet)
            continue;
        auto o = std::make_unique<TAuObject>(kind);
        o->Name = NewObjectName(&root, kind);
        m.Object(*o);
        TAuObject& added = root.AddChild(std::move(o));
        if (kind == TAuObjectKind::TabNotebook)
            for (int s = 0; s < 2; ++s) {
                auto sheet = std::make_unique<TAuObject>(TAuObjectKind::TabSheet);
                sheet->Name = NewObjectName(&added, TAuObjectKind::TabSheet);
                m.Object(*sheet);
                added.AddChild(std::move(sheet));
            }
        if (kind == TAuObjectKind::Panel) {
            auto inner = std::make_unique<TAuObject>(TAuObjectKind::Image);
            inner->Name = NewObjectName(&added, TAuObjectKind::Image);
            m.Object(*inner);
            added.AddChild(std::move(inner));
        }
    }
    return page;
}

// Starts from ResetProject, then stores each rich page into its TFormData through
// StorePageInCache, throwing if that fails; the pages are named and captioned "Page 1", "Page 2"
// and so on.
void FillProject(TAuProject& p, Mutator& m, int pages) {
    ResetProject(p, false);
    p.ApplicationTitle = "Rich project";
    p.Reserved1 = 7;
    p.ReservedDate = 44000.5;
    p.Reserved2 = -3;
    p.Reserved3 = "reserved";
    p.Reserved4 = 1;
    p.LauncherName = "start.exe";
    p.IconName = "start.ico";
    p.CDLabel = "MYDISC";
    p.ReservedText = "text";
    p.DataFileName = "data.aru";
    p.OnStart = EveryActionKind(m);
    m.Actions("OnExit", p.OnExit);
    m.Actions("ReservedList", p.ReservedList);
    RecordingReporter r;
    for (int i = 0; i < pages; ++i) {
        auto e = std::make_unique<TFormData>();
        e->Name = "Page " + std::to_string(i + 1);
        auto page = RichPage(m);
        page->Caption = e->Name;
        if (!StorePageInCache(*e, *page, r))
            throw std::runtime_error("storing a page failed");
        p.Pages.push_back(std::move(e));
    }
}

// ------------------------------------------------------------ files

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvexa-model-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the string's writable buffer.
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const {
    return path_ + "/" + name;
}

// A file that cannot be opened yields an empty vector.
std::vector<uint8_t> ReadAll(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void WriteAll(const std::string& file, const std::vector<uint8_t>& bytes) {
    // Truncates any existing file; a failed open or write is not reported.
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

} // namespace orv::model::test
