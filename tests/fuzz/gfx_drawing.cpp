// Drives the drawing functions with arbitrary rectangles, styles, sizes and
// colours, as a damaged project file could supply them (object bounds,
// gradient and border bytes, picture sizes). Besides running clean under
// the sanitizers, nothing may be drawn outside the rectangle it was given.
#include "fuzz/check.h"
#include "gfx/border.h"
#include "gfx/gradient.h"
#include "gfx/panel_back.h"
#include "gfx/placement.h"
#include "gfx/raster.h"
#include "gfx/stretch.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace orv::gfx;
using orv::fuzz::Check;

// Every canvas pixel is set to this colour first, so any pixel that differs afterwards was written
// by the call under test.
constexpr uint32_t kSentinel = 0x13572468;

// Coordinates are mostly small, sometimes anything.
int Coordinate(FuzzedDataProvider& in) {
    // One branch takes any int, to reach overflow in the coordinate arithmetic; the other stays
    // near a canvas of at most 48 pixels, so that rectangles often overlap it.
    if (in.ConsumeBool())
        return in.ConsumeIntegral<int>();
    return in.ConsumeIntegralInRange(-40, 40);
}

Rect AnyRect(FuzzedDataProvider& in) {
    return Rect{Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in)};
}

Image SmallImage(FuzzedDataProvider& in) {
    // Sizes start at 1, so pixels is never empty; once the input runs out, ConsumeIntegral yields
    // zero for the remaining pixels.
    Image image = MakeImage(in.ConsumeIntegralInRange(1, 24), in.ConsumeIntegralInRange(1, 24));
    for (uint32_t& p : image.pixels)
        p = in.ConsumeIntegral<uint32_t>();
    return image;
}

// Every pixel outside `allowed` must still hold the sentinel.
void CheckOnlyInside(const Image& canvas, const Rect& allowed) {
    // Edges are half-open. Example: with left 2, right 5, top 3 and bottom 6, only x 2 to 4 and y
    // 3 to 5 may change.
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (x < allowed.left || x >= allowed.right || y < allowed.top || y >= allowed.bottom)
                Check(canvas.At(x, y) == kSentinel, "nothing drawn outside the rectangle");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // Choices are consumed in a fixed order, so the same bytes always replay the same drawing and
    // a saved crash input reproduces it.
    Image canvas =
        MakeImage(in.ConsumeIntegralInRange(1, 48), in.ConsumeIntegralInRange(1, 48), kSentinel);
    const Rect rect = AnyRect(in);
    const ColorRef a = in.ConsumeIntegral<uint32_t>() & 0xFFFFFF;
    const ColorRef b = in.ConsumeIntegral<uint32_t>() & 0xFFFFFF;
    // Each case drives one drawing path, and the value 7 falls to the default case.
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
        // The ranges start at -1 so that negative styles and sizes, as a damaged file could hold,
        // are driven too.
        FillGradient(canvas, in.ConsumeIntegralInRange(-1, 10), a, rect, b);
        CheckOnlyInside(canvas, rect);
        break;
    case 1:
        DrawPanelBorder(canvas, rect, in.ConsumeIntegralInRange(-1, 8),
                        in.ConsumeIntegralInRange(-1, 4), a, b);
        CheckOnlyInside(canvas, rect);
        break;
    case 2:
        DrawBevel(canvas, rect, in.ConsumeIntegralInRange(-1, 8), in.ConsumeIntegralInRange(-1, 3),
                  a, b);
        CheckOnlyInside(canvas, rect);
        break;
    case 3:
        // The grid spacings take any int, zero and negatives included.
        DrawGrid(canvas, rect, in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>());
        CheckOnlyInside(canvas, rect);
        break;
    case 4: {
        const Image picture = SmallImage(in);
        PaintPanelBackground(
            canvas, rect,
            {a, in.ConsumeIntegralInRange(-1, 12), b, in.ConsumeIntegralInRange(-1, 5)}, &picture);
        CheckOnlyInside(canvas, rect);
        break;
    }
    case 5: {
        const Image picture = SmallImage(in);
        const Rect src = AnyRect(in);
        const auto filter = in.ConsumeBool() ? StretchFilter::Smooth : StretchFilter::Nearest;
        StretchDraw(canvas, rect, picture, src, filter, in.ConsumeBool());
        CheckOnlyInside(canvas, rect);
        break;
    }
    case 6: {
        // Placement arithmetic with any sizes: only overflow matters here.
        const int w = in.ConsumeIntegral<int>(), h = in.ConsumeIntegral<int>();
        const int cw = in.ConsumeIntegral<int>(), ch = in.ConsumeIntegral<int>();
        PlacePicture(in.ConsumeBool(), in.ConsumeBool(), in.ConsumeBool(), cw, ch, w, h);
        PlaceSlide(in.ConsumeIntegralInRange(-1, 5), cw, ch, w, h);
        PlaceImage(static_cast<ImageFill>(in.ConsumeIntegralInRange(0, 3)), rect, w, h);
        break;
    }
    default: {
        const Image picture = SmallImage(in);
        const int x = Coordinate(in), y = Coordinate(in);
        DrawImage(canvas, x, y, picture, in.ConsumeBool());
        // Only the image is checked; the line is drawn after the check and is left to the
        // sanitizers.
        CheckOnlyInside(canvas, RectOfSize(x, y, picture.width, picture.height));
        DrawLine(canvas, Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in), a);
        break;
    }
    }
    return 0;
}
