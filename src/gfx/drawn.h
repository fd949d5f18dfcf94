// The drawn page objects: Shape, Balloon, Note and the FadeButton's face,
// each drawn into an image with its own alpha plane, and the alpha image
// that shows such a drawing at an overall opacity.
//
// Everything here is portable raster work. Text is the one thing the
// drawing cannot do itself: it asks a TextPainter (the Windows controls
// render with the anti-aliased text renderer, tests use plain blocks).
//
// Every draw function takes a scale (1.0 at 96 pixels per inch) that
// multiplies pen widths, corner radii, tail and arrow sizes, the shadow
// offset and the stock pictures; the size given is already in device
// pixels. Any size draws without writing outside the image; a width or
// height below 1 draws nothing, and sizes beyond the drawing limit are
// drawn at the limit (DrawnSize).
#pragma once

#include "gfx/color.h"
#include "gfx/raster.h"

#include <array>
#include <cstdint>
#include <functional>

namespace orv::gfx::drawn {

// ---- size limit

// A drawn object keeps three or four images of its size, and a damaged
// file can store any width and height: the drawing is made at most
// kMaxSide on a side and kMaxArea pixels in all (a full 3840 x 2160 page),
// and the control shows nothing beyond it.
inline constexpr int kMaxSide = 8192;
inline constexpr int64_t kMaxArea = 3840LL * 2160;

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};
// The size a width x height object is drawn at: 0 x 0 when either is below
// 1; otherwise each side at most kMaxSide, and a larger area cut down to
// kMaxArea by shortening the longer side.
Size DrawnSize(int width, int height);

// value x scale rounded, at least 0 for non-negative values; a scale that
// is not a positive finite number counts as 1.
int Scaled(int value, double scale);

// ---- text

// Draws text over the pixels of layer, an opaque copy of the drawing's
// pixels; box is where the text goes, in the layer's coordinates (it may
// reach beyond the layer, which clips).
using TextPainter = std::function<void(Image& layer, const Rect& box)>;

// Blends layer, placed with its top-left at (x, y), over the colour of
// target where target's alpha is not 0, keeping target's alpha: text and
// pictures show only where the drawing is.
void BlendColorOnly(Image& target, int x, int y, const Image& layer);

// Asks painter for the text of box and takes back the colours it drew
// where the drawing is, keeping the drawing's alpha: text shows only where
// the drawing is.
void PaintText(Image& target, const Rect& box, const TextPainter& painter);

// ---- shapes and other figures

// A run of pixels [x0, x1) of one row.
struct Span {
    int x0 = 0, x1 = 0;
    bool Empty() const { return x1 <= x0; }
};

// A filled figure: a pixel belongs to it when its centre lies inside.
// Polygons may also be pulled in by a distance (Inset), which is how the
// outline band of a shape is found.
class Figure {
public:
    static Figure None() { return Figure{}; }
    static Figure Box(const Rect& r);
    static Figure Ellipse(const Rect& r);
    // A rectangle with corner ellipses cornerWidth x cornerHeight (each at
    // most the rectangle's side).
    static Figure RoundBox(const Rect& r, int cornerWidth, int cornerHeight);
    // A convex polygon of 3 or 4 points in pixel coordinates (the figure
    // runs through the points' centres), in either turning direction.
    static Figure Polygon(const std::array<int, 8>& xy, int count);

    // The figure moved by (dx, dy).
    Figure Moved(int dx, int dy) const;
    // The part of the figure at least by pixels from its edge.
    Figure Inset(int by) const;
    // The pixels of row y inside the figure.
    Span Row(int y) const;
    // Whether pixel (x, y) is inside: the literal test Row agrees with.
    bool Contains(int x, int y) const;
    // Rows that may hold pixels of the figure.
    int Top() const;
    int Bottom() const;

private:
    enum class Kind { None, Box, Ellipse, RoundBox, Polygon };
    Kind kind_ = Kind::None;
    Rect rect_;
    int cw_ = 0, ch_ = 0;
    // Polygon: doubled pixel-centre coordinates and each edge's threshold.
    int n_ = 0;
    std::array<int64_t, 8> p_{};
    std::array<int64_t, 4> limit_{};
    int inset_ = 0;
};

// Writes argb over the figure's pixels (clipped).
void FillFigure(Image& image, const Figure& figure, uint32_t argb);

namespace shape {
inline constexpr int kNone = -1, kRectangle = 0, kRoundRect = 1, kEllipse = 2, kDiamond = 3,
                     kHorizontalLine = 34, kVerticalLine = 35;
inline constexpr int kSolid = 0, kClear = 1001; // gradients are 1..8
} // namespace shape

struct ShapeStyle {
    ColorRef brush = MakeColorRef(255, 255, 0);
    int brushStyle = shape::kSolid;
    ColorRef gradient = 0;
    int round = 30;
    int figure = shape::kRectangle;
    int penWidth = 4;
    ColorRef pen = MakeColorRef(253, 197, 2);
    int margin = 10;
    // The decoded picture, or null; pictureIsPng: a PNG, whose own alpha
    // makes the figure of a shape without one.
    const Image* picture = nullptr;
    bool pictureIsPng = false;
};

// The outline band and the fill of a shape: outer is the whole figure,
// inner the part the pen leaves for the fill (outer itself without a pen).
// Lines have no fill. Both None for values that draw nothing.
struct ShapeFigures {
    Figure outer, inner;
    bool line = false;
};
ShapeFigures ShapeFiguresOf(const ShapeStyle& style, int width, int height, double scale);

// Draws a shape into out (made width x height, or its DrawnSize): its
// fill (solid, gradient or clear) inside the outline, transparent outside;
// the picture over it, shown only inside; the caption in (margin, margin)
// - (width - margin, height - margin), shown only where the shape is.
void DrawShape(Image& out, int width, int height, const ShapeStyle& style, double scale,
               const TextPainter& caption);

// ---- balloon

namespace balloon {
inline constexpr int kNone = 0, kLeftDown = 1, kLeftUp = 2, kTopLeft = 3, kTopRight = 4,
                     kRightUp = 5, kRightDown = 6, kBottomRight = 7, kBottomLeft = 8;
}

struct BalloonStyle {
    ColorRef back = MakeColorRef(253, 197, 2);
    ColorRef border = 0;
    int arrow = balloon::kBottomRight;
    int margin = 12;
};

// The balloon's 256 colours: 0..63 darker shades of back, 64..127 lighter
// ones (64 is back itself), 128..255 the border colour. Pixels 0xFFRRGGBB.
std::array<uint32_t, 256> BalloonPalette(ColorRef back, ColorRef border);

// The parts of a balloon of a size, for drawing and for tests.
struct BalloonGeometry {
    // The body's edges (inclusive): the size less the tail's side.
    int left = 0, top = 0, right = 0, bottom = 0;
    int tail = 0;    // how far the body is pulled in for a tail
    int corner = 0;  // corner square side
    int unit = 1;    // thickness of one rim line
    int overlap = 0; // rows of the tail inside the body
    int length = 0;  // rows of the tail's triangle
    Rect caption;
};
BalloonGeometry BalloonGeometryOf(const BalloonStyle& style, int width, int height, double scale);

// Pixel (x, y) of corner c (0 top-left, 1 top-right, 2 bottom-right, 3
// bottom-left) of a balloon, with its alpha.
uint32_t BalloonCornerPixel(const BalloonGeometry& g, const std::array<uint32_t, 256>& palette,
                            int corner, int x, int y);
// Where the tail of arrow puts its pixel (i, j): i across the tail (0 ..
// BalloonTailWidth - 1, the straight side last), j from inside the body
// outward (0 .. BalloonTailLength - 1).
void BalloonTailPlace(const BalloonGeometry& g, int arrow, int i, int j, int& x, int& y);
int BalloonTailWidth(const BalloonGeometry& g);
int BalloonTailLength(const BalloonGeometry& g);
// Tail pixel (i, j) with its alpha; false for pixels the tail leaves as
// they are (around the triangle, and the outer columns inside the body).
bool BalloonTailPixel(const BalloonGeometry& g, const std::array<uint32_t, 256>& palette, int i,
                      int j, uint32_t& argb);
// The palette entries of the rim, by distance in rim lines from the top or
// left edge and from the bottom or right edge; beyond them the face (64).
inline constexpr std::array<int, 5> kBalloonRimTopLeft = {143, 125, 112, 92, 70};
inline constexpr std::array<int, 5> kBalloonRimBottomRight = {143, 38, 19, 6, 2};

void DrawBalloon(Image& out, int width, int height, const BalloonStyle& style, double scale,
                 const TextPainter& caption);

// ---- note

namespace note {
inline constexpr int kArrowLeftBottomCorner = 0, kArrowLeftBottom = 1, kArrowLeftTop = 2,
                     kArrowLeftTopCorner = 3, kArrowTopLeft = 4, kArrowTopRight = 5,
                     kArrowTopRightCorner = 6, kArrowRightTop = 7, kArrowRightBottom = 8,
                     kArrowRightBottomCorner = 9, kArrowBottomRight = 10, kArrowBottomLeft = 11,
                     kNone = 12, kBind = 13, kPad = 14;
}

struct NoteStyle {
    ColorRef back = MakeColorRef(0, 62, 255);
    int graphic = note::kBind;
    int round = 3;
    int margin = 20;
    bool flat = false;
    bool shadow = true;
};

// The figures of layer k (0..3) of a note: the body and the arrow (None
// for notes without one), before the shadow's offset.
struct NoteLayer {
    Figure body, arrow;
};
NoteLayer NoteLayerOf(const NoteStyle& style, int width, int height, double scale, int k);
// The shadow's offset and the text's rectangle.
int NoteShadowOffset(double scale);
Rect NoteTextArea(const NoteStyle& style, int width, int height, double scale);
// c moved toward white (factor > 0) or black by factor percent of the
// distance, as the face's rim shades are made.
ColorRef Shade(ColorRef c, int factor);

// The binder rings and the clip at the top of Bind and Pad notes: our own
// artwork, drawn by code at the scale (60 x 37 and 70 x 33 at 1.0).
Image BinderPicture(double scale);
Image ClipPicture(double scale);

void DrawNote(Image& out, int width, int height, const NoteStyle& style, double scale,
              const TextPainter& text);

// ---- fade button

struct FadeButtonStyle {
    ColorRef back = MakeColorRef(128, 192, 255);
    ColorRef border = MakeColorRef(221, 238, 255);
};

// The button's face: back filled, a border line one in from the edge, an
// outer ring at alpha 100 and rounded corners made of partial alpha.
void DrawFadeButtonFace(Image& out, int width, int height, const FadeButtonStyle& style,
                        double scale);

// Where a FadeButton's picture and caption go in a width x height client
// (layout 0 Left, 1 Top, 2 Right, 3 Bottom, 4 Center, 5 Stretch; a
// picture of 0 x 0 is none).
struct ButtonContent {
    Rect picture; // empty without a picture
    Rect caption;
    uint8_t alignment = 2; // 0 left, 1 right, 2 centre
    uint8_t layout = 1;    // 0 top, 1 centre, 2 bottom
};
ButtonContent LayOutFadeButton(int width, int height, int pictureWidth, int pictureHeight,
                               int imageLayout, int margin, int spacing);

// ---- the alpha image

// What an alpha image control holds: the drawing (source) and the copy it
// shows (shown), whose alpha is the source's scaled by the opacity. Only
// the alpha plane is rewritten when just the opacity changes.
class AlphaImage {
public:
    // Takes a new drawing and shows it at the current opacity.
    void SetSource(Image source);
    Image& Source() { return source_; }
    const Image& Source() const { return source_; }
    // Shows the source again after it was redrawn in place.
    void Refresh();
    // The opacity in percent (clamped to 0..100); false when unchanged.
    bool SetOpacity(int percent);
    int Opacity() const { return opacity_; }
    const Image& Shown() const { return shown_; }

private:
    void ApplyOpacity();

    Image source_, shown_;
    int opacity_ = 100;
};

} // namespace orv::gfx::drawn
