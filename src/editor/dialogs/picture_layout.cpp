#include "editor/dialogs/picture_layout.h"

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

} // namespace orv::editor::dialogs
