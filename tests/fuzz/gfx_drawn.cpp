// Drives the drawn kinds with arbitrary sizes, figures, pens, corners,
// margins, tails, arrows and scales, as a damaged project file could store
// them. Besides running clean under the sanitizers, each drawing has the
// size DrawnSize gives, and the spans of a figure agree with its
// pixel-by-pixel test.
#include "fuzz/check.h"
#include "gfx/drawn.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace orv::gfx;
using namespace orv::gfx::drawn;
using orv::fuzz::Check;

// Values are mostly small, sometimes anything.
int Value(FuzzedDataProvider& in) {
    // One consumed bool splits the cases: when it is true, any int is returned, including the
    // extremes near INT_MIN and INT_MAX.
    if (in.ConsumeBool())
        return in.ConsumeIntegral<int>();
    return in.ConsumeIntegralInRange(-50, 50);
}

// Picks one of seven fixed scales, so zero and a negative scale reach the drawers along with the
// ordinary ones.
double AnyScale(FuzzedDataProvider& in) {
    const double scales[] = {1.0, 1.25, 1.5, 2.0, 0.0, -1.0, 3.75};
    return scales[in.ConsumeIntegralInRange(0, 6)];
}

void CheckSize(const Image& out, int w, int h) {
    const Size s = DrawnSize(w, h);
    // Applies even when w or h is zero or negative: the image must take whatever size DrawnSize
    // reports for those values.
    Check(out.width == s.width && out.height == s.height, "drawn at its size");
    // Both factors are widened to size_t before multiplying, so the pixel count is compared
    // without int overflow.
    Check(out.pixels.size() == static_cast<size_t>(s.width) * static_cast<size_t>(s.height),
          "every pixel there");
}

void CheckFigure(const Figure& f) {
    for (int y = -3; y < 40; ++y) {
        // A row holds a single half-open span: with x0=2 and x1=5, Contains must be true for x =
        // 2, 3 and 4 and false for 5 and every other x in -3..39.
        const Span s = f.Row(y);
        for (int x = -3; x < 40; ++x)
            Check((x >= s.x0 && x < s.x1) == f.Contains(x, y), "rows agree with pixels");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // The range starts at -3 so that empty and negative drawing sizes are exercised, and it stays
    // small so each run is fast.
    const int w = in.ConsumeIntegralInRange(-3, 70), h = in.ConsumeIntegralInRange(-3, 70);
    const double scale = AnyScale(in);
    const TextPainter painter = [](Image& layer, const Rect& box) {
        FillRect(layer, box, 0xFF102030);
    };
    Image out;
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: {
        ShapeStyle s;
        s.figure = in.ConsumeBool() ? in.ConsumeIntegralInRange(-1, 36) : Value(in);
        s.brushStyle = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 9) : Value(in);
        s.penWidth = Value(in);
        s.round = Value(in);
        s.margin = Value(in);
        // The picture is declared outside the if so that s.picture still points at it during
        // DrawShape.
        Image picture = MakeImage(in.ConsumeIntegralInRange(0, 5), in.ConsumeIntegralInRange(0, 5),
                                  in.ConsumeIntegral<uint32_t>());
        if (in.ConsumeBool()) {
            s.picture = &picture;
            s.pictureIsPng = in.ConsumeBool();
        }
        DrawShape(out, w, h, s, scale, painter);
        break;
    }
    case 1: {
        BalloonStyle s;
        s.arrow = in.ConsumeBool() ? in.ConsumeIntegralInRange(-1, 9) : Value(in);
        s.margin = Value(in);
        DrawBalloon(out, w, h, s, scale, painter);
        break;
    }
    case 2: {
        NoteStyle s;
        s.graphic = in.ConsumeBool() ? in.ConsumeIntegralInRange(-1, 15) : Value(in);
        s.round = Value(in);
        s.margin = Value(in);
        s.flat = in.ConsumeBool();
        s.shadow = in.ConsumeBool();
        DrawNote(out, w, h, s, scale, painter);
        break;
    }
    case 3:
        DrawFadeButtonFace(out, w, h, FadeButtonStyle{}, scale);
        break;
    // This case draws nothing, so it returns before CheckSize.
    default: {
        std::array<int, 8> xy{};
        for (int& v : xy)
            v = in.ConsumeIntegralInRange(-5, 40);
        const int inset = in.ConsumeIntegralInRange(0, 12);
        CheckFigure(Figure::Polygon(xy, in.ConsumeIntegralInRange(3, 4)).Inset(inset));
        const Rect r{xy[0], xy[1], xy[2], xy[3]};
        CheckFigure(Figure::Ellipse(r).Inset(inset));
        CheckFigure(Figure::RoundBox(r, xy[4], xy[5]).Inset(inset));
        return 0;
    }
    }
    // Reached only from cases 0 to 3, each of which drew into out.
    CheckSize(out, w, h);
    return 0;
}
