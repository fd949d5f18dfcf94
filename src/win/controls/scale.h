// The scale of a window: page units (pixels of a 96-DPI display, what pages
// are designed and stored in) to the device pixels of the monitor the
// window is on. Every control of a window shares its top-level control's
// scale (Control::PageScale).
#pragma once

#include "gfx/stretch.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace orv::win {

class Scale : public gfx::DpiScale {
public:
    Scale() = default;
    explicit Scale(int deviceDpi) { dpi = deviceDpi > 0 ? deviceDpi : kPageDpi; }

    using gfx::DpiScale::ToDevice;
    using gfx::DpiScale::ToPage;
    // Rectangles and points, edge by edge.
    RECT ToDevice(const RECT& page) const {
        return RECT{ToDevice(page.left), ToDevice(page.top), ToDevice(page.right),
                    ToDevice(page.bottom)};
    }
    RECT ToPage(const RECT& device) const {
        return RECT{ToPage(device.left), ToPage(device.top), ToPage(device.right),
                    ToPage(device.bottom)};
    }
    POINT ToDevice(POINT page) const { return POINT{ToDevice(page.x), ToDevice(page.y)}; }
    POINT ToPage(POINT device) const { return POINT{ToPage(device.x), ToPage(device.y)}; }
    // Bounds given as position and size in page units, as device edges.
    RECT BoundsToDevice(int left, int top, int width, int height) const {
        auto end = [](int start, int size) {
            return static_cast<LONG>(std::min<int64_t>(int64_t{start} + size, INT32_MAX));
        };
        return ToDevice(RECT{left, top, end(left, width), end(top, height)});
    }
    // The character height of a font of that many points (GDI's negative
    // lfHeight convention).
    int FontHeight(int points) const { return -MulDiv(points, dpi, 72); }
};

} // namespace orv::win
