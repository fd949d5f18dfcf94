// The portable halves of the small editors: the picture editor's preview
// area.
#include "editor/dialogs/picture_layout.h"

#include "gfx/codecs.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace orv::editor::dialogs {
namespace {

TEST(PicturePreview, SmallPicturesCentreLargeOnesStretchToFit) {
    struct Case {
        int w, h;
        PreviewArea want;
    } cases[] = {
        // Unscaled: the whole area, the picture centred in it.
        {300, 200, {10, 9, 365, 246, false}},
        // Wider than the area: 182.5 rounds to the even 182.
        {1000, 500, {10, 41, 365, 182, true}},
        {730, 492, {10, 9, 365, 246, true}},
        // Taller only: the width follows the height.
        {100, 492, {167, 9, 50, 246, true}},
        // Both larger, the width first tried from the height.
        {800, 2000, {143, 9, 98, 246, true}},
    };
    for (const Case& c : cases) {
        PreviewArea a = LayPreview(c.w, c.h);
        EXPECT_EQ(a.width, c.want.width) << c.w << "x" << c.h;
        EXPECT_EQ(a.height, c.want.height) << c.w << "x" << c.h;
        EXPECT_EQ(a.left, c.want.left) << c.w << "x" << c.h;
        EXPECT_EQ(a.top, c.want.top) << c.w << "x" << c.h;
        EXPECT_EQ(a.stretched, c.want.stretched) << c.w << "x" << c.h;
    }
}

// A PNG chunk: length, type, data, CRC over type and data.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    auto be32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(static_cast<uint8_t>(v >> s));
    };
    be32(static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    be32(static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A 3 x 1 palette PNG: a transparent, a half transparent and an opaque red
// pixel.
std::vector<uint8_t> PalettePng() {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Chunk(png, "IHDR", {0, 0, 0, 3, 0, 0, 0, 1, 8, 3, 0, 0, 0});
    Chunk(png, "PLTE", {0, 0, 255, 0, 255, 0, 255, 0, 0});
    Chunk(png, "tRNS", {0, 128, 255});
    uint8_t raw[4] = {0, 0, 1, 2}; // filter byte, then the three indices
    uLongf size = compressBound(sizeof raw);
    std::vector<uint8_t> z(size);
    compress(z.data(), &size, raw, sizeof raw);
    z.resize(size);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

TEST(PicturePreview, APalettePngBecomesTruecolourWithAlphaOnOrOff) {
    model::TPicture p;
    p.Class = model::PictureClass::Png;
    p.Bytes = PalettePng();
    gfx::Image before;
    ASSERT_TRUE(
        gfx::DecodePicture(gfx::PictureFormat::Png, p.Bytes.data(), p.Bytes.size(), &before));
    ASSERT_TRUE(ConvertPalettePng(p));
    ASSERT_GE(p.Bytes.size(), 26u);
    EXPECT_EQ(p.Bytes[25], 6); // truecolour with alpha
    gfx::Image after;
    ASSERT_TRUE(
        gfx::DecodePicture(gfx::PictureFormat::Png, p.Bytes.data(), p.Bytes.size(), &after));
    ASSERT_EQ(after.width, 3);
    EXPECT_EQ(after.pixels[0] >> 24, 0u);
    EXPECT_EQ(after.pixels[1] >> 24, 0u); // half transparent counts as transparent
    EXPECT_EQ(after.pixels[2], 0xFFFF0000u);
    // A truecolour picture is left alone.
    auto again = p;
    EXPECT_FALSE(ConvertPalettePng(again));
    EXPECT_EQ(again, p);
}

} // namespace
} // namespace orv::editor::dialogs
