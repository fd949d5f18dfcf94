/*
 * Builds the small pictures used for object kinds and editor commands. Each picture is painted on
 * a Canvas in 16-unit design coordinates at four times the requested size, then Finish averages
 * every 4 x 4 block into one pixel, weighting each sample's colour by its alpha. Helper shapes
 * such as Page, Folder, Disc and TextLines are combined by DrawKind and DrawGlyph, which choose a
 * drawing with a switch. KindPicture and GlyphPicture each create a fresh canvas, draw one picture
 * and finish it, so no state carries over between calls. Within a picture, shapes are drawn in
 * order and later ones cover earlier ones.
 */
#include "editor/icons.h"

#include "gfx/drawn.h"
#include "gfx/raster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv::editor {

namespace {

using gfx::drawn::Figure;
using model::TAuObjectKind;

// One palette for every picture, so the toolbar, the palette and the tree
// look like one set.
constexpr uint32_t kInk = 0xFF37414C;
constexpr uint32_t kBlue = 0xFF2F6FD6;
constexpr uint32_t kSky = 0xFFBFD6F6;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kPaper = 0xFFF6F8FB;
constexpr uint32_t kYellow = 0xFFF2B632;
constexpr uint32_t kGreen = 0xFF3BA55C;
constexpr uint32_t kRed = 0xFFD9483B;
constexpr uint32_t kOrange = 0xFFEE7A2F;
constexpr uint32_t kGrey = 0xFFA9B3BE;
constexpr uint32_t kLight = 0xFFE3E7EC;
constexpr uint32_t kPurple = 0xFF8A5CD1;
constexpr uint32_t kBrown = 0xFFA8713A;
// Fully transparent; the shapes below draw it where a corner or a hole is to be cut out of
// something already drawn.
constexpr uint32_t kClear = 0x00000000;

// Draws on a 16 x 16 design grid, four times finer than the picture asked
// for, and averages down at the end so edges come out smooth.
class Canvas {
public:
    // A size below 1 becomes 1. hi_ is built from size_, which works only because size_ is
    // declared before hi_.
    explicit Canvas(int size)
        : size_(std::max(1, size)), hi_(gfx::MakeImage(size_ * 4, size_ * 4)) {}

    // Maps a design unit to a fine-grid pixel and rounds it. For size 16 the grid is 64 px, so
    // P(1) = 4 and P(15.5) = 62. For size 24, P(1) = 6.
    int P(double u) const { return static_cast<int>(std::lround(u * size_ * 4 / 16.0)); }
    gfx::Rect R(double x0, double y0, double x1, double y1) const {
        return {P(x0), P(y0), P(x1), P(y1)};
    }

    void Box(double x0, double y0, double x1, double y1, uint32_t c) {
        gfx::drawn::FillFigure(hi_, Figure::Box(R(x0, y0, x1, y1)), c);
    }
    void Round(double x0, double y0, double x1, double y1, double r, uint32_t c) {
        gfx::drawn::FillFigure(hi_, Figure::RoundBox(R(x0, y0, x1, y1), P(2 * r), P(2 * r)), c);
    }
    void Oval(double x0, double y0, double x1, double y1, uint32_t c) {
        gfx::drawn::FillFigure(hi_, Figure::Ellipse(R(x0, y0, x1, y1)), c);
    }
    // Only the first four points (eight numbers) are used, and any later ones are dropped. A
    // triangle passes six numbers, so n = 6 and three points are drawn. With an odd count, n / 2
    // drops the last lone number.
    void Poly(std::initializer_list<double> pts, uint32_t c) {
        std::array<int, 8> xy{};
        int n = 0;
        for (auto it = pts.begin(); it != pts.end() && n < 8; ++it)
            xy[static_cast<size_t>(n++)] = P(*it);
        gfx::drawn::FillFigure(hi_, Figure::Polygon(xy, n / 2), c);
    }
    // A straight stroke of the given width with square ends.
    void Line(double x0, double y0, double x1, double y1, double w, uint32_t c) {
        // Draws a rectangle offset w / 2 to each side of the segment. For (0,0) to (4,0) with w =
        // 2: len = 4, nx = 0, ny = 1, giving corners at y = 1 and y = -1. A zero-length segment
        // draws nothing.
        double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
        if (len <= 0)
            return;
        double nx = -dy / len * w / 2, ny = dx / len * w / 2;
        Poly({x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny}, c);
    }
    // A filled box with an outline of width t.
    void Framed(double x0, double y0, double x1, double y1, double t, uint32_t fill,
                uint32_t edge = kInk) {
        // The fill is painted over the edge colour inset by t on every side, which leaves a frame
        // t units thick.
        Box(x0, y0, x1, y1, edge);
        Box(x0 + t, y0 + t, x1 - t, y1 - t, fill);
    }
    // Same layering as Framed. The inner corner radius shrinks by t so the frame keeps an even
    // width, and it never goes below 0.
    void FramedRound(double x0, double y0, double x1, double y1, double r, double t, uint32_t fill,
                     uint32_t edge = kInk) {
        Round(x0, y0, x1, y1, r, edge);
        Round(x0 + t, y0 + t, x1 - t, y1 - t, std::max(0.0, r - t), fill);
    }
    // An oval ring of thickness t around a filled oval, built by the same over-painting.
    void FramedOval(double x0, double y0, double x1, double y1, double t, uint32_t fill,
                    uint32_t edge = kInk) {
        Oval(x0, y0, x1, y1, edge);
        Oval(x0 + t, y0 + t, x1 - t, y1 - t, fill);
    }

    // Alpha is the rounded mean of the 16 samples: (a + 8) / 16. Colour is the alpha-weighted
    // mean, so clear samples add no colour. With 8 opaque white samples and 8 clear ones, a =
    // 2040, A = 128, and r = (520200 + 1020) / 2040 = 255. A block with no coverage at all is
    // skipped and that pixel keeps its initial value. The largest sums (16 x 255 x 255) fit in
    // uint32_t.
    gfx::Image Finish() const {
        gfx::Image out = gfx::MakeImage(size_, size_);
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                uint32_t a = 0, r = 0, g = 0, b = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i) {
                        uint32_t p = hi_.At(x * 4 + i, y * 4 + j);
                        uint32_t pa = p >> 24;
                        a += pa;
                        r += ((p >> 16) & 0xFF) * pa;
                        g += ((p >> 8) & 0xFF) * pa;
                        b += (p & 0xFF) * pa;
                    }
                if (a == 0)
                    continue;
                uint32_t A = (a + 8) / 16;
                out.At(x, y) = (A << 24) | (((r + a / 2) / a) << 16) | (((g + a / 2) / a) << 8) |
                               ((b + a / 2) / a);
            }
        return out;
    }

private:
    // The output size in pixels, at least 1.
    int size_;
    // The working image at four times size_ in each direction. Every drawing call paints here, and
    // only Finish reads it.
    gfx::Image hi_;
};

// Shared pieces.
void Page(Canvas& c, double x0, double y0, double x1, double y1, uint32_t fill = kPaper) {
    // The folded corner is 35% of the page width: for x0 = 2 and x1 = 14 it is 4.2 units. The
    // corner is first cleared, then an ink triangle and a lighter inner triangle are drawn in the
    // space that was cut.
    double fold = (x1 - x0) * 0.35;
    c.Framed(x0, y0, x1, y1, 1, fill);
    c.Poly({x1 - fold, y0, x1, y0, x1, y0 + fold}, kClear);
    c.Poly({x1 - fold, y0, x1, y0 + fold, x1 - fold, y0 + fold}, kInk);
    c.Poly({x1 - fold + 1, y0 + 1.6, x1 - 1.6, y0 + fold - 0.6, x1 - fold + 1, y0 + fold - 0.6},
           kLight);
}

// Draws rows bars w thick, spaced pitch apart. The last row stops at 60% of the width, like the
// short last line of a paragraph. Three rows from y = 7 at pitch 2.4 start at 7, 9.4 and 11.8.
void TextLines(Canvas& c, double x0, double y0, double x1, int rows, double pitch, uint32_t col,
               double w = 1.2) {
    for (int i = 0; i < rows; ++i) {
        double end = i == rows - 1 ? x0 + (x1 - x0) * 0.6 : x1;
        c.Box(x0, y0 + i * pitch, end, y0 + i * pitch + w, col);
    }
}

// Sky fills the box first. The sun and two hills are sized as fractions of its width and height so
// the scene fits any box. The nearer, darker hill is drawn last, over the first.
void Landscape(Canvas& c, double x0, double y0, double x1, double y1) {
    c.Box(x0, y0, x1, y1, kSky);
    double w = x1 - x0, h = y1 - y0;
    c.Oval(x1 - w * 0.38, y0 + h * 0.12, x1 - w * 0.12, y0 + h * 0.12 + w * 0.26, kYellow);
    c.Poly({x0, y1, x0 + w * 0.38, y0 + h * 0.35, x0 + w * 0.75, y1}, kGreen);
    c.Poly({x0 + w * 0.45, y1, x0 + w * 0.7, y0 + h * 0.55, x1, y1}, 0xFF2E8A4B);
}

// The tab covers 45% of the width and 40% of the height. The framed body starts at 20% of the
// height, hiding the lower part of the tab.
void Folder(Canvas& c, double x0, double y0, double x1, double y1) {
    double h = y1 - y0;
    c.Round(x0, y0, x0 + (x1 - x0) * 0.45, y0 + h * 0.4, 0.6, kInk);
    c.Framed(x0, y0 + h * 0.2, x1, y1, 0.8, kYellow);
}

// Assumes a square box, because the radius comes from the width only. The outer rim, two shaded
// wedges, the hub ring and finally a cleared centre hole are drawn in that order.
void Disc(Canvas& c, double x0, double y0, double x1, double y1) {
    double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, r = (x1 - x0) / 2;
    c.FramedOval(x0, y0, x1, y1, 1, 0xFFD5DCE4);
    c.Poly({cx, cy, cx + r * 0.9, cy - r * 0.3, cx + r * 0.6, cy - r * 0.75}, 0xFFF4F7FA);
    c.Poly({cx, cy, cx - r * 0.9, cy + r * 0.3, cx - r * 0.6, cy + r * 0.75}, 0xFFB7C3D0);
    c.FramedOval(cx - r * 0.38, cy - r * 0.38, cx + r * 0.38, cy + r * 0.38, 0.8, kSky);
    c.Oval(cx - r * 0.14, cy - r * 0.14, cx + r * 0.14, cy + r * 0.14, kClear);
}

// The mark left on an unsaved project or page: an orange dot with a white
// ring in the lower right corner.
void ModifiedDot(Canvas& c) {
    c.Oval(8.6, 8.6, 16, 16, kWhite);
    c.Oval(9.8, 9.8, 14.8, 14.8, kOrange);
}

// A four-pointed sparkle centred at (x, y) with arms r long.
void Star(Canvas& c, double x, double y, double r, uint32_t col) {
    // Each arm is 32% of r wide at the centre. Two diamonds, one tall and one wide, cross to form
    // the four points.
    double w = r * 0.32;
    c.Poly({x, y - r, x + w, y, x, y + r, x - w, y}, col);
    c.Poly({x - r, y, x, y - w, x + r, y, x, y + w}, col);
}

// s scales the whole shape. The two ink polygons give the outline and tail, and the inner triangle
// filled with col is drawn last so it sits inside the outline.
void Arrow(Canvas& c, double x, double y, double s, uint32_t col) {
    // A pointer whose tip is at (x, y).
    c.Poly({x, y, x, y + 11 * s, x + 3 * s, y + 8.3 * s, x + 7.6 * s, y + 7.6 * s}, kInk);
    c.Poly({x + 2.2 * s, y + 7.2 * s, x + 4.4 * s, y + 6.2 * s, x + 7 * s, y + 12 * s, x + 4.8 * s,
            y + 13 * s},
           kInk);
    c.Poly({x + 1 * s, y + 2.4 * s, x + 1 * s, y + 8.6 * s, x + 5.4 * s, y + 6.9 * s}, col);
}

// Each case draws on the 16-unit grid in back-to-front order. A kind with no case here leaves the
// canvas as created.
void DrawKind(Canvas& c, TAuObjectKind kind) {
    switch (kind) {
    case TAuObjectKind::Panel:
        c.Framed(1, 3, 15, 13, 1, kLight);
        c.Box(2, 4, 14, 5, kWhite);
        c.Box(2, 4, 3, 12, kWhite);
        break;
    case TAuObjectKind::TabNotebook:
        c.Framed(1, 5, 15, 14.5, 1, kWhite);
        c.Framed(1, 2, 6.5, 6, 1, kBlue);
        c.Framed(6, 3, 11, 6, 1, kLight);
        c.Box(2, 5, 6, 6, kBlue);
        break;
    case TAuObjectKind::TabSheet:
        c.Framed(1, 5, 15, 14.5, 1, kSky);
        c.Framed(1, 2, 7, 6, 1, kSky);
        c.Box(2, 5, 6, 6, kSky);
        TextLines(c, 3, 8, 13, 3, 2, kBlue);
        break;
    case TAuObjectKind::GroupBox:
        c.Framed(1, 5, 15, 14.5, 1, kWhite);
        c.Box(3, 4, 10, 6.5, kWhite);
        c.Box(3.6, 4.3, 9.4, 6, kBlue);
        break;
    case TAuObjectKind::ScrollBox:
        c.Framed(1, 1.5, 15, 14.5, 1, kWhite);
        c.Box(11, 2.5, 12, 13.5, kInk);
        c.Box(12, 2.5, 14, 13.5, kLight);
        c.Box(12, 4.5, 14, 8.5, kBlue);
        TextLines(c, 3, 4.5, 9.5, 4, 2.4, kGrey);
        break;
    case TAuObjectKind::Splitter:
        c.Framed(1, 2, 7, 14, 1, kLight);
        c.Framed(9, 2, 15, 14, 1, kLight);
        c.Box(7, 2, 9, 14, kBlue);
        c.Poly({5.5, 8, 3, 6, 3, 10}, kInk);
        c.Poly({10.5, 8, 13, 6, 13, 10}, kInk);
        break;
    case TAuObjectKind::Button:
        c.FramedRound(0.5, 4, 15.5, 12.5, 2, 1, kLight);
        c.Box(1.8, 5.2, 14.2, 6.4, kWhite);
        c.Box(4.5, 7.8, 11.5, 9.2, kInk);
        break;
    case TAuObjectKind::ImageButton:
        c.FramedRound(0.5, 2.5, 15.5, 13.5, 2, 1, kLight);
        Landscape(c, 3, 4.5, 13, 11.5);
        break;
    case TAuObjectKind::Image:
        c.Framed(1, 2, 15, 14, 1, kWhite);
        Landscape(c, 2, 3, 14, 13);
        break;
    case TAuObjectKind::SimpleText:
        c.Box(3, 2.5, 13, 5, kInk);
        c.Box(6.7, 2.5, 9.3, 14, kInk);
        break;
    case TAuObjectKind::ScrollText:
        TextLines(c, 1, 6, 11, 4, 2.4, kInk);
        c.Poly({13.5, 1.5, 16, 5, 11, 5}, kBlue);
        c.Box(12.7, 5, 14.3, 14, kBlue);
        break;
    case TAuObjectKind::Link:
        c.Box(1, 5, 15, 7.4, kBlue);
        c.Box(1, 9.4, 15, 10.8, kBlue);
        c.Box(1, 12, 9, 13.4, kSky);
        break;
    case TAuObjectKind::Label:
        c.Poly({1, 4, 11, 4, 11, 12, 1, 12}, kInk);
        c.Poly({11, 4, 15.5, 8, 11, 12}, kInk);
        c.Poly({2, 5, 10.6, 5, 10.6, 11, 2, 11}, kYellow);
        c.Poly({10.5, 5, 14, 8, 10.5, 11}, kYellow);
        c.Oval(10, 7, 12, 9, kInk);
        break;
    case TAuObjectKind::Text:
        TextLines(c, 1.5, 2.5, 14.5, 5, 2.6, kInk);
        break;
    case TAuObjectKind::Shape:
        c.Framed(1, 1.5, 10, 10.5, 1, kOrange);
        c.FramedOval(6, 6, 15.5, 15.5, 1, kBlue);
        break;
    case TAuObjectKind::Balloon:
        c.FramedRound(0.5, 1.5, 15.5, 11, 3, 1, kWhite);
        c.Poly({4, 10, 8, 10, 3, 15}, kInk);
        c.Poly({5, 9.8, 7, 9.8, 4.4, 12.8}, kWhite);
        TextLines(c, 3.5, 4.4, 12.5, 2, 2.6, kBlue);
        break;
    case TAuObjectKind::Note:
        c.Framed(1.5, 1.5, 14.5, 14.5, 1, kYellow);
        c.Poly({10, 14.5, 14.5, 10, 14.5, 14.5}, kClear);
        c.Poly({10, 14.5, 14.5, 10, 10, 10}, 0xFFC98F1C);
        TextLines(c, 3.5, 4.5, 12.5, 2, 2.6, kBrown);
        break;
    case TAuObjectKind::ListBox:
        c.Framed(1.5, 1.5, 14.5, 14.5, 1, kWhite);
        c.Box(2.5, 5.6, 13.5, 8.4, kBlue);
        TextLines(c, 3.5, 3.5, 12.5, 1, 3, kInk);
        c.Box(3.5, 6.4, 11.5, 7.6, kWhite);
        TextLines(c, 3.5, 10, 12.5, 2, 2.6, kInk);
        break;
    case TAuObjectKind::DropDownList:
        c.Framed(0.5, 4.5, 15.5, 11.5, 1, kWhite);
        c.Box(10, 5.5, 14.5, 10.5, kLight);
        c.Poly({10.8, 7, 13.7, 7, 12.25, 9.2}, kInk);
        c.Box(2.5, 7.3, 8.5, 8.7, kInk);
        break;
    case TAuObjectKind::ListView:
        c.Framed(0.5, 1.5, 15.5, 14.5, 1, kWhite);
        c.Box(3, 4, 6.5, 7.5, kBlue);
        c.Box(9.5, 4, 13, 7.5, kGreen);
        c.Box(3, 9.5, 6.5, 13, kOrange);
        c.Box(9.5, 9.5, 13, 13, kPurple);
        break;
    case TAuObjectKind::TreeView:
        c.Box(3, 3, 4, 13, kGrey);
        c.Box(3, 7.5, 7, 8.5, kGrey);
        c.Box(3, 12, 7, 13, kGrey);
        c.Framed(1, 1, 6, 5, 1, kBlue);
        c.Framed(7, 6, 12, 10, 1, kSky);
        c.Framed(7, 10.5, 12, 14.5, 1, kSky);
        break;
    case TAuObjectKind::ShellListView:
        Folder(c, 0.5, 1.5, 7, 7);
        Folder(c, 9, 1.5, 15.5, 7);
        Folder(c, 0.5, 9, 7, 14.5);
        Folder(c, 9, 9, 15.5, 14.5);
        break;
    case TAuObjectKind::ShellTreeView:
        c.Box(3, 5, 4, 13, kGrey);
        c.Box(3, 12, 8, 13, kGrey);
        Folder(c, 0.5, 0.5, 8, 6);
        Folder(c, 7, 9, 15, 15);
        break;
    case TAuObjectKind::TextBox:
        c.Framed(0.5, 1.5, 15.5, 14.5, 1, kWhite);
        c.Box(12, 2.5, 14.5, 13.5, kLight);
        c.Box(12, 3.5, 14.5, 7, kGrey);
        TextLines(c, 2.5, 4, 10.5, 4, 2.5, kInk);
        break;
    case TAuObjectKind::RichText:
        c.Framed(0.5, 1.5, 15.5, 14.5, 1, kWhite);
        c.Box(2.5, 4, 13.5, 5.6, kRed);
        c.Box(2.5, 7, 10, 8.4, kBlue);
        c.Box(10.8, 7, 13.5, 8.4, kGreen);
        c.Box(2.5, 9.8, 13.5, 11.2, kInk);
        break;
    case TAuObjectKind::Browser:
        c.FramedOval(1, 1, 15, 15, 1, kSky, kBlue);
        c.FramedOval(4.6, 1.5, 11.4, 14.5, 1.1, kSky, kBlue);
        c.Box(1.5, 7.4, 14.5, 8.6, kBlue);
        c.Box(7.4, 1.5, 8.6, 14.5, kBlue);
        c.Box(2.6, 4.2, 13.4, 5.2, kBlue);
        c.Box(2.6, 10.8, 13.4, 11.8, kBlue);
        break;
    case TAuObjectKind::MediaPlayer:
        c.Round(0.5, 2, 15.5, 14, 2, kInk);
        c.Poly({6, 5, 12, 8, 6, 11}, kWhite);
        break;
    case TAuObjectKind::FlashPlayer:
        c.Poly({9.5, 0.5, 3, 9, 8, 9, 11, 5}, kOrange);
        c.Poly({8, 7, 13, 7, 6.5, 15.5, 7.5, 9}, kOrange);
        c.Poly({8.6, 2.2, 4.6, 8, 7.6, 8}, kYellow);
        break;
    case TAuObjectKind::SlideShow:
        c.Framed(4.5, 1, 15.5, 9.5, 1, kWhite);
        c.Framed(0.5, 5.5, 11.5, 14.5, 1, kWhite);
        Landscape(c, 1.5, 6.5, 10.5, 13.5);
        break;
    case TAuObjectKind::Edit:
        c.Framed(0.5, 4, 15.5, 12, 1, kWhite);
        c.Box(3, 6.5, 4.2, 9.5, kInk);
        c.Box(2, 6, 5.2, 6.8, kInk);
        c.Box(2, 9.2, 5.2, 10, kInk);
        break;
    case TAuObjectKind::CheckBox:
        c.Framed(1.5, 1.5, 14.5, 14.5, 1, kWhite);
        c.Line(4, 8.2, 7, 11.2, 2, kGreen);
        c.Line(6.2, 11.2, 12.2, 4.6, 2, kGreen);
        break;
    case TAuObjectKind::RadioButton:
        c.FramedOval(1.5, 1.5, 14.5, 14.5, 1, kWhite);
        c.Oval(5, 5, 11, 11, kBlue);
        break;
    case TAuObjectKind::UserPassword:
        c.Framed(0.5, 4, 15.5, 12, 1, kWhite);
        // Four dots 2.4 units wide at a 3-unit pitch. The last one spans 11.5 to 13.9, inside the
        // frame's inner edge at 14.5.
        for (int i = 0; i < 4; ++i)
            c.Oval(2.5 + i * 3, 6.7, 4.9 + i * 3, 9.1, kInk);
        break;
    case TAuObjectKind::Bevel:
        c.Box(1, 3, 15, 13, kLight);
        c.Box(1, 3, 15, 4.2, kWhite);
        c.Box(1, 3, 2.2, 13, kWhite);
        c.Box(1, 11.8, 15, 13, kGrey);
        c.Box(13.8, 3, 15, 13, kGrey);
        break;
    case TAuObjectKind::FadeButton:
        c.Round(0.5, 4, 15.5, 12.5, 4, kInk);
        c.Round(1.5, 5, 14.5, 11.5, 3.2, kBlue);
        c.Round(2.5, 5.6, 13.5, 8.3, 2, kSky);
        Star(c, 12.8, 3.2, 3, kYellow);
        break;
    }
}

// A glyph and its Modified or Test variant share one drawing. The badge is added after the base so
// it lies on top.
void DrawGlyph(Canvas& c, Glyph g) {
    switch (g) {
    case Glyph::Project:
    case Glyph::ProjectModified:
        Disc(c, 0.5, 0.5, 15.5, 15.5);
        // Drawn last so the dot covers the disc's lower right corner.
        if (g == Glyph::ProjectModified)
            ModifiedDot(c);
        break;
    case Glyph::Page:
    case Glyph::PageModified:
        Page(c, 2, 0.5, 14, 15.5);
        TextLines(c, 4, 7, 12, 3, 2.4, kBlue);
        if (g == Glyph::PageModified)
            ModifiedDot(c);
        break;
    case Glyph::Wizard:
        c.Line(2, 14, 10, 6, 2.2, kInk);
        c.Line(8.5, 7.5, 10, 6, 2.2, kWhite);
        Star(c, 12, 4, 3.6, kYellow);
        Star(c, 4.5, 3.5, 2, kYellow);
        Star(c, 13.5, 11, 1.8, kYellow);
        break;
    case Glyph::Open:
        c.Round(0.5, 2, 7, 6, 0.6, kInk);
        c.Framed(0.5, 3.5, 13.5, 14, 0.9, 0xFFD9A02A);
        c.Poly({3, 7, 15.8, 7, 13.5, 14, 0.5, 14}, kInk);
        c.Poly({3.7, 7.9, 14.6, 7.9, 12.9, 13.1, 1.7, 13.1}, kYellow);
        break;
    case Glyph::Save:
    case Glyph::SaveTest:
        c.Round(1, 1, 15, 15, 1.2, kInk);
        c.Box(2, 2, 14, 14, kBlue);
        c.Box(4, 2, 12, 7, kWhite);
        c.Box(9.5, 2.8, 11, 6, kInk);
        c.Box(4, 9.5, 12, 14, kLight);
        if (g == Glyph::SaveTest) {
            c.Oval(7, 7, 16, 16, kWhite);
            c.Oval(7.8, 7.8, 15.2, 15.2, kGreen);
            c.Poly({10.3, 9.6, 13.8, 11.5, 10.3, 13.4}, kWhite);
        }
        break;
    case Glyph::Publish:
        // The disc is kept smaller than in Project so the round badge in the corner overlaps less
        // of it.
        Disc(c, 0.5, 0.5, 13, 13);
        c.Oval(7.5, 7.5, 16, 16, kWhite);
        c.Oval(8.3, 8.3, 15.2, 15.2, kGreen);
        c.Poly({11.75, 9.4, 14.2, 12, 9.3, 12}, kWhite);
        c.Box(11, 11.5, 12.5, 14, kWhite);
        break;
    case Glyph::Copy:
        c.Framed(1, 1, 10, 12, 1, kPaper);
        TextLines(c, 3, 4, 8, 3, 2.2, kGrey);
        c.Framed(6, 4, 15, 15, 1, kPaper);
        TextLines(c, 8, 7, 13, 3, 2.2, kBlue);
        break;
    case Glyph::Paste:
        c.Round(1.5, 2, 13.5, 15.5, 1, kBrown);
        c.Round(4.5, 0.5, 10.5, 4, 0.8, kInk);
        c.Box(5.5, 1.5, 9.5, 3, kLight);
        c.Framed(6, 6, 15, 15.5, 1, kPaper);
        TextLines(c, 8, 9, 13, 3, 2.1, kBlue);
        break;
    case Glyph::AddPage:
        Page(c, 1, 0.5, 12, 15);
        TextLines(c, 3, 6, 9, 3, 2.4, kGrey);
        c.Oval(7.5, 7.5, 16, 16, kWhite);
        c.Oval(8.3, 8.3, 15.2, 15.2, kGreen);
        c.Box(11, 9.6, 12.5, 13.9, kWhite);
        c.Box(9.6, 11, 13.9, 12.5, kWhite);
        break;
    case Glyph::LoadTemplate:
        Page(c, 1.5, 0.5, 14.5, 15.5);
        c.Box(3.5, 3, 9, 7, kBlue);
        c.Box(3.5, 8.5, 12.5, 10, kSky);
        c.Box(3.5, 11.5, 8, 13.5, kOrange);
        c.Box(9, 11.5, 12.5, 13.5, kGreen);
        break;
    case Glyph::Preview:
        c.FramedOval(1, 1, 11, 11, 1.4, kSky);
        c.Poly({2.8, 5, 4.7, 3.1, 6.2, 3.6, 3.3, 6.5}, kWhite);
        c.Line(9.2, 9.2, 14.5, 14.5, 2.6, kInk);
        break;
    case Glyph::Select:
        Arrow(c, 4, 1.5, 1, kWhite);
        break;
    case Glyph::Group:
        Folder(c, 0.5, 2, 15.5, 15);
        Page(c, 4, 5.5, 12, 13.5);
        TextLines(c, 5.5, 9, 10.5, 2, 2.2, kBlue);
        break;
    case Glyph::Mark:
        Disc(c, 0.5, 0.5, 15.5, 15.5);
        c.Framed(5.2, 4.2, 10.8, 11.8, 0.7, kWhite, kBlue);
        c.Box(6.3, 5.6, 9.7, 6.6, kBlue);
        c.Box(6.3, 7.6, 9.7, 8.4, kOrange);
        c.Box(6.3, 9.4, 9.7, 10.2, kGreen);
        break;
    }
}

} // namespace

// Builds a new canvas for each call, so pictures of different sizes are independent.
gfx::Image KindPicture(model::TAuObjectKind kind, int size) {
    Canvas c(size);
    DrawKind(c, kind);
    return c.Finish();
}

// Same steps as KindPicture, drawn from the command glyph table.
gfx::Image GlyphPicture(Glyph glyph, int size) {
    Canvas c(size);
    DrawGlyph(c, glyph);
    return c.Finish();
}

} // namespace orv::editor
