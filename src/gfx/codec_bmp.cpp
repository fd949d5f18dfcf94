// Windows BMP files and the DIBs inside icons: 1, 4, 8, 16, 24 and 32 bits
// per pixel, RLE4 and RLE8, bottom-up and top-down rows, colour masks
// (BITFIELDS), and the AND mask of icon images. Every size and offset read
// from the file is checked against the bytes present before it is used.
#include "gfx/codec_detail.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace orv::gfx::detail {
namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// One colour channel described by a mask: the bits are shifted down and
// scaled to 0..255 with rounding.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit Channel(uint32_t m) : mask(m) {
        if (mask == 0)
            return;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        max = mask >> shift;
    }
    uint32_t Get(uint32_t pixel) const {
        if (max == 0)
            return 0;
        const uint64_t v = (pixel & mask) >> shift;
        return static_cast<uint32_t>((v * 255 + max / 2) / max);
    }
};

// Writes one palette index at (x, row) of an RLE bitmap, ignoring pixels
// outside the picture, as the platform does.
struct RleWriter {
    Image* image;
    const std::array<uint32_t, 256>* palette;
    int64_t width;
    int64_t height;
    bool topDown;

    void Put(int64_t x, int64_t row, uint8_t index) const {
        if (!image || x < 0 || x >= width || row < 0 || row >= height)
            return;
        const int64_t y = topDown ? row : height - 1 - row;
        image->At(static_cast<int>(x), static_cast<int>(y)) = (*palette)[index];
    }
};

// RLE8 and RLE4: runs of one index (RLE4: two alternating nibbles), escape
// codes for end of line, end of bitmap and a jump, and absolute runs padded
// to 16 bits. A missing end-of-bitmap code simply ends the picture; an
// absolute run or a jump cut off by the end of the data is damage.
bool DecodeRle(const uint8_t* p, size_t n, bool rle4, const RleWriter& w, const DecodeTarget& t) {
    size_t pos = 0;
    int64_t x = 0;
    int64_t row = 0;
    while (pos + 2 <= n && row < w.height) {
        const uint8_t count = p[pos];
        const uint8_t value = p[pos + 1];
        pos += 2;
        if (count > 0) {
            const int64_t visible = std::min<int64_t>(count, std::max<int64_t>(0, w.width - x));
            for (int64_t i = 0; i < visible; ++i) {
                uint8_t index = value;
                if (rle4)
                    index = (i & 1) ? (value & 0x0F) : (value >> 4);
                w.Put(x + i, row, index);
            }
            x += count;
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of bitmap
            return true;
        } else if (value == 2) { // jump right and up
            if (pos + 2 > n)
                return t.Fail("BMP: compressed data is cut off");
            x += p[pos];
            row += p[pos + 1];
            pos += 2;
        } else { // absolute run of `value` indexes
            const size_t bytes = rle4 ? (value + 1u) / 2 : value;
            const size_t padded = bytes + (bytes & 1);
            if (pos + bytes > n)
                return t.Fail("BMP: compressed data is cut off");
            const int64_t visible = std::min<int64_t>(value, std::max<int64_t>(0, w.width - x));
            for (int64_t i = 0; i < visible; ++i) {
                uint8_t index;
                if (rle4) {
                    const uint8_t b = p[pos + static_cast<size_t>(i / 2)];
                    index = (i & 1) ? (b & 0x0F) : (b >> 4);
                } else {
                    index = p[pos + static_cast<size_t>(i)];
                }
                w.Put(x + i, row, index);
            }
            x += value;
            pos = std::min(n, pos + padded);
        }
    }
    return true;
}

// What the DIB header says, in the terms the decoder needs.
struct DibHeader {
    uint32_t headerSize = 0;
    int64_t width = 0;
    int64_t height = 0; // rows of the colour image (an icon's mask rows left out)
    bool topDown = false;
    uint32_t bpp = 0;
    uint32_t compression = kBiRgb;
    uint32_t colorsUsed = 0;
    size_t paletteEntrySize = 4;
    uint32_t masks[4] = {0, 0, 0, 0};
    size_t maskBytes = 0; // colour masks stored after a plain 40-byte header

    bool Rle() const { return compression == kBiRle8 || compression == kBiRle4; }
    bool Bitfields() const {
        return compression == kBiBitfields || compression == kBiAlphaBitfields;
    }
};

// Reads the core (12-byte) or info (40 bytes and more) header with its
// colour masks. Returns the reason when the header is damaged.
const char* ReadDibHeader(const uint8_t* data, size_t size, DibKind kind, DibHeader& h) {
    if (size < 4)
        return "header is cut off";
    h.headerSize = Le32(data);
    if (h.headerSize == 12) {
        if (size < 12)
            return "header is cut off";
        h.width = Le16(data + 4);
        h.height = Le16(data + 6);
        h.bpp = Le16(data + 10);
        h.paletteEntrySize = 3;
    } else if (h.headerSize >= 40 && h.headerSize <= size) {
        h.width = Le32s(data + 4);
        h.height = Le32s(data + 8);
        h.bpp = Le16(data + 14);
        h.compression = Le32(data + 16);
        h.colorsUsed = Le32(data + 32);
        if (h.Bitfields()) {
            if (h.headerSize >= 52) {
                h.masks[0] = Le32(data + 40);
                h.masks[1] = Le32(data + 44);
                h.masks[2] = Le32(data + 48);
                if (h.headerSize >= 56)
                    h.masks[3] = Le32(data + 52);
            } else {
                // The plain 40-byte header keeps its masks right after it.
                h.maskBytes = h.compression == kBiAlphaBitfields ? 16 : 12;
                if (size < h.headerSize + h.maskBytes)
                    return "colour masks are cut off";
                for (size_t i = 0; i < h.maskBytes / 4; ++i)
                    h.masks[i] = Le32(data + h.headerSize + 4 * i);
            }
        }
    } else {
        return "unknown header";
    }
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height; // from int32, so no overflow in 64 bits
    }
    if (kind == DibKind::Icon) {
        if (h.topDown)
            return "icon image stored top-down";
        h.height /= 2; // colour rows and mask rows
    }
    return nullptr;
}

// The bit depths and compressions this decoder reads; the reason otherwise.
const char* CheckDibFormat(const DibHeader& h, DibKind kind) {
    switch (h.bpp) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return "unsupported number of bits per pixel";
    }
    const bool rle = h.Rle();
    const bool bitfields = h.Bitfields();
    if ((h.compression == kBiRle8 && h.bpp != 8) || (h.compression == kBiRle4 && h.bpp != 4) ||
        (bitfields && h.bpp != 16 && h.bpp != 32) ||
        (h.compression != kBiRgb && !rle && !bitfields))
        return "unsupported compression";
    if (rle && kind == DibKind::Icon)
        return "unsupported compression";
    if (bitfields && h.masks[0] == 0 && h.masks[1] == 0 && h.masks[2] == 0)
        return "colour masks are missing";
    return nullptr;
}

// Reads up to 256 palette entries into `palette` (indexes beyond the stored
// ones stay black) and returns the number of bytes the palette takes, or
// SIZE_MAX when it is cut off.
size_t ReadPalette(const uint8_t* data, size_t size, size_t pixelOffset, DibKind kind,
                   const DibHeader& h, std::array<uint32_t, 256>& palette) {
    palette.fill(kOpaqueBlack);
    const size_t paletteStart = h.headerSize + h.maskBytes;
    size_t paletteCount = 0;
    if (h.bpp <= 8) {
        const uint32_t full = 1u << h.bpp;
        paletteCount = h.colorsUsed == 0 ? full : std::min<uint32_t>(h.colorsUsed, 256);
    } else if (h.colorsUsed > 0 && h.colorsUsed <= 256 && kind == DibKind::Icon) {
        // High-colour icons may still carry an unused palette before the pixels.
        paletteCount = h.colorsUsed;
    }
    if (h.bpp <= 8 && kind == DibKind::File && pixelOffset >= paletteStart) {
        // Writers that leave the colour count at zero often store fewer
        // entries than the bit depth allows: the pixel offset tells.
        paletteCount = std::min(paletteCount, (pixelOffset - paletteStart) / h.paletteEntrySize);
    }
    const size_t paletteBytes = paletteCount * h.paletteEntrySize;
    if (paletteStart > size || size - paletteStart < paletteBytes)
        return SIZE_MAX;
    if (h.bpp <= 8) {
        for (size_t i = 0; i < paletteCount; ++i) {
            const uint8_t* e = data + paletteStart + i * h.paletteEntrySize;
            palette[i] = Argb(255, e[2], e[1], e[0]);
        }
    }
    return paletteBytes;
}

// Uncompressed rows of every bit depth into the image; returns whether any
// pixel carried a non-zero alpha value.
bool DecodeRows(const uint8_t* pixels, uint64_t stride, const DibHeader& h,
                const std::array<uint32_t, 256>& palette, const Channel (&ch)[4], Image& image) {
    const Channel& alpha = ch[3];
    bool anyAlpha = false;
    for (int64_t row = 0; row < h.height; ++row) {
        const uint8_t* src = pixels + static_cast<size_t>(stride) * static_cast<size_t>(row);
        const int y = static_cast<int>(h.topDown ? row : h.height - 1 - row);
        uint32_t* dst = &image.At(0, y);
        for (int64_t x = 0; x < h.width; ++x) {
            uint32_t color;
            switch (h.bpp) {
            case 1:
                color = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                color = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
                break;
            case 8:
                color = palette[src[x]];
                break;
            case 24: {
                const uint8_t* s = src + 3 * x;
                color = Argb(255, s[2], s[1], s[0]);
                break;
            }
            default: {
                const uint32_t v = h.bpp == 16 ? Le16(src + 2 * x) : Le32(src + 4 * x);
                const uint32_t a = alpha.max ? alpha.Get(v) : 255;
                if (alpha.max && a != 0)
                    anyAlpha = true;
                color = Argb(a, ch[0].Get(v), ch[1].Get(v), ch[2].Get(v));
                break;
            }
            }
            dst[x] = color;
        }
    }
    return anyAlpha;
}

// An icon without alpha: the AND mask after the colour rows decides, set
// bits are transparent. Icons whose mask is missing are shown opaque.
void ApplyIconMask(const uint8_t* mask, size_t available, const DibHeader& h, Image& image) {
    const uint64_t maskStride = ((static_cast<uint64_t>(h.width) + 31) / 32) * 4;
    const bool haveMask = available >= maskStride * static_cast<uint64_t>(h.height);
    for (int64_t row = 0; row < h.height; ++row) {
        const uint8_t* m = mask + static_cast<size_t>(maskStride) * static_cast<size_t>(row);
        uint32_t* dst = &image.At(0, static_cast<int>(h.height - 1 - row));
        for (int64_t x = 0; x < h.width; ++x) {
            if (haveMask && ((m[x >> 3] >> (7 - (x & 7))) & 1))
                dst[x] = 0;
            else
                dst[x] |= 0xFF000000u;
        }
    }
}

} // namespace

bool DecodeDib(const uint8_t* data, size_t size, size_t pixelOffset, DibKind kind,
               const DecodeTarget& t) {
    const char* what = kind == DibKind::Icon ? "Icon" : "BMP";
    auto fail = [&](const char* reason) { return t.Fail(std::string(what) + ": " + reason); };
    DibHeader h;
    if (const char* damage = ReadDibHeader(data, size, kind, h))
        return fail(damage);
    if (!t.CheckSize(h.width, h.height, what))
        return false;
    if (const char* unsupported = CheckDibFormat(h, kind))
        return fail(unsupported);

    std::array<uint32_t, 256> palette;
    const size_t paletteBytes = ReadPalette(data, size, pixelOffset, kind, h, palette);
    if (paletteBytes == SIZE_MAX)
        return fail("palette is cut off");
    const size_t paletteStart = h.headerSize + h.maskBytes;
    if (kind == DibKind::Icon || pixelOffset == 0)
        pixelOffset = paletteStart + paletteBytes;
    if (pixelOffset < paletteStart || pixelOffset > size)
        return fail("pixel data offset is wrong");
    const uint8_t* pixels = data + pixelOffset;
    const size_t available = size - pixelOffset;

    if (!t.Allocate(h.width, h.height, palette[0], what))
        return false;
    Image* image = t.image;

    if (h.Rle()) {
        const RleWriter writer{image, &palette, h.width, h.height, h.topDown};
        return DecodeRle(pixels, available, h.compression == kBiRle4, writer, t);
    }

    const uint64_t stride = ((static_cast<uint64_t>(h.width) * h.bpp + 31) / 32) * 4;
    const uint64_t needed = stride * static_cast<uint64_t>(h.height);
    if (needed > available)
        return fail("pixel data is cut off");
    if (!image) {
        // Validation only: the sizes are all that can be wrong in
        // uncompressed pixel data.
        return true;
    }

    // Colour masks of the high-colour formats.
    uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    if (!h.Bitfields()) {
        if (h.bpp == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else if (h.bpp == 32) {
            masks[0] = 0x00FF0000;
            masks[1] = 0x0000FF00;
            masks[2] = 0x000000FF;
            // Plain 32-bit bitmaps ignore the top byte; icons use it as
            // alpha when any pixel has a non-zero value there.
            masks[3] = kind == DibKind::Icon ? 0xFF000000u : 0;
        }
    }
    const Channel channels[4] = {Channel(masks[0]), Channel(masks[1]), Channel(masks[2]),
                                 Channel(masks[3])};
    const bool hasAlpha = channels[3].max != 0;
    const bool anyAlpha = DecodeRows(pixels, stride, h, palette, channels, *image);

    if (hasAlpha && !anyAlpha && kind == DibKind::File) {
        // An alpha mask whose values are all zero is a writer that filled
        // the byte with nothing: the picture is meant to be opaque.
        for (uint32_t& p : image->pixels)
            p |= 0xFF000000u;
    }
    if (kind == DibKind::Icon && !(hasAlpha && anyAlpha)) // alpha wins over the mask
        ApplyIconMask(pixels + needed, available - static_cast<size_t>(needed), h, *image);
    return true;
}

bool DecodeBmp(const uint8_t* data, size_t size, const DecodeTarget& t) {
    constexpr size_t kFileHeader = 14;
    if (size < kFileHeader + 4 || data[0] != 'B' || data[1] != 'M')
        return t.Fail("BMP: not a bitmap file");
    const uint32_t offBits = Le32(data + 10);
    size_t pixelOffset = 0;
    if (offBits != 0) {
        if (offBits < kFileHeader)
            return t.Fail("BMP: pixel data offset is wrong");
        pixelOffset = offBits - kFileHeader;
    }
    return DecodeDib(data + kFileHeader, size - kFileHeader, pixelOffset, DibKind::File, t);
}

} // namespace orv::gfx::detail

namespace orv::gfx {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

bool EncodeBmp(const Image& image, std::vector<uint8_t>& out) {
    out.clear();
    if (!detail::EncodableImage(image))
        return false;
    const bool opaque = detail::AllOpaque(image);
    // Opaque pictures get the plain header every reader knows; pictures with
    // transparency get a version 4 header whose alpha mask says so.
    const uint32_t headerSize = opaque ? 40 : 108;
    const uint64_t pixelBytes = static_cast<uint64_t>(image.pixels.size()) * 4;
    const uint64_t fileSize = 14 + headerSize + pixelBytes;
    if (fileSize > 0xFFFFFFFFu)
        return false;
    try {
        out.reserve(static_cast<size_t>(fileSize));
    } catch (const std::bad_alloc&) {
        return false;
    }
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<uint32_t>(fileSize));
    Put32(out, 0);
    Put32(out, 14 + headerSize);

    Put32(out, headerSize);
    Put32(out, static_cast<uint32_t>(image.width));
    Put32(out, static_cast<uint32_t>(image.height)); // positive: bottom-up
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, opaque ? 0 : 3); // BI_RGB or BI_BITFIELDS
    Put32(out, static_cast<uint32_t>(pixelBytes));
    Put32(out, 2835); // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    if (!opaque) {
        Put32(out, 0x00FF0000);
        Put32(out, 0x0000FF00);
        Put32(out, 0x000000FF);
        Put32(out, 0xFF000000);
        Put32(out, 0x73524742); // colour space 'sRGB'
        for (int i = 0; i < 12; ++i)
            Put32(out, 0); // end points and gamma, unused with sRGB
    }
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.At(x, y);
            Put32(out, opaque ? (p & 0x00FFFFFFu) : p);
        }
    }
    return true;
}

} // namespace orv::gfx
