/*
 * Keeps one bitmap per native window, copied from a device context, and paints it back only at the
 * size it was copied at. The bitmaps are selected into one shared memory DC, made from the first
 * source DC, only for the span of a copy. Forget drops a window's bitmap and those of its
 * descendants, since EnumChildWindows walks them all; Clear and the destructor delete every
 * bitmap.
 */
#include "editor/design/picture_cache_win32.h"

namespace orv::editor::design {

PictureCache::~PictureCache() {
    Clear();
    if (dc_)
        DeleteDC(dc_);
}

bool PictureCache::Draw(HWND window, HDC dc, int x, int y, int width, int height) {
    auto it = pictures_.find(window);
    // A picture of another size is never stretched: false is returned instead.
    if (it == pictures_.end() || it->second.width != width || it->second.height != height || !dc_)
        return false;
    HGDIOBJ old = SelectObject(dc_, it->second.bitmap);
    BitBlt(dc, x, y, width, height, dc_, 0, 0, SRCCOPY);
    SelectObject(dc_, old);
    return true;
}

void PictureCache::Keep(HWND window, HDC from, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    if (!dc_)
        dc_ = CreateCompatibleDC(from);
    if (!dc_)
        return;
    // Dropped first, so a failed bitmap leaves the window with no picture rather than an old one.
    Drop(window);
    HBITMAP bitmap = CreateCompatibleBitmap(from, width, height);
    if (!bitmap)
        return;
    HGDIOBJ old = SelectObject(dc_, bitmap);
    BitBlt(dc_, 0, 0, width, height, from, 0, 0, SRCCOPY);
    SelectObject(dc_, old);
    pictures_[window] = {bitmap, width, height};
}

void PictureCache::Drop(HWND window) {
    auto it = pictures_.find(window);
    if (it == pictures_.end())
        return;
    DeleteObject(it->second.bitmap);
    pictures_.erase(it);
}

BOOL CALLBACK PictureCache::DropChild(HWND child, LPARAM self) {
    reinterpret_cast<PictureCache*>(self)->Drop(child);
    return TRUE;
}

void PictureCache::Forget(HWND window) {
    if (!window || pictures_.empty())
        return;
    Drop(window);
    EnumChildWindows(window, DropChild, reinterpret_cast<LPARAM>(this));
}

void PictureCache::Clear() {
    for (auto& [window, picture] : pictures_)
        DeleteObject(picture.bitmap);
    pictures_.clear();
}

} // namespace orv::editor::design
