/*
 * Draws the demo's pictures into gfx::Image buffers and serialises icon and wave files, using
 * integer arithmetic throughout. Argb, Blank and Triangle are shared with other files; ISqrt,
 * SineDeg and the little-endian writers PutU16 and PutU32 stay private here. Each picture function
 * starts from a Blank image and sets every pixel through At. EncodeIco turns any such image into
 * an icon file, and ChimeWave builds a wave file from SineDeg samples.
 */
#include "pictures.h"

#include <algorithm>

namespace orv::demo {

uint32_t Argb(int a, int r, int g, int b) {
    // Out-of-range channels are clamped, not wrapped: Argb(255, 300, -5, 10) gives 0xFFFF000A.
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

gfx::Image Blank(int w, int h) {
    gfx::Image img;
    img.width = w;
    img.height = h;
    // Every pixel starts at 0, alpha included, so unpainted pixels are transparent. The size_t
    // cast keeps w * h from overflowing int.
    img.pixels.assign(static_cast<size_t>(w) * h, 0);
    return img;
}

// 0..255..0 over a period of 512.
int Triangle(int t) {
    // Masking folds any t, negatives included, into 0..511: t = 300 gives 211.
    t &= 511;
    return t < 256 ? t : 511 - t;
}

namespace {

// Floor square root found by counting up, so the cost grows with the root. A negative v gives 0.
int ISqrt(int v) {
    int r = 0;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

// Sine of whole degrees scaled to +-scale, by the rational approximation
// 4d(180-d) / (40500 - d(180-d)) on each half wave (error below 0.2%).
int SineDeg(int deg, int scale) {
    // Example: deg = 270 becomes 90 with sign -1; p = 8100 and 4·8100 / (40500 − 8100) = 1, giving
    // −scale.
    deg %= 360;
    int sign = 1;
    if (deg >= 180) {
        deg -= 180;
        sign = -1;
    }
    int64_t p = static_cast<int64_t>(deg) * (180 - deg);
    // p is 64-bit so scale * 4 * p cannot overflow int.
    return sign * static_cast<int>(scale * 4 * p / (40500 - p));
}

// Least significant byte first, the order both the icon and the wave headers use.
void PutU16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

void PutU32(std::vector<uint8_t>& v, uint32_t x) {
    PutU16(v, x & 0xFFFF);
    PutU16(v, x >> 16);
}

} // namespace

gfx::Image BannerImage() {
    gfx::Image img = Blank(320, 80);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // One period of 512 spans 96 steps of x + 2y, so the bands run diagonally. glow peaks
            // at 63 mid-width.
            int band = Triangle((x + 2 * y) * 256 / 48);
            int glow = Triangle(x * 512 / img.width) / 4;
            img.At(x, y) = Argb(255, 20 + band * 50 / 255 + glow, 50 + band * 80 / 255 + glow,
                                120 + band * 110 / 255);
        }
    return img;
}

gfx::Image TileImage() {
    gfx::Image img = Blank(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // 16-pixel checkers and diagonals every 16 pixels repeat within 32, so neighbouring
            // tiles join. The + 32 keeps the modulus non-negative.
            bool light = ((x / 16) + (y / 16)) % 2 == 0;
            bool diagonal = (x + y) % 16 == 0 || (x - y + 32) % 16 == 0;
            int v = light ? 236 : 212;
            img.At(x, y) = diagonal ? Argb(255, 180, 196, 224) : Argb(255, v, v, v + 8);
        }
    return img;
}

gfx::Image LogoImage(int size) {
    gfx::Image img = Blank(size, size);
    int r2 = size * size; // radius in doubled coordinates is size
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Doubled coordinates put pixel centres on odd integers, so the radius is size and r2
            // = size² needs no fractions.
            int dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
            int d2 = dx * dx + dy * dy;
            if (d2 > r2)
                continue;
            // d runs from 0 at the centre to 255 at the edge; the ring is where d lies between 120
            // and 160.
            int d = ISqrt(d2) * 255 / size; // 0 centre .. 255 edge
            bool ring = d > 120 && d < 160;
            int alpha = d2 > r2 - 2 * size ? 128 : 255; // a soft rim
            img.At(x, y) = ring ? Argb(alpha, 255, 255, 255)
                                : Argb(alpha, 255, 200 - d / 3, 40 + (255 - d) / 4);
        }
    return img;
}

gfx::Image PosterImage() {
    gfx::Image img = Blank(480, 360);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int dx = x - 240, dy = y - 180;
            // One ring cycle is 32 pixels of distance.
            int rings = Triangle(ISqrt(dx * dx + dy * dy) * 16);
            // Dividing by width − 1 lets the last column reach exactly 255.
            int r = x * 255 / (img.width - 1);
            int g = y * 255 / (img.height - 1);
            int b = 255 - (r + g) / 2;
            img.At(x, y) = Argb(255, (r * 3 + rings) / 4, (g * 3 + rings) / 4, (b * 3 + rings) / 4);
        }
    return img;
}

gfx::Image TabIconImage(int which) {
    gfx::Image img = Blank(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool inside = false;
            uint32_t c = 0;
            switch (which) {
            case 0:
                inside = x >= 2 && x < 14 && y >= 2 && y < 14;
                c = (x == 2 || x == 13 || y == 2 || y == 13) ? Argb(255, 0, 60, 140)
                                                             : Argb(255, 60, 140, 230);
                break;
            case 1: {
                // Centre 7.5 and radius 7 pixels, in doubled coordinates.
                int dx = 2 * x - 15, dy = 2 * y - 15;
                inside = dx * dx + dy * dy <= 14 * 14;
                c = Argb(255, 40, 170, 70);
                break;
            }
            default:
                // Apex at the top centre, base on row 13.
                inside = y >= 2 && y <= 13 && 2 * x >= 15 - (y - 2) && 2 * x <= 15 + (y - 2);
                c = Argb(255, 240, 140, 20);
                break;
            }
            if (inside)
                img.At(x, y) = c;
        }
    return img;
}

std::vector<uint8_t> EncodeIco(const gfx::Image& image) {
    const uint32_t w = static_cast<uint32_t>(image.width), h = static_cast<uint32_t>(image.height);
    // Mask rows are padded to 4-byte multiples: w = 16 gives 4 bytes and w = 33 gives 8.
    const uint32_t maskStride = ((w + 31) / 32) * 4;
    // For 16×16: 40 + 1024 + 64 = 1128.
    const uint32_t dataSize = 40 + w * h * 4 + maskStride * h;
    std::vector<uint8_t> v;
    // Directory: reserved, type 1 (icon), one entry.
    PutU16(v, 0);
    PutU16(v, 1);
    PutU16(v, 1);
    // An icon directory entry stores 256 as 0.
    v.push_back(static_cast<uint8_t>(w < 256 ? w : 0));
    v.push_back(static_cast<uint8_t>(h < 256 ? h : 0));
    v.push_back(0); // colour count
    v.push_back(0);
    PutU16(v, 1);  // planes
    PutU16(v, 32); // bits per pixel
    PutU32(v, dataSize);
    // 22 is the 6-byte directory header plus the 16-byte entry.
    PutU32(v, 22); // data offset
    // The image: an info header whose height counts colour and mask rows.
    PutU32(v, 40);
    PutU32(v, w);
    PutU32(v, h * 2);
    PutU16(v, 1);
    PutU16(v, 32);
    PutU32(v, 0); // no compression
    PutU32(v, w * h * 4 + maskStride * h);
    // Resolution and colour-count fields, all zero.
    for (int i = 0; i < 4; ++i)
        PutU32(v, 0);
    // Rows go bottom-up.
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x)
            PutU32(v, image.At(x, y)); // BGRA in memory order
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < image.width; ++x)
            if ((image.At(x, y) >> 24) == 0)
                row[static_cast<size_t>(x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        v.insert(v.end(), row.begin(), row.end());
    }
    return v;
}

std::vector<uint8_t> ChimeWave() {
    constexpr int kRate = 22050;
    // 13230 samples, 0.6 seconds.
    constexpr int kSamples = kRate * 6 / 10;
    std::vector<uint8_t> v;
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    PutU32(v, 36 + kSamples * 2);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(v, 16);
    PutU16(v, 1); // PCM
    PutU16(v, 1); // mono
    PutU32(v, kRate);
    // Byte rate and block align follow from 2-byte mono samples.
    PutU32(v, kRate * 2);
    PutU16(v, 2);
    PutU16(v, 16);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    PutU32(v, kSamples * 2);
    for (int i = 0; i < kSamples; ++i) {
        // Two notes, the second a fifth above, each fading out.
        bool second = i >= kSamples / 2;
        int freq = second ? 1320 : 880;
        int k = second ? i - kSamples / 2 : i;
        // Each note fades linearly from 12000 towards 0 over its 6615 samples.
        int amplitude = 12000 * (kSamples / 2 - k) / (kSamples / 2);
        // 64-bit because k * 1320 * 360 reaches about 3.1e9, beyond int.
        int deg = static_cast<int>(static_cast<int64_t>(k) * freq * 360 / kRate % 360);
        // Casting through int16_t keeps negative samples in two's complement.
        PutU16(v, static_cast<uint16_t>(static_cast<int16_t>(SineDeg(deg, amplitude))));
    }
    return v;
}

} // namespace orv::demo
