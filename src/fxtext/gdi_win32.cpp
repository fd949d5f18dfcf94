/*
 * Implements the GDI glyph source and the GDI-backed helpers. TFxGdiFont keeps a LOGFONTW and a
 * colour. Scaled creates the HFONT at the requested supersampling factor and caches it. Extent
 * selects that HFONT into a screen DC to measure, and Render selects it into an 8-bit gray DIB
 * section, draws white on black and copies the result into the caller's scratch bitmap. Any change
 * to the font or the escapement drops the cached HFONT, so the next Extent or Render creates it
 * again. DecodePictureGdi plays a metafile twice to work out transparency, TextOutputDc
 * round-trips a DC's pixels through a Surface, and the one-shot helpers build a temporary font and
 * renderer on every call.
 */
#include "fxtext/gdi.h"

#include "base/ansi.h"
#include "gfx/raster.h"
#include "win/controls/drawing.h"
#include "win/controls/surface.h"
#include "win/controls/textruns.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orv::fx {
namespace {

// BITMAPINFO with room for a 256-entry palette.
struct GrayInfo {
    // The header is directly followed by the colour table, as in BITMAPINFO, which is why Render
    // can pass a GrayInfo pointer cast to BITMAPINFO*.
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

// The 256 grays (entry i is i, i, i), built once for the program; every
// rendering copies it into its own bitmap header.
const GrayInfo& GrayPalette() {
    // A function-local static, so the table is built once, on the first call, and C++ guarantees
    // that this initialisation happens only once.
    static const GrayInfo info = [] {
        GrayInfo g{};
        g.header.biSize = sizeof(BITMAPINFOHEADER);
        g.header.biPlanes = 1;
        g.header.biBitCount = 8;
        g.header.biCompression = BI_RGB;
        // All 256 entries are used, so a pixel byte v shows gray v and the byte GDI writes can be
        // read directly as coverage.
        g.header.biClrUsed = 256;
        g.header.biClrImportant = 256;
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<BYTE>(i);
            g.colors[i] = RGBQUAD{v, v, v, 0};
        }
        return g;
    }();
    return info;
}

// Plays a metafile over a w x h background of one colour.
bool PlayOver(HENHMETAFILE emf, int w, int h, COLORREF back, std::vector<uint32_t>& out) {
    win::Surface dib;
    if (!dib.Resize(w, h))
        return false;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    // COLORREF keeps red in the low byte; the channels are moved into 0x00RRGGBB order, the same
    // order DecodePictureGdi later masks with 0xFFFFFF.
    const uint32_t px = (GetRValue(back) << 16) | (GetGValue(back) << 8) | GetBValue(back);
    std::fill(dib.Bits(), dib.Bits() + count, px);
    RECT r{0, 0, w, h};
    PlayEnhMetaFile(dib.Dc(), emf, &r);
    // GDI may batch drawing calls; flushing makes sure the metafile's output is in the DIB memory
    // before it is copied out.
    GdiFlush();
    out.assign(dib.Bits(), dib.Bits() + count);
    return true;
}

} // namespace

// --------------------------------------------------------------- TFxGdiFont

TFxGdiFont::TFxGdiFont() {
    // Fills font_ from the stock GUI font; color_ keeps its initial 0, which is black.
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font_, &font_);
}

TFxGdiFont::TFxGdiFont(const LOGFONTW& font, COLORREF color) : font_(font) {
    // SetColor keeps only the low 24 bits, so any flag byte in the COLORREF is dropped.
    SetColor(color);
}

TFxGdiFont::TFxGdiFont(const model::TFont& font, const win::Scale& scale) {
    SetFont(font, scale);
}

TFxGdiFont::~TFxGdiFont() {
    DropScaled();
}

void TFxGdiFont::DropScaled() {
    // The factor is reset together with the handle, so Scaled never reuses a factor that no longer
    // has a font.
    if (scaled_)
        DeleteObject(scaled_);
    scaled_ = nullptr;
    scaledFactor_ = 0;
}

void TFxGdiFont::AssignFromDc(HDC dc) {
    LOGFONTW lf{};
    HGDIOBJ current = GetCurrentObject(dc, OBJ_FONT);
    // A DC with no font selected, or a failed query, falls back to the stock system font.
    if (!current || GetObjectW(current, sizeof lf, &lf) == 0)
        GetObjectW(GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
    SetFont(lf);
    const COLORREF c = GetTextColor(dc);
    // GetTextColor reports failure as CLR_INVALID, which is replaced by black.
    SetColor(c == CLR_INVALID ? 0 : c);
}

void TFxGdiFont::SetFont(const LOGFONTW& font) {
    font_ = font;
    DropScaled();
}

void TFxGdiFont::SetFont(const model::TFont& font, const win::Scale& scale) {
    SetFont(win::LogFontOf(font, scale));
    const uint32_t v = static_cast<uint32_t>(font.Color);
    // For a system colour, the low byte is the index passed to GetSysColor; any other value is
    // used as stored and masked by SetColor.
    SetColor(gfx::IsSystemColor(font.Color) ? GetSysColor(static_cast<int>(v & 0xFF)) : v);
}

void TFxGdiFont::SetEscapement(int tenths) {
    if (font_.lfEscapement == tenths)
        return;
    font_.lfEscapement = tenths;
    DropScaled();
}

HFONT TFxGdiFont::Scaled(int factor) {
    // The factor is at least 1. Example: lfHeight -12 at factor 4 becomes -48, keeping its sign,
    // so GDI reads it the same way at four times the size.
    factor = std::max(factor, 1);
    if (scaled_ && scaledFactor_ == factor)
        return scaled_;
    DropScaled();
    LOGFONTW lf = font_;
    lf.lfHeight = font_.lfHeight * factor;
    lf.lfWidth = font_.lfWidth * factor;
    // The glyph orientation is set equal to the escapement, so the glyphs turn with the baseline.
    lf.lfOrientation = font_.lfEscapement;
    // Plain black-and-white glyphs: the supersampling does the smoothing,
    // the same on every system and under Wine.
    lf.lfQuality = NONANTIALIASED_QUALITY;
    // A font that has to be rotated must be an outline font.
    if (lf.lfEscapement != 0)
        lf.lfOutPrecision = OUT_TT_PRECIS;
    scaled_ = CreateFontIndirectW(&lf);
    // When CreateFontIndirectW fails, the factor stays 0, so the next call tries to create the
    // font again.
    scaledFactor_ = scaled_ ? factor : 0;
    return scaled_;
}

TFxSize TFxGdiFont::Extent(std::string_view text, int factor) {
    HFONT font = Scaled(factor);
    HDC dc = GetDC(nullptr);
    if (!dc)
        return {};
    // When Scaled returned nullptr, the text is measured in whatever font the screen DC already
    // has.
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TFxSize size;
    // Empty text gets width 0 and the font's cell height, so an empty line still takes up a row.
    if (text.empty()) {
        TEXTMETRICW tm{};
        if (GetTextMetricsW(dc, &tm))
            size.height = tm.tmHeight;
    } else {
        // The characters the font lacks are measured in the fallback
        // font that draws them.
        const std::wstring wide = Widen(text);
        const SIZE s = win::TextExtentFallback(dc, wide);
        size.width = s.cx;
        size.height = s.cy;
    }
    if (old)
        SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

void TFxGdiFont::Render(std::string_view text, int factor, int x, int y, TFxGrayBitmap& scratch) {
    // The scratch bitmap is left as it is; TFxGrayBitmap::Reset has already zero-filled it, which
    // means no coverage.
    if (scratch.Empty() || text.empty())
        return;
    HFONT font = Scaled(factor);
    if (!font)
        return;
    // The scratch bitmap of this rendering, with its own copy of the gray
    // palette.
    GrayInfo info = GrayPalette();
    info.header.biWidth = scratch.width;
    // A negative height makes the DIB top-down, so its row order matches the scratch bitmap and
    // one memcpy copies all rows.
    info.header.biHeight = -scratch.height; // top-down, like the scratch
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
    if (bitmap) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        // Cleared to 0 first; with a TRANSPARENT background only the glyph pixels are written, and
        // as white they become palette index 255.
        std::memset(bits, 0, static_cast<size_t>(scratch.stride) * scratch.height);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        // TA_TOP puts (x, y) at the top-left of the text cell, which matches the origin
        // TFxMask::Render passes in.
        SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        const std::wstring wide = Widen(text);
        win::TextOutFallback(dc, x, y, wide);
        GdiFlush();
        // Both keep rows padded to 4 bytes, top-down.
        std::memcpy(scratch.bits.data(), bits, scratch.bits.size());
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
}

// ------------------------------------------------------------------ helpers

bool DecodePictureGdi(const model::TPicture& picture, gfx::Image& out) {
    if (picture.Class != model::PictureClass::Metafile)
        return DecodeTexturePicture(picture, out);
    // out is emptied first, so every failure path returns an empty image.
    out = gfx::Image{};
    int w = 0, h = 0;
    HENHMETAFILE emf = win::LoadMetafile(picture.Bytes, w, h);
    if (!emf)
        return false;
    bool ok = false;
    // Sizes outside 1..kMaxMaskSide are refused, and the function returns false.
    if (w > 0 && h > 0 && w <= kMaxMaskSide && h <= kMaxMaskSide) {
        // Played over black and over white: where the two differ the
        // metafile painted nothing, and the pixel is transparent.
        std::vector<uint32_t> onBlack, onWhite;
        if (PlayOver(emf, w, h, RGB(0, 0, 0), onBlack) &&
            PlayOver(emf, w, h, RGB(255, 255, 255), onWhite)) {
            out = gfx::MakeImage(w, h);
            for (size_t i = 0; i < out.pixels.size(); ++i) {
                const uint32_t rgb = onBlack[i] & 0xFFFFFF;
                // Example: a pixel painted red reads 0xFF0000 over both backgrounds and becomes
                // opaque red; an unpainted pixel reads 0x000000 and then 0xFFFFFF, so it becomes
                // 0, fully transparent.
                out.pixels[i] = rgb == (onWhite[i] & 0xFFFFFF) ? 0xFF000000u | rgb : 0;
            }
            ok = true;
        }
    }
    DeleteEnhMetaFile(emf);
    return ok;
}

void PrepareForGdi(TFxFontEx& renderer) {
    renderer.SetSystemColors(win::SystemColors());
    renderer.SetPictureDecoder(DecodePictureGdi);
}

bool TextOutputDc(TFxFont& fx, HDC dc, int x, int y, std::string_view text) {
    // These checks return before the DC is touched at all.
    if (!dc || !fx.Font() || text.empty())
        return false;
    const TFxSize box = fx.TextExtent(text);
    if (box.width <= 0 || box.height <= 0 || box.width > kMaxMaskSide || box.height > kMaxMaskSide)
        return false;
    // The work bitmap: a copy of the canvas under the box, made opaque.
    win::Surface work;
    if (!work.Resize(box.width, box.height))
        return false;
    // The work bitmap receives what the DC shows under the box at (x, y), so compositing happens
    // over the real background; a failed copy returns false and draws nothing.
    if (!BitBlt(work.Dc(), 0, 0, box.width, box.height, dc, x, y, SRCCOPY))
        return false;
    gfx::Image pixels = work.CopyOut(gfx::Rect{0, 0, box.width, box.height});
    // Drawn at (0, 0) because the copy already starts at (x, y) in the DC.
    fx.TextOutput(pixels, 0, 0, text);
    work.CopyIn(0, 0, pixels);
    // The result is whether copying the composited pixels back into the DC succeeded.
    return BitBlt(dc, x, y, box.width, box.height, work.Dc(), 0, 0, SRCCOPY) != FALSE;
}

TFxSize MeasureEffectText(std::string_view text, const model::TFont& font,
                          const model::TFxEffect& effect, TFxQuality quality) {
    // source is declared before fx, so fx, which holds a pointer to it, is destroyed first. Each
    // call creates and destroys a GDI font.
    TFxGdiFont source(font);
    TFxFontEx fx(&source);
    PrepareForGdi(fx);
    fx.SetQuality(quality);
    fx.Effect().Assign(effect);
    return fx.TextExtent(text);
}

void DrawEffectText(gfx::Image& target, int x, int y, std::string_view text,
                    const model::TFont& font, const model::TFxEffect& effect, TFxQuality quality) {
    TFxGdiFont source(font);
    TFxFontEx fx(&source);
    PrepareForGdi(fx);
    fx.SetQuality(quality);
    fx.Effect().Assign(effect);
    fx.TextOutput(target, x, y, text);
}

} // namespace orv::fx
