/*
 * Wraps 32-bit top-down DIB sections for off-screen drawing and pixel access. Surface owns a DIB
 * selected into its own memory DC so GDI can draw on it, and CopyOut and CopyIn move rectangles
 * between its bits and gfx::Image, flushing GDI first. Canvas::EditPixels runs a callback over
 * such a copy and writes the result back. ImageBitmap keeps an Image as a DIB, premultiplied when
 * any pixel is translucent, and blits, stretches, alpha-blends or tiles it through a temporary
 * SourceDc. The capture functions blit a window or the screen into a Surface and copy it out, and
 * IconOf builds an icon from an Image.
 */
#include "win/controls/surface.h"

#include <algorithm>
#include <cstring>

namespace orv::win {

// The negative height makes row 0 the top row, so row y starts at bits + y * width, the same order
// as gfx::Image pixels.
BITMAPINFO TopDownBitmapInfo(int width, int height) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return bmi;
}

namespace {

// The pixel count is multiplied in 64 bits, so two sides within kMaxSurfaceSide cannot overflow
// before the gfx::kMaxPixels test.
bool SizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide &&
           static_cast<int64_t>(width) * height <= gfx::kMaxPixels;
}

// bits is set to null whenever creation fails, so callers never hold a pointer without a bitmap.
HBITMAP CreateDib(int width, int height, uint32_t** bits) {
    BITMAPINFO bmi = TopDownBitmapInfo(width, height);
    void* p = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &p, nullptr, 0);
    *bits = bmp ? static_cast<uint32_t*>(p) : nullptr;
    return bmp;
}

// One memory DC for drawing bitmaps from; selected in and out per call.
class SourceDc {
public:
    // If the DC cannot be made, Get returns null and callers draw nothing.
    explicit SourceDc(HBITMAP bmp) : dc_(CreateCompatibleDC(nullptr)) {
        if (dc_)
            old_ = SelectObject(dc_, bmp);
    }
    ~SourceDc() {
        if (dc_) {
            // The DC's original bitmap goes back in before DeleteDC, which frees the caller's
            // bitmap from this DC.
            SelectObject(dc_, old_);
            DeleteDC(dc_);
        }
    }
    SourceDc(const SourceDc&) = delete;
    SourceDc& operator=(const SourceDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

} // namespace

// ------------------------------------------------------------------ Surface

Surface::~Surface() {
    Release();
}

void Surface::Release() {
    if (dc_) {
        // The bitmap is deselected before deletion, because GDI will not delete a bitmap still
        // selected into a DC.
        SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    if (bitmap_)
        DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    oldBitmap_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
}

bool Surface::Resize(int width, int height) {
    // The same size keeps the contents. Any other size, even one that then fails, first releases
    // the old surface, so a failure leaves the surface empty.
    if (bits_ && width == width_ && height == height_)
        return true;
    Release();
    if (!SizeAllowed(width, height))
        return false;
    uint32_t* bits = nullptr;
    HBITMAP bmp = CreateDib(width, height, &bits);
    if (!bmp)
        return false;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        DeleteObject(bmp);
        return false;
    }
    // The DC's original bitmap is kept so that Release can select it back.
    oldBitmap_ = SelectObject(dc, bmp);
    dc_ = dc;
    bitmap_ = bmp;
    bits_ = bits;
    width_ = width;
    height_ = height;
    return true;
}

gfx::Image Surface::CopyOut(const gfx::Rect& rect) const {
    gfx::Image out;
    if (!bits_)
        return out;
    gfx::Rect r = gfx::Intersect(rect, gfx::Rect{0, 0, width_, height_});
    if (r.Empty())
        return out;
    // GdiFlush makes batched GDI drawing reach the bits before they are read.
    GdiFlush();
    out = gfx::MakeImage(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y) {
        const uint32_t* src = bits_ + static_cast<size_t>(r.top + y) * width_ + r.left;
        uint32_t* dst = &out.pixels[static_cast<size_t>(y) * out.width];
        for (int x = 0; x < r.Width(); ++x)
            dst[x] = src[x] | 0xFF000000u;
    }
    return out;
}

void Surface::CopyIn(int x, int y, const gfx::Image& image) {
    if (!bits_ || image.Empty())
        return;
    // Example: a 10x10 image at x = -3 on a 100-wide surface gives r.left 0, so each row copies 7
    // pixels starting at image column 3, alpha bytes included.
    gfx::Rect r = gfx::Intersect(gfx::RectOfSize(x, y, image.width, image.height),
                                 gfx::Rect{0, 0, width_, height_});
    if (r.Empty())
        return;
    // Flushed first so that pending GDI output does not land on top of the written pixels
    // afterwards.
    GdiFlush();
    for (int row = r.top; row < r.bottom; ++row) {
        const uint32_t* src =
            &image.pixels[static_cast<size_t>(row - y) * image.width + (r.left - x)];
        std::memcpy(bits_ + static_cast<size_t>(row) * width_ + r.left, src,
                    static_cast<size_t>(r.Width()) * 4);
    }
}

// -------------------------------------------------------------- ImageBitmap

ImageBitmap::~ImageBitmap() {
    Release();
}

void ImageBitmap::Release() {
    if (bitmap_)
        DeleteObject(bitmap_);
    bitmap_ = nullptr;
    width_ = height_ = 0;
    alpha_ = false;
}

bool ImageBitmap::Assign(const gfx::Image& image) {
    Release();
    // Also refused when pixels holds fewer than width * height entries.
    if (image.Empty() || !SizeAllowed(image.width, image.height) ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height)
        return false;
    uint32_t* bits = nullptr;
    HBITMAP bmp = CreateDib(image.width, image.height, &bits);
    if (!bmp)
        return false;
    const size_t n = static_cast<size_t>(image.width) * image.height;
    bool alpha = false;
    // The scan stops at the first pixel whose alpha is not 0xFF; only then is the copy
    // premultiplied and drawn with AlphaBlend.
    for (size_t i = 0; i < n && !alpha; ++i)
        alpha = (image.pixels[i] >> 24) != 0xFF;
    if (!alpha) {
        std::memcpy(bits, image.pixels.data(), n * 4);
    } else {
        // AlphaBlend wants premultiplied colour.
        for (size_t i = 0; i < n; ++i) {
            uint32_t p = image.pixels[i];
            uint32_t a = p >> 24;
            // Example: alpha 128 and red 255 give red 255 * 128 / 255 = 128; a fully transparent
            // pixel becomes all zero.
            uint32_t r = ((p >> 16) & 0xFF) * a / 255;
            uint32_t g = ((p >> 8) & 0xFF) * a / 255;
            uint32_t b = (p & 0xFF) * a / 255;
            bits[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    bitmap_ = bmp;
    width_ = image.width;
    height_ = image.height;
    alpha_ = alpha;
    return true;
}

void ImageBitmap::Draw(HDC dc, const RECT& dst) const {
    const int w = dst.right - dst.left, h = dst.bottom - dst.top;
    if (!bitmap_ || w <= 0 || h <= 0)
        return;
    SourceDc src(bitmap_);
    if (!src.Get())
        return;
    // Translucent bitmaps are blended with per-pixel alpha at constant alpha 255, stretched to dst
    // as needed. Opaque ones are copied, by BitBlt at their own size and by COLORONCOLOR
    // StretchBlt otherwise.
    if (alpha_) {
        BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc, dst.left, dst.top, w, h, src.Get(), 0, 0, width_, height_, bf);
    } else if (w == width_ && h == height_) {
        BitBlt(dc, dst.left, dst.top, w, h, src.Get(), 0, 0, SRCCOPY);
    } else {
        int old = SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, dst.left, dst.top, w, h, src.Get(), 0, 0, width_, height_, SRCCOPY);
        SetStretchBltMode(dc, old);
    }
}

void ImageBitmap::Tile(HDC dc, const RECT& area, int originX, int originY) const {
    if (!bitmap_ || area.right <= area.left || area.bottom <= area.top)
        return;
    // Only the copies that meet the area (and the clip) are drawn.
    RECT clip;
    RECT visible = area;
    int clipKind = GetClipBox(dc, &clip);
    if (clipKind == NULLREGION)
        return;
    // On a clip-box error, the whole area counts as visible.
    if (clipKind != ERROR)
        IntersectRect(&visible, &area, &clip);
    if (IsRectEmpty(&visible))
        return;
    // firstIndex is the first copy whose span can reach from; a from at or left of the origin
    // gives 0, since copies start at the origin. Example: visible.left 250, originX 10 and width
    // 100 give d = 240 and index 2, so the first copy starts at x 210 and spans 210..310.
    auto firstIndex = [](int from, int origin, int step) {
        int64_t d = static_cast<int64_t>(from) - origin;
        return d <= 0 ? 0 : static_cast<int>(d / step);
    };
    int c0 = firstIndex(visible.left, originX, width_);
    int r0 = firstIndex(visible.top, originY, height_);
    SourceDc src(bitmap_);
    if (!src.Get())
        return;
    int saved = SaveDC(dc);
    // Clipping to visible trims copies that overhang it; RestoreDC brings back the caller's clip.
    IntersectClipRect(dc, visible.left, visible.top, visible.right, visible.bottom);
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Positions are 64-bit so stepping past the visible edge cannot overflow int.
    for (int64_t y = originY + static_cast<int64_t>(r0) * height_; y < visible.bottom;
         y += height_) {
        for (int64_t x = originX + static_cast<int64_t>(c0) * width_; x < visible.right;
             x += width_) {
            if (alpha_)
                AlphaBlend(dc, static_cast<int>(x), static_cast<int>(y), width_, height_, src.Get(),
                           0, 0, width_, height_, bf);
            else
                BitBlt(dc, static_cast<int>(x), static_cast<int>(y), width_, height_, src.Get(), 0,
                       0, SRCCOPY);
        }
    }
    RestoreDC(dc, saved);
}

// ------------------------------------------------------------------- Canvas

bool Canvas::EditPixels(const RECT& rect,
                        const std::function<void(gfx::Image&, const gfx::Rect&)>& fn) const {
    // clip and rect are in canvas coordinates; adding origin gives surface coordinates.
    if (!surface || !surface->Valid())
        return false;
    RECT area;
    if (!IntersectRect(&area, &rect, &clip))
        return false;
    gfx::Rect onSurface{area.left + origin.x, area.top + origin.y, area.right + origin.x,
                        area.bottom + origin.y};
    onSurface = gfx::Intersect(onSurface, gfx::Rect{0, 0, surface->Width(), surface->Height()});
    if (onSurface.Empty())
        return false;
    gfx::Image pixels = surface->CopyOut(onSurface);
    // rect in the copy's coordinates.
    const int dx = onSurface.left - origin.x, dy = onSurface.top - origin.y;
    // inImage is the whole rect, not its clipped part, so fn sees where rect lies even when only
    // part of it was copied. Example: origin (10, 20), clip (5, 5)-(100, 100) and rect (0, 0)-(50,
    // 50) give onSurface (15, 25)-(60, 70), dx = dy = 5 and inImage (-5, -5)-(45, 45).
    gfx::Rect inImage{rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy};
    fn(pixels, inImage);
    // The edited copy is written back where it was read; true means fn ran.
    surface->CopyIn(onSurface.left, onSurface.top, pixels);
    return true;
}

gfx::Image CaptureWindow(HWND hwnd, bool clientOnly) {
    gfx::Image out;
    // Hidden windows and null handles give an empty image.
    if (!hwnd || !IsWindowVisible(hwnd))
        return out;
    RECT r;
    if (clientOnly)
        GetClientRect(hwnd, &r);
    else {
        GetWindowRect(hwnd, &r);
        // The window rectangle is moved to 0,0 so that right and bottom are its size, matching the
        // window DC's origin.
        OffsetRect(&r, -r.left, -r.top);
    }
    Surface s;
    if (!s.Resize(r.right, r.bottom))
        return out;
    // The client DC or the whole-window DC matches the rectangle chosen above, and it is released
    // right after the copy.
    HDC dc = clientOnly ? GetDC(hwnd) : GetWindowDC(hwnd);
    if (!dc)
        return out;
    BitBlt(s.Dc(), 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, dc);
    return s.CopyOut(gfx::Rect{0, 0, r.right, r.bottom});
}

gfx::Image CaptureScreen(const RECT& area) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    Surface s;
    if (w <= 0 || h <= 0 || !s.Resize(w, h))
        return gfx::Image{};
    HDC screen = GetDC(nullptr);
    if (!screen)
        return gfx::Image{};
    // area is in screen coordinates, read from the screen DC.
    BitBlt(s.Dc(), 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return s.CopyOut(gfx::Rect{0, 0, w, h});
}

HICON IconOf(const gfx::Image& picture) {
    if (picture.Empty())
        return nullptr;
    // The V5 header with explicit masks gives the colour bitmap an alpha channel; the negative
    // height keeps the Image's top-down rows.
    BITMAPV5HEADER bi{};
    bi.bV5Size = sizeof bi;
    bi.bV5Width = picture.width;
    bi.bV5Height = -picture.height;
    bi.bV5Planes = 1;
    bi.bV5BitCount = 32;
    bi.bV5Compression = BI_BITFIELDS;
    bi.bV5RedMask = 0x00FF0000;
    bi.bV5GreenMask = 0x0000FF00;
    bi.bV5BlueMask = 0x000000FF;
    bi.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC dc = GetDC(nullptr);
    HBITMAP color =
        CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, dc);
    if (!color)
        return nullptr;
    std::memcpy(bits, picture.pixels.data(), picture.pixels.size() * 4);
    // The mask is unused where the colour bitmap has alpha, but an icon
    // needs one.
    HBITMAP mask = CreateBitmap(picture.width, picture.height, 1, 1, nullptr);
    ICONINFO ii{};
    ii.fIcon = TRUE;
    ii.hbmColor = color;
    ii.hbmMask = mask;
    // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not it
    // succeeded.
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

} // namespace orv::win
