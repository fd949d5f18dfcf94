/*
 * Turns stored page values into GDI drawing. Stored colours become RGB, and stored fonts become
 * HFONTs cached by description and DPI. The two-colour gradient is worked out by gfx code on a
 * one-pixel strip and stretched onto the DC, and captions are measured and drawn through
 * DrawTextFallback. Picture decodes a stored picture once into an ImageBitmap, or into an enhanced
 * metafile through LoadMetafile. It records which bytes it came from, so a repeated Assign is
 * cheap, and it keeps one resampled copy for drawing at a window's scale. Functions that select a
 * font, pen, brush, mode or clip into a DC put back what they changed before returning.
 */
#include "win/controls/drawing.h"

#include "gfx/gradient.h"
#include "gfx/stretch.h"
#include "win/controls/textruns.h"
#include "win/interact.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace orv::win {

// ------------------------------------------------------------------ colours

COLORREF ResolveColor(int32_t stored) {
    const uint32_t v = static_cast<uint32_t>(stored);
    // Both paths mask to 24 bits, so the result never carries the stored top byte; a system colour
    // keeps its index in the low byte, e.g. low byte 5 gives GetSysColor(5).
    if (gfx::IsSystemColor(stored))
        return GetSysColor(static_cast<int>(v & 0xFF)) & 0xFFFFFF;
    return v & 0xFFFFFF;
}

gfx::SystemColorTable SystemColors() {
    // COLOR_MENUBAR (30) is the last index the platform defines.
    static gfx::ColorRef table[31];
    // The array is static, so each call overwrites the same storage with the current colours, and
    // the returned table is built over that storage.
    for (int i = 0; i < 31; ++i)
        table[i] = GetSysColor(i) & 0xFFFFFF;
    return gfx::SystemColorTable{table, 31};
}

// -------------------------------------------------------------------- fonts

namespace {

// Points beyond this are refused by GDI or make absurd glyph bitmaps.
constexpr int32_t kMaxFontPoints = 1000;
// Distinct fonts made at most. Handles are never deleted while the process
// runs, since controls keep them (WM_SETFONT); beyond this many, which only
// a damaged or hostile project asks for, the stock interface font is used.
constexpr size_t kFontCacheSize = 4096;

// index finds a handle by description key; described maps each handle back to the TFont it was
// made from, so FontAtScale can rebuild it at another DPI. FontHandle is the only function that
// fills them, and it always adds to both together.
struct FontCache {
    using Key = std::string;
    std::map<Key, HFONT> index;
    std::map<HFONT, model::TFont> described; // what each handle was made from
    ~FontCache() {
        for (auto& e : index)
            DeleteObject(e.second);
    }
};

// A function-local static, built on first use and destroyed at process exit, which is the only
// time the cached fonts are deleted.
FontCache& Fonts() {
    static FontCache cache;
    return cache;
}

} // namespace

LOGFONTW LogFontOf(const model::TFont& f, const Scale& scale) {
    LOGFONTW lf{};
    // The size is clamped first, e.g. 5000 becomes 1000. At 144 DPI, 12 points gives lfHeight
    // -MulDiv(12, 144, 72) = -24, GDI's negative character-height form.
    const int32_t points = std::clamp(f.Size, -kMaxFontPoints, kMaxFontPoints);
    lf.lfHeight = scale.FontHeight(points);
    lf.lfWeight = (f.Style & model::fontstyle::kBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (f.Style & model::fontstyle::kItalic) ? TRUE : FALSE;
    lf.lfUnderline = (f.Style & model::fontstyle::kUnderline) ? TRUE : FALSE;
    lf.lfStrikeOut = (f.Style & model::fontstyle::kStrikeOut) ? TRUE : FALSE;
    lf.lfCharSet = f.Charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    std::wstring face = Widen(f.Name);
    // The face is cut to LF_FACESIZE - 1 characters, so the memcpy below, which also copies the
    // terminator, stays inside lfFaceName.
    if (face.size() >= LF_FACESIZE)
        face.resize(LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, face.c_str(), (face.size() + 1) * sizeof(wchar_t));
    return lf;
}

HFONT FontHandle(const model::TFont& font, const Scale& scale) {
    FontCache& cache = Fonts();
    std::string key = font.Name;
    // The NUL ends the name so that name and numbers cannot run together: without it, "Arial1" at
    // size 2 and "Arial" at size 12 would both read "Arial12/...". Colour is not part of the key
    // because it is applied separately through FontColor.
    key.push_back('\0');
    key += std::to_string(font.Size) + "/" + std::to_string(font.Charset) + "/" +
           std::to_string(font.Style) + "/" + std::to_string(scale.dpi);
    auto it = cache.index.find(key);
    if (it != cache.index.end())
        return it->second;
    HFONT stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // When the cache is full, or creation fails, the stock font is returned uncached. It has no
    // entry in described, so FontAtScale gives null for it, and a failed description is tried
    // again on the next call.
    if (cache.index.size() >= kFontCacheSize)
        return stock;
    const LOGFONTW lf = LogFontOf(font, scale);
    HFONT h = CreateFontIndirectW(&lf);
    if (!h)
        return stock;
    cache.index.emplace(std::move(key), h);
    cache.described.emplace(h, font);
    return h;
}

HFONT FontAtScale(HFONT current, const Scale& scale) {
    const FontCache& cache = Fonts();
    // Only handles that FontHandle cached are found; their description is passed back to
    // FontHandle at the new DPI, which may create and cache another handle.
    auto it = cache.described.find(current);
    return it == cache.described.end() ? nullptr : FontHandle(it->second, scale);
}

// ----------------------------------------------------------------- gradient

namespace {

// These four codes give one colour per row; the other codes in 1..8 give one colour per column.
bool RowGradient(int code) {
    return code == gfx::gradient::kTopBottom || code == gfx::gradient::kBottomTop ||
           code == gfx::gradient::kMiddleTopBottom || code == gfx::gradient::kTopBottomMiddle;
}

// Largest even number not above v (two's complement: also for negatives).
int64_t EvenFloor(int64_t v) {
    // Example: 7 gives 6, and -3 gives -4, since -3 & 1 is 1.
    return v - (v & 1);
}

} // namespace

void FillGradient(HDC dc, int code, COLORREF a, const RECT& rect, COLORREF b) {
    // Codes outside 1..8 and empty or inverted rectangles draw nothing.
    if (code < 1 || code > 8 || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    RECT visible = rect;
    RECT clip;
    // Only the part of rect inside the clip box is computed; when GetClipBox fails, the whole rect
    // is used.
    int clipKind = GetClipBox(dc, &clip);
    if (clipKind == NULLREGION)
        return;
    if (clipKind != ERROR && !IntersectRect(&visible, &rect, &clip))
        return;
    // Every row (or column) has one colour: compute the visible ones with
    // the gfx arithmetic on a one-pixel strip and stretch it across. The
    // strip is shifted by an even amount, which keeps the middle line of
    // the mirrored codes in place for every rectangle whose centre is not
    // above (or left of) the origin; painting always uses such rectangles.
    const bool rows = RowGradient(code);
    const int64_t v0 = rows ? visible.top : visible.left;
    const int64_t v1 = rows ? visible.bottom : visible.right;
    const int64_t shift = EvenFloor(v0);
    const int64_t length = v1 - shift;
    // length is count plus skip, and skip is at most 1, so the strip may be one pixel longer than
    // a surface side.
    if (length <= 0 || length > kMaxSurfaceSide + 1)
        return;
    // Example for a row code: rect covers rows 5..105 and the clip covers rows 41..60. Then shift
    // is 40 and length 20, the strip's gradient runs from -35 to 65, skip is 1 and count is 19, so
    // strip pixels 1..19 become device rows 41..59.
    const int64_t start = (rows ? rect.top : rect.left) - shift;
    const int64_t end = (rows ? rect.bottom : rect.right) - shift;
    gfx::Image strip = rows ? gfx::MakeImage(1, static_cast<int>(length))
                            : gfx::MakeImage(static_cast<int>(length), 1);
    // The gradient spans the full rectangle, clamped to int, so each row's colour depends on rect
    // and not on how much of it is visible.
    gfx::Rect r = rows ? gfx::Rect{0, static_cast<int>(std::max<int64_t>(start, INT32_MIN)), 1,
                                   static_cast<int>(std::min<int64_t>(end, INT32_MAX))}
                       : gfx::Rect{static_cast<int>(std::max<int64_t>(start, INT32_MIN)), 0,
                                   static_cast<int>(std::min<int64_t>(end, INT32_MAX)), 1};
    gfx::FillGradient(strip, code, a & 0xFFFFFF, r, b & 0xFFFFFF);
    const int skip = static_cast<int>(v0 - shift);
    const int count = static_cast<int>(v1 - v0);
    // first points at the strip pixel of the first visible row or column.
    const uint32_t* first = strip.pixels.data() + skip;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = rows ? 1 : count;
    // A negative height makes the DIB top-down, in the same order as the strip's pixels.
    bmi.bmiHeader.biHeight = rows ? -count : -1;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    const int w = visible.right - visible.left, h = visible.bottom - visible.top;
    // COLORONCOLOR stretches by copying, so each strip pixel fills its whole row or column without
    // blending; the DC's previous mode is put back afterwards.
    int old = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, visible.left, visible.top, w, h, 0, 0, rows ? 1 : count, rows ? count : 1,
                  first, &bmi, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, old);
}

// ----------------------------------------------------------------- captions

namespace {

// DT_NOPREFIX keeps "&" literal; alignment values other than 1 and 2 fall back to left.
UINT TextFlags(bool wordWrap, int alignment) {
    UINT flags = DT_NOPREFIX | DT_EXPANDTABS;
    if (wordWrap)
        flags |= DT_WORDBREAK;
    if (alignment == 1)
        flags |= DT_RIGHT;
    else if (alignment == 2)
        flags |= DT_CENTER;
    else
        flags |= DT_LEFT;
    return flags;
}

} // namespace

int MeasureTextHeight(HDC dc, const std::string& text, int width, bool wordWrap, HFONT font) {
    if (text.empty())
        return 0;
    std::wstring w = Widen(text);
    HGDIOBJ old = SelectObject(dc, font);
    // The measuring rectangle is at least one pixel wide, and alignment 0 is passed because
    // alignment does not change the height. DT_CALCRECT only measures, setting bottom to the
    // text's height.
    RECT calc{0, 0, std::max(width, 1), 0};
    DrawTextFallback(dc, w, calc, TextFlags(wordWrap, 0) | DT_CALCRECT);
    SelectObject(dc, old);
    return calc.bottom - calc.top;
}

void DrawAlignedText(HDC dc, const std::string& text, const RECT& rect, bool wordWrap, int layout,
                     int alignment, HFONT font, COLORREF color) {
    if (text.empty())
        return;
    std::wstring w = Widen(text);
    const UINT flags = TextFlags(wordWrap, alignment);
    HGDIOBJ oldFont = SelectObject(dc, font);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, color);
    RECT r = rect;
    // Example: for a rect 100 high and text 30 high, centred layout starts 35 below rect.top and
    // bottom layout starts 70 below. free goes negative for taller text, which moves the top above
    // rect. Layout 0, or any other value, draws from rect.top over rect's full height.
    if (layout == 1 || layout == 2) {
        RECT calc = rect;
        DrawTextFallback(dc, w, calc, flags | DT_CALCRECT);
        const int textHeight = calc.bottom - calc.top;
        const int free = (rect.bottom - rect.top) - textHeight;
        r.top = rect.top + (layout == 1 ? free / 2 : free);
        r.bottom = r.top + textHeight;
    }
    DrawTextFallback(dc, w, r, flags);
    // Restored in the reverse order of setting.
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void DrawAlignedText(HDC dc, const std::string& text, const RECT& rect, bool wordWrap, int layout,
                     int alignment, const model::TFont& font, const Scale& scale) {
    // The font comes from the shared cache and the colour from the font's stored colour.
    DrawAlignedText(dc, text, rect, wordWrap, layout, alignment, FontHandle(font, scale),
                    FontColor(font));
}

// ------------------------------------------------------------- design view

void DrawDesignOutline(HDC dc, const RECT& rect) {
    // The NULL brush leaves the inside unpainted, and TRANSPARENT keeps the gaps between the dots
    // unfilled.
    HPEN pen = CreatePen(PS_DOT, 1, RGB(128, 128, 128));
    if (!pen)
        return;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    // The pen was deselected above, because GDI does not delete an object that is still selected
    // into a DC.
    DeleteObject(pen);
}

// ----------------------------------------------------------------- pictures

uint64_t PictureFingerprint(const std::vector<uint8_t>& bytes) {
    // The size is folded into the start value, then every step-th byte is mixed in by xor and
    // multiply. Example: 10000 bytes give step 2 and 5000 sampled bytes; 4000 bytes give step 1,
    // and every byte is read.
    uint64_t h = 1469598103934665603ull ^ bytes.size();
    const size_t n = bytes.size();
    const size_t step = n > 4096 ? n / 4096 : 1;
    for (size_t i = 0; i < n; i += step) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

namespace {

// Little-endian readers; each caller checks the buffer length before reading at any offset.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
int16_t S16(const uint8_t* p) {
    return static_cast<int16_t>(U16(p));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

HENHMETAFILE LoadMetafile(const std::vector<uint8_t>& b, int& width, int& height) {
    width = height = 0;
    const int dpi = Scale::kPageDpi;
    // Bytes that pass this header test at offsets 0 and 40 are handed to SetEnhMetaFileBits as an
    // enhanced metafile.
    if (b.size() >= 88 && U32(b.data()) == 1 && U32(b.data() + 40) == 0x464D4520) {
        HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(b.size()), b.data());
        if (!h)
            return nullptr;
        ENHMETAHEADER hdr{};
        // The frame's extent sets the size: 2540 hundredths of a millimetre is one inch, so a
        // frame 2540 wide becomes dpi page units.
        GetEnhMetaFileHeader(h, sizeof hdr, &hdr);
        // The frame is in hundredths of a millimetre.
        width = MulDiv(hdr.rclFrame.right - hdr.rclFrame.left, dpi, 2540);
        height = MulDiv(hdr.rclFrame.bottom - hdr.rclFrame.top, dpi, 2540);
        return h;
    }
    if (b.size() > 22 && U32(b.data()) == 0x9AC6CDD7u) {
        // The other accepted form starts with a 22-byte header holding signed 16-bit box edges at
        // offsets 6 to 12 and units per inch at 14; the bytes after it go to SetWinMetaFileBits.
        const int w = S16(b.data() + 10) - S16(b.data() + 6);
        const int h = S16(b.data() + 12) - S16(b.data() + 8);
        const int inch = U16(b.data() + 14);
        // An empty or inverted box, or zero units per inch, is refused before any division.
        if (w <= 0 || h <= 0 || inch == 0)
            return nullptr;
        METAFILEPICT mfp{};
        mfp.mm = MM_ANISOTROPIC;
        // MM_ANISOTROPIC extents are in hundredths of a millimetre. For example, w 1440 at 1440
        // units per inch gives xExt 2540 and a page width of MulDiv(1440, dpi, 1440) = dpi.
        mfp.xExt = MulDiv(w, 2540, inch);
        mfp.yExt = MulDiv(h, 2540, inch);
        HENHMETAFILE emf =
            SetWinMetaFileBits(static_cast<UINT>(b.size() - 22), b.data() + 22, nullptr, &mfp);
        if (!emf)
            return nullptr;
        width = MulDiv(w, dpi, inch);
        height = MulDiv(h, dpi, inch);
        return emf;
    }
    return nullptr;
}

Picture::~Picture() {
    Clear();
}

// Setting sourceClass_ to -1 makes the next Assign decode even the same bytes.
void Picture::Clear() {
    bitmap_.Release();
    resampled_.Release();
    image_ = gfx::Image{};
    if (metafile_)
        DeleteEnhMetaFile(metafile_);
    metafile_ = nullptr;
    width_ = height_ = 0;
    sourceData_ = nullptr;
    sourceSize_ = 0;
    sourceHash_ = 0;
    sourceClass_ = -1;
}

bool Picture::Assign(const model::TPicture& source) {
    const int cls = static_cast<int>(source.Class);
    // The same class, buffer address, size and fingerprint count as the picture already held, so
    // nothing is decoded. An earlier failure is remembered the same way and returns false again.
    if (sourceClass_ >= 0 && cls == sourceClass_ && source.Bytes.data() == sourceData_ &&
        source.Bytes.size() == sourceSize_ && PictureFingerprint(source.Bytes) == sourceHash_)
        return !Empty();
    Clear();
    // The source is recorded before decoding, so a source that fails to decode is not retried
    // until its class, buffer, size or sampled bytes change.
    sourceClass_ = cls;
    sourceData_ = source.Bytes.data();
    sourceSize_ = source.Bytes.size();
    sourceHash_ = PictureFingerprint(source.Bytes);
    if (source.Empty())
        return false;
    if (source.Class == model::PictureClass::Metafile) {
        int w = 0, h = 0;
        metafile_ = LoadMetafile(source.Bytes, w, h);
        // A metafile is kept only with a size of 1..kMaxSurfaceSide each way; otherwise it is
        // deleted and the picture stays empty.
        if (metafile_ && w > 0 && h > 0 && w <= kMaxSurfaceSide && h <= kMaxSurfaceSide) {
            width_ = w;
            height_ = h;
        } else if (metafile_) {
            DeleteEnhMetaFile(metafile_);
            metafile_ = nullptr;
        }
        return !Empty();
    }
    // Other classes decode to pixels; if ImageBitmap::Assign refuses the image, for example for
    // exceeding the size limits, the pixels are dropped and the picture stays empty.
    gfx::Image img;
    if (!gfx::DecodePicture(model::PictureFormatOf(source.Class), source.Bytes.data(),
                            source.Bytes.size(), &img) ||
        img.Empty())
        return false;
    image_ = std::move(img);
    if (!bitmap_.Assign(image_)) {
        image_ = gfx::Image{};
        return false;
    }
    width_ = image_.width;
    height_ = image_.height;
    return true;
}

bool Picture::AssignImage(const gfx::Image& image) {
    // AssignImage leaves no source record, so the next Assign always decodes.
    Clear();
    if (image.Empty() || !bitmap_.Assign(image))
        return false;
    image_ = image;
    width_ = image.width;
    height_ = image.height;
    return true;
}

void Picture::Draw(HDC dc, const RECT& dst) const {
    if (Empty() || dst.right <= dst.left || dst.bottom <= dst.top)
        return;
    // Metafiles are played stretched to dst; bitmaps go through ImageBitmap::Draw.
    if (metafile_)
        PlayEnhMetaFile(dc, metafile_, &dst);
    else
        bitmap_.Draw(dc, dst);
}

void Picture::Draw(HDC dc, const RECT& dst, const Scale& scale) const {
    // At identity scale, and for metafiles, no resampling is tried. ResampledTo gives &bitmap_
    // when dst matches the picture's own size, or null when no copy can be made; both cases fall
    // back to the plain Draw.
    const ImageBitmap* resampled = scale.Identity() || metafile_
                                       ? nullptr
                                       : ResampledTo(dst.right - dst.left, dst.bottom - dst.top);
    if (resampled && resampled != &bitmap_)
        resampled->Draw(dc, dst);
    else
        Draw(dc, dst);
}

void Picture::DrawPlaced(HDC dc, gfx::ImageFill fill, const RECT& area) const {
    // Uses a default Scale, which stands for the page's own units.
    DrawPlaced(dc, fill, area, Scale());
}

const ImageBitmap* Picture::ResampledTo(int width, int height) const {
    if (image_.Empty() || width <= 0 || height <= 0 || width > kMaxSurfaceSide ||
        height > kMaxSurfaceSide)
        return nullptr;
    if (width == width_ && height == height_)
        return &bitmap_;
    // The single cached copy is rebuilt only when the requested size differs from the one it
    // holds, so alternating between two sizes rebuilds it each time. Clear releases the copy, so
    // it never outlives its image.
    if (resampled_.Width() != width || resampled_.Height() != height) {
        resampled_.Release();
        // Interpolated when it grows, averaged when it shrinks.
        const gfx::StretchFilter filter = width >= width_ && height >= height_
                                              ? gfx::StretchFilter::Bilinear
                                              : gfx::StretchFilter::Smooth;
        if (!resampled_.Assign(gfx::Resize(image_, width, height, filter)))
            return nullptr;
    }
    return &resampled_;
}

void Picture::DrawPlaced(HDC dc, gfx::ImageFill fill, const RECT& area, const Scale& scale) const {
    if (Empty())
        return;
    // The picture's own size at the window's scale.
    const int width = scale.Length(width_), height = scale.Length(height_);
    const gfx::Rect a{area.left, area.top, area.right, area.bottom};
    // PlaceImage gives the first placement rectangle and how many columns and rows of copies fill
    // the area.
    const gfx::ImageTiles tiles = gfx::PlaceImage(fill, a, width, height);
    if (tiles.columns <= 0 || tiles.rows <= 0 || tiles.first.Empty())
        return;
    const RECT first{tiles.first.left, tiles.first.top, tiles.first.right, tiles.first.bottom};
    // Every fill except Tile draws the single placement, resampled as Draw with a scale decides.
    if (fill != gfx::ImageFill::Tile) {
        Draw(dc, first, scale);
        return;
    }
    // Tiles are clipped to the area; the copies beyond it would be anyway.
    if (!metafile_) {
        // Bitmap tiles use the scaled copy, or the unscaled bitmap when no copy can be made;
        // ImageBitmap::Tile steps by the chosen bitmap's own size.
        const ImageBitmap* tile = scale.Identity() ? &bitmap_ : ResampledTo(width, height);
        if (!tile)
            tile = &bitmap_;
        int saved = SaveDC(dc);
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        tile->Tile(dc, area, first.left, first.top);
        RestoreDC(dc, saved);
        return;
    }
    RECT clip;
    if (GetClipBox(dc, &clip) == NULLREGION)
        return;
    // Metafile copies are played one by one, each at full tile size, and only when it meets both
    // the clip box and the area.
    for (int r = 0; r < tiles.rows; ++r)
        for (int c = 0; c < tiles.columns; ++c) {
            RECT d = first;
            // Copy (c, r) sits c tile widths to the right of and r tile heights below the first.
            OffsetRect(&d, c * width, r * height);
            RECT seen;
            if (IntersectRect(&seen, &d, &clip) && IntersectRect(&seen, &seen, &area))
                Draw(dc, d);
        }
}

} // namespace orv::win
