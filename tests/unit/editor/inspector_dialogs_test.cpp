// The portable halves of the small editors: the picture editor's preview
// area.
#include "editor/dialogs/picture_layout.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace orv::editor::dialogs
