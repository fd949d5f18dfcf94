// The design window's picture: the page host painted off screen, kept
// between repaints and painted again only where objects moved, with the
// menu strip, the selection marks and the band drawn over it.
#include "editor/design/cut_off_band_win32.h"
#include "editor/design/surface_live_win32.h"
#include "editor/design/surface_win32.h"
#include "editor/mainform_impl.h"

#include "win/controls/surface.h"
#include "win/interact.h"
#include "win/platform.h"
#include "win/window_self.h"

#include <algorithm>

namespace orv::editor {

using design::Box;
using design::Pt;
using model::TAuObject;
using model::TAuObjectKind;

namespace {

// Draws img at x, y through a top-down DIB header, rows 0 to height; an empty image draws nothing.
void DrawImage(HDC dc, const gfx::Image& img, int x, int y) {
    if (img.Empty())
        return;
    BITMAPINFO bi = win::TopDownBitmapInfo(img.width, img.height);
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(img.width), static_cast<DWORD>(img.height), 0, 0,
                      0, static_cast<UINT>(img.height), img.pixels.data(), &bi, DIB_RGB_COLORS);
}

gfx::Image ReadDc(HDC dc, HBITMAP bmp, int w, int h) {
    gfx::Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    BITMAPINFO bi = win::TopDownBitmapInfo(w, h);
    GetDIBits(dc, bmp, 0, static_cast<UINT>(h), img.pixels.data(), &bi, DIB_RGB_COLORS);
    // Sets every pixel's top byte to 0xFF, so the image counts as opaque whatever GetDIBits left
    // there.
    for (auto& p : img.pixels)
        p |= 0xFF000000u;
    return img;
}

} // namespace

// Rebuilds picture_, the host's client area as painted, then redraws the whole window with no band
// shown. When the root differs from the framed one, only RebuildFrame runs and picture_ is left as
// it was.
void DesignSurface::Repaint() {
    if (Root() != framedRoot_) {
        // Another page (or the same page read again): its frame first.
        framedRoot_ = Root();
        RebuildFrame();
        return;
    }
    picture_ = gfx::Image();
    if (Root()) {
        // The page host paints itself (frame included) off screen; its client
        // area is the picture.
        HWND host = f_.host_->Handle();
        RECT wr, cr;
        GetWindowRect(host, &wr);
        GetClientRect(host, &cr);
        POINT o{0, 0};
        ClientToScreen(host, &o);
        // Whole-window size, because PaintTo paints from the window's own corner, non-client frame
        // included.
        int ww = wr.right - wr.left, wh = wr.bottom - wr.top;
        win::Surface s;
        // A page shown again as it was left looks as it did; otherwise
        // whatever called for a whole repaint may have changed any control's
        // look: every native control prints itself again, and is kept.
        const bool kept = TakeKeptPicture(cr.right, cr.bottom);
        if (!kept)
            pictures_.Clear();
        if (!kept && ww > 0 && wh > 0 && cr.right > 0 && cr.bottom > 0 && s.Resize(ww, wh)) {
            f_.host_->PaintTo(s.Dc(), 0, 0, &pictures_);
            // The client area is cut out of the window-sized surface through a second bitmap of
            // client size, then read into picture_ as pixels.
            HDC dc = CreateCompatibleDC(s.Dc());
            HBITMAP bmp = CreateCompatibleBitmap(s.Dc(), cr.right, cr.bottom);
            HGDIOBJ old = SelectObject(dc, bmp);
            // The source offset is the client origin inside the window: a window at screen x 100
            // with its client origin at 108 is read from x 8.
            BitBlt(dc, 0, 0, cr.right, cr.bottom, s.Dc(), o.x - wr.left, o.y - wr.top, SRCCOPY);
            SelectObject(dc, old);
            picture_ = ReadDc(dc, bmp, cr.right, cr.bottom);
            // The build the picture shows; KeepPicture stores the picture only while this still
            // equals the host's build.
            pictureBuild_ = f_.host_->BuildNumber();
            DeleteObject(bmp);
            DeleteDC(dc);
        }
    }
    // The band was drawn over the old picture, so it starts hidden again on the new one.
    band_ = {-1, -1, 0, 0};
    bandShown_ = false;
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    f_.WriteWindowSnapshot();
}

// As many as the page host keeps pages.
constexpr size_t kKeptPicturesMax = 3;

// Moves picture_ and the per-control bitmaps to the front of keptPictures_, tagged with the host's
// build number, for TakeKeptPicture to give back when that build is shown again. Nothing is kept
// for build 0, an empty or out-of-date picture, or a root the frame does not show.
void DesignSurface::KeepPicture() {
    const uint64_t build = f_.host_->BuildNumber();
    if (picture_.Empty() || build == 0 || pictureBuild_ != build || Root() != framedRoot_)
        return;
    KeptPicture kept{build, std::move(picture_), std::make_unique<design::PictureCache>()};
    // The swap hands the current bitmaps and their memory DC to the kept entry and leaves
    // pictures_ with an empty cache and no DC.
    kept.pictures->Swap(pictures_);
    picture_ = gfx::Image();
    pictureBuild_ = 0;
    // Each build is kept at most once. The newest goes first, so trimming drops the one kept
    // longest ago, and destroying its cache deletes its bitmaps and DC; a fourth distinct build
    // pushes that oldest one out.
    std::erase_if(keptPictures_, [&](const KeptPicture& k) { return k.build == build; });
    keptPictures_.insert(keptPictures_.begin(), std::move(kept));
    if (keptPictures_.size() > kKeptPicturesMax)
        keptPictures_.resize(kKeptPicturesMax);
}

// Gives back the kept picture of the host's current build when it matches the client size and the
// frame was just rebuilt. The entry for this build is removed whenever one exists, used or not.
bool DesignSurface::TakeKeptPicture(int width, int height) {
    const uint64_t build = f_.host_->BuildNumber();
    auto it = std::find_if(keptPictures_.begin(), keptPictures_.end(),
                           [&](const KeptPicture& k) { return k.build == build; });
    // Read and cleared on every call, so only the first call after the flag is set can reuse a
    // picture.
    const bool shownAgain = frameRebuilt_;
    frameRebuilt_ = false;
    if (build == 0 || it == keptPictures_.end())
        return false;
    KeptPicture kept = std::move(*it);
    keptPictures_.erase(it);
    // Only right after the page came back: any later whole repaint may
    // follow a change.
    if (!shownAgain || kept.picture.width != width || kept.picture.height != height)
        return false;
    picture_ = std::move(kept.picture);
    pictureBuild_ = build;
    // Clearing first deletes the current bitmaps. The swap then gives pictures_ the kept bitmaps
    // and DC, while kept's cache, now holding the old DC, is destroyed on return.
    pictures_.Clear();
    pictures_.Swap(*kept.pictures);
    return true;
}

// Redraws the window over the picture as it stands, for changes to the marks only; with no picture
// for the current root it does a whole Repaint.
void DesignSurface::RepaintMarks() {
    if (Root() != framedRoot_ || !Root() || picture_.Empty()) {
        Repaint();
        return;
    }
    band_ = {-1, -1, 0, 0};
    bandShown_ = false;
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    f_.WriteWindowSnapshot();
}

// Union of the design boxes of all selected objects below the root; ForEachObject starts at the
// root's children, so the root never counts.
design::Box DesignSurface::SelectedArea() const {
    Box area;
    if (TAuObject* root = Root())
        design::ForEachObject(*root, [&](TAuObject& o) {
            if (o.Selected)
                area = design::Union(area, live_->DesignBox(o));
        });
    return area;
}

// Repaints into picture_ only the part under area, given in page coordinates, then invalidates
// that part of the window. A host whose client size no longer matches picture_ gets a whole
// Repaint instead.
void DesignSurface::RepaintArea(design::Box area) {
    HWND host = f_.host_->Handle();
    RECT wr, cr;
    GetWindowRect(host, &wr);
    GetClientRect(host, &cr);
    if (Root() != framedRoot_ || !Root() || picture_.width != cr.right ||
        picture_.height != cr.bottom) {
        Repaint();
        return;
    }
    // Page coordinates to the host's client area, a little wider for edges
    // drawn just outside an object's box.
    win::WinControl& pa = f_.host_->PageArea();
    // Example: area x 10 and right 30 with the page area's left at 4 give a dirty left of 12 and a
    // right of 36.
    RECT dirty{area.x + pa.Left() - 2, area.y + pa.Top() - 2, area.Right() + pa.Left() + 2,
               area.Bottom() + pa.Top() + 2};
    // An area wholly outside the client area paints nothing, but pending window updates are still
    // flushed.
    if (IntersectRect(&dirty, &dirty, &cr)) {
        POINT o{0, 0};
        ClientToScreen(host, &o);
        // The client origin inside the window: the surface is window-sized, while picture_ is
        // client-sized.
        const int ox = o.x - wr.left, oy = o.y - wr.top;
        if (!paintSurface_)
            paintSurface_ = std::make_unique<win::Surface>();
        // paintSurface_ is kept between calls; failing to size it means a whole Repaint.
        if (!paintSurface_->Resize(wr.right - wr.left, wr.bottom - wr.top)) {
            Repaint();
            return;
        }
        HDC dc = paintSurface_->Dc();
        int saved = SaveDC(dc);
        // The clip is in window coordinates, so only the dirty part of the host's painting reaches
        // the surface.
        IntersectClipRect(dc, dirty.left + ox, dirty.top + oy, dirty.right + ox, dirty.bottom + oy);
        f_.host_->PaintTo(dc, 0, 0, &pictures_);
        RestoreDC(dc, saved);
        gfx::Image part = paintSurface_->CopyOut(
            {dirty.left + ox, dirty.top + oy, dirty.right + ox, dirty.bottom + oy});
        // Row by row into picture_ at client coordinates, the same part the surface held at window
        // coordinates.
        for (int y = 0; y < part.height; ++y)
            std::copy_n(&part.At(0, y), part.width, &picture_.At(dirty.left, dirty.top + y));
        // On screen, the same part with the selection marks around it.
        RECT shown = dirty;
        // The picture sits below the menu strip, and widening by the handle reach covers marks
        // drawn outside the boxes.
        OffsetRect(&shown, 0, stripHeight_);
        InflateRect(&shown, design::kHandleReach + 2, design::kHandleReach + 2);
        InvalidateRect(window_, &shown, FALSE);
    }
    UpdateWindow(window_);
    f_.WriteWindowSnapshot();
}

// Repaints the union of before, the moved objects' old area, and their new boxes. Forget drops the
// bitmaps of each moved control and of the windows inside it.
void DesignSurface::RepaintMoved(const std::vector<TAuObject*>& moved, design::Box before) {
    // The moved objects print themselves once more at their new place (a
    // control drawn over its parent's background may look different
    // there); everything else around them is drawn from the kept pictures.
    for (TAuObject* o : moved)
        if (objects::TAuControl* c = objects::ControlOf(*o))
            if (auto* w = dynamic_cast<win::WinControl*>(&c->Ctl()))
                pictures_.Forget(w->Handle());
    Box after;
    for (TAuObject* o : moved)
        after = design::Union(after, live_->DesignBox(*o));
    RepaintArea(design::Union(before, after));
}

// Composes the whole window off screen and copies it to target at once. Background, menu strip,
// picture below the strip, cut-off band, marks and then the rubber band are drawn in that order,
// each over the ones before.
void DesignSurface::Paint(HDC target) {
    RECT rc;
    GetClientRect(window_, &rc);
    win::Surface s;
    // At least 1 x 1, so a window with no client area still gets a surface.
    if (!s.Resize(std::max(1L, rc.right), std::max(1L, rc.bottom)))
        return;
    HDC dc = s.Dc();
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    if (stripHeight_ > 0) {
        // The menu strip: the page's top-level menu captions.
        RECT strip{0, 0, rc.right, stripHeight_};
        FillRect(dc, &strip, GetSysColorBrush(COLOR_MENU));
        RECT line{0, stripHeight_ - 1, rc.right, stripHeight_};
        FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        NONCLIENTMETRICSW ncm{};
        ncm.cbSize = sizeof ncm;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
        HFONT font = CreateFontIndirectW(&ncm.lfMenuFont);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        int x = 0;
        for (const StripItem& item : strip_) {
            if (!item.bitmap.Empty()) {
                // The item's bitmap, stretched to 16 x 16, before its caption.
                BITMAPINFO bi = win::TopDownBitmapInfo(item.bitmap.width, item.bitmap.height);
                SetStretchBltMode(dc, COLORONCOLOR);
                // Vertically centred: a 24-pixel strip puts the 16-pixel icon at y 4.
                StretchDIBits(dc, x, (stripHeight_ - 16) / 2, 16, 16, 0, 0, item.bitmap.width,
                              item.bitmap.height, item.bitmap.pixels.data(), &bi, DIB_RGB_COLORS,
                              SRCCOPY);
                x += 16;
            }
            std::wstring t = win::Widen(item.caption);
            SIZE sz{};
            GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &sz);
            TextOutW(dc, x + 5, (stripHeight_ - sz.cy) / 2, t.c_str(), static_cast<int>(t.size()));
            // Captions are padded 5 pixels on each side: a 40-pixel caption at x 0 is drawn at 5,
            // and the next item starts at 50.
            x += sz.cx + 10;
        }
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    DrawImage(dc, picture_, 0, stripHeight_);
    DrawCutOffBand(dc, window_, f_.LoadedPageCutOff());
    POINT o = PageOrigin();
    DrawMarks(dc, o);
    if (bandShown_) {
        // band_ is in page coordinates, moved by the page origin like the marks.
        RECT r{o.x + band_.x, o.y + band_.y, o.x + band_.Right(), o.y + band_.Bottom()};
        DrawFocusRect(dc, &r);
    }
    BitBlt(target, 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
}

// Draws marks for every selected object below the root, at its design box moved by o. The object
// TreeObject returns also gets four nested focus rectangles, 3 to 0 pixels out. Handles are white
// with a grey edge when locked, light grey with a grey edge when aligned, and grey with black
// otherwise.
void DesignSurface::DrawMarks(HDC dc, POINT o) {
    TAuObject* root = Root();
    if (!root)
        return;
    const TAuObject* primary = TreeObject();
    design::ForEachObject(*root, [&](TAuObject& obj) {
        if (!obj.Selected)
            return;
        Box b = live_->DesignBox(obj);
        b.x += o.x;
        b.y += o.y;
        if (&obj == primary)
            for (int d = 3; d >= 0; --d) {
                RECT r{b.x - d, b.y - d, b.Right() + d, b.Bottom() + d};
                DrawFocusRect(dc, &r);
            }
        COLORREF fill = RGB(128, 128, 128), line = RGB(0, 0, 0);
        if (obj.Locked) {
            fill = RGB(255, 255, 255);
            line = RGB(128, 128, 128);
        } else if (obj.Align != 0) {
            fill = RGB(192, 192, 192);
            line = RGB(128, 128, 128);
        }
        HBRUSH brush = CreateSolidBrush(fill);
        HPEN pen = CreatePen(PS_SOLID, 1, line);
        // The old brush and pen are put back before deleting, since GDI objects still selected
        // into a DC are not deleted.
        HGDIOBJ ob = SelectObject(dc, brush), op = SelectObject(dc, pen);
        for (int h = 1; h <= design::kHandleCount; ++h) {
            Box sq = design::HandleSquare(b, h);
            Rectangle(dc, sq.x, sq.y, sq.Right(), sq.Bottom());
        }
        SelectObject(dc, ob);
        SelectObject(dc, op);
        DeleteObject(brush);
        DeleteObject(pen);
    });
}

} // namespace orv::editor
