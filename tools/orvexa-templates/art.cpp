#include "art.h"

#include "pictures.h"

#include <algorithm>
#include <cstdint>

namespace orv::templates {
namespace {

using demo::Argb;
using demo::Blank;
using demo::Triangle;

// a + (b - a) * t / 255.
int Mix(int a, int b, int t) {
    return a + (b - a) * t / 255;
}

// How much of pixel (x, y) lies inside a shape, 0..255, from a 4 x 4 grid of
// samples; inside takes sample coordinates in quarter pixels.
template <class Inside> int Coverage(int x, int y, Inside inside) {
    int n = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            n += inside(4 * x + sx, 4 * y + sy) ? 1 : 0;
    return n * 255 / 16;
}

} // namespace

gfx::Image WavesImage(int width, int height) {
    gfx::Image img = Blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Deep blue at the top to sky blue at the bottom, with broad
            // diagonal bands.
            int t = y * 255 / std::max(1, height - 1);
            int band = Triangle((x + 3 * y) * 512 / std::max(1, width)) / 6;
            img.At(x, y) = Argb(255, Mix(14, 40, t) + band / 3, Mix(42, 120, t) + band / 2,
                                Mix(92, 200, t) + band);
        }
    return img;
}

gfx::Image DiamondTileImage() {
    gfx::Image img = Blank(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int dx = x < 16 ? x : 31 - x, dy = y < 16 ? y : 31 - y;
            bool edge = dx + dy == 15 || dx + dy == 16;
            img.At(x, y) = edge ? Argb(255, 214, 226, 242) : Argb(255, 238, 243, 250);
        }
    return img;
}

gfx::Image LandscapeImage(int width, int height) {
    gfx::Image img = Blank(width, height);
    int sunX = width * 3 / 4, sunY = height / 3, sunR = std::max(2, height / 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int t = y * 255 / std::max(1, height - 1);
            int r = Mix(120, 230, t), g = Mix(180, 236, t), b = Mix(240, 250, t);
            int dx = x - sunX, dy = y - sunY;
            if (dx * dx + dy * dy <= sunR * sunR) {
                r = 255;
                g = 196;
                b = 64;
            }
            // Two rows of hills: a far blue one and a near green one.
            int far = height * 3 / 5 - Triangle(x * 512 / std::max(1, width) + 128) * height / 1200;
            int nearRow = height * 3 / 4 - Triangle(x * 384 / std::max(1, width)) * height / 1000;
            if (y >= far) {
                r = 70;
                g = 110;
                b = 170;
            }
            if (y >= nearRow) {
                int s = (y - nearRow) * 255 / std::max(1, height - nearRow);
                r = Mix(60, 30, s);
                g = Mix(150, 100, s);
                b = Mix(90, 60, s);
            }
            img.At(x, y) = Argb(255, r, g, b);
        }
    return img;
}

gfx::Image DiscImage(int size) {
    gfx::Image img = Blank(size, size);
    const int c = 2 * size; // the centre in quarter pixels
    const int outer = 2 * size - 2, hole = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            auto ring = [&](int sx, int sy) {
                int dx = sx - c, dy = sy - c, d2 = dx * dx + dy * dy;
                return d2 <= outer * outer && d2 >= hole * hole;
            };
            int a = Coverage(x, y, ring);
            if (a == 0)
                continue;
            // One bright band across the disc, from silver to sky blue.
            int dx = 4 * x + 2 - c, dy = 4 * y + 2 - c;
            int sheen = Triangle(std::clamp(256 + (dx - dy) * 256 / (3 * size), 0, 511));
            int rim = dx * dx + dy * dy > (outer - 6) * (outer - 6) ? 40 : 0;
            img.At(x, y) = Argb(a, Mix(40, 225, sheen) - rim, Mix(120, 235, sheen) - rim,
                                Mix(210, 250, sheen) - rim);
        }
    return img;
}

gfx::Image StarImage(int size) {
    gfx::Image img = Blank(size, size);
    // The five outer and five inner corners of a star in a 100 x 100 box.
    static const int px[10] = {50, 62, 98, 69, 79, 50, 21, 31, 2, 38};
    static const int py[10] = {2, 37, 37, 58, 95, 75, 95, 58, 37, 37};
    auto inside = [&](int sx, int sy) {
        // Sample in the 100 x 100 box, times 4 for the quarter pixels.
        int64_t qx = static_cast<int64_t>(sx) * 100, qy = static_cast<int64_t>(sy) * 100;
        bool in = false;
        for (int i = 0, j = 9; i < 10; j = i++) {
            int64_t yi = py[i] * 4LL * size, yj = py[j] * 4LL * size;
            int64_t xi = px[i] * 4LL * size, xj = px[j] * 4LL * size;
            if ((yi > qy) == (yj > qy))
                continue;
            // The edge crosses the sample's row; the sample lies left of the
            // crossing when qx - xi < (xj - xi) (qy - yi) / (yj - yi).
            int64_t lhs = (qx - xi) * (yj - yi), rhs = (xj - xi) * (qy - yi);
            if (yj > yi ? lhs < rhs : lhs > rhs)
                in = !in;
        }
        return in;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int a = Coverage(x, y, inside);
            if (a == 0)
                continue;
            int t = y * 255 / std::max(1, size - 1);
            img.At(x, y) = Argb(a, 255, Mix(214, 150, t), Mix(90, 20, t));
        }
    return img;
}

} // namespace orv::templates
