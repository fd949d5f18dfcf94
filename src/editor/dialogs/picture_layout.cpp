#include "editor/dialogs/picture_layout.h"

#include "gfx/codecs.h"

#include <cstdint>

namespace orv::editor::dialogs {

namespace {
// a * b / c rounded to the nearest whole number, halves to even.
int ScaleRound(int a, int b, int c) {
    int64_t num = static_cast<int64_t>(a) * b;
    int64_t q = num / c, rem = num % c;
    if (rem * 2 > c || (rem * 2 == c && q % 2 != 0))
        ++q;
    return static_cast<int>(q);
}
} // namespace

PreviewArea LayPreview(int gw, int gh) {
    PreviewArea a;
    const int bw = kPreviewWidth, bh = kPreviewHeight;
    if (gw <= bw && gh <= bh) {
        a.width = bw;
        a.height = bh;
    } else if (gw <= bw) {
        a.width = ScaleRound(gw, bh, gh);
        a.height = bh;
        a.stretched = true;
    } else if (gh <= bh) {
        a.width = bw;
        a.height = ScaleRound(gh, bw, gw);
        a.stretched = true;
    } else {
        a.width = ScaleRound(gw, bh, gh);
        a.height = bh;
        if (a.width > bw) {
            a.width = bw;
            a.height = ScaleRound(gh, bw, gw);
        }
        a.stretched = true;
    }
    a.left = (kPreviewBoxWidth - a.width) / 2;
    a.top = (kPreviewBoxHeight - a.height) / 2;
    return a;
}

bool ConvertPalettePng(model::TPicture& picture) {
    const auto& b = picture.Bytes;
    // The colour type is the IHDR chunk's tenth byte: 3 is a palette.
    if (picture.Class != model::PictureClass::Png || b.size() < 26 || b[25] != 3)
        return false;
    gfx::Image image;
    if (!gfx::DecodePicture(gfx::PictureFormat::Png, b.data(), b.size(), &image))
        return false;
    for (uint32_t& px : image.pixels) {
        uint32_t a = px >> 24;
        if (a == 255)
            continue;
        // Over a transparent image the colour is weighted by its alpha; the
        // pixel differs over black and white, so it becomes transparent.
        auto ch = [&](int shift) { return (((px >> shift) & 0xFF) * a / 255) << shift; };
        px = ch(16) | ch(8) | ch(0);
    }
    std::vector<uint8_t> png;
    if (!gfx::EncodePng(image, png))
        return false;
    picture.Bytes = std::move(png);
    return true;
}

} // namespace orv::editor::dialogs
