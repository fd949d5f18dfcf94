// Shared pieces of the control tests: a visible top-level host window,
// moving the real pointer, and pictures made in code (the message pump is
// in support/pump.h).
#pragma once

#include "gfx/codecs.h"
#include "gfx/raster.h"
#include "model/values.h"
#include "support/pump.h"
#include "win/controls/control.h"

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace orv::test {

// A top-level window on screen whose client area hosts the controls under
// test, at a fixed place.
class TopHost : public win::WinControl {
public:
    explicit TopHost(int width = 320, int height = 240, bool designView = false) {
        SetDesignView(designView);
        SetBounds(40, 40, width, height);
        SetColor(0x00FFFFFF);
        CreateTopLevel(WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr, L"controls test");
        SetWindowPos(Handle(), HWND_TOPMOST, 40, 40, width, height, SWP_SHOWWINDOW);
        UpdateWindow(Handle());
        Pump(30);
    }
};

// Moves the real pointer to a point of a control and lets the windows hear
// of it.
inline void MovePointer(win::Control& c, int x, int y) {
    POINT p = c.ClientToScreen(POINT{x, y});
    SetCursorPos(p.x, p.y);
    Pump(40);
}

inline gfx::Image Solid(int w, int h, uint32_t argb) {
    return gfx::MakeImage(w, h, argb);
}

// A PNG picture as the model stores it.
inline model::TPicture PngPicture(const gfx::Image& image) {
    model::TPicture p;
    p.Class = model::PictureClass::Png;
    gfx::EncodePng(image, p.Bytes);
    return p;
}

// The part of a page shot under a control.
inline gfx::Image Crop(const gfx::Image& shot, const win::Control& c) {
    gfx::Image out = gfx::MakeImage(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            out.At(x, y) = shot.At(c.Left() + x, c.Top() + y) | 0xFF000000u;
    return out;
}

inline uint32_t Rgb(const gfx::Image& img, int x, int y) {
    return img.At(x, y) & 0xFFFFFF;
}

// 0x00RRGGBB of a COLORREF, as pixels hold it.
inline uint32_t PixelOf(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

} // namespace orv::test
