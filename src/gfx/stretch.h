// Scaled copies of a picture: the platform's colour-on-colour stretch
// (rows and columns dropped or repeated), an area-averaging one for
// smoother reductions, a bilinear one for enlargements (pictures shown on
// high-DPI displays); and the arithmetic that takes page units to the pixels of a display.
#pragma once

#include "gfx/raster.h"

#include <cstdint>

namespace orv::gfx {

// Pages are designed in pixels of a 96-DPI display (page units). A display
// at dpi shows one page unit as dpi / 96 device pixels. Positions convert
// as edges: an object's left and right edges are converted each, so two
// objects that meet in page units meet in device pixels too, with neither
// overlap nor gap, whatever the scale. Sizes are the difference of the
// converted edges, which is why one size may come out a pixel larger than
// another of the same page size.
struct DpiScale {
    static constexpr int kPageDpi = 96;
    int dpi = kPageDpi;

    bool Identity() const { return dpi == kPageDpi; }
    // An edge in page units to device pixels, rounded to nearest (halves
    // away from minus infinity), and back. For dpi >= 96 ToPage undoes
    // ToDevice exactly.
    int32_t ToDevice(int32_t page) const;
    int32_t ToPage(int32_t device) const;
    // A length that is no edge (a border width, a margin, a shadow offset):
    // rounded like an edge, but a non-zero length stays at least one pixel.
    int32_t Length(int32_t page) const;
    Rect ToDevice(const Rect& page) const;
    Rect ToPage(const Rect& device) const;
    // An edge measured in another scale's device pixels into this one's.
    int32_t From(const DpiScale& other, int32_t device) const {
        return ToDevice(other.ToPage(device));
    }
};

enum class StretchFilter {
    // Destination pixel (x, y) of a w x h target takes the source pixel under
    // its centre: source x = left + ((2x + 1) * source width) div (2w).
    Nearest,
    // Each destination pixel averages the source area it covers, weighted
    // by coverage and alpha (transparent pixels lend no colour).
    Smooth,
    // Each destination pixel interpolates linearly between the two source
    // pixels on either side of its centre, in each direction, weighted by
    // alpha; the edges repeat. For enlargements, where Smooth only repeats
    // pixels at whole factors.
    Bilinear,
};

// Draws `srcRect` of `source` scaled onto `dstRect` of `target`, clipped to
// the target. `srcRect` must lie inside the source image, or nothing is
// drawn. With `blend` the result is alpha-blended over the target,
// otherwise it replaces the target's pixels. Empty rectangles draw nothing.
void StretchDraw(Image& target, const Rect& dstRect, const Image& source, const Rect& srcRect,
                 StretchFilter filter, bool blend);

// The whole source scaled to width x height.
Image Resize(const Image& source, int width, int height, StretchFilter filter);

} // namespace orv::gfx
